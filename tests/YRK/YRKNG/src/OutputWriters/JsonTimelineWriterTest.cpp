#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <rapidjson/document.h>

#include "WriterFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/OutputWriters/JsonTimelineWriter.h"
#include "YRK/YRKNG/src/OutputWriters/JsonTimelineWriterProxy.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TextFiles.h"

namespace {

typedef std::vector<std::string> Lines;

// Entries with what their calls define, observation profiles and extra fields.
Lines describeAll() {
  Lines lines = describeAllEntries();
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
    const IRTimelineEntry_s* entry = IRGetTimelineEntry(i);
    if (const IRObservationDef_t* observation = entry->observationDef)
      lines[i] += " D=" + describePoints(observation->nrOfDataRateValues, observation->dataRateProfile);
    if (const IRExtraFields_t* extra = entry->extraFields) {
      lines[i] += std::string(" stack=") + (extra->stack != nullptr ? extra->stack : "-") +
                  " comment=" + (extra->comment != nullptr ? extra->comment : "-") + " targets=";
      for (int t = 0; t < extra->nrOfTargets; ++t) lines[i] += std::string(t > 0 ? "," : "") + extra->targets[t];
    }
  }
  return lines;
}

class JsonTimelineWriterTest : public WriterFixture {
 protected:
  void SetUp() override {
    WriterFixture::SetUp();
    std::snprintf(CRXMLPowerUnit, sizeof CRXMLPowerUnit, "%s", "W");
    std::snprintf(CRXMLDataRateUnit, sizeof CRXMLDataRateUnit, "%s", "Kbits/sec");
    std::snprintf(CRXMLDataVolumeUnit, sizeof CRXMLDataVolumeUnit, "%s", "Kbits");
    CRXMLPowerFactor = 1.0;
    CRXMLDataRateFactor = 1.0 / 1024.0;
    // As the configuration computes it: one Mbyte in the profile unit; the
    // writer converts the reader's bytes with it.
    CRXMLDataVolumeFactor = 8192.0;
    yrkng::JsonTimelineWriterProxy::Instance()->setJSONUseEDFData(true);
  }
  void TearDown() override {
    yrkng::JsonTimelineWriterProxy::Instance()->setJSONUseEDFData(false);
    WriterFixture::TearDown();
  }
  // The proxy's file "ITL_out.json" of the timeline read last; its text.
  std::string written() {
    IRResetErrorBuffer();
    EXPECT_TRUE(yrkng::JsonTimelineWriterProxy::Instance()->writeJSONFile(dir / "ITL_out.json"));
    EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_INFO);
    EXPECT_EQ(qent_test::outsideReaderComplaint(dir / "ITL_out.json", "json"), "");
    return qent_test::readText(dir / "ITL_out.json");
  }
};

