// The driver: set-up, the phases of a read and the cleanup.
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"

#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCustomAttitude.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatements.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// What a name shows of itself in a "too long" message.
const size_t kShownName = 636;
const size_t kShownDirectory = 476;

// The end of every phase: publish what is Info or above, with both traces.
int finishPhase() {
  const int severity = IRGetErrorSeverity();
  if (severity >= YRK_SEVERITY_INFO) IRPublishErrorBuffer(YRK_SEVERITY_INFO, 2);
  return severity;
}

void setName(const char* name, char* target, YRKBool_t* isSet, const char* tooLong) {
  if (std::strlen(name) >= YRK_FILE_NAME_SIZE) {
    IRReportTooLong(tooLong, name, kShownName);
    return;
  }
  YRKSafeStrCopy(target, YRK_FILE_NAME_SIZE, name);
  *isSet = 1;
}

// The name set, or the mission label in lower case with the extension.
const char* nameOrDefault(char* buffer, const char* name, YRKBool_t isSet, int useDefault, const char* extension) {
  if (useDefault == 0 && isSet != 0) {
    YRKSafeStrCopy(buffer, YRK_FILE_NAME_SIZE, name);
  } else {
    std::string mission = CRMissionID;
    for (char& c : mission)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    YRKSafeStrCopy(buffer, YRK_FILE_NAME_SIZE, (mission + extension).c_str());
  }
  return buffer;
}

// The base directory of a read; false (after the message) when the mission's
// environment variable is too long.
bool chooseBaseDirectory() {
  char directory[YRK_DIRECTORY_LIST_SIZE];
  char variable[YRK_VARIABLE_NAME_SIZE];
  if (!CRGetDataPathDirectory(CR_PATH_ITL_DATA, IRBaseDirectorySet != 0 ? IRDriverBaseDirectory : nullptr,
                              directory, variable)) {
    IR_ERROR_NO_TRACE("Too long environment variable %s", variable);
    IRPublishErrorBuffer(YRK_SEVERITY_ERROR, 0);
    return false;
  }
  IRSetBaseDirectory(directory);
  return true;
}

bool anyEventRelative(IRTimelineEntry_s** list, int count) {
  for (int i = 0; i < count; ++i)
    if (list[i]->timeKind == IR_EVENT_ENTRY) return true;
  return false;
}

}  // namespace

void InputReaderSetInputType(YRKBool_t readTimeline, YRKBool_t allowPointing, YRKBool_t readPointing) {
  IRReadTimeline = readTimeline;
  IRAllowPointing = allowPointing;
  IRReadPointing = readPointing;
}

void InputReaderGetInputType(YRKBool_t* readTimeline, YRKBool_t* allowPointing, YRKBool_t* readPointing) {
  *readTimeline = IRReadTimeline;
  *allowPointing = IRAllowPointing;
  *readPointing = IRReadPointing;
}

void InputReaderSetTimelineName(const char* name) {
  setName(name, IRTimelineName, &IRTimelineNameSet, "Too long input timeline filename %s");
}

void InputReaderSetPointingName(const char* name) {
  setName(name, IRPointingName, &IRPointingNameSet, "Too long pointing request filename %s");
}

const char* InputReaderGetTimelineName(int useDefault) {
  static char buffer[YRK_FILE_NAME_SIZE];
  return nameOrDefault(buffer, IRTimelineName, IRTimelineNameSet, useDefault, ".itl");
}

const char* InputReaderGetPointingName(int useDefault) {
  static char buffer[YRK_FILE_NAME_SIZE];
  return nameOrDefault(buffer, IRPointingName, IRPointingNameSet, useDefault, ".ptr");
}

void InputReaderSetBaseDir(const char* directory) {
  if (std::strlen(directory) >= YRK_DIRECTORY_LIST_SIZE) {
    IRReportTooLong("Too long base directory pathname %s", directory, kShownDirectory);
    return;
  }
  YRKSafeStrCopy(IRDriverBaseDirectory, sizeof IRDriverBaseDirectory, directory);
  IRBaseDirectorySet = 1;
}

