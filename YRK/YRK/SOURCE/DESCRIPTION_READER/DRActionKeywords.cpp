// Keywords of the action section and of its data-rate and data-volume
// sub-sections (state updates, state saving and run actions are in
// DRActionUpdates.cpp).
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRActionKeywords.h"

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRProcessing.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// Minimum step between two points of a profile, seconds.
const double kProfileStep = 0.001;

double readTime(const DRSyntaxItem_t* item) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0.0;
  YRKCheckIfDateTime(item->text, &type, &format, &value);
  return value;
}

void processAction(DRExperiment_t* experiment, int nrOfItems, DRSyntaxItem_t** items) {
  const char* label = items[0]->text;
  if (DRCurrent.excludeActionPtr != nullptr && CRCheckIfExcludeAction(DRCurrent.excludeActionPtr, label)) {
    DRSectionItem_t* section = DRTopSection();
    section->excluded = 1;
    section->counted = 0;
    return;
  }
  DRAction_s* action = DRCreateAction(label);
  if (action == nullptr) return;
  YRKSafeStrCopy(action->description, sizeof action->description, nrOfItems > 1 ? items[1]->text : "");
  DRKeepPosition(action, items[0]);
  if (!DRAppend(experiment->action, experiment->nrOfActions, action)) {
    DRFreeMemory(action);
    return;
  }
  DRCurrent.actionPtr = action;
}

void readParameterCalls(DRParameterCall_t**& list, int& count, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeList(list, count, DRFreeParameterCall);
  for (int i = 0; i < nrOfItems; ++i) {
    DRParameterCall_t* call = DRNewRecord(list, count);
    if (call == nullptr) return;
    YRKSafeStrCopy(call->label, sizeof call->label, items[i]->text);
    if (items[i]->hasValue != 0) {
      call->value = DRNewValueFromValue(items[i]);
      call->hasValue = call->value != nullptr ? 1 : 0;
    } else {
      call->fixed = items[i]->fixed;
    }
  }
}

void readOperand(const DRSyntaxItem_t* item, char* operand, int* isReal, double* value) {
  YRKSafeStrCopy(operand, DR_LABEL_SIZE, item->text);
  *isReal = YRKCheckIfReal(item->text, value) ? 1 : 0;
}

void readComputedParameters(DRAction_s* action, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeList(action->computedParam, action->nrOfComputedParams,
             +[](DRComputedParam_t* entry) { DRFreeMemory(entry); });
  for (int i = 0; i + 3 < nrOfItems; i += 4) {
    DRComputedParam_t* entry = DRNewRecord(action->computedParam, action->nrOfComputedParams);
    if (entry == nullptr) return;
    YRKSafeStrCopy(entry->result, sizeof entry->result, items[i]->text);
    entry->resultIsOperator = DRCheckEnumeration(items[i]->text, DR_ENUM_OPERATOR, &entry->resultOperator);
    DRCheckEnumeration(items[i + 1]->text, DR_ENUM_OPERATOR, &entry->operatorCode);
    readOperand(items[i + 2], entry->operand1, &entry->operand1IsReal, &entry->operand1Value);
    readOperand(items[i + 3], entry->operand2, &entry->operand2IsReal, &entry->operand2Value);
  }
}

// What an action dataflow type takes after it.
struct FlowShape {
  int minimum;            // identifiers needed
  int maximum;            // identifiers allowed, a data bus included
  const char* missing;    // too few
  const char* tooMany;    // too many
  bool storeSecond;       // the second identifier is a data store
  bool flowTarget;        // the first identifier is a flow name
};

bool shapeOf(int type, FlowShape& shape) {
  switch (type) {
    case DR_DATAFLOW_TO:
      shape = {1, 2, "Dataflow SEND needs a target exp", "Too many identifiers for dataflow SEND", false, false};
      return true;
    case DR_DATAFLOW_FROM:
      shape = {1, 2, "Dataflow RECEIVE needs a source exp", "Too many identifiers for dataflow RECEIVE", false, false};
      return true;
    case DR_DATAFLOW_TO_DS:
      shape = {2, 3, "Flow SEND_DS needs a target exp and DS", "", true, false};
      return true;
    case DR_DATAFLOW_FROM_DS:
      shape = {2, 3, "Flow RECEIVE_DS needs a source exp and DS", "", true, false};
      return true;
    case DR_DATAFLOW_COMPRESS:
      shape = {0, 0, "", "Exp not allowed for dataflow COMPRESS", false, false};
      return true;
    case DR_DATAFLOW_RESET:
      shape = {0, 0, "", "Exp not allowed for dataflow RESET", false, false};
      return true;
    case DR_DATAFLOW_COMPRESS_DS:
      shape = {1, 1, "Dataflow COMPRESS_DS needs a target exp", "Data bus not allowed on flow COMPRESS_DS", false,
               false};
      return true;
    case DR_DATAFLOW_RESET_DS:
      shape = {1, 1, "Dataflow RESET_DS needs a source exp", "Data bus not allowed on flow RESET_DS", false, false};
      return true;
    case DR_DATAFLOW_TO_FLOW:
      shape = {1, 1, "Dataflow TO_FLOW needs a target flow", "Too many identifiers for dataflow TO_FLOW", false, true};
      return true;
    default:
      return false;
  }
}

