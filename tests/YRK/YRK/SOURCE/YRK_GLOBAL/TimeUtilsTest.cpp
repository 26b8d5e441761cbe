#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// Keeps the process-wide millisecond switches as they were.
class TimeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    YRKSetTimeResolution(0, 0);
    YRKSetOutputFullJulian(0);
  }
  static std::string date(YRKTimeFormat_t format, int aligned, int compact, double value) {
    char text[88];
    const int length = YRKFormatDateValue(format, aligned, compact, text, value);
    EXPECT_EQ(length, static_cast<int>(std::string(text).size()));
    return text;
  }
  static std::string time(YRKTimeFormat_t format, int aligned, int compact, double value) {
    char text[88];
    YRKFormatTimeValue(format, aligned, compact, text, value);
    return text;
  }
};

const double kDay = 86400.0;
// 2024-02-29T00:00:00 in seconds past J2000.
const double k2024Feb29 = 8825 * kDay - 43200;

TEST_F(TimeTest, RecognisesEachSyntaxInOrder) {
  struct Case {
    const char* text;
    int type;
    int format;
    double value;
  } cases[] = {
      {"2000-001T12:00:00Z", 0, 0, 0.0},
      {"00-001T12:00:00Z", 0, 0, 0.0},
      {"0-001T12:00:00Z", 0, 0, 0.0},
      {"2000-01-01T00:00:00", 0, 4, -43200.0},
      {"2000-366T00:00:00Z", 0, 0, 365 * kDay - 43200},
      {"1-Sept-2000", 0, 2, (244) * kDay - 43200},
      {"29-Feb-2000", 0, 2, 59 * kDay - 43200},
      {"1-Jan-2000_12:00:00", 0, 2, 0.0},
      {"2000.001.12.00.00", 0, 3, 0.0},
      {"001.00:00:00", 1, 0, kDay},
      {"-00:00:01", 1, 0, -1.0},
      {"+00:10:00", 1, 2, 600.0},
      {"1_00:00:00", 1, 2, kDay},
      {"+001.00:00:01", 1, 4, kDay + 1},
      {"001.00.00.00", 1, 3, kDay},
      {"12.30.00", 1, 3, 45000.0},
      {"01.00.00.00", 1, 3, 3600.0},
      {"999.23:59:59", 1, 0, 86399999.0},
  };
  for (const Case& c : cases) {
    YRKTimeType_t type;
    YRKTimeFormat_t format;
    double value = 0;
    ASSERT_EQ(YRKCheckIfDateTime(c.text, &type, &format, &value), 1) << c.text;
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(format, c.format) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

TEST_F(TimeTest, RefusesMalformedTexts) {
  const char* refused[] = {"2000-001T00:00:00.1234Z",
                           "2001-366T00:00:00Z",
                           "2000-000T00:00:00Z",
                           "99-001T00:00:00Z",
                           "1900-365T00:00:00Z",
                           "29-Feb-2001",
                           "31-Feb-2000",
                           "1-Ja-2000",
                           "1-Janx-2000",
                           "001-Jan-2000",
                           "1-Jan-00",
                           "1-Jan-2000_",
                           "1-Jan-2000_1:00:00",
                           "1-Jan-2000_00:00:00Z",
                           "2000.001.00.00.00.000",
                           "2000.1.00.00.00",
                           "2000-001T24:00:00Z",
                           "2000-001T23:60:00Z",
                           "2000-001T23:59:60Z",
                           "1234.00:00:00",
                           "0:00:01",
                           "",
                           " 00:00:01",
                           "100-001T00:00:00Z"};
  for (const char* text : refused) {
    YRKTimeType_t type = YRK_ABSOLUTE_TIME;
    YRKTimeFormat_t format = YRK_TIME_FORMAT_POR;
    double value = 42;
    EXPECT_EQ(YRKCheckIfDateTime(text, &type, &format, &value), 0) << text;
    EXPECT_EQ(value, 42) << text;
  }
}

TEST_F(TimeTest, FractionsFollowTheInputSwitch) {
  double value = 0;
  EXPECT_EQ(YRKCheckIfPORDate("2000-001T00:00:00.5Z", &value), 1);
  EXPECT_EQ(value, -43200.0);
  YRKSetTimeResolution(1, 0);
  EXPECT_EQ(YRKCheckIfPORDate("2000-001T00:00:00.5Z", &value), 1);
  EXPECT_EQ(value, -43199.5);
  EXPECT_EQ(YRKCheckIfPORTime("-0.00:00:00.001", &value), 1);
  EXPECT_EQ(value, -0.001);
  double earliest = 0;
  EXPECT_EQ(YRKCheckIfPORDate("1901-001T00:00:00Z", &earliest), 1);
  const YRKTimeType_t absolute = YRK_ABSOLUTE_TIME;
  const YRKTimeFormat_t fullYear = YRK_TIME_FORMAT_POR_FULL_YEAR;
  const YRKTimeFormat_t bad = static_cast<YRKTimeFormat_t>(5);
  EXPECT_EQ(YRKConvertDateTime("2000-001T12:00:00Z", &absolute, &fullYear, &value), 1);
  EXPECT_EQ(value, 0.0);
  value = 7;
  EXPECT_EQ(YRKConvertDateTime("2000-001T12:00:00Z", &absolute, &bad, &value), 0);
  EXPECT_EQ(value, 7);
}

TEST_F(TimeTest, WritesDatesInEachLayout) {
  EXPECT_EQ(date(YRK_TIME_FORMAT_POR, 0, 0, 0.0), "00-001T12:00:00Z");
  EXPECT_EQ(date(YRK_TIME_FORMAT_POR, 0, 0, -43200.0), "00-001T00:00:00Z");
  EXPECT_EQ(date(YRK_TIME_FORMAT_POR, 0, 0, k2024Feb29), "24-060T00:00:00Z");
  EXPECT_EQ(date(YRK_TIME_FORMAT_POR_FULL_YEAR, 0, 0, k2024Feb29), "2024-060T00:00:00Z");
  EXPECT_EQ(date(YRK_TIME_FORMAT_ITL, 0, 0, k2024Feb29), "29-February-2024_00:00:00");
  EXPECT_EQ(date(YRK_TIME_FORMAT_MDB, 0, 0, k2024Feb29), "2024.060.00.00.00");
  EXPECT_EQ(date(YRK_TIME_FORMAT_PTR, 0, 0, k2024Feb29), "2024-02-29T00:00:00Z");
  EXPECT_EQ(date(YRK_TIME_FORMAT_POR_FULL_YEAR, 0, 0, k2024Feb29 + 306 * kDay + 86399), "2024-366T23:59:59Z");
  EXPECT_EQ(date(YRK_TIME_FORMAT_ITL, 0, 1, -43200), "1-January-2000");
  EXPECT_EQ(date(YRK_TIME_FORMAT_ITL, 1, 1, -43200), "01-Jan-2000" + std::string(9, ' '));
  YRKSetTimeResolution(0, 1);
  EXPECT_EQ(date(YRK_TIME_FORMAT_POR, 1, 1, -43200.0), "00-001T00:00:00Z    ");
  EXPECT_EQ(date(YRK_TIME_FORMAT_ITL, 1, 1, -43200), "01-Jan-2000" + std::string(13, ' '));
  EXPECT_EQ(date(YRK_TIME_FORMAT_POR_FULL_YEAR, 0, 0, 12345.678), "2000-001T15:25:45.678Z");
  EXPECT_EQ(date(YRK_TIME_FORMAT_MDB, 0, 0, 12345.678), "2000.001.15.25.46");
  EXPECT_EQ(date(YRK_TIME_FORMAT_ITL, 0, 0, 12345.678), "1-January-2000_15:25:45.678");
  EXPECT_EQ(date(YRK_TIME_FORMAT_POR_FULL_YEAR, 0, 0, 31622400.9996), "2001-001T12:00:01.000Z");
  EXPECT_EQ(date(YRK_TIME_FORMAT_POR_FULL_YEAR, 0, 0, -3600.25), "2000-001T10:59:59.750Z");
  EXPECT_EQ(date(YRK_TIME_FORMAT_POR, 1, 0, -kDay), std::string(12, ' ') + "OVERFLOW");
  YRKSetTimeResolution(0, 0);
  YRKSetOutputFullJulian(1);
  EXPECT_EQ(date(YRK_TIME_FORMAT_ITL, 0, 1, -43200), "01-January-2000" + std::string(9, ' '));
}

// Months count from 1; February has 29 days in the years divisible by 4,
// except the centuries not divisible by 400.
TEST(DaysInMonth, EachMonthOfACommonAndALeapYear) {
  const int common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(YRKDaysInMonth(2023, month), common[month - 1]) << month;
    EXPECT_EQ(YRKDaysInMonth(2024, month), month == 2 ? 29 : common[month - 1]) << month;
  }
  const struct {
    int year;
    int days;
  } februaries[] = {{2000, 29}, {1900, 28}, {2100, 28}, {2096, 29}, {2001, 28}};
  for (const auto& february : februaries) EXPECT_EQ(YRKDaysInMonth(february.year, 2), february.days) << february.year;
}

TEST_F(TimeTest, DateRangeLimits) {
  double lastDay = 0, firstOverflow = 0, y2068 = 0;
  ASSERT_EQ(YRKCheckIfPTRDate("2098-12-31T00:00:00", &lastDay), 1);
  ASSERT_EQ(YRKCheckIfPTRDate("2068-01-19T03:14:08", &y2068), 1);
  firstOverflow = lastDay + kDay;
  const double in1999 = -kDay;
  for (YRKTimeFormat_t f :
       {YRK_TIME_FORMAT_POR, YRK_TIME_FORMAT_POR_FULL_YEAR, YRK_TIME_FORMAT_MDB, YRK_TIME_FORMAT_PTR}) {
    EXPECT_EQ(date(f, 0, 0, in1999), "OVERFLOW");
    EXPECT_EQ(date(f, 0, 0, firstOverflow), "OVERFLOW");
  }
  EXPECT_EQ(date(YRK_TIME_FORMAT_ITL, 0, 0, in1999), "31-December-1999_12:00:00");
  EXPECT_EQ(date(YRK_TIME_FORMAT_ITL, 0, 0, firstOverflow), "OVERFLOW");
  EXPECT_EQ(date(YRK_TIME_FORMAT_ITL, 0, 0, lastDay), "31-December-2098_00:00:00");
  EXPECT_EQ(date(YRK_TIME_FORMAT_PTR, 0, 0, y2068), "2068-01-19T03:14:08Z");
  EXPECT_EQ(date(YRK_TIME_FORMAT_ITL, 0, 0, std::nan("")), "OVERFLOW");
  EXPECT_EQ(date(YRK_TIME_FORMAT_MDB, 1, 0, 1e300), std::string(9, ' ') + "OVERFLOW");
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 0, 0, std::nan("")), "OVERFLOW");
}

