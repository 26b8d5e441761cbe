#include <cstdlib>
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateValues.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The initial value of every record created from the descriptions: data flows
// and PIDs, housekeeping events, default modes and module states, sub-modules,
// repeat actions, fields of view, the PID table and the routing of every flow.

namespace {

const int kNrOfPriorities = 99;

bool anyHousekeepingStore() {
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s)
      if (TEExperiment[e]->dataStores[s]->description->kind == DR_STORE_HK) return true;
  return false;
}

bool initialiseFlowsAndData(TEExperiment_t* experiment) {
  DRExperiment_t* description = experiment->description;
  TESetupSourceFlow(&experiment->sourceFlow, description->dataflow, description->dataflowTarget,
                    description->dataflowStore, description->dataflowTargetFlow, description->hasDataBus,
                    description->dataBus, description->dataflowSpare, nullptr, experiment);
  if (TEExecutionState == TE_STATE_STOPPED) return false;
  experiment->nominalPID = description->dataflowPID;
  experiment->auxiliaryPID = description->dataflowAuxPID;
  TEExtCleanupSourceFlow(&experiment->nominalFlow);
  TEExtCleanupSourceFlow(&experiment->auxiliaryFlow);
  experiment->nominalFlow = TEEmptySourceFlow();
  experiment->auxiliaryFlow = TEEmptySourceFlow();
  TEInitialiseDefaultFlow(&experiment->defaultUpload, TE_TRACE_EXP_DEFAULT_UPLOAD);
  TEInitialiseDefaultFlow(&experiment->defaultDownload, TE_TRACE_EXP_DEFAULT_DOWNLOAD);
  TEHousekeeping_t& housekeeping = experiment->housekeeping;
  if (description->hasHkDataVolume != 0 && description->hkDataVolume > 0.0) {
    if (!TELookUpEventState(description->hkDataStore, &housekeeping.startItem, &housekeeping.startState, 2081) ||
        !TELookUpEventState(description->hkSecondStore, &housekeeping.endItem, &housekeeping.endState, 2030))
      return false;
    housekeeping.enabled = 1;
  }
  experiment->hasVirtualChannels = description->nrOfVirtualChannels > 0 ? 1 : 0;
  if ((description->hasHkDataVolume != 0 && description->hkDataVolume > 0.0) || description->tmFrameOverhead > 0.0 ||
      experiment->hasVirtualChannels != 0 || anyHousekeepingStore()) {
    experiment->dataAccounting = 1;
    experiment->dataAccumulator = 0.0;
  }
  experiment->lastServed = static_cast<int*>(TE_ALLOCATE(sizeof(int) * kNrOfPriorities));
  if (experiment->lastServed == nullptr) return false;
  for (int p = 0; p < kNrOfPriorities; ++p) experiment->lastServed[p] = -1;
  return TEResolveConstraints(experiment->label, description->globalConstraint, description->nrOfGlobalConstraints,
                              experiment->constraints, experiment->nrOfConstraints, 2002);
}

bool contributes(const DRModule_t* module) {
  if (module->nrOfSubModules > 0) return true;
  for (int s = 0; s < module->nrOfModuleStates; ++s) {
    const DRModuleState_t* state = module->moduleState[s];
    if (state->power[0] != 0.0 || state->power[1] != 0.0 || state->power[2] != 0.0 ||
        state->powerParameter[0] != '\0' || state->nrOfDataRates > 0)
      return true;
  }
  return false;
}

