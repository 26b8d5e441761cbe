#include <algorithm>
#include <regex>
#include <string>

#include <rapidjson/document.h>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"
#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"

namespace yrkng {

namespace {

using json_timeline::EventTime_s;
using json_timeline::JSONData_t;
using json_timeline::ProfileValue_s;
using json_timeline::TimelineEntry_s;

bool has(const rapidjson::Value& object, const char* key) { return object.IsObject() && object.HasMember(key); }

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
  if (!object.IsObject()) return nullptr;
  const auto found = object.FindMember(key);
  return found == object.MemberEnd() ? nullptr : &found->value;
}

std::string orEmpty(const std::optional<std::string>& value) { return value ? *value : std::string(); }

std::string nameOf(const rapidjson::Value& name) { return std::string(name.GetString(), name.GetStringLength()); }

bool isDateTime(const std::string& value) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double seconds = 0;
  return YRKCheckIfDateTime(value.c_str(), &type, &format, &seconds) == 1;
}

double dateValue(const std::string& value) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double seconds = 0;
  YRKCheckIfDateTime(value.c_str(), &type, &format, &seconds);
  return seconds;
}

// Profile point times are durations; the writer puts a "-" before negative
// offsets. The pattern is anchored at both ends and every repetition in it is
// bounded, so the standard engine's work per value does not grow with the
// value's length (a long text fails after at most 17 characters).
const std::regex& pointTimePattern() {
  static const std::regex pattern("^-?([0-9]{3}\\.)?([0-9]{1,2}):([0-9]{2}):([0-9]{2})(\\.[0-9]{1,3})?$",
                                  std::regex::ECMAScript);
  return pattern;
}

json_timeline::TimeValue_t readTime(const rapidjson::Value& value) {
  if (value.IsString()) return TimelineJsonParser::normaliseString(nameOf(value));
  if (!value.IsObject()) return std::string();
  EventTime_s event;
  event.name = orEmpty(TimelineJsonParser::readStringField(value, "name"));
  event.counter = TimelineJsonParser::readIntField(value, "counter").value_or(-1);
  event.delta_time = orEmpty(TimelineJsonParser::readStringField(value, "delta_time"));
  return event;
}

}  // namespace

std::optional<std::string> TimelineJsonParser::readStringField(const rapidjson::Value& value, const std::string& key) {
  const rapidjson::Value* found = member(value, key.c_str());
  if (found == nullptr || !found->IsString()) return std::nullopt;
  return normaliseString(nameOf(*found));
}

std::optional<int32_t> TimelineJsonParser::readIntField(const rapidjson::Value& value, const std::string& key) {
  const rapidjson::Value* found = member(value, key.c_str());
  if (found == nullptr || !found->IsInt()) return std::nullopt;
  return found->GetInt();
}

std::string TimelineJsonParser::normaliseString(const std::string& text) {
  return unescapeBackslashes(parsers_text::trim(text));
}

std::string TimelineJsonParser::unescapeBackslashes(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    result += text[i];
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
  }
  return result;
}

bool TimelineJsonParser::checkDateTimeField(const rapidjson::Value& value) {
  return value.IsString() && isDateTime(nameOf(value));
}

bool TimelineJsonParser::checkTimeField(const rapidjson::Value& value) {
  return value.IsString() && std::regex_match(nameOf(value), pointTimePattern());
}

bool TimelineJsonParser::checkDateTimeFields(const std::string& text, const rapidjson::Value& value,
                                             const std::vector<std::string>& keys) const {
  return checkFields(text, value, keys, checkDateTimeField, "Invalid date time format for field '");
}

bool TimelineJsonParser::checkTimeFields(const std::string& text, const rapidjson::Value& value,
                                         const std::vector<std::string>& keys) const {
  return checkFields(text, value, keys, checkTimeField, "Invalid time format for field '");
}

bool TimelineJsonParser::checkFields(const std::string& text, const rapidjson::Value& value,
                                     const std::vector<std::string>& keys, bool (*check)(const rapidjson::Value&),
                                     const char* message) const {
  for (const std::string& key : keys) {
    const rapidjson::Value* found = member(value, key.c_str());
    if (found == nullptr || check(*found)) continue;
    reportMessage(YRK_SEVERITY_ERROR, message + key + "'", true, getJsonLineNumber(text, *found));
    return false;
  }
  return true;
}

