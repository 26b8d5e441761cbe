#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"

#include <algorithm>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"

DRExperiment_t** DRExperiment = nullptr;
int DRNrOfExperiments = 0;
DRDataBus_t** DRDataBus = nullptr;
int DRNrOfDataBuses = 0;
DRAliasExp_t** DRAliasExp = nullptr;
int DRNrOfAliasExps = 0;
int DRDataSorted = 0;
DRMDBVersion_t DRMDBVersion;
DRExpMDBVersion_t** DRExpMDBVersions = nullptr;
int DRNrOfExpMDBVersions = 0;

namespace {

const int kNoPID = -1;
// Factor parameters not yet resolved by the executor.
const int kUnresolvedFactor = -2;

template <typename T>
T* newLabelled(T**& list, int& count, const char* label) {
  T* record = DRNewRecord(list, count);
  if (record != nullptr) YRKSafeStrCopy(record->label, sizeof record->label, label);
  return record;
}

void freeBlock(void* block) { DRFreeMemory(block); }

template <typename T>
void freeRecords(T**& list, int& count) {
  DRFreeList(list, count, +[](T* record) { freeBlock(record); });
}

void freeVirtualChannel(DRVirtualChannel_t* channel) {
  int labels = channel->nrOfDataStores + channel->nrOfFileStores;
  DRFreeLabelList(channel->storeLabel, labels);
  DRFreeMemory(channel->storePriority);
  DRFreeMemory(channel->fileStoreSize);
  DRFreeMemory(channel);
}

void freeFOV(DRFOV_t* fov) {
  freeRecords(fov->active, fov->nrOfActive);
  freeRecords(fov->imaging, fov->nrOfImaging);
  DRFreeMemory(fov);
}

void freeModuleState(DRModuleState_t* state) {
  DRFreeList(state->dataRate, state->nrOfDataRates, DRFreeFlowValue);
  DRFreeLabelList(state->constraint, state->nrOfConstraints);
  DRFreeActionCall(state->repeatAction);
  DRFreeMemory(state);
}

void freeModule(DRModule_t* module) {
  DRClearDataflow(&module->dataflowType, &module->dataflowTarget, &module->dataflowStore, &module->dataflowTargetFlow,
                  &module->hasDataBus, &module->dataBus);
  DRFreeMemory(module->paramDataflow);
  DRFreeLabelList(module->subModule, module->nrOfSubModules);
  DRFreeList(module->moduleState, module->nrOfModuleStates, freeModuleState);
  DRFreeMemory(module);
}

void freeMode(DRMode_t* mode) {
  freeRecords(mode->moduleState, mode->nrOfModuleStates);
  freeRecords(mode->pidFlag, mode->nrOfPIDFlags);
  DRFreeList(mode->nominalDataRate, mode->nrOfNominalDataRates, DRFreeFlowValue);
  DRFreeList(mode->equivalentDataRate, mode->nrOfEquivalentDataRates, DRFreeFlowValue);
  DRFreeLabelList(mode->transition, mode->nrOfTransitions);
  DRFreeLabelList(mode->modeAction, mode->nrOfModeActions);
  DRFreeLabelList(mode->constraint, mode->nrOfConstraints);
  DRFreeMemory(mode);
}

void freeParameter(DRParameter_s* parameter) {
  DRFreeParamValue(parameter->defaultValue);
  DRFreeMemory(parameter->unit);
  DRFreeParamValueMinMax(&parameter->nrOfRawLimits, &parameter->rawLimit);
  DRFreeParamValueMinMax(&parameter->nrOfEngLimits, &parameter->engLimit);
  freeRecords(parameter->valueAlias, parameter->nrOfValueAliases);
  DRFreeList(parameter->paramValue, parameter->nrOfParamValues, DRFreeParVal);
  DRFreeMemory(parameter);
}

void freeAction(DRAction_s* action) {
  DRFreeMemory(action->subsystem);
  DRFreeList(action->parameter, action->nrOfParameters, DRFreeParameterCall);
  DRFreeList(action->variable, action->nrOfVariables, DRFreeParameterCall);
  freeRecords(action->computedParam, action->nrOfComputedParams);
  DRClearDataflow(&action->dataflowType, &action->dataflowTarget, &action->dataflowStore, &action->dataflowTargetFlow,
                  &action->hasDataBus, &action->dataBus);
  DRFreeList(action->dataRateIncrease, action->nrOfDataRateIncreases, DRFreeFlowValue);
  DRFreeList(action->dataVolume, action->nrOfDataVolumes, DRFreeFlowValue);
  freeRecords(action->powerProfile, action->nrOfPowerProfileValues);
  freeRecords(action->dataRateProfile, action->nrOfDataRateProfileValues);
  DRFreeLabelList(action->obsId, action->nrOfObsIds);
  DRFreeList(action->updateAtStart, action->nrOfUpdatesAtStart, DRFreeUpdateChange);
  DRFreeList(action->updateWhenReady, action->nrOfUpdatesWhenReady, DRFreeUpdateChange);
  DRFreeLabelList(action->constraint, action->nrOfConstraints);
  DRFreeMemory(action->runStartTime);
  DRFreeList(action->runAction, action->nrOfRunActions, DRFreeActionCall);
  DRFreeMemory(action);
}

void freeAliasExp(DRAliasExp_t* alias) {
  DRFreeMemory(alias->parameter);
  DRFreeMemory(alias->action);
  DRFreeMemory(alias);
}

// Numbers the records in definition order, then sorts them by label.
template <typename T>
void numberAndSort(T** list, int count) {
  if (list == nullptr) return;
  for (int i = 0; i < count; ++i) list[i]->index = i;
  std::stable_sort(list, list + count, [](const T* a, const T* b) { return YRKStrCmpLabels(a->label, b->label) < 0; });
}

void sortParameters(DRParameter_s** list, int count) {
  if (list == nullptr) return;
  for (int i = 0; i < count; ++i) list[i]->index = i;
  std::stable_sort(list, list + count, [](const DRParameter_s* a, const DRParameter_s* b) {
    const int order = YRKStrCmpLabels(a->label, b->label);
    return order != 0 ? order < 0 : a->index < b->index;
  });
}

void sortExperimentLists(DRExperiment_t* experiment) {
  numberAndSort(experiment->fov, experiment->nrOfFOVs);
  numberAndSort(experiment->area, experiment->nrOfAreas);
  numberAndSort(experiment->module, experiment->nrOfModules);
  for (int m = 0; m < experiment->nrOfModules; ++m)
    numberAndSort(experiment->module[m]->moduleState, experiment->module[m]->nrOfModuleStates);
  numberAndSort(experiment->mode, experiment->nrOfModes);
  sortParameters(experiment->parameter, experiment->nrOfParameters);
  numberAndSort(experiment->action, experiment->nrOfActions);
  numberAndSort(experiment->constraint, experiment->nrOfConstraints);
}

// The records of the list that have an alias, sorted by alias.
template <typename T>
bool collectAliased(T** list, int count, T**& aliased, int& nrOfAliased) {
  for (int i = 0; i < count; ++i)
    if (list[i]->alias[0] != '\0' && !DRAppend(aliased, nrOfAliased, list[i])) return false;
  if (aliased != nullptr)
    std::stable_sort(aliased, aliased + nrOfAliased,
                     [](const T* a, const T* b) { return YRKStrCmpLabels(a->alias, b->alias) < 0; });
  return true;
}

void buildAliasTable() {
  DRFreeList(DRAliasExp, DRNrOfAliasExps, freeAliasExp);
  for (int e = 0; e < DRNrOfExperiments; ++e) {
    const DRExperiment_t* experiment = DRExperiment[e];
    DRAliasExp_t* alias = newLabelled(DRAliasExp, DRNrOfAliasExps, experiment->label);
    if (alias == nullptr ||
        !collectAliased(experiment->parameter, experiment->nrOfParameters, alias->parameter, alias->nrOfParameters) ||
        !collectAliased(experiment->action, experiment->nrOfActions, alias->action, alias->nrOfActions))
      return;
  }
}

void initialiseExperiment(DRExperiment_t* experiment) {
  experiment->dataflowPID = kNoPID;
  experiment->dataflowAuxPID = kNoPID;
  experiment->powerFactor = 1.0;
  experiment->powerFactorSpare = kUnresolvedFactor;
  experiment->dataRateFactor = 1.0;
  experiment->dataRateFactorSpare = kUnresolvedFactor;
}

// The run type of new actions follows the engine settings.
int defaultRunType() {
  const bool mdb = CRGetYRKBooleanSetting(ACTION_RUN_TYPE_MDB) != 0;
  const bool relative = CRGetYRKBooleanSetting(ACTION_RUN_TYPE_REL) != 0;
  if (mdb) return relative ? DR_RUN_RELATIVE : DR_RUN_ABSOLUTE;
  return relative ? DR_RUN_SEQUENTIAL : DR_RUN_PARALLEL;
}

}  // namespace

