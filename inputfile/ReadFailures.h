#pragma once

#include <string>
#include <vector>

// The inputs whose reading failed since the last reset: a read the system
// refused (a disk or a network volume that fails), or a file that ended
// before the size it had when it was opened (cut meanwhile). A reader takes
// either for the end of its text, so a run would go on with part of an input
// as if it were the whole: the run fails at its end when any is noted,
// naming each file and the reason, its outputs left as they were.
namespace qent {

class ReadFailures {
public:
  static void reset();
  // Records the failure of the file `path` as a reader named it; a file's
  // first failure is the one kept.
  static void note(const std::string& path, const std::string& reason);
  // "Cannot read the file "PATH": REASON", each file once, in the order
  // they failed.
  static std::vector<std::string> all();
};

// The reason of a file that ended at `at` bytes, short of the `size` it had
// when it was opened.
std::string endedShortReason(long long at, long long size);

}  // namespace qent
