// Records in their initial states and the list adders of the creation interface.
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Builds timeline entries and their parts in a defined initial state and appends them to the
// global timeline and pointing lists. newEntry allocates the entry, its payload and its time or
// event record; addTo then appends the result, and a failure at any step frees what was built and
// returns null. The IRinit functions reset records the caller already has, while the IRCreate
// functions allocate one, initialise it and then store the arguments, in that order because
// initialising would wipe them. Zero-filled memory matters throughout, since the freeing code
// decides by pointers and counts.
template <typename T>
T* newZeroed() {
  T* record = static_cast<T*>(IR_ALLOCATE(sizeof(T)));
  if (record != nullptr) std::memset(static_cast<void*>(record), 0, sizeof(T));
  return record;
}

// The payload of an entry kind, zero-filled; true also for kinds without one.
bool addPayload(IRTimelineEntry_s* entry) {
  // The assignment inside each return stores the payload in the entry even when it is null, so a
  // failed allocation leaves a null pointer that the cleanup skips.
  switch (entry->entryKind) {
    case IR_ACTION_ENTRY:
      return (entry->actionDef = newZeroed<IRActionDef_t>()) != nullptr;
    case IR_POINTING_ENTRY:
      return (entry->pointingDef = newZeroed<IRPointingDef_t>()) != nullptr;
    case IR_INCLUDE_ENTRY:
      return (entry->includeFile = newZeroed<IRIncludeDef_t>()) != nullptr;
    case IR_COMMENT_ENTRY:
      return (entry->commentDef = newZeroed<IRCommentDef_t>()) != nullptr;
    case IR_OBSERVATION_ENTRY:
      return (entry->observationDef = newZeroed<IRObservationDef_s>()) != nullptr;
    case IR_ACTIVITY_ENTRY:
      return (entry->activityDef = newZeroed<IRActivityDef_t>()) != nullptr;
    default:
      return true;
  }
}

// Returns a complete entry or null. A time kind other than the event, time and tag time kinds gets
// neither a time nor an event record, and that still counts as complete.
IRTimelineEntry_s* newEntry(int timeKind, int entryKind) {
  IRTimelineEntry_s* entry = newZeroed<IRTimelineEntry_s>();
  if (entry == nullptr) return nullptr;
  entry->timeKind = timeKind;
  entry->entryKind = entryKind;
  // Later allocations are tried only while this stays true, so one failure leads straight to the
  // cleanup below.
  bool complete = addPayload(entry);
  if (complete && timeKind == IR_EVENT_ENTRY) {
    entry->eventEntry = newZeroed<IREventEntry_t>();
    complete = entry->eventEntry != nullptr;
    if (complete) IRinitEventEntry(entry->eventEntry);
  } else if (complete && (timeKind == IR_TIME_ENTRY || timeKind == IR_TAG_TIME_ENTRY)) {
    entry->timeEntry = newZeroed<IRTimeEntry_t>();
    complete = entry->timeEntry != nullptr;
    if (complete) IRinitTimeEntry(entry->timeEntry);
  }
  if (!complete) {
    // The entry was zero-filled, so parts not reached yet are null and only those already
    // allocated are freed.
    IRFreeTimelineEntry(entry);
    return nullptr;
  }
  return entry;
}

// The timeline and pointing lists grow by doubling: a long timeline holds
// hundreds of thousands of entries, and the heap cannot grow the array in place
// between the entries' own blocks, so the reader's steps of 64 copied it once
// per 64 entries. As with those steps, the array is resized whenever the count
// is a multiple of 64, to room for at least 64 more, so a list any other code
// built or shrank stays valid; the room is rounded up to 64 times a power of
// two, so that a resize to the size the array already has moves nothing.
int entryListCapacity(int count) {
  // Keeps the doubling within int. With 32-bit int and a step of 64 the limit is 16777215, so
  // steps stops at 16777216 at the latest, and 64 times that is 2 to the power 30, which still
  // fits.
  const int maxSteps = std::numeric_limits<int>::max() / (2 * IR_ARRAY_STEP);
  int steps = 1;
  while (steps <= count / IR_ARRAY_STEP && steps <= maxSteps) steps *= 2;
  // Worked values with a step of 64: count 0 gives 64, 64 gives 128, 128 gives 256, 192 gives 256
  // again, and 256 gives 512. The second operand takes over once doubling has reached its limit,
  // so there is still room for one more step.
  return std::max(steps * IR_ARRAY_STEP, count + IR_ARRAY_STEP);
}

