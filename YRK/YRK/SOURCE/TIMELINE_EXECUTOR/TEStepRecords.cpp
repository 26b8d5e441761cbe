#include <cstring>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionStart.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The per-step records of the action handler that the outputs and the
// next-generation core read: action changes, state-parameter changes,
// virtual-channel commands and observation identifiers; and the saving of a
// mode or module state into a state parameter.

namespace {

void freeActionChange(TEActionChange_t* change) {
  TEFreeMemory(change->parameterValues);
  TEFreeMemory(change->parameterDefinitions);
  TEFreeMemory(change);
}

}  // namespace

TEActionChange_t* TECreateActionChangeRecord(TEAction_t* action, DRAction_s* definition, TEExperiment_t* experiment) {
  TEActionChange_t* change = TE_APPEND_NEW(TEActionChange, TENrOfActionChanges);
  if (change == nullptr) return nullptr;
  YRKSafeStrCopy(change->experimentName, sizeof change->experimentName, action->experimentName);
  YRKSafeStrCopy(change->actionName, sizeof change->actionName, action->actionName);
  YRKSafeStrCopy(change->modeName, sizeof change->modeName, experiment->noModes != 0 ? "" : experiment->modeLabel);
  change->actionType = action->actionType;
  change->source = action->source;
  change->state = action->state;
  change->callLevel = action->callLevel;
  change->isBackground = definition->actionType == DR_ACTION_BACKGROUND ? 1 : 0;
  return change;
}

TEActionChange_t* TEAddActionChangeRecord(TEAction_t* action, DRAction_s* definition, TEExperiment_t* experiment) {
  TEActionChange_t* change = TECreateActionChangeRecord(action, definition, experiment);
  if (change == nullptr || action->nrOfParameters == 0) return change;
  const size_t count = static_cast<size_t>(action->nrOfParameters);
  change->parameterValues = static_cast<TEParamValue_t*>(TE_ALLOCATE(sizeof(TEParamValue_t) * count));
  change->parameterDefinitions = static_cast<DRParameter_s**>(TE_ALLOCATE(sizeof(DRParameter_s*) * count));
  if (change->parameterValues == nullptr || change->parameterDefinitions == nullptr) return change;
  for (int p = 0; p < action->nrOfParameters; ++p) {
    const TEParameter_t* parameter = action->parameters[p];
    TEParamValue_t& value = change->parameterValues[p];
    value = TEParamValue_t{};
    value.defined = parameter->defined;
    if (parameter->defined != 0) value.value = parameter->value;
    change->parameterDefinitions[p] = parameter->definition;
  }
  change->nrOfParameters = action->nrOfParameters;
  return change;
}

void TERecordInitialStarts() {
  for (int a = 0; a < TENrOfActions; ++a) {
    TEAction_t* action = TEAction[a];
    if (action->state == TE_ACTION_RUNNING)
      TEAddActionChangeRecord(action, action->definition, TEExperiment[action->experimentIndex]);
  }
}

void TEResetActionChanges() {
  TEFreeTable(TEActionChange, TENrOfActionChanges, freeActionChange);
  TEFreeTable(TEVirtualChannelCommandsList, TENrOfVirtualChannelCommands, TEFreeBlock<TEVirtualChannelCommand_t>);
}

void TEResetStateParamChanges() {
  TEFreeTable(TEStateParamChange, TENrOfStateParamChanges, TEFreeBlock<TEStateParamChange_t>);
}

void TEUpdateStateParamChange(const char* experimentLabel, const char* parameterLabel, const DRParamValue_t* value) {
  TEStateParamChange_t* change = TE_APPEND_NEW(TEStateParamChange, TENrOfStateParamChanges);
  if (change == nullptr) return;
  YRKSafeStrCopy(change->experimentName, sizeof change->experimentName, experimentLabel);
  YRKSafeStrCopy(change->parameterName, sizeof change->parameterName, parameterLabel);
  if (value != nullptr) change->value = *value;
}

TEVirtualChannelCommand_t* TECreateNewVirtualChannelCommand(YRKBool_t continueNames) {
  const TEVirtualChannelCommand_t* previous =
      TENrOfVirtualChannelCommands > 0 ? TEVirtualChannelCommandsList[TENrOfVirtualChannelCommands - 1] : nullptr;
  TEVirtualChannelCommand_t* command = TE_APPEND_NEW(TEVirtualChannelCommandsList, TENrOfVirtualChannelCommands);
  if (command == nullptr || continueNames == 0 || previous == nullptr) return command;
  std::memcpy(command->experimentName, previous->experimentName, sizeof command->experimentName);
  std::memcpy(command->channelName, previous->channelName, sizeof command->channelName);
  std::memcpy(command->actionName, previous->actionName, sizeof command->actionName);
  return command;
}

