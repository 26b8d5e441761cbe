/*
 * Builds the constraint table in two passes. TECreateConstraints copies names and definition
 * pointers and adds one blank condition record per described condition; TEInitialiseConstraints
 * later turns labels into indices and pointers, which requires the experiments, modules, actions,
 * states and event items to be in place. In the second pass a Resolution carries the experiment
 * and the first error code through the helpers, and the first failure ends the whole pass.
 * Expression flags come last, since they are gathered from operands that may stand anywhere in the
 * table.
 */
#include <cmath>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVectorUtils.h"

// The run-time constraint records: one per constraint of each experiment,
// created with the actions and resolved once the states exist. Resolution
// binds each condition to what it watches (an event state item, a module, an
// action, a field of view with its flags and geometry, an area), a resource
// constraint to the value it compares and a parameter constraint to its state
// parameter; then the flags that let the step check skip work are set, and
// carried through expressions from their operands.

YRKBool_t TEConstraintsComputed = 0;
YRKBool_t TETransientConstraints = 0;

namespace {

// Both tests rely on the order of the condition type constants: the Sun types must stay contiguous
// between these two bounds, and the event types must stay at the bottom, up to
// DR_CONDITION_MOMENTARY. A new type inserted in the wrong place would silently change the flags
// and the resolution path.
bool isSunCondition(int type) { return type >= DR_CONDITION_SUN_GEO_ALWAYS && type <= DR_CONDITION_SUN_AREA; }
bool isEventCondition(int type) { return type <= DR_CONDITION_MOMENTARY; }

// The condition table is reachable only through the record, so it goes first. The definition is
// merely referenced and is not freed here.
void freeConstraint(TEConstraint_t* constraint) {
  TEFreeTable(constraint->conditions, constraint->nrOfConditions, TEFreeBlock<TEConditionState_t>);
  TEFreeMemory(constraint);
}

bool isZero(const double* vector) { return vector[0] == 0.0 && vector[1] == 0.0 && vector[2] == 0.0; }

// The vector normalised, or the z axis for a zero vector.
void unitOrZ(const double* vector, double* unit) {
  // A zero vector has no direction to normalise, so it gets the default axis instead; the test is
  // exact, and even a tiny non-zero vector is normalised.
  if (isZero(vector)) {
    unit[0] = unit[1] = 0.0;
    unit[2] = 1.0;
    return;
  }
  for (int i = 0; i < 3; ++i) unit[i] = vector[i];
  YRKNormaliseVector(unit);
}

// State shared by the resolve helpers for one constraint. Labels are looked up in the condition
// experiment, which can differ from the experiment that owns the constraint.
struct Resolution {
  TEConstraint_t* constraint;
  const char* experiment;  // the condition experiment
  int code;                // the internal error found, 0 when none
};

// Always returns false, so that a helper can record its code and leave in one expression, as in
// "index >= 0 || fail(r, 4003)".
bool fail(Resolution& r, int code) {
  r.code = code;
  return false;
}

// The executor's record of the experiment's field of view, null when none.
TEFOV_t* fovRecord(int experiment, const DRFOV_t* description) {
  // Records are matched by the address of the description, not by label, so the caller must pass
  // the very object that the experiment's record points to.
  if (experiment < 0) return nullptr;
  const TEExperiment_t* record = TEExperiment[experiment];
  for (int f = 0; f < record->nrOfFOVs; ++f)
    if (record->fovs[f]->description == description) return record->fovs[f];
  return nullptr;
}

// Fills in the shape, half angles, flags and axes for a Sun condition tied to a field of view.
// Each straylight error code is the geometric one plus 3, for example 4020 and 4023 for an unknown
// field of view.
bool resolveFOV(Resolution& r, const DRCondition_t* condition, TEConditionState_t* state) {
  const int type = condition->conditionType;
  // An open-ended test is enough because DR_CONDITION_SUN_AREA, the top of the Sun range, has its
  // own case in resolveCondition and does not get here.
  const bool stray = type >= DR_CONDITION_SUN_STRAY_ALWAYS;
  const DRFOV_t* fov = DRGetFOVL(r.experiment, condition->fov);
  if (fov == nullptr) return fail(r, stray ? 4023 : 4020);
  // Straylight angles stand in for the geometric ones where given.
  const auto angle = [&](int i) {
    // The choice is made per angle. With a geometric angle of 10 and a straylight angle of 16, a
    // straylight condition gets a half angle of 8; with a straylight angle of 0 it falls back to
    // 5.
    return stray && fov->straylightAngle[i] > 0.0 ? fov->straylightAngle[i] : fov->geometricAngle[i];
  };
  switch (fov->fovType) {
    case DR_FOV_CIRCULAR:
      state->shape = DR_FOV_CIRCULAR;
      state->halfAngle1 = angle(2) / 2.0;
      break;
    case DR_FOV_SQUARE:
      // A square is stored as a rectangle with equal half angles, so users of the record meet only
      // two shapes.
      state->shape = DR_FOV_RECTANGULAR;
      state->halfAngle1 = state->halfAngle2 = angle(0) / 2.0;
      break;
    case DR_FOV_RECTANGULAR:
      state->shape = DR_FOV_RECTANGULAR;
      state->halfAngle1 = angle(0) / 2.0;
      state->halfAngle2 = angle(1) / 2.0;
      break;
    default:
      return fail(r, stray ? 4024 : 4021);
  }
  // A required duration makes the whole constraint timed, even if its other conditions are not.
  if (stray && fov->straylightDuration > 0.0) {
    state->duration = fov->straylightDuration;
    state->hasDuration = 1;
    r.constraint->hasTimedCondition = 1;
  }
  TEFOV_t* record = fovRecord(r.constraint->experimentIndex, fov);
  if (record == nullptr) return fail(r, stray ? 4025 : 4022);
  // These point into the live record, so later changes of the flags are seen without resolving
  // again; the record must outlive the condition. For the ALWAYS types neither pointer is set.
  if (type == DR_CONDITION_SUN_GEO_ACTIVE || type == DR_CONDITION_SUN_STRAY_ACTIVE) state->fovActive = &record->active;
  if (type == DR_CONDITION_SUN_GEO_IMAGING || type == DR_CONDITION_SUN_STRAY_IMAGING)
    state->fovImaging = &record->imaging;
  // A rectangle needs the full axis system because its two half angles lie along different axes; a
  // circle is symmetric and needs only the boresight.
  if (state->shape == DR_FOV_RECTANGULAR)
    DRSetupFOVMatrix(fov, state->fovMatrix);
  else
    unitOrZ(fov->lookAt, state->boresight);
  return true;
}

// Binds one condition according to its type. Returns false with r.code set when a label can't be
// resolved.
bool resolveCondition(Resolution& r, const DRCondition_t* condition, TEConditionState_t* state) {
  const int relation = condition->relation;
  state->negated = relation == DR_RELATION_NOT || relation == DR_RELATION_NOT_IN || relation == DR_RELATION_NOT_ON;
  switch (condition->conditionType) {
    case DR_CONDITION_EVENT:
    case DR_CONDITION_EVENT_DT:
    case DR_CONDITION_MOMENTARY: {
      int code = 0;
      state->eventState = EventHandlerGetEventState(condition->event, r.experiment, condition->secondEvent, &code);
      state->stateCode = static_cast<unsigned>(code);
      // A missing event state is an error only once the event handler has left its undefined
      // state; before that the condition is accepted with a null eventState.
      if (state->eventState == nullptr && EHExecutionState != EH_STATE_UNDEFINED) return fail(r, 4002);
      return true;
    }
    case DR_CONDITION_MS:
      state->moduleIndex = TEGetModuleID(r.experiment, condition->module);
      return state->moduleIndex >= 0 || fail(r, 4003);
    case DR_CONDITION_ACTION: {
      const DRAction_s* action = DRGetActionL(r.experiment, condition->action);
      // The label from the description is preferred when the action is found there; otherwise the
      // name in the condition is tried as it stands.
      state->actionIndex = TEGetActionID(r.experiment, action != nullptr ? action->label : condition->action);
      return state->actionIndex >= 0 || fail(r, 4004);
    }
    case DR_CONDITION_POINTING:
      // YRKCompareLabels gives non-zero for a match, the reverse of strcmp.
      if (YRKCompareLabels(condition->pointing, "NONE") != 0)
        state->pointingNone = 1;
      else
        YRKSafeStrCopy(state->pointingBlock, sizeof state->pointingBlock, condition->pointing);
      return true;
    case DR_CONDITION_SUN_AREA: {
      const DRArea_t* area = DRGetAreaL(r.experiment, condition->area);
      if (area == nullptr) return fail(r, 4026);
      state->shape = DR_FOV_CIRCULAR;
      // The lighting angle is used undivided as the half angle, whereas field of view angles are
      // halved.
      state->halfAngle1 = area->lightingAngle;
      if (area->lightingDuration > 0.0) {
        state->duration = area->lightingDuration;
        state->hasDuration = 1;
        r.constraint->hasTimedCondition = 1;
      }
      unitOrZ(area->orientation, state->boresight);
      return true;
    }
    default:
      if (isSunCondition(condition->conditionType)) return resolveFOV(r, condition, state);
      return true;  // MODE, SLEW: nothing to resolve
  }
}

// Points resourceValue at the live figure, so that a later comparison reads the current value. A
// data store is sought in the mass memory's experiment; the other resources belong to the
// condition experiment.
bool resolveResource(Resolution& r, const DRConstraint_t* definition) {
  TEConstraint_t* constraint = r.constraint;
  const int type = definition->resourceType;
  if (type == DR_RESOURCE_TYPE_NONE) return true;
  if (type == DR_RESOURCE_TYPE_DS_MEMORY || type == DR_RESOURCE_TYPE_DS_ACCUMULATED) {
    if (definition->hasMassMemory == 0 || definition->massMemory == nullptr) return fail(r, 4010);
    const int memory = TEGetExperimentID(definition->massMemory);
    if (memory < 0) return fail(r, 4011);
    // Without an explicit data store, the store named after the condition experiment is used.
    const char* label = definition->hasDataStore != 0 && definition->dataStore != nullptr ? definition->dataStore
                                                                                          : r.experiment;
    const int store = TEGetDataStoreByName(memory, label);
    if (store < 0) return fail(r, 4012);
    TEResources_t& resources = TEExperiment[memory]->dataStores[store]->resources;
    constraint->resourceValue =
        &resources.value[type == DR_RESOURCE_TYPE_DS_MEMORY ? TE_RES_MEMORY : TE_RES_ACCUMULATED];
    return true;
  }
  // Indexed by resource type, so the entries must follow the order of the DR_RESOURCE_TYPE
  // constants. The leading -1 is a filler that is not read, because the range check below precedes
  // the lookup.
  static const int kMembers[] = {-1, TE_RES_AVG_POWER, TE_RES_MEMORY, TE_RES_ACCUMULATED, TE_RES_AVG_UPLOAD,
                                 TE_RES_AVG_DOWNLOAD};
  if (type < DR_RESOURCE_TYPE_POWER || type > DR_RESOURCE_TYPE_DOWNLOAD_DR) return fail(r, 4013);
  constraint->resourceValue = &TEExperiment[constraint->experimentIndex]->resources.value[kMembers[type]];
  return true;
}

// Finds the state parameter and, for a textual limit, the position of that text among the
// parameter's textual values. Other limits, and texts not found, succeed without a value index.
bool resolveParameter(Resolution& r, const DRConstraint_t* definition) {
  if (definition->hasParameterConstraint == 0) return true;
  TEConstraint_t* constraint = r.constraint;
  constraint->stateParamIndex = TEGetStateParamID(r.experiment, definition->constraintParameter);
  if (constraint->stateParamIndex < 0) return fail(r, 4014);
  const DRParamValue_t* limit = definition->constraintValue;
  if (limit == nullptr || limit->valueType != DR_VALUE_TEXT) return true;
  const DRParameter_t* parameter = TEStateParam[constraint->stateParamIndex]->definition;
  int position = 0;
  for (int v = 0; parameter != nullptr && v < parameter->nrOfParamValues; ++v) {
    const DRParVal_t* value = parameter->paramValue[v];
    // Entries without text are not counted, so the index can differ from the position in
    // paramValue. For a number followed by OFF and ON, the limit ON gets valueIndex 1 although v
    // is 2.
    if (value->hasText == 0) continue;
    if (value->text != nullptr && YRKCompareLabels(value->text, limit->text) != 0) {
      constraint->valueIndex = position;
      constraint->hasValueIndex = 1;
      return true;
    }
    ++position;
  }
  return true;
}

// Derives the flags from the constraint's own definition. They start at the values for no
// conditions, and each condition can only move them away from there. A lone SLEW condition, for
// instance, leaves the constraint static but dependent on pointing and not sunOnly.
void setFlags(TEConstraint_t* constraint) {
  const DRConstraint_t* definition = constraint->definition;
  constraint->isStatic = 1;
  constraint->dependsOnPointing = 0;
  constraint->isEventConstraint = 0;
  constraint->sunOnly = 1;
  for (int c = 0; c < definition->nrOfConditions; ++c) {
    const int type = definition->condition[c]->conditionType;
    if (isEventCondition(type) || isSunCondition(type)) constraint->isStatic = 0;
    if (type == DR_CONDITION_POINTING || type == DR_CONDITION_SLEW) constraint->dependsOnPointing = 1;
    if (isEventCondition(type)) constraint->isEventConstraint = 1;
    if (!isSunCondition(type)) constraint->sunOnly = 0;
  }
  // A resource figure changes during the run, so it rules out both flags; a parameter constraint
  // rules out only sunOnly.
  if (definition->resourceType != DR_RESOURCE_TYPE_NONE) constraint->isStatic = constraint->sunOnly = 0;
  if (definition->hasParameterConstraint != 0) constraint->sunOnly = 0;
}

// Resolves one constraint completely, or reports the first error and returns false.
bool resolve(TEConstraint_t* constraint) {
  const DRConstraint_t* definition = constraint->definition;
  Resolution r{constraint,
               definition->hasConditionExperiment != 0 && definition->conditionExperiment != nullptr
                   ? definition->conditionExperiment
                   : constraint->experimentName,
               0};
  // This is the index of the condition experiment, not necessarily of the owner named in
  // experimentName. It must be set before the conditions, since resolveFOV and resolveResource use
  // it.
  constraint->experimentIndex = TEGetExperimentID(r.experiment);
  constraint->firstOperand = constraint->secondOperand = -1;
  constraint->stateParamIndex = -1;
  if (constraint->experimentIndex < 0) return TEReportInternalError(4001) != 0;
  bool resolved = true;
  // Stopping at the first failure keeps its code in r.code for the report below.
  for (int c = 0; c < constraint->nrOfConditions && resolved; ++c)
    resolved = resolveCondition(r, definition->condition[c], constraint->conditions[c]);
  resolved = resolved && resolveResource(r, definition) && resolveParameter(r, definition);
  if (!resolved) return TEReportInternalError(r.code) != 0;
  if (definition->hasExpression != 0 && definition->expression != nullptr) {
    // The search covers the whole table, so an operand may be defined after the expression. An
    // unknown name yields -1 without an error, and propagate ignores it.
    constraint->firstOperand = TEGetConstraintID(r.experiment, definition->expression->left);
    constraint->secondOperand = TEGetConstraintID(r.experiment, definition->expression->right);
  }
  setFlags(constraint);
  return true;
}

bool isExpressionConstraint(const TEConstraint_t* constraint) {
  return constraint->definition->hasExpression != 0 && constraint->definition->expression != nullptr;
}

// Carries the operands' flags to the expression. An operand met again on the
// way (an expression that names itself, directly or through others) is not
// followed twice.
void propagate(TEConstraint_t* expression, int operand, std::vector<bool>& visited) {
  if (operand < 0 || operand >= TENrOfConstraints || visited[static_cast<size_t>(operand)]) return;
  visited[static_cast<size_t>(operand)] = true;
  const TEConstraint_t* leaf = TEConstraint[operand];
  // A nested expression is followed down to its leaves and its own flags are not read, so the
  // result does not depend on which expression is handled first.
  if (isExpressionConstraint(leaf)) {
    propagate(expression, leaf->firstOperand, visited);
    propagate(expression, leaf->secondOperand, visited);
    return;
  }
  // One non-static leaf makes the expression non-static, and one leaf that is not sunOnly clears
  // that flag, while a single leaf is enough to set the other two.
  if (leaf->isStatic == 0) expression->isStatic = 0;
  if (leaf->dependsOnPointing != 0) expression->dependsOnPointing = 1;
  if (leaf->isEventConstraint != 0) expression->isEventConstraint = 1;
  if (leaf->sunOnly == 0) expression->sunOnly = 0;
}

void propagateExpressions() {
  std::vector<bool> visited;
  for (int c = 0; c < TENrOfConstraints; ++c) {
    TEConstraint_t* constraint = TEConstraint[c];
    if (!isExpressionConstraint(constraint)) continue;
    // These starting values replace what setFlags found for the expression itself; from here on
    // only the leaves count.
    constraint->isStatic = 1;
    constraint->dependsOnPointing = 0;
    constraint->isEventConstraint = 0;
    constraint->sunOnly = 1;
    visited.assign(static_cast<size_t>(TENrOfConstraints), false);
    // Marking the expression itself stops the recursion when an operand leads back to it.
    visited[static_cast<size_t>(c)] = true;
    propagate(constraint, constraint->firstOperand, visited);
    propagate(constraint, constraint->secondOperand, visited);
  }
}

}  // namespace

