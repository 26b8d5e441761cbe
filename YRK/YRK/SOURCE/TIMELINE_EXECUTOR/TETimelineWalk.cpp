#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TETimeline.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "platform/StandardStreams.h"

// The walk through the resolved timeline: entries due in each step are
// executed in list order (actions started, modes set, observations marked),
// until the stop criterion is met and no action of the timeline runs.

namespace {

// The window of the previous step: entries up to the previous time plus this
// window were due then.
double previousWindow = 1e-6;

// A step's state holds from its time up to the next step's, and only inside
// the period: that interval is what its rates and power are booked over. So
// the first step, at the start date itself (TEDeltaTime 0), books its state,
// and a step at the stop date books nothing past the period. A driver that
// does not give its step length books each step over the interval since the
// previous one.
double bookingInterval() {
  if (TEStepLength <= 0.0) return TEDeltaTime;
  double interval = TEStepLength;
  if (TEStopTimeDefined != 0) interval = std::fmin(interval, TEStopAtDateTime - TECurrentDateTime);
  return interval > 1e-6 ? interval : 0.0;
}

enum EntryClass { kEntryFault, kEntryComment, kEntryTimed, kEntryUntimed };

// An entry that has no place in an executed timeline is reported; an entry
// without time is the caller's internal error.
EntryClass classify(const IRTimelineEntry_s* entry, const char* place) {
  if (entry->timeKind == IR_EVENT_ENTRY || entry->entryKind == IR_INCLUDE_ENTRY) {
    TEReportUnresolvedEntry(entry, place);
    return kEntryFault;
  }
  if (entry->entryKind == IR_COMMENT_ENTRY) return kEntryComment;
  return IRGetTimeEntry(entry) != nullptr ? kEntryTimed : kEntryUntimed;
}

std::string dateText(double date) {
  char text[88];
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, text, date);
  return text;
}

void fireEndOfTimeline() {
  if (TEEndOfTimelinePluginId != -1 && YRKNG_PluginAPI != nullptr)
    YRKNG_PluginAPI(static_cast<unsigned>(TEEndOfTimelinePluginId), nullptr);
}

// The pointing requests carry MTL command counts as the timeline's or the
// configuration's PTR_MTL_commands mode asks.
void checkPointingCommands() {
  const int timelineMode = IRGetPTRMTLCommands();
  const int configurationMode = CRGetPTRMTLCommands();
  bool required = false;
  bool forbidden = false;
  if (timelineMode == IR_MTL_MANDATORY) {
    required = true;
  } else if (timelineMode == IR_MTL_NEVER) {
    forbidden = true;
  } else if (timelineMode != IR_MTL_OPTIONAL && timelineMode != IR_MTL_IGNORE) {
    required = configurationMode == 0;
    forbidden = configurationMode == 3;
  }
  int missing = 0;
  int present = 0;
  for (int r = 0; r < IRGetNrOfPTRRequests(); ++r) {
    const PTRRequest_t* request = IRGetPTRRequest(r);
    if (request->mtlCommandsGiven != 0) {
      ++present;
    } else if (request->mode != PTR_MODE_NADIR && request->mode != PTR_MODE_TRACK) {
      ++missing;
    }
  }
  if (required && missing > 0) {
    TEReportErrorInt(YRK_SEVERITY_ERROR, "%d invalid pointing requests found", missing);
    TEReportError(YRK_SEVERITY_INFO, "NR_OF_MTL_COMMANDS is mandatary for all PTRs");
  }
  if (forbidden && present > 0) {
    TEReportErrorInt(YRK_SEVERITY_ERROR, "%d invalid pointing requests found", present);
    TEReportError(YRK_SEVERITY_INFO, "NR_OF_MTL_COMMANDS is not allowed on any PTR");
  }
}

// The state item of a watched event the configuration defines; false after
// the internal error of an event the handler should know.
bool watchEvent(int defined, const char* label, struct EHStateItem_s** item, int* state, int code) {
  *item = nullptr;
  return defined == 0 || TELookUpEventState(label, item, state, code);
}

