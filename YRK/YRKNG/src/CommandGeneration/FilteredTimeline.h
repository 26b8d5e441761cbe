#pragma once

#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

namespace yrkng {

// A selection of the input reader's timeline entries, in the reader's order,
// narrowed by filters that each work on what the previous ones left. It holds
// pointers only: the entries stay the reader's and are never changed, so a
// selection made before the reader rebuilds its list points to freed entries.
// One built from another selection narrows that one's and may restore it;
// the parent must outlive it.
class FilteredTimeline {
 public:
  // Every entry of the input reader's timeline as it is now.
  FilteredTimeline();
  // The parent's current selection (not owned).
  explicit FilteredTimeline(FilteredTimeline* parent);
  FilteredTimeline(const FilteredTimeline& other);
  FilteredTimeline& operator=(const FilteredTimeline& other);
  ~FilteredTimeline();

  IRTimelineEntry_s** getTimelineEntryVector() const { return timelineEntryVector; }
  int getNrOfTimelineEntries() const { return nrOfTimelineEntries; }

  // Each returns the number of entries left. Times are seconds relative to
  // the timeline reference date, both bounds included; entries timed inside
  // an observation or activity never pass.
  int addTimeFilter(double start, double end);
  // Exact, case-sensitive label. Pointing requests and includes that name no
  // experiment are dropped either way.
  int addExperimentFilter(const std::string& experiment, bool keep);
  int addRequestTypeFilter(IRRequestType_t type, bool keep);
  // Modelling actions: the called action is described as MODELLING or
  // MODELLING_BLOCKING.
  int addModellingFilter(bool keep);
  // Back to the parent's current selection, or the reader's whole list.
  int clearFilters();

 private:
  template <typename Passes>
  int narrow(Passes passes);
  // Replaces the selection by a copy of the given entries.
  void select(IRTimelineEntry_s* const* entries, int count);
  void release();

  int nrOfTimelineEntries = 0;
  IRTimelineEntry_s** timelineEntryVector = nullptr;
  bool isDerived = false;
  FilteredTimeline* parentTimeline = nullptr;
};

}  // namespace yrkng
