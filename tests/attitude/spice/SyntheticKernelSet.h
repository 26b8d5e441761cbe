#pragma once

#include "tests/support/TempDir.h"
#include "tools/kernels/SyntheticKernels.h"

#include <memory>

namespace qent_test {

// The synthetic kernel set written once per test program into a temporary
// folder; load() furnishes its meta-kernel after clearing the kernel pool.
class SyntheticKernelSet {
public:
  static const qent_kernels::KernelSet& files();
  static void load();
  static void unloadAll();
  // Seconds past J2000 (UTC scale of the module) of a UTC text, through the toolkit.
  static double utcSeconds(const char* utc);
};

}  // namespace qent_test
