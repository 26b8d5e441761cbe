#pragma once

#include <cstddef>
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

// A copy of standard output (1) or error (2) of the library's own, on a
// number above the three and close-on-exec, made when a call of the host
// begins: the call prints its log through it, so that the log goes where the
// standard descriptor pointed then, whatever a thread of the host closes or
// opens meanwhile (a file the call opens next would take the closed number,
// and the log would land in it). -1 when the descriptor was closed: the log
// is dropped then. On Windows the same for the C runtime's descriptors,
// whose handle is kept from started programs.
int privateCopyOfStandard(int standard);
// Writes the whole text through such a copy; a failure (a full device, a
// pipe whose reader has left) loses the text and nothing else.
void writeToPrivateCopy(int copy, const char* data, std::size_t size);
void closePrivateCopy(int copy);

// For a call of another library that opens files by itself (the SPICE
// toolkit's kernels): notes the descriptors open when made, and when it goes
// marks close-on-exec the ones opened since that are one of `files` (the
// same device and inode as the file the name reaches then, so that a kernel
// the call creates counts too), so that a program the host starts (fork and
// exec) from its callback does not inherit them, open read-write. Nothing
// else is touched: the descriptors open before the call (the host's among
// them), and those that other threads of the host open meanwhile (a pipe for
// a program they start, a file of their own), which must stay as their
// owner opened them. A descriptor open before is known by its number and its
// file: one the host closed meanwhile, whose number the call's kernel took,
// is the kernel's. Where the two cannot be told apart, a descriptor another
// thread opens on one of `files` during the call is marked as the call's, and
// a kernel that takes a number which held that same file before (the host had
// the kernel open there and closed it meanwhile) is left as the host's. The library's own opens take the flag when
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
  // A descriptor open when the scope began: its number and its file.
  struct Held {
    int descriptor;
    unsigned long long device;
    unsigned long long index;
  };
  std::vector<std::string> files_;
  std::vector<Held> before_;
};

}  // namespace qent::platform
