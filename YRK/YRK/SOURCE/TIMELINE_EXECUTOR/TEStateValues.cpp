/*
 * Puts an experiment's new mode or a module's new state in force by copying labels, PIDs and rate
 * flags from the description, then rebuilding the tables of flow values from it. TESetModeRecord
 * does this for modes and TEUpdateModuleStateResources for module states; both use the same
 * helpers for parameter lookup, rate flags and table records. They also keep the experiment's
 * shared hasRates flag in step. Constraints, PID enable flags and repeat actions are handled by
 * separate functions, and TEStartRepeatAction reads module->state, so the state must be set first.
 */
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateValues.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

// The values of modes and module states: their rate resources, power
// parameters and data-rate value records, rebuilt at every change.

bool TEStateParamFactor(const char* experimentLabel, const char* parameterLabel, const char* toUnit, int* index,
                        double* factor, int unknownCode, int unitCode) {
  *index = TE_NONE;
  *factor = 1.0;
  // No parameter counts as success: the index stays TE_NONE and the factor 1.0.
  if (parameterLabel == nullptr || parameterLabel[0] == '\0') return true;
  *index = TEGetStateParamID(experimentLabel, parameterLabel);
  // The error report's return value decides whether the caller carries on; the index then stays
  // negative and the factor 1.0.
  if (*index < 0) return TEReportInternalError(unknownCode) != 0;
  const DRParameter_s* definition = TEStateParam[*index]->definition;
  const char* unit = definition->hasUnit != 0 && definition->unit != nullptr ? definition->unit : "";
  // Converting 1.0 yields the multiplier itself: if one parameter unit equals 1000 of toUnit, the
  // factor is 1000 and a parameter value of 2 stands for 2000.
  if (YRKConvertValue(unit, toUnit, factor, 1.0) == 0) return TEReportInternalError(unitCode) != 0;
  return true;
}

// The owner is a mode or a module state, looked up by its address. The flags tell only whether a
// rate resource is configured, not its value.
TERateResources_t TEGetRateResources(const void* owner) {
  TERateResources_t rates;
  rates.downlink = CRGetResourceValue(CR_RES_DOWNLINK_RATE, owner, nullptr, nullptr) != 0 ? 1 : 0;
  rates.acquisition = CRGetResourceValue(CR_RES_ACQUISITION_RATE, owner, nullptr, nullptr) != 0 ? 1 : 0;
  rates.dump = CRGetResourceValue(CR_RES_SSMM_DUMP_RATE, owner, nullptr, nullptr) != 0 ? 1 : 0;
  return rates;
}

// Combines four separately kept flags, so the caller must update its own flag before calling.
void TERecomputeHasRates(TEExperiment_t* experiment) {
  experiment->hasRates = experiment->modeHasRates != 0 || experiment->moduleHasRates != 0 ||
                                 experiment->actionHasRates != 0 || experiment->expHasRates != 0
                             ? 1
                             : 0;
}

void TEFreeFlowValues(TEFlowValue_t**& values, int& count) {
  TEFreeTable(values, count, +[](TEFlowValue_t* value) {
    // The target's contents must be released while the record that holds them still exists.
    TEExtCleanupSourceFlow(&value->target);
    TEFreeMemory(value);
  });
}

// The table owns the record as soon as it is appended, so a caller that fails later need not free
// it: the next TEFreeFlowValues does. The definition is only referenced. Without further set-up
// the record stands for a fixed value, with no parameter and factor 1.0.
TEFlowValue_t* TEAddFlowValue(TEFlowValue_t**& values, int& count, DRFlowValue_t* definition, int traceKind) {
  TEFlowValue_t* value = TE_NEW(TEFlowValue_t);
  if (value == nullptr) return nullptr;
  if (!TE_APPEND(values, count, value)) {
    TEFreeMemory(value);
    return nullptr;
  }
  value->definition = definition;
  value->stateParamIndex = TE_NONE;
  value->factor = 1.0;
  value->target = TEEmptySourceFlow();
  value->traceKind = traceKind;
  return value;
}

