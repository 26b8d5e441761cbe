#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"

// The description reader's error buffer (label "DescriptionReader"). Messages
// carry the file trace and, with trace 2, the include chain of the EDF reader;
// a Fatal message is published at once and ends the run through the error
// logger.

typedef int DRErrorSeverity_t;
typedef int DRErrorTraceStack_t;
typedef YRKErrorMessage_t DRErrorMessage_t;

extern const char* const DR_SEVERITY_TEXT[6];
extern YRKErrorBuffer_t DRErrorBuffer;

void DRReportError(int severity, int traceDepth, const char* text);
void DRReportErrorString(int severity, int traceDepth, const char* format, const char* string);
void DRReportErrorString2(int severity, int traceDepth, const char* format, const char* first, const char* second);
void DRReportErrorInt(int severity, int traceDepth, const char* format, int value);
// Any printf arguments; the result is cut at 1279 characters.
void DRReportErrorFormat(int severity, int traceDepth, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
int DRPublishErrorBuffer(int minimumSeverity, int traceLevel);
void DRResetErrorBuffer();
int DRGetErrorSeverity();
void DRSetErrorFile(FILE* stream);

// While the consistency check looks at a record, its Errors without a file
// trace name the record and where it was read (YRKFindingPlace).
class DRFindingPlace : public YRKFindingPlace {
 public:
  DRFindingPlace(const char* kind, const char* label, const char* position)
      : YRKFindingPlace(&DRErrorBuffer, kind, label, position) {}
  // A record of an experiment names it: labels repeat from one experiment to
  // the next ("(mode ON of experiment MAG in file NAME at line N)").
  DRFindingPlace(const char* kind, const std::string& label, const char* experiment, const char* position)
      : YRKFindingPlace(&DRErrorBuffer, kind, (label + " of experiment " + experiment).c_str(), position) {}
};

// The reader's two kinds of message: a finding with the file position and
// include chain, and an Info continuation without position that explains it.
#define DR_ERROR(...) DRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, __VA_ARGS__)
#define DR_WARNING(...) DRReportErrorFormat(YRK_SEVERITY_WARNING, YRK_TRACE_HIERARCHY, __VA_ARGS__)
#define DR_NOTE(...) DRReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, __VA_ARGS__)
// Findings of the consistency check carry no file trace (their Errors name
// the record being checked, see DRFindingPlace).
#define DR_CHECK_ERROR(...) DRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, __VA_ARGS__)
#define DR_CHECK_WARNING(...) DRReportErrorFormat(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, __VA_ARGS__)

// For helpers that pass their arguments on to a format: refuses at compile
// time an argument that printf cannot take, such as a std::string. Without
// arguments the text is the message itself, taken as it is.
template <typename... Args>
void DRReportPlain(int severity, int traceDepth, const char* format, Args... args) {
  static_assert((std::is_trivially_copyable<Args>::value && ...), "format arguments must be plain values");
  if constexpr (sizeof...(Args) == 0) {
    DRReportErrorFormat(severity, traceDepth, "%s", format);
  } else {
    DRReportErrorFormat(severity, traceDepth, format, args...);
  }
}

// A "too long" setting: Error without trace, published from Error upwards
// without traces, then the buffer reset.
void DRReportTooLong(const char* format, const char* text, size_t keep);
