#pragma once

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"

// The timeline handler of the driver: the walk through the resolved timeline
// entries, the pointing request in force, MTL command accounting and the stop
// criterion.

void TETimelineInitialise();
void TETimelineTimeUpdate();
void TETimelineTimeStep();
void TETimelineTimeFinish();
void TETimelineCleanup(YRKBool_t completion);
// The planned time (relative to the reference date) of the first entry of an
// experiment that the current step executes; infinity when none.
double TEFirstEntryDue(const char* experimentLabel);

// MTL commands: the nine per-experiment arrays, the step's period update, the
// checks and counts at the end of a step, the checks at the end of the run.
bool TEMTLInitialise();
void TEMTLCleanup();
void TEMTLTimeUpdate();
void TEMTLStepEnd();
void TEMTLFinish();
// The commands of the current period, or since the start, for one experiment;
// a negative index gives all experiments, an index beyond them 0.
unsigned TETimelineGetMTLCmdsPeriod(int experiment);
unsigned TETimelineGetMTLCmdsTotal(int experiment);

// The pointing request in force, its changes and the records of the reports.
void TETrackPointing();
void TEFinishPointingRecords();
// The fault report of an event or include entry still in the executed timeline;
// `place` is "before start", "at execution" or "after end".
void TEReportUnresolvedEntry(const IRTimelineEntry_s* entry, const char* place);