void TEInitialiseDefaultFlow(TEDefaultFlow_t* flow, int traceKind) {
  flow->item = DRFlowValue_t{};
  flow->item.flowType = DR_FLOW_VALUE_DEFAULT;
  flow->item.isRate = 1;
  flow->value = TEFlowValue_t{};
  // The value points into its own enclosing structure, so a flow copied bytewise elsewhere would
  // still refer to the item of the original.
  flow->value.definition = &flow->item;
  flow->value.stateParamIndex = TE_NONE;
  flow->value.factor = 1.0;
  flow->value.target = TEEmptySourceFlow();
  flow->value.traceKind = traceKind;
}

int TEUpdateModuleStateResources(TEExperiment_t* experiment, TEModule_t* module, DRModuleState_t* state,
                                 YRKBool_t markRatesChanged, YRKBool_t recompute) {
  YRKSafeStrCopy(module->stateLabel, sizeof module->stateLabel, state->label);
  module->state = state;
  module->statePID = state->pid;
  module->stateAuxPID = state->auxPid;
  const TERateResources_t rates = TEGetRateResources(state);
  module->stateDownlinkRate = rates.downlink;
  module->stateAcquisitionRate = rates.acquisition;
  module->stateDumpRate = rates.dump;
  module->stateHasRates = rates.downlink != 0 || rates.acquisition != 0 || rates.dump != 0 ? 1 : 0;
  // A state with rates can set the experiment's flags at once. One without rates can clear them
  // only after looking at all modules, since another may still have some; this happens only when
  // recompute is set, otherwise the flags stay as they were.
  if (module->stateHasRates != 0) {
    experiment->moduleHasRates = 1;
    experiment->hasRates = 1;
  } else if (recompute != 0) {
    experiment->moduleHasRates = 0;
    // The module's own flag is already updated here, so the scan sees its new state.
    for (int m = 0; m < experiment->nrOfModules; ++m)
      if (experiment->modules[m]->stateHasRates != 0) experiment->moduleHasRates = 1;
    TERecomputeHasRates(experiment);
  }
  if (markRatesChanged != 0) experiment->ratesChanged = 1;
  if (!TEStateParamFactor(experiment->label, state->powerParameter, "Watts", &module->powerParamIndex,
                          &module->powerParamFactor, 2050, 2051))
    return 0;
  TEFreeFlowValues(module->stateRates, module->nrOfStateRates);
  for (int r = 0; r < state->nrOfDataRates; ++r) {
    TEFlowValue_t* value =
        TEAddFlowValue(module->stateRates, module->nrOfStateRates, state->dataRate[r], TE_TRACE_MODULE_STATE_RATE);
    if (value == nullptr) return 0;
    value->moduleName = module->label;
    value->stateName = state->label;
    if (state->dataRate[r]->isParameter != 0 &&
        !TEStateParamFactor(experiment->label, state->dataRate[r]->parameter, "bits/sec", &value->stateParamIndex,
                            &value->factor, 2106, 2107))
      return 0;
  }
  return 1;
}

// Replaces both rate tables of the mode. Nominal rates may come from a state parameter, converted
// to bits per second; equivalent rates get no parameter lookup and keep factor 1.0. A failure
// returns 0 with the tables partly filled.
int TECheckModeValues(DRMode_t* mode, TEExperiment_t* experiment) {
  TEFreeFlowValues(experiment->modeRates, experiment->nrOfModeRates);
  TEFreeFlowValues(experiment->modeEquivRates, experiment->nrOfModeEquivRates);
  for (int r = 0; r < mode->nrOfNominalDataRates; ++r) {
    TEFlowValue_t* value =
        TEAddFlowValue(experiment->modeRates, experiment->nrOfModeRates, mode->nominalDataRate[r], TE_TRACE_MODE_RATE);
    if (value == nullptr) return 0;
    value->modeName = mode->label;
    if (mode->nominalDataRate[r]->isParameter != 0 &&
        !TEStateParamFactor(experiment->label, mode->nominalDataRate[r]->parameter, "bits/sec",
                            &value->stateParamIndex, &value->factor, 2088, 2089))
      return 0;
  }
  for (int r = 0; r < mode->nrOfEquivalentDataRates; ++r) {
    TEFlowValue_t* value = TEAddFlowValue(experiment->modeEquivRates, experiment->nrOfModeEquivRates,
                                          mode->equivalentDataRate[r], TE_TRACE_MODE_EQUIVALENT_RATE);
    if (value == nullptr) return 0;
    value->modeName = mode->label;
  }
  return 1;
}

