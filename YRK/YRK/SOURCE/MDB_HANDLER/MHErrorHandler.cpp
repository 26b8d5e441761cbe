#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"

#include <cstdarg>

#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

const char* const MH_SEVERITY_TEXT[6] = {"Ok", "Debug", "Info", "Warning", "Error", "Fatal"};

namespace {

const int kStep = 128;

const YRKErrorBufferDef_t kDefinition = {"MDBHandler",
                                         "Too many errors in the MDBHandler class",
                                         100,
                                         1,
                                         1,
                                         YRK_MEMORY_USER_MH,
                                         YRKTraceInto<MHGetFileTraceMessage, MH_TRACE_MESSAGE_SIZE>,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         1};

void outOfMemory() { MHReportError(YRK_SEVERITY_FATAL, YRK_TRACE_FILE, "Out of memory"); }

}  // namespace

YRKErrorBuffer_t MHErrorBuffer = {&kDefinition, nullptr, 0, 0, 0, 0, nullptr, 0};

void MHReportError(int severity, int traceDepth, const char* text) {
  YRKErrorBufferAdd(&MHErrorBuffer, severity, traceDepth, text);
}

void MHReportErrorString(int severity, int traceDepth, const char* format, const char* string) {
  MHReportErrorFormat(severity, traceDepth, format, string);
}

void MHReportErrorString2(int severity, int traceDepth, const char* format, const char* first, const char* second) {
  MHReportErrorFormat(severity, traceDepth, format, first, second);
}

void MHReportErrorInt(int severity, int traceDepth, const char* format, int value) {
  MHReportErrorFormat(severity, traceDepth, format, value);
}

void MHReportErrorFormat(int severity, int traceDepth, const char* format, ...) {
  va_list args;
  va_start(args, format);
  YRKErrorBufferAddV(&MHErrorBuffer, severity, traceDepth, format, args);
  va_end(args);
}

void MHPublishErrorBuffer(int minimumSeverity, int traceLevel) {
  YRKErrorBufferPublish(&MHErrorBuffer, minimumSeverity, traceLevel);
}

void MHPublishFindings() {
  if (MHGetErrorSeverity() >= YRK_SEVERITY_INFO) MHPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_FILE);
}

void MHResetErrorBuffer() { YRKErrorBufferReset(&MHErrorBuffer); }

int MHGetErrorSeverity() { return MHErrorBuffer.severity; }

void MHSetErrorFile(FILE* stream) { YRKErrorBufferSetFile(&MHErrorBuffer, stream); }

FILE* MHGetErrorFile() { return YRKErrorBufferFile(&MHErrorBuffer); }

void* MHAllocateMemory(size_t size, const char* file, int line) {
  return YRKModuleAllocate(YRK_MEMORY_USER_MH, size, file, line, outOfMemory);
}

void* MHReallocateMemory(void* array, int count, int elementSize, const char* file, int line) {
  void* grown = YRKGrowArray(YRK_MEMORY_USER_MH, array, count, static_cast<size_t>(elementSize), kStep, file, line);
  if (grown == nullptr) outOfMemory();
  return grown;
}

void MHFreeMemory(void* block) {
  if (block != nullptr) YRKFreeMemory(block);
}
