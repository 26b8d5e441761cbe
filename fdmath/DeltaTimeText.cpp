/*
 * Writes durations as text and reads them back, in a single unit or in the clock form of days,
 * hours, minutes and seconds. The entry points end in two pairs of helpers: clockText and
 * singleUnitText write, readClock and readSingleUnit read, and the clock ones are picked only for
 * tim::sCLK. A format text is first turned into a DeltaTimePrintInfo, so both routes share the
 * same code. Values enter and leave in days; the helpers convert the units.
 */
#include "fdmath/DeltaTimeText.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/FormatDigits.h"
#include "fdmath/stdExtension.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const char* const kReaderCaller =
    "double DeltaTime::str2double( const std::string &sDeltaTime, const DeltaTimePrintInfo &printInfo)";

// Units of a single-unit type per day; 0 for a type that is not one.
double unitsPerDay(const std::string& type) {
  if (type == tim::sDAY) return 1.0;
  if (type == tim::sHRS) return 24.0;
  if (type == tim::sMIN) return 1440.0;
  if (type == tim::sSEC || type == tim::sS) return 86400.0;
  return 0.0;
}

// A number written with n decimals, the point replaced by the decimal
// delimiter, or dropped when n is 0.
std::string withDecimalDelimiter(double value, const std::string& sFormat, unsigned int n,
                                 const std::string& sDecimalDelimiter) {
  std::string text = ext::toString(value, sFormat);
  ext::replace(text, ".", n == 0 ? std::string() : sDecimalDelimiter);
  return text;
}

const char* const kPrinterCaller =
    "std::string ext::toString( const DeltaTime &t, const DeltaTimePrintInfo &printInfo ) const";

using Count = unsigned long long;

// A duration with no digits to show (no number, infinite, or days beyond a
// 64-bit count): the writer's format error instead of a plausible text.
[[noreturn]] void refuseValue(double value, const DeltaTimePrintInfo& printInfo) {
  throw ExceptionString(kPrinterCaller,
                        "Input double " + ext::toString(value, "") +
                            " cannot be represented with the format: " + printInfo.toString(),
                        "");
}

void checkDigitCount(const char* name, unsigned int count) {
  // The count is unsigned, so only the upper bound can fail. Both writers check it before building
  // a field width from it.
  if (count > format_digits::kMaxDigitCount) {
    throw ExceptionOutOfRange<unsigned int>(kPrinterCaller, name, 0u, format_digits::kMaxDigitCount, count,
                                            "a double shows at most 17 significant digits");
  }
}

// A non-negative count truncated toward zero (x is finite and below 2^64).
Count wholeCount(double x) { return x > 0.0 ? static_cast<Count>(x) : 0; }

// Splits off whole days, then multiplies each remainder by 24, 60 and 60 for the smaller fields.
// For 1.25 days d is 1 and the remainder gives 0.25 * 24 = 6 hours, then 0 minutes and 0 seconds;
// the default format shows "001T06:00:00.000".
std::string clockText(double x, const DeltaTimePrintInfo& printInfo) {
  const unsigned int n = printInfo.getNumFractionalDigits();
  checkDigitCount("iNumFractionalDigits", n);
  checkDigitCount("iNumDaysDigits", printInfo.getNumDaysDigits());
  constexpr double kCountLimit = 18446744073709551616.0;  // 2^64
  const double value = x;
  // Written as a negated less-than so that NaN, for which the comparison is false, is refused
  // along with infinities and counts that the cast in wholeCount cannot hold.
  if (!(std::fabs(x) < kCountLimit)) refuseValue(value, printInfo);
  std::string text;
  // wholeCount gives 0 for negative input, so the sign goes into the text and the rest works on
  // the magnitude.
  if (x < 0.0) {
    text = "-";
    x = -x;
  }
  Count d = wholeCount(x);
  const double f = (x - static_cast<double>(d)) * 24.0;
  Count h = wholeCount(f);
  const double g = (f - static_cast<double>(h)) * 60.0;
  Count m = wholeCount(g);
  // Rounding must come before the carry test. At 0.9999999999 days the split gives 23 h, 59 min
  // and 59.99999136 s; with 3 decimals the seconds round to 60, and the carry below turns the
  // whole into 1 day and 0 h, 0 min, 0 s.
  double seconds = ext::roundToFractional((g - static_cast<double>(m)) * 60.0, n);
  if (seconds == 60.0) {
    seconds = 0.0;
    if (++m == 60) {
      m = 0;
      if (++h == 24) {
        h = 0;
        ++d;
      }
    }
  }
  if (printInfo.getNumDaysDigits() == 0) {
    // The days go into the hours, in 64 bits: hours of 100 or more are then
    // refused by their two-digit field instead of wrapping round.
    if (d > (std::numeric_limits<Count>::max() - h) / 24) refuseValue(value, printInfo);
    // 1.5 days become 12 + 24 = 36 hours, with no day field or day delimiter. The test above keeps
    // this sum within 64 bits.
    h += 24 * d;
  } else {
    const unsigned int dayDigits = static_cast<unsigned int>(std::to_string(d).size());
    // The configured count is a minimum: 7 days with 3 digits use "I3.3", while 1234 days widen
    // the field to "I4.4".
    const std::string w = std::to_string(std::max(d == 0 ? 0u : dayDigits, printInfo.getNumDaysDigits()));
    text += ext::toString(d, "I" + w + "." + w) + printInfo.getDhDelimiter();
  }
  const std::string hms = printInfo.getHmsDelimiter();
  text += ext::toString(h, "I2.2") + hms + ext::toString(m, "I2.2") + hms;
  // Two integer digits, the point and n decimals make the width n + 3, so 3 decimals give "F06.3".
  text += withDecimalDelimiter(seconds, "F0" + std::to_string(n + 3) + "." + std::to_string(n), n,
                               printInfo.getDecimalDelimiter());
  return text + printInfo.getSuffix();
}

