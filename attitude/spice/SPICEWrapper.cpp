#include "attitude/spice/SPICEWrapper.h"

#include "attitude/toolkit/BodyState.h"
#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/EphemerisTime.h"
#include "attitude/toolkit/KernelChanges.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "platform/PlatformDescriptors.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace sims {

namespace {

inline SpiceInt narrow(std::int64_t value) { return static_cast<SpiceInt>(value); }

// A kernel the toolkit opened for writing on a standard number that a thread
// of the host had just closed would take the host's lines among its records:
// it is closed again and the open fails, naming it (the output is not put in
// place).
void refuseOnStandard(qent::platform::NewDescriptorsKeptFromChildren& kept, const char* fname, SpiceInt& handle) {
  const int standard = kept.settle();
  if (standard < 0 || failed_c()) return;
  dafcls_c(handle);
  handle = 0;
  setmsg_c((std::string("The kernel ") + fname + " was opened on the standard descriptor " + std::to_string(standard) +
            ", where the host's writes would go into it")
               .c_str());
  sigerr_c("SPICE(KERNELONSTANDARD)");
}

}  // namespace

SPICEWrapper::SPICEWrapper() { returnOnToolkitErrors(); }

SPICEWrapper& spiceWrapperInstance() {
  static SPICEWrapper instance;
  return instance;
}

void SPICEWrapper::spice_deltet(double epoch, const char* eptype, double* delta) const {
  if (std::strcmp(eptype, "UTC") == 0) {
    utcDeltaEt(epoch, delta);
  } else {
    deltet_c(epoch, eptype, delta);
  }
}

void SPICEWrapper::spice_sce2t(std::int64_t sc, double et, double* sclkdp) const {
  sce2t_c(narrow(sc), et, sclkdp);
}

void SPICEWrapper::spice_sce2c(std::int64_t sc, double et, double* sclkdp) const {
  sce2c_c(narrow(sc), et, sclkdp);
}

void SPICEWrapper::spice_ckopn(const char* fname, const char* ifname, std::int64_t ncomch,
                               std::int64_t* handle) const {
  SpiceInt h = 0;
  // Open while the run goes on: no program the host starts inherits it.
  qent::platform::NewDescriptorsKeptFromChildren kept({fname}, qent::platform::NewDescriptorsKeptFromChildren::Use::write);
  ckopn_c(fname, ifname, narrow(ncomch), &h);
  refuseOnStandard(kept, fname, h);
  *handle = h;
}

void SPICEWrapper::spice_ckopn_append(const char* fname, const char* ifname, std::int64_t ncomch,
                                      std::int64_t* handle) const {
  if (spice_exists(fname)) {
    spice_dafopw(fname, handle);
  } else {
    spice_ckopn(fname, ifname, ncomch, handle);
  }
}

void SPICEWrapper::spice_dafopw(const char* fname, std::int64_t* handle) const {
  SpiceInt h = 0;
  qent::platform::NewDescriptorsKeptFromChildren kept({fname}, qent::platform::NewDescriptorsKeptFromChildren::Use::write);
  dafopw_c(fname, &h);
  refuseOnStandard(kept, fname, h);
  *handle = h;
}

void SPICEWrapper::spice_ckw05(std::int64_t handle, SubtypesCK05_e subtype, std::int64_t degree, double begtim,
                               double endtim, std::int64_t inst, const char* ref, bool avflag, const char* segid,
                               std::int64_t n, const double* sclkdp, const double* packets, double rate,
                               std::int64_t nints, const double* starts) const {
  ckw05_c(narrow(handle), static_cast<SpiceCK05Subtype>(subtype), narrow(degree), begtim, endtim, narrow(inst),
          ref, avflag ? 1 : 0, segid, narrow(n), sclkdp, packets, rate, narrow(nints), starts);
}

