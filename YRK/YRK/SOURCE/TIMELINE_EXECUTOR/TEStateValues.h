#pragma once

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"

// Shared steps of the state handler: values of modes and module states,
// constraint lists, PID enabling and module-state repeat actions.

typedef struct {
  YRKBool_t downlink;
  YRKBool_t acquisition;
  YRKBool_t dump;
} TERateResources_t;

// Whether the configuration defines DOWNLINK_RATE, ACQUISITION_RATE and
// SSMM_DUMP_RATE for the owner (a description record).
TERateResources_t TEGetRateResources(const void* owner);
void TERecomputeHasRates(TEExperiment_t* experiment);

// The state parameter named by the label and the factor of its unit to
// `toUnit` (index -2 and factor 1 without label). False after reporting the
// internal error of an unknown parameter or an inconvertible unit.
bool TEStateParamFactor(const char* experimentLabel, const char* parameterLabel, const char* toUnit, int* index,
                        double* factor, int unknownCode, int unitCode);

void TEFreeFlowValues(TEFlowValue_t**& values, int& count);
// A new value record (no state parameter, factor 1, empty route) appended to the table.
TEFlowValue_t* TEAddFlowValue(TEFlowValue_t**& values, int& count, DRFlowValue_t* definition, int traceKind);
void TEInitialiseDefaultFlow(TEDefaultFlow_t* flow, int traceKind);

// Makes the mode the experiment's current one: label, record, rate flags,
// power parameter and value records (the clock and constraints are the
// caller's). False after an internal error.
bool TESetModeRecord(TEExperiment_t* experiment, DRMode_t* mode);
// Rebuilds a list of constraint indices from labels; false after reporting
// `unknownCode` for an unknown label.
bool TEResolveConstraints(const char* experimentLabel, char** labels, int count, int*& indices, int& nrOfIndices,
                          int unknownCode);
// The mode's PID_enable_flags switch the PIDs of the table (unknown numbers are ignored).
void TESetPIDEnableFlags(const DRMode_t* mode);
// The module's state repeat action: resolved and started as `stateAction`, or -2.
int TEResolveRepeatAction(const char* experimentLabel, DRModuleState_t* state);
void TEStartRepeatAction(TEModule_t* module, const char* experimentLabel);
