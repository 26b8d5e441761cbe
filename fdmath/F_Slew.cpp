#include "fdmath/F_Slew.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/Frame.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Matrix3.h"
#include "fdmath/OneSegmentAccConstFit.h"
#include "fdmath/OneSegmentFit.h"
#include "fdmath/OneSegmentRateConstFit.h"
#include "fdmath/Rotdd.h"
#include "fdmath/ThreeSegmentAccContFit.h"
#include "fdmath/ThreeSegmentFit.h"
#include "fdmath/Vector.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"

#include <cmath>

namespace {

const char* const kConstructorCaller =
    "F_Slew::F_Slew( const Time &tStart, const Time &tEnd, const Quaternion &qStart, const Quaternion &qEnd, const "
    "Quaternion &qdStart, const Quaternion &qdEnd, const Quaternion &qddStart, const Quaternion &qddEnd, const Frame "
    "*fAuxPtr, const std::string &sSlewPath, const std::string &sSlewType, const std::string &sTimeLaw, const "
    "Vector3 &vAmbiguity, const Time &tSeg1End, const Time &tSeg2End, SlewReturnType returnType )";

struct NormalPath {
  const char* name;
  Vector3 vNorm;
  Vector3 vAvoid;
};

const NormalPath kNormalPaths[] = {
    {"normal to X avoid +Y", {1, 0, 0}, {0, 1, 0}},  {"normal to X avoid -Y", {1, 0, 0}, {0, -1, 0}},
    {"normal to X avoid +Z", {1, 0, 0}, {0, 0, 1}},  {"normal to X avoid -Z", {1, 0, 0}, {0, 0, -1}},
    {"normal to Y avoid +X", {0, 1, 0}, {1, 0, 0}},  {"normal to Y avoid -X", {0, 1, 0}, {-1, 0, 0}},
    {"normal to Y avoid +Z", {0, 1, 0}, {0, 0, 1}},  {"normal to Y avoid -Z", {0, 1, 0}, {0, 0, -1}},
    {"normal to Z avoid +X", {0, 0, 1}, {1, 0, 0}},  {"normal to Z avoid -X", {0, 0, 1}, {-1, 0, 0}},
    {"normal to Z avoid +Y", {0, 0, 1}, {0, 1, 0}},  {"normal to Z avoid -Y", {0, 0, 1}, {0, -1, 0}}};

struct NadirPath {
  const char* name;
  Vector3 axis;
  const char* axisName;
};

const NadirPath kNadirPaths[] = {{"nadir +X", {1, 0, 0}, "+X"},  {"nadir -X", {-1, 0, 0}, "-X"},
                                 {"nadir +Y", {0, 1, 0}, "+Y"},  {"nadir -Y", {0, -1, 0}, "-Y"},
                                 {"nadir +Z", {0, 0, 1}, "+Z"},  {"nadir -Z", {0, 0, -1}, "-Z"}};

const char* const kConstantRoll = "constant roll";
const char* const kEigenaxis = "eigenaxis";

const std::vector<std::string> kDirections = {"short", "long", "positive", "negative"};
const std::vector<std::string> kTimeLaws = {"1 segment", "1 segment constant acceleration", "1 segment constant rate",
                                            "3 segments", "3 segments continuous acceleration"};

std::vector<std::string> pathNames() {
  std::vector<std::string> names;
  for (const NormalPath& path : kNormalPaths) names.push_back(path.name);
  for (const NadirPath& path : kNadirPaths) names.push_back(path.name);
  names.push_back(kConstantRoll);
  names.push_back(kEigenaxis);
  return names;
}

double signOf(double x) { return std::signbit(x) ? -1.0 : 1.0; }

Quaternion pathAttitude(const Quaternion& qRef, const Quaternion& q, const Quaternion& qRot) {
  return (inv(qRef) * q) * inv(qRot);
}

double dot4(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

void appendQuaternion(std::vector<double>& values, const Quaternion& q) {
  values.insert(values.end(), {q.x, q.y, q.z, q.w});
}

}  // namespace

F_Slew::F_Slew(const Time& tStart_, const Time& tEnd_, const Quaternion& qStart_, const Quaternion& qEnd_,
               const Quaternion& qdStart_, const Quaternion& qdEnd_, const Quaternion& qddStart_,
               const Quaternion& qddEnd_, const Frame* fAuxPtr_, const std::string& sSlewPath,
               const std::string& sSlewType, const std::string& sTimeLaw_, const Vector3& vAmbiguity_,
               const Time& tSeg1End_, const Time& tSeg2End_, SlewReturnType returnType_)
    : tStart(tStart_),
      tEnd(tEnd_),
      tSeg1End(tSeg1End_),
      tSeg2End(tSeg2End_),
      qStart(qStart_),
      qEnd(qEnd_),
      qdStart(qdStart_),
      qdEnd(qdEnd_),
      qddStart(qddStart_),
      qddEnd(qddEnd_),
      qPrevious(qStart_),
      fAuxPtr(fAuxPtr_),
      sTimeLaw(sTimeLaw_),
      qRef(0, 0, 0, 1),
      qRot(0, 0, 0, 1),
      slewAngleIndex(1),
      vAmbiguity(vAmbiguity_),
      returnType(returnType_) {
  withMathsCallerChain(kConstructorCaller, [&] {
    if (fAuxPtr != nullptr) {
      // Express both boundary states relative to the auxiliary frame.
      const auto relative = [&](const Time& t, Quaternion& q, Quaternion& qd, Quaternion& qdd) {
        const Rotdd r = Rotdd(q, qd, qdd) * inv(fAuxPtr->rotddFromParent(t));
        q = r.getQuaternion();
        qd = r.getQuad();
        qdd = r.getQuadd();
      };
      relative(tStart, qStart, qdStart, qddStart);
      relative(tEnd, qEnd, qdEnd, qddEnd);
    }

    selectSlewPath(sSlewPath, sSlewType);

    for (Quaternion* q : {&qStart, &qdStart, &qddStart, &qEnd, &qdEnd, &qddEnd}) *q = pathAttitude(qRef, *q, qRot);

    std::vector<double> phiS, thetaS, psiS, phiE, thetaE, psiE;
    eulerAngles.getEulerAngles({qStart, qdStart, qddStart}, phiS, thetaS, psiS);
    eulerAngles.getEulerAngles({qEnd, qdEnd, qddEnd}, phiE, thetaE, psiE);
    for (const std::vector<double>* angle : {&phiS, &thetaS, &psiS, &phiE, &thetaE, &psiE}) {
      if (angle->size() < 2) {
        throw ExceptionString(kConstructorCaller,
                              "Inconsistent dimension for vPhi, vTheta or vPsi from getEulerAngles method", "");
      }
    }
    applyDirection(sSlewType, phiS, phiE, psiS, psiE);
    createFit(phiS, thetaS, psiS, phiE, thetaE, psiE);
  });
}

F_Slew::~F_Slew() = default;

void F_Slew::selectSlewPath(const std::string& sSlewPath, const std::string& sSlewType) {
  for (const NormalPath& path : kNormalPaths) {
    if (sSlewPath == path.name) return setQrotNormalToVector(path.vNorm, path.vAvoid);
  }
  for (const NadirPath& path : kNadirPaths) {
    if (sSlewPath == path.name) {
      setQrefNadir(path.axis);
      return setQrotNadir(path.axisName);
    }
  }
  if (sSlewPath == kConstantRoll) return setQrefQrotConstantRoll();
  if (sSlewPath == kEigenaxis) return setQrefQrotEigenaxis(sSlewType);
  throw ExceptionInvalidValue<std::string>(
      "void F_Slew::selectSlewPath( const std::string &sSlewPath, const std::string &sSlewType )", "sSlewPath",
      pathNames(), sSlewPath, "");
}

void F_Slew::setQrotNormalToVector(const Vector3& vNorm, const Vector3& vAvoid) {
  withMathsCallerChain("void F_Slew::setQrotNormalToVector( const Vector3 &vNorm, const Vector3 &vAvoid )", [&] {
    const Vector3 a = -vAvoid;
    qRot = matQua(transpose(Matrix3(a, vNorm, cross(a, vNorm))));
  });
}

void F_Slew::setQrefNadir(const Vector3& v) {
  withMathsCallerChain("void F_Slew::setQrefNadir( const Vector3 &v )", [&] {
    const Vector3 a = v * quaMat(qStart);
    const Vector3 b = v * quaMat(qEnd);
    Vector3 x, y;
    if (norm(cross(a, b)) > 1e-6) {
      x = normalise(cross(a, b));
      y = normalise(cross(x, cross(Vector3(1, 0, 0), x)));
    } else {
      // Start and end axes parallel: any plane through them will do.
      y = a;
      x = cross(y, Vector3(0, 1, 0));
      x = norm(x) < 0.001 ? normalise(cross(y, Vector3(0, 0, 1))) : normalise(x);
    }
    qRef = matQua(Matrix3(x, y, cross(x, y)));
    qRot = matQua(Matrix3(Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)));
    slewAngleIndex = 3;
  });
}

