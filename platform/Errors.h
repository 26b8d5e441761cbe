#pragma once

#include <string>

// How the platform layer's calls fail: -1 (or false, or null) with errno set,
// and the text a caller shows for that errno value. On Windows a failure of a
// Windows call sets errno to a value above every errno value of the C runtime
// that carries the code GetLastError gave (PlatformWindowsCalls.h), a full
// disk excepted, which is ENOSPC as POSIX says it; errno values of the C
// runtime stay as they are: `reason` gives the text of any errno value a
// call of the layer sets.
namespace qent::platform {

// The system's reason for an errno value, as strerror gives it (on Windows,
// FormatMessage's text for a value that carries a system code).
std::string reason(int error);

}  // namespace qent::platform