TEST_F(JsonTimelineWriterTest, ATimelineWrittenAsJsonReadsBackAsTheTimelineItCameFrom) {
  ASSERT_LE(readText(header() +
                     "01-Jan-2030_00:10:00 CAMX * TAKE (EXPOSURE=2.5)\n"
                     "01-Jan-2030_00:20:00 CAMX * RECORD (CAPTION=\"a<b & 'c' -- d>\" EXPOSURE=3)\n"
                     "01-Jan-2030_01:00:00 CAMX * IMAGING (POWER_PROFILE=00:00:00 10 [W] 00:01:30 20.5 [W] "
                     "DATA_RATE_PROFILE=00:00:10 8 [Kbits/sec])\n"
                     "AOS(COUNT=2) 00:02:00 CAMX * SURVEY\n"
                     "01-Jan-2030_02:00:00 CAMX OBS_START SCAN (DATA_VOLUME_PROFILE=00:00:00 100 [Kbits] "
                     "00:30:00 50 [Kbits] DATA_RATE_PROFILE=00:00:00 16 [Kbits/sec])\n"
                     "01-Jan-2030_03:00:00 CAMX OBS_END SCAN\n"),
            YRK_SEVERITY_INFO)
      << allLines();
  const Lines fromText = describeAll();
  ASSERT_EQ(fromText.size(), 6u);
  const std::string document = written();
  // The reader holds the observation's volumes in bytes (12800 and 6400); the
  // document gives them in the configured unit again.
  rapidjson::Document json;
  json.Parse(document.c_str());
  ASSERT_FALSE(json.HasParseError());
  bool volumeWritten = false;
  for (const rapidjson::Value& entry : json["timeline"].GetArray()) {
    if (!entry.HasMember("data_volume_profile")) continue;
    const rapidjson::Value& volume = entry["data_volume_profile"];
    EXPECT_STREQ(volume["unit"].GetString(), "Kbits");
    ASSERT_EQ(volume["values"].MemberCount(), 2u);
    EXPECT_DOUBLE_EQ(volume["values"].MemberBegin()->value.GetDouble(), 100.0);
    EXPECT_DOUBLE_EQ((volume["values"].MemberBegin() + 1)->value.GetDouble(), 50.0);
    volumeWritten = true;
  }
  EXPECT_TRUE(volumeWritten) << document;
  ASSERT_LE(readJson(document), YRK_SEVERITY_INFO) << allLines() << document;
  EXPECT_EQ(describeAll(), fromText) << document;
  EXPECT_EQ(fromText[3], "3600 CAMX * IMAGING P=0:10,90:20.5 D=10:8192");
  EXPECT_EQ(fromText[5], "10800 CAMX OBS_END SCAN V= D=");
}

TEST_F(JsonTimelineWriterTest, ExtraFieldsAndEventTimesSurviveAJsonRoundTrip) {
  const std::string point =
      "{\"id\": \"POINT\", \"type\": \"ACTION\", \"unit\": \"CAMX\", \"start_time\": \"01-Jan-2030_01:00:00\","
      " \"stack\": \"S1\", \"comment\": \"first <light> & \\\"more\\\"\", \"target\": [\"MARS\", \"PHOBOS\"]}";
  const std::string survey =
      "{\"id\": \"SURVEY\", \"type\": \"ACTION\", \"unit\": \"CAMX\", \"target\": \"DEIMOS\","
      " \"start_time\": {\"name\": \"AOS\", \"counter\": 2, \"delta_time\": \"00:02:00\"}}";
  ASSERT_LE(readJson(jsonDocument({point, survey})), YRK_SEVERITY_INFO) << allLines();
  const Lines first = describeAll();
  ASSERT_EQ(first.size(), 2u);
  const std::string document = written();
  EXPECT_NE(document.find("\"target\": [\n"), std::string::npos) << document;
  EXPECT_NE(document.find("\"target\": \"DEIMOS\""), std::string::npos) << document;
  ASSERT_LE(readJson(document), YRK_SEVERITY_INFO) << allLines() << document;
  EXPECT_EQ(describeAll(), first) << document;
}

