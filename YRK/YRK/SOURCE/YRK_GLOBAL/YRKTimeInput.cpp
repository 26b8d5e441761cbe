// Recognisers of the date and time input syntaxes.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKCharacters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// Only the value 1 makes fractions count; with any other value they are still accepted as syntax
// but dropped.
int YRKInputAllowMilliSecs = 0;
const char* const YRK_TIME_FORMS_TEXT =
    "a time is hh:mm:ss with hours 00 to 23, or D_hh:mm:ss with days (1_00:00:00 is midnight at the end of "
    "the first day), or a date such as 02-Mar-2031 or 02-Mar-2031_00:00:00";
int YRKOutputAllowMilliSecs = 0;
int YRKOutputFullJulianDate = 0;

// February has its common-year length here; YRKDaysInMonth adds the leap day.
const int YRK_DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const char* const YRK_MONTH_NAME[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

bool YRKIsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int YRKDaysInYear(int year) { return YRKIsLeapYear(year) ? 366 : 365; }
// `month` must be 1 to 12, because it indexes the table unchecked.
int YRKDaysInMonth(int year, int month) {
  return month == 2 && YRKIsLeapYear(year) ? 29 : YRK_DAYS_IN_MONTH[month - 1];
}

namespace {

// A cursor over the text; every read advances only on success.
struct Cursor {
  const char* p;

  bool take(char c) {
    if (*p != c) return false;
    ++p;
    return true;
  }
  // A run of digits whose length lies in [minDigits, maxDigits]; the run must end there.
  bool digits(int minDigits, int maxDigits, int* value, int* count = nullptr) {
    int n = 0;
    int v = 0;
    while (YRKIsDigit(p[n])) {
      v = v * 10 + (p[n] - '0');
      ++n;
      // Fails on a run that is too long instead of taking its first digits, and stops before `v`
      // can overflow.
      if (n > maxDigits) return false;
    }
    if (n < minDigits) return false;
    p += n;
    *value = v;
    if (count != nullptr) *count = n;
    return true;
  }
  // Looks ahead without moving, so that relativeTime can choose its form before it consumes
  // anything.
  int runLength() const {
    int n = 0;
    while (YRKIsDigit(p[n])) ++n;
    return n;
  }
  bool atEnd() const { return *p == '\0'; }
};

// hh<sep>mm<sep>ss with the usual ranges, giving seconds of the day.
bool timeOfDay(Cursor& c, char separator, double* seconds) {
  int hh = 0;
  int mm = 0;
  int ss = 0;
  // A failure part way leaves the cursor where it stopped, so callers must give up rather than try
  // another shape from there.
  if (!c.digits(2, 2, &hh) || !c.take(separator) || !c.digits(2, 2, &mm) || !c.take(separator) || !c.digits(2, 2, &ss))
    return false;
  // Neither 24:00:00 nor a leap second 23:59:60 is accepted.
  if (hh > 23 || mm > 59 || ss > 59) return false;
  *seconds = hh * 3600.0 + mm * 60.0 + ss;
  return true;
}

// Optional ".f", ".ff" or ".fff"; the fraction counts only when input milliseconds are on.
bool fraction(Cursor& c, double* seconds) {
  // No dot means no fraction, which is a success; a dot without one to three digits after it is an
  // error.
  if (!c.take('.')) return true;
  int value = 0;
  int count = 0;
  if (!c.digits(1, 3, &value, &count)) return false;
  // Indexed by the number of digits read, so leading zeros count: ".5" is 5 / 10 and ".05" is 5 /
  // 100.
  static const double scale[4] = {1.0, 10.0, 100.0, 1000.0};
  if (YRKInputAllowMilliSecs == 1) *seconds += value / scale[count];
  return true;
}

// Takes whole months off the day number until the rest fits: day 60 of 2031 leaves 29 after
// January and 1 after February, so 1 March; in the leap year 2028 it is 29 February.
bool dayOfYearDate(int year, int dayOfYear, double* value) {
  if (dayOfYear < 1) return false;
  int month = 1;
  int day = dayOfYear;
  // The month is tested first, as YRKDaysInMonth must not be asked about month 13.
  while (month <= 12 && day > YRKDaysInMonth(year, month)) {
    day -= YRKDaysInMonth(year, month);
    ++month;
  }
  // The day lies beyond the year's end, such as day 366 of a common year.
  if (month > 12) return false;
  return YRKDateToJulian(year, month, day, value) != 0;
}

// Runs one syntax over the whole text. `value` is written only when the parser succeeds and
// nothing is left over, so callers may try one recogniser after another with the same variable.
template <typename Parse>
YRKBool_t recognise(const char* text, double* value, Parse parse) {
  if (text == nullptr || text[0] == '\0') return 0;
  Cursor c{text};
  double result = 0.0;
  if (!parse(c, &result) || !c.atEnd()) return 0;
  *value = result;
  return 1;
}

// The shared shape of the relative times: [sign]days<daySep>hh:mm:ss[.f] or [sign]hh:mm:ss[.f].
bool relativeTime(Cursor& c, bool allowPlus, char daySeparator, int minDayDigits, char separator, double* value) {
  double sign = 1.0;
  // The sign is kept apart from the numbers and applied to days and time together: "-1_12:00:00"
  // is -(86400 + 43200) = -129600 seconds.
  if (c.take('-')) {
    sign = -1.0;
  } else if (allowPlus) {
    // The result is ignored because the plus is optional.
    c.take('+');
  }
  int days = 0;
  const int run = c.runLength();
  const bool dayForm =
      c.p[run] == daySeparator && run >= minDayDigits && run <= 3 && !(run == 2 && daySeparator == separator);
  if (dayForm) {
    c.digits(run, run, &days);
    c.take(daySeparator);
  } else if (run != 2 || c.p[2] != separator) {
    return false;
  }
  double seconds = 0.0;
  if (!timeOfDay(c, separator, &seconds) || !fraction(c, &seconds)) return false;
  *value = sign * (days * 86400.0 + seconds);
  return true;
}

// Accepts a month's full name or its beginning from three letters on, such as "Mar" or "Marc". The
// first three letters differ for all twelve months, so the first match is the only one.
bool matchMonth(const char* name, int* month) {
  const size_t length = std::strlen(name);
  if (length < 3 || length > 39) return false;
  for (int m = 0; m < 12; ++m) {
    // Also keeps the prefix built below from reading past the end of a shorter month name.
    if (length > std::strlen(YRK_MONTH_NAME[m])) continue;
    if (YRKCompareLabels(name, std::string(YRK_MONTH_NAME[m], length).c_str())) {
      *month = m + 1;
      return true;
    }
  }
  return false;
}

}  // namespace

// Gives the seconds from noon on 1 January 2000 to midnight at the start of the day: 1 January
// 2000 is -43200, the next day 43200. Years outside 1901 to 2098 and impossible dates are refused,
// and `value` then stays as it was.
YRKBool_t YRKDateToJulian(int year, int month, int day, double* value) {
  if (year < 1901 || year > 2098 || month < 1 || month > 12 || day < 1 || day > YRKDaysInMonth(year, month)) return 0;
  long days = day - 1;
  for (int m = 1; m < month; ++m) days += YRKDaysInMonth(year, m);
  // At most one of these two loops runs: full years are added from 2000 on and subtracted before
  // it. For 31 December 1999 the count is 364 - 365 = -1.
  for (int y = 2000; y < year; ++y) days += YRKDaysInYear(y);
  for (int y = year; y < 2000; ++y) days -= YRKDaysInYear(y);
  *value = static_cast<double>(days) * 86400.0 - 43200.0;
  return 1;
}

// Year, day of the year and time with a closing 'Z': "00-001T12:00:00Z" is 0, noon on 1 January
// 2000.
YRKBool_t YRKCheckIfPORDate(const char* text, double* value) {
  return recognise(text, value, [](Cursor& c, double* result) {
    int year = 0;
    int yearDigits = 0;
    int dayOfYear = 0;
    if (!c.digits(1, 4, &year, &yearDigits) || yearDigits == 3) return false;
    // Short years always fall in the 2000s: "31" is 2031, and "99" becomes 2099, which
    // YRKDateToJulian refuses.
    if (yearDigits < 3) year += 2000;
    if (!c.take('-') || !c.digits(1, 3, &dayOfYear) || !c.take('T')) return false;
    double seconds = 0.0;
    if (!timeOfDay(c, ':', &seconds) || !fraction(c, &seconds) || !c.take('Z')) return false;
    // The date is stored first and the seconds are added to it afterwards, as in the other date
    // syntaxes.
    if (!dayOfYearDate(year, dayOfYear, result)) return false;
    *result += seconds;
    return true;
  });
}

// Day, month name and four-digit year, with an optional time: "1-Jan-2000_12:00:00" is 0. Without
// a time the value is midnight at the start of the day.
YRKBool_t YRKCheckIfITLDate(const char* text, double* value) {
  return recognise(text, value, [](Cursor& c, double* result) {
    int day = 0;
    int year = 0;
    int month = 0;
    if (!c.digits(1, 2, &day) || !c.take('-')) return false;
    // The month name is whatever stands before the next hyphen; an empty one fails matchMonth's
    // length test.
    const char* hyphen = std::strchr(c.p, '-');
    if (hyphen == nullptr || !matchMonth(std::string(c.p, static_cast<size_t>(hyphen - c.p)).c_str(), &month))
      return false;
    c.p = hyphen + 1;
    if (!c.digits(4, 4, &year)) return false;
    double seconds = 0.0;
    // Once the '_' is there, a complete time must follow.
    if (c.take('_') && (!timeOfDay(c, ':', &seconds) || !fraction(c, &seconds))) return false;
    if (!YRKDateToJulian(year, month, day, result)) return false;
    *result += seconds;
    return true;
  });
}

// Fixed width, without a fraction: "2000.001.12.00.00" has 17 characters and gives 0.
YRKBool_t YRKCheckIfMDBDate(const char* text, double* value) {
  if (text == nullptr || std::strlen(text) != 17) return 0;
  return recognise(text, value, [](Cursor& c, double* result) {
    int year = 0;
    int dayOfYear = 0;
    double seconds = 0.0;
    if (!c.digits(4, 4, &year) || !c.take('.') || !c.digits(3, 3, &dayOfYear) || !c.take('.') ||
        !timeOfDay(c, '.', &seconds))
      return false;
    if (!dayOfYearDate(year, dayOfYear, result)) return false;
    *result += seconds;
    return true;
  });
}

// Numeric month and day of one or two digits: "2000-01-01T12:00:00" is 0, with or without a final
// 'Z'.
YRKBool_t YRKCheckIfPTRDate(const char* text, double* value) {
  return recognise(text, value, [](Cursor& c, double* result) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (!c.digits(4, 4, &year) || !c.take('-') || !c.digits(1, 2, &month) || !c.take('-') || !c.digits(1, 2, &day) ||
        !c.take('T'))
      return false;
    double seconds = 0.0;
    if (!timeOfDay(c, ':', &seconds) || !fraction(c, &seconds)) return false;
    c.take('Z');
    if (!YRKDateToJulian(year, month, day, result)) return false;
    *result += seconds;
    return true;
  });
}

