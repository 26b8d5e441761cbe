#include "tests/attitude/spice/SyntheticKernelSet.h"

#include "attitude/toolkit/CSpice.h"

#include <stdexcept>

namespace qent_test {

namespace {

struct WrittenSet {
  TempDir dir;
  qent_kernels::KernelSet set;
  WrittenSet() : set(qent_kernels::writeKernelSet((dir.path() / "kernels").string())) {}
};

WrittenSet& written() {
  static WrittenSet instance;
  return instance;
}

}  // namespace

const qent_kernels::KernelSet& SyntheticKernelSet::files() { return written().set; }

void SyntheticKernelSet::load() {
  kclear_c();
  reset_c();
  furnsh_c(files().metaKernel.c_str());
  if (failed_c()) {
    reset_c();
    throw std::runtime_error("Cannot load the synthetic kernel set");
  }
}

void SyntheticKernelSet::unloadAll() {
  kclear_c();
  reset_c();
}

double SyntheticKernelSet::utcSeconds(const char* utc) {
  double et = 0.0;
  utc2et_c(utc, &et);
  double delta = 0.0;
  deltet_c(et, "ET", &delta);
  return et - delta;
}

}  // namespace qent_test
