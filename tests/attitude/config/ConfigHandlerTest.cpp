#include "ModuleFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace sims::ConfigDefinitions;
using namespace sims::MessageDefinitions;

namespace {

class Reader : public sims::ConfigHandlerIF {
public:
  using ConfigHandlerIF::ConfigHandlerIF;
};

class ConfigHandlerTest : public ::testing::Test {
protected:
  qent_test::ModuleFixture module;
  sims::ConfigHandler& config = *module.config;
  Reader reader{&module.registry};

  bool accept(const ParameterValue_s& value) { return config.setParameterValue(&value); }

  // Stores the value and answers the buffered texts of that one call.
  std::string refusal(const ParameterValue_s& value) {
    module.messages->resetMessageBuffer();
    EXPECT_FALSE(config.setParameterValue(&value));
    return module.bufferedTexts();
  }
};

ParameterValue_s doubleValue(ParameterID_e id, double value) {
  ParameterValue_s parameter(id, PT_DOUBLE);
  parameter.doubleValue = value;
  return parameter;
}

ParameterValue_s intValue(ParameterID_e id, ParameterType_e type, int value) {
  ParameterValue_s parameter(id, type);
  parameter.intValue = value;
  return parameter;
}

ParameterValue_s boolValue(ParameterID_e id, bool value) {
  ParameterValue_s parameter(id, PT_BOOL);
  parameter.boolValue = value;
  return parameter;
}

}  // namespace

TEST_F(ConfigHandlerTest, LimitMessagesNameLabelTypeAndUnit) {
  EXPECT_EQ(refusal(intValue(PID_ER_MAXNROFMESSAGES, PT_INT, -1)),
            "ConfigHandler: Invalid value for configuration parameter PID_ER_MAXNROFMESSAGES of type PT_INT\n"
            "ConfigHandler: Parameter value -1 [-] below lower allowed limit 0 [-]\n");
  EXPECT_EQ(refusal(doubleValue(PID_SE_SUNREFPERCENT, 100.0000001)),
            "ConfigHandler: Invalid value for configuration parameter PID_SE_SUNREFPERCENT of type PT_DOUBLE\n"
            "ConfigHandler: Parameter value 100 [%] above upper allowed limit 100 [%]\n");

  ParameterValue_s direction(PID_AG_SOLARARRAYSDIR, PT_VEC3);
  const double elements[3] = {0.0, 2.0, -2.0};
  std::memcpy(direction.vec3Value, elements, sizeof elements);
  EXPECT_NE(refusal(direction).find("Parameter value -2 [-] below lower allowed limit -1 [-]"), std::string::npos);

  // A NaN would pass both limit comparisons.
  EXPECT_EQ(refusal(doubleValue(PID_SE_SUNREFPERCENT, std::nan(""))),
            "ConfigHandler: Invalid value for configuration parameter PID_SE_SUNREFPERCENT of type PT_DOUBLE\n"
            "ConfigHandler: Parameter value nan [%] is not a number\n");
  direction.vec3Value[1] = std::nan("");
  direction.vec3Value[2] = 0.5;
  EXPECT_NE(refusal(direction).find("Parameter value nan [-] is not a number"), std::string::npos);
  EXPECT_EQ(config.getParameterValue(PID_AG_SOLARARRAYSDIR), nullptr);

  EXPECT_TRUE(accept(intValue(PID_ER_MAXNROFMESSAGES, PT_INT, 0)));
  EXPECT_TRUE(accept(doubleValue(PID_SE_SUNREFPERCENT, 100.0)));
}

