/*
 * Starts one action and leaves it ready for the per-step checks. TEStartAction serves top-level
 * starts: it matches the call's parameters to those of the action, picks the planned time and
 * hands over to TENewAction, which the run lists also call directly for nested and background
 * actions. TENewAction works on the shared TEAction entry in a fixed order: it registers the
 * action as running, settles parameter values, takes resources from the description, applies what
 * the parameters command, and last prepares a run list or a duration timer. Nested actions are not
 * started here; that happens in the TECheckAction call which follows a successful start.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionStart.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

// The action interpreter: one start of an action, from the refusal of an
// action already running to its run list or duration timer.

namespace {

// Repeats, resolved events, profiles and the mode check depend on this test, so nested starts and
// repeat actions of a state go without them even when an entry is passed along.
bool isTimelineStart(TEActionType_t type, TEActionSource_t source) {
  return type == TE_ACTION_TOP_LEVEL && source == TE_SOURCE_TIMELINE;
}

// A listed label is first resolved to its action so that the action's own label is compared; a
// label that resolves to nothing is compared as written. A nonzero result of YRKCompareLabels
// means the labels match.
bool listedAction(const char* experiment, char** labels, int count, const char* action) {
  for (int i = 0; i < count; ++i) {
    const DRAction_s* named = DRGetActionL(experiment, labels[i]);
    if (YRKCompareLabels(named != nullptr ? named->label : labels[i], action) != 0) return true;
  }
  return false;
}

// Only reports: an action outside the mode's own list and the global list gets a conflict, but the
// start goes on. Background and modelling actions are exempt, as are experiments without modes or
// with no current mode.
void checkModeOfAction(const TEAction_t* action, const TEExperiment_t* experiment) {
  const int type = action->definition->actionType;
  if (CRGetYRKBooleanSetting(CHECK_MODE_IN_SIM) == 0 || type == DR_ACTION_BACKGROUND || type == DR_ACTION_MODELLING ||
      type == DR_ACTION_MODELLING_BLOCKING || experiment->noModes != 0 || experiment->mode == nullptr)
    return;
  const DRMode_t* mode = experiment->mode;
  const DRExperiment_t* description = experiment->description;
  if (listedAction(experiment->label, mode->modeAction, mode->nrOfModeActions, action->actionName) ||
      listedAction(experiment->label, description->globalAction, description->nrOfGlobalActions, action->actionName))
    return;
  TEReportConflictFormat(action->experimentName, "INVALID_ACTION_IN_MODE", "ACTION", 3, 0,
                         "Action %s invalid for mode %s", action->actionName, mode->label);
}

void fireStartTrigger(unsigned trigger, void* record) {
  if (trigger != 0 && YRKNG_PluginAPI != nullptr) YRKNG_PluginAPI(trigger, record);
}

// Evaluates the action's constraints at once instead of leaving them to a later evaluation. Ids
// outside the constraint table are skipped, and so are event constraints while a dual pass is
// being processed.
void checkActionConstraints(const TEAction_t* action) {
  for (int c = 0; c < action->nrOfConstraints; ++c) {
    const int id = action->constraintIds[c];
    if (id < 0 || id >= TENrOfConstraints) continue;
    TEConstraint_t* constraint = TEConstraint[id];
    if (TEProcessDualPass != 0 && constraint->isEventConstraint != 0) continue;
    DRConstraint_t* definition = constraint->definition;
    constraint->cached = 0;
    // The old outcome has to be kept before violated is overwritten with the new result, because
    // the transition report compares the two.
    const YRKBool_t previous = constraint->violated;
    TECheckIfViolated(constraint, definition);
    constraint->previousViolated = previous;
    constraint->violated = constraint->result;
    TEReportConstraintTransition(constraint, previous);
    constraint->cached = 1;
  }
}

// The range test comes first, so an action of one of those kinds is refused even when it is marked
// as a global action. What remains qualifies as a block, a sequence or a global action.
bool isProfileAction(const TEAction_t* action, TEActionType_t type, TEActionSource_t source) {
  const int kind = action->definition->actionType;
  if (!isTimelineStart(type, source) || (kind >= DR_ACTION_INTERNAL && kind <= DR_ACTION_MODELLING_BLOCKING))
    return false;
  return kind == DR_ACTION_BLOCK || kind == DR_ACTION_SEQUENCE || action->definition->globalAction != 0;
}

// Clears the action's copy of the count and pointer together with the entry's values, so that
// profiles cannot go on referring to an array that has been freed.
void dropPowerProfile(TEAction_t* action, IRActionDef_t* entry) {
  IRFreeProfileValues(&entry->nrOfPowerValues, &entry->powerProfile);
  action->profiles.nrOfPowerProfileValues = 0;
  action->profiles.powerProfileValues = nullptr;
}

void dropDataRateProfile(TEAction_t* action, IRActionDef_t* entry) {
  IRFreeProfileValues(&entry->nrOfDataRateValues, &entry->dataRateProfile);
  action->profiles.nrOfDataRateProfileValues = 0;
  action->profiles.dataRateProfileValues = nullptr;
}

// An existing label buffer is overwritten in place and must therefore hold IR_LABEL_SIZE
// characters. If a new label cannot be allocated, hasMode stays as it was, so the flag never
// announces a mode that is not there.
void setEntryMode(IRActionDef_t* entry, const char* mode) {
  if (entry->mode == nullptr) {
    entry->mode = IR_COPY_LABEL(mode);
    if (entry->mode == nullptr) return;
  } else {
    YRKSafeStrCopy(entry->mode, IR_LABEL_SIZE, mode);
  }
  entry->hasMode = 1;
}

// The mode written with the entry, by the experiment's mode-generation state.
void generateEntryMode(const TEExperiment_t* experiment, IRActionDef_t* entry) {
  // State 3 makes the entry follow the experiment: a mode is removed when the experiment has none,
  // and a missing or different one is replaced. State 1 only fills in a missing mode and keeps one
  // that was written. Other states leave the entry alone.
  const int state = experiment->fileGenState[2];
  const bool hasModes = experiment->noModes == 0;
  if (state == 3) {
    if (entry->hasMode != 0 && !hasModes) {
      IRFreeSafeMemory(reinterpret_cast<void**>(&entry->mode));
      entry->hasMode = 0;
    } else if (hasModes &&
               (entry->hasMode == 0 || YRKCompareLabels(entry->mode, experiment->modeLabel) == 0)) {
      setEntryMode(entry, experiment->modeLabel);
    }
  } else if (state == 1 && entry->hasMode == 0 && hasModes) {
    setEntryMode(entry, experiment->modeLabel);
  }
}

// Must run after registerStart, which copies the profile inputs that may be dropped here. For an
// action that is not a profile action only its two active flags are cleared; the experiment's
// profileActionIndex keeps pointing at the profile action started before it.
void generateProfiles(TEAction_t* action, int id, bool profileAction, IRActionDef_t* entry) {
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  action->powerProfileActive = 0;
  action->dataRateProfileActive = 0;
  if (profileAction && entry != nullptr) {
    action->profileEntry = nullptr;
    experiment->profileActionIndex = TE_NONE;
    const int power = experiment->fileGenState[0];
    const int rate = experiment->fileGenState[1];
    const bool hasPower = entry->nrOfPowerValues > 0;
    const bool hasRate = entry->nrOfDataRateValues > 0;
    const bool modulePower = experiment->modulesHaveProfiles != 0 && experiment->hasModulePowerProfiles != 0;
    const bool moduleRate = experiment->modulesHaveProfiles != 0 && experiment->hasModuleDataRateProfiles != 0;
    // State 1 generates only when the entry has no values, state 2 also when the modules supply
    // profiles, and state 3 regardless. With state 2 and an entry of five power values, the five
    // are kept if there are no module power profiles; otherwise the flag is set and they are
    // dropped just below. The data rate follows the same rule.
    action->powerProfileActive = (power == 1 && !hasPower) || (power == 2 && (!hasPower || modulePower)) || power == 3;
    action->dataRateProfileActive = rate == 3 || (rate == 2 && (!hasRate || moduleRate)) || (rate == 1 && !hasRate);
    if (action->powerProfileActive != 0 && hasPower) dropPowerProfile(action, entry);
    if (action->dataRateProfileActive != 0 && hasRate) dropDataRateProfile(action, entry);
    if (action->powerProfileActive != 0 || action->dataRateProfileActive != 0) {
      action->profileEntry = entry;
      experiment->profileActionIndex = id;
    }
    // In states 4 and 5 the entry is remembered although neither active flag need be set, and
    // profileActionIndex is not set on their account.
    if (power == 4 || power == 5 || rate == 4 || rate == 5) action->profileEntry = entry;
  }
  if (entry != nullptr && entry->hasActionCall != 0) generateEntryMode(experiment, entry);
}

void copyResolvedEvent(TEAction_t* action, const IRTimeEntry_t* timeEntry) {
  TEResolvedEvent_t& event = action->event;
  // The event is emptied before anything else, so that an action started earlier from an event
  // does not carry it into a start at a plain time.
  event = TEResolvedEvent_t{};
  if (timeEntry == nullptr || timeEntry->fromEvent == 0) return;
  event.hasResolvedEvent = 1;
  YRKSafeStrCopy(event.resolvedEvent, sizeof event.resolvedEvent, timeEntry->eventLabel);
  event.eventCountKind = timeEntry->eventKind == IR_COUNTED_EVENT ? 1 : 0;
  event.eventCount = timeEntry->eventCount;
  event.hasEventInstance = timeEntry->hasOccurrence;
  event.eventInstance = timeEntry->occurrence;
  event.hasEventDelta = timeEntry->hasDelta;
  event.eventDelta = timeEntry->deltaTime;
  // Repetitions shift the reference by their planned distance from it.
  action->firstStartTime = action->plannedStart;
}

// Call values, state parameters, the caller's values and defaults; false after
// the internal error of a parameter without value.
bool assignParameters(TEAction_t* action, const TEParamValue_t* values) {
  // Later sources win: a call value or the state parameter behind it, then the caller's value, and
  // the default only if neither gave one. With call value 5, caller's value 8 and default 2 the
  // result is 8; without the caller it is 5, and without both it is 2. The values array, if
  // present, must run parallel to the action's parameters.
  for (int p = 0; p < action->nrOfParameters; ++p) {
    TEParameter_t* parameter = action->parameters[p];
    parameter->defined = 0;
    if (parameter->hasCallValue != 0) {
      parameter->defined = 1;
      parameter->value = parameter->stateParamIndex >= 0 ? TEStateParam[parameter->stateParamIndex]->value
                                                         : parameter->callValue;
    }
    if (values != nullptr && values[p].defined != 0) {
      parameter->defined = 1;
      parameter->value = values[p].value;
    }
    // A passed-down parameter may stay undefined and does not even take its default. A computed
    // one may also lack a value here, since TEComputeParameters runs after this function.
    if (parameter->defined != 0 || parameter->passedDown != 0) continue;
    const DRParameter_s* description = parameter->definition;
    if (description->hasDefault != 0 && description->defaultValue != nullptr) {
      parameter->defined = 1;
      parameter->value = *description->defaultValue;
    } else if (parameter->isComputed == 0) {
      return TEReportInternalError(3022) != 0;
    }
  }
  return true;
}

// The description's variable list runs parallel to the action's. A variable without an initial
// value is marked undefined, so what an earlier start left in it no longer counts.
void assignInternalVariables(TEAction_t* action) {
  const DRAction_s* description = action->definition;
  for (int v = 0; v < action->nrOfInternalVariables; ++v) {
    TEParamValue_t* variable = action->internalVariables[v];
    const DRParameterCall_t* initial = description->variable[v];
    variable->defined = initial->hasValue != 0 && initial->value != nullptr ? 1 : 0;
    if (variable->defined != 0) variable->value = *initial->value;
  }
}

// Sets the action's working figures back to the description before the parameters are interpreted,
// so nothing carries over from an earlier run. A repeat count is taken only from the entry of a
// timeline start, whose separation then replaces the one in the description.
void takeDescriptionResources(TEAction_t* action, TEActionType_t type, TEActionSource_t source,
                              const IRActionDef_t* entry) {
  const DRAction_s* description = action->definition;
  action->duration = description->duration;
  action->minimumDuration = description->minimumDuration;
  action->compression = description->compression;
  for (int k = 0; k < 3; ++k) {
    action->powerIncrease[k] = description->powerIncrease[k];
    action->dataRateIncrease[k] = 0.0;
    action->dataVolume[k] = 0.0;
  }
  action->separation = description->separation;
  action->repeatDefined = 0;
  action->repeatCount = 0;
  if (isTimelineStart(type, source) && entry != nullptr && entry->hasRepeat != 0) {
    action->repeatCount = entry->repeatCount;
    action->separation = entry->separation;
    action->repeatDefined = 1;
  }
}

// An invalid count or separation cancels the repetition only; the action still runs once.
void checkRepetition(TEAction_t* action) {
  if (action->repeatDefined == 0) return;
  if (action->repeatCount < 1) {
    TEReportConflictFormat(action->experimentName, "REPEAT_COUNT", "ACTION", 3, 0, "Invalid repeat count %d for action %s",
                           action->repeatCount, action->actionName);
    action->repeatDefined = 0;
  } else if (action->separation <= 0.0) {
    char separation[88];
    YRKFormatTimeValueWithMs(YRK_TIME_FORMAT_ITL, 0, 0, separation, action->separation);
    TEReportConflictFormat(action->experimentName, "REPEAT_SEPARATION", "ACTION", 3, 0,
                           "Invalid separation time %s for action %s", separation, action->actionName);
    action->repeatDefined = 0;
  } else {
    // The count includes the run now starting. With count 3, separation 10 and a planned start of
    // 100, two repetitions are left and the first is due at 110. With count 1 none are left, so
    // the planned time is not acted on.
    action->repeatsLeft = action->repeatCount - 1;
    TEPlanNextRepetition(action, action->plannedStart + action->separation);
  }
}

// Every action of the run list is allowed by the detail level.
bool runListAllowed(const TEAction_t* action) {
  // The level here is the one handed down from the top-level start, since startDueEntries passes
  // action->level on unchanged, and not the action's own definition level. With detail level 2 and
  // a handed-down level of 1, called actions up to level 2 pass. A single call at level 3, or one
  // with a negative index, rejects the whole list.
  if (CRDetailLevel >= 3) return true;
  if (CRDetailLevel <= 0) return false;
  const int highest = CRDetailLevel == 2 ? action->level + 1 : action->level;
  auto allowed = [highest](int id) { return id >= 0 && TEAction[id]->definition->level <= highest; };
  for (int r = 0; r < action->nrOfParamRuns; ++r)
    if (!allowed(action->paramRuns[r].actionIndex)) return false;
  for (int c = 0; c < action->nrOfNestedCalls; ++c)
    if (!allowed(action->nestedCalls[c]->actionIndex)) return false;
  return true;
}

void startTimeConflicts(const TEAction_t* action, const TEParameter_t* parameter, const char* type,
                        const char* text) {
  TEReportConflict(action->experimentName, type, text, "ACTION", 3, 0);
  TEReportConflictFormat(action->experimentName, "START_TIME2", "ACTION", 1, 0, "Defined using parameter %s in action %s",
                         parameter->definition->label, action->actionName);
}

// The delay of the nested actions given by the run start time parameter.
void computeStartDelay(TEAction_t* action) {
  // The caller has set startDelay to zero, so each internal error that returns early leaves the
  // nested calls without a delay. A date is measured against the current date, and the other types
  // against the experiment's internal clock.
  const TEParameter_t* parameter = action->parameters[action->startTimeParamIndex];
  if (parameter->defined == 0) {
    TEReportInternalError(3054);
    return;
  }
  const DRParamValue_t& value = parameter->value;
  const TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  double delay = action->startDelay;
  if (value.valueType == DR_VALUE_DATE) {
    // The margin of 1e-6 keeps rounding from being reported as a start in the past. A value that
    // is early by less than that gives a tiny negative delay, which the last line of the function
    // turns into zero.
    if (TECurrentDateTime > value.realValue + 1e-6) {
      char start[88];
      char now[88];
      YRKFormatDateValueWithNoMs(YRK_TIME_FORMAT_ITL, 0, 0, start, value.realValue);
      YRKFormatDateValueWithNoMs(YRK_TIME_FORMAT_ITL, 0, 0, now, TECurrentDateTime);
      char text[TE_CONFLICT_TEXT_SIZE];
      std::snprintf(text, sizeof text, "Run start time %s before current time %s", start, now);
      startTimeConflicts(action, parameter, "START_TIME", text);
      delay = 0.0;
    } else {
      delay = value.realValue - TECurrentDateTime;
    }
  } else if (value.valueType == DR_VALUE_UINT || value.valueType == DR_VALUE_INT ||
             value.valueType == DR_VALUE_REAL || value.valueType == DR_VALUE_TIME) {
    double time = value.valueType == DR_VALUE_UINT  ? static_cast<double>(value.uintValue)
                  : value.valueType == DR_VALUE_INT ? static_cast<double>(value.intValue)
                                                    : value.realValue;
    const DRParameter_s* description = parameter->definition;
    // Only a real value with a unit is converted to seconds; integers and times are used as they
    // are.
    if (value.valueType == DR_VALUE_REAL && description->hasUnit != 0 && description->unit != nullptr) {
      double converted = 0.0;
      if (YRKConvertValue(description->unit, "seconds", &converted, time) == 0) {
        TEReportInternalError(3056);
        return;
      }
      time = converted;
    }
    // Without a running clock there is nothing to measure against, so a conflict is reported and
    // the calls start without delay. With the clock at 100, a start time of 130 gives a delay of
    // 30, while 90 is reported as a conflict and gives 0.
    if (experiment->clockState == 0) {
      TEReportConflict(action->experimentName, "INTERNAL_CLOCK", "Internal experiment clock not running", "ACTION", 3,
                       0);
      TEReportConflictFormat(action->experimentName, "INTERNAL_CLOCK2", "ACTION", 1, 0,
                             "Using start time param %s in action %s", description->label, action->actionName);
      delay = 0.0;
    } else if (experiment->clockTime > time + 1e-6) {
      char start[88];
      char clock[88];
      YRKFormatTimeValueWithMs(YRK_TIME_FORMAT_ITL, 0, 0, start, time);
      YRKFormatTimeValueWithMs(YRK_TIME_FORMAT_ITL, 0, 0, clock, experiment->clockTime);
      char text[TE_CONFLICT_TEXT_SIZE];
      std::snprintf(text, sizeof text, "Run start time %s before clock time %s", start, clock);
      startTimeConflicts(action, parameter, "START_TIME3", text);
      delay = 0.0;
    } else {
      delay = time - experiment->clockTime;
    }
  } else {
    TEReportInternalError(3055);
    return;
  }
  action->startDelay = delay < 0.0 ? 0.0 : delay;
}

// The parameters by resource kind, the repetition check, then what they
// command. Its working values live only for this call (a start can nest
// further starts through its updates).
bool interpretParameters(TEAction_t* action, int nrOfFTSs) {
  TEStartValues_t start;
  // The slots must have their size before the interpretation, which gets only a pointer to these
  // working values.
  start.slots.resize(static_cast<size_t>(nrOfFTSs));
  if (!TEInterpretParameters(action, &start)) return false;
  checkRepetition(action);
  return TEApplyParameterCommands(action, &start);
}

// Chooses how the action will end: through its run list, or through a timer if it calls nothing or
// its calls are not allowed at this detail level. The queue counters are set to zero because
// fillRunList takes that to mean a first fill and then counts from the planned start.
void prepareRunOrDuration(TEAction_t* action) {
  if ((action->nrOfParamRuns > 0 || action->nrOfNestedCalls > 0) && runListAllowed(action)) {
    action->hasRunList = 1;
    action->nrOfRunEntries = 0;
    action->nrOfParamRunsQueued = 0;
    action->nrOfRunActionsQueued = 0;
    action->updatingNested = 0;
    // With a run start time the repetition planned by checkRepetition is planned anew: at time 50
    // with delay 20 and separation 10 it becomes due at 80. A SEQUENTIAL action is left out, as
    // its next repetition is planned once the run has ended.
    if (action->startTimeParamIndex >= 0) {
      action->startDelay = 0.0;
      computeStartDelay(action);
      // The run start time is when the calls start: the repetitions count
      // from it.
      if (action->repeatDefined != 0 && action->definition->runType != DR_RUN_SEQUENTIAL)
        TEPlanNextRepetition(action, TERelativeNow() + action->startDelay + action->separation);
    }
    return;
  }
  action->hasRunList = 0;
  // The minimum also applies to an overridden duration: 5 with a minimum of 8 runs for 8. For a
  // run list, TECheckAction applies the minimum after the last call has ended.
  const double duration = action->durationOverride.overridden != 0 ? action->durationOverride.value : action->duration;
  TEPlanDuration(action, duration > action->minimumDuration ? duration : action->minimumDuration);
}

// From here on a second start of the same action is refused. The constraints are checked with the
// action already marked running and its old overrides cleared. The parent index is written for
// nested starts only, so it has meaning only together with that action type.
void registerStart(TEAction_t* action, int id, TEActionType_t type, int parent, TEActionSource_t source, int level,
                   const TEProfileInputs_t* profiles) {
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  action->state = TE_ACTION_RUNNING;
  action->activeThisStep = 1;
  action->restartDeferred = 0;
  if (action->hasResourceValues != 0) TEMarkActionRates(experiment);
  TEClearActionOverrides(action);
  checkActionConstraints(action);
  action->actionType = type;
  if (type == TE_ACTION_NESTED) action->parentIndex = parent;
  action->source = source;
  action->level = level;
  TEAddNonIdle(action, id);
  TEAddUsed(action, id);
  action->profiles = profiles != nullptr ? *profiles : TEProfileInputs_t{};
  // The old start time has to be saved before it is overwritten. The new one is the time of this
  // step, which can be later than the planned start.
  action->previousStartTime = action->startTime;
  action->startTime = TERelativeNow();
}

}  // namespace

// Returns 1 once the action is ready to be checked and 0 if it was refused or its parameters could
// not be settled. The caller must then call TECheckAction itself, as both TEStartAction and
// startDueEntries do.
int TENewAction(int id, TEParamValue_t* values, TEActionType_t type, int parent, TEActionSource_t source, int level,
                IRActionDef_t* actionDefinition, IRTimeEntry_t* timeEntry, const TEProfileInputs_t* profiles,
                double plannedTime) {
  TEAction_t* action = TEAction[id];
  // An action has a single record, so it cannot run twice at once. Waiting between two repetitions
  // also counts as busy. The refused start is reported and not queued.
  if (action->state != TE_ACTION_IDLE) {
    const bool running = action->state == TE_ACTION_RUNNING;
    TEReportConflictFormat(action->experimentName, running ? "ACTION_RUNNING" : "ACTION_REPEATING", "ACTION", 3, 0,
                           running ? "Action %s already running" : "Action %s already being repeated",
                           action->actionName);
    return 0;
  }
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  if (isTimelineStart(type, source)) checkModeOfAction(action, experiment);
  registerStart(action, id, type, parent, source, level, profiles);
  TEPlanStart(action, plannedTime);
  // A nested action takes over its parent's place, because it has no timeline entry of its own.
  if (type == TE_ACTION_NESTED && parent >= 0) {
    action->place = TEAction[parent]->place;
  } else {
    TESetTimelinePlace(&action->place, isTimelineStart(type, source) ? timeEntry : nullptr);
  }
  const bool profileAction = isProfileAction(action, type, source);
  // The entry is checked before generateProfiles, which can free the profile values it came with.
  if (profileAction) TECheckProfileAction(id, actionDefinition);
  if (CRGenerateProfiles != 0 || TEGenerateProfiles != 0) generateProfiles(action, id, profileAction, actionDefinition);
  if (profileAction) TECloseObservations(action->experimentIndex, false);
  action->observationsRecorded = type == TE_ACTION_NESTED && parent >= 0 ? TEAction[parent]->observationsRecorded : 0;
  // Observation ids given with the start take precedence; those of the description are used only
  // when there are none.
  if (action->profiles.nrOfObservationIds > 0) {
    TECheckObservationsShallBeProcessed(action, action->profiles.nrOfObservationIds, action->profiles.observationIds);
  } else {
    TECheckObservationsShallBeProcessed(action, action->definition->nrOfObsIds, action->definition->obsId);
  }
  copyResolvedEvent(action, isTimelineStart(type, source) ? timeEntry : nullptr);
  TECountActionKind(action, timeEntry, actionDefinition, true);
  // Compares the action's own level with the level handed down: 1 for the same level, 2 for one
  // deeper and 3 for anything else. An action of level 3 called with level 2 gets 2.
  action->callLevel = type == TE_ACTION_TOP_LEVEL ? 0
                      : action->definition->level == level     ? 1
                      : action->definition->level == level + 1 ? 2
                                                               : 3;
  if (!assignParameters(action, values)) return 0;
  assignInternalVariables(action);
  if (!TEComputeParameters(action)) return 0;
  TEMarkActionChange(experiment);
  TEActionChange_t* change = TEAddActionChangeRecord(action, action->definition, experiment);
  // The event was resolved before the record existed, so it is added here; there may be no record
  // to add it to.
  if (change != nullptr && action->event.hasResolvedEvent != 0) change->event = action->event;
  takeDescriptionResources(action, type, source, actionDefinition);
  // Set to zero before the interpretation so that parameter runs of an earlier start are not
  // counted when the run list is prepared.
  action->nrOfParamRuns = 0;
  if (!interpretParameters(action, experiment->nrOfFTSs)) return 0;
  // A save comes before the start updates and therefore holds the state as it was without them. A
  // load also comes first, so the updates act on the loaded state and are not undone by it.
  if (action->stateSaveKind == TE_SAVE_AT_START) TESaveState(action, experiment);
  if (action->stateSaveKind == TE_LOAD_AT_START) TELoadState(action);
  TEEvaluateUpdateList(action->startUpdates, action->nrOfStartUpdates);
  TEUpdateConditions(action, TE_UPDATE_AT_START);
  fireStartTrigger(action->definition->startTrigger, action);
  prepareRunOrDuration(action);
  return 1;
}

void TEStartAction(int id, int nrOfCallParameters, DRParameterCall_t** callParameters, TEActionSource_t source,
                   IRActionDef_t* actionDefinition, IRTimeEntry_t* timeEntry, const TEProfileInputs_t* profiles) {
  if (id < 0 || id >= TENrOfActions) return;
  TEAction_t* action = TEAction[id];
  const DRAction_s* description = action->definition;
  // At detail level 0 only actions that update the mode, at their start or when ready, are
  // started, and repeat actions not at all. Their calls are not run either, as runListAllowed
  // refuses every list at this level.
  if (CRDetailLevel == 0) {
    if (source == TE_SOURCE_REPEAT_ACTION) return;
    bool modeUpdate = false;
    for (int u = 0; u < description->nrOfUpdatesAtStart; ++u)
      modeUpdate = modeUpdate || description->updateAtStart[u]->updateType == DR_UPDATE_MODE;
    for (int u = 0; u < description->nrOfUpdatesWhenReady; ++u)
      modeUpdate = modeUpdate || description->updateWhenReady[u]->updateType == DR_UPDATE_MODE;
    if (!modeUpdate) return;
  }
  DRParameter_s** resolved = nullptr;
  if (nrOfCallParameters > 0) {
    resolved = static_cast<DRParameter_s**>(TE_ALLOCATE(sizeof(DRParameter_s*) * static_cast<size_t>(nrOfCallParameters)));
    if (resolved == nullptr) return;
  }
  for (int c = 0; c < nrOfCallParameters; ++c) {
    resolved[c] = DRGetParameterAC(action->experimentName, callParameters[c], description);
    // One unknown parameter abandons the whole start. Nothing in the action has been changed yet,
    // so only the lookup array has to be released.
    if (resolved[c] == nullptr) {
      TEFreeMemory(resolved);
      TEReportInternalError(3020);
      return;
    }
  }
  TEParamValue_t* values = nullptr;
  if (action->nrOfParameters > 0) {
    values = static_cast<TEParamValue_t*>(TE_ALLOCATE(sizeof(TEParamValue_t) * static_cast<size_t>(action->nrOfParameters)));
    if (values == nullptr) {
      TEFreeMemory(resolved);
      return;
    }
    // Zeroed memory marks every value as undefined, so parameters the call does not mention fall
    // back to their other sources in assignParameters.
    std::memset(static_cast<void*>(values), 0, sizeof(TEParamValue_t) * static_cast<size_t>(action->nrOfParameters));
  }
  for (int p = 0; p < action->nrOfParameters; ++p) {
    for (int c = 0; c < nrOfCallParameters; ++c) {
      if (resolved[c] != action->parameters[p]->definition) continue;
      if (callParameters[c]->hasValue != 0 && callParameters[c]->value != nullptr) {
        values[p].defined = 1;
        values[p].value = *callParameters[c]->value;
      }
      // The first assignment that names the parameter decides, even if it has no value; a
      // duplicate further on is ignored.
      break;
    }
  }
  TEFreeMemory(resolved);
  // A timeline line's time is the plan, which the grid of steps reaches at
  // the first step at or after it; so is the planned time of the change that
  // entered the state whose repeat action this is.
  const double planned = source == TE_SOURCE_TIMELINE && timeEntry != nullptr ? timeEntry->time
                         : source == TE_SOURCE_REPEAT_ACTION                ? TEPlannedChangeTime()
                                                                            : TE_UNPLANNED;
  const int started = TENewAction(id, values, TE_ACTION_TOP_LEVEL, TE_NONE, source, description->level,
                                  actionDefinition, timeEntry, profiles, planned);
  TEFreeMemory(values);
  // The first check belongs to the same step: calls that are due start now, and a run whose
  // remaining duration is below the step tolerance ends at once. Depth 0 begins the count that
  // limits nesting.
  if (started != 0) TECheckAction(id, 0);
}
