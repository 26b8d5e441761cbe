#include <fmt/format.h>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"

// The event-relative form of a POR or PDOR execution time: an event label,
// the occurrences counted, a delta, a time reference and a window become the
// entry's event entry.
namespace yrkng {

namespace {

int eventKind(int from, int to) {
  if (from == 0 && to == 0) return IR_GENERIC_EVENT;
  if ((from > 0 && from == to) || from < to) return IR_COUNTED_EVENT;
  return IR_GENERIC_EVENT;
}

}  // namespace

std::string TimelineRequestParser::checkAndGetEventId(const XmlNode* eventId, bool& failed) const {
  std::string label;
  if (!parseString(eventId, label)) {
    failed = true;
    return std::string();
  }
  refuseLongLabel(label, "Invalid event ID ", valueLine(eventId), failed);
  if (failed) return label;
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (YRKCheckIfGlobalID(label.c_str()) != 0) {
    if (level->includeType == IR_INCLUDE_EVENT_RELATIVE) {
      reportError("Event ID " + label + " not allowed in event based file", true, valueLine(eventId));
      reportInfo(std::string("Current file included from event ") + level->eventOrigin.eventLabel, false, 0);
      failed = true;
    }
  } else {
    reportError("Event ID " + label + " is not a valid identifier", true, valueLine(eventId));
    failed = true;
  }
  return label;
}

int TimelineRequestParser::checkAndGetEventCount(const XmlNode* count, bool& failed, const std::string& rangeWord,
                                                 const std::string& countLabel) const {
  if (count == nullptr) return -1;
  int value = 0;
  if (!parseInteger(count, value, true)) {
    failed = true;
    return -1;
  }
  if (value < 0) {
    reportError(fmt::format("Invalid event {} count {}", rangeWord, value), true, valueLine(count));
    reportInfo(countLabel + " shall be greater than zero", false, 0);
    failed = true;
  }
  return value;
}

void TimelineRequestParser::reportEventCountersWarningMessages(const XmlNode* eventCount, int from, int to) const {
  if (eventCount == nullptr) return;
  if (from == 0 && to == 0)
    reportWarning(
        "eventCount = 0. All the event instances in the timeline will be used. Please consider using one count per "
        "action (eventCount = eventCount2)",
        true, nameLine(eventCount));
  else if (from > 0 && from < to)
    reportWarning(
        "eventCount range > 1 provided. Several event instances will be used. Please consider using one count per "
        "action (eventCount = eventCount2)",
        true, nameLine(eventCount));
}

void TimelineRequestParser::parseEventExecutionTime(const XmlNode* executionTime, IRTimelineEntry_s* entry,
                                                    bool& failed) {
  const XmlNode* eventId = findChild(executionTime, "eventID");
  const XmlNode* eventCount = findChild(executionTime, "eventCount");
  const XmlNode* eventCount2 = findChild(executionTime, "eventCount2");
  const XmlNode* delta = findChild(executionTime, "delta");
  const XmlNode* earliest = findChild(executionTime, "earliestOffset");
  const XmlNode* latest = findChild(executionTime, "latestOffset");
  const XmlNode* factor = findChild(executionTime, "propagationFactor");
  if (eventId == nullptr) return;
  const std::string label = checkAndGetEventId(eventId, failed);
  if (failed) return;

  if (eventCount2 != nullptr && eventCount == nullptr) {
    reportError("Wrong event count elements", true, nameLine(executionTime));
    reportInfo("eventCount2 element found without mandatory eventCount element", false, 0);
    failed = true;
    return;
  }
  const int from = checkAndGetEventCount(eventCount, failed, "range start", "Event count");
  int to = from;
  if (eventCount2 != nullptr) {
    to = checkAndGetEventCount(eventCount2, failed, "range end", "Event count 2");
    if (from > to) {
      reportError("Inconsistent event count numbers", true, nameLine(executionTime));
      reportInfo("Unsupported event count range. eventCount is greater than eventCount2", false, 0);
      failed = true;
    }
  }
  if (eventCount == nullptr && IRGetCurrentFileLevel()->relativeTimeRange != 0) {
    reportError("Event based occurrence has no event count", true, nameLine(executionTime));
    reportInfo("Relative time defined for validity range", false, 0);
    failed = true;
  }
  if (label.size() > 4) {
    reportError("Event Id exceeds POR label length ( max 4 chars )", true, nameLine(executionTime));
    reportInfo("Unsupported Event Id for event count range.", false, 0);
    failed = true;
  }
  double deltaTime = 0;
  if (delta != nullptr && !parseTimeValue(delta, deltaTime, true)) failed = true;
  const IRTimeRef_t timeRef = readTimeReference(factor, executionTime, failed);
  YRKBool_t hasWindow = 0;
  double earliestValue = 0;
  double latestValue = 0;
  readTimeWindow(executionTime, earliest, latest, "Delta", failed, hasWindow, earliestValue, latestValue);
  if (failed) return;

  reportEventCountersWarningMessages(eventCount, from, to);
  entry->timeKind = IR_EVENT_ENTRY;
  entry->eventEntry = IRCreateEventEntry(label.c_str(), eventKind(from, to), from, to, delta != nullptr ? 1 : 0,
                                         timeRef, deltaTime, earliestValue, latestValue, hasWindow);
  if (entry->eventEntry != nullptr && requestKind == RequestKind::Por) {
    entry->eventEntry->sourceFile = IR_COPY_TEXT(fileName.c_str());
    entry->eventEntry->sourceLine = valueLine(executionTime);
  }
  readRepetition(executionTime, entry, failed);
}

}  // namespace yrkng