// A minus is allowed but no plus, and days are set off by a dot: "1.00:00:00" is 86400.
YRKBool_t YRKCheckIfPORTime(const char* text, double* value) {
  return recognise(text, value, [](Cursor& c, double* r) { return relativeTime(c, false, '.', 1, ':', r); });
}

YRKBool_t YRKCheckIfITLTime(const char* text, double* value) {
  return recognise(text, value, [](Cursor& c, double* r) { return relativeTime(c, true, '_', 1, ':', r); });
}

// Days need exactly three digits here, since the dot also separates hours, minutes and seconds.
YRKBool_t YRKCheckIfMDBTime(const char* text, double* value) {
  return recognise(text, value, [](Cursor& c, double* r) { return relativeTime(c, true, '.', 3, '.', r); });
}

// Differs from YRKCheckIfPORTime only in allowing a plus.
YRKBool_t YRKCheckIfPTRTime(const char* text, double* value) {
  return recognise(text, value, [](Cursor& c, double* r) { return relativeTime(c, true, '.', 1, ':', r); });
}

// Finds type and format by trying every syntax in table order; the three outputs are written
// together on the first match and stay untouched if none fits.
YRKBool_t YRKCheckIfDateTime(const char* text, YRKTimeType_t* type, YRKTimeFormat_t* format, double* value) {
  typedef YRKBool_t (*Recogniser)(const char*, double*);
  static const struct {
    Recogniser recogniser;
    YRKTimeType_t type;
    YRKTimeFormat_t format;
  } order[8] = {
      {YRKCheckIfPORDate, YRK_ABSOLUTE_TIME, YRK_TIME_FORMAT_POR},
      {YRKCheckIfITLDate, YRK_ABSOLUTE_TIME, YRK_TIME_FORMAT_ITL},
      {YRKCheckIfMDBDate, YRK_ABSOLUTE_TIME, YRK_TIME_FORMAT_MDB},
      {YRKCheckIfPTRDate, YRK_ABSOLUTE_TIME, YRK_TIME_FORMAT_PTR},
      {YRKCheckIfPORTime, YRK_RELATIVE_TIME, YRK_TIME_FORMAT_POR},
      {YRKCheckIfITLTime, YRK_RELATIVE_TIME, YRK_TIME_FORMAT_ITL},
      {YRKCheckIfMDBTime, YRK_RELATIVE_TIME, YRK_TIME_FORMAT_MDB},
      {YRKCheckIfPTRTime, YRK_RELATIVE_TIME, YRK_TIME_FORMAT_PTR},
  };
  // Every syntax starts with a digit or a sign: the labels that the timeline
  // grammar asks about first are none of them.
  if (text == nullptr || !(YRKIsDigit(text[0]) || text[0] == '-' || text[0] == '+')) return 0;
  // The order matters for texts that fit several syntaxes: "12:00:00" is reported as POR,
  // "+12:00:00" as ITL, and only a dotted day form with a plus, such as "+1.00:00:00", gets as far
  // as PTR.
  for (const auto& entry : order) {
    double result = 0.0;
    if (entry.recogniser(text, &result)) {
      *value = result;
      *type = entry.type;
      *format = entry.format;
      return 1;
    }
  }
  return 0;
}

