// Freeing a timeline entry with everything it owns.
#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"

namespace {

// Releases a timeline entry from the leaves inward: texts and profile points go first, then the
// arrays that hold them, then the owning record, and the entry itself last. IRCleanupEntry drives
// this and hands the payload to one function per payload type, which share freeArray and
// IRFreeProfileValues for counted pointer arrays. What gets freed is decided by pointers and
// counts, not by kind or presence flags, so records must start with null pointers and zero counts.
// No list is touched here, so a list slot that still holds the entry is left to the caller.
template <typename T>
void freeArray(int& count, T**& array, void (*freeOne)(T*)) {
  // The elements go before the array because their addresses are stored in it. With a count of 2,
  // array[0] and array[1] are freed, then the array, and the count ends at 0.
  for (int i = 0; i < count; ++i) freeOne(array[i]);
  // The array parameter is a reference, so this is the address of the owner's own pointer field,
  // not of a local copy.
  IRFreeSafeMemory(reinterpret_cast<void**>(&array));
  count = 0;
}

// Gives IRFreeMemory the signature freeArray expects for lists of char texts.
void freeText(char* text) { IRFreeMemory(text); }

// The points go first because their count and array are fields of the record. freeArray deduces
// one type from both the array and the callback, so each profile type needs a function of its own.
void freeModuleProfile(IRModuleProfile_t* profile) {
  IRFreeProfileValues(&profile->nrOfValues, &profile->value);
  IRFreeMemory(profile);
}

void freeFlowProfile(IRFlowProfile_t* profile) {
  IRFreeProfileValues(&profile->nrOfValues, &profile->value);
  IRFreeMemory(profile);
}

void freePIDProfile(IRPIDProfile_t* profile) {
  IRFreeProfileValues(&profile->nrOfValues, &profile->value);
  IRFreeMemory(profile);
}

// Expects a non-null definition, which freePayload checks. The label, uniqueId and text are
// released whatever hasLabel, hasUniqueId and hasText say, so each of these pointers must be null
// or a heap block belonging to this action alone.
void freeActionDef(IRActionDef_t* action) {
  IRFreeSafeMemory(reinterpret_cast<void**>(&action->mode));
  IRFreeActionCall(action->actionCall);
  action->actionCall = nullptr;
  IRFreeProfileValues(&action->nrOfPowerValues, &action->powerProfile);
  IRFreeProfileValues(&action->nrOfDataRateValues, &action->dataRateProfile);
  freeArray(action->nrOfModulePowerProfiles, action->modulePowerProfile, freeModuleProfile);
  freeArray(action->nrOfModuleDataRateProfiles, action->moduleDataRateProfile, freeModuleProfile);
  freeArray(action->nrOfFlowDataRateProfiles, action->flowDataRateProfile, freeFlowProfile);
  freeArray(action->nrOfPIDDataRateProfiles, action->pidDataRateProfile, freePIDProfile);
  freeArray(action->nrOfObsIds, action->obsId, freeText);
  IRFreeSafeMemory(reinterpret_cast<void**>(&action->label));
  IRFreeSafeMemory(reinterpret_cast<void**>(&action->uniqueId));
  IRFreeSafeMemory(reinterpret_cast<void**>(&action->text));
  IRFreeMemory(action);
}

// The partner is unlinked here but not freed, as it belongs to its own entry. With A and B linked
// to each other, freeing A clears B's link, so freeing B later does not read A. A one-sided link
// has no such protection: the partner is read here and must still exist.
void freePointingDef(IRPointingDef_t* pointing) {
  // The partner keeps no link to a freed half.
  if (pointing->partner != nullptr && pointing->partner->partner == pointing) {
    pointing->partner->partner = nullptr;
    pointing->partner->partnerEvent = nullptr;
  }
  IRFreeSafeMemory(reinterpret_cast<void**>(&pointing->experiment));
  // The blocks are plain memory without inner pointers to follow, so each one is released directly
  // before the array that lists them.
  for (int i = 0; i < pointing->nrOfRadioScienceBlocks; ++i) IRFreeMemory(pointing->radioScienceBlock[i]);
  IRFreeSafeMemory(reinterpret_cast<void**>(&pointing->radioScienceBlock));
  IRFreeMemory(pointing);
}

void freeIncludeDef(IRIncludeDef_t* include) {
  IRFreeSafeMemory(reinterpret_cast<void**>(&include->experiment));
  IRFreeMemory(include);
}

void freeCommentDef(IRCommentDef_t* comment) {
  freeArray(comment->nrOfComments, comment->comment, freeText);
  IRFreeMemory(comment);
}

// The experiment, observation, module and snippetId texts are arrays inside the record and go with
// it. Only the profiles and the parameter calls are separate blocks.
void freeObservationDef(IRObservationDef_s* observation) {
  IRFreeProfileValues(&observation->nrOfPowerValues, &observation->powerProfile);
  IRFreeProfileValues(&observation->nrOfDataRateValues, &observation->dataRateProfile);
  IRFreeProfileValues(&observation->nrOfDataVolumeValues, &observation->dataVolumeProfile);
  freeArray(observation->nrOfFlowDataRateProfiles, observation->flowDataRateProfile, freeFlowProfile);
  freeArray(observation->nrOfFlowDataVolumeProfiles, observation->flowDataVolumeProfile, freeFlowProfile);
  freeArray(observation->nrOfParameters, observation->parameter, IRFreeParameterCall);
  IRFreeMemory(observation);
}

void freeActivityDef(IRActivityDef_t* activity) {
  freeArray(activity->nrOfParameters, activity->parameter, IRFreeParameterCall);
  IRFreeMemory(activity);
}

// Accepts null, unlike the payload functions, because IRCleanupEntry passes the pointer on without
// testing it.
void freeExtraFields(IRExtraFields_t* extra) {
  if (extra == nullptr) return;
  IRFreeSafeMemory(reinterpret_cast<void**>(&extra->stack));
  IRFreeSafeMemory(reinterpret_cast<void**>(&extra->comment));
  freeArray(extra->nrOfTargets, extra->targets, freeText);
  IRFreeMemory(extra);
}

// Tests every payload pointer instead of switching on entryKind. The pointers are not reset
// afterwards, so the entry must not be used again except to be freed.
void freePayload(IRTimelineEntry_s* entry) {
  if (entry->actionDef != nullptr) freeActionDef(entry->actionDef);
  if (entry->pointingDef != nullptr) freePointingDef(entry->pointingDef);
  if (entry->includeFile != nullptr) freeIncludeDef(entry->includeFile);
  if (entry->commentDef != nullptr) freeCommentDef(entry->commentDef);
  if (entry->observationDef != nullptr) freeObservationDef(entry->observationDef);
  if (entry->activityDef != nullptr) freeActivityDef(entry->activityDef);
}

}  // namespace

