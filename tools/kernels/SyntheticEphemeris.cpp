#include "tools/kernels/SyntheticEphemeris.h"

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/KernelReadBack.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "tools/kernels/KernelFiles.h"
#include "tools/kernels/SyntheticKernels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qent_kernels {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDay = 86400.0;
constexpr double kDeg = kPi / 180.0;

// Gravity of the target planet (km^3/s^2), matching the body-constants kernel.
constexpr double kTargetGm = 42828.37;
constexpr double kSpacecraftRadius = 6000.0;
// Degree of the Hermite polynomials of the segments.
constexpr int kDegree = 7;
// The toolkit finds an epoch of a type 13 segment by reading its directory
// (one entry per 100 epochs) from the start: a query costs in proportion to
// how far into the segment it lies, and a long run at a fine step would time
// the toolkit's scan rather than the library. Longer orbits are written as
// segments of at most this many intervals (ten days at 60 s).
constexpr std::size_t kMaxSegmentIntervals = 14400;
// Epochs a segment holds past each border of its coverage: more than the
// four a degree-7 Hermite window takes on either side, so a time near a
// border interpolates the very states the undivided segment would.
constexpr std::size_t kBorderEpochs = 8;

// Closes the SPK; a file left without segments is refused by the SPK closer,
// so the file itself is closed then.
void closeEphemeris(SpiceInt handle) {
  spkcls_c(handle);
  if (failed_c()) {
    reset_c();
    dafcls_c(handle);
    reset_c();
  }
}

}  // namespace

State stateAt(const CircularOrbit& orbit, double et) {
  if (orbit.radius == 0.0) {
    return State{};
  }
  const double rate = 2.0 * kPi / orbit.period;
  const double angle = orbit.phase * kDeg + rate * et;
  const double ci = std::cos(orbit.inclination * kDeg);
  const double si = std::sin(orbit.inclination * kDeg);
  const double x = orbit.radius * std::cos(angle);
  const double y = orbit.radius * std::sin(angle);
  const double vx = -orbit.radius * rate * std::sin(angle);
  const double vy = orbit.radius * rate * std::cos(angle);
  return State{x, y * ci, y * si, vx, vy * ci, vy * si};
}

std::vector<CircularOrbit> syntheticOrbits() {
  const double scPeriod = 2.0 * kPi * std::sqrt(std::pow(kSpacecraftRadius, 3) / kTargetGm);
  return {
      {10, 0, 0.0, 1.0, 0.0, 0.0, 6.0 * 3600.0},
      {399, 10, 149597870.7, 365.25636 * kDay, 23.4392911, 100.0, 6.0 * 3600.0},
      {kTargetId, 10, 227939200.0, 686.98 * kDay, 24.677, 30.0, 6.0 * 3600.0},
      {kSpacecraftId, kTargetId, kSpacecraftRadius, scPeriod, 80.0, 0.0, 60.0},
  };
}

std::vector<double> samplingEpochs(double begin, double end, double step) {
  const double intervals = std::max(1.0, std::ceil((end - begin) / step));
  const auto count = static_cast<std::size_t>(intervals);
  std::vector<double> epochs;
  epochs.reserve(count + 1);
  for (std::size_t i = 0; i < count; ++i) {
    epochs.push_back(begin + (end - begin) * (static_cast<double>(i) / intervals));
  }
  epochs.push_back(end);
  return epochs;
}

void writeEphemeris(const std::string& path, double begin, double end, const std::vector<CircularOrbit>& orbits) {
  KernelFiles files;
  writeEphemeris(files, path, begin, end, orbits);
  files.publish();
}

void writeEphemeris(KernelFiles& files, const std::string& path, double begin, double end,
                    const std::vector<CircularOrbit>& orbits) {
  sims::returnOnToolkitErrors();
  sims::WrittenKernel written(sims::WrittenKernel::Kind::spk);
  SpiceInt handle = 0;
  spkopn_c(files.toolkitName(path).c_str(), "QENT SYNTHETIC EPHEMERIS", 0, &handle);
  if (failed_c()) {
    throw std::runtime_error("Cannot create the ephemeris '" + path + "': " + sims::takeToolkitError());
  }
  for (const CircularOrbit& orbit : orbits) {
    const std::vector<double> epochs = samplingEpochs(begin, end, orbit.step);
    std::vector<State> states;
    states.reserve(epochs.size());
    for (double et : epochs) {
      states.push_back(stateAt(orbit, et));
    }
    const std::size_t last = epochs.size() - 1;
    for (std::size_t first = 0; first < last && !failed_c(); first += kMaxSegmentIntervals) {
      const std::size_t stop = std::min(first + kMaxSegmentIntervals, last);
      const std::size_t low = first > kBorderEpochs ? first - kBorderEpochs : 0;
      const std::size_t high = std::min(stop + kBorderEpochs, last);
      spkw13_c(handle, orbit.body, orbit.center, "J2000", epochs[first], epochs[stop], "QENT SYNTHETIC", kDegree,
               static_cast<SpiceInt>(high - low + 1), reinterpret_cast<const double(*)[6]>(states.data() + low),
               epochs.data() + low);
      sims::WrittenSegment segment{13, orbit.body, orbit.center, "J2000", false, epochs[first], epochs[stop],
                                   "QENT SYNTHETIC", {{{}, {epochs.begin() + low, epochs.begin() + high + 1}}}};
      for (std::size_t k = low; k <= high; ++k) {
        const double* state = reinterpret_cast<const double*>(states.data() + k);
        segment.blocks.front().records.insert(segment.blocks.front().records.end(), state, state + 6);
      }
      written.add(std::move(segment));
    }
    if (failed_c()) {
      // Under the error action RETURN the closer would do nothing while the
      // error is pending, and the file would stay open.
      const std::string message = sims::takeToolkitError();
      closeEphemeris(handle);
      files.failed(path, "Cannot write an ephemeris segment to '" + path + "': " + message);
    }
  }
  spkcls_c(handle);
  if (failed_c()) files.failed(path, "Cannot close the ephemeris '" + path + "': " + sims::takeToolkitError());
  files.closed(path, written);
}

}  // namespace qent_kernels
