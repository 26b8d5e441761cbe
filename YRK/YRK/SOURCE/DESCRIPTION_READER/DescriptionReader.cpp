// The description reader's driver: where the description is read from, the
// load with its completion and checks, and cleanup.
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRProcessing.h"

int DRBaseDirectorySet = 0;
char DRBaseDirectorySetting[YRK_DIRECTORY_LIST_SIZE] = "";
int DRFileNameSet = 0;
char DRFileName[YRK_FILE_NAME_SIZE] = "";
int DRDoDataCheck = 0;

namespace {

int descriptionState = DR_DESCRIPTION_NONE;

// The severity a load ends with, and what its records are taken for: a load
// stopped for want of memory is refused whatever its buffer holds.
int loadEnds() {
  const int severity = DRGetErrorSeverity();
  const bool valid = severity < YRK_SEVERITY_ERROR && DRLoadStopped == 0;
  descriptionState = valid ? DR_DESCRIPTION_VALID : DR_DESCRIPTION_REFUSED;
  return severity;
}

bool excluded(const char* experiment) { return experiment != nullptr && CRCheckIfIncluded(experiment) == 0; }

// A dataflow towards an experiment that takes no part in the run is dropped.
void dropExcludedTarget(int* type, bool namesTarget, char** target, char** store, char** targetFlow, int* hasDataBus,
                        char** dataBus) {
  if (namesTarget && excluded(*target)) DRClearDataflow(type, target, store, targetFlow, hasDataBus, dataBus);
}

bool experimentFlowNamesTarget(int type) { return type >= DR_DATAFLOW_TO && type <= DR_DATAFLOW_FROM_FTS; }

bool actionFlowNamesTarget(int type) {
  return (type >= DR_DATAFLOW_TO && type <= DR_DATAFLOW_FROM_DS) || type == DR_DATAFLOW_COMPRESS_DS ||
         type == DR_DATAFLOW_RESET_DS;
}

bool storeOfExcluded(const DRDataStore_t* store) {
  if (store->kind == DR_STORE_OWN) return excluded(store->label);
  return store->kind == DR_STORE_NAMED && excluded(store->kindLabel);
}

// Excluded experiments got no record while reading; only references to them remain.
void dropExcludedReferences(DRExperiment_t* experiment) {
  dropExcludedTarget(&experiment->dataflow, experimentFlowNamesTarget(experiment->dataflow),
                     &experiment->dataflowTarget, &experiment->dataflowStore, &experiment->dataflowTargetFlow,
                     &experiment->hasDataBus, &experiment->dataBus);
  for (int s = experiment->nrOfDataStores - 1; s >= 0; --s) {
    if (!storeOfExcluded(experiment->dataStore[s])) continue;
    DRFreeDataStore(experiment->dataStore[s]);
    DRRemoveAt(experiment->dataStore, experiment->nrOfDataStores, s);
  }
  for (int m = 0; m < experiment->nrOfModules; ++m) {
    DRModule_t* module = experiment->module[m];
    dropExcludedTarget(&module->dataflowType, experimentFlowNamesTarget(module->dataflowType), &module->dataflowTarget,
                       &module->dataflowStore, &module->dataflowTargetFlow, &module->hasDataBus, &module->dataBus);
  }
  for (int a = 0; a < experiment->nrOfActions; ++a) {
    DRAction_s* action = experiment->action[a];
    dropExcludedTarget(&action->dataflowType, actionFlowNamesTarget(action->dataflowType), &action->dataflowTarget,
                       &action->dataflowStore, &action->dataflowTargetFlow, &action->hasDataBus, &action->dataBus);
  }
  for (int c = experiment->nrOfConstraints - 1; c >= 0; --c) {
    DRConstraint_t* constraint = experiment->constraint[c];
    if (constraint->hasConditionExperiment == 0 || !excluded(constraint->conditionExperiment)) continue;
    DRFreeConstraint(constraint);
    DRRemoveAt(experiment->constraint, experiment->nrOfConstraints, c);
  }
}

}  // namespace

void DescriptionReaderSetBaseDir(const char* directory) {
  if (std::strlen(directory) >= YRK_DIRECTORY_LIST_SIZE) {
    DRReportTooLong("Too long base directory pathname %s", directory, 476);
    return;
  }
  YRKSafeStrCopy(DRBaseDirectorySetting, sizeof DRBaseDirectorySetting, directory);
  DRBaseDirectorySet = 1;
}

const char* DescriptionReaderGetBaseDir() { return DRGetBaseDirectory(); }

void DescriptionReaderSetFileName(const char* name) {
  if (std::strlen(name) >= YRK_FILE_NAME_SIZE) {
    DRReportTooLong("Too long description filename %s", name, 636);
    return;
  }
  YRKSafeStrCopy(DRFileName, sizeof DRFileName, name);
  DRFileNameSet = 1;
}

const char* DescriptionReaderGetFileName(int defaultOnly) {
  static char name[YRK_FILE_NAME_SIZE];
  if (defaultOnly == 0 && DRFileNameSet != 0) {
    YRKSafeStrCopy(name, sizeof name, DRFileName);
  } else {
    char mission[YRK_LABEL_SIZE];
    YRKSafeStrCopy(mission, sizeof mission, CRMissionID);
    YRKChangeCharacterCase(mission, 0);
    std::snprintf(name, sizeof name, "%s.edf", mission);
  }
  return name;
}

int DescriptionReaderInitialise() {
  DRRegisterConfigLookups();
  descriptionState = DR_DESCRIPTION_NONE;
  DRResetErrorBuffer();
  DRInitialiseSyntaxData();
  DRResetLoadedFiles();
  DRResetCurrentRecords();
  DRLoadStopped = 0;
  char directory[YRK_DIRECTORY_LIST_SIZE];
  char variable[YRK_VARIABLE_NAME_SIZE];
  if (!CRGetDataPathDirectory(CR_PATH_EDF_DATA, DRBaseDirectorySet != 0 ? DRBaseDirectorySetting : nullptr, directory,
                              variable)) {
    DRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Too long environment variable %s", variable);
    DRPublishErrorBuffer(YRK_SEVERITY_ERROR, 0);
    // The caller reads a severity: the count of published messages would pass for success.
    return loadEnds();
  }
  DRSetBaseDirectory(directory);
  const std::string name = DescriptionReaderGetFileName(0);
  DRFileReaderProcessFile(name.c_str());
  // After "Out of memory" the records are incomplete: nothing more is done with them.
  if (DRLoadStopped != 0) return loadEnds();
  DRCompleteSyntaxData();
  for (int e = 0; e < DRNrOfExperiments; ++e) dropExcludedReferences(DRExperiment[e]);
  if (DRGetErrorSeverity() <= YRK_SEVERITY_WARNING) DRCheckParamValueAliases();
  if (DRGetErrorSeverity() <= YRK_SEVERITY_WARNING && DRDoDataCheck == 0) DRCheckDataConsistency();
  if (DRGetErrorSeverity() > YRK_SEVERITY_DEBUG) DRPublishErrorBuffer(YRK_SEVERITY_INFO, 2);
  return loadEnds();
}

int DescriptionReaderState() { return descriptionState; }

void DRDisableDataCheck() { DRDoDataCheck = 1; }

void DescriptionReaderCleanup() {
  descriptionState = DR_DESCRIPTION_NONE;
  DRFreeRecords();
  DRFreeSectionStack();
  DRResetErrorBuffer();
  DRResetLoadedFiles();
  DRResetCurrentRecords();
}
