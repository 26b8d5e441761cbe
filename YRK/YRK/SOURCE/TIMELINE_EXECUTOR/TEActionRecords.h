#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEFlowRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TETimelinePlace.h"

// The action handler's records: one run-time record per description action
// (reused by every start of it), the state parameters, the sub-systems of the
// overlap checks and the per-step records that the outputs read.

enum { TE_ACTION_IDLE = 0, TE_ACTION_RUNNING = 1, TE_ACTION_REPEATING = 2 };
typedef int TEActionType_t;
enum { TE_ACTION_TOP_LEVEL = 0, TE_ACTION_NESTED = 1 };
typedef int TEActionSource_t;
enum { TE_SOURCE_TIMELINE = 0, TE_SOURCE_REPEAT_ACTION = 1 };
typedef int TEUpdateCondition_t;
enum { TE_UPDATE_AT_START = 0, TE_UPDATE_WHEN_READY = 1 };
enum { TE_STATE_NONE = 0, TE_SAVE_AT_START = 1, TE_SAVE_WHEN_READY = 2, TE_LOAD_AT_START = 3, TE_LOAD_WHEN_READY = 4 };

#define TE_MAX_RECURSION_LEVEL 999

typedef struct {
  YRKBool_t defined;
  DRParamValue_t value;
} TEParamValue_t;

typedef struct {
  DRParameter_s* definition;
  YRKBool_t hasCallValue;
  DRParamValue_t callValue;
  YRKBool_t defined;
  DRParamValue_t value;
  YRKBool_t passedDown;
  YRKBool_t isComputed;
  DRParVal_t* matchedValue;
  int stateParamIndex;  // the state parameter the call value names, -2 none
  double unitFactor;
} TEParameter_t;

typedef struct {
  DRParameter_s* target;  // null when the target is an internal variable
  YRKBool_t targetIsVariable;
  YRKBool_t* targetDefined;
  DRParamValue_t* targetValue;
  YRKBool_t* operandADefined;
  YRKBool_t operandAIsStateParam;
  DRParamValue_t* operandAValue;
  YRKBool_t* operandBDefined;
  YRKBool_t operandBIsStateParam;
  DRParamValue_t* operandBValue;
} TEComputedParam_t;

typedef struct TEConditionPar_s {
  DRParameter_s* parameter;  // null for an internal variable
  YRKBool_t* defined;
  YRKBool_t alwaysDefined;
  DRParamValue_t* value;
  DRParameterCall_t* condition;  // relation in rangeMark, negation in `negated`
  struct TEConditionPar_s* left;
  struct TEConditionPar_s* right;
} TEConditionPar_t;

typedef struct {
  YRKBool_t hasConditions;
  int nrOfConditions;
  TEConditionPar_t** conditions;
  YRKBool_t active;
} TEActionUpdate_t;

typedef struct {
  DRParameter_s* parameter;  // the called action's parameter
  YRKBool_t byReference;
  int parentParameterIndex;
} TEParamLink_t;

typedef struct {
  int actionIndex;
  int nrOfLinks;
  TEParamLink_t** links;
  YRKBool_t hasSequenceDuration;
  double sequenceDuration;
} TENestedCall_t;

typedef struct {
  int actionIndex;
  DRActionCall_t* call;
} TEParamRun_t;

typedef struct {
  int actionIndex;
  YRKBool_t hasTime;
  double time;  // seconds until the entry is due: plannedTime minus the current time
  double plannedTime;  // when the plan has it start, relative to the reference date
  YRKBool_t started;
  DRActionCall_t* call;
  TENestedCall_t* nestedCall;  // null for a parameter run
} TERunEntry_t;

