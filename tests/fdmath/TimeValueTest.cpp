/*
 * Checks Time and DeltaTime as counts of days, and the calendar functions that turn dates into
 * such counts and back. Day 0 is 2000-01-01T00:00:00. Most values are compared exactly, because
 * they are stored as given or pass through the same arithmetic in the test; seconds recovered from
 * a day count get a tolerance. Refused input writes a trace to standard error, which the failure
 * fixtures discard and the UTC and CRF test examines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "fdmath/DeltaTime.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionTooLarge.h"
#include "fdmath/ExceptionTooSmall.h"
#include "fdmath/Time.h"
#include "fdmath/TimeCalendar.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/support/TestNames.h"

using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

TEST(Time, StoresTdbValuesAndComparesExactly) {
  const Time t(1234.5, tim::TDB);
  EXPECT_EQ(t.getTdb(), 1234.5);
  EXPECT_EQ(Time(1234.5).getTdb(), 1234.5);
  EXPECT_EQ(t.getMjd(tim::TDB), 1234.5);
  const Time a(1.0), b(1.0);
  EXPECT_EQ(min(a, b).getTdb(), 1.0);
  EXPECT_EQ(max(Time(1.0), Time(2.0)).getTdb(), 2.0);
  EXPECT_EQ(mean(Time(1.0), Time(2.0)).getTdb(), 1.5);
  EXPECT_TRUE(Time(1.0) < Time(2.0));
  // Doubles just above 1 lie about 2.2e-16 apart, so 1e-15 is a real difference and the comparison
  // may apply no tolerance.
  EXPECT_TRUE(Time(1.0) != Time(1.0 + 1e-15));
}

TEST(Time, ArithmeticWithDurationsAndPlainNumbers) {
  const Time t(10.0);
  // The duration runs from the first time to the second, so going from day 1 to day 0 is minus one
  // day, or -86400 seconds.
  EXPECT_EQ(DeltaTime(Time(1.0), Time(0.0)).getS(), -86400.0);
  EXPECT_EQ((Time(3.0) - Time(1.0)).getDouble(), 2.0);
  EXPECT_EQ((t + DeltaTime(0.5)).getTdb(), 10.5);
  // A plain number is added as days, and the result can be used directly as a double.
  const double later = t + 1.0;
  EXPECT_EQ(later, 11.0);
  EXPECT_EQ((t * 2.0).getTdb(), 20.0);
  Time u = t;
  u += DeltaTime(1.0);
  u -= DeltaTime(0.25);
  EXPECT_EQ(u.getTdb(), 10.75);
}

TEST(Time, RoundingToSecondsAndMilliseconds) {
  EXPECT_EQ(roundTdbMilliSeconds(Time(0.25 + 0.0004 / 86400.0)).getTdb(), 0.25);
  EXPECT_EQ(roundTdbSeconds(Time(0.5 / 86400.0)).getTdb(), 1.0 / 86400.0);
  EXPECT_EQ(floorTdbSeconds(Time(1.9 / 86400.0)).getTdb(), 1.0 / 86400.0);
  // Flooring goes towards minus infinity and not towards zero: half a millisecond before day 0
  // becomes a whole millisecond before it.
  EXPECT_EQ(floorTdbMilliSeconds(Time(-0.0005 / 86400.0)).getTdb(), -1.0 / 86400000.0);
}

// A DeltaTime is built from days and getDouble returns days, but converting it to double gives
// seconds. That is why 2.0 / d divides by 86400, while d / 4.0 is still a duration of a quarter
// day.
TEST(DeltaTime, UnitsArithmeticAndPrinting) {
  const DeltaTime d(1.0);
  EXPECT_EQ(d.getS(), 86400.0);
  EXPECT_EQ(static_cast<double>(d), 86400.0);
  EXPECT_EQ(2.0 / d, 2.0 / 86400.0);
  EXPECT_EQ((d / 4.0).getDouble(), 0.25);
  EXPECT_EQ(d / DeltaTime(0.5), 2.0);
  // The sign bit is checked because -0.0 == 0.0 holds. abs has to clear the sign of a negative
  // zero, and negation has to set it, which subtracting from zero would not do.
  EXPECT_TRUE(std::signbit(abs(DeltaTime(-0.0)).getDouble()) == false);
  EXPECT_TRUE(std::signbit((-DeltaTime(0.0)).getDouble()));
  EXPECT_EQ(min(DeltaTime(1.0), DeltaTime(1.0)).getDouble(), 1.0);
  std::ostringstream os;
  os << d;
  EXPECT_EQ(os.str(), "86400.000000000000 [s]");
}

using TimeFailures = QuietTrace;

TEST_F(TimeFailures, UnknownScaleCodes) {
  // Scale 0 is what a format text without a scale yields, so it must not pass as a valid scale of
  // a time.
  for (unsigned int scale : {0u, 4u}) {
    try {
      Time(1.0, scale);
      // Reached if the constructor accepts the scale; FAIL then leaves the test at once.
      FAIL() << "scale " << scale << " accepted";
    } catch (const ExceptionInvalidValue<unsigned int>& e) {
      EXPECT_EQ(std::string(e.what()), "Invalid value '" + std::to_string(scale) + "' in 'input argument iScale'");
    }
  }
  EXPECT_THROW(Time(1.0).getMjd(0), ExceptionInvalidValue<unsigned int>);
}

// stderrOf swallows the exception that ends each call, so the evidence is in the trace, which must
// name both the cause and the Time member it passed through.
TEST(Time, UtcAndCrfGoThroughTheUnavailableOrbitBackEnd) {
  for (unsigned int scale : {tim::UTC, tim::CRF}) {
    const std::string trace = stderrOf([&] { Time(1.0, scale); });
    EXPECT_NE(trace.find("std::exception thrown: Unimplemented function"), std::string::npos) << trace;
    EXPECT_NE(trace.find("... called by Time::Time( double dMjd, unsigned int iScale )"), std::string::npos) << trace;
  }
  const std::string trace = stderrOf([] { Time(1.0).getUtc(); });
  EXPECT_NE(trace.find("... called by double Time::getUtc()"), std::string::npos) << trace;
}

struct CalendarCase {
  int year, month, day, hour, minute;
  double second;
  // Days since 2000-01-01T00:00:00, negative for earlier dates.
  double dayCount;
};

class CalendarDays : public testing::TestWithParam<CalendarCase> {};

TEST_P(CalendarDays, DayCountsAndBack) {
  const CalendarCase c = GetParam();
  EXPECT_NEAR(cal2mjd(c.year, c.month, c.day, c.hour, c.minute, c.second), c.dayCount, 1e-12);
  if (c.year < 1000) return;  // two-digit years come back as full years
  int y, m, d, h, mi;
  double s;
  mjd2cal(c.dayCount, y, m, d, h, mi, s);
  EXPECT_EQ(y, c.year);
  EXPECT_EQ(m, c.month);
  EXPECT_EQ(d, c.day);
  EXPECT_EQ(h, c.hour);
  EXPECT_EQ(mi, c.minute);
  // Near day 8825 neighbouring doubles are about 1.8e-12 days apart, which is 1.6e-7 seconds. The
  // seconds therefore cannot come back exactly.
  EXPECT_NEAR(s, c.second, 1e-6);
}

// 1 March 2000 at noon is 31 + 29 + 0.5 = 60.5, as 2000 is a leap year. 1900 is not: its 1 March
// lies 36524 - 59 = 36465 days before day 0. Two-digit years are completed to the nearer century,
// 24 to 2024 and 99 to 1999.
INSTANTIATE_TEST_SUITE_P(
    Dates, CalendarDays,
    testing::Values(CalendarCase{2000, 1, 1, 0, 0, 0.0, 0.0}, CalendarCase{2000, 3, 1, 12, 0, 0.0, 60.5},
                    CalendarCase{1999, 12, 31, 0, 0, 0.0, -1.0}, CalendarCase{1900, 3, 1, 0, 0, 0.0, -36465.0},
                    CalendarCase{2100, 2, 28, 0, 0, 0.0, 36583.0}, CalendarCase{1999, 12, 31, 18, 0, 0.0, -0.25},
                    CalendarCase{2024, 2, 29, 6, 30, 15.0, 8825.0 + (6 * 3600 + 30 * 60 + 15) / 86400.0},
                    CalendarCase{24, 1, 1, 0, 0, 0.0, 8766.0}, CalendarCase{99, 1, 1, 0, 0, 0.0, -365.0}),
    qent_test::namedBy([](const CalendarCase& c) {
      return qent_test::words(c.year, c.month, c.day, c.hour, c.minute, c.second);
    }));

using CalendarFailures = QuietTrace;

TEST_F(CalendarFailures, InvalidDatesAreRefusedWithAllTheirFields) {
  // The upper bounds are exclusive, so hour 24, minute 60 and second 60.0 are refused instead of
  // being carried over. 2100 has no 29 February because a century year is a leap year only if 400
  // divides it.
  for (const CalendarCase& c : {CalendarCase{2024, 2, 30, 0, 0, 0.0, 0}, CalendarCase{2023, 2, 29, 0, 0, 0.0, 0},
                                CalendarCase{2100, 2, 29, 0, 0, 0.0, 0}, CalendarCase{2024, 1, 1, 24, 0, 0.0, 0},
                                CalendarCase{2024, 1, 1, 0, 60, 0.0, 0}, CalendarCase{2024, 1, 1, 0, 0, 60.0, 0},
                                CalendarCase{2024, 1, 1, 0, 0, -0.001, 0}, CalendarCase{2024, 0, 1, 0, 0, 0.0, 0},
                                // The two-digit-year rule cannot count this year; it is refused, not a crash.
                                CalendarCase{-1951, 1, 1, 0, 0, 0.0, 0},
                                CalendarCase{std::numeric_limits<int>::max() - 1950, 1, 1, 0, 0, 0.0, 0}}) {
    try {
      cal2mjd(c.year, c.month, c.day, c.hour, c.minute, c.second);
      // ADD_FAILURE records the problem and lets the loop go on to the remaining dates, which FAIL
      // would not.
      ADD_FAILURE() << c.year << "-" << c.month << "-" << c.day << " accepted";
    } catch (const ExceptionString& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Invalid date: \nyear   = " + std::to_string(c.year) + "\n", 0), 0u);
    }
  }
  EXPECT_NO_THROW(cal2mjd(2000, 2, 29, 0, 0, 0.0));
}

// In the leap year 2024, 1 March is day 31 + 29 + 1 = 61, one more than in 2023. Month and day are
// packed into one number for the check, so 229 means 29 February.
TEST(Calendar, DayOfYearConversions) {
  int doy = 0;
  cal2doy(2024, 3, 1, doy);
  EXPECT_EQ(doy, 61);
  cal2doy(2023, 3, 1, doy);
  EXPECT_EQ(doy, 60);
  int month = 0, day = 0;
  doy2cal(2024, 60, month, day);
  EXPECT_EQ(month * 100 + day, 229);
  doy2cal(2024, 366, month, day);
  EXPECT_EQ(month * 100 + day, 1231);
  EXPECT_EQ(doy2mjd(2024, 60, 0, 0, 0.0), cal2mjd(2024, 2, 29, 0, 0, 0.0));
}

// The exception type tells the causes apart: a year outside the supported range, a day above the
// length of its month or year, and a day below 1. cal2doy refuses 1900 although cal2mjd accepts
// it.
TEST_F(CalendarFailures, DayOfYearRangeChecks) {
  int doy = 0, month = 0, day = 0;
  EXPECT_THROW(cal2doy(1900, 1, 1, doy), ExceptionOutOfRange<int>);
  EXPECT_THROW(cal2doy(2023, 2, 29, doy), ExceptionTooLarge<int>);
  EXPECT_THROW(cal2doy(2023, 2, 0, doy), ExceptionTooSmall<int>);
  EXPECT_THROW(doy2cal(2024, 367, month, day), ExceptionTooLarge<int>);
  EXPECT_THROW(doy2cal(2023, 366, month, day), ExceptionTooLarge<int>);
  int year = 2023, hour = 0, minute = 0;
  double second = 1.0;
  EXPECT_THROW(doy2doyRound(6, year, doy, hour, minute, second), ExceptionOutOfRange<unsigned int>);
}

// 59.9996 rounds to 60.000 at three digits, and the carry runs through minute, hour, day and month
// into the year. 59.9994 rounds to 59.999, so nothing else may change.
TEST(Calendar, RoundingCarriesIntoLargerFields) {
  int year = 2023, month = 12, day = 31, hour = 23, minute = 59;
  double second = 59.9996;
  cal2calRound(3, year, month, day, hour, minute, second);
  EXPECT_EQ(year * 10000 + month * 100 + day, 20240101);
  EXPECT_EQ(hour + minute, 0);
  EXPECT_EQ(second, 0.0);

  year = 2023, month = 12, day = 31, hour = 23, minute = 59, second = 59.9994;
  cal2calRound(3, year, month, day, hour, minute, second);
  EXPECT_EQ(day, 31);
  EXPECT_NEAR(second, 59.999, 1e-12);

  int doy = 365;
  year = 2100, hour = 23, minute = 59, second = 59.7;
  doy2doyRound(0, year, doy, hour, minute, second);
  EXPECT_EQ(year, 2100);
  EXPECT_EQ(doy, 366);
}

}  // namespace
