#pragma once

#include <vector>

#include "YRK/YRKNG/src/Core/ILogger.h"
#include "YRK/YRKNG/src/Core/Singleton.h"

namespace yrkng {

// The external loggers: receivers of every message of the input reader and
// of the plugins. The list does not own them; a logger must outlive its
// registration or be dropped with the list by the teardown between runs.
class YRKNGExtLoggers : public Singleton<YRKNGExtLoggers> {
public:
  static constexpr TeardownSlot teardownSlot = TeardownSlot::YRKNGExtLoggers;

  // Appended as given: a logger added twice receives each message twice.
  void addExtLogger(ILogger* logger) { loggers_.push_back(logger); }
  void notifyExtLoggers(LogLevel_t level, const char* text) const;

  // The target of the core's log hook: core severity 3, 4, 5 become warning,
  // error, fatal; anything else info. A null text does nothing.
  static void logMessages(int severity, const char* text);

private:
  std::vector<ILogger*> loggers_;
};

}  // namespace yrkng
