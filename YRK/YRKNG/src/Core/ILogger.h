#pragma once

namespace yrkng {

// Levels of the plugin interface and of the external loggers.
enum LogLevel_t { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARNING = 2, LOG_ERROR = 3, LOG_FATAL = 4 };

// A receiver of the engine's messages (the experiment-engine facade registers
// itself). `flag` is always true when the engine calls; `time` is the
// executor's current absolute date in seconds.
class ILogger {
public:
  virtual void writeMessage(LogLevel_t level, const char* text, bool flag, double time) = 0;
  virtual ~ILogger() = default;
};

}  // namespace yrkng