void F_Slew::setQrotNadir(const std::string& axis) {
  withMathsCallerChain("void F_Slew::setQrotNadir( const std::string &axis )", [&] {
    Vector3 v(1, 0, 0);
    if (axis == "-X") v = Vector3(-1, 0, 0);
    if (axis == "+Y") v = Vector3(0, 1, 0);
    if (axis == "-Y") v = Vector3(0, -1, 0);
    if (axis == "+Z") v = Vector3(0, 0, 1);
    if (axis == "-Z") v = Vector3(0, 0, -1);
    Vector3 e(0, 1, 0);
    if (std::fabs(v * e) > 0.9) e = Vector3(0, 0, 1);
    const Vector3 a = normalise(cross(v, e));
    const Vector3 b = normalise(cross(a, v));
    qRot = qRot * matQua(transpose(Matrix3(v, b, a)));
  });
}

void F_Slew::setQrefQrotConstantRoll() {
  withMathsCallerChain("void F_Slew::setQrefQrotConstantRoll()", [&] {
    qRef = matQua(Matrix3(Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)));
    qRot = inv(qRef);
    slewAngleIndex = 3;
  });
}

void F_Slew::setQrefQrotEigenaxis(const std::string& sSlewType) {
  static const std::string sCaller = "void F_Slew::setQrefQrotEigenaxis( const std::string &sSlewType )";
  withMathsCallerChain(sCaller, [&] {
    const Quaternion dq = qStart * inv(qEnd);
    Vector3 u = dq.getVector3();
    const double h = std::atan2(norm(u), dq.at(3));
    if (std::fabs(2.0 * h - 180.0 * DEG) < PICO && (sSlewType == "positive" || sSlewType == "negative")) {
      // A half turn has two eigenaxes of opposite sense; the given direction decides.
      const double along = u * vAmbiguity;
      if (std::fabs(along) < PICO) {
        throw ExceptionString(sCaller,
                              "the direction given to raise the ambiguity in case of 180 degree slew is "
                              "perpendicular to the slew eigenaxis ",
                              "");
      }
      if (along < 0.0) u = -u;
    }
    if (norm(u) < PICO) return;
    u.normalise();
    Vector3 e(1, 0, 0);
    if (std::fabs(u * e) > 0.9) e = Vector3(0, 1, 0);
    const Vector3 y = normalise(cross(u, e));
    const Vector3 z = normalise(cross(u, y));
    qRef = matQua(Matrix3(u, y, z));
    qRot = inv(qRef) * qStart;
  });
}

