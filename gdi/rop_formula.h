#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gdi {

// A formula that says what a raster operation computes, written as in C: the operands P (the
// pattern), S (the source) and D (the destination), the constants 0 and 1, the operators ~ & ^ |
// with C's precedence (~ binds tightest, then &, then ^, then |; binary operators group to the
// left), parentheses only where that precedence needs them, and one space on each side of a
// binary operator: "S ^ D", "~(P | S | D)", "P & S". Evaluated bit by bit over P = 0xF0,
// S = 0xCC, D = 0xAA it gives the operation's index.
//
// Each formula has as few operators (~ & ^ |) as any formula for its operation can have. Of the
// equally short ones it is the one a person reads most easily, by these rules in this order:
//   1. no constant, unless the formula is nothing but 0 or 1;
//   2. each operand written as few times as possible;
//   3. as few ^ as possible: & | ~ read more easily than exclusive or;
//   4. as few parentheses as possible;
//   5. as few negated groups as possible: "~P & (~S | D)" rather than "~(P | S & ~D)";
//   6. the operands, read left to right, as early in the order P, S, D as possible:
//      "~(P | S) & D" rather than "D & ~(P | S)";
//   7. the negations as far left as possible: "~S ^ D" rather than "S ^ ~D".
// A double negation never occurs: without it the same operation takes two operators fewer.
//
// The 256 formulas are computed on the first call and kept; later calls only copy one.
std::string ropFormula(std::uint8_t index);

// Computes the 256 formulas afresh, by index. ropFormula keeps the result of one call.
std::array<std::string, 256> computeRopFormulas();

} // namespace gdi
