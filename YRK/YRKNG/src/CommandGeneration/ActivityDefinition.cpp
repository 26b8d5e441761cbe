#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"

namespace yrkng {

void ActivityDefinition::calculateMinDuration() {
  for (int i = 0; i < nrOfEntries; ++i) {
    const IRTimelineEntry_s* entry = entries[i];
    if (entry == nullptr || entry->timeEntry == nullptr) continue;
    const bool fromStart = entry->timeKind == IR_TIME_ENTRY ||
                           (entry->timeKind == IR_TAG_TIME_ENTRY && entry->relativeToEnd == 0);
    if (fromStart && entry->timeEntry->time > minimumDuration) minimumDuration = entry->timeEntry->time;
  }
}

}  // namespace yrkng
