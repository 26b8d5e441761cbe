// Checks of the items of a statement against its keyword's row, the
// enumeration groups, and the conversion of items into calls and values.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// A refused item: the Error with the item's line, when reporting is on.
YRKBool_t refuse(const DRSyntaxItem_t* item, int report, const char* format, const char* text = nullptr) {
  if (report != 0) {
    DRSetExplicitLineNumber(item->lineNumber);
    DRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, format, text != nullptr ? text : item->text);
  }
  return 0;
}

bool hasRawEng(const DRSyntaxItem_t* item) { return item->calibType != DR_CALIB_NONE; }

// The parameter items of the item that `items` points at.
DRSyntaxItem_t* const* parametersOf(DRSyntaxItem_t* const* items) { return items + 1; }

YRKBool_t checkConditionParameters(DRSyntaxItem_t* const* items, int report) {
  const DRSyntaxItem_t* item = items[0];
  if (!DRCheckIfHasValue(item, report)) return 0;
  DRSyntaxItem_t* const* parameters = parametersOf(items);
  for (int p = 0; p < item->nrOfParameters; ++p) {
    const DRSyntaxItem_t* parameter = parameters[p];
    const bool isNot = YRKCompareLabels(parameter->text, "NOT") != 0;
    if (!DRCheckIfIdentifier(parameter, report)) return 0;
    if (isNot ? !DRCheckIfHasValue(parameter, report) : !DRCheckIfNoValue(parameter, report)) return 0;
    const bool rangeUnit = parameter->hasUnit != 0 && (YRKCompareLabels(parameter->unit, "RANGE_START") ||
                                                      YRKCompareLabels(parameter->unit, "RANGE_END"));
    if (parameter->hasUnit != 0 && (isNot || !rangeUnit)) return refuse(parameter, report, "No unit allowed for item %s");
    if (!DRCheckIfHasRawEng(parameter, report) || !DRCheckIfIsFixed(parameter, report)) return 0;
  }
  return 1;
}

