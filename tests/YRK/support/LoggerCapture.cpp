#include "tests/YRK/support/LoggerCapture.h"

#include <cstdarg>
#include <cstdio>
#include <regex>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"
#include "tests/YRK/support/ErrorText.h"

namespace yrk_test {
namespace {

std::vector<std::string> captured;
int exits = 0;

// The previous line, an Error, loses the place that this trace line names.
void takeOwnPlaceOff(const std::string& line) {
  const std::string trace = "   In file ";
  if (captured.empty() || line.rfind(trace, 0) != 0) return;
  std::string& error = captured.back();
  if (error.find(": Error: ") == std::string::npos) return;
  const std::size_t place = ownPlaceLength(error, line.substr(trace.size()));
  if (place > 0) error.resize(error.size() - place);
}

// A finding of the description reader's consistency check loses the place of
// the record it names, "(mode ON of experiment E in file NAME at line N)"; the records' places
// have a test of their own (CheckPlacesTest).
std::string withoutRecordPlace(const std::string& line) {
  static const std::regex place(
      " \\((experiment|module|module state|mode|parameter|action|constraint|FOV|data bus|data store) [^ ,()]+"
      "( of module [^ ,()]+)?( of experiment [^ ,()]+)? in file "
      "[^,()]+ at line [0-9]+\\)$");
  if (line.rfind("DescriptionReader: Error: ", 0) != 0) return line;
  return std::regex_replace(line, place, "");
}

int captureMessage(const char* format, ...) {
  char text[8192];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  takeOwnPlaceOff(text);
  captured.push_back(withoutRecordPlace(text));
  return 0;
}

int captureError(const char*, ...) {
  ++exits;
  return 0;
}

}  // namespace

LoggerCapture::LoggerCapture() {
  clear();
  YRKSetExtLoggerMessageCallback(captureMessage);
  YRKSetExtLoggerMessageErrorCallback(captureError);
}

LoggerCapture::~LoggerCapture() {
  YRKSetExtLoggerMessageCallback(nullptr);
  YRKSetExtLoggerMessageErrorCallback(nullptr);
}

const std::vector<std::string>& LoggerCapture::lines() const { return captured; }
int LoggerCapture::fatalExits() const { return exits; }
void LoggerCapture::clear() {
  captured.clear();
  exits = 0;
}
bool LoggerCapture::contains(const std::string& text) const {
  for (const std::string& line : captured)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> LoggerCapture::linesFrom(const std::string& text, size_t count) const {
  std::vector<std::string> found;
  for (const std::string& line : captured) {
    if (found.empty() && line.find(text) == std::string::npos) continue;
    if (line.rfind("   (Base directory: ", 0) == 0) continue;
    if (found.size() == count) break;
    found.push_back(line);
  }
  return found;
}

std::string LoggerCapture::text() const {
  std::string all;
  for (const std::string& line : captured) all += line + "\n";
  return all;
}

}  // namespace yrk_test
