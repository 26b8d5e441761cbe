/*
 * Turns a format text into the fields that steer how durations are written and read, and turns
 * those fields back into a text. The constructor from a text hands over to parseFormat, which
 * takes the type, then the delimiters, then the digit counts, with defaults for delimiters and
 * digits that are left out. toString writes the same layout with the delimiters spelled out,
 * escaping commas because a comma separates the list entries. The constructor from fields stores
 * its arguments as given, so an unknown type is refused only on the text route.
 */
#include "fdmath/DeltaTimePrintInfo.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/FormatDigits.h"
#include "fdmath/stdExtension.h"

#include <vector>

namespace tim {

// parseFormat compares its upper-cased input with these names, so they must stay upper case.
const std::string sS = "S";
const std::string sSEC = "SEC";
const std::string sMIN = "MIN";
const std::string sHRS = "HOUR";
const std::string sDAY = "DAY";
const std::string sCLK = "DHMS";

}  // namespace tim

namespace {

const char* const kCaller = "DeltaTimePrintInfo::DeltaTimePrintInfo( const std::string &sFormat )";

bool isSingleUnit(const std::string& type) {
  return type == tim::sSEC || type == tim::sS || type == tim::sMIN || type == tim::sHRS || type == tim::sDAY;
}

// Both bounds are inclusive; equal bounds demand an exact count.
void checkCount(const char* sName, unsigned int minimum, unsigned int maximum, std::size_t count) {
  const unsigned int actual = static_cast<unsigned int>(count);
  if (actual < minimum || actual > maximum) {
    throw ExceptionOutOfRange<unsigned int>(kCaller, sName, minimum, maximum, actual, "");
  }
}

}  // namespace

DeltaTimePrintInfo::DeltaTimePrintInfo(unsigned int numDaysDigits, unsigned int numFractionalDigits,
                                       const std::string& type, const std::string& dh, const std::string& hms,
                                       const std::string& decimal, const std::string& suffix)
    : sType(type),
      sDhDelimiter(dh),
      sHmsDelimiter(hms),
      sDecimalDelimiter(decimal),
      sSuffix(suffix),
      iNumDaysDigits(numDaysDigits),
      iNumFractionalDigits(numFractionalDigits) {}

DeltaTimePrintInfo::DeltaTimePrintInfo(const std::string& sFormat)
    : iNumDaysDigits(3), iNumFractionalDigits(3) {
  withMathsCallerChain(kCaller, [&] { parseFormat(sFormat); });
}

void DeltaTimePrintInfo::parseFormat(const std::string& sFormat) {
  std::string work = sFormat;
  // Parentheses around the whole format are peeled off first; the type would otherwise start with
  // one and be refused.
  if (work.compare(0, 1, "(") == 0) work = ext::getEnclosedString(work, "(", ")");

  const std::size_t dot = work.find('.');
  sType = work.substr(0, dot);
  ext::toUpper(sType);
  if (!isSingleUnit(sType) && sType != tim::sCLK) {
    throw ExceptionInvalidValue<std::string>(
        kCaller, "input type", std::vector<std::string>{tim::sDAY, tim::sHRS, tim::sMIN, tim::sSEC, tim::sCLK}, sType,
        "");
  }
  const std::string rest = dot == std::string::npos ? "" : work.substr(dot + 1);

  std::string delimiters;
  std::string digits;
  // For "HOUR.(.,h).2" rest is "(.,h).2", which gives the delimiters ".,h" and the digits ".2";
  // the leading point is then dropped to leave "2".
  if (rest.compare(0, 1, "(") == 0) {
    delimiters = ext::getEnclosedString(rest, "(", ")");
    digits = rest.substr(rest.rfind(')') + 1);
    if (digits.find('.') != std::string::npos) digits.erase(0, 1);
  } else {
    delimiters = sType == tim::sCLK ? "T,:,." : ".";
    digits = rest;
  }

  std::vector<std::string> items = ext::splitByString(delimiters, ",", true);
  // Unescaping waits until the list is split; done earlier, a comma that belongs to a delimiter
  // would split it.
  for (std::string& item : items) item = format_digits::unescapeCommas(item);
  sDhDelimiter.clear();
  sHmsDelimiter.clear();
  sDecimalDelimiter.clear();
  sSuffix.clear();
  const bool clock = sType == tim::sCLK;
  if (clock) {
    checkCount("Number of separators", 3, 4, items.size());
    sDhDelimiter = items[0];
    sHmsDelimiter = items[1];
    sDecimalDelimiter = items[2];
    if (items.size() == 4) sSuffix = items[3];
  } else {
    checkCount("Number of separators", 1, 2, items.size());
    sDecimalDelimiter = items[0];
    if (items.size() == 2) sSuffix = items[1];
  }

  iNumDaysDigits = 3;
  iNumFractionalDigits = 3;
  // Without digits both defaults of 3 stay, as for a bare "DAY".
  if (digits.empty()) return;
  const std::vector<std::string> pieces = ext::splitByString(digits, ".", true);
  if (clock) {
    // The clock form needs both counts, days before fraction: "0.3" gives 0 day digits and 3
    // decimals, while a lone "3" is refused.
    checkCount("Number of integers for the digits", 2, 2, pieces.size());
    iNumDaysDigits = format_digits::readDigitCount(pieces[0]);
    iNumFractionalDigits = format_digits::readDigitCount(pieces[1]);
  } else {
    checkCount("Number of integers for the digits", 1, 1, pieces.size());
    iNumFractionalDigits = format_digits::readDigitCount(pieces[0]);
  }
}

std::string DeltaTimePrintInfo::toString() const {
  using format_digits::escapeCommas;
  const std::string fractional = std::to_string(iNumFractionalDigits);
  if (isSingleUnit(sType)) {
    return sType + ".(" + escapeCommas(sDecimalDelimiter) + "," + escapeCommas(sSuffix) + ")." + fractional;
  }
  if (sType == tim::sCLK) {
    return sType + ".(" + escapeCommas(sDhDelimiter) + "," + escapeCommas(sHmsDelimiter) + "," +
           escapeCommas(sDecimalDelimiter) + "," + escapeCommas(sSuffix) + ")." + std::to_string(iNumDaysDigits) +
           "." + fractional;
  }
  return "";
}

namespace ext {

bool isFormatDeltaTime(const std::string& sFormat) {
  // sS is left out, as a search for it would hit any text with a capital S.
  for (const std::string* unit : {&tim::sSEC, &tim::sMIN, &tim::sHRS, &tim::sDAY, &tim::sCLK}) {
    if (sFormat.find(*unit) != std::string::npos) return true;
  }
  return false;
}

}  // namespace ext