// On failure the list, the count and the entry are left as they were, and the entry still belongs
// to the caller.
bool appendEntry(IRTimelineEntry_s**& list, int& count, IRTimelineEntry_s* entry) {
  // At a multiple of 64 the array may be exactly full, as at 64 entries with room for 64. Between
  // multiples the last resize left enough room, so no capacity has to be stored.
  if (count % IR_ARRAY_STEP == 0) {
    void* grown = IRResizeArray(list, entryListCapacity(count), static_cast<int>(sizeof(IRTimelineEntry_s*)),
                                __FILE__, __LINE__);
    if (grown == nullptr) return false;
    // The array may have moved, so the owner's pointer is updated through the reference before
    // anything is written. Pointers to the old array must not be used after an append.
    list = static_cast<IRTimelineEntry_s**>(grown);
  }
  list[count++] = entry;
  return true;
}

// The list and count are references to the globals, so the append changes them directly. The entry
// is built first, which keeps half-built entries out of the list.
IRTimelineEntry_s* addTo(IRTimelineEntry_s**& list, int& count, int timeKind, int entryKind) {
  IRTimelineEntry_s* entry = newEntry(timeKind, entryKind);
  if (entry == nullptr) return nullptr;
  if (!appendEntry(list, count, entry)) {
    // The entry is in no list yet and nobody else knows it, so it has to be freed here.
    IRFreeTimelineEntry(entry);
    return nullptr;
  }
  return entry;
}

// Sets the kinds only: the payload pointer is left for the caller to fill, and the time record
// stays null although the time kind is IR_TIME_ENTRY.
IRTimelineEntry_s* entryWithPayload(int entryKind) {
  IRTimelineEntry_s* entry = newZeroed<IRTimelineEntry_s>();
  if (entry == nullptr) return nullptr;
  entry->timeKind = IR_TIME_ENTRY;
  entry->entryKind = entryKind;
  return entry;
}

// The window of the file being read, for specific events.
void currentFileWindow(double* start, double* end) {
  // Without a current file level both ends of the window become 0.0.
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  *start = level != nullptr ? level->startTime : 0.0;
  *end = level != nullptr ? level->endTime : 0.0;
}

}  // namespace

// In this call IRTimelineEntry is the global list of entry pointers; the record type is
// IRTimelineEntry_s.
IRTimelineEntry_s* IRAddTimelineEntry(int timeKind, int entryKind) {
  return addTo(IRTimelineEntry, IRNrOfTimelineEntries, timeKind, entryKind);
}

IRTimelineEntry_s* IRAddPointingRequest(int timeKind, int entryKind) {
  return addTo(IRPointingRequest, IRNrOfPointingRequests, timeKind, entryKind);
}

// Unlike IRAddTimelineEntry, a failed append does not free the entry, so the caller keeps it. The
// returned pointer is the list itself and may become stale with the next append.
IRTimelineEntry_s** IRAddExistingTimelineEntry(IRTimelineEntry_s* entry) {
  return appendEntry(IRTimelineEntry, IRNrOfTimelineEntries, entry) ? IRTimelineEntry : nullptr;
}

// Follows the same ownership rule as IRAddExistingTimelineEntry, for the pointing list.
IRTimelineEntry_s** IRAddExistingPointingRequest(IRTimelineEntry_s* entry) {
  return appendEntry(IRPointingRequest, IRNrOfPointingRequests, entry) ? IRPointingRequest : nullptr;
}

// The entry takes over the definition and frees it along with itself. When null is returned the
// definition still belongs to the caller. The entry is in no list until IRAddExistingTimelineEntry
// or a similar call adds it.
IRTimelineEntry_s* IRCreateNewTimelineWithAction(IRActionDef_t* actionDef) {
  if (actionDef == nullptr) return nullptr;
  IRTimelineEntry_s* entry = entryWithPayload(IR_ACTION_ENTRY);
  if (entry != nullptr) entry->actionDef = actionDef;
  return entry;
}

// Ownership passes as in IRCreateNewTimelineWithAction: to the new entry on success, and not at
// all when null is returned.
IRTimelineEntry_s* IRCreateTimelineEntryWithObs(IRObservationDef_s* observationDef) {
  if (observationDef == nullptr) return nullptr;
  IRTimelineEntry_s* entry = entryWithPayload(IR_OBSERVATION_ENTRY);
  if (entry != nullptr) entry->observationDef = observationDef;
  return entry;
}