void F_Slew::applyDirection(const std::string& sSlewType, std::vector<double>& phiStart,
                            std::vector<double>& phiEnd, std::vector<double>& psiStart,
                            std::vector<double>& psiEnd) const {
  const double aStart = slewAngleIndex == 1 ? phiStart[0] : psiStart[0];
  double& aEnd = slewAngleIndex == 1 ? phiEnd[0] : psiEnd[0];
  const double D = aEnd - aStart;
  if (sSlewType == kDirections[0]) {
    if (std::fabs(D) > PI) aEnd -= TWOPI * signOf(D);
    const double dPhi = phiEnd[0] - phiStart[0];
    if (std::fabs(dPhi) > PI) phiEnd[0] -= TWOPI * signOf(dPhi);
  } else if (sSlewType == kDirections[1]) {
    if (std::fabs(D) < PI) aEnd -= TWOPI * signOf(D);
  } else if (sSlewType == kDirections[2]) {
    if (D < 0.0) aEnd += TWOPI;
  } else if (sSlewType == kDirections[3]) {
    if (D > 0.0) aEnd -= TWOPI;
  } else {
    throw ExceptionInvalidValue<std::string>(kConstructorCaller, "sSlewType", kDirections, sSlewType, "");
  }
}

void F_Slew::createFit(const std::vector<double>& phiS, const std::vector<double>& thetaS,
                       const std::vector<double>& psiS, const std::vector<double>& phiE,
                       const std::vector<double>& thetaE, const std::vector<double>& psiE) {
  const double t0 = tStart.getTdb();
  const double t1 = tEnd.getTdb();
  const auto derivative = [](const std::vector<double>& phi, const std::vector<double>& theta,
                             const std::vector<double>& psi, std::size_t k, double scale) {
    return Vector{phi[k] * scale, theta[k] * scale, psi[k] * scale};
  };
  const Vector As = derivative(phiS, thetaS, psiS, 0, 1.0);
  const Vector Ae = derivative(phiE, thetaE, psiE, 0, 1.0);
  const Vector Rs = derivative(phiS, thetaS, psiS, 1, DAY);
  const Vector Re = derivative(phiE, thetaE, psiE, 1, DAY);
  if (sTimeLaw == kTimeLaws[0]) {
    fit = std::make_unique<OneSegmentFit>(t0, t1, Vectord(As, Rs), Vectord(Ae, Re));
  } else if (sTimeLaw == kTimeLaws[1]) {
    fit = std::make_unique<OneSegmentAccConstFit>(t0, t1, Vectord(As, Rs), Vectord(Ae, Re));
  } else if (sTimeLaw == kTimeLaws[2]) {
    fit = std::make_unique<OneSegmentRateConstFit>(t0, t1, As, Ae);
  } else if (sTimeLaw == kTimeLaws[3]) {
    fit = std::make_unique<ThreeSegmentFit>(t0, tSeg1End.getTdb(), tSeg2End.getTdb(), t1, Vectord(As, Rs),
                                            Vectord(Ae, Re));
  } else if (sTimeLaw == kTimeLaws[4]) {
    const Vector Cs = derivative(phiS, thetaS, psiS, 2, DAY * DAY);
    const Vector Ce = derivative(phiE, thetaE, psiE, 2, DAY * DAY);
    fit = std::make_unique<ThreeSegmentAccContFit>(t0, tSeg1End.getTdb(), tSeg2End.getTdb(), t1,
                                                   std::vector<Vector>{As, Rs, Cs}, std::vector<Vector>{Ae, Re, Ce});
  } else {
    throw ExceptionInvalidValue<std::string>(kConstructorCaller, "sTimeLaw", kTimeLaws, sTimeLaw, "");
  }
}

