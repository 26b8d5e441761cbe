#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

const char* const YRK_SEVERITY_TEXT[6] = {"Ok", "Debug", "Info", "Warning", "Error", "Fatal"};

int CRReportAllMessages = 0;

namespace {

const int kMessageStep = 16;
const int kMaxKept = 1000;

int keptCap(const YRKErrorBuffer_t* buffer) { return CRReportAllMessages != 0 ? kMaxKept : buffer->def->keptLimit; }

// The line of one message: Warning and above carry the module label.
std::string messageLine(const char* label, int severity, const char* text) {
  if (severity < 0 || severity > 5) severity = YRK_SEVERITY_FATAL;
  if (severity >= YRK_SEVERITY_WARNING) return std::string(label) + ": " + YRK_SEVERITY_TEXT[severity] + ": " + text;
  return std::string("   ") + YRK_SEVERITY_TEXT[severity] + ": " + text;
}

void emit(const YRKErrorBuffer_t* buffer, const std::string& line) {
  YRKEmitLine(YRKErrorBufferFile(buffer), line.c_str());
}

void fatalEnd(const YRKErrorBuffer_t* buffer) {
  YRKErrorBufferPublish(buffer, YRK_SEVERITY_FATAL, buffer->def->fatalTraceLevel);
  YRKFatalExit();
}

// Growing the array must not report through this same buffer: that report
// would grow the array again. A failure is handled here as a dropped Fatal.
bool growMessages(YRKErrorBuffer_t* buffer) {
  void* grown = YRKGrowArray(buffer->def->memoryUser, buffer->message, buffer->nrOfMessages, sizeof(YRKErrorMessage_t),
                             kMessageStep, __FILE__, __LINE__);
  if (grown == nullptr) return false;
  buffer->message = static_cast<YRKErrorMessage_t*>(grown);
  return true;
}

struct FindingPlace {
  const YRKErrorBuffer_t* buffer;
  std::string place;  // empty for a record read without a position
};

// The records the checks are in, outermost first.
std::vector<FindingPlace> findingPlaces;

// A finding's text with the place of the innermost record of its buffer.
std::string withFindingPlace(const YRKErrorBuffer_t* buffer, const char* text) {
  if (std::strstr(text, "in file ") != nullptr) return text;
  for (auto entry = findingPlaces.rbegin(); entry != findingPlaces.rend(); ++entry) {
    if (entry->buffer == buffer && !entry->place.empty())
      return YRKTextWithPlace(text, entry->place, YRK_ERROR_TEXT_SIZE);
  }
  return text;
}

void fillTraces(const YRKErrorBuffer_t* buffer, YRKErrorMessage_t* record) {
  record->hierarchyTrace[0] = '\0';
  record->fileTrace[0] = '\0';
  if (record->traceDepth == YRK_TRACE_HIERARCHY) {
    char hierarchy[4096] = "";
    if (buffer->def->getHierarchyTrace != nullptr) buffer->def->getHierarchyTrace(hierarchy, sizeof hierarchy);
    if (hierarchy[0] == '\0') {
      record->traceDepth = YRK_TRACE_FILE;
    } else {
      YRKSafeStrCopy(record->hierarchyTrace, sizeof record->hierarchyTrace, hierarchy);
    }
  }
  if (record->traceDepth == YRK_TRACE_FILE || record->traceDepth == YRK_TRACE_HIERARCHY) {
    char trace[1024] = "";
    if (buffer->def->getFileTrace != nullptr) buffer->def->getFileTrace(trace, sizeof trace);
    YRKSafeStrCopy(record->fileTrace, sizeof record->fileTrace, trace);
  }
}

// An Error's place: the line of the file being read, else, when no file is
// open (a check after reading), the record being checked.
void placeFinding(const YRKErrorBuffer_t* buffer, YRKErrorMessage_t* record) {
  if (std::strncmp(record->fileTrace, "In file ", 8) == 0) {
    const YRKErrorBufferDef_t* def = buffer->def;
    const bool withPath = def->placeInText == YRK_PLACE_WITH_PATH && def->getBaseDirectory != nullptr;
    YRKPlaceInText(record, withPath ? def->getBaseDirectory() : nullptr);
  } else if (record->severity >= YRK_SEVERITY_ERROR && !findingPlaces.empty()) {
    YRKSafeStrCopy(record->text, sizeof record->text, withFindingPlace(buffer, record->text).c_str());
  }
}

}  // namespace

void YRKErrorBufferAdd(YRKErrorBuffer_t* buffer, int severity, int traceDepth, const char* text) {
  if (severity > buffer->severity) buffer->severity = severity;
  ++buffer->nrOfReported;
  if (buffer->nrOfMessages >= keptCap(buffer)) {
    buffer->overflow = 1;
    return;
  }
  if (!growMessages(buffer)) {
    buffer->overflow = 1;
    buffer->severity = YRK_SEVERITY_FATAL;
    fatalEnd(buffer);
    return;
  }
  YRKErrorMessage_t* record = &buffer->message[buffer->nrOfMessages];
  record->severity = severity;
  record->traceDepth = traceDepth;
  YRKSafeStrCopy(record->text, sizeof record->text, text != nullptr ? text : "");
  fillTraces(buffer, record);
  if (buffer->def->placeInText != 0) placeFinding(buffer, record);
  ++buffer->nrOfMessages;
  if (buffer->def->onKept != nullptr) buffer->def->onKept(record);
  if (severity == YRK_SEVERITY_FATAL) fatalEnd(buffer);
}

