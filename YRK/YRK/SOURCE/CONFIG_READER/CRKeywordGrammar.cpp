// Matching of keyword lines against their item definitions, and the item checks.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

int CRKeywordFound[CR_NR_OF_KEYWORDS];

namespace {

char keywordPosition[CR_NR_OF_KEYWORDS][YRK_ERROR_FILE_TRACE_SIZE];

}  // namespace

const char* CRKeywordPosition(int keyword) {
  return keyword >= 0 && keyword < CR_NR_OF_KEYWORDS && CRKeywordFound[keyword] != 0 ? keywordPosition[keyword] : "";
}

namespace {

std::string definitionText(const CRDataItem_t& item) {
  std::string text = CRDataTypeLabel[item.type];
  if (item.maximum > 1) text += "... (maximum " + std::to_string(item.maximum) + ")";
  if (item.maximum == -1) text += "... (no maximum)";
  return item.mandatory != 0 ? text : "[" + text + "]";
}

void expectation(const CRDataKeyword_t& keyword) {
  if (keyword.nrOfItems == 1) {
    const CRDataItem_t& item = keyword.item[0];
    const std::string type = CRDataTypeLabel[item.type];
    std::string what = "a single " + type;
    if (item.maximum > 1) what = "a list of " + type + "s (maximum " + std::to_string(item.maximum) + ")";
    if (item.maximum == -1) what = "a list of " + type + "s (no maximum)";
    CR_NOTE("Keyword %s expects %s", keyword.keyword, what.c_str());
    return;
  }
  CR_NOTE("Keyword %s expects %s", keyword.keyword, "the following data items:");
  std::string list;
  for (int i = 0; i < keyword.nrOfItems; ++i) list += (i > 0 ? " | " : "") + definitionText(keyword.item[i]);
  CR_NOTE("%s", list.c_str());
}

void enumerationHint(unsigned group) {
  const CRDataEnumeration_t& enumeration = CRDataEnumeration[group];
  CR_NOTE("Enumeration %s should be of: ", enumeration.name);
  std::string labels;
  for (int i = 0; i < enumeration.count; ++i) {
    if (enumeration.labels[i][0] == '\0') continue;
    if (!labels.empty()) labels += "|";
    labels += enumeration.labels[i];
    if (labels.size() > 80) {
      labels += "...";
      break;
    }
  }
  CR_NOTE("%s", labels.c_str());
}

bool dateOrTime(const CRSyntaxItem_t* item, YRKTimeType_t wanted, bool report) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  if (!YRKCheckIfDateTime(item->text, &type, &format, &value)) {
    if (report) CRItemError(item, "Invalid time value %s");
    return false;
  }
  if (type != wanted) {
    if (report)
      CRItemError(item, wanted == YRK_ABSOLUTE_TIME ? "Invalid absolute time %s" : "Invalid relative time %s");
    return false;
  }
  return true;
}

// A Resource line ends with the property label of its event. Besides an
// identifier, that label may name a property every event carries ("ems:rtlt"),
// whose ':' no identifier holds; nowhere else does the line take such a name.
bool isDefaultPropertyLabel(const CRDataKeyword_t& keyword, int cursor, int used, int nrOfItems,
                            const CRSyntaxItem_t* item) {
  return keyword.id == CR_KW_RESOURCE && cursor == keyword.nrOfItems - 1 && used == nrOfItems - 1 &&
         item->kind == CR_ITEM_LABEL && item->hasUnit == 0 && CRIsDefaultEventPropertyAsWritten(item->text) != 0;
}

// Matches the items against the keyword's definitions; false when the line is refused.
bool matchItems(const CRDataKeyword_t& keyword, int nrOfItems, CRSyntaxItem_t** items) {
  int cursor = 0;
  int repeat = 0;
  int used = 0;
  while (used < nrOfItems && cursor < keyword.nrOfItems) {
    const CRDataItem_t& definition = keyword.item[cursor];
    const bool mustMatch = cursor == keyword.nrOfItems - 1 || (repeat == 0 && definition.mandatory != 0);
    if (isDefaultPropertyLabel(keyword, cursor, used, nrOfItems, items[used]) ||
        CRCheckItem(items[used], &definition, mustMatch ? 1 : 0)) {
      ++used;
      ++repeat;
      if (definition.maximum != -1 && repeat >= definition.maximum) {
        ++cursor;
        repeat = 0;
      }
    } else if (mustMatch) {
      expectation(keyword);
      return false;
    } else {
      ++cursor;
      repeat = 0;
    }
  }
  for (int d = repeat > 0 ? cursor + 1 : cursor; d < keyword.nrOfItems; ++d) {
    if (keyword.item[d].mandatory != 0) {
      CR_ERROR("Missing mandatory %s item", CRDataTypeLabel[keyword.item[d].type]);
      expectation(keyword);
      return false;
    }
  }
  if (used < nrOfItems) {
    CR_ERROR("Too many or invalid items found");
    expectation(keyword);
    return false;
  }
  return true;
}

void processKeywordLine(CRSyntaxData_t* data) {
  if (data->keywordFound == 0) {
    CR_ERROR("No keyword defined in config line");
    return;
  }
  int id = -1;
  for (int i = 0; i < CR_NR_OF_KEYWORDS && id < 0; ++i)
    if (YRKCompareLabels(CRDataKeyword[i].keyword, data->keyword)) id = i;
  if (id < 0) {
    CR_ERROR("Unknown keyword %s found", data->keyword);
    return;
  }
  const CRDataKeyword_t& keyword = CRDataKeyword[id];
  if (CRKeywordFound[id] != 0 && keyword.multipleAllowed == 0) {
    CR_ERROR("Keyword %s not allowed multiple times", keyword.keyword);
    return;
  }
  CRKeywordFound[id] = 1;
  CRGetPosition(keywordPosition[id], sizeof keywordPosition[id], 0);
  if (data->nrOfItems == 0) return;
  if (matchItems(keyword, data->nrOfItems, data->item)) CRProcessKeywordItems(id, data->nrOfItems, data->item);
}

}  // namespace

