/*
 * Applies the start or ready updates of an action to modes, module states, state parameters and
 * PIDs. TEEvaluateUpdateList sets the active flag of each list entry, testing guards through
 * TECheckParCondition; TEUpdateConditions only reads those flags, so the evaluation has to come
 * first. Active entries go through applyEntry in list order, then the updates of matched parameter
 * values through applyValueUpdate. The helpers return true to carry on, even when an update had
 * nothing to do or its value was refused, and false to abandon everything that follows. State
 * parameters are overwritten in place in the shared TEStateParam array and compared with a copy of
 * the old value, so an unchanged value records no change.
 */
#include <cmath>
#include <cstdio>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionStart.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The updates an action makes when it starts and when it ends: mode, module
// state (fixed or chosen by a parameter value), state parameter and PID,
// guarded by conditions on parameters, internal variables and state
// parameters (IF groups with an ELSE group), then the updates of the matched
// parameter values.

namespace {

// These are the values a condition's rangeMark is compared with in relationHolds. A range such as
// 5 to 10 is two neighbouring conditions, an at-least 5 followed by an at-most 10.
enum { kEqual = 0, kAtLeast = 1, kAtMost = 2 };

// A number as the comparisons see it: unsigned, or negative.
struct Number {
  bool negative;
  long long value;
};

// Widening to 64 bits keeps unsigned and signed sources apart: an unsigned 4294967295 stays
// positive and does not compare equal to an int of -1. The flag is derived from the value, so
// create a Number here rather than setting the two fields separately.
Number classify(long long value) { return Number{value < 0, value}; }

// The current value of the watched value; false after an internal error.
bool watchedNumber(const TEConditionPar_t* condition, Number* number) {
  const DRParamValue_t* value = condition->value;
  switch (value->valueType) {
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      *number = classify(value->uintValue);
      return true;
    case DR_VALUE_INT:
      *number = classify(value->intValue);
      return true;
    case DR_VALUE_REAL: {
      // Reals are accepted only when the condition has no parameter attached. They are rounded to
      // the nearest whole number, halves away from zero, so 5.4 satisfies "at most 5" and 4.5
      // equals 5.
      if (condition->parameter != nullptr) return TEReportInternalError(3086) != 0;
      // The condition values are 32-bit, so a real beyond 2^62 compares as
      // 2^62 does; converted as it is, it would be undefined. Not a number
      // cannot be compared.
      const double rounded = std::round(value->realValue);
      // This test must precede the clamp: both bound comparisons are false for not-a-number, which
      // would then reach the integer conversion unchanged.
      if (std::isnan(rounded)) return TEReportInternalError(3099) != 0;
      const double bound = 4611686018427387904.0;
      *number = classify(static_cast<long long>(rounded > bound ? bound : (rounded < -bound ? -bound : rounded)));
      return true;
    }
    case DR_VALUE_TEXT: {
      if (condition->parameter == nullptr) return TEReportInternalError(3087) != 0;
      // A text is compared through its raw value: the first value definition of the parameter with
      // the same text supplies the number. A text that matches no definition, or one whose
      // definition has no raw value, is an internal error rather than a mere mismatch.
      for (int d = 0; d < condition->parameter->nrOfParamValues; ++d) {
        const DRParVal_t* definition = condition->parameter->paramValue[d];
        if (definition->hasText == 0 || definition->text == nullptr ||
            YRKCompareLabels(definition->text, value->text) == 0)
          continue;
        if (definition->hasRawValue == 0) return TEReportInternalError(3097) != 0;
        *number = classify(definition->negative != 0 && definition->rawValue > 0 ? -definition->rawValue
                                                                                  : definition->rawValue);
        return true;
      }
      return TEReportInternalError(3098) != 0;
    }
    default:
      return TEReportInternalError(3099) != 0;
  }
}

// Every kind other than int is read from the unsigned field, so the condition's value must be of
// an integer-like kind.
Number conditionNumber(const DRParamValue_t* value) {
  return classify(value->valueType == DR_VALUE_INT ? value->intValue : static_cast<long long>(value->uintValue));
}

// The relation of V with W; `rangeAllowed` is cleared where a mixed-sign
// comparison decides it.
bool relationHolds(int relation, Number v, Number w, bool* rangeAllowed) {
  *rangeAllowed = true;
  switch (relation) {
    case kEqual:
      return v.negative == w.negative && v.value == w.value;
    // Signs are settled before magnitudes. With W = 5, V = -3 fails at once; with W = -5, V = 2
    // holds at once, and V = -3 holds by the plain comparison because both are negative. The
    // at-most case mirrors this.
    case kAtLeast:
      if (!v.negative) return w.negative || v.value >= w.value;
      if (!w.negative) {
        *rangeAllowed = false;
        return false;
      }
      return v.value >= w.value;
    case kAtMost:
      if (v.negative) return !w.negative || v.value <= w.value;
      if (w.negative) {
        *rangeAllowed = false;
        return false;
      }
      return v.value <= w.value;
    default:
      return false;
  }
}

// The value a state-parameter update takes from a source; false when nothing
// is assigned. Sources are the action's parameters, its internal variables and
// the state parameters, in that order.
enum class Source { kNone, kParameter, kVariable, kStateParameter, kMissing };

// The first name match ends the search. An action parameter with neither a value nor a default, or
// an undefined variable, therefore gives kNone and hides a state parameter of the same name. For
// kVariable the result comes back through `variable` and `value` is left alone, because the caller
// converts a variable to the target's kind instead of copying it whole.
Source findSource(const TEAction_t* action, const char* label, DRParamValue_t* value, const TEParamValue_t** variable) {
  // The label is resolved to the parameter's own label first, so that all three searches below use
  // the same name; an unresolved label is used as given.
  const DRParameter_s* resolved = DRGetParameterL(action->experimentName, label, action->definition);
  const char* name = resolved != nullptr ? resolved->label : label;
  for (int p = 0; p < action->nrOfParameters; ++p) {
    const TEParameter_t* parameter = action->parameters[p];
    if (YRKCompareLabels(parameter->definition->label, name) == 0) continue;
    if (parameter->defined != 0) {
      *value = parameter->value;
    } else if (parameter->definition->hasDefault != 0 && parameter->definition->defaultValue != nullptr) {
      *value = *parameter->definition->defaultValue;
    } else {
      return Source::kNone;
    }
    return Source::kParameter;
  }
  for (int v = 0; v < action->nrOfInternalVariables; ++v) {
    // The definition's variables and the action's internal variables are parallel arrays: the name
    // comes from one and the value from the other at the same index.
    if (YRKCompareLabels(action->definition->variable[v]->label, name) == 0) continue;
    *variable = action->internalVariables[v];
    return (*variable)->defined != 0 ? Source::kVariable : Source::kNone;
  }
  const int state = TEGetStateParamID(action->experimentName, name);
  if (state < 0) return Source::kMissing;
  *value = TEStateParam[state]->value;
  return Source::kStateParameter;
}

// Whether a whole number fits an unsigned or an int value; beyond it (or not
// a number) the conversion would wrap or be undefined.
bool fitsUnsigned(double whole) { return whole >= 0.0 && whole <= 4294967295.0; }
// Callers pass a number already truncated or rounded, so the inclusive limits are exact. Not a
// number fails both comparisons and is refused.
bool fitsInt(double whole) { return whole >= -2147483648.0 && whole <= 2147483647.0; }

// An update's value that its state parameter's integer kind cannot hold is
// refused; the state parameter keeps its value.
void refuseValue(const TEAction_t* action, double number, const char* parameter) {
  TEReportConflictFormat(action->experimentName, "PARAM_VALUE", "ACTION", 3, 0, "Invalid value %.15g in param %s",
                         number, parameter);
}

// A variable's number in the present kind of the state parameter's value;
// false, the value unchanged, when its integer kind cannot hold the number.
bool takeVariableNumber(DRParamValue_t* target, const DRParamValue_t& variable) {
  const double number = TEValueNumber(variable);
  switch (target->valueType) {
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT: {
      // This relies on the boolean, enumeration and unsigned kinds being consecutive. Such a
      // source fits as it is and brings its radix along. Any other source is cut towards zero, so
      // 7.9 becomes 7 and -0.7 becomes 0, while -1 is refused.
      const bool unsignedSource = variable.valueType >= DR_VALUE_BOOL && variable.valueType <= DR_VALUE_UINT;
      if (!unsignedSource && !fitsUnsigned(std::trunc(number))) return false;
      target->uintValue = unsignedSource ? variable.uintValue : static_cast<unsigned>(number);
      target->radix = unsignedSource ? variable.radix : DR_RADIX_DECIMAL;
      break;
    }
    case DR_VALUE_INT:
      if (!fitsInt(std::trunc(number))) return false;
      target->intValue = static_cast<int>(number);
      break;
    case DR_VALUE_REAL:
    case DR_VALUE_DATE:
    case DR_VALUE_TIME:
      target->realValue = number;
      break;
    default:
      break;
  }
  return true;
}

// Relabels the unit only when both sides have one. The number is not converted here, so any unit
// factor must already have been applied.
void takeUnit(DRParamValue_t* value, const DRParameter_s* parameter) {
  if (value->hasUnit != 0 && parameter->hasUnit != 0 && parameter->unit != nullptr)
    YRKSafeStrCopy(value->unit, sizeof value->unit, parameter->unit);
}

// The dataflow definition a new value selects, for the experiment and the
// modules whose dataflow parameter is this state parameter.
void selectDataflow(const TEAction_t* action, const TEStateParam_t* state) {
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  const int index = DRGetDataFlowDefIndex(action->experimentName, state->value.text);
  if (index < 0) {
    TEReportInternalError(3074);
    return;
  }
  const DRExperiment_t* description = experiment->description;
  if (description->paramDataflow != nullptr && YRKCompareLabels(description->paramDataflow, state->parameterName) != 0)
    experiment->currentFlowDefIndex = index;
  for (int m = 0; m < experiment->nrOfModules; ++m) {
    const DRModule_t* module = experiment->modules[m]->description;
    if (module->paramDataflow != nullptr && YRKCompareLabels(module->paramDataflow, state->parameterName) != 0)
      experiment->modules[m]->currentFlowDefIndex = index;
  }
}

// A state parameter takes a new value; the change is recorded.
void setStateParameter(const TEAction_t* action, TEStateParam_t* state, const DRParamValue_t& old, bool selection) {
  if (TECompareParamValues(&old, &state->value) != 0) return;
  if (selection && state->definition->dataflowStateParam != 0) selectDataflow(action, state);
  TEUpdateStateParamChange(state->experimentName, state->parameterName, &state->value);
}

// SP of the action's update list; false when the list is abandoned.
bool updateStateParameter(const TEAction_t* action, const DRUpdateChange_t* change) {
  const int index = TEGetStateParamID(action->experimentName, change->parameter);
  if (index < 0) return TEReportInternalError(3042) != 0;
  TEStateParam_t* state = TEStateParam[index];
  // A copy is needed because the branches below overwrite the state's value in place, and the
  // comparison in setStateParameter needs both.
  const DRParamValue_t old = state->value;
  if (change->hasValue != 0) {
    state->value = change->value;
  } else {
    DRParamValue_t value{};
    const TEParamValue_t* variable = nullptr;
    switch (findSource(action, change->valueLabel, &value, &variable)) {
      case Source::kMissing:
        return TEReportInternalError(3043) != 0;
      case Source::kNone:
        return true;
      case Source::kVariable:
        // Unlike the other sources, a variable is not scaled by the unit factor and does not
        // replace the kind of the state parameter.
        if (!takeVariableNumber(&state->value, variable->value)) {
          refuseValue(action, TEValueNumber(variable->value), state->parameterName);
          return true;
        }
        break;
      default:
        // A failed scaling leaves the value unscaled, so the refused number is recomputed for the
        // message: 3000000000 with factor 2 is reported as 6000000000. Returning true lets the
        // remaining updates go on. A factor of 1 skips the scaling, which also keeps the value's
        // text as written.
        if (change->unitFactor != 1.0 && !TEScaleParamValue(&value, change->unitFactor)) {
          refuseValue(action, TEValueNumber(value) * change->unitFactor, state->parameterName);
          return true;
        }
        takeUnit(&value, state->definition);
        state->value = value;
        break;
    }
  }
  setStateParameter(action, state, old, true);
  return true;
}

// SP of a matched parameter value: a literal or another state parameter.
bool updateStateParameterFromValue(const TEAction_t* action, const DRUpdateChange_t* change) {
  const int index = TEGetStateParamID(action->experimentName, change->parameter);
  if (index < 0) return TEReportInternalError(3084) != 0;
  TEStateParam_t* state = TEStateParam[index];
  const DRParamValue_t old = state->value;
  if (change->hasValue != 0) {
    state->value = change->value;
  } else {
    const int source = TEGetStateParamID(action->experimentName, change->valueLabel);
    if (source < 0) return TEReportInternalError(3085) != 0;
    DRParamValue_t value = TEStateParam[source]->value;
    if (change->unitFactor != 1.0 && !TEScaleParamValue(&value, change->unitFactor)) {
      refuseValue(action, TEValueNumber(value) * change->unitFactor, state->parameterName);
      return true;
    }
    takeUnit(&value, state->definition);
    state->value = value;
  }
  setStateParameter(action, state, old, false);
  return true;
}

// The code is the internal error to report for an unknown PID; it differs between list entries and
// matched values, which tells the two routes apart.
bool updatePID(const DRUpdateChange_t* change, int code) {
  TEPID_t* pid = TEGetPID(change->pid);
  if (pid == nullptr) return TEReportInternalError(code) != 0;
  pid->enabled = change->pidState;
  return true;
}

// Gives null when there is no matched value or it has no update for this moment, so callers need
// only test the result.
const DRUpdateChange_t* valueUpdate(const DRParVal_t* matched, TEUpdateCondition_t which) {
  if (matched == nullptr) return nullptr;
  if (which == TE_UPDATE_AT_START) return matched->hasUpdateAtStart != 0 ? matched->updateAtStart : nullptr;
  return matched->hasUpdateWhenReady != 0 ? matched->updateWhenReady : nullptr;
}

// MP and MSP: the module state chosen by the matched value of the parameter.
bool updateChosenState(const TEAction_t* action, const DRUpdateChange_t* change, TEUpdateCondition_t which) {
  // The update is put together from two halves. For MP the matched value names the module and the
  // list entry gives the state; for MSP the entry names the module and the value gives the state.
  const bool byModule = change->updateType == DR_UPDATE_MP;
  const DRParameter_s* resolved = DRGetParameterL(action->experimentName, change->parameter, action->definition);
  const char* name = resolved != nullptr ? resolved->label : change->parameter;
  const TEParameter_t* parameter = nullptr;
  for (int p = 0; p < action->nrOfParameters && parameter == nullptr; ++p)
    if (YRKCompareLabels(action->parameters[p]->definition->label, name) != 0) parameter = action->parameters[p];
  if (parameter == nullptr) return TEReportInternalError(byModule ? 3040 : 3041) != 0;
  const DRUpdateChange_t* chosen = valueUpdate(parameter->matchedValue, which);
  // A value without an update of the same type simply selects nothing. Only a parameter that the
  // action does not have is an error.
  if (chosen == nullptr || chosen->updateType != change->updateType) return true;
  if (byModule) {
    TEUpdateModuleState(action->experimentName, chosen->module, change->moduleState, action->actionName,
                        TE_CHANGE_DIRECT);
  } else {
    TEUpdateModuleState(action->experimentName, change->module, chosen->moduleState, action->actionName,
                        TE_CHANGE_DIRECT);
  }
  return true;
}

// One active entry of the list; false when the list is abandoned.
bool applyEntry(const TEAction_t* action, const DRUpdateChange_t* change, TEUpdateCondition_t which) {
  switch (change->updateType) {
    case DR_UPDATE_MODE:
      TEUpdateMode(action->experimentName, change->mode, action->actionName, TE_CHANGE_DIRECT, &action->place);
      return true;
    case DR_UPDATE_MS:
      if (CRDetailLevel != 0)
        TEUpdateModuleState(action->experimentName, change->module, change->moduleState, action->actionName,
                            TE_CHANGE_DIRECT);
      return true;
    case DR_UPDATE_MP:
    case DR_UPDATE_MSP:
      // With a detail level of zero, module-state entries are passed over and count as done, so
      // the rest of the list still applies.
      return CRDetailLevel == 0 || updateChosenState(action, change, which);
    case DR_UPDATE_SP:
      return updateStateParameter(action, change);
    case DR_UPDATE_PID:
      return updatePID(change, 3073);
    default:
      return true;
  }
}

// Updates of type MP and MSP fall to the default and do nothing here: they only supply the missing
// half to a list entry, through updateChosenState. Module states are set here without consulting
// CRDetailLevel.
bool applyValueUpdate(const TEAction_t* action, const DRUpdateChange_t* change) {
  switch (change->updateType) {
    case DR_UPDATE_MODE:
      TEUpdateMode(action->experimentName, change->mode, action->actionName, TE_CHANGE_DIRECT, &action->place);
      return true;
    case DR_UPDATE_MS:
      TEUpdateModuleState(action->experimentName, change->module, change->moduleState, action->actionName,
                          TE_CHANGE_DIRECT);
      return true;
    case DR_UPDATE_SP:
      return updateStateParameterFromValue(action, change);
    case DR_UPDATE_PID:
      return updatePID(change, 3075);
    default:
      return true;
  }
}

}  // namespace

