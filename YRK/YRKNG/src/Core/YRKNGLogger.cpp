/*
 * Carries messages from object-oriented code into the core's error buffers. reportMessage chooses
 * by the shared running flag: the executor's report calls during a simulation, otherwise a buffer
 * of its own that it fills, publishes and resets in one go. The log functions do not look at that
 * flag; they add to the input reader's buffer.
 */
#include "YRK/YRKNG/src/Core/YRKNGLogger.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Core/ExecutorInterface.h"

namespace yrkng {

bool YRKNGLogger::s_simulationRunning = false;

// The test is on a plain int, so a value outside the levels, such as -1 or 5, gives
// YRK_SEVERITY_OK instead of a severity the core does not know.
int YRKNGLogger::toTESeverity(int level) { return level >= 0 && level <= 4 ? level + 1 : YRK_SEVERITY_OK; }

int YRKNGLogger::toIRSeverity(int level) { return toTESeverity(level); }

void YRKNGLogger::reportMessage(LogLevel_t level, const std::string& text) const {
  const int severity = toTESeverity(level);
  if (s_simulationRunning) {
    // The formatter is not told the size of this buffer, so it must hold the longest text of the
    // chosen time format.
    char time[40];
    YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 1, 0, time, TECurrentTime);
    // The text goes in as an argument of "%s", so a percent sign in a message is printed and not
    // read as a format.
    if (displayDate_)
      TEReportErrorString2(severity, "%s %s", time, text.c_str());
    else
      TEReportErrorString(severity, "%s", text.c_str());
    return;
  }
  // A buffer of its own in the input reader's form: the message is printed
  // now, and whatever waits in the input reader's buffer (an error that must
  // still fail the load) is neither printed early nor discarded.
  YRKErrorBuffer_t once = {IRErrorBuffer.def, nullptr, 0, 0, 0, 0, IRErrorBuffer.file, IRErrorBuffer.fileDefined};
  YRKErrorBufferAdd(&once, severity, YRK_TRACE_NONE, text.c_str());
  YRKErrorBufferPublish(&once, severity, 0);
  YRKErrorBufferReset(&once);
}

void YRKNGLogger::addToInputReader(int severity, const char* text) {
  if (text) IRReportErrorString(severity, YRK_TRACE_NONE, "%s", text);
}

void YRKNGLogger::logDebug(const char* text) { addToInputReader(YRK_SEVERITY_DEBUG, text); }
void YRKNGLogger::logDebug(const std::string& text) { logDebug(text.c_str()); }
void YRKNGLogger::logInfo(const char* text) { addToInputReader(YRK_SEVERITY_INFO, text); }
void YRKNGLogger::logInfo(const std::string& text) { logInfo(text.c_str()); }
void YRKNGLogger::logWarning(const char* text) { addToInputReader(YRK_SEVERITY_WARNING, text); }
void YRKNGLogger::logWarning(const std::string& text) { logWarning(text.c_str()); }
void YRKNGLogger::logError(const char* text) { addToInputReader(YRK_SEVERITY_ERROR, text); }
void YRKNGLogger::logError(const std::string& text) { logError(text.c_str()); }
void YRKNGLogger::logFatal(const char* text) { addToInputReader(YRK_SEVERITY_FATAL, text); }
void YRKNGLogger::logFatal(const std::string& text) { logFatal(text.c_str()); }

void YRKNGLogger::log(LogLevel_t level, const std::string& text) { addToInputReader(toIRSeverity(level), text.c_str()); }

}  // namespace yrkng
