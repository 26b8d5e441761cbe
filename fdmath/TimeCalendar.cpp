#include "fdmath/TimeCalendar.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionTooLarge.h"
#include "fdmath/ExceptionTooSmall.h"
#include "fdmath/StreamText.h"
#include "fdmath/stdExtension.h"
#include "fdmath/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Days before each month in a common year.
const int kCumulativeDays[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

int daysInMonth(int year, int month) {
  int days = kCumulativeDays[month] - kCumulativeDays[month - 1];
  if (month == 2 && isGregorianLeapYear(year)) ++days;
  return days;
}

const char* const kRoundComment =
    "max value allowed given by double precision accuracy of 15 digits5 for integer part, 10 for fractional in "
    "days -> eps of 8.64e-6 < 1e-5 seconds";

// Day count of the whole-day part of a valid calendar date.
int wholeDays(int year, int month, int day) {
  const int a = (14 - month) / 12;
  const int y = (year % 1900) + 100 * (2000 / (year + 1951)) - a;
  const int m = month + 12 * a;
  return day + (367 * m - 734) / 12 + (1461 * y) / 4 - 36496;
}

// The integer steps of the date algorithm, shared by mjd2cal and mjd2doy.
void splitDayCount(double dMjd, int& year, int& month, int& day, int& hour, int& minute, double& second) {
  // Wide integers keep day counts far outside the calendar range (and NaN)
  // from overflowing; inside it the results are those of 32-bit arithmetic.
  const double whole = std::floor(dMjd);
  const long long g = std::isnan(whole) ? 0 : static_cast<long long>(std::max(-1e12, std::min(1e12, whole)));
  const long long h = (4000 * g + 145864000) / 1461001;
  const long long L = g + 18262 - (1461 * h) / 4 + 18234;
  const long long J = (80 * L) / 2447;
  day = static_cast<int>(L - (2447 * J) / 80);
  const long long K = (80 * L) / 26917;
  month = static_cast<int>(J - 12 * K + 2);
  year = static_cast<int>(h + K + 1900);
  double f = (dMjd - static_cast<double>(g)) * 24.0;
  hour = std::isfinite(f) ? static_cast<int>(f) : 0;
  f = (f - hour) * 60.0;
  minute = std::isfinite(f) ? static_cast<int>(f) : 0;
  second = (f - minute) * 60.0;
}

}  // namespace

bool isGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

double cal2mjd(int year, int month, int day, int hour, int minute, double second) {
  static const std::string sCaller =
      "double cal2mjd( int year, int month, int day, int hour, int minute, double second )";
  return withMathsCallerChain(sCaller, [&]() -> double {
    const std::string sMessage = "Invalid date: \nyear   = " + streamText(year) +
                                 "\nmonth  = " + streamText(month) + "\nday    = " +
                                 streamText(day) + "\nhour   = " + streamText(hour) +
                                 "\nminute = " + streamText(minute) + "\nsecond = " +
                                 streamText(second) + "\n";
    const bool invalid = month == 0 || day == 0 || month < 1 || month > 12 || day < 1 ||
                         day > daysInMonth(year, month) || hour < 0 || hour > 23 ||
                         minute < 0 || minute > 59 || !(second < 60.0) || second < 0.0 ||
                         // The two-digit-year rule divides by year + 1951; years at or below -1951
                         // cannot be counted, and years whose sum would overflow an int cannot either.
                         year <= -1951 || year > std::numeric_limits<int>::max() - 1951;
    if (invalid) throw ExceptionString(sCaller, sMessage, "");
    const int k = (hour * 60 + minute) * 60;
    return wholeDays(year, month, day) + (second + k) * S;
  });
}

double doy2mjd(int iYear, int iDoy, int iHour, int iMinute, double dSecond) {
  return withMathsCallerChain("double doy2mjd( int iYear, int iDoy, int iHour, int iMinute, double dSecond )", [&] {
    int month = 0;
    int day = 0;
    doy2cal(iYear, iDoy, month, day);
    return cal2mjd(iYear, month, day, iHour, iMinute, dSecond);
  });
}

double cal2mjd(int iYear, int iDoy, int iHour, int iMinute, double dSecond) {
  return doy2mjd(iYear, iDoy, iHour, iMinute, dSecond);
}

void mjd2cal(double dMjd, int& iYear, int& iMonth, int& iDay, int& iHour, int& iMinute, double& dSecond) {
  splitDayCount(dMjd, iYear, iMonth, iDay, iHour, iMinute, dSecond);
}

void mjd2doy(double dMjd, int& iYear, int& iDoy, int& iHour, int& iMinute, double& dSecond) {
  withMathsCallerChain(
      "void mjd2doy( double dMjd, int &iYear, int &iDoy, int &iHour, int &iMinute, double &dSecond )", [&] {
        int month = 0;
        int day = 0;
        splitDayCount(dMjd, iYear, month, day, iHour, iMinute, dSecond);
        cal2doy(iYear, month, day, iDoy);
      });
}

void mjd2cal(double dMjd, int& iYear, int& iDoy, int& iHour, int& iMinute, double& dSecond) {
  mjd2doy(dMjd, iYear, iDoy, iHour, iMinute, dSecond);
}

