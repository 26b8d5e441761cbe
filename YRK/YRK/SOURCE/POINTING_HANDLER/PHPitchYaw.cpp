// Pitch and yaw folded into the pointing axis: the axis rotated in a frame
// built around it, kept as a USER axis.
#include <cmath>

#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHRequest.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVectorUtils.h"

namespace {

const double kDegrees = 3.14159265358979323846 / 180.0;

bool isNull(const double* v) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }

void boresight(const PTRRequest_t* request, double* b) {
  if (request->pointingAxis == PH_AXIS_X) {
    b[0] = 1.0;
    b[1] = b[2] = 0.0;
  } else if (request->pointingAxis == PH_AXIS_USER) {
    for (int i = 0; i < 3; ++i) b[i] = request->pointingAxisVector[i];
    YRKNormaliseVector(b);
  } else {
    b[0] = b[1] = 0.0;
    b[2] = 1.0;
  }
}

// The frame's first axis: the up vector, else the reference axis, made
// orthogonal to the boresight; else (0, 1, 0) x b. False when it is null: a
// boresight along Y without either, or one parallel to them.
bool firstAxis(const PTRRequest_t* request, const double* b, double* u) {
  if (request->upVectorGiven != 0) {
    YRKComputeOrthoVector(b, request->upVector, u);
  } else if (request->refAxisGiven != 0) {
    YRKComputeOrthoVector(b, request->refAxis, u);
  } else {
    const double y[3] = {0.0, 1.0, 0.0};
    YRKComputeCrossProduct(y, b, u);
  }
  YRKNormaliseVector(u);
  return !isNull(u);
}

}  // namespace

YRKBool_t PHCanConvertPitchYaw(const PTRRequest_t* request) {
  double b[3];
  double u[3];
  boresight(request, b);
  return !isNull(b) && firstAxis(request, b, u) ? 1 : 0;
}

YRKBool_t PHConvertPitchYaw(PTRRequest_t* request) {
  double b[3];
  double u[3];
  boresight(request, b);
  if (isNull(b) || !firstAxis(request, b, u)) return 0;
  if (request->pointingAxis == PH_AXIS_Z) request->pitchYawConverted = 1;
  double w[3];
  YRKComputeCrossProduct(b, u, w);
  YRKNormaliseVector(w);
  // M has the columns u, w and b.
  double m[9] = {u[0], w[0], b[0], u[1], w[1], b[1], u[2], w[2], b[2]};
  if (request->yaw != 0.0) {
    const double c = std::cos(request->yaw * kDegrees);
    const double s = std::sin(request->yaw * kDegrees);
    const double x[9] = {1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c};
    double product[9];
    YRKMultiplyMM(m, x, product);
    for (int i = 0; i < 9; ++i) m[i] = product[i];
  }
  if (request->pitch != 0.0) {
    const double c = std::cos(request->pitch * kDegrees);
    const double s = std::sin(request->pitch * kDegrees);
    const double y[9] = {c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c};
    double product[9];
    YRKMultiplyMM(m, y, product);
    for (int i = 0; i < 9; ++i) m[i] = product[i];
  }
  // T = M A, A having the rows u, w and b; the new boresight is T b.
  const double a[9] = {u[0], u[1], u[2], w[0], w[1], w[2], b[0], b[1], b[2]};
  double t[9];
  YRKMultiplyMM(m, a, t);
  YRKMultiplyMV(t, b, request->pointingAxisVector);
  request->pointingAxis = PH_AXIS_USER;
  if (request->pitchYawConverted != 0) {
    request->givenPitch = request->pitch;
    request->givenYaw = request->yaw;
  }
  request->pitch = 0.0;
  request->yaw = 0.0;
  return 1;
}
