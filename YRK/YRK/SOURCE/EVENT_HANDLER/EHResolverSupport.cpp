/*
 * Turns an event reference into a state item, a set of candidate occurrences and a time offset,
 * and checks that the event file covers the dates such references need. A reference can be
 * followed from EHReferencedItem, which finds the item, through EHOccurrencesOf, which picks the
 * candidates, to EHExpectedPosition and EHCountMatches, which single out a counted one;
 * EHOccurrenceDate plus EHEventOffset then gives its date. Candidates are indexes into
 * EHInputEventList, so they mean nothing once that list is reordered or rebuilt. The list
 * accessors return the input reader's globals by reference, so a write through them changes the
 * reader's own lists.
 */
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolverSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLevelTimes.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const double kResolverTolerance = 1e-6;

// A delta as a timeline writes it, hh:mm:ss, whole seconds rounded up: the
// margin the event file needs at least.
std::string deltaText(double seconds) {
  // Taking the tolerance off first keeps rounding noise from adding a second: 3600.0000001 gives
  // 01:00:00, while 90.2 gives 00:01:31. Hours are not wrapped into days, so 360000 seconds print
  // as 100:00:00.
  const long long whole = static_cast<long long>(std::ceil(seconds - kResolverTolerance));
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

}  // namespace

int EHPropagationFactor(int timeRef) {
  switch (timeRef) {
    case IR_UTC_PLUS_PD:
      return 1;
    case IR_UTC_MINUS_PD:
      return -1;
    case IR_UTC_PLUS_2PD:
      return 2;
    case IR_UTC_MINUS_2PD:
      return -2;
    default:
      return 0;
  }
}

double EHDelay() { return EHPropDelayDefined != 0 ? EHPropagationDelay : 0.0; }

double EHEventOffset(const IREventEntry_t* eventEntry) {
  // With a delay of 1200 s, a +2PD reference with a delta of -300 s gives 2 * 1200 - 300 = 2100 s.
  // The delta counts only when hasDelta is set.
  return EHPropagationFactor(eventEntry->timeRef) * EHDelay() + (eventEntry->hasDelta != 0 ? eventEntry->deltaTime : 0);
}

// Any type other than EH_TIMELINE_ENTRY selects the pointing requests, here and in the four
// accessors below.
IRTimelineEntry_s**& EHListOf(EHInputEntryType_t type) {
  return type == EH_TIMELINE_ENTRY ? IRTimelineEntry : IRPointingRequest;
}

int& EHListCountOf(EHInputEntryType_t type) {
  return type == EH_TIMELINE_ENTRY ? IRNrOfTimelineEntries : IRNrOfPointingRequests;
}

double EHListRefDate(EHInputEntryType_t type) {
  return type == EH_TIMELINE_ENTRY ? IRTimelineRefDate : IRPointingRefDate;
}

double EHListStart(EHInputEntryType_t type) {
  // The start time is relative to the list's reference date; the sum is an absolute date that can
  // be compared with EHOccurrenceDate.
  return EHListRefDate(type) + (type == EH_TIMELINE_ENTRY ? IRTimelineStartTime : IRPointingStartTime);
}

double EHListEnd(EHInputEntryType_t type) {
  return EHListRefDate(type) + (type == EH_TIMELINE_ENTRY ? IRTimelineEndTime : IRPointingEndTime);
}

bool EHFormsGroup(const EHEventDef_t* definition) {
  return definition->eventType != EH_EVENT_TYPE_PTB &&
         (definition->hasSubEvents != 0 || definition->subEventLabel[0] != '\0');
}

EHCandidateList EHCandidates(const struct EHStateItem_s* item, bool group, int subState) {
  // A multi-event is decided first, so `group` has no effect on it, and a sub-state out of range
  // yields an empty list instead of a failure.
  if (item->isMultiEvent != 0) {
    if (subState < 0 || subState >= item->nrOfInstances) return EHCandidateList();
    const EHSubState_t& sub = item->subStates[subState];
    return EHCandidateList(sub.inputEvents, sub.nrOfInputEvents);
  }
  if (!group) return EHCandidateList(item->occurrence, item->nrOfOccurrences);
  std::vector<int> candidates;
  // Parents are skipped, so only items without sub-events contribute. The lists are joined item by
  // item and not sorted by time.
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    const struct EHStateItem_s* member = EHEventStateList[i];
    if (member->eventDef->hasSubEvents != 0 ||
        !YRKCompareLabels(member->eventDef->activePORLabel, item->eventDef->activePORLabel))
      continue;
    candidates.insert(candidates.end(), member->occurrence, member->occurrence + member->nrOfOccurrences);
  }
  return EHCandidateList(std::move(candidates));
}

int EHExpectedPosition(const EHCandidateList& candidates, bool momentary, int count, int state) {
  if (candidates.empty()) return -1;
  const EHEventItem_t* first = EHInputEventList[candidates[0]];
  if (first->hasCount == 0) return -1;
  // The difference of two counts may not fit an int.
  const long long steps = static_cast<long long>(count) - first->count;
  long long position = steps;
  // Each count stands for an active and an inactive occurrence. If the first candidate is count 5
  // active, count 7 inactive is at 2 * 2 + 1 - 0 = 5, after 5, 5, 6, 6 and 7 active. If the first
  // is count 5 inactive, count 6 active is at 2 * 1 + 0 - 1 = 1. The candidate found there is not
  // compared with the count or state.
  if (!momentary)
    position = 2 * steps + (state == EH_STATE_INACTIVE ? 1 : 0) - (first->state == EH_STATE_INACTIVE ? 1 : 0);
  if (position < 0 || position >= static_cast<long long>(candidates.size())) return -1;
  return static_cast<int>(position);
}

