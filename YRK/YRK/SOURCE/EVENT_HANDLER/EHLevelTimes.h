#pragma once

#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"

// Helpers of the event-file interpreters around file levels and times.

// A date (absolute seconds) or a relative time written in the ITL syntax.
std::string EHDateText(double date);
std::string EHTimeText(double seconds);
// The same with the milliseconds when the value has any: the bounds and
// previous times that an event file's times are checked against.
std::string EHDateTextToMs(double date);
std::string EHTimeTextToMs(double seconds);
// Event files write times to the millisecond. A date less the reference date
// (about 1e9 s, resolution 1.2e-7 s) misses the relative time of the same
// instant by a fraction of that: times are compared, and the times read
// rounded, in whole milliseconds.
bool EHTimeBefore(double earlier, double later);
double EHRoundToMilliseconds(double seconds);
// Moves the level's reference date to `date` (plus the level's own offset),
// keeping its window and offsets where they were towards the top file.
void EHRebaseFileLevel(EHFileLevel_t* level, double date);
// A date (absolute non-zero) or relative time checked against the current
// level: its reference date, and its window start and end where asked for and
// defined. 1 and the time relative to the level's reference date (in whole
// milliseconds), else 0 after reporting.
int EHCheckLevelTime(const char* text, int absolute, double* time, int lowerBound, int upperBound);
