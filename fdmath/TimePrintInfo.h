#pragma once
// How an epoch is written as text and read from text: its time scale, the kind
// of text ("MJD", "CAL" or "DOY"), the delimiters, a suffix and the number of
// fractional digits. Built from its fields or from a format text such as
// "UTC.CAL.(-,T,:,.).3".

#include "fdmath/TimeUnits.h"

#include <string>

namespace tim {

extern const std::string sUTC;
extern const std::string sTDB;
extern const std::string sCRF;
extern const std::string sMJD;
extern const std::string sCAL;
extern const std::string sDOY;

}  // namespace tim

class TimePrintInfo {
public:
  TimePrintInfo(unsigned int iScale, const std::string& sType, const std::string& sYmdDelimiter,
                const std::string& sDhDelimiter, const std::string& sHmsDelimiter,
                const std::string& sDecimalDelimiter, const std::string& sSuffix, unsigned int iNumFractionalDigits);
  explicit TimePrintInfo(const std::string& sFormat);

  unsigned int getScale() const { return iScale; }
  std::string getType() const { return sType; }
  std::string getYmdDelimiter() const { return sYmdDelimiter; }
  std::string getDhDelimiter() const { return sDhDelimiter; }
  std::string getHmsDelimiter() const { return sHmsDelimiter; }
  std::string getDecimalDelimiter() const { return sDecimalDelimiter; }
  std::string getSuffix() const { return sSuffix; }
  unsigned int getNumFractionalDigits() const { return iNumFractionalDigits; }

  // The format text of this descriptor; reading it back gives the same fields.
  std::string toString() const;

private:
  void parseFormat(const std::string& sFormat);

  unsigned int iScale;
  std::string sType;
  std::string sYmdDelimiter;
  std::string sDhDelimiter;
  std::string sHmsDelimiter;
  std::string sDecimalDelimiter;
  std::string sSuffix;
  unsigned int iNumFractionalDigits;
};
