#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"

// The configuration reader's error buffer (label "ConfigReader").

typedef int CRErrorSeverity_t;
typedef int CRErrorTraceStack_t;
typedef YRKErrorMessage_t CRErrorMessage_t;

extern const char* const CR_SEVERITY_TEXT[6];
extern YRKErrorBuffer_t CRErrorBuffer;

void CRReportError(int severity, int traceDepth, const char* text);
void CRReportErrorString(int severity, int traceDepth, const char* format, const char* string);
void CRReportErrorString2(int severity, int traceDepth, const char* format, const char* first, const char* second);
void CRReportErrorInt(int severity, int traceDepth, const char* format, int value);
// Any printf arguments; the result is cut at 1279 characters.
void CRReportErrorFormat(int severity, int traceDepth, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
void CRPublishErrorBuffer(int minimumSeverity, int traceLevel);
void CRResetErrorBuffer();
int CRGetErrorSeverity();
void CRSetErrorFile(FILE* stream);

// Shorthands for the reader's two kinds of message: an Error with the file
// position (trace depth 2) and an Info note without position.
#define CR_ERROR(...) CRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, __VA_ARGS__)
#define CR_NOTE(...) CRReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, __VA_ARGS__)
#define CR_ERROR_NO_TRACE(...) CRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, __VA_ARGS__)

// A "too long" problem found before any file is read: Error without trace,
// published at once from Error upwards without traces, then the buffer reset.
void CRReportTooLong(const char* format, const char* text, size_t keep, int resetAfter);
