/*
 * Takes a snapshot of the input reader's global time ranges, counts and list pointers on
 * construction and writes it back on destruction. Between the two, a generator may point those
 * globals at its own selection. The copy is shallow: the list elements are neither duplicated nor
 * owned here, so the lists must outlive the object, and edits made to the elements themselves are
 * not undone. Nested objects unwind in reverse order, which leaves the outermost snapshot in force
 * last.
 */
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHInputSwap.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

MHInputSwap::MHInputSwap()
    : timelineStart_(IRTimelineStartTime),
      timelineEnd_(IRTimelineEndTime),
      pointingStart_(IRPointingStartTime),
      pointingEnd_(IRPointingEndTime),
      nrOfInitModes_(IRNrOfInitModes),
      initMode_(IRInitMode),
      nrOfInitMSs_(IRNrOfInitMSs),
      initMS_(IRInitMS),
      nrOfInitMemories_(IRNrOfInitMemories),
      initMemory_(IRInitMemory),
      nrOfInitDataStores_(IRNrOfInitDataStores),
      initDataStore_(IRInitDataStore),
      nrOfTimelineIncludes_(IRNrOfTimelineIncludes),
      timelineInclude_(IRTimelineInclude),
      nrOfTimelineEntries_(IRNrOfTimelineEntries),
      timelineEntry_(IRTimelineEntry),
      nrOfPointingIncludes_(IRNrOfPointingIncludes),
      pointingInclude_(IRPointingInclude),
      nrOfPointingRequests_(IRNrOfPointingRequests),
      pointingRequest_(IRPointingRequest) {}

MHInputSwap::~MHInputSwap() {
  IRTimelineStartTime = timelineStart_;
  IRTimelineEndTime = timelineEnd_;
  IRPointingStartTime = pointingStart_;
  IRPointingEndTime = pointingEnd_;
  restoreInitialStates();
  IRNrOfTimelineIncludes = nrOfTimelineIncludes_;
  IRTimelineInclude = timelineInclude_;
  IRNrOfTimelineEntries = nrOfTimelineEntries_;
  IRTimelineEntry = timelineEntry_;
  IRNrOfPointingIncludes = nrOfPointingIncludes_;
  IRPointingInclude = pointingInclude_;
  IRNrOfPointingRequests = nrOfPointingRequests_;
  IRPointingRequest = pointingRequest_;
}

// Nothing is freed here, because the saved members still point at the lists. Time ranges, timeline
// entries and pointing requests keep their current values.
void MHInputSwap::clearInitialStatesAndIncludes() {
  IRNrOfInitModes = IRNrOfInitMSs = IRNrOfInitMemories = IRNrOfInitDataStores = 0;
  IRInitMode = nullptr;
  IRInitMS = nullptr;
  IRInitMemory = nullptr;
  IRInitDataStore = nullptr;
  IRNrOfTimelineIncludes = IRNrOfPointingIncludes = 0;
  IRTimelineInclude = nullptr;
  IRPointingInclude = nullptr;
}

// The saved members stay unchanged, so this can run once per file written. The include lists stay
// cleared until the destructor puts them back.
void MHInputSwap::restoreInitialStates() {
  IRNrOfInitModes = nrOfInitModes_;
  IRInitMode = initMode_;
  IRNrOfInitMSs = nrOfInitMSs_;
  IRInitMS = initMS_;
  IRNrOfInitMemories = nrOfInitMemories_;
  IRInitMemory = initMemory_;
  IRNrOfInitDataStores = nrOfInitDataStores_;
  IRInitDataStore = initDataStore_;
}

