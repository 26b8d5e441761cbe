/*
 * Pins the conversions of TimeUtils between numbers and text: absolute and relative times, digit
 * and separator checks, calendar and Julian dates, and the strptime and strftime style helpers.
 * Absolute times are seconds from 2000-01-01T12:00:00, so earlier dates are negative. Small
 * wrappers cast the integer flags 0 and 1 to the option enums and turn a refusal into a value that
 * a test can compare. The tests share no state, and apart from the one that reads the clock they
 * work on fixed inputs.
 */
#include "attitude/config/TimeUtils.h"

#include "ErrorText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using sims::TimeUtils;

namespace {

// The accepted dates, 1950 to 2049, lie within about 1.6e9 s of zero, so a result equal to this
// value means that the parser did not write its output.
constexpr double kUnsetTime = -1.0e30;

// The parsed time, or kUnset when the text is refused (the out value must then stay unchanged).
double absolute(const std::string& text, int parseMsecs = 0, int useMsecs = 0, int useZulu = 0) {
  double time = kUnsetTime;
  TimeUtils::parseAbsoluteTime(text, time, static_cast<TimeUtils::parse_msecs_e>(parseMsecs),
                               static_cast<TimeUtils::use_msecs_e>(useMsecs), static_cast<TimeUtils::use_zulu_e>(useZulu));
  return time;
}

double relative(const std::string& text, int parseMsecs = 0, int useMsecs = 0) {
  double duration = kUnsetTime;
  TimeUtils::parseRelativeTime(text, duration, static_cast<TimeUtils::parse_msecs_e>(parseMsecs),
                               static_cast<TimeUtils::use_msecs_e>(useMsecs));
  return duration;
}

std::string formatAbsolute(double time, int useMsecs, int useZulu) {
  // The seed makes a refusal visible without the return value: the text must come back exactly as
  // it went in.
  std::string text = "unchanged";
  TimeUtils::formatAbsoluteTime(time, text, static_cast<TimeUtils::use_msecs_e>(useMsecs),
                                static_cast<TimeUtils::use_zulu_e>(useZulu));
  return text;
}

std::string formatRelative(double duration, int useMsecs, int useSign, int useDoy) {
  // Starts empty because the formatter appends to what the string already holds; a refusal is
  // therefore read from the return value.
  std::string text;
  if (!TimeUtils::formatRelativeTime(duration, text, static_cast<TimeUtils::use_msecs_e>(useMsecs),
                                     static_cast<TimeUtils::use_sign_e>(useSign),
                                     static_cast<TimeUtils::use_doy_e>(useDoy))) {
    return "refused";
  }
  return text;
}

double timeOf(int year, int month, int day) {
  double time = 0.0;
  // A failed expectation here does not stop the caller, which goes on with whatever time holds.
  EXPECT_TRUE(TimeUtils::calendarToJulianDate(year, month, day, time));
  return time;
}

}  // namespace

