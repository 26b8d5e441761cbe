#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"
#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"

// The absolute form of a POR or PDOR execution time: the date keeps the file
// level's reference date, window and previous time in step, and becomes the
// entry's time entry (or an event-relative entry in a file included relative
// to an event). Also the window, time reference and repetition that both
// forms share.
namespace yrkng {

namespace {

std::string formatDuration(double seconds) {
  char text[96];
  YRKFormatTimeValue(YRK_TIME_FORMAT_POR_FULL_YEAR, 0, 1, text, seconds);
  return text;
}

}  // namespace

bool TimelineRequestParser::parseExecutionTimeNode(const XmlNode* executionTime, IRTimelineEntry_s* entry) {
  bool failed = false;
  checkExecutionTimeNodeConsistency(executionTime, failed);
  if (executionTime->first_node() == nullptr) return !failed;
  const XmlNode* actionTime = findChild(executionTime, "actionTime");
  const XmlNode* eventId = findChild(executionTime, "eventID");
  if (actionTime != nullptr && !failed)
    parseAbsExecutionTime(executionTime, entry, failed);
  else if (eventId != nullptr && !failed)
    parseEventExecutionTime(executionTime, entry, failed);
  return !failed;
}

void TimelineRequestParser::checkExecutionTimeNodeConsistency(const XmlNode* executionTime, bool& failed) const {
  if (!checkNode(executionTime, {},
                 {{"actionTime", SUB_OPTIONAL},
                  {"eventID", SUB_OPTIONAL},
                  {"eventCount", SUB_OPTIONAL},
                  {"eventCount2", SUB_OPTIONAL},
                  {"delta", SUB_OPTIONAL},
                  {"repeat", SUB_OPTIONAL},
                  {"separation", SUB_OPTIONAL},
                  {"earliestOffset", SUB_OPTIONAL},
                  {"latestOffset", SUB_OPTIONAL},
                  {"propagationFactor", SUB_OPTIONAL}},
                 DATA_NONE, ATTRS_REPORT_UNKNOWN))
    failed = true;
  const bool hasAction = findChild(executionTime, "actionTime") != nullptr;
  const bool hasEvent = findChild(executionTime, "eventID") != nullptr;
  const auto refuse = [&](const char* reason) {
    reportError("Invalid execution time definition", true, nameLine(executionTime));
    reportInfo(reason, false, 0);
    failed = true;
  };
  if (hasAction && hasEvent) refuse("Both action time and event ID provided");
  if (!hasAction && !hasEvent) refuse("No action time or event ID provided");
  if (!hasEvent && (findChild(executionTime, "eventCount") != nullptr ||
                    findChild(executionTime, "eventCount2") != nullptr || findChild(executionTime, "delta") != nullptr))
    refuse("Event parameters found but event ID missing");
}

void TimelineRequestParser::parseAbsExecutionTime(const XmlNode* executionTime, IRTimelineEntry_s* entry,
                                                  bool& failed) {
  const XmlNode* actionTime = findChild(executionTime, "actionTime");
  const XmlNode* earliest = findChild(executionTime, "earliestOffset");
  const XmlNode* latest = findChild(executionTime, "latestOffset");
  const XmlNode* factor = findChild(executionTime, "propagationFactor");
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (actionTime == nullptr || failed) return;
  const double date = checkAndGetActionDate(actionTime, failed);
  const double time = checkAndGetActionTime(actionTime, date, failed);
  if (!checkFileTimesDefined()) {
    if (level->startDefined == 0) reportError("File start time not defined", true, nameLine(actionTime));
    if (level->endDefined == 0) reportError("File end time not defined", true, nameLine(actionTime));
    failed = true;
  }
  if (failed) return;
  checkIfActionTimeIsConsecutive(actionTime, date, time, failed);
  const bool pdor = requestKind == RequestKind::Pdor;
  IRTimeRef_t timeRef = IR_UTC;
  if (pdor) timeRef = readTimeReference(factor, executionTime, failed);
  YRKBool_t hasWindow = 0;
  double earliestValue = 0;
  double latestValue = 0;
  readTimeWindow(executionTime, earliest, latest, "Offset", failed, hasWindow, earliestValue, latestValue);
  if (!pdor) timeRef = readTimeReference(factor, executionTime, failed);
  level->previousTime = time;
  level->hasPreviousTime = 1;
  if (level->includeType == IR_INCLUDE_EVENT_RELATIVE) {
    entry->timeKind = IR_EVENT_ENTRY;
    entry->eventEntry = cloneEventEntry(time, timeRef, hasWindow, earliestValue, latestValue);
  } else {
    entry->timeKind = IR_TIME_ENTRY;
    entry->timeEntry =
        IRCreateTimeEntryWithTimeOffsets(timeRef, hasWindow, time + level->totalOffset, earliestValue, latestValue);
  }
  readRepetition(executionTime, entry, failed);
}

double TimelineRequestParser::checkAndGetActionDate(const XmlNode* actionTime, bool& failed) const {
  double date = 0;
  if (!parseDateValue(actionTime, date, true)) {
    failed = true;
    return 0;
  }
  if (IRGetCurrentFileLevel()->relativeTimeRange != 0) {
    reportError("Absolute time based occurrence not allowed", true, nameLine(actionTime));
    reportInfo("Relative time defined for validity range", false, 0);
    failed = true;
  }
  return date;
}

double TimelineRequestParser::checkAndGetActionTime(const XmlNode* actionTime, double date, bool& failed) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (actionTimeSeen && level->refDateDefined == 0) {
    reportFatal("No reference date defined", true, nameLine(actionTime));
    failed = true;
    return 0;
  }
  followActionTime(date);
  return date - level->refDate;
}