// The item-type rules; `items` points at the item, its parameters follow.
YRKBool_t checkItem(DRSyntaxItem_t* const* items, const DRDataItem_t& description, int report) {
  const DRSyntaxItem_t* item = items[0];
  switch (description.itemType) {
    case DR_ITEM_IDENTIFIER:
      return DRCheckIfLabelItem(item, report) && DRCheckIfIdentifier(item, report) && DRCheckIfValueList(item, report);
    case DR_ITEM_PARAMETER:
      if (!DRCheckIfLabelItem(item, report) || !DRCheckIfIdentifier(item, report)) return 0;
      if (item->hasValue == 0 && (!DRCheckIfHasUnit(item, report) || !DRCheckIfHasRawEng(item, report))) return 0;
      return DRCheckIfHasList(item, report);
    case DR_ITEM_VARIABLE:
      return DRCheckIfLabelItem(item, report) && DRCheckIfIdentifier(item, report) && DRCheckIfHasUnit(item, report) &&
             DRCheckIfHasRawEng(item, report) && DRCheckIfIsFixed(item, report) && DRCheckIfHasList(item, report);
    case DR_ITEM_ACTION_CALL: {
      if (!DRCheckIfLabelItem(item, report) || !DRCheckIfIdentifier(item, report) || !DRCheckIfHasValue(item, report) ||
          !DRCheckIfHasUnit(item, report) || !DRCheckIfHasRawEng(item, report) || !DRCheckIfIsFixed(item, report))
        return 0;
      for (int p = 0; p < item->nrOfParameters; ++p) {
        const DRSyntaxItem_t* parameter = parametersOf(items)[p];
        if (!DRCheckIfIdentifier(parameter, report) || !DRCheckIfIsFixed(parameter, report)) return 0;
      }
      return 1;
    }
    case DR_ITEM_TEXT_VALUE:
      return DRCheckIfParamText(item, report) && DRCheckIfValueList(item, report);
    case DR_ITEM_STORE_IDENTIFIER:
      return DRCheckIfLabelItem(item, report) && DRCheckIfIdentifier(item, report) && DRCheckIfHasValue(item, report) &&
             DRCheckIfHasRawEng(item, report) && DRCheckIfIsFixed(item, report) && DRCheckIfHasList(item, report);
    case DR_ITEM_LABEL:
      return DRCheckIfLabelItem(item, report) && DRCheckIfValueList(item, report);
    case DR_ITEM_STRING:
      return DRCheckIfStringItem(item, report) && DRCheckIfHasUnit(item, report) && DRCheckIfHasRawEng(item, report) &&
             DRCheckIfIsFixed(item, report);
    case DR_ITEM_INTEGER:
      return DRCheckIfLabelItem(item, report) && DRCheckIfInteger(item, report) && DRCheckIfValueList(item, report);
    case DR_ITEM_SIGNED_INTEGER:
      return DRCheckIfLabelItem(item, report) && DRCheckIfUIntInt(item, report) && DRCheckIfValueList(item, report);
    case DR_ITEM_ENUMERATION:
      return DRCheckIfLabelItem(item, report) && DRCheckIfEnumeration(item, description.enumGroup, report) &&
             DRCheckIfValueList(item, report);
    case DR_ITEM_REAL:
      return DRCheckIfLabelItem(item, report) && DRCheckIfReal(item, report) &&
             DRCheckIfUnitValid(item, description.defaultUnit, report) && DRCheckIfHasValue(item, report) &&
             DRCheckIfHasRawEng(item, report) && DRCheckIfIsFixed(item, report) && DRCheckIfHasList(item, report);
    case DR_ITEM_VALUE:
      return DRCheckIfHasValue(item, report) && DRCheckIfHasList(item, report);
    case DR_ITEM_RAW_VALUE:
    case DR_ITEM_RESOURCE_VALUE:
      return DRCheckIfLabelItem(item, report) && DRCheckIfHasValue(item, report) && DRCheckIfHasRawEng(item, report) &&
             DRCheckIfIsFixed(item, report) && DRCheckIfHasList(item, report);
    case DR_ITEM_ENG_VALUE:
      return DRCheckIfHasValue(item, report) && DRCheckIfHasRawEng(item, report) && DRCheckIfIsFixed(item, report) &&
             DRCheckIfHasList(item, report);
    case DR_ITEM_CONSTRAINT_VALUE:
      return DRCheckIfHasValue(item, report) && DRCheckIfIsFixed(item, report) && DRCheckIfHasList(item, report);
    case DR_ITEM_UNIT_TEXT:
      return DRCheckIfUnitText(item, report) && DRCheckIfValueList(item, report);
    case DR_ITEM_DELTA_TIME:
      return DRCheckIfLabelItem(item, report) && DRCheckIfDeltaTime(item, report) && DRCheckIfValueList(item, report);
    case DR_ITEM_UPDATE_IDENTIFIER:
      if (!DRCheckIfLabelItem(item, report) || !DRCheckIfIdentifier(item, report)) return 0;
      if (item->hasValue == 0 && (!DRCheckIfHasUnit(item, report) || !DRCheckIfHasRawEng(item, report))) return 0;
      if (!DRCheckIfIsFixed(item, report)) return 0;
      if (YRKCompareLabels(item->text, "CONDITION")) return checkConditionParameters(items, report);
      return DRCheckIfHasList(item, report);
    default:
      return 1;
  }
}

std::string expectation(const DRDataKeyword_t& row) {
  char text[200];
  const bool single = row.nrOfItems == 1;
  const char* what = single ? DRDataTypeLabel[row.item[0].itemType] : nullptr;
  if (row.minCount == 1 && row.maxCount == 1) {
    if (single) {
      std::snprintf(text, sizeof text, "a single %s", what);
    } else {
      std::snprintf(text, sizeof text, "the following data items:");
    }
  } else if (row.minCount == row.maxCount) {
    std::snprintf(text, sizeof text, single ? "%d %s items" : "%d datasets of:", row.minCount, what);
  } else if (row.maxCount < 0) {
    std::snprintf(text, sizeof text, single ? "%d or more %s items" : "%d or more datasets of:", row.minCount, what);
  } else if (single) {
    std::snprintf(text, sizeof text, "%d to %d %s items", row.minCount, row.maxCount, what);
  } else {
    std::snprintf(text, sizeof text, "%d to %d datasets of:", row.minCount, row.maxCount);
  }
  return text;
}

void reportExpectation(const DRDataKeyword_t& row) {
  DR_NOTE("Keyword %s expects %s", row.label, expectation(row).c_str());
  if (row.nrOfItems == 1) return;
  std::string list;
  for (int d = 0; d < row.nrOfItems; ++d) {
    const char* label = DRDataTypeLabel[row.item[d].itemType];
    if (!list.empty()) list += " | ";
    list += row.item[d].mandatory != 0 ? std::string(label) : "[" + std::string(label) + "]";
  }
  DR_NOTE("%s", list.c_str());
}