void DRInitialiseRecords() {
  DRFreeRecords();
  DRFreeSectionStack();
}

void* DRAddRecord(int kind, void* owner, const char* label) {
  DRExperiment_t* experiment = static_cast<DRExperiment_t*>(owner);
  if (kind != DR_RECORD_EXPERIMENT && owner == nullptr) return nullptr;
  switch (kind) {
    case DR_RECORD_EXPERIMENT:
      return DRCreateExperiment(label, "");
    case DR_RECORD_FOV: {
      DRFOV_t* fov = newLabelled(experiment->fov, experiment->nrOfFOVs, label);
      if (fov != nullptr) fov->fovType = DR_FOV_RECTANGULAR;
      return fov;
    }
    case DR_RECORD_AREA:
      return newLabelled(experiment->area, experiment->nrOfAreas, label);
    case DR_RECORD_MODULE: {
      DRModule_t* module = newLabelled(experiment->module, experiment->nrOfModules, label);
      if (module != nullptr) {
        module->moduleSpare = 1;
        module->pid = kNoPID;
        module->auxPid = kNoPID;
      }
      return module;
    }
    case DR_RECORD_MODULE_STATE: {
      DRModule_t* module = static_cast<DRModule_t*>(owner);
      DRModuleState_t* state = newLabelled(module->moduleState, module->nrOfModuleStates, label);
      if (state != nullptr) {
        state->pid = kNoPID;
        state->auxPid = kNoPID;
      }
      return state;
    }
    case DR_RECORD_MODE: {
      DRMode_t* mode = newLabelled(experiment->mode, experiment->nrOfModes, label);
      if (mode != nullptr) mode->modeClass = 3;  // MEASUREMENT
      return mode;
    }
    case DR_RECORD_PARAMETER:
      return newLabelled(experiment->parameter, experiment->nrOfParameters, label);
    case DR_RECORD_ACTION: {
      DRAction_s* action = DRCreateAction(label);
      if (action != nullptr && !DRAppend(experiment->action, experiment->nrOfActions, action)) {
        freeAction(action);
        return nullptr;
      }
      return action;
    }
    case DR_RECORD_CONSTRAINT: {
      DRConstraint_t* constraint = newLabelled(experiment->constraint, experiment->nrOfConstraints, label);
      if (constraint != nullptr) constraint->severity = 1;  // WARNING
      return constraint;
    }
    default:
      return nullptr;
  }
}

