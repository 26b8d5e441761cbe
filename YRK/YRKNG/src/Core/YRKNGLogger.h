#pragma once

#include <string>

namespace yrkng {

// Lets object-oriented code report through the procedural core's message
// buffers, so its messages are printed with the core's severity words, limits
// and routing: the executor's buffer while a simulation runs, otherwise the
// input reader's.
class YRKNGLogger {
public:
  enum LogLevel_t { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARNING = 2, LOG_ERROR = 3, LOG_FATAL = 4 };

  static void setSimulationRunning(bool running) { s_simulationRunning = running; }
  // During a simulation, prefix each message with the current simulation time.
  void enableDisplayDate(bool flag) { displayDate_ = flag; }

  // Outside a simulation the message is printed at once in the input reader's
  // form; messages waiting in the input reader's buffer stay there.
  void reportMessage(LogLevel_t level, const std::string& text) const;

  // Add to the input reader's buffer with core severity 1 to 5, no trace.
  static void logDebug(const char* text);
  static void logDebug(const std::string& text);
  static void logInfo(const char* text);
  static void logInfo(const std::string& text);
  static void logWarning(const char* text);
  static void logWarning(const std::string& text);
  static void logError(const char* text);
  static void logError(const std::string& text);
  static void logFatal(const char* text);
  static void logFatal(const std::string& text);
  static void log(LogLevel_t level, const std::string& text);

  // Core severity of a level: level + 1 for 0 to 4, else 0 (Ok).
  static int toTESeverity(int level);
  static int toIRSeverity(int level);

private:
  static void addToInputReader(int severity, const char* text);

  bool displayDate_ = false;
  static bool s_simulationRunning;
};

}  // namespace yrkng
