#pragma once

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEConstraintRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateRecords.h"

// The timeline executor's module state. Tables are a count and an array of
// record pointers grown in blocks of 64; every table is empty (count 0, null
// array) outside a run. The next-generation engine, the plugin interface and
// the output writer read these in place.

struct EHStateItem_s;

// Execution states.
enum {
  TE_STATE_NOT_INITIALISED = 0,
  TE_STATE_INITIALISED = 1,
  TE_STATE_EXECUTING = 2,
  TE_STATE_COMPLETED = 3,
  TE_STATE_STOPPED = 4
};

extern const char* const TE_SEVERITY_TEXT[6];
extern const char* const TE_SOURCE_TEXT[6];

// Experiments, buses, PIDs.
extern int TENrOfExperiments;
extern TEExperiment_t** TEExperiment;
extern int TENrOfDataBuses;
extern TEDataBus_t** TEDataBus;
extern int TENrOfPIDs;
extern TEPID_t** TEPID;

// Actions, state parameters, constraints.
extern int TENrOfActions;
extern TEAction_t** TEAction;
extern int* TENrOfExpActions;  // end index (exclusive) of each experiment's slice of TEAction
extern int TENrOfStateParams;
extern TEStateParam_t** TEStateParam;
extern int TENrOfConstraints;
extern TEConstraint_t** TEConstraint;

// Changes of the step.
extern int TENrOfModeChanges;
extern TEModeChange_t** TEModeChange;
extern int TENrOfModuleStateChanges;
extern TEModuleStateChange_t** TEModuleStateChange;
extern int TENrOfActionChanges;
extern TEActionChange_t** TEActionChange;
extern int TENrOfStateParamChanges;
extern TEStateParamChange_t** TEStateParamChange;
extern int TENrOfDataStoreChanges;
extern TEDataStoreChange_t** TEDataStoreChange;
extern int TENrOfDataTransfers;
extern TEDataTransfer_t** TEDataTransfer;
extern int TENrOfDataTransferRequests;
extern TEDataTransferRequest_t** TEDataTransferRequest;
extern int TENrOfVirtualChannelCommands;
extern TEVirtualChannelCommand_t** TEVirtualChannelCommandsList;

// Passes, overflows, latency periods.
extern int TENrOfPasses;
extern TEPass_t* TEPasses;
extern int TENrOfOverflows;
extern TEOverflow_t* TEOverflows;
extern int TELatencyPeriodIndex;
extern double* TELatencyPeriodTime;
extern char TEPassOngoing;

// Conflicts.
extern int TENrOfConflicts;
extern TEConflict_t* TEConflict;
extern int TEConflictSeverity;
extern int TETotalConflicts;
extern int TEProfileConflicts;
extern YRKBool_t TESurpressConflicts;

// Driver state.
extern int TEExecutionState;
extern int TEExecutionLevel;
extern int TEReportingLevel;
extern double TECurrentDateTime;
extern double TECurrentTime;
extern double TEPreviousTime;
extern double TEDeltaTime;
// Seconds between two steps as the driver steps them; 0 when it does not say.
extern double TEStepLength;
// Seconds over which the current step's state (rates, power) is booked.
extern double TEBookingTime;
extern YRKBool_t TEStopTimeDefined;
extern double TEStopAtDateTime;
extern YRKBool_t TESkipExecOnAdvance;
extern int TECurrentTimelineEntry;
extern int TECurrentPTRIndex;
extern YRKBool_t TECurrentPTRDefined;
extern YRKBool_t TECurrentSlewDefined;
extern YRKBool_t TECurrentPTRChanged;

// MTL command accounting: counts of the step, since the start, of the current
// and the previous period; per-experiment arrays hold one count per experiment.
extern unsigned TENrOfExecutedMTLCmds;
extern unsigned* TEExpNrOfExecutedMTLCmds;
extern unsigned TETotalNrOfMTLCmds;
extern unsigned* TEExpTotalNrOfMTLCmds;
extern char TEHasCurrentPeriod;
extern double TECurrentPeriodTime;
extern char TECurrentHasResource;
extern unsigned TECurrentResourceValue;
extern unsigned TECurrentNrOfMTLCmds;
extern unsigned* TEExpNrOfMTLCmds;
extern char TEHasPreviousPeriod;
extern double TEPreviousPeriodTime;
extern char TEPreviousHasResource;
extern unsigned TEPreviousResourceValue;
extern unsigned TEPreviousNrOfMTLCmds;
extern unsigned* TEExpPreviousNrOfMTLCmds;
extern unsigned* TEExpPreviousTotalNrOfMTLCmds;
// The period just closed, for the MTL report.
extern char TEReportMTLResources;
extern double TEMTLResourcesTime;
extern char TEMTLResourcesDefined;
extern unsigned TEMTLResourcesValue;
extern unsigned TEMTLResourcesNrOfCmds;
extern unsigned TEMTLResourcesTotal;
extern unsigned* TEMTLExpResourcesNrOfCmds;
extern unsigned* TEMTLExpResourcesTotal;
// The last period, at the end of the run.
extern char TEReportLastResources;
extern char TELastResourcesDefault;
extern double TELastResourcesTime;
extern char TELastResourcesDefined;
extern unsigned TELastResourcesValue;
extern unsigned TELastResourcesNrOfCmds;
extern unsigned* TEExpLastResourcesNrOfCmds;
extern unsigned* TEExpLastResourcesTotal;

// Observation identifiers and pointing records for the reports.
extern int TENrOfObservationIDs;
extern TEObservationID_t** TEObservationID;
extern int TENrOfPointingRequests;
extern TEPointingRecord_t** TEPointingRequest;

// Watched latency and pass events.
extern struct EHStateItem_s* TEEoPStateItemPtr;
extern int TEEoPEventState;
extern struct EHStateItem_s* TEPassSoPStateItemPtr;
extern int TEPassSoPEventState;
extern struct EHStateItem_s* TEPassEoPStateItemPtr;
extern int TEPassEoPEventState;

extern char TEStopCriteraMet;
extern int TEEndOfTimelinePluginId;

// Resources of the run.
extern TEResources_t TETotalResources;
extern TEReportResources_t TEReportResources;
extern double TEAvailablePower;
extern double TEAvailableDownlink;
extern double TETotalDataBusRate;
extern double TEBitsPerMegaByte;
extern double TEBytesPerMegaByte;
extern int TESingleShotFTS;
extern int TEFileGenOption;
extern int TEUseObservationProfiles;
extern char TEHasActivePIDProfiles;
extern char TEInitialFOVStatesComputed;
extern char TEInitialResourcesComputed;
extern char TEPreviousPowerOverdraw;
extern char TEPreviousPowerFromBattOverdraw;
extern char TEPreviousBattDodSoftLimit;
extern char TEPreviousBattDodHardLimit;
extern int TEPPowerFromBattOverdrawConflictSeverity;
extern int TEGenerateProfiles;
extern int TESunDirAvailable;
extern double TESunDirection[3];
extern double TESunRadius;
extern int TESatInEclipse;
extern int TEProcessDualPass;
extern int TEFileDownlinkWasResumed;