// Returns 1 when the condition holds. With either check flag set, neighbouring conditions join in
// as range partners and alternatives; with both zero, only this term and its negation count, which
// is what ends the recursion. Take the terms =3, >=5, <=10, entered at the first with both flags
// set. V = 7 fails =3, then meets >=5 and its partner <=10, giving 1. V = 4 passes <=10, but its
// left partner >=5 fails, giving 0.
int TECheckParCondition(TEConditionPar_t* condition, YRKBool_t checkLeft, YRKBool_t checkRight) {
  if (condition->defined == nullptr || condition->value == nullptr) return TEReportInternalError(3096);
  Number v{};
  if (!watchedNumber(condition, &v)) return 0;
  const DRParameterCall_t* term = condition->condition;
  // No value to compare with means the condition does not hold, even when it is negated, since the
  // negation is applied only further down.
  if (term->value == nullptr) return 0;
  const Number w = conditionNumber(term->value);
  const int relation = term->rangeMark;
  bool rangeAllowed = true;
  bool holds = relationHolds(relation, v, w, &rangeAllowed);
  if (holds && rangeAllowed && (checkLeft != 0 || checkRight != 0)) {
    if (relation == kAtLeast) {
      if (condition->right == nullptr) return TEReportInternalError(3082);
      holds = TECheckParCondition(condition->right, 0, 0) != 0;
    } else if (relation == kAtMost) {
      if (condition->left == nullptr) return TEReportInternalError(3083);
      holds = TECheckParCondition(condition->left, 0, 0) != 0;
    }
  }
  // A negated term settles the answer by itself; the neighbours are not tried as alternatives
  // after it.
  if (term->negated != 0) return holds ? 0 : 1;
  if (holds) return 1;
  // Each walk keeps its direction, left with (1, 0) and right with (0, 1), so it does not turn
  // back over conditions already tried.
  if (checkLeft != 0 && condition->left != nullptr && TECheckParCondition(condition->left, 1, 0) != 0) return 1;
  if (checkRight != 0 && condition->right != nullptr && TECheckParCondition(condition->right, 0, 1) != 0) return 1;
  return 0;
}

