#include "attitude/model/SlewAlgebra.h"
#include "attitude/model/SlewFitter.h"

#include <cmath>
#include <cstdlib>

namespace fdslew {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// Below this sine of the angle between the Sun direction and the body axis
// that fixes a Sun-line frame, the frame is taken as undefined.
constexpr double kMinSunAxisSine = 1e-12;

const double kIdentity[4] = {0.0, 0.0, 0.0, 1.0};
const double kBodyZToX[4] = {-0.5, -0.5, -0.5, 0.5};

using SunLineFrame = bool (*)(const double* q, const double* sun, double* qRef);

// Frame with X along sign * sun and Z normal to X and the body axis of q.
bool sunLineFrame(const double* q, const double* sun, double sign, const double* bodyAxis, double* qRef) {
  double sunNorm = 0.0;
  Slew_VeNo(sun, &sunNorm);
  if (!(sunNorm > 0.0) || !std::isfinite(sunNorm)) return false;
  double rows[3][3];
  for (int i = 0; i < 3; ++i) rows[0][i] = sign * sun[i] / sunNorm;
  double conjugate[4];
  double axis[3];
  Slew_QuaInv(q, conjugate);
  Slew_QuaCNJ(conjugate, bodyAxis, axis);
  double axisNorm = 0.0;
  double normal[3];
  double normalNorm = 0.0;
  Slew_VeNo(axis, &axisNorm);
  Slew_VecPr(rows[0], axis, normal);
  Slew_VeNo(normal, &normalNorm);
  if (!(normalNorm > kMinSunAxisSine * axisNorm)) return false;
  Slew_Normed(normal, rows[2]);
  Slew_VecPr(rows[2], rows[0], rows[1]);
  Slew_MatrixToQ(rows, qRef);
  return true;
}

// Q = qA* (x) q (x) qB*.
void toPathFrame(const double* qA, const double* q, const double* qB, double* out) {
  double conjugateA[4];
  double conjugateB[4];
  double left[4];
  Slew_QuaInv(qA, conjugateA);
  Slew_QuaInv(qB, conjugateB);
  Slew_QuaMul(conjugateA, q, left);
  Slew_QuaMul(left, conjugateB, out);
}

// One turn in the sense that undoes delta.
double oneTurn(double delta) { return delta >= 0.0 ? -kTwoPi : kTwoPi; }

// Moves the end of the first angle by a turn as the direction code asks and
// reports the direction taken.
void applyDirection(int direction, double start, double& end, int* directionOut) {
  const double delta = end - start;
  const int magnitude = std::abs(direction);
  if ((direction == -1 && delta > 0.0) || (direction == 1 && delta < 0.0)) end += oneTurn(delta);
  if ((magnitude == 2 && std::fabs(delta) > kPi) || (magnitude == 3 && std::fabs(delta) <= kPi)) {
    end += oneTurn(delta);
  }
  const double moved = end - start;
  if (std::isnan(moved)) return;
  if (magnitude == 3) *directionOut = moved < 0.0 ? -3 : 3;
  if (magnitude == 2) *directionOut = moved >= 0.0 ? 2 : -2;
}

// The tail shared by all variants once qA and qB are known: the Euler states
// of both boundaries in the path frame and the direction of the first angle.
// Returns the variant status (0 or the Euler-conversion failure).
int boundaryStates(int direction, const double* q0, const double* qd0, const double* q1, const double* qd1,
                   const double* qA, const double* qB, double* const start[3], double* const end[3],
                   int* directionOut) {
  const double* boundaries[2][2] = {{q0, qd0}, {q1, qd1}};
  double* const* states[2] = {start, end};
  for (int k = 0; k < 2; ++k) {
    double q[4];
    double qd[4];
    toPathFrame(qA, boundaries[k][0], qB, q);
    toPathFrame(qA, boundaries[k][1], qB, qd);
    int status = 0;
    pcm_slew_fnda(1, q, qd, nullptr, nullptr, states[k][0], states[k][1], states[k][2], &status);
    if (status != 0) return kSlewVariantEulerFailure;
  }
  applyDirection(direction, start[0][0], end[0][0], directionOut);
  return 0;
}

void sunLineVariant(SunLineFrame frame, const double* qBody, const double* sun, int direction, const double* q0,
                    const double* qd0, const double* q1, const double* qd1, double* qA, double* qB,
                    double* const start[3], double* const end[3], int* pair, int* directionOut, int* status) {
  if (!frame(q0, sun, qA)) {
    *status = SLEW_CALC_SUN_DIRECTION;
    return;
  }
  for (int i = 0; i < 4; ++i) qB[i] = qBody[i];
  *status = boundaryStates(direction, q0, qd0, q1, qd1, qA, qB, start, end, directionOut);
  if (*status != 0) return;
  pair[0] = std::cos(start[2][0]) < 0.0 ? 1 : 0;
  pair[1] = std::cos(end[2][0]) < 0.0 ? 1 : 0;
}

}  // namespace