bool initialiseModules(TEExperiment_t* experiment) {
  for (int m = 0; m < experiment->nrOfModules; ++m) {
    TEModule_t* module = experiment->modules[m];
    DRModule_t* description = module->description;
    TESetupSourceFlow(&module->sourceFlow, description->dataflowType, description->dataflowTarget,
                      description->dataflowStore, description->dataflowTargetFlow, description->hasDataBus,
                      description->dataBus, description->dataflowSpare, &experiment->sourceFlow, experiment);
    if (TEExecutionState == TE_STATE_STOPPED) return false;
    module->nominalPID = description->pid;
    module->auxiliaryPID = description->auxPid;
    module->statePID = module->stateAuxPID = -1;
    TEInitialiseDefaultFlow(&module->defaultUpload, TE_TRACE_MODULE_DEFAULT_UPLOAD);
    TEInitialiseDefaultFlow(&module->defaultDownload, TE_TRACE_MODULE_DEFAULT_DOWNLOAD);
    const int nrOfStates = DRGetNrOfModuleStates(description);
    if (nrOfStates > 0) {
      // No description record marks a state as unsuitable: the first is the default.
      if (TEUpdateModuleStateResources(experiment, module, DRGetModuleState(description, 0), 0, 0) == 0) return false;
    } else {
      module->noModuleStates = 1;
      module->stateHasRates = module->stateDownlinkRate = 0;
      module->stateAcquisitionRate = module->stateDumpRate = 0;
    }
    module->contributes = contributes(description) ? 1 : 0;
  }
  return true;
}

bool initialiseDefaultMode(TEExperiment_t* experiment) {
  if (DRGetNrOfModes(experiment->description) <= 0) {
    experiment->noModes = 1;
    experiment->modeHasRates = experiment->modeDownlinkRate = 0;
    experiment->modeAcquisitionRate = experiment->modeDumpRate = 0;
    return true;
  }
  // No description record marks a mode as unsuitable: the first is the default.
  DRMode_t* mode = DRGetMode(experiment->description, 0);
  if (!TESetModeRecord(experiment, mode)) return false;
  experiment->clockState = mode->internalClock;
  if (!TEResolveConstraints(experiment->label, mode->constraint, mode->nrOfConstraints, experiment->modeConstraints,
                            experiment->nrOfModeConstraints, 2006))
    return false;
  if (CRDetailLevel != 0 && experiment->description->moduleStatesStyle == 1) TEApplyModeStates(experiment, mode, 0);
  return TEExecutionState != TE_STATE_STOPPED;
}

bool resolveSubModules(TEExperiment_t* experiment, TEModule_t* module) {
  const DRModule_t* description = module->description;
  for (int s = 0; s < description->nrOfSubModules; ++s) {
    const int index = TEGetModuleID(experiment->label, description->subModule[s]);
    if (index < 0) return TEReportInternalError(2005) != 0;
    if (!TE_APPEND(module->subModules, module->nrOfSubModules, index)) return false;
  }
  return true;
}

bool initialiseModuleLinks(TEExperiment_t* experiment) {
  for (int m = 0; m < experiment->nrOfModules; ++m) {
    TEModule_t* module = experiment->modules[m];
    if (!resolveSubModules(experiment, module)) return false;
    if (module->noModuleStates != 0) continue;
    if (!TEResolveConstraints(experiment->label, module->state->constraint, module->state->nrOfConstraints,
                              module->stateConstraints, module->nrOfStateConstraints, 2009))
      return false;
    TEStartRepeatAction(module, experiment->label);
    if (TEExecutionState == TE_STATE_STOPPED) return false;
  }
  return true;
}

void applyConditionalMode(TEExperiment_t* experiment, DRMode_t* mode, void*) {
  experiment->modeFromStates = TE_CHANGE_BY_STATE;
  if (TESetModeRecord(experiment, mode)) experiment->clockState = mode->internalClock;
}

void initialiseExperimentRates(TEExperiment_t* experiment) {
  const TERateResources_t rates = TEGetRateResources(experiment->description);
  experiment->expDownlinkRate = rates.downlink;
  experiment->expAcquisitionRate = rates.acquisition;
  experiment->expDumpRate = rates.dump;
  experiment->expHasRates = rates.downlink != 0 || rates.acquisition != 0 || rates.dump != 0 ? 1 : 0;
  if (experiment->expHasRates != 0) experiment->hasRates = 1;
}

