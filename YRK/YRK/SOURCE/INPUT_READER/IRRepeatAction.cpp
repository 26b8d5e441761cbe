// Repeated actions: a call with REPEAT and SEPARATION becomes its repetitions
// when repeat resolution is on and its action does not run sequentially.
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"

namespace {

// Adds s to a delta time, which is absent while it is 0.
void addToDelta(YRKBool_t& hasDelta, double& deltaTime, double s) {
  deltaTime = hasDelta != 0 ? deltaTime + s : s;
  hasDelta = deltaTime != 0 ? 1 : 0;
}

void shift(IRTimelineEntry_s* entry, double s) {
  if (entry->timeKind == IR_EVENT_ENTRY) {
    IREventEntry_t* event = entry->eventEntry;
    addToDelta(event->hasDelta, event->deltaTime, s);
    if (event->hasExecutionTime != 0) event->executionTime += s;
    return;
  }
  IRTimeEntry_t* time = entry->timeEntry;
  time->time += s;
  if (time->fromEvent != 0) addToDelta(time->hasDelta, time->deltaTime, s);
}

bool repeatsResolved() {
  return CRResolveRepeatActions != 0 || CRGetYRKBooleanSetting(RESOLVE_REPEAT_SEQS) != 0;
}

}  // namespace

void IRCheckRepeatAction(IRTimelineEntry_s* entry) {
  if (!repeatsResolved() || entry == nullptr || entry->entryKind != IR_ACTION_ENTRY) return;
  IRActionDef_t* action = entry->actionDef;
  if (action == nullptr || action->hasActionCall == 0 || action->actionCall == nullptr || action->hasRepeat == 0)
    return;
  const DRAction_s* description = DRGetActionAC(action->experiment, action->actionCall);
  if (description != nullptr && description->runType == DR_RUN_SEQUENTIAL) return;
  action->hasRepeat = 0;
  for (int i = 1; i < action->repeatCount; ++i) {
    IRTimelineEntry_s* copy = nullptr;
    if (PointingHandlerCloneEntry(entry, &copy, 1) == 0 || copy == nullptr) return;
    shift(copy, i * action->separation);
  }
}
