#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRKNG/src/PluginApi/ObsValueImpl.h"
#include "YRK/YRKNG/src/PluginApi/PluginVersion.h"
#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"

namespace {

using namespace yrkng;

std::string failure(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

TEST(YRKValueTest, CheckedAccessNamesTheTypeOrTheBounds) {
  YRKValueImpl value(DT_DOUBLE, 3);
  value.setDouble(2.5, 2);
  EXPECT_EQ(value.getDouble(2), 2.5);
  EXPECT_EQ(value.getDouble(1), 0);
  EXPECT_TRUE(value.isUpdated());
  value.resetUpdateFlag();
  EXPECT_EQ(failure([&] { value.getDouble(3); }), "Error: Attempt to get Double out of bounds = 3, array size = 3");
  EXPECT_EQ(failure([&] { value.setDouble(1, 3); }), "Error: Attempt to set Double out of bounds = 3, array size = 3");
  EXPECT_EQ(failure([&] { value.getUInt(0); }), "Error: Attempt to get UInt type when type = DT_DOUBLE");
  EXPECT_EQ(failure([&] { value.getString(); }), "Error: Attempt to get String type when type = DT_DOUBLE");
  EXPECT_EQ(failure([&] { value.setString("x"); }), "Error: Attempt to set String type when type = DT_DOUBLE");
  EXPECT_FALSE(value.isUpdated());
  double read = 0;
  value.getValue(read, 2);
  EXPECT_EQ(read, 2.5);
}

TEST(YRKValueTest, TextsGrowBeyondTheirSizeAndSizesRenewTheStorage) {
  YRKValueImpl text(DT_STRING, 5);
  EXPECT_STREQ(text.getString(), "     ");
  text.setString(std::string("eighteen"));
  EXPECT_STREQ(text.getString(), "eighteen");
  EXPECT_EQ(text.getSize(), 5u);
  YRKValueImpl flags(DT_BOOL, 1);
  flags.setBool(true, 0);
  flags.setSize(4);
  EXPECT_EQ(flags.getSize(), 4u);
  EXPECT_FALSE(flags.getBool(0));
  EXPECT_FALSE(flags.getBool(3));
  EXPECT_EQ(YRKValue::typeAsStr(DT_OCTET), "DT_UNKNOWN");
  EXPECT_EQ(YRKValue::typeAsStr(DT_ANY), "DT_ANY");
}

TEST(YRKValueTest, OneProfileAtATime) {
  YRKValueImpl value(DT_DOUBLE, 1);
  double offsets[] = {0, 60};
  double values[] = {1, 2};
  value.setProfile(offsets, values, 0);
  EXPECT_FALSE(value.profileInProgress());
  value.setProfile(offsets, values, 2);
  EXPECT_TRUE(value.profileInProgress());
  EXPECT_EQ(value.getProfile().at(1), std::make_pair(60.0, 2.0));
  EXPECT_EQ(failure([&] { value.setProfile(offsets, values, 2); }),
            "Attempt to set a new profile when one is already ongoing");
  value.disableProfile();
  EXPECT_EQ(failure([&] { value.setProfile(offsets, values, 1); }), "");
}

DRParamValue_t parameterValue(int valueType) {
  DRParamValue_t value{};
  value.valueType = valueType;
  return value;
}

TEST(ParameterValueTest, ParameterValuesBecomeValuesOfTheirType) {
  const struct {
    int valueType;
    yrkng::DataType_t type;
  } types[] = {{DR_VALUE_UNCHECKED, DT_BOOL}, {DR_VALUE_BOOL, DT_BOOL},     {DR_VALUE_ENUM, DT_UINT},
               {DR_VALUE_INT, DT_INT},        {DR_VALUE_TIME, DT_DOUBLE},   {DR_VALUE_OCTET, DT_OCTET},
               {DR_VALUE_TEXT, DT_STRING},    {DR_VALUE_PARAMETER, DT_STRING}, {12, DT_BOOL}};
  for (const auto& t : types) EXPECT_EQ(YRKValueImpl::getDataType(t.valueType), t.type) << t.valueType;

  DRParamValue_t time = parameterValue(DR_VALUE_TIME);
  time.realValue = 90.5;
  std::unique_ptr<YRKValueImpl> fromTime(YRKValueImpl::getYRKValue(time));
  EXPECT_EQ(fromTime->getDouble(0), 90.5);
  DRParamValue_t negative = parameterValue(DR_VALUE_INT);
  negative.intValue = -7;
  negative.uintValue = 3;
  EXPECT_EQ(std::unique_ptr<YRKValueImpl>(YRKValueImpl::getYRKValue(negative))->getInt(0), -7);
  DRParamValue_t octet = parameterValue(DR_VALUE_OCTET);
  std::strcpy(octet.text, "0A0B...");
  std::string longText = "0A0B0C0D0E0F";
  octet.hasLongText = 1;
  octet.longText = &longText[0];
  EXPECT_STREQ(std::unique_ptr<YRKValueImpl>(YRKValueImpl::getYRKValue(octet))->getString(), "0A0B0C0D0E0F");
}

TEST(ParameterValueTest, EngineeringTextsOfRawValues) {
  DRParVal_t on{};
  on.hasRawValue = 1;
  on.rawValue = 1;
  on.hasText = 1;
  std::string onText = "ON";
  on.text = &onText[0];
  DRParVal_t bare{};
  bare.hasRawValue = 1;
  bare.rawValue = 2;
  DRParVal_t* table[] = {&bare, &on};
  DRParameter_t parameter{};
  parameter.engType = DR_ENG_TEXT;
  parameter.nrOfParamValues = 2;
  parameter.paramValue = table;
  DRParamValue_t raw = parameterValue(DR_VALUE_UINT);
  YRKValueImpl value(DT_STRING, 8);
  value.setString("before");
  raw.uintValue = 1;
  EXPECT_TRUE(value.setEngValue(parameter, raw));
  EXPECT_STREQ(value.getString(), "ON");
  raw.uintValue = 2;  // an entry without text
  EXPECT_FALSE(value.setEngValue(parameter, raw));
  raw.uintValue = 5;
  EXPECT_FALSE(value.setEngValue(parameter, raw));
  EXPECT_STREQ(value.getString(), "ON");
  EXPECT_EQ(failure([&] { value.setEngValue(parameter, parameterValue(DR_VALUE_REAL)); }),
            "Cannot convert RAW of type REAL/OCTET/STRING/TEXT, contact the YRKNG developers if you have a need for "
            "this conversion");
  parameter.engType = DR_ENG_REAL;
  EXPECT_EQ(failure([&] { value.setEngValue(parameter, raw); }),
            "Cannot convert ENG of type INT/UINT/REAL, contact the YRKNG developers if you have a need for this "
            "conversion");
}

TEST(ParameterValueTest, ATextBackedValueReadsAndWritesNumbers) {
  yrkng::ObsValueImpl value;
  EXPECT_EQ(value.getType(), DT_ANY);
  EXPECT_EQ(value.getUInt(0), 0u);
  value.setDouble(0.1, 0);
  EXPECT_STREQ(value.getString(), "0.1");
  EXPECT_TRUE(value.isUpdated());
  value.setInt(-12, 0);
  EXPECT_EQ(value.getInt(0), -12);
  EXPECT_EQ(value.getDouble(0), -12);
  value.setBool(true, 0);
  EXPECT_TRUE(value.getBool(0));
  value.setString("false");
  EXPECT_FALSE(value.getBool(0));
}

TEST(ParameterValueTest, ATextBackedValueKeepsEveryDigitOfAReal) {
  // Six significant digits would turn 1234567.891 into 1.23457e+06.
  const struct {
    double value;
    const char* text;
  } cases[] = {{1234567.891, "1234567.891"}, {0.1, "0.1"}, {-2.5e-7, "-2.5e-07"}, {1.0 / 3.0, "0.3333333333333333"}};
  for (const auto& c : cases) {
    yrkng::ObsValueImpl value;
    value.setDouble(c.value, 0);
    EXPECT_STREQ(value.getString(), c.text);
    EXPECT_EQ(value.getDouble(0), c.value) << c.text;
  }
}

TEST(PluginVersionTest, WordsPackFourBytesAndReadAsText) {
  EXPECT_EQ(yrkng::kExperimentPluginVersion, 0x01000009u);
  EXPECT_EQ(yrkng::kComGenPluginVersion, 0x0100000Du);
  EXPECT_EQ(yrkng::kSimulationPluginVersion, 0x01000011u);
  EXPECT_EQ(yrkng::pluginVersionText(0x01000009u), "v1.0.0r9");
  EXPECT_EQ(yrkng::pluginVersionText(yrkng::packPluginVersion(2, 3, 4, 5)), "v2.3.4r5");
  EXPECT_EQ(yrkng::pluginVersionText(0xFF0A0B0Cu), "v255.10.11r12");
}

}  // namespace
