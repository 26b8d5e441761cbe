#pragma once

#include <ctime>

// The system's parser of calendar texts, where it has one: a caller with
// none parses the text itself. The parser reads in the calling thread's
// locale (CallLocale.h).
namespace qent::platform {

// The system's strptime (POSIX), or null where the system has none (Windows).
using CalendarParser = const char* (*)(const char* text, const char* format, std::tm* calendar);
CalendarParser systemCalendarParser();

}  // namespace qent::platform
