// Deep copies of timeline entries: every text, list and record an entry owns is
// duplicated, so that a copy can be moved in time and freed on its own. Records
// of the description (actions and parameters looked up for a call) are shared.
#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"

namespace {

// A copy of a record in tracked memory; null when memory ran out.
template <typename T>
T* copyOf(const T* source) {
  T* copy = static_cast<T*>(IR_ALLOCATE(sizeof(T)));
  if (copy != nullptr) std::memcpy(static_cast<void*>(copy), static_cast<const void*>(source), sizeof(T));
  return copy;
}

// A copy of an owned text; false when memory ran out.
bool copyText(const char* source, char*& target) {
  target = nullptr;
  if (source == nullptr) return true;
  target = IR_COPY_TEXT(source);
  return target != nullptr;
}

// A copy of an owned fixed-size text block.
bool copyBlock(const char* source, size_t size, char*& target) {
  target = nullptr;
  if (source == nullptr) return true;
  target = IRCopyLabel(source, size, __FILE__, __LINE__);
  return target != nullptr;
}

// Forgets an array that a byte copy shares with its source.
template <typename T>
void detach(int& count, T**& array) {
  count = 0;
  array = nullptr;
}

// Fills an empty counted array with copies of the source's records made by
// `copyOne`; on failure the array holds the copies made so far.
template <typename T, typename Copy>
bool copyArray(int sourceCount, T* const* source, int& count, T**& array, Copy copyOne) {
  detach(count, array);
  for (int i = 0; i < sourceCount; ++i) {
    T* copy = copyOne(source[i]);
    if (copy == nullptr) return false;
    if (!IRAppend(array, count, copy)) {
      IRFreeMemory(copy);
      return false;
    }
  }
  return true;
}

DRProfileValue_t* copyPoint(const DRProfileValue_t* point) { return copyOf(point); }

char* copyLine(const char* text) { return IR_COPY_TEXT(text); }

template <typename Profile>
Profile* copyProfile(const Profile* source) {
  Profile* copy = copyOf(source);
  if (copy == nullptr) return nullptr;
  if (!copyArray(source->nrOfValues, source->value, copy->nrOfValues, copy->value, copyPoint)) {
    IRFreeProfileValues(&copy->nrOfValues, &copy->value);
    IRFreeMemory(copy);
    return nullptr;
  }
  return copy;
}

bool copyTimeEntry(const IRTimeEntry_t* source, IRTimeEntry_t*& target) {
  target = nullptr;
  if (source == nullptr) return true;
  target = copyOf(source);
  return target != nullptr && copyText(source->sourceFile, target->sourceFile);
}

bool copyEventEntry(const IREventEntry_t* source, IREventEntry_t*& target) {
  target = nullptr;
  if (source == nullptr) return true;
  target = copyOf(source);
  if (target == nullptr) return false;
  target->experiment = target->item = target->sourceFile = nullptr;
  return copyText(source->experiment, target->experiment) && copyText(source->item, target->item) &&
         copyText(source->sourceFile, target->sourceFile);
}

DRActionCall_t* copyActionCall(const DRActionCall_t* source) {
  DRActionCall_t* call = copyOf(source);
  if (call == nullptr) return nullptr;
  if (!copyArray(source->nrOfParameters, source->parameter, call->nrOfParameters, call->parameter,
                 PHCopyParameterCall)) {
    IRFreeActionCall(call);
    return nullptr;
  }
  return call;
}

// Each payload copy starts from a byte copy of the source and forgets every
// owned pointer before it copies anything, so that a clone whose copy fails
// half-way frees only what it made.

bool copyAction(const IRActionDef_t* s, IRActionDef_t*& target) {
  IRActionDef_t* a = target = copyOf(s);
  if (a == nullptr) return false;
  a->mode = a->label = a->uniqueId = a->text = nullptr;
  a->actionCall = nullptr;
  detach(a->nrOfPowerValues, a->powerProfile);
  detach(a->nrOfDataRateValues, a->dataRateProfile);
  detach(a->nrOfModulePowerProfiles, a->modulePowerProfile);
  detach(a->nrOfModuleDataRateProfiles, a->moduleDataRateProfile);
  detach(a->nrOfFlowDataRateProfiles, a->flowDataRateProfile);
  detach(a->nrOfPIDDataRateProfiles, a->pidDataRateProfile);
  detach(a->nrOfObsIds, a->obsId);
  const bool copied =
      copyText(s->mode, a->mode) && copyText(s->label, a->label) && copyText(s->uniqueId, a->uniqueId) &&
      copyText(s->text, a->text) &&
      copyArray(s->nrOfPowerValues, s->powerProfile, a->nrOfPowerValues, a->powerProfile, copyPoint) &&
      copyArray(s->nrOfDataRateValues, s->dataRateProfile, a->nrOfDataRateValues, a->dataRateProfile, copyPoint) &&
      copyArray(s->nrOfModulePowerProfiles, s->modulePowerProfile, a->nrOfModulePowerProfiles, a->modulePowerProfile,
                copyProfile<IRModuleProfile_t>) &&
      copyArray(s->nrOfModuleDataRateProfiles, s->moduleDataRateProfile, a->nrOfModuleDataRateProfiles,
                a->moduleDataRateProfile, copyProfile<IRModuleProfile_t>) &&
      copyArray(s->nrOfFlowDataRateProfiles, s->flowDataRateProfile, a->nrOfFlowDataRateProfiles,
                a->flowDataRateProfile, copyProfile<IRFlowProfile_t>) &&
      copyArray(s->nrOfPIDDataRateProfiles, s->pidDataRateProfile, a->nrOfPIDDataRateProfiles, a->pidDataRateProfile,
                copyProfile<IRPIDProfile_t>) &&
      copyArray(s->nrOfObsIds, s->obsId, a->nrOfObsIds, a->obsId, copyLine);
  if (!copied) return false;
  if (s->actionCall == nullptr) return true;
  a->actionCall = copyActionCall(s->actionCall);
  return a->actionCall != nullptr;
}

// A clone is never part of a START/END pair.
bool copyPointing(const IRPointingDef_t* s, IRPointingDef_t*& target) {
  IRPointingDef_t* p = target = copyOf(s);
  if (p == nullptr) return false;
  p->partner = nullptr;
  p->partnerEvent = nullptr;
  p->experiment = nullptr;
  detach(p->nrOfRadioScienceBlocks, p->radioScienceBlock);
  return copyBlock(s->experiment, PTR_LABEL_SIZE, p->experiment) &&
         copyArray(s->nrOfRadioScienceBlocks, s->radioScienceBlock, p->nrOfRadioScienceBlocks, p->radioScienceBlock,
                   [](const IRRadioScienceBlock_t* block) { return copyOf(block); });
}

// The include's time shift is not taken over.
bool copyInclude(const IRIncludeDef_t* s, IRIncludeDef_t*& target) {
  IRIncludeDef_t* include = target = copyOf(s);
  if (include == nullptr) return false;
  include->hasOffset = 0;
  include->offset = 0.0;
  return copyBlock(s->experiment, IR_LABEL_SIZE, include->experiment);
}

bool copyComment(const IRCommentDef_t* s, IRCommentDef_t*& target) {
  IRCommentDef_t* comment = target = copyOf(s);
  return comment != nullptr &&
         copyArray(s->nrOfComments, s->comment, comment->nrOfComments, comment->comment,
                   [](const char* line) { return IRCopyLabel(line, IR_TEXT_SIZE, __FILE__, __LINE__); });
}

bool copyObservation(const IRObservationDef_s* s, IRObservationDef_s*& target) {
  IRObservationDef_s* o = target = copyOf(s);
  if (o == nullptr) return false;
  detach(o->nrOfPowerValues, o->powerProfile);
  detach(o->nrOfDataRateValues, o->dataRateProfile);
  detach(o->nrOfDataVolumeValues, o->dataVolumeProfile);
  detach(o->nrOfFlowDataRateProfiles, o->flowDataRateProfile);
  detach(o->nrOfFlowDataVolumeProfiles, o->flowDataVolumeProfile);
  detach(o->nrOfParameters, o->parameter);
  return copyArray(s->nrOfPowerValues, s->powerProfile, o->nrOfPowerValues, o->powerProfile, copyPoint) &&
         copyArray(s->nrOfDataRateValues, s->dataRateProfile, o->nrOfDataRateValues, o->dataRateProfile, copyPoint) &&
         copyArray(s->nrOfDataVolumeValues, s->dataVolumeProfile, o->nrOfDataVolumeValues, o->dataVolumeProfile,
                   copyPoint) &&
         copyArray(s->nrOfFlowDataRateProfiles, s->flowDataRateProfile, o->nrOfFlowDataRateProfiles,
                   o->flowDataRateProfile, copyProfile<IRFlowProfile_t>) &&
         copyArray(s->nrOfFlowDataVolumeProfiles, s->flowDataVolumeProfile, o->nrOfFlowDataVolumeProfiles,
                   o->flowDataVolumeProfile, copyProfile<IRFlowProfile_t>) &&
         copyArray(s->nrOfParameters, s->parameter, o->nrOfParameters, o->parameter, PHCopyParameterCall);
}

bool copyActivity(const IRActivityDef_t* s, IRActivityDef_t*& target) {
  IRActivityDef_t* activity = target = copyOf(s);
  return activity != nullptr &&
         copyArray(s->nrOfParameters, s->parameter, activity->nrOfParameters, activity->parameter, PHCopyParameterCall);
}

// Only the payload of the entry's kind is copied; the others stay empty.
bool copyPayload(const IRTimelineEntry_s* entry, IRTimelineEntry_s* clone) {
  switch (entry->entryKind) {
    case IR_ACTION_ENTRY:
      return entry->actionDef == nullptr || copyAction(entry->actionDef, clone->actionDef);
    case IR_POINTING_ENTRY:
      return entry->pointingDef == nullptr || copyPointing(entry->pointingDef, clone->pointingDef);
    case IR_INCLUDE_ENTRY:
      return entry->includeFile == nullptr || copyInclude(entry->includeFile, clone->includeFile);
    case IR_COMMENT_ENTRY:
      return entry->commentDef == nullptr || copyComment(entry->commentDef, clone->commentDef);
    case IR_OBSERVATION_ENTRY:
      return entry->observationDef == nullptr || copyObservation(entry->observationDef, clone->observationDef);
    case IR_ACTIVITY_ENTRY:
      return entry->activityDef == nullptr || copyActivity(entry->activityDef, clone->activityDef);
    default:
      return true;
  }
}

bool copyExtraFields(const IRTimelineEntry_s* entry, IRTimelineEntry_s* clone) {
  clone->extraFields = nullptr;
  if (entry->extraFields == nullptr) return true;
  clone->extraFields = static_cast<IRExtraFields_t*>(IR_ALLOCATE(sizeof(IRExtraFields_t)));
  if (clone->extraFields == nullptr) return false;
  IRInitialiseExtraFields(clone->extraFields);
  return IRCopyExtraFields(entry, clone) != 0;
}

// Adds `offset` to a delta that is absent while it is 0.
void addToDelta(YRKBool_t& hasDelta, double& delta, double offset) {
  delta = hasDelta != 0 ? delta + offset : offset;
  hasDelta = delta != 0.0 ? 1 : 0;
}

}  // namespace

