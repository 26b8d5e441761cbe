#pragma once

#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEFlowRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TETimelinePlace.h"

// The run-time records of the timeline executor, created from the experiment
// descriptions at initialisation and freed at clean-up. A record that stands
// for a description item begins with its 40-character label. Other records
// refer to experiments, modules, stores, buses and PIDs by index; records never
// move during a run.

struct EHStateItem_s;

// --- Data stores and their files -------------------------------------------

typedef struct TEFile_s {
  char name[TE_LABEL_SIZE];
  double size;            // bytes
  double downlinkedSize;  // bytes
  YRKBool_t selected;  // chosen for downlink by the packet-size update
  double openTime;  // relative seconds; 0 means not yet
  double closeTime;
  double downlinkStartTime;
  double downlinkEndTime;
  double deletionTime;
  struct TEFile_s* next;
} TEFile_t;

typedef struct TEFileNode_s {
  TEFile_t* file;
  struct TEFileNode_s* next;
} TEFileNode_t;

typedef struct TEPacketSizeNode_s {
  double size;  // bytes
  struct TEPacketSizeNode_s* next;
} TEPacketSizeNode_t;

typedef struct {
  double time;    // relative seconds
  double volume;  // megabytes
  int period;     // latency period, -1 for selective stores
  YRKBool_t marker;
} TELatencyItem_t;

typedef struct {
  YRKBool_t started;
  YRKBool_t complete;
  double latency;
  double weight;
  double firstDumpTime;
  double markerLatency;
  YRKBool_t markerReached;
} TELatencyPeriod_t;

typedef struct {
  double start;  // absolute
  double end;    // absolute, 0 while open
  double lostVolume;
} TEOverflow_t;

typedef struct TEDataStore_s {
  DRDataStore_t* description;
  int priority;
  double packetSize;  // bytes; -1 none
  TEPacketSizeNode_t* packetSizeHead;
  TEPacketSizeNode_t* packetSizeTail;
  YRKBool_t filesLayer;
  TEFile_t* filesHead;
  TEFile_t* filesTail;
  TEFileNode_t* downloadHead;
  TEFileNode_t* downloadTail;
  int elapsedTimeParam;  // -1 unused
  int fileSizeParam;
  TEResources_t resources;  // rate in member 6, fill in 12, volume that left in 14
  double previousFill;
  double previousRate;
  YRKBool_t full;
  double lostVolume;
  int nrOfOverflows;
  YRKBool_t overflowOpen;
  TEOverflow_t* overflows;
  YRKBool_t selected;
  int ftsIndex;  // -1 none
  YRKBool_t lastItemFromStep;
  double lastItemRate;
  double fillAtStepStart;
  double fillAfterGeneration;
  double fillAfterDownlink;
  YRKBool_t latencyPending;
  YRKBool_t drained;
  int nrOfLatencyItems;
  TELatencyItem_t** latencyItems;
  int firstItem;
  int nrOfLatencyPeriods;
  TELatencyPeriod_t* latencyPeriods;
  double itemRemainder;
  double unmatchedDrain;
  double transferredIn;  // megabytes moved in by the step's transfers
  // The open file written since the last totals check and the bytes written
  // into it: what the check takes back from it when the store overflows.
  TEFile_t* intakeFile;
  double intakeBytes;
} TEDataStore_t;

// --- Experiment parts -------------------------------------------------------

typedef struct TEDataFlowDef_s {
  DRDataFlowDef_t* description;
  TEFlowData_t target;
  YRKBool_t local;
  TEFlowData_t localTarget;
  double volume;  // value accounting of the step
  double rate;
  int processingOrder[TE_NR_OF_SOURCES_IN_ORDER];
  int source;
  int values[2];
  TEStepProfile_t dataRateProfile;
  // Resource selection of the definition's data rate.
  TETrackedValue_t envelopeDataRate;
  TETrackedValue_t envelopeDataVolume;
  TETrackedValue_t modelling;
  TETrackedValue_t secondModelling;  // the share that goes to the second target
  TETrackedValue_t modellingSaved;   // the modelling value before the totals added the default flow
  YRKBool_t secondUsed;
  TESelection_t selection;
} TEDataFlowDef_t;

typedef struct {
  int dataStore;  // index of the store whose data-store ID is the FTS number
  int state;      // 1 enabled
  double volume;  // megabytes granted
  double initialVolume;
} TEFTS_t;

typedef struct {
  char label[TE_LABEL_SIZE];
  DRDataBus_t* description;
  double rate;  // bits per second
  double previousRate;
} TEDataBus_t;

