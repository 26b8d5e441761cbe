#include "InputReaderDoubles.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace ir_test {

Doubles& doubles() {
  static Doubles instance;
  return instance;
}

void resetDoubles() { doubles() = Doubles(); }

std::string describeItem(const IRSyntaxItem_t* item) {
  std::string text = item->isLabel != 0 ? item->text : "\"" + std::string(item->text) + "\"";
  if (item->hasValue != 0) {
    const std::string value = IRGetItemValue(item);
    text += "=" + (item->valueIsLabel != 0 ? value : "\"" + value + "\"");
  }
  if (item->hasUnit != 0) text += "[" + std::string(item->unit) + "]";
  if (item->rawEng == IR_RAW) text += " RAW";
  if (item->rawEng == IR_ENG) text += " ENG";
  if (item->isFixed != 0) text += " FIXED";
  if (item->nrOfParameters > 0) text += " (" + std::to_string(item->nrOfParameters) + ")";
  return text;
}

namespace {

double relativeTime(const char* text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  YRKCheckIfDateTime(text, &type, &format, &value);
  return value;
}

IRPointingDef_t* newPointing(IRTimelineEntry_s* entry, PTRMode_t mode, int kind) {
  IRPointingDef_t* pointing = static_cast<IRPointingDef_t*>(IR_ALLOCATE(sizeof(IRPointingDef_t)));
  std::memset(static_cast<void*>(pointing), 0, sizeof *pointing);
  pointing->requestKind = kind;
  pointing->request.mode = mode;
  entry->entryKind = IR_POINTING_ENTRY;
  entry->pointingDef = pointing;
  return pointing;
}

// A pointing entry outside every list at a time of the current file.
IRTimelineEntry_s* newRequest(double time, int kind) {
  IRTimelineEntry_s* entry = static_cast<IRTimelineEntry_s*>(IR_ALLOCATE(sizeof(IRTimelineEntry_s)));
  std::memset(static_cast<void*>(entry), 0, sizeof *entry);
  IRinitTimelineEntry(entry);
  entry->timeKind = IR_TIME_ENTRY;
  entry->timeEntry = IRCreateTimeEntry(IR_UTC, time);
  newPointing(entry, PTR_MODE_INERT, kind);
  return entry;
}

bool isWord(const IRSyntaxData_t* line, const char* word) {
  return line->nrOfItems == 1 && YRKCompareLabels(line->items[0]->text, word);
}

struct FDBlock {
  double begin = 0;
  bool split = false;
  bool second = false;
  bool fail = false;
} fdBlock;

}  // namespace
}  // namespace ir_test

using ir_test::doubles;

int PointingHandlerGetRequest(int index, IRSyntaxItem_t** items, IRTimelineEntry_s* entry, int* expanded) {
  *expanded = 0;
  std::string keyword = items[index]->text;
  doubles().requests.push_back(keyword);
  if (keyword == "BAD") {
    IR_ERROR("Invalid pointing mode %s", keyword.c_str());
    return 0;
  }
  int kind = IR_POINTING_START;
  const size_t end = keyword.size() >= 4 ? keyword.size() - 4 : std::string::npos;
  if (end != std::string::npos && keyword.compare(end, 4, "_END") == 0) {
    keyword.erase(end);
    kind = IR_POINTING_END;
  }
  static const std::pair<const char*, PTRMode_t> modes[] = {
      {"INERT", PTR_MODE_INERT}, {"NADIR", PTR_MODE_NADIR}, {"TRACK", PTR_MODE_TRACK}, {"CUSTOM", PTR_MODE_CUSTOM}};
  PTRMode_t mode = PTR_MODE_INERT;
  for (const auto& m : modes)
    if (keyword.rfind(m.first, 0) == 0) mode = m.second;
  IRPointingDef_t* pointing = entry->pointingDef;
  pointing->requestKind = kind;
  pointing->request.mode = mode;
  for (int p = 1; p <= items[index]->nrOfParameters; ++p) {
    const IRSyntaxItem_t* parameter = items[index + p];
    if (!YRKCompareLabels(parameter->text, "DURATION")) continue;
    pointing->durationGiven = 1;
    pointing->duration = ir_test::relativeTime(IRGetItemValue(parameter));
  }
  if (keyword == "RASTER") {
    *expanded = 1;
    for (int point = 0; point < 2; ++point)
      IRAddExistingPointingRequest(ir_test::newRequest(entry->timeEntry->time + 100.0 * point, IR_POINTING_START));
  }
  return 1;
}