bool TEUpdateVirtualChannelCommand(TEParameter_t* parameter) {
  if (TENrOfVirtualChannelCommands == 0) return true;
  TEVirtualChannelCommand_t* command = TEVirtualChannelCommandsList[TENrOfVirtualChannelCommands - 1];
  const DRParamValue_t& value = parameter->value;
  int number = static_cast<int>(value.uintValue);
  if (value.valueType == DR_VALUE_TEXT && !TEEnumeratedNumber(parameter->definition, value.text, &number)) {
    TEReportInternalError(3081);
    return false;
  }
  const bool isSigned = value.valueType == DR_VALUE_INT;
  const int signedNumber = isSigned ? value.intValue : number;
  const int kind = parameter->definition->resource;
  // A value that the current command holds already opens a new command with the same names.
  const bool opens = (kind == 52 && value.valueType == DR_VALUE_TEXT && command->storeDefined != 0) ||
                     ((kind == 53 || kind == 54) && (command->storePriorityDefined != 0 || command->volumeDefined != 0)) ||
                     (kind == 55 && command->entryUpdateDefined != 0);
  if (opens) {
    command = TECreateNewVirtualChannelCommand(1);
    if (command == nullptr) return false;
  }
  switch (kind) {
    case 50:
      command->priorityDefined = 1;
      command->priority = signedNumber;
      break;
    case 51:
      if (number < 0 || number > 1) break;  // an unsigned flag beyond an int reads negative here
      command->enableDefined = 1;
      command->enable = number;
      break;
    case 52:
      if (value.valueType != DR_VALUE_TEXT) break;
      command->storeDefined = 1;
      YRKSafeStrCopy(command->storeName, sizeof command->storeName, value.text);
      break;
    case 53:
      command->storePriorityDefined = 1;
      command->storePriority = signedNumber;
      break;
    case 54:
      command->volumeDefined = 1;
      command->volume = parameter->unitFactor * TEValueNumber(value);
      break;
    case 55:
      if (number < 0 || number > 2) break;
      command->entryUpdateDefined = 1;
      command->entryUpdate = number;
      break;
    default:
      break;
  }
  return true;
}

void TESaveState(TEAction_t* action, TEExperiment_t* experiment) {
  const int index = TEGetStateParamID(action->experimentName, action->stateParamName);
  if (index < 0) {
    TEReportInternalError(3090);
    return;
  }
  DRParamValue_t& value = TEStateParam[index]->value;
  if (action->stateModuleName[0] != '\0') {
    const int module = TEGetModuleID(action->experimentName, action->stateModuleName);
    if (module < 0) {
      TEReportInternalError(3091);
      return;
    }
    YRKSafeStrCopy(value.text, sizeof value.text, experiment->modules[module]->stateLabel);
    YRKSafeStrCopy(value.secondLabel, sizeof value.secondLabel, action->stateModuleName);
    value.hasSecondLabel = 1;
  } else {
    YRKSafeStrCopy(value.text, sizeof value.text, experiment->modeLabel);
    value.secondLabel[0] = '\0';
    value.hasSecondLabel = 0;
  }
  TEUpdateStateParamChange(action->experimentName, action->stateParamName, &value);
}

void TECheckObservationsShallBeProcessed(TEAction_t* action, int count, char** labels) {
  if (count <= 0 || labels == nullptr || action->observationsRecorded != 0) return;
  for (int l = 0; l < count; ++l) {
    TEObservationID_t* record = TE_APPEND_NEW(TEObservationID, TENrOfObservationIDs);
    if (record == nullptr) return;
    YRKSafeStrCopy(record->label, sizeof record->label, labels[l]);
    record->startTime = TECurrentTime;
    record->experimentIndex = action->experimentIndex;
    record->hasPointing = TECurrentPTRDefined;
    record->pointingIndex = TECurrentPTRIndex;
  }
  action->observationsRecorded = 1;
}

void TECloseObservations(int experiment, bool onlyLatest) {
  for (int i = TENrOfObservationIDs - 1; i >= 0; --i) {
    TEObservationID_t* record = TEObservationID[i];
    if (record->experimentIndex != experiment) continue;
    if (record->ended != 0) return;
    record->ended = 1;
    record->duration = TECurrentTime - record->startTime;
    if (onlyLatest) return;
  }
}
