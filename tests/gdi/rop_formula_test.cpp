// The formulas that explain the 256 operations, checked by means of their own: a parser of the
// formula text with C's precedence evaluates each over the truth table, and a search that lists
// every expression tree by its number of operators finds how short a formula can be.

#include <gdi/raster_op.h>
#include <gdi/rop_formula.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A parsed formula: an operand or constant ('P', 'S', 'D', '0', '1'), a negation ('~', one
// child) or a binary operator ('&', '^', '|', two children).
struct Node {
    char symbol;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
};

// Recursive descent with C's precedence, from loosest to tightest: | then ^ then & then ~;
// binary operators group to the left. Blanks are skipped. Returns null for text that is no
// formula.
class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    std::unique_ptr<Node> parse()
    {
        auto node = binary(0);
        skipBlanks();
        return node && m_at == m_text.size() ? std::move(node) : nullptr;
    }

private:
    static constexpr char kLevels[] = {'|', '^', '&'};

    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ') {
            ++m_at;
        }
    }
    bool accept(char c)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    std::unique_ptr<Node> binary(std::size_t level)
    {
        if (level == std::size(kLevels)) {
            return unary();
        }
        auto node = binary(level + 1);
        while (node && accept(kLevels[level])) {
            auto right = binary(level + 1);
            if (!right) {
                return nullptr;
            }
            node = std::make_unique<Node>(Node{kLevels[level], std::move(node), std::move(right)});
        }
        return node;
    }
    std::unique_ptr<Node> unary()
    {
        if (accept('~')) {
            auto child = unary();
            return child ? std::make_unique<Node>(Node{'~', std::move(child), nullptr}) : nullptr;
        }
        if (accept('(')) {
            auto inner = binary(0);
            return inner && accept(')') ? std::move(inner) : nullptr;
        }
        skipBlanks();
        if (m_at < m_text.size() &&
            std::string_view("PSD01").find(m_text[m_at]) != std::string::npos) {
            return std::make_unique<Node>(Node{m_text[m_at++], nullptr, nullptr});
        }
        return nullptr;
    }

    const std::string& m_text;
    std::size_t m_at = 0;
};

// The formula's truth table: its value with P = 0xF0, S = 0xCC, D = 0xAA.
std::uint8_t evaluate(const Node& node)
{
    switch (node.symbol) {
    case 'P':
        return 0xF0;
    case 'S':
        return 0xCC;
    case 'D':
        return 0xAA;
    case '0':
        return 0x00;
    case '1':
        return 0xFF;
    case '~':
        return std::uint8_t(~evaluate(*node.left));
    case '&':
        return evaluate(*node.left) & evaluate(*node.right);
    case '^':
        return evaluate(*node.left) ^ evaluate(*node.right);
    default:
        return evaluate(*node.left) | evaluate(*node.right);
    }
}

int bindingStrength(const Node& node)
{
    switch (node.symbol) {
    case '|':
        return 1;
    case '^':
        return 2;
    case '&':
        return 3;
    default:
        return 4;
    }
}

// The tree written with parentheses only where the precedence needs them and one blank on each
// side of a binary operator.
std::string print(const Node& node)
{
    if (!node.left) {
        return std::string(1, node.symbol);
    }
    if (node.symbol == '~') {
        const std::string child = print(*node.left);
        return bindingStrength(*node.left) < 4 ? "~(" + child + ")" : "~" + child;
    }
    std::string left = print(*node.left);
    std::string right = print(*node.right);
    if (bindingStrength(*node.left) < bindingStrength(node)) {
        left = "(" + left + ")";
    }
    if (bindingStrength(*node.right) <= bindingStrength(node)) {
        right = "(" + right + ")";
    }
    return left + " " + node.symbol + " " + right;
}

int operatorCount(const std::string& formula)
{
    return int(std::count_if(formula.begin(), formula.end(),
                             [](char c) { return c == '~' || c == '&' || c == '^' || c == '|'; }));
}

// The operands left to right, as their places in the order P, S, D ("012" for "P | S | D"), so
// that strings compare as that order.
std::string operandOrder(const std::string& formula)
{
    std::string order;
    for (char c : formula) {
        const std::size_t place = std::string_view("PSD").find(c);
        if (place != std::string_view::npos) {
            order += char('0' + place);
        }
    }
    return order;
}

// For each operation, the fewest operators of any formula for it, found by listing every
// expression tree over P, S, D, 0 and 1 by its number of operators (duplicates and all) until
// each operation has turned up. Trees with n operators are the negations of those with n - 1
// and the pairs whose counts add up to n - 1, joined by & ^ or |.
std::array<int, 256> shortestByEnumeration()
{
    std::array<int, 256> shortest;
    shortest.fill(-1);
    int foundCount = 0;
    std::vector<std::vector<std::uint8_t>> trees{{0xF0, 0xCC, 0xAA, 0x00, 0xFF}};
    for (std::uint8_t table : trees[0]) {
        if (shortest[table] == -1) {
            shortest[table] = 0;
            ++foundCount;
        }
    }
    // Calls `visit` with every tree of n operators until it returns false.
    const auto eachTree = [&](int n, const std::function<bool(std::uint8_t)>& visit) {
        for (std::uint8_t t : trees[std::size_t(n - 1)]) {
            if (!visit(std::uint8_t(~t))) {
                return;
            }
        }
        for (int a = 0; a < n; ++a) {
            for (std::uint8_t x : trees[std::size_t(a)]) {
                for (std::uint8_t y : trees[std::size_t(n - 1 - a)]) {
                    if (!visit(x & y) || !visit(x ^ y) || !visit(x | y)) {
                        return;
                    }
                }
            }
        }
    };
    for (int n = 1; foundCount < 256; ++n) {
        eachTree(n, [&](std::uint8_t table) {
            if (shortest[table] == -1) {
                shortest[table] = n;
                ++foundCount;
            }
            return foundCount < 256;
        });
        // The trees of this size are kept only when a larger size is still needed.
        if (foundCount < 256) {
            trees.emplace_back();
            eachTree(n, [&](std::uint8_t table) {
                trees.back().push_back(table);
                return true;
            });
        }
    }
    return shortest;
}

