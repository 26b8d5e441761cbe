#pragma once

#include <string>

namespace yrkng {

// Messages of the command-generation objects: each text goes to the input
// reader's message buffer with the severity of its level (which passes it on
// to the engine's log hook), so a definition or expansion error fails the load
// like any other timeline error.
class CGLogger {
 public:
  void logInfo(const std::string& text) const;
  void logWarning(const std::string& text) const;
  void logError(const std::string& text) const;
  void logFatal(const std::string& text) const;
};

}  // namespace yrkng
