#pragma once

#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionRecords.h"

// The change reports, state tables and action lines of a step; each line
// starts with the step's time text.
void OWWriteChangeReports(const std::string& time);
// "modes.out" and "module_states.out": at the first step and after changes.
void OWWriteModeTables(const std::string& time, bool first);
void OWWriteStateParamTable(const std::string& time, bool first);
// The running actions of the step ("timeline.out" form: no repeats, nested or
// background actions); returns the number of action lines written.
int OWWriteActionLines(FILE* file, const std::string& time, bool timelineForm);

// One executed-action line: time, experiment, mode, action at the output
// alignment's columns, then the parameters, one per continuation line.
void OWWriteActionChange(FILE* file, const char* timeText, const TEActionChange_t* change, int timelineForm);
// Moves the line to `column`: a continuation (" \" and a line end, then blanks)
// when the line and the separator already pass it, else blanks; with wrapping
// off the separator stands in for the continuation.
void OWAdvancePosition(FILE* file, int column, int wrap, int* length, const char* separator);
