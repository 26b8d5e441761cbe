#pragma once

#include "attitude/config/SPICEWrapperIF.h"

namespace sims {

// The toolkit adapter over CSPICE. Stateless: all state is the toolkit's.
// Constructing the wrapper sets the toolkit's error action to RETURN with no
// error output, so that a failing routine leaves an error pending for the
// caller to read (spice_failed, spice_getmsg) and clear (spice_reset)
// instead of ending the process.
class SPICEWrapper : public SPICEWrapperIF {
public:
  SPICEWrapper();

  void spice_deltet(double epoch, const char* eptype, double* delta) const override;
  void spice_sce2t(std::int64_t sc, double et, double* sclkdp) const override;
  void spice_sce2c(std::int64_t sc, double et, double* sclkdp) const override;
  void spice_ckopn(const char* fname, const char* ifname, std::int64_t ncomch, std::int64_t* handle) const override;
  void spice_ckopn_append(const char* fname, const char* ifname, std::int64_t ncomch,
                          std::int64_t* handle) const override;
  void spice_dafopw(const char* fname, std::int64_t* handle) const override;
  void spice_ckw05(std::int64_t handle, SubtypesCK05_e subtype, std::int64_t degree, double begtim, double endtim,
                   std::int64_t inst, const char* ref, bool avflag, const char* segid, std::int64_t n,
                   const double* sclkdp, const double* packets, double rate, std::int64_t nints,
                   const double* starts) const override;
  void spice_ckw06(std::int32_t handle, std::int32_t inst, const char* ref, bool avflag, double first, double last,
                   const char* segid, std::int32_t nmini, const std::int32_t* npkts, const std::int32_t* subtps,
                   const std::int32_t* degres, const double* packts, const double* rates, const double* sclkdp,
                   const double* ivlbds, bool sellst) const override;
  void spice_ckcls(std::int64_t handle) const override;
  void spice_gcpool(const char* name, std::int64_t start, std::int64_t room, std::int64_t lenout, std::int64_t* n,
                    void* cvals, bool* found) const override;
  void spice_gipool(const char* name, std::int64_t start, std::int64_t room, std::int64_t* n, std::int64_t* value,
                    bool* found) const override;
  void spice_furnsh(const char* file) const override;
  void spice_unload(const char* file) const override;
  void spice_bodvrd(const char* body, const char* item, std::int64_t maxn, std::int64_t* dim,
                    double* values) const override;
  void spice_spkezr(const char* targ, double et, const char* ref, const char* abcorr, const char* obs,
                    double state[6], double* lt) const override;
  void spice_pxform(const char* from, const char* to, double et, double rotate[9]) const override;
  void spice_dafac(std::int64_t handle, std::int64_t n, std::int64_t lenvals, const void* buffer) const override;
  void spice_dafac(std::int64_t handle, const std::string& text) const override;
  void spice_bodn2c(const char* name, std::int64_t* code, bool* found) const override;
  void spice_bodc2s(std::int64_t code, char* name) const override;
  void spice_frmnam(std::int64_t code, char* name) const override;
  void spice_namfrm(const char* name, std::int64_t* code) const override;
  void spice_ktotal(const char* kind, std::int64_t* count) const override;
  void spice_kinfo(const char* file, std::int64_t typlen, std::int64_t srclen, char* filtyp, char* srcfil,
                   std::int64_t* handle, bool* found) const override;
  void spice_kdata(std::int64_t which, const char* kind, std::int64_t fillen, std::int64_t typlen,
                   std::int64_t srclen, char* file, char* filtyp, char* srcfil, std::int64_t* handle,
                   bool* found) const override;
  bool spice_exists(const char* file) const override;
  void spice_erract(const char* op, std::int64_t lenout, char* action) const override;
  void spice_errprt(const char* op, std::int64_t lenout, char* list) const override;
  void spice_errdev(const char* op, std::int64_t lenout, char* device) const override;
  bool spice_failed() const override;
  void spice_getmsg(const char* option, std::int64_t lenout, char* msg) const override;
  void spice_reset() const override;
  bool spice_return() const override;
  void spice_kclear() const override;
  void spice_dafcls(std::int64_t handle) const override;
  void spice_setmsg(const char* message) const override;
  void spice_sigerr(const char* message) const override;

  bool getPoolVariable(const std::string& name, std::string& value) const override;
  std::vector<SPICE_kernel_info_t> getLoadedKernels() const override;

  // Longest comment line the toolkit takes.
  static constexpr std::size_t kMaxCommentLine = 1000;
};

// The one wrapper of the process, which the module facade registers in the
// module registry (HIX::setSPICEWrapperIF). Built on first use.
SPICEWrapper& spiceWrapperInstance();

}  // namespace sims
