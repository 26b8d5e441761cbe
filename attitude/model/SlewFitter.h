#pragma once

// The slew fitter: turns the boundary values of a slew (attitude quaternion
// and its first time derivative at both ends, the Sun direction) into three
// polynomials of 1-3-2 Euler angles in a reference frame chosen by the slew
// path, and evaluates them back into a quaternion with its first and second
// derivatives. The slew attitude is q(t) = qA (x) Q(t) (x) qB with Q(t) the
// quaternion of the three fitted angles.
//
// Quaternions are four doubles (x, y, z, scalar last); an axis state is four
// doubles (angle in rad and its first three time derivatives). Coefficient
// arrays hold eight doubles per angle in the normalised time
// tau = (t - t0) / (t1 - t0): one segment c0 + c1 tau + c2 tau^2 + c3 tau^3;
// three segments c0 + c1 tau + c2 tau^2 before the first break, c3 + c4 tau
// between the breaks, c5 + c6 tau + c7 tau^2 after the second. Rates are
// scaled by t1 - t0 before a fit, so the caller's time unit only has to be the
// same for all times and rates of one call.
//
// Failures are returned as status codes (0 success); nothing is reported and
// nothing throws.
namespace fdslew {

// Status codes of pcm_slew_calc.
enum SlewCalcStatus_e {
  SLEW_CALC_OK = 0,
  // The Sun-line reference frame is undefined: no Sun direction, or one
  // along the body axis that fixes the frame.
  SLEW_CALC_SUN_DIRECTION = 1,
  SLEW_CALC_SEGMENTS = 2,
  SLEW_CALC_SINGULAR_FIT = 4,
  // The path variant failed (a singular Euler conversion) or the path code is
  // not one of the fitter's.
  SLEW_CALC_PATH = 5
};

// Status of the path variants when an Euler conversion fails.
constexpr int kSlewVariantEulerFailure = 3;

// The fit. Path codes 0 (X opposite to the Sun), 1 (X to the Sun), 2 (eigen
// axis), 3 (X to the Sun, body Z); direction codes -1 negative, 1 positive,
// 2 short, 3 long (-2 and -3 act as 2 and 3) act on the first angle; 1 or 3
// segments. c1, c2, c3 receive eight coefficients each, pair two ints.
void pcm_slew_calc(const double* sun, int direction, int path, double t0, double t1, const double* q0,
                   const double* qd0, const double* q1, const double* qd1, int segments, double tb1, double tb2,
                   double* qA, double* qB, double* c1, double* c2, double* c3, int* pair, int* directionOut,
                   int* status);

// Path variants: the reference quaternions and the six axis states (the
// three angles at the start, then at the end). Status 0, 3 when an Euler
// conversion fails, 1 when the Sun-line frame is undefined.
void pcm_slew_calc_mxs(const double* sun, int direction, const double* q0, const double* qd0, const double* q1,
                       const double* qd1, double* qA, double* qB, double* start1, double* start2, double* start3,
                       double* end1, double* end2, double* end3, int* pair, int* directionOut, int* status);
void pcm_slew_calc_xs(const double* sun, int direction, const double* q0, const double* qd0, const double* q1,
                      const double* qd1, double* qA, double* qB, double* start1, double* start2, double* start3,
                      double* end1, double* end2, double* end3, int* pair, int* directionOut, int* status);
void pcm_slew_calc_xy_my(const double* sun, int direction, const double* q0, const double* qd0, const double* q1,
                         const double* qd1, double* qA, double* qB, double* start1, double* start2, double* start3,
                         double* end1, double* end2, double* end3, int* pair, int* directionOut, int* status);
void pcm_slew_calc_ea(int direction, const double* q0, const double* qd0, const double* q1, const double* qd1,
                      double* qA, double* qB, double* start1, double* start2, double* start3, double* end1,
                      double* end2, double* end3, int* pair, int* directionOut, int* status);

// Sun-line reference frames of the attitude q: X along the Sun direction
// (opposite to it for _mxs), Z normal to X and the body Y axis (body Z for
// _xy). False, qRef unwritten, when the Sun direction is not a usable vector
// or lies along that body axis.
bool pcm_slew_fndr(const double* q, const double* sun, double* qRef);
bool pcm_slew_fndr_mxs(const double* q, const double* sun, double* qRef);
bool pcm_slew_fndr_xy(const double* q, const double* sun, double* qRef);

// The 1-3-2 Euler angles of q (theta1 about X, theta2 about Z, theta3 about
// Y) with their time derivatives up to `order` (0 to 3) into three axis
// states; derivative arrays past the order may be null. Status 1, outputs
// unwritten, at a singular attitude (theta2 at +-90 degrees) or when a result
// is not a number.
void pcm_slew_fnda(int order, const double* q, const double* qd, const double* qdd, const double* qddd,
                   double* first, double* second, double* third, int* status);

// One-angle fits; start and end are [angle, rate]. Status 1, c unchanged
// (past c1 for three segments), when the system is singular.
void pcm_slew_s1fit(double t0, double t1, const double* start, const double* end, double* c, int* status);
void pcm_slew_s3fit(double t0, double t1, double tb1, double tb2, const double* start, const double* end, double* c,
                    int* status);

// One-angle evaluation: value and its first two time derivatives.
void pcm_slew_s1eval(double t, double t0, double t1, const double* c, double* x, double* xd, double* xdd);
void pcm_slew_s3eval(double t, double t0, double t1, double tb1, double tb2, const double* c, double* x, double* xd,
                     double* xdd);

// The slew at t: q, qd, qdd (four doubles each). qRefSign fixes the sign of
// the angles' quaternion (the identity in normal use). Status 1 for a segment
// code other than 1 and 3 (q unwritten) or when the angles' matrix gives no
// quaternion.
void pcm_slew_t_coeftoqqd(double t, double t0, double t1, int segments, const double* qA, const double* qB,
                          double tb1, double tb2, const double* c1, const double* c2, const double* c3,
                          const double* qRefSign, double* q, double* qd, double* qdd, int* status);

// M = R2(theta3) R3(theta2) R1(theta1) with its first and second time
// derivatives.
void pcm_slew_t_calcaad(double theta1, double theta2, double theta3, double theta1D, double theta2D, double theta3D,
                        double theta1DD, double theta2DD, double theta3DD, double m[3][3], double mD[3][3],
                        double mDD[3][3]);

// The quaternion of an attitude matrix with its first two derivatives, on
// qRef's side of the sphere. Status 1 when the matrix is not a rotation.
void pcm_slew_t_atoqd(const double* qRef, const double m[3][3], const double mD[3][3], const double mDD[3][3],
                      double* q, double* qd, double* qdd, int* status);

}  // namespace fdslew
