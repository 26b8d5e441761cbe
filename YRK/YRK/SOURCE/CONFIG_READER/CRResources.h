#pragma once

#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"

// Spacecraft and instrument resources: constant defaults, dated step functions
// read from data files, and values selected by event states.

struct EHStateItem_s;

enum {
  CR_RES_TOTAL_POWER,
  CR_RES_DOWNLINK_RATE,
  CR_RES_ACQUISITION_RATE,
  CR_RES_SSMM_DUMP_RATE,
  CR_RES_MAX_MTL_SIZE,
  CR_RES_MAX_MTL_RATE,
  CR_RES_MAX_OBCP_EXEC,
  CR_RES_PM_SA_CELL_COUNT,
  CR_RES_PM_SA_CELL_EFFICIENCY,
  CR_RES_PM_BATTERY_CAPACITY
};
enum {
  CR_RES_LEVEL_GLOBAL = 0,
  CR_RES_LEVEL_EXP = 1,
  CR_RES_LEVEL_MODE = 2,
  CR_RES_LEVEL_MS = 3,
  CR_RES_LEVEL_ACTION = 4
};
enum { CR_ENTRY_DATED = 0, CR_ENTRY_EVENT = 1 };

typedef struct {
  int kind;
  double date;
  char eventState[YRK_LABEL_SIZE];
  struct EHStateItem_s* eventStateItem;
  int stateCode;
  CRValue_t value;
} CRResourceEntry_t;

typedef struct {
  int name;
  unsigned level;
  char experiment[YRK_LABEL_SIZE];
  char label2[YRK_LABEL_SIZE];
  char label3[YRK_LABEL_SIZE];
  const void* owner;
  int defaultDefined;
  CRValue_t defaultValue;
  int factorDefined;
  double factor;
  int dataColumn;
  int nrOfEntries;
  CRResourceEntry_t** entry;
  int currentIndex;
  int currentValueDefined;
  CRValue_t currentValue;
  int firstUpdate;
  int changed;
  int eventPropertyDefined;
  char eventLabel[YRK_LABEL_SIZE];
  char propertyLabel[YRK_LABEL_SIZE];
  // "in file NAME at line N" of the Resource line, for the cross check.
  char position[YRK_ERROR_FILE_TRACE_SIZE];
} CRResource_t;

extern const CRValueDef_t CRDataResource[10];
// The properties that every event's occurrences may carry without the event
// declaring them; an event-driven resource may follow any of them.
extern const char* const CRDefaultEventProperties[3];
// Whether a label names one of them, compared without case as labels are.
YRKBool_t CRIsDefaultEventProperty(const char* label);
// Whether a label names one of them as an event file writes it: the reader of
// occurrences matches a property's name exactly, so a Resource line may name
// one only so (another case would give the resource no value).
YRKBool_t CRIsDefaultEventPropertyAsWritten(const char* label);
extern CRResource_t** CRResource;
extern int CRNrOfResources;

int CRGetResourceValue(int resource, const void* owner, CRValue_t* value, int* changed);
// The value at an absolute time; 0 when no value applies at that time.
int CRGetResourceValueAtTime(int resource, const void* owner, CRValue_t* value, double time);
void CRUpdateResources();
// Puts a resource back to its state before a run: entry index 0, no current
// value, first update pending, not changed.
void CRRewindResource(CRResource_t* resource);
// Frees the entries of every event-driven resource and rewinds it.
int ConfigReaderResetEventResources();
// Frees one resource with its entries.
void CRFreeResource(CRResource_t* resource);
