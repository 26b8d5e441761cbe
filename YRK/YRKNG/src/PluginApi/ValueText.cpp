#include "YRK/YRKNG/src/PluginApi/ValueText.h"

#include <cstdio>
#include <cstdlib>

namespace yrkng {

std::string roundTripText(double value) {
  char text[40];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace yrkng
