// The item classes of keyword event files and the match of a keyword's items
// against its table row.
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHItemChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKKeywordLines.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

const char* const EHDataTypeLabel[7] = {"event state", "real value", "time", "date", "delta time", "string",
                                        "integer"};

// clang-format off
const EHDataKeyword_t EHDataKeyword[EH_NR_OF_KEYWORDS] = {
    {"Ref_date", EH_KW_REF_DATE, 1, 1, 1, {{EH_DATA_DATE, 1}, {0, 0}, {0, 0}, {0, 0}}},
    {"Start_time", EH_KW_START_TIME, 1, 1, 1, {{EH_DATA_TIME, 1}, {0, 0}, {0, 0}, {0, 0}}},
    {"End_time", EH_KW_END_TIME, 1, 1, 1, {{EH_DATA_TIME, 1}, {0, 0}, {0, 0}, {0, 0}}},
    {"Propagation_delay", EH_KW_PROPAGATION_DELAY, 1, 1, 1, {{EH_DATA_REAL, 1}, {0, 0}, {0, 0}, {0, 0}}},
    {"Init_value", EH_KW_INIT_VALUE, 1, 1, 1, {{EH_DATA_EVENT_STATE, 1}, {0, 0}, {0, 0}, {0, 0}}},
    {"Include_file", EH_KW_INCLUDE_FILE, 1, 1, 4,
     {{EH_DATA_STRING, 1}, {EH_DATA_EVENT_STATE, 0}, {EH_DATA_INTEGER, 0}, {EH_DATA_DELTA_TIME, 0}}},
    {"Include", EH_KW_INCLUDE, 1, 1, 4,
     {{EH_DATA_STRING, 1}, {EH_DATA_EVENT_STATE, 0}, {EH_DATA_INTEGER, 0}, {EH_DATA_DELTA_TIME, 0}}},
};
// clang-format on

int EHTimeKindOf(const char* text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  if (YRKCheckIfDateTime(text, &type, &format, &value) == 0) return -1;
  return type == YRK_ABSOLUTE_TIME ? 0 : 1;
}

namespace {

// A message about an item, on the item's line; only for mandatory items.
bool refuse(bool mandatory, const EHSyntaxItem_t* item, const char* format, const char* text) {
  if (!mandatory) return false;
  EHSetExplicitLineNumber(item->lineNumber);
  EH_ERROR(format, text);
  return false;
}

// A time the planner wrote in a form not read: the Error says the forms and,
// in its own text, its place.
bool refuseTime(bool mandatory, const EHSyntaxItem_t* item) {
  if (!mandatory) return false;
  EHSetExplicitLineNumber(item->lineNumber);
  EH_ERROR("Invalid time value %s (%s)", item->text, EHTimeForms().c_str());
  return false;
}

// An item carrying nothing beyond its text.
bool bare(bool mandatory, const EHSyntaxItem_t* item) {
  if (item->hasValue != 0) return refuse(mandatory, item, "No value allowed for item %s", item->text);
  if (item->hasUnit != 0) return refuse(mandatory, item, "No unit allowed for item %s", item->text);
  if (item->qualifier != EH_QUALIFIER_NONE)
    return refuse(mandatory, item, "RAW|ENG not allowed for item %s", item->text);
  if (item->fixed != 0) return refuse(mandatory, item, "FIXED not allowed for item %s", item->text);
  return true;
}

bool noParameters(bool mandatory, const EHSyntaxItem_t* item) {
  return item->nrOfParameters == 0 || refuse(mandatory, item, "No parameters allowed for item %s", item->text);
}

bool eventState(bool mandatory, EHSyntaxItem_t** items, int index) {
  const EHSyntaxItem_t* item = items[index];
  if (item->isLabel == 0) return refuse(mandatory, item, "Invalid (non-label) item %s", item->text);
  if (!YRKCheckIfID(item->text)) return refuse(mandatory, item, "Invalid identifier %s", item->text);
  if (!bare(mandatory, item)) return false;
  for (int p = 1; p <= item->nrOfParameters; ++p) {
    const EHSyntaxItem_t* parameter = items[index + p];
    if (!YRKCheckIfID(parameter->text)) return refuse(mandatory, parameter, "Invalid identifier %s", parameter->text);
    if (parameter->hasValue == 0) return refuse(mandatory, parameter, "No value defined for item %s", parameter->text);
    if (parameter->valueIsLabel == 0)
      return refuse(mandatory, parameter, "Invalid (non-label) value %s", parameter->value);
    if (parameter->hasUnit != 0)
      return refuse(mandatory, parameter, "No unit allowed for item %s", parameter->text);
    if (parameter->qualifier != EH_QUALIFIER_NONE)
      return refuse(mandatory, parameter, "RAW|ENG not allowed for item %s", parameter->text);
    if (parameter->fixed != 0) return refuse(mandatory, parameter, "FIXED not allowed for item %s", parameter->text);
  }
  return true;
}

bool realValue(bool mandatory, const EHSyntaxItem_t* item) {
  double value = 0;
  if (item->isLabel == 0 || !YRKCheckIfReal(item->text, &value))
    return refuse(mandatory, item, "Invalid real value %s", item->text);
  if (item->hasValue != 0) return refuse(mandatory, item, "No value allowed for item %s", item->text);
  if (item->qualifier != EH_QUALIFIER_NONE)
    return refuse(mandatory, item, "RAW|ENG not allowed for item %s", item->text);
  if (item->fixed != 0) return refuse(mandatory, item, "FIXED not allowed for item %s", item->text);
  return noParameters(mandatory, item);
}

// Times, dates, delta times and integers: a label of the right form and nothing else.
bool plain(bool mandatory, const EHSyntaxItem_t* item, int type) {
  const int kind = item->isLabel != 0 ? EHTimeKindOf(item->text) : -1;
  int integer = 0;
  bool fits = false;
  const char* message = "Invalid integer value %s";
  switch (type) {
    case EH_DATA_TIME:
      fits = kind >= 0;
      break;
    case EH_DATA_DATE:
      fits = kind == 0;
      message = "Invalid absolute time %s";
      break;
    case EH_DATA_DELTA_TIME:
      fits = kind == 1;
      message = "Invalid relative time %s";
      break;
    default:
      fits = item->isLabel != 0 && YRKCheckIfInt(item->text, &integer);
      break;
  }
  if (!fits && type == EH_DATA_TIME) return refuseTime(mandatory, item);
  if (!fits) return refuse(mandatory, item, message, item->text);
  return bare(mandatory, item) && noParameters(mandatory, item);
}

}  // namespace

