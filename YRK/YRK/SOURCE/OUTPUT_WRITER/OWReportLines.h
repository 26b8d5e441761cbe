#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"

// The lines the report files receive during a run and at its end.

struct TEActionChange_t_;

// Number of steps between two profile lines (power, data rate, data flows,
// bus traffic, resources report); the facade sets it before each run.
void OWSetReportingInterval(int steps);
int OWGetReportingInterval();

// Appends the lines of the step the executor just ran to the open reports.
void OutputWriterTimeStep();
// Writes the end-of-run reports (conflicts and MTL budget of the closing,
// "final_states.out") into the files still open; the files stay open until
// OutputWriterCleanup.
void OutputWriterFinish();

// The number text of a value: format type 0 "%*.*f", 1 "%*.*e", 2 "%*.*E",
// 3 "%*.*g", 4 "%*.*G", another type an empty text. `text` holds at least
// OW_VALUE_TEXT_SIZE characters; a longer number is cut there (the report
// lines themselves always write it whole). Returns the full length.
#define OW_VALUE_TEXT_SIZE 40
int OWFormatValueWithParams(double value, int formatType, int width, int decimals, char* text);

// The text of a parameter value (at most OW_PARAM_TEXT_SIZE characters, dates
// and relative times in `timeFormat`); nothing for a null value.
#define OW_PARAM_TEXT_SIZE 100
void OWFormatParamValue(char* text, const DRParamValue_t* value, int timeFormat);
// Appends " [unit RAW]"-style qualifiers: the unit when the value has one and,
// with `withRepresentation`, "ENG" or "RAW".
void OWAddQualifier(char* text, const DRParamValue_t* value, int withRepresentation);