void applyInitialRecords() {
  for (int i = 0; i < IRGetNrOfInitModes(); ++i) {
    const IRInitMode_t* record = IRGetInitMode(i);
    const DRExperiment_t* experiment = DRGetExperimentL(record->experiment);
    if (experiment != nullptr && experiment->moduleStatesStyle != 2) TEInitialiseMode(record->experiment, record->mode);
  }
  if (CRDetailLevel != 0)
    for (int i = 0; i < IRGetNrOfInitMSs(); ++i)
      TEInitialiseModuleState(IRGetInitMS(i)->experiment, IRGetInitMS(i)->module, IRGetInitMS(i)->moduleState);
  for (int i = 0; i < IRGetNrOfInitModes(); ++i) {
    const IRInitMode_t* record = IRGetInitMode(i);
    const DRExperiment_t* experiment = DRGetExperimentL(record->experiment);
    if (experiment != nullptr && experiment->moduleStatesStyle == 2) TEInitialiseMode(record->experiment, record->mode);
  }
  TECheckModeMSConsistency();
  for (int i = 0; i < IRGetNrOfInitMemories(); ++i)
    TEUpdateMemory(IRGetInitMemory(i)->experiment, IRGetInitMemory(i)->localMemory, IRGetInitMemory(i)->accumulatedData);
  for (int i = 0; i < IRGetNrOfInitDataStores(); ++i) {
    const IRInitDataStore_t* record = IRGetInitDataStore(i);
    TEUpdateDataStore(record->dataStore, record->experiment, record->localMemory, record->accumulatedData);
  }
  for (int i = 0; i < IRGetNrOfInitFTSdatavolumes(); ++i)
    TEInitFTSdataVolume(IRGetInitFTSdatavolume(i)->id, IRGetInitFTSdatavolume(i)->dataVolume);
  for (int i = 0; i < IRGetNrOfInitDSpriorities(); ++i) {
    const IRInitDSPriority_t* record = IRGetInitDSpriority(i);
    TEUpdateDataStorePriority(record->dataStore, record->experiment, record->priority);
  }
  for (int i = 0; i < IRGetNrOfInitDsFiles(); ++i) TEUpdateDataStoreFile(IRGetInitDsFile(i));
  for (int i = 0; i < IRGetNrOfInitDSparamIds(); ++i) {
    const IRInitDSParamId_t* record = IRGetInitDSparamId(i);
    TEUpdateDataStoreParamId(record->dataStore, record->experiment, record->parameter, record->resource);
  }
}

void applyInitialRouting() {
  for (int i = 0; i < IRGetNrOfInitExpPID(); ++i) {
    const IRInitExpPID_t* record = IRGetInitExpPID(i);
    const int e = TEGetExperimentID(record->experiment);
    if (e >= 0 && TEUpdateExpPID(e, record->pid) == 0)
      TEReportConflictFormat(record->experiment, "EXPERIMENT_PID", "ACTION", 3, 0,
                             "Experiment PID %d causes invalid routing", record->pid);
  }
  for (int i = 0; i < IRGetNrOfInitModulePID(); ++i) {
    const IRInitModulePID_t* record = IRGetInitModulePID(i);
    const int e = TEGetExperimentID(record->experiment);
    const int m = TEGetModuleID(record->experiment, record->module);
    if (e >= 0 && m >= 0 && TEUpdateModulePID(e, m, record->pid) == 0)
      TEReportConflictFormat(record->experiment, "MODULE_PID", "ACTION", 3, 0, "Module %s PID %d causes invalid routing",
                             record->module, record->pid);
  }
  for (int i = 0; i < IRGetNrOfInitActionPID(); ++i) {
    const IRInitActionPID_t* record = IRGetInitActionPID(i);
    const int a = TEGetActionID(record->experiment, record->action);
    if (a >= 0 && TEUpdateActionPID(a, record->pid) == 0)
      TEReportConflictFormat(record->experiment, "ACTION_PID", "ACTION", 3, 0, "Action %s PID %d causes invalid routing",
                             record->action, record->pid);
  }
  for (int i = 0; i < IRGetNrOfInitPIDrouting(); ++i) {
    const IRInitPIDRouting_t* record = IRGetInitPIDrouting(i);
    TEUpdatePIDrouting(TEGetExperimentID(record->experiment), record->pid, record->pidState, record->dataStore);
  }
}

