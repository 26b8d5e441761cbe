#pragma once

#include <string>
#include <vector>

namespace qent_test {

// Whether an outside reader takes the file whole: Python's json module
// ("json") or xml.etree ("xml"). Empty when it does; otherwise the reader's
// complaint. Tests of writers read their files back with it, so a document
// that only the project's own readers accept is caught.
std::string outsideReaderComplaint(const std::string& path, const std::string& kind);

// A text as one word of a shell command line, in single quotes.
std::string shellQuoted(const std::string& text);

struct PythonRun {
  int status = -1;     // the interpreter's exit status; -1 when it could not be started
  std::string output;  // what it printed, standard error included
};

// Runs a Python program with the given arguments (sys.argv[1:]) under the
// interpreter of the project's environment (made by scripts/setup.sh),
// whatever comes first on PATH: it holds spiceypy, which the system's python3
// lacks.
PythonRun runPython(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace qent_test
