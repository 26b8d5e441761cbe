#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The units definition file ("units.def" unless another name is set) and
// conversions between units of one set. Unit labels compare without regard to case, so labels differing only in
// case (mW and MW) name the first of them; the reader warns about such clashes
// when an error file is set, as it does with all its messages. Factors must be
// positive and finite; a conversion whose result overflows is refused (0).

typedef struct {
  char unitText[YRK_LABEL_SIZE];
  char unitSet[YRK_LABEL_SIZE];
  double factor;
} YRKUnitDef_t;

extern YRKUnitDef_t** YRKUnitDef;
extern int YRKNrOfUnitDefs;
extern int YRKUnitsErrorFound;

void YRKUnitsSetBaseDir(const char* directory);
// The file read in the base directory; null or empty stands for "units.def".
// The name stays for later initialisations until another is set.
void YRKUnitsSetFileName(const char* name);
void YRKUnitsSetErrorFile(FILE* file);
void YRKUnitUtilsInitialise();
YRKBool_t YRKUnitUtilsHasError();
// What made the last YRKUnitUtilsInitialise fail, ending with its place when
// it is about a line ("Invalid conversion factor x (in file units.def at line
// 3)"); empty when it did not fail. Its messages reach no one unless an error
// file is set: the caller says this one.
const char* YRKUnitUtilsLastFailure();
void YRKUnitUtilsCleanup();
int YRKFindUnitDefIndex(const char* unit);
YRKBool_t YRKConvertValue(const char* fromUnit, const char* toUnit, double* result, double value);
int YRKGetNrOfUnitsInSet(const char* unit);
YRKUnitDef_t* YRKGetUnitInSet(const char* unit, int n);
