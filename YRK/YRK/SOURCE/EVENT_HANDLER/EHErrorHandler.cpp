#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"

#include <cstdarg>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

const char* const EH_SEVERITY_TEXT[6] = {"Ok", "Debug", "Info", "Warning", "Error", "Fatal"};

int EHReportingLevel = YRK_SEVERITY_INFO;
int EHExecutionLevel = YRK_SEVERITY_ERROR;

namespace {

// A kept Fatal marks the handler as the module that ended the run.
void markFatal(const YRKErrorMessage_t* message) {
  if (message->severity == YRK_SEVERITY_FATAL) YRKMemoryFatalUser = YRK_MEMORY_USER_EH;
}

const YRKErrorBufferDef_t kDefinition = {"EventHandler",
                                         "Too many errors in the input event file",
                                         100,
                                         0,
                                         2,
                                         YRK_MEMORY_USER_EH,
                                         YRKTraceInto<EHGetFileTraceMessage, EH_TRACE_MESSAGE_SIZE>,
                                         YRKTraceInto<EHGetHierarchyTraceMessage, EH_TRACE_MESSAGE_SIZE>,
                                         EHGetInBaseDirectory,
                                         markFatal,
                                         1};

void handleDirect(int severity, const char* text) {
  EHDirectReporter.executionLevel = EHExecutionLevel;
  EHDirectReporter.reportingLevel = EHReportingLevel;
  EHDirectReporter.executionState = EHExecutionState;
  EHDirectReporter.file = YRKErrorBufferFile(&EHErrorBuffer);
  if (severity == YRK_SEVERITY_FATAL) YRKMemoryFatalUser = YRK_MEMORY_USER_EH;
  // The state is written before the report: a Fatal returns only after the
  // error logger was called, and the caller must find the error state then.
  if (severity >= EHExecutionLevel) EHExecutionState = EH_STATE_ERROR;
  YRKDirectReport(&EHDirectReporter, severity, text);
}

// The formatted text, its first line ending with " (PLACE)" when a place is given.
std::string placedText(const char* place, const char* format, va_list args) {
  char text[YRK_ERROR_TEXT_SIZE];
  std::vsnprintf(text, sizeof text, format, args);
  return place != nullptr && place[0] != '\0' ? YRKTextWithPlace(text, place, sizeof text) : text;
}

}  // namespace

YRKErrorBuffer_t EHErrorBuffer = {&kDefinition, nullptr, 0, 0, 0, 0, nullptr, 0};
YRKDirectReporter_t EHDirectReporter = {"EventHandler", YRK_SEVERITY_ERROR, YRK_SEVERITY_INFO, 0, EH_STATE_ERROR, {},
                                        0, nullptr};

void EHReportError(EHReportingType_t type, int severity, int traceKind, const char* text) {
  if (type == EH_DIRECT) {
    handleDirect(severity, text);
  } else {
    YRKErrorBufferAdd(&EHErrorBuffer, severity, traceKind, text);
  }
}

void EHReportErrorFormat(EHReportingType_t type, int severity, int traceKind, const char* format, ...) {
  char text[YRK_ERROR_TEXT_SIZE];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  EHReportError(type, severity, traceKind, text);
}

void EHReportErrorString(EHReportingType_t type, int severity, int traceKind, const char* format, const char* string) {
  EHReportErrorFormat(type, severity, traceKind, format, string);
}

void EHReportErrorString2(EHReportingType_t type, int severity, int traceKind, const char* format, const char* first,
                          const char* second) {
  EHReportErrorFormat(type, severity, traceKind, format, first, second);
}

void EHReportErrorInt(EHReportingType_t type, int severity, int traceKind, const char* format, int value) {
  EHReportErrorFormat(type, severity, traceKind, format, value);
}

void EHReportErrorInt2(EHReportingType_t type, int severity, int traceKind, const char* format, int first, int second) {
  EHReportErrorFormat(type, severity, traceKind, format, first, second);
}

void EHDirectErrorAt(const char* place, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string placed = placedText(place, format, args);
  va_end(args);
  EH_DIRECT_ERROR("%s", placed.c_str());
}

void EHBufferedErrorAt(const char* place, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string placed = placedText(place, format, args);
  va_end(args);
  EH_ERROR_NO_TRACE("%s", placed.c_str());
}

// The instrument timeline's forms; event times also count their milliseconds.
std::string EHTimeForms() {
  std::string forms = YRK_TIME_FORMS_TEXT;
  if (YRKInputAllowMilliSecs != 0) forms += ", the seconds with up to three decimals (00:50:00.250)";
  return forms;
}

void EHReportInternalError(int code) {
  EH_DIRECT_ERROR("An internal error [code %d] has occurred", code);
  EH_DIRECT_INFO("This is caused by internal data inconsistency");
  EH_DIRECT_INFO("Please forward this error and all related info");
  EH_DIRECT_INFO("to the YRK software maintenance team");
  EH_DIRECT(YRK_SEVERITY_FATAL, "Internal error found");
}

void EHPublishErrorBuffer(int minimumSeverity, int traceLevel) {
  YRKErrorBufferPublish(&EHErrorBuffer, minimumSeverity, traceLevel);
}

void EHResetErrorBuffer() { YRKErrorBufferReset(&EHErrorBuffer); }

int EHGetErrorSeverity() { return EHErrorBuffer.severity; }

void EHSetErrorFile(FILE* stream) { YRKErrorBufferSetFile(&EHErrorBuffer, stream); }

void EHClearDirectErrors() { EHDirectReporter.nrOfDirectErrors = 0; }

void EHJudgeErrorBuffer() {
  if (EHGetErrorSeverity() >= EHReportingLevel) EHPublishErrorBuffer(EHReportingLevel, 2);
  if (EHGetErrorSeverity() >= EHExecutionLevel) EHExecutionState = EH_STATE_ERROR;
}
