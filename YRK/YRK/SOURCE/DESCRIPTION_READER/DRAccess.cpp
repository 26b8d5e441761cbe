// The accessors of the description: by index, by label and cached per call.
#include <cstring>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

namespace {

template <typename T>
T* at(T* const* list, int count, int index) {
  return list != nullptr && index >= 0 && index < count ? list[index] : nullptr;
}

template <typename T>
T* byLabel(T* const* list, int count, const char* label) {
  return DRBinaryTreeSearch(list, count, label, DRLabelKey<T>, nullptr);
}

const DRAliasExp_t* aliasRecord(const char* experiment) {
  return DRBinaryTreeSearch(DRAliasExp, DRNrOfAliasExps, experiment, DRLabelKey<DRAliasExp_t>, nullptr);
}

// A parameter qualifies when it has no owner action, or is owned by `owner`.
bool ownedBy(const DRParameter_s* parameter, const DRAction_s* owner) {
  if (parameter->hasAction == 0) return true;
  if (owner == nullptr) return false;
  return YRKCompareLabels(parameter->action, owner->label) ||
         (owner->alias[0] != '\0' && YRKCompareLabels(parameter->action, owner->alias));
}

// Among the parameters whose key equals the label, the first that qualifies.
template <typename Key>
DRParameter_s* firstQualifying(DRParameter_s* const* list, int count, const char* label, Key key,
                               const DRAction_s* owner) {
  int position = 0;
  if (DRBinaryTreeSearch(list, count, label, key, &position) == nullptr) return nullptr;
  for (int i = position; i < count; ++i) {
    if (!YRKCompareLabels(key(list[i]), label)) {
      // Sorted tables hold equal keys together; while reading they may be apart.
      if (DRDataSorted != 0) break;
      continue;
    }
    if (ownedBy(list[i], owner)) return list[i];
  }
  return nullptr;
}

}  // namespace

int DRGetNrOfExperiments() { return DRNrOfExperiments; }
DRExperiment_t* DRGetExperiment(int index) { return at(DRExperiment, DRNrOfExperiments, index); }

int DRGetNrOfFOVs(const DRExperiment_t* experiment) { return experiment != nullptr ? experiment->nrOfFOVs : 0; }
DRFOV_t* DRGetFOV(const DRExperiment_t* experiment, int index) {
  return experiment != nullptr ? at(experiment->fov, experiment->nrOfFOVs, index) : nullptr;
}
int DRGetNrOfAreas(const DRExperiment_t* experiment) { return experiment != nullptr ? experiment->nrOfAreas : 0; }
DRArea_t* DRGetArea(const DRExperiment_t* experiment, int index) {
  return experiment != nullptr ? at(experiment->area, experiment->nrOfAreas, index) : nullptr;
}
int DRGetNrOfModules(const DRExperiment_t* experiment) { return experiment != nullptr ? experiment->nrOfModules : 0; }
DRModule_t* DRGetModule(const DRExperiment_t* experiment, int index) {
  return experiment != nullptr ? at(experiment->module, experiment->nrOfModules, index) : nullptr;
}
int DRGetNrOfModuleStates(const DRModule_t* module) { return module != nullptr ? module->nrOfModuleStates : 0; }
DRModuleState_t* DRGetModuleState(const DRModule_t* module, int index) {
  return module != nullptr ? at(module->moduleState, module->nrOfModuleStates, index) : nullptr;
}
int DRGetNrOfModes(const DRExperiment_t* experiment) { return experiment != nullptr ? experiment->nrOfModes : 0; }
DRMode_t* DRGetMode(const DRExperiment_t* experiment, int index) {
  return experiment != nullptr ? at(experiment->mode, experiment->nrOfModes, index) : nullptr;
}
int DRGetNrOfParameters(const DRExperiment_t* experiment) {
  return experiment != nullptr ? experiment->nrOfParameters : 0;
}
DRParameter_s* DRGetParameter(const DRExperiment_t* experiment, int index) {
  return experiment != nullptr ? at(experiment->parameter, experiment->nrOfParameters, index) : nullptr;
}
int DRGetNrOfActions(const DRExperiment_t* experiment) { return experiment != nullptr ? experiment->nrOfActions : 0; }
DRAction_s* DRGetAction(const DRExperiment_t* experiment, int index) {
  return experiment != nullptr ? at(experiment->action, experiment->nrOfActions, index) : nullptr;
}
int DRGetNrOfConstraints(const DRExperiment_t* experiment) {
  return experiment != nullptr ? experiment->nrOfConstraints : 0;
}
DRConstraint_t* DRGetConstraint(const DRExperiment_t* experiment, int index) {
  return experiment != nullptr ? at(experiment->constraint, experiment->nrOfConstraints, index) : nullptr;
}
int DRGetNrOfDataBuses() { return DRNrOfDataBuses; }
DRDataBus_t* DRGetDataBus(int index) { return at(DRDataBus, DRNrOfDataBuses, index); }

