#include "attitude/generation/MomMgtEngine.h"

#include <cmath>

namespace {

// Three axes that do not span space within rounding.
constexpr double kDependentAxesTolerance = 1e-12;

void cross(const double* a, const double* b, double* out) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double norm(const double* a) { return std::sqrt(dot(a, a)); }

void mulMatVec(const double (*m)[3], const double* v, double* out) {
  for (int i = 0; i < 3; ++i) {
    out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  }
}

void copy(const double* from, double* to, int n) {
  for (int i = 0; i < n; ++i) {
    to[i] = from[i];
  }
}

}  // namespace

MomMgtEngine::MomMgtEngine()
    : constraintsDefined(false),
      torqueConstraintsDefined(false),
      resetOnError(false),
      gravityConstant(0.0),
      inertia{},
      minMomentum{},
      maxMomentum{},
      initMomentum{},
      maxAssemblyMomentum(0.0),
      minTorque{},
      maxTorque{},
      lastUpdateTime(0.0) {
  wheels.reserve(4);
}

void MomMgtEngine::initFullConfiguration(const double* minMom, const double* maxMom, const double* initMom,
                                         double maxAssemblyMom, const double* minT, const double* maxT,
                                         const double* enabled, const double (*axes)[3],
                                         const double (*inertiaTensor)[3], bool resetFlag) {
  copy(minMom, minMomentum, 4);
  copy(maxMom, maxMomentum, 4);
  copy(initMom, initMomentum, 4);
  maxAssemblyMomentum = maxAssemblyMom;
  setMinMaxRwTorque(minT, maxT);
  addReactionWheels(enabled, axes, maxMom, minMom);
  restartAccumulation(current);
  for (int i = 0; i < 3; ++i) {
    copy(inertiaTensor[i], inertia[i], 3);
  }
  resetOnError = resetFlag;
}

void MomMgtEngine::setMinMaxRwTorque(const double* minT, const double* maxT) {
  torqueConstraintsDefined = false;
  for (int i = 0; i < 4; ++i) {
    const bool valid = minT[i] < maxT[i];
    minTorque[i] = valid ? minT[i] : 0.0;
    maxTorque[i] = valid ? maxT[i] : 0.0;
    torqueConstraintsDefined = torqueConstraintsDefined || valid;
  }
}

void MomMgtEngine::addReactionWheels(const double* enabled, const double (*axes)[3], const double* maxMom,
                                     const double* minMom) {
  wheels.clear();
  constraintsDefined = false;
  for (int i = 0; i < 4; ++i) {
    if (enabled[i] > 0.0 && maxMom[i] > minMom[i]) {
      rwConf_s wheel;
      copy(axes[i], wheel.axis, 3);
      wheel.configIndex = i;
      wheels.push_back(wheel);
      constraintsDefined = true;
    }
  }
}

bool MomMgtEngine::hasDependentWheelAxes() const {
  if (wheels.size() != 3) {
    return false;
  }
  double bc[3];
  cross(wheels[1].axis, wheels[2].axis, bc);
  const double scale = norm(wheels[0].axis) * norm(wheels[1].axis) * norm(wheels[2].axis);
  return !(std::fabs(dot(wheels[0].axis, bc)) > kDependentAxesTolerance * scale);
}

void MomMgtEngine::update(double t, const double* r, const double* q) {
  const double dt = t - lastUpdateTime;
  lastUpdateTime = t;
  previous = current;
  updateAttitude(q);

  if (previous.quaternionValid) {
    calcBodyRate(dt, previous.quaternion, current.quaternion, current.bodyRate);
    current.rateValid = true;
  } else {
    current.bodyRate[0] = current.bodyRate[1] = current.bodyRate[2] = 0.0;
  }
  if (previous.rateValid) {
    calcAngAcc(dt, current.bodyRate, previous.bodyRate, current.angularAcceleration);
    current.accelerationValid = true;
  } else {
    current.angularAcceleration[0] = current.angularAcceleration[1] = current.angularAcceleration[2] = 0.0;
  }
  calcGravityGradientTorque(gravityConstant, inertia, current.quaternion, r, current.gravityGradientTorque);

  if (!(current.rateValid && current.accelerationValid)) {
    return;
  }
  calcAssemblyMomentum(dt, current.gravityGradientTorque, inertia, current.bodyRate, current.angularAcceleration,
                       previous.assemblyMomentum, current.assemblyMomentum);
  distributeMomentum(current.assemblyMomentum, current.wheelMomentum);
  for (int i = 0; i < 4; ++i) {
    current.wheelTorque[i] =
        std::fabs(dt) < EPSILON ? 0.0 : (current.wheelMomentum[i] - previous.wheelMomentum[i]) / dt;
  }
}

