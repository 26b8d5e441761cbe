#include "YRK/YRKNG/src/Events/YRKNGEventsChecker.h"

#include <map>
#include <utility>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRKNG/src/Core/NumUtils.h"
#include "YRK/YRKNG/src/Events/EventsText.h"

namespace yrkng {

namespace {

int checkHook() { return YRKNGEventsChecker::checkAndReportOnEvents() ? 1 : 0; }

}  // namespace

bool YRKNGEventsChecker::checkAndReportOnEvents() { return checkAndReportOnDuplicatedInputEvents(); }

bool YRKNGEventsChecker::checkAndReportOnDuplicatedInputEvents() {
  // Keyed by label and state: an event without inactive label names its end
  // occurrences by the active label too, and a start and its end share a count.
  std::map<std::pair<std::string, int>, int> highest;
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* occurrence = EHInputEventList[i];
    if (occurrence->stateItem == nullptr || occurrence->stateItem->eventDef == nullptr || occurrence->hasCount == 0)
      continue;
    const int count = occurrence->count;
    if (count == 1) continue;
    const std::pair<std::string, int> key(getEventName(occurrence), occurrence->state == EH_STATE_ACTIVE ? 1 : 0);
    const auto found = highest.find(key);
    if (found == highest.end()) {
      highest[key] = count;
    } else if (found->second == count) {
      logError("Duplicated counted event: " + key.first + " (" + double2str(count) + ") at " +
               double2date(EHEventRefDate + occurrence->time));
    } else if (found->second < count) {
      found->second = count;
    }
  }
  return true;
}

std::string YRKNGEventsChecker::getEventName(const EHEventItem_t* occurrence) {
  const EHEventDef_t* def = occurrence->stateItem->eventDef;
  if (occurrence->state == EH_STATE_ACTIVE || def->stateLabel2[0] == '\0') return def->stateLabel1;
  return def->stateLabel2;
}

std::string YRKNGEventsChecker::double2str(double value) { return NumUtils::double2str(value); }

std::string YRKNGEventsChecker::double2date(double time) { return eventstext::formatDate(1, time); }

void YRKNGEventsChecker::logError(const std::string& text) {
  EHReportErrorString(EH_DIRECT, YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, "%s", text.c_str());
}

void YRKNGEventsChecker::log(int severity, const std::string& text) {
  IRReportErrorString(severity, YRK_TRACE_NONE, "%s", text.c_str());
}

void YRKNGEventsChecker::installHook() { yrkngCheckEvents = &checkHook; }

}  // namespace yrkng
