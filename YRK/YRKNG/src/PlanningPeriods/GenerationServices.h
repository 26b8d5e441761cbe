#pragma once

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHFeedback.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"

// What file-set generation uses of its neighbours: the MDB handler's host
// feedback and resource-profile generation, and the narrowed view of the input
// timeline of the command-generation layer, declared here with its own
// signatures until that layer provides it; a program that generates file sets
// links its definition.

namespace yrkng {

// A narrowed view of the input reader's timeline: its own array of pointers
// to the input reader's entries, which stay owned by the input reader.
class FilteredTimeline {
public:
  // Every entry of the input timeline, in timeline order.
  FilteredTimeline();
  FilteredTimeline(const FilteredTimeline& other);
  FilteredTimeline& operator=(const FilteredTimeline& other);
  ~FilteredTimeline();

  // Each keeps the matching entries (or, with keep false, the others) and
  // returns the number left. Times are relative to the timeline reference
  // date, both bounds included.
  int addTimeFilter(double lower, double upper);
  int addExperimentFilter(const std::string& experiment, bool keep);
  int addRequestTypeFilter(int entryKind, bool keep);
  int addModellingFilter(bool keep);

  int getNrOfTimelineEntries() const;
  IRTimelineEntry_s** getTimelineEntryVector();

private:
  std::vector<IRTimelineEntry_s*> timelineEntries;
};

}  // namespace yrkng
