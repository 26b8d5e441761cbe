#include "attitude/config/TimeUtils.h"

#include "attitude/config/StringUtils.h"
#include "fdmath/TimeCalendar.h"
#include "platform/Calendar.h"

#include <fmt/format.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace sims {

const int32_t TimeUtils::DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kJ2000JulianDate = 2451545.0;
constexpr double kModifiedJulianOffset = 2400000.0;
constexpr double kMJD2000Offset = 51544.5;
constexpr int64_t kNoonOffset = 43200;
constexpr int64_t kMaxRelativeSeconds = 86399999;
// Far beyond any accepted year; keeps the calendar walk short for absurd input.
constexpr double kTimeClamp = 1.0e12;

int firstYear() { return TimeUtils::JULIAN_REF_YEAR - TimeUtils::MAX_JULIAN_YEAR; }
int lastYear() { return TimeUtils::JULIAN_REF_YEAR + TimeUtils::MAX_JULIAN_YEAR - 1; }

double clampTime(double time) {
  if (std::isnan(time)) return 0.0;
  return std::max(-kTimeClamp, std::min(kTimeClamp, time));
}

int roundHalfAway(double value) { return static_cast<int>(std::lround(value)); }

// Reads `count` digits from the position; throws like checkDigitInPos.
int readDigits(const std::string& text, size_t position, size_t count) {
  int value = 0;
  for (size_t k = 0; k < count; ++k) {
    TimeUtils::checkDigitInPos(text, position + k);
    value = value * 10 + (text[position + k] - '0');
  }
  return value;
}

bool hasCharAt(const std::string& text, size_t position, char expected) {
  return position < text.size() && text[position] == expected;
}

// Whole seconds and milliseconds of a duration's magnitude.
struct DurationParts {
  bool negative;
  int64_t wholeSeconds;
  int milliseconds;
};

DurationParts splitDuration(double duration, TimeUtils::use_msecs_e useMsecs) {
  const double magnitude = std::fabs(clampTime(duration));
  DurationParts parts{false, 0, 0};
  if (useMsecs == TimeUtils::USE_MSECS) {
    const double whole = std::trunc(magnitude);
    parts.wholeSeconds = static_cast<int64_t>(whole);
    parts.milliseconds = roundHalfAway((magnitude - whole) * 1000.0);
    if (parts.milliseconds == 1000) {
      parts.milliseconds = 0;
      ++parts.wholeSeconds;
    }
  } else {
    parts.wholeSeconds = std::llround(magnitude);
  }
  parts.negative = duration < 0.0 && (parts.wholeSeconds != 0 || parts.milliseconds != 0);
  return parts;
}

}  // namespace

void TimeUtils::checkDigitInPos(const std::string& text, size_t position) {
  if (position >= text.size()) throw std::runtime_error("Index out of bound");
  if (!isDigitInPos(text, position)) throw std::runtime_error("Is not a digit");
}

void TimeUtils::checkTSepInPos(const std::string& text, size_t position) {
  if (position >= text.size()) throw std::runtime_error("Index out of bound");
  if (text[position] != 'T') throw std::runtime_error("Is not a T separator");
}

void TimeUtils::checkColonInPos(const std::string& text, size_t position) {
  if (position >= text.size()) throw std::runtime_error("Index out of bound");
  if (text[position] != ':') throw std::runtime_error("Is not a colon");
}

bool TimeUtils::isDigitInPos(const std::string& text, size_t position) {
  return position < text.size() && StringUtils::isDigit(text[position]);
}

bool TimeUtils::isTSepInPos(const std::string& text, size_t position) { return hasCharAt(text, position, 'T'); }

bool TimeUtils::isColonInPos(const std::string& text, size_t position) { return hasCharAt(text, position, ':'); }

bool TimeUtils::isLeapYear(int year) { return isGregorianLeapYear(year); }

