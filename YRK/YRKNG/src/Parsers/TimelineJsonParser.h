#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/fwd.h>

#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRKNG/src/Parsers/JsonParsersCommon.h"
#include "YRK/YRKNG/src/Parsers/JsonTimelineData.h"
#include "YRK/YRKNG/src/Parsers/ParserInterfaces.h"

namespace yrkng {

// Reads JSON instrument timelines into the input reader: JSON syntax, the
// schema file "zsoc-itl-schema.json" of the configuration directory, the
// reader's own rules, then every entry turned into timeline statements fed to
// the input reader's line analyser. Everything found goes to the input
// reader's message buffer; the outcome is its highest severity.
class TimelineJsonParser : public JsonTimelineParser, private JsonParsersCommon {
 public:
  TimelineJsonParser() = default;
  ~TimelineJsonParser() override = default;

  // A timeline file (timeline kind 1); true when the input reader's highest
  // severity is at most Warning afterwards.
  bool parseJSONTimelineFromFile(const std::string& path) override;
  // A block embedded in an observation definition file (timeline kind 0).
  bool parseJSONTimelineFromObsDef(const std::string& text);
  // Lines of the block are reported offset by this much.
  void setLineNumberOffset(int offset);

  typedef std::pair<bool, json_timeline::JSONData_t> ParseResult;
  typedef std::pair<bool, rapidjson::Document> ValidationResult;

  ParseResult parseJsonFile(const std::string& path);
  ParseResult parseJsonString(const std::string& text);
  ValidationResult validateJsonFromFile(const std::string& path, const std::string& text) const;
  ValidationResult validateJsonFromObsDef(const std::string& text) const;
  // The reader's own rules and the records.
  ParseResult parseJsonContent(const rapidjson::Document& document, const std::string& text);

  // Repeated member names: the object holding one (null when none), its name in `name`.
  static const rapidjson::Value* checkForDuplicatesRecursively(const rapidjson::Value& value, std::string& name);
  static const rapidjson::Value* findDuplicatePropertiesInObject(const rapidjson::Value& value, std::string& name);
  // Per timeline entry, the line of its quoted `key` (-1 when none).
  static std::vector<int32_t> findTimelineLineNumbers(const std::string& text, const std::string& key);
  static bool checkDateTimeField(const rapidjson::Value& value);
  bool checkDateTimeFields(const std::string& text, const rapidjson::Value& value,
                           const std::vector<std::string>& keys) const;
  // A profile point time: [-][ddd.]h[h]:mm:ss[.f[f[f]]].
  static bool checkTimeField(const rapidjson::Value& value);
  static std::optional<std::string> readStringField(const rapidjson::Value& value, const std::string& key);
  static std::optional<int32_t> readIntField(const rapidjson::Value& value, const std::string& key);
  static std::string normaliseString(const std::string& text);
  static std::string unescapeBackslashes(const std::string& text);
  bool checkValidKeys(const std::string& text, const rapidjson::Value& value, const std::set<std::string>& keys) const;
  bool checkTimeFields(const std::string& text, const rapidjson::Value& value,
                       const std::vector<std::string>& keys) const;
  int getTimelineLineNumber(const std::vector<int32_t>& lines, int index) const;
  // The absolute time of occurrence `count` of an input event plus `delta`
  // seconds; std::runtime_error "Unable to retrieve execution date time" when
  // the event handler knows no such occurrence.
  static double getExecutionDateTime(const std::string& eventName, int count, double delta);

  // Conversion of one entry into timeline statements.
  struct entry_extra_fields_s {
    std::string comment;
    std::string stack;
    std::vector<std::string> targets;
  };
  static bool processTimelineEntry(const json_timeline::TimelineEntry_s& entry, IRTimelineType_t timelineType);
  static std::string generateActionString(const json_timeline::TimelineEntry_s& entry);
  static std::vector<std::string> generateObservationStrings(const json_timeline::TimelineEntry_s& entry);
  static std::string generateDateTimeString(const json_timeline::TimeValue_t& time);
  static std::string toYRKDeltaTime(const std::string& deltaText);
  static entry_extra_fields_s generateExtraFields(const json_timeline::TimelineEntry_s& entry);
  static bool parse_and_insert_timeline_entry(const std::string& statement, const entry_extra_fields_s& extraFields,
                                              IRTimelineType_t timelineType);
  static bool shouldOpenCloseParenthesis(const json_timeline::TimelineEntry_s& entry);
  // Texts that go into a statement as labels may hold only label characters;
  // false after an Error naming the entry and the member.
  static bool checkStatementTexts(const json_timeline::TimelineEntry_s& entry);
  // A parameter value as statement text: the value (as a label, else quoted)
  // and its bracketed decorations joined into one bracket; empty when refused.
  static std::optional<std::string> parameterValueText(const std::string& value);

  const std::vector<int32_t>& lineNumbers() const { return timelineLineNumbers; }

 private:
  bool readEntries(const std::string& text, const rapidjson::Value& timeline, json_timeline::JSONData_t& data);
  bool readEntry(const std::string& text, const rapidjson::Value& element, int index,
                 json_timeline::TimelineEntry_s& entry);
  bool readHeader(const std::string& text, const rapidjson::Value& header, json_timeline::Header_s& record);
  bool readProfile(const std::string& text, const rapidjson::Value& element, const char* key, bool checkTimes,
                   int line, json_timeline::Profile_s& profile);
  ValidationResult validate(const std::string& text) const;
  // The first present key failing `check` is reported as `message` + key + "'".
  bool checkFields(const std::string& text, const rapidjson::Value& value, const std::vector<std::string>& keys,
                   bool (*check)(const rapidjson::Value&), const char* message) const;
  void convertEntries(const json_timeline::JSONData_t& data, IRTimelineType_t timelineType);
  // The line of entry `index`'s quoted key in the document being read.
  int entryLine(const std::string& text, const std::string& key, int index);
  // The reader's rules and records, once the document's timeline is known.
  ParseResult readContent(const rapidjson::Document& document, const std::string& text);

  std::vector<int32_t> timelineLineNumbers;
  // While parseJsonContent runs: the document's timeline and the entry lines
  // of each key a message needed.
  const rapidjson::Value* parsedTimeline = nullptr;
  std::map<std::string, std::vector<int32_t>> entryLinesByKey;
  int32_t lineNumberOffset = 0;
};

}  // namespace yrkng