// Entries without conditions follow the group they stand in, and those before the first group are
// active. For the list A, IF x: B, C, ELSE: D, E, a failing x gives 1,0,0,0,0 in the first pass,
// and the second pass turns on D and E. If x holds, the result is 1,1,1,0,0 and the second pass is
// skipped.
void TEEvaluateUpdateList(TEActionUpdate_t** updates, int count) {
  int running = 1;
  bool groupHeld = false;
  for (int u = 0; u < count; ++u) {
    TEActionUpdate_t* update = updates[u];
    if (update->hasConditions == 0) {
      update->active = running;
      continue;
    }
    // An entry marked as conditional but with no conditions opens the ELSE group. It is held off
    // for now, because a later IF group in the list may still hold.
    if (update->nrOfConditions == 0) {
      running = 0;
    } else {
      running = 1;
      // All conditions of an entry must hold; the first that fails ends the loop. Alternatives are
      // handled inside TECheckParCondition.
      for (int c = 0; c < update->nrOfConditions && running != 0; ++c)
        running = TECheckParCondition(update->conditions[c], 1, 1) != 0 ? 1 : 0;
      groupHeld = groupHeld || running != 0;
    }
    update->active = running;
  }
  // One IF group that held anywhere in the list rules out every ELSE group in it.
  if (groupHeld) return;
  bool elseGroup = false;
  // This pass only switches entries on. IF groups stay off as they were, and entries ahead of the
  // first group keep the active flag they already have.
  for (int u = 0; u < count; ++u) {
    TEActionUpdate_t* update = updates[u];
    if (update->hasConditions != 0 && update->nrOfConditions > 0) {
      elseGroup = false;
    } else if (update->hasConditions != 0) {
      update->active = 1;
      elseGroup = true;
    } else if (elseGroup) {
      update->active = 1;
    }
  }
}

