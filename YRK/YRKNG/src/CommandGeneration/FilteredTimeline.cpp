/*
 * Keeps an array of pointers to timeline entries and shrinks it by building a new array and
 * swapping it in. The constructors, the assignment and the undoing of filters go through `select`,
 * which copies a list, while the four filters hand a test to `narrow`. Filters therefore combine
 * as a logical AND, in the order they are called. Both paths free the previous array, so a pointer
 * obtained from `getTimelineEntryVector` does not outlive the next filter, reset or assignment.
 */
#include "YRK/YRKNG/src/CommandGeneration/FilteredTimeline.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEntryGroups.h"

namespace yrkng {

namespace {
// Seconds for the time filter. An entry without a usable time, such as an event entry with no
// execution time yet, counts as 0.0 and so passes a range that includes zero.
double timeOf(const IRTimelineEntry_s* entry) {
  if (entry->timeKind == IR_TIME_ENTRY) return entry->timeEntry != nullptr ? entry->timeEntry->time : 0.0;
  if (entry->timeKind == IR_EVENT_ENTRY && entry->eventEntry != nullptr && entry->eventEntry->hasExecutionTime != 0)
    return entry->eventEntry->executionTime;
  return 0.0;
}

// The entry's experiment; null for a pointing request or include naming none.
const char* experimentOf(const IRTimelineEntry_s* entry) {
  switch (entry->entryKind) {
    case IR_ACTION_ENTRY: return entry->actionDef != nullptr ? entry->actionDef->experiment : "";
    case IR_COMMENT_ENTRY: return entry->commentDef != nullptr ? entry->commentDef->experiment : "";
    case IR_OBSERVATION_ENTRY: return entry->observationDef != nullptr ? entry->observationDef->experiment : "";
    case IR_ACTIVITY_ENTRY: return entry->activityDef != nullptr ? entry->activityDef->experiment : "";
    case IR_POINTING_ENTRY:
      return entry->pointingDef != nullptr && entry->pointingDef->experimentGiven != 0 ? entry->pointingDef->experiment
                                                                                     : nullptr;
    case IR_INCLUDE_ENTRY:
      return entry->includeFile != nullptr && entry->includeFile->hasExperiment != 0 ? entry->includeFile->experiment
                                                                                     : nullptr;
    // A non-null label here means the entry is compared like the others, whereas null makes
    // `addExperimentFilter` drop it whatever `keep` says.
    default: return "";
  }
}

}  // namespace

FilteredTimeline::FilteredTimeline() { select(IRGetTimelineEntries(), IRGetNrOfTimelineEntries()); }

FilteredTimeline::FilteredTimeline(FilteredTimeline* parent) : isDerived(true), parentTimeline(parent) {
  if (parent != nullptr) select(parent->timelineEntryVector, parent->nrOfTimelineEntries);
}

FilteredTimeline::FilteredTimeline(const FilteredTimeline& other)
    : isDerived(other.isDerived), parentTimeline(other.parentTimeline) {
  select(other.timelineEntryVector, other.nrOfTimelineEntries);
}

FilteredTimeline& FilteredTimeline::operator=(const FilteredTimeline& other) {
  if (this == &other) return *this;
  select(other.timelineEntryVector, other.nrOfTimelineEntries);
  isDerived = other.isDerived;
  parentTimeline = other.parentTimeline;
  return *this;
}

FilteredTimeline::~FilteredTimeline() { release(); }

void FilteredTimeline::release() {
  IRFreeSafeMemory(reinterpret_cast<void**>(&timelineEntryVector));
  nrOfTimelineEntries = 0;
}

// The copy is complete before `release` runs, so `entries` may even be this object's own array. If
// an append fails, the entries copied so far become the selection.
void FilteredTimeline::select(IRTimelineEntry_s* const* entries, int count) {
  IRTimelineEntry_s** selection = nullptr;
  int selected = 0;
  for (int i = 0; i < count; ++i)
    if (!IRAppend(selection, selected, entries[i])) break;
  release();
  timelineEntryVector = selection;
  nrOfTimelineEntries = selected;
}

// Keeps the entries the test accepts, in their order; null entries are dropped before the test
// sees them. The old array is freed after the loop because the loop still reads from it.
template <typename Passes>
int FilteredTimeline::narrow(Passes passes) {
  IRTimelineEntry_s** kept = nullptr;
  int count = 0;
  for (int i = 0; i < nrOfTimelineEntries; ++i) {
    IRTimelineEntry_s* entry = timelineEntryVector[i];
    if (entry != nullptr && passes(entry) && !IRAppend(kept, count, entry)) break;
  }
  release();
  timelineEntryVector = kept;
  nrOfTimelineEntries = count;
  return count;
}

int FilteredTimeline::addTimeFilter(double start, double end) {
  return narrow([start, end](const IRTimelineEntry_s* entry) {
    // Checked before `timeOf`, which would give such an entry 0.0 and let it into a range around
    // zero.
    if (entry->timeKind == IR_TAG_TIME_ENTRY) return false;
    const double time = timeOf(entry);
    return start <= time && time <= end;
  });
}

int FilteredTimeline::addExperimentFilter(const std::string& experiment, bool keep) {
  return narrow([&experiment, keep](const IRTimelineEntry_s* entry) {
    const char* label = experimentOf(entry);
    return label != nullptr && (experiment == label) == keep;
  });
}

int FilteredTimeline::addRequestTypeFilter(IRRequestType_t type, bool keep) {
  return narrow([type, keep](const IRTimelineEntry_s* entry) { return (entry->entryKind == type) == keep; });
}

int FilteredTimeline::addModellingFilter(bool keep) {
  return narrow([keep](const IRTimelineEntry_s* entry) { return MHIsModellingEntry(entry) == keep; });
}

// A derived selection takes what its parent holds now, including filters added to the parent since
// construction; with a null parent it becomes empty.
int FilteredTimeline::clearFilters() {
  if (isDerived) {
    if (parentTimeline != nullptr) {
      select(parentTimeline->timelineEntryVector, parentTimeline->nrOfTimelineEntries);
    } else {
      release();
    }
  } else {
    select(IRGetTimelineEntries(), IRGetNrOfTimelineEntries());
  }
  return nrOfTimelineEntries;
}

}  // namespace yrkng
