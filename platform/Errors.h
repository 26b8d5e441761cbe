#pragma once

#include <string>

// How the platform layer's calls fail: -1 (or false, or null) with errno set.
// On Windows a failure of a Windows call sets errno to kSystemErrorBase plus
// the code GetLastError gave, which `reason` turns into the system's own text
// (FormatMessage), a full disk excepted, which is ENOSPC as POSIX says it;
// errno values of the C runtime stay as they are.
namespace qent::platform {

constexpr int kSystemErrorBase = 0x10000;

// The system's reason for an errno value, as strerror gives it (on Windows,
// FormatMessage's text for a code above kSystemErrorBase).
std::string reason(int error);

}  // namespace qent::platform