std::string singleUnitText(double days, const DeltaTimePrintInfo& printInfo) {
  const double factor = unitsPerDay(printInfo.getType());
  // A factor of 0 marks a type without a unit. tim::sCLK would land here too, but toString sends
  // it to clockText.
  if (factor == 0.0) {
    throw ExceptionInvalidValue<std::string>(
        kPrinterCaller, "input argument sType",
        std::vector<std::string>{tim::sSEC, tim::sMIN, tim::sHRS, tim::sDAY, tim::sCLK}, printInfo.getType(),
        "Parameter of printInfo");
  }
  const unsigned int n = printInfo.getNumFractionalDigits();
  checkDigitCount("iNumFractionalDigits", n);
  const double v = days * factor + 0.0;  // a negative zero is written as zero
  // Tests the product, not just the input: a finite number of days can still overflow when it is
  // multiplied by the factor.
  if (!std::isfinite(v)) refuseValue(days, printInfo);
  // Integer digits are counted on the rounded value, as 99.7 without decimals becomes 100 and
  // needs three. Values that round below 10 skip the logarithm, which is not finite at 0. For 1.5
  // days in hours with 2 decimals, v = 36, k = 2 and width = 2 + 2 + 1 = 5, so the format is
  // "F5.2".
  const double rounded = std::fabs(std::round(v));
  const unsigned int k = !(rounded >= 10.0) ? 1 : static_cast<unsigned int>(std::floor(std::log10(rounded))) + 1;
  const unsigned int width = n + k + 1 + (v < 0.0 ? 1 : 0);
  return withDecimalDelimiter(v, "F" + std::to_string(width) + "." + std::to_string(n), n,
                              printInfo.getDecimalDelimiter()) +
         printInfo.getSuffix();
}

unsigned int readCount(const std::string& text) { return ext::fromString<unsigned int>(text, "I"); }

// The last part is seconds, the one before it minutes; hours, with optional days, appear only in
// the three-part form. "1T06:30:00" gives 1 + 6/24 + 30/1440, about 1.2708 days. s is a working
// copy, while sDeltaTime keeps the full text for messages.
double readClock(std::string s, const std::string& sDeltaTime, const DeltaTimePrintInfo& printInfo) {
  bool negative = false;
  // The sign covers the whole duration and is applied to the finished sum; on the day field alone
  // it would be lost for "-0T12:00:00", which reads as -0.5.
  if (!s.empty() && s.find('-') == 0) {
    s.erase(0, 1);
    negative = true;
  }
  const std::string hms = printInfo.getHmsDelimiter();
  // An equal delimiter would make the split below cut in the wrong places. The day and decimal
  // delimiters may match each other, as one is looked for only in the first of three parts and the
  // other only in the last part.
  if (printInfo.getDhDelimiter() == hms || printInfo.getDecimalDelimiter() == hms) {
    throw ExceptionString(kReaderCaller,
                          "Day-hour delimitor and second/decimal delimitor must be different from the "
                          "hour/minute/second delimitor",
                          "");
  }
  const std::string sInput = "Input is " + sDeltaTime;
  const std::vector<std::string> parts = ext::splitByString(s, hms, true);
  if (parts.size() > 3) {
    throw ExceptionString(kReaderCaller, "There must be at most two hour/minute/second delimitor ", sInput);
  }
  unsigned int days = 0, hours = 0, minutes = 0;
  if (parts.size() == 3) {
    const std::vector<std::string> pieces = ext::splitByString(parts[0], printInfo.getDhDelimiter(), true);
    if (pieces.size() > 2) {
      throw ExceptionString(kReaderCaller, "There must be at most one day/hour delimitor ", sInput);
    }
    // Checked before the conversion so that the message can name the piece and the format. Sign
    // characters pass this filter and are left to readCount.
    for (const std::string& piece : pieces) {
      if (piece.find_first_not_of("0123456789+-") != std::string::npos) {
        throw ExceptionString(kReaderCaller, "Not possible to parse \"" + piece + "\" as integer.",
                              sInput + " with format " + printInfo.toString());
      }
    }
    if (pieces.size() == 2) days = readCount(pieces[0]);
    hours = readCount(pieces.back());
  }
  if (parts.size() >= 2) minutes = readCount(parts[parts.size() - 2]);
  std::string secondsText = parts.back();
  ext::replaceAll(secondsText, printInfo.getDecimalDelimiter(), ".");
  if (!printInfo.getSuffix().empty()) ext::replaceAll(secondsText, printInfo.getSuffix(), "");
  const double seconds = ext::fromString<double>(secondsText, "F");
  // Hours and minutes are not limited to 23 and 59: "36:00:00" gives 1.5 days, which matches texts
  // written without a day field. The floating divisors keep the fractions that integer division
  // would drop.
  double result = days + hours / 24.0;
  result += minutes / 1440.0;
  result += seconds / 86400.0;
  return negative ? -result : result;
}

