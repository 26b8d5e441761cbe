#pragma once

#include "attitude/config/SPICEWrapperIF.h"

namespace qent_test {

// A wrapper double whose every operation does nothing: outputs read 0, false
// or empty. Tests derive from it and override the operations they exercise.
class SpiceWrapperStub : public sims::SPICEWrapperIF {
public:
  void spice_deltet(double, const char*, double* delta) const override { *delta = 0.0; }
  void spice_sce2t(std::int64_t, double, double* sclkdp) const override { *sclkdp = 0.0; }
  void spice_sce2c(std::int64_t, double, double* sclkdp) const override { *sclkdp = 0.0; }
  void spice_ckopn(const char*, const char*, std::int64_t, std::int64_t* handle) const override { *handle = 0; }
  void spice_ckopn_append(const char*, const char*, std::int64_t, std::int64_t* handle) const override {
    *handle = 0;
  }
  void spice_dafopw(const char*, std::int64_t* handle) const override { *handle = 0; }
  void spice_ckw05(std::int64_t, SubtypesCK05_e, std::int64_t, double, double, std::int64_t, const char*, bool,
                   const char*, std::int64_t, const double*, const double*, double, std::int64_t,
                   const double*) const override {}
  void spice_ckw06(std::int32_t, std::int32_t, const char*, bool, double, double, const char*, std::int32_t,
                   const std::int32_t*, const std::int32_t*, const std::int32_t*, const double*, const double*,
                   const double*, const double*, bool) const override {}
  void spice_ckcls(std::int64_t) const override {}
  void spice_gcpool(const char*, std::int64_t, std::int64_t, std::int64_t, std::int64_t* n, void*,
                    bool* found) const override {
    *n = 0;
    *found = false;
  }
  void spice_gipool(const char*, std::int64_t, std::int64_t, std::int64_t* n, std::int64_t* value,
                    bool* found) const override {
    *n = 0;
    *value = 0;
    *found = false;
  }
  void spice_furnsh(const char*) const override {}
  void spice_unload(const char*) const override {}
  void spice_bodvrd(const char*, const char*, std::int64_t, std::int64_t* dim, double*) const override { *dim = 0; }
  void spice_spkezr(const char*, double, const char*, const char*, const char*, double*, double*) const override {}
  void spice_pxform(const char*, const char*, double, double*) const override {}
  void spice_dafac(std::int64_t, std::int64_t, std::int64_t, const void*) const override {}
  void spice_dafac(std::int64_t, const std::string&) const override {}
  void spice_bodn2c(const char*, std::int64_t* code, bool* found) const override {
    *code = 0;
    *found = false;
  }
  void spice_bodc2s(std::int64_t, char* name) const override { name[0] = '\0'; }
  void spice_frmnam(std::int64_t, char* name) const override { name[0] = '\0'; }
  void spice_namfrm(const char*, std::int64_t* code) const override { *code = 0; }
  void spice_ktotal(const char*, std::int64_t* count) const override { *count = 0; }
  void spice_kinfo(const char*, std::int64_t, std::int64_t, char*, char*, std::int64_t* handle,
                   bool* found) const override {
    *handle = 0;
    *found = false;
  }
  void spice_kdata(std::int64_t, const char*, std::int64_t, std::int64_t, std::int64_t, char*, char*, char*,
                   std::int64_t* handle, bool* found) const override {
    *handle = 0;
    *found = false;
  }
  bool spice_exists(const char*) const override { return false; }
  void spice_erract(const char*, std::int64_t, char*) const override {}
  void spice_errprt(const char*, std::int64_t, char*) const override {}
  void spice_errdev(const char*, std::int64_t, char*) const override {}
  bool spice_failed() const override { return false; }
  void spice_getmsg(const char*, std::int64_t length, char* message) const override {
    if (length > 0) {
      message[0] = '\0';
    }
  }
  void spice_reset() const override {}
  bool spice_return() const override { return false; }
  void spice_kclear() const override {}
  void spice_dafcls(std::int64_t) const override {}
  void spice_setmsg(const char*) const override {}
  void spice_sigerr(const char*) const override {}
  bool getPoolVariable(const std::string&, std::string&) const override { return false; }
  std::vector<sims::SPICE_kernel_info_t> getLoadedKernels() const override { return {}; }
};

}  // namespace qent_test
