#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"

// Test doubles of what the input reader calls outside itself: the pointing
// handler and the event handler. They follow the contracts the reader relies
// on, record what reaches them and answer from what a test registers.
//
// Pointing requests: the keyword names the mode ("INERT", "NADIR", "TRACK",
// "CUSTOM", with "_START" or "_END"); "BAD" is refused; "RASTER" is replaced by
// two requests 100 s apart; a parameter DURATION=<time> gives the duration.
// The check against the previous request lets an END close a START of the
// same mode, refuses other ENDs and two starts within a second.
// Flight-dynamics blocks: "TBEG=<relative time>" sets the block's start,
// "SPLIT" makes two requests of the block, "SECOND" adds an END request two
// minutes later and "FAIL" drops the block at its END.
// Custom blocks: records "<event>_<count> <delta> q1 q2 q3 q4", BLOCK_END.
// GSEP files: the header "VOXA_NUR_KAB_ATTITUDE_FILE_VERSION=1", META_START,
// META_STOP and records "<date> q1 q2 q3 q4".
namespace ir_test {

struct Doubles {
  int merges = 0;
  int lastMergeMode = -1;
  // Absolute times of counted occurrences by (label, count).
  std::map<std::pair<std::string, int>, double> executionTimes;
  int executionTimeLookups = 0;
  std::vector<std::string> requests;  // keywords read by the pointing handler
  std::vector<std::string> fdLines;   // lines of flight-dynamics blocks (first item)
  int fdLinesIgnored = 0;
  std::vector<std::string> customLines;
  std::vector<std::string> gsepLines;
  int customDataChecks = 0;
  int customDataResult = 1;
};

Doubles& doubles();
void resetDoubles();

// An item as text: the text (quoted for a string), "=value" (quoted for a
// string value), "[unit]", " RAW" or " ENG", " FIXED", " (n)" for n parameters.
std::string describeItem(const IRSyntaxItem_t* item);

}  // namespace ir_test