// Per start: the profile inputs of the timeline entry (owned by the entry).
typedef struct {
  int nrOfPowerProfileValues;
  DRProfileValue_t** powerProfileValues;
  int nrOfDataRateProfileValues;
  DRProfileValue_t** dataRateProfileValues;
  int nrOfModulePowerProfiles;
  IRModuleProfile_t** modulePowerProfiles;
  int nrOfModuleDataRateProfiles;
  IRModuleProfile_t** moduleDataRateProfiles;
  int nrOfFlowProfiles;
  IRFlowProfile_t** flowProfiles;
  int nrOfPIDProfiles;
  IRPIDProfile_t** pidProfiles;
  int nrOfObservationIds;
  char** observationIds;
} TEProfileInputs_t;

// The resolved-event reference of the timeline entry that started an action.
typedef struct {
  YRKBool_t hasResolvedEvent;
  char resolvedEvent[TE_LABEL_SIZE];
  int eventCountKind;
  int eventCount;
  YRKBool_t hasEventInstance;
  int eventInstance;
  YRKBool_t hasEventDelta;
  double eventDelta;
} TEResolvedEvent_t;

// A value of the resource computation that overrides the description's.
typedef struct {
  YRKBool_t overridden;
  double value;
} TEOverride_t;

// A data volume of one start towards a data-flow definition of an experiment,
// or through a PID.
typedef struct {
  int experiment;
  int flowDefIndex;
  int pid;
  double volume;  // bytes
} TEFlowVolume_t;

typedef struct {
  char experimentName[TE_LABEL_SIZE];
  int experimentIndex;
  int subSystemIndex;
  char actionName[TE_LABEL_SIZE];
  DRAction_s* definition;
  // Routing (state initialisation, data-flow side).
  TESourceFlow_t sourceFlow;
  TESourceFlow_t nominalFlow;
  int nominalPID;
  TEDefaultFlow_t defaultUpload;
  TEDefaultFlow_t defaultDownload;
  int nrOfDataRateValues;
  TEFlowValue_t** dataRateValues;
  int nrOfDataVolumeValues;
  TEFlowValue_t** dataVolumeValues;
  YRKBool_t resourceRelevant;
  // Parameters.
  int nrOfParameters;
  TEParameter_t** parameters;
  int nrOfInternalVariables;
  TEParamValue_t** internalVariables;
  int nrOfComputedParameters;
  TEComputedParam_t** computedParameters;
  TEProfileInputs_t profiles;
  YRKBool_t observationsRecorded;
  double startTime;
  // How much later than its planned time this start took effect: a time off
  // the grid of steps takes effect at the first step at or after it. Every
  // time of the run counts from the planned start, never from the step that
  // the grid put it at: its end, its calls, its repetitions and its profiles.
  double startLag;
  // The plan, relative to the reference date: this run's planned start (a
  // timeline line's time, a call's time in its caller's run list, a
  // repetition's due time), the latest planned end of the calls of this run
  // that have ended, the planned end of the last run that ended, and, for a
  // run without run list, its planned end (its planned start plus its
  // duration, at least its minimum duration).
  double plannedStart;
  double previousPlannedStart;
  double plannedCallsEnd;
  double plannedRunEnd;
  double plannedEnd;
  int nrOfStartUpdates;
  TEActionUpdate_t** startUpdates;
  int nrOfReadyUpdates;
  TEActionUpdate_t** readyUpdates;
  TEActionType_t actionType;
  int parentIndex;
  TEActionSource_t source;
  int state;
  YRKBool_t hasRunList;
  double remainingDuration;  // plannedEnd minus the current time
  YRKBool_t hasResourceValues;
  int resourceDefined[3];  // DOWNLINK_RATE, ACQUISITION_RATE, SSMM_DUMP_RATE of the configuration
  YRKBool_t resourceFlag;
  YRKBool_t activeThisStep;
  int nrOfParamRuns;
  TEParamRun_t* paramRuns;
  int nrOfParamRunsQueued;
  int nrOfRunEntries;
  TERunEntry_t* runList;
  int nrOfRunActionsQueued;
  YRKBool_t checkingNested;
  YRKBool_t updatingNested;
  int level;
  int callLevel;
  double duration;
  double minimumDuration;
  double compression;
  double powerIncrease[3];
  double dataRateIncrease[3];
  double dataVolume[3];
  YRKBool_t repeatDefined;
  int repeatCount;
  int repeatsLeft;
  double separation;
  // The planned start of the next repetition: the planned start of the run
  // before plus the separation, or for a SEQUENTIAL action its planned end
  // plus the separation; and the time left until it.
  double repeatDue;
  double timeToNextRepeat;
  int startTimeParamIndex;  // -2 none
  double startDelay;
  int nrOfNestedCalls;
  TENestedCall_t** nestedCalls;
  int nrOfConstraints;
  int* constraintIds;
  TEResolvedEvent_t event;
  double firstStartTime;
  YRKBool_t powerProfileActive;
  YRKBool_t dataRateProfileActive;
  IRActionDef_t* profileEntry;
  double previousStartTime;
  TETrackedValue_t rates[3];  // configured rate resources: downlink, acquisition, dump
  TEOverride_t powerOverride;
  TEOverride_t dataRateOverride;
  TEOverride_t volumeOverride;
  TEOverride_t durationOverride;
  // Per start: rates a plugin imposes on data-flow definitions of the
  // experiment (they replace the action's own values towards them).
  int nrOfRunTimeFlowOverrides;
  TERunTimeFlowOverride_t** runTimeFlowOverride;
  // Per start: the data-flow side's volumes by flow definition and by PID.
  int nrOfStartFlowVolumes;
  TEFlowVolume_t** startFlowVolumes;
  int nrOfStartPIDVolumes;
  TEFlowVolume_t** startPIDVolumes;
  char stateParamName[TE_LABEL_SIZE];
  char stateModuleName[TE_LABEL_SIZE];
  int stateSaveKind;
  // A module-state repeat action restarted without a planned length (or too
  // deep within one step) is checked only at the next step: one run per step.
  YRKBool_t restartDeferred;
  // The step window of this action's last check. A time left below it was
  // due at that check; one below only the wider window of a later step (the
  // first step's is 1e-6 s, the others' 0.1 % of the step) falls due now.
  double checkedWindow;
  // The timeline line of this start (a nested action's is its parent's): the
  // place of the modes its updates set.
  TETimelinePlace_t place;
} TEAction_t;

