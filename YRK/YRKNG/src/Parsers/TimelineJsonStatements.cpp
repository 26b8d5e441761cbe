#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"
#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"

namespace yrkng {

namespace {

using json_timeline::EventTime_s;
using json_timeline::Profile_s;
using json_timeline::TimelineEntry_s;

constexpr int kTimelineFileKind = 2;

// A NUL would end the text early for the label check and the statement alike.
bool isLabelText(const std::string& text) {
  return text.find('\0') == std::string::npos && YRKContainsSpecial(text.c_str()) == 0;
}

std::string fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// "KEYWORD=time value [unit] time value [unit] ": the unit in brackets, as the
// statement syntax writes units, so that it is not read as the next item.
std::string profileText(const char* keyword, const Profile_s& profile) {
  if (profile.values.empty()) return "";
  std::string text = std::string(keyword) + "=";
  for (const auto& point : profile.values)
    text += point.time + " " + fixed(point.value) + (profile.unit.empty() ? "" : " [" + profile.unit + "]") + " ";
  return text;
}

// The parameter and profile block of a start statement, or nothing.
std::string callBlock(const TimelineEntry_s& entry, bool withVolume) {
  if (!TimelineJsonParser::shouldOpenCloseParenthesis(entry)) return "";
  std::string block = "(";
  for (const auto& parameter : entry.parameters)
    block += parameter.first + "=" + TimelineJsonParser::parameterValueText(parameter.second).value_or("") + " ";
  block += profileText("DATA_RATE_PROFILE", entry.data_rate_profile);
  if (withVolume) block += profileText("DATA_VOLUME_PROFILE", entry.data_volume_profile);
  block += profileText("POWER_PROFILE", entry.power_profile);
  block.back() = ')';
  return block;
}

// The texts of an entry that a statement takes as labels, with their members.
std::vector<std::pair<std::string, std::string>> labelTexts(const TimelineEntry_s& entry) {
  std::vector<std::pair<std::string, std::string>> texts{{"id", entry.id}, {"unit", entry.unit}, {"mode", entry.mode}};
  const auto addTime = [&texts](const char* member, const json_timeline::TimeValue_t& time) {
    if (const std::string* absolute = std::get_if<std::string>(&time)) {
      texts.emplace_back(member, *absolute);
    } else {
      const EventTime_s& event = std::get<EventTime_s>(time);
      texts.emplace_back(std::string(member) + ".name", event.name);
      texts.emplace_back(std::string(member) + ".delta_time", event.delta_time);
    }
  };
  addTime("start_time", entry.start_time);
  if (entry.type == "OBSERVATION") addTime("end_time", entry.end_time);
  for (const auto& parameter : entry.parameters) texts.emplace_back("parameters", parameter.first);
  const std::pair<const char*, const Profile_s*> profiles[] = {{"data_rate_profile", &entry.data_rate_profile},
                                                                {"data_volume_profile", &entry.data_volume_profile},
                                                                {"power_profile", &entry.power_profile}};
  for (const auto& profile : profiles) {
    if (profile.second->values.empty()) continue;
    texts.emplace_back(std::string(profile.first) + ".unit", profile.second->unit);
    for (const auto& point : profile.second->values) texts.emplace_back(profile.first, point.time);
  }
  return texts;
}

// The text as the file wrote it, a NUL as "\u0000", so the message shows it whole.
std::string shown(const std::string& text) {
  std::string result;
  for (char c : text) result += c == '\0' ? std::string("\\u0000") : std::string(1, c);
  return result;
}

void refuseText(const TimelineEntry_s& entry, const std::string& member, const std::string& text) {
  JsonParsersCommon::reportMessage(YRK_SEVERITY_ERROR,
                                   "Invalid text '" + shown(text) + "' in member '" + member + "' of timeline entry '" +
                                       shown(entry.id) + "'",
                                   true, IRGetInnermostTraceEntry() != nullptr ? IRGetInnermostTraceEntry()->lineNumber : 0);
}

// The entry frees its extra fields with the input reader's tracked allocator.
char* copyText(const std::string& text) { return text.empty() ? nullptr : IR_COPY_TEXT(text.c_str()); }

}  // namespace

bool TimelineJsonParser::shouldOpenCloseParenthesis(const TimelineEntry_s& entry) {
  return !entry.parameters.empty() || !entry.data_rate_profile.values.empty() ||
         !entry.data_volume_profile.values.empty() || !entry.power_profile.values.empty();
}

std::optional<std::string> TimelineJsonParser::parameterValueText(const std::string& value) {
  // "12 [V] [ENG]" as the writer decorates values: the value, then bracketed
  // unit and qualifiers, which the statement syntax takes in one bracket.
  std::string base = value;
  std::vector<std::string> decorations;
  const size_t open = value.find('[');
  if (open != std::string::npos) {
    std::vector<std::string> found;
    bool wellFormed = true;
    size_t at = open;
    while (wellFormed && at != std::string::npos) {
      const size_t close = value.find(']', at);
      const std::string inside = close == std::string::npos ? "" : value.substr(at + 1, close - at - 1);
      wellFormed = close != std::string::npos && inside.find('[') == std::string::npos;
      if (!wellFormed) break;
      for (const std::string& word : parsers_text::splitString(inside, parsers_text::kBlanks)) found.push_back(word);
      at = value.find_first_not_of(parsers_text::kBlanks, close + 1);
      wellFormed = at == std::string::npos || value[at] == '[';
    }
    for (const std::string& word : found) wellFormed = wellFormed && isLabelText(word);
    if (wellFormed && !found.empty()) {
      base = parsers_text::trim(value.substr(0, open));
      decorations = found;
    }
  }
  std::string text;
  if (!base.empty() && isLabelText(base)) {
    text = base;
  } else {
    if (base.find_first_of(std::string("\"\r\n\0", 4)) != std::string::npos) return std::nullopt;
    text = "\"" + base + "\"";
  }
  if (decorations.empty()) return text;
  text += " [";
  for (size_t i = 0; i < decorations.size(); ++i) text += (i == 0 ? "" : " ") + decorations[i];
  return text + "]";
}

bool TimelineJsonParser::checkStatementTexts(const TimelineEntry_s& entry) {
  for (const auto& text : labelTexts(entry)) {
    if (isLabelText(text.second)) continue;
    refuseText(entry, text.first, text.second);
    return false;
  }
  for (const auto& parameter : entry.parameters) {
    if (parameterValueText(parameter.second)) continue;
    refuseText(entry, "parameters." + parameter.first, parameter.second);
    return false;
  }
  return true;
}

std::string TimelineJsonParser::toYRKDeltaTime(const std::string& deltaText) {
  const size_t point = deltaText.find('.');
  if (point == std::string::npos) return deltaText;
  const std::string day = deltaText.substr(0, point);
  const std::string rest = deltaText.substr(point + 1);
  const size_t colon = rest.find(':');
  if (colon == std::string::npos) return deltaText;
  std::string hour = rest.substr(0, colon);
  if (hour.size() == 1) hour = "0" + hour;
  return day + "_" + hour + rest.substr(colon);
}

std::string TimelineJsonParser::generateDateTimeString(const json_timeline::TimeValue_t& time) {
  if (const std::string* absolute = std::get_if<std::string>(&time)) return *absolute;
  const EventTime_s& event = std::get<EventTime_s>(time);
  if (event.counter < 1) return event.name + " " + event.delta_time;
  return event.name + " (COUNT=" + std::to_string(event.counter) + ") " + toYRKDeltaTime(event.delta_time);
}

std::string TimelineJsonParser::generateActionString(const TimelineEntry_s& entry) {
  return generateDateTimeString(entry.start_time) + " " + entry.unit + " " + (entry.mode.empty() ? "*" : entry.mode) +
         " " + entry.id + " " + callBlock(entry, false);
}

std::vector<std::string> TimelineJsonParser::generateObservationStrings(const TimelineEntry_s& entry) {
  return {generateDateTimeString(entry.start_time) + " " + entry.unit + " OBS_START " + entry.id + " " +
              callBlock(entry, true),
          generateDateTimeString(entry.end_time) + " " + entry.unit + " OBS_END " + entry.id};
}

TimelineJsonParser::entry_extra_fields_s TimelineJsonParser::generateExtraFields(const TimelineEntry_s& entry) {
  return {entry.comment, entry.stack, entry.target};
}

bool TimelineJsonParser::processTimelineEntry(const TimelineEntry_s& entry, IRTimelineType_t timelineType) {
  std::vector<std::string> statements;
  if (entry.type == "ACTION") {
    statements.push_back(generateActionString(entry));
  } else if (entry.type == "OBSERVATION") {
    statements = generateObservationStrings(entry);
  } else {
    reportMessage(YRK_SEVERITY_ERROR, "Unknown timelineEntry type '" + entry.type + "'", false, 0);
    return false;
  }
  // A text holding a blank, a bracket, "=" or a quote would add or change
  // items of the statement.
  if (!checkStatementTexts(entry)) return false;
  const entry_extra_fields_s extraFields = generateExtraFields(entry);
  for (const std::string& statement : statements)
    if (!parse_and_insert_timeline_entry(statement, extraFields, timelineType)) return false;
  return true;
}

bool TimelineJsonParser::parse_and_insert_timeline_entry(const std::string& statement,
                                                         const entry_extra_fields_s& extraFields,
                                                         IRTimelineType_t timelineType) {
  const int before = IRNrOfTimelineEntries;
  // The statement is one line of a timeline file; its messages name the line
  // the reader set for the entry.
  const IRTraceEntry_t* trace = IRGetInnermostTraceEntry();
  const int lineNumbers[1] = {trace != nullptr ? trace->lineNumber : 0};
  const int offsets[1] = {0};
  IRComponentList_t components{0, nullptr};
  IRSyntaxData_t syntax{};
  IRSyntaxAnalyserProcessLine(statement.c_str(), &components, &syntax, 1, lineNumbers, offsets, kTimelineFileKind, 0,
                              timelineType);
  if (IRGetErrorSeverity() > YRK_SEVERITY_WARNING) return false;
  if (extraFields.stack.empty() && extraFields.comment.empty() && extraFields.targets.empty()) return true;
  // Only the entries this statement added: none when its experiment is
  // excluded, several when it repeats.
  for (int i = before; i < IRNrOfTimelineEntries; ++i) {
    IRTimelineEntry_t* entry = IRTimelineEntry[i];
    if (entry == nullptr) continue;
    auto* record = static_cast<IRExtraFields_t*>(IR_ALLOCATE(sizeof(IRExtraFields_t)));
    if (record == nullptr) return false;
    IRInitialiseExtraFields(record);
    entry->extraFields = record;
    record->stack = copyText(extraFields.stack);
    record->comment = copyText(extraFields.comment);
    for (const std::string& target : extraFields.targets) {
      char* copy = IR_COPY_TEXT(target.c_str());
      if (copy == nullptr) return false;
      if (!IRAppend(record->targets, record->nrOfTargets, copy)) {
        IRFreeMemory(copy);
        return false;
      }
    }
  }
  return true;
}

}  // namespace yrkng
