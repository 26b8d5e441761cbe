#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The description reader's record tables: creation of records with their
// initial values, release, completion (numbering, sorting, alias tables) and
// the lookup by label shared by every accessor.

extern DRExperiment_t** DRExperiment;
extern int DRNrOfExperiments;
extern DRDataBus_t** DRDataBus;
extern int DRNrOfDataBuses;
extern DRAliasExp_t** DRAliasExp;
extern int DRNrOfAliasExps;
extern int DRDataSorted;  // 0 while reading, 1 once the tables are sorted
extern DRMDBVersion_t DRMDBVersion;
extern DRExpMDBVersion_t** DRExpMDBVersions;
extern int DRNrOfExpMDBVersions;

enum {
  DR_RECORD_EXPERIMENT = 0,
  DR_RECORD_FOV = 1,
  DR_RECORD_AREA = 2,
  DR_RECORD_MODULE = 3,
  DR_RECORD_MODULE_STATE = 4,
  DR_RECORD_MODE = 5,
  DR_RECORD_PARAMETER = 6,
  DR_RECORD_ACTION = 7,
  DR_RECORD_CONSTRAINT = 8
};

// Empties every table, the version records and the section stack.
void DRInitialiseRecords();
// Appends a new record of the kind to the experiment (the module for module
// states; nothing for experiments); null for an unknown kind or a null owner.
void* DRAddRecord(int kind, void* owner, const char* label);
DRExperiment_t* DRAddExperiment(const char* label);
DRFOV_t* DRAddFOV(DRExperiment_t* experiment, const char* label);
DRArea_t* DRAddArea(DRExperiment_t* experiment, const char* label);
DRModule_t* DRAddModule(DRExperiment_t* experiment, const char* label);
DRModuleState_t* DRAddModuleState(DRModule_t* module, const char* label);
DRMode_t* DRAddMode(DRExperiment_t* experiment, const char* label);
DRParameter_s* DRAddParameter(DRExperiment_t* experiment, const char* label);
DRAction_s* DRAddAction(DRExperiment_t* experiment, const char* label);
DRConstraint_t* DRAddConstraint(DRExperiment_t* experiment, const char* label);
DRExperiment_t* DRCreateExperiment(const char* label, const char* description);
// Not yet in any list: the caller appends it to its experiment.
DRAction_s* DRCreateAction(const char* label);
DRExpMDBVersion_t* DRCreateMDBVersion(const char* experiment, const char* version);
DRDataBus_t* DRCreateDataBus(const char* label, const char* description);

// Release of records with everything they own (null is accepted).
void DRFreeParamValue(DRParamValue_t* value);
void DRFreeParameterCall(DRParameterCall_t* call);
void DRFreeActionCall(DRActionCall_t* call);
void DRFreeUpdateChange(DRUpdateChange_t* change);
void DRFreeFlowValue(DRFlowValue_t* value);
void DRFreeParVal(DRParVal_t* value);
void DRFreeDataFlowDef(DRDataFlowDef_t* definition);
void DRFreeDataStore(DRDataStore_t* store);
void DRFreeConstraint(DRConstraint_t* constraint);
void DRFreeExperiment(DRExperiment_t* experiment);
// Releases a dataflow's texts and clears it (type 0, no data bus).
void DRClearDataflow(int* type, char** target, char** store, char** targetFlow, int* hasDataBus, char** dataBus);

// Closes open sections, numbers and sorts every table, builds the alias table.
void DRCompleteSyntaxData();
void DRResortRecords();
void DRFreeRecords();

// The lookup behind every accessor by label. While the tables are unsorted the
// first entry in definition order matches; once sorted a binary search finds
// the first of several equal keys. `position` may be null.
template <typename T, typename Key>
T* DRBinaryTreeSearch(T* const* array, int count, const char* label, Key key, int* position) {
  if (array == nullptr || count <= 0 || label == nullptr) return nullptr;
  int found = -1;
  if (DRDataSorted == 0) {
    for (int i = 0; i < count && found < 0; ++i)
      if (YRKStrCmpLabels(key(array[i]), label) == 0) found = i;
  } else {
    int low = 0;
    int high = count - 1;
    int middle = (count - 1) / 2;
    while (low <= high) {
      const int order = YRKStrCmpLabels(key(array[middle]), label);
      if (order == 0) {
        found = middle;
        break;
      }
      if (order > 0) {
        high = middle - 1;
        middle = (middle - 1 + low) / 2;
      } else {
        low = middle + 1;
        middle = (low + high + 1) / 2;
      }
    }
    while (found > 0 && YRKCompareLabels(key(array[found - 1]), label)) --found;
  }
  if (found < 0) return nullptr;
  if (position != nullptr) *position = found;
  return array[found];
}

// The usual key: the record's own label.
template <typename T>
const char* DRLabelKey(const T* record) {
  return record->label;
}
template <typename T>
const char* DRAliasKey(const T* record) {
  return record->alias;
}
