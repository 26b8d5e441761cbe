// Keywords of the parameter and parameter-value sections.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRProcessing.h"

namespace {

// The radix of a raw code as written; octal and hexadecimal codes are refused
// or warned about as the engine settings ask. Reporting does not stop the line.
int radixOf(const DRSyntaxItem_t* item) {
  unsigned value = 0;
  const char* text = item->text;
  DRSetExplicitLineNumber(item->lineNumber);
  if (YRKCheckIfOctal(text, &value)) {
    if (CRGetYRKBooleanSetting(CHECK_PAR_VAL_RADIX) || CRGetYRKBooleanSetting(ERROR_OCTAL_VALUES)) {
      DR_ERROR("Octal value %s not allowed as raw value", text);
    } else if (CRGetYRKBooleanSetting(WARN_OCTAL_VALUES)) {
      DR_WARNING("Octal value %s not allowed as raw value", text);
    }
    return DR_RADIX_OCTAL;
  }
  if (YRKIsInvalidOctal(text)) {
    if (CRGetYRKBooleanSetting(ERROR_OCTAL_VALUES)) {
      DR_ERROR("Invalid octal value %s used as raw value", text);
    } else if (CRGetYRKBooleanSetting(WARN_OCTAL_VALUES)) {
      DR_WARNING("Invalid octal value %s used as raw value", text);
    }
    return DR_RADIX_DECIMAL;
  }
  if (YRKCheckIfHex(text, &value)) {
    if (CRGetYRKBooleanSetting(CHECK_PAR_VAL_RADIX)) DR_ERROR("Hex value %s not allowed as raw value", text);
    return DR_RADIX_HEX;
  }
  return DR_RADIX_DECIMAL;
}

// A raw code: its value, sign and radix; false when the text is no integer.
bool readRawCode(const DRSyntaxItem_t* item, int* value, int* negative, int* radix) {
  unsigned code = 0;
  if (!YRKCheckIfUIntInt(item->text, &code, negative)) return false;
  *value = static_cast<int>(code);
  *radix = radixOf(item);
  return true;
}

void readLimits(int& count, DRLimit_t*& pairs, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeParamValueMinMax(&count, &pairs);
  if (keyword == DR_KW_ENG_LIMITS) DRPropagateUnits(nrOfItems, items);
  for (int i = 0; i + 1 < nrOfItems; i += 2) {
    void* grown = DRReallocateMemory(pairs, count, static_cast<int>(sizeof(DRLimit_t)), __FILE__, __LINE__);
    if (grown == nullptr) return;
    pairs = static_cast<DRLimit_t*>(grown);
    DRLimit_t& limit = pairs[count];
    limit.minimum = DRNewValueFromItem(items[i]);
    limit.maximum = DRNewValueFromItem(items[i + 1]);
    ++count;
    if (limit.minimum == nullptr || limit.maximum == nullptr) return;
  }
}

void readValueAliases(DRParameter_s* parameter, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeList(parameter->valueAlias, parameter->nrOfValueAliases,
             +[](DRValueAlias_t* alias) { DRFreeMemory(alias); });
  const int pairs = nrOfItems / 2;
  if (pairs == 0) return;
  parameter->valueAlias = static_cast<DRValueAlias_t**>(DR_ALLOCATE(sizeof(DRValueAlias_t*) * pairs));
  if (parameter->valueAlias == nullptr) return;
  for (int p = 0; p < pairs; ++p) {
    DRValueAlias_t* alias = DRNewZeroed<DRValueAlias_t>();
    if (alias == nullptr) return;
    parameter->valueAlias[parameter->nrOfValueAliases++] = alias;
    readRawCode(items[2 * p], &alias->value, &alias->negative, &alias->radix);
    YRKSafeStrCopy(alias->text, sizeof alias->text, items[2 * p + 1]->text);
  }
}

void readParameterValue(DRParameter_s* parameter, int nrOfItems, DRSyntaxItem_t** items) {
  DRParVal_t* value = DRNewRecord(parameter->paramValue, parameter->nrOfParamValues);
  if (value == nullptr) return;
  DRCurrent.parValPtr = value;
  int textPosition = 0;
  if (nrOfItems > 0 && readRawCode(items[0], &value->rawValue, &value->negative, &value->radix)) {
    value->hasRawValue = 1;
    textPosition = 1;
  }
  if (textPosition < nrOfItems && YRKCheckIfParamText(items[textPosition]->text)) {
    value->text = DRNewLabel(items[textPosition]->text);
    value->hasText = value->text != nullptr ? 1 : 0;
  }
}

// The count of labels an update type takes after the type word, and the
// message when the count differs.
struct UpdateShape {
  int labels;
  const char* message;
};

UpdateShape shapeOf(int type, bool spWithValue) {
  switch (type) {
    case DR_UPDATE_MODE:
      return {1, "Keyword %s type MODE expects 1 label"};
    case DR_UPDATE_MS:
      return {2, "Keyword %s type MS expects 2 labels"};
    case DR_UPDATE_MP:
      return {1, "Keyword %s type MP expects 1 label"};
    case DR_UPDATE_MSP:
      return {1, "Keyword %s type MSP expects 1 label"};
    case DR_UPDATE_SP:
      return spWithValue ? UpdateShape{1, "Keyword %s type SP expects 1 label"}
                         : UpdateShape{2, "Keyword %s type SP expects 2 labels"};
    default:
      return {2, "Keyword %s type PID expects 2 values"};
  }
}

void readUpdate(DRParVal_t* value, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  const bool atStart = keyword == DR_KW_PARAMETER_UAS;
  int& flag = atStart ? value->hasUpdateAtStart : value->hasUpdateWhenReady;
  DRUpdateChange_t*& change = atStart ? value->updateAtStart : value->updateWhenReady;
  if (flag != 0) DRFreeUpdateChange(change);
  change = DRNewZeroed<DRUpdateChange_t>();
  flag = change != nullptr ? 1 : 0;
  if (change == nullptr) return;
  DRCheckEnumeration(items[0]->text, DR_ENUM_UPDATE_TYPE, &change->updateType);
  if (!DRCheckIfIsFixed(items[1], 1)) return;
  const int type = change->updateType;
  const bool spWithValue = type == DR_UPDATE_SP && items[1]->hasValue != 0;
  const UpdateShape shape = shapeOf(type, spWithValue);
  const char* keywordLabel = DRDataKeyword[keyword].label;
  if (nrOfItems - 1 != shape.labels) {
    DRSetExplicitLineNumber(items[0]->lineNumber);
    DR_ERROR(shape.message, keywordLabel);
    return;
  }
  // Only the value of an SP update is written after its label.
  if (!spWithValue && !DRCheckIfHasValue(items[1], 1)) return;
  switch (type) {
    case DR_UPDATE_MODE:
      YRKSafeStrCopy(change->mode, sizeof change->mode, items[1]->text);
      return;
    case DR_UPDATE_MS:
      YRKSafeStrCopy(change->module, sizeof change->module, items[1]->text);
      YRKSafeStrCopy(change->moduleState, sizeof change->moduleState, items[2]->text);
      return;
    case DR_UPDATE_MP:
      YRKSafeStrCopy(change->module, sizeof change->module, items[1]->text);
      return;
    case DR_UPDATE_MSP:
      YRKSafeStrCopy(change->moduleState, sizeof change->moduleState, items[1]->text);
      return;
    case DR_UPDATE_SP:
      YRKSafeStrCopy(change->parameter, sizeof change->parameter, items[1]->text);
      if (spWithValue) {
        DRGetValueFromValue(items[1], &change->value);
        change->hasValue = 1;
      } else {
        YRKSafeStrCopy(change->valueLabel, sizeof change->valueLabel, items[2]->text);
      }
      return;
    default:
      if (!YRKCheckIfInt(items[1]->text, &change->pid)) {
        DRItemError(items[1], "Invalid PID number %s", items[1]->text);
        return;
      }
      if (!DRValidPID(change->pid)) {
        DRItemError(items[1], "Invalid PID number %s", items[1]->text);
        DR_NOTE("PID number must be from 0 to %d", 65535);
        return;
      }
      if (DRCheckIfEnumeration(items[2], DR_ENUM_PID_STATE, 1))
        DRCheckEnumeration(items[2]->text, DR_ENUM_PID_STATE, &change->pidState);
      return;
  }
}

void replaceRunAction(DRParVal_t* value, DRSyntaxItem_t** items) {
  if (value->hasRunAction != 0) DRFreeActionCall(value->runAction);
  value->runAction = DRNewZeroed<DRActionCall_t>();
  value->hasRunAction = value->runAction != nullptr ? 1 : 0;
  if (value->runAction != nullptr) DRGetActionCall(items, 0, value->runAction);
}

void processParameter(DRParameter_s* parameter, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  const char* text = items[0]->text;
  switch (keyword) {
    case DR_KW_PARAMETER_ALIAS:
      YRKSafeStrCopy(parameter->alias, sizeof parameter->alias, text);
      break;
    case DR_KW_STATE_PARAMETER:
      DRCheckEnumeration(text, DR_ENUM_STATE_PARAM, &parameter->stateParameter);
      break;
    case DR_KW_PARAMETER_ACTION:
      YRKSafeStrCopy(parameter->action, sizeof parameter->action, text);
      parameter->hasAction = 1;
      break;
    case DR_KW_RAW_TYPE:
      DRCheckEnumeration(text, DR_ENUM_RAW_TYPE, &parameter->rawType);
      break;
    case DR_KW_ENG_TYPE:
      DRCheckEnumeration(text, DR_ENUM_ENG_TYPE, &parameter->engType);
      break;
    case DR_KW_DEFAULT_VALUE:
      DRFreeParamValue(parameter->defaultValue);
      parameter->defaultValue = DRNewValueFromItem(items[0]);
      parameter->hasDefault = parameter->defaultValue != nullptr ? 1 : 0;
      break;
    case DR_KW_UNIT:
      parameter->hasUnit = DRReplaceLabel(parameter->unit, text) ? 1 : 0;
      break;
    case DR_KW_RAW_LIMITS:
      readLimits(parameter->nrOfRawLimits, parameter->rawLimit, keyword, nrOfItems, items);
      break;
    case DR_KW_ENG_LIMITS:
      readLimits(parameter->nrOfEngLimits, parameter->engLimit, keyword, nrOfItems, items);
      break;
    case DR_KW_RESOURCE:
      DRCheckEnumeration(text, DR_ENUM_RESOURCE, &parameter->resource);
      break;
    case DR_KW_VALUE_ALIAS:
      readValueAliases(parameter, nrOfItems, items);
      break;
    case DR_KW_PARAMETER_VALUE:
      readParameterValue(parameter, nrOfItems, items);
      break;
    default:
      break;
  }
}

}  // namespace

void DRProcessParameterKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRExperiment_t* experiment = DRCurrent.experimentPtr;
  if (experiment == nullptr) return;
  if (keyword == DR_KW_PARAMETER) {
    DRParameter_s* parameter = DRAddParameter(experiment, items[0]->text);
    if (parameter == nullptr) return;
    DRKeepPosition(parameter, items[0]);
    YRKSafeStrCopy(parameter->description, sizeof parameter->description, nrOfItems > 1 ? items[1]->text : "");
    DRCurrent.paramPtr = parameter;
    return;
  }
  if (DRDataKeyword[keyword].section == DR_SECTION_PARAMETER) {
    if (DRCurrent.paramPtr != nullptr) processParameter(DRCurrent.paramPtr, keyword, nrOfItems, items);
    return;
  }
  DRParVal_t* value = DRCurrent.parValPtr;
  if (value == nullptr) return;
  if (keyword == DR_KW_PARAMETER_RUN) {
    replaceRunAction(value, items);
  } else {
    readUpdate(value, keyword, nrOfItems, items);
  }
}
