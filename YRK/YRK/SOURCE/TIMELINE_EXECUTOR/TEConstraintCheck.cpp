#include <algorithm>
#include <cmath>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The step check of the constraints: which constraints are in force (those of
// the experiment, of its mode, of its modules' states and of its running
// actions), their evaluation, and one conflict at the start and one at the end
// of each violation. Conditions with timers (EVENT_DT, MOMENTARY, the Sun in a
// field for a while) advance every step, in force or not.

namespace {

constexpr double kDegrees = 180.0 / M_PI;

// A timer has run out once below this, a small part of the step.
double timerThreshold() {
  return TEDeltaTime > -1e-10 && TEDeltaTime < 1e-10 ? 1e-6 : 0.001 * TEDeltaTime;
}

void stopTimer(TEConstraint_t* constraint, TEConditionState_t* state) {
  state->timerActive = 0;
  constraint->timerRunning = 0;
  for (int c = 0; c < constraint->nrOfConditions; ++c)
    if (constraint->conditions[c]->timerActive != 0) constraint->timerRunning = 1;
}

bool eventEntered(const TEConditionState_t* state) {
  return state->eventState != nullptr && static_cast<unsigned>(state->eventState->currentState) == state->stateCode &&
         state->eventState->stateChanged != 0;
}

void startTimer(TEConstraint_t* constraint, TEConditionState_t* state, double delay) {
  state->timer = delay;
  state->timerActive = 1;
  constraint->timerRunning = 1;
}

// EVENT_DT: true from the step the event enters its state for the delay.
bool eventForAWhile(TEConstraint_t* constraint, TEConditionState_t* state, double delay) {
  if (eventEntered(state)) {
    startTimer(constraint, state, delay);
    return true;
  }
  if (state->timerActive == 0) return false;
  state->timer -= TEDeltaTime;
  if (state->timer >= timerThreshold()) return true;
  stopTimer(constraint, state);
  return false;
}

// MOMENTARY: true only in the step the delay after the event runs out.
bool eventAfterADelay(TEConstraint_t* constraint, TEConditionState_t* state, double delay) {
  if (eventEntered(state))
    startTimer(constraint, state, delay);
  else if (state->timerActive != 0)
    state->timer -= TEDeltaTime;
  else
    return false;
  if (state->timer >= timerThreshold()) return false;
  stopTimer(constraint, state);
  return true;
}

bool sunInField(const TEConditionState_t* state) {
  const double* s = TESunDirection;
  if (state->shape == DR_FOV_CIRCULAR) {
    const double* b = state->boresight;
    const double cosine = std::max(-1.0, std::min(1.0, b[0] * s[0] + b[1] * s[1] + b[2] * s[2]));
    return std::acos(cosine) * kDegrees < state->halfAngle1 + TESunRadius;
  }
  double projected[3];
  for (int j = 0; j < 3; ++j)
    projected[j] = state->fovMatrix[0][j] * s[0] + state->fovMatrix[1][j] * s[1] + state->fovMatrix[2][j] * s[2];
  return std::fabs(std::atan2(projected[0], projected[2])) * kDegrees < state->halfAngle1 + TESunRadius &&
         std::fabs(std::atan2(projected[1], projected[2])) * kDegrees < state->halfAngle2 + TESunRadius;
}

void disarm(TEConditionState_t* state) { state->durationArmed = state->durationRunning = 0; }

bool sunCondition(TEConditionState_t* state) {
  if (TESunDirAvailable == 0) return false;
  if (TESatInEclipse != 0) {
    disarm(state);
    return false;
  }
  if ((state->fovActive != nullptr && *state->fovActive == 0) ||
      (state->fovImaging != nullptr && *state->fovImaging == 0))
    return false;
  const bool inField = sunInField(state);
  if (state->hasDuration == 0) return inField;
  if (!inField) {
    disarm(state);
    return false;
  }
  if (state->durationArmed == 0) {
    state->durationArmed = state->durationRunning = 1;
    state->timer = state->duration;
    return false;
  }
  if (state->durationRunning == 0) return true;
  state->timer -= TEDeltaTime;
  if (state->timer >= timerThreshold()) return false;
  state->durationRunning = 0;
  return true;
}

bool pointingCondition(const TEConditionState_t* state) {
  if (TECurrentPTRDefined == 0) return false;
  const PTRRequest_t* request = IRGetPTRRequest(TECurrentPTRIndex);
  if (request == nullptr || request->groupTagGiven == 0) return state->pointingNone != 0;
  return state->pointingNone == 0 && YRKCompareLabels(state->pointingBlock, request->groupTag) != 0;
}

// Whether the condition holds before negation; -1 for an unknown type.
int holds(TEConstraint_t* constraint, const DRCondition_t* condition, TEConditionState_t* state) {
  const TEExperiment_t* experiment = TEExperiment[constraint->experimentIndex];
  switch (condition->conditionType) {
    case DR_CONDITION_EVENT:
      return state->eventState != nullptr &&
             static_cast<unsigned>(state->eventState->currentState) == state->stateCode;
    case DR_CONDITION_EVENT_DT:
      return eventForAWhile(constraint, state, condition->deltaTime);
    case DR_CONDITION_MOMENTARY:
      return eventAfterADelay(constraint, state, condition->deltaTime);
    case DR_CONDITION_MODE:
      return experiment->noModes == 0 && experiment->mode != nullptr &&
             YRKCompareLabels(experiment->modeLabel, condition->mode) != 0;
    case DR_CONDITION_MS: {
      if (state->moduleIndex < 0 || state->moduleIndex >= experiment->nrOfModules) return 0;
      const TEModule_t* module = experiment->modules[state->moduleIndex];
      return module->noModuleStates == 0 && YRKCompareLabels(module->stateLabel, condition->moduleState) != 0;
    }
    case DR_CONDITION_ACTION: {
      if (state->actionIndex < 0 || state->actionIndex >= TENrOfActions) return 0;
      const TEAction_t* action = TEAction[state->actionIndex];
      if (action->activeThisStep != 0) {
        TETransientConstraints = 1;
        return 1;
      }
      return action->state == TE_ACTION_RUNNING;
    }
    case DR_CONDITION_POINTING:
      return pointingCondition(state);
    case DR_CONDITION_SLEW:
      return TECurrentSlewDefined != 0;
    default:
      if (condition->conditionType >= DR_CONDITION_SUN_GEO_ALWAYS && condition->conditionType <= DR_CONDITION_SUN_AREA)
        return sunCondition(state);
      return -1;
  }
}

// The outcome of comparing v with the limit holds for the relation.
bool comparisonHolds(int relation, int comparison) {
  switch (relation) {
    case 0: return comparison == 0;
    case 1: return comparison != 0;
    case 2: return comparison < 0;
    case 3: return comparison <= 0;
    case 4: return comparison > 0;
    case 5: return comparison >= 0;
    default: return false;
  }
}

template <typename T>
int compare(T value, T limit) {
  return value < limit ? -1 : (limit < value ? 1 : 0);
}

// The position of the text among the parameter's listed values, -1 when absent.
int listedPosition(const DRParameter_t* parameter, const char* text) {
  int position = 0;
  for (int v = 0; parameter != nullptr && v < parameter->nrOfParamValues; ++v) {
    const DRParVal_t* value = parameter->paramValue[v];
    if (value->hasText == 0) continue;
    if (value->text != nullptr && YRKCompareLabels(value->text, text) != 0) return position;
    ++position;
  }
  return -1;
}

// The comparison of the state parameter with the limit; false when the two
// cannot be compared.
bool compareParameter(const TEConstraint_t* constraint, const DRParamValue_t* limit, int* comparison) {
  const TEStateParam_t* parameter = TEStateParam[constraint->stateParamIndex];
  const DRParameter_t* definition = parameter->definition;
  const DRParamValue_t& value = parameter->value;
  if (definition != nullptr && definition->rawType != 0 && definition->engType != 0 &&
      value.calibType != limit->calibType)
    return false;
  switch (limit->valueType) {
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      *comparison = compare(value.uintValue, limit->uintValue);
      return true;
    case DR_VALUE_INT:
      *comparison = compare(value.intValue, limit->intValue);
      return true;
    case DR_VALUE_REAL:
    case DR_VALUE_DATE:
    case DR_VALUE_TIME:
      *comparison = compare(value.realValue, limit->realValue);
      return true;
    case DR_VALUE_OCTET:
    case DR_VALUE_STRING:
      *comparison = YRKStrCmpLabels(value.text, limit->text);
      return true;
    case DR_VALUE_TEXT: {
      const int position = listedPosition(definition, value.text);
      if (constraint->hasValueIndex == 0 || position < 0) return false;
      *comparison = compare(position, constraint->valueIndex);
      return true;
    }
    default:
      return false;
  }
}

bool inRange(int index) { return index >= 0 && index < TENrOfConstraints; }

// An operand's value; an expression that names itself (directly or through
// others) meets its own evaluation: that operand counts as not violated,
// instead of recursing without end.
bool operandValue(int index) {
  if (!inRange(index)) return false;
  TEConstraint_t* operand = TEConstraint[index];
  if (operand->evaluating != 0) return false;
  TECheckIfViolated(operand, operand->definition);
  return operand->result != 0;
}

bool isExpression(const TEConstraint_t* constraint) {
  return constraint->definition->hasExpression != 0 && constraint->definition->expression != nullptr;
}

// The in-force flags of the step, from the experiments' constraint lists.
void setInForce(const int* ids, int count) {
  for (int i = 0; i < count; ++i)
    if (inRange(ids[i])) TEConstraint[ids[i]]->inForce = 1;
}

void computeInForce() {
  for (int c = 0; c < TENrOfConstraints; ++c) TEConstraint[c]->inForce = 0;
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const TEExperiment_t* experiment = TEExperiment[e];
    setInForce(experiment->constraints, experiment->nrOfConstraints);
    if (experiment->mode != nullptr) setInForce(experiment->modeConstraints, experiment->nrOfModeConstraints);
    for (int m = 0; m < experiment->nrOfModules; ++m) {
      const TEModule_t* module = experiment->modules[m];
      if (module->noModuleStates == 0) setInForce(module->stateConstraints, module->nrOfStateConstraints);
    }
    for (int a = 0; a < experiment->nrOfNonIdleActions; ++a) {
      const TEAction_t* action = TEAction[experiment->nonIdleActions[a]];
      if (action->state == TE_ACTION_RUNNING) setInForce(action->constraintIds, action->nrOfConstraints);
    }
    for (int a = 0; a < experiment->nrOfUsedActions; ++a) {
      const TEAction_t* action = TEAction[experiment->usedActions[a]];
      if (action->activeThisStep == 0 || action->nrOfConstraints == 0) continue;
      if (TEProcessDualPass != 0)
        for (int c = 0; c < action->nrOfConstraints; ++c)
          if (inRange(action->constraintIds[c]) && TEConstraint[action->constraintIds[c]]->isEventConstraint != 0)
            TEConstraint[action->constraintIds[c]]->inForce = 1;
      TETransientConstraints = 1;
    }
  }
  // A Sun-only constraint matters only while its fields of view can see.
  for (int c = 0; c < TENrOfConstraints; ++c) {
    TEConstraint_t* constraint = TEConstraint[c];
    if (constraint->sunOnly == 0 || constraint->inForce == 0) continue;
    if (TESunDirAvailable == 0) {
      constraint->inForce = 0;
      continue;
    }
    // An expression has no conditions of its own: its operands decide.
    if (isExpression(constraint)) continue;
    bool watching = false;
    for (int k = 0; k < constraint->nrOfConditions && !watching; ++k) {
      const TEConditionState_t* state = constraint->conditions[k];
      watching = (state->fovActive == nullptr || *state->fovActive != 0) &&
                 (state->fovImaging == nullptr || *state->fovImaging != 0);
    }
    if (!watching) constraint->inForce = 0;
  }
}

