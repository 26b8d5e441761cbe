#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The routing of every flow of an experiment (its flow definitions, nominal and
// auxiliary flows, mode, module, module-state and action values), the flow of
// each PID, and the re-routings that actions and the timeline ask for.

namespace {

// Reports an internal error; -1, the failure of the look-ups below.
int failWith(int code) {
  TEReportInternalError(code);
  return -1;
}

bool namesOtherExperiment(int kind) {
  return kind == DR_FLOW_DEF_LOCAL_TO_EXP_DS || kind == DR_FLOW_DEF_LOCAL_TO_EXP_PID ||
         kind == DR_FLOW_DEF_TO_EXP_DS || kind == DR_FLOW_DEF_TO_EXP_PID;
}

bool namesStore(int kind) {
  return kind == DR_FLOW_DEF_LOCAL_TO_DS || kind == DR_FLOW_DEF_LOCAL_TO_EXP_DS || kind == DR_FLOW_DEF_TO_DS ||
         kind == DR_FLOW_DEF_TO_EXP_DS;
}

// The experiment that definitions without an experiment of their own send to:
// the one of the experiment's explicit source flow, or the one its source
// definition names. -1 after reporting the internal error.
int ownTarget(const TEExperiment_t* experiment) {
  const TESourceFlow_t& source = experiment->sourceFlow;
  if (source.kind == TE_SOURCE_EXPLICIT) {
    if (source.data == nullptr || source.data->experiment < 0) return failWith(2116);
    return source.data->experiment;
  }
  if (source.flowDefIndex < 0 || source.flowDefIndex >= experiment->nrOfDataFlowDefs)
    return failWith(2115);
  const DRDataFlowDef_t* named = experiment->dataFlowDefs[source.flowDefIndex]->description;
  if (!namesOtherExperiment(named->type)) return failWith(2115);
  const int target = TEGetExperimentID(named->targetExperiment);
  return target >= 0 ? target : failWith(2116);
}

// 1 routed, 0 the PID or its store is missing, -1 after an internal error.
int routeDefinition(TEExperiment_t* experiment, TEDataFlowDef_t* definition) {
  const DRDataFlowDef_t* description = definition->description;
  TEFlowData_t& target = definition->target;
  target = TEEmptyFlowData();
  definition->local = 0;
  definition->localTarget = TEEmptyFlowData();
  const int kind = description->type;
  if (kind == 0) return failWith(2114);
  if (kind == DR_FLOW_DEF_TO_LOCAL) {
    target.kind = TE_FLOW_TO_LOCAL;
    return 1;
  }
  target.kind = kind <= DR_FLOW_DEF_LOCAL_TO_EXP_PID ? TE_FLOW_VIA_LOCAL : TE_FLOW_DIRECT;
  target.flowType = DR_DATAFLOW_TO_DS;
  if (namesOtherExperiment(kind)) {
    target.experiment = TEGetExperimentID(description->targetExperiment);
    if (target.experiment < 0) return failWith(2116);
  } else {
    target.experiment = ownTarget(experiment);
    if (target.experiment < 0) return -1;
  }
  if (namesStore(kind)) {
    target.dataStore = TEGetDataStoreByName(target.experiment, description->targetStore);
    if (target.dataStore < 0) return failWith(2117);
  } else {
    const TEPID_t* pid = TEGetPID(description->targetPID);
    if (pid == nullptr) return 0;
    target.dataStore = TEGetDataStoreByID(target.experiment, pid->dataStoreId);
    if (target.dataStore < 0) return 0;
    target.pidNumber = description->targetPID;
    target.pidIndex = TEGetPIDIndex(description->targetPID);
  }
  target.housekeeping =
      TEExperiment[target.experiment]->dataStores[target.dataStore]->description->kind == DR_STORE_HK ? 1 : 0;
  if (description->hasDataBus != 0) {
    target.dataBus = -1;
    for (int b = 0; b < TENrOfDataBuses && target.dataBus < 0; ++b)
      if (YRKCompareLabels(TEDataBus[b]->label, description->dataBus) != 0) target.dataBus = b;
    if (target.dataBus < 0) return failWith(2118);
    target.viaBus = 1;
  }
  if (target.kind == TE_FLOW_DIRECT && target.housekeeping == 0 && experiment->description->localMemory > 0.0) {
    definition->localTarget = target;
    definition->localTarget.kind = TE_FLOW_VIA_LOCAL;
    definition->local = 1;
  }
  return 1;
}

void shareFlow(TESourceFlow_t* flow, const TESourceFlow_t* source) {
  TEExtCleanupSourceFlow(flow);
  *flow = *source;
  flow->ownsData = 0;
}

// A flow whose routing failed: unmapped, with no experiment.
bool setUnmapped(TESourceFlow_t* flow) {
  TEExtCleanupSourceFlow(flow);
  *flow = TEEmptySourceFlow();
  TEFlowData_t* data = TE_NEW(TEFlowData_t);
  if (data == nullptr) return false;
  *data = TEEmptyFlowData();
  data->kind = TE_FLOW_UNMAPPED;
  flow->data = data;
  flow->ownsData = 1;
  return true;
}

void resolveNominalFlowData(TEExperiment_t* experiment) {
  const TESourceFlow_t& nominal = experiment->nominalFlow;
  experiment->nominalFlowData = TEEmptyFlowData();
  if (nominal.kind == TE_SOURCE_BY_DEFINITION) {
    experiment->nominalFlowDefIndex = nominal.flowDefIndex;
    const TEDataFlowDef_t* definition = nominal.flowDefIndex >= 0 && nominal.flowDefIndex < experiment->nrOfDataFlowDefs
                                            ? experiment->dataFlowDefs[nominal.flowDefIndex]
                                            : nullptr;
    experiment->defaultToHousekeeping = definition != nullptr ? definition->target.housekeeping : 0;
    return;
  }
  experiment->nominalFlowDefIndex = -1;
  if (nominal.data == nullptr) {
    experiment->defaultToHousekeeping = 0;
    return;
  }
  TEFlowData_t& data = experiment->nominalFlowData;
  data = *nominal.data;
  const bool local = experiment->description->localMemory > 0.0;
  if ((data.kind == TE_FLOW_NONE && (data.flowType == 0 || data.flowType == DR_DATAFLOW_MASS_MEMORY)) ||
      (data.kind == TE_FLOW_TO_EXPERIMENT && data.housekeeping == 0))
    data.kind = local ? TE_FLOW_VIA_LOCAL : TE_FLOW_DIRECT;
  experiment->defaultToHousekeeping = data.housekeeping;
}

// The nominal and auxiliary flows of a module or action: a copy of the
// experiment's when it has no PID and inherits its source flow, else routed
// through its PID. False when a routing failed.
bool routeOwnerFlows(TEExperiment_t* experiment, const TESourceFlow_t* source, int nominalPID, int auxiliaryPID,
                     TESourceFlow_t* nominal, TESourceFlow_t* auxiliary) {
  bool routed = true;
  if (nominalPID < 0 && source->inherited != 0) {
    shareFlow(nominal, &experiment->nominalFlow);
  } else {
    routed = TESetNomAuxSourceFlow(nominal, source, nominalPID, &experiment->nominalFlow, &experiment->nominalFlow,
                                   experiment) != 0;
  }
  if (auxiliary == nullptr) return routed;
  if (auxiliaryPID < 0 && source->inherited != 0) {
    shareFlow(auxiliary, &experiment->auxiliaryFlow);
    return routed;
  }
  return TESetNomAuxSourceFlow(auxiliary, source, auxiliaryPID >= 0 ? auxiliaryPID : nominalPID,
                               &experiment->auxiliaryFlow, &experiment->auxiliaryFlow, experiment) != 0 &&
         routed;
}

bool routeValues(TEExperiment_t* experiment, TEFlowValue_t** values, int count, const TESourceFlow_t* nominal,
                 const TESourceFlow_t* auxiliary, bool unmapOnFailure) {
  for (int v = 0; v < count; ++v) {
    if (TESetValueSourceFlow(&values[v]->target, nominal, auxiliary, values[v]->definition, &experiment->nominalFlow,
                             experiment) != 0)
      continue;
    if (TEExecutionState == TE_STATE_STOPPED || !unmapOnFailure || !setUnmapped(&values[v]->target)) return false;
  }
  return true;
}

void setDefaultFlows(TEDefaultFlow_t* upload, TEDefaultFlow_t* download, const TESourceFlow_t* nominal) {
  shareFlow(&upload->value.target, nominal);
  shareFlow(&download->value.target, nominal);
}

bool routeModules(TEExperiment_t* experiment) {
  for (int m = 0; m < experiment->nrOfModules; ++m) {
    TEModule_t* module = experiment->modules[m];
    const int nominalPID = module->statePID >= 0 ? module->statePID : module->nominalPID;
    const int auxiliaryPID = module->stateAuxPID >= 0 ? module->stateAuxPID : module->auxiliaryPID;
    if (!routeOwnerFlows(experiment, &module->sourceFlow, nominalPID, auxiliaryPID, &module->nominalFlow,
                         &module->auxiliaryFlow)) {
      if (TEExecutionState == TE_STATE_STOPPED) return false;
      if (!setUnmapped(&module->nominalFlow) || !setUnmapped(&module->auxiliaryFlow)) return false;
    }
    setDefaultFlows(&module->defaultUpload, &module->defaultDownload, &module->nominalFlow);
    if (!routeValues(experiment, module->stateRates, module->nrOfStateRates, &module->nominalFlow,
                     &module->auxiliaryFlow, true))
      return false;
  }
  return true;
}

bool routeActions(int e) {
  TEExperiment_t* experiment = TEExperiment[e];
  for (int a = 0; a < TENrOfActions; ++a) {
    TEAction_t* action = TEAction[a];
    if (action->experimentIndex != e) continue;
    if (!routeOwnerFlows(experiment, &action->sourceFlow, action->nominalPID, -1, &action->nominalFlow, nullptr))
      return false;
    setDefaultFlows(&action->defaultUpload, &action->defaultDownload, &action->nominalFlow);
    if (!routeValues(experiment, action->dataRateValues, action->nrOfDataRateValues, &action->nominalFlow,
                     &experiment->auxiliaryFlow, false) ||
        !routeValues(experiment, action->dataVolumeValues, action->nrOfDataVolumeValues, &action->nominalFlow,
                     &experiment->auxiliaryFlow, false))
      return false;
  }
  return true;
}

}  // namespace

