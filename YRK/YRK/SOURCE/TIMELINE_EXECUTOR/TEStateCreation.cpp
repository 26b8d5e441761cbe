#include <cstring>
#include <initializer_list>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

// Creation of the executor's records from the experiment descriptions.

namespace {

double unitsPerMegabyte(const char* unit, double fallback) {
  double value = 0.0;
  return YRKConvertValue("megabytes", unit, &value, 1.0) != 0 ? value : fallback;
}

// The description's file-generation states 2 to 7 (COMPUTE to CHECK) map to
// 1, 1, 2, 3, 4, 5; every other state to 0.
int mapGenerationState(int state) {
  static const int kMap[6] = {1, 1, 2, 3, 4, 5};
  return state >= CR_STATE_COMPUTE && state <= CR_STATE_CHECK ? kMap[state - CR_STATE_COMPUTE] : 0;
}

void setProcessingOrder(int* order) {
  static const int kWithObservations[4] = {TE_SOURCE_ENVELOPE, TE_SOURCE_BASELINE, TE_SOURCE_PROFILE,
                                           TE_SOURCE_MODELLING};
  static const int kWithout[4] = {TE_SOURCE_PROFILE, TE_SOURCE_MODELLING, TE_SOURCE_NONE, TE_SOURCE_NONE};
  std::memcpy(order, TEUseObservationProfiles != 0 ? kWithObservations : kWithout, sizeof kWithout);
}

bool createDataStores(TEExperiment_t* experiment) {
  const DRExperiment_t* description = experiment->description;
  for (int i = 0; i < description->nrOfDataStores; ++i) {
    TEDataStore_t* store = TE_NEW(TEDataStore_t);
    if (store == nullptr || !TE_APPEND(experiment->dataStores, experiment->nrOfDataStores, store)) {
      TEFreeMemory(store);
      return false;
    }
    store->description = description->dataStore[i];
    store->priority = store->description->priority;
    store->packetSize = store->description->packetSize;
    store->filesLayer = store->packetSize == -1.0 ? 1 : 0;
    store->elapsedTimeParam = -1;
    store->fileSizeParam = -1;
    store->ftsIndex = -1;
    store->firstItem = -1;
  }
  return true;
}

bool createFlowDefinitions(TEExperiment_t* experiment) {
  const DRExperiment_t* description = experiment->description;
  for (int i = 0; i < description->nrOfDataflowDefs; ++i) {
    TEDataFlowDef_t* definition = TE_NEW(TEDataFlowDef_t);
    if (definition == nullptr ||
        !TE_APPEND(experiment->dataFlowDefs, experiment->nrOfDataFlowDefs, definition)) {
      TEFreeMemory(definition);
      return false;
    }
    definition->description = description->dataflowDef[i];
    definition->target = TEEmptyFlowData();
    definition->localTarget = TEEmptyFlowData();
    definition->source = TE_SOURCE_NONE;
    definition->values[0] = definition->values[1] = TE_SOURCE_NONE;
  }
  return true;
}

// Binds every FTS of the description to the store whose data-store ID is its number.
bool createFTSRecords(TEExperiment_t* experiment) {
  const DRExperiment_t* description = experiment->description;
  experiment->ftsRepeating = TESingleShotFTS != 0 ? 0 : 1;
  for (int i = 0; i < description->nrOfFTSs; ++i) {
    const DRFTS_t* fts = description->fts[i];
    int storeIndex = -1;
    for (int s = 0; s < experiment->nrOfDataStores && storeIndex < 0; ++s) {
      const DRDataStore_t* store = experiment->dataStores[s]->description;
      if (store->hasId != 0 && store->id == fts->dataStoreId) storeIndex = s;
    }
    if (storeIndex < 0) return TEReportInternalError(2047) != 0;
    TEDataStore_t* store = experiment->dataStores[storeIndex];
    if (store->ftsIndex != -1) return TEReportInternalError(2046) != 0;
    TEFTS_t* record = TE_NEW(TEFTS_t);
    if (record == nullptr || !TE_APPEND(experiment->ftsRecords, experiment->nrOfFTSs, record)) {
      TEFreeMemory(record);
      return false;
    }
    store->ftsIndex = experiment->nrOfFTSs - 1;
    record->dataStore = storeIndex;
    record->state = fts->enable;
    record->volume = fts->dataVolume;
    record->initialVolume = fts->dataVolume;
  }
  return true;
}

bool createModules(TEExperiment_t* experiment) {
  const int count = DRGetNrOfModules(experiment->description);
  for (int i = 0; i < count; ++i) {
    DRModule_t* description = DRGetModule(experiment->description, i);
    if (description == nullptr) return TEReportInternalError(2003) != 0;
    TEModule_t* module = TE_NEW(TEModule_t);
    if (module == nullptr || !TE_APPEND(experiment->modules, experiment->nrOfModules, module)) {
      TEFreeMemory(module);
      return false;
    }
    YRKSafeStrCopy(module->label, sizeof module->label, description->label);
    module->description = description;
    module->sourceFlow = TEEmptySourceFlow();
    module->nominalFlow = TEEmptySourceFlow();
    module->auxiliaryFlow = TEEmptySourceFlow();
    module->nominalPID = module->auxiliaryPID = -1;
    module->statePID = module->stateAuxPID = -1;
    module->powerParamIndex = TE_NONE;
    module->stateAction = TE_NONE;
    module->currentFlowDefIndex = -1;
  }
  return true;
}

bool createFOVs(TEExperiment_t* experiment) {
  const int count = DRGetNrOfFOVs(experiment->description);
  for (int i = 0; i < count; ++i) {
    TEFOV_t* fov = TE_NEW(TEFOV_t);
    if (fov == nullptr || !TE_APPEND(experiment->fovs, experiment->nrOfFOVs, fov)) {
      TEFreeMemory(fov);
      return false;
    }
    fov->description = DRGetFOV(experiment->description, i);
    for (TEFOVAngle_t* angle : {&fov->pitch, &fov->yaw, &fov->roll}) angle->stateParamIndex = angle->moduleIndex = TE_NONE;
  }
  return true;
}

bool createActionLists(TEExperiment_t* experiment) {
  const int count = experiment->description->nrOfActions;
  if (count <= 0) return true;
  experiment->nonIdleActions = static_cast<int*>(TE_ALLOCATE(sizeof(int) * static_cast<size_t>(count)));
  experiment->usedActions = static_cast<int*>(TE_ALLOCATE(sizeof(int) * static_cast<size_t>(count)));
  return experiment->nonIdleActions != nullptr && experiment->usedActions != nullptr;
}

void setFileGeneration(TEExperiment_t* experiment) {
  for (int item = 0; item < 3; ++item)
    experiment->fileGenState[item] =
        mapGenerationState(CRGetFileGenState(TEFileGenOption, item, experiment->label));
  for (int item = 0; item < 2; ++item) {
    setProcessingOrder(experiment->processingOrder[item]);
    const int state = experiment->fileGenState[item];
    experiment->processingSource[item] = state == 4 || state == 5 ? TE_SOURCE_MODELLING : TE_SOURCE_NONE;
  }
  experiment->work.profileSources[0] = experiment->work.profileSources[1] = TE_SOURCE_NONE;
  experiment->work.modellingSources[0] = experiment->work.modellingSources[1] = TE_SOURCE_NONE;
  for (int d = 0; d < experiment->nrOfDataFlowDefs; ++d) {
    std::memcpy(experiment->dataFlowDefs[d]->processingOrder, experiment->processingOrder[1],
                sizeof experiment->processingOrder[1]);
    experiment->dataFlowDefs[d]->source = TE_SOURCE_NONE;
  }
}

TEExperiment_t* newExperiment(DRExperiment_t* description) {
  TEExperiment_t* experiment = TE_NEW(TEExperiment_t);
  if (experiment == nullptr) return nullptr;
  if (!TE_APPEND(TEExperiment, TENrOfExperiments, experiment)) {
    TEFreeMemory(experiment);
    return nullptr;
  }
  YRKSafeStrCopy(experiment->label, sizeof experiment->label, description->label);
  experiment->description = description;
  experiment->sourceFlow = TEEmptySourceFlow();
  experiment->nominalFlow = TEEmptySourceFlow();
  experiment->auxiliaryFlow = TEEmptySourceFlow();
  experiment->nominalPID = experiment->auxiliaryPID = -1;
  experiment->nominalFlowData = TEEmptyFlowData();
  experiment->nominalFlowDefIndex = -1;
  experiment->powerParamIndex = TE_NONE;
  experiment->profileActionIndex = TE_NONE;
  experiment->currentFlowDefIndex = -1;
  experiment->packetStore = -1;
  experiment->ftsCurrent = -1;
  experiment->ftsLast = -1;
  return experiment;
}

bool createExperiment(DRExperiment_t* description) {
  TEExperiment_t* experiment = newExperiment(description);
  return experiment != nullptr && createDataStores(experiment) && createFlowDefinitions(experiment) &&
         createFTSRecords(experiment) && createModules(experiment) && createFOVs(experiment) &&
         createActionLists(experiment) && (setFileGeneration(experiment), true);
}

DRExperiment_t* experimentInOrder(int position) {
  for (int i = 0; i < DRGetNrOfExperiments(); ++i)
    if (DRGetExperiment(i)->index == position) return DRGetExperiment(i);
  return nullptr;
}

DRDataBus_t* busInOrder(int position) {
  for (int i = 0; i < DRGetNrOfDataBuses(); ++i)
    if (DRGetDataBus(i)->index == position) return DRGetDataBus(i);
  return nullptr;
}

bool createDataBuses() {
  const int count = DRGetNrOfDataBuses();
  for (int i = 0; i < count; ++i) {
    DRDataBus_t* description = busInOrder(i);
    if (description == nullptr) return TEReportInternalError(2060) != 0;
    TEDataBus_t* bus = TE_NEW(TEDataBus_t);
    if (bus == nullptr || !TE_APPEND(TEDataBus, TENrOfDataBuses, bus)) {
      TEFreeMemory(bus);
      return false;
    }
    YRKSafeStrCopy(bus->label, sizeof bus->label, description->label);
    bus->description = description;
  }
  return true;
}

}  // namespace