int PHCheckRequest(IRTimelineEntry_s* entry, IRTimelineEntry_s* previous) {
  const bool end = entry->pointingDef->requestKind == IR_POINTING_END;
  if (previous == nullptr) {
    if (!end) return 1;
    IR_ERROR("Pointing END not allowed at start of file");
    return 0;
  }
  if (entry->timeEntry == nullptr || previous->timeEntry == nullptr) return 1;
  const double t = entry->timeEntry->time;
  const double t0 = previous->timeEntry->time;
  IRPointingDef_t* before = previous->pointingDef;
  if (end) {
    if (before->durationGiven != 0 || before->request.mode != entry->pointingDef->request.mode) {
      IR_ERROR("Pointing END incompatible with pointing START");
      return 0;
    }
    before->durationGiven = 1;
    before->duration = t - t0;
    return 0;
  }
  if (std::fabs(t - t0) < 0.9999) {
    IR_ERROR("Invalid pointing start time");
    return 0;
  }
  return 1;
}

YRKBool_t PHProcessVOXAFDRequest(IRSyntaxData_t* line, IRFileLevelInfo_t* file) {
  ir_test::FDBlock& block = ir_test::fdBlock;
  if (!ir_test::isWord(line, "END")) {
    if (file->fdIgnoreRemainingParams != 0) {
      ++doubles().fdLinesIgnored;
      return 0;
    }
    const IRSyntaxItem_t* item = line->items[0];
    doubles().fdLines.push_back(item->text);
    if (YRKCompareLabels(item->text, "TBEG")) block.begin = ir_test::relativeTime(IRGetItemValue(item));
    block.split = block.split || YRKCompareLabels(item->text, "SPLIT");
    block.second = block.second || YRKCompareLabels(item->text, "SECOND");
    block.fail = block.fail || YRKCompareLabels(item->text, "FAIL");
    return 0;
  }
  doubles().fdLines.push_back("END");
  file->inFDRequestBlock = 0;
  const double begin = block.begin + file->totalOffset;
  const ir_test::FDBlock ended = block;
  block = ir_test::FDBlock();
  if (ended.fail) {
    IRFreeTimelineEntry(file->fdRequestEntry);
    file->fdRequestEntry = nullptr;
    return 0;
  }
  if (ended.split) {
    for (int i = 0; i < 2; ++i)
      IRAppend(file->fdSubRequests, file->nrOfFDSubRequests, ir_test::newRequest(begin + 60.0 * i, IR_POINTING_START));
  } else {
    IRTimelineEntry_s* entry = file->fdRequestEntry;
    entry->timeKind = IR_TIME_ENTRY;
    entry->timeEntry = IRCreateTimeEntry(IR_UTC, begin);
    ir_test::newPointing(entry, PTR_MODE_INERT, IR_POINTING_START);
  }
  if (ended.second) file->fdSecondEntry = ir_test::newRequest(begin + 120.0, IR_POINTING_END);
  return 1;
}

YRKBool_t PHProcessCustomPointing(IRSyntaxData_t* line, IRFileLevelInfo_t* file) {
  std::string text;
  for (int i = 0; i < line->nrOfItems; ++i) text += (i > 0 ? " " : "") + ir_test::describeItem(line->items[i]);
  doubles().customLines.push_back(text);
  if (ir_test::isWord(line, "BLOCK_END")) {
    file->inCustomBlock = 0;
    file->customBlockEnded = 1;
    return 1;
  }
  if (line->nrOfItems != 6 || file->customBlockRefused != 0 || IRNrOfCustomBlocks == 0) return 0;
  IRCustomBlock_t* block = IRCustomBlock[IRNrOfCustomBlocks - 1];
  const std::string event = line->items[0]->text;
  const size_t underscore = event.rfind('_');
  IRCustomRecord_t* record = IRNewRecord(block->record, block->nrOfRecords);
  record->timeKind = IR_EVENT_ENTRY;
  const double delta = ir_test::relativeTime(line->items[1]->text);
  record->eventEntry = IRCreateCountedEventEntry(event.substr(0, underscore).c_str(),
                                                 std::atoi(event.c_str() + underscore + 1), 0, delta != 0 ? 1 : 0,
                                                 IR_UTC, 0, delta, 0, 0);
  for (int c = 0; c < 4; ++c) record->quaternion[c] = std::atof(line->items[2 + c]->text);
  return 1;
}