bool resolveFactorParameter(TEExperiment_t* experiment, const char* label, int* index, int code) {
  *index = TE_NONE;
  if (label[0] == '\0') return true;
  *index = TEGetStateParamID(experiment->label, label);
  if (*index < 0) return TEReportInternalError(code) != 0;
  return true;
}

bool initialiseExperiment(TEExperiment_t* experiment) {
  if (!initialiseFlowsAndData(experiment) || !initialiseModules(experiment) || !initialiseDefaultMode(experiment) ||
      !initialiseModuleLinks(experiment))
    return false;
  if (experiment->description->moduleStatesStyle == 2) TEForEachHoldingMode(experiment, applyConditionalMode, nullptr);
  if (TEExecutionState == TE_STATE_STOPPED) return false;
  initialiseExperimentRates(experiment);
  if (!TEInitialiseFOVs(experiment)) return false;
  DRExperiment_t* description = experiment->description;
  return resolveFactorParameter(experiment, description->powerFactorParameter, &description->powerFactorSpare, 2150) &&
         resolveFactorParameter(experiment, description->dataRateFactorParameter, &description->dataRateFactorSpare,
                                2151);
}

bool relevantForResources(const char* experimentLabel, const DRAction_s* action) {
  if (action->powerIncrease[0] != 0.0 || action->powerIncrease[1] != 0.0 || action->powerIncrease[2] != 0.0 ||
      action->nrOfDataRateIncreases > 0 || action->nrOfRunActions > 0)
    return true;
  for (int p = 0; p < action->nrOfParameters; ++p) {
    const DRParameter_s* parameter = DRGetParameterAC(experimentLabel, action->parameter[p], action);
    if (parameter != nullptr && parameter->resource >= 9 && parameter->resource <= 16) return true;
  }
  return false;
}

bool initialiseAction(TEAction_t* action) {
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  const DRAction_s* description = action->definition;
  TESetupSourceFlow(&action->sourceFlow, description->dataflowType, description->dataflowTarget,
                    description->dataflowStore, description->dataflowTargetFlow, description->hasDataBus,
                    description->dataBus, description->dataflowSpare, &experiment->sourceFlow, experiment);
  if (TEExecutionState == TE_STATE_STOPPED) return false;
  action->nominalPID = description->pid;
  TEInitialiseDefaultFlow(&action->defaultUpload, TE_TRACE_ACTION_DEFAULT_UPLOAD);
  TEInitialiseDefaultFlow(&action->defaultDownload, TE_TRACE_ACTION_DEFAULT_DOWNLOAD);
  TEFreeFlowValues(action->dataRateValues, action->nrOfDataRateValues);
  TEFreeFlowValues(action->dataVolumeValues, action->nrOfDataVolumeValues);
  for (int r = 0; r < description->nrOfDataRateIncreases; ++r) {
    TEFlowValue_t* value = TEAddFlowValue(action->dataRateValues, action->nrOfDataRateValues,
                                          description->dataRateIncrease[r], TE_TRACE_ACTION_RATE);
    if (value == nullptr) return false;
    value->actionName = action->actionName;
  }
  for (int v = 0; v < description->nrOfDataVolumes; ++v) {
    TEFlowValue_t* value = TEAddFlowValue(action->dataVolumeValues, action->nrOfDataVolumeValues,
                                          description->dataVolume[v], TE_TRACE_ACTION_VOLUME);
    if (value == nullptr) return false;
    value->actionName = action->actionName;
  }
  action->resourceRelevant = relevantForResources(action->experimentName, description) ? 1 : 0;
  return true;
}

