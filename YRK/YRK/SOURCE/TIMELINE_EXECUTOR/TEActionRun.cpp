#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionStart.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TETimeline.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The per-step life of running actions: the time left until each planned
// time is counted from the plan at every step (never from the step where the
// time before it took effect), run lists start their nested actions when
// due, repetitions start, and an action that is done ends (TEActionEnd.cpp).

int TEEndAction(int id, int depth);

namespace {

bool repetitionCounting(const TEAction_t* action) {
  return action->repeatDefined != 0 && action->repeatsLeft > 0 &&
         (action->state == TE_ACTION_REPEATING || action->definition->runType != DR_RUN_SEQUENTIAL);
}

// A due repetition: one repetition fewer, the action started again at its
// due time, the next one due a separation after it (a SEQUENTIAL action's
// once this run has ended); then checked.
int startRepetition(TEAction_t* action, int id, int depth) {
  --action->repeatsLeft;
  const int repeated = TERepeatAction(id);
  if (action->repeatsLeft > 0 && action->definition->runType != DR_RUN_SEQUENTIAL)
    TEPlanNextRepetition(action, action->repeatDue + action->separation);
  if (repeated == 0) return 0;
  return TECheckAction(id, depth + 1);
}

bool appendRunEntry(TEAction_t* action, const TERunEntry_t& entry) {
  void* grown = TEReallocateMemory(action->runList, action->nrOfRunEntries, sizeof(TERunEntry_t), __FILE__, __LINE__);
  if (grown == nullptr) return false;
  action->runList = static_cast<TERunEntry_t*>(grown);
  action->runList[action->nrOfRunEntries++] = entry;
  return true;
}

// The entry of one call: its own offset, or with run type RELATIVE the
// offsets so far within this fill.
TERunEntry_t runEntry(int actionIndex, DRActionCall_t* call, TENestedCall_t* nested, bool relative, double* sum) {
  TERunEntry_t entry{};
  entry.actionIndex = actionIndex;
  entry.call = call;
  entry.nestedCall = nested;
  if (relative) {
    if (call->hasTime != 0) *sum += call->time;
    entry.hasTime = 1;
    entry.time = *sum;
  } else if (call->hasTime != 0) {
    entry.hasTime = 1;
    entry.time = call->time;
  }
  return entry;
}

// Queues the next entries of the run list. False when out of memory.
bool fillRunList(TEAction_t* action) {
  const bool nothingQueued = action->nrOfParamRunsQueued == 0 && action->nrOfRunActionsQueued == 0;
  const int runType = action->definition->runType;
  const bool sequential = runType == DR_RUN_SEQUENTIAL;
  const bool relative = runType == DR_RUN_RELATIVE;
  const int first = action->nrOfRunEntries;
  bool addedParameterRun = false;
  double sum = 0.0;
  while (action->nrOfParamRunsQueued < action->nrOfParamRuns) {
    const TEParamRun_t& run = action->paramRuns[action->nrOfParamRunsQueued++];
    if (!appendRunEntry(action, runEntry(run.actionIndex, run.call, nullptr, relative, &sum))) return false;
    addedParameterRun = true;
    if (sequential) break;
  }
  sum = 0.0;
  while ((!sequential || !addedParameterRun) && action->nrOfRunActionsQueued < action->nrOfNestedCalls) {
    const int c = action->nrOfRunActionsQueued++;
    TENestedCall_t* nested = action->nestedCalls[c];
    if (!appendRunEntry(action, runEntry(nested->actionIndex, action->definition->runAction[c], nested, relative, &sum)))
      return false;
    if (relative && nested->hasSequenceDuration != 0) sum += nested->sequenceDuration;
    if (sequential) break;
  }
  // Each call is due at its own planned time and takes effect at the first
  // step at or after it, as a timeline line does: the first calls count from
  // the action's planned start, a later call of a SEQUENTIAL run from the
  // planned end of the call before it, not from the step that the grid put
  // either at. A run start time is a time of its own, counted from now.
  const bool startTime = nothingQueued && action->startTimeParamIndex >= 0;
  const double from = nothingQueued ? action->plannedStart : action->plannedCallsEnd;
  if (nothingQueued) action->plannedCallsEnd = action->plannedStart;
  const double now = TERelativeNow();
  for (int r = first; r < action->nrOfRunEntries; ++r) {
    TERunEntry_t& entry = action->runList[r];
    const double offset = entry.hasTime != 0 ? entry.time : 0.0;
    entry.plannedTime = startTime ? now + action->startDelay + offset : from + offset;
    entry.time = entry.plannedTime - now;
    entry.hasTime = 1;
  }
  return true;
}

// The value a link passes: the caller's parameter (its value, else its
// default), scaled by the assignment's factor and given the called
// parameter's unit; or the assignment's own value.
bool linkValue(const TEAction_t* caller, const TEParamLink_t* link, const DRParameterCall_t* assignment,
               TEParamValue_t* value) {
  if (assignment->hasValue == 0 || assignment->value == nullptr) return false;
  if (link->byReference == 0) {
    value->defined = 1;
    value->value = *assignment->value;
    return true;
  }
  const TEParameter_t* source = caller->parameters[link->parentParameterIndex];
  if (source->defined != 0) {
    value->value = source->value;
  } else if (source->definition->hasDefault != 0 && source->definition->defaultValue != nullptr) {
    value->value = *source->definition->defaultValue;
  } else {
    return false;
  }
  const DRParameter_s* called = link->parameter;
  const double factor = assignment->value->unitFactor;
  if (factor != 1.0 && !TEScaleParamValue(&value->value, factor)) {
    TEReportConflictFormat(caller->experimentName, "PARAM_VALUE", "ACTION", 3, 0, "Invalid value %.15g in param %s",
                           TEValueNumber(value->value) * factor, called->label);
    return false;  // the link passes nothing
  }
  value->defined = 1;
  if (value->value.hasUnit != 0 && called->hasUnit != 0 && called->unit != nullptr)
    YRKSafeStrCopy(value->value.unit, sizeof value->value.unit, called->unit);
  return true;
}

// The values of the entry's action, one per parameter of the called action.
// False after the internal error of a parameter run that names no parameter.
bool entryValues(const TEAction_t* caller, const TERunEntry_t& entry, std::vector<TEParamValue_t>* values) {
  const TEAction_t* called = TEAction[entry.actionIndex];
  values->assign(static_cast<size_t>(called->nrOfParameters), TEParamValue_t{});
  for (int p = 0; p < called->nrOfParameters; ++p) {
    const DRParameter_s* parameter = called->parameters[p]->definition;
    TEParamValue_t& value = (*values)[static_cast<size_t>(p)];
    if (entry.nestedCall != nullptr) {
      for (int l = 0; l < entry.nestedCall->nrOfLinks; ++l)
        if (entry.nestedCall->links[l]->parameter == parameter &&
            linkValue(caller, entry.nestedCall->links[l], entry.call->parameter[l], &value))
          break;
    } else {
      for (int a = 0; a < entry.call->nrOfParameters; ++a) {
        DRParameterCall_t* assignment = entry.call->parameter[a];
        const DRParameter_s* target = DRGetParameterAC(called->experimentName, assignment, called->definition);
        if (target == nullptr) return TEReportInternalError(3053) != 0;
        if (target != parameter || assignment->hasValue == 0 || assignment->value == nullptr) continue;
        value.defined = 1;
        value.value = *assignment->value;
      }
    }
    for (int c = 0; c < caller->nrOfParameters; ++c) {
      const TEParameter_t* own = caller->parameters[c];
      if (own->definition != parameter || own->defined == 0) continue;
      value.defined = 1;
      value.value = own->value;
    }
  }
  return true;
}

void removeRunEntry(TEAction_t* action, int index) {
  for (int r = index + 1; r < action->nrOfRunEntries; ++r) action->runList[r - 1] = action->runList[r];
  --action->nrOfRunEntries;
}

// Starts the due entries of the run list in order. False after a failure.
bool startDueEntries(TEAction_t* action, int id, int depth) {
  const double tolerance = TEStepTolerance();
  int r = 0;
  while (r < action->nrOfRunEntries) {
    const TERunEntry_t entry = action->runList[r];
    if (entry.started != 0 || (entry.hasTime != 0 && !(entry.time < tolerance))) {
      ++r;
      continue;
    }
    std::vector<TEParamValue_t> values;
    if (!entryValues(action, entry, &values)) return false;
    const bool background = TEAction[entry.actionIndex]->definition->actionType == DR_ACTION_BACKGROUND;
    const int started =
        TENewAction(entry.actionIndex, values.empty() ? nullptr : values.data(),
                    background ? TE_ACTION_TOP_LEVEL : TE_ACTION_NESTED, background ? TE_NONE : id, action->source,
                    action->level, nullptr, nullptr, nullptr, entry.plannedTime);
    if (background || started == 0) {
      removeRunEntry(action, r);
      if (background && started != 0) TECheckAction(entry.actionIndex, 0);
      continue;
    }
    action->runList[r].started = 1;
    const int count = action->nrOfRunEntries;
    action->checkingNested = 1;
    const int checked = TECheckAction(entry.actionIndex, depth + 1);
    action->checkingNested = 0;
    if (checked == 0) return false;
    if (action->nrOfRunEntries == count) ++r;
  }
  return true;
}

}  // namespace