YRKBool_t PHProcessGSEPFileRecord(IRSyntaxData_t* line, IRFileLevelInfo_t* file) {
  doubles().gsepLines.push_back(line->items[0]->text);
  const IRSyntaxItem_t* first = line->items[0];
  if (YRKCompareLabels(first->text, "VOXA_NUR_KAB_ATTITUDE_FILE_VERSION")) {
    file->gsepHeaderFound = 1;
  } else if (ir_test::isWord(line, "META_START")) {
    file->gsepBlockStarted = 1;
  } else if (ir_test::isWord(line, "META_STOP")) {
    file->gsepMetaStopFound = 1;
    if (file->gsepRejected == 0 && IRNrOfGSEPFiles > 0) {
      IRGSEPFile_t* gsep = IRGSEPFile[IRNrOfGSEPFiles - 1];
      IRNewRecord(gsep->block, gsep->nrOfBlocks);
    }
  } else if (line->nrOfItems == 5 && IRNrOfGSEPFiles > 0 && IRGSEPFile[IRNrOfGSEPFiles - 1]->nrOfBlocks > 0) {
    file->gsepDataFound = 1;
    IRGSEPFile_t* gsep = IRGSEPFile[IRNrOfGSEPFiles - 1];
    IRCustomBlock_t* block = gsep->block[gsep->nrOfBlocks - 1];
    IRCustomRecord_t* record = IRNewRecord(block->record, block->nrOfRecords);
    record->timeKind = IR_TIME_ENTRY;
    record->timeEntry = IRCreateTimeEntry(IR_UTC, ir_test::relativeTime(first->text));
    for (int c = 0; c < 4; ++c) record->quaternion[c] = std::atof(line->items[1 + c]->text);
  }
  return 1;
}

void PHMergePointingRequests(int mergeMode) {
  ++doubles().merges;
  doubles().lastMergeMode = mergeMode;
}

// A copy of an action entry: its time part and action definition with a copy
// of the call's label (what the repetitions of an action need).
int PointingHandlerCloneEntry(IRTimelineEntry_s* entry, IRTimelineEntry_s** clone, int add) {
  IRTimelineEntry_s* copy = static_cast<IRTimelineEntry_s*>(IR_ALLOCATE(sizeof(IRTimelineEntry_s)));
  *copy = *entry;
  copy->nrOfMessages = 0;
  copy->messages = nullptr;
  copy->extraFields = nullptr;
  if (entry->timeEntry != nullptr) {
    copy->timeEntry = static_cast<IRTimeEntry_t*>(IR_ALLOCATE(sizeof(IRTimeEntry_t)));
    *copy->timeEntry = *entry->timeEntry;
    copy->timeEntry->sourceFile = IR_COPY_TEXT(entry->timeEntry->sourceFile);
  }
  if (entry->eventEntry != nullptr) {
    copy->eventEntry = static_cast<IREventEntry_t*>(IR_ALLOCATE(sizeof(IREventEntry_t)));
    *copy->eventEntry = *entry->eventEntry;
    copy->eventEntry->experiment = IR_COPY_TEXT(entry->eventEntry->experiment);
    copy->eventEntry->item = IR_COPY_TEXT(entry->eventEntry->item);
    copy->eventEntry->sourceFile = IR_COPY_TEXT(entry->eventEntry->sourceFile);
  }
  copy->actionDef = static_cast<IRActionDef_t*>(IR_ALLOCATE(sizeof(IRActionDef_t)));
  *copy->actionDef = *entry->actionDef;
  IRInitActionDef(copy->actionDef);
  copy->actionDef->mode = nullptr;
  copy->actionDef->hasMode = 0;
  copy->actionDef->label = copy->actionDef->uniqueId = copy->actionDef->text = nullptr;
  copy->actionDef->hasLabel = copy->actionDef->hasUniqueId = copy->actionDef->hasText = 0;
  copy->actionDef->actionCall = IRCreateNewActionCall();
  copy->actionDef->hasActionCall = 1;
  std::snprintf(copy->actionDef->actionCall->label, DR_LABEL_SIZE, "%s", entry->actionDef->actionCall->label);
  if (add != 0) IRAddExistingTimelineEntry(copy);
  *clone = copy;
  return 1;
}

int EHGetExecutionTime(IREventEntry_t* eventEntry, double* absoluteTime) {
  ++doubles().executionTimeLookups;
  if (eventEntry->kind != IR_COUNTED_EVENT || eventEntry->hasExecutionTime != 0) return 0;
  const auto found = doubles().executionTimes.find({eventEntry->eventLabel, eventEntry->countFrom});
  if (found == doubles().executionTimes.end()) return 0;
  *absoluteTime = found->second + (eventEntry->hasDelta != 0 ? eventEntry->deltaTime : 0.0);
  return 1;
}

int EHCheckCustomData() {
  ++doubles().customDataChecks;
  return doubles().customDataResult;
}
