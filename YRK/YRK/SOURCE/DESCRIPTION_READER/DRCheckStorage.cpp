// Checks that look across experiments: virtual channels of downlink devices,
// data stores of mass memories (whose memory they add up), dataflow
// definitions, PID numbers and file-transfer stores.
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

namespace {

bool isDownlink(int type) {
  return type == DR_DATAFLOW_FROM || type == DR_DATAFLOW_FROM_DS || type == DR_DATAFLOW_FROM_FTS;
}

int storesLabelled(const char* label) {
  int count = 0;
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
    const DRExperiment_t* experiment = DRGetExperiment(e);
    for (int s = 0; s < experiment->nrOfDataStores; ++s)
      if (YRKCompareLabels(experiment->dataStore[s]->label, label)) ++count;
  }
  return count;
}

void checkVirtualChannels(const DRExperiment_t* experiment) {
  const char* expLabel = experiment->label;
  if (experiment->nrOfVirtualChannels == 0) return;
  if (!isDownlink(experiment->dataflow)) {
    DR_CHECK_ERROR("Virtual channel definitions not allowed here");
    DR_NOTE("Only allowed on downlink device");
    DR_NOTE("For virtual channels of experiment %s", expLabel);
    return;
  }
  DRLabelList_t channels;
  for (int c = 0; c < experiment->nrOfVirtualChannels; ++c) {
    const DRVirtualChannel_t* channel = experiment->virtualChannel[c];
    DRAddToLabelList(channels, channel->label);
    const bool dataStores = channel->nrOfDataStores > 0;
    const int count = dataStores ? channel->nrOfDataStores : channel->nrOfFileStores;
    DRLabelList_t stores;
    for (int s = 0; s < count; ++s) {
      const char* label = channel->storeLabel[s];
      DRAddToLabelList(stores, label);
      const int found = storesLabelled(label);
      if (found == 1) continue;
      if (found == 0) {
        DR_CHECK_ERROR(dataStores ? "Undefined VC data store %s" : "Undefined VC file store %s", label);
      } else {
        DR_CHECK_ERROR(dataStores ? "Duplicate VC data store %s" : "Duplicate VC file store %s", label);
        DR_NOTE("VC store must be unique across experiments");
      }
      DR_NOTE("In virtual channel %s of experiment %s", channel->label, expLabel);
    }
    if (count > 0)
      DRCheckLabelReoccurance(stores, dataStores ? DR_LIST_VC_DATA_STORE : DR_LIST_VC_FILE_STORE, expLabel,
                              channel->label);
  }
  DRCheckLabelReoccurance(channels, DR_LIST_VIRTUAL_CHANNEL, expLabel, "");
}

bool sendsRate(DRFlowValue_t* const* values, int count, bool parameterCounts) {
  for (int i = 0; i < count; ++i) {
    const DRFlowValue_t* value = values[i];
    if (value->isRate != 0 && (value->rate[0] != 0.0 || value->rate[1] != 0.0 || value->rate[2] != 0.0)) return true;
    if (parameterCounts && value->isParameter != 0) return true;
  }
  return false;
}

// A mass memory stores data; it produces none.
bool hasDataRates(const DRExperiment_t* experiment) {
  for (int m = 0; m < experiment->nrOfModules; ++m) {
    const DRModule_t* module = experiment->module[m];
    for (int s = 0; s < module->nrOfModuleStates; ++s)
      if (sendsRate(module->moduleState[s]->dataRate, module->moduleState[s]->nrOfDataRates, true)) return true;
  }
  for (int m = 0; m < experiment->nrOfModes; ++m) {
    const DRMode_t* mode = experiment->mode[m];
    if (sendsRate(mode->nominalDataRate, mode->nrOfNominalDataRates, true) ||
        sendsRate(mode->equivalentDataRate, mode->nrOfEquivalentDataRates, false))
      return true;
  }
  for (int a = 0; a < experiment->nrOfActions; ++a) {
    const DRAction_s* action = experiment->action[a];
    if (sendsRate(action->dataRateIncrease, action->nrOfDataRateIncreases, false) ||
        sendsRate(action->dataVolume, action->nrOfDataVolumes, false) || action->nrOfDataRateProfileValues > 0)
      return true;
  }
  return false;
}