std::string YRKTextWithPlace(const std::string& text, const std::string& place, size_t size) {
  const std::string placed = " (" + place + ")";
  const size_t room = size > 0 ? size - 1 : 0;
  const size_t lineEnd = std::min(text.find('\n'), text.size());
  std::string first = text.substr(0, lineEnd);
  if (first.size() + placed.size() > room) first.resize(room > placed.size() ? room - placed.size() : 0);
  std::string result = first + placed + text.substr(lineEnd);
  if (result.size() > room) result.resize(room);
  return result;
}

void YRKPlaceInText(YRKErrorMessage_t* message, const char* baseDirectory) {
  if (message->severity < YRK_SEVERITY_ERROR) return;
  if (message->traceDepth != YRK_TRACE_FILE && message->traceDepth != YRK_TRACE_HIERARCHY) return;
  if (std::strncmp(message->fileTrace, "In file ", 8) != 0) return;
  std::string file = message->fileTrace + 8;
  // "NAME at line N": the name is what comes before the last " at line ".
  const std::size_t line = file.rfind(" at line ");
  if (baseDirectory != nullptr && baseDirectory[0] != '\0' && line != std::string::npos &&
      YRKCheckIfAbsPath(file.substr(0, line).c_str()) == 0)
    file = std::string(baseDirectory) + "/" + file;
  const std::string text = YRKTextWithPlace(message->text, "in file " + file, sizeof message->text);
  YRKSafeStrCopy(message->text, sizeof message->text, text.c_str());
}

YRKFindingPlace::YRKFindingPlace(const YRKErrorBuffer_t* buffer, const char* kind, const char* label,
                                 const char* position) {
  const bool known = position != nullptr && position[0] != '\0';
  findingPlaces.push_back({buffer, known ? std::string(kind) + " " + label + " " + position : std::string()});
}

YRKFindingPlace::~YRKFindingPlace() { findingPlaces.pop_back(); }

void YRKErrorBufferAddV(YRKErrorBuffer_t* buffer, int severity, int traceDepth, const char* format, va_list args) {
  char text[YRK_ERROR_TEXT_SIZE];
  std::vsnprintf(text, sizeof text, format, args);
  YRKErrorBufferAdd(buffer, severity, traceDepth, text);
}

void YRKErrorBufferAddFormat(YRKErrorBuffer_t* buffer, int severity, int traceDepth, const char* format, ...) {
  va_list args;
  va_start(args, format);
  YRKErrorBufferAddV(buffer, severity, traceDepth, format, args);
  va_end(args);
}

void YRKErrorBufferPublish(const YRKErrorBuffer_t* buffer, int minimumSeverity, int traceLevel) {
  const YRKErrorBufferDef_t* def = buffer->def;
  if (buffer->overflow != 0) {
    emit(buffer, std::string(def->label) + ": " + def->overflowText);
    emit(buffer, "Only displaying " + std::to_string(buffer->nrOfMessages) + " of " +
                     std::to_string(buffer->nrOfReported) + " error messages");
  }
  bool baseDirectoryWritten = false;
  for (int i = 0; i < buffer->nrOfMessages; ++i) {
    const YRKErrorMessage_t& record = buffer->message[i];
    if (record.severity < minimumSeverity) continue;
    emit(buffer, messageLine(def->label, record.severity, record.text));
    const bool traced = def->fileTraceOnlyAtLevelOne != 0 ? (traceLevel == 1 && record.traceDepth == 1)
                                                          : (traceLevel > 0 && record.traceDepth > 0);
    if (!traced) continue;
    emit(buffer, std::string("   ") + record.fileTrace);
    if (traceLevel == 2 && record.traceDepth == 2) emit(buffer, std::string("   ") + record.hierarchyTrace);
    if (def->getBaseDirectory != nullptr && !baseDirectoryWritten) {
      emit(buffer, std::string("   (Base directory: ") + def->getBaseDirectory() + ")");
      baseDirectoryWritten = true;
    }
  }
}

void YRKErrorBufferReset(YRKErrorBuffer_t* buffer) {
  buffer->nrOfMessages = 0;
  buffer->nrOfReported = 0;
  buffer->overflow = 0;
  buffer->severity = YRK_SEVERITY_OK;
  YRKFreeMemory(buffer->message);
  buffer->message = nullptr;
  if (buffer->fileDefined == 0) buffer->file = nullptr;
}

void YRKErrorBufferSetFile(YRKErrorBuffer_t* buffer, FILE* file) {
  buffer->file = file;
  buffer->fileDefined = 1;
}

FILE* YRKErrorBufferFile(const YRKErrorBuffer_t* buffer) {
  return buffer->fileDefined != 0 && buffer->file != nullptr ? buffer->file : stdout;
}

void YRKEllipsis(char* result, size_t size, const char* text, size_t keep) {
  if (std::strlen(text) <= keep) {
    YRKSafeStrCopy(result, size, text);
    return;
  }
  std::string cut(text, keep);
  cut += "...";
  YRKSafeStrCopy(result, size, cut.c_str());
}

void YRKDirectReport(YRKDirectReporter_t* reporter, int severity, const char* text) {
  if (severity >= reporter->executionLevel) reporter->executionState = reporter->failureState;
  if (severity < reporter->reportingLevel) return;
  YRKEmitLine(reporter->file != nullptr ? reporter->file : stdout,
              messageLine(reporter->label, severity, text).c_str());
  if (reporter->nrOfDirectErrors < YRK_MAX_DIRECT_ERRORS) {
    YRKDirectError_t& kept = reporter->directError[reporter->nrOfDirectErrors++];
    kept.severity = severity;
    YRKSafeStrCopy(kept.text, sizeof kept.text, text);
  }
  if (severity == YRK_SEVERITY_FATAL) YRKFatalExit();
}