void CRReportKeywordExpectation(int keyword) { expectation(CRDataKeyword[keyword]); }

void CRItemError(const CRSyntaxItem_t* item, const char* format) {
  CRSetExplicitLineNumber(static_cast<int>(item->lineNumber));
  CR_ERROR(format, item->text);
}

int CRGetEnumerationCode(int group, const char* label) {
  if (group < 0 || group >= CR_NR_OF_ENUMERATIONS) return -1;
  for (int i = 0; i < CRDataEnumeration[group].count; ++i)
    if (YRKCompareLabels(CRDataEnumeration[group].labels[i], label)) return i;
  return -1;
}

YRKBool_t CRCheckItem(const CRSyntaxItem_t* item, const CRDataItem_t* definition, YRKBool_t mustMatch) {
  const bool report = mustMatch != 0;
  const bool label = item->kind == CR_ITEM_LABEL;
  auto fail = [&](const char* format) {
    if (report) CRItemError(item, format);
    return 0;
  };
  switch (definition->type) {
    case CR_TYPE_LIST:
      return 1;
    case CR_TYPE_STRING:
      if (item->kind != CR_ITEM_STRING) return fail("Invalid (non-string) item %s");
      break;
    case CR_TYPE_VALUE: {
      if (!label) return fail("Invalid (non-label) item %s");
      double real = 0;
      int boolean = 0;
      if (!YRKCheckIfReal(item->text, &real) && !YRKCheckIfBool(item->text, &boolean)) return fail("Invalid value %s");
      return 1;
    }
    default:
      if (!label) return fail("Invalid (non-label) item %s");
      break;
  }
  int integer = 0;
  switch (definition->type) {
    case CR_TYPE_IDENTIFIER:
      if (!YRKCheckIfID(item->text)) return fail("Invalid identifier %s");
      break;
    case CR_TYPE_INTEGER:
      if (!YRKCheckIfInt(item->text, &integer)) return fail("Invalid integer value %s");
      break;
    case CR_TYPE_ENUMERATION:
      if (CRGetEnumerationCode(static_cast<int>(definition->enumeration), item->text) < 0) {
        fail("Invalid enumeration %s");
        if (report) enumerationHint(definition->enumeration);
        return 0;
      }
      break;
    case CR_TYPE_DATE:
      if (!dateOrTime(item, YRK_ABSOLUTE_TIME, report)) return 0;
      break;
    case CR_TYPE_TIME:
      if (!dateOrTime(item, YRK_RELATIVE_TIME, report)) return 0;
      break;
    case CR_TYPE_UNIT:
      if (!YRKCheckIfUnit(item->text)) return fail("Invalid unit text %s");
      break;
    default:
      break;
  }
  if (item->hasUnit != 0) return fail("No unit allowed for item %s");
  return 1;
}

YRKBool_t CRCheckIfConfigValue(const CRSyntaxItem_t* item, const CRValueDef_t* definition, CRValue_t* value) {
  auto fail = [&](const char* format) {
    CRItemError(item, format);
    return 0;
  };
  if (definition->type <= CR_VALUE_INTEGER && item->hasUnit != 0) return fail("Value %s shall not have any unit");
  switch (definition->type) {
    case CR_VALUE_BOOLEAN:
      if (!YRKCheckIfBool(item->text, &value->boolValue)) return fail("Invalid boolean value %s");
      break;
    case CR_VALUE_UNSIGNED:
      if (!YRKCheckIfUInt(item->text, &value->uintValue)) return fail("Invalid unsigned integer value %s");
      break;
    case CR_VALUE_INTEGER:
      if (!YRKCheckIfInt(item->text, &value->intValue)) return fail("Invalid integer value %s");
      break;
    case CR_VALUE_REAL: {
      double real = 0;
      if (!YRKCheckIfReal(item->text, &real)) return fail("Invalid real value %s");
      double converted = real;
      if (item->hasUnit != 0 && !YRKConvertValue(item->unit, definition->unit, &converted, real)) {
        CRSetExplicitLineNumber(static_cast<int>(item->lineNumber));
        CR_ERROR("Unknown or incompatible unit %s", item->unit);
        if (definition->unit[0] != '\0') {
          CR_NOTE("Value %s shall have unit %s", item->text, definition->unit);
        } else {
          CR_NOTE("Value %s shall not have any unit", item->text);
        }
        return 0;
      }
      if (converted < 0 && definition->allowNegative == 0) return fail("Real value %s not allowed to be negative");
      value->realValue = converted;
      break;
    }
    default:
      return 1;
  }
  value->type = static_cast<int>(definition->type);
  return 1;
}

void CRProcessSyntaxData(CRSyntaxData_t* syntaxData, int mode) {
  switch (mode) {
    case CR_MODE_CONFIGURATION:
      processKeywordLine(syntaxData);
      break;
    case CR_MODE_RESOURCE_DATA:
      CRProcessResourceRow(syntaxData);
      break;
    case CR_MODE_PERIODS:
      CRProcessPeriodsRow(syntaxData);
      break;
    default:
      break;
  }
}
