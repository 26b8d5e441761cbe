#pragma once

#include <string>

namespace yrkng {

// Engine time values as text, and date texts as values, written and read
// exactly as the procedural core does. Absolute dates are seconds on the
// core's time scale; relative times are plain seconds.
class DateTimeUtils {
public:
  // Date in a core time format, milliseconds as the core's output setting says.
  static std::string dateTimeToStr(double value, int format);
  static std::string dateStringITL(double value) { return dateTimeToStr(value, 2); }
  // "yyyy-dddThh:mm:ss[.mmm]Z".
  static std::string formatDateValue(double value, bool withMs);
  static std::string to_date_time_str(double value, bool withMs) { return formatDateValue(value, withMs); }
  static std::string to_date_time_str_no_ms(double value) { return formatDateValue(value, false); }
  // Relative time "ddd.hh:mm:ss[.mmm]", a zero day part and zero milliseconds left out.
  static std::string formatTimeValue(double value, bool withMs);
  static std::string to_time_str(double value, bool withMs) { return formatTimeValue(value, withMs); }
  static std::string to_time_str_no_ms(double value) { return formatTimeValue(value, false); }
  // A date or relative-time text in any of the core's forms; throws
  // std::invalid_argument "Cannot convert date time '<text>'".
  static double strToDateTime(const std::string& text);
  static bool checkIfDateTime(const std::string& text);
  // The wall-clock time as an engine date, to the second.
  static double getCurrentDateTime();
};

}  // namespace yrkng
