#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVersion.h"
#include "attitude/config/HixVersion.h"

// Version texts of the library and of its two engines.
namespace qent {

inline constexpr const char* kQentVersion = "2.7.4";
inline constexpr const char* kHixVersion = sims::kHixVersion;
inline constexpr const char* kYrkVersion = kYrkEngineVersion;

}  // namespace qent
