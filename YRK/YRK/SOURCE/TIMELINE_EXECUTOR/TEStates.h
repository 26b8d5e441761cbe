#pragma once

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"

// The state handler of the executor: creation and clean-up of the run-time
// records, look-ups, the initial state of experiments, modules and PIDs, the
// routing of every data flow, modes and module states during the run, and the
// data volumes of the step.

// Creation, clean-up, look-ups.
void TECreateStates();
void TECleanupStates();
// The module's index within the experiment; -1 when either is unknown.
int TEGetModuleID(const char* experimentLabel, const char* moduleLabel);
TEExperiment_t* TEGetExpTEfromExpDR(const DRExperiment_t* description);
// The first experiment with that label (case-insensitive); -1 when none.
int TEGetExperimentID(const char* label);
// Binary searches of the PID table (sorted by PID number); null or -1 when absent.
TEPID_t* TEGetPID(int pidNumber);
int TEGetPIDIndex(int pidNumber);
int TEPIDCompareFunction(const void* first, const void* second);
int TEGetDataFlowDefIndex(const TEExperiment_t* experiment, const char* label);
// Index of the experiment's first store with that label or data-store ID; -1 when none.
int TEGetDataStoreByName(int experiment, const char* label);
int TEGetDataStoreByID(int experiment, int id);
// Frees explicit flow data the flow owns and clears the ownership.
void TEExtCleanupSourceFlow(TESourceFlow_t* flow);
// The initial value of a source flow: explicit, no data, nothing inherited.
TESourceFlow_t TEEmptySourceFlow();
// The initial value of flow data: kind 0, indices -1, flags and factor 0.
TEFlowData_t TEEmptyFlowData();

// Resource reports of the configuration.
void TEinitReportResources(TEReportResources_t* reports);
void TEUpdateResourcesReport();
void TEReportResourcesCleanUp(TEReportResources_t* reports);

// Initial states.
void TEInitialiseStates();
void TEInitialiseMode(const char* experimentLabel, const char* modeLabel);
void TEInitialiseModuleState(const char* experimentLabel, const char* moduleLabel, const char* stateLabel);
void TECheckModeMSConsistency();
void TEInitFTSdataVolume(int ftsNumber, double volume);
void TESetUseObservationProfiles(int flag);
int TEIsReportConflictsOnSelectiveDSEnabled();
int TEUpdatePacketSize(TEDataStore_t* store);
// The bytes a file of a store of files still makes as its one packet: its
// size (an empty file one bit, so that it is still sent) less what its
// downlink, once started, has sent.
double TEFilePacketBytes(const TEFile_t* file);
// The mode's module-state conditions hold (one of its groups holds).
bool TEModeConditionHolds(const TEExperiment_t* experiment, const DRMode_t* mode);
// Calls `apply(experiment, mode)` for every mode whose module-state conditions
// hold, in description order (the last one wins when the caller applies them).
void TEForEachHoldingMode(TEExperiment_t* experiment, void (*apply)(TEExperiment_t*, DRMode_t*, void*), void* data);

// Fields of view: sub-views, active and imaging references, angle sources.
bool TEInitialiseFOVs(TEExperiment_t* experiment);

// The state item of an event state label (null when unknown) with its state
// code; false after the internal error `code` of a label unknown while the
// event handler is initialised.
bool TELookUpEventState(const char* label, struct EHStateItem_s** item, int* state, int code);

// Routing of flows and values.
void TESetupSourceFlow(TESourceFlow_t* flow, int flowType, const char* targetExperiment, const char* dataStore,
                       const char* flowDefinition, YRKBool_t viaBus, const char* dataBus, YRKBool_t checkerMarked,
                       const TESourceFlow_t* parent, TEExperiment_t* experiment);
int TEUpdateModuleStateResources(TEExperiment_t* experiment, TEModule_t* module, DRModuleState_t* state,
                                 YRKBool_t markRatesChanged, YRKBool_t recompute);
int TECheckModeValues(DRMode_t* mode, TEExperiment_t* experiment);
// The module states an unconditional mode lists are set by it; items whose
// state or module is unknown are reported and passed over.
void TEApplyModeStates(TEExperiment_t* experiment, const DRMode_t* mode, YRKBool_t markRatesChanged);
int TEUpdateExpFlowData(int experiment);
int TESetNomAuxSourceFlow(TESourceFlow_t* flow, const TESourceFlow_t* parent, int pidNumber,
                          const TESourceFlow_t* firstReference, const TESourceFlow_t* secondReference,
                          TEExperiment_t* experiment);
int TESetValueSourceFlow(TESourceFlow_t* flow, const TESourceFlow_t* parent, const TESourceFlow_t* auxiliary,
                         const DRFlowValue_t* valueDefinition, const TESourceFlow_t* reference,
                         TEExperiment_t* experiment);
int TECompareFlowData(const TEFlowData_t* first, const TEFlowData_t* second);
void TEUpdatePIDFlowData(TEPID_t* pid);
int TEUpdatePIDDataStore(int pidNumber, int dataStoreId);
int TEUpdateExpPID(int experiment, int pid);
int TEUpdateModulePID(int experiment, int module, int pid);
int TEUpdateActionPID(int action, int pid);
void TEUpdatePIDrouting(int experiment, int pidNumber, int enableState, int dataStoreId);
void TERestoreFlowMap(TEExperiment_t* experiment);

// Data values and volumes of the step.
void TEUpdateDataValues(int kind, YRKBool_t immediate);
void TEAddDataVolume(int action, const TESourceFlow_t* flow, double volumeBytes);
void TEAddFlowDataVolume(int experiment, const TEFlowData_t* flow, TEDataFlowDef_t* definition, YRKBool_t hasFactor,
                         double volumeBytes, double factor);

// Modes and module states during the run.
// `place` is the timeline line behind the change, null when none is.
int TEUpdateMode(const char* experimentLabel, const char* modeLabel, const char* who, int source,
                 const TETimelinePlace_t* place = nullptr);
int TEUpdateModuleState(const char* experimentLabel, const char* moduleLabel, const char* stateLabel, const char* who,
                        int source);
void TEResetModeChanges();
void TEResetModuleStateChanges();
void TEResetDataTransfers();
void TEResetExperimentChanges();
void TEResetAvailableResources();