int EHCheckItem(EHSyntaxItem_t** items, int index, int type, int mandatory) {
  const bool m = mandatory != 0;
  const EHSyntaxItem_t* item = items[index];
  switch (type) {
    case EH_DATA_EVENT_STATE:
      return eventState(m, items, index) ? 1 : 0;
    case EH_DATA_REAL:
      return realValue(m, item) ? 1 : 0;
    case EH_DATA_STRING:
      if (item->isLabel != 0) return refuse(m, item, "Invalid (non-string) item %s", item->text);
      return bare(m, item) && noParameters(m, item) ? 1 : 0;
    default:
      return plain(m, item, type) ? 1 : 0;
  }
}

namespace {

int failed(const EHDataKeyword_t* keyword) {
  EH_NOTE("Keyword %s expects %s", keyword->label,
          YRKKeywordExpectation(keyword->minDatasets, keyword->maxDatasets, keyword->nrOfItems,
                                EHDataTypeLabel[keyword->item[0].dataType])
              .c_str());
  if (keyword->nrOfItems > 1) {
    std::string items;
    for (int i = 0; i < keyword->nrOfItems; ++i) {
      const std::string label = EHDataTypeLabel[keyword->item[i].dataType];
      items += (i > 0 ? " | " : "") + (keyword->item[i].mandatory != 0 ? label : "[" + label + "]");
    }
    EH_NOTE("%s", items.c_str());
  }
  return 0;
}

}  // namespace

int EHCheckKeywordItems(const EHDataKeyword_t* keyword, EHSyntaxItem_t** items, int nrOfItems, int* positions) {
  const int maximum = keyword->maxDatasets;
  const bool single = keyword->nrOfItems == 1;
  for (int i = 0; i < 4; ++i) positions[i] = -1;
  int t = 0;
  int i = 0;
  int d = 0;
  while (t < nrOfItems) {
    if (d == maximum) {
      EH_ERROR("%s", single ? "Too many items found" : "Too many datasets found");
      return failed(keyword);
    }
    // The last expected item of the last dataset is required of a token left over.
    const bool last = d == maximum - 1 && i == keyword->nrOfItems - 1;
    const int mandatory = keyword->item[i].mandatory != 0 || last ? 1 : 0;
    if (EHCheckItem(items, t, keyword->item[i].dataType, mandatory) != 0) {
      if (d == 0) positions[i] = t;
      t += 1 + items[t]->nrOfParameters;
    } else if (mandatory != 0) {
      return failed(keyword);
    }
    if (++i == keyword->nrOfItems) {
      i = 0;
      ++d;
    }
  }
  if (i > 0) {
    while (i < keyword->nrOfItems && keyword->item[i].mandatory == 0) ++i;
    if (i < keyword->nrOfItems) {
      EH_ERROR("Missing %s item in dataset", EHDataTypeLabel[keyword->item[i].dataType]);
      return failed(keyword);
    }
    ++d;
  }
  if (d < keyword->minDatasets) {
    EH_ERROR("%s", single ? "Not enough items found" : "Not enough datasets found");
    return failed(keyword);
  }
  return 1;
}