TEST_F(TimeTest, WritesRelativeTimes) {
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 0, 0, 3661.5), "000.01:01:02");
  EXPECT_EQ(time(YRK_TIME_FORMAT_ITL, 0, 0, 3661.5), "0_01:01:02");
  EXPECT_EQ(time(YRK_TIME_FORMAT_MDB, 0, 0, 3661.5), "000.01.01.02");
  EXPECT_EQ(time(YRK_TIME_FORMAT_PTR, 0, 0, 3661.5), "+000.01:01:02");
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 0, 0, -90061), "-001.01:01:01");
  EXPECT_EQ(time(YRK_TIME_FORMAT_ITL, 0, 0, -90061), "-1_01:01:01");
  EXPECT_EQ(time(YRK_TIME_FORMAT_PTR, 0, 0, 0), "000.00:00:00");
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 0, 0, 863999), "009.23:59:59");
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 0, 0, 86399999), "999.23:59:59");
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 0, 0, 86400000), "OVERFLOW");
  EXPECT_EQ(time(YRK_TIME_FORMAT_ITL, 0, 0, -100 * kDay), "OVERFLOW");
  EXPECT_EQ(time(YRK_TIME_FORMAT_ITL, 0, 0, 100 * kDay), "100_00:00:00");
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 0, 0, 1e10), "OVERFLOW");
  YRKSetTimeResolution(0, 1);
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 1, 1, 3661.5), "     01:01:01.500");
  EXPECT_EQ(time(YRK_TIME_FORMAT_ITL, 1, 1, 3661.5), "    01:01:01.500");
  EXPECT_EQ(time(YRK_TIME_FORMAT_PTR, 1, 1, 3661.5), "    +01:01:01.500");
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 1, 1, -90061), "-001.01:01:01    ");
  EXPECT_EQ(time(YRK_TIME_FORMAT_ITL, 1, 1, -90061), "-01_01:01:01    ");
  EXPECT_EQ(time(YRK_TIME_FORMAT_PTR, 1, 1, 0), "    +00:00:00    ");
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 0, 0, 0.9995), "000.00:00:01.000");
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 0, 0, -0.4), "-000.00:00:00.400");
  EXPECT_EQ(time(YRK_TIME_FORMAT_POR, 0, 0, -0.0004), "000.00:00:00.000");
}

