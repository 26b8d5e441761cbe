#pragma once

#include <cstdio>

// One overflow of a data store, as "overflows.out" lists it.
typedef struct {
  double start;  // absolute dates
  double end;
  int experimentIndex;
  char experiment[40];
  char store[40];
  double lostVolume;  // megabytes
} OWOverflow_t;

// Order of two overflows by start date for qsort: 1 when `a` starts after
// `b`, -1 before, 0 otherwise (also when a date is not a number).
int compareOverflowsStartTimes(const void* a, const void* b);

// "passes.out": the title block (with COMPUTE_PASSES) and one line per pass.
void OWWritePasses(FILE* file);
// "overflows.out": the title block and the overflows of every store, sorted
// by start date. The list lives until OWFreeOverflows.
void OWWriteOverflows(FILE* file);
void OWFreeOverflows();
