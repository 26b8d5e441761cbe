#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHPropertyType.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
bool nonZero(char c) { return c >= '1' && c <= '9'; }

// WIDTH: "d"; "Dd" (10 to 99) or "-D"/"0D" (1 to 9, left aligned or zero
// padded); "Ddd" (100 to 999) or "-Dd"/"0Dd" (10 to 99); D is 1 to 9.
bool parseWidth(const std::string& w, EHPropertyFormat_t* f) {
  const bool flag = !w.empty() && (w[0] == '-' || w[0] == '0');
  if (w.size() == 1 && digit(w[0])) {
    f->width = w[0] - '0';
  } else if (w.size() == 2 && nonZero(w[0]) && digit(w[1])) {
    f->width = std::stoi(w);
  } else if (w.size() == 2 && flag && nonZero(w[1])) {
    f->width = w[1] - '0';
  } else if (w.size() == 3 && nonZero(w[0]) && digit(w[1]) && digit(w[2])) {
    f->width = std::stoi(w);
  } else if (w.size() == 3 && flag && nonZero(w[1]) && digit(w[2])) {
    f->width = std::stoi(w.substr(1));
  } else {
    return false;
  }
  if (w.size() > 1 && w[0] == '-') f->leftAligned = 1;
  if (w.size() > 1 && w[0] == '0') f->zeroPadded = 1;
  return true;
}

// PRECISION: one digit, or two digits of which the first is not 0.
bool parsePrecision(const std::string& p, EHPropertyFormat_t* f) {
  if (p.size() == 1 && digit(p[0])) {
    f->precision = p[0] - '0';
  } else if (p.size() == 2 && nonZero(p[0]) && digit(p[1])) {
    f->precision = std::stoi(p);
  } else {
    return false;
  }
  return true;
}

}  // namespace

const char* EHParsePropertyType(const char* text, EHPropertyFormat_t* format) {
  std::memset(format, 0, sizeof *format);
  const std::string t = text;
  const size_t colon = t.find(':');
  const size_t dot = t.find('.');
  const bool oneColon = colon == std::string::npos || t.find(':', colon + 1) == std::string::npos;
  const bool oneDot = dot == std::string::npos || t.find('.', dot + 1) == std::string::npos;
  auto inside = [&](size_t at) { return at == std::string::npos || (at > 0 && at + 1 < t.size()); };
  const bool ordered = colon == std::string::npos || dot == std::string::npos || dot >= colon + 2;
  if (!oneColon || !oneDot || !inside(colon) || !inside(dot) || !ordered) return "Invalid property type definition %s";
  const std::string type = t.substr(0, std::min(colon, dot));
  if (YRKCompareLabels(type.c_str(), "NONE")) {
    format->type = EH_PROPERTY_TYPE_NONE;
  } else if (YRKCompareLabels(type.c_str(), "VALUE")) {
    format->type = EH_PROPERTY_TYPE_VALUE;
  } else if (YRKCompareLabels(type.c_str(), "LABEL")) {
    format->type = EH_PROPERTY_TYPE_LABEL;
  } else {
    return "Invalid property type label %s";
  }
  const bool hasWidth = colon != std::string::npos;
  const bool hasPrecision = dot != std::string::npos;
  if (hasWidth && !parseWidth(t.substr(colon + 1, hasPrecision ? dot - colon - 1 : std::string::npos), format))
    return "Invalid field width definition %s";
  if (hasPrecision && !parsePrecision(t.substr(dot + 1), format)) return "Invalid precision definition %s";
  if (format->type == EH_PROPERTY_TYPE_LABEL) {
    if (format->zeroPadded != 0) return "Zero padding not allowed on property type LABEL";
    if (hasPrecision) return "Precision not allowed on property type LABEL";
  }
  if (format->type == EH_PROPERTY_TYPE_NONE) {
    if (hasWidth) return "Field width not allowed on property type NONE";
    if (hasPrecision) return "Precision not allowed on property type NONE";
  }
  return nullptr;
}
