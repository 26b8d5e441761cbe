#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"

#include <cstdarg>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

const char* const DR_SEVERITY_TEXT[6] = {"Ok", "Debug", "Info", "Warning", "Error", "Fatal"};

namespace {

const YRKErrorBufferDef_t kDefinition = {"DescriptionReader",
                                         "Too many errors in the descriptions files",
                                         100,
                                         0,
                                         2,
                                         YRK_MEMORY_USER_DR,
                                         YRKTraceInto<DRGetFileTraceMessage, DR_TRACE_MESSAGE_SIZE>,
                                         YRKTraceInto<DRGetHierarchyTraceMessage, DR_TRACE_MESSAGE_SIZE>,
                                         DRGetBaseDirectory,
                                         nullptr,
                                         // Read long after, as the records' places are.
                                         YRK_PLACE_WITH_PATH};

}  // namespace

YRKErrorBuffer_t DRErrorBuffer = {&kDefinition, nullptr, 0, 0, 0, 0, nullptr, 0};

void DRReportError(int severity, int traceDepth, const char* text) {
  // A Fatal ends the run: the memory report names the reader as its cause.
  if (severity >= YRK_SEVERITY_FATAL) YRKMemoryFatalUser = YRK_MEMORY_USER_DR;
  YRKErrorBufferAdd(&DRErrorBuffer, severity, traceDepth, text);
}

void DRReportErrorString(int severity, int traceDepth, const char* format, const char* string) {
  DRReportErrorFormat(severity, traceDepth, format, string);
}

void DRReportErrorString2(int severity, int traceDepth, const char* format, const char* first, const char* second) {
  DRReportErrorFormat(severity, traceDepth, format, first, second);
}

void DRReportErrorInt(int severity, int traceDepth, const char* format, int value) {
  DRReportErrorFormat(severity, traceDepth, format, value);
}

void DRReportErrorFormat(int severity, int traceDepth, const char* format, ...) {
  char text[YRK_ERROR_TEXT_SIZE];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  DRReportError(severity, traceDepth, text);
}

int DRPublishErrorBuffer(int minimumSeverity, int traceLevel) {
  YRKErrorBufferPublish(&DRErrorBuffer, minimumSeverity, traceLevel);
  return DRErrorBuffer.nrOfMessages;
}

void DRResetErrorBuffer() { YRKErrorBufferReset(&DRErrorBuffer); }

int DRGetErrorSeverity() { return DRErrorBuffer.severity; }

void DRSetErrorFile(FILE* stream) { YRKErrorBufferSetFile(&DRErrorBuffer, stream); }

void DRReportTooLong(const char* format, const char* text, size_t keep) {
  char shown[YRK_ERROR_TEXT_SIZE];
  YRKEllipsis(shown, sizeof shown, text, keep);
  DRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, shown);
  DRPublishErrorBuffer(YRK_SEVERITY_ERROR, 0);
  DRResetErrorBuffer();
}
