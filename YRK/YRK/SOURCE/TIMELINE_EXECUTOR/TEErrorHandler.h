#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"

// The executor's messages and conflicts. Messages describe problems of the run:
// each is printed at once (when at or above TEReportingLevel), kept among the
// direct errors of the current executor call, and one at or above
// TEExecutionLevel stops the execution (state 4). Conflicts describe problems of
// the simulated plan; they are collected per step and never stop the run.
//
// A Fatal message returns to its caller once an error logger is registered
// (else the process ends); the executor is then stopped and callers give up.

extern FILE* TEErrorFilePtr;
extern char TEErrorFileDefined;
// The messages of the current executor call (at most 100 are kept).
extern int& TENrOfDirectErrors;
extern YRKDirectError_t* const TEDirectError;

void TEReportError(int severity, const char* text);
void TEReportErrorString(int severity, const char* format, const char* text);
void TEReportErrorString2(int severity, const char* format, const char* first, const char* second);
void TEReportErrorInt(int severity, const char* format, int value);
// Any printf arguments; the text is cut at 1279 characters.
void TEReportErrorFormat(int severity, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// The five-message block of an internal inconsistency, ending in a Fatal
// message; returns 0, the failure result of the operations that report it.
int TEReportInternalError(int code);
void TESetErrorFile(FILE* stream);

// Conflicts: object (experiment label or "SPACECRAFT"), type, text, group,
// severity (0 none to 4 fatal) and the end of a lasting conflict.
void TEReportConflict(const char* object, const char* type, const char* description, const char* group, int severity,
                      int recovered);
// printf-style text of a conflict, cut at 1249 characters.
void TEReportConflictFormat(const char* object, const char* type, const char* group, int severity, int recovered,
                            const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 6, 7)))
#endif
    ;
void TEMarkProfileConflict();
void TEResetConflicts();
void TEResetConflictSeverity();
// A lasting power conflict ("POWER_OVERDRAW" on "SPACECRAFT", group "POWER"):
// recorded once when it arises and once, recovered, when it ends; `state`
// holds 1 while the conflict lasts.
void TEPowerModelConflictReport(int active, int* state, const char* description, int severity);
