#pragma once

#include <string>

namespace qent_test {

// Whether an outside reader takes the file whole: Python's json module
// ("json") or xml.etree ("xml"). Empty when it does; otherwise the reader's
// complaint. Tests of writers read their files back with it, so a document
// that only the project's own readers accept is caught.
std::string outsideReaderComplaint(const std::string& path, const std::string& kind);

// A text as one word of a shell command line, in single quotes.
std::string shellQuoted(const std::string& text);

}  // namespace qent_test