void TimelineRequestParser::followActionTime(double date) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (!actionTimeSeen) {
    actionTimeSeen = true;
    if (level->refDateDefined == 0) {
      level->refDate = date;
      level->refDateDefined = 1;
    } else if (level->refDateFound == 0) {
      if (level->includeType == IR_INCLUDE_GLOBAL) {
        const double shift = level->originOffset + date - level->refDate;
        level->originOffset += shift;
        level->totalOffset += shift;
        if (level->startDefined != 0) level->startTime -= shift;
        if (level->endDefined != 0) level->endTime -= shift;
      }
      level->refDate = date;
    }
    if (IRIsToplevelFile()) IRUpdateRefDate(level->refDate);
  }
  const double time = date - level->refDate;
  if (level->startDefined == 0 || level->startTime > time) level->startTime = time;
  if (level->endDefined == 0 || time > level->endTime) level->endTime = time;
  level->startDefined = level->endDefined = 1;
  if (IRIsToplevelFile()) {
    IRUpdateStartTime(level->startTime + level->refDate - IRTimelineRefDate);
    IRUpdateEndTime(level->endTime + level->refDate - IRTimelineRefDate);
  }
}

bool TimelineRequestParser::checkFileTimesDefined() const {
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  return level->startDefined == 1 && level->endDefined == 1;
}

void TimelineRequestParser::checkIfActionTimeIsConsecutive(const XmlNode* actionTime, double date, double time,
                                                           bool& failed) const {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level->hasPreviousTime == 0 || !(level->previousTime > time)) return;
  reportError("Action time " + double2date(date) + " before previous time " +
                  double2date(level->refDate + level->previousTime),
              true, valueLine(actionTime));
  level->previousTime = time;
  failed = true;
}

double TimelineRequestParser::checkAndGetEarliestOffset(const XmlNode* node, bool& failed) const {
  double value = 0;
  if (node == nullptr) return 0;
  if (!parseTimeValue(node, value, true)) {
    failed = true;
    return 0;
  }
  if (value > 0) {
    reportError("Invalid earliest offset time " + formatDuration(value), true, valueLine(node));
    reportInfo("Value shall be less than or equal to zero", false, 0);
    failed = true;
  }
  return value;
}

double TimelineRequestParser::checkAndGetLatestOffset(const XmlNode* node, bool& failed) const {
  double value = 0;
  if (node == nullptr) return 0;
  if (!parseTimeValue(node, value, true)) {
    failed = true;
    return 0;
  }
  if (value < 0) {
    reportError("Invalid latest offset time " + formatDuration(value), true, valueLine(node));
    reportInfo("Value shall be greater than or equal to zero", false, 0);
    failed = true;
  }
  return value;
}

void TimelineRequestParser::readTimeWindow(const XmlNode* executionTime, const XmlNode* earliest,
                                           const XmlNode* latest, const char* offsetWord, bool& failed,
                                           YRKBool_t& hasWindow, double& earliestValue, double& latestValue) const {
  hasWindow = 0;
  earliestValue = latestValue = 0;
  if ((earliest == nullptr) != (latest == nullptr)) {
    reportError("Inconsistent offset time window", true, nameLine(executionTime));
    reportInfo(std::string("Parameter ") + (earliest != nullptr ? "latest" : "earliest") + offsetWord +
                   " not defined",
               false, 0);
    failed = true;
    return;
  }
  if (earliest == nullptr || failed) return;
  earliestValue = checkAndGetEarliestOffset(earliest, failed);
  latestValue = checkAndGetLatestOffset(latest, failed);
  hasWindow = 1;
}

