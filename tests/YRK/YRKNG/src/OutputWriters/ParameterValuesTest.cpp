// Parameter value texts of both timeline writers, from hand-made records.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/OutputWriters/JsonTimelineWriter.h"
#include "YRK/YRKNG/src/OutputWriters/TimelineWriter.h"

namespace {

struct ValueCase {
  int valueType, radix, calibType;
  const char* text;
  unsigned uintValue;
  bool keepInput;
  bool withAlias;  // the parameter has the alias "FAST" = 31, hexadecimal
  std::string xml;
  std::string json;
};

TEST(ParameterValuesTest, ValueElementsAndTextsFollowTypeRadixRepresentationAndAliases) {
  DRValueAlias_t alias{};
  alias.value = 31;
  alias.radix = DR_RADIX_HEX;
  std::snprintf(alias.text, sizeof alias.text, "%s", "FAST");
  DRValueAlias_t* aliases[] = {&alias};
  DRParameter_s parameter{};
  parameter.nrOfValueAliases = 1;
  parameter.valueAlias = aliases;

  const std::vector<ValueCase> cases = {
      {DR_VALUE_UINT, DR_RADIX_HEX, DR_CALIB_RAW, "0x1F", 31, false, false,
       "<value representation=\"Raw\" radix=\"Hexadecimal\">1f</value>", "1f [RAW]"},
      {DR_VALUE_UINT, DR_RADIX_OCTAL, DR_CALIB_NONE, "017", 15, false, false, "<value radix=\"Octal\">17</value>", "17"},
      {DR_VALUE_UINT, DR_RADIX_UNKNOWN, DR_CALIB_NONE, "12", 12, false, false, "<value radix=\"Decimal\">12</value>",
       "12"},
      {DR_VALUE_TEXT, DR_RADIX_NONE, DR_CALIB_ENG, "fast", 0, false, true,
       "<value representation=\"Raw\" radix=\"Hexadecimal\">0x1f</value>", "0x1f [ENG]"},
      {DR_VALUE_TEXT, DR_RADIX_NONE, DR_CALIB_ENG, "slow", 0, false, true,
       "<value representation=\"Engineering\">slow</value>", "slow [ENG]"},
      {DR_VALUE_OCTET, DR_RADIX_NONE, DR_CALIB_NONE, "01 02\n03", 0, true, false,
       "<value radix=\"Hexadecimal\">010203</value>", "010203"},
      {DR_VALUE_STRING, DR_RADIX_NONE, DR_CALIB_NONE, "a<b&\"c\"", 0, false, false,
       "<value>a&lt;b&amp;&quot;c&quot;</value>", "a<b&\"c\""},
      {42, DR_RADIX_NONE, DR_CALIB_NONE, "x", 0, false, false, "<value>INVALID</value>", "INVALID"},
  };
  for (const ValueCase& c : cases) {
    DRParamValue_t value{};
    value.valueType = c.valueType;
    value.radix = c.radix;
    value.calibType = c.calibType;
    value.uintValue = c.uintValue;
    std::snprintf(value.text, sizeof value.text, "%s", c.text);
    DRParameterCall_t call{};
    std::snprintf(call.label, sizeof call.label, "%s", "P");
    call.hasValue = 1;
    call.value = &value;
    DRParameter_s* record = c.withAlias ? &parameter : nullptr;

    OWXMLInputData_t input{};
    input.keepInput = c.keepInput ? 1 : 0;
    yrkng::TimelineWriter writer;
    yrkng::WritersCommon::WriterDefs_s defs;
    writer.getWriterDefs(defs);
    yrkng::WritersCommon::currentEOLType = 2;
    std::stringstream out;
    writer.writeParamValue(out, "", defs, &input, nullptr, &call, record);
    EXPECT_EQ(out.str(), c.xml + "\n") << c.text;

    yrkng::JSONWriteInputData_s json;
    json.keepInput = c.keepInput;
    EXPECT_EQ(yrkng::JsonTimelineWriter::getActualParameterValue(json, &call, record), c.json) << c.text;
  }
}

TEST(ParameterValuesTest, EventRelativeValuesAndUnits) {
  DRParameterCall_t call{};
  call.hasEventRef = 1;
  std::snprintf(call.eventLabel, sizeof call.eventLabel, "%s", "AOS");
  call.eventCount = 3;
  call.eventDelta = 90;
  OWXMLInputData_t input{};
  yrkng::TimelineWriter writer;
  yrkng::WritersCommon::WriterDefs_s defs;
  writer.getWriterDefs(defs);
  yrkng::WritersCommon::currentEOLType = 2;
  std::stringstream out;
  writer.writeParamValue(out, "", defs, &input, nullptr, &call, nullptr);
  EXPECT_EQ(out.str(),
            "<relativeToEventTimeValue>\n   <eventID>AOS</eventID>\n   <eventCount>3</eventCount>\n"
            "   <delta>00:01:30</delta>\n</relativeToEventTimeValue>\n");

  DRParamValue_t value{};
  value.valueType = DR_VALUE_REAL;
  value.realValue = 12;
  value.calibType = DR_CALIB_ENG;
  value.hasUnit = 1;
  std::snprintf(value.unit, sizeof value.unit, "%s", "V");
  DRParameterCall_t withUnit{};
  withUnit.hasValue = 1;
  withUnit.value = &value;
  std::string unit;
  EXPECT_TRUE(yrkng::TimelineWriter::paramValueHasUnit(&withUnit, nullptr, unit));
  EXPECT_EQ(unit, "V");
  yrkng::JSONWriteInputData_s json;
  EXPECT_EQ(yrkng::JsonTimelineWriter::getActualParameterValue(json, &withUnit, nullptr), "12 [V] [ENG]");
}

}  // namespace
