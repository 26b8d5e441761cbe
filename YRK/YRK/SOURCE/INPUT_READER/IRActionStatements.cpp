// Mode changes and actions, and activities: the statements of instruments.
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatementModule.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Both tests are needed: the item must have been read as a label, and its text must be a legal
// identifier.
bool isIdentifierItem(const IRSyntaxItem_t* item) { return item->isLabel != 0 && YRKCheckIfID(item->text); }

// Each action gets its own definition and its own copy of the mode. The definition is attached to
// the entry before the mode is copied, so it can still be reached from there when the copy fails.
bool newActionDefinition(IRStatement& s, const char* mode) {
  IRActionDef_t* definition = static_cast<IRActionDef_t*>(IR_ALLOCATE(sizeof(IRActionDef_t)));
  if (definition == nullptr) return false;
  std::memset(static_cast<void*>(definition), 0, sizeof *definition);
  IRInitActionDef(definition);
  s.entry->entryKind = IR_ACTION_ENTRY;
  s.entry->actionDef = definition;
  YRKSafeStrCopy(definition->experiment, sizeof definition->experiment, s.experiment);
  if (mode[0] == '\0') return true;
  definition->hasMode = 1;
  definition->mode = IR_COPY_LABEL(mode);
  return definition->mode != nullptr;
}

// The action call at the statement's position, if an item remains; false
// after reporting.
bool readActionCall(IRStatement& s) {
  // No item left is a success: the statement then holds a mode without an action.
  if (s.index >= s.nrOfItems) return true;
  const IRSyntaxItem_t* item = s.items[s.index];
  if (!isIdentifierItem(item)) {
    IR_ERROR("Invalid action identifier %s", item->text);
    return false;
  }
  IRActionDef_t* definition = s.entry->actionDef;
  // Created before IRCheckActionCall, which writes the label into it straight away.
  definition->actionCall = IRCreateNewActionCall();
  if (definition->actionCall == nullptr) return false;
  definition->hasActionCall = 1;
  if (IRCheckActionCall(s.items, s.index, definition) == 0) return false;
  s.index = IRNextItem(s.items, s.index);
  return true;
}

bool isTelemetryCheck(const IRActionDef_t* definition) {
  // Tested in this order because an entry with a mode alone has no call to read a label from.
  return definition->hasActionCall != 0 && CRCheckIfTMCheck(definition->actionCall->label) != 0;
}

// Cross-checks and appends the action entry; false after reporting.
bool acceptAction(IRStatement& s, const char* mode) {
  IRActionDef_t* definition = s.entry->actionDef;
  // Cross-checked before it is added, so a refused action never enters the timeline. The repeat
  // check follows only for an entry that was added.
  if (IRCrossCheckAction(s.experiment, mode, definition->hasActionCall != 0 ? definition->actionCall : nullptr,
                         definition->nrOfPowerValues, definition->nrOfDataRateValues, definition->nrOfObsIds,
                         IR_ACTION_FROM_ITL) == 0)
    return false;
  definition->source = IR_ACTION_FROM_ITL;
  if (IRAddExistingTimelineEntry(s.entry) == nullptr) return false;
  IRCheckRepeatAction(s.entry);
  return true;
}

}  // namespace

void IRProcessActionStatement(IRStatement& s) {
  if (!s.hasExperiment) {
    IR_ERROR("Invalid %s experiment for timeline entry", CRGetSOCLabel());
    return IRDropStatement(s);
  }
  char mode[IR_LABEL_SIZE] = "";
  const char* keyword = s.items[s.index]->text;
  // An empty mode stands for "*" from here on, and newActionDefinition then sets no mode.
  if (std::strcmp(keyword, "*") != 0) YRKSafeStrCopy(mode, sizeof mode, keyword);
  s.index = IRNextItem(s.items, s.index);
  // "*" keeps the mode as it is: without an action the line would ask the
  // run for nothing, which it cannot execute. A mode alone in place of "*"
  // is no way out: the run ignores a mode update of the timeline.
  if (mode[0] == '\0' && s.index >= s.nrOfItems) {
    IR_ERROR("No action found after * for experiment %s", s.experiment);
    IR_NOTE("Give an action after *");
    return IRDropStatement(s);
  }
  // A telemetry check is read but neither checked nor kept; it lives until
  // the entry of the next action has taken its time.
  IRTimelineEntry_s* telemetryCheck = nullptr;
  // One round for each action of the line. A mode followed by actions A and B gives two entries,
  // both with that mode; a mode alone goes through a single round without a call.
  while (true) {
    if (!newActionDefinition(s, mode) || !readActionCall(s)) break;
    // Remembered because s.entry is replaced by the copy for the next action while this one is
    // still needed.
    IRTimelineEntry_s* current = s.entry;
    if (isTelemetryCheck(current->actionDef)) {
      telemetryCheck = current;
    } else if (!acceptAction(s, mode)) {
      break;
    }
    if (s.index >= s.nrOfItems) {
      IRFreeTimelineEntry(telemetryCheck);
      return;
    }
    s.entry = IRCopyStatementEntry(current);
    IRFreeTimelineEntry(telemetryCheck);
    telemetryCheck = nullptr;
    if (s.entry == nullptr) return;
  }
  // Reached only through the breaks above, with s.entry at the entry that failed.
  IRDropStatement(s);
}

void IRProcessActivityStatement(IRStatement& s) {
  IRActivityDef_t* activity = static_cast<IRActivityDef_t*>(IR_ALLOCATE(sizeof(IRActivityDef_t)));
  if (activity == nullptr) return IRDropStatement(s);
  std::memset(static_cast<void*>(activity), 0, sizeof *activity);
  IRinitActivityDef(activity);
  s.entry->entryKind = IR_ACTIVITY_ENTRY;
  // Attached before the first check, so that the activity hangs on the entry in each of the drops
  // that follow.
  s.entry->activityDef = activity;
  if (!s.hasExperiment) {
    IR_ERROR("Invalid %s experiment for activity entry", CRGetSOCLabel());
    return IRDropStatement(s);
  }
  YRKSafeStrCopy(activity->experiment, sizeof activity->experiment, s.experiment);
  const int index = IRNextItem(s.items, s.index);
  if (index >= s.nrOfItems) {
    IR_ERROR("No activity found on ACTIVITY tag");
    return IRDropStatement(s);
  }
  const IRSyntaxItem_t* item = s.items[index];
  if (!isIdentifierItem(item)) {
    IR_ERROR("Invalid activity identifier %s", item->text);
    return IRDropStatement(s);
  }
  YRKSafeStrCopy(activity->activity, sizeof activity->activity, item->text);
  // The parameters stand directly after their item: an activity at index 2 with 3 parameters has
  // them at 3, 4 and 5.
  for (int p = 1; p <= item->nrOfParameters; ++p) {
    const IRSyntaxItem_t* parameter = s.items[index + p];
    if (!IRCheckOrdinaryParameter(parameter) ||
        !IRAppendParameterCall(parameter, &activity->nrOfParameters, &activity->parameter))
      return IRDropStatement(s);
  }
  // Unlike an action line, a statement holds just one activity, so any item after its parameters
  // is an error.
  if (IRNextItem(s.items, index) < s.nrOfItems) {
    IR_ERROR("Excess items found after activity %s", item->text);
    return IRDropStatement(s);
  }
  if (IRCrossCheckActivity(activity) == 0 || IRAddExistingTimelineEntry(s.entry) == nullptr)
    return IRDropStatement(s);
  // The timeline holds the entry now, so the statement lets go of it.
  s.entry = nullptr;
}