double EHOccurrenceDate(int index) { return EHEventRefDate + EHInputEventList[index]->time; }

bool EHCheckResolverWindow(double listStart, double listEnd, double maxOffset, double minOffset,
                           const char* context, double* resolverStart, double* resolverEnd) {
  *resolverStart = listStart - maxOffset;
  *resolverEnd = listEnd - minOffset;
  const double eventStart = EHEventRefDate + EHEventStartTime;
  const double eventEnd = EHEventRefDate + EHEventEndTime;
  // The Error names the event file and the Info after the window says what
  // to change: events are looked for as far before the list's start as its
  // largest event delta, and as far after its end as its most negative one.
  const char* file = EventHandlerGetInFileName(0);
  // The start is tested first and returns at once, so a window that is too wide on both sides
  // reports only its start.
  if (*resolverStart + kResolverTolerance < eventStart) {
    EH_ERROR_NO_TRACE("Resolver start time before event start time of event file %s", file);
    EH_NOTE("%s", context);
    EH_NOTE("Resolver start time %s", EHDateText(*resolverStart).c_str());
    EH_NOTE("Event input file start time %s", EHDateText(eventStart).c_str());
    EH_NOTE("The event file must start at %s or earlier, the largest event delta (%s) before the start %s",
            EHDateText(*resolverStart).c_str(), deltaText(maxOffset).c_str(), EHDateText(listStart).c_str());
    return false;
  }
  if (*resolverEnd - kResolverTolerance > eventEnd) {
    EH_ERROR_NO_TRACE("Resolver end time after event end time of event file %s", file);
    EH_NOTE("%s", context);
    EH_NOTE("Resolver end time %s", EHDateText(*resolverEnd).c_str());
    EH_NOTE("Event input file end time %s", EHDateText(eventEnd).c_str());
    if (minOffset < 0.0) {
      EH_NOTE("The event file must end at %s or later, the most negative event delta (-%s) after the end %s",
              EHDateText(*resolverEnd).c_str(), deltaText(-minOffset).c_str(), EHDateText(listEnd).c_str());
    } else {
      EH_NOTE("The event file must end at %s or later, the end", EHDateText(*resolverEnd).c_str());
    }
    return false;
  }
  return true;
}

IREventEntry_t EHCountedReference(const char* label, int count, double delta, int resolveMode) {
  IREventEntry_t event;
  // The zero fill must come before IRinitEventEntry, otherwise it would wipe the values set there.
  std::memset(static_cast<void*>(&event), 0, sizeof event);
  IRinitEventEntry(&event);
  YRKSafeStrCopy(event.eventLabel, sizeof event.eventLabel, label);
  event.kind = IR_COUNTED_EVENT;
  event.countFrom = count;
  event.resolveMode = resolveMode;
  event.hasDelta = 1;
  event.deltaTime = delta;
  return event;
}

bool EHRequestTime(const IRTimelineEntry_s* entry, double* time) {
  // A time entry wins over an event entry. On false, `time` is left untouched.
  if (entry->timeKind == IR_TIME_ENTRY && entry->timeEntry != nullptr) {
    *time = entry->timeEntry->time;
    return true;
  }
  if (entry->eventEntry != nullptr && entry->eventEntry->hasExecutionTime != 0) {
    *time = entry->eventEntry->executionTime;
    return true;
  }
  return false;
}

bool EHOccurrencesOf(const struct EHStateItem_s* item, int count, EHCandidateList* candidates) {
  const EHEventDef_t* definition = item->eventDef;
  if (item->isMultiEvent != 0) {
    // The integer quotient is the sub-state number from 1: with an offset of 100, count 203 gives
    // m = 2 and so index 1.
    const int m = count / definition->subEventOffset;
    if (m < 1 || m > item->nrOfInstances) return false;
    *candidates = EHCandidates(item, false, m - 1);
    return true;
  }
  // EHFormsGroup also accepts a sub-event, this test only a parent: a reference to a sub-event is
  // searched among its own occurrences.
  const bool group = definition->hasSubEvents != 0 && definition->eventType != EH_EVENT_TYPE_PTB;
  *candidates = EHCandidates(item, group, 0);
  return true;
}

bool EHCountMatches(const EHEventItem_t* occurrence, int from, int to) {
  if (occurrence->hasCount == 0) return false;
  return to > 0 ? occurrence->count >= from && occurrence->count <= to : occurrence->count == from;
}

struct EHStateItem_s* EHReferencedItem(const char* label, const IREventEntry_t* entry, int* state) {
  // Without an experiment and item the empty strings make EHGetEventState return null for a YRK
  // event; other event types ignore them.
  const bool qualified = entry != nullptr && entry->hasExpItem != 0;
  return EHGetEventState(label, nullptr, qualified ? entry->experiment : "", qualified ? entry->item : "", state);
}