// An edge of a field of view's sub-view.
typedef struct {
  DRFOVEdge_t* definition;
  YRKBool_t inPixels;  // the state parameter's unit is "pixels"
  int stateParamIndex;
  double unitFactor;  // to degrees
  double defaultEdge;
  double edge;
} TEFOVEdge_t;

typedef struct {
  double width;  // degrees
  int widthPixels;
  TEFOVEdge_t left;
  TEFOVEdge_t right;
  YRKBool_t hasVertical;
  double height;
  int heightPixels;
  TEFOVEdge_t bottom;
  TEFOVEdge_t top;
} TESubView_t;

// A reference of a field of view's active or imaging list.
typedef struct {
  int kind;  // DR_FOV_STATE_*
  DRMode_t* mode;
  int moduleIndex;
  DRModuleState_t* moduleState;
  int actionIndex;
  char label[TE_LABEL_SIZE];
  char secondLabel[TE_LABEL_SIZE];
} TEFOVRef_t;

typedef struct {
  int stateParamIndex;  // -2 none
  int moduleIndex;      // -2 none
  double value;         // degrees
} TEFOVAngle_t;

typedef struct {
  DRFOV_t* description;
  YRKBool_t hasSubView;
  TESubView_t* subView;
  int nrOfActiveRefs;
  TEFOVRef_t** activeRefs;
  YRKBool_t active;
  int nrOfImagingRefs;
  TEFOVRef_t** imagingRefs;
  YRKBool_t imaging;
  TEFOVAngle_t pitch;
  TEFOVAngle_t yaw;
  TEFOVAngle_t roll;
} TEFOV_t;

typedef struct {
  char label[TE_LABEL_SIZE];
  DRModule_t* description;
  TESourceFlow_t sourceFlow;
  int nominalPID;
  int auxiliaryPID;
  int statePID;
  int stateAuxPID;
  TESourceFlow_t nominalFlow;
  TESourceFlow_t auxiliaryFlow;
  TEDefaultFlow_t defaultUpload;
  TEDefaultFlow_t defaultDownload;
  int nrOfSubModules;
  int* subModules;
  YRKBool_t noModuleStates;
  int stateSetByMode;  // source of the last state change: 1 set by the mode
  char stateLabel[TE_LABEL_SIZE];
  DRModuleState_t* state;
  YRKBool_t stateHasRates;
  YRKBool_t stateDownlinkRate;
  YRKBool_t stateAcquisitionRate;
  YRKBool_t stateDumpRate;
  TETrackedValue_t stateRateValues[3];  // configured rate resources of the current state
  YRKBool_t contributes;
  int powerParamIndex;  // -2 none
  double powerParamFactor;
  int nrOfStateRates;
  TEFlowValue_t** stateRates;
  int nrOfStateConstraints;
  int* stateConstraints;
  int stateAction;  // the state's repeat action, -2 none
  // Run-time values set through the plugin interface, cleared on a state change.
  YRKBool_t runTimePowerSet;
  double runTimePower;
  YRKBool_t runTimeDataRateSet;
  double runTimeDataRate;
  int nrOfRunTimeFlowOverrides;
  TERunTimeFlowOverride_t** runTimeFlowOverride;
  int currentFlowDefIndex;  // selected by a dataflow state parameter, -1 none
  // Resource computation.
  TEResources_t resources;
  double power;
  double dataRate;
  int nrOfModuleProfiles;
  void** moduleProfiles;
  TEStepProfile_t powerProfile;
  TEStepProfile_t dataRateProfile;
  YRKBool_t profileDirection;
} TEModule_t;

typedef struct {
  int pid;
  int experiment;
  YRKBool_t enabled;
  int dataStoreId;
  TEFlowData_t flowData;
  double rate;
  double volume;
  int processingOrder[TE_NR_OF_SOURCES_IN_ORDER];
  int source;
  int values[2];
  TEStepProfile_t dataRateProfile;
  // Resource selection of the PID's data rate.
  TETrackedValue_t envelope;
  TETrackedValue_t modelling;
  TESelection_t selection;
} TEPID_t;

// Step change flags of an experiment, in the order the resource side reads them.
typedef struct {
  YRKBool_t modellingChanged;
  YRKBool_t totalsChanged;
  YRKBool_t pidTotalsChanged;
  YRKBool_t modeChanged;
  YRKBool_t actionsChanged;
  YRKBool_t resourcesChanged;  // the resources must be recomputed
} TEStepChanges_t;

