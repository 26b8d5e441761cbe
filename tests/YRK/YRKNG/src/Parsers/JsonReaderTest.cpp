// JSON timelines read through the input reader: the entries they stand for,
// the extra fields, and the messages of each layer with their lines.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "JsonFixture.h"
#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"

namespace {

typedef std::vector<std::string> Lines;

Lines describeAll() { return describeAllEntries(); }

const std::string kTake =
    "{\"id\": \"TAKE\", \"type\": \"ACTION\", \"unit\": \"CAMX\", \"start_time\": \"01-Jan-2030_00:10:00\",\n"
    "     \"parameters\": {\"EXPOSURE\": \"2.5\"},\n"
    "     \"data_rate_profile\": {\"name\": \"RATE\", \"unit\": \"Kbits/sec\", \"values\": {\"00:00:10\": 8}},\n"
    "     \"power_profile\": {\"unit\": \"W\", \"values\": {\"00:00:00\": 10, \"00:01:00\": 20.5}}}";
const std::string kPoint =
    "{\"name\": \"POINT\", \"type\": \"ACTION\", \"instrument\": \"CAMX\", \"start_time\": \"01-Jan-2030_01:00:00\"}";
const std::string kScan =
    "{\"id\": \"SCAN\", \"type\": \"OBSERVATION\", \"unit\": \"CAMX\", \"start_time\": \"01-Jan-2030_02:00:00\",\n"
    "     \"end_time\": \"01-Jan-2030_03:00:00\",\n"
    "     \"data_volume_profile\": {\"unit\": \"Kbits\", \"values\": {\"00:00:00\": 100, \"00:30:00\": 50}}}";

TEST_F(JsonFixture, AJsonTimelineGivesTheEntriesOfTheTimelineTextItStandsFor) {
  ASSERT_LE(readText(header() +
                     "01-Jan-2030_00:10:00 CAMX * TAKE (EXPOSURE=2.5 DATA_RATE_PROFILE=00:00:10 8 [Kbits/sec] "
                     "POWER_PROFILE=00:00:00 10 [W] 00:01:00 20.5 [W])\n"
                     "01-Jan-2030_01:00:00 CAMX * POINT\n"
                     "01-Jan-2030_02:00:00 CAMX OBS_START SCAN (DATA_VOLUME_PROFILE=00:00:00 100 [Kbits] "
                     "00:30:00 50 [Kbits])\n"
                     "01-Jan-2030_03:00:00 CAMX OBS_END SCAN\n"),
            YRK_SEVERITY_INFO)
      << allLines();
  const Lines fromText = describeAll();
  ASSERT_EQ(fromText.size(), 4u) << allLines();
  EXPECT_EQ(fromText[0], "600 CAMX * TAKE(EXPOSURE=2.5 ENG) P=0:10,60:20.5 D=10:8192");

  ASSERT_LE(readJson(jsonDocument({kTake, kPoint, kScan})), YRK_SEVERITY_INFO) << allLines();
  EXPECT_EQ(describeAll(), fromText) << allLines();
  EXPECT_EQ(IRGetTimelineStartTime(), 0.0);
  EXPECT_EQ(IRGetTimelineEndTime(), 86400.0);
}

TEST_F(JsonFixture, StackCommentAndTargetsGoToEveryEntryTheStatementAdded) {
  const std::string extras =
      ", \"stack\": \"S1\", \"comment\": \"first light\", \"target\": [\" MARS \", 5, \"PHOBOS\"]}";
  ASSERT_LE(readJson(jsonDocument({kPoint.substr(0, kPoint.size() - 1) + extras,
                                   kScan.substr(0, kScan.size() - 1) + ", \"target\": \"DEIMOS\"}"})),
            YRK_SEVERITY_INFO)
      << allLines();
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 3);
  const IRExtraFields_t* point = IRGetTimelineEntry(0)->extraFields;
  ASSERT_NE(point, nullptr);
  EXPECT_STREQ(point->stack, "S1");
  EXPECT_STREQ(point->comment, "first light");
  ASSERT_EQ(point->nrOfTargets, 2);
  EXPECT_STREQ(point->targets[0], "MARS");
  EXPECT_STREQ(point->targets[1], "PHOBOS");
  for (int i : {1, 2}) {
    const IRExtraFields_t* scan = IRGetTimelineEntry(i)->extraFields;
    ASSERT_NE(scan, nullptr) << i;
    EXPECT_EQ(scan->stack, nullptr);
    ASSERT_EQ(scan->nrOfTargets, 1);
    EXPECT_STREQ(scan->targets[0], "DEIMOS");
  }
  // A statement that adds no entry leaves the newest one as it was.
  EXPECT_TRUE(yrkng::TimelineJsonParser::parse_and_insert_timeline_entry("", {"late", "S9", {}}, 1));
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 3);
  EXPECT_EQ(IRGetTimelineEntry(2)->extraFields->comment, nullptr);
}