DRExperiment_t* DRGetExperimentL(const char* experiment) {
  return byLabel(DRExperiment, DRNrOfExperiments, experiment);
}
int DRGetNrOfFOVsL(const char* experiment) { return DRGetNrOfFOVs(DRGetExperimentL(experiment)); }
DRFOV_t* DRGetFOVL(const char* experiment, const char* fov) {
  const DRExperiment_t* record = DRGetExperimentL(experiment);
  return record != nullptr ? byLabel(record->fov, record->nrOfFOVs, fov) : nullptr;
}
int DRGetNrOfAreasL(const char* experiment) { return DRGetNrOfAreas(DRGetExperimentL(experiment)); }
DRArea_t* DRGetAreaL(const char* experiment, const char* area) {
  const DRExperiment_t* record = DRGetExperimentL(experiment);
  return record != nullptr ? byLabel(record->area, record->nrOfAreas, area) : nullptr;
}
int DRGetNrOfModulesL(const char* experiment) { return DRGetNrOfModules(DRGetExperimentL(experiment)); }
DRModule_t* DRGetModuleL(const char* experiment, const char* module) {
  const DRExperiment_t* record = DRGetExperimentL(experiment);
  return record != nullptr ? byLabel(record->module, record->nrOfModules, module) : nullptr;
}
int DRGetNrOfModuleStatesL(const char* experiment, const char* module) {
  return DRGetNrOfModuleStates(DRGetModuleL(experiment, module));
}
DRModuleState_t* DRGetModuleStateL(const char* experiment, const char* module, const char* moduleState) {
  const DRModule_t* record = DRGetModuleL(experiment, module);
  return record != nullptr ? byLabel(record->moduleState, record->nrOfModuleStates, moduleState) : nullptr;
}
int DRGetNrOfModesL(const char* experiment) { return DRGetNrOfModes(DRGetExperimentL(experiment)); }
DRMode_t* DRGetModeL(const char* experiment, const char* mode) {
  const DRExperiment_t* record = DRGetExperimentL(experiment);
  return record != nullptr ? byLabel(record->mode, record->nrOfModes, mode) : nullptr;
}
int DRGetNrOfParametersL(const char* experiment) { return DRGetNrOfParameters(DRGetExperimentL(experiment)); }

DRParameter_s* DRGetParameterL(const char* experiment, const char* parameter, const DRAction_s* owner) {
  const DRExperiment_t* record = DRGetExperimentL(experiment);
  if (record == nullptr) return nullptr;
  DRParameter_s* found =
      firstQualifying(record->parameter, record->nrOfParameters, parameter, DRLabelKey<DRParameter_s>, owner);
  if (found != nullptr) return found;
  const DRAliasExp_t* alias = aliasRecord(record->label);
  if (alias == nullptr) return nullptr;
  return firstQualifying(alias->parameter, alias->nrOfParameters, parameter, DRAliasKey<DRParameter_s>, owner);
}

DRParameter_s* DRGetStateParameterL(const char* experiment, const char* parameter) {
  DRParameter_s* found = DRGetParameterL(experiment, parameter, nullptr);
  return found != nullptr && found->stateParameter != 0 ? found : nullptr;
}

int DRGetNrOfActionsL(const char* experiment) { return DRGetNrOfActions(DRGetExperimentL(experiment)); }
DRAction_s* DRGetActionL(const char* experiment, const char* action) {
  const DRExperiment_t* record = DRGetExperimentL(experiment);
  if (record == nullptr) return nullptr;
  DRAction_s* found = byLabel(record->action, record->nrOfActions, action);
  if (found != nullptr) return found;
  const DRAliasExp_t* alias = aliasRecord(record->label);
  if (alias == nullptr) return nullptr;
  return DRBinaryTreeSearch(alias->action, alias->nrOfActions, action, DRAliasKey<DRAction_s>, nullptr);
}

int DRGetNrOfConstraintsL(const char* experiment) { return DRGetNrOfConstraints(DRGetExperimentL(experiment)); }
DRConstraint_t* DRGetConstraintL(const char* experiment, const char* constraint) {
  const DRExperiment_t* record = DRGetExperimentL(experiment);
  return record != nullptr ? byLabel(record->constraint, record->nrOfConstraints, constraint) : nullptr;
}

DRDataBus_t* DRGetDataBusL(const char* dataBus) { return byLabel(DRDataBus, DRNrOfDataBuses, dataBus); }

int DRGetDataFlowDefIndex(const char* experiment, const char* definition) {
  const DRExperiment_t* record = DRGetExperimentL(experiment);
  if (record == nullptr) return -1;
  for (int i = 0; i < record->nrOfDataflowDefs; ++i)
    if (YRKCompareLabels(record->dataflowDef[i]->label, definition)) return i;
  return -1;
}

DRParameter_s* DRGetParameterAC(const char* experiment, DRParameterCall_t* call, const DRAction_s* owner) {
  if (call == nullptr) return nullptr;
  if (call->parameter == nullptr) call->parameter = DRGetParameterL(experiment, call->label, owner);
  return call->parameter;
}

DRAction_s* DRGetActionAC(const char* experiment, DRActionCall_t* call) {
  if (call == nullptr) return nullptr;
  if (call->action == nullptr) call->action = DRGetActionL(experiment, call->label);
  return call->action;
}

const char* DRGetEnumerationLabel(int group, int code) { return DRGetEnumLabelPriv(group, code); }

void DRGetPIDStateLabel(int state, char* destination) { DRGetPIDStateLabelPriv(state, destination); }

DRMDBVersion_t* DRGetMDBVersion() { return &DRMDBVersion; }
