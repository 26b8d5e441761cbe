#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// The data volumes of the step, queued for the memory update, and the
// data-store fill snapshots of latency accounting.

namespace {

TEDataVolume_t* queueVolume(TEExperiment_t* experiment, double volume, const TEFlowData_t& flow,
                            TEDataFlowDef_t* definition) {
  TEDataVolume_t* entry = TE_NEW(TEDataVolume_t);
  if (entry == nullptr) return nullptr;
  if (!TE_APPEND(experiment->dataVolumes, experiment->nrOfDataVolumes, entry)) {
    TEFreeMemory(entry);
    return nullptr;
  }
  entry->volume = volume;
  entry->flow = flow;
  // Data volumes never travel over a data bus.
  entry->flow.viaBus = 0;
  entry->flow.dataBus = -1;
  entry->definition = definition;
  return entry;
}

}  // namespace

void TEUpdateDataValues(int kind, YRKBool_t immediate) {
  if (CRGetYRKBooleanSetting(COMPUTE_DS_LATENCY) == 0) return;
  for (int e = 0; e < TENrOfExperiments; ++e) {
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s) {
      TEDataStore_t* store = TEExperiment[e]->dataStores[s];
      const double fill = store->resources.value[TE_RES_MEMORY];
      if (kind == 0) {
        store->fillAtStepStart = fill;
      } else if (kind == 1) {
        store->fillAfterGeneration = fill;
        store->latencyPending = store->description->selective == 0 ? 1 : 0;
        store->drained = 0;
      } else if (kind == 2) {
        store->fillAfterDownlink = fill;
        TEUpdateDSLatency(store, immediate);
      }
    }
  }
}

void TEAddDataVolume(int action, const TESourceFlow_t* flowRef, double volumeBytes) {
  const TEAction_t* record = TEAction[action];
  TEExperiment_t* experiment = TEExperiment[record->experimentIndex];
  TEDataFlowDef_t* definition = nullptr;
  TEFlowData_t flow = TEEmptyFlowData();
  if (flowRef->kind == TE_SOURCE_BY_DEFINITION) {
    if (flowRef->flowDefIndex >= 0 && flowRef->flowDefIndex < experiment->nrOfDataFlowDefs) {
      definition = experiment->dataFlowDefs[flowRef->flowDefIndex];
      flow = definition->target;
    }
  } else if (flowRef->data != nullptr) {
    flow = *flowRef->data;
  }
  const bool local = experiment->description->localMemory > 0.0;
  TEFlowData_t queued = TEEmptyFlowData();
  double volume = volumeBytes;
  if (local && volumeBytes >= 0.0 && flow.housekeeping == 0) {
    queued.kind = TE_FLOW_TO_LOCAL;
  } else {
    queued = flow;
    if (queued.kind == TE_FLOW_NONE) {
      queued.kind = (queued.flowType == 0 || queued.flowType == DR_DATAFLOW_MASS_MEMORY) && local ? TE_FLOW_VIA_LOCAL
                                                                                                  : TE_FLOW_DIRECT;
    } else if (queued.kind == TE_FLOW_TO_EXPERIMENT) {
      queued.kind = queued.housekeeping == 0 && local ? TE_FLOW_VIA_LOCAL : TE_FLOW_DIRECT;
    }
    volume = std::fabs(volumeBytes);
    experiment->pendingDataVolume += volume / TEBytesPerMegaByte;
  }
  if (record->compression != 0.0 && record->compression != 1.0) {
    queued.hasFactor = 1;
    queued.factor = record->compression;
  }
  queueVolume(experiment, volume, queued, definition);
}

void TEAddFlowDataVolume(int e, const TEFlowData_t* flow, TEDataFlowDef_t* definition, YRKBool_t hasFactor,
                         double volumeBytes, double factor) {
  TEExperiment_t* experiment = TEExperiment[e];
  const char* label = definition != nullptr ? definition->description->label : nullptr;
  if (volumeBytes < 0.0) {
    if (label != nullptr) {
      TEReportConflictFormat(experiment->label, "FLOW_DV_NEGATIVE", "DATA_FLOW", 3, 0,
                             "Negative data volume %g in flow %s", volumeBytes, label);
    } else {
      TEReportConflictFormat(experiment->label, "DEF_DV_NEGATIVE", "DATA_FLOW", 3, 0,
                             "Negative data volume %g in default flow", volumeBytes);
    }
    return;
  }
  if (volumeBytes == 0.0) return;
  if (flow->kind == TE_FLOW_UNMAPPED) {
    if (label != nullptr) {
      TEReportConflictFormat(experiment->label, "FLOW_DV_UNMAPPED", "DATA_FLOW", 3, 0, "Unmapped data volume in flow %s",
                             label);
    } else {
      TEReportConflict(experiment->label, "DEF_DV_UNMAPPED", "Unmapped data volume in default flow", "DATA_FLOW", 3,
                       0);
    }
    return;
  }
  TEFlowData_t queued = *flow;
  if (hasFactor != 0) {
    queued.hasFactor = 1;
    queued.factor = factor;
  }
  queueVolume(experiment, volumeBytes, queued, definition);
}