bool TESetModeRecord(TEExperiment_t* experiment, DRMode_t* mode) {
  YRKSafeStrCopy(experiment->modeLabel, sizeof experiment->modeLabel, mode->label);
  experiment->mode = mode;
  const TERateResources_t rates = TEGetRateResources(mode);
  experiment->modeDownlinkRate = rates.downlink;
  experiment->modeAcquisitionRate = rates.acquisition;
  experiment->modeDumpRate = rates.dump;
  experiment->modeHasRates = rates.downlink != 0 || rates.acquisition != 0 || rates.dump != 0 ? 1 : 0;
  // Must follow the update of modeHasRates, which it reads.
  TERecomputeHasRates(experiment);
  experiment->ratesChanged = 1;
  // The rate tables are rebuilt only if the power parameter resolves; on failure they still hold
  // the former mode's records, although the label and mode are already new.
  return TEStateParamFactor(experiment->label, mode->powerParameter, "Watts", &experiment->powerParamIndex,
                            &experiment->powerParamFactor, 2086, 2087) &&
         TECheckModeValues(mode, experiment) != 0;
}

bool TEResolveConstraints(const char* experimentLabel, char** labels, int count, int*& indices, int& nrOfIndices,
                          int unknownCode) {
  // The former list goes first, so a count of zero leaves an empty list. An unknown label ends the
  // loop, leaving just the constraints found before it.
  TEFreeSafeMemory(reinterpret_cast<void**>(&indices));
  nrOfIndices = 0;
  for (int c = 0; c < count; ++c) {
    const int id = TEGetConstraintID(experimentLabel, labels[c]);
    if (id < 0) return TEReportInternalError(unknownCode) != 0;
    if (!TE_APPEND(indices, nrOfIndices, id)) return false;
  }
  return true;
}

// PIDs the mode does not list keep their present setting, and listed ones that TEGetPID does not
// find are skipped.
void TESetPIDEnableFlags(const DRMode_t* mode) {
  for (int f = 0; f < mode->nrOfPIDFlags; ++f) {
    TEPID_t* pid = TEGetPID(mode->pidFlag[f]->pid);
    if (pid != nullptr) pid->enabled = mode->pidFlag[f]->enable;
  }
}

int TEResolveRepeatAction(const char* experimentLabel, DRModuleState_t* state) {
  if (state->hasRepeatAction == 0 || state->repeatAction == nullptr) return TE_NONE;
  const DRAction_s* action = DRGetActionAC(experimentLabel, state->repeatAction);
  // Falls back on the label in the call itself when the description lookup finds no action.
  const int id = TEGetActionID(experimentLabel, action != nullptr ? action->label : state->repeatAction->label);
  // Folds every negative result into TE_NONE, the one value the caller tests for.
  return id >= 0 ? id : TE_NONE;
}

void TEStartRepeatAction(TEModule_t* module, const char* experimentLabel) {
  // Stored even when there is none, so the former state's action does not linger. Any other value
  // implies that the state has a repeat-action call, which makes the dereference below valid.
  module->stateAction = TEResolveRepeatAction(experimentLabel, module->state);
  if (module->stateAction == TE_NONE) return;
  DRActionCall_t* call = module->state->repeatAction;
  TEStartAction(module->stateAction, call->nrOfParameters, call->parameter, TE_SOURCE_REPEAT_ACTION, nullptr, nullptr,
                nullptr);
}
