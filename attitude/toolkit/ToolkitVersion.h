#pragma once

#include <string>

namespace sims {

// The toolkit release this library is written and tested against.
inline constexpr const char* kExpectedToolkitVersion = "CSPICE_N0067";

// The version the loaded toolkit reports.
std::string toolkitVersion();

// True when the loaded toolkit is the expected release.
bool isExpectedToolkit();

}  // namespace sims
