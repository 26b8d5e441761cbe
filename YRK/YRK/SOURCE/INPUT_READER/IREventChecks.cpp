// The event references that the reader holds, checked against the event
// handler's definitions once both are loaded: the event exists, its
// qualifiers fit its kind and the counts of a counted reference make sense.
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatements.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKEventLookups.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// An Error without trace, then the place of the reference.
void refuse(const char* context, const char* format, const char* first, const char* second = nullptr) {
  IR_ERROR_NO_TRACE(format, first, second);
  IR_NOTE("%s", context);
}

bool qualifiersFit(IREventEntry_t* entry, YRKEventKind_t kind, const char* context) {
  const char* label = entry->eventLabel;
  if (kind == YRK_EVENT_YRK) {
    if (entry->hasExpItem == 0) {
      refuse(context, "YRK event %s needs an experiment item", label);
      return false;
    }
    if (DRGetExperimentL(entry->experiment) == nullptr) {
      refuse(context, "Invalid experiment %s for YRK event %s", entry->experiment, label);
      return false;
    }
    if (YRKEventStateOf(label, entry->experiment, entry->item) == YRK_STATE_NONE) {
      refuse(context, "Invalid item %s for YRK event %s", entry->item, label);
      return false;
    }
    return true;
  }
  if (entry->hasExpItem == 0) return true;
  if (kind == YRK_EVENT_PTB) {
    refuse(context, "No item allowed for PTB event %s", label);
  } else if (kind == YRK_EVENT_GLOBAL) {
    refuse(context, "No item allowed for global event %s", label);
  } else {
    refuse(context, "No item allowed for fixed event %s", label);
  }
  return false;
}

void countsFit(const IREventEntry_t* entry, YRKEventKind_t kind, const char* context) {
  const char* label = entry->eventLabel;
  if (entry->countFrom < 0) {
    IR_ERROR_NO_TRACE("Event %s with 'eventCount' %d. The 'eventCount' should be a positive number", label,
                      entry->countFrom);
    IR_NOTE("%s", context);
  }
  if (entry->countTo < 0) {
    IR_ERROR_NO_TRACE("Event %s with 'eventCount2' %d. The 'eventCount2' should be a positive number", label,
                      entry->countTo);
    IR_NOTE("%s", context);
  }
  if (entry->countTo <= 0) return;
  if (entry->countTo < entry->countFrom) {
    IR_ERROR_NO_TRACE(
        "Event %s with eventCount %d greater than eventCount2 %d. The eventCount should be smaller than eventCount",
        label, entry->countFrom, entry->countTo);
    IR_NOTE("%s", context);
  }
  if (kind == YRK_EVENT_PTB)
    IR_ERROR_NO_TRACE("Event %s with 'eventCount2' cannot be of type: PTB", label);
}

void checkEventEntry(IREventEntry_t* entry, const char* context) {
  const YRKEventKind_t kind = YRKEventDefinitionOfState(entry->eventLabel).kind;
  if (kind == YRK_EVENT_NONE) {
    refuse(context, "Unknown event state %s", entry->eventLabel);
    return;
  }
  if (!qualifiersFit(entry, kind, context)) return;
  if (entry->kind == IR_COUNTED_EVENT) countsFit(entry, kind, context);
}

// A header's event given by its label alone.
void checkLabel(const char* label, const char* context) {
  IREventEntry_t entry;
  IRinitEventEntry(&entry);
  YRKSafeStrCopy(entry.eventLabel, sizeof entry.eventLabel, label);
  checkEventEntry(&entry, context);
}

void checkEntries(IRTimelineEntry_s** list, int count, const char* context) {
  for (int i = 0; i < count; ++i)
    if (list[i]->timeKind == IR_EVENT_ENTRY && list[i]->eventEntry != nullptr)
      checkEventEntry(list[i]->eventEntry, context);
}

void checkRecords(const IRCustomBlock_t* block, const char* context) {
  for (int r = 0; r < block->nrOfRecords; ++r) {
    IRCustomRecord_t* record = block->record[r];
    if (record->timeKind == IR_EVENT_ENTRY && record->eventEntry != nullptr)
      checkEventEntry(record->eventEntry, context);
  }
}

}  // namespace

void IRCheckEvents() {
  checkEntries(IRTimelineEntry, IRNrOfTimelineEntries, "In timeline entry");
  if (IRHasRelativeTimeRange != 0) {
    checkLabel(IRStartEventLabel, "In relative POR header start time");
    checkLabel(IREndEventLabel, "In relative POR header end time");
  }
  checkEntries(IRPointingRequest, IRNrOfPointingRequests, "In pointing request");
  if (IRVOXAFDStartDefined != 0 && IRVOXAFDStartHasEvent != 0)
    checkLabel(IRVOXAFDStartEvent, "In VOXA FD pointing start time");
  if (IRVOXAFDEndDefined != 0 && IRVOXAFDEndHasEvent != 0) checkLabel(IRVOXAFDEndEvent, "In VOXA FD pointing end time");
  for (int b = 0; b < IRNrOfCustomBlocks; ++b) checkRecords(IRCustomBlock[b], "In custom pointing record");
  for (int f = 0; f < IRNrOfGSEPFiles; ++f)
    for (int b = 0; b < IRGSEPFile[f]->nrOfBlocks; ++b) checkRecords(IRGSEPFile[f]->block[b], "In GSEP pointing record");
}
