#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The second pass over the action records, once every experiment's actions and
// state parameters exist: sub-system entries, internal variables, computed
// parameters and the update lists with their conditions.

int TEGetSubSystemIndex(const TEAction_t* record);

namespace {

// Where a name of a computed parameter or condition points: a parameter of
// the action or one of its internal variables (a later match overrides).
struct NamedValue {
  DRParameter_s* parameter = nullptr;  // null for a variable
  YRKBool_t* defined = nullptr;
  DRParamValue_t* value = nullptr;
  bool isVariable = false;
};

NamedValue findNamed(TEAction_t* record, const char* name) {
  NamedValue found;
  const char* label = name;
  const DRParameter_s* resolved = DRGetParameterL(record->experimentName, name, record->definition);
  if (resolved != nullptr) label = resolved->label;
  for (int p = 0; p < record->nrOfParameters; ++p) {
    TEParameter_t* parameter = record->parameters[p];
    if (YRKCompareLabels(parameter->definition->label, label) == 0) continue;
    found.parameter = parameter->definition;
    found.defined = &parameter->defined;
    found.value = &parameter->value;
  }
  const DRAction_s* description = record->definition;
  for (int v = 0; v < record->nrOfInternalVariables; ++v) {
    if (YRKCompareLabels(description->variable[v]->label, label) == 0) continue;
    found.parameter = nullptr;
    found.defined = &record->internalVariables[v]->defined;
    found.value = &record->internalVariables[v]->value;
    found.isVariable = true;
  }
  return found;
}

bool createInternalVariables(TEAction_t* record) {
  for (int v = 0; v < record->definition->nrOfVariables; ++v) {
    TEParamValue_t* variable = TE_NEW(TEParamValue_t);
    if (variable == nullptr || !TE_APPEND(record->internalVariables, record->nrOfInternalVariables, variable)) {
      TEFreeMemory(variable);
      return false;
    }
  }
  return true;
}

// An operand: a parameter, a variable, a state parameter or a literal number.
bool resolveOperand(TEAction_t* record, const char* name, YRKBool_t isLiteral, YRKBool_t** defined,
                    YRKBool_t* isStateParam, DRParamValue_t** value, int code) {
  const NamedValue named = findNamed(record, name);
  if (named.defined != nullptr) {
    *defined = named.defined;
    *value = named.value;
    return true;
  }
  const int state = TEGetStateParamID(record->experimentName, name);
  if (state >= 0) {
    *isStateParam = 1;
    *defined = isStateParam;
    *value = &TEStateParam[state]->value;
    return true;
  }
  return isLiteral != 0 || TEReportInternalError(code) != 0;
}

bool createComputedParameters(TEAction_t* record) {
  const DRAction_s* description = record->definition;
  for (int c = 0; c < description->nrOfComputedParams; ++c) {
    const DRComputedParam_t* entry = description->computedParam[c];
    TEComputedParam_t* computed = TE_NEW(TEComputedParam_t);
    if (computed == nullptr || !TE_APPEND(record->computedParameters, record->nrOfComputedParameters, computed)) {
      TEFreeMemory(computed);
      return false;
    }
    const NamedValue target = findNamed(record, entry->result);
    if (target.defined != nullptr) {
      computed->target = target.parameter;
      computed->targetIsVariable = target.isVariable ? 1 : 0;
      computed->targetDefined = target.defined;
      computed->targetValue = target.value;
      if (!target.isVariable)
        for (int p = 0; p < record->nrOfParameters; ++p)
          if (record->parameters[p]->definition == target.parameter) record->parameters[p]->isComputed = 1;
    } else if (entry->resultIsOperator == 0) {
      return TEReportInternalError(3012) != 0;
    }
    if (!resolveOperand(record, entry->operand1, entry->operand1IsReal, &computed->operandADefined,
                        &computed->operandAIsStateParam, &computed->operandAValue, 3013) ||
        !resolveOperand(record, entry->operand2, entry->operand2IsReal, &computed->operandBDefined,
                        &computed->operandBIsStateParam, &computed->operandBValue, 3014))
      return false;
  }
  return true;
}

struct ConditionCodes {
  int unknownName;
  int unknownParameter;
  int noValue;
  int notInteger;
};

bool addCondition(TEAction_t* record, TEActionUpdate_t* update, DRParameterCall_t* term,
                  const ConditionCodes& codes) {
  TEConditionPar_t* condition = TE_NEW(TEConditionPar_t);
  if (condition == nullptr || !TE_APPEND(update->conditions, update->nrOfConditions, condition)) {
    TEFreeMemory(condition);
    return false;
  }
  condition->condition = term;
  condition->alwaysDefined = 1;
  condition->parameter = DRGetParameterAC(record->experimentName, term, record->definition);
  if (condition->parameter == nullptr) {
    for (int v = 0; v < record->nrOfInternalVariables && condition->defined == nullptr; ++v) {
      if (YRKCompareLabels(record->definition->variable[v]->label, term->label) == 0) continue;
      condition->defined = &record->internalVariables[v]->defined;
      condition->value = &record->internalVariables[v]->value;
    }
    if (condition->defined == nullptr) return TEReportInternalError(codes.unknownName) != 0;
  } else {
    for (int p = 0; p < record->nrOfParameters && condition->defined == nullptr; ++p) {
      if (record->parameters[p]->definition != condition->parameter) continue;
      condition->defined = &record->parameters[p]->defined;
      condition->value = &record->parameters[p]->value;
    }
    if (condition->defined == nullptr) {
      const int state = TEGetStateParamID(record->experimentName, condition->parameter->label);
      if (state < 0) return TEReportInternalError(codes.unknownParameter) != 0;
      condition->defined = &condition->alwaysDefined;
      condition->value = &TEStateParam[state]->value;
    }
  }
  // The nearest earlier condition of the entry on the same value.
  for (int c = update->nrOfConditions - 2; c >= 0; --c) {
    TEConditionPar_t* earlier = update->conditions[c];
    if (earlier->value != condition->value) continue;
    condition->left = earlier;
    earlier->right = condition;
    break;
  }
  if (term->hasValue == 0 || term->value == nullptr) return TEReportInternalError(codes.noValue) != 0;
  if (term->value->valueType != DR_VALUE_UINT && term->value->valueType != DR_VALUE_INT)
    return TEReportInternalError(codes.notInteger) != 0;
  return true;
}

bool createUpdateList(TEAction_t* record, DRUpdateChange_t** changes, int count, TEActionUpdate_t**& updates,
                      int& nrOfUpdates, const ConditionCodes& codes) {
  for (int u = 0; u < count; ++u) {
    TEActionUpdate_t* update = TE_NEW(TEActionUpdate_t);
    if (update == nullptr || !TE_APPEND(updates, nrOfUpdates, update)) {
      TEFreeMemory(update);
      return false;
    }
    const DRUpdateChange_t* change = changes[u];
    if (change->hasCondition == 0 || change->condition == nullptr) continue;
    update->hasConditions = 1;
    for (int t = 0; t < change->condition->nrOfParameters; ++t)
      if (!addCondition(record, update, change->condition->parameter[t], codes)) return false;
  }
  return true;
}

}  // namespace

bool TEResolveActionDetails(TEAction_t* record) {
  record->subSystemIndex = TEGetSubSystemIndex(record);
  if (record->subSystemIndex < 0) return false;
  DRAction_s* description = record->definition;
  return createInternalVariables(record) && createComputedParameters(record) &&
         createUpdateList(record, description->updateAtStart, description->nrOfUpdatesAtStart, record->startUpdates,
                          record->nrOfStartUpdates, {3062, 3063, 3066, 3067}) &&
         createUpdateList(record, description->updateWhenReady, description->nrOfUpdatesWhenReady,
                          record->readyUpdates, record->nrOfReadyUpdates, {3064, 3065, 3068, 3069});
}
