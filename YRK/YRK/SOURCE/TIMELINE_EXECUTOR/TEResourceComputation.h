#pragma once

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"

// The per-step resource computation of an experiment: the inputs from outside
// the model (envelopes, configured rates), the modelling of the experiment from
// its description (mode, modules, running actions, default flows), the choice of
// each value's source with its validity and limit conflicts, and the flow maps
// that tell the processing stages where each modelled rate goes.

// Overrides that a configured or run-time rate of a higher level imposes on the
// flow values below it: 0 experiment upload, 1 lower-level upload, 2 experiment
// download, 3 lower-level download (magnitudes).
enum { TE_OVERRIDE_EXP_UPLOAD = 0, TE_OVERRIDE_UPLOAD = 1, TE_OVERRIDE_EXP_DOWNLOAD = 2, TE_OVERRIDE_DOWNLOAD = 3 };

typedef struct {
  YRKBool_t set;
  double value;
} TEOverrideEntry_t;

typedef struct {
  TEOverrideEntry_t entry[4];
} TEFlowOverride_t;

// The sums of one modelling run; the arrays hold one rate per data-flow
// definition of the experiment.
typedef struct {
  double power;
  double dataRate;
  double* flowRates;
  double* secondFlowRates;
} TEModellingValues_t;

// Inputs.
void TECheckExpEnvelopes(int experiment, YRKBool_t force);
void TECheckExpResources(TEExperiment_t* experiment);

// Modelling, totals and the PID totals; `restore` reuses the results of the
// stage before instead of recomputing them.
void TEComputeExpModelling(TEExperiment_t* experiment);
void TEComputeExpTotals(TEExperiment_t* experiment, YRKBool_t restore);
void TEComputePIDTotals(int experiment, YRKBool_t restore);

// Flow values and flow maps.
void TEComputeFlowValue(TEExperiment_t* experiment, TEFlowValue_t* value, YRKBool_t nominalOnly,
                        TEModellingValues_t* values, const TEFlowOverride_t* overrides,
                        const TEFlowOverride_t* localOverrides);
void TEAddModuleResources(int experiment, int module, int level, TEResources_t* resources,
                          TEModellingValues_t* values, const TEFlowOverride_t* overrides);
void TEAddActionResources(int action, TEResources_t* resources, TEModellingValues_t* values,
                          const TEFlowOverride_t* overrides);
void TEReportFlowValueTrace(const TEExperiment_t* experiment, const TEFlowValue_t* value);
// The experiment's flow map for (target, definition), created with zero rates
// when missing; null when out of memory (reported).
TEFlowMap_t* TEGetOrCreateFlowMap(TEExperiment_t* experiment, const TEFlowData_t* target,
                                  TEDataFlowDef_t* definition);

// Shared steps.
// The numeric value of a state parameter by its type; -1 after the internal
// error `badTypeCode` for a type without a number.
double TEStateParamNumber(int index, int badTypeCode);
// The experiment's data-rate and power scaling factors.
double TEDataRateFactor(const TEExperiment_t* experiment);
double TEPowerFactor(const TEExperiment_t* experiment);
// Sets the override slots from configured rate values: slot `upload` from
// kind 1 then kind 2 (the later wins), slot `download` from kind 3, each when
// configured and present.
void TEApplyConfiguredRates(TEFlowOverride_t* overrides, int upload, int download, const YRKBool_t configured[3],
                            const TETrackedValue_t rates[3]);
// A run-time data rate of the owner: negative values override the download
// slot, others the upload slot, unless a configured rate has set it already.
void TEApplyRunTimeRate(TEFlowOverride_t* overrides, const TEFlowOverride_t& configured, double rate);
// A run-time override of a data-flow definition's rate, computed as a
// temporary flow value routed from `parent`; its `reported` flag is kept in the
// override entry. False after the internal error `failureCode` of an
// unresolvable target.
// True when a value towards a data-flow definition is replaced by one of an
// owner's run-time overrides (values towards explicit flow data never are).
bool TEIsFlowOverridden(TERunTimeFlowOverride_t* const* overrides, int count, const TEFlowValue_t* value);
bool TEComputeRunTimeOverride(TEExperiment_t* experiment, TERunTimeFlowOverride_t* entry,
                              const TESourceFlow_t* parent, int traceKind, TEFlowValue_t names,
                              YRKBool_t nominalOnly, TEModellingValues_t* values, const TEFlowOverride_t* overrides,
                              const TEFlowOverride_t* localOverrides, int failureCode);