void MomMgtEngine::updateAttitude(const double* q) {
  copy(q, current.quaternion, 4);
  // The module hands attitudes with a non-negative scalar part; where the
  // scalar passes through 0 two steps lie on opposite hemispheres. The same
  // attitude on the previous step's side keeps the difference small.
  if (previous.quaternionValid) {
    double product = 0.0;
    for (int i = 0; i < 4; ++i) {
      product += q[i] * previous.quaternion[i];
    }
    if (product < 0.0) {
      for (double& component : current.quaternion) {
        component = -component;
      }
    }
  }
  current.quaternionValid = true;
}

void MomMgtEngine::calcBodyRate(double dt, const double* p, const double* c, double* out) {
  if (std::fabs(dt) < EPSILON) {
    out[0] = out[1] = out[2] = 0.0;
    return;
  }
  double d[4];
  for (int i = 0; i < 4; ++i) {
    d[i] = (c[i] - p[i]) / dt;
  }
  // 2 vec(c* (x) d), scalar first.
  out[0] = 2.0 * (c[0] * d[1] - c[1] * d[0] - c[2] * d[3] + c[3] * d[2]);
  out[1] = 2.0 * (c[0] * d[2] - c[2] * d[0] - c[3] * d[1] + c[1] * d[3]);
  out[2] = 2.0 * (c[0] * d[3] - c[3] * d[0] - c[1] * d[2] + c[2] * d[1]);
}

void MomMgtEngine::calcAngAcc(double dt, const double* w, const double* wPrevious, double* out) {
  for (int i = 0; i < 3; ++i) {
    out[i] = std::fabs(dt) < EPSILON ? 0.0 : (w[i] - wPrevious[i]) / dt;
  }
}

void MomMgtEngine::quatToMat(const double* q, double (*m)[3]) {
  const double q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  m[0][0] = 1.0 - 2.0 * (q2 * q2 + q3 * q3);
  m[0][1] = 2.0 * (q1 * q2 - q0 * q3);
  m[0][2] = 2.0 * (q1 * q3 + q0 * q2);
  m[1][0] = 2.0 * (q1 * q2 + q0 * q3);
  m[1][1] = 1.0 - 2.0 * (q1 * q1 + q3 * q3);
  m[1][2] = 2.0 * (q2 * q3 - q0 * q1);
  m[2][0] = 2.0 * (q1 * q3 - q0 * q2);
  m[2][1] = 2.0 * (q2 * q3 + q0 * q1);
  m[2][2] = 1.0 - 2.0 * (q1 * q1 + q2 * q2);
}

// The attitude matrix is the transpose of the quaternion's rotation matrix.
void MomMgtEngine::rotationToBodyFrame(const double* q, const double* v, double* out) {
  double m[3][3];
  quatToMat(q, m);
  for (int i = 0; i < 3; ++i) {
    out[i] = m[0][i] * v[0] + m[1][i] * v[1] + m[2][i] * v[2];
  }
}

void MomMgtEngine::calcGravityGradientTorque(double mu, const double (*inertiaTensor)[3], const double* q,
                                             const double* r, double* out) {
  double rBody[3];
  rotationToBodyFrame(q, r, rBody);
  const double distance = norm(rBody);
  const double u[3] = {rBody[0] / distance, rBody[1] / distance, rBody[2] / distance};
  double iu[3];
  mulMatVec(inertiaTensor, u, iu);
  cross(u, iu, out);
  const double factor = 3.0 * mu / (distance * distance * distance);
  for (int i = 0; i < 3; ++i) {
    out[i] *= factor;
  }
}

void MomMgtEngine::calcAssemblyMomentum(double dt, const double* torque, const double (*inertiaTensor)[3],
                                        const double* w, const double* wDot, const double* hPrevious, double* h) {
  double iwDot[3];
  double iw[3];
  double gyroscopic[3];
  double coupling[3];
  mulMatVec(inertiaTensor, wDot, iwDot);
  mulMatVec(inertiaTensor, w, iw);
  cross(w, iw, gyroscopic);
  cross(w, hPrevious, coupling);
  for (int i = 0; i < 3; ++i) {
    h[i] = hPrevious[i] + dt * (torque[i] - iwDot[i] - gyroscopic[i] - coupling[i]);
  }
}

