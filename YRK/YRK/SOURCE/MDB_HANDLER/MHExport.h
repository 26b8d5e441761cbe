#pragma once

// The MDB handler's entry points and its feedback pair are exports of the
// macOS composition: visible there as the library's ten functions are, while
// the Linux library's export list and the DLL's marks leave them out. On
// Windows nothing marks them, so the DLL keeps exactly its ten exports.
#if defined(_WIN32)
#define MH_EXPORT
#else
#define MH_EXPORT __attribute__((visibility("default")))
#endif