// The experiment whose data a store holds; false after a finding.
bool storedExperimentFits(const DRExperiment_t* experiment, const DRDataStore_t* store) {
  const char* expLabel = experiment->label;
  const bool own = store->kind == DR_STORE_OWN;
  const char* named = own ? store->label : store->kindLabel;
  const DRExperiment_t* stored = DRGetExperimentL(named);
  if (stored == nullptr || stored == experiment) {
    DR_CHECK_ERROR(stored == nullptr ? "Invalid data store experiment %s" : "Data store experiment %s referencing itself",
                   named);
    if (own) {
      DR_NOTE("In data store of experiment %s", expLabel);
    } else {
      DR_NOTE("In data store %s of experiment %s", store->label, expLabel);
    }
    return false;
  }
  const char* error = nullptr;
  if (stored->dataflow == DR_DATAFLOW_NONE) {
    error = "Data store on experiment with no dataflow";
  } else if (isDownlink(stored->dataflow)) {
    error = "Data store on downlink device not allowed";
  } else if (stored->dataflow == DR_DATAFLOW_MASS_MEMORY) {
    error = "Data store on mass memory device not allowed";
  }
  if (error == nullptr) return true;
  DR_CHECK_ERROR("%s", error);
  if (!own) DR_NOTE("For referenced experiment %s", named);
  DR_NOTE("In data store %s of experiment %s", store->label, expLabel);
  return false;
}

// One store of a mass memory; its memory counts into the mass memory's.
void checkDataStore(DRExperiment_t* experiment, int index) {
  const char* expLabel = experiment->label;
  const DRDataStore_t* store = experiment->dataStore[index];
  if (store->kind != DR_STORE_OWN && DRGetExperimentL(store->label) != nullptr) {
    DR_CHECK_ERROR("Invalid data store name %s", store->label);
    DR_NOTE("No experiment shall be referenced here");
    DR_NOTE("In data store of experiment %s", expLabel);
    return;
  }
  if ((store->kind == DR_STORE_OWN || store->kind == DR_STORE_NAMED) && !storedExperimentFits(experiment, store)) return;
  const char* error = nullptr;
  if (store->memorySize <= 0.0) {
    error = "Data store memory shall be greater than zero";
  } else {
    experiment->localMemory += store->memorySize;
    if (store->packetSize < -1.0) {
      error = "Packet size shall not be a negative value, except -1 for activating File Layer";
    } else if (store->packetSize == -1.0 && (store->selective != 0 || store->cyclic != 0)) {
      error = "Datastore with File Layers enabled could not be selective or cyclic";
    } else if (store->priority < 0) {
      error = "Priority shall not be a negative value";
    }
  }
  for (int e = 0; error == nullptr && e < index; ++e) {
    const DRDataStore_t* earlier = experiment->dataStore[e];
    if (earlier->priority == store->priority && (earlier->packetSize == 0.0) != (store->packetSize == 0.0)) {
      DR_CHECK_ERROR("Incompatible data store packet sizes");
      DR_NOTE("Within same data store priority, packet");
      DR_NOTE("sizes shall either be or not be defined");
      DR_NOTE("In data store %s of experiment %s", store->label, expLabel);
      return;
    }
  }
  for (int e = 0; error == nullptr && store->hasId != 0 && e < index; ++e) {
    const DRDataStore_t* earlier = experiment->dataStore[e];
    if (earlier->hasId == 0 || earlier->id != store->id) continue;
    if (store->position[0] != '\0' && earlier->position[0] != '\0') {
      DR_CHECK_ERROR("Data store ID %d multiple defined (data store %s %s, data store %s %s)", store->id, store->label,
                     store->position, earlier->label, earlier->position);
    } else {
      DR_CHECK_ERROR("Data store ID %d multiple defined", store->id);
    }
    DR_NOTE("In data store %s of experiment %s", store->label, expLabel);
    return;
  }
  if (error == nullptr) return;
  DR_CHECK_ERROR("%s", error);
  DR_NOTE("In data store %s of experiment %s", store->label, expLabel);
}

