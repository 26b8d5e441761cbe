#pragma once

namespace yrkng {

// Volumes (megabytes) below this count as nothing in the stores, the
// downlink objects and the latency periods; the exact decimal value matters,
// it is not the single-precision epsilon.
constexpr double kVolumeTolerance = 1.19e-7;
// Rates (megabytes per second) at or below this write no data.
constexpr double kRateThreshold = 1e-12;

}  // namespace yrkng
