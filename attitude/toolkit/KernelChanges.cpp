#include "attitude/toolkit/KernelChanges.h"

#include "attitude/toolkit/CSpice.h"
#include "outputfile/PlatformDescriptors.h"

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

}  // namespace

void loadKernel(const char* file) {
  // The kernels stay open for the run: a program the host starts from its
  // callback must not inherit them.
  const qent::platform::NewDescriptorsKeptFromChildren kept;
  furnsh_c(file);
  ++generation;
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
