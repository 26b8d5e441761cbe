#include "YRK/YRKNG/src/Core/DateTimeUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

using yrkng::DateTimeUtils;

// 2000-01-01T12:00:00 is the origin of engine dates; one leap year later:
constexpr double k2001Day1Noon = 366 * 86400.0;

TEST(DateTimeUtils, DatesRoundTripThroughTheCoreForms) {
  EXPECT_DOUBLE_EQ(DateTimeUtils::strToDateTime("2001-001T12:00:00Z"), k2001Day1Noon);
  EXPECT_DOUBLE_EQ(DateTimeUtils::strToDateTime("2001-01-01T12:00:00Z"), k2001Day1Noon);
  const double date = k2001Day1Noon + 33 * 86400.0 + 3723.25;  // day 34, 13:02:03.250
  EXPECT_EQ(DateTimeUtils::to_date_time_str_no_ms(date), "2001-034T13:02:03Z");
  EXPECT_EQ(DateTimeUtils::to_date_time_str(date, true), "2001-034T13:02:03.250Z");
  EXPECT_DOUBLE_EQ(DateTimeUtils::strToDateTime(DateTimeUtils::dateStringITL(date)), std::floor(date));
}

TEST(DateTimeUtils, RelativeTimesLeaveOutAZeroDayPart) {
  EXPECT_EQ(DateTimeUtils::to_time_str(90061.5, true), "001.01:01:01.500");
  EXPECT_EQ(DateTimeUtils::to_time_str_no_ms(3661.0), "01:01:01");
  EXPECT_EQ(DateTimeUtils::to_time_str_no_ms(-3661.0), "-01:01:01");
  // A relative time is accepted where a date is read.
  EXPECT_TRUE(DateTimeUtils::checkIfDateTime("001.01:01:01"));
  EXPECT_DOUBLE_EQ(DateTimeUtils::strToDateTime("001.01:01:01"), 90061.0);
}

TEST(DateTimeUtils, RejectedTextsNameThemselves) {
  EXPECT_FALSE(DateTimeUtils::checkIfDateTime("yesterday"));
  try {
    DateTimeUtils::strToDateTime("2001-400T00:00:00Z");
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Cannot convert date time '2001-400T00:00:00Z'");
  }
}

TEST(DateTimeUtils, CurrentDateIsTheWallClockOnTheEngineScale) {
  // 10957 days and a half from the Unix epoch to the engine's origin.
  const double expected = static_cast<double>(std::time(nullptr)) - 946728000.0;
  EXPECT_NEAR(DateTimeUtils::getCurrentDateTime(), expected, 2.0);
}

}  // namespace
