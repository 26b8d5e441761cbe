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

// The same for a while: for the length of an exported call, and around a
// call of another library that opens files by itself (the toolkit's loads,
// SQLite's first use, a plugin's load). Each of 0, 1 and 2 that is closed
// when it is made holds the null device, opened as above (never over a
// number), so that nothing opened meanwhile takes it: a thread of the host
// that closed descriptor 1 for a moment would otherwise see the toolkit's
// kernel take it and keep it for the session, and every line printed there
// land in that input kernel. When it goes, each number it holds is closed
// again if it still holds that null device (a thread of the host may have
// closed it and opened a file of its own there, which stays): the host finds
// its descriptors as it left them, and its next open takes the number it
// expects. A program started meanwhile inherits the null device as its
// standard descriptor. On Windows the same for the C runtime's descriptors
// 0 to 2, a number known as its own by the system handle it holds, still a
// character device.
class StandardNumbersHeld {
public:
  StandardNumbersHeld();
  ~StandardNumbersHeld();
  StandardNumbersHeld(const StandardNumbersHeld&) = delete;
  StandardNumbersHeld& operator=(const StandardNumbersHeld&) = delete;

private:
  // Per standard number: whether it is held, and what tells the null device
  // opened there (POSIX: the device number; Windows: the system handle).
  bool held_[3] = {false, false, false};
  unsigned long long mark_[3] = {0, 0, 0};
};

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
// they open (O_CLOEXEC).
//
// For its life it also holds the standard numbers that are closed when it is
// made (StandardNumbersHeld), so that the call's files land above them. One of
// `files` that a standard number holds when it goes all the same (a thread of
// the host closed the number between that look and the other library's open)
// is remembered by its number and its file: the library's log is never
// printed there (the call's own copies of 1 and 2, StandardStreams.h). A file the call only reads (a kernel
// it loads, which the toolkit holds open for reading and writing) found on a
// standard number is made read-only there: the number is given a read-only
// open of the same file (dup2, the number never free meanwhile), so that
// what the host then writes to its standard output fails (EBADF) instead of
// going into the kernel, and the toolkit reads on as before. A file the call
// writes (a kernel it creates) cannot be: `settle` names the number, and the
// caller fails the output. On Windows nothing more is done: the toolkit's DLL keeps
// its descriptors in a C runtime of its own (UCRT, where the library has
// msvcrt), whose table this library cannot walk (that runtime's query of a
// descriptor not open ends the process by default).
class NewDescriptorsKeptFromChildren {
public:
  // How the call uses its files.
  enum class Use { read, write };
  // `files`: the names the call is given for the files it opens (a kernel,
  // and the kernels a meta-kernel lists, as the toolkit reaches them).
  explicit NewDescriptorsKeptFromChildren(std::vector<std::string> files, Use use = Use::read);
  // Settles, if not done yet.
  ~NewDescriptorsKeptFromChildren();
  NewDescriptorsKeptFromChildren(const NewDescriptorsKeptFromChildren&) = delete;
  NewDescriptorsKeptFromChildren& operator=(const NewDescriptorsKeptFromChildren&) = delete;

  // Marks the call's new descriptors as above, once the call is over; the
  // standard number on which one of `files` stays writable (a file the call
  // writes, or one that could not be made read-only), or -1.
  int settle();

private:
  // A descriptor open when the scope began: its number and its file.
  struct Held {
    int descriptor;
    unsigned long long device;
    unsigned long long index;
  };
  // First, so that the numbers are held before the descriptors are listed
  // and until the last look at them is over.
  StandardNumbersHeld standardNumbers_;
  std::vector<std::string> files_;
  Use use_;
  std::vector<Held> before_;
  bool settled_ = false;
  int writableStandard_ = -1;
};

}  // namespace qent::platform
