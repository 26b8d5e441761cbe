#pragma once

// The records of an experiment description. They live in the description
// reader's tables from the start of a load to DescriptionReaderCleanup; every
// other module reads them through the accessors of DescriptionReader.h and
// never frees them.
//
// Conventions: labels are 40-character fields (39 significant characters),
// descriptions 100. A list is a count `nrOfXxx` and an array of pointers `xxx`
// to separately allocated records (or 40-character labels); arrays grow 16
// entries at a time. Optional texts without a fixed field are 40-character
// labels behind a pointer. Enumerated fields hold the codes of DREnumerations.h.

#define DR_LABEL_SIZE 40
#define DR_DESCRIPTION_SIZE 100
// "in file NAME at line N": where a record was read (the line of its label),
// for the findings of the consistency check, which run after the files are
// closed.
#define DR_POSITION_SIZE 320

// Experiment, module and action dataflow kinds (group "flow type"). A target
// experiment that received data without a dataflow of its own becomes a mass
// memory during the consistency check.
enum {
  DR_DATAFLOW_NONE = 0,
  DR_DATAFLOW_TO = 1,
  DR_DATAFLOW_FROM = 2,
  DR_DATAFLOW_TO_DS = 3,
  DR_DATAFLOW_FROM_DS = 4,
  DR_DATAFLOW_FROM_FTS = 5,
  DR_DATAFLOW_MASS_MEMORY = 6,
  DR_DATAFLOW_COMPRESS = 7,
  DR_DATAFLOW_RESET = 8,
  DR_DATAFLOW_COMPRESS_DS = 9,
  DR_DATAFLOW_RESET_DS = 10,
  DR_DATAFLOW_TO_FLOW = 11
};

// Raw and engineering types of parameters, and the classification of checked values.
enum {
  DR_RAW_NONE = 0,
  DR_RAW_BOOL = 1,
  DR_RAW_ENUM = 2,
  DR_RAW_UINT = 3,
  DR_RAW_INT = 4,
  DR_RAW_REAL = 5,
  DR_RAW_OCTET = 6,
  DR_RAW_STRING = 7,
  DR_RAW_DATE = 8,
  DR_RAW_TIME = 9
};
enum { DR_ENG_NONE = 0, DR_ENG_UINT = 1, DR_ENG_INT = 2, DR_ENG_REAL = 3, DR_ENG_TEXT = 4 };
enum {
  DR_VALUE_UNCHECKED = 0,
  DR_VALUE_BOOL = 1,
  DR_VALUE_ENUM = 2,
  DR_VALUE_UINT = 3,
  DR_VALUE_INT = 4,
  DR_VALUE_REAL = 5,
  DR_VALUE_OCTET = 6,
  DR_VALUE_STRING = 7,
  DR_VALUE_TEXT = 8,
  DR_VALUE_DATE = 9,
  DR_VALUE_TIME = 10,
  DR_VALUE_PARAMETER = 11
};
enum { DR_RADIX_UNKNOWN = 0, DR_RADIX_NONE = 1, DR_RADIX_DECIMAL = 2, DR_RADIX_OCTAL = 3, DR_RADIX_HEX = 4 };
enum { DR_CALIB_NONE = 0, DR_CALIB_RAW = 1, DR_CALIB_ENG = 2 };

