// One event reference against the input occurrences: the candidates, the
// filters of the scan, the entries the accepted occurrences become, and the
// check of how many were found.
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolution.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolverSupport.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const double kClampTolerance = 0.5;

// The candidates and expectations of one reference once a multi-event's count
// has picked its sub-state.
struct Search {
  EHCandidateList candidates;
  bool group = false;
  bool subEvent = false;  // the reference names a sub-event
  bool counted = false;
  int countFrom = 0;  // the running count for a multi-event
  int minNumber = 0;
  int maxNumber = 0;
  // "in file NAME at line N" of the timeline line of the reference, kept for
  // the count check, which comes after the entry is freed; empty when unknown.
  std::string place;
};

std::string placeOf(const IREventEntry_t* e) {
  if (e->sourceFile == nullptr || e->sourceLine < 0) return std::string();
  return std::string("in file ") + e->sourceFile + " at line " + std::to_string(e->sourceLine);
}

const char* labelOf(const EHEventDef_t* definition, int state) {
  return state == EH_STATE_ACTIVE ? definition->activePORLabel : definition->inactivePORLabel;
}

// False (with the messages) when a multi-event reference names no sub-state.
bool prepare(const EHResolveRequest_t& r, Search* s) {
  const EHEventDef_t* definition = r.item->eventDef;
  const char* label = r.eventEntry->eventLabel;
  s->counted = r.counted != 0;
  s->countFrom = r.countFrom;
  s->minNumber = r.minNumber;
  s->maxNumber = r.maxNumber;
  s->place = placeOf(r.eventEntry);
  s->group = EHFormsGroup(definition);
  s->subEvent = definition->subEventLabel[0] != '\0' && definition->eventType != EH_EVENT_TYPE_PTB;
  if (r.item->isMultiEvent == 0) {
    s->candidates = EHCandidates(r.item, s->group, 0);
    return true;
  }
  if (!s->counted) {
    EHBufferedErrorAt(s->place.c_str(), "No count defined for multi-event %s", label);
    EH_NOTE("%s", EHResolveContext(r.type, r.record));
    return false;
  }
  const int m = r.countFrom / definition->subEventOffset;
  if (m < 1 || m > r.item->nrOfInstances) {
    EHBufferedErrorAt(s->place.c_str(), "Invalid event count %s for multi-event %s", std::to_string(r.countFrom).c_str(),
                      label);
    if (m < 1) {
      EH_NOTE("Event ID in count number shall be at least 1");
    } else {
      EH_NOTE("Event ID in count number has maximum %d", r.item->nrOfInstances);
    }
    EH_NOTE("%s", EHResolveContext(r.type, r.record));
    return false;
  }
  s->countFrom = r.countFrom % definition->subEventOffset;
  if (s->countFrom == 0) {
    // Every occurrence of that multi-event.
    s->counted = false;
    s->minNumber = s->maxNumber = 0;
  }
  s->candidates = EHCandidates(r.item, false, m - 1);
  return true;
}

bool countMatches(const EHResolveRequest_t& r, const Search& s, const EHEventItem_t* occurrence) {
  if (r.item->isMultiEvent != 0) return occurrence->count % r.item->eventDef->subEventOffset == s.countFrom;
  if (r.countTo > 0) return occurrence->count >= r.countFrom && occurrence->count <= r.countTo;
  return occurrence->count == r.countFrom;
}

// The resolved date of an occurrence, held inside the list window; false to
// pass over it, `beyond` set when the scan ends there.
bool resolvedDate(const EHResolveRequest_t& r, double date, double* resolved, bool* beyond) {
  *resolved = date + EHEventOffset(r.eventEntry);
  *beyond = false;
  if (r.specific != 0 && r.type == EH_POINTING_ENTRY) return true;
  if (*resolved < r.listStart) {
    if (r.listStart - *resolved > kClampTolerance) return false;
    *resolved = r.listStart;
  }
  if (*resolved > r.listEnd) {
    if (*resolved - r.listEnd > kClampTolerance) {
      *beyond = true;
      return false;
    }
    *resolved = r.listEnd;
  }
  return true;
}

