#pragma once

#include <string>
#include <vector>

// The files the readers of this process opened since the last reset: the
// inputs of a run that its session does not name (included files, the files
// an engine configuration or a definitions file leads to). The runs reset the
// record when they start and check their outputs against it before they write
// any, so that no output replaces a file the run read.
namespace qent {

class FilesRead {
public:
  // Resets the InputStamps and the ReadFailures too.
  static void reset();
  // Records a file a reader opened, as an absolute path, and its stamp
  // (InputStamps) as it is now.
  static void note(const std::string& path);
  // The files recorded, each once, in the order they were first opened.
  static std::vector<std::string> all();
};

}  // namespace qent