// Walks the items against the descriptions, dataset after dataset.
YRKBool_t matchDatasets(const DRDataKeyword_t& row, int nrOfItems, DRSyntaxItem_t** items) {
  int datasets = 0;
  int position = 0;  // description within the current dataset
  int i = 0;
  bool consumedInDataset = false;
  while (i < nrOfItems) {
    if (row.maxCount >= 0 && datasets >= row.maxCount) {
      DRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, row.nrOfItems == 1 ? "Too many items found"
                                                                                : "Too many datasets found");
      return 0;
    }
    const DRDataItem_t& description = row.item[position];
    const bool lastAllowed = row.maxCount >= 0 && datasets == row.maxCount - 1 && position == row.nrOfItems - 1;
    const bool mandatory = description.mandatory != 0 || lastAllowed;
    if (checkItem(items + i, description, 0)) {
      i += 1 + items[i]->nrOfParameters;
      consumedInDataset = true;
    } else if (mandatory) {
      checkItem(items + i, description, 1);
      return 0;
    }
    if (++position == row.nrOfItems) {
      if (!consumedInDataset) {
        checkItem(items + i, description, 1);
        return 0;
      }
      ++datasets;
      position = 0;
      consumedInDataset = false;
    }
  }
  if (position > 0) {
    for (int d = position; d < row.nrOfItems; ++d) {
      if (row.item[d].mandatory != 0) {
        DRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, "Missing %s item in dataset",
                            DRDataTypeLabel[row.item[d].itemType]);
        return 0;
      }
    }
    ++datasets;
  }
  if (datasets < row.minCount) {
    DRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY,
                  row.nrOfItems == 1 ? "Not enough items found" : "Not enough datasets found");
    return 0;
  }
  return 1;
}

// The calls of a run list, each with its optional time: an item written as a
// time (with a colon) that reads as none would be refused as an identifier,
// which names the wrong cause. Parameters of a call are passed over.
YRKBool_t checkRunListTimes(int nrOfItems, DRSyntaxItem_t** items) {
  for (int i = 0; i < nrOfItems; i += 1 + items[i]->nrOfParameters) {
    const DRSyntaxItem_t* item = items[i];
    if (item->isLabel == 0 || std::strchr(item->text, ':') == nullptr || DRCheckIfDeltaTime(item, 0)) continue;
    return refuse(item, 1, DR_RUN_LIST_TIME_ERROR);
  }
  return 1;
}

}  // namespace

YRKBool_t DRCheckKeywordItems(int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  if (keyword < 0 || keyword >= DR_NR_OF_KEYWORDS) return 0;
  const DRDataKeyword_t& row = DRDataKeyword[keyword];
  const bool timesRead = keyword != DR_KW_RUN_ACTIONS || checkRunListTimes(nrOfItems, items);
  if (timesRead && matchDatasets(row, nrOfItems, items)) return 1;
  reportExpectation(row);
  return 0;
}

YRKBool_t DRCheckIfLabelItem(const DRSyntaxItem_t* item, int report) {
  return item->isLabel != 0 ? 1 : refuse(item, report, "Invalid (non-label) item %s");
}

YRKBool_t DRCheckIfStringItem(const DRSyntaxItem_t* item, int report) {
  return item->isLabel == 0 ? 1 : refuse(item, report, "Invalid (non-string) item %s");
}

YRKBool_t DRCheckIfIdentifier(const DRSyntaxItem_t* item, int report) {
  return YRKCheckIfID(item->text) ? 1 : refuse(item, report, "Invalid identifier %s");
}

YRKBool_t DRCheckIfHasValue(const DRSyntaxItem_t* item, int report) {
  return item->hasValue == 0 ? 1 : refuse(item, report, "No value allowed for item %s");
}

YRKBool_t DRCheckIfNoValue(const DRSyntaxItem_t* item, int report) {
  return item->hasValue != 0 ? 1 : refuse(item, report, "Value mandatory for item %s");
}

YRKBool_t DRCheckIfHasUnit(const DRSyntaxItem_t* item, int report) {
  return item->hasUnit == 0 ? 1 : refuse(item, report, "No unit allowed for item %s");
}