bool TimelineJsonParser::checkValidKeys(const std::string& text, const rapidjson::Value& value,
                                        const std::set<std::string>& keys) const {
  if (!value.IsObject()) {
    reportMessage(YRK_SEVERITY_ERROR, "Error: Provided value is not a JSON object.", false, 0);
    return false;
  }
  for (auto found = value.MemberBegin(); found != value.MemberEnd(); ++found) {
    if (keys.count(nameOf(found->name)) != 0) continue;
    reportMessage(YRK_SEVERITY_ERROR, "Invalid key found '" + nameOf(found->name) + "'", true,
                  getJsonLineNumber(text, found->value));
    return false;
  }
  return true;
}

const rapidjson::Value* TimelineJsonParser::findDuplicatePropertiesInObject(const rapidjson::Value& value,
                                                                            std::string& name) {
  if (!value.IsObject()) return nullptr;
  std::set<std::string> seen;
  for (auto found = value.MemberBegin(); found != value.MemberEnd(); ++found) {
    if (seen.insert(nameOf(found->name)).second) continue;
    name = nameOf(found->name);
    return &value;
  }
  return nullptr;
}

// Recursion is bounded by the nesting limit checked before parsing.
const rapidjson::Value* TimelineJsonParser::checkForDuplicatesRecursively(const rapidjson::Value& value,
                                                                          std::string& name) {
  if (value.IsArray()) {
    for (const rapidjson::Value& element : value.GetArray())
      if (const rapidjson::Value* found = checkForDuplicatesRecursively(element, name)) return found;
  } else if (value.IsObject()) {
    if (const rapidjson::Value* found = findDuplicatePropertiesInObject(value, name)) return found;
    for (auto element = value.MemberBegin(); element != value.MemberEnd(); ++element)
      if (const rapidjson::Value* found = checkForDuplicatesRecursively(element->value, name)) return found;
  }
  return nullptr;
}

namespace {

// Per timeline entry, the line of its quoted key: the entries holding the key
// take, in order, the lines holding it (-1 once they run out, and for an entry
// without the key). Found in one pass over the text.
std::vector<int32_t> keyLines(const std::string& text, const rapidjson::Value* timeline, const std::string& key) {
  std::vector<int32_t> numbers;
  if (timeline == nullptr || !timeline->IsArray() || timeline->Empty()) return numbers;
  const std::string quoted = "\"" + key + "\"";
  std::vector<int32_t> holding;
  int32_t line = 1;
  size_t counted = 0;
  for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + quoted.size())) {
    line += static_cast<int32_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                            text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    counted = at;
    if (holding.empty() || holding.back() != line) holding.push_back(line);
  }
  size_t withKey = 0;
  for (const rapidjson::Value& element : timeline->GetArray()) {
    if (!has(element, key.c_str())) {
      numbers.push_back(-1);
      continue;
    }
    numbers.push_back(withKey < holding.size() ? holding[withKey] : -1);
    ++withKey;
  }
  return numbers;
}

}  // namespace

std::vector<int32_t> TimelineJsonParser::findTimelineLineNumbers(const std::string& text, const std::string& key) {
  rapidjson::Document document;
  document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (document.HasParseError()) return {};
  return keyLines(text, member(document, "timeline"), key);
}

// The lines of a key are looked for once per document, when a message first needs them.
int TimelineJsonParser::entryLine(const std::string& text, const std::string& key, int index) {
  auto found = entryLinesByKey.find(key);
  if (found == entryLinesByKey.end()) found = entryLinesByKey.emplace(key, keyLines(text, parsedTimeline, key)).first;
  return getTimelineLineNumber(found->second, index);
}

TimelineJsonParser::ParseResult TimelineJsonParser::parseJsonContent(const rapidjson::Document& document,
                                                                     const std::string& text) {
  parsedTimeline = member(document, "timeline");
  entryLinesByKey.clear();
  ParseResult result = readContent(document, text);
  parsedTimeline = nullptr;
  entryLinesByKey.clear();
  return result;
}