enum {
  DR_ACTION_BLOCK = 1,
  DR_ACTION_SEQUENCE = 2,
  DR_ACTION_COMMAND = 3,
  DR_ACTION_OBCP = 4,
  DR_ACTION_INTERNAL = 5,
  DR_ACTION_BACKGROUND = 6,
  DR_ACTION_MODELLING = 7,
  DR_ACTION_MODELLING_BLOCKING = 8
};
enum { DR_RUN_SEQUENTIAL = 0, DR_RUN_PARALLEL = 1, DR_RUN_RELATIVE = 2, DR_RUN_ABSOLUTE = 3 };
enum { DR_UPDATE_MODE = 0, DR_UPDATE_MS = 1, DR_UPDATE_MP = 2, DR_UPDATE_MSP = 3, DR_UPDATE_SP = 4, DR_UPDATE_PID = 5 };
enum {
  DR_FLOW_VALUE_TO_LOCAL = 1,
  DR_FLOW_VALUE_LOCAL_TO_FLOW = 2,
  DR_FLOW_VALUE_LOCAL_TO_PID = 3,
  DR_FLOW_VALUE_TO_FLOW = 4,
  DR_FLOW_VALUE_TO_PID = 5,
  DR_FLOW_VALUE_DEFAULT = 6,
  DR_FLOW_VALUE_AUXILIARY = 7
};
enum {
  DR_FLOW_DEF_TO_LOCAL = 1,
  DR_FLOW_DEF_LOCAL_TO_DS = 2,
  DR_FLOW_DEF_LOCAL_TO_EXP_DS = 3,
  DR_FLOW_DEF_LOCAL_TO_PID = 4,
  DR_FLOW_DEF_LOCAL_TO_EXP_PID = 5,
  DR_FLOW_DEF_TO_DS = 6,
  DR_FLOW_DEF_TO_EXP_DS = 7,
  DR_FLOW_DEF_TO_PID = 8,
  DR_FLOW_DEF_TO_EXP_PID = 9
};
enum { DR_STORE_OWN = 0, DR_STORE_NAMED = 1, DR_STORE_SHARED = 2, DR_STORE_HK = 3 };
enum { DR_FOV_WIDTH_ONLY = 0, DR_FOV_RECTANGULAR = 1, DR_FOV_SQUARE = 2, DR_FOV_CIRCULAR = 3, DR_FOV_DYNAMIC = 4 };
enum { DR_EDGE_NONE = 0, DR_EDGE_CONST = 1, DR_EDGE_SP = 2 };
enum { DR_EDGE_LEFT = 0, DR_EDGE_RIGHT = 1, DR_EDGE_BOTTOM = 2, DR_EDGE_TOP = 3 };
enum { DR_FOV_ANGLE_NONE = 0, DR_FOV_ANGLE_CONST = 1, DR_FOV_ANGLE_SP = 2, DR_FOV_ANGLE_MS = 3 };
enum { DR_FOV_STATE_MODE = 0, DR_FOV_STATE_MS = 1, DR_FOV_STATE_ACTION = 2 };
enum {
  DR_CONDITION_EVENT = 0,
  DR_CONDITION_EVENT_DT = 1,
  DR_CONDITION_MOMENTARY = 2,
  DR_CONDITION_MODE = 3,
  DR_CONDITION_MS = 4,
  DR_CONDITION_ACTION = 5,
  DR_CONDITION_POINTING = 6,
  DR_CONDITION_SLEW = 7,
  DR_CONDITION_SUN_GEO_ALWAYS = 8,
  DR_CONDITION_SUN_GEO_ACTIVE = 9,
  DR_CONDITION_SUN_GEO_IMAGING = 10,
  DR_CONDITION_SUN_STRAY_ALWAYS = 11,
  DR_CONDITION_SUN_STRAY_ACTIVE = 12,
  DR_CONDITION_SUN_STRAY_IMAGING = 13,
  DR_CONDITION_SUN_AREA = 14
};
enum {
  DR_RELATION_IS = 0,
  DR_RELATION_NOT = 1,
  DR_RELATION_IN = 2,
  DR_RELATION_NOT_IN = 3,
  DR_RELATION_ON = 4,
  DR_RELATION_NOT_ON = 5
};
enum {
  DR_RESOURCE_TYPE_NONE = 0,
  DR_RESOURCE_TYPE_POWER = 1,
  DR_RESOURCE_TYPE_MEMORY = 2,
  DR_RESOURCE_TYPE_ACCUMULATED = 3,
  DR_RESOURCE_TYPE_UPLOAD_DR = 4,
  DR_RESOURCE_TYPE_DOWNLOAD_DR = 5,
  DR_RESOURCE_TYPE_DS_MEMORY = 6,
  DR_RESOURCE_TYPE_DS_ACCUMULATED = 7
};