void TEResetActionTimeStep() {
  for (int* counter : {TENrOfExecutedSequences, TENrOfExecutedCommands, TENrOfExecutedModelling})
    if (counter != nullptr) std::memset(counter, 0, sizeof(int) * static_cast<size_t>(TENrOfSubSystems));
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment_t* experiment = TEExperiment[e];
    for (int u = 0; u < experiment->nrOfUsedActions; ++u) TEAction[experiment->usedActions[u]]->activeThisStep = 0;
    experiment->nrOfUsedActions = 0;
  }
}

namespace {

// Module-state repeat actions whose update waits for the timeline entries of
// the step, each with the planned start of the run it was to end.
std::vector<std::pair<int, double>> deferredUpdates;

// Whether the run of a module-state repeat action is planned to end in this
// step after an entry of its experiment due in it: what falls inside one step
// takes effect in the order of its planned times, so the entry (which may
// leave the state, cutting the run) comes first. Updated before it, the run
// would end, book its volume and start the next although the plan left its
// state earlier.
bool waitsForEntry(const TEAction_t* action) {
  if (action->source != TE_SOURCE_REPEAT_ACTION || action->state != TE_ACTION_RUNNING || action->hasRunList != 0)
    return false;
  if (action->plannedEnd - TERelativeNow() >= TEStepTolerance()) return false;
  return action->plannedEnd > TEFirstEntryDue(action->experimentName);
}

void updateListed() {
  for (TEUpdateActionIndex = 0; TEUpdateActionIndex < TENrOfUpdateActions; ++TEUpdateActionIndex)
    if (TEUpdateAction(TEActionUpdateList[TEUpdateActionIndex], 0) == 0) break;
  TENrOfUpdateActions = 0;
  TEUpdateActionIndex = 0;
}

}  // namespace

