// The two header lines of a POR file: file type, version and generation
// time; the validity range (absolute, or relative to two events) and the
// number of requests.
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPORAnalyser.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPORFields.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Each length is one more than the last column used: the generation time ends at 30, the request
// count of a relative range at 83 and that of an untagged absolute range at 45.
const int kPrimaryLength = 31;
const int kRelativeLength = 84;
const int kAbsoluteLength = 46;

bool fileType(const char* line) {
  const std::string type = IRPORField(line, 0, 3);
  if (!IRPORPresent(type, "File type not defined in POR header")) return false;
  // Both labels are accepted, though the message names just the first.
  if (YRKCompareLabels(type.c_str(), "POR_") || YRKCompareLabels(type.c_str(), "LOR_")) return true;
  IR_ERROR("Invalid file type %s, expected %s", type.c_str(), "POR_");
  return false;
}

bool fileVersion(const char* line, int* version) {
  const std::string text = IRPORField(line, 5, 9);
  if (!IRPORPresent(text, "File version not defined in POR header")) return false;
  if (!YRKCheckIfInt(text.c_str(), version)) {
    IR_ERROR("Invalid file version %s", text.c_str());
    return false;
  }
  // Zero passes; only negative versions are refused.
  if (*version >= 0) return true;
  IR_ERROR("Invalid file version %s", text.c_str());
  IR_NOTE("File version must be positive");
  return false;
}

// The count is four columns wide in both layouts and only its start differs. Zero is accepted, so
// a header may announce no requests.
bool requestCount(const char* line, int first, int* count) {
  const std::string text = IRPORField(line, first, first + 3);
  if (!IRPORPresent(text, "Request count not defined in POR header")) return false;
  if (!YRKCheckIfInt(text.c_str(), count)) {
    IR_ERROR("Invalid request count %s", text.c_str());
    return false;
  }
  if (*count >= 0) return true;
  IR_ERROR("Invalid request count %s", text.c_str());
  IR_NOTE("Request count must be positive");
  return false;
}

// The columns of one event of a relative range.
struct EventColumns {
  int label;
  int count;
  int delta;
  int timeRef;
  const char* missingEvent;
  const char* missingCount;
  const char* invalidCount;
  const char* missingDelta;
  const char* invalidDelta;
  const char* invalidTimeRef;
};

// The start event covers columns 4 to 40: label 4-7, count 9-18, delta 20-36 and reference 38-40.
// Column 41 is blank and the end event begins at 42.
const EventColumns kStart = {4,
                             9,
                             20,
                             38,
                             "File start event not defined in POR header",
                             "File start count not defined in POR header",
                             "Invalid start event count %s",
                             "Start delta time not defined in POR header",
                             "Invalid start event delta time %s",
                             "Invalid start time reference %s"};
// The same widths shifted by 38 columns; the reference ends at 78, column 79 is blank and the
// request count follows at 80.
const EventColumns kEnd = {42,
                           47,
                           58,
                           76,
                           "File end event not defined in POR header",
                           "File end count not defined in POR header",
                           "Invalid end event count %s",
                           "End delta time not defined in POR header",
                           "Invalid end event delta time %s",
                           "Invalid end time reference %s"};

// Fills one event of the range. The event is reset first, and a refusal part way leaves it
// incomplete, so the caller must use it only when the header is reported as found.
bool rangeEvent(const char* line, const EventColumns& columns, IREventEntry_t* event) {
  IRinitEventEntry(event);
  event->kind = IR_COUNTED_EVENT;
  event->resolveMode = IR_RESOLVE_ORIGINAL;
  const std::string label = IRPORField(line, columns.label, columns.label + 3);
  if (!IRPORPresent(label, columns.missingEvent) || !IRPORSpare(line, columns.label + 4)) return false;
  const std::string count = IRPORField(line, columns.count, columns.count + 9);
  if (!IRPORPresent(count, columns.missingCount) ||
      !IRPOREventCount(count.c_str(), columns.invalidCount, &event->countFrom) || !IRPORSpare(line, columns.count + 10))
    return false;
  const std::string delta = IRPORField(line, columns.delta, columns.delta + 16);
  double deltaTime = 0;
  if (!IRPORPresent(delta, columns.missingDelta) ||
      !IRPORReadTime(delta.c_str(), false, columns.invalidDelta, "Delta time should be a relative time", &deltaTime) ||
      !IRPORSpare(line, columns.delta + 17))
    return false;
  const std::string reference = IRPORField(line, columns.timeRef, columns.timeRef + 2);
  // A blank reference is allowed and gets code 0, the same as "UTC"; a text that is not in the
  // table gives -1 and is refused.
  const int code = reference.empty() ? 0 : IRPORTimeReference(reference.c_str());
  if (code < 0) {
    IR_ERROR(columns.invalidTimeRef, reference.c_str());
    IRPORTimeReferenceNote();
    IR_NOTE("Value is optional here and may be left blank");
    return false;
  }
  YRKSafeStrCopy(event->eventLabel, sizeof event->eventLabel, label.c_str());
  event->countTo = 0;
  event->timeRef = code;
  // A delta of exactly zero counts as no delta, so the event itself marks the limit.
  event->hasDelta = deltaTime != 0 ? 1 : 0;
  event->deltaTime = deltaTime;
  return IRPORSpare(line, columns.timeRef + 3);
}

