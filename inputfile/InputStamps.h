#pragma once

#include <string>
#include <vector>

// What each file a run read was when it was read (its identity, size and
// modification time), so that the run's end can tell whether one changed
// under it. The toolkit opens its kernels for update and reads them as the
// run goes; a host's line written into one through a descriptor it lost (a
// close and a later open of descriptor 1 while a call runs), or another
// program's edit, gave a run answering success on inputs it never had.
namespace qent {

class InputStamps {
public:
  static void reset();
  // Records what the file is now; a file read again (each execution of a
  // stepped session) is taken as it is then.
  static void note(const std::string& path);
  // One text for each file recorded that is not what it was when it was
  // recorded, in the order the files were first read: "\"path\" ..." naming
  // what changed.
  static std::vector<std::string> changes();
};

}  // namespace qent
