// Messages of the output writer: what it could not write, and where.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWMessages.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"
#include "platform/StandardStreams.h"

namespace {
std::vector<std::string> OWMessages;
}

void OWReportMessage(const char* format, ...) {
  char text[1280];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  OWMessages.emplace_back(text);
  // A report that is lost is an error the run must show: it goes to the host's
  // log through the engine's message logger, like every module's lines, and
  // only without one to standard error.
  const std::string line = std::string("OutputWriter: Error: ") + text;
  if (extLoggerMessage != nullptr) {
    YRKEmitLine(nullptr, line.c_str());
  } else {
    qent::printToStandardError(line + "\n");
  }
}

int OWGetNrOfMessages() { return static_cast<int>(OWMessages.size()); }

const char* OWGetMessage(int index) {
  return index >= 0 && index < OWGetNrOfMessages() ? OWMessages[index].c_str() : nullptr;
}

void OWClearMessages() { OWMessages.clear(); }