// Entries before the start are passed over and counted; false after a fault.
bool skipEntriesBeforeStart() {
  int skipped = 0;
  const int count = IRGetNrOfTimelineEntries();
  while (TECurrentTimelineEntry < count) {
    const IRTimelineEntry_s* entry = IRGetTimelineEntry(TECurrentTimelineEntry);
    const EntryClass kind = classify(entry, "before start");
    if (kind == kEntryFault) return false;
    if (kind == kEntryUntimed) return TEReportInternalError(1001) != 0;
    if (kind == kEntryTimed) {
      if (IRGetTimeEntry(entry)->time > TECurrentTime - 1e-6) break;
      ++skipped;
    }
    ++TECurrentTimelineEntry;
  }
  if (skipped > 0) {
    TEReportErrorInt(YRK_SEVERITY_WARNING, "%d timeline entries skipped at initialisation", skipped);
    TEReportErrorString(YRK_SEVERITY_INFO, "Entries defined before start time %s", dateText(TECurrentDateTime).c_str());
  }
  return true;
}

// An action or mode entry; false after an internal error.
bool executeStatement(IRTimelineEntry_s* entry) {
  IRActionDef_t* statement = IRGetActionDef(entry);
  const int e = TEGetExperimentID(statement->experiment);
  if (e < 0) return TEReportInternalError(1006) != 0;
  TEExperiment_t* experiment = TEExperiment[e];
  if (statement->hasActionCall != 0 && statement->actionCall != nullptr) {
    DRActionCall_t* call = statement->actionCall;
    const DRAction_s* described = DRGetActionAC(statement->experiment, call);
    const char* label = described != nullptr ? described->label : call->label;
    if (statement->hasMode != 0 && statement->mode != nullptr && CRIngoreInvalidModes == 0) {
      const char* current = experiment->modeLabel[0] != '\0' ? experiment->modeLabel : "*";
      if (YRKCompareLabels(statement->mode, current) == 0)
        TEReportConflictFormat(experiment->label, "EXPERIMENT_MODE", "TIMELINE", 2, 0,
                               "Invalid mode %s (current %s) for action %s", statement->mode, current, label);
    }
    const int id = TEGetActionID(statement->experiment, label);
    if (id < 0) return TEReportInternalError(1008) != 0;
    const TEProfileInputs_t profiles = {statement->nrOfPowerValues,           statement->powerProfile,
                                        statement->nrOfDataRateValues,        statement->dataRateProfile,
                                        statement->nrOfModulePowerProfiles,   statement->modulePowerProfile,
                                        statement->nrOfModuleDataRateProfiles, statement->moduleDataRateProfile,
                                        statement->nrOfFlowDataRateProfiles,  statement->flowDataRateProfile,
                                        statement->nrOfPIDDataRateProfiles,   statement->pidDataRateProfile,
                                        statement->nrOfObsIds,                statement->obsId};
    TEStartAction(id, call->nrOfParameters, call->parameter, TE_SOURCE_TIMELINE, statement, IRGetTimeEntry(entry),
                  &profiles);
    return true;
  }
  if (statement->hasMode != 0 && statement->mode != nullptr) {
    if (CRDetailLevel != 0) {
      // The line the planner has to change: a mode changes through an action.
      std::string text = std::string("Update of experiment ") + statement->experiment + " to mode " + statement->mode +
                         " ignored";
      const IRTimeEntry_t* time = IRGetTimeEntry(entry);
      if (time != nullptr && time->sourceFile != nullptr)
        text += std::string(" (in file ") + time->sourceFile + " at line " + std::to_string(time->sourceLine) + ")";
      TEReportError(YRK_SEVERITY_WARNING, text.c_str());
      TEReportError(YRK_SEVERITY_INFO, "Mode updates only allowed in mode detail level");
    } else {
      TETimelinePlace_t place;
      TESetTimelinePlace(&place, IRGetTimeEntry(entry));
      TEUpdateMode(statement->experiment, statement->mode, "Direct MODE", TE_CHANGE_DIRECT, &place);
    }
    return true;
  }
  return TEReportInternalError(1007) != 0;
}

