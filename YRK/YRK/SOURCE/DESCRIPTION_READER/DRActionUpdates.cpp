// The action keywords that read lists: state updates with their conditions,
// saved and loaded states, and run actions.
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRNaming.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRMemory.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRActionKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRProcessing.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

enum { kNoMark = 0, kRangeStart = 1, kRangeEnd = 2 };

bool errorAt(const DRSyntaxItem_t* item, const char* message) {
  DRSetExplicitLineNumber(item->lineNumber);
  DR_ERROR("%s", message);
  return false;
}

void removeParameter(DRActionCall_t* call, int index) {
  DRFreeParameterCall(call->parameter[index]);
  for (int i = index; i + 1 < call->nrOfParameters; ++i) call->parameter[i] = call->parameter[i + 1];
  --call->nrOfParameters;
}

// Marks the terms of a CONDITION: NOT words negate the term after them, a
// RANGE_START term opens a range that the next term must close with RANGE_END.
bool markTerms(DRActionCall_t* call, DRSyntaxItem_t** items, int position) {
  const DRSyntaxItem_t* condition = items[position];
  bool pendingNot = false;
  bool rangeOpen = false;
  int index = 0;
  for (int s = 0; s < condition->nrOfParameters; ++s) {
    const DRSyntaxItem_t* term = items[position + 1 + s];
    DRParameterCall_t* parameter = call->parameter[index];
    if (YRKCompareLabels(parameter->label, "NOT")) {
      if (pendingNot) return errorAt(term, "NOT relation not allowed on NOT label");
      removeParameter(call, index);
      pendingNot = true;
      continue;
    }
    parameter->negated = pendingNot ? 1 : 0;
    pendingNot = false;
    if (term->hasUnit != 0) {
      if (parameter->negated != 0) return errorAt(term, "NOT relation combined with RANGE invalid");
      if (parameter->hasValue != 0) {
        parameter->value->hasUnit = 0;
        parameter->value->unit[0] = '\0';
      }
      if (YRKCompareLabels(term->unit, "RANGE_START")) {
        if (rangeOpen) return errorAt(term, "Can not define RANGE_START inside range");
        parameter->rangeMark = kRangeStart;
      } else if (YRKCompareLabels(term->unit, "RANGE_END")) {
        if (!rangeOpen) return errorAt(term, "RANGE_END not allowed outside range");
        parameter->rangeMark = kRangeEnd;
      }
    }
    if (rangeOpen && parameter->rangeMark == kNoMark) return errorAt(term, "No RANGE_END found after RANGE_START");
    rangeOpen = parameter->rangeMark == kRangeStart;
    ++index;
  }
  if (pendingNot) return errorAt(condition, "Invalid NOT relation at end of condition");
  if (rangeOpen) return errorAt(condition, "No RANGE_END found after RANGE_START");
  return true;
}

DRActionCall_t* readCondition(DRSyntaxItem_t** items, int position) {
  DRActionCall_t* call = DRNewZeroed<DRActionCall_t>();
  if (call == nullptr) return nullptr;
  if (!DRGetActionCall(items, position, call) || !markTerms(call, items, position)) {
    DRFreeActionCall(call);
    return nullptr;
  }
  return call;
}

// A label of an update carries no parameters and no value.
bool plainLabel(const DRSyntaxItem_t* item) { return DRCheckIfHasList(item, 1) && DRCheckIfHasValue(item, 1); }

bool readPIDUpdate(DRUpdateChange_t* change, DRSyntaxItem_t** items, int first) {
  const DRSyntaxItem_t* number = items[first];
  if (!plainLabel(number)) return false;
  if (!YRKCheckIfInt(number->text, &change->pid)) {
    DRItemError(number, "Invalid PID number %s", number->text);
    return false;
  }
  if (!DRValidPID(change->pid)) {
    DRItemError(number, "Invalid PID number %s", number->text);
    DR_NOTE("PID number must be from 0 to %d", 65535);
    return false;
  }
  const DRSyntaxItem_t* state = items[first + 1];
  if (!plainLabel(state) || !DRCheckIfEnumeration(state, DR_ENUM_PID_STATE, 1)) return false;
  DRCheckEnumeration(state->text, DR_ENUM_PID_STATE, &change->pidState);
  return true;
}