void checkOne(TEConstraint_t* constraint, bool overrideForced) {
  constraint->previousViolated = constraint->violated;
  int state = 0;
  if (constraint->inForce != 0) {
    TECheckIfViolated(constraint, constraint->definition);
    state = constraint->result;
  } else if (constraint->hasTimedCondition != 0) {
    TECheckIfViolated(constraint, constraint->definition);
  }
  if (overrideForced && constraint->forced != 0) state = constraint->forcedValue;
  constraint->violated = state != 0 ? 1 : 0;
  TEReportConstraintTransition(constraint, constraint->previousViolated);
}

}  // namespace

void TEReportConstraintTransition(TEConstraint_t* constraint, YRKBool_t previous) {
  const DRConstraint_t* definition = constraint->definition;
  const char* group = definition->hasGroup != 0 && definition->group != nullptr ? definition->group : "CONSTRAINT";
  if (previous == 0 && constraint->violated != 0) {
    TEReportConflict(constraint->experimentName, constraint->constraintName, definition->description, group,
                     definition->severity + 1, 0);
    if (definition->startTrigger != 0 && YRKNG_PluginAPI != nullptr) YRKNG_PluginAPI(definition->startTrigger, nullptr);
  } else if (previous != 0 && constraint->violated == 0) {
    TEReportConflict(constraint->experimentName, constraint->constraintName, definition->description, group,
                     definition->severity + 1, 1);
    if (definition->endTrigger != 0 && YRKNG_PluginAPI != nullptr) YRKNG_PluginAPI(definition->endTrigger, nullptr);
    if (definition->deactivationTrigger != 0 && YRKNG_DeactivationPtr != nullptr)
      YRKNG_DeactivationPtr(definition->deactivationTrigger, nullptr);
  }
}

