#pragma once

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// What file-set generation uses of its neighbours that live elsewhere,
// declared with their own signatures: the narrowed view of the input
// timeline of the command-generation layer, and the MDB handler's host
// feedback and resource-profile generation. Their definitions come with
// those components; a program that links the planning periods links them.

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

// Feedback kinds of MHReportFeedback as file generation sends them.
enum MHFeedbackKind_e { MH_FEEDBACK_GENERATION_START = 3, MH_FEEDBACK_OVERWRITE = 4, MH_FEEDBACK_GENERATION_END = 5 };

// Passes a report or question to the host's feedback handler; without one,
// answers "overwrite" (sets *answer to 1) and returns 1.
int MHReportFeedback(int kind, int value, const char* text, int* answer);
// Executes a copy of the timeline to record the actions' resource profiles
// (option 0 PIOR, 1 PORG); 1 on success, 0 on failure or cancel.
int MHGenerateProfiles(int option);
