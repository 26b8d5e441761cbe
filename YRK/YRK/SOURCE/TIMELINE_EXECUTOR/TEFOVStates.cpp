#include <cmath>
#include <utility>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The field-of-view states of the step: the sub-view edges set by state
// parameters (in degrees or on the pixel grid), whether each field is active
// (its mode or module state is current) and imaging (its actions or module
// states, for their duration or only in the step they begin or end), and the
// field's pitch, yaw and roll. The constraints watch the active and imaging
// flags; the experiment-engine facade hands the records out.

namespace {

enum { kTimingDuration = 0, kTimingBegin = 1, kTimingEnd = 2 };

// A state parameter's number: REAL, INT or UINT; false for any other type.
bool numericValue(int index, double* value) {
  if (index < 0 || index >= TENrOfStateParams) return false;
  const DRParamValue_t& parameter = TEStateParam[index]->value;
  switch (parameter.valueType) {
    case DR_VALUE_REAL:
      *value = parameter.realValue;
      return true;
    case DR_VALUE_INT:
      *value = parameter.intValue;
      return true;
    case DR_VALUE_UINT:
      *value = parameter.uintValue;
      return true;
    default:
      return false;
  }
}

// An edge from its state parameter: a value outside the field keeps the
// default; pixels are placed on the grid, pixel 0 at the low edge of the field
// and pixel n - 1 at the high one.
double parameterEdge(const TEFOVEdge_t& edge, double width, int pixels, bool lowSide) {
  double value = 0.0;
  if (!numericValue(edge.stateParamIndex, &value)) return edge.defaultEdge;
  if (edge.inPixels == 0) {
    const double degrees = value * edge.unitFactor;
    const bool outside = lowSide ? degrees < edge.defaultEdge || degrees > edge.defaultEdge + width
                                 : degrees > edge.defaultEdge || degrees < edge.defaultEdge - width;
    return outside ? edge.defaultEdge : degrees;
  }
  if (value < 0.0) return edge.defaultEdge;
  const double pixel = std::floor(value + 0.5);
  if (pixel >= pixels || pixels <= 1) return edge.defaultEdge;
  const double spacing = width / (pixels - 1);
  return lowSide ? edge.defaultEdge + pixel * spacing : edge.defaultEdge - (pixels - pixel - 1) * spacing;
}

void computeEdge(TEFOVEdge_t& edge, double width, int pixels, bool lowSide) {
  edge.edge = edge.defaultEdge;
  if (edge.definition == nullptr) return;
  if (edge.definition->edgeType == DR_EDGE_CONST)
    edge.edge = edge.definition->position;
  else if (edge.definition->edgeType == DR_EDGE_SP)
    edge.edge = parameterEdge(edge, width, pixels, lowSide);
}

void computeAxis(TEFOVEdge_t& low, TEFOVEdge_t& high, double width, int pixels) {
  computeEdge(low, width, pixels, true);
  computeEdge(high, width, pixels, false);
  if (low.edge > high.edge) std::swap(low.edge, high.edge);
}

void computeSubView(TESubView_t* view) {
  computeAxis(view->left, view->right, view->width, view->widthPixels);
  if (view->hasVertical != 0) computeAxis(view->bottom, view->top, view->height, view->heightPixels);
}

bool moduleIn(const TEExperiment_t* experiment, int moduleIndex, const DRModuleState_t* state) {
  if (moduleIndex < 0 || moduleIndex >= experiment->nrOfModules) return false;
  const TEModule_t* module = experiment->modules[moduleIndex];
  return module->noModuleStates == 0 && module->state != nullptr && module->state == state;
}

bool isActive(const TEExperiment_t* experiment, const TEFOV_t* fov) {
  for (int r = 0; r < fov->nrOfActiveRefs; ++r) {
    const TEFOVRef_t* reference = fov->activeRefs[r];
    if (reference->kind == DR_FOV_STATE_MODE && experiment->mode != nullptr && experiment->mode == reference->mode)
      return true;
    if (reference->kind == DR_FOV_STATE_MS && moduleIn(experiment, reference->moduleIndex, reference->moduleState))
      return true;
  }
  return false;
}

// The action starts (BEGIN) or ends (END) in this step.
bool actionChanges(const TEExperiment_t* experiment, const TEFOVRef_t* reference, int timing) {
  for (int c = 0; c < TENrOfActionChanges; ++c) {
    const TEActionChange_t* change = TEActionChange[c];
    if (YRKCompareLabels(change->experimentName, experiment->label) == 0 ||
        YRKCompareLabels(change->actionName, reference->label) == 0)
      continue;
    if ((change->state == TE_ACTION_RUNNING) == (timing == kTimingBegin)) return true;
  }
  return false;
}

// The module enters (BEGIN) or leaves (END) the state in this step.
bool moduleStateChanges(const TEExperiment_t* experiment, const TEFOVRef_t* reference, int timing) {
  for (int c = 0; c < TENrOfModuleStateChanges; ++c) {
    const TEModuleStateChange_t* change = TEModuleStateChange[c];
    if (YRKCompareLabels(change->experiment, experiment->label) == 0 ||
        YRKCompareLabels(change->module, reference->label) == 0)
      continue;
    const char* state = timing == kTimingBegin ? change->toState : change->fromState;
    if (YRKCompareLabels(state, reference->secondLabel) != 0) return true;
  }
  return false;
}

bool isImaging(const TEExperiment_t* experiment, const TEFOV_t* fov) {
  const int timing = fov->description->imageTiming;
  for (int r = 0; r < fov->nrOfImagingRefs; ++r) {
    const TEFOVRef_t* reference = fov->imagingRefs[r];
    if (reference->kind == DR_FOV_STATE_ACTION) {
      const bool known = reference->actionIndex >= 0 && reference->actionIndex < TENrOfActions;
      if (timing == kTimingDuration ? known && TEAction[reference->actionIndex]->state == TE_ACTION_RUNNING
                                    : actionChanges(experiment, reference, timing))
        return true;
    } else if (reference->kind == DR_FOV_STATE_MS) {
      if (timing == kTimingDuration ? moduleIn(experiment, reference->moduleIndex, reference->moduleState)
                                    : moduleStateChanges(experiment, reference, timing))
        return true;
    }
  }
  return false;
}

double angleOf(const TEExperiment_t* experiment, const DRFOVAngle_t& definition, const TEFOVAngle_t& angle,
               double DRModuleState_t::*member) {
  switch (definition.angleType) {
    case DR_FOV_ANGLE_CONST:
      return definition.value;
    case DR_FOV_ANGLE_SP:
      if (angle.stateParamIndex >= 0 && angle.stateParamIndex < TENrOfStateParams &&
          TEStateParam[angle.stateParamIndex]->value.valueType == DR_VALUE_REAL)
        return TEStateParam[angle.stateParamIndex]->value.realValue;
      return 0.0;
    case DR_FOV_ANGLE_MS: {
      if (angle.moduleIndex < 0 || angle.moduleIndex >= experiment->nrOfModules) return 0.0;
      const TEModule_t* module = experiment->modules[angle.moduleIndex];
      return module->noModuleStates == 0 && module->state != nullptr ? module->state->*member : 0.0;
    }
    default:
      return 0.0;
  }
}

void computeFOV(const TEExperiment_t* experiment, TEFOV_t* fov) {
  if (fov->hasSubView != 0 && fov->subView != nullptr) computeSubView(fov->subView);
  fov->active = isActive(experiment, fov) ? 1 : 0;
  fov->imaging = isImaging(experiment, fov) ? 1 : 0;
  const DRFOV_t* description = fov->description;
  fov->pitch.value = angleOf(experiment, description->pitch, fov->pitch, &DRModuleState_t::pitch);
  fov->yaw.value = angleOf(experiment, description->yaw, fov->yaw, &DRModuleState_t::yaw);
  fov->roll.value = angleOf(experiment, description->roll, fov->roll, &DRModuleState_t::roll);
}

bool imagingForAStep(const TEExperiment_t* experiment) {
  for (int f = 0; f < experiment->nrOfFOVs; ++f) {
    const TEFOV_t* fov = experiment->fovs[f];
    if (fov->imaging != 0 && fov->description->imageTiming != kTimingDuration) return true;
  }
  return false;
}

}  // namespace

void TECheckFOVStates() {
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const TEExperiment_t* experiment = TEExperiment[e];
    if (experiment->nrOfFOVs == 0) continue;
    // After the first step only what changed is looked at again, and a field
    // imaging for the one step an action or state began or ended.
    if (TEInitialFOVStatesComputed != 0 && experiment->changes.resourcesChanged == 0 && !imagingForAStep(experiment))
      continue;
    for (int f = 0; f < experiment->nrOfFOVs; ++f) computeFOV(experiment, experiment->fovs[f]);
  }
  TEInitialFOVStatesComputed = 1;
}
