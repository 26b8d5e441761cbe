#pragma once
// Durations as text, in one unit or in the clock form, under a
// DeltaTimePrintInfo descriptor or its format text.

#include "fdmath/DeltaTime.h"
#include "fdmath/DeltaTimePrintInfo.h"
#include "fdmath/stdExtension.h"

#include <string>

namespace ext {

std::string toString(const DeltaTime& dt, const DeltaTimePrintInfo& printInfo);
// The DeltaTime cases of the library's text templates.
template <>
std::string toString<DeltaTime>(const DeltaTime& dt, const std::string& sFormat);
DeltaTime fromString(const std::string& sDeltaTime, const DeltaTimePrintInfo& printInfo);
template <>
DeltaTime fromString<DeltaTime>(const std::string& sDeltaTime, const std::string& sFormat);

}  // namespace ext