TimelineJsonParser::ParseResult TimelineJsonParser::readContent(const rapidjson::Document& document,
                                                                const std::string& text) {
  const ParseResult invalid{false, {}};
  // The schema is the first guard of the shape, but a looser schema must not
  // let a wrong type reach the typed accessors.
  if (!document.IsObject()) {
    reportMessage(YRK_SEVERITY_ERROR, "The JSON timeline is not an object", true, 1 + lineNumberOffset);
    return invalid;
  }
  std::string repeated;
  if (const rapidjson::Value* holder = checkForDuplicatesRecursively(document, repeated)) {
    reportMessage(YRK_SEVERITY_ERROR, "Duplicated '" + repeated + "' property found", true,
                  getJsonLineNumber(text, *holder));
    return invalid;
  }
  timelineLineNumbers = keyLines(text, parsedTimeline, "type");
  JSONData_t data;
  const rapidjson::Value* header = member(document, "header");
  if (header != nullptr && header->IsObject() && !readHeader(text, *header, data.header)) return invalid;
  const rapidjson::Value* configuration = member(document, "configuration");
  if (configuration == nullptr && header != nullptr) configuration = member(*header, "configuration");
  if (configuration != nullptr && configuration->IsObject()) {
    json_timeline::Configuration_s& record = data.header.configuration.emplace();
    const std::pair<const char*, std::string*> fields[] = {
        {"json_schema", &record.json_schema}, {"itl_version", &record.itl_version},
        {"qent_session_file", &record.qent_session_file}, {"qent_version", &record.qent_version},
        {"mib_version", &record.mib_version}, {"yrk_version", &record.yrk_version},
        {"evt_fct", &record.evt_fct}, {"evt_fdy", &record.evt_fdy}, {"evt_soc", &record.evt_soc}};
    for (const auto& field : fields) *field.second = orEmpty(readStringField(*configuration, field.first));
  }
  const rapidjson::Value* timeline = member(document, "timeline");
  if (timeline != nullptr && timeline->IsArray() && !readEntries(text, *timeline, data)) return invalid;
  return {true, std::move(data)};
}

bool TimelineJsonParser::readHeader(const std::string& text, const rapidjson::Value& header,
                                    json_timeline::Header_s& record) {
  const rapidjson::Value* created = member(header, "creation_date");
  if (created == nullptr || !checkDateTimeField(*created)) {
    reportMessage(YRK_SEVERITY_ERROR, "Invalid date time format for field 'creation_date'", true,
                  created == nullptr ? getJsonLineNumber(text, header) : getJsonLineNumber(text, *created));
    return false;
  }
  record.filename = orEmpty(readStringField(header, "filename"));
  record.creation_date = orEmpty(readStringField(header, "creation_date"));
  record.author = orEmpty(readStringField(header, "author"));
  const rapidjson::Value* range = member(header, "validity_range");
  if (range == nullptr || !range->IsObject()) return true;
  if (!checkDateTimeFields(text, *range, {"end_time", "start_time"})) return false;
  // Both ends are needed for a time range: a missing one is an invalid date.
  for (const char* key : {"end_time", "start_time"}) {
    if (has(*range, key)) continue;
    reportMessage(YRK_SEVERITY_ERROR, std::string("Invalid date time format for field '") + key + "'", true,
                  getJsonLineNumber(text, header, "validity_range"));
    return false;
  }
  json_timeline::ValidityRange& validity = record.validity_range.emplace();
  validity.start_time = orEmpty(readStringField(*range, "start_time"));
  validity.end_time = orEmpty(readStringField(*range, "end_time"));
  IRSetTraceStackLineNumber(getJsonLineNumber(text, *range, "start_time"));
  if (IRSetFileTimeRange(0, nullptr, nullptr, dateValue(validity.start_time), dateValue(validity.end_time)) == 0)
    return false;
  IRSetTraceStackLineNumber(0);
  return true;
}

bool TimelineJsonParser::readEntries(const std::string& text, const rapidjson::Value& timeline, JSONData_t& data) {
  data.timeline.reserve(timeline.Size());
  for (rapidjson::SizeType i = 0; i < timeline.Size(); ++i) {
    TimelineEntry_s entry;
    if (!readEntry(text, timeline[i], static_cast<int>(i), entry)) return false;
    data.timeline.push_back(std::move(entry));
  }
  return true;
}

