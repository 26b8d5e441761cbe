#include <algorithm>
#include <limits>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// The plan of a running action: when it is planned to end, from the planned
// times of its calls and their planned durations, offsets and separations.
// The grid of steps starts every call at the first step at or after its
// planned time, so the simulated action ends up to a step after its plan; the
// period's end judges the plan, not the grid.

namespace {

constexpr double kNoEnd = std::numeric_limits<double>::infinity();

double offsetOf(const DRActionCall_t* call) { return call->hasTime != 0 ? call->time : 0.0; }

bool sequential(const TEAction_t* action) { return action->definition->runType == DR_RUN_SEQUENTIAL; }

bool background(const TEAction_t* action) { return action->definition->actionType == DR_ACTION_BACKGROUND; }

// The planned length of one run of an action that has not started, from its
// description: its duration and minimum duration, or the calls of its run
// list by its run type. A duration that a parameter of the call gives is
// known only once the call has started.
double describedLength(const TEAction_t* action, int depth) {
  if (depth >= TE_MAX_RECURSION_LEVEL) return kNoEnd;
  const DRAction_s* description = action->definition;
  double end = std::max(description->duration, description->minimumDuration);
  if (action->nrOfNestedCalls == 0) return end;
  double sum = 0.0;
  for (int c = 0; c < action->nrOfNestedCalls; ++c) {
    const TENestedCall_t* nested = action->nestedCalls[c];
    const TEAction_t* called = TEAction[nested->actionIndex];
    const double offset = offsetOf(description->runAction[c]);
    const double length = background(called) ? 0.0 : describedLength(called, depth + 1);
    switch (description->runType) {
      case DR_RUN_SEQUENTIAL:
        sum += offset + length;
        end = std::max(end, sum);
        break;
      case DR_RUN_RELATIVE:
        sum += offset;
        end = std::max(end, sum + length);
        if (nested->hasSequenceDuration != 0) sum += nested->sequenceDuration;
        break;
      default:
        end = std::max(end, offset + length);
        break;
    }
  }
  return end;
}

double plannedTotal(const TEAction_t* action, int depth);

// The planned end of the action's current run, its repetitions left out.
double plannedRun(const TEAction_t* action, int depth) {
  if (action->hasRunList == 0)
    return action->plannedStart + (TERelativeNow() - action->startTime) + action->remainingDuration;
  double end = std::max(action->plannedStart + action->minimumDuration, action->plannedCallsEnd);
  double chain = action->plannedCallsEnd;
  for (int r = 0; r < action->nrOfRunEntries; ++r) {
    const TERunEntry_t& entry = action->runList[r];
    const TEAction_t* called = TEAction[entry.actionIndex];
    const double callEnd = entry.started != 0 ? plannedTotal(called, depth + 1)
                                              : entry.plannedTime + describedLength(called, depth + 1);
    end = std::max(end, callEnd);
    chain = std::max(chain, callEnd);
  }
  if (!sequential(action)) return end;
  // The calls not queued yet, one after the other.
  for (int p = action->nrOfParamRunsQueued; p < action->nrOfParamRuns; ++p)
    chain += offsetOf(action->paramRuns[p].call) + describedLength(TEAction[action->paramRuns[p].actionIndex], depth + 1);
  for (int c = action->nrOfRunActionsQueued; c < action->nrOfNestedCalls; ++c) {
    const TEAction_t* called = TEAction[action->nestedCalls[c]->actionIndex];
    chain += offsetOf(action->definition->runAction[c]) + (background(called) ? 0.0 : describedLength(called, depth + 1));
  }
  return std::max(end, chain);
}

// The planned end of the action with the repetitions it has still to run,
// each planned as long as the run before it: a separation after each planned
// start, or, for a SEQUENTIAL action, after each planned end.
double plannedTotal(const TEAction_t* action, int depth) {
  if (depth >= TE_MAX_RECURSION_LEVEL) return kNoEnd;
  if (action->state == TE_ACTION_IDLE) return action->plannedRunEnd;
  const bool waiting = action->state == TE_ACTION_REPEATING;
  const double runEnd = waiting ? action->plannedRunEnd : plannedRun(action, depth);
  const int runsLeft = action->repeatDefined != 0 ? action->repeatsLeft : 0;
  if (runsLeft < 1) return runEnd;
  const double length = runEnd - action->plannedStart;
  const double period = sequential(action) ? action->separation + length : action->separation;
  return runEnd + runsLeft * period;
}

struct CallNotStarted {
  const TEAction_t* caller;
  const TEAction_t* called;
  double plannedTime;
};

// The calls of the action's run list (and of the calls it started) planned
// by `end` that never started.
void collectCallsNotStarted(const TEAction_t* action, double end, int depth, std::vector<CallNotStarted>* calls) {
  if (depth >= TE_MAX_RECURSION_LEVEL || action->state != TE_ACTION_RUNNING || action->hasRunList == 0) return;
  for (int r = 0; r < action->nrOfRunEntries; ++r) {
    const TERunEntry_t& entry = action->runList[r];
    const TEAction_t* called = TEAction[entry.actionIndex];
    if (entry.started != 0) {
      collectCallsNotStarted(called, end, depth + 1, calls);
    } else if (entry.plannedTime <= end) {
      calls->push_back({action, called, entry.plannedTime});
    }
  }
}

}  // namespace

double TEPlannedEnd(const TEAction_t* action) { return plannedTotal(action, 0); }

void TEKeepPlannedEnd(TEAction_t* action) {
  if (action->state != TE_ACTION_RUNNING) return;
  action->plannedRunEnd = plannedRun(action, 0);
  if (action->actionType != TE_ACTION_NESTED || action->parentIndex < 0 || action->parentIndex >= TENrOfActions)
    return;
  TEAction_t* parent = TEAction[action->parentIndex];
  parent->plannedCallsEnd = std::max(parent->plannedCallsEnd, action->plannedRunEnd);
}

void TEPlanRepetition(TEAction_t* action) {
  action->plannedStart = (sequential(action) ? action->plannedRunEnd : action->plannedStart) + action->separation;
  action->plannedCallsEnd = action->plannedStart;
}

void TEReportCallsNotExecuted(double end) {
  std::vector<CallNotStarted> calls;
  for (int a = 0; a < TENrOfActions; ++a) {
    const TEAction_t* action = TEAction[a];
    if (action->actionType == TE_ACTION_TOP_LEVEL && action->source == TE_SOURCE_TIMELINE)
      collectCallsNotStarted(action, end + TEStepTolerance(), 0, &calls);
  }
  if (calls.empty()) return;
  TEReportErrorInt(YRK_SEVERITY_WARNING, "%d run-list calls not executed at completion", static_cast<int>(calls.size()));
  for (const CallNotStarted& call : calls) {
    char date[88];
    YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, date, call.plannedTime + IRGetTimelineRefDate());
    TEReportErrorFormat(YRK_SEVERITY_INFO, "Experiment %s action %s call %s due at %s", call.caller->experimentName,
                        call.caller->actionName, call.called->actionName, date);
  }
}