// The housekeeping data of an experiment, generated between two events.
typedef struct {
  YRKBool_t enabled;
  struct EHStateItem_s* startItem;
  int startState;
  double startAccumulator;
  struct EHStateItem_s* endItem;
  int endState;
  double endAccumulator;
} TEHousekeeping_t;

// What the resource computation keeps per experiment between steps.
typedef struct {
  TETrackedValue_t envelopePower;
  TETrackedValue_t envelopeDataRate;
  TETrackedValue_t envelopeDataVolume;
  TETrackedValue_t expRates[3];   // configured rate resources of the experiment
  TETrackedValue_t modeRates[3];  // and of its mode
  TETrackedValue_t modellingPower;
  TETrackedValue_t modellingDataRate;
  int profileSources[2];  // two (source, source) pairs, 4 4 at creation
  int modellingSources[2];
  double previousMemory;
  double pendingHousekeeping;
  // Power and data-rate selection of the experiment, and the resources after
  // the modelling and after the totals, restored when only later stages rerun.
  TESelection_t power;
  TESelection_t dataRate;
  TEResources_t modellingSnapshot;
  TEResources_t totalsSnapshot;
} TEResourceWork_t;

typedef struct TEExperiment_s {
  char label[TE_LABEL_SIZE];
  DRExperiment_t* description;
  // Data flows.
  TESourceFlow_t sourceFlow;
  int nominalPID;  // -1 when absent
  int auxiliaryPID;
  TESourceFlow_t nominalFlow;
  TESourceFlow_t auxiliaryFlow;
  TEDefaultFlow_t defaultUpload;
  TEDefaultFlow_t defaultDownload;
  TEFlowData_t nominalFlowData;  // the resolved nominal flow
  int nominalFlowDefIndex;       // -1 when the nominal flow is explicit
  YRKBool_t defaultToHousekeeping;
  int workingValue;
  // Stores, flow definitions, flow maps, FTS.
  int nrOfDataStores;
  TEDataStore_t** dataStores;
  YRKBool_t dataStoreFlag;
  TEDataStore_t* currentDataStore;  // set by a DATA_STORE parameter
  int nrOfDataFlowDefs;
  TEDataFlowDef_t** dataFlowDefs;
  int nrOfFlowMaps;
  TEFlowMap_t** flowMaps;
  int nrOfFTSs;
  TEFTS_t** ftsRecords;
  YRKBool_t ftsRepeating;
  YRKBool_t ftsFlag;
  // Housekeeping data and data accounting.
  TEHousekeeping_t housekeeping;
  YRKBool_t dataAccounting;
  double dataAccumulator;
  double downlinkRate;
  YRKBool_t hasVirtualChannels;
  // Packet and FTS downlink state of a mass memory.
  YRKBool_t packetActive;
  int packetStore;
  int packetPriority;
  double packetRemaining;
  int* lastServed;  // one store index per priority 0 to 98
  YRKBool_t ftsActive;
  int ftsCurrent;
  double ftsMoved;
  YRKBool_t ftsHasLast;
  int ftsLast;
  // Constraints of the experiment.
  int nrOfConstraints;
  int* constraints;
  // Mode.
  YRKBool_t noModes;
  int modeFromStates;  // source of the last mode change: 1 module-state condition
  char modeLabel[TE_LABEL_SIZE];
  DRMode_t* mode;
  YRKBool_t modeHasRates;
  YRKBool_t modeDownlinkRate;
  YRKBool_t modeAcquisitionRate;
  YRKBool_t modeDumpRate;
  int powerParamIndex;  // -2 none
  double powerParamFactor;
  int nrOfModeRates;
  TEFlowValue_t** modeRates;
  int nrOfModeEquivRates;
  TEFlowValue_t** modeEquivRates;
  int nrOfModeConstraints;
  int* modeConstraints;
  // Modules.
  int nrOfModules;
  TEModule_t** modules;
  // Resources.
  TEResources_t resources;
  TEResources_t previousResources;
  TEResourceWork_t work;
  YRKBool_t expHasRates;
  YRKBool_t expDownlinkRate;
  YRKBool_t expAcquisitionRate;
  YRKBool_t expDumpRate;
  // Internal clock.
  int clockState;  // DR clock state: 0 OFF, 1 RESET, 2 ON
  double clockTime;
  // Fields of view.
  int nrOfFOVs;
  TEFOV_t** fovs;
  TEStepChanges_t changes;
  // Action lists (indices into TEAction).
  int nrOfNonIdleActions;
  int* nonIdleActions;
  int nrOfUsedActions;
  int* usedActions;
  // File generation and processing order.
  int fileGenState[3];  // power, data rate, modes: 1 COMPUTE/ON, 2 PARTIAL, 3 RECOMPUTE, 4 CORRECT, 5 CHECK
  int processingOrder[2][TE_NR_OF_SOURCES_IN_ORDER];
  int processingSource[2];
  // Profiles (the profile action and its step profiles).
  int profileActionIndex;  // -2 none
  TEStepProfile_t powerProfile;
  TEStepProfile_t dataRateProfile;
  YRKBool_t hasProfiles;
  YRKBool_t flowDefsHaveProfiles;
  YRKBool_t modulesHaveProfiles;
  YRKBool_t hasModulePowerProfiles;
  YRKBool_t hasModuleDataRateProfiles;
  YRKBool_t moduleHasRates;
  YRKBool_t actionHasRates;
  YRKBool_t hasRates;
  YRKBool_t ratesChanged;
  // Data volumes of the step (bytes) and the volume still to be shown in the
  // data-rate profile (megabytes).
  int nrOfDataVolumes;
  TEDataVolume_t** dataVolumes;
  double pendingDataVolume;
  int currentFlowDefIndex;  // selected by a dataflow state parameter, -1 none
  int workingValues[2];
  // Local memory of the totals check: full, and the volume lost while full (megabytes).
  YRKBool_t memoryFull;
  double memoryLostVolume;
  // The timeline line that set the mode in force, named by the messages
  // about what the mode causes.
  TETimelinePlace_t modePlace;
} TEExperiment_t;