struct RefusedCase {
  std::string what;
  std::string document;
  Lines messages;  // "<Severity>: <text> @<line>", or without "@" when sent without a trace
};

TEST_F(JsonFixture, EachLayerRefusesTheDocumentAtItsLine) {
  const std::string action = "{\"id\": \"POINT\", \"type\": \"ACTION\", \"unit\": \"CAMX\"";
  const std::vector<RefusedCase> cases = {
      {"syntax", "{\n\"timeline\": [\n{\"type\": \"ACTION\"}\n}\n",
       {"Error: JSON Timeline parse error: Missing a comma or ']' after an array element. @4"}},
      {"schema", "{\n\"timeline\": [\n{\"type\": \"ACTION\", \"start_time\": \"01-Jan-2030_00:10:00\",\n"
                 "\"parameters\": {\"A\": 3}}\n]\n}\n",
       {"Error: JSON Timeline schema validation error in field '#/timeline/0/parameters/A'",
        "Info: Property has a type 'integer' that is not in the following list: 'string'. @4"}},
      {"repeated name", "{\"timeline\": [\n" + action + ", \"start_time\": \"x\",\n\"parameters\": {\"A\": \"1\", \"A\": \"2\"}}]}",
       {"Error: Duplicated 'A' property found @3"}},
      {"creation date", "{\"header\": {\"creation_date\": \"yesterday\"}}",
       {"Error: Invalid date time format for field 'creation_date' @1"}},
      {"action end time", jsonDocument({action + ",\n \"start_time\": \"01-Jan-2030_00:10:00\",\n \"end_time\": \"x\"}"}),
       // The header's "end_time" is the first line holding the key.
       {"Error: End time not allowed in action timeline entry @4"}},
      {"observation end time", jsonDocument({"{\"id\": \"S\", \"type\": \"OBSERVATION\",\n \"start_time\": \"x\"}"}),
       // Counted the same way, the header's "start_time" comes first.
       {"Error: Missing end time for observation timeline entry @4"}},
      {"data-rate point time", jsonDocument({action + ", \"start_time\": \"x\",\n \"data_rate_profile\": {\"values\": {\"1:5:00\": 2}},\n \"data_volume_profile\": {}}"}),
       {"Error: Invalid time format for field '1:5:00' @8"}},
      {"action volume", jsonDocument({action + ", \"start_time\": \"x\",\n \"data_volume_profile\": {}}"}),
       {"Error: Data volume profiles are not allowed in action timeline entry @7"}},
      {"unknown type", jsonDocument({kPoint, "{\"type\": \"action\", \"start_time\": \"x\"}", kPoint}),
       {"Error: Unknown timelineEntry type 'action'"}},
      // Texts that are not UTF-8, and NULs the statements would stop at.
      {"Latin-1 comment", "{\"timeline\": [\n" + action + ",\n \"comment\": \"caf\xE9\"}]}",
       {"Error: JSON Timeline parse error: Invalid encoding in string. @3"}},
      {"NUL in the id", "{\"timeline\": [\n{\"type\": \"ACTION\", \"unit\": \"CAMX\",\n \"id\": \"POINT\\u0000 (X=1)\"}]}",
       {"Error: JSON Timeline parse error: A string holds the NUL character \\u0000. @3"}},
      {"NUL in a value", "{\"timeline\": [\n" + action + ",\n\n \"parameters\": {\"A\": \"1\\u0000)\"}}]}",
       {"Error: JSON Timeline parse error: A string holds the NUL character \\u0000. @4"}},
  };
  useSchema("{\"properties\": {\"timeline\": {\"items\": {\"properties\": {\"parameters\": "
            "{\"additionalProperties\": {\"type\": \"string\"}}}}}}}");
  for (const RefusedCase& c : cases) {
    EXPECT_GT(readJson(c.document), YRK_SEVERITY_WARNING) << c.what;
    EXPECT_EQ(messages("Error").size(), 1u) << c.what << "\n" << allLines();
    Lines found;
    for (const std::string& message : messages())
      if (message.rfind("Debug", 0) != 0) found.push_back(message);
    EXPECT_EQ(found, c.messages) << c.what;
    // Only the entry before the unknown type was converted.
    EXPECT_EQ(IRGetNrOfTimelineEntries(), c.what == "unknown type" ? 1 : 0) << c.what;
  }
}

