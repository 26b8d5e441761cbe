#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"

// The checked parameters of one pointing statement, held while the statement is
// read.

typedef struct {
  char text[PTR_LABEL_SIZE];  // identifiers and strings; for a real with unit
                              // and no unit of its own, the item's unit
  int enumCode;
  double real;
  int integer;
  YRKBool_t fixed;
} PHParamValue_t;

// Checks the parameter items of the statement whose keyword item is
// items[index] against the table and the rules that tie them together, keeps
// the file level's mosaic state and gives the entry its DURATION. 1 when valid;
// 0 after reporting the first violation.
int PHCheckParameters(int index, IRSyntaxItem_t** items, PTRMode_t mode, IRPointingType_t kind,
                      YRKBool_t given[PH_NR_OF_PARAMETERS], PHParamValue_t values[PH_NR_OF_PARAMETERS],
                      IRTimelineEntry_s* entry);
// The rules across parameters, after the per-item pass; 1 when all hold.
int PHCheckParameterRules(const char* requestName, PTRMode_t mode, const YRKBool_t* given,
                          PHParamValue_t* values);
// The request name of messages: the keyword without a trailing "_START".
void PHRequestName(const char* keyword, char* name, size_t size);

// Appends one (name, value) pair of a listing at position *count.
void PHAddParameter(PHParamID_t identifier, const PHParamValue_t* value, char names[][PTR_LABEL_SIZE],
                    DRParamValue_t* values, int* count);

// The given flag of any identifier in [first, last].
bool PHAnyGiven(const YRKBool_t* given, int first, int last);
bool PHAllGiven(const YRKBool_t* given, int first, int last);