void checkDataStores(DRExperiment_t* experiment) {
  const char* expLabel = experiment->label;
  if (experiment->nrOfDataStores == 0) return;
  const char* error = nullptr;
  if (experiment->dataflow != DR_DATAFLOW_MASS_MEMORY) {
    error = "Data stores only allowed on mass memory";
  } else if (experiment->localMemory > 0.0) {
    error = "Local memory not allowed with data stores";
  } else if (hasDataRates(experiment)) {
    DR_CHECK_ERROR("No data rate allowed in mass memory %s", expLabel);
    DR_NOTE("For data stores of experiment %s", expLabel);
    return;
  }
  if (error != nullptr) {
    DR_CHECK_ERROR("%s", error);
    DR_NOTE("For data stores of experiment %s", expLabel);
    return;
  }
  DRLabelList_t labels;
  for (int s = 0; s < experiment->nrOfDataStores; ++s) {
    const DRDataStore_t* store = experiment->dataStore[s];
    const DRFindingPlace place("data store", store->label, expLabel, store->position);
    DRAddToLabelList(labels, store->label);
    checkDataStore(experiment, s);
  }
  DRCheckLabelReoccurance(labels, DR_LIST_DATA_STORE, expLabel, "");
}

void checkDataflowDefinitions(DRExperiment_t* experiment) {
  const char* expLabel = experiment->label;
  if (experiment->nrOfDataflowDefs == 0) return;
  const int flow = experiment->dataflow;
  if (flow != DR_DATAFLOW_TO && flow != DR_DATAFLOW_TO_DS && flow != DR_DATAFLOW_TO_FLOW) {
    DR_CHECK_ERROR("Dataflow definitions not allowed here");
    DR_NOTE("Only allowed on experiment with dataflow");
    DR_NOTE("For flow definitions of experiment %s", expLabel);
    return;
  }
  DRLabelList_t labels;
  for (int d = 0; d < experiment->nrOfDataflowDefs; ++d) {
    DRDataFlowDef_t* definition = experiment->dataflowDef[d];
    const int type = definition->type;
    DRAddToLabelList(labels, definition->label);
    if (type == DR_FLOW_DEF_LOCAL_TO_DS || type == DR_FLOW_DEF_LOCAL_TO_EXP_DS || type == DR_FLOW_DEF_TO_DS ||
        type == DR_FLOW_DEF_TO_EXP_DS)
      DRCheckDataflow(experiment, nullptr, nullptr, definition, DR_FLOW_DEFINITION, expLabel, definition->label);
    if (type == DR_FLOW_DEF_LOCAL_TO_PID || type == DR_FLOW_DEF_LOCAL_TO_EXP_PID || type == DR_FLOW_DEF_TO_PID ||
        type == DR_FLOW_DEF_TO_EXP_PID)
      DRCheckPIDRouting(experiment, nullptr, nullptr, nullptr, definition, DR_PID_DEFINITION, expLabel,
                        definition->label, nullptr, 0, 0);
    if (type >= DR_FLOW_DEF_TO_LOCAL && type <= DR_FLOW_DEF_LOCAL_TO_EXP_PID && experiment->localMemory == 0.0) {
      DR_CHECK_ERROR("Dataflow %s requires local memory", DRGetEnumerationLabel(DR_ENUM_FLOW_DEFINITION, type));
      DR_NOTE("Referenced by dataflow def %s in exp %s", definition->label, expLabel);
    }
    if (definition->hasDataBus != 0 && DRGetDataBusL(definition->dataBus != nullptr ? definition->dataBus : "") == nullptr) {
      DR_CHECK_ERROR("Invalid dataflow data bus %s", definition->dataBus != nullptr ? definition->dataBus : "");
      DR_NOTE("Referenced by dataflow def %s in exp %s", definition->label, expLabel);
    }
  }
  DRCheckLabelReoccurance(labels, DR_LIST_DATAFLOW_DEF, expLabel, "");
}