// The labels after the update type; false after the report.
bool readUpdateLabels(DRUpdateChange_t* change, const char* keyword, int nrOfItems, DRSyntaxItem_t** items, int& i) {
  const int remaining = nrOfItems - i;
  const DRSyntaxItem_t* type = items[i - 1];
  DRSetExplicitLineNumber(type->lineNumber);
  const bool spWithValue = change->updateType == DR_UPDATE_SP && remaining > 0 && items[i]->hasValue != 0;
  int needed = 2;
  const char* tooFew = nullptr;
  switch (change->updateType) {
    case DR_UPDATE_MODE:
      needed = 1;
      tooFew = "Keyword %s type MODE expects 1 label";
      break;
    case DR_UPDATE_MS:
      tooFew = "Keyword %s type MS expects 2 labels";
      break;
    case DR_UPDATE_MP:
      tooFew = "Keyword %s type MP expects 2 labels";
      break;
    case DR_UPDATE_MSP:
      tooFew = "Keyword %s type MSP expects 2 labels";
      break;
    case DR_UPDATE_SP:
      needed = spWithValue ? 1 : 2;
      tooFew = remaining == 0 ? "Keyword %s type SP expects 1 or 2 labels" : "Keyword %s type SP expects 2 labels";
      break;
    default:
      tooFew = "Keyword %s type PID expects 2 values";
      break;
  }
  if (remaining < needed) {
    DR_ERROR(tooFew, keyword);
    return false;
  }
  const int first = i;
  i += needed;
  if (change->updateType == DR_UPDATE_PID) return readPIDUpdate(change, items, first);
  for (int k = first; k < first + needed; ++k) {
    const bool valueAllowed = spWithValue && k == first;
    if (!DRCheckIfHasList(items[k], 1) || (!valueAllowed && !DRCheckIfHasValue(items[k], 1))) return false;
  }
  const char* a = items[first]->text;
  const char* b = needed > 1 ? items[first + 1]->text : "";
  switch (change->updateType) {
    case DR_UPDATE_MODE:
      YRKSafeStrCopy(change->mode, sizeof change->mode, a);
      break;
    case DR_UPDATE_MS:
      YRKSafeStrCopy(change->module, sizeof change->module, a);
      YRKSafeStrCopy(change->moduleState, sizeof change->moduleState, b);
      break;
    case DR_UPDATE_MP:
      YRKSafeStrCopy(change->parameter, sizeof change->parameter, a);
      YRKSafeStrCopy(change->moduleState, sizeof change->moduleState, b);
      break;
    case DR_UPDATE_MSP:
      YRKSafeStrCopy(change->module, sizeof change->module, a);
      YRKSafeStrCopy(change->parameter, sizeof change->parameter, b);
      break;
    default:  // SP
      YRKSafeStrCopy(change->parameter, sizeof change->parameter, a);
      if (spWithValue) {
        DRGetValueFromValue(items[first], &change->value);
        change->hasValue = 1;
      } else {
        YRKSafeStrCopy(change->valueLabel, sizeof change->valueLabel, b);
      }
      break;
  }
  return true;
}

// One update from position `i` on; null after the report (the condition freed).
DRUpdateChange_t* readUpdate(const char* keyword, int nrOfItems, DRSyntaxItem_t** items, int& i,
                             DRActionCall_t* condition) {
  const DRSyntaxItem_t* type = items[i];
  int code = 0;
  if (!DRCheckIfHasList(type, 1) || !DRCheckIfHasValue(type, 1) ||
      !DRCheckIfEnumeration(type, DR_ENUM_UPDATE_TYPE, 1)) {
    DRFreeActionCall(condition);
    return nullptr;
  }
  DRCheckEnumeration(type->text, DR_ENUM_UPDATE_TYPE, &code);
  DRUpdateChange_t* change = DRNewZeroed<DRUpdateChange_t>();
  if (change == nullptr) {
    DRFreeActionCall(condition);
    return nullptr;
  }
  change->updateType = code;
  DRGetPosition(change->position, sizeof change->position, type->lineNumber);
  change->hasCondition = condition != nullptr ? 1 : 0;
  change->condition = condition;
  change->unitFactor = 1.0;
  ++i;
  if (!readUpdateLabels(change, keyword, nrOfItems, items, i)) {
    DRFreeUpdateChange(change);
    return nullptr;
  }
  return change;
}

}  // namespace

