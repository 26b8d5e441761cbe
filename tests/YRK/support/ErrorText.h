#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"

namespace yrk_test {

// A kept message's text without the place an Error carries at the end of its
// first line, " (in file NAME at line N)", when that is exactly the message's
// own file trace: tests of the texts read them as the reader wrote them and
// the place through the trace (the input reader's MessageBufferTest and the
// buffer's own test check the place).
inline std::string textWithoutOwnPlace(const YRKErrorMessage_t& message) {
  const std::string text = message.text;
  if (std::strncmp(message.fileTrace, "In file ", 8) != 0) return text;
  const std::string place = std::string(" (in file ") + (message.fileTrace + 8) + ")";
  const std::size_t lineEnd = std::min(text.find('\n'), text.size());
  if (lineEnd < place.size() || text.compare(lineEnd - place.size(), place.size(), place) != 0) return text;
  return text.substr(0, lineEnd - place.size()) + text.substr(lineEnd);
}

}  // namespace yrk_test
