#pragma once

namespace sims {

// The attitude module's version: a dotted release number, "_" and seven
// hexadecimal digits of the source revision. The one source of the text that
// the library reports (qent_getHixVersion) and writes into its kernels.
inline constexpr const char* kHixVersion = "9.3.29_487dc46";

}  // namespace sims
