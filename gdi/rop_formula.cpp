#include "rop_formula.h"

#include <cassert>
#include <tuple>
#include <vector>

// How the shortest formulas are found. A formula with n operators is either the negation of one
// with n - 1, or two joined by a binary operator whose operator counts add up to n - 1. Every
// part of a shortest formula is itself a shortest formula for what it computes (a shorter part
// would make the whole shorter), so the search combines only shortest formulas, level by level
// in the number of operators, and an operation's level is the first at which it turns up.
//
// The rules of preference (rop_formula.h) compare sums over the parts, or the text read left to
// right; a part compares the same way wherever it stands, except for the parentheses it needs
// there (and whether a negation around it negates a group), which depend only on its outermost
// node. So it is enough to keep, for each operation and each kind of outermost node, the
// preferred shortest formula: the preferred formula overall is built from those.

namespace gdi {

namespace {

// The tokens of a formula's text, numbered in the order in which rule 7 compares them: a
// negation sorts before anything else.
enum Token : std::uint8_t {
    Not,
    Open,
    Close,
    OperandP,
    OperandS,
    OperandD,
    Zero,
    One,
    And,
    Xor,
    Or
};

// The outermost node of a formula: an operand or constant, a negation, or a binary operator.
enum class Outer : std::uint8_t { Operand, Not, And, Xor, Or };
constexpr std::size_t kOuterKinds = 5;

// Binding strength; an operand or a negation binds tightest.
constexpr int precedence(Outer outer)
{
    switch (outer) {
    case Outer::Or:
        return 1;
    case Outer::Xor:
        return 2;
    case Outer::And:
        return 3;
    case Outer::Operand:
    case Outer::Not:
        break;
    }
    return 4;
}

constexpr bool isBinary(Outer outer)
{
    return outer == Outer::And || outer == Outer::Xor || outer == Outer::Or;
}

// The search gives up beyond this many operators; every operation of three operands turns up by
// the fifth. A formula with n operators has at most n + 1 operands and n pairs of parentheses, so
// its text has at most 4n + 1 tokens.
constexpr int kMaxOperators = 7;
constexpr std::size_t kMaxTokens = 4 * kMaxOperators + 1;
constexpr std::size_t kMaxOperands = kMaxOperators + 1;

struct Formula {
    bool present = false;
    // Rules 1 to 5, in order.
    std::uint8_t constants = 0;
    std::uint8_t operands = 0;
    std::uint8_t xors = 0;
    std::uint8_t parens = 0;
    std::uint8_t negatedGroups = 0;
    // Rule 6: the operands left to right; rule 7: the whole text.
    std::uint8_t operandCount = 0;
    std::uint8_t tokenCount = 0;
    std::array<std::uint8_t, kMaxOperands> operandOrder{};
    std::array<std::uint8_t, kMaxTokens> tokens{};

