#pragma once

#include <cstddef>
#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"

// The input reader's message buffer (label "InputReader") and the trace stack
// of the files being read, which gives every traced message its file, line and
// include hierarchy. Every message also goes to the next-generation log hook as
// it arrives.

typedef int IRErrorSeverity_t;
typedef int IRErrorTraceStack_t;
typedef YRKErrorMessage_t IRErrorMessage_t;

extern const char* const IR_SEVERITY_TEXT[6];
extern YRKErrorBuffer_t IRErrorBuffer;

// Buffers passed to the trace-message functions hold this many characters.
#define IR_TRACE_MESSAGE_SIZE 3100

// One file on the trace stack. The device and inode tell whether a file about
// to be read is already open higher up, whatever name reached it.
typedef struct {
  char path[YRK_FILE_NAME_SIZE];
  int lineNumber;
  unsigned long long device;
  unsigned long long inode;
} IRTraceEntry_t;

extern IRTraceEntry_t** IRTraceStack;
extern int IRRecursiveEntries;

void IRReportError(int severity, int traceKind, const char* text);
void IRReportErrorString(int severity, int traceKind, const char* format, const char* string);
void IRReportErrorString2(int severity, int traceKind, const char* format, const char* first, const char* second);
void IRReportErrorInt(int severity, int traceKind, const char* format, int value);
void IRReportErrorInt2(int severity, int traceKind, const char* format, int first, int second);
// Any printf arguments; the result is cut at 1279 characters.
void IRReportErrorFormat(int severity, int traceKind, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
void IRPublishErrorBuffer(int minimumSeverity, int traceLevel);
void IRResetErrorBuffer();
int IRGetErrorSeverity();
// 1 while a message the reader keeps in a phase that ends with the
// publication of its messages is handed to the next-generation loggers (the
// hook `yrkngLogMsg`): the publication shows it again.
int IRPassingOnKeptMessage();
// Held by each phase of a read that publishes its messages at its end.
class IRPublishedPhase {
 public:
  IRPublishedPhase();
  ~IRPublishedPhase();
  IRPublishedPhase(const IRPublishedPhase&) = delete;
  IRPublishedPhase& operator=(const IRPublishedPhase&) = delete;
};
void IRSetErrorFile(FILE* stream);

// The reader's message kinds: an Error with the file and include trace, an
// Info continuation without trace, a Warning with the trace, an Error without trace.
#define IR_ERROR(...) IRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, __VA_ARGS__)
#define IR_NOTE(...) IRReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, __VA_ARGS__)
#define IR_WARNING(...) IRReportErrorFormat(YRK_SEVERITY_WARNING, YRK_TRACE_HIERARCHY, __VA_ARGS__)
#define IR_ERROR_NO_TRACE(...) IRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, __VA_ARGS__)

// A "too long" name or value met before any file is read: Error without trace
// naming the text cut to `keep` characters and "...", published at once from
// Error upwards without traces, then the buffer reset.
void IRReportTooLong(const char* format, const char* text, size_t keep);

// Trace texts: "In file %s at line %d" (or "At top level file") and the
// "Called from line %d of file %s" lines of the enclosing files.
void IRGetFileTraceMessage(char* buffer);
void IRGetHierarchyTraceMessage(char* buffer);
// A line number used by the next file trace only, instead of the current line.
void IRSetExplicitLineNumber(int line);
// Drops an explicit line number that no message used.
void IRClearExplicitLineNumber();
void IRSetTraceStackLineNumber(int line);

// The trace stack, pushed and popped by the file reader around each file.
IRTraceEntry_t* IRPushTraceEntry(const char* path);
void IRPopTraceEntry();
IRTraceEntry_t* IRGetInnermostTraceEntry();