// PID numbers are unique within the experiment and across experiments before it.
void checkPIDNumbers(const DRExperiment_t* experiment) {
  const char* expLabel = experiment->label;
  for (int p = 0; p < experiment->nrOfPIDs; ++p) {
    const int pid = experiment->pid[p]->pid;
    bool found = false;
    for (int e = 0; e < p && !found; ++e) found = experiment->pid[e]->pid == pid;
    if (found) {
      DR_CHECK_ERROR("PID %d already defined in current experiment", pid);
      DR_NOTE("In PID definition of experiment %s", expLabel);
      continue;
    }
    for (int e = 0; e < DRGetNrOfExperiments() && !found; ++e) {
      const DRExperiment_t* other = DRGetExperiment(e);
      if (other == experiment) break;
      for (int q = 0; q < other->nrOfPIDs && !found; ++q) {
        if (other->pid[q]->pid != pid) continue;
        found = true;
        DR_CHECK_ERROR("PID %d already defined in experiment %s", pid, other->label);
        DR_NOTE("PID number must be unique across experiments");
        DR_NOTE("In PID definition of experiment %s", expLabel);
      }
    }
  }
}

void checkPIDs(const DRExperiment_t* experiment) {
  const char* expLabel = experiment->label;
  if (experiment->nrOfPIDs == 0) return;
  switch (experiment->dataflow) {
    case DR_DATAFLOW_TO:
    case DR_DATAFLOW_TO_DS: {
      const DRExperiment_t* target =
          DRGetExperimentL(experiment->dataflowTarget != nullptr ? experiment->dataflowTarget : "");
      if (target != nullptr && target->nrOfDataStores == 0) {
        DR_CHECK_ERROR("PID usage needs data stores in mass memory");
        DR_NOTE("In mass memory %s of experiment dataflow", target->label);
        DR_NOTE("For PID definitions of experiment %s", expLabel);
        return;
      }
      checkPIDNumbers(experiment);
      return;
    }
    case DR_DATAFLOW_TO_FLOW:
      checkPIDNumbers(experiment);
      return;
    case DR_DATAFLOW_MASS_MEMORY:
      DR_CHECK_ERROR("PID definitions not allowed on mass memory");
      DR_NOTE("For PID definitions of experiment %s", expLabel);
      return;
    default:
      DR_CHECK_ERROR("PID definitions not allowed on experiment");
      DR_NOTE("No dataflow to mass memory defined");
      DR_NOTE("For PID definitions of experiment %s", expLabel);
      return;
  }
}

void checkFTSs(const DRExperiment_t* experiment) {
  const char* expLabel = experiment->label;
  if (experiment->nrOfFTSs == 0) return;
  if (experiment->dataflow != DR_DATAFLOW_MASS_MEMORY || experiment->nrOfDataStores == 0) {
    DR_CHECK_ERROR(experiment->dataflow != DR_DATAFLOW_MASS_MEMORY ? "FTS definitions only allowed on mass memory"
                                                                   : "FTS usage needs data stores in mass memory");
    DR_NOTE("For FTS definitions of experiment %s", expLabel);
    return;
  }
  for (int f = 0; f < experiment->nrOfFTSs; ++f) {
    const int id = experiment->fts[f]->dataStoreId;
    bool repeated = false;
    for (int e = 0; e < f && !repeated; ++e) repeated = experiment->fts[e]->dataStoreId == id;
    const DRDataStore_t* store = nullptr;
    for (int s = 0; s < experiment->nrOfDataStores && store == nullptr; ++s)
      if (experiment->dataStore[s]->hasId != 0 && experiment->dataStore[s]->id == id) store = experiment->dataStore[s];
    if (repeated) {
      DR_CHECK_ERROR("FTS data store ID %d already referenced", id);
    } else if (store == nullptr) {
      DR_CHECK_ERROR("FTS data store ID %d not found in experiment", id);
    } else if (store->selective != 0) {
      DR_CHECK_ERROR("FTS data store ID %d not marked for downlink", id);
      DR_NOTE("Data store has been defined as SELECTIVE");
    } else {
      continue;
    }
    DR_NOTE("In FTS definition of experiment %s", expLabel);
  }
}

}  // namespace

void DRCheckStorageDefinitions(DRExperiment_t* experiment) {
  checkVirtualChannels(experiment);
  checkDataStores(experiment);
  checkDataflowDefinitions(experiment);
  checkPIDs(experiment);
  checkFTSs(experiment);
}