bool pcm_slew_fndr(const double* q, const double* sun, double* qRef) {
  const double bodyY[3] = {0.0, 1.0, 0.0};
  return sunLineFrame(q, sun, 1.0, bodyY, qRef);
}

bool pcm_slew_fndr_mxs(const double* q, const double* sun, double* qRef) {
  const double bodyY[3] = {0.0, 1.0, 0.0};
  return sunLineFrame(q, sun, -1.0, bodyY, qRef);
}

bool pcm_slew_fndr_xy(const double* q, const double* sun, double* qRef) {
  const double bodyZ[3] = {0.0, 0.0, 1.0};
  return sunLineFrame(q, sun, 1.0, bodyZ, qRef);
}

void pcm_slew_calc_mxs(const double* sun, int direction, const double* q0, const double* qd0, const double* q1,
                       const double* qd1, double* qA, double* qB, double* start1, double* start2, double* start3,
                       double* end1, double* end2, double* end3, int* pair, int* directionOut, int* status) {
  double* const start[3] = {start1, start2, start3};
  double* const end[3] = {end1, end2, end3};
  sunLineVariant(pcm_slew_fndr_mxs, kIdentity, sun, direction, q0, qd0, q1, qd1, qA, qB, start, end, pair,
                 directionOut, status);
}

void pcm_slew_calc_xs(const double* sun, int direction, const double* q0, const double* qd0, const double* q1,
                      const double* qd1, double* qA, double* qB, double* start1, double* start2, double* start3,
                      double* end1, double* end2, double* end3, int* pair, int* directionOut, int* status) {
  double* const start[3] = {start1, start2, start3};
  double* const end[3] = {end1, end2, end3};
  sunLineVariant(pcm_slew_fndr, kIdentity, sun, direction, q0, qd0, q1, qd1, qA, qB, start, end, pair, directionOut,
                 status);
}

void pcm_slew_calc_xy_my(const double* sun, int direction, const double* q0, const double* qd0, const double* q1,
                         const double* qd1, double* qA, double* qB, double* start1, double* start2, double* start3,
                         double* end1, double* end2, double* end3, int* pair, int* directionOut, int* status) {
  double* const start[3] = {start1, start2, start3};
  double* const end[3] = {end1, end2, end3};
  sunLineVariant(pcm_slew_fndr_xy, kBodyZToX, sun, direction, q0, qd0, q1, qd1, qA, qB, start, end, pair,
                 directionOut, status);
}

void pcm_slew_calc_ea(int direction, const double* q0, const double* qd0, const double* q1, const double* qd1,
                      double* qA, double* qB, double* start1, double* start2, double* start3, double* end1,
                      double* end2, double* end3, int* pair, int* directionOut, int* status) {
  // Eigen axis of the whole slew, in the reference coordinates.
  double conjugate0[4];
  double rotation[4];
  double axis[3];
  double angle = 0.0;
  Slew_QuaInv(q0, conjugate0);
  Slew_QuaMul(conjugate0, q1, rotation);
  Slew_QuaAxA(rotation, axis, &angle);
  double rows[3][3];
  Slew_QuaCNJ(conjugate0, axis, rows[0]);
  Slew_Normed(rows[0], rows[0]);
  // Rows e1, e3, e2 with e2 = e1 x r normalised and e3 = e2 x e1.
  double auxiliary[3] = {0.0, 1.0, 0.0};
  double along = 0.0;
  Slew_EScPr(rows[0], auxiliary, &along);
  if (std::fabs(along) >= 0.9) {
    auxiliary[1] = 0.0;
    auxiliary[2] = 1.0;
  }
  double normal[3];
  Slew_VecPr(rows[0], auxiliary, normal);
  Slew_Normed(normal, rows[2]);
  Slew_VecPr(rows[2], rows[0], rows[1]);
  Slew_MatrixToQ(rows, qA);
  double conjugateA[4];
  Slew_QuaInv(qA, conjugateA);
  Slew_QuaMul(conjugateA, q0, qB);

  double* const start[3] = {start1, start2, start3};
  double* const end[3] = {end1, end2, end3};
  *status = boundaryStates(direction, q0, qd0, q1, qd1, qA, qB, start, end, directionOut);
  if (*status != 0) return;
  pair[0] = 0;
  pair[1] = 0;
}

}  // namespace fdslew
