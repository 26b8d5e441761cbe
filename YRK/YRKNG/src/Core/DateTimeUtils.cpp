#include "YRK/YRKNG/src/Core/DateTimeUtils.h"

#include <ctime>
#include <stdexcept>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace yrkng {

std::string DateTimeUtils::dateTimeToStr(double value, int format) {
  char text[112];
  YRKFormatDateValue(static_cast<YRKTimeFormat_t>(format), 0, 0, text, value);
  return text;
}

namespace {

using Formatter = int (*)(YRKTimeFormat_t, int, int, char*, double);

// Not aligned; `compact` leaves out a zero day part and zero milliseconds.
std::string formatted(Formatter formatter, YRKTimeFormat_t format, int compact, double value) {
  char text[48];
  formatter(format, 0, compact, text, value);
  return text;
}

}  // namespace

std::string DateTimeUtils::formatDateValue(double value, bool withMs) {
  return formatted(withMs ? YRKFormatDateValueWithMs : YRKFormatDateValueWithNoMs, YRK_TIME_FORMAT_POR_FULL_YEAR, 0,
                   value);
}

std::string DateTimeUtils::formatTimeValue(double value, bool withMs) {
  return formatted(withMs ? YRKFormatTimeValueWithMs : YRKFormatTimeValueWithNoMs, YRK_TIME_FORMAT_POR, 1, value);
}

double DateTimeUtils::strToDateTime(const std::string& text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0.0;
  if (!YRKCheckIfDateTime(text.c_str(), &type, &format, &value))
    throw std::invalid_argument("Cannot convert date time '" + text + "'");
  return value;
}

bool DateTimeUtils::checkIfDateTime(const std::string& text) {
  try {
    strToDateTime(text);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

double DateTimeUtils::getCurrentDateTime() {
  static const double unixEpoch = strToDateTime("1970-001T00:00:00Z");
  return unixEpoch + static_cast<double>(std::time(nullptr));
}

}  // namespace yrkng
