#pragma once

#include <string>
#include <vector>

// What each file a run read was when it was read (its identity, size and
// modification time), so that the run's end can tell whether one changed
// under it. The toolkit opens its kernels for update and reads them as the
// run goes; a host's line written into one through a descriptor it lost (a
// close and a later open of descriptor 1 while a call runs), or another
// program's edit, would give a run answering success on inputs it never had.
namespace qent {

//
// A stepped session reads some files once, at its initialisation, and keeps
// what they hold (the session file): a later execution's results do not
// depend on them, so their change does not fail it. Each call of the session
// that reads again begins a new reading (`newReading`); the files it reads,
// and the kernels the toolkit keeps open and reads as the run goes, are the
// ones whose change fails it.
class InputStamps {
public:
  static void reset();
  // Records what the file is now; a file read again (each execution of a
  // stepped session) is taken as it is then. `readAsTheRunGoes`: the file
  // stays open and is read later too (a kernel), in every later reading.
  static void note(const std::string& path, bool readAsTheRunGoes = false);
  // The files noted from now on are those of a new reading.
  static void newReading();
  // One text for each file of the reading (or read as the run goes) that is
  // not what it was when it was recorded, in the order the files were first
  // read: "\"path\" ..." naming what changed.
  static std::vector<std::string> changes();
  // The same for the files read in an earlier reading alone, whose content
  // the session keeps: each change is told once, the file's stamp taken
  // again.
  static std::vector<std::string> keptChanges();
};

}  // namespace qent