// One due entry; false after a fault or internal error. Entries that were due
// at the previous step (up to its time plus its window) are passed over when
// the facade advanced the time past them.
bool executeEntry(IRTimelineEntry_s* entry, bool firstStep) {
  if (entry->entryKind == IR_OBSERVATION_ENTRY) {
    const IRObservationDef_t* observation = entry->observationDef;
    const int e = observation != nullptr ? TEGetExperimentID(observation->experiment) : -1;
    if (e < 0) {
      qent::printToStandardOutput(std::string("Observation Label ") + (observation != nullptr ? observation->observation : "") + "\n");
      return TEReportInternalError(1006) != 0;
    }
    TEExperiment[e]->changes.actionsChanged = 1;
    TEExperiment[e]->changes.resourcesChanged = 1;
    return true;
  }
  if (entry->entryKind == IR_ACTIVITY_ENTRY) return true;
  if (IRGetActionDef(entry) == nullptr) return TEReportInternalError(1002) != 0;
  if (!firstStep && TESkipExecOnAdvance != 0 && IRGetTimeEntry(entry)->time <= TEPreviousTime + previousWindow)
    return true;
  return executeStatement(entry);
}

// The stop date relative to the reference date, as the actions' times are.
double stopTime() { return TEStopAtDateTime - IRGetTimelineRefDate(); }

// Whether this is the period's last step: the driver's next step would lie
// past the stop date. An end off the grid of steps is never stepped itself,
// so its checks are made at the step before it. The sum is the one the
// driver forms for its next step, so that both agree to the bit.
bool lastStepBeforeStop() {
  return TEStepLength > 0.0 && TECurrentDateTime + TEStepLength > TEStopAtDateTime;
}

// Whether an action still running once the period's end is reached runs on
// past the stop date. It is judged by its planned end: its timeline time plus
// its duration, or, for one that runs others, the latest planned end of its
// calls and its minimum duration, its repetitions to come included. The grid
// of steps may start it, and each of its calls, up to a step late (a time off
// the grid takes effect at the first step at or after it), and may end the
// period before the end (at a last step before an end off the grid), but
// neither decides the verdict, which is the plan's.
bool runsPastStop(const TEAction_t* action) {
  if (TEStopTimeDefined == 0) return true;
  return TEPlannedEnd(action) > stopTime() + TEStepTolerance();
}

// The stop criterion, met at the stop date or at the period's last step
// before it, whatever the step: timeline actions still running past the stop
// date are reported once as overrunning; without any the timeline is complete.
void checkStopCriterion(double window) {
  if (TEStopTimeDefined != 0 && lastStepBeforeStop() && TECurrentDateTime <= TEStopAtDateTime - window)
    TEStoreVolumesEndingBy(stopTime());
  const bool met = TEStopTimeDefined != 0
                       ? TECurrentDateTime > TEStopAtDateTime - window || lastStepBeforeStop()
                       : TECurrentTimelineEntry >= IRGetNrOfTimelineEntries();
  if (!met) return;
  bool running = false;
  for (int a = 0; a < TENrOfActions; ++a) {
    const TEAction_t* action = TEAction[a];
    if (action->state == TE_ACTION_IDLE || action->actionType != TE_ACTION_TOP_LEVEL ||
        action->source != TE_SOURCE_TIMELINE || !runsPastStop(action))
      continue;
    running = true;
    if (TEStopCriteraMet == 0)
      TEReportConflictFormat("SPACECRAFT", "OVERRUN_TIMELINE", "TIMELINE", 3, 0,
                             "Action %s still running after Timeline End", action->actionName);
  }
  if (running) {
    if (TEStopCriteraMet == 0) fireEndOfTimeline();
    TEStopCriteraMet = 1;
    return;
  }
  TEExecutionState = TE_STATE_COMPLETED;
  if (TEStopCriteraMet == 0) fireEndOfTimeline();
  TEStopCriteraMet = 1;
}

