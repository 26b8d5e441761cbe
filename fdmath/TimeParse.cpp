// Reading epochs from day-number, calendar and day-of-year texts.
#include "fdmath/TimeText.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/stdExtension.h"
#include "fdmath/TimeCalendar.h"

#include <vector>

namespace {

// The layout of a calendar or day-of-year text: after the year, the date
// fields (each behind the year-month-day delimiter), then hour, minute and
// seconds behind the day-hour and hour-minute-second delimiters.
struct DateLayout {
  const char* sCaller;                         // raiser of the reader's own failures
  const char* sSeparatorNotFound;              // no character of the YMD delimiter
  std::vector<std::size_t> dateFieldWidths;    // month and day, or day of year
  std::vector<const char*> dateDelimiterErrors;
};

const DateLayout kCalendarLayout = {
    "void str2cal( const std::string &sTime, const TimePrintInfo &printInfo, int &iYear, int &iMonth, int &iDay, int "
    "&iHour, int &iMinute, double &dSecond )",
    "Year-Month separator not found: \n",
    {2, 2},
    {"Invalid Year-Month delimiter: \n", "Invalid Month-Day delimiter: \n"}};

const DateLayout kDayOfYearLayout = {
    "void str2doy( const std::string &sTime, const TimePrintInfo &printInfo, int &iYear, int &iDoy, int &iHour, int "
    "&iMinute, double &dSecond )",
    "Year-Doy separator not found: \n",
    {3},
    {"Invalid Year-Doy delimiter: \n"}};

[[noreturn]] void refuse(const DateLayout& layout, const std::string& sFailure, const std::string& sTime,
                         const TimePrintInfo& printInfo) {
  throw ExceptionString(layout.sCaller,
                        sFailure + "TimeString   = " + sTime + "\n" + "FormatString = " + printInfo.toString() + "\n",
                        "");
}

bool delimiterAt(const std::string& sTime, std::size_t position, const std::string& delimiter) {
  return delimiter.empty() || sTime.compare(position, delimiter.size(), delimiter) == 0;
}

// Reads the fields of a date text into the outputs, each stored as soon as it is read.
void readDateText(const DateLayout& layout, const std::string& sTime, const TimePrintInfo& printInfo, int& iYear,
                  const std::vector<int*>& dateFields, int& iHour, int& iMinute, double& dSecond) {
  const std::string ymd = printInfo.getYmdDelimiter();
  const std::string dh = printInfo.getDhDelimiter();
  const std::string hms = printInfo.getHmsDelimiter();
  const std::size_t a = ymd.size(), b = dh.size(), c = hms.size();

  std::size_t yearLength = 4;
  if (a > 0) {
    yearLength = sTime.find_first_of(ymd);
    if (yearLength == std::string::npos) refuse(layout, layout.sSeparatorNotFound, sTime, printInfo);
  }
  std::size_t dateLength = 0;
  for (std::size_t width : layout.dateFieldWidths) dateLength += a + width;
  if (sTime.size() < yearLength + dateLength + b + 2 * c + 6) {
    refuse(layout, "Invalid length for date string: \n", sTime, printInfo);
  }

  std::size_t position = yearLength;
  for (std::size_t i = 0; i < layout.dateFieldWidths.size(); ++i) {
    if (!delimiterAt(sTime, position, ymd)) refuse(layout, layout.dateDelimiterErrors[i], sTime, printInfo);
    position += a + layout.dateFieldWidths[i];
  }
  if (!delimiterAt(sTime, position, dh)) refuse(layout, "Invalid Day-Hour delimiter: \n", sTime, printInfo);
  position += b + 2;
  if (!delimiterAt(sTime, position, hms)) refuse(layout, "Invalid Hour-Minute delimiter: \n", sTime, printInfo);
  position += c + 2;
  if (!delimiterAt(sTime, position, hms)) refuse(layout, "Invalid Minute-Second delimiter: \n", sTime, printInfo);

  std::string cleaned = sTime;
  for (const std::string& delimiter : {ymd, dh, hms}) {
    if (!delimiter.empty()) ext::replaceAll(cleaned, delimiter, "");
  }
  if (!printInfo.getDecimalDelimiter().empty()) ext::replaceAll(cleaned, printInfo.getDecimalDelimiter(), ".");
  if (!printInfo.getSuffix().empty()) ext::replaceAll(cleaned, printInfo.getSuffix(), "");

  const std::size_t point = cleaned.find('.');
  const bool onlyDigits = cleaned.find_first_not_of("0123456789.") == std::string::npos;
  const bool onePointAtMost = point == std::string::npos || cleaned.find('.', point + 1) == std::string::npos;
  const std::size_t wholeLength = point == std::string::npos ? cleaned.size() : point;
  // The fields are taken at fixed places behind a year of yearLength digits;
  // a year that does not fit them is refused like any other wrong layout.
  const std::size_t secondsStart = yearLength + dateLength - a * layout.dateFieldWidths.size() + 4;
  if (!onlyDigits || !onePointAtMost || wholeLength != 10 + dateLength - a * layout.dateFieldWidths.size() ||
      secondsStart > cleaned.size()) {
    refuse(layout, "Invalid format specifier for date string: \n", sTime, printInfo);
  }

  position = 0;
  iYear = ext::string2integer(cleaned.substr(position, yearLength));
  position += yearLength;
  for (std::size_t i = 0; i < dateFields.size(); ++i) {
    *dateFields[i] = ext::string2integer(cleaned.substr(position, layout.dateFieldWidths[i]));
    position += layout.dateFieldWidths[i];
  }
  iHour = ext::string2integer(cleaned.substr(position, 2));
  iMinute = ext::string2integer(cleaned.substr(position + 2, 2));
  dSecond = ext::string2double(cleaned.substr(position + 4));
}

}  // namespace

