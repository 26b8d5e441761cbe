#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// The checks of what a timeline names against the experiment descriptions:
// experiments, modes, modules and their states, state parameters, memories,
// data stores, flows, PIDs, action calls with their parameter values and the
// hierarchy of actions below them, observations and activities. Each check
// reports its own messages (an Error with the file and include trace, then
// Info lines) and answers 1 when the item may be used, 0 when it is refused;
// the caller only decides what to drop. An experiment that the configuration
// leaves out of the run is refused without a message by every check that asks.
// The next-generation request parsers call IRCrossCheckAction and
// IRGetActionExperiment directly.

// The cross-checking switch (on at load).
void IRSetCrossChecking(int flag);
int IRGetCrossChecking();

int IRCrossCheckExperiment(const char* experiment);
int IRCrossCheckMode(const char* experiment, const char* mode);
int IRCrossCheckSP(const char* experiment, const char* stateParameter);
int IRCrossCheckModule(const char* experiment, const char* module);
int IRCrossCheckMS(const char* experiment, const char* module, const char* moduleState);
int IRCrossCheckFlow(const char* experiment, const char* flow);
int IRCrossCheckPID(const char* experiment, int pid);
int IRCrossCheckExperimentPID(const char* experiment, int pid);
// These two check that the experiment defines the PID even with cross-checking off.
int IRCrossCheckPIDdataStore(const char* experiment, int pid);
int IRCrossCheckModulePID(const char* experiment, const char* module, int pid);
// The action may be empty.
int IRCrossCheckActionPID(const char* experiment, const char* action, int pid);
// The PID range alone.
int IRCheckPID(int pid);
int IRCrossCheckMemory(const char* experiment, double memory, double accumulated);
int IRCrossCheckDataStore(const char* dataStore, const char* experiment, double fill, double accumulated);
int IRCrossCheckDSpriority(const char* dataStore, const char* experiment, int priority);
int IRCrossCheckDSparamName(const char* dataStore, const char* experiment, const char* stateParameter,
                            const char* resource);
int IRCrossCheckFTSdatavolume(int id, double dataVolume);
// Whether a module may have a negative data rate (its data goes to a store
// that is not housekeeping, or the experiment has local memory); 1 whenever
// the question cannot be answered.
int IRAllowNegativeDR(const char* experiment, const char* module);

// An action call of a timeline: the experiment, the mode it is called in (may
// be empty), the call (may be null for a mode change), the numbers of its
// power and data-rate profile points and of its observation identifiers, and
// where it was read from.
int IRCrossCheckAction(const char* experiment, const char* mode, DRActionCall_t* actionCall, int nrOfPowerValues,
                       int nrOfDataRateValues, int nrOfObsIds, IRActionType_t kind);
int IRCrossCheckObservation(IRObservationDef_t* observation);
int IRCrossCheckActivity(IRActivityDef_t* activity);

// A parameter value of a call against its description; the value record is
// completed with its typed value. The called action may be null.
int IRCheckParamValue(DRParamValue_t* value, DRParameter_s* parameter, IRActionType_t kind,
                      const char* parameterLabel, const char* experiment, const char* action,
                      DRAction_s* calledAction);
// An initial state-parameter value, checked as an ITL value.
int IRCheckStateParamValue(DRParameterCall_t* value, const char* stateParameter, const char* experiment);
// The display text of a value, in a buffer that the next call overwrites.
const char* IRFormatParamValue(const DRParamValue_t* value);
// 1 when a next-generation definition being read takes the value as one of
// its placeholders (and so it is not checked here).
int IRCheckParameterReplace(DRParamValue_t* value);

// Duplicate labels: in an action chain (a recursion is reported when the
// repeated label is `action`) or among call parameters (sorted first). 1 when
// a duplicate was found.
typedef int IRLabelListType_t;
enum { IR_LIST_ACTION_CHAIN = 0, IR_LIST_CALL_PARAMETERS = 1 };
int IRCheckLabelReoccurance(char (*labels)[IR_LABEL_SIZE], int count, IRLabelListType_t kind, const char* experiment,
                            const char* action);
int IRLabelCompareFunction(const void* a, const void* b);

// One parameter of an action level of the hierarchy check.
typedef struct IRParamData_s {
  DRParameter_s* parameter;
  int hasValue;
  int isComputed;
  int isUsed;
  int isOperand;
  int valueFromTop;
  int isFixed;
  int reportMissing;
  int passedDown;
  int setByTopLevel;
  DRParameter_s* topLevelParameter;
} IRParamData_t;

// The actions below a call: recursion, depth, detail levels of the first run
// actions, parameter values and FIXED values. Level 0 is the timeline's call.
void IRCheckActionHierarchy(DRActionCall_t* call, int level, int parentCount, IRParamData_t* parentData,
                            const char* experiment, const char* topAction, DRAction_s* parentAction);
// 1 when the action runs a COMMAND or OBCP, directly or through nested BLOCKs.
int IRBlockCallsMTLCommands(DRAction_s* action, const char* experiment, int depth);
// The experiment owning a sequence (kind 0), a command (1) or either (2) of a
// request; 1 with the label written (empty with cross-checking off), 0 after
// reporting.
enum { IR_OWNER_SEQUENCE = 0, IR_OWNER_COMMAND = 1, IR_OWNER_EITHER = 2 };
int IRGetActionExperiment(const char* actionLabel, char experiment[IR_LABEL_SIZE], int kind);
