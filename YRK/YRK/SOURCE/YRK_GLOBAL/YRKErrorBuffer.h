#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The error buffer that every buffered module of the procedural core keeps
// (one implementation; each module gives its own description and wraps the
// operations under its prefix).

#define YRK_ERROR_TEXT_SIZE 1280
#define YRK_ERROR_HIERARCHY_SIZE 640
#define YRK_ERROR_FILE_TRACE_SIZE 320

extern const char* const YRK_SEVERITY_TEXT[6];

// Set by nothing in the system: selects the larger cap of every buffer.
extern int CRReportAllMessages;

typedef struct {
  int severity;
  int traceDepth;
  char text[YRK_ERROR_TEXT_SIZE];
  char hierarchyTrace[YRK_ERROR_HIERARCHY_SIZE];
  char fileTrace[YRK_ERROR_FILE_TRACE_SIZE];
} YRKErrorMessage_t;

typedef struct {
  const char* label;            // module label in published lines
  const char* overflowText;     // head line when messages were dropped
  int keptLimit;                // cap while CRReportAllMessages is 0 (1000 otherwise)
  int fileTraceOnlyAtLevelOne;  // MDB handler rule: file traces at level 1 and depth 1 only
  int fatalTraceLevel;          // trace level of the publication that a Fatal triggers
  unsigned memoryUser;          // owner of the message array in the tracked memory
  // Position texts of the module that reads the input files; either may be null.
  void (*getFileTrace)(char* buffer, size_t size);
  void (*getHierarchyTrace)(char* buffer, size_t size);
  // Base directory shown once per publication after a traced message; null for none.
  const char* (*getBaseDirectory)();
  // Told of every kept message (the input reader passes them on); null for none.
  void (*onKept)(const YRKErrorMessage_t* message);
  // Non-zero: every kept Error and Fatal names its place in its own text
  // (YRKPlaceInText), before anyone is told of it or a Fatal is published;
  // YRK_PLACE_WITH_PATH: a file the trace names under the base directory is
  // named there by its path.
  int placeInText;
} YRKErrorBufferDef_t;

typedef struct {
  const YRKErrorBufferDef_t* def;
  YRKErrorMessage_t* message;
  int nrOfMessages;
  int nrOfReported;
  int overflow;
  int severity;
  FILE* file;
  char fileDefined;
} YRKErrorBuffer_t;

// Adds a message (cut at 1279 characters); a kept Fatal publishes and ends the run.
void YRKErrorBufferAdd(YRKErrorBuffer_t* buffer, int severity, int traceDepth, const char* text);
void YRKErrorBufferAddFormat(YRKErrorBuffer_t* buffer, int severity, int traceDepth, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
void YRKErrorBufferAddV(YRKErrorBuffer_t* buffer, int severity, int traceDepth, const char* format, va_list args);
void YRKErrorBufferPublish(const YRKErrorBuffer_t* buffer, int minimumSeverity, int traceLevel);
void YRKErrorBufferReset(YRKErrorBuffer_t* buffer);
void YRKErrorBufferSetFile(YRKErrorBuffer_t* buffer, FILE* file);
FILE* YRKErrorBufferFile(const YRKErrorBuffer_t* buffer);
// An Error is often read alone (a screen showing warnings and errors only):
// a kept Error or Fatal with a file trace ("In file NAME at line N") gets
// " (in file NAME at line N)" at the end of its own first line, so before a
// list that follows on further lines; the trace line still follows. A text
// too long for the place loses its end, the place is kept.
void YRKPlaceInText(YRKErrorMessage_t* message, const char* baseDirectory = nullptr);
enum { YRK_PLACE_WITH_PATH = 2 };
// The text with " (PLACE)" at the end of its first line, cut to fit a text of
// `size` characters with its terminator: the first line's end goes before the
// place, the place stays.
std::string YRKTextWithPlace(const std::string& text, const std::string& place, size_t size);

// While a check looks at a record read earlier (the files are closed), the
// Errors of `buffer` that no open file places (no trace, or "At top level
// file") name the record and where it was read at the end of their first
// line: "(mode ON in file NAME at line N)".
// The innermost place with a position counts; a text that names a place of
// its own ("in file ") is left as it is. Only buffers with placeInText.
class YRKFindingPlace {
 public:
  YRKFindingPlace(const YRKErrorBuffer_t* buffer, const char* kind, const char* label, const char* position);
  ~YRKFindingPlace();
  YRKFindingPlace(const YRKFindingPlace&) = delete;
  YRKFindingPlace& operator=(const YRKFindingPlace&) = delete;
};

// Immediate reporting, without buffer or trace (timeline executor, and the
// event handler's immediate mode).
#define YRK_MAX_DIRECT_ERRORS 100

typedef struct {
  int severity;
  char text[YRK_ERROR_TEXT_SIZE];
} YRKDirectError_t;

typedef struct {
  const char* label;
  int executionLevel;  // a report at or above it puts the state to failureState
  int reportingLevel;  // reports below it are dropped after that
  int executionState;
  int failureState;
  YRKDirectError_t directError[YRK_MAX_DIRECT_ERRORS];
  int nrOfDirectErrors;
  FILE* file;  // null: standard output
} YRKDirectReporter_t;

void YRKDirectReport(YRKDirectReporter_t* reporter, int severity, const char* text);

// Adapts a module's trace getter, which fills a text of `Size` characters, to
// the (buffer, size) form of the buffer description.
template <void (*Getter)(char*), size_t Size>
void YRKTraceInto(char* buffer, size_t size) {
  char text[Size];
  Getter(text);
  YRKSafeStrCopy(buffer, size, text);
}

// "%s..." helper used by every "too long" report: the text cut to `keep`
// characters followed by "..." when it is longer.
void YRKEllipsis(char* result, size_t size, const char* text, size_t keep);
