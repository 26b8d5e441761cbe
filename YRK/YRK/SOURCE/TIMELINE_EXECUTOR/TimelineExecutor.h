#pragma once

// The experiment engine's timeline executor: runs the resolved instrument
// timeline step by step with its actions, modes and module states, data flows
// and conflicts. The facade sets TECurrentDateTime (and TEStopAtDateTime with
// TEStopTimeDefined, TESkipExecOnAdvance, and TEStepLength, the seconds between
// its steps, so that each step's state is booked up to the next one) before
// each call.

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TETimeline.h"

// Creates every run-time record and sets the initial state: state 1, or 4
// after an error (the caller then calls TimelineExecutorCleanup).
void TimelineExecutorInitialise();
// Before each step: the direct errors, the conflicts (kept at the first step
// for those of the initialisation), data transfers and available resources.
void TimelineExecutorTimeStepPreReset();
// One step at TECurrentDateTime.
void TimelineExecutorTimeStep();
// After the outputs have read the step: the change records and step flags.
void TimelineExecutorTimeStepResetChanges();
// Both resets in one call.
void TimelineExecutorTimeStepReset();
// Once after the last step: the MTL checks and the records of the reports.
void TimelineExecutorFinish();
// Frees everything; state 0.
void TimelineExecutorCleanup();