void TEUpdateAllActions() {
  deferredUpdates.clear();
  if (TENrOfNonIdleActions == 0 || TEActionUpdateList == nullptr) return;
  TENrOfUpdateActions = 0;
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const TEExperiment_t* experiment = TEExperiment[e];
    for (int i = 0; i < experiment->nrOfNonIdleActions; ++i) {
      const int id = experiment->nonIdleActions[i];
      const TEAction_t* action = TEAction[id];
      if (action->actionType != TE_ACTION_TOP_LEVEL || TENrOfUpdateActions >= TENrOfActions) continue;
      if (waitsForEntry(action)) {
        deferredUpdates.emplace_back(id, action->plannedStart);
      } else {
        TEActionUpdateList[TENrOfUpdateActions++] = id;
      }
    }
  }
  updateListed();
}

void TEUpdateDeferredActions() {
  if (TEActionUpdateList == nullptr) return;
  TENrOfUpdateActions = 0;
  // A run the entries stopped is over; one they started again is a new run,
  // which this step does not update.
  for (const auto& [id, plannedStart] : deferredUpdates) {
    const TEAction_t* action = TEAction[id];
    if (action->state == TE_ACTION_RUNNING && action->plannedStart == plannedStart)
      TEActionUpdateList[TENrOfUpdateActions++] = id;
  }
  deferredUpdates.clear();
  updateListed();
}

