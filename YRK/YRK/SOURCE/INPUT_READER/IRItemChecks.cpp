// Matching one token against an item class of the timeline grammar.
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// Reports at the item's line only when asked to; always answers false.
class Mismatch {
 public:
  // Keeps a pointer to the item, which must outlive this object.
  Mismatch(const IRSyntaxItem_t* item, bool report) : item_(item), report_(report) {}

  // Returning false lets a check report and fail in one statement, as in "return fail(...)".
  bool operator()(const char* format, const char* text) const { return at(item_->lineNumber, format, text); }
  bool operator()(const char* format, const char* first, const char* second) const {
    if (report_) {
      IRSetExplicitLineNumber(item_->lineNumber);
      IR_ERROR(format, first, second);
    }
    return false;
  }
  // For errors that belong to another line than the item's own, such as that of a parameter.
  bool at(int line, const char* format, const char* text) const {
    if (report_) {
      // The line number is set only when an error follows, so a silent probe leaves the error
      // handler untouched.
      IRSetExplicitLineNumber(line);
      IR_ERROR(format, text);
    }
    return false;
  }

 private:
  const IRSyntaxItem_t* item_;
  bool report_;
};

// True means the feature is refused. Everything is refused by default, and a caller switches off
// the tests for what its class permits or handles itself.
struct PlainRules {
  bool value = true;
  bool unit = true;
  bool rawEng = true;
  bool fixed = true;
  bool parameters = true;
};

// The checks shared by most classes: no value, unit, RAW|ENG, FIXED or parameters.
bool plain(const IRSyntaxItem_t* item, const Mismatch& fail, PlainRules rules = PlainRules()) {
  // The first violation ends the check, so an item gets at most one message from here.
  if (rules.value && item->hasValue != 0) return fail("No value allowed for item %s", item->text);
  if (rules.unit && item->hasUnit != 0) return fail("No unit allowed for item %s", item->text);
  if (rules.rawEng && item->rawEng != IR_RAW_ENG_NONE) return fail("RAW|ENG not allowed for item %s", item->text);
  if (rules.fixed && item->isFixed != 0) return fail("FIXED not allowed for item %s", item->text);
  if (rules.parameters && item->nrOfParameters > 0) return fail("No parameters allowed for item %s", item->text);
  return true;
}

bool isWord(const IRSyntaxItem_t* item, const char* word) { return YRKCompareLabels(item->text, word) != 0; }

// For callers that only need to know whether the text is a time and of which kind; the value is
// dropped.
bool timeOf(const char* text, YRKTimeType_t* type) {
  double value = 0;
  return IRParseTime(text, type, &value);
}

// Tells text that is no time at all from a time that is merely relative, each with its own
// message.
bool checkDate(const IRSyntaxItem_t* item, const Mismatch& fail) {
  YRKTimeType_t type;
  if (!timeOf(item->text, &type)) return fail("Invalid time value %s", item->text);
  if (type != YRK_ABSOLUTE_TIME) return fail("Invalid absolute time %s", item->text);
  return plain(item, fail);
}

bool checkActionCall(IRSyntaxItem_t** items, int index, const Mismatch& fail, bool report) {
  const IRSyntaxItem_t* item = items[index];
  if (!YRKCheckIfID(item->text)) return fail("Invalid identifier %s", item->text);
  PlainRules rules;
  rules.parameters = false;
  if (!plain(item, fail, rules)) return false;
  // Parameters directly follow their action in the array: with the action at index 2 and three
  // parameters, slots 3, 4 and 5 are examined.
  for (int p = 1; p <= item->nrOfParameters; ++p) {
    const IRSyntaxItem_t* parameter = items[index + p];
    // Blamed on the parameter and its own line, since a call may spread over several lines.
    if (parameter->isFixed != 0)
      return Mismatch(parameter, report).at(parameter->lineNumber, "FIXED not allowed for item %s", parameter->text);
  }
  return true;
}

// A unit is optional but must convert to the default unit of the expected item. The converted
// number is discarded, as only convertibility matters here.
bool checkReal(const IRSyntaxItem_t* item, const IRDataItem_t* expected, const Mismatch& fail) {
  double value = 0;
  if (!YRKCheckIfReal(item->text, &value)) return fail("Invalid real value %s", item->text);
  if (item->hasUnit != 0) {
    double converted = 0;
    if (!YRKConvertValue(item->unit, expected->defaultUnit, &converted, value))
      return fail("Unknown or incompatible unit %s", item->unit);
  }
  PlainRules rules;
  // The unit has already been judged above, so the shared check must not refuse it.
  rules.unit = false;
  return plain(item, fail, rules);
}

