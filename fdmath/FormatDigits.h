#pragma once
// Digit counts read from time and duration format texts.

#include <string>

namespace format_digits {

// The most digits a writer of times and durations is asked for: a double
// shows at most 17 significant digits, so more would only pad (and a count
// wrapped around from a negative format number would ask for gigabytes).
inline constexpr unsigned int kMaxDigitCount = 17;

// The text read as a real number (blanks around it ignored), truncated toward
// zero and reduced to its low 32 bits, as the format texts store digit counts.
unsigned int readDigitCount(const std::string& sText);

// Every "," of a delimiter written as "COMA", so that a format text can hold it.
std::string escapeCommas(std::string sText);

// Every "COMA" of a format-text item read back as ",".
std::string unescapeCommas(std::string sText);

}  // namespace format_digits