int TEUpdateAction(int id, int depth) {
  TEAction_t* action = TEAction[id];
  if (depth >= TE_MAX_RECURSION_LEVEL) {
    TEReportRecursion(action);
    return 0;
  }
  if (action->state == TE_ACTION_IDLE) return TEReportInternalError(3045);
  if (action->restartDeferred != 0) {
    // The check its restart skipped in the previous step.
    action->restartDeferred = 0;
    if (action->hasRunList == 0) action->remainingDuration = action->plannedEnd - TERelativeNow();
    return TECheckAction(id, depth + 1);
  }
  // Overdue is what the last check saw due and did not act on: judged by the
  // window of that check, not by this step's, which is wider after the first
  // step, so that a time within 0.1 % of the step planned at the first step
  // takes effect here, at the first step at or after it.
  const double overdue = action->checkedWindow;
  const bool counting = repetitionCounting(action);
  if (counting) {
    if (overdue > action->timeToNextRepeat) return TEReportInternalError(3046);
    action->timeToNextRepeat = action->repeatDue - TERelativeNow();
    if (action->state == TE_ACTION_REPEATING) return TECheckAction(id, depth + 1);
  }
  if (action->state == TE_ACTION_REPEATING) return 1;
  if (action->hasRunList != 0) {
    if (action->nrOfRunEntries == 0) {
      if (action->minimumDuration > 0.0) return TECheckAction(id, depth + 1);
      return TEReportInternalError(3051);
    }
    std::vector<int> started;
    std::vector<DRActionCall_t*> pending;
    for (int r = 0; r < action->nrOfRunEntries; ++r) {
      if (action->runList[r].started != 0) {
        started.push_back(action->runList[r].actionIndex);
      } else {
        pending.push_back(action->runList[r].call);
      }
    }
    action->updatingNested = 1;
    for (const int nested : started) {
      if (TEUpdateAction(nested, depth + 1) == 0) {
        action->updatingNested = 0;
        return 0;
      }
      if (action->state == TE_ACTION_IDLE) {
        action->updatingNested = 0;
        return 1;
      }
    }
    action->updatingNested = 0;
    for (DRActionCall_t* call : pending) {
      TERunEntry_t* entry = nullptr;
      for (int r = 0; r < action->nrOfRunEntries && entry == nullptr; ++r)
        if (action->runList[r].call == call && action->runList[r].started == 0) entry = &action->runList[r];
      if (entry == nullptr) return TEReportInternalError(3048);
      if (entry->hasTime == 0) return TEReportInternalError(3049);
      if (entry->time < overdue) return TEReportInternalError(3050);
      entry->time = entry->plannedTime - TERelativeNow();
    }
    if (!counting && action->state != TE_ACTION_RUNNING) return 1;
  } else {
    if (action->remainingDuration < overdue) return TEReportInternalError(3047);
    action->remainingDuration = action->plannedEnd - TERelativeNow();
  }
  return TECheckAction(id, depth + 1);
}

int TECheckAction(int id, int depth) {
  TEAction_t* action = TEAction[id];
  if (depth >= TE_MAX_RECURSION_LEVEL) {
    TEReportRecursion(action);
    return 0;
  }
  if (action->state == TE_ACTION_IDLE) return TEReportInternalError(3037);
  const double tolerance = TEStepTolerance();
  action->checkedWindow = tolerance;
  const bool counting = action->repeatDefined != 0 && action->repeatsLeft >= 1 &&
                        (action->state == TE_ACTION_REPEATING || action->definition->runType != DR_RUN_SEQUENTIAL);
  const bool repetitionDue = counting && tolerance > action->timeToNextRepeat;
  if (action->state == TE_ACTION_REPEATING) return repetitionDue ? startRepetition(action, id, depth) : 1;
  bool finished = false;
  if (action->hasRunList != 0) {
    if (action->nrOfRunEntries == 0) {
      if (action->nrOfParamRunsQueued >= action->nrOfParamRuns &&
          action->nrOfRunActionsQueued >= action->nrOfNestedCalls) {
        const double elapsed = TERelativeNow() - action->plannedStart;
        finished = !(action->minimumDuration > 0.0 && action->minimumDuration >= tolerance + elapsed);
      } else if (!fillRunList(action)) {
        return 0;
      }
    }
    if (!finished && action->nrOfRunEntries > 0) {
      if (!startDueEntries(action, id, depth)) return 0;
      if (action->state == TE_ACTION_IDLE) return 1;
      if (action->nrOfRunEntries == 0) return TECheckAction(id, depth + 1);
    }
  } else {
    finished = tolerance > action->remainingDuration;
  }
  if (!finished && action->state == TE_ACTION_RUNNING && repetitionDue && action->updatingNested == 0)
    return startRepetition(action, id, depth);
  if (!finished) return 1;
  return TEEndAction(id, depth);
}
