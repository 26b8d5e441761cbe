#pragma once

#include <deque>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The timeline entries of a planning window grouped per experiment, and the
// include records the payload ITL files are made of.

// The timeline entries of one experiment in the window, in timeline order.
struct MHExpEntryList_t {
  char label[YRK_LABEL_SIZE];
  std::vector<IRTimelineEntry_s*> entries;
};

// Planning periods and orbit numbering are configured; otherwise false after
// reporting which is missing.
bool MHPeriodsConfigured();
// A date of the period messages.
std::string MHPeriodDateText(double date);
// An action entry whose action is a MODELLING or MODELLING_BLOCKING one.
bool MHIsModellingEntry(const IRTimelineEntry_s* entry);
// When the input reader's lists were resolved to an event, the relative
// header range is worked out again for the entries the reader now holds.
void MHRefreshRelativeRange();

// The absolute time of an entry; false for an event that is not resolved.
bool MHEntryTime(const IRTimelineEntry_s* entry, double reference, double* time);

// The entries whose time lies in [start, end], per experiment (an action's,
// an include's that names one, a comment's, and with `allKinds` also an
// observation's or an activity's), without those of experiments that are not
// expanded, only `filter`'s when given; sorted by experiment label without
// regard to case, entries of labels that differ in case in one group.
std::vector<MHExpEntryList_t> MHGroupEntries(double start, double end, const char* filter, bool allKinds);

// The entries of a group in [start, end].
std::vector<IRTimelineEntry_s*> MHEntriesIn(const MHExpEntryList_t& group, double start, double end);

// Include records built by a generator; it owns their texts.
class MHIncludeList {
 public:
  void add(bool hasExperiment, const char* experiment, const char* fileName, bool hasTime, double time);
  bool empty() const { return records_.empty(); }
  int size() const { return static_cast<int>(records_.size()); }
  // The records as the input reader holds its include list.
  IRInclude_t** pointers();
  // Copies of the includes of experiments that are not expanded.
  void addNotExpanded(int count, IRInclude_t* const* includes);

 private:
  std::deque<std::string> labels_;
  std::deque<IRInclude_t> records_;
  std::vector<IRInclude_t*> pointers_;
};