void TECheckIfViolated(TEConstraint_t* constraint, DRConstraint_t* definition) {
  // A constraint the resolution did not reach (it stopped at an error) has
  // nothing to look at.
  if (constraint->cached != 0 || constraint->experimentIndex < 0 || constraint->experimentIndex >= TENrOfExperiments)
    return;
  constraint->evaluating = 1;
  bool value = false;
  for (int c = 0; c < constraint->nrOfConditions; ++c) {
    const DRCondition_t* condition = definition->condition[c];
    if (condition->conditionType == DR_CONDITION_POINTING && IRGetNrOfPTRRequests() == 0) continue;
    TEConditionState_t* state = constraint->conditions[c];
    const int held = holds(constraint, condition, state);
    if (held < 0) {
      TEReportInternalError(4007);
      constraint->evaluating = 0;
      return;
    }
    if ((held != 0) != (state->negated != 0)) {
      value = true;
      break;
    }
  }
  if (isExpression(constraint)) {
    const DRExpression_t* expression = definition->expression;
    const bool first = operandValue(constraint->firstOperand);
    const bool second = operandValue(constraint->secondOperand);
    value = expression->operatorCode == 1 ? first || second : first && second;
    if (expression->hasRelation != 0 && expression->relation == DR_RELATION_NOT) value = !value;
  }
  if (definition->resourceType != DR_RESOURCE_TYPE_NONE && constraint->resourceValue != nullptr &&
      definition->resourceValue != nullptr &&
      comparisonHolds(definition->resourceRelation,
                      compare(*constraint->resourceValue, definition->resourceValue->realValue)))
    value = true;
  int comparison = 0;
  if (definition->hasParameterConstraint != 0 && constraint->stateParamIndex >= 0 &&
      definition->constraintValue != nullptr &&
      compareParameter(constraint, definition->constraintValue, &comparison) &&
      comparisonHolds(definition->relation, comparison))
    value = true;
  constraint->result = value ? 1 : 0;
  constraint->cached = 1;
  constraint->evaluating = 0;
}

