#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace yrkng {

// The packed interface version word a plugin object reports: major in bits
// 31-24, minor 23-16, patch 15-8, revision 7-0. The engine accepts a plugin
// only when its word equals the one of its kind.
constexpr std::uint32_t packPluginVersion(unsigned major, unsigned minor, unsigned patch, unsigned revision) {
  return (major & 0xFFu) << 24 | (minor & 0xFFu) << 16 | (patch & 0xFFu) << 8 | (revision & 0xFFu);
}

constexpr std::uint32_t kExperimentPluginVersion = packPluginVersion(1, 0, 0, 9);   // v1.0.0r9
constexpr std::uint32_t kComGenPluginVersion = packPluginVersion(1, 0, 0, 13);      // v1.0.0r13
constexpr std::uint32_t kSimulationPluginVersion = packPluginVersion(1, 0, 0, 17);  // v1.0.0r17

// "v<major>.<minor>.<patch>r<revision>", e.g. "v1.0.0r9". Inline, as a
// plugin links nothing of the engine's.
inline std::string pluginVersionText(std::uint32_t word) {
  char text[32];
  std::snprintf(text, sizeof text, "v%d.%d.%dr%d", static_cast<int>(word >> 24), static_cast<int>(word >> 16 & 0xFFu),
                static_cast<int>(word >> 8 & 0xFFu), static_cast<int>(word & 0xFFu));
  return text;
}

}  // namespace yrkng
