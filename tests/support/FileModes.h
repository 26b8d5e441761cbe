#pragma once

namespace qent_test {

// Whether the file system keeps POSIX permission bits: Windows keeps none, so
// a mode a test sets is not there to be read back.
#if defined(_WIN32)
constexpr bool kFileModesKept = false;
#else
constexpr bool kFileModesKept = true;
#endif

}  // namespace qent_test
