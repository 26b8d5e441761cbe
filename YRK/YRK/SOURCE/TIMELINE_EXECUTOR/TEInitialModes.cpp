/*
 * Puts experiments into their starting modes and module states and settles disagreements between
 * the two. TEInitialiseMode and TEInitialiseModuleState look up a record, install it with its
 * constraints and refresh the experiment's data flow; unlike the run-time changes, neither writes
 * change records or fires triggers itself. The moduleStatesStyle of the description decides which
 * side leads: with 1 the mode sets module states, with 2 the module states select the mode.
 * TECheckModeMSConsistency applies the same direction to each experiment, so it belongs after the
 * initial labels are in. The remaining functions set starting volumes, an option flag and packet
 * sizes.
 */
#include <cmath>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateValues.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// The initial mode and module states from the timeline header, and their
// agreement before the first step.

namespace {

// TEInitialiseMode leaves modeFromStates alone, so the mark that module states chose the mode is
// set here; a later TEUpdateMode to another mode reads it to report that it overwrites the
// condition.
void applyInitialConditionalMode(TEExperiment_t* experiment, DRMode_t* mode, void*) {
  TEInitialiseMode(experiment->label, mode->label);
  experiment->modeFromStates = TE_CHANGE_BY_STATE;
}

// The mode wins in this check: a listed module found in another state is reported and then forced
// into the listed one.
void checkListedStates(TEExperiment_t* experiment) {
  const DRMode_t* mode = experiment->mode;
  for (int i = 0; i < mode->nrOfModuleStates; ++i) {
    const DRModeModuleState_t* item = mode->moduleState[i];
    const int m = TEGetModuleID(experiment->label, item->module);
    if (m < 0) {
      TEReportInternalError(2008);
      continue;
    }
    TEModule_t* module = experiment->modules[m];
    // YRKCompareLabels gives non-zero on a match, so modules that already agree are skipped.
    if (YRKCompareLabels(module->stateLabel, item->moduleState) != 0) continue;
    // Reported before the state is replaced, while the module still carries the old label.
    TEReportConflictFormat(experiment->label, "INIT_MODE_MS", "MODE_MS", 2, 0,
                           "%s: Initial module state %s inconsistent with mode %s - setting state to %s",
                           experiment->label, module->stateLabel, mode->label, item->moduleState);
    module->stateSetByMode = 1;
    TEInitialiseModuleState(experiment->label, item->module, item->moduleState);
  }
}

// The module states an initial mode sets switch the repeat actions of the
// modules they change, as a change during the run does: the state left stops
// its repeat action, the state entered starts its own.
void applyInitialModeStates(TEExperiment_t* experiment, const DRMode_t* mode) {
  // Old states are kept as pointers so that changed modules can be told apart afterwards. With
  // three modules of which the mode changes only the second, just that one has its repeat action
  // switched.
  std::vector<const DRModuleState_t*> before(static_cast<size_t>(experiment->nrOfModules));
  for (int m = 0; m < experiment->nrOfModules; ++m) before[static_cast<size_t>(m)] = experiment->modules[m]->state;
  TEApplyModeStates(experiment, mode, 1);
  for (int m = 0; m < experiment->nrOfModules && TEExecutionState != TE_STATE_STOPPED; ++m) {
    TEModule_t* module = experiment->modules[m];
    if (module->state == before[static_cast<size_t>(m)]) continue;
    if (module->stateAction != TE_NONE) TEStopAction(module->stateAction);
    if (TEExecutionState != TE_STATE_STOPPED) TEStartRepeatAction(module, experiment->label);
  }
}

// The reverse of checkListedStates: here the module states win, and a mode that differs from the
// one they select is replaced.
void restoreConditionalMode(TEExperiment_t* experiment, DRMode_t* mode, void*) {
  if (YRKCompareLabels(experiment->modeLabel, mode->label) != 0) return;
  TEReportConflictFormat(experiment->label, "INIT_MODE_MS", "MODE_MS", 2, 0,
                         "%s: Initial mode %s inconsistent with the module states - setting mode to %s",
                         experiment->label, experiment->modeLabel, mode->label);
  TEInitialiseMode(experiment->label, mode->label);
  experiment->modeFromStates = TE_CHANGE_BY_STATE;
}

}  // namespace

// A failed TESetModeRecord ends the initialisation here, whereas TEUpdateMode goes on after it.
void TEInitialiseMode(const char* experimentLabel, const char* modeLabel) {
  DRMode_t* mode = DRGetModeL(experimentLabel, modeLabel);
  if (mode == nullptr) {
    TEReportInternalError(2010);
    return;
  }
  const int e = TEGetExperimentID(experimentLabel);
  if (e < 0) {
    TEReportInternalError(2011);
    return;
  }
  TEExperiment_t* experiment = TEExperiment[e];
  if (!TESetModeRecord(experiment, mode)) return;
  experiment->clockState = mode->internalClock;
  TESetPIDEnableFlags(mode);
  if (!TEResolveConstraints(experiment->label, mode->constraint, mode->nrOfConstraints, experiment->modeConstraints,
                            experiment->nrOfModeConstraints, 2012))
    return;
  if (CRDetailLevel != 0 && experiment->description->moduleStatesStyle == 1) applyInitialModeStates(experiment, mode);
  if (TEUpdateExpFlowData(e) == 0) TEReportInternalError(2135);
}

