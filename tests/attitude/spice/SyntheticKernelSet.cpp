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

// The toolkit's error is reset first: with an error pending every toolkit
// call returns at once, kclear_c too, which would leave the kernels loaded
// (and open, which on Windows keeps their folder from being removed).
void SyntheticKernelSet::load() {
  reset_c();
  kclear_c();
  furnsh_c(files().metaKernel.c_str());
  if (failed_c()) {
    reset_c();
    throw std::runtime_error("Cannot load the synthetic kernel set");
  }
}

void SyntheticKernelSet::unloadAll() {
  reset_c();
  kclear_c();
}

double SyntheticKernelSet::utcSeconds(const char* utc) {
  double et = 0.0;
  utc2et_c(utc, &et);
  double delta = 0.0;
  deltet_c(et, "ET", &delta);
  return et - delta;
}

}  // namespace qent_test