TEST_F(ConfigHandlerTest, WrongTypeKeepsTheEarlierValue) {
  ASSERT_TRUE(accept(boolValue(PID_SE_REPORT_SLEW_SOLUTION, true)));
  EXPECT_EQ(refusal(doubleValue(PID_SE_REPORT_SLEW_SOLUTION, 1.0)),
            "ConfigHandler: Inconsistent parameter type for configuration parameter PID_SE_REPORT_SLEW_SOLUTION\n"
            "ConfigHandler: Expected parameter type is PT_BOOL instead of PT_DOUBLE\n");
  ASSERT_NE(config.getParameterValue(PID_SE_REPORT_SLEW_SOLUTION), nullptr);
  EXPECT_TRUE(reader.getParameterBoolValue(PID_SE_REPORT_SLEW_SOLUTION, "SE_REPORT_SLEW_SOLUTION"));
}

TEST_F(ConfigHandlerTest, InvalidValueUndefinesTheParameter) {
  ASSERT_TRUE(accept(doubleValue(PID_SE_DURATIONMIN, 5.0)));
  refusal(doubleValue(PID_SE_DURATIONMIN, -5.0));
  EXPECT_EQ(config.getParameterValue(PID_SE_DURATIONMIN), nullptr);
  EXPECT_THROW(
      {
        try {
          reader.getParameterDoubleValue(PID_SE_DURATIONMIN, "SE_DURATIONMIN");
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "Cannot get configuration parameter SE_DURATIONMIN");
          throw;
        }
      },
      std::runtime_error);

  module.messages->resetMessageBuffer();
  EXPECT_FALSE(config.checkAllValuesDefined());
  EXPECT_EQ(module.bufferedTexts(),
            "ConfigHandler: Invalid configuration due to undefined parameter PID_ER_MAXNROFMESSAGES\n");
}

TEST_F(ConfigHandlerTest, EnumeratedCodesAndIdentifiers) {
  struct Case {
    ParameterID_e id;
    ParameterType_e type;
    int value;
    bool accepted;
  };
  const Case cases[] = {
      {PID_ER_SEVERITYTHRESHOLD, PT_SEVERITY, 0, false}, {PID_ER_SEVERITYTHRESHOLD, PT_SEVERITY, 5, true},
      {PID_SE_SLEWNROFSEG, PT_SLEWFIT, 2, false},        {PID_SE_SLEWNROFSEG, PT_SLEWFIT, 3, true},
      {PID_SE_SLEWPATH, PT_SLEWPATH, 3, true},           {PID_SE_SLEWPATH, PT_SLEWPATH, 4, false},
      {PID_SE_SLEWPATH, PT_SLEWPATH, 9, false},          {PID_SE_SLEWPATH, PT_SLEWPATH, 10, true},
      {PID_SE_SLEWPATH, PT_SLEWPATH, 29, true},          {PID_SE_SLEWPATH, PT_SLEWPATH, 30, false},
  };
  for (const Case& c : cases) {
    ParameterValue_s value = intValue(c.id, c.type, c.value);
    EXPECT_EQ(config.setParameterValue(&value), c.accepted) << c.id << " " << c.value;
  }
  // The table left the threshold at fatal; debug lets the next errors through.
  ASSERT_TRUE(accept(intValue(PID_ER_SEVERITYTHRESHOLD, PT_SEVERITY, MS_DEBUG)));

  EXPECT_EQ(refusal(intValue(PID_TOTAL, PT_INT, 0)), "ConfigHandler: Invalid parameter ID for configuration parameter\n");
  EXPECT_EQ(refusal(intValue(PID_ER_MAXNROFMESSAGES, PT_TOTAL, 0)),
            "ConfigHandler: Invalid parameter type for configuration parameter\n");
  EXPECT_EQ(config.getParameterInfo(static_cast<ParameterID_e>(-1)), nullptr);
  EXPECT_EQ(config.getParameterInfo(PID_AC_MGAFOV)->maxDouble, 360.0);
  EXPECT_STREQ(reader.getParameterUnit(PID_AC_FLIPACCELERATION), "deg/s^2");
}

