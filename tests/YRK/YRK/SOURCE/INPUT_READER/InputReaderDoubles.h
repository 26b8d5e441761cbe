#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"

// Test doubles of the event handler, which the input reader and the pointing
// handler call: the execution times of counted occurrences, the resolution of
// custom attitude data and the pointing events. They record what reaches them
// and answer from what a test registers.
namespace ir_test {

// A pointing event handed to the event handler.
struct PointingEvent {
  int identifier = 0;
  double start = 0;  // absolute
  double duration = 0;
};

struct Doubles {
  // Absolute times of counted occurrences by (label, count).
  std::map<std::pair<std::string, int>, double> executionTimes;
  int executionTimeLookups = 0;
  int customDataChecks = 0;
  int customDataResult = 1;
  // Every merge of the pointing list resets the pointing events once.
  int pointingEventResets = 0;
  std::vector<PointingEvent> pointingEvents;
};

Doubles& doubles();
void resetDoubles();

// An item as text: the text (quoted for a string), "=value" (quoted for a
// string value), "[unit]", " RAW" or " ENG", " FIXED", " (n)" for n parameters.
std::string describeItem(const IRSyntaxItem_t* item);

}  // namespace ir_test
