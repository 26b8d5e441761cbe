// How a planning period definition produces its periods for a time range.
#include <algorithm>
#include <cmath>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"

namespace yrkng {

namespace {

// The gap between two consecutive generated windows.
const double kGap = 0.001;

void reportNoTrace(const std::string& text) { CRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, text.c_str()); }

}  // namespace

void PlanningPeriodDef::generatePeriods(double start, double end) {
  if (hasPeriodData || !resolved || generating) return;
  generating = true;
  const PeriodList fromEvents = eventBasedDefinition ? generatePeriodsFromEvent(start, end) : PeriodList();
  const PeriodList fromDuration = timeBasedDefinition ? generatePeriodsFromDuration(start, end) : PeriodList();
  PeriodList fromChild;
  if (childBasedDefinition && childDefPtr != nullptr) {
    childDefPtr->generatePeriods(start, end);
    fromChild = generatePeriodsFromChild(start, end);
  }
  // An index produced twice keeps its first window.
  for (const PeriodList* list : {&fromEvents, &fromDuration, static_cast<const PeriodList*>(&fromChild)})
    periods.insert(list->begin(), list->end());
  hasPeriodData = true;
  generating = false;
}

PlanningPeriodDef::PeriodList PlanningPeriodDef::generatePeriodsFromEvent(double start, double end) const {
  PeriodList list;
  int state = 0;
  const EHStateItem_t* item = EventHandlerGetEventState(eventName.c_str(), nullptr, nullptr, &state);
  if (item == nullptr) return list;
  bool open = false;
  double previousTime = 0.0;
  int previousCount = 0;
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* occurrence = EHInputEventList[i];
    // Initial values carry no time of their own.
    if (occurrence == nullptr || occurrence->stateItem != item || occurrence->state != state ||
        occurrence->isTimed == 0)
      continue;
    const double time = occurrence->time + EHEventRefDate;
    const int count = occurrence->count;
    if (open) {
      if (time - kGap >= start && end >= previousTime) list.push_back({previousCount, {previousTime, time - kGap}});
    } else if (occurrence->hasCount != 0) {
      open = true;
      // The head of the range before the first counted occurrence belongs to
      // the period that the occurrence before it started.
      if (count >= 2 && time > start && time - kGap >= start && end >= start)
        list.push_back({count - 1, {start, time - kGap}});
    }
    previousTime = time;
    previousCount = count;
  }
  if (open && end - previousTime > kGap) list.push_back({previousCount, {previousTime, end}});
  return list;
}

PlanningPeriodDef::PeriodList PlanningPeriodDef::generatePeriodsFromDuration(double start, double end) const {
  PeriodList list;
  if (!(start >= startTime)) {
    reportNoTrace("Cannot create periods for " + periodName +
                  "; start time is before that defined in the periods definition file");
    return list;
  }
  if (!(duration > 0.0)) return list;
  // Period n covers [startTime + (n - 1) x duration, startTime + n x duration - 1 ms]
  // whatever the range: the first period produced is the one that holds the
  // range start (or the one after the gap the start lies in).
  double first = std::floor((start - startTime) / duration);
  if (startTime + (first + 1.0) * duration - kGap < start) first += 1.0;
  for (double n = first; startTime + n * duration < end; n += 1.0) {
    const double windowStart = startTime + n * duration;
    list.push_back({static_cast<int>(n) + 1, {windowStart, windowStart + duration - kGap}});
  }
  return list;
}

PlanningPeriodDef::PeriodList PlanningPeriodDef::generatePeriodsFromChild(double start, double end) {
  if (!hasMappingFile) return generateFixedPeriodsFromChild(start, end);
  PeriodList list;
  for (auto it = childMapping.begin(); it != childMapping.end();) {
    const int parent = it->first;
    bool used = false;
    Window hull(0.0, 0.0);
    for (; it != childMapping.end() && it->first == parent; ++it) {
      Window child;
      if (!getChildPeriodWindow(it->second, child)) continue;
      const bool inRange =
          (start < child.first && child.first < end) || (start < child.second && child.second < end);
      if (!inRange) continue;
      usedChildMapping.emplace(parent, it->second);
      hull = used ? Window(std::min(hull.first, child.first), std::max(hull.second, child.second)) : child;
      used = true;
    }
    if (used) list.push_back({parent, hull});
  }
  bool overlap = false;
  for (std::size_t i = 0; i < list.size() && !overlap; ++i) {
    for (std::size_t j = 0; j < list.size() && !overlap; ++j) {
      if (i == j) continue;
      const Window& a = list[i].second;
      const Window& b = list[j].second;
      if ((b.first < a.first && a.first < b.second) || (b.first < a.second && a.second < b.second)) {
        reportNoTrace("Cannot create periods for " + periodName + "; Overlapping periods generated from mapping. Period [" +
                      std::to_string(list[i].first) + "] overlaps with period [" + std::to_string(list[j].first) + "]");
        overlap = true;
      }
    }
  }
  if (!overlap && (validityStartTime > 0.0 || validityEndTime > 0.0))
    reportNoTrace("Cannot create periods for " + periodName + "; Validity time is currently not supported");
  return list;
}

PlanningPeriodDef::PeriodList PlanningPeriodDef::generateFixedPeriodsFromChild(double start, double end) {
  PeriodList list;
  const int frequency = childFrequency;
  if (childDefPtr == nullptr || frequency <= 0) return list;
  int first = 0;
  if (!childDefPtr->getPeriodIndex(start + kGap, first)) {
    reportNoTrace("Cannot create periods for " + periodName + "; Cannot find child period index for start time");
    return list;
  }
  int last = 0;
  if (!childDefPtr->getPeriodIndex(end - kGap, last)) {
    reportNoTrace("Cannot create periods for " + periodName + "; Cannot find child period index for end time");
    return list;
  }
  for (int p = first / frequency; p <= last / frequency; ++p) {
    const int low = std::max(frequency * p, first);
    const int high = std::min(frequency * (p + 1) - 1, last);
    for (int c = low; c <= high; ++c) usedChildMapping.emplace(p + 1, c);
    Window lowWindow(0.0, 0.0);
    Window highWindow(0.0, 0.0);
    childDefPtr->getPeriodWindow(low, lowWindow);
    childDefPtr->getPeriodWindow(high, highWindow);
    list.push_back({p + 1, {lowWindow.first, highWindow.second}});
  }
  return list;
}

}  // namespace yrkng
