#pragma once

#include <string>

namespace yrkng {

// Messages of the derived events and the query language: added to the input
// reader's message buffer with the engine levels (0 debug to 4 fatal) mapped
// to its severities (Debug to Fatal). The buffer and its highest severity are
// left for the caller, so the timeline loader sees a failed statement.
class EventsLog {
 public:
  enum LogLevel_t { DEBUG = 0, INFO = 1, WARNING = 2, ERROR = 3, FATAL = 4 };
  static void report(int level, const std::string& text);
};

}  // namespace yrkng
