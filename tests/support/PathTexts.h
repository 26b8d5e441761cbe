#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace qent_test {

// A text that names paths, for comparing with an expected text built with
// '/': on Windows, where a path may come joined with either separator (the
// system's temporary folder with '\', the part a program adds with '/'), each
// '\' reads as '/'. Elsewhere the text is kept as it is, so a separator
// written wrong there still fails the comparison.
inline std::string eitherSeparator(std::string text) {
#if defined(_WIN32)
  std::replace(text.begin(), text.end(), '\\', '/');
#endif
  return text;
}

inline std::vector<std::string> eitherSeparator(std::vector<std::string> lines) {
  for (std::string& line : lines) line = eitherSeparator(line);
  return lines;
}

// `path` in Windows's long form ("\\?\C:\work\x.json"), where the system
// resolves nothing and takes '/' for a character of a name: its separators
// made '\' after the form's opening.
inline std::string longForm(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return "\\\\?\\" + path;
}

}  // namespace qent_test
