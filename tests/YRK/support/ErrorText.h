#pragma once

#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"

namespace yrk_test {

// A kept message's text without the place an Error carries at its end,
// " (in file NAME at line N)", when that is exactly the message's own file
// trace: tests of the texts read them as the reader wrote them and the place
// through the trace (the input reader's MessageBufferTest checks the place).
inline std::string textWithoutOwnPlace(const YRKErrorMessage_t& message) {
  const std::string text = message.text;
  if (std::strncmp(message.fileTrace, "In file ", 8) != 0) return text;
  const std::string place = std::string(" (in file ") + (message.fileTrace + 8) + ")";
  if (text.size() <= place.size() || text.compare(text.size() - place.size(), place.size(), place) != 0) return text;
  return text.substr(0, text.size() - place.size());
}

}  // namespace yrk_test
