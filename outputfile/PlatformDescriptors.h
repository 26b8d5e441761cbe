#pragma once

#include <string>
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
//
// The null device is only ever opened, never put over a number (no dup2):
// the system gives it the lowest free number, where it stays when that is one
// of the three, and it is closed again as soon as it lands above them. A
// thread of the host that opens a file between the look and the open takes
// the closed number itself, and its file stays its own.
void keepStandardDescriptorsOpen();

// For a call of another library that opens files by itself (the SPICE
// toolkit's kernels): notes the descriptors open when made, and when it goes
// marks close-on-exec the ones opened since that are one of `files` (the
// same device and inode as the file the name reaches then, so that a kernel
// the call creates counts too), so that a program the host starts (fork and
// exec) from its callback does not inherit them, open read-write. Nothing
// else is touched: the descriptors open before the call (the host's among
// them), and those that other threads of the host open meanwhile (a pipe for
// a program they start, a file of their own), which must stay as their
// owner opened them. A descriptor another thread opens on one of `files`
// during the call is marked too. The library's own opens take the flag when
// they open (O_CLOEXEC). On Windows nothing is done: the toolkit's DLL keeps
// its descriptors in a C runtime of its own (UCRT, where the library has
// msvcrt), whose table this library cannot walk (that runtime's query of a
// descriptor not open ends the process by default).
class NewDescriptorsKeptFromChildren {
public:
  // `files`: the names the call is given for the files it opens (a kernel,
  // and the kernels a meta-kernel lists, as the toolkit reaches them).
  explicit NewDescriptorsKeptFromChildren(std::vector<std::string> files);
  ~NewDescriptorsKeptFromChildren();
  NewDescriptorsKeptFromChildren(const NewDescriptorsKeptFromChildren&) = delete;
  NewDescriptorsKeptFromChildren& operator=(const NewDescriptorsKeptFromChildren&) = delete;

private:
  std::vector<std::string> files_;
  std::vector<int> before_;
};

}  // namespace qent::platform
