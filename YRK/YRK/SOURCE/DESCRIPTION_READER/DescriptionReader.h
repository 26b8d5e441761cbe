#pragma once

// The experiment engine's description reader: loads the experiment description
// file (EDF) with its includes, checks the description and serves its records
// by index and by label. The records are those of DRRecords.h; they stay valid
// until DescriptionReaderCleanup and must not be freed by their readers.

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"

// Driver. The settings survive cleanup and apply to every later load.
extern int DRBaseDirectorySet;
extern char DRBaseDirectorySetting[480];
extern int DRFileNameSet;
extern char DRFileName[640];
extern int DRDoDataCheck;  // set by DRDisableDataCheck: loads skip the consistency check

void DescriptionReaderSetBaseDir(const char* directory);
const char* DescriptionReaderGetBaseDir();
void DescriptionReaderSetFileName(const char* name);
// With flag 0 and a name set: that name; otherwise the mission's default name.
const char* DescriptionReaderGetFileName(int defaultOnly);
// Loads and checks the description; returns the highest severity reported.
// Registers the lookups the configuration reader makes in the descriptions
// (CONFIG_READER/CRDescriptionLookups.h); DescriptionReaderInitialise does it
// first.
void DRRegisterConfigLookups();
int DescriptionReaderInitialise();
// What the records hold: a description read without an Error, one whose
// reading reported an Error or a Fatal (the records hold what was read up to
// where it stopped, which no generator may take for the description), or
// none (never read, or released by DescriptionReaderCleanup).
enum { DR_DESCRIPTION_NONE = 0, DR_DESCRIPTION_REFUSED = 1, DR_DESCRIPTION_VALID = 2 };
int DescriptionReaderState();
void DRDisableDataCheck();
// Checks the event references of the description (constraint conditions,
// HK data volume events, output events) against the event definitions, which
// must be loaded; publishes the findings and returns the highest severity.
int DescriptionReaderCheckEvents();
// The check itself; returns the number of experiments.
int DRCheckEvents();
void DescriptionReaderCleanup();

// Accessors by index (null outside 0 to count - 1 or for a null owner; counts
// are 0 for a null owner). Experiments and every list are sorted by label.
int DRGetNrOfExperiments();
DRExperiment_t* DRGetExperiment(int index);
int DRGetNrOfFOVs(const DRExperiment_t* experiment);
DRFOV_t* DRGetFOV(const DRExperiment_t* experiment, int index);
int DRGetNrOfAreas(const DRExperiment_t* experiment);
DRArea_t* DRGetArea(const DRExperiment_t* experiment, int index);
int DRGetNrOfModules(const DRExperiment_t* experiment);
DRModule_t* DRGetModule(const DRExperiment_t* experiment, int index);
int DRGetNrOfModuleStates(const DRModule_t* module);
DRModuleState_t* DRGetModuleState(const DRModule_t* module, int index);
int DRGetNrOfModes(const DRExperiment_t* experiment);
DRMode_t* DRGetMode(const DRExperiment_t* experiment, int index);
int DRGetNrOfParameters(const DRExperiment_t* experiment);
DRParameter_s* DRGetParameter(const DRExperiment_t* experiment, int index);
int DRGetNrOfActions(const DRExperiment_t* experiment);
DRAction_s* DRGetAction(const DRExperiment_t* experiment, int index);
int DRGetNrOfConstraints(const DRExperiment_t* experiment);
DRConstraint_t* DRGetConstraint(const DRExperiment_t* experiment, int index);
int DRGetNrOfDataBuses();
DRDataBus_t* DRGetDataBus(int index);

// Accessors by label (case-insensitive; null or 0 when the experiment or the
// record is unknown). Of several equal labels the first is found.
DRExperiment_t* DRGetExperimentL(const char* experiment);
int DRGetNrOfFOVsL(const char* experiment);
DRFOV_t* DRGetFOVL(const char* experiment, const char* fov);
int DRGetNrOfAreasL(const char* experiment);
DRArea_t* DRGetAreaL(const char* experiment, const char* area);
int DRGetNrOfModulesL(const char* experiment);
DRModule_t* DRGetModuleL(const char* experiment, const char* module);
int DRGetNrOfModuleStatesL(const char* experiment, const char* module);
DRModuleState_t* DRGetModuleStateL(const char* experiment, const char* module, const char* moduleState);
int DRGetNrOfModesL(const char* experiment);
DRMode_t* DRGetModeL(const char* experiment, const char* mode);
int DRGetNrOfParametersL(const char* experiment);
// The first parameter of that label without owner action or owned by `owner`
// (by label or alias); failing that, the parameter with that alias.
DRParameter_s* DRGetParameterL(const char* experiment, const char* parameter, const DRAction_s* owner);
DRParameter_s* DRGetStateParameterL(const char* experiment, const char* parameter);
int DRGetNrOfActionsL(const char* experiment);
DRAction_s* DRGetActionL(const char* experiment, const char* action);
int DRGetNrOfConstraintsL(const char* experiment);
DRConstraint_t* DRGetConstraintL(const char* experiment, const char* constraint);
DRDataBus_t* DRGetDataBusL(const char* dataBus);
int DRGetDataFlowDefIndex(const char* experiment, const char* definition);
// Cached lookups of calls: a hit is kept in the call, a miss searched again.
DRParameter_s* DRGetParameterAC(const char* experiment, DRParameterCall_t* call, const DRAction_s* owner);
DRAction_s* DRGetActionAC(const char* experiment, DRActionCall_t* call);

// The EDF vocabulary: the label of a code of an enumeration group ("UNDEFINED"
// for an unknown group, "UNKNOWN" for a code outside it, "NONE" for an entry
// without label).
const char* DRGetEnumerationLabel(int group, int code);
void DRGetPIDStateLabel(int state, char* destination);
DRMDBVersion_t* DRGetMDBVersion();
int DRGetNrOfLoadedFiles();
DRLoadedFile_t* DRGetLoadedFile(int index);
