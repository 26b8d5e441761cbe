#include "InputReaderDoubles.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPORAnalyser.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatements.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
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

std::vector<int> physicalLines(int nrOfLines, const int* lineNumbers) {
  return std::vector<int>(lineNumbers, lineNumbers + nrOfLines);
}

double dateOf(const std::string& text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  YRKCheckIfDateTime(text.c_str(), &type, &format, &value);
  return value;
}

}  // namespace
}  // namespace ir_test

// The statement module: enters the body (the header check of a top-level file
// happens there), records the line and takes over the pending comments.
void IRProcessTimelineEntry(IRSyntaxData_t* line, IRTimelineType_t type) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level->fileState != IR_STATE_BODY && IRCheckAndSetFileState(IR_STATE_BODY) == 0) {
    IRCleanupInfoMessages(level);
    return;
  }
  if (ir_test::doubles().onStatement) ir_test::doubles().onStatement(line);
  ir_test::Statement statement;
  for (int i = 0; i < line->nrOfItems; ++i) statement.items.push_back(ir_test::describeItem(line->items[i]));
  statement.file = level->fileName;
  statement.depth = IRNrOfFileLevels;
  statement.line = IRGetInnermostTraceEntry()->lineNumber;
  statement.totalOffset = level->totalOffset;
  statement.refDate = level->refDate;
  statement.start = level->startTime;
  statement.end = level->endTime;
  statement.timelineType = type;
  statement.includeType = level->includeType;
  statement.eventLabel = level->eventOrigin.eventLabel;
  statement.eventHasDelta = level->eventOrigin.hasDelta;
  statement.eventDelta = level->eventOrigin.deltaTime;
  if (level->hasExperiment != 0) statement.experiment = level->experiment;
  statement.isCustomFile = level->isCustomFile;
  for (int i = 0; i < level->nrOfPendingMessages; ++i) statement.messages.push_back(level->pendingMessages[i]->text);
  IRCleanupInfoMessages(level);
  ir_test::doubles().statements.push_back(statement);
}

void IRProcessInitialStateKeyword(IRKeywordID_t id, int nrOfItems, IRSyntaxItem_t** items) {
  ir_test::Statement keyword;
  keyword.keyword = static_cast<int>(id);
  for (int i = 0; i < nrOfItems; ++i) keyword.items.push_back(ir_test::describeItem(items[i]));
  keyword.file = IRGetCurrentFileLevel()->fileName;
  ir_test::doubles().initialStates.push_back(keyword);
}

void IRCheckEvents() { ++ir_test::doubles().eventChecks; }

// Primary header "POR_ <version>"; a line "BAD..." is an error; others carry nothing.
int IRPORAnalyseHeader1(char* line, int* found, int* version, int nrOfLines, int* lineNumbers, int*) {
  ir_test::doubles().porLines.push_back({"header1", line, ir_test::physicalLines(nrOfLines, lineNumbers)});
  *found = 0;
  if (std::strncmp(line, "BAD", 3) == 0) return 0;
  if (std::strncmp(line, "POR_", 4) == 0) {
    *found = 1;
    *version = std::atoi(line + 4);
  }
  return 1;
}

// Secondary header "ABS <start> <end> <count>" or "REL <start event> <end event> <count>".
int IRPORAnalyseHeader2(char* line, int* found, double* startTime, double* endTime, int* relative,
                        IREventEntry_t* startEvent, IREventEntry_t* endEvent, int* requestCount, int nrOfLines,
                        int* lineNumbers, int*) {
  ir_test::doubles().porLines.push_back({"header2", line, ir_test::physicalLines(nrOfLines, lineNumbers)});
  *found = 0;
  std::istringstream words(line);
  std::string kind;
  std::string first;
  std::string second;
  words >> kind >> first >> second >> *requestCount;
  if (kind == "BAD") return 0;
  if (kind == "ABS") {
    *relative = 0;
    *startTime = ir_test::dateOf(first);
    *endTime = ir_test::dateOf(second);
    *found = 1;
  } else if (kind == "REL") {
    *relative = 1;
    IRinitEventEntry(startEvent);
    IRinitEventEntry(endEvent);
    std::snprintf(startEvent->eventLabel, sizeof startEvent->eventLabel, "%s", first.c_str());
    std::snprintf(endEvent->eventLabel, sizeof endEvent->eventLabel, "%s", second.c_str());
    startEvent->countFrom = 1;
    endEvent->countFrom = 2;
    endEvent->hasDelta = 1;
    endEvent->deltaTime = 60;
    *found = 1;
  }
  return 1;
}

// Counts the requests: every "H1" line starts one.
void IRPORAnalyseORSRecord(char* line, IRFileLevelInfo_t* level, int nrOfLines, int* lineNumbers, int*) {
  ir_test::doubles().porLines.push_back({"record", line, ir_test::physicalLines(nrOfLines, lineNumbers)});
  if (std::strncmp(line, "H1", 2) == 0) ++level->nrOfORSFound;
}

void IRPORFileCompleted(IRFileLevelInfo_t*) { ++ir_test::doubles().porFilesCompleted; }

void EHResetPTREvents() {
  ++ir_test::doubles().pointingEventResets;
  ir_test::doubles().pointingEvents.clear();
}

void EHAddPTREvent(int identifier, double start, double duration) {
  ir_test::doubles().pointingEvents.push_back({identifier, start, duration});
}

int EHGetExecutionTime(IREventEntry_t* eventEntry, double* absoluteTime) {
  ++ir_test::doubles().executionTimeLookups;
  if (eventEntry->kind != IR_COUNTED_EVENT || eventEntry->hasExecutionTime != 0) return 0;
  const auto found = ir_test::doubles().executionTimes.find({eventEntry->eventLabel, eventEntry->countFrom});
  if (found == ir_test::doubles().executionTimes.end()) return 0;
  *absoluteTime = found->second + (eventEntry->hasDelta != 0 ? eventEntry->deltaTime : 0.0);
  return 1;
}
