#include "attitude/toolkit/KernelChanges.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/KernelFileCheck.h"
#include "attitude/toolkit/KernelFolders.h"
#include "attitude/toolkit/MetaKernel.h"
#include "outputfile/CommitRecord.h"
#include "inputfile/InputStamps.h"
#include "platform/FileStatus.h"
#include "platform/PlatformDescriptors.h"

namespace sims {

namespace {

// The pool variables whose change by any route means other kernels: the
// meta-kernel's list is in the pool while the toolkit loads its files, and the
// body names decide which object a name means. Clearing the pool, and
// unloading any text kernel (the toolkit reloads the pool), tell every agent.
constexpr char kKernelsAgent[] = "QENT_KERNELS";
constexpr int kKernelsNameLength = 32;
constexpr char kKernelsWatched[][kKernelsNameLength] = {"KERNELS_TO_LOAD", "NAIF_BODY_NAME", "NAIF_BODY_CODE"};
constexpr int kKernelsWatchedCount = static_cast<int>(sizeof kKernelsWatched / sizeof kKernelsWatched[0]);

std::uint64_t generation = 0;
bool watching = false;
const KernelRecoveryReport* innermostReport = nullptr;

}  // namespace

KernelRecoveryReport::KernelRecoveryReport(std::function<void(const std::string&)> tell)
    : tell_(std::move(tell)), outer_(innermostReport) {
  innermostReport = this;
}

KernelRecoveryReport::~KernelRecoveryReport() { innermostReport = outer_; }

void KernelRecoveryReport::tell(const std::string& text) {
  if (innermostReport != nullptr && innermostReport->tell_) innermostReport->tell_(text);
}

void loadKernel(const char* file) {
  // The kernel's folders held still for its load, unless the caller holds
  // them for several loads (a session's whole kernel list).
  KernelFolders own;
  // What the finishing did, each text once: the hold's and the load's own
  // may both find a record they leave alone.
  std::vector<std::string> told;
  const auto note = [&told](const std::string& text) {
    if (std::find(told.begin(), told.end(), text) == told.end()) told.push_back(text);
  };
  const std::string locked = KernelFolders::holding() ? std::string() : own.hold({file}, {}, note);
  // A set written together (the kernel tool's) that a killed writer left
  // half in place is finished first; one that cannot be is never loaded
  // mixed. A meta-kernel's kernels are loaded by the toolkit itself: they are
  // checked with it.
  std::vector<std::string> kernels = kernelsListedBy(file);
  kernels.insert(kernels.begin(), file);
  const qent::InterruptedCommits interrupted =
      locked.empty() ? qent::finishInterruptedCommits(kernels) : qent::InterruptedCommits{};
  for (const std::string& change : interrupted.recovered) note(change);
  for (const std::string& leftAlone : interrupted.ignored) note(leftAlone);
  for (const std::string& text : told) KernelRecoveryReport::tell(text);
  if (!locked.empty()) {
    setmsg_c(("The kernel " + std::string(file) + " is not loaded: " + locked).c_str());
    sigerr_c("SPICE(KERNELSETLOCKED)");
  } else if (!interrupted.failure.empty()) {
    setmsg_c(("The kernel " + std::string(file) + " is not loaded: " + interrupted.failure).c_str());
    sigerr_c("SPICE(UNFINISHEDSET)");
  } else if (const std::string unopened = firstUnopenedKernel(kernels); !unopened.empty()) {
    // Named with the system's reason, which the toolkit's message lacks.
    setmsg_c(("Attempt to open file " + unopened).c_str());
    sigerr_c("SPICE(FILEOPENFAILED)");
  } else {
    // The kernels stay open for the run: a program the host starts from its
    // callback must not inherit them. Only they are marked, the host's
    // threads' own descriptors of the meantime staying as they are.
    qent::platform::NewDescriptorsKeptFromChildren kept(kernels);
    // The toolkit reads them as the run goes: the run's end tells whether
    // one changed meanwhile.
    for (const std::string& kernel : kernels) qent::InputStamps::note(kernel, true);
    furnsh_c(file);
    // One that took a standard number a thread of the host had just closed
    // is made read-only there; one that cannot be would take the host's
    // lines into the kernel.
    if (const int standard = kept.settle(); standard >= 0 && !failed_c()) {
      setmsg_c(("The kernel " + std::string(file) + " (or one it lists) is open on the standard descriptor " +
                std::to_string(standard) + ", where the host's writes would go into it, and cannot be made read-only there")
                   .c_str());
      sigerr_c("SPICE(KERNELONSTANDARD)");
    }
  }
  ++generation;
}

bool signalKernelNotThere(const std::string& file) {
  qent::platform::EntryStatus status;
  if (qent::platform::statusOf(file, status) == 0 || (errno != ENOENT && errno != ENOTDIR)) return false;
  setmsg_c(("The attempt to load \"" + file + "\" by the routine FURNSH failed. It could not be located.").c_str());
  sigerr_c("SPICE(NOSUCHFILE)");
  return true;
}

void unloadKernel(const char* file) {
  unload_c(file);
  ++generation;
}

void clearKernels() {
  kclear_c();
  ++generation;
}

std::uint64_t kernelGeneration() {
  if (failed_c()) return ++generation;
  if (!watching) {
    swpool_c(kKernelsAgent, kKernelsWatchedCount, kKernelsNameLength, kKernelsWatched);
    if (failed_c()) return ++generation;
    watching = true;
  }
  SpiceBoolean update = 0;
  cvpool_c(kKernelsAgent, &update);
  // A new watch's first answer is always "changed".
  if (update != 0 || failed_c()) ++generation;
  return generation;
}

std::uint64_t countedKernelGeneration() {
  // A new watch's first poll says "changed": take it now rather than at the
  // first answer that could serve again.
  return watching ? generation : kernelGeneration();
}

}  // namespace sims
