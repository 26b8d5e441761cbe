#pragma once

namespace sims {

// Shared pieces of the local polynomial interpolation of sampled profiles:
// the segment search with its cache and the window of up to four samples
// around a segment.
namespace LocalInterpolation {

// Most samples in one local fit.
inline constexpr int kMaxWindow = 4;

// Cache of the last segment found and of the fit made for it.
struct SegmentCache {
  bool segmentValid = false;
  int segment = 0;
  bool coefficientsValid = false;

  void invalidate() {
    segmentValid = false;
    coefficientsValid = false;
  }
};

// One fitted polynomial in normalised coordinates.
struct Fit {
  double coefficients[kMaxWindow] = {0.0, 0.0, 0.0, 0.0};
  double t0 = 0.0;
  double dt = 0.0;
  double y0 = 0.0;
  double dy = 0.0;
};

// Finds the segment k (0 to n - 2) with time(k) <= t <= time(k + 1): the
// cached segment first, then the next one, then a bisection. `time` maps an
// index to a sample time. False when no segment holds t.
template <class TimeAt>
bool findSegment(int n, const TimeAt& time, double t, SegmentCache& cache) {
  const auto holds = [&](int k) { return time(k) <= t && t <= time(k + 1); };
  if (cache.segmentValid && cache.segment <= n - 2 && holds(cache.segment)) {
    return true;
  }
  cache.invalidate();
  if (cache.segment < n - 2 && holds(cache.segment + 1)) {
    cache.segment += 1;
    cache.segmentValid = true;
    return true;
  }
  int lo = 0;
  int hi = n - 2;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    cache.segment = mid;
    if (holds(mid)) {
      cache.segmentValid = true;
      return true;
    }
    if (t < time(mid)) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return false;
}

// First sample of the window of min(n, 4) samples around segment k.
inline int windowStart(int n, int k, int m) {
  int first = k - (m - 1) / 2;
  if (first < 0) {
    first = 0;
  }
  if (first + m > n) {
    first = n - m;
  }
  return first;
}

inline int windowSize(int n) { return n < kMaxWindow ? n : kMaxWindow; }

}  // namespace LocalInterpolation

}  // namespace sims
