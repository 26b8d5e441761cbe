/*
 * Passes each message of the core's log hook to the registered loggers one after the other, in the
 * order they were added, after turning the core severity into a logger level.
 */
#include "YRK/YRKNG/src/Core/YRKNGExtLoggers.h"

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"
#include "YRK/YRKNG/src/Core/ExecutorInterface.h"

namespace yrkng {

namespace {

LogLevel_t levelOfSeverity(int severity) {
  switch (severity) {
    case YRK_SEVERITY_WARNING:
      return LOG_WARNING;
    case YRK_SEVERITY_ERROR:
      return LOG_ERROR;
    case YRK_SEVERITY_FATAL:
      return LOG_FATAL;
    default:
      return LOG_INFO;
  }
}

}  // namespace

void YRKNGExtLoggers::notifyExtLoggers(LogLevel_t level, const char* text) const {
  // The date is read from the executor for each call, not stored with the message.
  for (ILogger* logger : loggers_) logger->writeMessage(level, text, true, TECurrentDateTime);
}

void YRKNGExtLoggers::logMessages(int severity, const char* text) {
  if (!text) return;
  Instance()->notifyExtLoggers(levelOfSeverity(severity), text);
}

}  // namespace yrkng