int TEUpdateExpFlowData(int e) {
  if (e < 0 || e >= TENrOfExperiments) return 0;
  TEExperiment_t* experiment = TEExperiment[e];
  for (int d = 0; d < experiment->nrOfDataFlowDefs; ++d)
    if (routeDefinition(experiment, experiment->dataFlowDefs[d]) <= 0) return 0;
  if (TESetNomAuxSourceFlow(&experiment->nominalFlow, &experiment->sourceFlow, experiment->nominalPID, nullptr,
                            nullptr, experiment) == 0)
    return 0;
  const int auxiliaryPID = experiment->auxiliaryPID >= 0 ? experiment->auxiliaryPID : experiment->nominalPID;
  if (TESetNomAuxSourceFlow(&experiment->auxiliaryFlow, &experiment->sourceFlow, auxiliaryPID,
                            &experiment->nominalFlow, nullptr, experiment) == 0)
    return 0;
  setDefaultFlows(&experiment->defaultUpload, &experiment->defaultDownload, &experiment->nominalFlow);
  resolveNominalFlowData(experiment);
  if (!routeValues(experiment, experiment->modeRates, experiment->nrOfModeRates, &experiment->nominalFlow,
                   &experiment->auxiliaryFlow, false) ||
      !routeValues(experiment, experiment->modeEquivRates, experiment->nrOfModeEquivRates, &experiment->nominalFlow,
                   &experiment->auxiliaryFlow, false) ||
      !routeModules(experiment) || !routeActions(e))
    return 0;
  experiment->changes.resourcesChanged = 1;
  return 1;
}