DRExperiment_t* DRAddExperiment(const char* label) {
  return static_cast<DRExperiment_t*>(DRAddRecord(DR_RECORD_EXPERIMENT, nullptr, label));
}
DRFOV_t* DRAddFOV(DRExperiment_t* experiment, const char* label) {
  return static_cast<DRFOV_t*>(DRAddRecord(DR_RECORD_FOV, experiment, label));
}
DRArea_t* DRAddArea(DRExperiment_t* experiment, const char* label) {
  return static_cast<DRArea_t*>(DRAddRecord(DR_RECORD_AREA, experiment, label));
}
DRModule_t* DRAddModule(DRExperiment_t* experiment, const char* label) {
  return static_cast<DRModule_t*>(DRAddRecord(DR_RECORD_MODULE, experiment, label));
}
DRModuleState_t* DRAddModuleState(DRModule_t* module, const char* label) {
  return static_cast<DRModuleState_t*>(DRAddRecord(DR_RECORD_MODULE_STATE, module, label));
}
DRMode_t* DRAddMode(DRExperiment_t* experiment, const char* label) {
  return static_cast<DRMode_t*>(DRAddRecord(DR_RECORD_MODE, experiment, label));
}
DRParameter_s* DRAddParameter(DRExperiment_t* experiment, const char* label) {
  return static_cast<DRParameter_s*>(DRAddRecord(DR_RECORD_PARAMETER, experiment, label));
}
DRAction_s* DRAddAction(DRExperiment_t* experiment, const char* label) {
  return static_cast<DRAction_s*>(DRAddRecord(DR_RECORD_ACTION, experiment, label));
}
DRConstraint_t* DRAddConstraint(DRExperiment_t* experiment, const char* label) {
  return static_cast<DRConstraint_t*>(DRAddRecord(DR_RECORD_CONSTRAINT, experiment, label));
}

