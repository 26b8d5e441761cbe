#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"
#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"

// Profile lists of POR occurrences: power, data-rate and data-volume steps
// converted into the engine's internal units by the configured profile types.
namespace yrkng {

namespace {

typedef TimelineRequestParser::ProfileSteps_t StepsByType;

// Bits in one Mbyte, as the engine's units table defines it.
double bitsPerMbyte() {
  double bits = 0;
  return YRKConvertValue("Mbytes", "bits", &bits, 1.0) != 0 ? bits : 8.0 * 1024 * 1024;
}

std::string formatOffset(double seconds) {
  char text[96];
  YRKFormatTimeValue(YRK_TIME_FORMAT_POR_FULL_YEAR, 0, 1, text, seconds);
  return text;
}

DRProfileValue_t* newStep(double time, double value) {
  DRProfileValue_t* step = static_cast<DRProfileValue_t*>(IR_ALLOCATE(sizeof(DRProfileValue_t)));
  if (step == nullptr) return nullptr;
  step->timeOffset = time;
  step->value = value;
  return step;
}

void append(int& count, DRProfileValue_t**& array, StepsByType& steps, const std::string& name,
            DRProfileValue_t* step) {
  if (step == nullptr) return;
  void* grown = IRReallocateMemory(array, count, static_cast<int>(sizeof(void*)), __FILE__, __LINE__);
  if (grown == nullptr) {
    IRFreeMemory(step);
    return;
  }
  array = static_cast<DRProfileValue_t**>(grown);
  array[count++] = step;
  steps.insert({name, *step});
}

}  // namespace

std::map<std::string, TimelineRequestParser::Profile_t> TimelineRequestParser::getProfiles() {
  std::map<std::string, Profile_t> profiles;
  for (int i = 0; i < CRNrOfPORValidProfiles; ++i) {
    const CRProfileDef_t* row = CRPORValidProfilesList[i];
    profiles[row->label2] = {row->label2, toProfileType(row->type), row->unit, row->factor};
  }
  return profiles;
}

TimelineRequestParser::ProfileType_t TimelineRequestParser::getProfileType(const std::string& name) {
  const auto profiles = getProfiles();
  const auto found = profiles.find(name);
  return found == profiles.end() ? PROFILE_UNDEFINED : found->second.type;
}

double TimelineRequestParser::getProfileFactor(const std::string& name) {
  const auto profiles = getProfiles();
  const auto found = profiles.find(name);
  return found == profiles.end() ? 1.0 : found->second.factor;
}

bool TimelineRequestParser::isValidProfileType(const std::string& name) { return getProfiles().count(name) > 0; }

std::string TimelineRequestParser::validProfileTypesAsStr() {
  std::set<std::string> names;
  for (const auto& profile : getProfiles()) names.insert(profile.first);
  return stringSetToString(names);
}

std::string TimelineRequestParser::profileTypeToStr(ProfileType_t type) {
  switch (type) {
    case PROFILE_POWER:
      return "power";
    case PROFILE_DATA_RATE:
      return "data rate";
    case PROFILE_DATA_VOLUME:
      return "data volume";
    default:
      return "undefined";
  }
}

TimelineRequestParser::ProfileType_t TimelineRequestParser::toProfileType(int configuredKind) {
  return configuredKind >= 0 && configuredKind <= 2 ? static_cast<ProfileType_t>(configuredKind + 1)
                                                    : PROFILE_UNDEFINED;
}

DRProfileValue_t* TimelineRequestParser::createPowerProfile(double time, double value) { return newStep(time, value); }

DRProfileValue_t* TimelineRequestParser::createDataRateProfile(double time, double value) {
  return newStep(time, value);
}

bool TimelineRequestParser::doProfilesAllowNegativeTimes() {
  return CRGetYRKBooleanSetting(PROF_ALLOW_NEG_TIME) != 0;
}

bool TimelineRequestParser::doProfilesAllowZrecordDays() { return CRGetYRKBooleanSetting(ALLOW_Z_RECORD_DAYS) != 0; }

bool TimelineRequestParser::isNegativeDeltaTimeAllowed(double time) {
  return time >= 0 || doProfilesAllowNegativeTimes();
}

void TimelineRequestParser::checkProfileDeltaTimeIsValid(const ProfileSteps_t& steps, const std::string& name,
                                                         double time) {
  const auto range = steps.equal_range(name);
  if (range.first != range.second) {
    auto last = range.second;
    --last;
    if (last->second.timeOffset >= time) throw std::runtime_error("Time Offset shall be increasing");
    return;
  }
  if (!isNegativeDeltaTimeAllowed(time)) throw std::runtime_error("Profile time shall not be before execution time");
}

void TimelineRequestParser::addPowerProfileToAction(IRActionDef_t* action, ProfileSteps_t& steps,
                                                    const std::string& name, double time, double value) {
  append(action->nrOfPowerValues, action->powerProfile, steps, name,
         createPowerProfile(time, value / getProfileFactor(name)));
}

void TimelineRequestParser::addDataRateProfileToAction(IRActionDef_t* action, ProfileSteps_t& steps,
                                                       const std::string& name, double time, double value) {
  append(action->nrOfDataRateValues, action->dataRateProfile, steps, name,
         createDataRateProfile(time, value / getProfileFactor(name)));
}

// The volume (value / factor Mbytes) is delivered as a rate during one second.
void TimelineRequestParser::addDataVolumeProfileToAction(IRActionDef_t* action, ProfileSteps_t& steps,
                                                         const std::string& name, double time, double value) {
  checkProfileDeltaTimeIsValid(steps, name, time);
  append(action->nrOfDataRateValues, action->dataRateProfile, steps, name,
         createDataRateProfile(time, value / getProfileFactor(name) * bitsPerMbyte()));
  checkProfileDeltaTimeIsValid(steps, name, time + 1);
  append(action->nrOfDataRateValues, action->dataRateProfile, steps, name, createDataRateProfile(time + 1, 0));
}

bool TimelineRequestParser::parseProfileListNode(const XmlNode* list, IRTimelineEntry_s* entry) const {
  bool failed =
      !checkNode(list, {{"count", SUB_MANDATORY}}, {{"profile", SUB_MULTIPLE}}, DATA_NONE, ATTRS_REPORT_UNKNOWN);
  int expected = 0;
  const XmlAttribute* count = findAttribute(list, "count");
  if (count != nullptr) {
    int value = 0;
    if (!parseInteger(count, value, true)) {
      failed = true;
    } else if (value < 0) {
      reportError(fmt::format("Invalid profile count {}", value), true, valueLine(count));
      reportInfo("Value shall be greater than or equal to zero", false, 0);
      failed = true;
    } else {
      expected = value;
    }
  }
  StepsByType steps;
  int found = 0;
  for (const XmlNode* child = list->first_node(); child != nullptr; child = child->next_sibling()) {
    if (child->type() != rapidxml_ns::node_element || !stringEquals(child->name(), "profile", caseSensitiveElements))
      continue;
    ++found;
    parseProfileNode(child, entry, steps, failed);
  }
  if (found != expected) {
    reportError("Invalid number of profiles in list", true, nameLine(list));
    reportInfo(found == 0 ? std::string("Found no profiles")
                          : fmt::format("Found {} profile{}", found, found > 1 ? "s" : ""),
               false, 0);
    reportInfo(expected == 0 ? std::string("Expected no profiles")
                             : fmt::format("Expected {} profile{}", expected, expected > 1 ? "s" : ""),
               false, 0);
    failed = true;
  }
  return !failed;
}

void TimelineRequestParser::parseProfileNode(const XmlNode* profile, IRTimelineEntry_s* entry,
                                             std::multimap<std::string, DRProfileValue_t>& steps,
                                             bool& failed) const {
  if (!checkNode(profile, {{"type", SUB_MANDATORY}}, {{"timeOffset", SUB_MANDATORY}, {"value", SUB_MANDATORY}},
                 DATA_NONE, ATTRS_REPORT_UNKNOWN))
    failed = true;
  std::string name;
  const XmlAttribute* type = findAttribute(profile, "type");
  if (type != nullptr) {
    if (!parseString(type, name)) failed = true;
    if (!isValidProfileType(name)) {
      reportError("Invalid profile type " + name + ". Valid profile types are: " + validProfileTypesAsStr(), true,
                  valueLine(type));
      failed = true;
    }
  }
  const XmlNode* timeOffset = findChild(profile, "timeOffset");
  double offset = 0;
  if (timeOffset != nullptr) {
    if (!parseTimeValue(timeOffset, offset, true)) {
      failed = true;
      offset = 0;
    } else if (std::fabs(offset) > 86399.5 && !doProfilesAllowZrecordDays()) {
      reportError("Invalid time offset " + formatOffset(offset), true, valueLine(timeOffset));
      reportInfo("Days part of time value is not allowed here", false, 0);
      failed = true;
    }
  }
  // Offsets of an occurrence timed by an event with a delta count from the
  // event; the steps count from the execution time.
  double time = offset;
  if (entry->timeKind == IR_EVENT_ENTRY && entry->eventEntry != nullptr && entry->eventEntry->hasDelta != 0)
    time = offset - entry->eventEntry->deltaTime;
  const XmlNode* valueNode = findChild(profile, "value");
  double value = 0;
  if (valueNode != nullptr) {
    if (!parseRealValue(valueNode, value, true)) {
      failed = true;
    } else if (value < 0) {
      reportError(fmt::format("Invalid profile value {:.6g}", value), true, valueLine(valueNode));
      reportInfo("Value shall be greater than or equal to zero", false, 0);
      failed = true;
    }
  }

  const ProfileType_t kind = getProfileType(name);
  IRActionDef_t* definition = entry->actionDef;
  try {
    switch (kind) {
      case PROFILE_POWER:
        checkProfileDeltaTimeIsValid(steps, name, time);
        addPowerProfileToAction(definition, steps, name, time, value);
        break;
      case PROFILE_DATA_RATE:
        checkProfileDeltaTimeIsValid(steps, name, time);
        addDataRateProfileToAction(definition, steps, name, time, value);
        break;
      case PROFILE_DATA_VOLUME:
        addDataVolumeProfileToAction(definition, steps, name, time, value);
        break;
      default:
        break;
    }
  } catch (const std::runtime_error& refused) {
    reportError("Invalid " + profileTypeToStr(kind) + " profile time offset " + formatOffset(offset), true,
                timeOffset != nullptr ? valueLine(timeOffset) : nameLine(profile));
    reportInfo(refused.what(), false, 0);
    failed = true;
  }
}

}  // namespace yrkng
