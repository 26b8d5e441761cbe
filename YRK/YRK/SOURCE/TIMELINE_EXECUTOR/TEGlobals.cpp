/*
 * Provides the storage and start values for the executor state that the header declares extern.
 * Zero counts and null arrays make the tables empty, as they must be outside a run, and a count
 * has to change together with its array. Some start values are not zero, among them the levels,
 * the -1 indexes, the megabyte sizes and the file option, so clearing everything to zero would not
 * restore the start state.
 */
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"

// A const object at namespace scope is local to its unit by default; the extern declaration in the
// included header makes these two tables visible elsewhere. The position is the code: index 3
// gives "Warning".
const char* const TE_SEVERITY_TEXT[6] = {"Ok", "Debug", "Info", "Warning", "Error", "Fatal"};
const char* const TE_SOURCE_TEXT[6] = {"envelope", "baseline", "profile", "modelling", "none", "overall"};

// Experiments, buses, PIDs.
int TENrOfExperiments = 0;
TEExperiment_t** TEExperiment = nullptr;
int TENrOfDataBuses = 0;
TEDataBus_t** TEDataBus = nullptr;
int TENrOfPIDs = 0;
TEPID_t** TEPID = nullptr;

// Actions, state parameters, constraints.
int TENrOfActions = 0;
TEAction_t** TEAction = nullptr;
// Ends of 3 and 5 mean that experiment 0 has actions 0 to 2 and experiment 1 has actions 3 and 4;
// an equal end marks an experiment without actions.
int* TENrOfExpActions = nullptr;
int TENrOfStateParams = 0;
TEStateParam_t** TEStateParam = nullptr;
int TENrOfConstraints = 0;
TEConstraint_t** TEConstraint = nullptr;

// Changes of the step.
int TENrOfModeChanges = 0;
TEModeChange_t** TEModeChange = nullptr;
int TENrOfModuleStateChanges = 0;
TEModuleStateChange_t** TEModuleStateChange = nullptr;
int TENrOfActionChanges = 0;
TEActionChange_t** TEActionChange = nullptr;
int TENrOfStateParamChanges = 0;
TEStateParamChange_t** TEStateParamChange = nullptr;
int TENrOfDataStoreChanges = 0;
TEDataStoreChange_t** TEDataStoreChange = nullptr;
int TENrOfDataTransfers = 0;
TEDataTransfer_t** TEDataTransfer = nullptr;
int TENrOfDataTransferRequests = 0;
TEDataTransferRequest_t** TEDataTransferRequest = nullptr;
int TENrOfVirtualChannelCommands = 0;
TEVirtualChannelCommand_t** TEVirtualChannelCommandsList = nullptr;

// Passes, overflows, latency periods.
int TENrOfPasses = 0;
// Passes, overflows and conflicts are stored in the array itself, not behind pointers, so
// reallocating it would invalidate a kept element address.
TEPass_t* TEPasses = nullptr;
int TENrOfOverflows = 0;
TEOverflow_t* TEOverflows = nullptr;
// Starts at -1, which is no valid index, so it has to be tested before it is used on an array.
int TELatencyPeriodIndex = -1;
double* TELatencyPeriodTime = nullptr;
char TEPassOngoing = 0;

// Conflicts.
int TENrOfConflicts = 0;
TEConflict_t* TEConflict = nullptr;
int TEConflictSeverity = 0;
int TETotalConflicts = 0;
int TEProfileConflicts = 0;
YRKBool_t TESurpressConflicts = 0;

// Driver state.
int TEExecutionState = 0;
int TEExecutionLevel = YRK_SEVERITY_ERROR;
int TEReportingLevel = YRK_SEVERITY_INFO;
double TECurrentDateTime = 0.0;
double TECurrentTime = 0.0;
double TEPreviousTime = 0.0;
double TEDeltaTime = 0.0;
double TEStepLength = 0.0;
double TEBookingTime = 0.0;
YRKBool_t TEStopTimeDefined = 0;
double TEStopAtDateTime = 0.0;
YRKBool_t TESkipExecOnAdvance = 0;
int TECurrentTimelineEntry = 0;
int TECurrentPTRIndex = 0;
YRKBool_t TECurrentPTRDefined = 0;
YRKBool_t TECurrentSlewDefined = 0;
YRKBool_t TECurrentPTRChanged = 0;

// MTL command accounting: counts of the step, since the start, of the current