// The candidate a single counted reference is expected at, when it is the one
// wanted; -1 otherwise.
int directHit(const EHResolveRequest_t& r, const Search& s) {
  if (!s.counted || s.minNumber != 1 || s.maxNumber != 1 || s.group) return -1;
  const bool momentary = r.item->eventDef->stateType == EH_STATE_TYPE_MOMENTARY;
  const int position = EHExpectedPosition(s.candidates, momentary, r.countFrom, r.state);
  if (position < 0) return -1;
  const EHEventItem_t* occurrence = EHInputEventList[s.candidates[static_cast<size_t>(position)]];
  const double date = EHEventRefDate + occurrence->time;
  const double resolved = date + EHEventOffset(r.eventEntry);
  if (occurrence->hasCount == 0 || occurrence->count != r.countFrom || occurrence->state != r.state) return -1;
  if (date < r.lower || date > r.upper || resolved < r.listStart || resolved > r.listEnd) return -1;
  return position;
}

void removeEntry(EHInputEntryType_t type, int index) {
  IRTimelineEntry_s* entry = EHListOf(type)[index];
  IRPointingDef_t* pointing = entry->pointingDef;
  if (pointing != nullptr && pointing->partner != nullptr) {
    pointing->partner->partner = nullptr;
    pointing->partner->partnerEvent = nullptr;
    pointing->partner = nullptr;
    pointing->partnerEvent = nullptr;
  }
  IRCleanupEntry(entry);
  EHListOf(type)[index] = nullptr;
}

// A counted reference that found nothing because the event file numbers none
// of the occurrences of its state (their lines carry no "(COUNT = n)"), or
// has none: said, with the file, so that the planner looks there.
void noteUncounted(const EHResolveRequest_t& r, const Search& s, const char* label) {
  int occurrences = 0;
  for (size_t k = 0; k < s.candidates.size(); ++k) {
    const EHEventItem_t* occurrence = EHInputEventList[s.candidates[k]];
    if (occurrence->state != r.state) continue;
    if (occurrence->hasCount != 0) return;
    ++occurrences;
  }
  const char* file = EventHandlerGetInFileName(0);
  if (occurrences == 0) {
    EH_NOTE("The event file %s has no occurrence of %s", file, label);
  } else {
    EH_NOTE("No occurrence of %s in the event file %s carries a count (COUNT = n)", label, file);
  }
}

// `label` is the reference's own, copied before the entry was freed.
void countCheck(const EHResolveRequest_t& r, const Search& s, int found, const char* label) {
  if (found < s.minNumber) {
    if (found == 0) {
      EHBufferedErrorAt(s.place.c_str(), "No matching events found for event %s", label);
      if (s.minNumber >= 2) EH_NOTE("Expected %d events to be resolved", s.minNumber);
    } else {
      EHBufferedErrorAt(s.place.c_str(), "Not enough events found for event %s", label);
      EH_NOTE("Expected %d events but got only %d events", s.minNumber, found);
    }
  } else if (s.maxNumber != 0 && found > s.maxNumber) {
    EHBufferedErrorAt(s.place.c_str(), "Too many events found for event %s", label);
    if (s.maxNumber == 1) {
      EH_NOTE("Expected a single event but got %d events", found);
    } else {
      EH_NOTE("Expected %d events but got %d events", s.maxNumber, found);
    }
  } else {
    return;
  }
  if (s.counted) {
    if (r.countFrom < r.countTo) {
      EH_NOTE("No matching events instances found for range %d to %d", r.countFrom, r.countTo);
    } else {
      EH_NOTE("For event with event count %d", r.countFrom);
    }
    if (found == 0) noteUncounted(r, s, label);
  }
  EH_NOTE("%s", EHResolveContext(r.type, r.record));
}

