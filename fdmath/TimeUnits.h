#pragma once

// Time units of the maths library, in days (the unit of Time and DeltaTime).
extern const double S;   // one second: 1/86400
extern const double MS;  // one millisecond: 1/86400000

namespace tim {

// Time-scale codes. A Time is always stored on TDB; NDF marks a time format
// text that names no scale.
constexpr unsigned int NDF = 0;
constexpr unsigned int UTC = 1;
constexpr unsigned int TDB = 2;
constexpr unsigned int CRF = 3;

}  // namespace tim
