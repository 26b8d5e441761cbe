#include <cmath>
#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionStart.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Computed parameters: each entry computes A op B into its target, or
// continues the previous entry's target with the operator it starts with.

namespace {

enum { kAdd = 0, kSub = 1, kMul = 2, kDiv = 3, kPow = 4, kConcat = 5 };

struct Operand {
  double number = 0.0;
  std::string text;
};

std::string numberText(double number) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

// An operand's number and text; false after the internal error of an undefined
// operand (`undefinedCode`) or a kind that gives no number (`kindCode`).
bool readOperand(const YRKBool_t* defined, const DRParamValue_t* value, YRKBool_t isLiteral, double literal,
                 Operand* operand, int undefinedCode, int kindCode) {
  if (isLiteral != 0 && (defined == nullptr || value == nullptr)) {
    operand->number = literal;
    operand->text = numberText(literal);
    return true;
  }
  if (defined == nullptr || *defined == 0 || value == nullptr) return TEReportInternalError(undefinedCode) != 0;
  if (TEIsNumericValue(value->valueType)) {
    operand->number = TEValueNumber(*value);
    operand->text = numberText(operand->number);
    return true;
  }
  if (value->valueType != DR_VALUE_STRING) return TEReportInternalError(kindCode) != 0;
  operand->number = 0.0;
  operand->text = value->text;
  return true;
}

Operand apply(int op, const Operand& a, const Operand& b) {
  Operand result;
  switch (op) {
    case kAdd:
      result.number = a.number + b.number;
      break;
    case kSub:
      result.number = a.number - b.number;
      break;
    case kMul:
      result.number = a.number * b.number;
      break;
    case kDiv:
      result.number = b.number == 0.0 ? 0.0 : a.number / b.number;
      break;
    case kPow:
      result.number = std::pow(a.number, b.number);
      break;
    case kConcat:
      result.text = a.text + b.text;
      return result;
    default:
      break;
  }
  result.text = numberText(result.number);
  return result;
}

unsigned roundedUnsigned(double number) { return static_cast<unsigned>(std::trunc((number < 0.0 ? 0.0 : number) + 0.5)); }

void setUnsigned(DRParamValue_t* value, int kind, unsigned number) {
  value->valueType = kind;
  value->uintValue = number;
  value->radix = DR_RADIX_DECIMAL;
  std::snprintf(value->text, sizeof value->text, "%u", number);
}

void setSigned(DRParamValue_t* value, double number) {
  value->valueType = DR_VALUE_INT;
  value->intValue = static_cast<int>(std::round(number));
  std::snprintf(value->text, sizeof value->text, "%d", value->intValue);
}

void setReal(DRParamValue_t* value, double number) {
  value->valueType = DR_VALUE_REAL;
  value->realValue = number;
  std::snprintf(value->text, sizeof value->text, "%g", number);
}

void setText(DRParamValue_t* value, const std::string& text) {
  value->valueType = DR_VALUE_STRING;
  YRKSafeStrCopy(value->text, sizeof value->text, text.c_str());
}

// Whether R fits the integer kind it is stored in (rounded; the unsigned kinds
// clamp a negative R to 0, BOOL takes any R above 1 as 1). A larger R, or not
// a number (the power of a negative base), would wrap or be undefined there.
bool fitsKind(int kind, double number) {
  switch (kind) {
    case DR_VALUE_BOOL:
      return !std::isnan(number);
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      return number < 4294967295.5;
    case DR_VALUE_INT:
      return number > -2147483648.5 && number < 2147483647.5;
    default:
      return true;
  }
}

// R in the present kind of the target; false after internal error 3027.
bool storeInKind(DRParamValue_t* value, const Operand& result) {
  switch (value->valueType) {
    case DR_VALUE_BOOL:
      setUnsigned(value, DR_VALUE_BOOL, result.number > 1.0 ? 1u : roundedUnsigned(result.number));
      return true;
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      setUnsigned(value, value->valueType, roundedUnsigned(result.number));
      return true;
    case DR_VALUE_INT:
      setSigned(value, result.number);
      return true;
    case DR_VALUE_REAL:
      setReal(value, result.number);
      return true;
    case DR_VALUE_STRING:
      setText(value, result.text);
      return true;
    default:
      return TEReportInternalError(3027) != 0;
  }
}

// The value kind and qualifier a target without value takes: a variable a
// real, a parameter the kind of its raw (else engineering) type. False after
// an internal error.
bool definedKind(const DRParameter_s* parameter, int* kind, int* calibType) {
  *calibType = 0;
  *kind = DR_VALUE_REAL;
  if (parameter == nullptr) return true;
  *calibType = DR_CALIB_RAW;
  switch (parameter->rawType) {
    case DR_RAW_BOOL:
      *kind = DR_VALUE_BOOL;
      return true;
    case DR_RAW_ENUM:
      *kind = DR_VALUE_ENUM;
      return true;
    case DR_RAW_UINT:
      *kind = DR_VALUE_UINT;
      return true;
    case DR_RAW_INT:
      *kind = DR_VALUE_INT;
      return true;
    case DR_RAW_REAL:
      return true;
    case DR_RAW_STRING:
      *kind = DR_VALUE_STRING;
      return true;
    case DR_RAW_NONE:
      break;
    default:
      return TEReportInternalError(3028) != 0;
  }
  *calibType = DR_CALIB_ENG;
  switch (parameter->engType) {
    case DR_ENG_UINT:
      *kind = DR_VALUE_UINT;
      return true;
    case DR_ENG_INT:
      *kind = DR_VALUE_INT;
      return true;
    case DR_ENG_REAL:
      return true;
    case DR_ENG_NONE:
      return TEReportInternalError(3030) != 0;
    default:
      return TEReportInternalError(3029) != 0;
  }
}

// A target without value made ready for its first result: the kind and
// qualifier, and a parameter's unit.
void prepareTarget(const TEComputedParam_t* entry, int kind, int calibType) {
  DRParamValue_t* value = entry->targetValue;
  *value = DRParamValue_t{};
  value->unitFactor = 1.0;
  value->valueType = kind;
  value->calibType = calibType;
  const DRParameter_s* parameter = entry->target;
  if (parameter != nullptr && parameter->hasUnit != 0 && parameter->unit != nullptr) {
    value->hasUnit = 1;
    YRKSafeStrCopy(value->unit, sizeof value->unit, parameter->unit);
  }
}

// The previous target T continued with the entry's operator: T op R.
bool continueTarget(const TEComputedParam_t* previous, int op, Operand* result) {
  if (previous == nullptr || previous->targetValue == nullptr) return TEReportInternalError(3079) != 0;
  const DRParamValue_t* value = previous->targetValue;
  Operand target;
  switch (value->valueType) {
    case DR_VALUE_INT:
    case DR_VALUE_REAL:
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      target.number = TEValueNumber(*value);
      target.text = numberText(target.number);
      break;
    case DR_VALUE_STRING:
      target.text = value->text;
      break;
    default:
      return TEReportInternalError(3079) != 0;
  }
  *result = apply(op, target, *result);
  return true;
}

}  // namespace

