#pragma once

#include <vector>

// The platform layer's calls on the process's descriptors: the standard three,
// and what a program the host starts inherits. One form per build, beside the
// file calls (PlatformFilesPosix.cpp, PlatformFilesWindows.cpp).
namespace qent::platform {

// Makes sure descriptors 0, 1 and 2 are open, on the null device where the
// host closed them, before the library opens anything: a file opened while
// one is closed takes its number, and every line printed to the standard
// output (or error) would then land in that file, an input kernel say. Open
// ones are left as they are. On Windows the same for the C runtime's
// descriptors 0 to 2 ("NUL").
void keepStandardDescriptorsOpen();

// For a call of another library that opens files by itself (the SPICE
// toolkit's kernels): notes the descriptors open when made, and marks the
// ones opened since close-on-exec when it goes, so that a program the host
// starts (fork and exec) from its callback does not inherit them, open
// read-write. The descriptors open before the call, the host's among them,
// are left as they are. The library's own opens take the flag when they open
// (O_CLOEXEC). On Windows nothing is done: the toolkit's DLL keeps its
// descriptors in a C runtime of its own (UCRT, where the library has
// msvcrt), whose table this library cannot walk (that runtime's query of a
// descriptor not open ends the process by default).
class NewDescriptorsKeptFromChildren {
public:
  NewDescriptorsKeptFromChildren();
  ~NewDescriptorsKeptFromChildren();
  NewDescriptorsKeptFromChildren(const NewDescriptorsKeptFromChildren&) = delete;
  NewDescriptorsKeptFromChildren& operator=(const NewDescriptorsKeptFromChildren&) = delete;

private:
  std::vector<int> before_;
};

}  // namespace qent::platform
