#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// The commented header block shared by the ITL, POR and PTR writers, and the
// generation time the files carry.

// The generation time of a file: the fixed date when one is set, else the
// wall clock (seconds past J2000).
double OWGenerationTime(bool hasFixedDate, double fixedDate);

// The version and document lines, each led by `lead` ("#" or "C"), labels
// padded so that values start in column 20; `ptrReference` adds the PTR
// document line.
void OWWriteTemplateLines(FILE* file, const char* lead, const char* newLine, bool ptrReference);

// "<lead> Input <what>: <name>[ (<version>)]" with the value in column 20.
void OWWriteInputLine(FILE* file, const char* lead, const char* newLine, const char* what, int readerKind,
                      const char* baseDirectory, const char* name);

// The input files of the run: the timeline (always), configuration,
// description with its MDB version, event file, each when loaded. With
// `pointing`, the pointing file and the timeline holding pointing requests,
// each when read, stand in place of the timeline.
void OWWriteInputFileLines(FILE* file, const char* lead, const char* newLine, bool pointing = false);

// A label padded to 19 characters after the lead: "<lead> <label>:" then blanks.
std::string OWHeaderLabel(const char* lead, const char* label);

// The "Global Include Files" section of the ITL and PTR files: one
// "Include_file:" line per include (experiment labels padded to the longest,
// the start offset by `offsetText`), then an empty line; nothing without
// includes. A name that cannot stand between quotes is said to be left out.
void OWWriteGlobalIncludes(FILE* file, const char* newLine, int count, IRInclude_t* const* includes,
                           const std::function<std::string(double)>& offsetText);
