// The reverse of the resolution: absolute times become references to the
// closest occurrence of the configured "Resolve_to_event", for the header's
// range, the custom attitude records or every entry.
#include <cmath>
#include <cstring>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolverSupport.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// The occurrences that references may be moved onto.
struct Candidates {
  // Positions in EHInputEventList, so they hold only while that list keeps its order. closest()
  // reads the first one without a test and therefore needs a collect() that returned true.
  std::vector<int> indexes;

  // The closest to an absolute date, the first in list order among equals.
  int closest(double date) const {
    int best = indexes.front();
    // The strict comparison keeps the earlier entry on a tie: with occurrences at 10 and 20 in
    // that order, a date of 15 stays with the one at 10.
    for (int index : indexes)
      if (std::fabs(date - EHOccurrenceDate(index)) < std::fabs(date - EHOccurrenceDate(best))) best = index;
    return best;
  }
};

// The reference is written with the POR label of the occurrence's own state, which may differ from
// the label configured.
const char* referenceLabel(const EHEventItem_t* occurrence) {
  const EHEventDef_t* d = occurrence->stateItem->eventDef;
  return occurrence->state == EH_STATE_ACTIVE ? d->activePORLabel : d->inactivePORLabel;
}

// The timed occurrences of the configured event (of its group for a parent of
// sub-events), of the label's state or of both; false after the messages.
bool collect(Candidates* c) {
  int state = 0;
  // -1 accepts both states. It is replaced only when the configured label is itself a state label;
  // a label that names the event as a whole leaves it at -1.
  int acceptedState = -1;
  struct EHStateItem_s* item = EventHandlerGetEventState(CRResolveToEventLabel, "", "", &state);
  if (item != nullptr) {
    acceptedState = state;
  } else if (const EHEventDef_t* d = EventHandlerGetEventLabel(CRResolveToEventLabel)) {
    // Either POR label leads to a state item of the event, and the last one that resolves is kept.
    // The state written by these calls is not taken over, so both states remain accepted.
    for (const char* label : {d->activePORLabel, d->inactivePORLabel})
      if (label[0] != '\0' && EventHandlerGetEventState(label, "", "", &state) != nullptr)
        item = EventHandlerGetEventState(label, "", "", &state);
  }
  if (item == nullptr) {
    EHReportInternalError(6005);
    return false;
  }
  // Sub-events carry the active POR label of their parent, so for a parent the members are
  // recognised by that label instead of by the state item.
  const bool group = item->eventDef->hasSubEvents != 0;
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* occurrence = EHInputEventList[i];
    const struct EHStateItem_s* owner = occurrence->stateItem;
    const bool member =
        owner == item || (group && YRKCompareLabels(owner->eventDef->activePORLabel, item->eventDef->activePORLabel));
    // Filtering comes before the count test, so an uncounted occurrence of some other event does
    // no harm. One uncounted member ends the collection, because the references made from it are
    // by count.
    if (occurrence->isTimed == 0 || !member || (acceptedState >= 0 && occurrence->state != acceptedState)) continue;
    if (occurrence->hasCount == 0) {
      EH_ERROR_NO_TRACE("No event count defined for input event(s)");
      EH_NOTE("When resolving events to external event %s", CRResolveToEventLabel);
      return false;
    }
    c->indexes.push_back(i);
  }
  if (!c->indexes.empty()) return true;
  EH_ERROR_NO_TRACE("No valid input events found");
  EH_NOTE("When resolving events to external event %s", CRResolveToEventLabel);
  return false;
}

// A counted reference to the occurrence closest to `date`; null when out of memory.
IREventEntry_t* referenceTo(const Candidates& c, double date, const IRTimeEntry_t* time) {
  // The nearest occurrence may lie before or after the date, so the delta is signed. With an
  // occurrence 100 after EHEventRefDate, a date 130 after it gives +30 and a date 95 after it
  // gives -5.
  const EHEventItem_t* occurrence = EHInputEventList[c.closest(date)];
  IREventEntry_t* event = static_cast<IREventEntry_t*>(IR_ALLOCATE(sizeof(IREventEntry_t)));
  if (event == nullptr) return nullptr;
  std::memset(static_cast<void*>(event), 0, sizeof(IREventEntry_t));
  IRinitEventEntry(event);
  YRKSafeStrCopy(event->eventLabel, sizeof event->eventLabel, referenceLabel(occurrence));
  event->kind = IR_COUNTED_EVENT;
  event->countFrom = occurrence->count;
  event->countTo = occurrence->countTo;
  event->deltaTime = date - (EHEventRefDate + occurrence->time);
  // An exact hit becomes a plain counted reference without a delta.
  event->hasDelta = event->deltaTime != 0 ? 1 : 0;
  event->hasWindow = time->hasWindow;
  event->earliestOffset = time->earliestOffset;
  event->latestOffset = time->latestOffset;
  // Keeps the time as the time entry held it, relative to the reference date of its list and not
  // to EHEventRefDate.
  event->executionTime = time->time;
  event->hasExecutionTime = 1;
  return event;
}