void TEUpdateConditions(TEAction_t* action, TEUpdateCondition_t which) {
  // Keep this object alive for the whole function: the planned time it holds applies to every mode
  // and module-state change made below, and its destructor ends that.
  const TEPlannedChange planned(action, which == TE_UPDATE_AT_START ? 1 : 0);
  const DRAction_s* description = action->definition;
  TEActionUpdate_t** updates = which == TE_UPDATE_AT_START ? action->startUpdates : action->readyUpdates;
  const int count = which == TE_UPDATE_AT_START ? action->nrOfStartUpdates : action->nrOfReadyUpdates;
  DRUpdateChange_t** changes = which == TE_UPDATE_AT_START ? description->updateAtStart : description->updateWhenReady;
  // The evaluated entries and the described changes are parallel arrays, so both must keep the
  // same order and count.
  for (int u = 0; u < count; ++u) {
    if (updates[u]->active == 0) continue;
    // Leaving here also skips the updates of the matched parameter values, whether an entry was
    // abandoned or an update stopped the execution.
    if (!applyEntry(action, changes[u], which) || TEExecutionState == TE_STATE_STOPPED) return;
  }
  for (int p = 0; p < action->nrOfParameters; ++p) {
    const DRUpdateChange_t* change = valueUpdate(action->parameters[p]->matchedValue, which);
    if (change == nullptr) continue;
    if (!applyValueUpdate(action, change) || TEExecutionState == TE_STATE_STOPPED) return;
  }
}

