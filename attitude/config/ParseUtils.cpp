/*
 * Converts text to booleans, integers, doubles and dates, accepting it only if the whole text
 * fits. For numbers, the parse functions throw std::runtime_error exactly where the matching is
 * functions return false, because each pair shares one converter. parsePORDate instead reports
 * failure by returning false; it moves a cursor through the text with small helpers and leaves
 * calendar rules to TimeUtils.
 */
#include "attitude/config/ParseUtils.h"

#include "attitude/config/StringUtils.h"
#include "attitude/config/TimeUtils.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace utils {
namespace parse {

namespace {

// Leaves value unchanged on failure. strtol skips leading blanks and accepts a sign, so " 12" and
// "+12" convert, while "12 " does not.
bool convertsToInt(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  const long converted = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + text.size()) return false;
  // A value beyond 32 bits would wrap silently into another number.
  if (errno == ERANGE || converted < INT32_MIN || converted > INT32_MAX) return false;
  value = static_cast<int32_t>(converted);
  return true;
}

bool convertsToDouble(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Unlike the integer converter, this writes value even when the text is then rejected. strtod
  // also takes forms such as "1e3", "inf" and "nan".
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// Reads between `minDigits` and `maxDigits` digits at the cursor.
bool readNumber(const char*& cursor, int minDigits, int maxDigits, int& value, int& digits) {
  value = 0;
  digits = 0;
  // Digits beyond the maximum stay unread for the next step: a day of "1234" leaves the 4 where
  // 'T' is expected, so the date is refused.
  while (digits < maxDigits && sims::StringUtils::isDigit(*cursor)) {
    value = value * 10 + (*cursor - '0');
    ++cursor;
    ++digits;
  }
  return digits >= minDigits;
}

bool readTwoDigits(const char*& cursor, int& value) {
  int digits = 0;
  return readNumber(cursor, 2, 2, value, digits);
}

// Moves the cursor only on a match, so it never steps past the end of the text.
bool expect(const char*& cursor, char c) {
  if (*cursor != c) return false;
  ++cursor;
  return true;
}

}  // namespace

bool parseBool(const std::string& text) {
  const std::string lower = sims::StringUtils::toLower(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  throw std::runtime_error("Can't parse to bool the value: " + text);
}

int32_t parseInt(const std::string& text) {
  int32_t value = 0;
  if (!convertsToInt(text, value)) throw std::runtime_error("Can't parse to int the value: " + text);
  return value;
}

bool isInt(const std::string& text) {
  int32_t value = 0;
  return convertsToInt(text, value);
}

double parseDouble(const std::string& text) {
  double value = 0.0;
  if (!convertsToDouble(text, value)) throw std::runtime_error("Can't parse to double the value: " + text);
  return value;
}

bool isDouble(const std::string& text) {
  double value = 0.0;
  return convertsToDouble(text, value);
}

// The engine's date functions share the attitude calendar (Gregorian, days
// of 86400 s, years 1950 to 2049).
bool YRKIsLeapYear(int32_t year) { return sims::TimeUtils::isLeapYear(year); }

int32_t YRKSecondsInYear(int32_t year) { return sims::TimeUtils::secondsInYear(year); }

bool YRKDateToJulian(int32_t year, int32_t month, int32_t day, double& time) {
  return sims::TimeUtils::calendarToJulianDate(year, month, day, time);
}

// Reads year, day of year and time of day, as in "2024-061T12:00:00Z", with an optional fraction
// of up to three digits. The result is written only on success.
bool parsePORDate(const char* text, double& time) {
  if (text == nullptr) return false;
  const char* cursor = text;
  int year = 0, yearDigits = 0;
  // One or two digits count from 2000, so "24" means 2024; three digits are refused.
  if (!readNumber(cursor, 1, 4, year, yearDigits) || yearDigits == 3) return false;
  if (yearDigits <= 2) year += 2000;
  int dayOfYear = 0, dayDigits = 0, hour = 0, minute = 0, second = 0;
  if (!expect(cursor, '-') || !readNumber(cursor, 1, 3, dayOfYear, dayDigits)) return false;
  if (!expect(cursor, 'T') || !readTwoDigits(cursor, hour) || hour > 23) return false;
  if (!expect(cursor, ':') || !readTwoDigits(cursor, minute) || minute > 59) return false;
  if (!expect(cursor, ':') || !readTwoDigits(cursor, second) || second > 59) return false;
  int milliseconds = 0;
  if (*cursor == '.') {
    ++cursor;
    int fraction = 0, fractionDigits = 0;
    if (!readNumber(cursor, 1, 3, fraction, fractionDigits)) return false;
    // Scales by the number of digits read: ".5" is 500 ms and ".05" is 50 ms.
    milliseconds = fraction * (fractionDigits == 1 ? 100 : fractionDigits == 2 ? 10 : 1);
  }
  if (!expect(cursor, 'Z') || *cursor != '\0') return false;

  int month = 0;
  int day = dayOfYear;
  if (day < 1) return false;
  // Takes off whole months, with month counted from 0. Day 61 of 2024 loses 31 and 29, leaving day
  // 1 of month 2, which is 1 March. Day 366 of a common year runs through to month 12 and is
  // refused.
  while (month < 12 && day > sims::TimeUtils::daysInMonth(year, month)) {
    day -= sims::TimeUtils::daysInMonth(year, month);
    ++month;
  }
  if (month == 12) return false;
  double date = 0.0;
  // The calendar function counts months from 1, hence the added 1.
  if (!YRKDateToJulian(year, month + 1, day, date)) return false;
  time = date + hour * 3600.0 + minute * 60.0 + second + milliseconds * 0.001;
  return true;
}

}  // namespace parse
}  // namespace utils
