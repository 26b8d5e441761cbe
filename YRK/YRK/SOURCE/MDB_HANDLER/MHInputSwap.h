#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// The input reader's lists and time ranges that a generator replaces by the
// selection of one file. Saved at construction, put back by the destructor,
// so every path of a generator leaves the reader as it found it.
class MHInputSwap {
 public:
  MHInputSwap();
  ~MHInputSwap();
  MHInputSwap(const MHInputSwap&) = delete;
  MHInputSwap& operator=(const MHInputSwap&) = delete;

  // Empties the initial states and the include lists.
  void clearInitialStatesAndIncludes();
  // Puts the saved initial states back for the file being written.
  void restoreInitialStates();
  int nrOfTimelineIncludes() const { return nrOfTimelineIncludes_; }
  IRInclude_t* const* timelineIncludes() const { return timelineInclude_; }

 private:
  double timelineStart_;
  double timelineEnd_;
  double pointingStart_;
  double pointingEnd_;
  int nrOfInitModes_;
  IRInitMode_t** initMode_;
  int nrOfInitMSs_;
  IRInitMS_t** initMS_;
  int nrOfInitMemories_;
  IRInitMemory_t** initMemory_;
  int nrOfInitDataStores_;
  IRInitDataStore_t** initDataStore_;
  int nrOfTimelineIncludes_;
  IRInclude_t** timelineInclude_;
  int nrOfTimelineEntries_;
  IRTimelineEntry_s** timelineEntry_;
  int nrOfPointingIncludes_;
  IRInclude_t** pointingInclude_;
  int nrOfPointingRequests_;
  IRTimelineEntry_s** pointingRequest_;
};