// The source file text is freed with the entry, so two time entries must not share one text.
void IRFreeTimeEntry(IRTimeEntry_t* timeEntry) {
  if (timeEntry == nullptr) return;
  IRFreeMemory(timeEntry->sourceFile);
  IRFreeMemory(timeEntry);
}

// The eventLabel is an array inside the record. The experiment, item and source file are separate
// blocks, and each event entry needs its own copies.
void IRFreeEventEntry(IREventEntry_t* eventEntry) {
  if (eventEntry == nullptr) return;
  // Fresh event entries hold null labels, so a label set without the flag is
  // freed as well instead of being lost.
  IRFreeMemory(eventEntry->experiment);
  IRFreeMemory(eventEntry->item);
  IRFreeMemory(eventEntry->sourceFile);
  IRFreeMemory(eventEntry);
}

// Also serves entries that are only partly built: missing time, event, extra field and payload
// records are skipped, which newEntry relies on when an allocation fails halfway.
void IRCleanupEntry(IRTimelineEntry_s* entry) {
  if (entry == nullptr) return;
  IRFreeInfoMessages(&entry->nrOfMessages, &entry->messages);
  freeExtraFields(entry->extraFields);
  IRFreeTimeEntry(entry->timeEntry);
  IRFreeEventEntry(entry->eventEntry);
  // Only the payload of the entry's kind is ever set; a payload pointer of
  // another kind left behind by a caller is freed all the same.
  freePayload(entry);
  IRFreeMemory(entry);
}

// A second name for the same operation; either one may be called, but just once per entry.
void IRFreeTimelineEntry(IRTimelineEntry_s* entry) { IRCleanupEntry(entry); }

// The array must hold at least as many pointers as the count says. With a count of 0 the loop does
// nothing and the array pointer is still handed over for release.
void IRFreeProfileValues(int* count, DRProfileValue_t*** values) {
  for (int i = 0; i < *count; ++i) IRFreeMemory((*values)[i]);
  IRFreeSafeMemory(reinterpret_cast<void**>(values));
  *count = 0;
}
