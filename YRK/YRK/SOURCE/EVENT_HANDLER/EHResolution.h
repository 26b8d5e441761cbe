#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The resolution of one event reference: which occurrences it names and the
// absolute entries (or counted references) they become.

typedef struct {
  IRTimelineEntry_s* entry;        // null for a custom record
  IREventEntry_t* eventEntry;      // the reference
  EHInputEntryType_t type;         // the list the entry belongs to
  int index;                       // its place in that list
  struct EHStateItem_s* item;      // the state item of the reference's label
  int state;                       // the state the label denotes
  double listStart, listEnd;       // absolute
  double lower, upper;             // the search bounds of the occurrences
  YRKBool_t specific;              // a window, given as absolute dates
  double windowStart, windowEnd;
  int minNumber, maxNumber;        // expected number of occurrences (0: any)
  YRKBool_t counted;
  int countFrom, countTo;
  IRCustomRecord_t* record;        // a custom attitude record resolved in place
} EHResolveRequest_t;

// The Info line that places a resolver message: the kind of list, or a custom record.
const char* EHResolveContext(EHInputEntryType_t type, const IRCustomRecord_t* record);

// Resolves the reference of entry `index` of a list (its dispatch on the
// kind of reference). False when an error stops the entry.
bool EHResolveEventEntry(IRTimelineEntry_s* entry, EHInputEntryType_t type, int index, double listStart,
                         double listEnd, double lower, double upper, YRKBool_t resolveToTime);
// Matches the occurrences and replaces the entry by one absolute entry per
// occurrence (or gives the record its time).
void EHResolveToTimeEntries(const EHResolveRequest_t& request);
// The same matching, rewriting the reference onto concrete counted occurrences.
void EHResolveToCountedEvents(const EHResolveRequest_t& request);
