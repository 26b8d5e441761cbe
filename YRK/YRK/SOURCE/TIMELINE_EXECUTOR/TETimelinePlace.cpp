#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TETimelinePlace.h"

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

void TESetTimelinePlace(TETimelinePlace_t* place, const IRTimeEntry_t* timeEntry) {
  place->file[0] = '\0';
  place->line = 0;
  if (timeEntry == nullptr || timeEntry->sourceFile == nullptr) return;
  YRKSafeStrCopy(place->file, sizeof place->file, timeEntry->sourceFile);
  place->line = timeEntry->sourceLine;
}