// Rebuilds the table from the description. The return value is the number of experiments, not of
// constraints, also when an allocation ends the work early.
int TECreateConstraints() {
  TECleanupConstraints();
  const int count = DRGetNrOfExperiments();
  for (int position = 0; position < count; ++position) {
    for (int e = 0; e < count; ++e) {
      DRExperiment_t* experiment = DRGetExperiment(e);
      // Constraints are appended by experiment index rather than in reader order: experiments read
      // with indices 2, 0, 1 are taken as second, third, first.
      if (experiment->index != position) continue;
      for (int c = 0; c < DRGetNrOfConstraints(experiment); ++c) {
        TEConstraint_t* constraint = TE_APPEND_NEW(TEConstraint, TENrOfConstraints);
        if (constraint == nullptr) return count;
        DRConstraint_t* definition = DRGetConstraint(experiment, c);
        YRKSafeStrCopy(constraint->experimentName, sizeof constraint->experimentName, experiment->label);
        YRKSafeStrCopy(constraint->constraintName, sizeof constraint->constraintName, definition->label);
        constraint->definition = definition;
        constraint->experimentIndex = -1;  // until resolved
        for (int k = 0; k < definition->nrOfConditions; ++k) {
          // Condition records are kept parallel to the definition's conditions; resolve pairs them
          // by position.
          if (TE_APPEND_NEW(constraint->conditions, constraint->nrOfConditions) == nullptr) return count;
          const int type = definition->condition[k]->conditionType;
          // These two types are timed by nature. Durations of straylight and area conditions are
          // known only at resolution, which sets the same flag then.
          if (type == DR_CONDITION_EVENT_DT || type == DR_CONDITION_MOMENTARY) constraint->hasTimedCondition = 1;
        }
      }
    }
  }
  return count;
}

