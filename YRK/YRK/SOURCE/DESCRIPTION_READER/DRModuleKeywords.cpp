// Keywords of the module, module-state and mode sections, and the data-rate
// entries they share with actions.
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRProcessing.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

namespace {

enum { kStyleOpen = 0, kStylePlain = 1, kStyleConditional = 2 };

const char* description(int nrOfItems, DRSyntaxItem_t** items) { return nrOfItems > 1 ? items[1]->text : ""; }

bool isReal(const DRSyntaxItem_t* item) {
  double value = 0.0;
  return YRKCheckIfReal(item->text, &value) != 0;
}

// Up to three values of one kind, in the keyword's unit; values not given keep
// their contents.
void readValues(double* values, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRPropagateUnits(nrOfItems, items);
  for (int i = 0; i < nrOfItems && i < 3; ++i) values[i] = DRReadItemValue(keyword, items, i);
}

void replaceRepeatAction(DRModuleState_t* state, DRSyntaxItem_t** items) {
  if (state->hasRepeatAction != 0) DRFreeActionCall(state->repeatAction);
  state->repeatAction = nullptr;
  state->hasRepeatAction = 0;
  DRActionCall_t* call = DRNewZeroed<DRActionCall_t>();
  if (call == nullptr) return;
  state->repeatAction = call;
  state->hasRepeatAction = 1;
  DRGetActionCall(items, 0, call);
}

void reportStyle(const char* error, const char* incompatible) {
  DR_ERROR("%s", error);
  DR_NOTE("%s", incompatible);
  DR_NOTE("module state sets within the experiment");
}

// "Module_states": plain module/state pairs, or CONDITION groups whose
// entries may be negated; one form per experiment.
void readModuleStates(DRExperiment_t* experiment, DRMode_t* mode, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeList(mode->moduleState, mode->nrOfModuleStates, +[](DRModeModuleState_t* entry) { DRFreeMemory(entry); });
  if (nrOfItems == 0) return;
  int& style = experiment->moduleStatesStyle;
  if (!YRKCompareLabels(items[0]->text, "CONDITION")) {
    if (style == kStyleConditional) {
      DRSetExplicitLineNumber(items[0]->lineNumber);
      reportStyle("Regular module state set not allowed", "Incompatible with conditional mode");
      return;
    }
    style = kStylePlain;
  }
  int i = 0;
  while (i < nrOfItems) {
    int condition = 0;
    int negated = 0;
    const char* prefix = nullptr;
    DRSetExplicitLineNumber(items[i]->lineNumber);
    if (YRKCompareLabels(items[i]->text, "CONDITION")) {
      if (style == kStylePlain) {
        reportStyle("CONDITION module state set not allowed", "Incompatible with unconditional mode");
        return;
      }
      style = kStyleConditional;
      condition = 1;
      prefix = "No module state set after CONDITION";
      ++i;
    }
    if (i < nrOfItems && YRKCompareLabels(items[i]->text, "NOT")) {
      DRSetExplicitLineNumber(items[i]->lineNumber);
      if (style != kStyleConditional) {
        reportStyle("NOT relation for module state not allowed", "Incompatible with unconditional mode");
        return;
      }
      negated = 1;
      prefix = "No module state set after NOT relation";
      ++i;
    }
    if (i + 1 < nrOfItems) {
      DRModeModuleState_t* entry = DRNewRecord(mode->moduleState, mode->nrOfModuleStates);
      if (entry == nullptr) return;
      YRKSafeStrCopy(entry->module, sizeof entry->module, items[i]->text);
      YRKSafeStrCopy(entry->moduleState, sizeof entry->moduleState, items[i + 1]->text);
      entry->condition = condition;
      entry->negated = negated;
      DRGetPosition(entry->position, sizeof entry->position, items[i + 1]->lineNumber);
      i += 2;
    } else if (i < nrOfItems) {
      DRItemError(items[i], "Incomplete module state set", "");
      DR_NOTE("No module state defined for module %s", items[i]->text);
      return;
    } else {
      DR_ERROR("%s", prefix);
      return;
    }
  }
}

void readPIDFlags(DRMode_t* mode, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeList(mode->pidFlag, mode->nrOfPIDFlags, +[](DRPIDFlag_t* flag) { DRFreeMemory(flag); });
  for (int i = 0; i + 1 < nrOfItems; i += 2) {
    DRPIDFlag_t* flag = DRNewRecord(mode->pidFlag, mode->nrOfPIDFlags);
    if (flag == nullptr) return;
    YRKCheckIfInt(items[i]->text, &flag->pid);
    DRCheckEnumeration(items[i + 1]->text, DR_ENUM_PID_STATE, &flag->enable);
    if (static_cast<unsigned>(flag->pid) > 65535u) {
      DRItemError(items[i], "Invalid enable flag PID number %s", items[i]->text);
      DRReportPIDRange(flag->pid);
    }
  }
}

void processModule(DRModule_t* module, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  switch (keyword) {
    case DR_KW_MODULE_LEVEL:
      DRCheckEnumeration(items[0]->text, DR_ENUM_MODULE_LEVEL, &module->level);
      break;
    case DR_KW_MODULE_DATAFLOW: {
      const DRDataflowFields_t fields = {&module->dataflowType,
                                         &module->dataflowTarget,
                                         &module->dataflowStore,
                                         &module->dataflowTargetFlow,
                                         &module->hasDataBus,
                                         &module->dataBus,
                                         "Module dataflow %s not allowed",
                                         "Module dataflow %s needs data store"};
      DRProcessDataflow(fields, nrOfItems, items);
      break;
    }
    case DR_KW_MODULE_PID:
      DRReadPID(items[0], &module->pid);
      break;
    case DR_KW_MODULE_AUX_PID:
      DRReadPID(items[0], &module->auxPid);
      break;
    case DR_KW_SUB_MODULES:
      DRSetLabelList(module->subModule, module->nrOfSubModules, nrOfItems, items);
      break;
    case DR_KW_MODULE_PARAM_DATAFLOW:
      DRReplaceLabel(module->paramDataflow, items[0]->text);
      break;
    default:
      break;
  }
}

void processModuleState(DRModuleState_t* state, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  switch (keyword) {
    case DR_KW_MS_PID:
      DRReadPID(items[0], &state->pid);
      break;
    case DR_KW_MS_AUX_PID:
      DRReadPID(items[0], &state->auxPid);
      break;
    case DR_KW_MS_POWER:
      readValues(state->power, keyword, nrOfItems, items);
      break;
    case DR_KW_MS_POWER_PARAMETER:
      YRKSafeStrCopy(state->powerParameter, sizeof state->powerParameter, items[0]->text);
      break;
    case DR_KW_MS_DATA_RATE:
      DRCurrent.msDataRateValuePtr = DRNewFlowValue(state->dataRate, state->nrOfDataRates, DR_FLOW_VALUE_DEFAULT, 1);
      DRReadRates(DRCurrent.msDataRateValuePtr, keyword, nrOfItems, items, 3);
      break;
    case DR_KW_MS_DATA_RATE_PARAMETER:
      DRCurrent.msDataRateValuePtr = DRNewFlowValue(state->dataRate, state->nrOfDataRates, DR_FLOW_VALUE_DEFAULT, 0);
      DRReadRates(DRCurrent.msDataRateValuePtr, keyword, nrOfItems, items, 0);
      break;
    case DR_KW_MS_AUX_DATA_RATE: {
      DRFlowValue_t* entry = DRNewFlowValue(state->dataRate, state->nrOfDataRates, DR_FLOW_VALUE_AUXILIARY, 1);
      DRCurrent.msDataRateValuePtr = entry;
      if (entry != nullptr) entry->rate[0] = entry->rate[1] = entry->rate[2] = DRReadItemValue(keyword, items, 0);
      break;
    }
    case DR_KW_MS_CONSTRAINTS:
      DRSetLabelList(state->constraint, state->nrOfConstraints, nrOfItems, items);
      break;
    case DR_KW_REPEAT_ACTION:
      replaceRepeatAction(state, items);
      break;
    case DR_KW_MS_PITCH:
      state->pitch = DRReadItemValue(keyword, items, 0);
      break;
    case DR_KW_MS_YAW:
      state->yaw = DRReadItemValue(keyword, items, 0);
      break;
    case DR_KW_MS_ROLL:
      state->roll = DRReadItemValue(keyword, items, 0);
      break;
    default:
      break;
  }
}

void processMode(DRExperiment_t* experiment, DRMode_t* mode, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  switch (keyword) {
    case DR_KW_MODE_CLASS:
      DRCheckEnumeration(items[0]->text, DR_ENUM_MODE_CLASS, &mode->modeClass);
      break;
    case DR_KW_MODULE_STATES:
      readModuleStates(experiment, mode, nrOfItems, items);
      break;
    case DR_KW_INTERNAL_CLOCK:
      DRCheckEnumeration(items[0]->text, DR_ENUM_CLOCK_STATE, &mode->internalClock);
      break;
    case DR_KW_PID_ENABLE_FLAGS:
      readPIDFlags(mode, nrOfItems, items);
      break;
    case DR_KW_NOMINAL_POWER:
      mode->nominalPower = DRReadItemValue(keyword, items, 0);
      break;
    case DR_KW_POWER_PARAMETER:
      YRKSafeStrCopy(mode->powerParameter, sizeof mode->powerParameter, items[0]->text);
      break;
    case DR_KW_NOMINAL_DATA_RATE:
      DRCurrent.modeDataRateValuePtr =
          DRNewFlowValue(mode->nominalDataRate, mode->nrOfNominalDataRates, DR_FLOW_VALUE_DEFAULT, 1);
      DRReadRates(DRCurrent.modeDataRateValuePtr, keyword, nrOfItems, items, 1);
      break;
    case DR_KW_DATA_RATE_PARAMETER:
      DRCurrent.modeDataRateValuePtr =
          DRNewFlowValue(mode->nominalDataRate, mode->nrOfNominalDataRates, DR_FLOW_VALUE_DEFAULT, 0);
      DRReadRates(DRCurrent.modeDataRateValuePtr, keyword, nrOfItems, items, 0);
      break;
    case DR_KW_MODE_AUX_DATA_RATE: {
      DRFlowValue_t* entry =
          DRNewFlowValue(mode->nominalDataRate, mode->nrOfNominalDataRates, DR_FLOW_VALUE_AUXILIARY, 1);
      DRCurrent.modeDataRateValuePtr = entry;
      if (entry != nullptr) entry->rate[0] = DRReadItemValue(keyword, items, 0);
      break;
    }
    case DR_KW_EQUIVALENT_POWER:
      readValues(mode->equivalentPower, keyword, nrOfItems, items);
      break;
    case DR_KW_EQUIVALENT_DATA_RATE:
      DRCurrent.modeDataRateValuePtr =
          DRNewFlowValue(mode->equivalentDataRate, mode->nrOfEquivalentDataRates, DR_FLOW_VALUE_DEFAULT, 1);
      DRReadRates(DRCurrent.modeDataRateValuePtr, keyword, nrOfItems, items, 3);
      break;
    case DR_KW_MODE_TRANSITIONS:
      DRSetLabelList(mode->transition, mode->nrOfTransitions, nrOfItems, items);
      break;
    case DR_KW_MODE_ACTIONS:
      DRSetLabelList(mode->modeAction, mode->nrOfModeActions, nrOfItems, items);
      break;
    case DR_KW_MODE_CONSTRAINTS:
      DRSetLabelList(mode->constraint, mode->nrOfConstraints, nrOfItems, items);
      break;
    default:
      break;
  }
}

}  // namespace

