#pragma once

#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"

// The event handler's messages, two ways. Buffered, for what the event files
// say: kept in the module's buffer (label "EventHandler", 100 kept, 1000 when
// all are reported) with the event-file reader's traces, published by the
// driver after a read; they never change the execution state themselves.
// Direct, for the definitions load, the driver, the state handler and the
// writer: printed at once when at or above the reporting level and putting the
// handler into its error state when at or above the execution level.
//
// A Fatal (direct or kept) ends the run through the registered error logger and
// then returns: callers stop after "Out of memory" or an internal error.

typedef int EHErrorSeverity_t;
typedef int EHErrorTraceStack_t;
typedef int EHReportingType_t;
enum { EH_BUFFERED = 0, EH_DIRECT = 1 };

extern const char* const EH_SEVERITY_TEXT[6];
extern YRKErrorBuffer_t EHErrorBuffer;
extern int EHReportingLevel;  // direct messages below it are not printed (Info)
extern int EHExecutionLevel;  // direct messages at or above it set the error state (Error)
extern YRKDirectReporter_t EHDirectReporter;

void EHReportError(EHReportingType_t type, int severity, int traceKind, const char* text);
void EHReportErrorString(EHReportingType_t type, int severity, int traceKind, const char* format, const char* string);
void EHReportErrorString2(EHReportingType_t type, int severity, int traceKind, const char* format, const char* first,
                          const char* second);
void EHReportErrorInt(EHReportingType_t type, int severity, int traceKind, const char* format, int value);
void EHReportErrorInt2(EHReportingType_t type, int severity, int traceKind, const char* format, int first, int second);
// Any printf arguments; the result is cut at 1279 characters.
void EHReportErrorFormat(EHReportingType_t type, int severity, int traceKind, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
// A direct Error whose text ends with " (PLACE)" when a place is given
// ("in file NAME at line N"): the definitions file reports at once, and a
// planner whose screen shows the Error alone reads where it is.
void EHDirectErrorAt(const char* place, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// The same, kept in the buffer without a trace: the resolver's Error about a
// timeline line, which names that line.
void EHBufferedErrorAt(const char* place, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// The forms of a time the event files accept, for the Errors refusing one.
std::string EHTimeForms();
// "An internal error [code %d] has occurred" (direct Error), three Info lines
// asking to forward it, then the direct Fatal "Internal error found". The
// caller stops.
void EHReportInternalError(int code);

void EHPublishErrorBuffer(int minimumSeverity, int traceLevel);
void EHResetErrorBuffer();
int EHGetErrorSeverity();
void EHSetErrorFile(FILE* stream);
// Forgets the direct messages kept since the last clear.
void EHClearDirectErrors();
// After a read or a resolution: publishes the buffer from the reporting level
// with full traces, and enters the error state when the highest severity
// reaches the execution level.
void EHJudgeErrorBuffer();

// The handler's message kinds.
#define EH_DIRECT(severity, ...) EHReportErrorFormat(EH_DIRECT, (severity), YRK_TRACE_NONE, __VA_ARGS__)
#define EH_DIRECT_ERROR(...) EH_DIRECT(YRK_SEVERITY_ERROR, __VA_ARGS__)
#define EH_DIRECT_INFO(...) EH_DIRECT(YRK_SEVERITY_INFO, __VA_ARGS__)
#define EH_DIRECT_WARNING(...) EH_DIRECT(YRK_SEVERITY_WARNING, __VA_ARGS__)
// Buffered: an Error or Warning with the file and include trace, an Info
// continuation without trace, an Error without trace (the resolver's).
#define EH_ERROR(...) EHReportErrorFormat(EH_BUFFERED, YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, __VA_ARGS__)
#define EH_WARNING(...) EHReportErrorFormat(EH_BUFFERED, YRK_SEVERITY_WARNING, YRK_TRACE_HIERARCHY, __VA_ARGS__)
#define EH_NOTE(...) EHReportErrorFormat(EH_BUFFERED, YRK_SEVERITY_INFO, YRK_TRACE_NONE, __VA_ARGS__)
#define EH_ERROR_NO_TRACE(...) EHReportErrorFormat(EH_BUFFERED, YRK_SEVERITY_ERROR, YRK_TRACE_NONE, __VA_ARGS__)
