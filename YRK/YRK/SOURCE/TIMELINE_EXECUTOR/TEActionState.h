#pragma once

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"

// The action handler's own state and the steps its files share. Only the
// action handler includes this header (and tests that look inside it).

// Sub-systems of the overlap checks: entry e (e below the number of
// experiments) is experiment e itself.
extern TESubSystem_t** TESubSystemList;
extern int TENrOfSubSystems;
// Per sub-system: instances running now, and started in the current step.
extern int* TENrOfRunningSequences;
extern int* TENrOfExecutedSequences;
extern int* TENrOfRunningCommands;
extern int* TENrOfExecutedCommands;
extern int* TENrOfRunningModelling;
extern int* TENrOfExecutedModelling;
// The actions of the step's update loop and the one being updated.
extern int* TEActionUpdateList;
extern int TENrOfUpdateActions;
extern int TEUpdateActionIndex;
extern int TENrOfNonIdleActions;
extern int TENrOfRunningOBCPs;

// The interpreter: starts one instance; 1 started, 0 refused or failed.
// `plannedTime` is when the plan has it start (relative to the reference
// date; TE_UNPLANNED: now), a time at or before the current one, which the
// grid of steps reached late.
constexpr double TE_UNPLANNED = -1e300;
int TENewAction(int action, TEParamValue_t* values, TEActionType_t type, int parent, TEActionSource_t source,
                int level, IRActionDef_t* actionDefinition, IRTimeEntry_t* timeEntry, const TEProfileInputs_t* profiles,
                double plannedTime);
int TECheckAction(int action, int depth);
int TEUpdateAction(int action, int depth);
int TERepeatAction(int action);
void TECancelAction(int action, int depth);
void TEDeleteAction(int action);
double TEGetNestedSeqDuration(const char* experimentLabel, DRAction_s* action, int depth);

// The plan of a running or repeating action, relative to the reference date
// (TEActionPlan.cpp): when it is planned to end, its repetitions included
// (infinity when that cannot be told); the end of a run kept as it ends (for
// its repetitions and its caller).
double TEPlannedEnd(const TEAction_t* action);
void TEKeepPlannedEnd(TEAction_t* action);
// A start at its planned time (TE_UNPLANNED: now): its planned start and the
// lateness the grid of steps gave it, the one before kept as the previous.
void TEPlanStart(TEAction_t* action, double plannedTime);
// A repetition's start, planned at its due time.
void TEPlanRepetition(TEAction_t* action);
// A run without run list planned to last `length`: its planned end, and the
// time left until it.
void TEPlanDuration(TEAction_t* action, double length);
// The next repetition planned at `due`, and the time left until it.
void TEPlanNextRepetition(TEAction_t* action, double due);
// The planned time of the mode and module-state changes being made (the
// planned start of the action whose start updates make them, or its planned
// end for its ready updates; TE_UNPLANNED when no plan is behind them), held
// while an action's update list or saved state is applied, so that the repeat
// action of a state entered counts its runs from the planned time of the
// change, not from the step that takes it into effect.
double TEPlannedChangeTime();
class TEPlannedChange {
 public:
  TEPlannedChange(const TEAction_t* action, int atStart);
  ~TEPlannedChange();
  TEPlannedChange(const TEPlannedChange&) = delete;
  TEPlannedChange& operator=(const TEPlannedChange&) = delete;

 private:
  double previous_;
};
// The calls of the run lists and the repetitions of running timeline actions
// planned by `end` (relative to the reference date) that never started,
// reported at the end of the run as timeline lines that were not executed.
void TEReportPlanNotExecuted(double end);
// INFO lines naming what was not executed: the first twenty, then how many more.
void TEReportNamedLines(const std::vector<std::string>& lines);

// The step tolerance: 1/1000 of the step, or 1e-6 s for a step of (almost) no length.
double TEStepTolerance();
double TERelativeNow();
// The recursion report, naming the action when one is given.
void TEReportRecursion(const TEAction_t* action);

// Appends the id to the experiment's non-idle list (and counts it); removes it.
void TEAddNonIdle(TEAction_t* action, int id);
bool TERemoveNonIdle(TEAction_t* action, int id);
void TEAddUsed(TEAction_t* action, int id);
// The step change flags an action start, repetition or end sets.
void TEMarkActionChange(TEExperiment_t* experiment);
// An action with configured rate resources makes its experiment recompute them.
void TEMarkActionRates(TEExperiment_t* experiment);
void TERecomputeActionRates(TEExperiment_t* experiment);

// Kind counters and overlap checks of a start or repetition (time entry null
// for a repetition).
void TECountActionKind(TEAction_t* action, IRTimeEntry_t* timeEntry, IRActionDef_t* actionDefinition, bool vstpCount);
// A sequence nested in a sequence is not counted.
bool TENestedInSequence(const TEAction_t* action);
void TECheckOverlappingSequences(TEAction_t* action, IRTimeEntry_t* timeEntry);
void TECheckMultipleSequences(TEAction_t* action, IRTimeEntry_t* timeEntry);
void TECheckOverlappingCommands(TEAction_t* action, IRTimeEntry_t* timeEntry);
void TECheckMultipleCommands(TEAction_t* action, IRTimeEntry_t* timeEntry);
// The OBCP maximum of the configuration (value kind 1); false when none.
bool TEGetMaxOBCPs(unsigned* maximum);

// Per-step records.
TEActionChange_t* TECreateActionChangeRecord(TEAction_t* action, DRAction_s* definition, TEExperiment_t* experiment);
TEActionChange_t* TEAddActionChangeRecord(TEAction_t* action, DRAction_s* definition, TEExperiment_t* experiment);
TEVirtualChannelCommand_t* TECreateNewVirtualChannelCommand(YRKBool_t continueNames);
// Folds a VC_* parameter into the current command; false after the internal
// error of a flag label without number.
bool TEUpdateVirtualChannelCommand(TEParameter_t* parameter);
void TESaveState(TEAction_t* action, TEExperiment_t* experiment);
void TECheckObservationsShallBeProcessed(TEAction_t* action, int count, char** labels);
void TECloseObservations(int experiment, bool onlyLatest);

// Generated profiles (while the configuration or the facade asks for them).
bool TEProfileGeneration();
void TERestartProfiles(TEAction_t* action);
void TEDropModuleProfiles(TEAction_t* action);

// Update entries and parameter conditions.
void TEEvaluateUpdateList(TEActionUpdate_t** updates, int count);
void TEUpdateConditions(TEAction_t* action, TEUpdateCondition_t which);
int TECheckParCondition(TEConditionPar_t* condition, YRKBool_t checkLeft, YRKBool_t checkRight);
int TECompareParamValues(const DRParamValue_t* first, const DRParamValue_t* second);
// Scales a copied value by f (reals, signed and unsigned numbers); other kinds unchanged.
// False, the value unchanged, when a signed or unsigned value cannot hold the scaled number.
bool TEScaleParamValue(DRParamValue_t* value, double factor);
// Loads a saved state: mode or module state named by the state parameter.
void TELoadState(TEAction_t* action);
// The number of an enumerated label among the parameter's value definitions; false when none.
bool TEEnumeratedNumber(const DRParameter_s* parameter, const char* label, int* number);