// A value as written in the file. The consistency check classifies it
// (valueType, radix and the matching number) and may attach a unit.
typedef struct DRParamValue_s {
  char text[DR_LABEL_SIZE];  // long strings: first 36 characters up to a line break, then "..."
  int isString;
  int valueType;
  int radix;
  int calibType;
  int hasUnit;
  char unit[DR_LABEL_SIZE];
  int fixed;
  int hasLongText;
  char* longText;
  // Filled by the consistency check.
  unsigned uintValue;
  int intValue;
  double realValue;
  double unitFactor;  // conversion of an assigned parameter's unit (1 when none)
  int refResolved;    // cache of the action hierarchy check: the value names
  int refIsCallerPar;  // a parameter of the calling action
  struct DRParameter_s* refParameter;
  // A second label that goes with the text: the module of a module state saved
  // into a state parameter by the timeline executor (empty for a mode).
  int hasSecondLabel;
  char secondLabel[DR_LABEL_SIZE];
} DRParamValue_t;

// A parameter assignment of a call or an action's parameter list.
typedef struct {
  char label[DR_LABEL_SIZE];
  int hasValue;
  DRParamValue_t* value;
  int fixed;  // FIXED without a value
  struct DRParameter_s* parameter;  // cached by DRGetParameterAC
  int rangeMark;                    // CONDITION terms: 0 none, 1 RANGE_START, 2 RANGE_END
  int negated;                      // CONDITION terms: preceded by NOT
  // Usage of the parameter in its action, cached by the hierarchy check.
  int usageCached;
  int cachedComputed;
  int cachedUsed;
  int cachedOperand;
  int cachedPassedDown;
  // A fixed-column POR request ties a date parameter to an event ("E"
  // record): the value is then an offset from that event's occurrence.
  int hasEventRef;
  char eventLabel[DR_LABEL_SIZE];
  int eventCount;
  double eventDelta;
} DRParameterCall_t;

// A call of an action.
typedef struct {
  char label[DR_LABEL_SIZE];
  int hasTime;  // "Run_actions" delay written before the call
  double time;
  int nrOfParameters;
  DRParameterCall_t** parameter;  // exactly nrOfParameters entries
  struct DRAction_s* action;      // cached by DRGetActionAC
  int hasPlaceholder;             // set by the input reader for next-generation placeholders
  // Where a call of a "Run_actions" list was read ("in file NAME at line N",
  // owned); null for other calls. A finding on the call names its own line.
  char* position;
} DRActionCall_t;

// One data-rate, data-volume or parameter-driven rate entry.
typedef struct {
  int flowType;  // DR_FLOW_VALUE_*, 0 after a refused flow suffix
  char* targetFlow;
  int targetPID;
  int isRate;
  double rate[3];
  int isParameter;
  char parameter[DR_LABEL_SIZE];
} DRFlowValue_t;

typedef struct {
  double timeOffset;
  double value;
} DRProfileValue_t;

// A state update of an action or a parameter value.
typedef struct {
  int updateType;  // DR_UPDATE_*
  char mode[DR_LABEL_SIZE];
  char module[DR_LABEL_SIZE];
  char moduleState[DR_LABEL_SIZE];
  char parameter[DR_LABEL_SIZE];
  char valueLabel[DR_LABEL_SIZE];
  int pid;
  int pidState;
  int hasCondition;
  DRActionCall_t* condition;  // the CONDITION terms are its parameter calls
  int hasValue;
  DRParamValue_t value;
  double unitFactor;  // from the value parameter's unit to the state parameter's
  char position[DR_POSITION_SIZE];
} DRUpdateChange_t;

typedef struct {
  char result[DR_LABEL_SIZE];
  int resultIsOperator;  // the entry continues the computation of the one before
  int resultOperator;
  int operatorCode;  // group "operator"
  char operand1[DR_LABEL_SIZE];
  int operand1IsReal;
  double operand1Value;
  char operand2[DR_LABEL_SIZE];
  int operand2IsReal;
  double operand2Value;
} DRComputedParam_t;

typedef struct DRDataBus_s {
  char label[DR_LABEL_SIZE];
  char description[DR_DESCRIPTION_SIZE];
  char position[DR_POSITION_SIZE];
  double rateWarning;  // bits/sec
  double rateLimit;
  int index;
} DRDataBus_t;

