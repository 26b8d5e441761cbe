#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRKNG/src/PluginApi/ObsValueImpl.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginHelpers.h"

namespace {

using yrkng::ExperimentParameter;

std::string outOfRange(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::out_of_range& error) {
    return error.what();
  }
  return "";
}

TEST(PluginParametersTest, GrowsByDoublingAndFindsTheFirstOfAKey) {
  PluginParameters parameters;
  EXPECT_EQ(parameters.findValue("MODE"), nullptr);
  const std::uint64_t capacities[] = {1, 2, 4};
  const char* keys[] = {"MODE", "GAIN", "MODE"};
  const char* values[] = {"fast", "3", "slow"};
  for (int i = 0; i < 3; ++i) {
    parameters.addParameter(keys[i], values[i]);
    EXPECT_EQ(parameters.getCapacity(), capacities[i]);
  }
  EXPECT_EQ(parameters.size(), 3u);
  EXPECT_STREQ(parameters.findValue("MODE"), "fast");
  EXPECT_EQ(parameters.getKey(1), "GAIN");
  EXPECT_EQ(parameters.getValue(2), "slow");
  parameters.setParameter(0, "RATE", "2.5");
  EXPECT_STREQ(parameters.findValue("MODE"), "slow");
  EXPECT_STREQ(parameters.findValue("RATE"), "2.5");
  EXPECT_EQ(outOfRange([&] { parameters.getKey(3); }), "Index out of range");
  EXPECT_EQ(outOfRange([&] { parameters.getValue(3); }), "Index out of range");
  EXPECT_EQ(outOfRange([&] { parameters.setParameter(3, "A", "B"); }), "Index out of range");
  parameters.resize(8);
  EXPECT_EQ(parameters.getCapacity(), 8u);
  EXPECT_EQ(parameters.getValue(1), "3");
}

TEST(ExperimentParameterTest, ValuesAreKeptAsTextWithEveryDigitOfAReal) {
  ExperimentParameter parameter("EXPOSURE");
  EXPECT_EQ(parameter.getType(), yrkng::DT_ANY);
  parameter.setValue(1234567.891);
  std::string text;
  parameter.getValue(text);
  EXPECT_EQ(text, "1234567.891");  // not 1.23457e+06
  double real = 0;
  parameter.getValue(real);
  EXPECT_EQ(real, 1234567.891);
  EXPECT_EQ(parameter.getType(), yrkng::DT_DOUBLE);
  parameter.setValue(0.1);
  parameter.getValue(real);
  EXPECT_EQ(real, 0.1);
  parameter.setValue(true);
  parameter.getValue(text);
  EXPECT_EQ(text, "1");
  bool flag = false;
  parameter.getValue(flag);
  EXPECT_TRUE(flag);
  parameter.setValue(std::int32_t{-42});
  std::int32_t signedValue = 0;
  parameter.getValue(signedValue);
  EXPECT_EQ(signedValue, -42);
  parameter.setValue("not a number");
  parameter.getValue(signedValue);
  EXPECT_EQ(signedValue, 0);
  parameter.getValue(flag);
  EXPECT_FALSE(flag);
  parameter.setValue(static_cast<const char*>(nullptr));
  parameter.getValue(text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(parameter.getType(), yrkng::DT_STRING);
}

TEST(ExperimentParameterTest, AParameterMadeFromAValueTakesItsTypeAndFirstElement) {
  yrkng::YRKValueImpl real(yrkng::DT_DOUBLE, 2);
  real.setDouble(2.75, 0);
  real.setDouble(9.0, 1);
  ExperimentParameter fromReal("R", real);
  EXPECT_EQ(fromReal.getType(), yrkng::DT_DOUBLE);
  double value = 0;
  fromReal.getValue(value);
  EXPECT_EQ(value, 2.75);
  yrkng::ObsValueImpl any;
  any.setString("ON");
  ExperimentParameter fromAny("A", any);
  EXPECT_EQ(fromAny.getType(), yrkng::DT_STRING);
  std::string text;
  fromAny.getValue(text);
  EXPECT_EQ(text, "ON");
  ExperimentParameter copy;
  copy = fromAny;
  EXPECT_EQ(copy.getName(), "A");
  yrkng::YRKValueImpl octet(yrkng::DT_OCTET, 4);
  ExperimentParameter fromOctet("O", octet);
  fromOctet.getValue(text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(fromOctet.getType(), yrkng::DT_OCTET);
}

std::vector<std::pair<int, std::string>> hooked;
void recordHook(int severity, const char* text) { hooked.emplace_back(severity, text); }

TEST(PluginLoggerTest, LevelsBecomeCoreSeveritiesAndReachTheLogHook) {
  const struct {
    int level;
    int severity;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {7, 0}};
  for (const auto& c : cases) {
    const auto level = static_cast<yrkng::IPluginLogger::LogLevel_t>(c.level);
    EXPECT_EQ(yrkng::PluginLogger::toIRSeverity(level), c.severity) << c.level;
    EXPECT_EQ(yrkng::PluginLogger::toESPSeverity(level), c.severity) << c.level;
  }
  IRResetErrorBuffer();
  hooked.clear();
  yrkngLogMsg = recordHook;
  yrkng::PluginLogger logger;
  logger.logWarning(std::string("low battery"));
  logger.logInfo(static_cast<const char*>(nullptr));  // nothing
  yrkngLogMsg = nullptr;
  EXPECT_EQ(IRGetErrorSeverity(), 3);
  // Once through the input reader's list, once directly.
  ASSERT_EQ(hooked.size(), 2u);
  EXPECT_EQ(hooked[1], std::make_pair(3, std::string("low battery")));
  IRResetErrorBuffer();
}

TEST(DateHelperTest, ItlDatesAndSecondsConvertBothWays) {
  yrkng::DateHelper dates;
  const double seconds = dates.dateToSeconds("1-January-2030_00:00:00");
  EXPECT_DOUBLE_EQ(seconds, 10957.5 * 86400.0);  // days from J2000 (noon) to that midnight
  EXPECT_EQ(dates.dateToSeconds(dates.secondsToDate(seconds + 3661.0)), seconds + 3661.0);
  EXPECT_EQ(dates.dateToSeconds("not a date"), 0.0);
}

}  // namespace

namespace {

// The directory the input reader read the timeline from.
TEST(YRKSettingsTest, TheTimelineBaseDirectoryIsTheInputReaders) {
  const std::string saved = IRBaseDirectory;
  std::snprintf(IRBaseDirectory, sizeof IRBaseDirectory, "%s", "/plans/week12");
  EXPECT_EQ(yrkng::YRKSettings().getTimelineBaseDir(), "/plans/week12");
  std::snprintf(IRBaseDirectory, sizeof IRBaseDirectory, "%s", saved.c_str());
}

}  // namespace
