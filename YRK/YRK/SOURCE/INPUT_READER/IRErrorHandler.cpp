#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

const char* const IR_SEVERITY_TEXT[6] = {"Ok", "Debug", "Info", "Warning", "Error", "Fatal"};

IRTraceEntry_t** IRTraceStack = nullptr;
int IRRecursiveEntries = 0;

static int IRExplicitLineNumber = 0;
static int IRLineNumberDefined = 0;

namespace {

int passingOn = 0;
int publishedPhases = 0;

// Every kept message reaches the next-generation loggers too, and its file
// trace a second time as an Info line. A Fatal ends the run inside the buffer,
// right after this: the memory report names the reader as its cause.
void passOn(const YRKErrorMessage_t* message) {
  if (message->severity == YRK_SEVERITY_FATAL) YRKMemoryFatalUser = YRK_MEMORY_USER_IR;
  if (yrkngLogMsg == nullptr) return;
  const int severity = message->severity >= 1 && message->severity <= 5 ? message->severity : 0;
  ++passingOn;
  yrkngLogMsg(severity, message->text);
  if (message->traceDepth == YRK_TRACE_FILE || message->traceDepth == YRK_TRACE_HIERARCHY)
    yrkngLogMsg(YRK_SEVERITY_INFO, message->fileTrace);
  --passingOn;
}

const YRKErrorBufferDef_t kDefinition = {"InputReader",
                                         "Too many errors in the input timelines",
                                         500,
                                         0,
                                         2,
                                         YRK_MEMORY_USER_IR,
                                         YRKTraceInto<IRGetFileTraceMessage, IR_TRACE_MESSAGE_SIZE>,
                                         YRKTraceInto<IRGetHierarchyTraceMessage, IR_TRACE_MESSAGE_SIZE>,
                                         IRGetBaseDirectory,
                                         passOn,
                                         1};

}  // namespace

YRKErrorBuffer_t IRErrorBuffer = {&kDefinition, nullptr, 0, 0, 0, 0, nullptr, 0};

void IRReportError(int severity, int traceKind, const char* text) {
  YRKErrorBufferAdd(&IRErrorBuffer, severity, traceKind, text);
}

void IRReportErrorString(int severity, int traceKind, const char* format, const char* string) {
  IRReportErrorFormat(severity, traceKind, format, string);
}

void IRReportErrorString2(int severity, int traceKind, const char* format, const char* first, const char* second) {
  IRReportErrorFormat(severity, traceKind, format, first, second);
}

void IRReportErrorInt(int severity, int traceKind, const char* format, int value) {
  IRReportErrorFormat(severity, traceKind, format, value);
}

void IRReportErrorInt2(int severity, int traceKind, const char* format, int first, int second) {
  IRReportErrorFormat(severity, traceKind, format, first, second);
}

void IRReportErrorFormat(int severity, int traceKind, const char* format, ...) {
  char text[YRK_ERROR_TEXT_SIZE];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  IRReportError(severity, traceKind, text);
}

void IRPublishErrorBuffer(int minimumSeverity, int traceLevel) {
  YRKErrorBufferPublish(&IRErrorBuffer, minimumSeverity, traceLevel);
}

void IRResetErrorBuffer() { YRKErrorBufferReset(&IRErrorBuffer); }

int IRGetErrorSeverity() { return IRErrorBuffer.severity; }

int IRPassingOnKeptMessage() { return passingOn > 0 && publishedPhases > 0 ? 1 : 0; }

IRPublishedPhase::IRPublishedPhase() { ++publishedPhases; }

IRPublishedPhase::~IRPublishedPhase() { --publishedPhases; }

void IRSetErrorFile(FILE* stream) { YRKErrorBufferSetFile(&IRErrorBuffer, stream); }

void IRReportTooLong(const char* format, const char* text, size_t keep) {
  char shown[YRK_ERROR_TEXT_SIZE];
  YRKEllipsis(shown, sizeof shown, text, keep);
  IR_ERROR_NO_TRACE(format, shown);
  IRPublishErrorBuffer(YRK_SEVERITY_ERROR, 0);
  IRResetErrorBuffer();
}

IRTraceEntry_t* IRGetInnermostTraceEntry() {
  return IRRecursiveEntries > 0 ? IRTraceStack[IRRecursiveEntries - 1] : nullptr;
}

void IRGetFileTraceMessage(char* buffer) {
  const IRTraceEntry_t* entry = IRGetInnermostTraceEntry();
  if (entry == nullptr) {
    std::strcpy(buffer, "At top level file");
    return;
  }
  const int line = IRLineNumberDefined != 0 ? IRExplicitLineNumber : entry->lineNumber;
  IRLineNumberDefined = 0;
  if (line == 0) {
    std::snprintf(buffer, IR_TRACE_MESSAGE_SIZE, "In file %s", entry->path);
  } else {
    std::snprintf(buffer, IR_TRACE_MESSAGE_SIZE, "In file %s at line %d", entry->path, line);
  }
}

void IRGetHierarchyTraceMessage(char* buffer) {
  std::string text;
  for (int i = IRRecursiveEntries - 2; i >= 0; --i) {
    char piece[YRK_FILE_NAME_SIZE + 64];
    std::snprintf(piece, sizeof piece, "%sCalled from line %d of file %s", text.empty() ? "" : "\n   ",
                  IRTraceStack[i]->lineNumber, IRTraceStack[i]->path);
    if (text.size() + std::strlen(piece) >= 3000) break;
    text += piece;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}

void IRSetExplicitLineNumber(int line) {
  IRExplicitLineNumber = line;
  IRLineNumberDefined = 1;
}

void IRClearExplicitLineNumber() { IRLineNumberDefined = 0; }

void IRSetTraceStackLineNumber(int line) {
  IRTraceEntry_t* entry = IRGetInnermostTraceEntry();
  if (entry != nullptr) entry->lineNumber = line;
}

IRTraceEntry_t* IRPushTraceEntry(const char* path) {
  IRTraceEntry_t* entry = IRNewRecord(IRTraceStack, IRRecursiveEntries);
  if (entry == nullptr) return nullptr;
  YRKSafeStrCopy(entry->path, sizeof entry->path, path);
  IRClearExplicitLineNumber();
  return entry;
}

void IRPopTraceEntry() {
  if (IRRecursiveEntries == 0) return;
  IRRemoveLast(IRTraceStack, IRRecursiveEntries);
  if (IRRecursiveEntries == 0) IRFreeSafeMemory(reinterpret_cast<void**>(&IRTraceStack));
  IRClearExplicitLineNumber();
}
