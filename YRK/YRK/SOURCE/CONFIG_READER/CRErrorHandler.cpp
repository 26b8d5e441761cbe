#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"

#include <cstdarg>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

const char* const CR_SEVERITY_TEXT[6] = {"Ok", "Debug", "Info", "Warning", "Error", "Fatal"};

namespace {

const YRKErrorBufferDef_t kDefinition = {"ConfigReader",
                                         "Too many errors in the configuration files",
                                         100,
                                         0,
                                         2,
                                         YRK_MEMORY_USER_CR,
                                         YRKTraceInto<CRGetFileTraceMessage, CR_TRACE_MESSAGE_SIZE>,
                                         YRKTraceInto<CRGetHierarchyTraceMessage, CR_TRACE_MESSAGE_SIZE>,
                                         CRGetBaseDirectory,
                                         nullptr,
                                         1};

}  // namespace

YRKErrorBuffer_t CRErrorBuffer = {&kDefinition, nullptr, 0, 0, 0, 0, nullptr, 0};

void CRReportError(int severity, int traceDepth, const char* text) {
  YRKErrorBufferAdd(&CRErrorBuffer, severity, traceDepth, text);
}

void CRReportErrorString(int severity, int traceDepth, const char* format, const char* string) {
  CRReportErrorFormat(severity, traceDepth, format, string);
}

void CRReportErrorString2(int severity, int traceDepth, const char* format, const char* first, const char* second) {
  CRReportErrorFormat(severity, traceDepth, format, first, second);
}

void CRReportErrorInt(int severity, int traceDepth, const char* format, int value) {
  CRReportErrorFormat(severity, traceDepth, format, value);
}

void CRReportErrorFormat(int severity, int traceDepth, const char* format, ...) {
  va_list args;
  va_start(args, format);
  YRKErrorBufferAddV(&CRErrorBuffer, severity, traceDepth, format, args);
  va_end(args);
}

void CRPublishErrorBuffer(int minimumSeverity, int traceLevel) {
  YRKErrorBufferPublish(&CRErrorBuffer, minimumSeverity, traceLevel);
}

void CRResetErrorBuffer() { YRKErrorBufferReset(&CRErrorBuffer); }

int CRGetErrorSeverity() { return CRErrorBuffer.severity; }

void CRSetErrorFile(FILE* stream) { YRKErrorBufferSetFile(&CRErrorBuffer, stream); }

void CRReportTooLong(const char* format, const char* text, size_t keep, int resetAfter) {
  char shown[YRK_ERROR_TEXT_SIZE];
  YRKEllipsis(shown, sizeof shown, text, keep);
  CRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, shown);
  CRPublishErrorBuffer(YRK_SEVERITY_ERROR, 0);
  if (resetAfter != 0) CRResetErrorBuffer();
}
