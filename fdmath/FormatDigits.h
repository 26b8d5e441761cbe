#pragma once
// Digit counts read from time and duration format texts.

#include <string>

namespace format_digits {

// The text read as a real number (blanks around it ignored), truncated toward
// zero and reduced to its low 32 bits, as the format texts store digit counts.
unsigned int readDigitCount(const std::string& sText);

// Every "," of a delimiter written as "COMA", so that a format text can hold it.
std::string escapeCommas(std::string sText);

// Every "COMA" of a format-text item read back as ",".
std::string unescapeCommas(std::string sText);

}  // namespace format_digits