TEST_F(JsonTimelineWriterTest, TheDocumentCarriesTheConfigurationAndOneMemberPerProfileTime) {
  ASSERT_LE(readText(header() + "01-Jan-2030_00:10:00 CAMX * POINT\n"), YRK_SEVERITY_INFO) << allLines();
  const std::string document = written();
  EXPECT_NE(document.find("        \"configuration\": {\n"
                          "            \"itl_version\": \"v3.11\",\n"
                          "            \"mib_version\": \"CAM_MDB_7 Camera database\",\n"
                          "            \"yrk_version\": \"9.3.29_487dc46\"\n"
                          "        }\n"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("            \"parameters\": {}\n"), std::string::npos) << document;
  EXPECT_EQ(document.back(), '}');

  // Two points at one time: the later one stands, once.
  yrkng::json_timeline::JSONData_t data;
  yrkng::json_timeline::TimelineEntry_s entry;
  entry.id = "IMAGING";
  entry.power_profile.values = {{"00:00:00.000", 1}, {"00:01:00.000", 2}, {"00:01:00.000", 3}};
  data.timeline.push_back(entry);
  rapidjson::Document json;
  yrkng::JsonTimelineWriter::serializeToJSON(data, json);
  const rapidjson::Value& values = json["timeline"][0]["power_profile"]["values"];
  ASSERT_EQ(values.MemberCount(), 2u);
  EXPECT_EQ(values["00:01:00.000"].GetDouble(), 3.0);
}

TEST_F(JsonTimelineWriterTest, AFailedWriteReportsAnErrorAndKeepsTheFileThatWasThere) {
  ASSERT_LE(readText(header() + "01-Jan-2030_00:10:00 CAMX * POINT\n"), YRK_SEVERITY_INFO) << allLines();
  yrkng::JsonTimelineWriterProxy* proxy = yrkng::JsonTimelineWriterProxy::Instance();
  IRResetErrorBuffer();
  EXPECT_FALSE(proxy->writeJSONFile(dir / "missing/ITL_out.json"));
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_ERROR);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

  write("ITL_out.json", "previous");
  const auto before = qent_test::folderNames(dir.path().string());
#if defined(_WIN32)
  // Windows has neither a file-size limit nor a full device; there the file
  // held open without its deletion shared refuses to be replaced, and the
  // message gives the system's reason.
  {
    std::ifstream held(dir / "ITL_out.json");
    IRResetErrorBuffer();
    EXPECT_FALSE(proxy->writeJSONFile(dir / "ITL_out.json"));
    EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_ERROR);
    IRPublishErrorBuffer(YRK_SEVERITY_INFO, 0);
    EXPECT_TRUE(logged("Cannot write the file \"" + (dir / "ITL_out.json") + "\": ")) << allLines();
  }
  EXPECT_EQ(qent_test::readText(dir / "ITL_out.json"), "previous");
  EXPECT_EQ(qent_test::folderNames(dir.path().string()), before);
#else
  // A file-size limit: the writes of the new file fail, with the system's reason.
  const auto child = qent_test::runInChild(
      [&](std::string& text) {
        IRResetErrorBuffer();
        const bool written = proxy->writeJSONFile(dir / "ITL_out.json");
        IRPublishErrorBuffer(YRK_SEVERITY_INFO, 0);
        text = allLines();
        return !written && IRGetErrorSeverity() == YRK_SEVERITY_ERROR ? 1 : 0;
      },
      {64, false});
  EXPECT_EQ(child.status, 1);
  EXPECT_NE(child.text.find("Cannot write the file \"" + (dir / "ITL_out.json") + "\": File too large"),
            std::string::npos)
      << child.text;
  EXPECT_EQ(qent_test::readText(dir / "ITL_out.json"), "previous");
  EXPECT_EQ(qent_test::folderNames(dir.path().string()), before);
  // A full device behind a link: the same, and the link stays.
  std::filesystem::create_symlink("/dev/full", dir / "ITL_full.json");
  IRResetErrorBuffer();
  EXPECT_FALSE(proxy->writeJSONFile(dir / "ITL_full.json"));
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_ERROR);
  IRPublishErrorBuffer(YRK_SEVERITY_INFO, 0);
  EXPECT_TRUE(logged("Cannot write the file \"" + (dir / "ITL_full.json") + "\": No space left on device"))
      << allLines();
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "ITL_full.json"));
#endif

  // Dates beyond the years the date form covers.
  IRTimelineRefDate = timeValue("2098-12-31T23:55:00Z");
  IRResetErrorBuffer();
  EXPECT_FALSE(proxy->writeJSONFile(dir / "ITL_out.json"));
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_ERROR);
  EXPECT_EQ(qent_test::readText(dir / "ITL_out.json"), "previous");
}

}  // namespace