DRParameterCall_t* PHCopyParameterCall(const DRParameterCall_t* call) {
  DRParameterCall_t* copy = copyOf(call);
  if (copy == nullptr || call->value == nullptr) return copy;
  copy->value = copyOf(call->value);
  if (copy->value != nullptr) copy->value->longText = nullptr;
  if (copy->value == nullptr || !copyText(call->value->longText, copy->value->longText)) {
    IRFreeParameterCall(copy);
    return nullptr;
  }
  return copy;
}

// Running out of memory is Fatal in the allocator; a partial copy left then
// is released with the rest of the input reader's tracked memory.
IRActionDef_t* PHCopyActionDef(const IRActionDef_t* action) {
  IRActionDef_t* copy = nullptr;
  return copyAction(action, copy) ? copy : nullptr;
}

IRActivityDef_t* PHCopyActivityDef(const IRActivityDef_t* activity) {
  IRActivityDef_t* copy = nullptr;
  return copyActivity(activity, copy) ? copy : nullptr;
}

int PHCloneTimelineEntry(IRTimelineEntry_s* entry, IRTimelineEntry_s** clone, int add) {
  *clone = nullptr;
  IRTimelineEntry_s* copy = copyOf(entry);
  if (copy == nullptr) return 0;
  // Every pointer of the byte copy is forgotten before anything is copied; the
  // messages stay with the source (a next-generation copy fills its own).
  IRinitTimelineEntry(copy);
  copy->relativeToEnd = entry->relativeToEnd;
  const bool timed = entry->timeKind == IR_TIME_ENTRY || entry->timeKind == IR_TAG_TIME_ENTRY;
  if (!timed) copy->timeKind = IR_EVENT_ENTRY;
  const bool copied = copyPayload(entry, copy) &&
                      (timed ? copyTimeEntry(entry->timeEntry, copy->timeEntry)
                             : copyEventEntry(entry->eventEntry, copy->eventEntry)) &&
                      copyExtraFields(entry, copy);
  if (!copied) {
    IRFreeTimelineEntry(copy);
    return 0;
  }
  if (add != 0) {
    const bool timeline = copy->entryKind == IR_ACTION_ENTRY || copy->entryKind == IR_COMMENT_ENTRY;
    if ((timeline ? IRAddExistingTimelineEntry(copy) : IRAddExistingPointingRequest(copy)) == nullptr) {
      IRFreeTimelineEntry(copy);
      return 0;
    }
  }
  *clone = copy;
  return 1;
}

int PointingHandlerCloneEntry(IRTimelineEntry_s* entry, IRTimelineEntry_s** clone, int add) {
  return PHCloneTimelineEntry(entry, clone, add);
}

void PHShiftEntryTime(IRTimelineEntry_s* entry, double offset) {
  if (entry->timeKind == IR_EVENT_ENTRY) {
    IREventEntry_t* event = entry->eventEntry;
    addToDelta(event->hasDelta, event->deltaTime, offset);
    if (event->hasExecutionTime != 0) event->executionTime += offset;
    return;
  }
  IRTimeEntry_t* time = entry->timeEntry;
  time->time += offset;
  if (time->fromEvent != 0) addToDelta(time->hasDelta, time->deltaTime, offset);
}
