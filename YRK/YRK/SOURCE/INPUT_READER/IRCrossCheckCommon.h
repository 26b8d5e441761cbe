#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"

// What the checks against the descriptions share.

// The cross-checking switch is on.
bool IRCrossCheckingOn();
// The configuration lets the experiment take part in the run.
bool IRIncluded(const char* experiment);
// The experiment's description; null after "Undefined experiment %s".
DRExperiment_t* IRDefinedExperiment(const char* experiment);
// A PID number from 0 to 65535; false after the range Error.
bool IRPIDInRange(int pid);
// The closing Info line of a refused call: "In experiment %s" for a call
// without label, else "In experiment %s action %s".
void IRReportCallContext(const char* experiment, const char* action);
