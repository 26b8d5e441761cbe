#pragma once
// Durations as text, in one unit or in the clock form, under a
// DeltaTimePrintInfo descriptor or its format text.

#include "fdmath/DeltaTime.h"
#include "fdmath/DeltaTimePrintInfo.h"

#include <string>

namespace ext {

std::string toString(const DeltaTime& dt, const DeltaTimePrintInfo& printInfo);
std::string deltaTimeToString(const DeltaTime& dt, const std::string& sFormat);
DeltaTime fromString(const std::string& sDeltaTime, const DeltaTimePrintInfo& printInfo);
DeltaTime deltaTimeFromString(const std::string& sDeltaTime, const std::string& sFormat);

}  // namespace ext