// Scans the candidates and hands each accepted occurrence to `accept` (index
// into the input list, resolved date, number accepted before). False from
// `accept` stops the reference, leaving the entry where it is.
template <typename Accept>
void match(const EHResolveRequest_t& r, Accept accept) {
  Search s;
  if (!prepare(r, &s)) return;
  const int hit = directHit(r, s);
  // The entry (and its reference) is freed before the count is checked.
  const std::string label = r.eventEntry->eventLabel;
  int accepted = 0;
  for (size_t k = hit >= 0 ? static_cast<size_t>(hit) : 0; k < s.candidates.size(); ++k) {
    const int index = s.candidates[k];
    const EHEventItem_t* occurrence = EHInputEventList[index];
    const double date = EHEventRefDate + occurrence->time;
    if (date < r.lower) continue;
    if (date > r.upper) break;
    if (r.specific != 0 && date < r.windowStart) continue;
    if (r.specific != 0 && date > r.windowEnd) break;
    if (occurrence->state != r.state) continue;
    const bool otherMember = occurrence->stateItem != r.item;
    if (s.counted) {
      if (occurrence->hasCount == 0 || !countMatches(r, s, occurrence)) continue;
      if (otherMember && s.subEvent) {
        const std::string count = std::to_string(occurrence->count);
        EHBufferedErrorAt(s.place.c_str(), "Invalid event count %s on sub-event %s", count.c_str(),
                          r.eventEntry->eventLabel);
        EH_NOTE("Event count %s is defined for sub-event %s", count.c_str(), occurrence->stateItem->eventDef->label);
        EH_NOTE("%s", EHResolveContext(r.type, r.record));
        return;
      }
    } else if (otherMember && s.subEvent) {
      continue;
    }
    double resolved = 0;
    bool beyond = false;
    if (!resolvedDate(r, date, &resolved, &beyond)) {
      if (beyond) break;
      continue;
    }
    if (!accept(index, resolved, accepted)) return;
    ++accepted;
    if (hit >= 0) break;
  }
  if (r.record == nullptr) removeEntry(r.type, r.index);
  countCheck(r, s, accepted, label.c_str());
}

// The time entry an occurrence gives the reference; null when out of memory.
IRTimeEntry_t* timeEntryFor(const EHResolveRequest_t& r, double resolved, int accepted) {
  const IREventEntry_t* e = r.eventEntry;
  IRTimeEntry_t* t = static_cast<IRTimeEntry_t*>(IR_ALLOCATE(sizeof(IRTimeEntry_t)));
  if (t == nullptr) return nullptr;
  IRinitTimeEntry(t);
  t->time = resolved - EHListRefDate(r.type);
  t->timeRef = IR_UTC;
  t->hasWindow = e->hasWindow;
  t->earliestOffset = e->earliestOffset;
  t->latestOffset = e->latestOffset;
  YRKSafeStrCopy(t->eventLabel, sizeof t->eventLabel, e->eventLabel);
  t->eventKind = e->kind;
  if (e->kind == IR_COUNTED_EVENT) {
    t->eventCount = e->countFrom;
  } else if (e->kind == IR_GENERIC_EVENT || r.maxNumber != 1) {
    t->hasOccurrence = 1;
    t->occurrence = accepted + 1;
  }
  t->resolveMode = e->resolveMode;
  t->deltaTime = (e->hasDelta != 0 ? e->deltaTime : 0) + EHPropagationFactor(e->timeRef) * EHDelay();
  t->hasDelta = t->deltaTime != 0 ? 1 : 0;
  t->fromEvent = 1;
  t->sourceFile = IR_COPY_TEXT(e->sourceFile);
  t->sourceLine = e->sourceLine;
  return t;
}

// Unknown labels and YRK items the timeline names reach the resolver when the
// input reader's event check was not run: input errors with the entry's place.
bool unknownReference(const IREventEntry_t* e, EHInputEntryType_t type, const std::string& message) {
  EH_ERROR_NO_TRACE("%s", message.c_str());
  if (e->sourceFile != nullptr) EH_NOTE("In file %s at line %d", e->sourceFile, e->sourceLine);
  EH_NOTE("%s", EHResolveContext(type, nullptr));
  return false;
}

}  // namespace

const char* EHResolveContext(EHInputEntryType_t type, const IRCustomRecord_t* record) {
  if (record != nullptr) return "When resolving custom pointing record events";
  return type == EH_TIMELINE_ENTRY ? "When resolving timeline entry events" : "When resolving pointing request events";
}

void EHResolveToTimeEntries(const EHResolveRequest_t& r) {
  match(r, [&](int, double resolved, int accepted) {
    IRTimeEntry_t* time = timeEntryFor(r, resolved, accepted);
    if (time == nullptr) return false;
    if (r.record != nullptr) {
      IRFreeEventEntry(r.record->eventEntry);
      r.record->eventEntry = nullptr;
      r.record->timeEntry = time;
      r.record->timeKind = IR_TIME_ENTRY;
      return true;
    }
    IRTimelineEntry_s* copy = EHCloneEntry(EHListOf(r.type)[r.index], r.type);
    if (copy == nullptr) {
      IRFreeTimeEntry(time);
      return false;
    }
    IRFreeEventEntry(copy->eventEntry);
    copy->eventEntry = nullptr;
    copy->timeEntry = time;
    copy->timeKind = IR_TIME_ENTRY;
    return true;
  });
}

