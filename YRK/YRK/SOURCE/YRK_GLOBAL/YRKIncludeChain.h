#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// What every reader that follows include statements (descriptions, timelines,
// event definitions, event files, command-generation definitions) shares about
// its chain of open files.

// Files open at once on one reader's include stack, the top file included.
// Each level costs the reader a few kilobytes of stack; a chain of includes
// without a bound would otherwise exhaust it long before any real plan needs
// the depth (planning inputs nest a handful of levels).
#define YRK_MAX_INCLUDE_DEPTH 64

// True when a reader that has `openFiles` files open may not open one more.
bool YRKIncludeTooDeep(int openFiles);
// The error an include beyond the limit gets: it names the file not opened.
std::string YRKIncludeTooDeepMessage(const char* fileName);

// The device and inode of an open file: two names reach the same file when
// their identities are equal ("a.edf", "./a.edf", "sub/../a.edf", a link).
struct YRKFileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;

  bool known() const { return inode != 0; }
  bool sameFileAs(const YRKFileIdentity& other) const {
    return known() && inode == other.inode && device == other.device;
  }
};

// The identity of an open stream; unknown (inode 0) for a null stream or when
// the system cannot tell.
YRKFileIdentity YRKFileIdentityOf(FILE* file);

// The identities of the files open on one include stack, innermost last.
class YRKOpenFiles {
 public:
  void push(FILE* file) { open_.push_back(YRKFileIdentityOf(file)); }
  void pop() {
    if (!open_.empty()) open_.pop_back();
  }
  // The stream is a file already open on the stack, whatever name reached it.
  bool contains(FILE* file) const;

 private:
  std::vector<YRKFileIdentity> open_;
};