// What a timeline entry does, for the lines that name it.
std::string entryWhat(const IRTimelineEntry_s* entry) {
  if (entry->entryKind == IR_OBSERVATION_ENTRY && entry->observationDef != nullptr)
    return std::string("Experiment ") + entry->observationDef->experiment + " observation " +
           entry->observationDef->observation;
  const IRActionDef_t* statement = entry->entryKind == IR_ACTIVITY_ENTRY ? nullptr : IRGetActionDef(entry);
  if (statement == nullptr) return "Entry";
  std::string what = std::string("Experiment ") + statement->experiment;
  if (statement->hasActionCall != 0 && statement->actionCall != nullptr) {
    const DRAction_s* described = DRGetActionAC(statement->experiment, statement->actionCall);
    what += std::string(" action ") + (described != nullptr ? described->label : statement->actionCall->label);
  } else if (statement->hasMode != 0 && statement->mode != nullptr) {
    what += std::string(" mode ") + statement->mode;
  }
  return what;
}

// Entries the run never reached: the WARNING with their count, then each
// named with its time and line; those inside the period lay after its last
// step, the others after its end.
void reportEntriesNotExecuted(const std::vector<const IRTimelineEntry_s*>& entries) {
  if (entries.empty()) return;
  const double end = TEStopTimeDefined != 0 ? stopTime() : TECurrentTime;
  const double window = TEStepTolerance();
  std::vector<std::string> lines;
  bool afterEnd = false;
  for (const IRTimelineEntry_s* entry : entries) {
    const IRTimeEntry_t* time = IRGetTimeEntry(entry);
    std::string line = entryWhat(entry) + " due at " + dateText(time->time + IRGetTimelineRefDate());
    if (time->time <= end + window) {
      line += ", after the last step " + dateText(TECurrentDateTime);
    } else {
      afterEnd = true;
    }
    if (time->sourceFile != nullptr)
      line += std::string(" (in file ") + time->sourceFile + " at line " + std::to_string(time->sourceLine) + ")";
    lines.push_back(line);
  }
  TEReportErrorInt(YRK_SEVERITY_WARNING, "%d timeline entries not executed at completion",
                   static_cast<int>(entries.size()));
  if (afterEnd)
    TEReportErrorString(YRK_SEVERITY_INFO, "Entries defined after end time %s",
                        dateText(end + IRGetTimelineRefDate()).c_str());
  TEReportNamedLines(lines);
}

void countPointingCommands() {
  const int timelineMode = IRGetPTRMTLCommands();
  const int configurationMode = CRGetPTRMTLCommands();
  const bool counted = timelineMode == IR_MTL_MANDATORY || timelineMode == IR_MTL_OPTIONAL ||
                       (timelineMode != IR_MTL_IGNORE && timelineMode != IR_MTL_NEVER &&
                        (configurationMode == 0 || configurationMode == 1));
  if (!counted || TECurrentPTRDefined == 0 || TECurrentPTRChanged == 0) return;
  const PTRRequest_t* request = IRGetPTRRequest(TECurrentPTRIndex);
  if (request->mtlCommandsGiven != 0 && request->mode != PTR_MODE_NADIR && request->mode != PTR_MODE_TRACK)
    TENrOfExecutedMTLCmds += static_cast<unsigned>(request->nrOfMtlCommands);
}

}  // namespace

