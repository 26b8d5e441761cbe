#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sims {

// One loaded kernel: the toolkit's kernel type ("SPK", "CK", "META", ...) and
// the file name as loaded.
struct SPICE_kernel_info_t {
  std::string type;
  std::string file;
};

// The attitude module's single path to the SPICE toolkit. Each primitive
// forwards to the toolkit routine of the same name; integers are widened to
// 64 bits (those of spice_ckw06 stay 32-bit) and booleans are C++ bools.
// Integer and boolean outputs read 0 or false when the toolkit leaves them unset.
class SPICEWrapperIF {
public:
  // Subtypes of CK type 5, passed unchanged as the toolkit's subtype code.
  enum SubtypesCK05_e {
    CK05_HERMITE_QUATERNIONS = 0,
    CK05_LAGRANGE_QUATERNIONS = 1,
    CK05_HERMITE_QUATERNIONS_AV = 2,
    CK05_LAGRANGE_QUATERNIONS_AV = 3,
  };

  virtual ~SPICEWrapperIF() {}

  virtual void spice_deltet(double epoch, const char* eptype, double* delta) const = 0;
  virtual void spice_sce2t(std::int64_t sc, double et, double* sclkdp) const = 0;
  // Continuous encoded clock: ticks with their fraction, not rounded.
  virtual void spice_sce2c(std::int64_t sc, double et, double* sclkdp) const = 0;
  virtual void spice_ckopn(const char* fname, const char* ifname, std::int64_t ncomch,
                           std::int64_t* handle) const = 0;
  // Opens an existing file for appending, or creates a new CK.
  virtual void spice_ckopn_append(const char* fname, const char* ifname, std::int64_t ncomch,
                                  std::int64_t* handle) const = 0;
  virtual void spice_dafopw(const char* fname, std::int64_t* handle) const = 0;
  virtual void spice_ckw05(std::int64_t handle, SubtypesCK05_e subtype, std::int64_t degree, double begtim,
                           double endtim, std::int64_t inst, const char* ref, bool avflag, const char* segid,
                           std::int64_t n, const double* sclkdp, const double* packets, double rate,
                           std::int64_t nints, const double* starts) const = 0;
  virtual void spice_ckw06(std::int32_t handle, std::int32_t inst, const char* ref, bool avflag, double first,
                           double last, const char* segid, std::int32_t nmini, const std::int32_t* npkts,
                           const std::int32_t* subtps, const std::int32_t* degres, const double* packts,
                           const double* rates, const double* sclkdp, const double* ivlbds,
                           bool sellst) const = 0;
  virtual void spice_ckcls(std::int64_t handle) const = 0;
  virtual void spice_gcpool(const char* name, std::int64_t start, std::int64_t room, std::int64_t lenout,
                            std::int64_t* n, void* cvals, bool* found) const = 0;
  // Reads one integer: `value` holds a single integer whatever the room asked.
  virtual void spice_gipool(const char* name, std::int64_t start, std::int64_t room, std::int64_t* n,
                            std::int64_t* value, bool* found) const = 0;
  virtual void spice_furnsh(const char* file) const = 0;
  virtual void spice_unload(const char* file) const = 0;
  virtual void spice_bodvrd(const char* body, const char* item, std::int64_t maxn, std::int64_t* dim,
                            double* values) const = 0;
  virtual void spice_spkezr(const char* targ, double et, const char* ref, const char* abcorr, const char* obs,
                            double state[6], double* lt) const = 0;
  // Row-by-row 3x3 matrix from one frame to the other.
  virtual void spice_pxform(const char* from, const char* to, double et, double rotate[9]) const = 0;
  virtual void spice_dafac(std::int64_t handle, std::int64_t n, std::int64_t lenvals, const void* buffer) const = 0;
  // Adds one comment line; a line longer than the toolkit's 1000-character
  // limit is written as consecutive lines of at most 1000 characters.
  virtual void spice_dafac(std::int64_t handle, const std::string& text) const = 0;
  virtual void spice_bodn2c(const char* name, std::int64_t* code, bool* found) const = 0;
  // Writes at most 35 characters and a terminator: `name` must hold 36.
  virtual void spice_bodc2s(std::int64_t code, char* name) const = 0;
  // Writes at most 35 characters and a terminator: `name` must hold 36.
  virtual void spice_frmnam(std::int64_t code, char* name) const = 0;
  virtual void spice_namfrm(const char* name, std::int64_t* code) const = 0;
  virtual void spice_ktotal(const char* kind, std::int64_t* count) const = 0;
  virtual void spice_kinfo(const char* file, std::int64_t typlen, std::int64_t srclen, char* filtyp, char* srcfil,
                           std::int64_t* handle, bool* found) const = 0;
  virtual void spice_kdata(std::int64_t which, const char* kind, std::int64_t fillen, std::int64_t typlen,
                           std::int64_t srclen, char* file, char* filtyp, char* srcfil, std::int64_t* handle,
                           bool* found) const = 0;
  virtual bool spice_exists(const char* file) const = 0;
  virtual void spice_erract(const char* op, std::int64_t lenout, char* action) const = 0;
  virtual void spice_errprt(const char* op, std::int64_t lenout, char* list) const = 0;
  virtual void spice_errdev(const char* op, std::int64_t lenout, char* device) const = 0;
  virtual bool spice_failed() const = 0;
  virtual void spice_getmsg(const char* option, std::int64_t lenout, char* msg) const = 0;
  virtual void spice_reset() const = 0;
  virtual bool spice_return() const = 0;
  virtual void spice_kclear() const = 0;
  // Closes a DAF file whatever it holds (the CK closer refuses a kernel
  // without segments and leaves it open).
  virtual void spice_dafcls(std::int64_t handle) const = 0;
  // Sets the long message of the next error and signals an error with the
  // short message: puts back an error that was taken out to close a file.
  virtual void spice_setmsg(const char* message) const = 0;
  virtual void spice_sigerr(const char* message) const = 0;

  // First text value of a kernel-pool variable (at most 79 characters); false,
  // value unchanged, when the variable is missing or holds numbers.
  virtual bool getPoolVariable(const std::string& name, std::string& value) const = 0;
  // Every loaded kernel, sorted by type in descending byte order.
  virtual std::vector<SPICE_kernel_info_t> getLoadedKernels() const = 0;
};

}  // namespace sims