// A zero from the resource update ends the call before constraints or repeat actions are touched,
// so the old repeat action is then left as it was.
void TEInitialiseModuleState(const char* experimentLabel, const char* moduleLabel, const char* stateLabel) {
  DRModuleState_t* state = DRGetModuleStateL(experimentLabel, moduleLabel, stateLabel);
  if (state == nullptr) {
    TEReportInternalError(2013);
    return;
  }
  const int e = TEGetExperimentID(experimentLabel);
  if (e < 0) {
    TEReportInternalError(2014);
    return;
  }
  const int m = TEGetModuleID(experimentLabel, moduleLabel);
  if (m < 0) {
    TEReportInternalError(2015);
    return;
  }
  TEExperiment_t* experiment = TEExperiment[e];
  TEModule_t* module = experiment->modules[m];
  if (TEUpdateModuleStateResources(experiment, module, state, 1, 1) == 0) return;
  if (!TEResolveConstraints(experiment->label, state->constraint, state->nrOfConstraints, module->stateConstraints,
                            module->nrOfStateConstraints, 2016))
    return;
  if (module->stateAction != TE_NONE) TEStopAction(module->stateAction);
  TEStartRepeatAction(module, experiment->label);
  // No direct loop arises between the two initialisers: the mode applied here sets module states
  // only with style 1, and this branch needs style 2.
  if (experiment->description->moduleStatesStyle == 2)
    TEForEachHoldingMode(experiment, applyInitialConditionalMode, nullptr);
  if (TEUpdateExpFlowData(e) == 0) TEReportInternalError(2136);
}

void TECheckModeMSConsistency() {
  for (int e = 0; e < TENrOfExperiments && TEExecutionState != TE_STATE_STOPPED; ++e) {
    TEExperiment_t* experiment = TEExperiment[e];
    const int style = experiment->description->moduleStatesStyle;
    if (CRDetailLevel != 0 && style == 1 && experiment->mode != nullptr) checkListedStates(experiment);
    if (style == 2 && DRGetNrOfModes(experiment->description) > 0)
      TEForEachHoldingMode(experiment, restoreConditionalMode, nullptr);
  }
}

// Sets the volume on the first matching record of each experiment; the break leaves only the inner
// loop, so the search goes on in the next experiment. A number that matches nothing changes
// nothing.
void TEInitFTSdataVolume(int ftsNumber, double volume) {
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment_t* experiment = TEExperiment[e];
    for (int f = 0; f < experiment->nrOfFTSs; ++f) {
      const DRDataStore_t* store = experiment->dataStores[experiment->ftsRecords[f]->dataStore]->description;
      // The id counts only when hasId is set, so a store without one cannot match by its leftover
      // value.
      if (store->hasId != 0 && store->id == ftsNumber) {
        experiment->ftsRecords[f]->volume = volume;
        break;
      }
    }
  }
}

void TESetUseObservationProfiles(int flag) { TEUseObservationProfiles = flag; }

int TEIsReportConflictsOnSelectiveDSEnabled() { return CRGetYRKBooleanSetting(REPORT_CONFLICTS_ON_SELECTIVE_DS); }

// A packet-size entry takes precedence over the download queue. Without it, the first file in the
// queue supplies the size once, when it becomes selected.
int TEUpdatePacketSize(TEDataStore_t* store) {
  if (store->packetSizeHead != nullptr) {
    const double size = store->packetSizeHead->size;
    if (size == store->packetSize) return 1;
    if (size > -1.0) {
      store->packetSize = size;
      return 1;
    }
    return 0;
  }
  if (store->downloadHead == nullptr || store->downloadHead->file == nullptr) return 0;
  TEFile_t* file = store->downloadHead->file;
  // A selected file keeps its packet size, and the result depends on its end time: truncation
  // makes 0.4 count as not ended (1), while 12.0 gives 0.
  if (file->selected != 0) return std::trunc(file->downlinkEndTime) == 0.0 ? 1 : 0;
  file->selected = 1;
  if (file->size <= -1.0) return 0;
  char date[88];
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, date, TECurrentDateTime);
  TEReportErrorFormat(YRK_SEVERITY_DEBUG, "File [%s] selected for downlink at '%s'", file->name, date);
  store->packetSize = TEFilePacketBytes(file);
  return 1;
}

// A size below 1e-12 is first replaced by 0.125. Once a start time is set, the part already sent
// is subtracted: size 1000 with 400 downlinked gives 600, but 1000 while the start time is still
// zero.
double TEFilePacketBytes(const TEFile_t* file) {
  const double size = file->size < 1e-12 ? 0.125 : file->size;
  return std::fabs(file->downlinkStartTime) > 1e-6 ? size - file->downlinkedSize : size;
}
