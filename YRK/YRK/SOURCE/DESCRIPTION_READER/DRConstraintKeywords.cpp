// Keywords of the constraint section.
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRProcessing.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

const char* const kKeyword = "Condition";

bool setLabel(int& flag, char*& field, const char* text) {
  flag = DRReplaceLabel(field, text) ? 1 : 0;
  return flag != 0;
}

void readExpression(DRConstraint_t* constraint, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeMemory(constraint->expression);
  constraint->expression = DRNewZeroed<DRExpression_t>();
  constraint->hasExpression = constraint->expression != nullptr ? 1 : 0;
  DRExpression_t* expression = constraint->expression;
  if (expression == nullptr) return;
  int first = 0;
  if (DRCheckEnumeration(items[0]->text, DR_ENUM_RELATION, &expression->relation)) {
    expression->hasRelation = 1;
    first = 1;
  }
  if (first + 2 >= nrOfItems) return;
  YRKSafeStrCopy(expression->left, sizeof expression->left, items[first]->text);
  DRCheckEnumeration(items[first + 1]->text, DR_ENUM_EXPRESSION, &expression->operatorCode);
  YRKSafeStrCopy(expression->right, sizeof expression->right, items[first + 2]->text);
}

// Reads "Condition" items into conditions; the conditions of the line before
// a refused one stay.
class ConditionReader {
 public:
  ConditionReader(DRConstraint_t* constraint, int nrOfItems, DRSyntaxItem_t** items)
      : constraint_(constraint), count_(nrOfItems), items_(items) {}

  void run() {
    DRFreeList(constraint_->condition, constraint_->nrOfConditions,
               +[](DRCondition_t* condition) { DRFreeMemory(condition); });
    while (next_ < count_) {
      DRCondition_t* condition = DRNewZeroed<DRCondition_t>();
      if (condition == nullptr) return;
      if (!read(*condition) || !DRAppend(constraint_->condition, constraint_->nrOfConditions, condition)) {
        DRFreeMemory(condition);
        return;
      }
    }
  }

 private:
  const DRSyntaxItem_t* item(int position) const { return position < count_ ? items_[position] : nullptr; }
  const char* typeLabel() const { return DRGetEnumerationLabel(DR_ENUM_CONDITION_TYPE, type_); }

  bool identifier(const DRSyntaxItem_t* item) {
    if (YRKCheckIfID(item->text)) return true;
    DRItemError(item, "Invalid identifier %s", item->text);
    return false;
  }
  // The next item as a label, or false after the report.
  const DRSyntaxItem_t* label() {
    const DRSyntaxItem_t* value = item(next_);
    if (value == nullptr || !identifier(value)) return nullptr;
    ++next_;
    return value;
  }
  bool error(const char* format, const char* text) {
    DRSetExplicitLineNumber(items_[next_ < count_ ? next_ : count_ - 1]->lineNumber);
    DR_ERROR(format, text);
    return false;
  }

  bool readTypeAndRelation(bool first) {
    int type = 0;
    const DRSyntaxItem_t* word = item(next_);
    const bool newType = DRCheckEnumeration(word->text, DR_ENUM_CONDITION_TYPE, &type) != 0;
    if (!first && !newType) return true;  // the previous type and relation go on
    if (!identifier(word) || !DRCheckIfEnumeration(word, DR_ENUM_CONDITION_TYPE, 1)) return false;
    type_ = type;
    ++next_;
    const DRSyntaxItem_t* relation = item(next_);
    if (relation == nullptr) return error("No relation defined for condition type %s", typeLabel());
    if (!identifier(relation) || !DRCheckIfEnumeration(relation, DR_ENUM_RELATION, 1)) return false;
    DRCheckEnumeration(relation->text, DR_ENUM_RELATION, &relation_);
    ++next_;
    return true;
  }

