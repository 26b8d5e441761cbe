// Declarations of the CSPICE toolkit routines this library calls, written from
// the toolkit's documented C interface (N0067). The toolkit itself is linked
// from the shared library that the spiceypy package ships.
//
// On 64-bit Linux the toolkit's integer and boolean are 32-bit ints.
#pragma once

extern "C" {

typedef int SpiceInt;
typedef const int ConstSpiceInt;
typedef double SpiceDouble;
typedef const double ConstSpiceDouble;
typedef char SpiceChar;
typedef const char ConstSpiceChar;
typedef int SpiceBoolean;

enum SpiceCK05Subtype { C05TP0, C05TP1, C05TP2, C05TP3 };

// Version and error subsystem
ConstSpiceChar* tkvrsn_c(ConstSpiceChar* item);
void erract_c(ConstSpiceChar* op, SpiceInt lenout, SpiceChar* action);
void errprt_c(ConstSpiceChar* op, SpiceInt lenout, SpiceChar* list);
void errdev_c(ConstSpiceChar* op, SpiceInt lenout, SpiceChar* device);
SpiceBoolean failed_c(void);
SpiceBoolean return_c(void);
void reset_c(void);
void getmsg_c(ConstSpiceChar* option, SpiceInt lenout, SpiceChar* msg);
void setmsg_c(ConstSpiceChar* message);
void sigerr_c(ConstSpiceChar* message);
void qcktrc_c(SpiceInt trclen, SpiceChar* trace);

// Kernels and the kernel pool
void furnsh_c(ConstSpiceChar* file);
void unload_c(ConstSpiceChar* file);
void kclear_c(void);
void swpool_c(ConstSpiceChar* agent, SpiceInt nnames, SpiceInt lenvals, const void* names);
void cvpool_c(ConstSpiceChar* agent, SpiceBoolean* update);
void ktotal_c(ConstSpiceChar* kind, SpiceInt* count);
void kdata_c(SpiceInt which, ConstSpiceChar* kind, SpiceInt fillen, SpiceInt typlen, SpiceInt srclen,
             SpiceChar* file, SpiceChar* filtyp, SpiceChar* srcfil, SpiceInt* handle,
             SpiceBoolean* found);
void kinfo_c(ConstSpiceChar* file, SpiceInt typlen, SpiceInt srclen, SpiceChar* filtyp, SpiceChar* srcfil,
             SpiceInt* handle, SpiceBoolean* found);
SpiceBoolean exists_c(ConstSpiceChar* fname);
void ldpool_c(ConstSpiceChar* fname);
void clpool_c(void);
void gdpool_c(ConstSpiceChar* name, SpiceInt start, SpiceInt room, SpiceInt* n, SpiceDouble* values,
              SpiceBoolean* found);
void gipool_c(ConstSpiceChar* name, SpiceInt start, SpiceInt room, SpiceInt* n, SpiceInt* ivals,
              SpiceBoolean* found);
void gcpool_c(ConstSpiceChar* name, SpiceInt start, SpiceInt room, SpiceInt lenout, SpiceInt* n,
              void* cvals, SpiceBoolean* found);
void dtpool_c(ConstSpiceChar* name, SpiceBoolean* found, SpiceInt* n, SpiceChar type[1]);
void pdpool_c(ConstSpiceChar* name, SpiceInt n, ConstSpiceDouble* dvals);
void pipool_c(ConstSpiceChar* name, SpiceInt n, ConstSpiceInt* ivals);
void pcpool_c(ConstSpiceChar* name, SpiceInt n, SpiceInt lenvals, const void* cvals);

// Time
void deltet_c(SpiceDouble epoch, ConstSpiceChar* eptype, SpiceDouble* delta);
void str2et_c(ConstSpiceChar* str, SpiceDouble* et);
void utc2et_c(ConstSpiceChar* utcstr, SpiceDouble* et);
void et2utc_c(SpiceDouble et, ConstSpiceChar* format, SpiceInt prec, SpiceInt lenout, SpiceChar* utcstr);
void timout_c(SpiceDouble et, ConstSpiceChar* pictur, SpiceInt lenout, SpiceChar* output);
SpiceDouble unitim_c(SpiceDouble epoch, ConstSpiceChar* insys, ConstSpiceChar* outsys);
void sce2c_c(SpiceInt sc, SpiceDouble et, SpiceDouble* sclkdp);
void sce2t_c(SpiceInt sc, SpiceDouble et, SpiceDouble* sclkdp);
void sct2e_c(SpiceInt sc, SpiceDouble sclkdp, SpiceDouble* et);
void scencd_c(SpiceInt sc, ConstSpiceChar* sclkch, SpiceDouble* sclkdp);
void scdecd_c(SpiceInt sc, SpiceDouble sclkdp, SpiceInt sclklen, SpiceChar* sclkch);
void sce2s_c(SpiceInt sc, SpiceDouble et, SpiceInt sclklen, SpiceChar* sclkch);
void scs2e_c(SpiceInt sc, ConstSpiceChar* sclkch, SpiceDouble* et);

// Bodies, frames and geometry
void bodn2c_c(ConstSpiceChar* name, SpiceInt* code, SpiceBoolean* found);
void bods2c_c(ConstSpiceChar* name, SpiceInt* code, SpiceBoolean* found);
void bodc2s_c(SpiceInt code, SpiceInt lenout, SpiceChar* name);
void bodc2n_c(SpiceInt code, SpiceInt namelen, SpiceChar* name, SpiceBoolean* found);
SpiceBoolean bodfnd_c(SpiceInt body, ConstSpiceChar* item);
void bodvrd_c(ConstSpiceChar* bodynm, ConstSpiceChar* item, SpiceInt maxn, SpiceInt* dim, SpiceDouble* values);
void bodvcd_c(SpiceInt bodyid, ConstSpiceChar* item, SpiceInt maxn, SpiceInt* dim, SpiceDouble* values);
void namfrm_c(ConstSpiceChar* frname, SpiceInt* frcode);
void frmnam_c(SpiceInt frcode, SpiceInt lenout, SpiceChar* frname);
void cidfrm_c(SpiceInt cent, SpiceInt lenout, SpiceInt* frcode, SpiceChar* frname, SpiceBoolean* found);
void frinfo_c(SpiceInt frcode, SpiceInt* cent, SpiceInt* frclss, SpiceInt* clssid, SpiceBoolean* found);
void spkezr_c(ConstSpiceChar* targ, SpiceDouble et, ConstSpiceChar* ref, ConstSpiceChar* abcorr,
              ConstSpiceChar* obs, SpiceDouble starg[6], SpiceDouble* lt);
void spkpos_c(ConstSpiceChar* targ, SpiceDouble et, ConstSpiceChar* ref, ConstSpiceChar* abcorr,
              ConstSpiceChar* obs, SpiceDouble ptarg[3], SpiceDouble* lt);
void spkez_c(SpiceInt targ, SpiceDouble et, ConstSpiceChar* ref, ConstSpiceChar* abcorr, SpiceInt obs,
             SpiceDouble starg[6], SpiceDouble* lt);
void spkezp_c(SpiceInt targ, SpiceDouble et, ConstSpiceChar* ref, ConstSpiceChar* abcorr, SpiceInt obs,
              SpiceDouble ptarg[3], SpiceDouble* lt);
void pxform_c(ConstSpiceChar* from, ConstSpiceChar* to, SpiceDouble et, SpiceDouble rotate[3][3]);
void sxform_c(ConstSpiceChar* from, ConstSpiceChar* to, SpiceDouble et, SpiceDouble xform[6][6]);
void m2q_c(ConstSpiceDouble r[3][3], SpiceDouble q[4]);
void mxv_c(ConstSpiceDouble m[3][3], ConstSpiceDouble vin[3], SpiceDouble vout[3]);
void mtxv_c(ConstSpiceDouble m[3][3], ConstSpiceDouble vin[3], SpiceDouble vout[3]);
void unorm_c(ConstSpiceDouble v1[3], SpiceDouble vout[3], SpiceDouble* vmag);
SpiceDouble vsep_c(ConstSpiceDouble v1[3], ConstSpiceDouble v2[3]);
void ucrss_c(ConstSpiceDouble v1[3], ConstSpiceDouble v2[3], SpiceDouble vout[3]);
SpiceDouble vdot_c(ConstSpiceDouble v1[3], ConstSpiceDouble v2[3]);
SpiceDouble dpr_c(void);
void q2m_c(ConstSpiceDouble q[4], SpiceDouble r[3][3]);

// DAF files, SPK and CK writing and reading
void dafopr_c(ConstSpiceChar* fname, SpiceInt* handle);
void dafopw_c(ConstSpiceChar* fname, SpiceInt* handle);
void dafcls_c(SpiceInt handle);
void dafbfs_c(SpiceInt handle);
void daffna_c(SpiceBoolean* found);
void dafgs_c(SpiceDouble sum[]);
void dafgn_c(SpiceInt lenout, SpiceChar* name);
void dafgda_c(SpiceInt handle, SpiceInt baddr, SpiceInt eaddr, SpiceDouble* data);
void dafus_c(ConstSpiceDouble sum[], SpiceInt nd, SpiceInt ni, SpiceDouble dc[], SpiceInt ic[]);
void dafac_c(SpiceInt handle, SpiceInt n, SpiceInt lenvals, const void* buffer);
void dafec_c(SpiceInt handle, SpiceInt bufsiz, SpiceInt lenout, SpiceInt* n, void* buffer, SpiceBoolean* done);
void spkopn_c(ConstSpiceChar* fname, ConstSpiceChar* ifname, SpiceInt ncomch, SpiceInt* handle);
void spkcls_c(SpiceInt handle);
void spkw08_c(SpiceInt handle, SpiceInt body, SpiceInt center, ConstSpiceChar* frame, SpiceDouble first,
              SpiceDouble last, ConstSpiceChar* segid, SpiceInt degree, SpiceInt n,
              ConstSpiceDouble states[][6], SpiceDouble epoch1, SpiceDouble step);
void spkw09_c(SpiceInt handle, SpiceInt body, SpiceInt center, ConstSpiceChar* frame, SpiceDouble first,
              SpiceDouble last, ConstSpiceChar* segid, SpiceInt degree, SpiceInt n,
              ConstSpiceDouble states[][6], ConstSpiceDouble epochs[]);
void spkw13_c(SpiceInt handle, SpiceInt body, SpiceInt center, ConstSpiceChar* frame, SpiceDouble first,
              SpiceDouble last, ConstSpiceChar* segid, SpiceInt degree, SpiceInt n,
              ConstSpiceDouble states[][6], ConstSpiceDouble epochs[]);
void ckopn_c(ConstSpiceChar* fname, ConstSpiceChar* ifname, SpiceInt ncomch, SpiceInt* handle);
void ckcls_c(SpiceInt handle);
void ckw05_c(SpiceInt handle, SpiceCK05Subtype subtyp, SpiceInt degree, SpiceDouble begtim,
             SpiceDouble endtim, SpiceInt inst, ConstSpiceChar* ref, SpiceBoolean avflag,
             ConstSpiceChar* segid, SpiceInt n, ConstSpiceDouble sclkdp[], const void* packts,
             SpiceDouble rate, SpiceInt nints, ConstSpiceDouble starts[]);
// The toolkit has no C wrapper for the type 6 CK writer: this is the f2c form of the
// Fortran routine CKW06. Every argument is passed by address; the lengths of the two
// character arguments follow by value as trailing ftnlen values. The toolkit's f2c
// header for 64-bit platforms makes integers, logicals and ftnlen all 32-bit ints.
int ckw06_(SpiceInt* handle, SpiceInt* inst, SpiceChar* ref, SpiceBoolean* avflag, SpiceDouble* first,
           SpiceDouble* last, SpiceChar* segid, SpiceInt* nmini, SpiceInt* npkts, SpiceInt* subtps,
           SpiceInt* degres, SpiceDouble* packts, SpiceDouble* rates, SpiceDouble* sclkdp, SpiceDouble* ivlbds,
           SpiceBoolean* sellst, SpiceInt reflen, SpiceInt segidlen);
void ckgp_c(SpiceInt inst, SpiceDouble sclkdp, SpiceDouble tol, ConstSpiceChar* ref, SpiceDouble cmat[3][3],
            SpiceDouble* clkout, SpiceBoolean* found);
void ckgpav_c(SpiceInt inst, SpiceDouble sclkdp, SpiceDouble tol, ConstSpiceChar* ref,
              SpiceDouble cmat[3][3], SpiceDouble av[3], SpiceDouble* clkout, SpiceBoolean* found);

}  // extern "C"
