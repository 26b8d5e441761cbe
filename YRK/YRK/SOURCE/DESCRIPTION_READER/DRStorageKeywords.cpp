// Keywords of the storage and downlink sections of an experiment: virtual
// channels with their stores, data stores, dataflow definitions, PIDs and
// file-transfer stores.
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRProcessing.h"

namespace {

const int kDefaultStorePriority = 16;
// Stored in place of a negative data-store identifier.
const int kInvalidStoreId = 999;

int readInteger(const DRSyntaxItem_t* item) {
  int value = 0;
  YRKCheckIfInt(item->text, &value);
  return value;
}

// Appends one element to a plain array that grows with its channel's stores.
template <typename T>
bool appendElement(T*& array, int count, T value) {
  void* grown = DRReallocateMemory(array, count, static_cast<int>(sizeof(T)), __FILE__, __LINE__);
  if (grown == nullptr) return false;
  array = static_cast<T*>(grown);
  array[count] = value;
  return true;
}

void processVirtualChannel(DRExperiment_t* experiment, DRSyntaxItem_t** items) {
  DRVirtualChannel_t* channel = DRNewRecord(experiment->virtualChannel, experiment->nrOfVirtualChannels);
  if (channel == nullptr) return;
  DRCurrent.vcPtr = channel;
  YRKSafeStrCopy(channel->label, sizeof channel->label, items[0]->text);
  channel->priority = readInteger(items[1]);
  if (channel->priority < 0) DRItemError(items[1], "Invalid virtual channel priority value %s", items[1]->text);
}

void processVCDataStore(DRVirtualChannel_t* channel, DRSyntaxItem_t** items) {
  if (channel->nrOfFileStores > 0) {
    DRItemError(items[0], "Invalid virtual channel data store %s", items[0]->text);
    DR_NOTE("Channel already has file stores assigned");
    return;
  }
  const int priority = readInteger(items[1]);
  int count = channel->nrOfDataStores;
  if (!DRAddLabel(channel->storeLabel, count, items[0]->text)) return;
  if (!appendElement(channel->storePriority, channel->nrOfDataStores, priority)) return;
  ++channel->nrOfDataStores;
  if (priority < 0) DRItemError(items[1], "Invalid VC data store priority value %s", items[1]->text);
}

void processVCFileStore(DRVirtualChannel_t* channel, DRSyntaxItem_t** items) {
  if (channel->nrOfDataStores > 0) {
    DRItemError(items[0], "Invalid virtual channel file store %s", items[0]->text);
    DR_NOTE("channel already has data stores assigned");
    return;
  }
  const double size = DRReadItemValue(DR_KW_VC_FILE_STORE, items, 1);
  int count = channel->nrOfFileStores;
  if (!DRAddLabel(channel->storeLabel, count, items[0]->text)) return;
  if (!appendElement(channel->fileStoreSize, channel->nrOfFileStores, size)) return;
  ++channel->nrOfFileStores;
  if (size <= 0.0) DRItemError(items[1], "Invalid VC file store memory value %s", items[1]->text);
}

void processDataStore(DRExperiment_t* experiment, int nrOfItems, DRSyntaxItem_t** items) {
  DRDataStore_t* store = DRNewRecord(experiment->dataStore, experiment->nrOfDataStores);
  if (store == nullptr) return;
  DRCurrent.dataStorePtr = store;
  const DRSyntaxItem_t* name = items[0];
  YRKSafeStrCopy(store->label, sizeof store->label, name->text);
  DRKeepPosition(store, name);
  if (name->hasUnit == 0) {
    store->kind = DR_STORE_OWN;
  } else if (YRKCompareLabels(name->unit, "SHARED")) {
    store->kind = DR_STORE_SHARED;
  } else if (YRKCompareLabels(name->unit, "HK")) {
    store->kind = DR_STORE_HK;
  } else {
    store->kind = DR_STORE_NAMED;
    YRKSafeStrCopy(store->kindLabel, sizeof store->kindLabel, name->unit);
  }
  int next = 1;
  for (; next < nrOfItems; ++next) {
    if (YRKCompareLabels(items[next]->text, "SELECTIVE")) {
      store->selective = 1;
    } else if (YRKCompareLabels(items[next]->text, "CYCLIC")) {
      store->cyclic = 1;
    } else {
      break;
    }
  }
  if (next < nrOfItems) store->memorySize = DRReadValue(items[next++], "Mbytes");
  if (next < nrOfItems) store->packetSize = DRReadValue(items[next++], "bytes");
  store->priority = next < nrOfItems ? readInteger(items[next++]) : kDefaultStorePriority;
  if (next < nrOfItems) {
    const int id = readInteger(items[next]);
    if (id < 0) {
      DRItemError(items[next], "Invalid data store ID %s", items[next]->text);
      DR_NOTE("Negative value not allowed for ID");
    } else {
      store->id = id;
      store->hasId = 1;
    }
  }
}

bool identifierAt(DRSyntaxItem_t** items, int position) {
  if (YRKCheckIfID(items[position]->text)) return true;
  DRItemError(items[position], "Invalid identifier %s", items[position]->text);
  return false;
}

// The target PID of a flow definition; false after the report.
bool readTargetPID(DRDataFlowDef_t* definition, const DRSyntaxItem_t* item) {
  if (!YRKCheckIfInt(item->text, &definition->targetPID)) {
    DRItemError(item, "Invalid integer value %s", item->text);
    return false;
  }
  if (DRValidPID(definition->targetPID)) return true;
  DRItemError(item, "Invalid flow definition PID number %s", item->text);
  DRReportPIDRange(definition->targetPID);
  return false;
}

// Reads the items after the type; answers the position of the data bus, or
// -1 after a refused item.
int readFlowTargets(DRDataFlowDef_t* definition, int nrOfItems, DRSyntaxItem_t** items) {
  switch (definition->type) {
    case DR_FLOW_DEF_TO_LOCAL:
      return 3;
    case DR_FLOW_DEF_LOCAL_TO_DS:
    case DR_FLOW_DEF_TO_DS:
      if (nrOfItems > 2 && (!identifierAt(items, 2) || !DRReplaceLabel(definition->targetStore, items[2]->text)))
        return -1;
      return 4;
    case DR_FLOW_DEF_LOCAL_TO_PID:
    case DR_FLOW_DEF_TO_PID:
      if (nrOfItems > 2 && !readTargetPID(definition, items[2])) return -1;
      return 3;
    case DR_FLOW_DEF_LOCAL_TO_EXP_DS:
    case DR_FLOW_DEF_TO_EXP_DS:
    case DR_FLOW_DEF_LOCAL_TO_EXP_PID:
    case DR_FLOW_DEF_TO_EXP_PID: {
      if (nrOfItems < 3) return 4;
      if (!identifierAt(items, 2) || !DRReplaceLabel(definition->targetExperiment, items[2]->text)) return -1;
      const bool toStore = definition->type == DR_FLOW_DEF_LOCAL_TO_EXP_DS || definition->type == DR_FLOW_DEF_TO_EXP_DS;
      if (nrOfItems < 4) {
        DRSetExplicitLineNumber(items[2]->lineNumber);
        DR_ERROR(toStore ? "Flow def %s exp %s needs data store" : "Flow def %s exp %s needs PID number",
                 definition->label, definition->targetExperiment);
        return -1;
      }
      if (toStore) {
        if (!identifierAt(items, 3) || !DRReplaceLabel(definition->targetStore, items[3]->text)) return -1;
      } else if (!readTargetPID(definition, items[3])) {
        return -1;
      }
      return 4;
    }
    default:
      return -1;
  }
}

void refuseDefinition(DRDataFlowDef_t* definition) {
  DRFreeMemory(definition->targetExperiment);
  DRFreeMemory(definition->targetStore);
  definition->targetExperiment = definition->targetStore = nullptr;
  definition->type = 0;
}

void processDataflowDefinition(DRExperiment_t* experiment, int nrOfItems, DRSyntaxItem_t** items) {
  DRDataFlowDef_t* definition = DRNewRecord(experiment->dataflowDef, experiment->nrOfDataflowDefs);
  if (definition == nullptr) return;
  DRCurrent.dataFlowDefPtr = definition;
  YRKSafeStrCopy(definition->label, sizeof definition->label, items[0]->text);
  DRCheckEnumeration(items[1]->text, DR_ENUM_FLOW_DEFINITION, &definition->type);
  const int busPosition = readFlowTargets(definition, nrOfItems, items);
  if (busPosition < 0) {
    refuseDefinition(definition);
    return;
  }
  if (busPosition < nrOfItems) {
    if (!identifierAt(items, busPosition)) return;
    if (!DRReplaceLabel(definition->dataBus, items[busPosition]->text)) return;
    definition->hasDataBus = 1;
  }
  if (busPosition + 1 < nrOfItems) {
    DRItemError(items[busPosition + 1], "Too many identifiers for flow definition", "");
    refuseDefinition(definition);
  }
}

int readStoreId(const DRSyntaxItem_t* item) {
  const int id = readInteger(item);
  if (id >= 0) return id;
  DRItemError(item, "Invalid data store ID %s", item->text);
  DR_NOTE("Negative value not allowed for ID");
  return kInvalidStoreId;
}

void processPID(DRExperiment_t* experiment, DRSyntaxItem_t** items) {
  DRPID_t* pid = DRNewRecord(experiment->pid, experiment->nrOfPIDs);
  if (pid == nullptr) return;
  DRCurrent.pidPtr = pid;
  DRReadPID(items[0], &pid->pid);
  DRCheckEnumeration(items[1]->text, DR_ENUM_PID_STATE, &pid->enable);
  pid->dataStoreId = readStoreId(items[2]);
}

void processFTS(DRExperiment_t* experiment, DRSyntaxItem_t** items) {
  DRFTS_t* fts = DRNewRecord(experiment->fts, experiment->nrOfFTSs);
  if (fts == nullptr) return;
  DRCurrent.ftsPtr = fts;
  fts->dataStoreId = readStoreId(items[0]);
  DRCheckEnumeration(items[1]->text, DR_ENUM_FTS_STATE, &fts->enable);
  fts->dataVolume = DRReadItemValue(DR_KW_FTS, items, 2);
  if (fts->dataVolume <= 0.0) {
    DRItemError(items[2], "Invalid FTS data volume %s", items[2]->text);
    DR_NOTE("Data volume shall be a positive value");
  }
}

}  // namespace

void DRProcessStorageKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRExperiment_t* experiment = DRCurrent.experimentPtr;
  if (experiment == nullptr) return;
  switch (keyword) {
    case DR_KW_VIRTUAL_CHANNEL:
      processVirtualChannel(experiment, items);
      break;
    case DR_KW_VC_DATA_STORE:
      if (DRCurrent.vcPtr != nullptr) processVCDataStore(DRCurrent.vcPtr, items);
      break;
    case DR_KW_VC_FILE_STORE:
      if (DRCurrent.vcPtr != nullptr) processVCFileStore(DRCurrent.vcPtr, items);
      break;
    case DR_KW_DATA_STORE:
      processDataStore(experiment, nrOfItems, items);
      break;
    case DR_KW_DATAFLOW_DEFINITION:
      processDataflowDefinition(experiment, nrOfItems, items);
      break;
    case DR_KW_PID:
      processPID(experiment, items);
      break;
    case DR_KW_FTS:
      processFTS(experiment, items);
      break;
    default:
      break;
  }
}