void SPICEWrapper::spice_ckw06(std::int32_t handle, std::int32_t inst, const char* ref, bool avflag, double first,
                               double last, const char* segid, std::int32_t nmini, const std::int32_t* npkts,
                               const std::int32_t* subtps, const std::int32_t* degres, const double* packts,
                               const double* rates, const double* sclkdp, const double* ivlbds,
                               bool sellst) const {
  // The Fortran routine takes every argument by address and only reads the
  // arrays; the character arguments are passed with their lengths and need
  // no terminator.
  SpiceInt h = handle;
  SpiceInt id = inst;
  SpiceBoolean av = avflag ? 1 : 0;
  SpiceDouble begin = first;
  SpiceDouble end = last;
  SpiceInt count = nmini;
  SpiceBoolean selectLast = sellst ? 1 : 0;
  std::vector<char> refText(ref, ref + std::strlen(ref));
  std::vector<char> segidText(segid, segid + std::strlen(segid));
  // A Fortran string has at least one character.
  if (refText.empty()) {
    refText.push_back(' ');
  }
  if (segidText.empty()) {
    segidText.push_back(' ');
  }
  ckw06_(&h, &id, refText.data(), &av, &begin, &end, segidText.data(), &count, const_cast<SpiceInt*>(npkts),
         const_cast<SpiceInt*>(subtps), const_cast<SpiceInt*>(degres), const_cast<SpiceDouble*>(packts),
         const_cast<SpiceDouble*>(rates), const_cast<SpiceDouble*>(sclkdp), const_cast<SpiceDouble*>(ivlbds),
         &selectLast, static_cast<SpiceInt>(refText.size()), static_cast<SpiceInt>(segidText.size()));
}

void SPICEWrapper::spice_ckcls(std::int64_t handle) const { ckcls_c(narrow(handle)); }

void SPICEWrapper::spice_gcpool(const char* name, std::int64_t start, std::int64_t room, std::int64_t lenout,
                                std::int64_t* n, void* cvals, bool* found) const {
  SpiceInt count = 0;
  SpiceBoolean isFound = 0;
  gcpool_c(name, narrow(start), narrow(room), narrow(lenout), &count, cvals, &isFound);
  *n = count;
  *found = isFound != 0;
}

void SPICEWrapper::spice_gipool(const char* name, std::int64_t start, std::int64_t room, std::int64_t* n,
                                std::int64_t* value, bool* found) const {
  // The output holds one integer: never let the toolkit write more.
  (void)room;
  SpiceInt count = 0;
  SpiceInt integer = 0;
  SpiceBoolean isFound = 0;
  gipool_c(name, narrow(start), 1, &count, &integer, &isFound);
  *n = count;
  *value = integer;
  *found = isFound != 0;
}

void SPICEWrapper::spice_furnsh(const char* file) const { loadKernel(file); }

void SPICEWrapper::spice_unload(const char* file) const { unloadKernel(file); }

void SPICEWrapper::spice_bodvrd(const char* body, const char* item, std::int64_t maxn, std::int64_t* dim,
                                double* values) const {
  SpiceInt count = 0;
  bodvrd_c(body, item, narrow(maxn), &count, values);
  *dim = count;
}

void SPICEWrapper::spice_spkezr(const char* targ, double et, const char* ref, const char* abcorr, const char* obs,
                                double state[6], double* lt) const {
  bodyState(targ, et, ref, abcorr, obs, state, lt);
}

void SPICEWrapper::spice_pxform(const char* from, const char* to, double et, double rotate[9]) const {
  pxform_c(from, to, et, reinterpret_cast<SpiceDouble(*)[3]>(rotate));
}

void SPICEWrapper::spice_dafac(std::int64_t handle, std::int64_t n, std::int64_t lenvals,
                               const void* buffer) const {
  dafac_c(narrow(handle), narrow(n), narrow(lenvals), buffer);
}

void SPICEWrapper::spice_dafac(std::int64_t handle, const std::string& text) const {
  for (std::size_t at = 0; at < text.size(); at += kMaxCommentLine) {
    const std::string line = text.substr(at, kMaxCommentLine);
    spice_dafac(handle, 1, static_cast<std::int64_t>(line.size() + 1), line.c_str());
    if (spice_failed()) {
      return;
    }
  }
}

void SPICEWrapper::spice_bodn2c(const char* name, std::int64_t* code, bool* found) const {
  SpiceInt id = 0;
  SpiceBoolean isFound = 0;
  bodn2c_c(name, &id, &isFound);
  *code = id;
  *found = isFound != 0;
}

