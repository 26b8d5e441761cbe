#include "YRK/YRKNG/src/PluginApi/PluginVersion.h"

#include <cstdio>

namespace yrkng {

std::string pluginVersionText(std::uint32_t word) {
  char text[32];
  std::snprintf(text, sizeof text, "v%d.%d.%dr%d", static_cast<int>(word >> 24), static_cast<int>(word >> 16 & 0xFFu),
                static_cast<int>(word >> 8 & 0xFFu), static_cast<int>(word & 0xFFu));
  return text;
}

}  // namespace yrkng