// Reads the text in the one syntax named by `type` and `format`, both inputs here, and tries no
// other: a plain "12:00:00" asked for as an absolute time is refused.
YRKBool_t YRKConvertDateTime(const char* text, const YRKTimeType_t* type, const YRKTimeFormat_t* format,
                             double* value) {
  typedef YRKBool_t (*Recogniser)(const char*, double*);
  // Indexed by the numeric value of the format, so these tables must follow the order of
  // YRKTimeFormat_t. Values 0 and 1 both select the POR syntax.
  static const Recogniser dates[5] = {YRKCheckIfPORDate, YRKCheckIfPORDate, YRKCheckIfITLDate, YRKCheckIfMDBDate,
                                      YRKCheckIfPTRDate};
  static const Recogniser times[5] = {YRKCheckIfPORTime, YRKCheckIfPORTime, YRKCheckIfITLTime, YRKCheckIfMDBTime,
                                      YRKCheckIfPTRTime};
  const int f = static_cast<int>(*format);
  if (f < 0 || f > 4) return 0;
  if (*type == YRK_ABSOLUTE_TIME) return dates[f](text, value);
  if (*type == YRK_RELATIVE_TIME) return times[f](text, value);
  return 0;
}

// Changes global settings: later calls see them, while values already parsed keep or lack their
// fraction.
void YRKSetTimeResolution(int inputMilliSecs, int outputMilliSecs) {
  YRKInputAllowMilliSecs = inputMilliSecs;
  YRKOutputAllowMilliSecs = outputMilliSecs;
}

// Lets a caller save both settings and put them back with YRKSetTimeResolution.
void YRKGetTimeResolution(int* inputMilliSecs, int* outputMilliSecs) {
  *inputMilliSecs = YRKInputAllowMilliSecs;
  *outputMilliSecs = YRKOutputAllowMilliSecs;
}