  // A relative time into `time`; false after the report.
  bool readTime(const DRSyntaxItem_t* value, double* time) {
    if (!DRCheckIfDeltaTime(value, 1)) return false;
    YRKTimeType_t kind;
    YRKTimeFormat_t format;
    YRKCheckIfDateTime(value->text, &kind, &format, time);
    ++next_;
    return true;
  }

  bool readValues(DRCondition_t& condition) {
    const DRSyntaxItem_t* value = item(next_);
    if (value == nullptr) return error("No items defined for condition type %s", typeLabel());
    if (type_ == DR_CONDITION_SLEW) {
      if (!identifier(value)) return false;
      ++next_;
      if (!YRKCompareLabels(value->text, "ANY")) {
        DRItemError(value, "Invalid SLEW parameter %s, expected ANY", value->text);
        return false;
      }
      return true;
    }
    const DRSyntaxItem_t* first = label();
    if (first == nullptr) return false;
    switch (type_) {
      case DR_CONDITION_EVENT: {
        YRKSafeStrCopy(condition.event, sizeof condition.event, first->text);
        const DRSyntaxItem_t* second = item(next_);
        if (second == nullptr) return true;
        if (!identifier(second)) return false;
        int code = 0;
        if (DRCheckEnumeration(second->text, DR_ENUM_CONDITION_TYPE, &code)) return true;
        ++next_;
        if (!YRKCompareLabels(second->text, "DUMMY"))
          YRKSafeStrCopy(condition.secondEvent, sizeof condition.secondEvent, second->text);
        return true;
      }
      case DR_CONDITION_EVENT_DT: {
        YRKSafeStrCopy(condition.event, sizeof condition.event, first->text);
        const DRSyntaxItem_t* time = item(next_);
        if (time == nullptr) return error("Keyword %s type EVENT_DT expects 2 labels", kKeyword);
        if (!readTime(time, &condition.deltaTime)) return false;
        if (condition.deltaTime > 0.0) return true;
        DRSetExplicitLineNumber(time->lineNumber);
        DR_ERROR("%s time %s shall be a positive value", kKeyword, time->text);
        return false;
      }
      case DR_CONDITION_MOMENTARY: {
        YRKSafeStrCopy(condition.event, sizeof condition.event, first->text);
        const DRSyntaxItem_t* time = item(next_);
        if (time == nullptr) return true;
        if (!readTime(time, &condition.deltaTime)) return false;
        if (condition.deltaTime >= 0.0) return true;
        DRSetExplicitLineNumber(time->lineNumber);
        DR_ERROR("%s time %s shall not be a negative value", kKeyword, time->text);
        return false;
      }
      case DR_CONDITION_MODE:
        YRKSafeStrCopy(condition.mode, sizeof condition.mode, first->text);
        return true;
      case DR_CONDITION_MS: {
        YRKSafeStrCopy(condition.module, sizeof condition.module, first->text);
        if (item(next_) == nullptr) return error("Keyword %s type MS expects 2 labels", kKeyword);
        const DRSyntaxItem_t* state = label();
        if (state == nullptr) return false;
        YRKSafeStrCopy(condition.moduleState, sizeof condition.moduleState, state->text);
        return true;
      }
      case DR_CONDITION_ACTION:
        YRKSafeStrCopy(condition.action, sizeof condition.action, first->text);
        return true;
      case DR_CONDITION_POINTING:
        YRKSafeStrCopy(condition.pointing, sizeof condition.pointing, first->text);
        return true;
      case DR_CONDITION_SUN_AREA:
        YRKSafeStrCopy(condition.area, sizeof condition.area, first->text);
        return true;
      default:  // the Sun in a field of view
        YRKSafeStrCopy(condition.fov, sizeof condition.fov, first->text);
        return true;
    }
  }