bool TimelineJsonParser::readEntry(const std::string& text, const rapidjson::Value& element, int index,
                                   TimelineEntry_s& entry) {
  const auto refuse = [&](const std::string& message, const char* key) {
    reportMessage(YRK_SEVERITY_ERROR, message, true, entryLine(text, key, index));
    return false;
  };
  if (!element.IsObject()) {
    reportMessage(YRK_SEVERITY_ERROR, "Timeline entry " + std::to_string(index + 1) + " is not an object", true,
                  getJsonLineNumber(text, element));
    return false;
  }
  entry.id = orEmpty(readStringField(element, has(element, "id") ? "id" : "name"));
  entry.type = orEmpty(readStringField(element, "type"));
  entry.unit = orEmpty(readStringField(element, has(element, "unit") ? "unit" : "instrument"));
  entry.stack = orEmpty(readStringField(element, "stack"));
  if (const rapidjson::Value* start = member(element, "start_time")) entry.start_time = readTime(*start);
  if (const rapidjson::Value* end = member(element, "end_time")) entry.end_time = readTime(*end);
  const bool hasStart = has(element, "start_time");
  const bool hasEnd = has(element, "end_time");
  if (entry.type == "ACTION") {
    if (!hasStart) return refuse("Missing start time in action timeline entry", "type");
    if (hasEnd) return refuse("End time not allowed in action timeline entry", "end_time");
  } else if (entry.type == "OBSERVATION") {
    if (hasStart && !hasEnd) return refuse("Missing end time for observation timeline entry", "start_time");
    if (!hasStart && hasEnd) return refuse("Missing start time for observation timeline entry", "end_time");
    if (!hasStart && !hasEnd) return refuse("Missing start and end time for observation timeline entry", "type");
  }
  if (const rapidjson::Value* target = member(element, "target")) {
    if (target->IsString()) {
      entry.target.push_back(parsers_text::trim(normaliseString(nameOf(*target))));
    } else if (target->IsArray()) {
      for (const rapidjson::Value& one : target->GetArray())
        if (one.IsString()) entry.target.push_back(parsers_text::trim(nameOf(one)));
    }
  }
  entry.mode = normaliseString(orEmpty(readStringField(element, "mode")));
  if (const rapidjson::Value* parameters = member(element, "parameters")) {
    if (parameters->IsObject())
      for (auto parameter = parameters->MemberBegin(); parameter != parameters->MemberEnd(); ++parameter)
        if (parameter->value.IsString())
          entry.parameters[nameOf(parameter->name)] = normaliseString(nameOf(parameter->value));
  }
  if (!readProfile(text, element, "data_rate_profile", true, index, entry.data_rate_profile)) return false;
  if (entry.type == "ACTION" && has(element, "data_volume_profile"))
    return refuse("Data volume profiles are not allowed in action timeline entry", "type");
  if (!readProfile(text, element, "data_volume_profile", true, index, entry.data_volume_profile)) return false;
  if (!readProfile(text, element, "power_profile", false, index, entry.power_profile)) return false;
  entry.description = orEmpty(readStringField(element, "description"));
  entry.scheduling_rules = orEmpty(readStringField(element, "scheduling_rules"));
  entry.comment = orEmpty(readStringField(element, "comment"));
  return true;
}

bool TimelineJsonParser::readProfile(const std::string& text, const rapidjson::Value& element, const char* key,
                                     bool checkTimes, int index, json_timeline::Profile_s& profile) {
  const rapidjson::Value* found = member(element, key);
  if (found == nullptr || !found->IsObject()) return true;
  profile.name = orEmpty(readStringField(*found, "name"));
  profile.unit = orEmpty(readStringField(*found, "unit"));
  const rapidjson::Value* values = member(*found, "values");
  if (values == nullptr || !values->IsObject()) return true;
  for (auto point = values->MemberBegin(); point != values->MemberEnd(); ++point) {
    const std::string time = nameOf(point->name);
    if (checkTimes && !checkTimeField(point->name)) {
      reportMessage(YRK_SEVERITY_ERROR, "Invalid time format for field '" + time + "'", true,
                    entryLine(text, key, index));
      return false;
    }
    if (!point->value.IsNumber()) {
      reportMessage(YRK_SEVERITY_ERROR, "Profile value at '" + time + "' is not a number", true,
                    entryLine(text, key, index));
      return false;
    }
    profile.values.push_back(ProfileValue_s{time, point->value.GetDouble()});
  }
  return true;
}

}  // namespace yrkng
