#include "interface/outputs/OutputText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "attitude/config/TimeUtils.h"

namespace sims {
namespace OutputText {

namespace {
// How close to a multiple a scaled value counts as on it, in units of the last place.
constexpr double kStepUlps = 4.0;
}  // namespace

double roundUpToStep(double value, double scale) {
  const double scaled = value * scale;
  const double nearest = std::nearbyint(scaled);
  const double tolerance = kStepUlps * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(scaled));
  if (std::fabs(scaled - nearest) <= tolerance) return nearest / scale;
  return std::ceil(scaled) / scale;
}

std::string generationDate() {
  std::string text;
  if (!TimeUtils::formatCurrentTime(text)) return "Unknown";
  return text;
}

std::int64_t truncatedBytes(double bytes) {
  if (std::isnan(bytes)) return 0;
  // 2^63 is exactly representable; anything at or beyond it saturates.
  constexpr double kLimit = 9223372036854775808.0;
  if (bytes >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (bytes <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(bytes);
}

}  // namespace OutputText
}  // namespace sims