// and the previous period; per-experiment arrays hold one count per experiment.
unsigned TENrOfExecutedMTLCmds = 0;
unsigned* TEExpNrOfExecutedMTLCmds = nullptr;
unsigned TETotalNrOfMTLCmds = 0;
unsigned* TEExpTotalNrOfMTLCmds = nullptr;
char TEHasCurrentPeriod = 0;
double TECurrentPeriodTime = 0.0;
char TECurrentHasResource = 0;
unsigned TECurrentResourceValue = 0;
unsigned TECurrentNrOfMTLCmds = 0;
unsigned* TEExpNrOfMTLCmds = nullptr;
// Mirrors the current-period group field by field, with an additional array of totals per
// experiment, so a field added to one group likely needs its partner in the other.
char TEHasPreviousPeriod = 0;
double TEPreviousPeriodTime = 0.0;
char TEPreviousHasResource = 0;
unsigned TEPreviousResourceValue = 0;
unsigned TEPreviousNrOfMTLCmds = 0;
unsigned* TEExpPreviousNrOfMTLCmds = nullptr;
unsigned* TEExpPreviousTotalNrOfMTLCmds = nullptr;

// The period just closed, for the MTL report.
char TEReportMTLResources = 0;
double TEMTLResourcesTime = 0.0;
char TEMTLResourcesDefined = 0;
unsigned TEMTLResourcesValue = 0;
unsigned TEMTLResourcesNrOfCmds = 0;
unsigned TEMTLResourcesTotal = 0;
unsigned* TEMTLExpResourcesNrOfCmds = nullptr;
unsigned* TEMTLExpResourcesTotal = nullptr;

// The last period, at the end of the run.
char TEReportLastResources = 0;
char TELastResourcesDefault = 0;
double TELastResourcesTime = 0.0;
char TELastResourcesDefined = 0;
unsigned TELastResourcesValue = 0;
unsigned TELastResourcesNrOfCmds = 0;
unsigned* TEExpLastResourcesNrOfCmds = nullptr;
unsigned* TEExpLastResourcesTotal = nullptr;

// Observation identifiers and pointing records for the reports.
int TENrOfObservationIDs = 0;
TEObservationID_t** TEObservationID = nullptr;
int TENrOfPointingRequests = 0;
TEPointingRecord_t** TEPointingRequest = nullptr;

// Watched latency and pass events.
struct EHStateItem_s* TEEoPStateItemPtr = nullptr;
int TEEoPEventState = 0;
// The header only forward-declares EHStateItem_s; code that looks into these items needs its full
// definition.
struct EHStateItem_s* TEPassSoPStateItemPtr = nullptr;
int TEPassSoPEventState = 0;
struct EHStateItem_s* TEPassEoPStateItemPtr = nullptr;
int TEPassEoPEventState = 0;
char TEStopCriteraMet = 0;
int TEEndOfTimelinePluginId = -1;

// Resources of the run.
TEResources_t TETotalResources = {};
TEReportResources_t TEReportResources = {};
double TEAvailablePower = 0.0;
double TEAvailableDownlink = 0.0;
double TETotalDataBusRate = 0.0;
// Binary megabytes: 8 * 1024 * 1024 bits here and 1024 * 1024 bytes below, so the two must stay a
// factor of 8 apart. For instance, 60000000 bits are about 7.15 MB.
double TEBitsPerMegaByte = 8388608.0;
double TEBytesPerMegaByte = 1048576.0;
int TESingleShotFTS = 0;
// Starts at 3, unlike its neighbours, so a reset has to restore that value and not clear it.
int TEFileGenOption = 3;
int TEUseObservationProfiles = 0;
char TEHasActivePIDProfiles = 0;
char TEInitialFOVStatesComputed = 0;
char TEInitialResourcesComputed = 0;
char TEPreviousPowerOverdraw = 0;
char TEPreviousPowerFromBattOverdraw = 0;
char TEPreviousBattDodSoftLimit = 0;
char TEPreviousBattDodHardLimit = 0;
int TEPPowerFromBattOverdrawConflictSeverity = 0;
int TEGenerateProfiles = 0;
int TESunDirAvailable = 0;
// The zero vector has no direction and can't be normalised, so TESunDirAvailable matters before
// this is used.
double TESunDirection[3] = {};
double TESunRadius = 0.0;
int TESatInEclipse = 0;
int TEProcessDualPass = 0;
int TEFileDownlinkWasResumed = 0;
