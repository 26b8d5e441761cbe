#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"
#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"

// PDOR release times: each accepted delay runs on from the previous release
// of the same commandRequests element.
namespace yrkng {

bool TimelineRequestParser::checkExecutionTime(double time) const {
  if (!validityRangeValid || validityRangeType != 1) return true;
  const double absolute = IRGetTimelineStartTime() + IRTimelineRefDate + time;
  return validityStart <= absolute && absolute <= validityEnd;
}

bool TimelineRequestParser::parseReleaseTimeNode(const XmlNode* releaseTime, IRTimelineEntry_s* entry) {
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (!checkNode(releaseTime, {}, {{"actionTime", SUB_OPTIONAL}}, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return false;
  const XmlNode* actionTime = findChild(releaseTime, "actionTime");
  // Without a delay the occurrence gets no time: the hand-over refuses it.
  if (actionTime == nullptr) return true;
  double delay = 0;
  if (!parsers_text::trim(actionTime->value()).empty() && !parseTimeValue(actionTime, delay, true)) return false;
  const int line = nameLine(actionTime);
  if (delay < 0) {
    reportError("Release time must be positive", true, line);
    return false;
  }
  if (level->startDefined != 1 || level->endDefined != 1) {
    if (level->startDefined == 0) reportError("File start time not defined", true, line);
    if (level->endDefined == 0) reportError("File end time not defined", true, line);
    return false;
  }
  if (level->relativeTimeRange == 1) {
    reportError("Absolute time based occurrence not allowed", true, line);
    reportInfo("Relative time defined for validity range", false, 0);
    return false;
  }
  const double time = releaseTimeTotal + delay + level->totalOffset;
  if (!checkExecutionTime(time)) {
    const double absolute = IRGetTimelineStartTime() + IRTimelineRefDate + time;
    reportError("Execution time " + double2date(absolute) + " outside of the file validity range", true, line);
    reportInfo("Validity range start time: " + double2date(validityStart), false, 0);
    reportInfo("Validity range end time: " + double2date(validityEnd), false, 0);
    return false;
  }
  entry->timeKind = IR_TIME_ENTRY;
  entry->timeEntry = IRCreateTimeEntryWithTimeOffsets(IR_UTC, 0, time, 0, 0);
  releaseTimeTotal += delay;
  return true;
}

}  // namespace yrkng
