// Sorting the timeline entries and pointing requests into execution order.
#include <algorithm>
#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IREventServices.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRListCompletion.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingServices.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// An entry's time for sorting, when it has one: its time entry's time, or the
// execution time the event handler predicts for its event (unless event
// entries keep their input order).
bool sortTime(const IRTimelineEntry_s* entry, double* time) {
  if (entry->timeKind == IR_TIME_ENTRY && entry->timeEntry != nullptr) {
    *time = entry->timeEntry->time;
    return true;
  }
  if (entry->timeKind == IR_EVENT_ENTRY && entry->eventEntry != nullptr &&
      entry->eventEntry->hasExecutionTime != 0 && CRKeepEventOrdering == 0) {
    *time = entry->eventEntry->executionTime;
    return true;
  }
  return false;
}

template <typename T>
int ascending(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// "UTC-PD" first, "UTC+PD" last, the other references between.
int timeRefRank(IRTimeRef_t timeRef) {
  if (timeRef == IR_UTC_MINUS_PD) return 0;
  if (timeRef == IR_UTC_PLUS_PD) return 2;
  return 1;
}

int labels(const char* a, const char* b) {
  if (YRKCompareLabels(a != nullptr ? a : "", b != nullptr ? b : "")) return 0;
  return YRKStrCmpLabels(a != nullptr ? a : "", b != nullptr ? b : "");
}

// Two unresolved event references, the first difference deciding.
int compareEvents(const IREventEntry_t* a, const IREventEntry_t* b) {
  int order = ascending(a->kind, b->kind);
  if (order == 0) order = labels(a->eventLabel, b->eventLabel);
  if (order == 0) order = ascending(a->hasExpItem != 0, b->hasExpItem != 0);
  if (order == 0 && a->hasExpItem != 0) {
    order = labels(a->experiment, b->experiment);
    if (order == 0) order = labels(a->item, b->item);
  }
  if (order == 0 && a->kind == IR_COUNTED_EVENT) {
    order = ascending(a->countFrom, b->countFrom);
    if (order == 0) order = ascending(a->countTo, b->countTo);
  }
  if (order == 0) order = ascending(timeRefRank(a->timeRef), timeRefRank(b->timeRef));
  if (order == 0) order = ascending(a->hasDelta != 0 ? a->deltaTime : 0.0, b->hasDelta != 0 ? b->deltaTime : 0.0);
  if (order == 0 && a->kind == IR_SPECIFIC_EVENT) {
    order = ascending(a->windowStart, b->windowStart);
    if (order == 0) order = ascending(a->windowEnd, b->windowEnd);
  }
  return order;
}

bool isEndRequest(const IRTimelineEntry_s* entry) {
  return entry->entryKind == IR_POINTING_ENTRY && entry->pointingDef != nullptr &&
         entry->pointingDef->requestKind == IR_POINTING_END;
}

bool isStartRequest(const IRTimelineEntry_s* entry) {
  return entry->entryKind == IR_POINTING_ENTRY && entry->pointingDef != nullptr &&
         entry->pointingDef->requestKind == IR_POINTING_START;
}

int compareEntries(const IRTimelineEntry_s* a, const IRTimelineEntry_s* b) {
  double timeA = 0;
  double timeB = 0;
  const bool timedA = sortTime(a, &timeA);
  const bool timedB = sortTime(b, &timeB);
  if (timedA != timedB) return timedA ? 1 : -1;
  int order = 0;
  if (timedA) {
    order = ascending(timeA, timeB);
  } else if (CRKeepEventOrdering == 0 && a->eventEntry != nullptr && b->eventEntry != nullptr) {
    order = compareEvents(a->eventEntry, b->eventEntry);
  }
  if (order != 0) return order;
  if (isEndRequest(a) && isStartRequest(b)) return -1;
  if (isStartRequest(a) && isEndRequest(b)) return 1;
  return ascending(a->sequenceNumber, b->sequenceNumber);
}

// True when the sort would leave the list as it is, which most timelines are:
// every entry has a time (a number) and none is a pointing start or end
// request, so that the order is by time then sequence number, a strict weak
// order, and no entry comes before the one it follows. Any other list (mixed
// untimed entries, start and end requests, whose rules are not transitive)
// goes through the sort, whose answer for it depends on how it merges.
bool inTimeOrder(IRTimelineEntry_s* const* list, int count) {
  for (int i = 0; i < count; ++i) {
    const IRTimelineEntry_s* entry = list[i];
    double time = 0;
    if (!sortTime(entry, &time) || std::isnan(time) || isStartRequest(entry) || isEndRequest(entry)) return false;
    if (i > 0 && compareEntries(entry, list[i - 1]) < 0) return false;
  }
  return true;
}

void resolveExecutionTimes(IRTimelineEntry_s** list, int count, double refDate) {
  if (CRGetYRKBooleanSetting(GET_EVENT_EXEC_TIME) == 0) return;
  for (int i = 0; i < count; ++i) {
    IREventEntry_t* event = list[i]->timeKind == IR_EVENT_ENTRY ? list[i]->eventEntry : nullptr;
    double time = 0;
    if (event == nullptr || IREventExecutionTime(event, &time) == 0) continue;
    event->executionTime = time - refDate;
    event->hasExecutionTime = 1;
  }
}

void sortList(IRTimelineEntry_s** list, int count, double refDate, int keepSequence) {
  if (list == nullptr) return;
  if (keepSequence == 0)
    for (int i = 0; i < count; ++i) list[i]->sequenceNumber = i;
  resolveExecutionTimes(list, count, refDate);
  // A stable sort: entries that compare equal (a re-sort of clones sharing a
  // number) keep their order instead of breaking the sort's contract.
  if (inTimeOrder(list, count)) return;
  std::stable_sort(list, list + count, [](const IRTimelineEntry_s* a, const IRTimelineEntry_s* b) {
    return compareEntries(a, b) < 0;
  });
}

void checkFDTimes() {
  const bool startIsTime = IRVOXAFDStartDefined != 0 && IRVOXAFDStartHasEvent == 0;
  const bool endIsTime = IRVOXAFDEndDefined != 0 && IRVOXAFDEndHasEvent == 0;
  if (startIsTime) {
    if (IRVOXAFDStartTime < IRPointingStartTime) {
      IR_ERROR_NO_TRACE("VOXA FD start time before pointing start time");
    } else if (IRVOXAFDStartTime >= IRPointingEndTime) {
      IR_ERROR_NO_TRACE("VOXA FD start time after pointing end time");
    }
  }
  if (endIsTime) {
    if (IRVOXAFDEndTime <= IRPointingStartTime) {
      IR_ERROR_NO_TRACE("VOXA FD end time before pointing start time");
    } else if (IRVOXAFDEndTime > IRPointingEndTime) {
      IR_ERROR_NO_TRACE("VOXA FD end time after pointing end time");
    }
  }
  if (startIsTime && endIsTime && IRVOXAFDStartTime >= IRVOXAFDEndTime)
    IR_ERROR_NO_TRACE("VOXA FD start time after VOXA FD end time");
}

}  // namespace

int IRTimelineCompareFunction(const void* first, const void* second) {
  return compareEntries(*static_cast<IRTimelineEntry_s* const*>(first),
                        *static_cast<IRTimelineEntry_s* const*>(second));
}

void IRSortLists(int keepSequence, int mergeMode) {
  sortList(IRTimelineEntry, IRNrOfTimelineEntries, IRTimelineRefDate, keepSequence);
  IRRedistributeProfiles();
  sortList(IRPointingRequest, IRNrOfPointingRequests, IRPointingRefDate, keepSequence);
  IRMergePointingRequests(mergeMode);
  IRCheckLists();
}

void IRCompleteSyntaxData() {
  checkFDTimes();
  IRSortLists(0, 0);
}