typedef struct {
  char label[DR_LABEL_SIZE];
  int priority;
  int nrOfDataStores;
  int nrOfFileStores;
  char** storeLabel;  // data stores or file stores: a channel holds one kind only
  int* storePriority;
  double* fileStoreSize;  // bytes
} DRVirtualChannel_t;

typedef struct {
  char label[DR_LABEL_SIZE];
  int kind;  // DR_STORE_*
  char kindLabel[DR_LABEL_SIZE];
  int selective;
  double memorySize;  // Mbytes
  double packetSize;  // bytes; -1 activates the file layer
  int priority;
  int hasId;
  int id;
  int cyclic;
  int fileTransfer;
  char position[DR_POSITION_SIZE];
} DRDataStore_t;

typedef struct {
  char label[DR_LABEL_SIZE];
  int type;  // DR_FLOW_DEF_*, 0 when refused
  char* targetExperiment;
  char* targetStore;
  int targetPID;
  int hasDataBus;
  char* dataBus;
} DRDataFlowDef_t;

typedef struct {
  int pid;
  int enable;
  int dataStoreId;  // 999 when a negative identifier was written
} DRPID_t;

typedef struct {
  int dataStoreId;
  int enable;
  double dataVolume;  // Mbytes
} DRFTS_t;

typedef struct {
  int stateType;  // DR_FOV_STATE_*
  char mode[DR_LABEL_SIZE];
  char module[DR_LABEL_SIZE];
  char moduleState[DR_LABEL_SIZE];
  char action[DR_LABEL_SIZE];
} DRFOVState_t;

typedef struct {
  int edgeType;  // DR_EDGE_*
  double value;
  char unit[DR_LABEL_SIZE];  // "pixels", "degrees" or empty
  char parameter[DR_LABEL_SIZE];
  double position;  // degrees, computed by the consistency check
} DRFOVEdge_t;

typedef struct {
  int angleType;  // DR_FOV_ANGLE_*
  double value;   // degrees
  char sourceLabel[DR_LABEL_SIZE];
  char stateLabel[DR_LABEL_SIZE];
} DRFOVAngle_t;

typedef struct {
  char label[DR_LABEL_SIZE];
  char description[DR_DESCRIPTION_SIZE];
  char position[DR_POSITION_SIZE];
  double lookAt[3];
  double upVector[3];
  int fovType;
  char algorithm[DR_LABEL_SIZE];
  double algorithmParameter[2];
  double geometricAngle[3];  // degrees; the third is the circular copy of the first
  int pixelWidth;
  int pixelHeight;
  DRFOVEdge_t subView[4];  // left, right, bottom, top
  double straylightAngle[3];
  double straylightDuration;
  int nrOfActive;
  DRFOVState_t** active;
  int imageTiming;
  int nrOfImaging;
  DRFOVState_t** imaging;
  DRFOVAngle_t pitch;
  DRFOVAngle_t yaw;
  DRFOVAngle_t roll;
  int index;
} DRFOV_t;

typedef struct {
  char label[DR_LABEL_SIZE];
  char description[DR_DESCRIPTION_SIZE];
  double orientation[3];
  double lightingAngle;
  double lightingDuration;
  int index;
} DRArea_t;

typedef struct DRModuleState_s {
  char label[DR_LABEL_SIZE];
  char description[DR_DESCRIPTION_SIZE];
  char position[DR_POSITION_SIZE];
  int pid;
  int auxPid;
  double power[3];  // Watts
  char powerParameter[DR_LABEL_SIZE];
  int nrOfDataRates;
  DRFlowValue_t** dataRate;
  int nrOfConstraints;
  char** constraint;
  int hasRepeatAction;
  DRActionCall_t* repeatAction;
  double pitch;
  double yaw;
  double roll;
  int index;
  // Written by the plugin interface: the identifiers of the triggers that
  // plugins registered on this record (0 none).
  unsigned entryTrigger;
  unsigned exitTrigger;
  unsigned transitionTrigger;
  char transitionTarget[DR_LABEL_SIZE];  // the state whose entry fires the transition trigger
  unsigned cyclicTrigger;
} DRModuleState_t;