TEPID_t* newPID(const DRPID_t* description, int experiment) {
  TEPID_t* pid = TE_NEW(TEPID_t);
  if (pid == nullptr) return nullptr;
  if (!TE_APPEND(TEPID, TENrOfPIDs, pid)) {
    TEFreeMemory(pid);
    return nullptr;
  }
  pid->pid = description->pid;
  pid->experiment = experiment;
  pid->enabled = description->enable;
  pid->dataStoreId = description->dataStoreId;
  TEUpdatePIDFlowData(pid);
  std::memcpy(pid->processingOrder, TEExperiment[experiment]->processingOrder[1], sizeof pid->processingOrder);
  pid->source = TE_SOURCE_NONE;
  pid->values[0] = pid->values[1] = TE_SOURCE_NONE;
  return pid;
}

bool buildPIDTable() {
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const DRExperiment_t* description = TEExperiment[e]->description;
    for (int p = 0; p < description->nrOfPIDs; ++p) {
      // Unsorted while it is built: a linear search.
      for (int known = 0; known < TENrOfPIDs; ++known)
        if (TEPID[known]->pid == description->pid[p]->pid)
          return TEReportInternalError(TEPID[known]->experiment != e ? 2068 : 2069) != 0;
      if (newPID(description->pid[p], e) == nullptr || TEExecutionState == TE_STATE_STOPPED) return false;
    }
  }
  if (TENrOfPIDs > 1) std::qsort(TEPID, static_cast<size_t>(TENrOfPIDs), sizeof(TEPID_t*), TEPIDCompareFunction);
  return true;
}

}  // namespace

void TEInitialiseStates() {
  for (int e = 0; e < TENrOfExperiments; ++e)
    if (!initialiseExperiment(TEExperiment[e])) return;
  TEInitialFOVStatesComputed = 0;
  TEInitialResourcesComputed = 0;
  TEPreviousPowerOverdraw = 0;
  for (int a = 0; a < TENrOfActions; ++a)
    if (!initialiseAction(TEAction[a])) return;
  if (!buildPIDTable()) return;
  for (int e = 0; e < TENrOfExperiments; ++e) {
    if (TEUpdateExpFlowData(e) == 0) {
      TEReportInternalError(2031);
      return;
    }
    if (TEExperiment[e]->noModes == 0 && TEExperiment[e]->mode != nullptr) TESetPIDEnableFlags(TEExperiment[e]->mode);
  }
  if (yrkng_PowerModel_init != nullptr) yrkng_PowerModel_init();
  TEPreviousPowerFromBattOverdraw = 0;
  TEPreviousBattDodSoftLimit = 0;
  TEPreviousBattDodHardLimit = 0;
  const double level = CRPowerModelParamerList[CR_PM_BATTERY_PW_OVERDRAW_CONFLICT_LEVEL];
  TEPPowerFromBattOverdrawConflictSeverity = level > -1.0 ? static_cast<int>(level) : 3;
  TEPassOngoing = 0;
}

// The module states an unconditional mode lists are set by it. Items whose
// state or module is unknown are reported and passed over.
void TEApplyModeStates(TEExperiment_t* experiment, const DRMode_t* mode, YRKBool_t markRatesChanged) {
  for (int i = 0; i < mode->nrOfModuleStates; ++i) {
    const DRModeModuleState_t* item = mode->moduleState[i];
    DRModuleState_t* state = DRGetModuleStateL(experiment->label, item->module, item->moduleState);
    if (state == nullptr) {
      TEReportInternalError(2007);
      continue;
    }
    const int m = TEGetModuleID(experiment->label, item->module);
    if (m < 0) {
      TEReportInternalError(2008);
      continue;
    }
    experiment->modules[m]->stateSetByMode = 1;
    TEUpdateModuleStateResources(experiment, experiment->modules[m], state, markRatesChanged, 1);
  }
}

bool TELookUpEventState(const char* label, struct EHStateItem_s** item, int* state, int code) {
  int found = 0;
  *item = EventHandlerGetEventState(label, nullptr, nullptr, &found);
  *state = found;
  if (*item == nullptr && EHExecutionState != EH_STATE_UNDEFINED) return TEReportInternalError(code) != 0;
  return true;
}
