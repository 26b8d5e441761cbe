#pragma once

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRSyntax.h"

// What the keywords of an accepted statement do to the records: the records
// each kind of keyword made current, and the rules every keyword shares
// (values and units, PID numbers, counters, label lists, messages).

// The record each kind of keyword made current last. Leaving a section keeps
// them; a load starts with all of them null.
typedef struct {
  DRExperiment_t* experimentPtr;
  CRLabelList_t* excludeActionPtr;
  DRDataBus_t* dataBusPtr;
  DRVirtualChannel_t* vcPtr;
  DRDataStore_t* dataStorePtr;
  DRDataFlowDef_t* dataFlowDefPtr;
  DRPID_t* pidPtr;
  DRFTS_t* ftsPtr;
  DRFOV_t* fovPtr;
  DRArea_t* areaPtr;
  DRModule_t* modulePtr;
  DRModuleState_t* msPtr;
  DRFlowValue_t* msDataRateValuePtr;
  DRMode_t* modePtr;
  DRFlowValue_t* modeDataRateValuePtr;
  DRParameter_s* paramPtr;
  DRParVal_t* parValPtr;
  DRAction_s* actionPtr;
  DRFlowValue_t* actionDataRateValuePtr;
  DRConstraint_t* constraintPtr;
} DRCurrentRecords_t;

extern DRCurrentRecords_t DRCurrent;

void DRResetCurrentRecords();
void DRProcessKeywordItems(int keyword, int nrOfItems, DRSyntaxItem_t** items);

// The keywords of each family; `keyword` is the row code.
void DRProcessStorageKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items);
void DRProcessFOVKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items);
void DRProcessModuleKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items);
void DRProcessParameterKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items);
void DRProcessActionKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items);
void DRProcessConstraintKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items);

// An Error with the position of the item (file trace and include chain).
void DRItemError(const DRSyntaxItem_t* item, const char* format, const char* text);
// The unit in which the item at `position` of the keyword's row is stored.
const char* DRDefaultUnit(int keyword, int position);
// A real value in the default unit: its own unit converted, a value without
// unit taken as already in the default unit.
double DRReadValue(const DRSyntaxItem_t* item, const char* defaultUnit);
double DRReadItemValue(int keyword, DRSyntaxItem_t** items, int position);
// Values of one kind: each unit written applies to the values before it that
// have none, back to the previous unit.
void DRPropagateUnits(int nrOfItems, DRSyntaxItem_t** items);
// Reads the item into a PID field; an invalid number stays and is reported.
bool DRReadPID(const DRSyntaxItem_t* item, int* pid);
bool DRValidPID(int pid);
void DRReportPIDRange(int pid);
// Replaces a label list by the texts of the items.
bool DRSetLabelList(char**& list, int& count, int nrOfItems, DRSyntaxItem_t** items);
DRParamValue_t* DRNewValueFromItem(const DRSyntaxItem_t* item);
DRParamValue_t* DRNewValueFromValue(const DRSyntaxItem_t* item);
// The numeric data-rate entries shared by module states, modes and actions.
DRFlowValue_t* DRNewFlowValue(DRFlowValue_t**& list, int& count, int flowType, int isRate);
void DRReadRates(DRFlowValue_t* entry, int keyword, int nrOfItems, DRSyntaxItem_t** items, int maxRates);
void DRReadFlowSuffix(DRFlowValue_t* entry, int nrOfItems, DRSyntaxItem_t** items, int first);

// The dataflow of an experiment or a module ("Dataflow", "Module_dataflow").
typedef struct {
  int* type;
  char** target;
  char** store;
  char** targetFlow;
  int* hasDataBus;
  char** dataBus;
  const char* notAllowed;  // "%s" the type text
  const char* needsStore;  // "%s" the target
} DRDataflowFields_t;
void DRProcessDataflow(const DRDataflowFields_t& fields, int nrOfItems, DRSyntaxItem_t** items);

// Keeps where a record was read: the file being read and the line of the
// record's label.
template <typename Record>
void DRKeepPosition(Record* record, const DRSyntaxItem_t* label) {
  DRGetPosition(record->position, sizeof record->position, label->lineNumber);
}