// Entries of two lines each from line 7 on: entry k (from 0) starts at line
// 7 + 2k. Messages on the 41st entry of sixty name its lines.
TEST_F(JsonFixture, MessagesDeepInALongTimelineNameTheirEntrysLine) {
  const std::string head = "{\"id\": \"POINT\", \"type\": \"ACTION\", \"unit\": \"CAMX\",\n";
  const std::string good = head + " \"start_time\": \"01-Jan-2030_01:00:00\"}";
  const struct {
    const char* what;
    std::string entry;
    const char* error;
  } cases[] = {
      // At its "type", the 41st line holding one.
      {"no start time", head + " \"comment\": \"late\"}", "Missing start time in action timeline entry @87"},
      // At the first line of the document holding "data_rate_profile", the entry's second.
      {"point time",
       head + " \"start_time\": \"01-Jan-2030_01:00:00\", \"data_rate_profile\": {\"values\": {\"1:5:00\": 2}}}",
       "Invalid time format for field '1:5:00' @88"},
  };
  useSchema("{}");
  for (const auto& c : cases) {
    std::vector<std::string> entries(60, good);
    entries[40] = c.entry;
    EXPECT_GT(readJson(jsonDocument(entries)), YRK_SEVERITY_WARNING) << c.what;
    EXPECT_EQ(messages("Error"), Lines({c.error})) << c.what << "\n" << allLines();
  }
}

}  // namespace

namespace {

// Texts that would add or change items of a statement are refused, naming the
// entry and the member, before anything of the entry is fed.
TEST_F(JsonFixture, TextsThatWouldChangeTheStatementAreRefused) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // An escaped backslash before "u0000" is no NUL: the text reaches the
      // statement check, which refuses its backslash.
      {"\"id\": \"TAKE\\\\u0000\"", "Invalid text 'TAKE\\u0000' in member 'id' of timeline entry 'TAKE\\u0000'"},
      {"\"id\": \"TAKE (EXPOSURE=9)\"", "Invalid text 'TAKE (EXPOSURE=9)' in member 'id' of timeline entry 'TAKE (EXPOSURE=9)'"},
      {"\"id\": \"TAKE\", \"mode\": \"A B\"", "Invalid text 'A B' in member 'mode' of timeline entry 'TAKE'"},
      {"\"id\": \"TAKE\", \"parameters\": {\"EXPOSURE\": \"2\\\" GAIN=\\\"3\"}",
       "Invalid text '2\" GAIN=\"3' in member 'parameters.EXPOSURE' of timeline entry 'TAKE'"},
      {"\"id\": \"TAKE\", \"power_profile\": {\"unit\": \"W] [mW\", \"values\": {\"00:00:00\": 1}}",
       "Invalid text 'W] [mW' in member 'power_profile.unit' of timeline entry 'TAKE'"},
  };
  for (const auto& c : cases) {
    readJson(jsonDocument({kPoint, "{" + c.first +
                                       ", \"type\": \"ACTION\", \"unit\": \"CAMX\",\n"
                                       "     \"start_time\": \"01-Jan-2030_00:10:00\"}"}));
    EXPECT_EQ(messages("Error"), Lines({c.second + " @8"})) << c.first << "\n" << allLines();
    EXPECT_EQ(IRGetNrOfTimelineEntries(), 1) << c.first;
  }
}