void MomMgtEngine::distributeMomentum(const double* h, double* wheelMomentum) const {
  for (int i = 0; i < 4; ++i) {
    wheelMomentum[i] = 0.0;
  }
  if (wheels.size() == 3) {
    const double* a = wheels[0].axis;
    const double* b = wheels[1].axis;
    const double* c = wheels[2].axis;
    double inverseRows[3][3];
    cross(b, c, inverseRows[0]);
    cross(c, a, inverseRows[1]);
    cross(a, b, inverseRows[2]);
    const double determinant = dot(a, inverseRows[0]);
    for (int k = 0; k < 3; ++k) {
      wheelMomentum[wheels[k].configIndex] = dot(inverseRows[k], h) / determinant;
    }
  } else if (wheels.size() == 4) {
    double magnitude = 0.0;
    calcWheelAssemblyMomentum(h, magnitude);
    for (int i = 0; i < 4; ++i) {
      wheelMomentum[i] = magnitude;
    }
  }
  for (const rwConf_s& wheel : wheels) {
    wheelMomentum[wheel.configIndex] += initMomentum[wheel.configIndex];
  }
}

void MomMgtEngine::recomposeAssemblyMomentum(const double* wheelMomentum, double* h) const {
  if (wheels.size() != 3 && wheels.size() != 4) {
    return;
  }
  h[0] = h[1] = h[2] = 0.0;
  for (const rwConf_s& wheel : wheels) {
    for (int j = 0; j < 3; ++j) {
      h[j] += wheelMomentum[wheel.configIndex] * wheel.axis[j];
    }
  }
}

void MomMgtEngine::setResetValues(const bool* flags, const double* values, bool assembly) {
  bool applied = false;
  const int count = assembly ? 3 : 4;
  double* target = assembly ? current.assemblyMomentum : current.wheelMomentum;
  for (int i = 0; i < count; ++i) {
    if (flags[i]) {
      target[i] = values[i];
      applied = true;
    }
  }
  if (!applied) {
    return;
  }
  current.quaternionValid = false;
  current.rateValid = false;
  current.accelerationValid = false;
  for (int i = 0; i < 4; ++i) {
    current.wheelTorque[i] = 0.0;
    if (i < 3) {
      current.gravityGradientTorque[i] = 0.0;
    }
  }
  if (assembly) {
    distributeMomentum(current.assemblyMomentum, current.wheelMomentum);
  } else {
    recomposeAssemblyMomentum(current.wheelMomentum, current.assemblyMomentum);
  }
}

void MomMgtEngine::restartAccumulation(stateVect_s& state) const {
  state.quaternionValid = false;
  state.rateValid = false;
  state.accelerationValid = false;
  for (int i = 0; i < 4; ++i) {
    state.wheelMomentum[i] = 0.0;
    state.wheelTorque[i] = 0.0;
    if (i < 3) {
      state.assemblyMomentum[i] = 0.0;
      state.gravityGradientTorque[i] = 0.0;
    }
  }
  // Only the selected wheels carry momentum.
  for (const rwConf_s& wheel : wheels) {
    state.wheelMomentum[wheel.configIndex] = initMomentum[wheel.configIndex];
  }
}

void MomMgtEngine::resetAccMomentum() { restartAccumulation(current); }

void MomMgtEngine::resetStateVector(stateVect_s& state) const {
  restartAccumulation(state);
  for (int i = 0; i < 4; ++i) {
    state.quaternion[i] = 0.0;
    if (i < 3) {
      state.bodyRate[i] = 0.0;
      state.angularAcceleration[i] = 0.0;
    }
  }
}

void MomMgtEngine::reset() {
  resetStateVector(previous);
  resetStateVector(current);
}

void MomMgtEngine::calcWheelAssemblyMomentum(const double* h, double& out) { out = norm(h); }

void MomMgtEngine::getBodyRatesValue(double* out) const { copy(current.bodyRate, out, 3); }
void MomMgtEngine::getBodyAccValue(double* out) const { copy(current.angularAcceleration, out, 3); }
void MomMgtEngine::getGravityGradientTorque(double* out) const { copy(current.gravityGradientTorque, out, 3); }
void MomMgtEngine::getAssemblyMomentum(double* out) const { copy(current.assemblyMomentum, out, 3); }
void MomMgtEngine::getWheelAccMom(double* out) const { copy(current.wheelMomentum, out, 4); }
void MomMgtEngine::getWheelTorque(double* out) const { copy(current.wheelTorque, out, 4); }
void MomMgtEngine::getWheelMinMomentum(double* out) const { copy(minMomentum, out, 4); }
void MomMgtEngine::getWheelMaxMomentum(double* out) const { copy(maxMomentum, out, 4); }