  bool relationFits() const {
    if (type_ <= DR_CONDITION_SLEW) return relation_ == DR_RELATION_IS || relation_ == DR_RELATION_NOT;
    if (type_ < DR_CONDITION_SUN_AREA) return relation_ == DR_RELATION_IN || relation_ == DR_RELATION_NOT_IN;
    return relation_ == DR_RELATION_ON || relation_ == DR_RELATION_NOT_ON;
  }

  bool read(DRCondition_t& condition) {
    const int start = next_;
    if (!readTypeAndRelation(start == 0)) return false;
    condition.conditionType = type_;
    condition.relation = relation_;
    if (!readValues(condition)) return false;
    if (relationFits()) return true;
    DRSetExplicitLineNumber(items_[start]->lineNumber);
    DR_ERROR("Relation %s invalid for condition type %s", DRGetEnumerationLabel(DR_ENUM_RELATION, relation_),
             typeLabel());
    return false;
  }

  DRConstraint_t* constraint_;
  int count_;
  DRSyntaxItem_t** items_;
  int next_ = 0;
  int type_ = 0;
  int relation_ = 0;
};

void processConstraint(DRConstraint_t* constraint, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  const char* text = items[0]->text;
  switch (keyword) {
    case DR_KW_CONSTRAINT_TYPE:
      DRCheckEnumeration(text, DR_ENUM_CONSTRAINT_TYPE, &constraint->constraintType);
      break;
    case DR_KW_SEVERITY:
      DRCheckEnumeration(text, DR_ENUM_SEVERITY, &constraint->severity);
      break;
    case DR_KW_CONSTRAINT_GROUP:
      setLabel(constraint->hasGroup, constraint->group, text);
      break;
    case DR_KW_CONDITION:
      ConditionReader(constraint, nrOfItems, items).run();
      break;
    case DR_KW_CONDITION_EXPERIMENT:
      setLabel(constraint->hasConditionExperiment, constraint->conditionExperiment, text);
      break;
    case DR_KW_EXPRESSION:
      readExpression(constraint, nrOfItems, items);
      break;
    case DR_KW_RESOURCE_CONSTRAINT:
      DRFreeParamValue(constraint->resourceValue);
      DRCheckEnumeration(text, DR_ENUM_RESOURCE_TYPE, &constraint->resourceType);
      DRCheckEnumeration(items[1]->text, DR_ENUM_MATH_RELATION, &constraint->resourceRelation);
      constraint->resourceValue = DRNewValueFromItem(items[2]);
      break;
    case DR_KW_RESOURCE_MASS_MEMORY:
      setLabel(constraint->hasMassMemory, constraint->massMemory, text);
      break;
    case DR_KW_RESOURCE_DATA_STORE:
      setLabel(constraint->hasDataStore, constraint->dataStore, text);
      break;
    case DR_KW_PARAMETER_CONSTRAINT:
      DRFreeParamValue(constraint->constraintValue);
      constraint->constraintValue = nullptr;
      constraint->hasParameterConstraint = DRReplaceLabel(constraint->constraintParameter, text) ? 1 : 0;
      DRCheckEnumeration(items[1]->text, DR_ENUM_MATH_RELATION, &constraint->relation);
      constraint->constraintValue = DRNewValueFromItem(items[2]);
      break;
    default:
      break;
  }
}

}  // namespace

void DRProcessConstraintKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRExperiment_t* experiment = DRCurrent.experimentPtr;
  if (experiment == nullptr) return;
  if (keyword == DR_KW_CONSTRAINT) {
    DRConstraint_t* constraint = DRAddConstraint(experiment, items[0]->text);
    if (constraint == nullptr) return;
    DRKeepPosition(constraint, items[0]);
    YRKSafeStrCopy(constraint->description, sizeof constraint->description, nrOfItems > 1 ? items[1]->text : "");
    DRCurrent.constraintPtr = constraint;
  } else if (DRCurrent.constraintPtr != nullptr) {
    processConstraint(DRCurrent.constraintPtr, keyword, nrOfItems, items);
  }
}
