#include "attitude/model/FDSlew.h"

#include "fdmath/Quaternion.h"
#include "fdmath/Time.h"
#include "fdmath/Vector.h"
#include "fdmath/Vector3.h"

#include <stdexcept>

namespace fdyn {

namespace {

constexpr double kDaySeconds = 86400.0;

// The model's time of a time given "in seconds past J2000": days since
// 2000-01-01T00:00. Computed directly rather than through Julian dates: the
// callers pass small numbers in units of 43200 s or of days, and a detour
// through a Julian date near 2.45e6 would round them to ~5e-10, a sizeable
// part of a slew's whole span.
Time modelTime(double t) { return Time(t / kDaySeconds + 0.5); }

Quaternion quaternionOf(const double* q) { return Quaternion(q[0], q[1], q[2], q[3]); }

void copyOrZero(const Vector& values, std::size_t first, bool wanted, double* out) {
  for (std::size_t i = 0; i < 4; ++i) out[i] = wanted ? values[first + i] : 0.0;
}

}  // namespace

FDSlew::FDSlew(double t0, double t1, const double* q0, const double* q1, const double* qd0, const double* qd1,
               const double* qdd0, const double* qdd1, ConfigDefinitions::SlewPath_e path,
               ConfigDefinitions::SlewDir_e direction, ConfigDefinitions::SlewFit_e fit, double tb1, double tb2,
               F_Slew::SlewReturnType returnType_)
    : returnType(returnType_) {
  const std::string pathName = slewPathToStr(path);
  const std::string directionName = ConfigDefinitions::slewDirToStr(direction);
  const std::string fitName = slewFitToStr(fit);
  slewModel = std::make_unique<F_Slew>(modelTime(t0), modelTime(t1), quaternionOf(q0), quaternionOf(q1),
                                       quaternionOf(qd0), quaternionOf(qd1), quaternionOf(qdd0), quaternionOf(qdd1),
                                       nullptr, pathName, directionName, fitName, Vector3(), modelTime(tb1),
                                       modelTime(tb2), returnType);
}

FDSlew::~FDSlew() = default;

void FDSlew::compute(double t, double t0, double t1, double tb1, double tb2, double* q, double* qd,
                     double* qdd) const {
  BoundaryFit* fit = slewModel->getFit();
  fit->ti = modelTime(t0).getTdb();
  fit->tf = modelTime(t1).getTdb();
  fit->setT1(modelTime(tb1).getTdb());
  fit->setT2(modelTime(tb2).getTdb());
  const Vector values = (*slewModel)(modelTime(t));
  if (returnType < F_Slew::ATTITUDE || returnType > F_Slew::ATTITUDE_RATE_ACC) return;
  const std::size_t needed = 4 * (static_cast<std::size_t>(returnType) + 1);
  if (values.size() < needed) {
    throw std::runtime_error("Slew model returned " + std::to_string(values.size()) + " values, expected " +
                             std::to_string(needed));
  }
  copyOrZero(values, 0, true, q);
  copyOrZero(values, 4, returnType >= F_Slew::ATTITUDE_RATE, qd);
  copyOrZero(values, 8, returnType >= F_Slew::ATTITUDE_RATE_ACC, qdd);
}

std::string FDSlew::slewPathToStr(ConfigDefinitions::SlewPath_e path) {
  switch (path) {
    case ConfigDefinitions::SP_SUN_LINE_MX:
    case ConfigDefinitions::SP_SUN_LINE_PX:
    case ConfigDefinitions::SP_EIGEN_AXIS:
      throw std::runtime_error("Invalid slew paths");
    case ConfigDefinitions::SP_EIGEN_AXIS2:
      return "eigenaxis";
    default:
      return ConfigDefinitions::slewPathToStr(path);
  }
}

std::string FDSlew::slewDirToStr(ConfigDefinitions::SlewDir_e& direction) {
  return ConfigDefinitions::slewDirToStr(direction);
}

std::string FDSlew::slewFitToStr(ConfigDefinitions::SlewFit_e fit) {
  return fit == ConfigDefinitions::SF_3SEGMENT ? "3 segments" : "1 segment";
}

}  // namespace fdyn
