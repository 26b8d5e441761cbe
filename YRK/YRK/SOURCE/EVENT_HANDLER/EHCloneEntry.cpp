// The copy of a timeline entry that each resolved occurrence produces: the
// pointing handler's deep copy, with the entry's messages, the include's own
// offset, and no link from an observation to its end.
#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"

namespace {

// Builds the clone in stages: PHCloneTimelineEntry makes the base copy, EHCloneEntry then adjusts
// its include offset and observation link, and copyMessages appends a separate copy of each
// message. Only a complete clone is offered to the timeline or pointing list, as the type says.
// The helpers free what they could not hand over and report failure by their result; EHCloneEntry
// then cleans up the clone and returns null.
IRInfoMessage_t* copyMessage(const IRInfoMessage_t* source) {
  IRInfoMessage_t* copy = static_cast<IRInfoMessage_t*>(IR_ALLOCATE(sizeof(IRInfoMessage_t)));
  if (copy == nullptr) return nullptr;
  std::memcpy(static_cast<void*>(copy), static_cast<const void*>(source), sizeof(IRInfoMessage_t));
  // The memcpy brought over the source's pointer, so it is cleared before anything can return.
  // Otherwise both messages would hold the same step array.
  copy->step.number = nullptr;
  copy->step.nrOfNumbers = 0;
  const int n = source->step.nrOfNumbers;
  if (n == 0 || source->step.number == nullptr) return copy;
  copy->step.number = static_cast<int*>(IR_ALLOCATE(sizeof(int) * static_cast<size_t>(n)));
  if (copy->step.number == nullptr) {
    IRFreeMemory(copy);
    return nullptr;
  }
  std::memcpy(copy->step.number, source->step.number, sizeof(int) * static_cast<size_t>(n));
  copy->step.nrOfNumbers = n;
  return copy;
}

bool copyMessages(const IRTimelineEntry_s* entry, IRTimelineEntry_s* clone) {
  for (int i = 0; i < entry->nrOfMessages; ++i) {
    IRInfoMessage_t* message = copyMessage(entry->messages[i]);
    if (message == nullptr) return false;
    // Once appended, the message belongs to the clone and goes with its cleanup; until then both
    // blocks are freed here.
    if (!IRAppend(clone->messages, clone->nrOfMessages, message)) {
      IRFreeMemory(message->step.number);
      IRFreeMemory(message);
      return false;
    }
  }
  return true;
}

}  // namespace

struct IRTimelineEntry_s* EHCloneEntry(struct IRTimelineEntry_s* entry, EHInputEntryType_t type) {
  IRTimelineEntry_s* clone = nullptr;
  if (PHCloneTimelineEntry(entry, &clone, 0) == 0) return nullptr;
  if (entry->includeFile != nullptr && clone->includeFile != nullptr) {
    clone->includeFile->hasOffset = entry->includeFile->hasOffset;
    clone->includeFile->offset = entry->includeFile->offset;
  }
  if (clone->observationDef != nullptr) clone->observationDef->definition = nullptr;
  // The && keeps a clone with missing messages out of the lists.
  const bool added = copyMessages(entry, clone) &&
                     (type == EH_TIMELINE_ENTRY ? IRAddExistingTimelineEntry(clone)
                                                : IRAddExistingPointingRequest(clone)) != nullptr;
  if (!added) {
    IRCleanupEntry(clone);
    return nullptr;
  }
  return clone;
}
