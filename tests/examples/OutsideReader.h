#pragma once

#include <string>
#include <vector>

// The demo's outputs read back by readers that are not the project's own:
// Python's csv, json and xml.etree modules and the toolkit's Python binding
// spiceypy (outside_reader.py beside this file).
namespace qent_demo {

struct OutsideReading {
  // What the reader read, as JSON text; empty when it refused.
  std::string json;
  // The reader's complaint when it refused.
  std::string complaint;
  bool ok() const { return complaint.empty(); }
};

// "csv", "json" or "xml" with the file to read.
OutsideReading readOutside(const std::string& kind, const std::string& path);
// The toolkit's answers to a request (JSON text, see outside_reader.py).
OutsideReading askToolkit(const std::string& request);

// The rows of a CSV file, as Python's csv module splits them, that do not
// begin with "#"; an empty list, with the test failed, when the reader refuses.
std::vector<std::vector<std::string>> csvRows(const std::string& path);

}  // namespace qent_demo