// The reference an ORIGINAL resolution came from, under its POR label.
IREventEntry_t* originalReference(const IRTimeEntry_t* time) {
  // No closest occurrence is searched here: label, count and delta are those the time entry
  // remembers from its resolution, so the reference returns to the same event even if another one
  // is nearer.
  IREventEntry_t* event = static_cast<IREventEntry_t*>(IR_ALLOCATE(sizeof(IREventEntry_t)));
  if (event == nullptr) return nullptr;
  std::memset(static_cast<void*>(event), 0, sizeof(IREventEntry_t));
  IRinitEventEntry(event);
  YRKSafeStrCopy(event->eventLabel, sizeof event->eventLabel, time->eventLabel);
  int state = 0;
  if (const EHEventDef_t* d = EventHandlerGetEventDef(time->eventLabel, &state)) {
    const char* engine = state == EH_STATE_ACTIVE ? d->stateLabel1 : d->stateLabel2;
    const char* por = state == EH_STATE_ACTIVE ? d->activePORLabel : d->inactivePORLabel;
    // The label is exchanged only if it is the engine's label for this state and a POR label
    // exists. A label that is a POR label already, or has no counterpart, stays as it was copied.
    if (YRKCompareLabels(engine, time->eventLabel) && por[0] != '\0')
      YRKSafeStrCopy(event->eventLabel, sizeof event->eventLabel, por);
  }
  event->kind = IR_COUNTED_EVENT;
  event->countFrom = time->eventCount;
  event->resolveMode = IR_RESOLVE_ORIGINAL;
  event->hasDelta = time->hasDelta;
  event->deltaTime = time->deltaTime;
  event->executionTime = time->time;
  event->hasExecutionTime = 1;
  return event;
}

// Writes one end of the header's range through the pointers. The label buffer must hold
// IR_LABEL_SIZE characters, and the date must be absolute, since the delta is taken from the
// occurrence's absolute date.
void setHeaderEnd(const Candidates& c, double date, char* label, int* count, double* delta, IRTimeRef_t* timeRef) {
  const EHEventItem_t* occurrence = EHInputEventList[c.closest(date)];
  YRKSafeStrCopy(label, IR_LABEL_SIZE, referenceLabel(occurrence));
  *count = occurrence->count;
  *delta = date - (EHEventRefDate + occurrence->time);
  *timeRef = IR_UTC;
}

// Every entry of a list with a time entry becomes event-relative.
bool convertList(const Candidates& c, EHInputEntryType_t type) {
  for (int i = 0; i < EHListCountOf(type); ++i) {
    IRTimelineEntry_s* entry = EHListOf(type)[i];
    IRTimeEntry_t* time = entry->timeEntry;
    // Entries that are event-relative already, or have no time, are passed over, so a second run
    // over the list leaves converted entries alone.
    if (entry->timeKind != IR_TIME_ENTRY || time == nullptr) continue;
    // Entries resolved in ORIGINAL mode return to their own event; the others, including those
    // resolved in another mode, move to the closest candidate.
    const bool original = time->fromEvent != 0 && time->resolveMode == IR_RESOLVE_ORIGINAL;
    IREventEntry_t* event =
        original ? originalReference(time) : referenceTo(c, EHListRefDate(type) + time->time, time);
    // Out of memory stops here with this entry untouched, while the entries before it stay
    // converted.
    if (event == nullptr) return false;
    // The new reference was filled from the time entry, so that can be freed only now. Pointer and
    // kind change together, because readers choose the pointer by timeKind.
    IRFreeTimeEntry(time);
    entry->timeEntry = nullptr;
    entry->eventEntry = event;
    entry->timeKind = IR_EVENT_ENTRY;
  }
  return true;
}