bool checkKeywordLabel(const IRSyntaxItem_t* item, const char* word, const Mismatch& fail) {
  if (!isWord(item, word)) return fail("Invalid %s label %s", word, item->text);
  return plain(item, fail);
}

}  // namespace

// Gives 1 for a match and 0 otherwise. Messages appear only when the expected item is mandatory,
// so an optional one can be tried and passed over silently.
int IRCheckItem(int index, IRSyntaxItem_t** items, const IRDataItem_t* expected) {
  const IRSyntaxItem_t* item = items[index];
  const bool report = expected->mandatory != 0;
  const Mismatch fail(item, report);
  const int type = expected->type;
  // A type outside the known range places no demand on the item, so anything matches.
  if (type < 0 || type >= IR_NR_OF_ITEM_TYPES) return 1;
  if (type == IR_ITEM_STRING) {
    if (item->isLabel != 0) return fail("Invalid (non-string) item %s", item->text);
    PlainRules rules;
    // Strings may carry a value or parameters; unit, RAW|ENG and FIXED are still refused.
    rules.value = rules.parameters = false;
    return plain(item, fail, rules) ? 1 : 0;
  }
  // Strings were settled above, so every class from here on needs a label.
  if (item->isLabel == 0) return fail("Invalid (non-label) item %s", item->text);
  bool matched = false;
  switch (type) {
    case IR_ITEM_LABEL:
      matched = plain(item, fail);
      break;
    case IR_ITEM_IDENTIFIER:
      matched = YRKCheckIfID(item->text) ? plain(item, fail) : fail("Invalid identifier %s", item->text);
      break;
    case IR_ITEM_ACTION_CALL:
      matched = checkActionCall(items, index, fail, report);
      break;
    case IR_ITEM_INTEGER: {
      int value = 0;
      matched = YRKCheckIfInt(item->text, &value) ? plain(item, fail) : fail("Invalid integer value %s", item->text);
      break;
    }
    case IR_ITEM_SOC:
      matched = CRIsSOCLabel(item->text) ? plain(item, fail) : fail("Invalid %s label %s", CRGetSOCLabel(), item->text);
      break;
    case IR_ITEM_PTR:
      matched = checkKeywordLabel(item, "PTR", fail);
      break;
    case IR_ITEM_INCLUDE:
      matched = checkKeywordLabel(item, "INCLUDE", fail);
      break;
    case IR_ITEM_COMMENT:
      matched = checkKeywordLabel(item, "COMMENT", fail);
      break;
    case IR_ITEM_WILDCARD:
      matched = std::strcmp(item->text, "*") == 0 ? plain(item, fail)
                                                  : fail("Invalid wildcard character %s", item->text);
      break;
    case IR_ITEM_TIME: {
      YRKTimeType_t timeType;
      matched = timeOf(item->text, &timeType) ? plain(item, fail)
                                              : fail("Invalid time value %s (%s)", item->text, YRK_TIME_FORMS_TEXT);
      break;
    }
    case IR_ITEM_DATE:
      matched = checkDate(item, fail);
      break;
    case IR_ITEM_DELTA_TIME:
      // The relative-time test does its own reporting, hence the flag is passed on; the shared
      // checks run only if it succeeds.
      matched = IRCheckIfRelTime(item, report ? 1 : 0) != 0 && plain(item, fail);
      break;
    case IR_ITEM_DATE_OR_DASH:
      // A lone dash is accepted at once, without the shared checks; anything else must be a full
      // absolute date.
      matched = std::strcmp(item->text, "-") == 0 || checkDate(item, fail);
      break;
    case IR_ITEM_REAL:
      matched = checkReal(item, expected, fail);
      break;
    case IR_ITEM_PARAM_VALUE:
      // Only the presence of a value is tested; what it contains is not examined here.
      matched = item->hasValue != 0 || fail("No value specified for item %s", item->text);
      break;
    default:
      // Known classes without a case of their own accept any label.
      matched = true;
      break;
  }
  return matched ? 1 : 0;
}

// Also usable outside the grammar check, with the caller deciding whether a failure is reported.
YRKBool_t IRCheckIfRelTime(const IRSyntaxItem_t* item, YRKBool_t report) {
  YRKTimeType_t type;
  const bool parsed = timeOf(item->text, &type);
  if (parsed && type == YRK_RELATIVE_TIME) return 1;
  // The message depends on how far the check got: an absolute time parses and is called an invalid
  // relative time, while unreadable text is called an invalid time value.
  Mismatch(item, report != 0)(parsed ? "Invalid relative time %s" : "Invalid time value %s", item->text);
  return 0;
}
