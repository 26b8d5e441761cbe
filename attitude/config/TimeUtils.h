#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace sims {

// Absolute times (seconds past 2000-01-01T12:00:00, days of 86400 s) and
// durations of the attitude module, with their fixed-column texts. Absolute
// texts are parsed and written for the years 1950 to 2049 only.
class TimeUtils {
public:
  enum parse_msecs_e { NO_PARSE_MSECS = 0, PARSE_MSECS = 1 };
  enum use_msecs_e { NO_MSECS = 0, USE_MSECS = 1 };
  enum use_zulu_e { NO_ZULU = 0, USE_ZULU = 1 };
  enum use_sign_e { NO_SIGN = 0, USE_SIGN = 1 };
  enum use_doy_e { NO_DOY = 0, USE_DOY = 1 };

  static const int32_t DAYS_IN_MONTH[12];
  static const int32_t JULIAN_REF_YEAR = 2000;
  static const int32_t MAX_JULIAN_YEAR = 50;

  // "YYYY-MM-DDThh:mm:ss[.mmm][Z]"; the out value is unchanged on failure.
  static bool parseAbsoluteTime(const std::string& text, double& time, parse_msecs_e parseMsecs,
                                use_msecs_e useMsecs, use_zulu_e useZulu);
  // Absolute time of 00:00:00 of the date.
  static bool calendarToJulianDate(int year, int month, int day, double& time);
  // "[+|-][DDDT][hh:]mm:ss[.mmm]"; the out value is unchanged on failure.
  static bool parseRelativeTime(const std::string& text, double& duration, parse_msecs_e parseMsecs,
                                use_msecs_e useMsecs);

  // Throw std::runtime_error unless the character at the position is of the kind.
  static void checkDigitInPos(const std::string& text, size_t position);
  static void checkTSepInPos(const std::string& text, size_t position);
  static void checkColonInPos(const std::string& text, size_t position);
  static bool isDigitInPos(const std::string& text, size_t position);
  static bool isTSepInPos(const std::string& text, size_t position);
  static bool isColonInPos(const std::string& text, size_t position);

  // Replaces the text; false, text unchanged, outside 1950 to 2049.
  static bool formatAbsoluteTime(double time, std::string& text, use_msecs_e useMsecs, use_zulu_e useZulu);
  static void getAbsTimeComponents(double time, int& day, int& month, int& year, int& hour, int& minute, int& second,
                                   int& millisecond, use_msecs_e useMsecs);
  static std::string absoluteTimeToStr(double time);
  // Appends to the text; false, text unchanged, beyond 999 days 23:59:59.
  static bool formatRelativeTime(double duration, std::string& text, use_msecs_e useMsecs, use_sign_e useSign,
                                 use_doy_e useDoy);
  static void getRelTimeComponents(double duration, bool& negative, int& days, int& hours, int& minutes,
                                   int& seconds, int& milliseconds, use_msecs_e useMsecs);

  static bool getCurrentTime(double& time);
  static bool formatCurrentTime(std::string& text);

  static int32_t secondsInYear(int year);
  static int32_t daysInMonth(int year, int monthIndex);
  static bool isLeapYear(int year);

  static const char* my_strptime(const char* text, const char* format, std::tm* calendar);
  static const char* str_to_tm_struct(const char* text, const char* format, std::tm* calendar);
  static size_t tm_struct_to_str(char* buffer, size_t size, const char* format, const std::tm* calendar);

  static std::string timeToITLString(double time);

  static double timeToJD(double time);
  static double timeToMJD(double time);
  static double JDToTime(double jd);
  static double MJDToTime(double mjd);
  static double timeToMJD2000(double time);
  static double MJD2000ToTime(double mjd2000);
};

}  // namespace sims