void cal2doy(int iYear, int iMonth, int iDay, int& iDoy) {
  static const std::string sCaller = "cal2doy( int iYear, int iMonth, int iDay, int &iDoy )";
  if (iYear < 1901 || iYear > 2999) throw ExceptionOutOfRange<int>(sCaller, "iYear", 1901, 2999, iYear, "");
  if (iMonth < 1 || iMonth > 12) throw ExceptionOutOfRange<int>(sCaller, "iMonth", 1, 12, iMonth, "");
  if (iDay < 1) throw ExceptionTooSmall<int>(sCaller, "iDay", 1, iDay, "");
  const int maxDay = daysInMonth(iYear, iMonth);
  if (iDay > maxDay) {
    throw ExceptionTooLarge<int>(sCaller, "iDay", maxDay, iDay,
                                 "max allowed value is the number of days in month " + std::to_string(iMonth));
  }
  iDoy = iDay + kCumulativeDays[iMonth - 1];
  if (iMonth > 2 && isGregorianLeapYear(iYear)) ++iDoy;
}

void doy2cal(int iYear, int iDoy, int& iMonth, int& iDay) {
  static const std::string sCaller = "void doy2cal( int iYear, int iDoy, int &iMonth, int &iDay )";
  if (iYear < 1901 || iYear > 2999) throw ExceptionOutOfRange<int>(sCaller, "iYear", 1901, 2999, iYear, "");
  if (iDoy < 1) throw ExceptionTooSmall<int>(sCaller, "iDoy", 1, iDoy, "");
  const bool leap = isGregorianLeapYear(iYear);
  const int w = (leap && iDoy > 59) ? iDoy - 1 : iDoy;
  if (w >= 366) {
    throw ExceptionTooLarge<int>(sCaller, "iDoyMod", 365, w,
                                 "iDoyMod is the input iDoy modified for leap years; max allowed value is number "
                                 "of days in non-leap year");
  }
  int month = 1;
  while (month < 12 && w > kCumulativeDays[month]) ++month;
  iMonth = month;
  iDay = w - kCumulativeDays[month - 1];
  if (leap && iDoy == 60) ++iDay;
}

void doy2doyRound(unsigned int n, int& iYear, int& iDoy, int& iHour, int& iMinute, double& dSecond) {
  if (n > 5) {
    throw ExceptionOutOfRange<unsigned int>(
        "void doy2doyRound( unsigned int iSecNumFractionalDigits, int &iYear, int &iDoy, int &iHour, int "
        "&iMinute, double &dSecond )",
        "iSecNumFractionalDigits", 0u, 5u, n, kRoundComment);
  }
  dSecond = ext::roundToFractional(dSecond, n);
  if (dSecond != 60.0) return;
  dSecond = 0.0;
  if (++iMinute != 60) return;
  iMinute = 0;
  if (++iHour != 24) return;
  iHour = 0;
  const int previousDoy = iDoy++;
  if (previousDoy == 366 || (previousDoy == 365 && iYear % 4 != 0)) {
    iDoy = 1;
    ++iYear;
  }
}

void cal2calRound(unsigned int n, int& iYear, int& iMonth, int& iDay, int& iHour, int& iMinute, double& dSecond) {
  static const std::string sCaller =
      "void cal2calRound( unsigned int iSecNumFractionalDigits, int &iYear, int &iMonth, int &iDay, int &iHour, "
      "int &iMinute, double &dSecond )";
  withCallerChain(sCaller, [&] {
    if (n > 5) throw ExceptionOutOfRange<unsigned int>(sCaller, "iSecNumFractionalDigits", 0u, 5u, n, kRoundComment);
    dSecond = ext::roundToFractional(dSecond, n);
    if (dSecond != 60.0) return;
    int doy = 0;
    cal2doy(iYear, iMonth, iDay, doy);
    doy2doyRound(n, iYear, doy, iHour, iMinute, dSecond);
    doy2cal(iYear, doy, iMonth, iDay);
  });
}

Time::Time(int iYear, int iMonth, int iDay, int iHour, int iMinute, double dSecond, unsigned int iScale)
    : dTdb(construct(cal2mjd(iYear, iMonth, iDay, iHour, iMinute, dSecond), iScale)) {}

Time::Time(int iYear, int iDoy, int iHour, int iMinute, double dSecond, unsigned int iScale)
    : dTdb(construct(doy2mjd(iYear, iDoy, iHour, iMinute, dSecond), iScale)) {}

void Time::getCal(int& iYear, int& iMonth, int& iDay, int& iHour, int& iMinute, double& dSecond,
                  unsigned int iScale) const {
  const double count = dayCountOnScale(
      dTdb, iScale,
      "Time::getCal( int &iYear, int &iMonth, int &iDay, int &iHour, int &iMinute, double &dSecond, unsigned int "
      "iScale ) const");
  mjd2cal(count, iYear, iMonth, iDay, iHour, iMinute, dSecond);
}

void Time::getDoy(int& iYear, int& iDoy, int& iHour, int& iMinute, double& dSecond, unsigned int iScale) const {
  const double count = dayCountOnScale(
      dTdb, iScale,
      "void Time::getDoy( int &iYear, int &iDoy, int &iHour, int &iMinute, double &dSecond, unsigned int iScale ) "
      "const");
  mjd2doy(count, iYear, iDoy, iHour, iMinute, dSecond);
}