class RopFormulas : public testing::Test {
protected:
    static void SetUpTestSuite() { s_shortest = shortestByEnumeration(); }
    static std::array<int, 256> s_shortest;
};
std::array<int, 256> RopFormulas::s_shortest;

// Every formula computes its operation, with as few operators as any formula can.
TEST_F(RopFormulas, EachComputesItsOperationAndIsShortest)
{
    for (int index = 0; index < 256; ++index) {
        const std::string formula = gdi::ropFormula(std::uint8_t(index));
        SCOPED_TRACE(testing::Message() << "index " << index << ": " << formula);
        const auto tree = Parser(formula).parse();
        ASSERT_TRUE(tree);
        EXPECT_EQ(evaluate(*tree), index);
        // Equal, not merely no longer: a formula shorter than the search's would mean the search
        // missed trees.
        EXPECT_EQ(operatorCount(formula), s_shortest[std::size_t(index)]);
    }
}

// The text is the tree written canonically; no parentheses can go; no double negation;
// constants only stand alone; swapping the two sides of any operator, where that keeps the
// parentheses, gives no earlier order of the operands P, S, D.
TEST_F(RopFormulas, AreWrittenPlainly)
{
    for (int index = 0; index < 256; ++index) {
        const std::string formula = gdi::ropFormula(std::uint8_t(index));
        SCOPED_TRACE(testing::Message() << "index " << index << ": " << formula);
        const auto tree = Parser(formula).parse();
        ASSERT_TRUE(tree);
        EXPECT_EQ(print(*tree), formula);
        EXPECT_EQ(formula.find("~~"), std::string::npos);
        if (index != 0x00 && index != 0xFF) {
            EXPECT_EQ(formula.find_first_of("01"), std::string::npos);
        }

        for (std::size_t open = 0; open < formula.size(); ++open) {
            if (formula[open] != '(') {
                continue;
            }
            std::size_t close = open + 1;
            for (int depth = 1; depth > 0; ++close) {
                depth += formula[close] == '(' ? 1 : formula[close] == ')' ? -1 : 0;
            }
            std::string without = formula;
            without.erase(close - 1, 1);
            without.erase(open, 1);
            const auto other = Parser(without).parse();
            ASSERT_TRUE(other) << without;
            EXPECT_NE(evaluate(*other), index) << "needless parentheses: " << without;
        }

        std::vector<Node*> binaries;
        const std::function<void(Node&)> collect = [&](Node& node) {
            if (node.right) {
                binaries.push_back(&node);
                collect(*node.right);
            }
            if (node.left) {
                collect(*node.left);
            }
        };
        collect(*tree);
        const auto parens = [](const std::string& s) {
            return std::count(s.begin(), s.end(), '(');
        };
        for (Node* node : binaries) {
            std::swap(node->left, node->right);
            const std::string swapped = print(*tree);
            std::swap(node->left, node->right);
            if (parens(swapped) == parens(formula)) {
                EXPECT_LE(operandOrder(formula), operandOrder(swapped)) << "rather " << swapped;
            }
        }
    }
}

// The named operations read as their names say, and the text box's first code as the published
// table writes it.
TEST(RopFormulaExamples, NamedOperations)
{
    const std::pair<std::uint32_t, const char*> examples[] = {
        {gdi::rop::BLACKNESS, "0"},       {gdi::rop::NOTSRCERASE, "~(S | D)"},
        {gdi::rop::NOTSRCCOPY, "~S"},     {gdi::rop::SRCERASE, "S & ~D"},
        {gdi::rop::DSTINVERT, "~D"},      {gdi::rop::PATINVERT, "P ^ D"},
        {gdi::rop::SRCINVERT, "S ^ D"},   {gdi::rop::SRCAND, "S & D"},
        {gdi::rop::MERGEPAINT, "~S | D"}, {gdi::rop::MERGECOPY, "P & S"},
        {gdi::rop::SRCCOPY, "S"},         {gdi::rop::SRCPAINT, "S | D"},
        {gdi::rop::PATCOPY, "P"},         {gdi::rop::PATPAINT, "P | ~S | D"},
        {gdi::rop::WHITENESS, "1"},       {0x00010289, "~(P | S | D)"},
    };
    for (const auto& [code, formula] : examples) {
        EXPECT_EQ(gdi::ropFormula(gdi::ropIndex(code)), formula) << std::hex << code;
    }
}

// Fifteen names, each for an operation of its own, found by the index of its code.
TEST(RopNames, OneNamePerNamedOperation)
{
    std::set<std::string> names;
    int named = 0;
    for (int index = 0; index < 256; ++index) {
        if (const gdi::NamedRop* op = gdi::namedRop(std::uint8_t(index))) {
            ++named;
            names.insert(op->name);
            EXPECT_EQ(gdi::ropIndex(op->code), index) << op->name;
        }
    }
    EXPECT_EQ(named, 15);
    EXPECT_EQ(names.size(), 15u);
    EXPECT_STREQ(gdi::namedRop(0xCC)->name, "SRCCOPY");
    EXPECT_EQ(gdi::namedRop(0xCC)->code, 0x00CC0020u);
    EXPECT_EQ(gdi::namedRop(0x01), nullptr);
}

} // namespace
