#pragma once

#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// Date, time and number texts of the next-generation writers, in the engine's
// own formats.
namespace yrkng {
namespace writer_texts {

// The date in the format, unaligned, zero milliseconds kept; "OVERFLOW" for a
// year the format cannot show.
std::string dateText(YRKTimeFormat_t format, double date);
// A relative time or duration in the POR form, short: [-][DDD.]hh:mm:ss.
std::string relativeTime(double seconds);
// The engine's compact real number text.
std::string realText(double value);
// The text of a record's field that may be null.
inline std::string textOf(const char* text) { return text != nullptr ? text : ""; }
// Whether a formatter gave up on its value.
inline bool isOverflow(const std::string& text) { return text == "OVERFLOW"; }
// printf into a string.
std::string printed(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace writer_texts
}  // namespace yrkng