TEST(TimeUtils, AbsoluteTextsAtTheEndsOfTheRange) {
  EXPECT_EQ(absolute("2000-01-01T12:00:00"), 0.0);
  EXPECT_EQ(absolute("2000-01-01T00:00:00"), -43200.0);
  // January and February 2000 have 31 + 29 = 60 days; counting from noon on the first of January
  // takes off half a day, which leaves 59.5.
  EXPECT_EQ(absolute("2000-03-01T00:00:00"), 59.5 * 86400.0);
  const double last = absolute("2049-12-31T23:59:59");
  // The calendar conversion gives midnight of the day, so the last second of that day is 86399
  // later.
  EXPECT_EQ(last, timeOf(2049, 12, 31) + 86399.0);
  const double first = absolute("1950-01-01T00:00:00");
  EXPECT_EQ(first, timeOf(1950, 1, 1));
  EXPECT_LT(first, 0.0);
  // The options are switched on for these texts, so a missing option cannot be the reason for a
  // refusal. The fraction ".5" fails where ".500" is accepted elsewhere, and second 60 is refused
  // even at the end of a day.
  for (const char* refused : {"1949-12-31T23:59:59", "2050-01-01T00:00:00", "2001-02-29T00:00:00",
                              "2000-04-31T00:00:00", "2020-01-01T24:00:00", "2020-01-01T23:59:60",
                              "2020-01-01T00:00:00.5", "2020-01-01 00:00:00", "2020-01-01T00:00", ""}) {
    EXPECT_EQ(absolute(refused, 1, 1, 1), kUnsetTime) << refused;
  }
  EXPECT_NE(absolute("2000-02-29T00:00:00"), kUnsetTime);

  EXPECT_EQ(formatAbsolute(last, 0, 0), "2049-12-31T23:59:59");
  EXPECT_EQ(formatAbsolute(first, 0, 1), "1950-01-01T00:00:00Z");
  // One second outside either end must be refused, which shows that both limits themselves belong
  // to the range.
  EXPECT_EQ(formatAbsolute(first - 1.0, 0, 0), "unchanged");
  EXPECT_EQ(formatAbsolute(last + 1.0, 0, 0), "unchanged");
  // Times that are no number or infinite have no date: refused, text unchanged.
  for (double time : {NAN, INFINITY, -INFINITY}) {
    EXPECT_EQ(formatAbsolute(time, 0, 0), "unchanged") << time;
    EXPECT_EQ(formatAbsolute(time, 1, 1), "unchanged") << time;
    EXPECT_EQ(TimeUtils::absoluteTimeToStr(time), "") << time;
    EXPECT_EQ(TimeUtils::timeToITLString(time), "") << time;
    EXPECT_EQ(formatRelative(time, 0, 0, 0), "refused") << time;
    EXPECT_EQ(formatRelative(time, 1, 1, 1), "refused") << time;
  }
}

TEST(TimeUtils, MillisecondsAndZoneLetterOptions) {
  const double whole = absolute("2020-01-01T00:00:00");
  // Parsing and using milliseconds are separate options: here the fraction is accepted as text but
  // dropped from the value. With both on, the next line gets the extra 0.5.
  EXPECT_EQ(absolute("2020-01-01T00:00:00.500", 1, 0, 0), whole);
  EXPECT_EQ(absolute("2020-01-01T00:00:00.500", 1, 1, 0), whole + 0.5);
  EXPECT_EQ(absolute("2020-01-01T00:00:00.500", 0, 0, 0), kUnsetTime);
  EXPECT_EQ(absolute("2020-01-01T00:00:00Z"), kUnsetTime);
  EXPECT_EQ(absolute("2020-01-01T00:00:00Z", 0, 0, 1), whole);
  EXPECT_EQ(absolute("2020-01-01T00:00:00.500Z", 1, 1, 1), whole + 0.5);
  // Text after the zone letter, even a single blank, refuses the whole time.
  EXPECT_EQ(absolute("2020-01-01T00:00:00Z ", 1, 1, 1), kUnsetTime);

  EXPECT_EQ(formatAbsolute(0.0, 0, 1), "2000-01-01T12:00:00Z");
  // Without milliseconds the time is rounded to the nearest second, not cut off, so half a second
  // goes up.
  EXPECT_EQ(formatAbsolute(0.5, 0, 0), "2000-01-01T12:00:01");
  EXPECT_EQ(formatAbsolute(0.4996, 1, 0), "2000-01-01T12:00:00.500");
  // 999.6 ms rounds to 1000 ms, which must carry into the seconds instead of printing a four-digit
  // fraction.
  EXPECT_EQ(formatAbsolute(0.9996, 1, 0), "2000-01-01T12:00:01.000");
  EXPECT_EQ(formatAbsolute(-0.25, 1, 0), "2000-01-01T11:59:59.750");
  // 1e10 s is about 317 years after 2000, beyond the last date, and this function answers a
  // refusal with an empty string.
  EXPECT_EQ(TimeUtils::absoluteTimeToStr(1.0e10), "");
}

