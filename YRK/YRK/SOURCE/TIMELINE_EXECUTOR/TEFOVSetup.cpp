/*
 * Ties each field-of-view description to indices and records once, so that the step computation
 * can find modules, actions and parameters by index. TEInitialiseFOVs takes a field through its
 * sub-view, active list, imaging list and three angles, and stops at the first helper that returns
 * false. A failed lookup is reported by its code and the reporter's answer becomes the helper's
 * result: non-zero counts as success, zero ends the set-up. Modules, actions and state parameters
 * must already be registered, as the lookups return their indices.
 */
#include <cstring>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

// The fields of view of an experiment resolved against the run-time records:
// sub-view edges, the references of the active and imaging lists, and the
// sources of pitch, yaw and roll.

namespace {

// The internal errors of one edge: unknown parameter, parameter without unit,
// unit not convertible to degrees.
struct EdgeCodes {
  int unknown;
  int noUnit;
  int inconvertible;
};

// The defaults go in first, so an edge whose failed lookup was let through still has a position:
// with a negative index the step computation falls back to defaultEdge. A constant edge also
// leaves here with the default; its position is read from the definition at each step.
bool resolveEdge(const char* experimentLabel, DRFOVEdge_t* definition, double defaultEdge, TEFOVEdge_t* edge,
                 const EdgeCodes& codes) {
  edge->definition = definition;
  edge->stateParamIndex = TE_NONE;
  edge->unitFactor = 1.0;
  edge->defaultEdge = defaultEdge;
  edge->edge = defaultEdge;
  if (definition->edgeType != DR_EDGE_SP) return true;
  edge->stateParamIndex = TEGetStateParamID(experimentLabel, definition->parameter);
  if (edge->stateParamIndex < 0) return TEReportInternalError(codes.unknown) != 0;
  const DRParameter_s* parameter = TEStateParam[edge->stateParamIndex]->definition;
  if (parameter->hasUnit == 0 || parameter->unit == nullptr) return TEReportInternalError(codes.noUnit) != 0;
  // Non-zero means the labels match. A pixel's angle depends on the field's grid, so no factor is
  // worked out here.
  if (YRKCompareLabels(parameter->unit, "pixels") != 0) {
    edge->inPixels = 1;
    return true;
  }
  // Converting 1.0 yields the factor itself: for a unit of one sixtieth of a degree it is 1/60,
  // and a parameter value of 30 later becomes 0.5 degrees.
  if (YRKConvertValue(parameter->unit, "degrees", &edge->unitFactor, 1.0) == 0)
    return TEReportInternalError(codes.inconvertible) != 0;
  return true;
}

bool hasSubView(const DRFOV_t* fov) {
  for (const DRFOVEdge_t& edge : fov->subView)
    if (edge.edgeType != DR_EDGE_NONE) return true;
  return false;
}

// A field whose edges are all of type none succeeds without a view. Otherwise the view is attached
// before its edges are resolved and stays attached if one fails.
bool setupSubView(const char* experimentLabel, TEFOV_t* fov) {
  DRFOV_t* description = fov->description;
  if (!hasSubView(description)) return true;
  TESubView_t* view = TE_NEW(TESubView_t);
  if (view == nullptr) return false;
  fov->subView = view;
  fov->hasSubView = 1;
  view->width = description->geometricAngle[0];
  view->widthPixels = description->pixelWidth;
  // Angles count from the centre of the field: a width of 10 degrees gives defaults of -5 and 5.
  if (!resolveEdge(experimentLabel, &description->subView[DR_EDGE_LEFT], -view->width / 2.0, &view->left,
                   {2062, 2063, 2064}) ||
      !resolveEdge(experimentLabel, &description->subView[DR_EDGE_RIGHT], view->width / 2.0, &view->right,
                   {2065, 2066, 2067}))
    return false;
  // For other shapes the step computation skips bottom and top, so only left and right are
  // resolved.
  if (description->fovType != DR_FOV_RECTANGULAR && description->fovType != DR_FOV_SQUARE) return true;
  view->hasVertical = 1;
  view->height = description->fovType == DR_FOV_SQUARE ? view->width : description->geometricAngle[1];
  view->heightPixels = description->fovType == DR_FOV_SQUARE ? view->widthPixels : description->pixelHeight;
  return resolveEdge(experimentLabel, &description->subView[DR_EDGE_BOTTOM], -view->height / 2.0, &view->bottom,
                     {2040, 2041, 2042}) &&
         resolveEdge(experimentLabel, &description->subView[DR_EDGE_TOP], view->height / 2.0, &view->top,
                     {2043, 2044, 2045});
}

TEFOVRef_t* addReference(TEFOVRef_t**& references, int& count, const DRFOVState_t* state) {
  TEFOVRef_t* reference = TE_NEW(TEFOVRef_t);
  if (reference == nullptr) return nullptr;
  // Until the append succeeds nothing else holds the record, so it is freed here; afterwards it
  // belongs to the list and callers fill it in place.
  if (!TE_APPEND(references, count, reference)) {
    TEFreeMemory(reference);
    return nullptr;
  }
  reference->kind = state->stateType;
  reference->moduleIndex = TE_NONE;
  reference->actionIndex = TE_NONE;
  return reference;
}

// A module-state reference: the module's index and the state record.
bool resolveModuleState(const char* experimentLabel, const DRFOVState_t* state, TEFOVRef_t* reference,
                        int unknownModule, int unknownState) {
  // The labels are kept because begin and end timing compares them with the step's module state
  // changes, while duration timing compares the record's address with the module's current state.
  YRKSafeStrCopy(reference->label, sizeof reference->label, state->module);
  YRKSafeStrCopy(reference->secondLabel, sizeof reference->secondLabel, state->moduleState);
  reference->moduleIndex = TEGetModuleID(experimentLabel, state->module);
  if (reference->moduleIndex < 0) return TEReportInternalError(unknownModule) != 0;
  reference->moduleState = DRGetModuleStateL(experimentLabel, state->module, state->moduleState);
  if (reference->moduleState == nullptr) return TEReportInternalError(unknownState) != 0;
  return true;
}

bool resolveActiveList(const char* experimentLabel, TEFOV_t* fov) {
  const DRFOV_t* description = fov->description;
  for (int i = 0; i < description->nrOfActive; ++i) {
    const DRFOVState_t* state = description->active[i];
    TEFOVRef_t* reference = addReference(fov->activeRefs, fov->nrOfActiveRefs, state);
    if (reference == nullptr) return false;
    // The mode record serves a pointer comparison with the experiment's current mode. Other kinds
    // stay in the list unresolved and do not make the field active.
    if (state->stateType == DR_FOV_STATE_MODE) {
      YRKSafeStrCopy(reference->label, sizeof reference->label, state->mode);
      reference->mode = DRGetModeL(experimentLabel, state->mode);
      if (reference->mode == nullptr) return TEReportInternalError(2090) != 0;
    } else if (state->stateType == DR_FOV_STATE_MS &&
               !resolveModuleState(experimentLabel, state, reference, 2091, 2092)) {
      return false;
    }
  }
  return true;
}

bool resolveImagingList(const char* experimentLabel, TEFOV_t* fov) {
  const DRFOV_t* description = fov->description;
  for (int i = 0; i < description->nrOfImaging; ++i) {
    const DRFOVState_t* state = description->imaging[i];
    TEFOVRef_t* reference = addReference(fov->imagingRefs, fov->nrOfImagingRefs, state);
    if (reference == nullptr) return false;
    // Duration timing finds the action by index, begin and end timing by label, so both are
    // stored.
    if (state->stateType == DR_FOV_STATE_ACTION) {
      YRKSafeStrCopy(reference->label, sizeof reference->label, state->action);
      reference->actionIndex = TEGetActionID(experimentLabel, state->action);
      if (reference->actionIndex < 0) return TEReportInternalError(2093) != 0;
    } else if (state->stateType == DR_FOV_STATE_MS &&
               !resolveModuleState(experimentLabel, state, reference, 2094, 2095)) {
      return false;
    }
  }
  return true;
}

// For a module state angle, stateLabel names the module; no state is stored, because the value
// follows the module's current state at each step.
bool resolveAngle(const char* experimentLabel, const DRFOVAngle_t& definition, TEFOVAngle_t* angle, int moduleCode,
                  int parameterCode) {
  angle->value = definition.value;
  if (definition.angleType == DR_FOV_ANGLE_MS) {
    angle->moduleIndex = TEGetModuleID(experimentLabel, definition.stateLabel);
    if (angle->moduleIndex < 0) return TEReportInternalError(moduleCode) != 0;
  } else if (definition.angleType == DR_FOV_ANGLE_SP) {
    angle->stateParamIndex = TEGetStateParamID(experimentLabel, definition.sourceLabel);
    if (angle->stateParamIndex < 0) return TEReportInternalError(parameterCode) != 0;
  }
  return true;
}

}  // namespace

// Call this once per experiment: the reference lists are appended to, not cleared, so a second
// call would add every entry again.
bool TEInitialiseFOVs(TEExperiment_t* experiment) {
  for (int f = 0; f < experiment->nrOfFOVs; ++f) {
    TEFOV_t* fov = experiment->fovs[f];
    const DRFOV_t* description = fov->description;
    if (!setupSubView(experiment->label, fov) || !resolveActiveList(experiment->label, fov) ||
        !resolveImagingList(experiment->label, fov) ||
        !resolveAngle(experiment->label, description->pitch, &fov->pitch, 2097, 2096) ||
        !resolveAngle(experiment->label, description->yaw, &fov->yaw, 2099, 2098) ||
        !resolveAngle(experiment->label, description->roll, &fov->roll, 2099, 2098))
      return false;
  }
  return true;
}
