// The list checks after every sort: ranges of header-less timelines taken
// from their entries, and observations that were opened and never closed.
#include <algorithm>
#include <cstdio>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IREventServices.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRListCompletion.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// The time of an entry relative to the list's reference date, when it has one.
bool entryTime(IRTimelineEntry_s* entry, double refDate, double* time) {
  if (entry->timeKind == IR_TIME_ENTRY && entry->timeEntry != nullptr) {
    *time = entry->timeEntry->time;
    return true;
  }
  IREventEntry_t* event = entry->timeKind == IR_EVENT_ENTRY ? entry->eventEntry : nullptr;
  if (event == nullptr) return false;
  if (event->hasExecutionTime != 0) {
    *time = event->executionTime;
    return true;
  }
  double absolute = 0;
  if (IREventExecutionTime(event, &absolute) == 0) return false;
  *time = absolute - refDate;
  return true;
}

void shiftEvent(IREventEntry_t* event, double shift) {
  if (event == nullptr) return;
  if (event->kind == IR_SPECIFIC_EVENT) {
    event->windowStart -= shift;
    event->windowEnd -= shift;
  }
  if (event->hasExecutionTime != 0) event->executionTime -= shift;
}

void shiftEntry(IRTimelineEntry_s* entry, double shift) {
  if (entry->timeKind == IR_TIME_ENTRY && entry->timeEntry != nullptr) entry->timeEntry->time -= shift;
  if (entry->timeKind == IR_EVENT_ENTRY) shiftEvent(entry->eventEntry, shift);
}

void shiftIncludes(IRInclude_t** includes, int count, double shift) {
  for (int i = 0; i < count; ++i) {
    IRInclude_t* include = includes[i];
    if (include->hasOffset == 0) {
      include->offset = -shift;
      include->hasOffset = 1;
    } else {
      include->offset -= shift;
      if (include->offset == 0) include->hasOffset = 0;
    }
  }
}

void shiftBlock(IRCustomBlock_t* block, double shift) {
  for (int r = 0; r < block->nrOfRecords; ++r) {
    IRCustomRecord_t* record = block->record[r];
    if (record->timeKind == IR_TIME_ENTRY && record->timeEntry != nullptr) record->timeEntry->time -= shift;
    if (record->timeKind == IR_EVENT_ENTRY) shiftEvent(record->eventEntry, shift);
  }
  block->startTime -= shift;
  block->endTime -= shift;
}

// The range of a header-less list: from its entries' times, then moved so
// that it starts at 0 (unless timelines are configured without header, whose
// times stay on their own scale). `shiftRest` moves what else the list's
// reference date carries.
void takeRangeFromEntries(IRTimelineEntry_s** list, int count, double& refDate, double& start, double& end,
                          YRKBool_t& startFound, YRKBool_t& endFound, void (*shiftRest)(double)) {
  bool found = false;
  double first = 0;
  double last = 0;
  for (int i = 0; i < count; ++i) {
    double time = 0;
    if (!entryTime(list[i], refDate, &time)) continue;
    first = found ? std::min(first, time) : time;
    last = found ? std::max(last, time) : time;
    found = true;
  }
  if (!found) return;
  start = first;
  end = last;
  startFound = endFound = 1;
  if (CRITLHasNoHeader != 0 || start == 0) return;
  const double shift = start;
  refDate += shift;
  start = 0;
  end -= shift;
  for (int i = 0; i < count; ++i) shiftEntry(list[i], shift);
  shiftRest(shift);
}

void shiftTimelineRest(double shift) { shiftIncludes(IRTimelineInclude, IRNrOfTimelineIncludes, shift); }

void shiftFDTime(YRKBool_t defined, YRKBool_t hasEvent, YRKBool_t resolved, double& time, double shift) {
  if (defined != 0 && (hasEvent == 0 || resolved != 0)) time -= shift;
}

void shiftPointingRest(double shift) {
  shiftFDTime(IRVOXAFDStartDefined, IRVOXAFDStartHasEvent, IRVOXAFDStartIsResolved, IRVOXAFDStartTime, shift);
  shiftFDTime(IRVOXAFDEndDefined, IRVOXAFDEndHasEvent, IRVOXAFDEndIsResolved, IRVOXAFDEndTime, shift);
  shiftIncludes(IRPointingInclude, IRNrOfPointingIncludes, shift);
  for (int b = 0; b < IRNrOfCustomBlocks; ++b) shiftBlock(IRCustomBlock[b], shift);
  for (int f = 0; f < IRNrOfGSEPFiles; ++f)
    for (int b = 0; b < IRGSEPFile[f]->nrOfBlocks; ++b) shiftBlock(IRGSEPFile[f]->block[b], shift);
}

void reportOpenObservations() {
  for (const IRObservationNode_t* node = IRObservationHead; node != nullptr; node = node->next) {
    const IRTimelineEntry_s* entry = node->entry;
    char when[88] = "n/a";
    if (entry->timeKind == IR_TIME_ENTRY && entry->timeEntry != nullptr) {
      YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, when, IRTimelineRefDate + entry->timeEntry->time);
    } else if (entry->timeKind == IR_EVENT_ENTRY && entry->eventEntry != nullptr) {
      std::snprintf(when, sizeof when, "%s", entry->eventEntry->eventLabel);
    }
    IR_ERROR_NO_TRACE("OBS started at %s has no OBS_END marker", when);
    const IRObservationDef_s* observation = entry->observationDef;
    IR_NOTE("In observation %s of experiment %s", observation != nullptr ? observation->observation : "",
            observation != nullptr ? observation->experiment : "");
  }
}

}  // namespace

void IRCheckLists() {
  if (IRNoTimelineHeader != 0)
    takeRangeFromEntries(IRTimelineEntry, IRNrOfTimelineEntries, IRTimelineRefDate, IRTimelineStartTime,
                         IRTimelineEndTime, IRTimelineStartTimeFound, IRTimelineEndTimeFound, shiftTimelineRest);
  if (IRNoPointingHeader != 0)
    takeRangeFromEntries(IRPointingRequest, IRNrOfPointingRequests, IRPointingRefDate, IRPointingStartTime,
                         IRPointingEndTime, IRPointingStartTimeFound, IRPointingEndTimeFound, shiftPointingRest);
  reportOpenObservations();
}
