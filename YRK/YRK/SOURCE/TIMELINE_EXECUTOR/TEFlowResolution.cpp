#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// The resolution of one source flow: a PID-routed copy of a parent flow
// (nominal and auxiliary flows), and the flow of a data-rate or data-volume
// value by the value's flow kind.
//
// A resolved flow that equals a reference shares the reference's data (it owns
// none): `toOwnerDefault` marks a flow that is its owner's default flow,
// `inherited` one that is the experiment's default flow.

namespace {

// Two routes are the same destination: the same definition (and target), or
// equal explicit flow data.
bool sameRoute(const TESourceFlow_t* a, const TESourceFlow_t* b) {
  if (a->kind != b->kind) return false;
  if (a->kind == TE_SOURCE_BY_DEFINITION) return a->flowDefIndex == b->flowDefIndex && a->secondTarget == b->secondTarget;
  return a->data != nullptr && b->data != nullptr && TECompareFlowData(a->data, b->data) != 0;
}

// Makes `flow` share the data of `source`.
void share(TESourceFlow_t* flow, const TESourceFlow_t* source) {
  TEExtCleanupSourceFlow(flow);
  *flow = *source;
  flow->ownsData = 0;
}

// The flow data a route leads to: its explicit data, or the target of the
// definition it refers to; null when there is none.
const TEFlowData_t* routeData(const TESourceFlow_t* flow, const TEExperiment_t* experiment) {
  if (flow->kind == TE_SOURCE_EXPLICIT) return flow->data;
  if (flow->flowDefIndex < 0 || flow->flowDefIndex >= experiment->nrOfDataFlowDefs) return nullptr;
  const TEDataFlowDef_t* definition = experiment->dataFlowDefs[flow->flowDefIndex];
  return flow->secondTarget != 0 && definition->local != 0 ? &definition->localTarget : &definition->target;
}

// Gives the flow its own copy of the data it leads to, as explicit data.
bool ownCopy(TESourceFlow_t* flow, const TEExperiment_t* experiment) {
  const TEFlowData_t* source = routeData(flow, experiment);
  TEFlowData_t* data = TE_NEW(TEFlowData_t);
  if (data == nullptr) return false;
  *data = source != nullptr ? *source : TEEmptyFlowData();
  flow->kind = TE_SOURCE_EXPLICIT;
  flow->flowDefIndex = -1;
  flow->secondTarget = 0;
  flow->data = data;
  flow->ownsData = 1;
  return true;
}

// Routes the flow's own data through the PID; false when the data cannot be
// routed, or the PID or its store in the flow's experiment does not exist.
bool routeThroughPID(TESourceFlow_t* flow, int pidNumber) {
  TEFlowData_t* data = flow->data;
  if (data->kind == TE_FLOW_NONE || data->kind == TE_FLOW_FROM_EXPERIMENT || data->kind == TE_FLOW_STORE_OPERATION ||
      data->kind == TE_FLOW_TO_LOCAL)
    return false;
  if (data->kind == TE_FLOW_UNMAPPED) {
    data->kind = TE_FLOW_TO_EXPERIMENT;
    data->flowType = DR_DATAFLOW_TO_DS;
  }
  data->pidNumber = pidNumber;
  data->pidIndex = TEGetPIDIndex(pidNumber);
  if (data->pidIndex < 0) return false;
  data->dataStore = TEGetDataStoreByID(data->experiment, TEPID[data->pidIndex]->dataStoreId);
  if (data->dataStore < 0) return false;
  data->housekeeping = TEExperiment[data->experiment]->dataStores[data->dataStore]->description->kind == DR_STORE_HK;
  return true;
}

}  // namespace

int TECompareFlowData(const TEFlowData_t* first, const TEFlowData_t* second) {
  if (first->kind != second->kind) return 0;
  if (first->kind == TE_FLOW_UNMAPPED) return 1;
  if (first->kind != TE_FLOW_TO_LOCAL &&
      (first->flowType != second->flowType || first->experiment != second->experiment ||
       first->dataStore != second->dataStore || first->housekeeping != second->housekeeping ||
       first->viaBus != second->viaBus || first->dataBus != second->dataBus || first->pidNumber != second->pidNumber))
    return 0;
  if (first->hasFactor != second->hasFactor) return 0;
  return first->hasFactor == 0 || first->factor == second->factor ? 1 : 0;
}