IRTimeRef_t TimelineRequestParser::readTimeReference(const XmlNode* factor, const XmlNode* executionTime,
                                                     bool& failed) const {
  if (factor == nullptr) return IR_UTC;
  if (requestKind == RequestKind::Pdor) {
    if (!parsers_text::trim(factor->value()).empty()) {
      reportError("Propagation factor in PDORs must be left blank or ommitted", true, nameLine(executionTime));
      failed = true;
    }
    return IR_UTC;
  }
  int value = 0;
  if (!parseInteger(factor, value, true)) {
    failed = true;
    return IR_UTC;
  }
  if (failed) return IR_UTC;
  try {
    return toPropagationFactor(value);
  } catch (const std::out_of_range& refused) {
    reportError(refused.what(), true, valueLine(factor));
    reportInfo("Only old-style POR values supported", false, 0);
    reportInfo("Possible values: -2, -1, 0, 1, 2", false, 0);
    failed = true;
    return IR_UTC;
  }
}

int TimelineRequestParser::checkAndGetRepeatCount(const XmlNode* repeat, bool& failed) const {
  int count = 0;
  if (repeat == nullptr) return 0;
  if (!parseInteger(repeat, count, true)) {
    failed = true;
    return 0;
  }
  if (count < 2 || count > 99999) {
    reportError(fmt::format("Invalid repeat count {}", count), true, valueLine(repeat));
    reportInfo("Repeat count shall be in range from 2 to 99999", false, 0);
    failed = true;
  }
  return count;
}

double TimelineRequestParser::checkAndGetSeparationTime(const XmlNode* separation, const XmlNode* repeat,
                                                        bool& failed) const {
  if (separation != nullptr && repeat == nullptr) {
    reportError("Invalid use of separation parameter", true, nameLine(separation));
    reportInfo("Repeat parameter has not been defined", false, 0);
    failed = true;
    return 0;
  }
  if (repeat != nullptr && separation == nullptr) {
    reportError("Missing separation parameter", true, nameLine(repeat));
    reportInfo("Repeat parameter has been defined", false, 0);
    failed = true;
    return 0;
  }
  if (separation == nullptr || failed) return 0;
  double value = 0;
  if (!parseTimeValue(separation, value, true)) {
    failed = true;
    return 0;
  }
  if (value <= 0) {
    reportError("Invalid separation time " + formatDuration(value), true, valueLine(separation));
    reportInfo("Separation time shall be positive", false, 0);
    failed = true;
  }
  return value;
}

void TimelineRequestParser::readRepetition(const XmlNode* executionTime, IRTimelineEntry_s* entry,
                                           bool& failed) const {
  const XmlNode* repeat = findChild(executionTime, "repeat");
  const XmlNode* separation = findChild(executionTime, "separation");
  const int count = checkAndGetRepeatCount(repeat, failed);
  const double seconds = checkAndGetSeparationTime(separation, repeat, failed);
  IRActionDef_t* definition = entry->actionDef;
  definition->hasRepeat = !failed && repeat != nullptr && separation != nullptr ? 1 : 0;
  definition->repeatCount = count;
  definition->separation = seconds;
}

IREventEntry_t* TimelineRequestParser::cloneEventEntry(double time, IRTimeRef_t timeRef, YRKBool_t hasWindow,
                                                       double earliest, double latest) {
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  IREventEntry_t* copy = static_cast<IREventEntry_t*>(IR_ALLOCATE(sizeof(IREventEntry_t)));
  if (copy == nullptr) return nullptr;
  std::memcpy(static_cast<void*>(copy), &level->eventOrigin, sizeof *copy);
  // The copy owns every text it points to.
  copy->experiment = copy->hasExpItem != 0 && level->eventOrigin.experiment != nullptr
                         ? IRCopyLabel(level->eventOrigin.experiment, IR_LABEL_SIZE, __FILE__, __LINE__)
                         : nullptr;
  copy->item = copy->hasExpItem != 0 && level->eventOrigin.item != nullptr
                   ? IRCopyLabel(level->eventOrigin.item, IR_LABEL_SIZE, __FILE__, __LINE__)
                   : nullptr;
  copy->sourceFile = IR_COPY_TEXT(level->eventOrigin.sourceFile);
  if (copy->hasDelta != 0) {
    copy->deltaTime += time;
    if (copy->deltaTime == 0) copy->hasDelta = 0;
  } else {
    copy->deltaTime = time;
    copy->hasDelta = 1;
  }
  if (copy->hasExecutionTime != 0) copy->executionTime += time;
  copy->timeRef = timeRef;
  if (hasWindow == 1) {
    copy->hasWindow = 1;
    copy->earliestOffset = earliest;
    copy->latestOffset = latest;
  }
  return copy;
}

}  // namespace yrkng
