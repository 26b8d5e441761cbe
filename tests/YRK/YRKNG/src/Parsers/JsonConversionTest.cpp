// The statement texts an entry becomes, and the text rules of the reader.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"

namespace {

using yrkng::TimelineJsonParser;
using yrkng::json_timeline::EventTime_s;
using yrkng::json_timeline::TimelineEntry_s;

TEST(JsonConversion, DeltaTimesTakeTheUnderscoreOfTheTimelineSyntax) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"001.2:30:00", "001_02:30:00"}, {"000.5:00:00", "000_05:00:00"},  {"-001.12:00:00", "-001_12:00:00"},
      {"05:00:00", "05:00:00"},        {"12:00:00.500", "12:00:00.500"}, {"002.10:00:00.25", "002_10:00:00.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimelineJsonParser::toYRKDeltaTime(c.first), c.second) << c.first;
}

TEST(JsonConversion, TimeColumnsConvertTheDeltaOnlyForACountedEvent) {
  const std::vector<std::pair<yrkng::json_timeline::TimeValue_t, std::string>> cases = {
      {std::string("2030-01-01T00:00:00Z"), "2030-01-01T00:00:00Z"},
      {EventTime_s{"EVT_A", 2, "001.2:30:00"}, "EVT_A (COUNT=2) 001_02:30:00"},
      {EventTime_s{"EVT_A", -1, "001.2:30:00"}, "EVT_A 001.2:30:00"},
      {EventTime_s{"EVT_A", 0, "001.2:30:00"}, "EVT_A 001.2:30:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimelineJsonParser::generateDateTimeString(c.first), c.second) << c.second;
}

TEST(JsonConversion, StatementsOfActionsAndObservations) {
  TimelineEntry_s action;
  action.type = "ACTION";
  action.id = "SCAN_1";
  action.unit = "INSTR_A";
  action.start_time = std::string("2030-01-01T00:00:00Z");
  EXPECT_EQ(TimelineJsonParser::generateActionString(action), "2030-01-01T00:00:00Z INSTR_A * SCAN_1 ");
  action.mode = "ON";
  action.parameters = {{"B", "2"}, {"A", "1"}};
  action.data_rate_profile = {"RATE", "bits/sec", {{"00:00:00", 12}, {"-00:00:30", 0.25}}};
  action.data_volume_profile = {"VOL", "Kbits", {{"00:00:00", 1}}};
  EXPECT_EQ(TimelineJsonParser::generateActionString(action),
            "2030-01-01T00:00:00Z INSTR_A ON SCAN_1 (A=1 B=2 DATA_RATE_PROFILE=00:00:00 12.000000 [bits/sec] "
            "-00:00:30 0.250000 [bits/sec])");

  TimelineEntry_s observation;
  observation.type = "OBSERVATION";
  observation.id = "OBS_1";
  observation.unit = "INSTR_A";
  observation.mode = "IGNORED";
  observation.start_time = EventTime_s{"AOS", 1, "000.1:00:00"};
  observation.end_time = std::string("2030-01-02T00:00:00Z");
  observation.data_volume_profile = {"VOL", "", {{"00:00:00", 10}}};
  EXPECT_EQ(TimelineJsonParser::generateObservationStrings(observation),
            std::vector<std::string>({"AOS (COUNT=1) 000_01:00:00 INSTR_A OBS_START OBS_1 "
                                      "(DATA_VOLUME_PROFILE=00:00:00 10.000000)",
                                      "2030-01-02T00:00:00Z INSTR_A OBS_END OBS_1"}));
}

TEST(JsonConversion, ParameterValuesGoInAsOneItem) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"3", std::string("3")},
      {"-1.5e3", std::string("-1.5e3")},
      {"12 [V] [ENG]", std::string("12 [V ENG]")},
      {"12 [V ENG]", std::string("12 [V ENG]")},
      {"ON [RAW]", std::string("ON [RAW]")},
      {"two words", std::string("\"two words\"")},
      {"2 GAIN=3", std::string("\"2 GAIN=3\"")},
      {"a [b", std::string("\"a [b\"")},
      {"12 [V] x", std::string("\"12 [V] x\"")},
      {"", std::string("\"\"")},
      {"say \"hi\"", std::nullopt},
      {"two\nlines", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TimelineJsonParser::parameterValueText(c.first), c.second) << c.first;
}

TEST(JsonConversion, PointTimesOfRateAndVolumeProfiles) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"001.02:30:00.5", true}, {"4:00:00", true},  {"-00:00:30", true},  {"-001.02:30:00.125", true},
      {"1:5:00", false},        {"25:00", false},   {"00:00:00.1234", false}, {"01.02:30:00", false},
      {"+00:00:30", false},     {"00:00:00 ", false},
  };
  for (const auto& c : cases) {
    rapidjson::Value text(c.first.c_str(), static_cast<rapidjson::SizeType>(c.first.size()));
    EXPECT_EQ(TimelineJsonParser::checkTimeField(text), c.second) << c.first;
  }
  EXPECT_FALSE(TimelineJsonParser::checkTimeField(rapidjson::Value(5)));
}

TEST(JsonConversion, TextsAreTrimmedAndDoubledBackslashesHalved) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  A\t\r\n", "A"}, {"a\\\\b", "a\\b"}, {"\\\\\\", "\\\\"}, {"\\\\\\\\", "\\\\"}, {" \\ ", "\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimelineJsonParser::normaliseString(c.first), c.second) << c.first;
}

}  // namespace