int TECheckConstraints() {
  const bool transient = TETransientConstraints != 0;
  TETransientConstraints = 0;
  // A mode or module-state change brings other constraints in force as much as
  // an action change does.
  const bool recompute = transient || TEConstraintsComputed == 0 || TENrOfActionChanges > 0 ||
                         TENrOfModeChanges > 0 || TENrOfModuleStateChanges > 0;
  if (recompute) computeInForce();
  for (int c = 0; c < TENrOfConstraints; ++c) {
    TEConstraint_t* constraint = TEConstraint[c];
    constraint->cached = !recompute && constraint->isStatic != 0 &&
                                 !(constraint->dependsOnPointing != 0 && TECurrentPTRChanged != 0)
                             ? 1
                             : 0;
  }
  for (int c = 0; c < TENrOfConstraints; ++c) {
    TEConstraint_t* constraint = TEConstraint[c];
    if (TEProcessDualPass != 0 && constraint->isEventConstraint != 0) continue;
    checkOne(constraint, true);
  }
  TEConstraintsComputed = 1;
  return 1;
}

void TECheckEventConstraints() {
  for (int c = 0; c < TENrOfConstraints; ++c)
    if (TEConstraint[c]->isEventConstraint != 0) checkOne(TEConstraint[c], false);
}