bool absoluteTime(const char* line, int first, const char* missing, const char* invalid, const char* wrongKind,
                  double* value) {
  // Twenty columns, both ends included: a start at 11 reads 11 to 30.
  const std::string text = IRPORField(line, first, first + 19);
  return IRPORPresent(text, missing) && IRPORReadTime(text.c_str(), true, invalid, wrongKind, value);
}

}  // namespace

int IRPORAnalyseHeader1(char* line, int* found, int* version, int nrOfLines, int* lineNumbers, int* lineOffsets) {
  *found = 0;
  YRKBool_t isData = 0;
  IRORSStatus_t kind = IR_ORS_NONE;
  // The null level makes the line rules work as for a file whose headers are not complete.
  if (IRPORAnalyseLine(line, nullptr, &isData, &kind, nrOfLines, lineNumbers, lineOffsets) == 0) return 0;
  // A line without a record is handled but not found, so the caller can go on to the next line;
  // the version is left as it was.
  if (isData == 0) return 1;
  double generated = 0;
  // The checks run in column order after the length and stop at the first failure, so one bad
  // field does not cause follow-on errors. The generation time is only validated; its value is not
  // passed on.
  if (!IRPORLengthFits(line, kPrimaryLength, "POR primary header length too long") || !fileType(line) ||
      !IRPORSpare(line, 4) || !fileVersion(line, version) || !IRPORSpare(line, 10) ||
      !absoluteTime(line, 11, "File time not defined in POR header", "Invalid file generation time %s",
                    "File time should be an absolute time", &generated))
    return 0;
  *found = 1;
  return 1;
}

int IRPORAnalyseHeader2(char* line, int* found, double* startTime, double* endTime, int* relative,
                        IREventEntry_t* startEvent, IREventEntry_t* endEvent, int* requestCountOut, int nrOfLines,
                        int* lineNumbers, int* lineOffsets) {
  *found = 0;
  YRKBool_t isData = 0;
  IRORSStatus_t kind = IR_ORS_NONE;
  if (IRPORAnalyseLine(line, nullptr, &isData, &kind, nrOfLines, lineNumbers, lineOffsets) == 0) return 0;
  if (isData == 0) return 1;
  // The first three columns choose the layout: HTR is relative to events, HTA is absolute with a
  // tag, and anything else is read as an absolute range whose start time begins at column 0.
  const std::string layout = IRPORField(line, 0, 2);
  if (YRKCompareLabels(layout.c_str(), "HTR")) {
    *relative = 1;
    if (!IRPORLengthFits(line, kRelativeLength, "POR secondary header length too long") || !IRPORSpare(line, 3) ||
        !rangeEvent(line, kStart, startEvent) || !rangeEvent(line, kEnd, endEvent) ||
        !requestCount(line, 80, requestCountOut))
      return 0;
    *found = 1;
    return 1;
  }
  *relative = 0;
  // The tag and its blank shift the absolute columns by 4. Tagged, the start is at 4-23, the end
  // at 25-44 and the count at 46-49, 50 columns in all; untagged, they are at 0-19, 21-40 and
  // 42-45.
  const int k = YRKCompareLabels(layout.c_str(), "HTA") ? 4 : 0;
  if (!IRPORLengthFits(line, k + kAbsoluteLength, "POR secondary header length too long") ||
      (k > 0 && !IRPORSpare(line, 3)) ||
      !absoluteTime(line, k, "File start time not defined in POR header", "Invalid file start time %s",
                    "File start time should be an absolute time", startTime) ||
      !IRPORSpare(line, k + 20) ||
      !absoluteTime(line, k + 21, "File end time not defined in POR header", "Invalid file end time %s",
                    "File end time should be an absolute time", endTime) ||
      !IRPORSpare(line, k + 41) || !requestCount(line, k + 42, requestCountOut))
    return 0;
  *found = 1;
  // Each time has been checked on its own; their order is not compared here.
  return 1;
}
