#include "YRK/YRKNG/src/Events/EventsLog.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

namespace yrkng {

void EventsLog::report(int level, const std::string& text) {
  const int severity = level >= DEBUG && level <= FATAL ? level + 1 : YRK_SEVERITY_FATAL;
  IRReportErrorString(severity, YRK_TRACE_NONE, "%s", text.c_str());
}

}  // namespace yrkng
