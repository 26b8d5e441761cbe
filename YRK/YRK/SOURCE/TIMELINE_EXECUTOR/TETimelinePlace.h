#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"

// The instrument-timeline line a run-time state comes from: the line that
// started an action, or that set a mode directly or through the action it
// started. A copy, not a pointer into the reader's entries: the messages that
// name it are raised steps later. An empty file: no timeline line set the
// state (the timeline header, a module-state condition, a plugin).
typedef struct {
  char file[YRK_FILE_NAME_SIZE];
  int line;
} TETimelinePlace_t;

// The place of the entry's time field; cleared when there is no entry or it
// carries no place.
void TESetTimelinePlace(TETimelinePlace_t* place, const IRTimeEntry_t* timeEntry);
