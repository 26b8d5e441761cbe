#include "YRK/YRKNG/src/Events/Relational.h"

#include <stdexcept>

namespace yrkng {
namespace relational {

Operators_e toRelationalOp(const std::string& text) {
  static const char* const texts[] = {">", ">=", "==", "!=", "<=", "<"};
  for (int code = GT; code <= LT; ++code)
    if (text == texts[code]) return static_cast<Operators_e>(code);
  throw std::runtime_error("Unknown relational operator");
}

}  // namespace relational
}  // namespace yrkng