void EHResolveToCountedEvents(const EHResolveRequest_t& r) {
  match(r, [&](int index, double, int) {
    const EHEventItem_t* occurrence = EHInputEventList[index];
    const EHEventDef_t* definition = occurrence->stateItem->eventDef;
    if (occurrence->hasCount == 0) {
      EH_ERROR_NO_TRACE("Event %s could not be resolved into POR event", r.eventEntry->eventLabel);
      EH_NOTE("Input event %s has no event count defined", definition->label);
      EH_NOTE("%s", EHResolveContext(r.type, nullptr));
      return false;
    }
    IRTimelineEntry_s* copy = EHCloneEntry(EHListOf(r.type)[r.index], r.type);
    if (copy == nullptr) return false;
    IREventEntry_t* e = copy->eventEntry;
    YRKSafeStrCopy(e->eventLabel, sizeof e->eventLabel, labelOf(definition, occurrence->state));
    e->countFrom = occurrence->count;
    e->countTo = occurrence->countTo;
    e->kind = IR_COUNTED_EVENT;
    return true;
  });
}

bool EHResolveEventEntry(IRTimelineEntry_s* entry, EHInputEntryType_t type, int index, double listStart,
                         double listEnd, double lower, double upper, YRKBool_t resolveToTime) {
  IREventEntry_t* e = entry->eventEntry;
  int state = 0;
  EHEventDef_t* definition = EHGetEventDefByState(e->eventLabel, nullptr, &state, nullptr);
  if (definition == nullptr) return unknownReference(e, type, std::string("Unknown event state ") + e->eventLabel);
  const bool qualified = e->hasExpItem != 0;
  struct EHStateItem_s* item =
      EHGetEventState(e->eventLabel, nullptr, qualified ? e->experiment : "", qualified ? e->item : "", &state);
  if (item == nullptr) {
    if (definition->eventType == EH_EVENT_TYPE_YRK)
      return unknownReference(e, type,
                              std::string("Invalid item ") + (qualified && e->item != nullptr ? e->item : "") +
                                  " for YRK event " + e->eventLabel);
    EHReportInternalError(6002);
    return false;
  }
  const bool porLabel = YRKCompareLabels(e->eventLabel, labelOf(definition, state)) != 0;
  EHResolveRequest_t r{};
  r.entry = entry;
  r.eventEntry = e;
  r.type = type;
  r.index = index;
  r.item = item;
  r.state = state;
  r.listStart = listStart;
  r.listEnd = listEnd;
  r.lower = lower;
  r.upper = upper;
  switch (e->kind) {
    case IR_SPECIFIC_EVENT:
      r.specific = 1;
      r.windowStart = e->windowStart + EHListRefDate(type);
      r.windowEnd = e->windowEnd + EHListRefDate(type);
      r.minNumber = e->minNumber;
      r.maxNumber = e->maxNumber;
      break;
    case IR_COUNTED_EVENT:
      r.counted = 1;
      r.countFrom = e->countFrom;
      r.countTo = e->countTo;
      r.minNumber = r.maxNumber = porLabel && e->countTo > 0 ? e->countTo - e->countFrom + 1 : 1;
      break;
    case IR_GENERIC_EVENT:
      break;
    default:
      return true;
  }
  if (resolveToTime != 0) {
    EHResolveToTimeEntries(r);
    return true;
  }
  // Rewriting onto counted occurrences: PTB and YRK events named by their
  // engine labels still resolve to times.
  const bool engineEvent = definition->eventType == EH_EVENT_TYPE_PTB || definition->eventType == EH_EVENT_TYPE_YRK;
  if (!porLabel && engineEvent) {
    EHResolveToTimeEntries(r);
  } else if (e->kind == IR_SPECIFIC_EVENT) {
    EHResolveToCountedEvents(r);
  } else if (!porLabel && definition->subEventLabel[0] == '\0') {
    YRKSafeStrCopy(e->eventLabel, sizeof e->eventLabel, labelOf(definition, state));
  } else if (!porLabel) {
    if (e->kind == IR_GENERIC_EVENT) r.minNumber = r.maxNumber = 0;
    EHResolveToCountedEvents(r);
  }
  return true;
}