void SPICEWrapper::spice_bodc2s(std::int64_t code, char* name) const { bodc2s_c(narrow(code), 36, name); }

void SPICEWrapper::spice_frmnam(std::int64_t code, char* name) const { frmnam_c(narrow(code), 36, name); }

void SPICEWrapper::spice_namfrm(const char* name, std::int64_t* code) const {
  SpiceInt id = 0;
  namfrm_c(name, &id);
  *code = id;
}

void SPICEWrapper::spice_ktotal(const char* kind, std::int64_t* count) const {
  SpiceInt total = 0;
  ktotal_c(kind, &total);
  *count = total;
}

void SPICEWrapper::spice_kinfo(const char* file, std::int64_t typlen, std::int64_t srclen, char* filtyp,
                               char* srcfil, std::int64_t* handle, bool* found) const {
  SpiceInt h = 0;
  SpiceBoolean isFound = 0;
  kinfo_c(file, narrow(typlen), narrow(srclen), filtyp, srcfil, &h, &isFound);
  *handle = h;
  *found = isFound != 0;
}

void SPICEWrapper::spice_kdata(std::int64_t which, const char* kind, std::int64_t fillen, std::int64_t typlen,
                               std::int64_t srclen, char* file, char* filtyp, char* srcfil, std::int64_t* handle,
                               bool* found) const {
  SpiceInt h = 0;
  SpiceBoolean isFound = 0;
  kdata_c(narrow(which), kind, narrow(fillen), narrow(typlen), narrow(srclen), file, filtyp, srcfil, &h, &isFound);
  *handle = h;
  *found = isFound != 0;
}

bool SPICEWrapper::spice_exists(const char* file) const { return exists_c(file) != 0; }

void SPICEWrapper::spice_erract(const char* op, std::int64_t lenout, char* action) const {
  erract_c(op, narrow(lenout), action);
}

void SPICEWrapper::spice_errprt(const char* op, std::int64_t lenout, char* list) const {
  errprt_c(op, narrow(lenout), list);
}

void SPICEWrapper::spice_errdev(const char* op, std::int64_t lenout, char* device) const {
  errdev_c(op, narrow(lenout), device);
}

bool SPICEWrapper::spice_failed() const { return failed_c() != 0; }

void SPICEWrapper::spice_getmsg(const char* option, std::int64_t lenout, char* msg) const {
  getmsg_c(option, narrow(lenout), msg);
}

void SPICEWrapper::spice_reset() const { reset_c(); }

bool SPICEWrapper::spice_return() const { return return_c() != 0; }

void SPICEWrapper::spice_kclear() const { clearKernels(); }

void SPICEWrapper::spice_dafcls(std::int64_t handle) const { dafcls_c(narrow(handle)); }

void SPICEWrapper::spice_setmsg(const char* message) const { setmsg_c(message); }

void SPICEWrapper::spice_sigerr(const char* message) const { sigerr_c(message); }

bool SPICEWrapper::getPoolVariable(const std::string& name, std::string& value) const {
  char text[80] = {0};
  std::int64_t count = 0;
  bool found = false;
  spice_gcpool(name.c_str(), 0, 1, sizeof text, &count, text, &found);
  if (!found) {
    return false;
  }
  value.assign(text);
  return true;
}

std::vector<SPICE_kernel_info_t> SPICEWrapper::getLoadedKernels() const {
  std::int64_t total = 0;
  spice_ktotal("all", &total);
  std::vector<SPICE_kernel_info_t> kernels;
  for (std::int64_t i = 0; i < total; ++i) {
    char file[256] = {0};
    char type[33] = {0};
    char source[256] = {0};
    std::int64_t handle = 0;
    bool found = false;
    spice_kdata(i, "all", sizeof file, sizeof type, sizeof source, file, type, source, &handle, &found);
    spice_kinfo(file, sizeof type, sizeof source, type, source, &handle, &found);
    kernels.push_back(SPICE_kernel_info_t{type, file});
  }
  std::sort(kernels.begin(), kernels.end(),
            [](const SPICE_kernel_info_t& a, const SPICE_kernel_info_t& b) { return a.type > b.type; });
  return kernels;
}

}  // namespace sims
