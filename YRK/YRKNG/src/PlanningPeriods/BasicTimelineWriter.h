#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

namespace yrkng {

// What a file set hands its writer for one output file. Times are seconds
// relative to the input timeline's reference date; the arrays belong to the
// caller and are valid during the call only. Fields not set are 0 or null.
struct TimelineWriterInput_s {
  static const int FILE_NAME_SIZE = 100;

  int nrOfInitModes = 0;
  IRInitMode_t** initModes = nullptr;
  int nrOfInitModuleStates = 0;
  IRInitMS_t** initModuleStates = nullptr;
  int nrOfInitMemories = 0;
  IRInitMemory_t** initMemories = nullptr;
  int nrOfInitDataStores = 0;
  IRInitDataStore_t** initDataStores = nullptr;
  int nrOfExtraItems = 0;
  void* extraItems = nullptr;
  int nrOfTimelineEntries = 0;
  IRTimelineEntry_s** timelineEntries = nullptr;
  int nrOfIncludeFiles = 0;
  IRIncludeDef_t** includeFiles = nullptr;
  double startTime = 0.0;
  double endTime = 0.0;
  char fileName[FILE_NAME_SIZE] = {};
};

// A writer of one timeline file format, registered by a host in the
// planning-period registry under the name that file templates use.
class BasicTimelineWriter {
public:
  virtual ~BasicTimelineWriter() {}
  // Writes the record into the open file; the result is not looked at.
  virtual int writeFile(const TimelineWriterInput_s* input, FILE* file) = 0;
};

}  // namespace yrkng