TEST_F(ConfigHandlerTest, MasksAndStrings) {
  ParameterValue_s mask(PID_AC_HGASHADEMASK, PT_MASK);
  mask.maskValue = {{0.0, 0.0}};
  ASSERT_TRUE(config.setParameterValue(&mask));
  int count = -1;
  std::unique_ptr<MaskCoord_s[]> vertices(reader.getParameterMaskValue(PID_AC_HGASHADEMASK, "AC_HGASHADEMASK", count));
  EXPECT_EQ(count, 0);

  mask.maskValue = {{10.0, 5.0}, {20.0, 5.0}};
  EXPECT_NE(refusal(mask).find("Mask number of vertices 2 below minimum required 3"), std::string::npos);
  mask.maskValue.push_back({15.0, 10.0});
  ASSERT_TRUE(config.setParameterValue(&mask));
  vertices.reset(reader.getParameterMaskValue(PID_AC_HGASHADEMASK, "AC_HGASHADEMASK", count));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(vertices[2].elevation, 10.0);

  ParameterValue_s text(PID_AC_MGADEFAULTREQUEST, PT_STRING);
  std::memset(text.stringValue, 'x', 255);
  ASSERT_TRUE(config.setParameterValue(&text));
  EXPECT_EQ(reader.getParameterStringValue(PID_AC_MGADEFAULTREQUEST, "AC_MGADEFAULTREQUEST").size(), 255u);
  std::memset(text.stringValue, 'x', 256);
  EXPECT_NE(refusal(text).find("greater than maximum allowed limit 255"), std::string::npos);
}

TEST_F(ConfigHandlerTest, SetValuesStopsAtTheFirstRefusal) {
  const ParameterValue_s values[] = {
      doubleValue(PID_SE_DURATIONMIN, 1.0), doubleValue(PID_SE_DURATIONMAX, 2.0), doubleValue(PID_SE_ACCURACY, -1.0),
      doubleValue(PID_SE_MARGINPERCENT, 1.0), doubleValue(PID_SE_MARGINDELTA, 1.0)};
  module.messages->resetMessageBuffer();
  EXPECT_FALSE(config.setParameterValues(5, values));
  const std::string texts = module.bufferedTexts();
  EXPECT_NE(texts.find("Configuration interrupted due to invalid parameter (nr. 3 of 5)\n"
                       "ConfigHandler: All previous parameters were successfully configured\n"),
            std::string::npos);
  EXPECT_NE(config.getParameterValue(PID_SE_DURATIONMAX), nullptr);
  EXPECT_EQ(config.getParameterValue(PID_SE_MARGINPERCENT), nullptr);
  EXPECT_TRUE(config.setParameterValues(0, nullptr));
}

TEST_F(ConfigHandlerTest, MissionAndRelativeTimeEvent) {
  Mission_e mission = MISSION_ZAV;
  config.getMissionID(mission);
  EXPECT_EQ(mission, MISSION_GENERIC);
  EXPECT_TRUE(config.setMissionID(MISSION_ZORIX));
  config.getMissionID(mission);
  EXPECT_EQ(mission, MISSION_ZORIX);

  config.setRelTimeEventName("PERI");
  config.setRelTimeEventName("");
  EXPECT_EQ(config.getRelTimeEventName(), "PERI");
}

TEST_F(ConfigHandlerTest, VectorAndMatrixGettersCopyStorageOrder) {
  ParameterValue_s matrix(PID_RW_SC2RW, PT_MATRW);
  for (int k = 0; k < 12; ++k) (&matrix.matRwValue[0][0])[k] = k / 20.0;
  ASSERT_TRUE(config.setParameterValue(&matrix));
  double rows[4][3];
  reader.getParameterMatRwValue(PID_RW_SC2RW, "RW_SC2RW", rows);
  EXPECT_DOUBLE_EQ(rows[3][1], 10 / 20.0);

  ParameterValue_s inertia(PID_SC_INERTIA, PT_MAT33);
  inertia.mat33Value[1][2] = 7.0;
  ASSERT_TRUE(config.setParameterValue(&inertia));
  double out[3][3];
  reader.getParameterMat33Value(PID_SC_INERTIA, "SC_INERTIA", out);
  EXPECT_EQ(out[1][2], 7.0);
}