// Drops pointers without freeing them, so it suits a fresh or stack record and not one that owns
// data. The timeKind and entryKind are left unchanged and must be set separately.
void IRinitTimelineEntry(IRTimelineEntry_s* entry) {
  entry->nrOfMessages = 0;
  entry->messages = nullptr;
  entry->timeEntry = nullptr;
  entry->eventEntry = nullptr;
  entry->relativeToEnd = 0;
  entry->actionDef = nullptr;
  entry->pointingDef = nullptr;
  entry->includeFile = nullptr;
  entry->commentDef = nullptr;
  entry->observationDef = nullptr;
  entry->activityDef = nullptr;
  entry->extraFields = nullptr;
}

// Clears the whole record, so fields set before this call are lost. A source line of -1 marks a
// line that is not known, as 0 from the clearing would look like a value.
void IRinitTimeEntry(IRTimeEntry_t* timeEntry) {
  std::memset(static_cast<void*>(timeEntry), 0, sizeof *timeEntry);
  timeEntry->resolveMode = IR_RESOLVE_ORIGINAL;
  timeEntry->sourceFile = nullptr;
  timeEntry->sourceLine = -1;
}

// Every field starts cleared, the times and offsets too: entries on the stack
// took them uninitialised into the resolution and the JSON export.
void IRinitEventEntry(IREventEntry_t* eventEntry) {
  // Clears minNumber, maxNumber and the window bounds as well, which the assignments below do not
  // mention.
  std::memset(static_cast<void*>(eventEntry), 0, sizeof *eventEntry);
  eventEntry->hasExpItem = 0;
  eventEntry->experiment = nullptr;
  eventEntry->item = nullptr;
  eventEntry->timeRef = IR_UTC;
  eventEntry->kind = IR_GENERIC_EVENT;
  eventEntry->countFrom = 0;
  eventEntry->countTo = 0;
  eventEntry->resolveMode = IR_RESOLVE_EXTERNAL;
  eventEntry->hasDelta = 0;
  eventEntry->hasWindow = 0;
  eventEntry->hasExecutionTime = 0;
  eventEntry->sourceFile = nullptr;
  eventEntry->sourceLine = -1;
}

// The source, mode and actionCall fields are not set here. IRCreateNewActionDefinition starts from
// zeroed memory, so mode is null there, but a record on the stack needs them set by its owner
// before it is read or freed.
void IRInitActionDef(IRActionDef_t* actionDef) {
  actionDef->hasActionCall = 0;
  actionDef->hasRepeat = 0;
  actionDef->nrOfPowerValues = 0;
  actionDef->powerProfile = nullptr;
  actionDef->nrOfDataRateValues = 0;
  actionDef->dataRateProfile = nullptr;
  actionDef->nrOfModulePowerProfiles = 0;
  actionDef->modulePowerProfile = nullptr;
  actionDef->nrOfModuleDataRateProfiles = 0;
  actionDef->moduleDataRateProfile = nullptr;
  actionDef->nrOfFlowDataRateProfiles = 0;
  actionDef->flowDataRateProfile = nullptr;
  actionDef->nrOfPIDDataRateProfiles = 0;
  actionDef->pidDataRateProfile = nullptr;
  actionDef->nrOfObsIds = 0;
  actionDef->obsId = nullptr;
  actionDef->hasLabel = 0;
  actionDef->label = nullptr;
  actionDef->operationType = 0;
  actionDef->hasUniqueId = 0;
  actionDef->uniqueId = nullptr;
  actionDef->hasValue = 0;
  actionDef->hasText = 0;
  actionDef->text = nullptr;
  actionDef->vstpStartTime = actionDef->vstpEndTime = 0;
  actionDef->vstpMaxTCs = actionDef->slotInSTP = actionDef->missionSTP = 0;
}

// Leaves the experiment and activity labels as they are. Existing parameter calls are forgotten,
// not freed.
void IRinitActivityDef(IRActivityDef_t* activityDef) {
  activityDef->hasReservedLabel = 0;
  activityDef->reservedLabel[0] = '\0';
  activityDef->reservedField = 0;
  activityDef->hasObsParameters = 0;
  activityDef->nrOfParameters = 0;
  activityDef->parameter = nullptr;
  activityDef->isExpanded = 0;
}

void IRInitialiseExtraFields(IRExtraFields_t* extraFields) {
  extraFields->stack = nullptr;
  extraFields->comment = nullptr;
  extraFields->targets = nullptr;
  extraFields->nrOfTargets = 0;
}

// A time without a window: the flag and both offsets are passed as 0.
IRTimeEntry_t* IRCreateTimeEntry(IRTimeRef_t timeRef, double time) {
  return IRCreateTimeEntryWithTimeOffsets(timeRef, 0, time, 0, 0);
}