namespace {

TEST_F(JsonTimelineWriterTest, DescribedParametersTakeTheDescriptionsNamesAndItsDefaultsAsConfigured) {
  ASSERT_LE(readText(header() + "01-Jan-2030_00:20:00 CAMX * RECORD (caption=\"x\")\n"
                                "01-Jan-2030_00:30:00 CAMX * SLOT_CLS\n"),
            YRK_SEVERITY_INFO)
      << allLines();
  yrkng::JSONWriteInputData_s input;
  input.useEDFData = true;
  input.writeType = yrkng::JSON_WRITE_SEQUENCES_COMMANDS;
  input.nrOfEntries = IRNrOfTimelineEntries;
  input.entries = IRTimelineEntry;
  struct Case {
    int defaults;
    std::map<std::string, std::string> parameters;
  };
  for (const Case& c : std::vector<Case>{{0, {{"CAPTION", "x [RAW]"}}},
                                         {1, {{"CAPTION", "x [RAW]"}, {"EXPOSURE", ""}}},
                                         {2, {{"CAPTION", "x [RAW]"}, {"EXPOSURE", "4 [ENG]"}}}}) {
    CRITLWriteDefaultParams = c.defaults;
    const yrkng::json_timeline::JSONData_t data = yrkng::JsonTimelineWriter::buildJSONData(input);
    ASSERT_EQ(data.timeline.size(), 2u);
    EXPECT_EQ(data.timeline[0].parameters, c.parameters) << c.defaults;
    EXPECT_TRUE(data.timeline[1].parameters.empty());
  }
  CRITLWriteDefaultParams = 1;
}

}  // namespace

namespace {

// Repeats, time references, search windows, event items, count ranges and
// mode-only statements have no member in the format: each entry that loses
// one gets a Warning naming it, and the rest of the file is written. An
// action that the file leaves out (a MODELLING action among sequences and
// commands) is named by its experiment, action and time, as a written one.
TEST_F(JsonTimelineWriterTest, EachEntryWhoseBehaviourTheFormatCannotCarryIsWarnedAbout) {
  struct Case {
    std::string statement;
    std::string warning;  // empty: none
  };
  const std::string tail = ": the format has no member for them";
  const std::vector<Case> cases = {
      {"01-Jan-2030_00:10:00 CAMX * TAKE (EXPOSURE=2.5)", ""},
      {"01-Jan-2030_00:10:00 CAMX * TAKE (EXPOSURE=2.5 REPEAT=3 SEPARATION=00:01:00)",
       "Entry CAMX TAKE at 2030-01-01T00:10:00Z written to JSON timeline ITL_out.json without its "
       "REPEAT/SEPARATION" + tail},
      {"AOS(COUNT=2 TIME_REF=UTC+PD) 00:02:00 CAMX * SURVEY",
       "Entry CAMX SURVEY at AOS(COUNT=2) 00:02:00 written to JSON timeline ITL_out.json without its TIME_REF" + tail},
      {"AOS(MIN_NR=1 MAX_NR=2 TIME_REF=UTC-2PD) 00:02:00 CAMX * SURVEY",
       "Entry CAMX SURVEY at AOS 00:02:00 written to JSON timeline ITL_out.json without its TIME_REF, "
       "event search window" + tail},
      {"01-Jan-2030_00:30:00 CAMX ON",
       "Entry CAMX mode ON left out of JSON timeline ITL_out.json without its mode change" + tail},
      {"01-Jan-2030_00:40:00 CAMX * HEAT (REPEAT=3 SEPARATION=00:01:00)",
       "Entry CAMX HEAT at 2030-01-01T00:40:00Z left out of JSON timeline ITL_out.json without its "
       "REPEAT/SEPARATION" + tail},
      {"01-Jan-2030_00:50:00 CAMX ON HEAT (REPEAT=3 SEPARATION=00:01:00)",
       "Entry CAMX HEAT at 2030-01-01T00:50:00Z left out of JSON timeline ITL_out.json without its "
       "REPEAT/SEPARATION" + tail},
  };
  for (const Case& c : cases) {
    ASSERT_LE(readText(header() + c.statement + "\n"), YRK_SEVERITY_INFO) << allLines();
    logger.clear();
    IRResetErrorBuffer();
    EXPECT_TRUE(yrkng::JsonTimelineWriterProxy::Instance()->writeJSONFile(dir / "ITL_out.json"));
    IRPublishErrorBuffer(YRK_SEVERITY_WARNING, 0);
    const std::vector<std::string> warnings = messages("Warning");
    if (c.warning.empty()) {
      EXPECT_TRUE(warnings.empty()) << allLines();
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u) << allLines();
    EXPECT_EQ(warnings[0], c.warning) << c.statement;
  }
}

// The mode of an action statement is the entry's "mode" and reads back as
// the statement's mode.
TEST_F(JsonTimelineWriterTest, TheModeOfAnActionStatementSurvivesARoundTrip) {
  ASSERT_LE(readText(header() + "01-Jan-2030_00:10:00 CAMX ON POINT\n01-Jan-2030_00:20:00 CAMX * POINT\n"),
            YRK_SEVERITY_INFO)
      << allLines();
  const Lines fromText = describeAll();
  ASSERT_EQ(fromText.size(), 2u);
  EXPECT_EQ(fromText[0].find("600 CAMX ON POINT"), 0u) << fromText[0];
  const std::string document = written();
  EXPECT_NE(document.find("\"mode\": \"ON\""), std::string::npos) << document;
  ASSERT_LE(readJson(document), YRK_SEVERITY_INFO) << allLines() << document;
  EXPECT_EQ(describeAll(), fromText) << document;
}

// A prime observation carries PRIME TRUE, any other FALSE, and the flag
// reads back as it was.
TEST_F(JsonTimelineWriterTest, ThePrimeFlagOfObservationsIsWrittenAndReadBack) {
  ASSERT_LE(readText(header() + "01-Jan-2030_02:00:00 CAMX OBS_START SCAN (PRIME=TRUE)\n"
                                "01-Jan-2030_03:00:00 CAMX OBS_END SCAN\n"
                                "01-Jan-2030_04:00:00 CAMX OBS_START MAP\n"
                                "01-Jan-2030_05:00:00 CAMX OBS_END MAP\n"),
            YRK_SEVERITY_INFO)
      << allLines();
  const std::string document = written();
  rapidjson::Document json;
  ASSERT_FALSE(json.Parse(document.c_str()).HasParseError());
  ASSERT_EQ(json["timeline"].Size(), 2u);
  EXPECT_STREQ(json["timeline"][0]["parameters"]["PRIME"].GetString(), "TRUE");
  EXPECT_STREQ(json["timeline"][1]["parameters"]["PRIME"].GetString(), "FALSE");
  ASSERT_LE(readJson(document), YRK_SEVERITY_INFO) << allLines() << document;
  std::vector<int> prime;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i)
    if (const IRObservationDef_t* observation = IRGetTimelineEntry(i)->observationDef)
      if (observation->isEnd == 0) prime.push_back(observation->prime);
  EXPECT_EQ(prime, (std::vector<int>{1, 0}));
}

}  // namespace

