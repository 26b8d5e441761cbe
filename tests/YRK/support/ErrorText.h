#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"

namespace yrk_test {

// A kept message's text without the place an Error carries at the end of its
// first line, " (in file NAME at line N)", when that is the message's own file
// trace: tests of the texts read them as the reader wrote them and
// the place through the trace (the input reader's MessageBufferTest and the
// buffer's own test check the place).
// The length of the place at the end of `line` that names the trace's file
// and line (`traced`, "NAME at line N"), the file maybe by its path under a
// folder (the description reader's): " (in file [DIR/]NAME at line N)"; 0
// when it ends otherwise.
inline std::size_t ownPlaceLength(const std::string& line, const std::string& traced) {
  const std::size_t open = line.rfind(" (in file ");
  if (open == std::string::npos || line.back() != ')') return 0;
  const std::string named = line.substr(open + 10, line.size() - open - 11);
  const bool same = named == traced || (named.size() > traced.size() &&
                                        named.compare(named.size() - traced.size(), traced.size(), traced) == 0 &&
                                        named[named.size() - traced.size() - 1] == '/');
  return same ? line.size() - open : 0;
}

inline std::string textWithoutOwnPlace(const YRKErrorMessage_t& message) {
  const std::string text = message.text;
  if (std::strncmp(message.fileTrace, "In file ", 8) != 0) return text;
  const std::size_t lineEnd = std::min(text.find('\n'), text.size());
  const std::size_t place = ownPlaceLength(text.substr(0, lineEnd), message.fileTrace + 8);
  if (place == 0) return text;
  return text.substr(0, lineEnd - place) + text.substr(lineEnd);
}

}  // namespace yrk_test
