#pragma once

// Version texts of the library and of its two engines.
namespace qent {

inline constexpr const char* kQentVersion = "2.7.4";
inline constexpr const char* kHixVersion = "9.3.29_487dc46";
inline constexpr const char* kYrkVersion = "9.3.29_487dc46";

}  // namespace qent
