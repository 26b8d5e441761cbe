#include "fdmath/TimePrintInfo.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/FormatDigits.h"
#include "fdmath/stdExtension.h"

#include <vector>

namespace tim {

const std::string sUTC = "UTC";
const std::string sTDB = "TDB";
const std::string sCRF = "CRF";
const std::string sMJD = "MJD";
const std::string sCAL = "CAL";
const std::string sDOY = "DOY";

}  // namespace tim

namespace {

const char* const kCaller = "TimePrintInfo::TimePrintInfo( const std::string &sFormat )";
const char* const kTypeMandatory = "Format type not found. Format type is mandatory";

std::string textBefore(const std::string& text, char delimiter) { return text.substr(0, text.find(delimiter)); }

}  // namespace

TimePrintInfo::TimePrintInfo(unsigned int scale, const std::string& type, const std::string& ymd,
                             const std::string& dh, const std::string& hms, const std::string& decimal,
                             const std::string& suffix, unsigned int numFractionalDigits)
    : iScale(scale),
      sType(type),
      sYmdDelimiter(ymd),
      sDhDelimiter(dh),
      sHmsDelimiter(hms),
      sDecimalDelimiter(decimal),
      sSuffix(suffix),
      iNumFractionalDigits(numFractionalDigits) {}

TimePrintInfo::TimePrintInfo(const std::string& sFormat)
    : TimePrintInfo(tim::UTC, tim::sCAL, "-", "T", ":", ".", "", 3) {
  if (sFormat.empty()) return;
  withMathsCallerChain(std::string(kCaller) + "\nInput format string: " + sFormat +
                           " could not be understood. It should follow the pattern UTC.CAL.(-,T,:,.).3 \n",
                       [&] { parseFormat(sFormat); });
}

void TimePrintInfo::parseFormat(const std::string& sFormat) {
  std::string work = sFormat;
  if (work.compare(0, 1, "(") == 0) work = ext::getEnclosedString(work, "(", ")");

  const std::string token = textBefore(work, '.');
  if (token == tim::sUTC || token == tim::sTDB || token == tim::sCRF) {
    if (work.size() <= token.size() + 1) throw ExceptionString(kCaller, kTypeMandatory, "");
    work.erase(0, token.size() + 1);
    iScale = token == tim::sUTC ? tim::UTC : token == tim::sTDB ? tim::TDB : tim::CRF;
    sType = textBefore(work, '.');
  } else if (token == tim::sMJD || token == tim::sCAL || token == tim::sDOY) {
    iScale = tim::NDF;
    sType = token;
  } else {
    throw ExceptionInvalidValue<std::string>(
        kCaller, "input type", std::vector<std::string>{tim::sUTC, tim::sTDB, tim::sCRF, tim::sMJD, tim::sCAL, tim::sDOY},
        token, "");
  }
  if (sType != tim::sMJD && sType != tim::sCAL && sType != tim::sDOY) {
    throw ExceptionInvalidValue<std::string>(kCaller, "input type sType",
                                             std::vector<std::string>{tim::sMJD, tim::sCAL, tim::sDOY}, sType,
                                             kTypeMandatory);
  }
  work.erase(0, sType.size() + (work.find('.') != std::string::npos ? 1 : 0));

  std::string delimiters;
  if (work.compare(0, 1, "(") == 0) {
    delimiters = ext::getEnclosedString(work, "(", ")");
    std::size_t p = delimiters.size() + 2;
    if (work.find('.', p) != std::string::npos) ++p;
    work = work.substr(std::min(p, work.size()));
  } else {
    delimiters = sType == tim::sMJD ? "." : "-,T,:,.";
  }

  std::vector<std::string> pieces = ext::splitByString(delimiters, ",", true);
  for (std::string& piece : pieces) piece = format_digits::unescapeCommas(piece);
  sYmdDelimiter.clear();
  sDhDelimiter.clear();
  sHmsDelimiter.clear();
  sDecimalDelimiter.clear();
  sSuffix.clear();
  const unsigned int count = static_cast<unsigned int>(pieces.size());
  if (sType == tim::sMJD) {
    if (count < 1 || count > 2) throw ExceptionOutOfRange<unsigned int>(kCaller, "Number of separators", 1u, 2u, count, "");
    sDecimalDelimiter = pieces[0];
    if (count == 2) sSuffix = pieces[1];
  } else {
    if (count < 4 || count > 5) throw ExceptionOutOfRange<unsigned int>(kCaller, "Number of separators", 4u, 5u, count, "");
    sYmdDelimiter = pieces[0];
    sDhDelimiter = pieces[1];
    sHmsDelimiter = pieces[2];
    sDecimalDelimiter = pieces[3];
    if (count == 5) sSuffix = pieces[4];
  }
  iNumFractionalDigits = work.empty() ? 3 : format_digits::readDigitCount(work);
}

std::string TimePrintInfo::toString() const {
  using format_digits::escapeCommas;
  std::string text;
  if (iScale == tim::UTC) text = tim::sUTC + ".";
  if (iScale == tim::TDB) text = tim::sTDB + ".";
  if (iScale == tim::CRF) text = tim::sCRF + ".";
  if (sType == tim::sCAL || sType == tim::sDOY) {
    text += sType + ".(" + escapeCommas(sYmdDelimiter) + "," + escapeCommas(sDhDelimiter) + "," +
            escapeCommas(sHmsDelimiter) + "," + escapeCommas(sDecimalDelimiter) + "," + escapeCommas(sSuffix) + ").";
  } else if (sType == tim::sMJD) {
    text += sType + ".(" + escapeCommas(sDecimalDelimiter) + "," + escapeCommas(sSuffix) + ").";
  }
  return text + std::to_string(iNumFractionalDigits);
}
