#pragma once

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateRecords.h"

// The two mechanisms every resource input of the executor goes through: the
// tracked value (present, value, changed in this step) and the step profile
// (points held as steps from a start time), and the per-step advance of the
// profiles of an experiment and of the PIDs.

// Applies a new optional value; true when the tracked value changed. The
// comparison is exact, and a NaN on either side counts as a change.
bool TEUpdateTrackedValue(TETrackedValue_t* tracked, YRKBool_t present, double value);
// Evaluates the profile at `relativeTime` (seconds from the timeline reference
// date) into its tracked value; true when that value changed. An inactive or
// finished profile keeps its last value.
bool TEEvaluateStepProfile(TEStepProfile_t* profile, double relativeTime);
// The current date relative to the timeline reference date, in seconds.
double TEProfileTime();
// Advances the power and data-rate profiles of the experiment, of its data-flow
// definitions and (unless the detail level is 0) of its modules; changes set the
// experiment's totals or modelling flag.
void TECheckExpProfiles(TEExperiment_t* experiment);
// Advances the active PID profiles; a change sets the PID totals flag of the
// PID's experiment.
void TECheckPIDProfiles();
