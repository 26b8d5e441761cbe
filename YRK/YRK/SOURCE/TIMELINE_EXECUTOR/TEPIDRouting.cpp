#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// Where each PID's data go, and the re-routing of a PID, an experiment, a
// module or an action to another PID or data store.
//
// A re-routing that makes the experiment's routing invalid is refused: the old
// value is restored and routed again, and the result is 0 so that the caller
// reports the refusal ("... causes invalid routing"). Only when the old routing
// is invalid too is it an internal error.

namespace {

const TEDataFlowDef_t* sourceDefinition(const TEExperiment_t* experiment) {
  const int index = experiment->sourceFlow.flowDefIndex;
  return index >= 0 && index < experiment->nrOfDataFlowDefs ? experiment->dataFlowDefs[index] : nullptr;
}

// Sets an integer to a new value and routes the experiment; on failure puts the
// old value back and routes again. 1 when the new value is in force, 0 when it
// was refused (or neither routing is valid, after the internal error).
int reroute(int* field, int value, int experiment, int errorCode, TEPID_t* pid) {
  const int old = *field;
  *field = value;
  if (pid != nullptr) TEUpdatePIDFlowData(pid);
  if (TEUpdateExpFlowData(experiment) != 0) return 1;
  if (TEExecutionState == TE_STATE_STOPPED) return 0;
  *field = old;
  if (pid != nullptr) TEUpdatePIDFlowData(pid);
  if (TEUpdateExpFlowData(experiment) == 0 && TEExecutionState != TE_STATE_STOPPED) TEReportInternalError(errorCode);
  return 0;
}

}  // namespace

void TEUpdatePIDFlowData(TEPID_t* pid) {
  TEFlowData_t& data = pid->flowData;
  data = TEEmptyFlowData();
  data.kind = TE_FLOW_TO_EXPERIMENT;
  data.flowType = DR_DATAFLOW_TO_DS;
  const TEExperiment_t* owner = TEExperiment[pid->experiment];
  if (owner->sourceFlow.kind == TE_SOURCE_EXPLICIT) {
    if (owner->sourceFlow.data != nullptr) data.experiment = owner->sourceFlow.data->experiment;
  } else {
    const TEDataFlowDef_t* definition = sourceDefinition(owner);
    const int kind = definition != nullptr ? definition->description->type : 0;
    if (kind != DR_FLOW_DEF_LOCAL_TO_EXP_DS && kind != DR_FLOW_DEF_LOCAL_TO_EXP_PID &&
        kind != DR_FLOW_DEF_TO_EXP_DS && kind != DR_FLOW_DEF_TO_EXP_PID) {
      TEReportInternalError(2127);
      return;
    }
    data.experiment = TEGetExperimentID(definition->description->targetExperiment);
    if (data.experiment < 0) {
      TEReportInternalError(2128);
      return;
    }
  }
  data.dataStore = TEGetDataStoreByID(data.experiment, pid->dataStoreId);
  if (data.dataStore < 0) {
    data.kind = TE_FLOW_UNMAPPED;
    data.flowType = 0;
    return;
  }
  data.housekeeping = TEExperiment[data.experiment]->dataStores[data.dataStore]->description->kind == DR_STORE_HK;
  data.kind = data.housekeeping == 0 && owner->description->localMemory > 0.0 ? TE_FLOW_VIA_LOCAL : TE_FLOW_DIRECT;
}

int TEUpdatePIDDataStore(int pidNumber, int dataStoreId) {
  TEPID_t* pid = TEGetPID(pidNumber);
  if (pid == nullptr) return 0;
  return reroute(&pid->dataStoreId, dataStoreId, pid->experiment, 2032, pid);
}

int TEUpdateExpPID(int experiment, int pid) {
  if (experiment < 0 || experiment >= TENrOfExperiments) return 0;
  return reroute(&TEExperiment[experiment]->nominalPID, pid, experiment, 2033, nullptr);
}

int TEUpdateModulePID(int experiment, int module, int pid) {
  if (experiment < 0 || experiment >= TENrOfExperiments || module < 0 ||
      module >= TEExperiment[experiment]->nrOfModules)
    return 0;
  return reroute(&TEExperiment[experiment]->modules[module]->nominalPID, pid, experiment, 2034, nullptr);
}

int TEUpdateActionPID(int action, int pid) {
  if (action < 0 || action >= TENrOfActions) return 0;
  return reroute(&TEAction[action]->nominalPID, pid, TEAction[action]->experimentIndex, 2035, nullptr);
}

// The PID's flow data follow its new data store at once.
void TEUpdatePIDrouting(int experiment, int pidNumber, int enableState, int dataStoreId) {
  for (int p = 0; p < TENrOfPIDs; ++p) {
    TEPID_t* pid = TEPID[p];
    if (pid->experiment != experiment || pid->pid != pidNumber) continue;
    pid->enabled = enableState;
    pid->dataStoreId = dataStoreId;
    TEUpdatePIDFlowData(pid);
  }
}

void TERestoreFlowMap(TEExperiment_t* experiment) {
  int kept = 0;
  for (int m = 0; m < experiment->nrOfFlowMaps; ++m) {
    TEFlowMap_t* map = experiment->flowMaps[m];
    if (map->savedRate > 0.0) {
      map->rate = map->savedRate;
      experiment->flowMaps[kept++] = map;
    } else {
      TEFreeMemory(map);
    }
  }
  experiment->nrOfFlowMaps = kept;
  if (kept == 0) TEFreeSafeMemory(reinterpret_cast<void**>(&experiment->flowMaps));
}
