// The checks of initial memories and data stores against the descriptions,
// and whether a module's data rate may be negative.
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCrossCheckCommon.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

DRDataStore_t* findStore(const DRExperiment_t* experiment, const char* dataStore) {
  for (int i = 0; i < experiment->nrOfDataStores; ++i)
    if (YRKCompareLabels(experiment->dataStore[i]->label, dataStore)) return experiment->dataStore[i];
  return nullptr;
}

// A fill value from 0 to the capacity and an accumulated value not below 0.
bool valuesFit(double fill, double capacity, double accumulated) {
  if (fill < 0) {
    IR_ERROR("Local memory value %g is negative", fill);
    return false;
  }
  if (fill > capacity) {
    IR_ERROR("Local memory value %g exceeds maximum", fill);
    return false;
  }
  if (accumulated < 0) {
    IR_ERROR("Accumulated data value %g is negative", accumulated);
    return false;
  }
  return true;
}

// The data store of a mass memory; null after reporting.
DRDataStore_t* massMemoryStore(const char* dataStore, const char* experiment) {
  const DRExperiment_t* record = IRDefinedExperiment(experiment);
  if (record == nullptr) return nullptr;
  if (record->nrOfDataStores == 0) {
    IR_ERROR("Initialisation of data store not allowed");
    IR_NOTE("No data stores defined for experiment %s", experiment);
    return nullptr;
  }
  DRDataStore_t* store = findStore(record, dataStore);
  if (store == nullptr) IR_ERROR("No data store %s defined in mass memory %s", dataStore, experiment);
  return store;
}

// Both the store and its mass memory take part in the run.
bool storeIncluded(const char* dataStore, const char* experiment) {
  return IRIncluded(dataStore) && IRIncluded(experiment);
}

// A store serves file transfers when it is marked so or when an "FTS"
// definition of its experiment names its ID.
bool servesFileTransfers(const DRExperiment_t* experiment, const DRDataStore_t* store) {
  if (store->fileTransfer != 0) return true;
  for (int f = 0; f < experiment->nrOfFTSs; ++f)
    if (experiment->fts[f]->dataStoreId == store->id) return true;
  return false;
}

bool fileTransferStoreExists(int id) {
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
    const DRExperiment_t* experiment = DRGetExperiment(e);
    for (int s = 0; s < experiment->nrOfDataStores; ++s) {
      const DRDataStore_t* store = experiment->dataStore[s];
      if (store->hasId != 0 && store->id == id && servesFileTransfers(experiment, store)) return true;
    }
  }
  return false;
}

}  // namespace

int IRCrossCheckMemory(const char* experiment, double memory, double accumulated) {
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  const DRExperiment_t* record = IRDefinedExperiment(experiment);
  if (record == nullptr) return 0;
  if (memory > 0 && record->localMemory == 0) {
    IR_ERROR("Initialisation of memory not allowed");
    IR_NOTE("No local memory defined for experiment %s", experiment);
    return 0;
  }
  if (record->nrOfDataStores > 0) {
    IR_ERROR("Initialisation of memory not allowed");
    IR_NOTE("Experiment %s has data stores defined", experiment);
    return 0;
  }
  return valuesFit(memory, record->localMemory, accumulated) ? 1 : 0;
}

int IRCrossCheckDataStore(const char* dataStore, const char* experiment, double fill, double accumulated) {
  if (!storeIncluded(dataStore, experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  const DRDataStore_t* store = massMemoryStore(dataStore, experiment);
  return store != nullptr && valuesFit(fill, store->memorySize, accumulated) ? 1 : 0;
}

int IRCrossCheckDSpriority(const char* dataStore, const char* experiment, int priority) {
  if (!storeIncluded(dataStore, experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  if (massMemoryStore(dataStore, experiment) == nullptr) return 0;
  if (priority >= 0) return 1;
  IR_ERROR("Priority value %d is negative", priority);
  return 0;
}

int IRCrossCheckDSparamName(const char* dataStore, const char* experiment, const char* stateParameter,
                            const char* resource) {
  if (!storeIncluded(dataStore, experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  if (massMemoryStore(dataStore, experiment) == nullptr) return 0;
  if (DRGetStateParameterL(experiment, stateParameter) == nullptr) {
    IR_ERROR("Undefined state parameter %s for experiment %s", stateParameter, experiment);
    return 0;
  }
  if (YRKCompareLabels(resource, "OPEN_FILE_ELAPSED_TIME") || YRKCompareLabels(resource, "OPEN_FILE_SIZE")) return 1;
  IR_ERROR("Invalid datastore parameter resource for state parameter %s of experiment %s", stateParameter,
           experiment);
  return 0;
}

int IRCrossCheckFTSdatavolume(int id, double dataVolume) {
  if (!IRCrossCheckingOn()) return 1;
  if (id < 0) {
    IR_ERROR("Mass memory id %d is negative", id);
    return 0;
  }
  if (!fileTransferStoreExists(id)) {
    IR_ERROR("No FTS found for data store id %d", id);
    return 0;
  }
  // A file-transfer store may start empty: only a volume below 0 is refused,
  // as the message says.
  if (dataVolume >= 0) return 1;
  char text[64];
  YRKFormatRealValue(text, dataVolume);
  IR_ERROR("Data volume value %s is negative", text);
  return 0;
}

int IRAllowNegativeDR(const char* experiment, const char* module) {
  if (!IRIncluded(experiment) || !IRCrossCheckingOn()) return 1;
  const DRExperiment_t* record = DRGetExperimentL(experiment);
  const DRModule_t* moduleRecord = DRGetModuleL(experiment, module);
  if (record == nullptr || moduleRecord == nullptr) return 1;
  const bool own = moduleRecord->dataflowType != DR_DATAFLOW_NONE;
  const int kind = own ? moduleRecord->dataflowType : record->dataflow;
  if (kind == DR_DATAFLOW_TO_DS || kind == DR_DATAFLOW_FROM_DS) {
    const char* target = own ? moduleRecord->dataflowTarget : record->dataflowTarget;
    const char* storeLabel = own ? moduleRecord->dataflowStore : record->dataflowStore;
    const DRExperiment_t* targetRecord = target != nullptr ? DRGetExperimentL(target) : nullptr;
    if (targetRecord == nullptr || targetRecord->nrOfDataStores == 0 || storeLabel == nullptr) return 1;
    const DRDataStore_t* store = findStore(targetRecord, storeLabel);
    if (store == nullptr) return 1;
    if (store->kind == DR_STORE_HK) return 0;
  }
  return record->localMemory != 0 ? 1 : 0;
}