int TESetNomAuxSourceFlow(TESourceFlow_t* flow, const TESourceFlow_t* parent, int pidNumber,
                          const TESourceFlow_t* firstReference, const TESourceFlow_t* secondReference,
                          TEExperiment_t* experiment) {
  share(flow, parent);
  if (pidNumber >= 0) {
    if (!ownCopy(flow, experiment)) return 0;
    if (!routeThroughPID(flow, pidNumber)) return 0;
  }
  if (firstReference == nullptr) {
    flow->toOwnerDefault = 1;
  } else if (sameRoute(flow, firstReference)) {
    share(flow, firstReference);
    flow->toOwnerDefault = 1;
  } else {
    flow->toOwnerDefault = 0;
  }
  if (secondReference == nullptr) {
    flow->inherited = 1;
  } else if (!sameRoute(flow, secondReference)) {
    flow->inherited = 0;
  } else if (flow->toOwnerDefault == 0 || firstReference == nullptr) {
    share(flow, secondReference);
    flow->toOwnerDefault = 0;
    flow->inherited = 1;
  } else {
    flow->inherited = 1;
  }
  return 1;
}

int TESetValueSourceFlow(TESourceFlow_t* flow, const TESourceFlow_t* parent, const TESourceFlow_t* auxiliary,
                         const DRFlowValue_t* valueDefinition, const TESourceFlow_t* reference,
                         TEExperiment_t* experiment) {
  TEExtCleanupSourceFlow(flow);
  *flow = TEEmptySourceFlow();
  switch (valueDefinition->flowType) {
    case DR_FLOW_VALUE_TO_FLOW:
    case DR_FLOW_VALUE_LOCAL_TO_FLOW:
      flow->kind = TE_SOURCE_BY_DEFINITION;
      flow->flowDefIndex = TEGetDataFlowDefIndex(experiment, valueDefinition->targetFlow);
      if (flow->flowDefIndex < 0) return TEReportInternalError(2126);
      if (valueDefinition->flowType == DR_FLOW_VALUE_LOCAL_TO_FLOW)
        flow->secondTarget = experiment->dataFlowDefs[flow->flowDefIndex]->local;
      break;
    case DR_FLOW_VALUE_DEFAULT:
      share(flow, parent);
      break;
    case DR_FLOW_VALUE_AUXILIARY:
      if (auxiliary == nullptr) return TEReportInternalError(2130);
      share(flow, auxiliary);
      break;
    case DR_FLOW_VALUE_TO_PID:
    case DR_FLOW_VALUE_LOCAL_TO_PID:
      share(flow, parent);
      if (!ownCopy(flow, experiment) || !routeThroughPID(flow, valueDefinition->targetPID)) return 0;
      flow->data->kind = valueDefinition->flowType == DR_FLOW_VALUE_LOCAL_TO_PID ? TE_FLOW_VIA_LOCAL : TE_FLOW_DIRECT;
      flow->data->flowType = DR_DATAFLOW_TO_DS;
      break;
    case DR_FLOW_VALUE_TO_LOCAL: {
      TEFlowData_t* data = TE_NEW(TEFlowData_t);
      if (data == nullptr) return 0;
      *data = TEEmptyFlowData();
      data->kind = TE_FLOW_TO_LOCAL;
      flow->data = data;
      flow->ownsData = 1;
      break;
    }
    default:
      return TEReportInternalError(2125);
  }
  if (sameRoute(flow, parent)) {
    share(flow, parent);
    flow->toOwnerDefault = 1;
  } else if (reference != nullptr && reference->toOwnerDefault == 0 && sameRoute(flow, reference)) {
    share(flow, reference);
    flow->toOwnerDefault = 0;
  }
  return 1;
}
