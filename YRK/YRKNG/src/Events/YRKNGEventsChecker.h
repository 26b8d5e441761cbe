#pragma once

#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"

namespace yrkng {

// Reports counted input occurrences whose count repeats the highest count
// seen so far for the same state label and state (counts of 1 are never
// checked). Installed as the event handler's check-events hook; each report is
// a direct Error of the handler, which puts it into its error state.
class YRKNGEventsChecker {
 public:
  static bool checkAndReportOnEvents();
  static bool checkAndReportOnDuplicatedInputEvents();
  static std::string getEventName(const EHEventItem_t* occurrence);
  static std::string double2str(double value);
  // Year and day of year: 2031-032T10:00:00Z.
  static std::string double2date(double time);
  static void logError(const std::string& text);
  static void log(int severity, const std::string& text);
  // Installs checkAndReportOnEvents as the handler's hook.
  static void installHook();
};

}  // namespace yrkng
