// Repeated actions: a call with REPEAT and SEPARATION becomes its repetitions
// when repeat resolution is on and its action does not run sequentially.
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingServices.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"

namespace {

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
    if (IRCloneEntry(entry, &copy, 1) == 0 || copy == nullptr) return;
    IRShiftEntryTime(copy, i * action->separation);
  }
}
