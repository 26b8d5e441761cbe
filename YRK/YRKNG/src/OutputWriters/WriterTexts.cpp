#include "YRK/YRKNG/src/OutputWriters/WriterTexts.h"

#include <cstdarg>
#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace yrkng {
namespace writer_texts {

std::string dateText(YRKTimeFormat_t format, double date) {
  char text[128] = "";
  YRKFormatDateValue(format, 0, 0, text, date);
  return text;
}

std::string relativeTime(double seconds) {
  char text[128] = "";
  YRKFormatTimeValue(YRK_TIME_FORMAT_POR, 0, 1, text, seconds);
  return text;
}

std::string realText(double value) {
  char text[128] = "";
  YRKFormatRealValue(text, value);
  return text;
}

std::string printed(const char* pattern, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, pattern);
  std::vsnprintf(text, sizeof text, pattern, arguments);
  va_end(arguments);
  return text;
}

}  // namespace writer_texts
}  // namespace yrkng