DRExperiment_t* DRCreateExperiment(const char* label, const char* description) {
  DRExperiment_t* experiment = newLabelled(DRExperiment, DRNrOfExperiments, label);
  if (experiment == nullptr) return nullptr;
  YRKSafeStrCopy(experiment->description, sizeof experiment->description, description);
  initialiseExperiment(experiment);
  return experiment;
}

DRAction_s* DRCreateAction(const char* label) {
  DRAction_s* action = DRNewZeroed<DRAction_s>();
  if (action == nullptr) return nullptr;
  YRKSafeStrCopy(action->label, sizeof action->label, label);
  action->pid = kNoPID;
  action->runType = defaultRunType();
  return action;
}

DRExpMDBVersion_t* DRCreateMDBVersion(const char* experiment, const char* version) {
  DRExpMDBVersion_t* entry = DRNewZeroed<DRExpMDBVersion_t>();
  if (entry == nullptr) return nullptr;
  YRKSafeStrCopy(entry->experiment, sizeof entry->experiment, experiment);
  YRKSafeStrCopy(entry->version, sizeof entry->version, version);
  return entry;
}

DRDataBus_t* DRCreateDataBus(const char* label, const char* description) {
  DRDataBus_t* bus = newLabelled(DRDataBus, DRNrOfDataBuses, label);
  if (bus != nullptr) YRKSafeStrCopy(bus->description, sizeof bus->description, description);
  return bus;
}

void DRFreeParamValue(DRParamValue_t* value) {
  if (value == nullptr) return;
  DRFreeMemory(value->longText);
  DRFreeMemory(value);
}

void DRFreeParameterCall(DRParameterCall_t* call) {
  if (call == nullptr) return;
  DRFreeParamValue(call->value);
  DRFreeMemory(call);
}

void DRFreeActionCall(DRActionCall_t* call) {
  if (call == nullptr) return;
  if (call->parameter != nullptr) {
    for (int i = 0; i < call->nrOfParameters; ++i) DRFreeParameterCall(call->parameter[i]);
    DRFreeMemory(call->parameter);
  }
  DRFreeMemory(call->position);
  DRFreeMemory(call);
}

void DRFreeUpdateChange(DRUpdateChange_t* change) {
  if (change == nullptr) return;
  DRFreeActionCall(change->condition);
  DRFreeMemory(change->value.longText);
  DRFreeMemory(change);
}

void DRFreeFlowValue(DRFlowValue_t* value) {
  if (value == nullptr) return;
  DRFreeMemory(value->targetFlow);
  DRFreeMemory(value);
}

void DRFreeParVal(DRParVal_t* value) {
  if (value == nullptr) return;
  DRFreeMemory(value->text);
  DRFreeUpdateChange(value->updateAtStart);
  DRFreeUpdateChange(value->updateWhenReady);
  DRFreeActionCall(value->runAction);
  DRFreeMemory(value);
}

void DRFreeDataFlowDef(DRDataFlowDef_t* definition) {
  if (definition == nullptr) return;
  DRFreeMemory(definition->targetExperiment);
  DRFreeMemory(definition->targetStore);
  DRFreeMemory(definition->dataBus);
  DRFreeMemory(definition);
}