TEST(TimeUtils, RelativeTexts) {
  struct Case {
    const char* text;
    double expected;
  };
  // With a day count, 1T01:02:03 is 86400 + 3723 = 90123 s. The fraction of 00:05:30.250 is
  // checked but dropped, as use of milliseconds is off, leaving 330. The refused texts include
  // one-digit hours or minutes, a four-digit day count, and a fraction on a text without hours.
  const Case cases[] = {{"00:05", 5.0},
                        {"01:02:03", 3723.0},
                        {"1T01:02:03", 90123.0},
                        {"+00:00:01", 1.0},
                        {"00:05:30.250", 330.0},
                        {"999T23:59:59", 86399999.0},
                        {"05", kUnsetTime},
                        {"1:02:03", kUnsetTime},
                        {"1234T01:02:03", kUnsetTime},
                        {"1T5:30", kUnsetTime},
                        {"01:02:03Z", kUnsetTime},
                        {"05:30.250", kUnsetTime},
                        {"24:00:00", kUnsetTime},
                        {"", kUnsetTime}};
  for (const Case& c : cases) EXPECT_EQ(relative(c.text, 1, 0), c.expected) << c.text;
  // The sign covers the whole duration, fraction included: minus one day and 1.5 s gives -86401.5.
  EXPECT_EQ(relative("-001T00:00:01.500", 1, 1), -(86400.0 + 1.5));
  EXPECT_EQ(relative("00:05:30.250", 0, 0), kUnsetTime);

  // Leading groups that are zero are left out unless the day count is asked for, so 5 s prints as
  // two digits here and as 000T00:00:05 below.
  EXPECT_EQ(formatRelative(5, 0, 0, 0), "05");
  EXPECT_EQ(formatRelative(65, 0, 0, 0), "01:05");
  EXPECT_EQ(formatRelative(3605, 0, 0, 0), "01:00:05");
  EXPECT_EQ(formatRelative(90000, 0, 0, 0), "001T01:00:00");
  EXPECT_EQ(formatRelative(5, 0, 0, 1), "000T00:00:05");
  EXPECT_EQ(formatRelative(-10, 0, 0, 1), "-000T00:00:10");
  // The value rounds to zero first, and a zero carries no minus sign.
  EXPECT_EQ(formatRelative(-0.4, 0, 0, 1), "000T00:00:00");
  EXPECT_EQ(formatRelative(1.5, 1, 1, 0), "+01.500");
  EXPECT_EQ(formatRelative(86399999, 0, 0, 1), "999T23:59:59");
  // 86400000 s is exactly 1000 days, one more than the three-digit day count can show.
  EXPECT_EQ(formatRelative(86400000, 0, 0, 1), "refused");

  std::string appended = "at ";
  TimeUtils::formatRelativeTime(5, appended, TimeUtils::NO_MSECS, TimeUtils::NO_SIGN, TimeUtils::NO_DOY);
  EXPECT_EQ(appended, "at 05");
}

TEST(TimeUtils, CheckFunctionsThrowTheirMessages) {
  // The check functions share one signature, so a plain function pointer serves them all; errorOf
  // gives back the message, or "no error" when nothing was thrown.
  auto message = [](void (*check)(const std::string&, size_t), const std::string& text, size_t position) {
    return qent_test::errorOf([&] { check(text, position); });
  };
  EXPECT_EQ(message(TimeUtils::checkDigitInPos, "1", 3), "Index out of bound");
  EXPECT_EQ(message(TimeUtils::checkDigitInPos, "x", 0), "Is not a digit");
  EXPECT_EQ(message(TimeUtils::checkTSepInPos, "x", 0), "Is not a T separator");
  EXPECT_EQ(message(TimeUtils::checkColonInPos, "x", 0), "Is not a colon");
  EXPECT_EQ(message(TimeUtils::checkColonInPos, ":", 0), "no error");
  // Asking one past the end gives false here, where checkDigitInPos throws for a position out of
  // bounds.
  EXPECT_FALSE(TimeUtils::isDigitInPos("1", 1));
}