const char* InputReaderGetBaseDir() { return IRGetBaseDirectory(); }

void InputReaderSetPTRInITL(YRKBool_t ignored) {
  IRPTRInITLDefined = 1;
  IRPTRInITLIgnored = ignored;
}

YRKBool_t InputReaderGetPTRInITL() {
  return IRPTRInITLDefined != 0 ? IRPTRInITLIgnored : CRGetYRKBooleanSetting(PTR_IN_ITL_IGNORED);
}

int InputReaderInitialise() {
  const IRPublishedPhase phase;
  IRCustomBlockIndex = IRGSEPFileIndex = -1;
  IRResetErrorBuffer();
  if (IRAccumulateFiles == 0) {
    IRInitialiseRecords();
    IRResetLoadedFiles();
  }
  IRResolvedToEvent = 0;
  if (!chooseBaseDirectory()) return IRGetErrorSeverity();
  if (IRReadPointing != 0) {
    const std::string name = InputReaderGetPointingName(0);
    IRFileReaderProcessFile(name.c_str(), IR_INCLUDE_GLOBAL, nullptr, 0, nullptr, 1, 0, 1, 0, nullptr, 0, 0);
  }
  if (IRReadTimeline != 0) {
    const std::string name = InputReaderGetTimelineName(0);
    IRFileReaderProcessFile(name.c_str(), IR_INCLUDE_GLOBAL, nullptr, 0, nullptr, 0, 0, IRAllowPointing, 0, nullptr,
                            0, 0);
  }
  IRCompleteSyntaxData();
  return finishPhase();
}

int InputReaderReadFiles() {
  IRAccumulateFiles = 1;
  const int severity = InputReaderInitialise();
  IRAccumulateFiles = 0;
  return severity;
}

int InputReaderResortLists(int mergeMode) {
  const IRPublishedPhase phase;
  IRResetErrorBuffer();
  IRSortLists(1, mergeMode);
  return finishPhase();
}

int IRResortRecords() {
  const IRPublishedPhase phase;
  IRResetErrorBuffer();
  IRSortLists(0, 0);
  return finishPhase();
}

void InputReaderCheckLists() { IRCheckLists(); }

int InputReaderCheckEvents() {
  const IRPublishedPhase phase;
  IRResetErrorBuffer();
  IRCheckEvents();
  return finishPhase();
}

void InputReaderCleanup() {
  IRFreeRecords();
  IRResetErrorBuffer();
  IRResetLoadedFiles();
  IRCustomBlockIndex = IRGSEPFileIndex = -1;
  IRResetAttitudeFits();
}

void IRSetListsResolvedToEvent(YRKBool_t flag) { IRResolvedToEvent = flag; }
YRKBool_t IRGetListsResolvedToEvent() { return IRResolvedToEvent; }
void IRSetDoNotExpandExps(YRKBool_t flag) { IRDoNotExpandExps = flag; }
YRKBool_t IRGetDoNotExpandExps() { return IRDoNotExpandExps; }

YRKBool_t IRHasUnresolvedTimelineRequest() {
  return anyEventRelative(IRTimelineEntry, IRNrOfTimelineEntries) ? 1 : 0;
}

YRKBool_t IRHasUnresolvedPointingRequest() {
  return anyEventRelative(IRPointingRequest, IRNrOfPointingRequests) ? 1 : 0;
}

YRKBool_t IRHasUnresolvedInertialisePointingEvents() {
  for (int i = 0; i < IRNrOfPointingRequests; ++i) {
    const IRPointingDef_t* pointing = IRPointingRequest[i]->entryKind == IR_POINTING_ENTRY
                                          ? IRPointingRequest[i]->pointingDef
                                          : nullptr;
    if (pointing != nullptr && pointing->request.inertialiseOffsetGiven != 0 && pointing->inertialiseResolved == 0)
      return 1;
  }
  return 0;
}