namespace {

// A value holding bytes that are not UTF-8 and control characters: the file
// reads with an outside reader, the bytes stand as U+FFFD, and a Warning
// says how many were replaced.
TEST_F(JsonTimelineWriterTest, InvalidUtf8IsReplacedAndReportedSoTheFileStaysJson) {
  ASSERT_LE(readText(header() + "01-Jan-2030_00:30:00 CAMX * RECORD (CAPTION=\"x\")\n"), YRK_SEVERITY_INFO)
      << allLines();
  DRParamValue_t* caption = IRGetTimelineEntries()[0]->actionDef->actionCall->parameter[0]->value;
  ASSERT_NE(caption, nullptr);
  std::snprintf(caption->text, sizeof caption->text, "%s", "caf\xE9\x01\xC0\xAF");
  logger.clear();
  IRResetErrorBuffer();
  ASSERT_TRUE(yrkng::JsonTimelineWriterProxy::Instance()->writeJSONFile(dir / "ITL_out.json"));
  IRPublishErrorBuffer(YRK_SEVERITY_WARNING, 0);
  EXPECT_EQ(messages("Warning"),
            (Lines{"Texts of JSON timeline ITL_out.json hold 3 bytes that are not UTF-8: each is written as U+FFFD"}));
  EXPECT_EQ(qent_test::outsideReaderComplaint(dir / "ITL_out.json", "json"), "");
  const std::string document = qent_test::readText(dir / "ITL_out.json");
  EXPECT_NE(document.find("\"CAPTION\": \"caf\xEF\xBF\xBD\\u0001\xEF\xBF\xBD\xEF\xBF\xBD [RAW]\""),
            std::string::npos)
      << document;
}

}  // namespace