TEST(TimeUtils, CalendarAndJulianDates) {
  // Months count from 0, so 1 is February. The year 1900 is divisible by 100 but not by 400 and
  // has no leap day.
  EXPECT_EQ(TimeUtils::daysInMonth(2000, 1), 29);
  EXPECT_EQ(TimeUtils::daysInMonth(1900, 1), 28);
  EXPECT_TRUE(TimeUtils::isLeapYear(2000));
  EXPECT_FALSE(TimeUtils::isLeapYear(2100));
  // A leap year: 366 * 86400 = 31622400.
  EXPECT_EQ(TimeUtils::secondsInYear(2004), 31622400);
  // This day count starts at midnight while time zero is noon, hence the half day.
  EXPECT_EQ(TimeUtils::timeToMJD2000(0.0), 0.5);
  EXPECT_EQ(TimeUtils::timeToJD(0.0), 2451545.0);
  // Julian dates keep about 1e-5 s of resolution near J2000.
  EXPECT_NEAR(TimeUtils::MJD2000ToTime(TimeUtils::timeToMJD2000(1234.5)), 1234.5, 1e-4);
  EXPECT_NEAR(TimeUtils::JDToTime(TimeUtils::timeToJD(-5000.25)), -5000.25, 1e-4);
  EXPECT_NEAR(TimeUtils::MJDToTime(TimeUtils::timeToMJD(777.0)), 777.0, 1e-4);

  int day, month, year, hour, minute, second, millisecond;
  TimeUtils::getAbsTimeComponents(absolute("2031-03-05T14:07:09"), day, month, year, hour, minute, second,
                                  millisecond, TimeUtils::NO_MSECS);
  // Packs the date into one number, 2031 * 10000 + 3 * 100 + 5, so that a single comparison covers
  // three outputs.
  EXPECT_EQ(year * 10000 + month * 100 + day, 20310305);
  EXPECT_EQ(TimeUtils::timeToITLString(absolute("2031-03-05T14:07:09")), "05-Mar-2031_14:07:09");
}

TEST(TimeUtils, CurrentTimeAndCalendarRecords) {
  double now = 0.0;
  ASSERT_TRUE(TimeUtils::getCurrentTime(now));
  EXPECT_GT(now, absolute("2020-01-01T00:00:00"));
  std::string text;
  EXPECT_TRUE(TimeUtils::formatCurrentTime(text));
  // The length of a text such as 2000-01-01T12:00:00, with neither milliseconds nor zone letter.
  EXPECT_EQ(text.size(), 19u);

  std::tm calendar{};
  const char* input = "2021-07-04 10:20:30 rest";
  // The result points at the first character the format did not consume, so text may follow the
  // date.
  const char* stop = TimeUtils::str_to_tm_struct(input, "%Y-%m-%d %H:%M:%S", &calendar);
  ASSERT_NE(stop, nullptr);
  EXPECT_STREQ(stop, " rest");
  char buffer[32];
  EXPECT_EQ(TimeUtils::tm_struct_to_str(buffer, sizeof buffer, "%d/%m/%Y", &calendar), 10u);
  EXPECT_STREQ(buffer, "04/07/2021");

  std::tm parsed{};
  const char* whole = "2021-07-04";
  EXPECT_EQ(TimeUtils::my_strptime(whole, "%Y-%m-%d", &parsed), whole + 10);
  // std::tm counts months from 0, so July is 6.
  EXPECT_EQ(parsed.tm_mon, 6);
  EXPECT_EQ(TimeUtils::my_strptime("July", "%Y", &parsed), nullptr);
}
