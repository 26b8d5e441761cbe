#pragma once

#include <cmath>

namespace sims {

// The value that differs from `value` by a whole number of periods and lies
// in [start, start + period), found in one step (the remainder is exact), so
// that limits far outside the range cost no more than near ones.
inline double wrapIntoPeriod(double value, double start, double period) {
  if (!(period > 0.0) || !std::isfinite(value)) return value;
  double offset = std::fmod(value - start, period);
  if (offset < 0.0) offset += period;
  // A tiny negative remainder plus the period may round up to the period.
  if (offset >= period) offset = 0.0;
  return start + offset;
}

}  // namespace sims