int32_t TimeUtils::secondsInYear(int year) { return isLeapYear(year) ? 31622400 : 31536000; }

int32_t TimeUtils::daysInMonth(int year, int monthIndex) {
  return DAYS_IN_MONTH[monthIndex] + ((monthIndex == 1 && isLeapYear(year)) ? 1 : 0);
}

bool TimeUtils::calendarToJulianDate(int year, int month, int day, double& time) {
  if (year < firstYear() || year > lastYear() || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month - 1)) {
    return false;
  }
  int64_t dayOfYear = day - 1;
  for (int m = 0; m < month - 1; ++m) dayOfYear += daysInMonth(year, m);
  int64_t seconds = dayOfYear * 86400;
  for (int y = JULIAN_REF_YEAR; y < year; ++y) seconds += secondsInYear(y);
  for (int y = year; y < JULIAN_REF_YEAR; ++y) seconds -= secondsInYear(y);
  time = static_cast<double>(seconds - kNoonOffset);
  return true;
}

bool TimeUtils::parseAbsoluteTime(const std::string& text, double& time, parse_msecs_e parseMsecs,
                                  use_msecs_e useMsecs, use_zulu_e useZulu) {
  try {
    const int year = readDigits(text, 0, 4);
    if (!hasCharAt(text, 4, '-')) return false;
    const int month = readDigits(text, 5, 2);
    if (!hasCharAt(text, 7, '-')) return false;
    const int day = readDigits(text, 8, 2);
    if (!hasCharAt(text, 10, 'T')) return false;
    const int hour = readDigits(text, 11, 2);
    if (!hasCharAt(text, 13, ':')) return false;
    const int minute = readDigits(text, 14, 2);
    if (!hasCharAt(text, 16, ':')) return false;
    const int second = readDigits(text, 17, 2);
    if (hour > 23 || minute > 59 || second > 59) return false;
    size_t position = 19;
    int milliseconds = 0;
    if (hasCharAt(text, position, '.')) {
      if (parseMsecs != PARSE_MSECS) return false;
      milliseconds = readDigits(text, position + 1, 3);
      position += 4;
    }
    if (position < text.size()) {
      if (text[position] != 'Z' || useZulu != USE_ZULU || position + 1 != text.size()) return false;
    }
    double value = 0.0;
    if (!calendarToJulianDate(year, month, day, value)) return false;
    value += hour * 3600.0 + minute * 60.0 + second;
    if (useMsecs == USE_MSECS) value += milliseconds * 0.001;
    time = value;
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

bool TimeUtils::parseRelativeTime(const std::string& text, double& duration, parse_msecs_e parseMsecs,
                                  use_msecs_e useMsecs) {
  if (text.empty()) return false;
  try {
    size_t p = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') p = 1;
    auto remaining = [&]() { return text.size() - p; };

    int days = 0;
    if (remaining() >= 4 && (isTSepInPos(text, p + 1) || isTSepInPos(text, p + 2) || isTSepInPos(text, p + 3))) {
      size_t digits = 0;
      while (!isTSepInPos(text, p)) {
        checkDigitInPos(text, p);
        days = days * 10 + (text[p] - '0');
        ++p;
        ++digits;
      }
      if (digits == 0) return false;
      ++p;
    }
    int hours = 0;
    if (remaining() >= 6 && (isColonInPos(text, p + 2) || isColonInPos(text, p + 5))) {
      hours = readDigits(text, p, 2);
      checkColonInPos(text, p + 2);
      if (hours > 23) return false;
      p += 3;
    }
    int minutes = 0;
    if (remaining() >= 2) {
      checkColonInPos(text, p + 2);
      minutes = readDigits(text, p, 2);
      if (minutes > 59) return false;
      p += 3;
    }
    const int seconds = readDigits(text, p, 2);
    if (seconds > 59) return false;
    p += 2;
    int milliseconds = 0;
    if (hasCharAt(text, p, '.')) {
      if (parseMsecs != PARSE_MSECS) return false;
      milliseconds = readDigits(text, p + 1, 3);
      p += 4;
    }
    if (p != text.size()) return false;
    double value = days * 86400.0 + hours * 3600.0 + minutes * 60.0 + seconds;
    if (useMsecs == USE_MSECS) value += milliseconds * 0.001;
    duration = negative ? -value : value;
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

void TimeUtils::getAbsTimeComponents(double time, int& day, int& month, int& year, int& hour, int& minute,
                                     int& second, int& millisecond, use_msecs_e useMsecs) {
  const double clamped = clampTime(time);
  int64_t whole = 0;
  millisecond = 0;
  if (useMsecs == USE_MSECS) {
    const double floorSeconds = std::floor(clamped);
    whole = static_cast<int64_t>(floorSeconds);
    millisecond = roundHalfAway((clamped - floorSeconds) * 1000.0);
    if (millisecond == 1000) {
      millisecond = 0;
      ++whole;
    }
  } else {
    whole = std::llround(clamped);
  }
  int64_t count = whole + kNoonOffset;
  year = JULIAN_REF_YEAR;
  while (count < 0) {
    --year;
    count += secondsInYear(year);
  }
  while (count >= secondsInYear(year)) {
    count -= secondsInYear(year);
    ++year;
  }
  second = static_cast<int>(count % 60);
  minute = static_cast<int>((count / 60) % 60);
  hour = static_cast<int>((count / 3600) % 24);
  int remainingDays = static_cast<int>(count / 86400);
  int monthIndex = 0;
  while (monthIndex < 11 && remainingDays >= daysInMonth(year, monthIndex)) {
    remainingDays -= daysInMonth(year, monthIndex);
    ++monthIndex;
  }
  month = monthIndex + 1;
  day = remainingDays + 1;
}

bool TimeUtils::formatAbsoluteTime(double time, std::string& text, use_msecs_e useMsecs, use_zulu_e useZulu) {
  // NaN has no calendar date: written, it would read as a plausible time.
  if (std::isnan(time)) return false;
  int day, month, year, hour, minute, second, millisecond;
  getAbsTimeComponents(time, day, month, year, hour, minute, second, millisecond, useMsecs);
  if (year < firstYear() || year > lastYear()) return false;
  text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, hour, minute, second);
  if (useMsecs == USE_MSECS) text += fmt::format(".{:03}", millisecond);
  if (useZulu == USE_ZULU) text += "Z";
  return true;
}

std::string TimeUtils::absoluteTimeToStr(double time) {
  std::string text;
  if (!formatAbsoluteTime(time, text, NO_MSECS, NO_ZULU)) return "";
  return text;
}

void TimeUtils::getRelTimeComponents(double duration, bool& negative, int& days, int& hours, int& minutes,
                                     int& seconds, int& milliseconds, use_msecs_e useMsecs) {
  const DurationParts parts = splitDuration(duration, useMsecs);
  negative = parts.negative;
  days = static_cast<int>(parts.wholeSeconds / 86400);
  hours = static_cast<int>((parts.wholeSeconds / 3600) % 24);
  minutes = static_cast<int>((parts.wholeSeconds / 60) % 60);
  seconds = static_cast<int>(parts.wholeSeconds % 60);
  milliseconds = parts.milliseconds;
}

bool TimeUtils::formatRelativeTime(double duration, std::string& text, use_msecs_e useMsecs, use_sign_e useSign,
                                   use_doy_e useDoy) {
  if (std::isnan(duration)) return false;
  const DurationParts parts = splitDuration(duration, useMsecs);
  if (parts.wholeSeconds > kMaxRelativeSeconds) return false;
  bool negative;
  int days, hours, minutes, seconds, milliseconds;
  getRelTimeComponents(duration, negative, days, hours, minutes, seconds, milliseconds, useMsecs);

  std::string result;
  if (negative) {
    result += "-";
  } else if (useSign == USE_SIGN && (days != 0 || hours != 0 || minutes != 0 || seconds != 0)) {
    result += "+";
  }
  const bool allFields = useDoy == USE_DOY || parts.wholeSeconds >= 86400;
  const bool hourField = allFields || hours > 0;
  if (allFields) result += fmt::format("{:03}T", days);
  if (hourField) result += fmt::format("{:02}:", hours);
  if (hourField || minutes > 0) result += fmt::format("{:02}:", minutes);
  result += fmt::format("{:02}", seconds);
  if (useMsecs == USE_MSECS) result += fmt::format(".{:03}", milliseconds);
  text += result;
  return true;
}

bool TimeUtils::getCurrentTime(double& time) {
  double unixEpoch = 0.0;
  if (!parseAbsoluteTime("1970-01-01T00:00:00", unixEpoch, PARSE_MSECS, NO_MSECS, NO_ZULU)) return false;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  time = std::chrono::duration<double>(sinceEpoch).count() + unixEpoch;
  return true;
}

bool TimeUtils::formatCurrentTime(std::string& text) {
  double now = 0.0;
  return getCurrentTime(now) && formatAbsoluteTime(now, text, NO_MSECS, NO_ZULU);
}

const char* TimeUtils::my_strptime(const char* text, const char* format, std::tm* calendar) {
  std::istringstream input{std::string(text)};
  try {
    input.imbue(std::locale(std::setlocale(LC_ALL, nullptr)));
  } catch (const std::runtime_error&) {
    input.imbue(std::locale::classic());
  }
  input >> std::get_time(calendar, format);
  if (input.fail()) return nullptr;
  const std::streamoff consumed = input.eof() ? static_cast<std::streamoff>(std::strlen(text))
                                              : static_cast<std::streamoff>(input.tellg());
  return text + consumed;
}

const char* TimeUtils::str_to_tm_struct(const char* text, const char* format, std::tm* calendar) {
  // The system's strptime; Windows has none, and the stream reader stands in.
  const qent::platform::CalendarParser parse = qent::platform::systemCalendarParser();
  return parse != nullptr ? parse(text, format, calendar) : my_strptime(text, format, calendar);
}

size_t TimeUtils::tm_struct_to_str(char* buffer, size_t size, const char* format, const std::tm* calendar) {
  return std::strftime(buffer, size, format, calendar);
}

std::string TimeUtils::timeToITLString(double time) {
  static const char* const s_monthsNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
  // A time that is no number has no date; an empty text is no plausible one.
  if (!std::isfinite(time)) return "";
  int day, month, year, hour, minute, second, millisecond;
  getAbsTimeComponents(time, day, month, year, hour, minute, second, millisecond, NO_MSECS);
  return fmt::format("{:02}-{:.3}-{}_{:02}:{:02}:{:02}", day, s_monthsNames[month - 1], year, hour, minute, second);
}

double TimeUtils::timeToJD(double time) { return time / kSecondsPerDay + kJ2000JulianDate; }
double TimeUtils::timeToMJD(double time) { return (time / kSecondsPerDay + kJ2000JulianDate) - kModifiedJulianOffset; }
double TimeUtils::JDToTime(double jd) { return (jd - kJ2000JulianDate) * kSecondsPerDay; }
double TimeUtils::MJDToTime(double mjd) { return ((mjd + kModifiedJulianOffset) - kJ2000JulianDate) * kSecondsPerDay; }
double TimeUtils::timeToMJD2000(double time) {
  return ((time / kSecondsPerDay + kJ2000JulianDate) - kModifiedJulianOffset) - kMJD2000Offset;
}
double TimeUtils::MJD2000ToTime(double mjd2000) {
  return (((mjd2000 + kMJD2000Offset) + kModifiedJulianOffset) - kJ2000JulianDate) * kSecondsPerDay;
}

}  // namespace sims
