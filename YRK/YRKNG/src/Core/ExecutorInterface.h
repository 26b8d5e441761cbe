#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// What the next-generation core uses of the procedural timeline executor,
// declared with the executor's own signatures so that this component builds
// and is tested on its own; the executor's definitions take over in the
// library.
#if __has_include("YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEFlowRecords.h")
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEFlowRecords.h"
#else
// The executor's record of three values combined member by member (average,
// peak and low power), as its record header defines it.
typedef struct TEValue3_s {
  double average;
  double peak;
  double low;
} TEValue3_t;
#endif

// Driver state: the current absolute date, the time relative to the timeline's
// reference date, and the step length in seconds.
extern double TECurrentDateTime;
extern double TECurrentTime;
extern double TEDeltaTime;

// Messages of the executor's buffer during a simulation.
void TEReportErrorString(int severity, const char* format, const char* text);
void TEReportErrorString2(int severity, const char* format, const char* first, const char* second);