unsigned hugeDayDigits() { return 4000000000u; }

TEST_F(TimeTest, DayDigitsAreBoundedWhateverTheSetting) {
  YRKSetDayDigitsSource(hugeDayDigits);
  char text[88];
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 1, 0, text, 5 * kDay);
  EXPECT_STREQ(text, "000000005_00:00:00");
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 1, 0, text, 1e300);
  EXPECT_EQ(std::string(text).size(), 18u);
  YRKSetDayDigitsSource(nullptr);
}

TEST_F(TimeTest, SplitAndTDB) {
  double start = 0, within = 0;
  YRKSplitDateTime(&start, &within, 43199.6);
  EXPECT_EQ(start, 43200.0);
  EXPECT_NEAR(within, -0.4, 1e-9);
  double y2020 = 0, y1971 = 0;
  ASSERT_EQ(YRKCheckIfPTRDate("2020-06-01T00:00:00", &y2020), 1);
  ASSERT_EQ(YRKCheckIfPTRDate("1971-06-01T00:00:00", &y1971), 1);
  EXPECT_NEAR(y2020 - YRKDateTimeTDBToUTC(y2020), 69.184, 0.002);
  EXPECT_NEAR(y1971 - YRKDateTimeTDBToUTC(y1971), 41.184, 0.002);
}

}  // namespace