bool TEComputeParameters(TEAction_t* action) {
  const DRAction_s* description = action->definition;
  const TEComputedParam_t* target = nullptr;
  const char* targetLabel = "";
  for (int c = 0; c < action->nrOfComputedParameters; ++c) {
    TEComputedParam_t* entry = action->computedParameters[c];
    const DRComputedParam_t* definition = description->computedParam[c];
    Operand a;
    Operand b;
    if (!readOperand(entry->operandADefined, entry->operandAValue, definition->operand1IsReal,
                     definition->operand1Value, &a, 3023, 3024) ||
        !readOperand(entry->operandBDefined, entry->operandBValue, definition->operand2IsReal,
                     definition->operand2Value, &b, 3025, 3026))
      return false;
    Operand result = apply(definition->operatorCode, a, b);
    const bool continues = definition->resultIsOperator != 0;
    if (continues) {
      if (!continueTarget(target, definition->resultOperator, &result)) return false;
    } else {
      target = entry;
      targetLabel = definition->result;
    }
    if (target == nullptr || target->targetValue == nullptr) return TEReportInternalError(3079) != 0;
    const bool defining = !continues && *target->targetDefined == 0;
    int kind = target->targetValue->valueType;
    int calibType = 0;
    if (defining && !definedKind(target->target, &kind, &calibType)) return false;
    if (!fitsKind(kind, result.number)) {
      TEReportConflictFormat(action->experimentName, "COMPUTED_PARAM", "ACTION", 3, 0,
                             "Invalid computed value %.15g in param %s", result.number, targetLabel);
      continue;  // the target keeps its value, or stays without one
    }
    if (defining) {
      prepareTarget(target, kind, calibType);
      *target->targetDefined = 1;
    }
    if (!storeInKind(target->targetValue, result)) return false;
  }
  return true;
}
