// The records a document fills, the entry lines and the common services of
// the JSON parsers (lines, offsets, validation messages).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "YRK/YRKNG/src/Parsers/JsonParsersCommon.h"
#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"

namespace {

using yrkng::JsonParsersCommon;
using yrkng::TimelineJsonParser;
using yrkng::json_timeline::EventTime_s;
using yrkng::json_timeline::TimelineEntry_s;

rapidjson::Document parsed(const std::string& text) {
  rapidjson::Document document;
  document.Parse(text.c_str());
  EXPECT_FALSE(document.HasParseError()) << text;
  return document;
}

// The one entry of a document holding only `entry` in its timeline.
TimelineEntry_s readOne(const std::string& entry) {
  const std::string text = "{\"timeline\": [" + entry + "]}";
  TimelineJsonParser reader;
  const TimelineJsonParser::ParseResult result = reader.parseJsonContent(parsed(text), text);
  EXPECT_TRUE(result.first) << entry;
  return result.second.timeline.empty() ? TimelineEntry_s() : result.second.timeline[0];
}

TEST(JsonContent, MembersAreReadWithTheirAlternativesAndNormalisation) {
  const TimelineEntry_s entry = readOne(
      "{\"name\": \" OBS_7 \", \"type\": \"OBSERVATION\", \"instrument\": \"CAM\", \"start_time\": 7,"
      " \"end_time\": {\"name\": \"AOS\", \"counter\": 2.5, \"delta_time\": \"000.1:00:00\"},"
      " \"target\": [\" A \", 5, \"B\"], \"mode\": \"\\\\\\\\\\\\\\\\\\\\\","
      " \"parameters\": {\"N\": 3, \"S\": \" a\\\\\\\\b \"},"
      " \"power_profile\": {\"name\": \"P\", \"unit\": \"W\", \"values\": {\"25:00\": 1, \"00:00:01\": 2.5}}}");
  EXPECT_EQ(entry.id, "OBS_7");
  EXPECT_EQ(entry.unit, "CAM");
  EXPECT_EQ(std::get<std::string>(entry.start_time), "");
  const EventTime_s& end = std::get<EventTime_s>(entry.end_time);
  EXPECT_EQ(end.name, "AOS");
  EXPECT_EQ(end.counter, -1);
  EXPECT_EQ(end.delta_time, "000.1:00:00");
  EXPECT_EQ(entry.target, std::vector<std::string>({"A", "B"}));
  EXPECT_EQ(entry.mode, "\\\\");  // five backslashes, normalised twice
  EXPECT_EQ(entry.parameters, (std::map<std::string, std::string>{{"S", "a\\b"}}));
  ASSERT_EQ(entry.power_profile.values.size(), 2u);
  EXPECT_EQ(entry.power_profile.values[0].time, "25:00");
  EXPECT_EQ(entry.power_profile.values[1].value, 2.5);
  EXPECT_EQ(readOne("{\"id\": \"I\", \"name\": \"N\", \"target\": \" A \", \"start_time\": "
                    "{\"counter\": \"2\"}}")
                .target,
            std::vector<std::string>({"A"}));
  EXPECT_EQ(std::get<EventTime_s>(readOne("{\"start_time\": {\"counter\": \"2\"}}").start_time).counter, -1);
  EXPECT_EQ(std::get<EventTime_s>(readOne("{\"start_time\": {\"counter\": -3}}").start_time).counter, -3);
}

TEST(JsonContent, TheConfigurationIsTakenFromTheTopOrTheHeader) {
  for (const std::string& text :
       {std::string("{\"configuration\": {\"itl_version\": \"v3.11\", \"evt_soc\": \"S\"}}"),
        std::string("{\"header\": {\"creation_date\": \"01-Jan-2030_00:00:00\", "
                    "\"configuration\": {\"itl_version\": \"v3.11\", \"evt_soc\": \"S\"}}}")}) {
    TimelineJsonParser reader;
    const TimelineJsonParser::ParseResult result = reader.parseJsonContent(parsed(text), text);
    ASSERT_TRUE(result.first && result.second.header.configuration) << text;
    EXPECT_EQ(result.second.header.configuration->itl_version, "v3.11");
    EXPECT_EQ(result.second.header.configuration->evt_soc, "S");
    EXPECT_EQ(result.second.header.configuration->json_schema, "");
  }
}

TEST(JsonContent, EntryLinesCountTheQuotedKeyLineByLine) {
  const std::string text =
      "{\"header\": {\"validity_range\": {\n"
      "  \"end_time\": \"x\"}},\n"
      " \"timeline\": [\n"
      "  {\"type\": \"OBSERVATION\", \"start_time\": 1,\n"
      "   \"end_time\": 2},\n"
      "  {\"type\": \"ACTION\"},\n"
      "  {\"type\": \"ACTION\", \"end_time\": 3}, {\"type\": \"X\"}]}";
  EXPECT_EQ(TimelineJsonParser::findTimelineLineNumbers(text, "type"), std::vector<int32_t>({4, 6, 7, -1}));
  EXPECT_EQ(TimelineJsonParser::findTimelineLineNumbers(text, "end_time"), std::vector<int32_t>({2, -1, 5, -1}));
  EXPECT_TRUE(TimelineJsonParser::findTimelineLineNumbers("{\"timeline\": {}}", "type").empty());
}

TEST(JsonContent, RepeatedNamesAreFoundAtAnyDepth) {
  std::string name;
  EXPECT_EQ(TimelineJsonParser::checkForDuplicatesRecursively(parsed("{\"a\": [1, {\"b\": 1}], \"c\": 2}"), name),
            nullptr);
  const rapidjson::Document document =
      parsed("{\"t\": [{\"parameters\": {\"value\": \"1\", \"x\": \"2\", \"value\": \"3\"}}], \"t2\": 1}");
  const rapidjson::Value* holder = TimelineJsonParser::checkForDuplicatesRecursively(document, name);
  EXPECT_EQ(holder, &document["t"][0]["parameters"]);
  EXPECT_EQ(name, "value");
}

class LineProbe : public JsonParsersCommon {
 public:
  using JsonParsersCommon::getJsonLineNumber;
};

TEST(JsonCommon, LinesOfErrorsValuesAndNamesCarryTheOffset) {
  LineProbe probe;
  rapidjson::Document broken;
  const std::string bad = "{\n\"a\": 1,\n]";
  broken.Parse(bad.c_str());
  EXPECT_EQ(probe.getJsonLineNumber(bad, broken), 3);
  probe.setLineOffset(40);
  EXPECT_EQ(probe.getJsonLineNumber(bad, broken), 43);
  probe.setLineOffset(0);

  const std::string text = "{\"first\": \"X\",\n\"b\": 1,\n\"c\": {\"b\": 1, \"a\": \"x\"},\n\"d\": \"x\",\n\"e\": \"X\"}";
  const rapidjson::Document document = parsed(text);
  // The first occurrence of the first-sorting entry, which may lie elsewhere.
  EXPECT_EQ(probe.getJsonLineNumber(text, document["e"]), 1);
  EXPECT_EQ(probe.getJsonLineNumber(text, document["c"]), 3);
  EXPECT_EQ(probe.getJsonLineNumber(text, document, "d"), 4);
  EXPECT_EQ(probe.getJsonLineNumber(text, document, "missing"), -1);
  const std::string escaped = "{\n\"\\u0061b\": 1}";
  EXPECT_EQ(probe.getJsonLineNumber(escaped, parsed(escaped), "ab"), -1);
  probe.setLineOffset(40);
  const std::string block = "{\n\n\n\n\"v\": \"on line five\"}";
  EXPECT_EQ(probe.getJsonLineNumber(block, parsed(block)["v"]), 45);

  EXPECT_EQ(JsonParsersCommon::GetLineAndColumn("ab\ncd", 0), std::make_pair(1, 1));
  EXPECT_EQ(JsonParsersCommon::GetLineAndColumn("ab\ncd", 4), std::make_pair(2, 2));
}

// The texts by RapidJSON's own numbering of validation errors (its
// ValidateErrorCode: kValidateErrors -1, kValidateErrorNone 0, then the
// keywords from multipleOf at 1 to writeOnly at 27), each keyword reported
// with its code: a table one place off gave code 4 (minimum) the
// exclusiveMinimum text and code 15 (required) the additionalProperties one.
TEST(JsonCommon, ValidationTextsFollowRapidJsonsCodes) {
  struct Code {
    int code;
    const char* keyword;
    const char* text;
  };
  const Code codes[] = {
      {-1, "", "One or more validation errors have occurred"},
      {0, "", "No error."},
      {1, "multipleOf", "Number '%actual' is not a multiple of the 'multipleOf' value '%expected'."},
      {2, "maximum", "Number '%actual' is greater than the 'maximum' value '%expected'."},
      {3, "exclusiveMaximum", "Number '%actual' is greater than or equal to the 'exclusiveMaximum' value '%expected'."},
      {4, "minimum", "Number '%actual' is less than the 'minimum' value '%expected'."},
      {5, "exclusiveMinimum", "Number '%actual' is less than or equal to the 'exclusiveMinimum' value '%expected'."},
      {6, "maxLength", "String '%actual' is longer than the 'maxLength' value '%expected'."},
      {7, "minLength", "String '%actual' is shorter than the 'minLength' value '%expected'."},
      {8, "pattern", "String '%actual' does not match the 'pattern' regular expression."},
      {9, "maxItems", "Array of length '%actual' is longer than the 'maxItems' value '%expected'."},
      {10, "minItems", "Array of length '%actual' is shorter than the 'minItems' value '%expected'."},
      {11, "uniqueItems", "Array has duplicate items at indices '%duplicates' but 'uniqueItems' is true."},
      {12, "additionalItems", "Array has an additional item at index '%disallowed' that is not allowed by the schema."},
      {13, "maxProperties", "Object has '%actual' members which is more than 'maxProperties' value '%expected'."},
      {14, "minProperties", "Object has '%actual' members which is less than 'minProperties' value '%expected'."},
      {15, "required", "Object is missing the following members required by the schema: '%missing'."},
      {16, "additionalProperties", "Object has an additional member '%disallowed' that is not allowed by the schema."},
      {17, "patternProperties", "Object has 'patternProperties' that are not allowed by the schema."},
      {18, "dependencies", "Object has missing property or schema dependencies, refer to following errors."},
      {19, "enum", "Property has a value that is not one of its allowed enumerated values."},
      {20, "type", "Property has a type '%actual' that is not in the following list: '%expected'."},
      {21, "oneOf", "Property did not match any of the sub-schemas specified by 'oneOf', refer to following errors."},
      {22, "oneOfMatch", "Property matched more than one of the sub-schemas specified by 'oneOf', indices '%matches'."},
      {23, "allOf", "Property did not match all of the sub-schemas specified by 'allOf', refer to following errors."},
      {24, "anyOf", "Property did not match any of the sub-schemas specified by 'anyOf', refer to following errors."},
      {25, "not", "Property matched the sub-schema specified by 'not'."},
      {26, "readOnly", "Property is read-only but has been provided when validation is for writing."},
      {27, "writeOnly", "Property is write-only but has been provided when validation is for reading."},
  };
  for (const Code& c : codes) {
    EXPECT_EQ(JsonParsersCommon::validationMessage(c.code), c.text) << c.code;
    if (*c.keyword) {
      EXPECT_EQ(JsonParsersCommon::validationCode(c.keyword), c.code) << c.keyword;
    }
  }
  for (const int outside : {-2, 28, 1000}) EXPECT_EQ(JsonParsersCommon::validationMessage(outside), "Unknown error.");
}

TEST(JsonCommon, ValidationReportsBecomeReadableTexts) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"{\"type\": {\"errorCode\": 20, \"actual\": \"string\", \"expected\": [\"object\", \"array\"]}}",
       {"Property has a type 'string' that is not in the following list: 'object,array'."}},
      {"{\"x\": {\"errorCode\": 30}, \"y\": {}, \"z\": []}", {"Unknown error."}},
      {"{\"required\": [{\"errorCode\": 15, \"missing\": [\"id\"]}, {\"errorCode\": 5, \"actual\": 1.5, "
       "\"expected\": 2}]}",
       {"Object is missing the following members required by the schema: 'id'.",
        "Number '1.5' is less than or equal to the 'exclusiveMinimum' value '2'."}},
      {"{\"oneOf\": {\"errorCode\": 21, \"errors\": [{\"type\": {\"errorCode\": 20, \"actual\": \"null\", "
       "\"expected\": \"string\"}}, {\"required\": {\"errorCode\": 15, \"missing\": [\"name\", \"x\"]}}]}}",
       {"Property did not match any of the sub-schemas specified by 'oneOf', refer to following errors.",
        "Property has a type 'null' that is not in the following list: 'string'.",
        "Object is missing the following members required by the schema: 'name,x'."}},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonParsersCommon::CreateErrorMessages(parsed(c.first), 0, ""), c.second) << c.first;
  EXPECT_EQ(JsonParsersCommon::validationCode("type"), 20);
  EXPECT_EQ(JsonParsersCommon::validationCode("dependencySchema"), -1);
  EXPECT_EQ(JsonParsersCommon::GetString(parsed("[true]")[0]), "true");
  EXPECT_EQ(JsonParsersCommon::GetString(parsed("[0.1234567]")[0]), "0.123457");
  EXPECT_EQ(JsonParsersCommon::GetString(parsed("[-4]")[0]), "-4");
  EXPECT_EQ(JsonParsersCommon::GetString(parsed("[{}]")[0]), "");
}

}  // namespace