IRTimeEntry_t* IRCreateTimeEntryWithTimeOffsets(IRTimeRef_t timeRef, YRKBool_t hasWindow, double time,
                                                double earliestOffset, double latestOffset) {
  IRTimeEntry_t* timeEntry = newZeroed<IRTimeEntry_t>();
  if (timeEntry == nullptr) return nullptr;
  IRinitTimeEntry(timeEntry);
  // The arguments are stored after IRinitTimeEntry because that call clears the whole record.
  timeEntry->timeRef = timeRef;
  timeEntry->time = time;
  // Only the exact value 1 switches the window on. With any other value the flag becomes 0 and the
  // given offsets are dropped in favour of 0.0.
  timeEntry->hasWindow = hasWindow == 1 ? 1 : 0;
  timeEntry->earliestOffset = hasWindow == 1 ? earliestOffset : 0.0;
  timeEntry->latestOffset = hasWindow == 1 ? latestOffset : 0.0;
  return timeEntry;
}

// Makes all three kinds of event. A kind that is neither specific nor counted keeps the
// IR_GENERIC_EVENT set by IRinitEventEntry, and countFrom and countTo are used for counted events
// alone.
IREventEntry_t* IRCreateEventEntry(const char* label, int kind, int countFrom, int countTo, YRKBool_t hasDelta,
                                   IRTimeRef_t timeRef, double deltaTime, double earliestOffset,
                                   double latestOffset, YRKBool_t hasWindow) {
  IREventEntry_t* eventEntry = newZeroed<IREventEntry_t>();
  if (eventEntry == nullptr) return nullptr;
  IRinitEventEntry(eventEntry);
  // A null label becomes an empty one, and a long label is cut to fit the array in the record.
  YRKSafeStrCopy(eventEntry->eventLabel, sizeof eventEntry->eventLabel, label != nullptr ? label : "");
  eventEntry->timeRef = timeRef;
  // The delta flag and time are stored as given, even when the flag is 0, so readers must look at
  // hasDelta before using deltaTime.
  eventEntry->hasDelta = hasDelta;
  eventEntry->deltaTime = deltaTime;
  eventEntry->hasWindow = hasWindow == 1 ? 1 : 0;
  eventEntry->earliestOffset = hasWindow == 1 ? earliestOffset : 0.0;
  eventEntry->latestOffset = hasWindow == 1 ? latestOffset : 0.0;
  // Generic and specific events stand for one occurrence; the counted case below replaces both
  // numbers.
  eventEntry->minNumber = eventEntry->maxNumber = 1;
  if (kind == IR_SPECIFIC_EVENT) {
    eventEntry->kind = IR_SPECIFIC_EVENT;
    // The window is taken at the moment of creation, so the entry must be created while its own
    // input file is the current level.
    currentFileWindow(&eventEntry->windowStart, &eventEntry->windowEnd);
  } else if (kind == IR_COUNTED_EVENT) {
    eventEntry->kind = IR_COUNTED_EVENT;
    eventEntry->countFrom = countFrom;
    eventEntry->countTo = countTo;
    // Both ends of the range count: from 3 to 5 gives 3 occurrences. The order of the two numbers
    // is not checked here.
    eventEntry->minNumber = eventEntry->maxNumber = countTo - countFrom + 1;
  }
  return eventEntry;
}

// The arguments are reordered for IRCreateEventEntry, which takes hasWindow last. Most of them are
// plain numbers, so a swapped pair would still compile.
IREventEntry_t* IRCreateGenericEventEntry(const char* label, YRKBool_t hasDelta, IRTimeRef_t timeRef,
                                          YRKBool_t hasWindow, double deltaTime, double earliestOffset,
                                          double latestOffset) {
  return IRCreateEventEntry(label, IR_GENERIC_EVENT, 0, 0, hasDelta, timeRef, deltaTime, earliestOffset,
                            latestOffset, hasWindow);
}

IREventEntry_t* IRCreateCountedEventEntry(const char* label, int countFrom, int countTo, YRKBool_t hasDelta,
                                          IRTimeRef_t timeRef, YRKBool_t hasWindow, double deltaTime,
                                          double earliestOffset, double latestOffset) {
  return IRCreateEventEntry(label, IR_COUNTED_EVENT, countFrom, countTo, hasDelta, timeRef, deltaTime,
                            earliestOffset, latestOffset, hasWindow);
}

