#pragma once
// Epochs as text: writing (day number, calendar or day-of-year form) and
// reading, under a TimePrintInfo descriptor or its format text.

#include "fdmath/Time.h"
#include "fdmath/TimePrintInfo.h"
#include "fdmath/stdExtension.h"

#include <string>

// Writing. The day-number writers ignore the descriptor's scale.
std::string double2str(double value, const TimePrintInfo& printInfo);
std::string mjd2str(double tMjd, const TimePrintInfo& printInfo);
std::string cal2str(int iYear, int iMonth, int iDay, int iHour, int iMinute, double dSecond,
                    const TimePrintInfo& printInfo);
std::string doy2str(int iYear, int iDoy, int iHour, int iMinute, double dSecond, const TimePrintInfo& printInfo);

// Reading. str2double gives the day number on the format's scale, unconverted.
double str2double(const std::string& sTime, const TimePrintInfo& printInfo);
double str2double(const std::string& sTime, const std::string& sFormat);
double str2mjd(const std::string& sTime, const TimePrintInfo& printInfo);
void str2cal(const std::string& sTime, const TimePrintInfo& printInfo, int& iYear, int& iMonth, int& iDay, int& iHour,
             int& iMinute, double& dSecond);
void str2doy(const std::string& sTime, const TimePrintInfo& printInfo, int& iYear, int& iDoy, int& iHour,
             int& iMinute, double& dSecond);

namespace ext {

// The time on the descriptor's scale (UTC, TDB or CRF), in its form.
std::string toString(const Time& t, const TimePrintInfo& printInfo);
// The Time cases of the library's text templates: the format text builds the descriptor.
template <>
std::string toString<Time>(const Time& t, const std::string& sFormat);
Time fromString(const std::string& sTime, const TimePrintInfo& printInfo);
template <>
Time fromString<Time>(const std::string& sTime, const std::string& sFormat);
// True when the text names a time scale anywhere.
bool isFormatTime(const std::string& sFormat);

}  // namespace ext