void TEReportUnresolvedEntry(const IRTimelineEntry_s* entry, const char* place) {
  const std::string date = dateText(TECurrentDateTime);
  if (entry->timeKind == IR_EVENT_ENTRY) {
    const IREventEntry_t* event = IRGetEventEntry(entry);
    TEReportErrorString(YRK_SEVERITY_ERROR, "Event entry %s found in executed timeline",
                        event != nullptr ? event->eventLabel : "");
    TEReportError(YRK_SEVERITY_INFO, "Events should have been resolved here");
    TEReportErrorString2(YRK_SEVERITY_INFO, "Event defined %s time %s", place, date.c_str());
    return;
  }
  const IRIncludeDef_t* include = IRGetIncludeFile(entry);
  TEReportErrorString(YRK_SEVERITY_ERROR, "Include request %s found in executed timeline",
                      include != nullptr ? include->fileName : "");
  TEReportError(YRK_SEVERITY_INFO, "Include files should have been parsed here");
  TEReportErrorString2(YRK_SEVERITY_INFO, "Include file defined %s time %s", place, date.c_str());
}

void TETimelineInitialise() {
  applyInitialRecords();
  if (TEExecutionState == TE_STATE_STOPPED) return;
  applyInitialRouting();
  if (TEExecutionState == TE_STATE_STOPPED) return;
  TECurrentTimelineEntry = 0;
  TECurrentTime = TECurrentDateTime - IRGetTimelineRefDate();
  if (!skipEntriesBeforeStart()) return;
  TETotalNrOfMTLCmds = 0;
  TECurrentPTRDefined = TECurrentSlewDefined = TECurrentPTRChanged = 0;
  TECurrentPTRIndex = 0;
  checkPointingCommands();
  // Items of an earlier run belong to an event handler cleaned up since: a run
  // that does not look an event up watches nothing.
  TEEoPStateItemPtr = TEPassSoPStateItemPtr = TEPassEoPStateItemPtr = nullptr;
  if (CRGetYRKBooleanSetting(COMPUTE_DS_LATENCY) != 0 &&
      !watchEvent(CRLatencyEoPEventDefined, CRLatencyEoPEventLabel, &TEEoPStateItemPtr, &TEEoPEventState, 1010))
    return;
  if (CRGetYRKBooleanSetting(COMPUTE_PASSES) != 0 &&
      (!watchEvent(CRPassSoPEventDefined, CRPassSoPEventLabel, &TEPassSoPStateItemPtr, &TEPassSoPEventState, 1011) ||
       !watchEvent(CRPassEoPEventDefined, CRPassEoPEventLabel, &TEPassEoPStateItemPtr, &TEPassEoPEventState, 1012)))
    return;
  TEMTLInitialise();
  previousWindow = 1e-6;
}

double TEFirstEntryDue(const char* experimentLabel) {
  const bool firstStep = TEExecutionState == TE_STATE_INITIALISED;
  const double window = firstStep ? 1e-6 : TEDeltaTime * 0.001;
  const int count = IRGetNrOfTimelineEntries();
  for (int i = TECurrentTimelineEntry; i < count; ++i) {
    const IRTimelineEntry_s* entry = IRGetTimelineEntry(i);
    if (entry->timeKind == IR_EVENT_ENTRY || entry->entryKind != IR_ACTION_ENTRY) continue;
    const IRTimeEntry_t* time = IRGetTimeEntry(entry);
    if (time == nullptr) continue;
    if (time->time > TECurrentTime + window) break;
    if (!firstStep && TESkipExecOnAdvance != 0 && time->time <= TEPreviousTime + previousWindow) continue;
    const IRActionDef_t* statement = IRGetActionDef(entry);
    if (statement != nullptr && YRKCompareLabels(statement->experiment, experimentLabel) != 0) return time->time;
  }
  return std::numeric_limits<double>::infinity();
}

void TETimelineTimeUpdate() {
  TEPreviousTime = TECurrentTime;
  TECurrentTime = TECurrentDateTime - IRGetTimelineRefDate();
  TEDeltaTime = TECurrentTime - TEPreviousTime;
  TEBookingTime = bookingInterval();
  for (int e = 0; e < TENrOfExperiments; ++e)
    if (TEExperiment[e]->clockState == 1 || TEExperiment[e]->clockState == 2) TEExperiment[e]->clockTime += TEDeltaTime;
  TEMTLTimeUpdate();
  struct Watch {
    EHStateItem_s* item;
    int state;
    void (*handler)();
  };
  const Watch watches[3] = {{TEEoPStateItemPtr, TEEoPEventState, TENewLatencyPeriod},
                            {TEPassSoPStateItemPtr, TEPassSoPEventState, TEStartOfPass},
                            {TEPassEoPStateItemPtr, TEPassEoPEventState, TEEndOfPass}};
  for (const Watch& watch : watches)
    if (watch.item != nullptr && watch.item->currentState == watch.state && watch.item->stateChanged != 0)
      watch.handler();
}