typedef struct DRModule_s {
  char label[DR_LABEL_SIZE];
  char description[DR_DESCRIPTION_SIZE];
  char position[DR_POSITION_SIZE];
  int level;
  int moduleSpare;  // 1 until the module hierarchy check finds a parent module
  int dataflowType;
  char* dataflowTarget;
  char* dataflowStore;
  char* dataflowTargetFlow;
  char* paramDataflow;
  int hasDataBus;
  char* dataBus;
  int dataflowSpare;  // set when its TO dataflow ends in the mass memory's default store
  int pid;
  int auxPid;
  int nrOfSubModules;
  char** subModule;
  int nrOfModuleStates;
  DRModuleState_t** moduleState;
  int index;
} DRModule_t;

typedef struct {
  char module[DR_LABEL_SIZE];
  char moduleState[DR_LABEL_SIZE];
  int condition;  // first entry of a CONDITION group
  int negated;
  char position[DR_POSITION_SIZE];  // where the pair's state was read
} DRModeModuleState_t;

typedef struct {
  int pid;
  int enable;
} DRPIDFlag_t;

typedef struct DRMode_s {
  char label[DR_LABEL_SIZE];
  char description[DR_DESCRIPTION_SIZE];
  char position[DR_POSITION_SIZE];
  int modeClass;
  int nrOfModuleStates;
  DRModeModuleState_t** moduleState;
  int internalClock;
  int nrOfPIDFlags;
  DRPIDFlag_t** pidFlag;
  double nominalPower;
  char powerParameter[DR_LABEL_SIZE];
  int nrOfNominalDataRates;
  DRFlowValue_t** nominalDataRate;
  double equivalentPower[3];
  int nrOfEquivalentDataRates;
  DRFlowValue_t** equivalentDataRate;
  int nrOfTransitions;
  char** transition;
  int nrOfModeActions;
  char** modeAction;
  int nrOfConstraints;
  char** constraint;
  int index;
  // Run-time values of the timeline executor, which clears them at every mode
  // change and frees the overrides at its clean-up.
  int runTimePowerSet;
  double runTimePower;
  int runTimeDataRateSet;
  double runTimeDataRate;
  int nrOfRunTimeFlowOverrides;
  struct TERunTimeFlowOverride_s** runTimeFlowOverride;
  // Written by the plugin interface: the identifiers of the triggers that
  // plugins registered on this record (0 none).
  unsigned entryTrigger;
  unsigned exitTrigger;
  unsigned transitionTrigger;
  char transitionTarget[DR_LABEL_SIZE];  // the mode whose entry fires the transition trigger
  unsigned cyclicTrigger;
} DRMode_t;

typedef struct {
  int value;
  int negative;
  int radix;  // DR_RADIX_DECIMAL, _OCTAL or _HEX
  char text[DR_LABEL_SIZE];
} DRValueAlias_t;

typedef struct {
  int hasRawValue;
  int rawValue;
  int negative;
  int radix;
  int hasText;
  char* text;
  int valueSpare;  // 1 when the text came from a "Value_alias"
  int hasUpdateAtStart;
  DRUpdateChange_t* updateAtStart;
  int hasUpdateWhenReady;
  DRUpdateChange_t* updateWhenReady;
  int hasRunAction;
  DRActionCall_t* runAction;
} DRParVal_t;

typedef struct {
  DRParamValue_t* minimum;
  DRParamValue_t* maximum;
} DRLimit_t;