    void append(Token token)
    {
        tokens[tokenCount++] = token;
        if (token >= OperandP && token <= One) {
            operandOrder[operandCount++] = token;
        }
    }
    void append(const Formula& part, bool parenthesised)
    {
        if (parenthesised) {
            append(Open);
        }
        for (std::size_t i = 0; i < part.tokenCount; ++i) {
            append(Token(part.tokens[i]));
        }
        if (parenthesised) {
            append(Close);
        }
    }
};

// Equally long formulas compare by the rules; where the earlier rules tie, the operand and token
// counts are equal, so the arrays compare like the texts.
bool preferred(const Formula& a, const Formula& b)
{
    const auto rank = [](const Formula& f) {
        return std::tie(f.constants, f.operands, f.xors, f.parens, f.negatedGroups, f.operandOrder,
                        f.tokens);
    };
    return rank(a) < rank(b);
}

Formula operand(Token token)
{
    Formula f;
    f.present = true;
    f.constants = token == Zero || token == One;
    f.operands = 1;
    f.append(token);
    return f;
}

Formula negation(const Formula& part, Outer partOuter)
{
    const bool parenthesised = isBinary(partOuter);
    Formula f;
    f.present = true;
    f.constants = part.constants;
    f.operands = part.operands;
    f.xors = part.xors;
    f.parens = std::uint8_t(part.parens + parenthesised);
    f.negatedGroups = std::uint8_t(part.negatedGroups + parenthesised);
    f.append(Not);
    f.append(part, parenthesised);
    return f;
}

// Binary operators group to the left, so the right part needs parentheses already when it binds
// as loosely as the operator: "P | (S | D)" is a different formula from "P | S | D".
Formula join(const Formula& left, Outer leftOuter, Outer op, const Formula& right, Outer rightOuter)
{
    const bool leftParenthesised = precedence(leftOuter) < precedence(op);
    const bool rightParenthesised = precedence(rightOuter) <= precedence(op);
    Formula f;
    f.present = true;
    f.constants = std::uint8_t(left.constants + right.constants);
    f.operands = std::uint8_t(left.operands + right.operands);
    f.xors = std::uint8_t(left.xors + right.xors + (op == Outer::Xor));
    f.parens = std::uint8_t(left.parens + right.parens + leftParenthesised + rightParenthesised);
    f.negatedGroups = std::uint8_t(left.negatedGroups + right.negatedGroups);
    f.append(left, leftParenthesised);
    f.append(op == Outer::And ? And : op == Outer::Xor ? Xor : Or);
    f.append(right, rightParenthesised);
    return f;
}

std::uint8_t apply(Outer op, std::uint8_t a, std::uint8_t b)
{
    switch (op) {
    case Outer::And:
        return a & b;
    case Outer::Xor:
        return a ^ b;
    default:
        return a | b;
    }
}

std::string text(const Formula& f)
{
    std::string s;
    for (std::size_t i = 0; i < f.tokenCount; ++i) {
        switch (Token(f.tokens[i])) {
        case Not:
            s += '~';
            break;
        case Open:
            s += '(';
            break;
        case Close:
            s += ')';
            break;
        case OperandP:
            s += 'P';
            break;
        case OperandS:
            s += 'S';
            break;
        case OperandD:
            s += 'D';
            break;
        case Zero:
            s += '0';
            break;
        case One:
            s += '1';
            break;
        case And:
            s += " & ";
            break;
        case Xor:
            s += " ^ ";
            break;
        case Or:
            s += " | ";
            break;
        }
    }
    return s;
}

} // namespace

std::array<std::string, 256> computeRopFormulas()
{
    // best[operation][outer]: the preferred shortest formula with that outermost node, if any.
    std::vector<std::array<Formula, kOuterKinds>> best(256);
    std::array<int, 256> level;
    level.fill(-1);
    // The operations found at each level.
    std::vector<std::vector<std::uint8_t>> found(1);
    std::size_t foundCount = 0;

    const auto offer = [&](std::uint8_t operation, int n, Outer outer, const Formula& f) {
        if (level[operation] == -1) {
            level[operation] = n;
            found[std::size_t(n)].push_back(operation);
            ++foundCount;
        }
        Formula& kept = best[operation][std::size_t(outer)];
        if (!kept.present || preferred(f, kept)) {
            kept = f;
        }
    };

    // The truth tables of the operands: bit 4p + 2s + d is the operand's value there.
    const std::pair<std::uint8_t, Token> operands[] = {
        {0xF0, OperandP}, {0xCC, OperandS}, {0xAA, OperandD}, {0x00, Zero}, {0xFF, One}};
    for (const auto& [table, token] : operands) {
        offer(table, 0, Outer::Operand, operand(token));
    }

    const Outer binaryOperators[] = {Outer::And, Outer::Xor, Outer::Or};
    for (int n = 1; foundCount < 256 && n <= kMaxOperators; ++n) {
        found.emplace_back();
        for (std::uint8_t part : found[std::size_t(n - 1)]) {
            const std::uint8_t operation = std::uint8_t(~part);
            if (level[operation] != -1 && level[operation] < n) {
                continue;
            }
            for (std::size_t outer = 0; outer < kOuterKinds; ++outer) {
                if (best[part][outer].present) {
                    offer(operation, n, Outer::Not, negation(best[part][outer], Outer(outer)));
                }
            }
        }
        for (int leftLevel = 0; leftLevel < n; ++leftLevel) {
            const int rightLevel = n - 1 - leftLevel;
            for (std::uint8_t left : found[std::size_t(leftLevel)]) {
                for (std::uint8_t right : found[std::size_t(rightLevel)]) {
                    for (Outer op : binaryOperators) {
                        const std::uint8_t operation = apply(op, left, right);
                        if (level[operation] != -1 && level[operation] < n) {
                            continue;
                        }
                        for (std::size_t l = 0; l < kOuterKinds; ++l) {
                            if (!best[left][l].present) {
                                continue;
                            }
                            for (std::size_t r = 0; r < kOuterKinds; ++r) {
                                if (best[right][r].present) {
                                    offer(operation, n, op,
                                          join(best[left][l], Outer(l), op, best[right][r],
                                               Outer(r)));
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    assert(foundCount == 256);

    std::array<std::string, 256> formulas;
    for (std::size_t operation = 0; operation < 256; ++operation) {
        const Formula* chosen = nullptr;
        for (const Formula& f : best[operation]) {
            if (f.present && (!chosen || preferred(f, *chosen))) {
                chosen = &f;
            }
        }
        if (chosen) {
            formulas[operation] = text(*chosen);
        }
    }
    return formulas;
}

std::string ropFormula(std::uint8_t index)
{
    static const std::array<std::string, 256> formulas = computeRopFormulas();
    return formulas[index];
}

} // namespace gdi
