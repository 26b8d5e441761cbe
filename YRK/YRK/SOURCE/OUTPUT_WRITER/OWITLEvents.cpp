// The listing of the input events that the entries of an orbit refer to.
#include <algorithm>
#include <cstdio>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWITLState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"

namespace {

const double kMargin = 0.001;

// The entries of one list inside the window, and the extreme delta times of
// their event-relative entries.
struct Range {
  IRTimelineEntry_s** entries = nullptr;
  int first = -1;
  int last = -1;
  double mostNegative = 0;
  double mostPositive = 0;
};

Range rangeOf(IRTimelineEntry_s** entries, int count, double reference, double start, double end) {
  Range range;
  range.entries = entries;
  for (int i = 0; i < count; ++i) {
    const IRTimelineEntry_s* entry = entries[i];
    double time = 0;
    if (entry->timeKind == IR_EVENT_ENTRY) {
      const IREventEntry_t* event = entry->eventEntry;
      if (event == nullptr || event->hasExecutionTime == 0) {
        if (range.first >= 0) range.last = i;
        continue;
      }
      time = event->executionTime;
    } else if (entry->timeEntry != nullptr) {
      time = entry->timeEntry->time;
    } else {
      continue;
    }
    const double absolute = reference + time;
    if (absolute < start - kMargin) continue;
    if (absolute > end + kMargin) break;
    if (range.first < 0) range.first = i;
    range.last = i;
  }
  for (int i = range.first; i >= 0 && i <= range.last; ++i) {
    const IREventEntry_t* event = entries[i]->timeKind == IR_EVENT_ENTRY ? entries[i]->eventEntry : nullptr;
    if (event == nullptr || event->hasDelta == 0) continue;
    range.mostNegative = std::min(range.mostNegative, event->deltaTime);
    range.mostPositive = std::max(range.mostPositive, event->deltaTime);
  }
  return range;
}

bool countsMatch(const IREventEntry_t* reference, const EHEventItem_t* occurrence) {
  if (reference->kind != IR_COUNTED_EVENT) return true;
  if (occurrence->hasCount == 0) return false;
  const EHEventDef_t* definition = occurrence->stateItem->eventDef;
  const int subEvents = definition != nullptr && definition->hasSubEvents != 0 ? definition->subEventOffset : 0;
  if (subEvents > 0 && reference->countFrom % subEvents == 0)
    return reference->countFrom / subEvents == occurrence->count / subEvents;
  return reference->countFrom == occurrence->count;
}

bool refersTo(const Range& range, const EHEventItem_t* occurrence) {
  for (int i = range.first; i >= 0 && i <= range.last; ++i) {
    const IRTimelineEntry_s* entry = range.entries[i];
    if (entry->timeKind != IR_EVENT_ENTRY || entry->eventEntry == nullptr) continue;
    const IREventEntry_t* event = entry->eventEntry;
    int state = 0;
    const EHStateItem_t* item = EventHandlerGetEventState(event->eventLabel, nullptr, nullptr, &state);
    if (item == nullptr || item != occurrence->stateItem) continue;
    if ((state == 1) != (occurrence->state == 1)) continue;
    if (countsMatch(event, occurrence)) return true;
  }
  return false;
}

}  // namespace

int OWWriteTimelineEvents(FILE* stream, char commentChar, YRKBool_t useTimeline, YRKBool_t usePointing, double start,
                          double end) {
  OWITLNewLine = OWITLLineEnd();
  Range ranges[2];
  int nrOfRanges = 0;
  if (useTimeline != 0)
    ranges[nrOfRanges++] =
        rangeOf(IRGetTimelineEntries(), IRGetNrOfTimelineEntries(), IRGetTimelineRefDate(), start, end);
  if (usePointing != 0)
    ranges[nrOfRanges++] =
        rangeOf(IRGetPointingRequests(), IRGetNrOfPointingRequests(), IRGetPointingRefDate(), start, end);
  double mostNegative = 0;
  double mostPositive = 0;
  for (int r = 0; r < nrOfRanges; ++r) {
    mostNegative = std::min(mostNegative, ranges[r].mostNegative);
    mostPositive = std::max(mostPositive, ranges[r].mostPositive);
  }
  int written = 0;
  for (int e = 0; e < EHNrOfInputEvents; ++e) {
    const EHEventItem_t* occurrence = EHInputEventList[e];
    // Initial values carry no time and are never listed.
    if (occurrence == nullptr || occurrence->isTimed == 0 || occurrence->stateItem == nullptr) continue;
    const double date = EHEventRefDate + occurrence->time;
    if (date < start - mostPositive - kMargin) continue;
    if (date > end - mostNegative + kMargin) break;
    bool referred = false;
    for (int r = 0; r < nrOfRanges && !referred; ++r) referred = refersTo(ranges[r], occurrence);
    if (!referred) continue;
    const EHEventDef_t* definition = occurrence->stateItem->eventDef;
    const bool active = occurrence->state == 1;
    const char* first = active ? definition->stateLabel1 : definition->stateLabel2;
    // The POR label of the state, when it has one, with the engine's label.
    const char* second = active ? definition->activePORLabel : definition->inactivePORLabel;
    std::string label = first;
    if (second[0] != '\0') {
      label = second;
      if (first[0] != '\0') label += std::string("   [") + first + "]";
    }
    std::fprintf(stream, "%c %s   %s", commentChar, OWITLDate(date, 1, 0).c_str(), label.c_str());
    if (occurrence->hasCount != 0) std::fprintf(stream, " (COUNT = %d)", occurrence->count);
    std::fputs(OWITLNewLine, stream);
    written = 1;
  }
  return written;
}
