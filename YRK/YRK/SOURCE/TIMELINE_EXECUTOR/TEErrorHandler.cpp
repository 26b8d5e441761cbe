#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"

#include <cstdarg>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

FILE* TEErrorFilePtr = nullptr;
char TEErrorFileDefined = 0;

namespace {

const int kConflictStep = 64;

YRKDirectReporter_t reporter = {"TimelineExecutor", YRK_SEVERITY_ERROR, YRK_SEVERITY_INFO, 0, TE_STATE_STOPPED, {},
                                0, nullptr};

void formatInto(char* text, size_t size, const char* format, va_list args) {
  std::vsnprintf(text, size, format, args);
}

}  // namespace

int& TENrOfDirectErrors = reporter.nrOfDirectErrors;
YRKDirectError_t* const TEDirectError = reporter.directError;

// Lines reach the message logger as the argument of "%s" (the engine's rule),
// so a "%" of the text is printed as written and needs no doubling.
void TEReportError(int severity, const char* text) {
  if (TEErrorFileDefined == 0) {
    TEErrorFilePtr = stdout;
    TEErrorFileDefined = 1;
  }
  reporter.executionLevel = TEExecutionLevel;
  reporter.reportingLevel = TEReportingLevel;
  reporter.executionState = TEExecutionState;
  reporter.file = TEErrorFilePtr;
  // The state is written before the report: a Fatal returns only after the
  // error logger was called, and the caller must find the stopped state then.
  if (severity >= TEExecutionLevel) TEExecutionState = TE_STATE_STOPPED;
  if (severity == YRK_SEVERITY_FATAL) YRKMemoryFatalUser = YRK_MEMORY_USER_TE;
  char cut[YRK_ERROR_TEXT_SIZE];
  YRKSafeStrCopy(cut, sizeof cut, text != nullptr ? text : "");
  YRKDirectReport(&reporter, severity, cut);
}

void TEReportErrorFormat(int severity, const char* format, ...) {
  char text[YRK_ERROR_TEXT_SIZE];
  va_list args;
  va_start(args, format);
  formatInto(text, sizeof text, format, args);
  va_end(args);
  TEReportError(severity, text);
}

void TEReportErrorString(int severity, const char* format, const char* text) {
  TEReportErrorFormat(severity, format, text);
}

void TEReportErrorString2(int severity, const char* format, const char* first, const char* second) {
  TEReportErrorFormat(severity, format, first, second);
}

void TEReportErrorInt(int severity, const char* format, int value) { TEReportErrorFormat(severity, format, value); }

int TEReportInternalError(int code) {
  TEReportErrorFormat(YRK_SEVERITY_ERROR, "An internal error [code %d] has occurred", code);
  TEReportError(YRK_SEVERITY_INFO, "This is caused by internal data inconsistency");
  TEReportError(YRK_SEVERITY_INFO, "Please forward this error and all related info");
  TEReportError(YRK_SEVERITY_INFO, "to the YRK software maintenance team");
  TEReportError(YRK_SEVERITY_FATAL, "Internal error found");
  return 0;
}

void TESetErrorFile(FILE* stream) {
  TEErrorFilePtr = stream;
  TEErrorFileDefined = 1;
}

void TEReportConflict(const char* object, const char* type, const char* description, const char* group, int severity,
                      int recovered) {
  if (TESurpressConflicts != 0) return;
  void* grown = YRKGrowArray(YRK_MEMORY_USER_TE, TEConflict, TENrOfConflicts, sizeof(TEConflict_t), kConflictStep,
                             __FILE__, __LINE__);
  if (grown == nullptr) {
    TEReportError(YRK_SEVERITY_FATAL, "Out of memory");
    return;
  }
  TEConflict = static_cast<TEConflict_t*>(grown);
  TEConflict_t& record = TEConflict[TENrOfConflicts++];
  YRKSafeStrCopy(record.object, sizeof record.object, object != nullptr ? object : "");
  YRKSafeStrCopy(record.conflict, sizeof record.conflict, type != nullptr ? type : "");
  YRKSafeStrCopy(record.description, sizeof record.description, description != nullptr ? description : "");
  YRKSafeStrCopy(record.group, sizeof record.group, group != nullptr ? group : "");
  record.severity = severity;
  record.recovered = recovered;
  if (severity > TEConflictSeverity) TEConflictSeverity = severity;
  ++TETotalConflicts;
}

void TEReportConflictFormat(const char* object, const char* type, const char* group, int severity, int recovered,
                            const char* format, ...) {
  char text[TE_CONFLICT_TEXT_SIZE];
  va_list args;
  va_start(args, format);
  formatInto(text, sizeof text, format, args);
  va_end(args);
  TEReportConflict(object, type, text, group, severity, recovered);
}

void TEMarkProfileConflict() { TEProfileConflicts = 1; }

void TEResetConflicts() {
  YRKFreeMemory(TEConflict);
  TEConflict = nullptr;
  TENrOfConflicts = 0;
}

void TEResetConflictSeverity() {
  TEConflictSeverity = 0;
  TETotalConflicts = 0;
  TEProfileConflicts = 0;
}

void TEPowerModelConflictReport(int active, int* state, const char* description, int severity) {
  if (state == nullptr) return;
  if (active != 0 && *state == 0) {
    TEReportConflict("SPACECRAFT", "POWER_OVERDRAW", description, "POWER", severity, 0);
    *state = 1;
  } else if (active == 0 && *state == 1) {
    TEReportConflict("SPACECRAFT", "POWER_OVERDRAW", description, "POWER", severity, 1);
    *state = 0;
  }
}
