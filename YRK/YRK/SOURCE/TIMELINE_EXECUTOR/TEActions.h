#pragma once

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"

// The action handler: one run-time record per description action, started by
// timeline entries, module-state repeat actions and running actions, stepped
// until it ends; the state parameters; the per-step change records.

// Creation, resolution, clean-up.
int TECreateActions();
void TEInitialiseActions();
void TECleanupActions();

// Look-ups: -1 when none.
int TEGetStateParamID(const char* experimentLabel, const char* parameterLabel);
int TEGetActionID(const char* experimentLabel, const char* actionLabel);

// Starts one instance of an action from a timeline entry (source 0) or as the
// repeat action of a module state (source 1: no entry, no profiles).
void TEStartAction(int action, int nrOfCallParameters, DRParameterCall_t** callParameters, TEActionSource_t source,
                   IRActionDef_t* actionDefinition, IRTimeEntry_t* timeEntry, const TEProfileInputs_t* profiles);
// Stops a top-level action and its nested actions.
void TEStopAction(int action);
// At the period's last step before an end off the grid of steps: the runs
// planned to end by the end (`stop`, relative) have no step left to end at;
// their data volumes are stored now, in the step that books up to the end, as
// the step at the end would store them where the grid meets it. The runs
// themselves go on to the end.
void TEStoreVolumesEndingBy(double stop);

// The per-step life of the running actions.
void TEResetActionTimeStep();
void TEUpdateAllActions();
// The updates that waited for the step's timeline entries (TEUpdateAllActions
// leaves out a module-state repeat action whose run is planned to end after an
// entry of its experiment due in the step).
void TEUpdateDeferredActions();
void TEUpdateProfiles();

// Change records of the step.
void TEResetActionChanges();
// A start record for each action running once the initialisation is over (the
// repeat actions of the states set at the start), for the first step's
// reports; the starts and stops the initialisation went through on its way
// are not kept.
void TERecordInitialStarts();
void TEResetStateParamChanges();
void TEUpdateStateParamChange(const char* experimentLabel, const char* parameterLabel, const DRParamValue_t* value);
