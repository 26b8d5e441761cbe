#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// What the next-generation core uses of the procedural timeline executor,
// declared with the executor's own signatures so that this component is
// tested with doubles of them; the executor's definitions serve the library.
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEFlowRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"

// Driver state: the current absolute date, the time relative to the timeline's
// reference date, the seconds since the previous step, and the seconds the
// current step's state is booked over (up to the next step, inside the period).
extern double TECurrentDateTime;
extern double TECurrentTime;
extern double TEDeltaTime;
extern double TEBookingTime;

// Messages of the executor's buffer during a simulation.
void TEReportErrorString(int severity, const char* format, const char* text);
void TEReportErrorString2(int severity, const char* format, const char* first, const char* second);

// The rest of the executor's resource cycle, which the core runs after its own
// data handling in each step (TEUpdateDataValues, TECheckTotalResources,
// TEUpdateProfiles, TECheckConstraints), and its conflicts (TEReportConflict).
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
