#pragma once

#include <string>

namespace yrkng {

// The shortest general-notation text (15 to 17 significant digits) that reads
// back as exactly `value`: 0.1 gives "0.1", 1234567.891 "1234567.891". Values
// kept as text must not lose digits on the way.
std::string roundTripText(double value);

}  // namespace yrkng
