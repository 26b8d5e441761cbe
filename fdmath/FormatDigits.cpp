/*
 * Reads digit counts as unsigned 32-bit values, so "-1" gives 4294967295, and swaps commas in
 * delimiters for a placeholder word and back.
 */
#include "fdmath/FormatDigits.h"

#include "fdmath/stdExtension.h"

#include <cmath>

namespace format_digits {

unsigned int readDigitCount(const std::string& sText) {
  const double value = ext::string2double(sText);
  // Infinity and NaN have no remainder to cast, so they count as 0.
  if (!std::isfinite(value)) return 0;
  // Reduce modulo 2^32 without going through an out-of-range integer cast.
  double low = std::fmod(std::trunc(value), 4294967296.0);
  if (low < 0.0) low += 4294967296.0;
  return static_cast<unsigned int>(low);
}

std::string escapeCommas(std::string sText) {
  ext::replaceAll(sText, ",", "COMA");
  return sText;
}

std::string unescapeCommas(std::string sText) {
  ext::replaceAll(sText, "COMA", ",");
  return sText;
}

}  // namespace format_digits
