#pragma once
// How a duration is written as text and read from text: in one unit (seconds,
// minutes, hours, days) or in the clock form of days, hours, minutes and
// seconds, with delimiters, a suffix and digit counts. Built from its fields
// or from a format text such as "SEC.3", "HOUR.(.,h).2" or "DHMS.(T,:,.).0.3".

#include <string>

namespace tim {

extern const std::string sS;
extern const std::string sSEC;
extern const std::string sMIN;
extern const std::string sHRS;
extern const std::string sDAY;
extern const std::string sCLK;

}  // namespace tim

class DeltaTimePrintInfo {
public:
  DeltaTimePrintInfo(unsigned int iNumDaysDigits, unsigned int iNumFractionalDigits, const std::string& sType,
                     const std::string& sDhDelimiter, const std::string& sHmsDelimiter,
                     const std::string& sDecimalDelimiter, const std::string& sSuffix);
  explicit DeltaTimePrintInfo(const std::string& sFormat);

  std::string getType() const { return sType; }
  std::string getDhDelimiter() const { return sDhDelimiter; }
  std::string getHmsDelimiter() const { return sHmsDelimiter; }
  std::string getDecimalDelimiter() const { return sDecimalDelimiter; }
  std::string getSuffix() const { return sSuffix; }
  unsigned int getNumDaysDigits() const { return iNumDaysDigits; }
  unsigned int getNumFractionalDigits() const { return iNumFractionalDigits; }

  // The format text of this descriptor (empty for a type it does not know).
  std::string toString() const;

private:
  void parseFormat(const std::string& sFormat);

  std::string sType;
  std::string sDhDelimiter;
  std::string sHmsDelimiter;
  std::string sDecimalDelimiter;
  std::string sSuffix;
  unsigned int iNumDaysDigits;
  unsigned int iNumFractionalDigits;
};

namespace ext {

// True when the text names a duration unit anywhere ("S" alone is not one).
bool isFormatDeltaTime(const std::string& sFormat);

}  // namespace ext
