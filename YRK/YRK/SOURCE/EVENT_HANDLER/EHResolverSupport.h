#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// What the resolver's parts share: time references, the input reader's two
// lists, the occurrences an event reference is searched among, and the place
// of a counted occurrence in them.

// The propagation factor of a time reference: UTC 0, +PD 1, -PD -1, +2PD 2, -2PD -2.
int EHPropagationFactor(int timeRef);
// The propagation delay when the event file defines one, else 0.
double EHDelay();
// The offset of an event reference: its factor times the delay plus its delta.
double EHEventOffset(const IREventEntry_t* eventEntry);

// The timeline list (EH_TIMELINE_ENTRY) or the pointing-request list.
IRTimelineEntry_s**& EHListOf(EHInputEntryType_t type);
int& EHListCountOf(EHInputEntryType_t type);
double EHListRefDate(EHInputEntryType_t type);
double EHListStart(EHInputEntryType_t type);
double EHListEnd(EHInputEntryType_t type);

// A definition whose occurrences are searched among every item sharing its
// active POR label: a parent or a sub-event of a FIXED or GLOBAL event.
bool EHFormsGroup(const EHEventDef_t* definition);
// Occurrences (indexes into the input list) an event reference is searched
// among. An item's own list is only looked at, never copied: every entry of a
// timeline refers to one, and a copy per entry made reading grow with the
// square of the timeline. A group's lists are joined into one held here. Valid
// while the item's lists stay as they are; moved, never copied.
class EHCandidateList {
 public:
  EHCandidateList() = default;
  EHCandidateList(const int* first, int count) : first_(first), size_(count > 0 ? static_cast<size_t>(count) : 0) {}
  explicit EHCandidateList(std::vector<int> joined)
      : joined_(std::move(joined)), first_(joined_.data()), size_(joined_.size()) {}
  EHCandidateList(EHCandidateList&&) = default;
  EHCandidateList& operator=(EHCandidateList&&) = default;
  EHCandidateList(const EHCandidateList&) = delete;
  EHCandidateList& operator=(const EHCandidateList&) = delete;

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  int operator[](size_t k) const { return first_[k]; }

 private:
  std::vector<int> joined_;  // a moved vector keeps its storage, so first_ stays valid
  const int* first_ = nullptr;
  size_t size_ = 0;
};

// The occurrences of an item; for a group, of every item of the group that has
// no sub-events, in state-list order; for a multi-event, of sub-state
// `subState` (from 0).
EHCandidateList EHCandidates(const struct EHStateItem_s* item, bool group, int subState);
// The candidate a counted occurrence (`count`, state) is expected at when the
// occurrences alternate active and inactive from the first one; -1 when the
// first has no count or the position lies outside the candidates.
int EHExpectedPosition(const EHCandidateList& candidates, bool momentary, int count, int state);
// An occurrence's absolute date.
double EHOccurrenceDate(int index);
// The occurrences a reference is searched among: the item's (a multi-event's
// sub-state named by the count), or the group's for a parent of sub-events.
// False when a multi-event number lies outside the sub-states.
bool EHOccurrencesOf(const struct EHStateItem_s* item, int count, EHCandidateList* candidates);
// Whether a counted occurrence's count is `from`, or within [from, to] when
// `to` is positive.
bool EHCountMatches(const EHEventItem_t* occurrence, int from, int to);
// The state item a reference's label names, with the reference's experiment
// and item when it carries them.
struct EHStateItem_s* EHReferencedItem(const char* label, const IREventEntry_t* entry, int* state);

// A counted reference with a delta, on the stack, as the headers give them.
IREventEntry_t EHCountedReference(const char* label, int count, double delta, int resolveMode);
// The time of a pointing request relative to the pointing reference date: its
// time entry's, or an event-relative request's execution time; false when it
// has none.
bool EHRequestTime(const IRTimelineEntry_s* entry, double* time);

// A resolver window: the list window widened by the largest positive and
// negative offsets of its references; false after the messages when it leaves
// the event file's window ("Resolver start time before event start time").
bool EHCheckResolverWindow(double listStart, double listEnd, double maxOffset, double minOffset,
                           const char* context, double* resolverStart, double* resolverEnd);
