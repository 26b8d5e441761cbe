#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHSyntax.h"

// What the event files say: keyword lines and event lines of keyword files,
// records of flight-dynamics files, the file levels that give each included
// file its own reference date and window, and the completion of the input
// event list into its canonical order.

// Keyword files.
enum {
  EH_KW_REF_DATE = 0,
  EH_KW_START_TIME = 1,
  EH_KW_END_TIME = 2,
  EH_KW_PROPAGATION_DELAY = 3,
  EH_KW_INIT_VALUE = 4,
  EH_KW_INCLUDE_FILE = 5,
  EH_KW_INCLUDE = 6
};
#define EH_NR_OF_KEYWORDS 7
enum {
  EH_DATA_EVENT_STATE = 0,
  EH_DATA_REAL = 1,
  EH_DATA_TIME = 2,
  EH_DATA_DATE = 3,
  EH_DATA_DELTA_TIME = 4,
  EH_DATA_STRING = 5,
  EH_DATA_INTEGER = 6
};

typedef struct {
  int dataType;
  int mandatory;
} EHDataItem_t;

typedef struct {
  char label[EH_LABEL_SIZE];
  int code;
  int minDatasets;
  int maxDatasets;
  int nrOfItems;
  EHDataItem_t item[4];
} EHDataKeyword_t;

extern const EHDataKeyword_t EHDataKeyword[EH_NR_OF_KEYWORDS];
extern const char* const EHDataTypeLabel[7];

// Top-level findings beside EHEventRefDate, EHEventStartTime and EHEventEndTime.
extern int EHEventRefDateFound;
extern int EHEventRefDateDefined;
extern int EHEventStartTimeFound;
extern int EHEventEndTimeFound;
// The open file levels, innermost last.
extern EHFileLevel_t** EHFileLevelInfo;
extern int EHNrOfFileLevels;

// Clears the propagation delay, the top-level findings and the level stack.
void EHInitialiseSyntaxData();
void EHProcessSyntaxData(EHSyntaxData_t* line);
// One record of a flight-dynamics file.
void EHProcessFDEventData(const char* line);

// The level stack. A new level with offset x inherits what its parent defined,
// moved by x; closing a level runs its end-of-file checks unless `noChecks`.
void EHSetNewFileLevel(double offset);
void EHResetFileLevel(int noChecks);
EHFileLevel_t* EHGetCurrentFileLevel();
// The window of the current level (set by the XML event parser); returns 1.
int EHSetFileTimeRange(double start, double end);
// A date or relative time checked against the current level: 1 and the time
// relative to the level's reference date, or 0 after reporting.
int EHCheckAbsoluteTime(const char* text, double* time);
int EHCheckRelativeTime(const char* text, double* time);

// The event state of an item (a state label with its parameters, which follow
// it in `items`): 1 with the state item, the state, the count flag and the
// count; 0 after reporting, or without a message for an event whose type does
// not come from input files (`ignored` is then set).
int EHCheckEventState(EHSyntaxItem_t** items, int index, struct EHStateItem_s** stateItem, int* state,
                      int* countDefined, int* count, int* ignored);

// Appends an occurrence to the input list and, when `index` is set, its index
// to the state item's list (for a multi-event, sub-state count / offset); null
// when out of memory.
EHEventItem_t* EHAppendInputOccurrence(struct EHStateItem_s* item, int countDefined, int count, int timed, double time,
                                       int state, int index);

// List completion.
void EHCompleteSyntaxData();
void EHUpdateReferences(int oldCount);
int EHEventCompareFunction(const void* first, const void* second);
void EHSortOutputEventList();