void str2cal(const std::string& sTime, const TimePrintInfo& printInfo, int& iYear, int& iMonth, int& iDay, int& iHour,
             int& iMinute, double& dSecond) {
  withMathsCallerChain(
      "void str2cal( const std::string &sTime, const TimePrintInfo &printInfo, int iYear, int iMonth, int iDay, int "
      "iHour, int iMinute, double dSecond )",
      [&] { readDateText(kCalendarLayout, sTime, printInfo, iYear, {&iMonth, &iDay}, iHour, iMinute, dSecond); });
}

void str2doy(const std::string& sTime, const TimePrintInfo& printInfo, int& iYear, int& iDoy, int& iHour,
             int& iMinute, double& dSecond) {
  withMathsCallerChain(
      "void str2doy( const std::string &sTime, const TimePrintInfo &printInfo, int iYear, int iDoy, int iHour, int "
      "iMinute, double dSecond )",
      [&] { readDateText(kDayOfYearLayout, sTime, printInfo, iYear, {&iDoy}, iHour, iMinute, dSecond); });
}

double str2mjd(const std::string& sTime, const TimePrintInfo& printInfo) {
  return withMathsCallerChain("double str2mjd( const std::string &sTime, const TimePrintInfo &printInfo )", [&] {
    std::string text = sTime;
    if (!printInfo.getDecimalDelimiter().empty()) ext::replace(text, printInfo.getDecimalDelimiter(), ".");
    if (!printInfo.getSuffix().empty()) ext::replace(text, printInfo.getSuffix(), "");
    return ext::string2double(text);
  });
}

double str2double(const std::string& sTime, const TimePrintInfo& printInfo) {
  return withMathsCallerChain("double str2double( const std::string &sTime, const TimePrintInfo &printInfo )", [&] {
    const std::string type = printInfo.getType();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0.0;
    if (type == tim::sMJD) return str2mjd(sTime, printInfo);
    if (type == tim::sCAL) {
      str2cal(sTime, printInfo, year, month, day, hour, minute, second);
      return cal2mjd(year, month, day, hour, minute, second);
    }
    if (type == tim::sDOY) {
      str2doy(sTime, printInfo, year, day, hour, minute, second);
      return doy2mjd(year, day, hour, minute, second);
    }
    throw ExceptionInvalidValue<std::string>(
        "double str2double( const std:: string &sTime, const TimePrintInfo &printInfo)", "input argument sType",
        std::vector<std::string>{tim::sMJD, tim::sCAL, tim::sDOY}, type, "sType is part of printInfo");
  });
}

double str2double(const std::string& sTime, const std::string& sFormat) {
  return str2double(sTime, TimePrintInfo(sFormat));
}

Time::Time(std::string sTime, unsigned int iScale)
    : Time(sTime, TimePrintInfo(iScale, tim::sCAL, "-", "T", ":", ".", "", 3)) {}

Time::Time(std::string sTime, std::string sFormat) : Time(sTime, TimePrintInfo(sFormat)) {}

Time::Time(std::string sTime, const TimePrintInfo& printInfo)
    : dTdb(construct(str2double(sTime, printInfo), printInfo.getScale())) {}

namespace ext {

Time fromString(const std::string& sTime, const TimePrintInfo& printInfo) {
  return withMathsCallerChain("Time ext::fromString( const std::string &sTime, const TimePrintInfo &printInfo )",
                              [&] { return Time(sTime, printInfo); });
}

template <>
Time fromString<Time>(const std::string& sTime, const std::string& sFormat) {
  return withMathsCallerChain("Time ext::fromString( const std::string &sTime, const std::string &sFormat )",
                              [&] { return fromString(sTime, TimePrintInfo(sFormat)); });
}

bool isFormatTime(const std::string& sFormat) {
  return sFormat.find(tim::sUTC) != std::string::npos || sFormat.find(tim::sTDB) != std::string::npos ||
         sFormat.find(tim::sCRF) != std::string::npos;
}

}  // namespace ext