YRKBool_t DRCheckIfHasRawEng(const DRSyntaxItem_t* item, int report) {
  return !hasRawEng(item) ? 1 : refuse(item, report, "RAW|ENG not allowed for item %s");
}

YRKBool_t DRCheckIfIsFixed(const DRSyntaxItem_t* item, int report) {
  return item->fixed == 0 ? 1 : refuse(item, report, "FIXED not allowed for item %s");
}

YRKBool_t DRCheckIfHasList(const DRSyntaxItem_t* item, int report) {
  return item->nrOfParameters == 0 ? 1 : refuse(item, report, "No parameters allowed for item %s");
}

YRKBool_t DRCheckIfParamText(const DRSyntaxItem_t* item, int report) {
  if (YRKCheckIfParamText(item->text)) return 1;
  refuse(item, report, "Invalid parameter text %s");
  if (report != 0 && YRKCheckIfID(item->text)) DR_NOTE("Parameter text has limited label length");
  return 0;
}

YRKBool_t DRCheckIfInteger(const DRSyntaxItem_t* item, int report) {
  int value = 0;
  return YRKCheckIfInt(item->text, &value) ? 1 : refuse(item, report, "Invalid integer value %s");
}

YRKBool_t DRCheckIfUIntInt(const DRSyntaxItem_t* item, int report) {
  unsigned value = 0;
  int negative = 0;
  return YRKCheckIfUIntInt(item->text, &value, &negative) ? 1
                                                          : refuse(item, report, "Invalid (unsigned) integer value %s");
}

YRKBool_t DRCheckIfEnumeration(const DRSyntaxItem_t* item, int group, int report) {
  int code = 0;
  if (DRCheckEnumeration(item->text, group, &code)) return 1;
  if (report == 0) return 0;
  refuse(item, report, "Invalid enumeration %s");
  if (group < 0 || group >= DR_NR_OF_ENUMERATIONS) return 0;
  const DREnumeration_t& enumeration = DRDataEnumeration[group];
  DR_NOTE("Enumeration %s should be of: ", enumeration.label);
  std::string labels;
  for (int e = 0; e < enumeration.count; ++e) {
    if (enumeration.entry[e].label[0] == '\0') continue;
    if (!labels.empty()) labels += "|";
    labels += enumeration.entry[e].label;
    if (labels.size() > 80 && e + 1 < enumeration.count) {
      labels += "...";
      break;
    }
  }
  DR_NOTE("%s", labels.c_str());
  return 0;
}

YRKBool_t DRCheckIfReal(const DRSyntaxItem_t* item, int report) {
  double value = 0;
  return YRKCheckIfReal(item->text, &value) ? 1 : refuse(item, report, "Invalid real value %s");
}

YRKBool_t DRCheckIfUnitValid(const DRSyntaxItem_t* item, const char* unit, int report) {
  double converted = 0;
  if (item->hasUnit == 0) return 1;
  if (!YRKConvertValue(item->unit, unit, &converted, 1.0))
    return refuse(item, report, "Unknown or incompatible unit %s", item->unit);
  // The units agree, but the value itself may not survive the conversion
  // (1e307 [min] in seconds): it would be kept unconverted, in the wrong unit.
  double value = 0;
  if (YRKCheckIfReal(item->text, &value) && !YRKConvertValue(item->unit, unit, &converted, value))
    return refuse(item, report, "Invalid real value %s");
  return 1;
}

YRKBool_t DRCheckIfUnitText(const DRSyntaxItem_t* item, int report) {
  return YRKCheckIfUnit(item->text) ? 1 : refuse(item, report, "Invalid unit text %s");
}

YRKBool_t DRCheckIfDeltaTime(const DRSyntaxItem_t* item, int report) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  if (!YRKCheckIfDateTime(item->text, &type, &format, &value)) return refuse(item, report, "Invalid time value %s");
  return type == YRK_RELATIVE_TIME ? 1 : refuse(item, report, "Invalid relative time %s");
}

YRKBool_t DRCheckIfValueList(const DRSyntaxItem_t* item, int report) {
  return DRCheckIfHasValue(item, report) && DRCheckIfHasUnit(item, report) && DRCheckIfHasRawEng(item, report) &&
         DRCheckIfIsFixed(item, report) && DRCheckIfHasList(item, report);
}