typedef struct DRParameter_s {
  char label[DR_LABEL_SIZE];
  char description[DR_DESCRIPTION_SIZE];
  char position[DR_POSITION_SIZE];
  char alias[DR_LABEL_SIZE];
  int stateParameter;
  int hasAction;
  char action[DR_LABEL_SIZE];
  int rawType;
  int engType;
  int hasDefault;
  DRParamValue_t* defaultValue;
  int hasUnit;
  char* unit;
  int nrOfRawLimits;
  DRLimit_t* rawLimit;
  int nrOfEngLimits;
  DRLimit_t* engLimit;
  int resource;
  int nrOfValueAliases;
  DRValueAlias_t** valueAlias;
  int nrOfParamValues;
  DRParVal_t** paramValue;
  int index;
  // Written by the consistency check.
  int globalParam;
  int commandParam;
  int allowRawUnit;  // the parameter belongs to no SEQUENCE, COMMAND or OBCP action
  int dataflowStateParam;
} DRParameter_s;
typedef DRParameter_s DRParameter_t;

typedef struct DRAction_s {
  char label[DR_LABEL_SIZE];
  char description[DR_DESCRIPTION_SIZE];
  char position[DR_POSITION_SIZE];
  char alias[DR_LABEL_SIZE];
  int level;
  int actionType;
  int hasSubsystem;
  char* subsystem;
  int nrOfParameters;
  DRParameterCall_t** parameter;
  int nrOfVariables;
  DRParameterCall_t** variable;
  int nrOfComputedParams;
  DRComputedParam_t** computedParam;
  double duration;
  double minimumDuration;
  double compression;
  double separation;
  int dataflowType;
  char* dataflowTarget;
  char* dataflowStore;
  char* dataflowTargetFlow;
  int hasDataBus;
  char* dataBus;
  int dataflowSpare;  // set when its TO dataflow ends in the mass memory's default store
  int pid;
  double powerIncrease[3];
  int nrOfDataRateIncreases;
  DRFlowValue_t** dataRateIncrease;
  int nrOfDataVolumes;
  DRFlowValue_t** dataVolume;
  int nrOfPowerProfileValues;
  DRProfileValue_t** powerProfile;
  int nrOfDataRateProfileValues;
  DRProfileValue_t** dataRateProfile;
  int writeToZRecord;
  int powerCheck;
  int dataRateCheck;
  int nrOfObsIds;
  char** obsId;
  int nrOfUpdatesAtStart;
  DRUpdateChange_t** updateAtStart;
  int nrOfUpdatesWhenReady;
  DRUpdateChange_t** updateWhenReady;
  int nrOfConstraints;
  char** constraint;
  int runType;
  int hasRunStartTime;
  char* runStartTime;
  int nrOfRunActions;
  DRActionCall_t** runAction;
  int index;
  char stateLabel[DR_LABEL_SIZE];
  char stateSecondLabel[DR_LABEL_SIZE];
  int stateOperation;  // 1 save at start, 2 save when ready, 3 load at start, 4 load when ready
  int globalAction;    // written by the consistency check
  // Written by the plugin interface: the identifiers of the triggers that
  // plugins registered on this record (0 none).
  unsigned startTrigger;
  unsigned endTrigger;
  unsigned deactivationTrigger;
} DRAction_s;
typedef DRAction_s DRAction_t;

typedef struct {
  int conditionType;
  int relation;
  char event[DR_LABEL_SIZE];
  char secondEvent[DR_LABEL_SIZE];
  double deltaTime;
  char mode[DR_LABEL_SIZE];
  char module[DR_LABEL_SIZE];
  char moduleState[DR_LABEL_SIZE];
  char action[DR_LABEL_SIZE];
  char pointing[DR_LABEL_SIZE];
  char fov[DR_LABEL_SIZE];
  char area[DR_LABEL_SIZE];
} DRCondition_t;

typedef struct {
  int hasRelation;
  int relation;
  int operatorCode;  // group "expression": AND 0, OR 1
  char left[DR_LABEL_SIZE];
  char right[DR_LABEL_SIZE];
} DRExpression_t;

typedef struct {
  char label[DR_LABEL_SIZE];
  char description[DR_DESCRIPTION_SIZE];
  char position[DR_POSITION_SIZE];
  int constraintType;
  int severity;
  int hasGroup;
  char* group;
  int nrOfConditions;
  DRCondition_t** condition;
  int hasConditionExperiment;
  char* conditionExperiment;
  int hasExpression;
  DRExpression_t* expression;
  int resourceType;
  int resourceRelation;
  DRParamValue_t* resourceValue;
  int hasMassMemory;
  char* massMemory;
  int hasDataStore;
  char* dataStore;
  int hasParameterConstraint;
  char* constraintParameter;
  int relation;
  DRParamValue_t* constraintValue;
  int index;
  // Written by the plugin interface: the identifiers of the triggers that
  // plugins registered on this record (0 none).
  unsigned startTrigger;
  unsigned endTrigger;
  unsigned deactivationTrigger;
} DRConstraint_t;

