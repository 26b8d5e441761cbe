#pragma once

#include <string>

namespace sims {

// The double nearest to the decimal number `text` ([-]digits[.digits], at
// least one digit: "12", "-0.5", ".5", "7."), rounded to nearest with ties to
// even, as a correctly rounded reader (glibc's strtod, from_chars) gives it.
// It reads the digits itself because no standard reader gives that on every
// system the library is built for: macOS's from_chars for double comes with
// macOS 26, and mingw-w64's strtod, the Windows DLL's, reads a tie between
// two subnormals wrongly (1.5 times 2^-1074 as 2^-1022, the smallest normal
// double). No locale plays a part.
// False, `value` untouched, for any other text and for a number beyond the
// doubles (too large, or so small that it reads as 0).
bool readDecimalNumber(const std::string& text, double& value);

}  // namespace sims
