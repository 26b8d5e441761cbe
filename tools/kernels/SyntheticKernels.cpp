#include "tools/kernels/SyntheticKernels.h"
#include "outputfile/PlatformFiles.h"

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "tools/kernels/KernelFiles.h"
#include "tools/kernels/KernelTexts.h"
#include "tools/kernels/SyntheticAttitude.h"
#include "tools/kernels/SyntheticEphemeris.h"

#include <filesystem>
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
  fs::create_directories(qent::platform::pathFromUtf8(directory), error);
  const fs::path dir = fs::absolute(qent::platform::pathFromUtf8(directory));
  if (!fs::is_directory(dir)) {
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    throw std::runtime_error("Cannot create the kernel folder '" + directory + "': " + error.message());
  }
  // The toolkit opens the kernels the meta-kernel lists, and those it is
  // given, with its narrow C calls: the folder as they can name it.
  const std::string toolkitDir =
      qent::platform::pathFromUtf8(qent::platform::toolkitFileName(qent::platform::utf8FromPath(dir))).generic_string();
  if (toolkitDir.empty()) {
    throw std::runtime_error("The SPICE toolkit cannot open files in the kernel folder '" + directory +
                             "': its name holds letters outside ASCII and has no short 8.3 form");
  }

  const std::string names[] = {"qent_synthetic.tls", "qent_synthetic.tsc", "qent_synthetic.tf",
                               "qent_synthetic.tpc", "qent_synthetic.bsp"};
  // The names written with '/' alone (Windows takes it too), as the
  // meta-kernel lists them: the toolkit knows a loaded kernel by its name's
  // text, so unloading one of these names unloads what the meta-kernel loaded.
  KernelSet set;
  set.leapSeconds = (dir / names[0]).generic_string();
  set.spacecraftClock = (dir / names[1]).generic_string();
  set.frames = (dir / names[2]).generic_string();
  set.bodyConstants = (dir / names[3]).generic_string();
  set.ephemeris = (dir / names[4]).generic_string();
  set.metaKernel = (dir / "qent_synthetic.tm").generic_string();
  set.predictedAttitude = (dir / "qent_synthetic_attitude.bc").generic_string();

  // The whole set is one group, put in place together once every file of it
  // is complete: a run that fails (a period that ends before it starts, a
  // full device) or is killed leaves the earlier set as it was, its leap
  // seconds and clock included, which a user may have edited. The attitude
  // kernel's times need the leap seconds and the clock loaded: the toolkit
  // reads them from their temporaries.
  KernelFiles files;
  const std::string leapSeconds = files.loadableText(set.leapSeconds, leapSecondsText());
  const std::string spacecraftClock = files.loadableText(set.spacecraftClock, spacecraftClockText());
  files.text(set.frames, framesText());
  files.text(set.bodyConstants, bodyConstantsText());

  furnsh_c(leapSeconds.c_str());
  checkToolkit("Cannot load the leap seconds", set.leapSeconds);
  furnsh_c(spacecraftClock.c_str());
  const auto unloadTimeKernels = [&]() {
    unload_c(spacecraftClock.c_str());
    unload_c(leapSeconds.c_str());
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
    writeInertialAttitude(files, set.predictedAttitude, start - kDay, stop + kDay);
  } catch (...) {
    unloadTimeKernels();
    throw;
  }
  unloadTimeKernels();
  writeEphemeris(files, set.ephemeris, start - kDay, stop + kDay, syntheticOrbits());
  files.text(set.metaKernel, metaKernelText(toolkitDir, names, 5));
  files.publish();
  return set;
}

}  // namespace qent_kernels
