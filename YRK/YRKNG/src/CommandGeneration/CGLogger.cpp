#include "YRK/YRKNG/src/CommandGeneration/CGLogger.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"

namespace yrkng {

namespace {
void report(int severity, const std::string& text) {
  IRReportErrorString(severity, YRK_TRACE_NONE, "%s", text.c_str());
}
}  // namespace

void CGLogger::logInfo(const std::string& text) const { report(YRK_SEVERITY_INFO, text); }
void CGLogger::logWarning(const std::string& text) const { report(YRK_SEVERITY_WARNING, text); }
void CGLogger::logError(const std::string& text) const { report(YRK_SEVERITY_ERROR, text); }
void CGLogger::logFatal(const std::string& text) const { report(YRK_SEVERITY_FATAL, text); }

}  // namespace yrkng