void TETimelineTimeStep() {
  if (TEExecutionState == TE_STATE_NOT_INITIALISED || TEExecutionState == TE_STATE_STOPPED) return;
  const bool firstStep = TEExecutionState == TE_STATE_INITIALISED;
  if (firstStep) TEExecutionState = TE_STATE_EXECUTING;
  const double window = firstStep ? 1e-6 : TEDeltaTime * 0.001;
  const int count = IRGetNrOfTimelineEntries();
  while (TECurrentTimelineEntry < count) {
    IRTimelineEntry_s* entry = IRGetTimelineEntry(TECurrentTimelineEntry);
    const EntryClass kind = classify(entry, "at execution");
    if (kind == kEntryFault) return;
    if (kind == kEntryUntimed) {
      TEReportInternalError(1003);
      return;
    }
    if (kind == kEntryTimed && IRGetTimeEntry(entry)->time > TECurrentTime + window) break;
    if (kind == kEntryTimed && !executeEntry(entry, firstStep)) return;
    ++TECurrentTimelineEntry;
    if (TEExecutionState == TE_STATE_STOPPED) return;
  }
  TEUpdateDeferredActions();
  if (TEExecutionState == TE_STATE_STOPPED) return;
  TETrackPointing();
  checkStopCriterion(window);
  countPointingCommands();
  TEMTLStepEnd();
  previousWindow = window;
}

void TETimelineTimeFinish() {
  TEMTLFinish();
  TEFinishPointingRecords();
  if (TEEoPStateItemPtr != nullptr) TECompleteLatencyPeriods();
  if (TEPassSoPStateItemPtr != nullptr && TEPassEoPStateItemPtr != nullptr) TECompletePasses();
  TECompleteOverflows();
}

void TETimelineCleanup(YRKBool_t completion) {
  if (completion != 0) {
    std::vector<const IRTimelineEntry_s*> remaining;
    const int count = IRGetNrOfTimelineEntries();
    for (int i = TECurrentTimelineEntry; i < count; ++i) {
      const EntryClass kind = classify(IRGetTimelineEntry(i), "after end");
      if (kind == kEntryFault) break;
      if (kind == kEntryUntimed) {
        TEReportInternalError(1004);
        TEMTLCleanup();
        return;
      }
      if (kind == kEntryTimed) remaining.push_back(IRGetTimelineEntry(i));
    }
    reportEntriesNotExecuted(remaining);
    // A call of a run list or a repetition planned inside the period with no
    // step at or after its time before the end is reported as a timeline
    // line is.
    if (TEStopTimeDefined != 0) TEReportPlanNotExecuted(stopTime());
    for (int a = 0; a < TENrOfActions; ++a) {
      const TEAction_t* action = TEAction[a];
      if (action->state == TE_ACTION_IDLE || action->actionType != TE_ACTION_TOP_LEVEL) continue;
      // One planned to end by the period's end stops as it would have there,
      // wherever the grid of steps put its start and the period's last step.
      if (action->source == TE_SOURCE_TIMELINE && (TEStopCriteraMet == 0 || runsPastStop(action))) {
        TEReportError(YRK_SEVERITY_WARNING, "Action still running at timeline completion");
        TEReportErrorString2(YRK_SEVERITY_INFO, "Experiment %s action %s forced to stop", action->experimentName,
                             action->actionName);
      }
      TEStopAction(a);
      if (action->state != TE_ACTION_IDLE) {
        TEReportInternalError(1005);
        break;
      }
    }
  }
  TEMTLCleanup();
}
