/*
 * Reads the time keywords of an observation definition and stores the results in the pending
 * observation. The keyword handlers share readRelativeTime, which takes the next line, converts it
 * with extractTime and refuses absolute dates. parseDeltaTime does the same for a reference word
 * followed by a time. A failed conversion or check reports an error and yields an empty optional,
 * so the pending observation keeps its earlier value.
 */
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinitionFile.h"

// The times of an observation definition that are durations, not dates: its
// start and end deltas, its duration limits and the reference deltas that
// place its pointing snippets.
namespace yrkng {

// Tries the time formats first and a plain real number second. A number accepted only by the
// second test, say 90.5, is taken as a relative time of 90.5.
bool ObservationDefinitionFile::extractTime(const std::string& text, double& value, YRKTimeType_t& timeType,
                                            YRKTimeFormat_t& timeFormat) {
  if (YRKCheckIfDateTime(text.c_str(), &timeType, &timeFormat, &value) != 0) return true;
  if (YRKCheckIfReal(text.c_str(), &value) == 0) return false;
  timeType = YRK_RELATIVE_TIME;
  timeFormat = YRK_TIME_FORMAT_ITL;
  return true;
}

bool ObservationDefinitionFile::checkDeltaTimeReference(const std::string& text) const {
  return deltaReferences.count(text) != 0;
}

// An unknown word silently becomes START, so callers check it with checkDeltaTimeReference first.
ObsPTRSnippet::DeltaReference ObservationDefinitionFile::strToDeltaReference(const std::string& text) const {
  const auto found = deltaReferenceMap.find(text);
  return found != deltaReferenceMap.end() ? found->second : ObsPTRSnippet::START;
}

// The prefix has two roles: it starts the error texts, and when it is not empty it also forbids
// negative values. A value of -5 is therefore accepted with the prefix "" and refused with " ".
std::optional<double> ObservationDefinitionFile::readRelativeTime(const std::string& keyword,
                                                                  const std::string& wrongPrefix) {
  // The line is taken from the stream before the observation check, so a misplaced keyword still
  // uses up its value and the parser does not meet it as the next keyword.
  const std::string text = getSanitizedLine(stream);
  if (!checkHasObservation(keyword + ":")) return std::nullopt;
  double value = 0.0;
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  if (!extractTime(text, value, type, format)) {
    reportError("Cannot convert [" + keyword + "] time '" + text + "' into a valid time");
    return std::nullopt;
  }
  if (type != YRK_RELATIVE_TIME) {
    reportError(wrongPrefix + "Wrong [" + keyword + "] time: '" + text + "' is not relative");
    return std::nullopt;
  }
  // Durations cannot be negative; deltas may.
  if (!wrongPrefix.empty() && value < 0) {
    reportError(wrongPrefix + "Wrong [" + keyword + "] time: '" + text + "' cannot be negative\n");
    return std::nullopt;
  }
  return value;
}

void ObservationDefinitionFile::processStartDeltaKeyword() {
  if (const std::optional<double> value = readRelativeTime("StartDelta", "")) pending->setDeltaStart(*value);
}

void ObservationDefinitionFile::processEndDeltaKeyword() {
  if (const std::optional<double> value = readRelativeTime("EndDelta", "")) pending->setDeltaEnd(*value);
}

// The single blank passed as prefix is what turns on the negative check; replacing it with an
// empty string would let negative durations through.
void ObservationDefinitionFile::processMinDurationKeyword() {
  if (const std::optional<double> value = readRelativeTime("MinimumDuration", " "))
    pending->setUserDefinedMinDuration(*value);
}

void ObservationDefinitionFile::processMaxDurationKeyword() {
  if (const std::optional<double> value = readRelativeTime("MaximumDuration", " ")) pending->setMaximumDuration(*value);
}

// Expects exactly two items, such as "END -00:10:00". The sign is kept and no negative check
// applies, since a snippet may be placed before its reference point.
std::optional<ObsPTRSnippet::DeltaPtrTime> ObservationDefinitionFile::parseDeltaTime(const std::string& keywordName,
                                                                                      const std::string& text) {
  std::vector<std::string> items;
  TimelineUtils::splitString(text, items, " ");
  if (items.size() != 2 || !checkDeltaTimeReference(TimelineUtils::trim(items[0], BLANKS))) {
    reportError("Wrong value for " + keywordName +
                " Keyword. Expected values are: [START|CENTER|END] [[-][ddd.]hh:mm:ss]\n");
    return std::nullopt;
  }
  const std::string time = TimelineUtils::trim(items[1], BLANKS);
  ObsPTRSnippet::DeltaPtrTime delta;
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  if (!extractTime(time, delta.delta, type, format)) {
    reportError("Cannot convert [" + keywordName + "] time '" + time + "' into a valid time");
    return std::nullopt;
  }
  if (type != YRK_RELATIVE_TIME) {
    reportError("Wrong [" + keywordName + "] time: '" + time + "' is not relative");
    return std::nullopt;
  }
  // The word was already checked above, before the time was parsed, so the START fallback is not
  // meant to decide anything here.
  delta.reference = strToDeltaReference(TimelineUtils::trim(items[0], BLANKS));
  return delta;
}

}  // namespace yrkng