void readActionDataflow(DRAction_s* action, int nrOfItems, DRSyntaxItem_t** items) {
  DRClearDataflow(&action->dataflowType, &action->dataflowTarget, &action->dataflowStore, &action->dataflowTargetFlow,
                  &action->hasDataBus, &action->dataBus);
  int type = 0;
  DRCheckEnumeration(items[0]->text, DR_ENUM_FLOW_TYPE, &type);
  FlowShape shape{};
  const int identifiers = nrOfItems - 1;
  DRSetExplicitLineNumber(items[0]->lineNumber);
  if (!shapeOf(type, shape)) {
    DR_ERROR("Action dataflow %s not allowed", items[0]->text);
    return;
  }
  if (identifiers < shape.minimum) {
    DR_ERROR("%s", shape.missing);
    return;
  }
  if (identifiers > shape.maximum) {
    DR_ERROR("%s", shape.tooMany);
    return;
  }
  action->dataflowType = type;
  if (identifiers == 0) return;
  if (!DRReplaceLabel(shape.flowTarget ? action->dataflowTargetFlow : action->dataflowTarget, items[1]->text)) return;
  int next = 2;
  if (shape.storeSecond) {
    if (!DRReplaceLabel(action->dataflowStore, items[2]->text)) return;
    next = 3;
  }
  if (next < nrOfItems && DRReplaceLabel(action->dataBus, items[next]->text)) action->hasDataBus = 1;
}

// Points of a power or data-rate profile: increasing times, values not negative.
void readProfile(DRProfileValue_t**& list, int& count, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeList(list, count, +[](DRProfileValue_t* point) { DRFreeMemory(point); });
  const bool power = keyword == DR_KW_POWER_PROFILE;
  for (int i = 0; i + 1 < nrOfItems; i += 2) {
    const double time = readTime(items[i]);
    const double value = DRReadItemValue(keyword, items, i + 1);
    const bool first = count == 0;
    if ((first && time < -kProfileStep) || (!first && time < list[count - 1]->timeOffset + kProfileStep)) {
      DRItemError(items[i], power ? "Invalid power profile delta time %s" : "Invalid data rate profile delta time %s",
                  items[i]->text);
      DR_NOTE(first ? "First time value should be non-negative" : "Delta time values should be increasing");
      return;
    }
    if (value < 0.0) {
      DRItemError(items[i + 1], power ? "Invalid power profile value %s" : "Invalid data rate profile value %s",
                  items[i + 1]->text);
      DR_NOTE("Profile value shall not be negative");
      return;
    }
    DRProfileValue_t* point = DRNewRecord(list, count);
    if (point == nullptr) return;
    point->timeOffset = time;
    point->value = value;
  }
}

void readSeparation(DRAction_s* action, int keyword, const DRSyntaxItem_t* item) {
  action->separation = readTime(item);
  if (action->separation > 0.0) return;
  DRSetExplicitLineNumber(item->lineNumber);
  DR_ERROR("%s time %s shall be a positive value", DRDataKeyword[keyword].label, item->text);
  action->separation = 0.0;
}

// A duration below zero would plan the action for no time at all, so that
// it never shows: refused, the duration left at 0.
void readDuration(double* duration, int keyword, DRSyntaxItem_t** items) {
  *duration = DRReadItemValue(keyword, items, 0);
  if (*duration >= 0.0) return;
  DRSetExplicitLineNumber(items[0]->lineNumber);
  DR_ERROR("%s %s shall not be a negative value", DRDataKeyword[keyword].label, items[0]->text);
  *duration = 0.0;
}

void readZRecord(DRAction_s* action, const DRSyntaxItem_t* item) {
  if (YRKCompareLabels(item->text, "TRUE")) {
    action->writeToZRecord = 1;
  } else if (YRKCompareLabels(item->text, "FALSE")) {
    action->writeToZRecord = 0;
  } else {
    DRItemError(item, "Invalid boolean value %s", item->text);
    DR_NOTE("Boolean value should be of: TRUE|FALSE");
  }
}

void readValues(double* values, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRPropagateUnits(nrOfItems, items);
  for (int i = 0; i < nrOfItems && i < 3; ++i) values[i] = DRReadItemValue(keyword, items, i);
}

