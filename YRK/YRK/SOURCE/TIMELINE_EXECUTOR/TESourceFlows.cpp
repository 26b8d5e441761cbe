#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// A source flow built from a description's dataflow keyword ("Dataflow",
// "Module_dataflow" or an action's dataflow).

namespace {

int busIndex(const char* label) {
  for (int b = 0; b < TENrOfDataBuses; ++b)
    if (label != nullptr && YRKCompareLabels(TEDataBus[b]->label, label) != 0) return b;
  return -1;
}

// The store of a flow: sets its index and housekeeping flag; false when unknown.
bool takeStore(TEFlowData_t* data, int experiment, const char* label) {
  data->dataStore = TEGetDataStoreByName(experiment, label);
  if (data->dataStore < 0) return false;
  data->housekeeping = TEExperiment[experiment]->dataStores[data->dataStore]->description->kind == DR_STORE_HK;
  return true;
}

// Flow types 1 to 5 (TO, FROM, TO_DS, FROM_DS, FROM_FTS). False after the internal error.
bool fillTransferFlow(TEFlowData_t* data, int flowType, const char* targetExperiment, const char* dataStore,
                      YRKBool_t viaBus, const char* dataBus, const TEExperiment_t* experiment) {
  data->flowType = flowType;
  data->kind = flowType == DR_DATAFLOW_TO || flowType == DR_DATAFLOW_TO_DS ? TE_FLOW_TO_EXPERIMENT
                                                                           : TE_FLOW_FROM_EXPERIMENT;
  data->experiment = TEGetExperimentID(targetExperiment);
  if (data->experiment < 0) return TEReportInternalError(2120) != 0;
  if (flowType == DR_DATAFLOW_TO && TEExperiment[data->experiment]->nrOfDataStores > 0) {
    if (!takeStore(data, data->experiment, experiment->label)) return TEReportInternalError(2121) != 0;
    data->flowType = DR_DATAFLOW_TO_DS;
  } else if (flowType == DR_DATAFLOW_TO_DS || flowType == DR_DATAFLOW_FROM_DS) {
    if (!takeStore(data, data->experiment, dataStore)) return TEReportInternalError(2121) != 0;
  }
  if (viaBus != 0) {
    data->dataBus = busIndex(dataBus);
    if (data->dataBus < 0) return TEReportInternalError(2122) != 0;
    data->viaBus = 1;
  }
  return true;
}

// COMPRESS_DS and RESET_DS: the store named by the target in this experiment,
// or the store named like this experiment in the target experiment.
bool fillStoreOperation(TEFlowData_t* data, const char* target, const TEExperiment_t* experiment) {
  const int self = TEGetExperimentID(experiment->label);
  if (experiment->nrOfDataStores > 0) {
    data->experiment = self;
    if (!takeStore(data, self, target)) return TEReportInternalError(2124) != 0;
    return true;
  }
  data->experiment = TEGetExperimentID(target);
  if (data->experiment < 0) return TEReportInternalError(2123) != 0;
  if (!takeStore(data, data->experiment, experiment->label)) return TEReportInternalError(2124) != 0;
  return true;
}

bool sameAsParent(const TESourceFlow_t* flow, const TESourceFlow_t* parent) {
  if (parent->kind != flow->kind) return false;
  if (flow->kind == TE_SOURCE_BY_DEFINITION) return parent->flowDefIndex == flow->flowDefIndex;
  return parent->data != nullptr && flow->data != nullptr && TECompareFlowData(parent->data, flow->data) != 0;
}

void inheritFrom(TESourceFlow_t* flow, const TESourceFlow_t* parent) {
  TEExtCleanupSourceFlow(flow);
  *flow = *parent;
  flow->ownsData = 0;
  flow->inherited = 1;
}

}  // namespace

void TESetupSourceFlow(TESourceFlow_t* flow, int flowType, const char* targetExperiment, const char* dataStore,
                       const char* flowDefinition, YRKBool_t viaBus, const char* dataBus, YRKBool_t checkerMarked,
                       const TESourceFlow_t* parent, TEExperiment_t* experiment) {
  TEExtCleanupSourceFlow(flow);
  *flow = TEEmptySourceFlow();
  if (flowType == DR_DATAFLOW_NONE && parent != nullptr) {
    inheritFrom(flow, parent);
    return;
  }
  if (flowType == DR_DATAFLOW_TO_FLOW) {
    flow->kind = TE_SOURCE_BY_DEFINITION;
    flow->flowDefIndex = TEGetDataFlowDefIndex(experiment, flowDefinition);
    if (flow->flowDefIndex < 0) {
      TEReportInternalError(2119);
      return;
    }
  } else {
    TEFlowData_t* data = TE_NEW(TEFlowData_t);
    if (data == nullptr) return;
    *data = TEEmptyFlowData();
    flow->data = data;
    flow->ownsData = 1;
    bool valid = true;
    if (checkerMarked != 0) {
      data->kind = TE_FLOW_UNMAPPED;
      data->experiment = TEGetExperimentID(targetExperiment);
      if (flowType < DR_DATAFLOW_TO || flowType > DR_DATAFLOW_FROM_FTS || data->experiment < 0)
        valid = TEReportInternalError(2134) != 0;
    } else if (flowType >= DR_DATAFLOW_TO && flowType <= DR_DATAFLOW_FROM_FTS) {
      valid = fillTransferFlow(data, flowType, targetExperiment, dataStore, viaBus, dataBus, experiment);
    } else if (flowType == DR_DATAFLOW_COMPRESS_DS || flowType == DR_DATAFLOW_RESET_DS) {
      data->kind = TE_FLOW_STORE_OPERATION;
      data->flowType = flowType;
      valid = fillStoreOperation(data, targetExperiment, experiment);
    } else if (flowType == DR_DATAFLOW_COMPRESS || flowType == DR_DATAFLOW_RESET) {
      data->kind = TE_FLOW_STORE_OPERATION;
      data->flowType = flowType;
    }
    if (!valid) return;
  }
  if (parent != nullptr && sameAsParent(flow, parent)) inheritFrom(flow, parent);
}
