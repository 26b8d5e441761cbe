#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// The plan of a running action: when each of its runs, calls and
// repetitions is planned to start and to end. Every time counts from the
// planned time of the start before it, never from the step the grid of steps
// put that start at: the grid takes each planned time into effect at the
// first step at or after it, as it does a timeline line's, so that a late
// step never shifts what comes after it. The period's end judges the plan.

namespace {

constexpr double kNoEnd = std::numeric_limits<double>::infinity();

double plannedChangeTime = TE_UNPLANNED;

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
  if (action->hasRunList == 0) return action->plannedEnd;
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

// The planned starts of the repetitions the action has still to run, each
// planned as long as the run before it: the first at its due time, then one
// a separation after each planned start, or for a SEQUENTIAL action after
// each planned end. `length` is that of the current (or last) run.
std::vector<double> repetitionStarts(const TEAction_t* action, double runEnd, double length) {
  std::vector<double> starts;
  const int runsLeft = action->repeatDefined != 0 ? action->repeatsLeft : 0;
  if (runsLeft < 1) return starts;
  // A SEQUENTIAL action still running has its next due time fixed by its end.
  double start = sequential(action) && action->state == TE_ACTION_RUNNING ? runEnd + action->separation
                                                                           : action->repeatDue;
  const double period = sequential(action) ? length + action->separation : action->separation;
  for (int r = 0; r < runsLeft; ++r, start += period) starts.push_back(start);
  return starts;
}

// The planned end of the action with the repetitions it has still to run.
double plannedTotal(const TEAction_t* action, int depth) {
  if (depth >= TE_MAX_RECURSION_LEVEL) return kNoEnd;
  if (action->state == TE_ACTION_IDLE) return action->plannedRunEnd;
  const bool waiting = action->state == TE_ACTION_REPEATING;
  const double runEnd = waiting ? action->plannedRunEnd : plannedRun(action, depth);
  const double length = runEnd - action->plannedStart;
  const std::vector<double> starts = repetitionStarts(action, runEnd, length);
  return starts.empty() ? runEnd : std::max(runEnd, starts.back() + length);
}

std::string plannedDateText(double relative) {
  char date[88];
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, date, relative + IRGetTimelineRefDate());
  return date;
}

// What of the plan of the action (and of the calls it started) planned by
// `end` never started: the calls of its run list, its repetitions, each with
// the timeline line that started the action, " (in file NAME at line N)".
struct NamedLines {
  std::vector<std::string> lines;
  std::vector<std::string> places;  // of each line, empty for none

  void add(const std::string& text, const std::string& place) {
    lines.push_back(text + place);
    places.push_back(place);
  }
};

struct NotExecuted {
  NamedLines calls;
  NamedLines repetitions;
};

std::string placeText(const TETimelinePlace_t& place) {
  if (place.file[0] == '\0') return "";
  return std::string(" (in file ") + place.file + " at line " + std::to_string(place.line) + ")";
}

void collectNotExecuted(const TEAction_t* action, double end, int depth, const std::string& place,
                        NotExecuted* found) {
  if (depth >= TE_MAX_RECURSION_LEVEL || action->state == TE_ACTION_IDLE) return;
  if (action->state == TE_ACTION_RUNNING && action->hasRunList != 0) {
    for (int r = 0; r < action->nrOfRunEntries; ++r) {
      const TERunEntry_t& entry = action->runList[r];
      const TEAction_t* called = TEAction[entry.actionIndex];
      if (entry.started != 0) {
        collectNotExecuted(called, end, depth + 1, place, found);
      } else if (entry.plannedTime <= end) {
        found->calls.add(std::string("Experiment ") + action->experimentName + " action " + action->actionName +
                             " call " + called->actionName + " due at " + plannedDateText(entry.plannedTime),
                         place);
      }
    }
  }
  const bool waiting = action->state == TE_ACTION_REPEATING;
  const double runEnd = waiting ? action->plannedRunEnd : plannedRun(action, depth);
  const std::vector<double> starts = repetitionStarts(action, runEnd, runEnd - action->plannedStart);
  const int first = action->repeatCount - action->repeatsLeft + 1;
  for (std::size_t r = 0; r < starts.size() && starts[r] <= end; ++r)
    found->repetitions.add(std::string("Experiment ") + action->experimentName + " action " + action->actionName +
                               " run " + std::to_string(first + static_cast<int>(r)) + " of " +
                               std::to_string(action->repeatCount) + " due at " + plannedDateText(starts[r]),
                           place);
}

// The count, with the place of what it counts when that is one timeline line
// (each named line after it has its own).
void reportNotExecuted(const char* what, const NamedLines& named) {
  if (named.lines.empty()) return;
  const std::string& first = named.places.front();
  const bool onePlace =
      std::all_of(named.places.begin(), named.places.end(), [&](const std::string& place) { return place == first; });
  const std::string count = std::to_string(named.lines.size()) + " " + what + (onePlace ? first : std::string());
  TEReportError(YRK_SEVERITY_WARNING, count.c_str());
  TEReportNamedLines(named.lines);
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

void TEPlanStart(TEAction_t* action, double plannedTime) {
  const double now = TERelativeNow();
  action->previousPlannedStart = action->plannedStart;
  action->startLag = plannedTime > TE_UNPLANNED ? std::max(0.0, now - plannedTime) : 0.0;
  action->plannedStart = now - action->startLag;
  action->plannedCallsEnd = action->plannedStart;
}

void TEPlanRepetition(TEAction_t* action) { TEPlanStart(action, action->repeatDue); }

void TEPlanDuration(TEAction_t* action, double length) {
  action->plannedEnd = action->plannedStart + length;
  action->remainingDuration = action->plannedEnd - TERelativeNow();
}

void TEPlanNextRepetition(TEAction_t* action, double due) {
  action->repeatDue = due;
  action->timeToNextRepeat = due - TERelativeNow();
}

double TEPlannedChangeTime() { return plannedChangeTime; }

TEPlannedChange::TEPlannedChange(const TEAction_t* action, int atStart) : previous_(plannedChangeTime) {
  plannedChangeTime = atStart != 0 ? action->plannedStart : plannedRun(action, 0);
}

TEPlannedChange::~TEPlannedChange() { plannedChangeTime = previous_; }

void TEReportPlanNotExecuted(double end) {
  NotExecuted found;
  for (int a = 0; a < TENrOfActions; ++a) {
    const TEAction_t* action = TEAction[a];
    if (action->actionType == TE_ACTION_TOP_LEVEL && action->source == TE_SOURCE_TIMELINE)
      collectNotExecuted(action, end + TEStepTolerance(), 0, placeText(action->place), &found);
  }
  reportNotExecuted("run-list calls not executed at completion", found.calls);
  reportNotExecuted("repetitions not executed at completion", found.repetitions);
}

void TEReportNamedLines(const std::vector<std::string>& lines) {
  constexpr std::size_t kNamed = 20;
  for (std::size_t l = 0; l < lines.size() && l < kNamed; ++l) TEReportError(YRK_SEVERITY_INFO, lines[l].c_str());
  if (lines.size() > kNamed)
    TEReportErrorInt(YRK_SEVERITY_INFO, "and %d more", static_cast<int>(lines.size() - kNamed));
}