// Must follow TECreateConstraints. When a constraint fails to resolve, the rest stay unresolved,
// and neither the expression flags nor the two counters below are touched.
void TEInitialiseConstraints() {
  for (int c = 0; c < TENrOfConstraints; ++c)
    if (!resolve(TEConstraint[c])) return;
  propagateExpressions();
  TEConstraintsComputed = 0;
  TETransientConstraints = 0;
}

void TECleanupConstraints() { TEFreeTable(TEConstraint, TENrOfConstraints, freeConstraint); }

// Both labels must match; the first match wins, and -1 means none. The result is a position in
// TEConstraint, so it holds only until the table is rebuilt.
int TEGetConstraintID(const char* experimentLabel, const char* constraintLabel) {
  for (int c = 0; c < TENrOfConstraints; ++c)
    if (YRKCompareLabels(TEConstraint[c]->experimentName, experimentLabel) != 0 &&
        YRKCompareLabels(TEConstraint[c]->constraintName, constraintLabel) != 0)
      return c;
  return -1;
}

// Builds the axes as matrix columns, one vector component per row. The boresight is kept as given,
// and the up vector is the one adjusted to it.
void DRSetupFOVMatrix(const DRFOV_t* fov, double matrix[3][3]) {
  double boresight[3];
  unitOrZ(fov->lookAt, boresight);
  double up[3];
  if (isZero(fov->upVector)) {
    // Without an up vector, one is derived from the y axis: for a boresight along z, y cross z
    // gives an up vector along x.
    const double y[3] = {0.0, 1.0, 0.0};
    YRKComputeCrossProduct(y, boresight, up);
  } else {
    for (int i = 0; i < 3; ++i) up[i] = fov->upVector[i];
  }
  YRKNormaliseVector(up);
  double orthogonal[3];
  YRKComputeOrthoVector(boresight, up, orthogonal);
  double x[3];
  // Taking up cross boresight, in this order, fixes the sign of the x axis; swapping the operands
  // would mirror the field of view.
  YRKComputeCrossProduct(orthogonal, boresight, x);
  for (int i = 0; i < 3; ++i) {
    matrix[i][0] = x[i];
    matrix[i][1] = orthogonal[i];
    matrix[i][2] = boresight[i];
  }
}