void processActionKeyword(DRAction_s* action, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  const char* text = items[0]->text;
  switch (keyword) {
    case DR_KW_ACTION_ALIAS:
      YRKSafeStrCopy(action->alias, sizeof action->alias, text);
      break;
    case DR_KW_ACTION_LEVEL:
      DRCheckEnumeration(text, DR_ENUM_ACTION_LEVEL, &action->level);
      break;
    case DR_KW_ACTION_TYPE:
      DRCheckEnumeration(text, DR_ENUM_ACTION_TYPE, &action->actionType);
      break;
    case DR_KW_ACTION_SUBSYSTEM:
      action->hasSubsystem = DRReplaceLabel(action->subsystem, text) ? 1 : 0;
      break;
    case DR_KW_ACTION_PARAMETERS:
      readParameterCalls(action->parameter, action->nrOfParameters, nrOfItems, items);
      break;
    case DR_KW_INTERNAL_VARIABLES:
      readParameterCalls(action->variable, action->nrOfVariables, nrOfItems, items);
      break;
    case DR_KW_COMPUTED_PARAMETERS:
      readComputedParameters(action, nrOfItems, items);
      break;
    case DR_KW_DURATION:
      readDuration(&action->duration, keyword, items);
      break;
    case DR_KW_MINIMUM_DURATION:
      readDuration(&action->minimumDuration, keyword, items);
      break;
    case DR_KW_COMPRESSION:
      action->compression = DRReadItemValue(keyword, items, 0);
      break;
    case DR_KW_SEPARATION:
      readSeparation(action, keyword, items[0]);
      break;
    case DR_KW_ACTION_DATAFLOW:
      readActionDataflow(action, nrOfItems, items);
      break;
    case DR_KW_ACTION_PID:
      DRReadPID(items[0], &action->pid);
      break;
    case DR_KW_POWER_INCREASE:
      readValues(action->powerIncrease, keyword, nrOfItems, items);
      break;
    case DR_KW_DATA_RATE_INCREASE:
      DRCurrent.actionDataRateValuePtr =
          DRNewFlowValue(action->dataRateIncrease, action->nrOfDataRateIncreases, DR_FLOW_VALUE_DEFAULT, 1);
      DRReadRates(DRCurrent.actionDataRateValuePtr, keyword, nrOfItems, items, 3);
      break;
    case DR_KW_DATA_VOLUME:
      DRCurrent.actionDataRateValuePtr =
          DRNewFlowValue(action->dataVolume, action->nrOfDataVolumes, DR_FLOW_VALUE_DEFAULT, 1);
      DRReadRates(DRCurrent.actionDataRateValuePtr, keyword, nrOfItems, items, 3);
      break;
    case DR_KW_POWER_PROFILE:
      readProfile(action->powerProfile, action->nrOfPowerProfileValues, keyword, nrOfItems, items);
      break;
    case DR_KW_DATA_RATE_PROFILE:
      readProfile(action->dataRateProfile, action->nrOfDataRateProfileValues, keyword, nrOfItems, items);
      break;
    case DR_KW_WRITE_TO_Z_RECORD:
      readZRecord(action, items[0]);
      break;
    case DR_KW_ACTION_POWER_CHECK:
      DRCheckEnumeration(text, DR_ENUM_PROFILE_CHECK, &action->powerCheck);
      break;
    case DR_KW_ACTION_DATA_RATE_CHECK:
      DRCheckEnumeration(text, DR_ENUM_PROFILE_CHECK, &action->dataRateCheck);
      break;
    case DR_KW_OBS_ID:
      DRSetLabelList(action->obsId, action->nrOfObsIds, nrOfItems, items);
      break;
    case DR_KW_ACTION_CONSTRAINTS:
      DRSetLabelList(action->constraint, action->nrOfConstraints, nrOfItems, items);
      break;
    case DR_KW_RUN_TYPE:
      DRCheckEnumeration(text, DR_ENUM_RUN_TYPE, &action->runType);
      break;
    case DR_KW_RUN_START_TIME:
      action->hasRunStartTime = DRReplaceLabel(action->runStartTime, text) ? 1 : 0;
      break;
    case DR_KW_UPDATE_AT_START:
      DRReadUpdateList(action->updateAtStart, action->nrOfUpdatesAtStart, keyword, nrOfItems, items);
      break;
    case DR_KW_UPDATE_WHEN_READY:
      DRReadUpdateList(action->updateWhenReady, action->nrOfUpdatesWhenReady, keyword, nrOfItems, items);
      break;
    case DR_KW_SAVE_STATE_AT_START:
    case DR_KW_SAVE_STATE_WHEN_READY:
    case DR_KW_LOAD_STATE_AT_START:
    case DR_KW_LOAD_STATE_WHEN_READY:
      DRReadStateOperation(action, keyword, nrOfItems, items);
      break;
    case DR_KW_RUN_ACTIONS:
      DRReadRunActions(action, nrOfItems, items);
      break;
    default:
      break;
  }
}

}  // namespace

void DRProcessActionKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRExperiment_t* experiment = DRCurrent.experimentPtr;
  if (experiment == nullptr) return;
  if (keyword == DR_KW_ACTION) {
    processAction(experiment, nrOfItems, items);
  } else if (DRCurrent.actionPtr != nullptr) {
    processActionKeyword(DRCurrent.actionPtr, keyword, nrOfItems, items);
  }
}
