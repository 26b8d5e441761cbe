#pragma once

#include "attitude/config/MessageHandler.h"

#include <string>
#include <vector>

namespace qent_test {

// The buffered messages, one text each: severity letter, file and line in
// brackets when the message carries either, then the text without the
// reporting class's prefix ("Prefix: "), which must be there.
inline std::vector<std::string> messageLines(const sims::MessageHandler& buffer, const std::string& prefix) {
  static const char kLetters[] = "NDIWEF";
  std::vector<std::string> lines;
  for (const auto& message : buffer.getMessageBuffer()) {
    std::string line(1, kLetters[message.severity]);
    if (message.hasFileTrace || message.hasLineTrace) {
      line += " [" + message.fileTrace + ":" + std::to_string(message.lineTrace) + "]";
    }
    const std::string head = prefix + ": ";
    line += " " + (message.text.compare(0, head.size(), head) == 0 ? message.text.substr(head.size())
                                                                  : "<no prefix " + prefix + "> " + message.text);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qent_test