// The first three fields are read by the configuration reader in this order.
typedef struct DRExperiment_s {
  char label[DR_LABEL_SIZE];
  int dataflow;        // "Dataflow" kind (DR_DATAFLOW_*), 0 when not given
  double localMemory;  // "Local_memory", Mbytes; a mass memory adds its stores here
  char description[DR_DESCRIPTION_SIZE];
  char position[DR_POSITION_SIZE];
  int hasLibrary;
  char library[DR_LABEL_SIZE];
  char* dataflowTarget;
  char* dataflowStore;
  char* dataflowTargetFlow;
  char* paramDataflow;
  int hasDataBus;
  char* dataBus;
  int dataflowSpare;  // set when its TO dataflow ends in the mass memory's default store
  int dataflowPID;
  int dataflowAuxPID;
  double dataVolumeDataRate;  // bits/sec
  int hasHkDataVolume;
  double hkDataVolume;  // Mbytes
  char hkDataStore[DR_LABEL_SIZE];
  char hkSecondStore[DR_LABEL_SIZE];
  double tmFrameOverhead;  // bits/sec
  double powerFactor;
  char powerFactorParameter[DR_LABEL_SIZE];
  int powerFactorSpare;
  double dataRateFactor;
  char dataRateFactorParameter[DR_LABEL_SIZE];
  int dataRateFactorSpare;
  int nrOfVirtualChannels;
  DRVirtualChannel_t** virtualChannel;
  int powerProfileCheck;
  int dataRateProfileCheck;
  int nrOfExclusiveSubsystems;
  char** exclusiveSubsystem;
  int nrOfDataStores;
  DRDataStore_t** dataStore;
  int nrOfDataflowDefs;
  DRDataFlowDef_t** dataflowDef;
  int nrOfPIDs;
  DRPID_t** pid;
  int nrOfFTSs;
  DRFTS_t** fts;
  int nrOfGlobalActions;
  char** globalAction;
  int nrOfGlobalConstraints;
  char** globalConstraint;
  int nrOfVSTPStartActions;
  char** vstpStartAction;
  int nrOfVSTPEndActions;
  char** vstpEndAction;
  int nrOfOutputEvents;
  char** outputEvent;
  int nrOfFOVs;
  DRFOV_t** fov;
  int nrOfAreas;
  DRArea_t** area;
  int nrOfModules;
  DRModule_t** module;
  int moduleStatesStyle;  // 0 open, 1 plain module-state sets, 2 CONDITION groups
  int nrOfModes;
  DRMode_t** mode;
  int nrOfParameters;
  DRParameter_s** parameter;
  int nrOfActions;
  DRAction_s** action;
  int nrOfConstraints;
  DRConstraint_t** constraint;
  int index;
} DRExperiment_t;

// Per experiment: its aliased parameters and actions, sorted by alias. The
// arrays point into the experiment's own lists.
typedef struct {
  char label[DR_LABEL_SIZE];
  int nrOfParameters;
  DRParameter_s** parameter;
  int nrOfActions;
  DRAction_s** action;
} DRAliasExp_t;

typedef struct {
  int defined;
  char label[DR_LABEL_SIZE];
  int hasDescription;
  char description[DR_DESCRIPTION_SIZE];
} DRMDBVersion_t;

typedef struct {
  char experiment[DR_LABEL_SIZE];
  char version[DR_DESCRIPTION_SIZE];
} DRExpMDBVersion_t;

typedef struct {
  char fileName[640];
  int fileLevel;  // include depth, 1 for the top file
  int hasVersion;
  char version[DR_LABEL_SIZE];
} DRLoadedFile_t;