YRKBool_t DRCheckEnumeration(const char* label, int group, int* code) {
  if (group < 0 || group >= DR_NR_OF_ENUMERATIONS || label == nullptr || label[0] == '\0') return 0;
  const DREnumeration_t& enumeration = DRDataEnumeration[group];
  for (int e = 0; e < enumeration.count; ++e) {
    if (enumeration.entry[e].label[0] != '\0' && YRKCompareLabels(enumeration.entry[e].label, label)) {
      *code = enumeration.entry[e].code;
      return 1;
    }
  }
  return 0;
}

const char* DRGetEnumLabelPriv(int group, int code) {
  if (group < 0 || group >= DR_NR_OF_ENUMERATIONS) return "UNDEFINED";
  const DREnumeration_t& enumeration = DRDataEnumeration[group];
  if (code < 0 || code >= enumeration.count) return "UNKNOWN";
  const char* label = enumeration.entry[code].label;
  return label[0] != '\0' ? label : "NONE";
}

void DRGetPIDStateLabelPriv(int state, char* destination) {
  YRKSafeStrCopy(destination, DR_LABEL_SIZE, DRGetEnumLabelPriv(DR_ENUM_PID_STATE, state));
}

YRKBool_t DRGetActionCall(DRSyntaxItem_t** items, int position, DRActionCall_t* call) {
  const DRSyntaxItem_t* item = items[position];
  YRKSafeStrCopy(call->label, sizeof call->label, item->text);
  call->nrOfParameters = 0;
  call->parameter = nullptr;
  call->action = nullptr;
  if (item->nrOfParameters == 0) return 1;
  call->parameter = static_cast<DRParameterCall_t**>(
      DR_ALLOCATE(sizeof(DRParameterCall_t*) * static_cast<size_t>(item->nrOfParameters)));
  if (call->parameter == nullptr) return 0;
  for (int p = 0; p < item->nrOfParameters; ++p) {
    const DRSyntaxItem_t* parameter = items[position + 1 + p];
    DRParameterCall_t* entry = DRNewZeroed<DRParameterCall_t>();
    if (entry == nullptr) return 0;
    call->parameter[call->nrOfParameters++] = entry;
    YRKSafeStrCopy(entry->label, sizeof entry->label, parameter->text);
    if (parameter->hasValue != 0) {
      entry->value = DRNewZeroed<DRParamValue_t>();
      if (entry->value == nullptr) return 0;
      DRGetValueFromValue(parameter, entry->value);
      entry->hasValue = 1;
    } else {
      entry->fixed = parameter->fixed;
    }
  }
  return 1;
}

void DRGetValueFromValue(const DRSyntaxItem_t* item, DRParamValue_t* value) {
  std::memset(static_cast<void*>(value), 0, sizeof *value);
  value->isString = item->valueIsLabel != 0 ? 0 : 1;
  if (item->hasLongValue != 0 && item->longValue != nullptr) {
    const size_t size = std::strlen(item->longValue) + 1;
    value->longText = static_cast<char*>(DR_ALLOCATE(size));
    if (value->longText != nullptr) {
      std::memcpy(value->longText, item->longValue, size);
      value->hasLongText = 1;
    }
    // The short text: the first 36 characters up to a line break, marked as cut.
    std::string shown(item->longValue, std::strcspn(item->longValue, "\n"));
    if (shown.size() > 36) shown.resize(36);
    shown += "...";
    YRKSafeStrCopy(value->text, sizeof value->text, shown.c_str());
  } else {
    YRKSafeStrCopy(value->text, sizeof value->text, item->value);
  }
  value->calibType = item->calibType;
  value->hasUnit = item->hasUnit;
  YRKSafeStrCopy(value->unit, sizeof value->unit, item->unit);
  value->fixed = item->fixed;
  value->unitFactor = 1.0;
}

void DRGetValueFromItem(const DRSyntaxItem_t* item, DRParamValue_t* value) {
  std::memset(static_cast<void*>(value), 0, sizeof *value);
  YRKSafeStrCopy(value->text, sizeof value->text, item->text);
  value->isString = item->isLabel != 0 ? 0 : 1;
  value->calibType = item->calibType;
  value->hasUnit = item->hasUnit;
  YRKSafeStrCopy(value->unit, sizeof value->unit, item->unit);
  value->fixed = item->fixed;
  value->unitFactor = 1.0;
}