double readSingleUnit(std::string s, const DeltaTimePrintInfo& printInfo) {
  ext::replace(s, printInfo.getDecimalDelimiter(), ".");
  // The printer appends the suffix; a text it wrote reads back.
  const std::string suffix = printInfo.getSuffix();
  // The size test keeps the subtraction from wrapping when the text is shorter than the suffix.
  if (!suffix.empty() && s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) {
    s.erase(s.size() - suffix.size());
  }
  const double value = ext::fromString<double>(s, "F");
  const double factor = unitsPerDay(printInfo.getType());
  // 36 with type HOUR gives 36 / 24 = 1.5 days. A factor of 0 must not reach the division.
  return factor == 0.0 || factor == 1.0 ? value : value / factor;
}

}  // namespace

double DeltaTime::str2double(const std::string& sDeltaTime, const DeltaTimePrintInfo& printInfo) {
  return withMathsCallerChain(kReaderCaller, [&] {
    return printInfo.getType() == tim::sCLK ? readClock(sDeltaTime, sDeltaTime, printInfo)
                                             : readSingleUnit(sDeltaTime, printInfo);
  });
}

double DeltaTime::str2double(const std::string& sDeltaTime, const std::string& sFormat) {
  return str2double(sDeltaTime, DeltaTimePrintInfo(sFormat));
}

// Reading happens in the initialiser, so a refused text throws and no object comes into being.
DeltaTime::DeltaTime(std::string sDeltaTime, std::string sFormat) : dDays(str2double(sDeltaTime, sFormat)) {}

DeltaTime::DeltaTime(std::string sDeltaTime, const DeltaTimePrintInfo& printInfo)
    : dDays(str2double(sDeltaTime, printInfo)) {}

std::string DeltaTime::getStr(const DeltaTimePrintInfo& printInfo) const { return ext::toString(*this, printInfo); }

// This explicit specialisation has to be declared before its first use; DeltaTimeText.h does that.
std::string DeltaTime::getStr(const std::string& sFormat) const { return ext::toString<DeltaTime>(*this, sFormat); }

namespace ext {

std::string toString(const DeltaTime& dt, const DeltaTimePrintInfo& printInfo) {
  return withMathsCallerChain(
      "std::string ext::toString( const DeltaTime &dt,const DeltaTimePrintInfo &printInfo )", [&] {
        return printInfo.getType() == tim::sCLK ? clockText(dt.getDouble(), printInfo)
                                                 : singleUnitText(dt.getDouble(), printInfo);
      });
}

template <>
std::string toString<DeltaTime>(const DeltaTime& dt, const std::string& sFormat) {
  // The descriptor is built inside the lambda, so a refused format passes through the same caller
  // chain as a refused value.
  return withMathsCallerChain("std::string ext::toString( const DeltaTime &dt,const std::string &sFormat )",
                              [&] { return toString(dt, DeltaTimePrintInfo(sFormat)); });
}

DeltaTime fromString(const std::string& sDeltaTime, const DeltaTimePrintInfo& printInfo) {
  return DeltaTime(sDeltaTime, printInfo);
}

template <>
DeltaTime fromString<DeltaTime>(const std::string& sDeltaTime, const std::string& sFormat) {
  return DeltaTime(sDeltaTime, sFormat);
}

}  // namespace ext