typedef struct {
  char experimentName[TE_LABEL_SIZE];
  int experimentIndex;
  char parameterName[TE_LABEL_SIZE];
  DRParameter_s* definition;
  DRParamValue_t value;
} TEStateParam_t;

typedef struct {
  char experimentName[TE_LABEL_SIZE];
  YRKBool_t isExperiment;
  char subSystemName[TE_LABEL_SIZE];
  YRKBool_t exclusive;
  int nrOfExclusiveLinks;
  int* exclusiveLinks;
} TESubSystem_t;

typedef struct {
  char experimentName[TE_LABEL_SIZE];
  char actionName[TE_LABEL_SIZE];
  char modeName[TE_LABEL_SIZE];
  int nrOfParameters;
  TEParamValue_t* parameterValues;
  DRParameter_s** parameterDefinitions;
  TEActionType_t actionType;
  TEActionSource_t source;
  int state;
  int callLevel;
  YRKBool_t isBackground;
  TEResolvedEvent_t event;
} TEActionChange_t;

typedef struct {
  char experimentName[TE_LABEL_SIZE];
  char parameterName[TE_LABEL_SIZE];
  DRParamValue_t value;
} TEStateParamChange_t;

typedef struct {
  char experimentName[TE_LABEL_SIZE];
  char channelName[TE_LABEL_SIZE];
  char actionName[TE_LABEL_SIZE];
  YRKBool_t enableDefined;
  int enable;
  YRKBool_t priorityDefined;
  int priority;
  YRKBool_t storeDefined;
  char storeName[TE_LABEL_SIZE];
  YRKBool_t entryUpdateDefined;
  int entryUpdate;
  YRKBool_t storePriorityDefined;
  int storePriority;
  YRKBool_t volumeDefined;
  double volume;  // bytes
} TEVirtualChannelCommand_t;