void DRReadUpdateList(DRUpdateChange_t**& list, int& count, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeList(list, count, DRFreeUpdateChange);
  const char* keywordLabel = DRDataKeyword[keyword].label;
  int i = 0;
  while (i < nrOfItems) {
    DRActionCall_t* condition = nullptr;
    if (YRKCompareLabels(items[i]->text, "CONDITION")) {
      const DRSyntaxItem_t* word = items[i];
      condition = readCondition(items, i);
      if (condition == nullptr) return;
      i += 1 + word->nrOfParameters;
      if (i >= nrOfItems) {
        errorAt(word, "No update type defined after CONDITION");
        DRFreeActionCall(condition);
        return;
      }
    }
    DRUpdateChange_t* change = readUpdate(keywordLabel, nrOfItems, items, i, condition);
    if (change == nullptr) return;
    if (!DRAppend(list, count, change)) {
      DRFreeUpdateChange(change);
      return;
    }
  }
}

void DRReadStateOperation(DRAction_s* action, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  const char* keywordLabel = DRDataKeyword[keyword].label;
  DRSetExplicitLineNumber(items[0]->lineNumber);
  if (keyword == DR_KW_LOAD_STATE_AT_START || keyword == DR_KW_LOAD_STATE_WHEN_READY) {
    if (nrOfItems != 1) {
      DR_ERROR("Invalid values after keyword: %s , just a state parameter is expected.", keywordLabel);
      return;
    }
    YRKSafeStrCopy(action->stateLabel, sizeof action->stateLabel, items[0]->text);
    action->stateSecondLabel[0] = '\0';
    action->stateOperation = keyword == DR_KW_LOAD_STATE_AT_START ? 3 : 4;
    return;
  }
  const int operation = keyword == DR_KW_SAVE_STATE_AT_START ? 1 : 2;
  if (nrOfItems < 2) {
    DR_ERROR("At least 2 values expected for keyword: %s", keywordLabel);
  } else if (YRKCompareLabels(items[0]->text, "MODE")) {
    if (nrOfItems != 2) {
      DR_ERROR("Too many values after '%s: MODE ...', just a state parameter is expected.", keywordLabel);
      return;
    }
    YRKSafeStrCopy(action->stateLabel, sizeof action->stateLabel, items[1]->text);
    action->stateSecondLabel[0] = '\0';
    action->stateOperation = operation;
  } else if (YRKCompareLabels(items[0]->text, "MS")) {
    if (nrOfItems != 3) {
      DR_ERROR("Wrong values after '%s: MS ...', expecting module name and state parameter label.", keywordLabel);
      return;
    }
    YRKSafeStrCopy(action->stateSecondLabel, sizeof action->stateSecondLabel, items[1]->text);
    YRKSafeStrCopy(action->stateLabel, sizeof action->stateLabel, items[2]->text);
    action->stateOperation = operation;
  } else {
    DR_ERROR("Invalid value '%s' found after '%s:', expected MODE or MS.", items[0]->text, keywordLabel);
  }
}

namespace {

// The line of a run-list call, for the findings of the check made once the
// file is closed. Without memory the call keeps none.
void keepPosition(DRActionCall_t* call, int line) {
  char text[DR_POSITION_SIZE];
  DRGetPosition(text, sizeof text, line);
  if (text[0] == '\0') return;
  call->position = static_cast<char*>(DR_ALLOCATE(std::strlen(text) + 1));
  if (call->position != nullptr) std::memcpy(call->position, text, std::strlen(text) + 1);
}

}  // namespace

void DRReadRunActions(DRAction_s* action, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeList(action->runAction, action->nrOfRunActions, DRFreeActionCall);
  int i = 0;
  while (i < nrOfItems) {
    YRKTimeType_t type;
    YRKTimeFormat_t format;
    double delay = 0.0;
    const bool timed = YRKCheckIfDateTime(items[i]->text, &type, &format, &delay) != 0;
    if (timed && ++i >= nrOfItems) return;
    DRActionCall_t* call = DRNewRecord(action->runAction, action->nrOfRunActions);
    if (call == nullptr) return;
    const int position = i;
    i += 1 + items[position]->nrOfParameters;
    if (!DRGetActionCall(items, position, call)) return;
    // Calls that only check telemetry are not run.
    if (CRCheckIfTMCheck(call->label)) {
      DRFreeActionCall(call);
      DRRemoveAt(action->runAction, action->nrOfRunActions, action->nrOfRunActions - 1);
      continue;
    }
    if (timed) {
      call->hasTime = 1;
      call->time = delay;
    }
    keepPosition(call, items[position]->lineNumber);
  }
}
