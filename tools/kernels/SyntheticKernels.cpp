#include "tools/kernels/SyntheticKernels.h"

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "tools/kernels/KernelTexts.h"
#include "tools/kernels/SyntheticAttitude.h"
#include "tools/kernels/SyntheticEphemeris.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace qent_kernels {

namespace {

namespace fs = std::filesystem;

constexpr double kDay = 86400.0;

void checkToolkit(const std::string& what, const std::string& file) {
  if (failed_c()) {
    throw std::runtime_error(what + " '" + file + "': " + sims::takeToolkitError());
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

}  // namespace

KernelSet writeKernelSet(const std::string& directory, const Period& period) {
  sims::returnOnToolkitErrors();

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
  set.predictedAttitude = (dir / "qent_synthetic_attitude.bc").string();

  writeText(set.leapSeconds, leapSecondsText());
  writeText(set.spacecraftClock, spacecraftClockText());
  writeText(set.frames, framesText());
  writeText(set.bodyConstants, bodyConstantsText());

  furnsh_c(set.leapSeconds.c_str());
  checkToolkit("Cannot load the leap seconds", set.leapSeconds);
  furnsh_c(set.spacecraftClock.c_str());
  const auto unloadTimeKernels = [&set]() {
    unload_c(set.spacecraftClock.c_str());
    unload_c(set.leapSeconds.c_str());
  };
  double start = 0.0;
  double stop = 0.0;
  try {
    checkToolkit("Cannot load the spacecraft clock", set.spacecraftClock);
    start = toEphemerisTime(period.startUtc, set.leapSeconds);
    stop = toEphemerisTime(period.endUtc, set.leapSeconds);
    // The period itself, not the one widened by the margins.
    if (stop < start) {
      throw std::runtime_error("The period ends before it starts: '" + period.startUtc + "' to '" +
                               period.endUtc + "'");
    }
    writeInertialAttitude(set.predictedAttitude, start - kDay, stop + kDay);
  } catch (...) {
    unloadTimeKernels();
    throw;
  }
  unloadTimeKernels();
  writeEphemeris(set.ephemeris, start - kDay, stop + kDay, syntheticOrbits());
  writeText(set.metaKernel, metaKernelText(dir.string(), names, 5));
  return set;
}

}  // namespace qent_kernels