TESourceFlow_t TEEmptySourceFlow() {
  TESourceFlow_t flow{};
  flow.kind = TE_SOURCE_EXPLICIT;
  flow.flowDefIndex = -1;
  return flow;
}

TEFlowData_t TEEmptyFlowData() {
  TEFlowData_t data{};
  data.experiment = data.dataStore = data.dataBus = -1;
  data.pidNumber = data.pidIndex = -1;
  return data;
}

void TECreateStates() {
  TEBitsPerMegaByte = unitsPerMegabyte("bits", 8388608.0);
  TEBytesPerMegaByte = unitsPerMegabyte("bytes", 1048576.0);
  TESingleShotFTS = CRGetYRKBooleanSetting(SINGLE_SHOT_FTS);
  const int count = DRGetNrOfExperiments();
  for (int position = 0; position < count; ++position) {
    DRExperiment_t* description = experimentInOrder(position);
    if (description == nullptr) {
      TEReportInternalError(2001);
      return;
    }
    if (!createExperiment(description)) return;
  }
  TELatencyPeriodIndex = -1;
  TEPassOngoing = 0;
  if (!createDataBuses()) return;
  TEHasActivePIDProfiles = 0;
  TETotalResources = TEResources_t{};
  TEinitReportResources(&TEReportResources);
  TEAvailablePower = TEAvailableDownlink = TETotalDataBusRate = 0.0;
}
