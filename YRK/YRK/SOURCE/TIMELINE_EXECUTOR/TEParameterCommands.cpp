#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionStart.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// What the parameters of a start command once all are read: PID routing and
// PID definitions, FTS settings, and at most one of a deletion, a file
// operation and a data transfer.

namespace {

const int kTransferFileKind = 39;

void actionConflict(const TEAction_t* action, const char* type, const char* text, int severity) {
  TEReportConflict(action->experimentName, type, text, "ACTION", severity, 0);
}

bool routePID(TEAction_t* action, const TEStartValues_t* values) {
  if (values->pidRoutingError) return true;
  if (!values->hasPID && !values->hasModule && !values->hasAction) return true;
  const int experiment = action->experimentIndex;
  if (values->hasPID && !values->hasModule && !values->hasAction) {
    if (TEUpdateExpPID(experiment, values->pid) == 0)
      TEReportConflictFormat(action->experimentName, "EXPERIMENT_PID", "ACTION", 3, 0,
                             "Experiment PID %d causes invalid routing", values->pid);
  } else if (values->hasPID && values->hasModule && !values->hasAction) {
    if (TEUpdateModulePID(experiment, values->module, values->pid) == 0)
      TEReportConflictFormat(action->experimentName, "MODULE_PID", "ACTION", 3, 0, "Module %s PID %d causes invalid routing",
                             TEExperiment[experiment]->modules[values->module]->label, values->pid);
  } else if (values->hasPID && values->hasAction && !values->hasModule) {
    if (TEUpdateActionPID(values->actionIndex, values->pid) == 0)
      TEReportConflictFormat(action->experimentName, "ACTION_PID", "ACTION", 3, 0, "Action %s PID %d causes invalid routing",
                             TEAction[values->actionIndex]->actionName, values->pid);
  } else {
    return TEReportInternalError(3076) != 0;
  }
  return TEExecutionState != TE_STATE_STOPPED;
}

bool definePID(TEAction_t* action, const TEStartValues_t* values) {
  if (values->pidDefError) return true;
  if (!values->hasPIDDef && !values->hasPIDEnable && !values->hasPIDStore) return true;
  if (!values->hasPIDDef || (!values->hasPIDEnable && !values->hasPIDStore)) return TEReportInternalError(3077) != 0;
  TEPID_t* pid = TEGetPID(values->pidDef);
  if (pid == nullptr) return true;
  if (values->hasPIDEnable) pid->enabled = values->pidEnable;
  if (values->hasPIDStore && TEUpdatePIDDataStore(values->pidDef, values->pidStore) == 0) {
    TEReportConflictFormat(action->experimentName, "PID_DATA_STORE", "ACTION", 3, 0, "Invalid data store ID %u for PID %d",
                           static_cast<unsigned>(values->pidStore), values->pidDef);
    actionConflict(action, "PID_DATA_STORE", "PID data store causes invalid routing", 1);
  }
  if (pid->experiment != action->experimentIndex) {
    TEExperiment[pid->experiment]->changes.actionsChanged = 1;
    TEExperiment[pid->experiment]->changes.resourcesChanged = 1;
  }
  return TEExecutionState != TE_STATE_STOPPED;
}

TEFTS_t* slotFTS(const TEExperiment_t* experiment, const TEFTSSlot_t& slot) {
  if (slot.hasIndex) return experiment->ftsRecords[slot.index - 1];
  for (int f = 0; f < experiment->nrOfFTSs; ++f) {
    const DRDataStore_t* store = experiment->dataStores[experiment->ftsRecords[f]->dataStore]->description;
    if (store->hasId != 0 && store->id == slot.store) return experiment->ftsRecords[f];
  }
  return nullptr;
}

bool applyFTSSlots(TEAction_t* action, const TEStartValues_t* values) {
  if (values->ftsError) return true;
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  bool processed = false;
  for (int s = 0; s < values->slotsInUse; ++s) {
    const TEFTSSlot_t& slot = values->slots[static_cast<size_t>(s)];
    const bool named = slot.hasStore || slot.hasIndex;
    const bool settings = slot.hasUpdate || slot.hasEnable || slot.hasVolume;
    if (!named && !settings) continue;
    if ((slot.hasStore && slot.hasIndex) || !named || (!slot.hasEnable && !slot.hasVolume))
      return TEReportInternalError(3078) != 0;
    TEFTS_t* fts = slotFTS(experiment, slot);
    if (fts == nullptr) return TEReportInternalError(3034) != 0;
    processed = true;
    if (slot.hasUpdate && slot.update == 0) continue;
    if (slot.hasEnable) fts->state = slot.enable;
    if (slot.hasVolume) TEUpdateFTSDataVolume(fts, slot.volume);
  }
  if (processed) {
    experiment->ftsRepeating = 1;
    experiment->ftsFlag = 1;
  }
  return true;
}

// A state parameter that shows a property of the open file: bound to the store
// and reset to 0. False after the internal error of an unknown parameter.
bool bindFileParameter(const TEAction_t* action, const char* name, int* binding) {
  *binding = TEGetStateParamID(action->experimentName, name);
  if (*binding < 0) return TEReportInternalError(3015) != 0;
  TEStateParam[*binding]->value.uintValue = 0;
  return true;
}

void releaseFileParameter(int* binding) {
  if (*binding >= 0) TEStateParam[*binding]->value.uintValue = 0;
  *binding = -1;
}

bool fileOperation(const TEAction_t* action, const TEStartValues_t* values) {
  const TEFilesLayerCaller caller(&action->place);
  const int e = action->experimentIndex;
  const int source = values->hasSource ? TEGetDataStoreByID(e, values->sourceStore) : -1;
  const bool ready = source >= 0 && values->hasFileName;
  TEExperiment_t* experiment = TEExperiment[e];
  if (values->openFile) {
    if (!ready) return TEReportInternalError(3101) != 0;
    TEDataStore_t* store = experiment->dataStores[source];
    TEOpenFile(store, values->fileName);
    return (!values->hasElapsedParam || bindFileParameter(action, values->elapsedParam, &store->elapsedTimeParam)) &&
           (!values->hasSizeParam || bindFileParameter(action, values->sizeParam, &store->fileSizeParam));
  }
  if (values->closeFile) {
    if (!ready) return TEReportInternalError(3102) != 0;
    TEDataStore_t* store = experiment->dataStores[source];
    TECloseFile(store, values->fileName);
    releaseFileParameter(&store->elapsedTimeParam);
    releaseFileParameter(&store->fileSizeParam);
    return true;
  }
  if (values->moveFile) {
    const int target = values->hasTarget ? TEGetDataStoreByID(e, values->targetStore) : -1;
    if (!ready || target < 0) return TEReportInternalError(3103) != 0;
    TEMoveFile(e, source, target, values->fileName);
    return true;
  }
  if (!ready) return TEReportInternalError(3104) != 0;
  TEDeleteFile(e, source, values->fileName);
  return true;
}

double relativeTime(const TETimeValue_t& time) {
  return time.absolute ? time.value - IRGetTimelineRefDate() : time.value;
}

double clampToTimeline(double time) {
  const double start = IRGetTimelineStartTime();
  const double end = IRGetTimelineEndTime();
  return time < start ? start : (time > end ? end : time);
}

void timingConflicts(const TEAction_t* action, const char* reason) {
  actionConflict(action, "TRANSFER_TIMING", "Invalid data transfer timing parameters", 3);
  actionConflict(action, "TRANSFER_TIMING", reason, 1);
}

bool transferData(const TEAction_t* action, const TEStartValues_t* values) {
  if (!values->hasSource || !values->hasTarget) return TEReportInternalError(3080) != 0;
  const bool endTiming = values->end.given && !values->hasDelta && !values->hasTransferVolume;
  const bool openTiming = !values->end.given && (values->hasDelta != values->hasTransferVolume);
  if (!endTiming && !openTiming) return TEReportInternalError(3080) != 0;
  if (CRGetYRKBooleanSetting(COMPUTE_DS_LATENCY) == 0 && (values->hasDelta || values->end.given || values->start.given)) {
    timingConflicts(action, "Latency modelling required for data timing");
    return true;
  }
  const double start = clampToTimeline(values->start.given ? relativeTime(values->start) : IRGetTimelineStartTime());
  const double end = clampToTimeline(values->end.given ? relativeTime(values->end)
                                     : values->hasDelta ? start + values->delta
                                                        : IRGetTimelineEndTime());
  if (start > end) {
    timingConflicts(action, "Transfer end time before start time");
    return true;
  }
  const int e = action->experimentIndex;
  const int source = TEGetDataStoreByID(e, values->sourceStore);
  if (source < 0) return TEReportInternalError(3094) != 0;
  const int target = TEGetDataStoreByID(e, values->targetStore);
  if (target < 0) return TEReportInternalError(3095) != 0;
  const bool wholeFile =
      action->nrOfParameters > 0 && action->parameters[action->nrOfParameters - 1]->definition->resource == kTransferFileKind;
  if (wholeFile) {
    TETransferFile(e, source, target);
  } else {
    TETransferData(e, source, target, start, end, values->hasTransferVolume ? values->transferVolume : 0.0);
  }
  return true;
}

bool moveData(const TEAction_t* action, const TEStartValues_t* values) {
  if (values->hasDeleteVolume && !values->deleteError) {
    const int store = values->hasDeleteStore ? TEGetDataStoreByID(action->experimentIndex, values->deleteStore) : -1;
    if (store < 0) return TEReportInternalError(3096) != 0;
    TEDeleteData(action->experimentIndex, store, values->deleteVolume);
    return true;
  }
  if (!values->fileError && (values->openFile || values->closeFile || values->moveFile || values->deleteFile))
    return fileOperation(action, values);
  if (values->transferError) return true;
  if (values->hasDelta || values->end.given || values->hasSource || values->hasTarget || values->start.given ||
      values->hasTransferVolume)
    return transferData(action, values);
  return true;
}

}  // namespace

bool TEApplyParameterCommands(TEAction_t* action, const TEStartValues_t* values) {
  return routePID(action, values) && definePID(action, values) && applyFTSSlots(action, values) &&
         moveData(action, values);
}