IREventEntry_t* IRCreateSpecificEventEntry(const char* label, YRKBool_t hasDelta, IRTimeRef_t timeRef,
                                           YRKBool_t hasWindow, double deltaTime, double earliestOffset,
                                           double latestOffset) {
  return IRCreateEventEntry(label, IR_SPECIFIC_EVENT, 0, 0, hasDelta, timeRef, deltaTime, earliestOffset,
                            latestOffset, hasWindow);
}

// The definition takes over the call, which is later freed with it. A null call is accepted and
// recorded as hasActionCall 0.
IRActionDef_t* IRCreateNewActionDefinition(DRActionCall_t* actionCall) {
  IRActionDef_t* actionDef = newZeroed<IRActionDef_t>();
  if (actionDef == nullptr) return nullptr;
  IRInitActionDef(actionDef);
  actionDef->source = IR_ACTION_FROM_XML;
  actionDef->actionCall = actionCall;
  actionDef->hasActionCall = actionCall != nullptr ? 1 : 0;
  return actionDef;
}

IRObservationDef_s* IRCreateNewObsDefinition() {
  // The zero fill leaves all flags, counts and profile pointers cleared. hasModule is therefore 0
  // although the module text below is not empty, so the flag and not the text tells whether a
  // module was given.
  IRObservationDef_s* observation = newZeroed<IRObservationDef_s>();
  if (observation == nullptr) return nullptr;
  std::strcpy(observation->experiment, "UNDEFINED");
  std::strcpy(observation->observation, "UNDEFINED");
  std::strcpy(observation->module, "UNDEFINED");
  std::strcpy(observation->snippetId, "DEFAULT");
  return observation;
}

// A null name gives an empty label. The count and point array are zero from the allocation, ready
// for points to be added.
IRFlowProfile_t* IRCreateDataFlowProfile(const char* flow) {
  IRFlowProfile_t* profile = newZeroed<IRFlowProfile_t>();
  if (profile != nullptr) YRKSafeStrCopy(profile->label, sizeof profile->label, flow != nullptr ? flow : "");
  return profile;
}

// The target's old stack, comment and target pointers are overwritten without being freed, so its
// record should be freshly initialised. If either entry has no extra fields there is nothing to
// copy and the result is 1.
int IRCopyExtraFields(const IRTimelineEntry_s* source, IRTimelineEntry_s* target) {
  const IRExtraFields_t* from = source->extraFields;
  IRExtraFields_t* to = target->extraFields;
  if (from == nullptr || to == nullptr) return 1;
  // A null text in the source is skipped, so only a failed copy of an existing text counts as an
  // error. Copies made before a failure stay in the target and are freed with it.
  if (from->stack != nullptr && (to->stack = IR_COPY_TEXT(from->stack)) == nullptr) return 0;
  if (from->comment != nullptr && (to->comment = IR_COPY_TEXT(from->comment)) == nullptr) return 0;
  to->targets = nullptr;
  to->nrOfTargets = 0;
  for (int i = 0; i < from->nrOfTargets; ++i) {
    char* copy = IR_COPY_TEXT(from->targets[i]);
    if (copy == nullptr) return 0;
    if (!IRAppend(to->targets, to->nrOfTargets, copy)) {
      // The copy has not reached the list, so cleaning up the target entry would miss it.
      IRFreeMemory(copy);
      return 0;
    }
  }
  return 1;
}

// Both texts are tested before a record is requested, so a refused call leaves the list alone. No
// search is made here for an earlier parameter of the same name.
int IRAddPluginParameter(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return 0;
  IRPluginParameter_t* parameter = IRNewRecord(IRPluginParameters, IRNrOfPluginParameters);
  if (parameter == nullptr) return 0;
  YRKSafeStrCopy(parameter->name, sizeof parameter->name, name);
  YRKSafeStrCopy(parameter->value, sizeof parameter->value, value);
  return 1;
}

IRRadioScienceBlock_t* IRAddRadioScienceBlock(IRPointingDef_t* pointingDef) {
  if (pointingDef == nullptr) return nullptr;
  IRRadioScienceBlock_t* block = static_cast<IRRadioScienceBlock_t*>(IR_ALLOCATE(sizeof(IRRadioScienceBlock_t)));
  if (block == nullptr) return nullptr;
  // After a successful append the pointing definition owns the block and frees it with the rest.
  // The count and list must have started at zero and null, as a zero-filled definition has them.
  if (!IRAppend(pointingDef->radioScienceBlock, pointingDef->nrOfRadioScienceBlocks, block)) {
    IRFreeMemory(block);
    return nullptr;
  }
  return block;
}