Vector F_Slew::operator()(const Time& t) const {
  static const std::string sCaller = "Vector F_Slew::operator()( const Time &t ) const";
  return withMathsCallerChain(sCaller, [&] {
    const double tau = t.getTdb();
    std::vector<double> phi, theta, psi;
    const auto requireThree = [&](const Vector& values) {
      if (values.size() != 3) throw ExceptionString(sCaller, "Inconsistent dimension of Euler Angles vector", "");
    };
    if (returnType == ATTITUDE_RATE_ACC) {
      const Vector3dd s = fit->getStatedd(tau);
      phi = {s._v.x, s._vd.x, s._vdd.x};
      theta = {s._v.y, s._vd.y, s._vdd.y};
      psi = {s._v.z, s._vd.z, s._vdd.z};
    } else if (returnType == ATTITUDE_RATE) {
      const Vectord s = fit->getStated(tau);
      requireThree(s.getV());
      phi = {s.getV()[0], s.getVd()[0]};
      theta = {s.getV()[1], s.getVd()[1]};
      psi = {s.getV()[2], s.getVd()[2]};
    } else if (returnType == ATTITUDE) {
      const Vector v = (*fit)(tau);
      requireThree(v);
      phi = {v[0]};
      theta = {v[1]};
      psi = {v[2]};
    } else {
      throw ExceptionString(sCaller, "Invalid option", "");
    }

    std::vector<Quaternion> vq;
    eulerAngles.getQuaternion(phi, theta, psi, vq);
    for (Quaternion& x : vq) x = (qRef * x) * qRot;
    if (fAuxPtr != nullptr) {
      const Quaternion qF = fAuxPtr->quaFromParent(t);
      const Quaternion qdF = fAuxPtr->quadFromParent(t);
      const std::vector<Quaternion> path = vq;
      if (vq.size() == 3) {
        const Quaternion qddF = fAuxPtr->quaddFromParent(t);
        vq[2] = qddF * path[0] + 2.0 * (qdF * path[1]) + qF * path[2];
      }
      if (vq.size() >= 2) vq[1] = qdF * path[0] + qF * path[1];
      vq[0] = qF * path[0];
    }
    // Keep the sign of successive attitudes continuous.
    if (dot4(vq[0], qPrevious) < 0.5) {
      for (Quaternion& x : vq) x *= -1.0;
    }
    qPrevious = vq[0];

    std::vector<double> values;
    for (const Quaternion& x : vq) appendQuaternion(values, x);
    return Vector(values);
  });
}

std::vector<Time> F_Slew::getBlockBorders() const {
  static const std::string sCaller = "std::vector<Time> F_Slew::getBlockBorders() const";
  return withMathsCallerChain(sCaller, [&] {
    if (!fit) throw ExceptionString(sCaller, "Fit function not initialised", "");
    std::vector<Time> borders;
    for (double border : fit->getBlockBorders()) borders.push_back(Time(border, tim::TDB));
    return borders;
  });
}