// --- Tables of the run ------------------------------------------------------

typedef struct TEReportRecord_s {
  CRResourceReportDef_t* definition;
  void (*update)(struct TEReportRecord_s* report);
  double value;
  TEExperiment_t** experiments;  // null for an experiment the executor does not know
  int nrOfExperiments;
} TEReportRecord_t;

typedef struct {
  int count;
  TEReportRecord_t* reports;
} TEReportResources_t;

#define TE_CONFLICT_TEXT_SIZE 1250

typedef struct {
  char object[TE_LABEL_SIZE];
  char conflict[TE_LABEL_SIZE];
  char description[TE_CONFLICT_TEXT_SIZE];
  char group[TE_LABEL_SIZE];
  int severity;   // 0 none, 1 info, 2 warning, 3 error, 4 fatal
  int recovered;  // 1: a lasting conflict ends
} TEConflict_t;

typedef struct {
  char label[TE_LABEL_SIZE];
  double startTime;
  YRKBool_t ended;
  double duration;
  int experimentIndex;
  YRKBool_t hasPointing;
  int pointingIndex;
} TEObservationID_t;

typedef struct {
  int index;  // pointing request
  double start;
  YRKBool_t ended;
  double duration;
} TEPointingRecord_t;

// Sources of a mode or module-state change.
enum { TE_CHANGE_DIRECT = 0, TE_CHANGE_BY_STATE = 1, TE_CHANGE_BY_TRIGGER = 2 };

typedef struct {
  char experiment[TE_LABEL_SIZE];
  char fromMode[TE_LABEL_SIZE];
  char toMode[TE_LABEL_SIZE];
  int source;
} TEModeChange_t;

typedef struct {
  char experiment[TE_LABEL_SIZE];
  char module[TE_LABEL_SIZE];
  char fromState[TE_LABEL_SIZE];
  char toState[TE_LABEL_SIZE];
  int source;
} TEModuleStateChange_t;

typedef struct {
  double startTime;
  double endTime;
  YRKBool_t hasVolume;
  double volume;  // megabytes
  TEDataStore_t* source;
  TEDataStore_t* target;
} TEDataTransferRequest_t;

typedef struct {
  char experiment[TE_LABEL_SIZE];
  char sourceStore[TE_LABEL_SIZE];
  char targetStore[TE_LABEL_SIZE];
  YRKBool_t hasTimes;
  double startTime;
  double endTime;
  double volume;
} TEDataTransfer_t;

typedef struct {
  int experimentIndex;
  double passCapacity;
  double usedCapacity;
  double unusedCapacity;
} TEPassExperiment_t;

typedef struct {
  double startTime;
  double endTime;
  TEPassExperiment_t* experiments;
  int nrOfExperiments;
} TEPass_t;

// The incoming data rates of every store of every experiment at one step.
typedef struct {
  double time;
  int nrOfValues;
  double* values;
} TEDataStoreChange_t;
