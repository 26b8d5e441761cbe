#pragma once

#include <cstdint>
#include <string>

// Texts and numbers shared by the output writers.
namespace sims {
namespace OutputText {

// The outputs write angles in degrees.
inline constexpr double kDegreesPerRadian = 57.29577951308232;

// The value rounded up (towards plus infinity) to a multiple of 1 / scale.
// A value that lies within a few ulps above a multiple (0.07 * 100 is
// 7.000000000000001) stays on it instead of moving a whole step up.
double roundUpToStep(double value, double scale);

// The current system time as the output headers show it
// (YYYY-MM-DDThh:mm:ss), or "Unknown" when it cannot be read or written.
std::string generationDate();

// A byte count truncated towards zero, saturated at the limits of 64 bits (0 for NaN).
std::int64_t truncatedBytes(double bytes);

}  // namespace OutputText
}  // namespace sims