// Returns 1 for equal values and 0 otherwise. The texts must match as well as the numbers, so the
// same number written differently, or held with another radix or unit, counts as a change. Reals
// are compared exactly, without a tolerance.
int TECompareParamValues(const DRParamValue_t* first, const DRParamValue_t* second) {
  if (YRKCompareLabels(first->text, second->text) == 0) return 0;
  if (first->isString != second->isString) return 0;
  // The second label (the module of a saved module state) is compared whatever
  // the quoting of the text: two modules in the same state are different values.
  if (first->hasSecondLabel != second->hasSecondLabel ||
      (first->hasSecondLabel != 0 && YRKCompareLabels(first->secondLabel, second->secondLabel) == 0))
    return 0;
  if (first->valueType != second->valueType) return 0;
  switch (first->valueType) {
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      if (first->uintValue != second->uintValue || first->radix != second->radix) return 0;
      break;
    case DR_VALUE_INT:
      if (first->intValue != second->intValue) return 0;
      break;
    case DR_VALUE_REAL:
    case DR_VALUE_DATE:
    case DR_VALUE_TIME:
      if (first->realValue != second->realValue) return 0;
      break;
    default:
      break;
  }
  if (first->calibType != second->calibType || first->hasUnit != second->hasUnit) return 0;
  if (first->hasUnit != 0 && YRKCompareLabels(first->unit, second->unit) == 0) return 0;
  return first->fixed == second->fixed ? 1 : 0;
}

// The text is rewritten with the number, since comparisons look at both. For reals the text has
// six significant digits, so 1234567 reads 1.23457e+06 while the stored number keeps its
// precision.
bool TEScaleParamValue(DRParamValue_t* value, double factor) {
  switch (value->valueType) {
    case DR_VALUE_REAL:
      value->realValue *= factor;
      std::snprintf(value->text, sizeof value->text, "%g", value->realValue);
      return true;
    case DR_VALUE_INT: {
      // The product is computed as a double and checked before the conversion, so it cannot wrap.
      // Halves go away from zero: 5 scaled by 0.5 becomes 3, and -5 becomes -3.
      const double scaled = std::round(value->intValue * factor);
      if (!fitsInt(scaled)) return false;
      value->intValue = static_cast<int>(scaled);
      std::snprintf(value->text, sizeof value->text, "%d", value->intValue);
      return true;
    }
    case DR_VALUE_UINT: {
      const double scaled = std::trunc(value->uintValue * factor + 0.5);
      if (!fitsUnsigned(scaled)) return false;
      value->uintValue = static_cast<unsigned>(scaled);
      std::snprintf(value->text, sizeof value->text, "%u", value->uintValue);
      return true;
    }
    default:
      return true;
  }
}