void DRFreeDataStore(DRDataStore_t* store) { DRFreeMemory(store); }

void DRFreeConstraint(DRConstraint_t* constraint) {
  if (constraint == nullptr) return;
  DRFreeMemory(constraint->group);
  freeRecords(constraint->condition, constraint->nrOfConditions);
  DRFreeMemory(constraint->conditionExperiment);
  DRFreeMemory(constraint->expression);
  DRFreeParamValue(constraint->resourceValue);
  DRFreeMemory(constraint->massMemory);
  DRFreeMemory(constraint->dataStore);
  DRFreeMemory(constraint->constraintParameter);
  DRFreeParamValue(constraint->constraintValue);
  DRFreeMemory(constraint);
}

void DRFreeExperiment(DRExperiment_t* experiment) {
  if (experiment == nullptr) return;
  DRClearDataflow(&experiment->dataflow, &experiment->dataflowTarget, &experiment->dataflowStore,
                  &experiment->dataflowTargetFlow, &experiment->hasDataBus, &experiment->dataBus);
  DRFreeMemory(experiment->paramDataflow);
  DRFreeList(experiment->virtualChannel, experiment->nrOfVirtualChannels, freeVirtualChannel);
  DRFreeLabelList(experiment->exclusiveSubsystem, experiment->nrOfExclusiveSubsystems);
  DRFreeList(experiment->dataStore, experiment->nrOfDataStores, DRFreeDataStore);
  DRFreeList(experiment->dataflowDef, experiment->nrOfDataflowDefs, DRFreeDataFlowDef);
  freeRecords(experiment->pid, experiment->nrOfPIDs);
  freeRecords(experiment->fts, experiment->nrOfFTSs);
  DRFreeLabelList(experiment->globalAction, experiment->nrOfGlobalActions);
  DRFreeLabelList(experiment->globalConstraint, experiment->nrOfGlobalConstraints);
  DRFreeLabelList(experiment->vstpStartAction, experiment->nrOfVSTPStartActions);
  DRFreeLabelList(experiment->vstpEndAction, experiment->nrOfVSTPEndActions);
  DRFreeLabelList(experiment->outputEvent, experiment->nrOfOutputEvents);
  DRFreeList(experiment->fov, experiment->nrOfFOVs, freeFOV);
  freeRecords(experiment->area, experiment->nrOfAreas);
  DRFreeList(experiment->module, experiment->nrOfModules, freeModule);
  DRFreeList(experiment->mode, experiment->nrOfModes, freeMode);
  DRFreeList(experiment->parameter, experiment->nrOfParameters, freeParameter);
  DRFreeList(experiment->action, experiment->nrOfActions, freeAction);
  DRFreeList(experiment->constraint, experiment->nrOfConstraints, DRFreeConstraint);
  DRFreeMemory(experiment);
}

void DRClearDataflow(int* type, char** target, char** store, char** targetFlow, int* hasDataBus, char** dataBus) {
  DRFreeMemory(*target);
  DRFreeMemory(*store);
  DRFreeMemory(*targetFlow);
  DRFreeMemory(*dataBus);
  *target = *store = *targetFlow = *dataBus = nullptr;
  *hasDataBus = 0;
  *type = 0;
}

void DRCompleteSyntaxData() {
  DRCloseSections(-1);
  for (int e = 0; e < DRNrOfExperiments; ++e) sortExperimentLists(DRExperiment[e]);
  numberAndSort(DRExperiment, DRNrOfExperiments);
  buildAliasTable();
  numberAndSort(DRDataBus, DRNrOfDataBuses);
  DRDataSorted = 1;
}

void DRResortRecords() { DRCompleteSyntaxData(); }

void DRFreeRecords() {
  DRFreeList(DRExperiment, DRNrOfExperiments, DRFreeExperiment);
  freeRecords(DRDataBus, DRNrOfDataBuses);
  DRFreeList(DRAliasExp, DRNrOfAliasExps, freeAliasExp);
  freeRecords(DRExpMDBVersions, DRNrOfExpMDBVersions);
  DRMDBVersion = DRMDBVersion_t{};
  DRDataSorted = 0;
}
