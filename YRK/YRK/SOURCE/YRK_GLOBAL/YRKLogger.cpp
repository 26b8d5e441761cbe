#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"

#include <cstdarg>
#include <cstdlib>
#include <string>

#include "platform/StandardStreams.h"

YRKExtLogger_t extLoggerMessage = nullptr;
YRKExtLogger_t extLoggerError = nullptr;

void YRKSetExtLoggerMessageCallback(YRKExtLogger_t logger) { extLoggerMessage = logger; }

void YRKSetExtLoggerMessageErrorCallback(YRKExtLogger_t logger) { extLoggerError = logger; }

void YRKEmitLine(FILE* file, const char* line) {
  if (line == nullptr) return;
  if (extLoggerMessage != nullptr) {
    // The line is an argument, never the format: no input text can act as a
    // directive, whatever the logger does with its format.
    extLoggerMessage("%s", line);
  } else if (file == stdout) {
    // The engine's default file: printed where the library prints, never
    // through a descriptor 1 that a file of the run may hold. A logger takes
    // lines; a file, text: each line ends with its line feed, so that the
    // messages of a host without a session read one a line.
    qent::printToStandardOutput(std::string(line) + "\n");
  } else if (file == stderr) {
    qent::printToStandardError(std::string(line) + "\n");
  } else if (file != nullptr) {
    std::fputs(line, file);
    std::fputc('\n', file);
  }
}

void YRKEmitLineFormat(FILE* file, const char* format, ...) {
  char line[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  YRKEmitLine(file, line);
}

void YRKFatalExit() {
  if (extLoggerError != nullptr) {
    extLoggerError("YRK exit(%d)", 1);
    return;
  }
  std::exit(1);
}
