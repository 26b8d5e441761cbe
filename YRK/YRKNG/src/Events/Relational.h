#pragma once

#include <string>

namespace yrkng {
namespace relational {

// The six comparison operators of where-clauses and attribute conditions.
enum Operators_e { GT = 0, GE = 1, EQ = 2, NE = 3, LE = 4, LT = 5 };

// Exact text (callers trim); anything else throws "Unknown relational operator".
Operators_e toRelationalOp(const std::string& text);

// left <op> right; a code outside 0 to 5 compares false.
template <typename T>
bool relationalOp(const T& left, int op, const T& right) {
  switch (op) {
    case GT: return left > right;
    case GE: return left >= right;
    case EQ: return left == right;
    case NE: return left != right;
    case LE: return left <= right;
    case LT: return left < right;
    default: return false;
  }
}

}  // namespace relational
}  // namespace yrkng