// The header can be made relative only if each timeline entry passes this test: a counted event
// reference that is neither a pointing nor an include entry.
bool qualifiesForHeader(const IRTimelineEntry_s* entry) {
  return entry->timeKind == IR_EVENT_ENTRY && entry->eventEntry != nullptr &&
         entry->eventEntry->kind == IR_COUNTED_EVENT && entry->entryKind != IR_POINTING_ENTRY &&
         entry->entryKind != IR_INCLUDE_ENTRY;
}

}  // namespace

void EHResolveToClosestEvent(YRKBool_t forHeader, YRKBool_t forCustom, YRKBool_t) {
  if (CRResolveToEventDefined == 0) {
    EH_ERROR_NO_TRACE("No event defined for resolving entries");
    EH_NOTE("Resolve_to_event shall be defined in CFG");
    return;
  }
  Candidates c;
  // collect() has reported the reason already, and nothing has been changed at this point.
  if (!collect(&c)) return;
  // The header request wins over the custom one, and each returns on its own; the entry lists are
  // converted only when neither flag is set.
  if (forHeader != 0) {
    setHeaderEnd(c, IRTimelineRefDate + IRTimelineStartTime, IRStartEventLabel, &IRStartEventCount,
                 &IRStartEventDeltaTime, &IRStartEventTimeRef);
    setHeaderEnd(c, IRTimelineRefDate + IRTimelineEndTime, IREndEventLabel, &IREndEventCount, &IREndEventDeltaTime,
                 &IREndEventTimeRef);
    return;
  }
  if (forCustom != 0) {
    for (int b = 0; b < IRNrOfCustomBlocks; ++b) {
      IRCustomBlock_t* block = IRCustomBlock[b];
      for (int r = 0; r < block->nrOfRecords; ++r) {
        IRCustomRecord_t* record = block->record[r];
        if (record->timeKind != IR_TIME_ENTRY || record->timeEntry == nullptr) continue;
        // Custom records count their time from the pointing reference date, so that date makes the
        // time absolute before the search.
        IREventEntry_t* event = referenceTo(c, IRPointingRefDate + record->timeEntry->time, record->timeEntry);
        if (event == nullptr) return;
        IRFreeTimeEntry(record->timeEntry);
        record->timeEntry = nullptr;
        record->eventEntry = event;
        record->timeKind = IR_EVENT_ENTRY;
      }
    }
    return;
  }
  // The pointing list is tried only after the whole timeline list succeeded.
  if (convertList(c, EH_TIMELINE_ENTRY)) convertList(c, EH_POINTING_ENTRY);
}

// Runs in two steps: make the time range relative if it is not so yet, then switch its use on.
// With a range that is relative from the start, only the second step takes effect.
void EHResolveToRelHeader(YRKBool_t publish) {
  if (CRGetYRKBooleanSetting(POR_HEADER_USE_HTR) == 0) return;
  if (IRHasRelativeTimeRange == 0) {
    bool qualifies = true;
    // Stops at the first entry that does not qualify; an empty timeline qualifies.
    for (int i = 0; i < IRNrOfTimelineEntries && qualifies; ++i) qualifies = qualifiesForHeader(IRTimelineEntry[i]);
    if (publish != 0 && (qualifies || CRGetYRKBooleanSetting(REPORT_NO_HTR_ERROR) != 0)) EHResetErrorBuffer();
    if (!qualifies && CRGetYRKBooleanSetting(REPORT_NO_HTR_ERROR) != 0) {
      EH_ERROR_NO_TRACE("Could not resolve POR HTR header");
      EH_NOTE("Timeline contains unsupported entries");
      EH_NOTE("Only simple counted event entries allowed");
    } else if (qualifies) {
      EHResolveToClosestEvent(1, 0, 0);
      // EHResolveToClosestEvent returns no result, so its success is read from the error buffer.
      // The range counts as relative only if the severity stayed below the execution level.
      if (EHGetErrorSeverity() < EHExecutionLevel) IRHasRelativeTimeRange = 1;
    }
    if (publish != 0 && EHGetErrorSeverity() >= EHReportingLevel) EHPublishErrorBuffer(EHReportingLevel, 2);
  }
  if (IRHasRelativeTimeRange != 0) IRUseRelativeTimeRange = 1;
}
