#include "tools/kernels/SyntheticKernels.h"
#include "inputfile/FolderNames.h"
#include "outputfile/SharedFolderLinks.h"
#include "outputfile/ToolkitFileName.h"
#include "platform/Errors.h"
#include "platform/PathTexts.h"
#include "platform/ResolvedPaths.h"
#include "platform/Utf8Paths.h"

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

  // Found, or made, without its last spaces or dots, while the kernels
  // joined to it keep them.
  const std::string dropped = qent::droppedEndingRefusal(directory);
  if (!dropped.empty()) throw std::runtime_error("The kernel folder '" + directory + "' " + dropped);
  // "C:Kernel_x" is a folder in the current folder the process keeps for C:,
  // which the user may not know either (from another drive, the root of C:):
  // refused, as sessions and exports refuse such names.
  if (qent::platform::isDriveRelative(directory)) {
    throw std::runtime_error("The kernel folder '" + directory + "' names a path from the current folder of the drive " +
                             directory.substr(0, 2) + ", which the kernel tool does not know: give it with its root (" +
                             directory.substr(0, 2) + "\\...)");
  }
  // A name Windows gives a device ("lpt²"), or a path in the system's own
  // forms whose root is one ("\\.\PhysicalDrive0\k"): nothing is opened there,
  // not even to look.
  const std::string device = qent::platform::reservedDeviceName(directory);
  if (!device.empty())
    throw std::runtime_error("The kernel folder '" + directory + "' names the device " + device +
                             ", which takes no files");
  // Nor is a folder made, nor a kernel written, through another user's link
  // on the way, planted in a shared folder: each folder is made in the one
  // above it as that one was checked and opened, so a folder on the way
  // swapped for a link meanwhile gets nothing either. A kernel folder
  // another user made first where anyone may make one is theirs, and its
  // links theirs too: nothing is written into it.
  std::string refusal;
  const int error = qent::makeMissingFolders(directory, refusal);
  if (!refusal.empty())
    throw std::runtime_error("Cannot create the kernel folder '" + directory + "': " + refusal);
  if (error != 0) {
    throw std::runtime_error("Cannot create the kernel folder '" + directory + "': " + qent::platform::reason(error));
  }
  // A folder in the long form is absolute already, and its names are joined
  // with '\' (Windows takes '/' there for a character of a name).
  const bool longForm = qent::platform::isLongForm(directory);
  const std::string dir =
      longForm ? qent::platform::resolvedLongForm(directory) : qent::platform::absolutePath(directory);
  // The toolkit opens the kernels the meta-kernel lists, and those it is
  // given, with its narrow C calls: the folder as they can name it.
  const std::string toolkitForm = qent::toolkitFileName(dir);
  const std::string toolkitDir =
      longForm ? toolkitForm : qent::platform::pathFromUtf8(toolkitForm).generic_string();
  if (toolkitDir.empty()) {
    throw std::runtime_error(
        "The SPICE toolkit cannot open files in the kernel folder '" + directory + "': " +
        qent::toolkitNameRefusal(dir, "its name holds letters outside ASCII and has no short 8.3 form"));
  }
  const char separator = longForm ? '\\' : '/';
  const auto inFolder = [&dir, longForm](const std::string& name) {
    return longForm ? qent::platform::joinedPath(dir, name)
                    : (qent::platform::pathFromUtf8(dir) / qent::platform::pathFromUtf8(name)).generic_string();
  };

  const std::string names[] = {"qent_synthetic.tls", "qent_synthetic.tsc", "qent_synthetic.tf",
                               "qent_synthetic.tpc", "qent_synthetic.bsp"};
  // The names written with '/' alone (Windows takes it too; the long form
  // with '\'), as the meta-kernel lists them: the toolkit knows a loaded
  // kernel by its name's text, so unloading one of these names unloads what
  // the meta-kernel loaded.
  KernelSet set;
  set.leapSeconds = inFolder(names[0]);
  set.spacecraftClock = inFolder(names[1]);
  set.frames = inFolder(names[2]);
  set.bodyConstants = inFolder(names[3]);
  set.ephemeris = inFolder(names[4]);
  set.metaKernel = inFolder("qent_synthetic.tm");
  set.predictedAttitude = inFolder("qent_synthetic_attitude.bc");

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
  files.text(set.metaKernel, metaKernelText(toolkitDir, separator, names, 5));
  files.publish();
  return set;
}

}  // namespace qent_kernels
