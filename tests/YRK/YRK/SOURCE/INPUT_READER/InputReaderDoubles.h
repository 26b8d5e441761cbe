#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"

// Test doubles of what the input reader and the pointing handler call outside
// them: the statement module (statements, initial-state keywords, event
// checks), the POR analysers and the event handler. They record what reaches
// them, answer from what a test registers, and follow the contracts the reader
// relies on (a statement takes over the pending comments).
namespace ir_test {

// A line as the statement module receives it.
struct Statement {
  std::vector<std::string> items;  // item descriptions (see describeItem)
  int keyword = -1;                // the initial-state keyword, -1 for a statement
  std::string file;                // the file level's name
  int depth = 0;
  int line = 0;  // the file's current line
  double totalOffset = 0;
  double refDate = 0;
  double start = 0;  // the file's window, relative to refDate
  double end = 0;
  std::vector<std::string> messages;  // texts of the pending comments it took over
  int includeType = 0;
  std::string eventLabel;  // the event origin of an event-relative file
  int eventHasDelta = 0;
  double eventDelta = 0;
  std::string experiment;  // the experiment the file belongs to, if any
  int isCustomFile = 0;
  int timelineType = 0;
};

// A line handed to a POR analyser, with its physical line numbers.
struct PORLine {
  std::string analyser;  // "header1", "header2" or "record"
  std::string text;
  std::vector<int> lineNumbers;
};

// A pointing event handed to the event handler.
struct PointingEvent {
  int identifier = 0;
  double start = 0;  // absolute
  double duration = 0;
};

struct Doubles {
  std::vector<Statement> statements;
  // Runs on the items of every statement line before it is recorded.
  std::function<void(IRSyntaxData_t*)> onStatement;
  std::vector<Statement> initialStates;
  int eventChecks = 0;
  std::vector<PORLine> porLines;
  int porFilesCompleted = 0;
  // Every merge of the pointing list resets the pointing events once.
  int pointingEventResets = 0;
  std::vector<PointingEvent> pointingEvents;
  // Absolute times of counted occurrences by (label, count).
  std::map<std::pair<std::string, int>, double> executionTimes;
  int executionTimeLookups = 0;
};

// An item as text: the text (quoted for a string), "=value" (quoted for a
// string value), "[unit]", " RAW" or " ENG", " FIXED", " (n)" for n parameters.
std::string describeItem(const IRSyntaxItem_t* item);

Doubles& doubles();
void resetDoubles();

}  // namespace ir_test
