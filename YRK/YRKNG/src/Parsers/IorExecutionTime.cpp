#include <cmath>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRKNG/src/Parsers/TimelineXmlParserIor.h"

// IOR execution times (one absolute action time per sequence, checked against
// the file's window and the previous time) and VSTP slot reservations.
namespace yrkng {

bool TimelineXmlParserIor::parseExecutionTimeNode(const XmlNode* executionTime, IRTimelineEntry_s* entry) {
  if (!checkNode(executionTime, {}, {{"actionTime", SUB_MANDATORY}}, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return false;
  const XmlNode* actionTime = findChild(executionTime, "actionTime");
  double date = 0;
  if (!parseDateValue(actionTime, date, true)) return false;
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level->relativeTimeRange != 0) {
    reportError("Absolute time based occurrence not allowed", true, nameLine(actionTime));
    reportInfo("Relative time defined for validity range", false, 0);
    return false;
  }
  bool failed = false;
  if (validityRangeValid) {
    if (level->refDateDefined == 0) {
      reportFatal("No reference date defined", true, nameLine(actionTime));
      failed = true;
    }
  } else {
    // Without a valid range the action times make the file's window.
    followActionTime(date);
  }
  const double time = date - level->refDate;
  const int line = valueLine(actionTime);
  if (level->startDefined != 0 && time < level->startTime) {
    reportError("Action time " + double2date(date) + " before file start time " +
                    double2date(level->refDate + level->startTime),
                true, line);
    failed = true;
  }
  if (level->endDefined != 0 && time > level->endTime) {
    reportError("Action time " + double2date(date) + " after file end time " +
                    double2date(level->refDate + level->endTime),
                true, line);
    failed = true;
  }
  if (level->hasPreviousTime != 0 && level->previousTime > time) {
    reportError("Action time " + double2date(date) + " before previous time " +
                    double2date(level->refDate + level->previousTime),
                true, line);
    failed = true;
  }
  level->previousTime = time;
  level->hasPreviousTime = 1;
  if (level->includeType == IR_INCLUDE_EVENT_RELATIVE) {
    entry->timeKind = IR_EVENT_ENTRY;
    entry->eventEntry = cloneEventEntry(time, level->eventOrigin.timeRef, 0, 0, 0);
  } else {
    entry->timeKind = IR_TIME_ENTRY;
    entry->timeEntry = IRCreateTimeEntryWithTimeOffsets(IR_UTC, 0, time + level->totalOffset, 0, 0);
  }
  return !failed;
}

double TimelineXmlParserIor::dateAttribute(const XmlNode* node, const char* name) const {
  const XmlAttribute* attribute = findAttribute(node, name);
  double value = 0;
  if (attribute == nullptr || !parseDateValue(attribute, value, true)) return 0;
  return value;
}

int TimelineXmlParserIor::integerAttribute(const XmlNode* node, const char* name) const {
  const XmlAttribute* attribute = findAttribute(node, name);
  int value = -1;
  if (attribute == nullptr || !parseInteger(attribute, value, true)) return -1;
  return value;
}

int TimelineXmlParserIor::getVSTPCount(const XmlNode* element) const { return integerAttribute(element, "VSTP_slot_count"); }
double TimelineXmlParserIor::getVSTPstartTime(const XmlNode* iVSTP) const { return dateAttribute(iVSTP, "starttime"); }
double TimelineXmlParserIor::getVSTPendTime(const XmlNode* iVSTP) const { return dateAttribute(iVSTP, "endtime"); }
int TimelineXmlParserIor::getVSTPmaxTCs(const XmlNode* iVSTP) const { return integerAttribute(iVSTP, "VSTP_max_TCs"); }
int TimelineXmlParserIor::getSlotInSTP(const XmlNode* iVSTP) const { return integerAttribute(iVSTP, "slotInSTP"); }

double TimelineXmlParserIor::getSequenceExecutionTime(const XmlNode* executionTime) const {
  const XmlNode* actionTime = findChild(executionTime, "actionTime");
  double value = 0;
  if (actionTime == nullptr || !parseDateValue(actionTime, value, true)) return 0;
  return value;
}

bool TimelineXmlParserIor::checkVSTPstartAlloc(const std::string& experiment, const std::string& sequence,
                                               const XmlNode* executionTime, const XmlNode* iVSTP, bool& failed) {
  if (!vstpChecker.init(experiment)) {
    reportError(
        "The length of VSTP_start_actions and the length of the VSTP_end_actions do not match."
        "There are VSTP open allocation actions with no VSTP close allocation actions. Check the definition of the "
        "experiment.",
        true, valueLine(iVSTP));
    failed = true;
    return false;
  }
  if (!vstpChecker.isVSTPStartAction(sequence)) {
    reportError("Sequence  " + sequence + " for experiment: " + experiment +
                    " cannot be used in VSTP. Add it to the 'VSTP_start_actions' list of the experiment",
                true, valueLine(iVSTP));
    failed = true;
    return false;
  }
  if (!checkiVSTPNode(iVSTP) || !checkiVSTPTimes(sequence, iVSTP, executionTime)) {
    failed = true;
    return false;
  }
  return true;
}

bool TimelineXmlParserIor::checkiVSTPNode(const XmlNode* iVSTP) const {
  if (!checkNode(iVSTP,
                 {{"starttime", SUB_MANDATORY},
                  {"endtime", SUB_MANDATORY},
                  {"VSTP_max_TCs", SUB_MANDATORY},
                  {"slotInSTP", SUB_MANDATORY}},
                 {}, DATA_NONE, ATTRS_REPORT_UNKNOWN))
    return false;
  if (getVSTPstartTime(iVSTP) == 0 || getVSTPendTime(iVSTP) == 0) return false;
  if (getVSTPmaxTCs(iVSTP) < 1) {
    reportError("VSTP_max_TCs must be a positive integer greater than 0", true, valueLine(iVSTP));
    return false;
  }
  if (getSlotInSTP(iVSTP) < 1) {
    reportError("slotsInStop must be a positive integer greater than 0", true, valueLine(iVSTP));
    return false;
  }
  return true;
}

bool TimelineXmlParserIor::checkiVSTPTimes(const std::string& sequence, const XmlNode* iVSTP,
                                           const XmlNode* executionTime) const {
  if (!checkiVSTPNode(iVSTP)) return false;
  const double start = getVSTPstartTime(iVSTP);
  const double end = getVSTPendTime(iVSTP);
  const int maxTCs = getVSTPmaxTCs(iVSTP);
  const double action = getSequenceExecutionTime(executionTime);
  const int line = valueLine(iVSTP);
  if (start != action + 1) {
    reportError("Start time of iVSTP slot must be one second after the execution time of sequence '" + sequence + "'",
                true, line);
    return false;
  }
  if (end < maxTCs + start + 1) {
    reportError("End time must be at least (VSTP_max_TCs + 1) seconds after the start time", true, line);
    return false;
  }
  if (validityRangeValid) {
    if (!(start > validityStart)) {
      reportError("Start time must be after the IOR timespan", true, line);
      return false;
    }
    if (end > validityEnd - 2) {
      reportError("End time must be at least 2 seconds before the IOR timespan", true, line);
      return false;
    }
  }
  return true;
}

bool TimelineXmlParserIor::parseiVSTPNode(const XmlNode* iVSTP, IRTimelineEntry_s* entry) const {
  if (!checkiVSTPNode(iVSTP)) return false;
  IRActionDef_t* definition = entry->actionDef;
  if (definition == nullptr) return true;
  definition->vstpStartTime = getVSTPstartTime(iVSTP);
  definition->vstpEndTime = getVSTPendTime(iVSTP);
  definition->vstpMaxTCs = getVSTPmaxTCs(iVSTP);
  definition->slotInSTP = getSlotInSTP(iVSTP);
  definition->missionSTP = missionSTP;
  return true;
}

bool TimelineXmlParserIor::checkVSTPendAlloc(const std::string& sequence, const XmlNode* destination,
                                             const XmlNode* executionTime, bool& failed) const {
  const int line = valueLine(destination);
  if (vstpChecker.isVSTPEndAction(sequence)) {
    const double action = getSequenceExecutionTime(executionTime);
    if (std::fabs(action - 1 - vstpSlotEndTime) <= 1e-5) return true;
    reportError("Action time of VSTP close command '" + sequence + "' is not one second after the end time of " +
                    "the iVSTP slot as declared in '" + vstpSlotName + "'",
                true, line);
  } else {
    reportError("Unexpected normal commanding sequence '" + sequence + "' found between VSTP reservation open '" +
                    vstpSlotName + "'" + " and close '" + vstpChecker.getVSTPEndAction(vstpSlotName) + "'",
                true, line);
  }
  failed = true;
  return false;
}

}  // namespace yrkng