DRFlowValue_t* DRNewFlowValue(DRFlowValue_t**& list, int& count, int flowType, int isRate) {
  DRFlowValue_t* entry = DRNewRecord(list, count);
  if (entry == nullptr) return nullptr;
  entry->flowType = flowType;
  entry->isRate = isRate;
  entry->isParameter = isRate != 0 ? 0 : 1;
  return entry;
}

void DRReadRates(DRFlowValue_t* entry, int keyword, int nrOfItems, DRSyntaxItem_t** items, int maxRates) {
  if (entry == nullptr) return;
  int next = 1;
  if (maxRates == 0) {
    YRKSafeStrCopy(entry->parameter, sizeof entry->parameter, items[0]->text);
  } else {
    if (maxRates > 1) DRPropagateUnits(nrOfItems, items);
    entry->rate[0] = DRReadItemValue(keyword, items, 0);
    while (next < maxRates && next < nrOfItems && isReal(items[next])) {
      entry->rate[next] = DRReadItemValue(keyword, items, next);
      ++next;
    }
  }
  if (next < nrOfItems) DRReadFlowSuffix(entry, nrOfItems, items, next);
}

void DRReadFlowSuffix(DRFlowValue_t* entry, int nrOfItems, DRSyntaxItem_t** items, int first) {
  const DRSyntaxItem_t* word = items[first];
  if (!DRCheckIfEnumeration(word, DR_ENUM_DATA_RATE_FLOW, 1)) {
    entry->flowType = 0;
    return;
  }
  DRCheckEnumeration(word->text, DR_ENUM_DATA_RATE_FLOW, &entry->flowType);
  const char* typeLabel = DRGetEnumerationLabel(DR_ENUM_DATAFLOW_TYPE, entry->flowType);
  const int argument = first + 1;
  DRSetExplicitLineNumber(word->lineNumber);
  switch (entry->flowType) {
    case DR_FLOW_VALUE_TO_LOCAL:
      if (argument < nrOfItems) {
        DRItemError(items[argument], "Unexpected identifier for flow type %s", typeLabel);
        entry->flowType = 0;
      }
      return;
    case DR_FLOW_VALUE_LOCAL_TO_FLOW:
    case DR_FLOW_VALUE_TO_FLOW:
      if (argument >= nrOfItems) {
        DR_ERROR("Missing dataflow for flow type %s", typeLabel);
      } else if (!YRKCheckIfID(items[argument]->text)) {
        DRItemError(items[argument], "Invalid identifier %s", items[argument]->text);
      } else if (DRReplaceLabel(entry->targetFlow, items[argument]->text)) {
        return;
      }
      entry->flowType = 0;
      return;
    default:  // LOCAL_TO_PID, TO_PID
      if (argument >= nrOfItems) {
        DR_ERROR("Missing PID number for flow type %s", typeLabel);
      } else if (!YRKCheckIfInt(items[argument]->text, &entry->targetPID)) {
        DRItemError(items[argument], "Invalid integer value %s", items[argument]->text);
      } else if (DRValidPID(entry->targetPID)) {
        return;
      } else {
        DRItemError(items[argument], "Invalid PID number %s", items[argument]->text);
        DRReportPIDRange(entry->targetPID);
      }
      entry->flowType = 0;
      return;
  }
}

void DRProcessModuleKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRExperiment_t* experiment = DRCurrent.experimentPtr;
  if (experiment == nullptr) return;
  if (keyword == DR_KW_MODULE) {
    DRModule_t* module = DRAddModule(experiment, items[0]->text);
    if (module == nullptr) return;
    DRKeepPosition(module, items[0]);
    YRKSafeStrCopy(module->description, sizeof module->description, description(nrOfItems, items));
    DRCurrent.modulePtr = module;
    return;
  }
  if (keyword == DR_KW_MODE) {
    DRMode_t* mode = DRAddMode(experiment, items[0]->text);
    if (mode == nullptr) return;
    DRKeepPosition(mode, items[0]);
    YRKSafeStrCopy(mode->description, sizeof mode->description, description(nrOfItems, items));
    DRCurrent.modePtr = mode;
    return;
  }
  if (keyword == DR_KW_MODULE_STATE) {
    if (DRCurrent.modulePtr == nullptr) return;
    DRModuleState_t* state = DRAddModuleState(DRCurrent.modulePtr, items[0]->text);
    if (state == nullptr) return;
    DRKeepPosition(state, items[0]);
    YRKSafeStrCopy(state->description, sizeof state->description, description(nrOfItems, items));
    DRCurrent.msPtr = state;
    return;
  }
  switch (DRDataKeyword[keyword].section) {
    case DR_SECTION_MODULE:
      if (DRCurrent.modulePtr != nullptr) processModule(DRCurrent.modulePtr, keyword, nrOfItems, items);
      return;
    case DR_SECTION_MODULE_STATE:
      if (DRCurrent.msPtr != nullptr) processModuleState(DRCurrent.msPtr, keyword, nrOfItems, items);
      return;
    default:
      if (DRCurrent.modePtr != nullptr) processMode(experiment, DRCurrent.modePtr, keyword, nrOfItems, items);
      return;
  }
}
