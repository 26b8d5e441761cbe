#include "tools/kernels/SyntheticKernels.h"

#include "attitude/toolkit/CSpice.h"
#include "tools/kernels/KernelTexts.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace qent_kernels {

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDay = 86400.0;
constexpr double kDeg = kPi / 180.0;

// A circular orbit about a centre, in the J2000 frame: radius (km), period (s),
// inclination of the orbit plane about the X axis (deg), phase at J2000 (deg).
struct CircularOrbit {
  int body;
  int center;
  double radius;
  double period;
  double inclination;
  double phase;
  double step;  // sampling step of the ephemeris, s
};

using State = std::array<double, 6>;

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

// Gravity of the target planet (km^3/s^2), matching the body-constants kernel.
constexpr double kTargetGm = 42828.37;
constexpr double kSpacecraftRadius = 6000.0;

std::vector<CircularOrbit> orbits() {
  const double scPeriod = 2.0 * kPi * std::sqrt(std::pow(kSpacecraftRadius, 3) / kTargetGm);
  return {
      {10, 0, 0.0, 1.0, 0.0, 0.0, 6.0 * 3600.0},
      {399, 10, 149597870.7, 365.25636 * kDay, 23.4392911, 100.0, 6.0 * 3600.0},
      {kTargetId, 10, 227939200.0, 686.98 * kDay, 24.677, 30.0, 6.0 * 3600.0},
      {kSpacecraftId, kTargetId, kSpacecraftRadius, scPeriod, 80.0, 0.0, 60.0},
  };
}

[[noreturn]] void toolkitFailure(const std::string& what, const std::string& file) {
  char message[1841] = {0};
  getmsg_c("LONG", sizeof message, message);
  reset_c();
  throw std::runtime_error(what + " '" + file + "': " + message);
}

void checkToolkit(const std::string& what, const std::string& file) {
  if (failed_c()) {
    toolkitFailure(what, file);
  }
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    throw std::runtime_error("Cannot write kernel file '" + path.string() + "'");
  }
}

double toEphemerisTime(const std::string& utc, const std::string& leapSeconds) {
  double et = 0.0;
  str2et_c(utc.c_str(), &et);
  checkToolkit("Cannot convert the time '" + utc + "' with the leap seconds of", leapSeconds);
  return et;
}

void writeEphemeris(const fs::path& path, double begin, double end) {
  std::error_code ignored;
  fs::remove(path, ignored);
  const std::string file = path.string();
  SpiceInt handle = 0;
  spkopn_c(file.c_str(), "QENT SYNTHETIC EPHEMERIS", 0, &handle);
  checkToolkit("Cannot create the ephemeris", file);
  for (const CircularOrbit& orbit : orbits()) {
    std::vector<double> epochs;
    std::vector<State> states;
    for (double et = begin;; et += orbit.step) {
      const double t = std::min(et, end);
      epochs.push_back(t);
      states.push_back(stateAt(orbit, t));
      if (t >= end) {
        break;
      }
    }
    spkw13_c(handle, orbit.body, orbit.center, "J2000", begin, end, "QENT SYNTHETIC", 7,
             static_cast<SpiceInt>(epochs.size()), reinterpret_cast<const double(*)[6]>(states.data()),
             epochs.data());
    if (failed_c()) {
      spkcls_c(handle);
      toolkitFailure("Cannot write an ephemeris segment to", file);
    }
  }
  spkcls_c(handle);
  checkToolkit("Cannot close the ephemeris", file);
}

}  // namespace

KernelSet writeKernelSet(const std::string& directory, const Period& period) {
  erract_c("SET", 0, const_cast<char*>("RETURN"));
  errprt_c("SET", 0, const_cast<char*>("NONE"));

  std::error_code error;
  fs::create_directories(directory, error);
  const fs::path dir = fs::absolute(directory);
  if (!fs::is_directory(dir)) {
    throw std::runtime_error("Cannot create the kernel folder '" + directory + "'");
  }

  const std::string names[] = {"qent_synthetic.tls", "qent_synthetic.tsc", "qent_synthetic.tf",
                               "qent_synthetic.tpc", "qent_synthetic.bsp"};
  KernelSet set;
  set.leapSeconds = (dir / names[0]).string();
  set.spacecraftClock = (dir / names[1]).string();
  set.frames = (dir / names[2]).string();
  set.bodyConstants = (dir / names[3]).string();
  set.ephemeris = (dir / names[4]).string();
  set.metaKernel = (dir / "qent_synthetic.tm").string();

  writeText(set.leapSeconds, leapSecondsText());
  writeText(set.spacecraftClock, spacecraftClockText());
  writeText(set.frames, framesText());
  writeText(set.bodyConstants, bodyConstantsText());

  furnsh_c(set.leapSeconds.c_str());
  checkToolkit("Cannot load the leap seconds", set.leapSeconds);
  double begin = 0.0;
  double end = 0.0;
  try {
    begin = toEphemerisTime(period.startUtc, set.leapSeconds) - kDay;
    end = toEphemerisTime(period.endUtc, set.leapSeconds) + kDay;
  } catch (...) {
    unload_c(set.leapSeconds.c_str());
    throw;
  }
  unload_c(set.leapSeconds.c_str());
  if (!(begin < end)) {
    throw std::runtime_error("The period ends before it starts: '" + period.startUtc + "' to '" +
                             period.endUtc + "'");
  }
  writeEphemeris(set.ephemeris, begin, end);
  writeText(set.metaKernel, metaKernelText(dir.string(), names, 5));
  return set;
}

}  // namespace qent_kernels
