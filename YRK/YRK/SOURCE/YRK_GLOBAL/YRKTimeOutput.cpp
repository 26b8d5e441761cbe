// Writers of dates and relative times, the day split and the TDB conversion.
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

const double YRK_LEAP_SECONDS[28] = {6210,  5660,  4565,  3288,  2192,  -365,  -914,   -1461, -2010, -2375,
                                     -2740, -3287, -3652, -4383, -5297, -6028, -6393,  -6758, -7305, -7670,
                                     -8035, -8400, -8766, -9131, -9496, -9861, -10045, -10227};

namespace {

unsigned (*dayDigitsSource)() = nullptr;

int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

struct CalendarDate {
  int year, dayOfYear, month, day, hour, minute, second;
};

// Splits whole seconds past J2000 into the calendar fields.
CalendarDate calendar(int64_t wholeSeconds) {
  const int64_t fromMidnight = wholeSeconds + 43200;
  int64_t days = floorDiv(fromMidnight, 86400);
  const int64_t secondOfDay = fromMidnight - days * 86400;
  CalendarDate d{2000, 0, 1, 1, 0, 0, 0};
  while (days < 0) {
    --d.year;
    days += YRKDaysInYear(d.year);
  }
  while (days >= YRKDaysInYear(d.year)) {
    days -= YRKDaysInYear(d.year);
    ++d.year;
  }
  d.dayOfYear = static_cast<int>(days) + 1;
  int remaining = static_cast<int>(days);
  while (true) {
    const int length = YRKDaysInMonth(d.year, d.month);
    if (remaining < length) break;
    remaining -= length;
    ++d.month;
  }
  d.day = remaining + 1;
  d.hour = static_cast<int>(secondOfDay / 3600);
  d.minute = static_cast<int>(secondOfDay / 60 % 60);
  d.second = static_cast<int>(secondOfDay % 60);
  return d;
}

std::string print(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

std::string print(const char* format, ...) {
  char text[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string overflow(int aligned, int width) {
  const std::string word = "OVERFLOW";
  if (aligned == 0 || width <= 8) return word;
  return std::string(static_cast<size_t>(width - 8), ' ') + word;
}

int emitText(char* text, const std::string& value) {
  std::memcpy(text, value.c_str(), value.size() + 1);
  return static_cast<int>(value.size());
}

unsigned dayDigits() {
  const unsigned n = dayDigitsSource != nullptr ? dayDigitsSource() : 3;
  return n > 9 ? 9 : n;
}

int64_t power10(unsigned n) {
  int64_t value = 1;
  for (unsigned i = 0; i < n; ++i) value *= 10;
  return value;
}

std::string dateText(YRKTimeFormat_t format, int aligned, int compact, double date) {
  const bool isMDB = format == YRK_TIME_FORMAT_MDB;
  const bool isITL = format != YRK_TIME_FORMAT_POR && format != YRK_TIME_FORMAT_POR_FULL_YEAR && !isMDB &&
                     format != YRK_TIME_FORMAT_PTR;
  const bool ms = !isMDB && YRKOutputAllowMilliSecs == 1;
  // Far outside the layouts' years (or not a number): no calendar is computed.
  const bool representable = std::isfinite(date) && std::fabs(date) <= 1e12;
  int64_t whole = 0;
  int millis = 0;
  if (representable && ms) {
    const int64_t total = std::llround(date * 1000.0);
    whole = floorDiv(total, 1000);
    millis = static_cast<int>(total - whole * 1000);
  } else if (representable) {
    whole = std::llround(date);
  }
  const CalendarDate d = calendar(whole);
  const bool outOfRange = !representable || d.year > 2098 || d.year < (isITL ? 1901 : 2000);
  if (outOfRange) {
    int width = 20;
    switch (format) {
      case YRK_TIME_FORMAT_POR:
        width = ms ? 20 : 16;
        break;
      case YRK_TIME_FORMAT_POR_FULL_YEAR:
        width = ms ? 22 : 18;
        break;
      case YRK_TIME_FORMAT_MDB:
        width = 17;
        break;
      default:
        width = ms ? 24 : 20;
        break;
    }
    return overflow(aligned, width);
  }
  const bool padded = isITL && (aligned != 0 || YRKOutputFullJulianDate != 0);
  // Millisecond part, and the blanks that keep an aligned column straight.
  std::string millisPart;
  std::string trailing;
  if (ms) {
    if (compact != 0 && millis == 0) {
      if (aligned != 0 || padded) trailing = "    ";
    } else {
      millisPart = print(".%03d", millis);
    }
  }
  const std::string clock = print("%02d:%02d:%02d", d.hour, d.minute, d.second);
  switch (format) {
    case YRK_TIME_FORMAT_POR:
      return print("%02d-%03dT", d.year - 2000, d.dayOfYear) + clock + millisPart + "Z" + trailing;
    case YRK_TIME_FORMAT_POR_FULL_YEAR:
      return print("%04d-%03dT", d.year, d.dayOfYear) + clock + millisPart + "Z" + trailing;
    case YRK_TIME_FORMAT_MDB:
      return print("%04d.%03d.%02d.%02d.%02d", d.year, d.dayOfYear, d.hour, d.minute, d.second);
    case YRK_TIME_FORMAT_PTR:
      return print("%04d-%02d-%02dT", d.year, d.month, d.day) + clock + millisPart + "Z" + trailing;
    default:
      break;
  }
  const char* month = YRK_MONTH_NAME[d.month - 1];
  std::string text;
  if (YRKOutputFullJulianDate != 0) {
    text = print("%02d-%s-%04d", d.day, month, d.year);
  } else if (aligned != 0) {
    text = print("%02d-%.3s-%04d", d.day, month, d.year);
  } else {
    text = print("%d-%s-%04d", d.day, month, d.year);
  }
  const bool midnight = d.hour == 0 && d.minute == 0 && d.second == 0 && millis == 0;
  if (compact != 0 && midnight) return padded ? text + std::string(ms ? 13 : 9, ' ') : text;
  return text + "_" + clock + millisPart + trailing;
}

std::string timeText(YRKTimeFormat_t format, int aligned, int compact, double seconds) {
  const bool ms = YRKOutputAllowMilliSecs == 1;
  int64_t whole = 0;
  int millis = 0;
  const bool huge = !std::isfinite(seconds) || std::fabs(seconds) > 9e15;
  if (huge) {
    whole = INT64_MAX / 4;
  } else if (ms) {
    whole = static_cast<int64_t>(std::trunc(seconds));
    millis = static_cast<int>(std::floor(std::fabs(seconds - static_cast<double>(whole)) * 1000.0 + 0.5));
    if (millis >= 1000) {
      millis = 0;
      whole += seconds < 0.0 ? -1 : 1;
    }
  } else {
    whole = std::llround(seconds);
  }
  const bool negative = whole < 0 || (whole == 0 && seconds < 0.0 && millis != 0);
  const int64_t magnitude = whole < 0 ? -whole : whole;
  const int64_t days = magnitude / 86400;
  const int hh = static_cast<int>(magnitude / 3600 % 24);
  const int mm = static_cast<int>(magnitude / 60 % 60);
  const int ss = static_cast<int>(magnitude % 60);
  const bool isITL = format == YRK_TIME_FORMAT_ITL || static_cast<int>(format) > 4 || static_cast<int>(format) < 0;
  const unsigned n = dayDigits();
  int64_t limit = 9;
  if (n >= 2) limit = isITL && negative ? power10(n - 1) - 1 : power10(n) - 1;
  if (huge || days > limit) {
    const int width = isITL ? static_cast<int>(n) + (ms ? 13 : 9) : (ms ? 17 : 13);
    return overflow(aligned, width);
  }
  const bool dayPart = !(compact != 0 && magnitude < 86400);
  std::string millisPart;
  if (ms) {
    if (millis != 0 || compact == 0) {
      millisPart = print(".%03d", millis);
    } else if (aligned != 0) {
      millisPart = "    ";
    }
  }
  const bool isMDB = format == YRK_TIME_FORMAT_MDB;
  const char separator = isMDB ? '.' : ':';
  const std::string clock = print("%02d%c%02d%c%02d", hh, separator, mm, separator, ss);
  if (isITL) {
    if (!dayPart)
      return std::string(aligned != 0 ? (negative ? "   -" : "    ") : (negative ? "-" : "")) + clock + millisPart;
    const int width = aligned != 0 ? static_cast<int>(negative ? n - 1 : n) : 1;
    return print("%s%0*lld_", negative ? "-" : "", width, static_cast<long long>(days)) + clock + millisPart;
  }
  std::string sign = negative ? "-" : (aligned != 0 ? " " : "");
  if (format == YRK_TIME_FORMAT_PTR && !negative && (whole != 0 || millis != 0 || compact != 0)) sign = "+";
  if (!dayPart) return std::string(aligned != 0 ? "    " : "") + sign + clock + millisPart;
  return sign + print("%03lld.", static_cast<long long>(days)) + clock + millisPart;
}

template <typename Body>
int withMilliSecs(int milliSecs, Body body) {
  const int previous = YRKOutputAllowMilliSecs;
  YRKOutputAllowMilliSecs = milliSecs;
  const int result = body();
  YRKOutputAllowMilliSecs = previous;
  return result;
}

}  // namespace

void YRKSetDayDigitsSource(unsigned (*source)()) { dayDigitsSource = source; }

int YRKFormatDateValue(YRKTimeFormat_t format, int aligned, int compact, char* text, double date) {
  return emitText(text, dateText(format, aligned, compact, date));
}

int YRKFormatDateValueWithMs(YRKTimeFormat_t format, int aligned, int compact, char* text, double date) {
  return withMilliSecs(1, [&] { return YRKFormatDateValue(format, aligned, compact, text, date); });
}

int YRKFormatDateValueWithNoMs(YRKTimeFormat_t format, int aligned, int compact, char* text, double date) {
  return withMilliSecs(0, [&] { return YRKFormatDateValue(format, aligned, compact, text, date); });
}

int YRKPrintDateValue(YRKTimeFormat_t format, int aligned, int compact, FILE* file, double date) {
  char text[88];
  YRKFormatDateValue(format, aligned, compact, text, date);
  return std::fputs(text, file);
}

int YRKFormatTimeValue(YRKTimeFormat_t format, int aligned, int compact, char* text, double seconds) {
  return emitText(text, timeText(format, aligned, compact, seconds));
}

int YRKFormatTimeValueWithMs(YRKTimeFormat_t format, int aligned, int compact, char* text, double seconds) {
  return withMilliSecs(1, [&] { return YRKFormatTimeValue(format, aligned, compact, text, seconds); });
}

int YRKFormatTimeValueWithNoMs(YRKTimeFormat_t format, int aligned, int compact, char* text, double seconds) {
  return withMilliSecs(0, [&] { return YRKFormatTimeValue(format, aligned, compact, text, seconds); });
}

int YRKPrintTimeValue(YRKTimeFormat_t format, int aligned, int compact, FILE* file, double seconds) {
  char text[88];
  YRKFormatTimeValue(format, aligned, compact, text, seconds);
  return std::fputs(text, file);
}

void YRKSplitDateTime(double* dayStart, double* secondsOfDay, double date) {
  const int64_t whole = std::llround(date) + 43200;
  const int64_t day = floorDiv(whole, 86400);
  *dayStart = static_cast<double>(day) * 86400.0 - 43200.0;
  *secondsOfDay = date - *dayStart;
}

double YRKDateTimeTDBToUTC(double tdb) {
  const double d = tdb / 86400.0 + 0.5;
  const double g = 6.231435 + 0.01720197 * d;
  const double e = g + 0.01671 * (std::sin(g) + 0.008355 * std::sin(2.0 * g));
  double u = (tdb - 0.0016567 * std::sin(e) - 32.184) / 86400.0 + 0.5 - 37.0 / 86400.0;
  for (double leap : YRK_LEAP_SECONDS) {
    if (u >= leap) break;
    u += 1.0 / 86400.0;
  }
  return (u - 0.5) * 86400.0;
}

void YRKSetOutputFullJulian(int fullJulian) { YRKOutputFullJulianDate = fullJulian; }
