#pragma once

#include "attitude/toolkit/CSpice.h"
#include "tests/support/TempDir.h"
#include "tools/kernels/SyntheticKernels.h"

namespace qent_test {

// Ephemeris time of a UTC text (a leap-seconds kernel must be loaded).
inline double ephemerisTime(const char* utc) {
  double value = 0.0;
  str2et_c(utc, &value);
  return value;
}

// Writes the set for the period into `folder` and loads its meta-kernel alone;
// the caller checks failed_c().
inline qent_kernels::KernelSet writeAndLoad(const std::string& folder, const qent_kernels::Period& period) {
  const qent_kernels::KernelSet set = qent_kernels::writeKernelSet(folder, period);
  kclear_c();
  furnsh_c(set.metaKernel.c_str());
  return set;
}

}  // namespace qent_test