// What the schema leaves open is checked by the reader: a permissive schema
// lets each reach it.
TEST_F(JsonFixture, ShapesTheSchemaLeavesOpenAreReportedNotTrusted) {
  useSchema("{}");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[1, 2]", "The JSON timeline is not an object @1"},
      {"{\"timeline\": [\n5]}", "Timeline entry 1 is not an object @2"},
      {"{\"timeline\": [\n{\"type\": \"ACTION\", \"start_time\": \"x\",\n"
       "\"power_profile\": {\"values\": {\"00:00:00\": \"high\"}}}]}",
       "Profile value at '00:00:00' is not a number @3"},
      {"{\"header\": {\"creation_date\": \"01-Jan-2030_00:00:00\",\n"
       "\"validity_range\": {\"start_time\": \"01-Jan-2030_00:00:00\"}}}",
       "Invalid date time format for field 'end_time' @2"},
  };
  for (const auto& c : cases) {
    EXPECT_GT(readJson(c.first), YRK_SEVERITY_WARNING) << c.first;
    EXPECT_EQ(messages("Error"), Lines({c.second})) << c.first << "\n" << allLines();
  }
}

TEST_F(JsonFixture, DeepNestingIsAParseErrorNotACrash) {
  const std::string deep = "{\"timeline\": [{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}]}";
  EXPECT_GT(readJson(deep), YRK_SEVERITY_WARNING);
  EXPECT_EQ(messages("Error"), Lines({"JSON Timeline parse error: Values nested deeper than 256 levels. @1"}));
}

TEST_F(JsonFixture, WithoutAReadableSchemaNoTimelineIsRead) {
  useSchema("{\n\"type\": \"object\",\n\"properties\": {]\n}");
  EXPECT_GT(readJson(jsonDocument({kPoint})), YRK_SEVERITY_WARNING);
  EXPECT_EQ(messages("Error"), Lines({"JSON Timeline Schema parse error: Missing a name for object member. @3"}));
  std::remove((dir.path() / "zsoc-itl-schema.json").string().c_str());
  EXPECT_GT(readJson(jsonDocument({kPoint})), YRK_SEVERITY_WARNING);
  EXPECT_EQ(messages("Error"), Lines({"Can not open JSON schema file " + dir.path().string() + "/zsoc-itl-schema.json"}));
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);
}

// Stands in for the definition reader: the file's text is a block that starts
// on line 121 of its definition file.
class BlockReader : public yrkng::JsonTimelineParser {
 public:
  bool parseJSONTimelineFromFile(const std::string& path) override {
    yrkng::TimelineJsonParser reader;
    reader.setLineNumberOffset(120);
    return reader.parseJSONTimelineFromObsDef(qent_test::readText(path));
  }
};

TEST_F(JsonFixture, ABlockReportsLinesInItsFilesNumbering) {
  useReader([] { return std::make_unique<BlockReader>(); });
  useSchema("{}");
  readJson("{\n\"timeline\": [\n{\"type\": \"ACTION\"}\n}\n");
  EXPECT_EQ(messages("Error"), Lines({"JSON Timeline parse error: Missing a comma or ']' after an array element. @124"}));
  readJson("{\n\"timeline\": [\n" + kPoint + ",\n{\"type\": \"ACTION\", \"id\": \"TAKE\"}\n]}\n");
  EXPECT_EQ(messages("Error"), Lines({"Missing start time in action timeline entry @124"})) << allLines();
  // The second entry names an action the camera does not have: the input
  // reader's own message is placed on the entry's line of the block.
  readJson(jsonDocument({kPoint, "{\"type\": \"ACTION\", \"id\": \"NONE\", \"unit\": \"CAMX\", "
                                 "\"start_time\": \"01-Jan-2030_00:10:00\"}"}));
  ASSERT_FALSE(messages("Error").empty()) << allLines();
  EXPECT_EQ(messages("Error")[0].substr(messages("Error")[0].rfind(" @")), " @128") << allLines();
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 1);
}

}  // namespace
