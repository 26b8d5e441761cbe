#pragma once

#include <cstddef>
#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"

// The MDB handler's error buffer (label "MDBHandler"; file traces only).

typedef int MHErrorSeverity_t;
typedef YRKErrorMessage_t MHErrorMessage_t;

extern const char* const MH_SEVERITY_TEXT[6];
extern YRKErrorBuffer_t MHErrorBuffer;

void MHReportError(int severity, int traceDepth, const char* text);
void MHReportErrorString(int severity, int traceDepth, const char* format, const char* string);
void MHReportErrorString2(int severity, int traceDepth, const char* format, const char* first, const char* second);
void MHReportErrorInt(int severity, int traceDepth, const char* format, int value);
void MHReportErrorFormat(int severity, int traceDepth, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
void MHPublishErrorBuffer(int minimumSeverity, int traceLevel);
// Publishes the buffer, with the file trace, when it holds an Info or worse.
void MHPublishFindings();
void MHResetErrorBuffer();
int MHGetErrorSeverity();
void MHSetErrorFile(FILE* stream);
FILE* MHGetErrorFile();

// Allocation for the MDB handler's memory user; arrays grow 128 records at a time.
void* MHAllocateMemory(size_t size, const char* file, int line);
void* MHReallocateMemory(void* array, int count, int elementSize, const char* file, int line);
void MHFreeMemory(void* block);
