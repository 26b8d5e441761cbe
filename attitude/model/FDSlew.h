#pragma once

#include "attitude/config/ConfigDefinitions.h"
#include "fdmath/F_Slew.h"

#include <memory>
#include <string>

namespace fdyn {

namespace ConfigDefinitions = sims::ConfigDefinitions;

// Adapts the attitude module's slew inputs (plain quaternion arrays, times as
// plain doubles, configuration codes) to the maths library's slew model and
// evaluates it. Only the ratios of the times matter: the model is built on
// the interval given and each evaluation moves its fit onto the interval of
// the call, so callers may use any time unit shared by one call. Failures are
// the model's exceptions (derived from std::exception), passed on.
//
// compute re-times the model, so one adapter is evaluated from one thread at
// a time. The adapter is shared, never copied.
class FDSlew {
public:
  // Quaternions are four doubles (x, y, z, scalar last).
  FDSlew(double t0, double t1, const double* q0, const double* q1, const double* qd0, const double* qd1,
         const double* qdd0, const double* qdd1, ConfigDefinitions::SlewPath_e path,
         ConfigDefinitions::SlewDir_e direction, ConfigDefinitions::SlewFit_e fit, double tb1, double tb2,
         F_Slew::SlewReturnType returnType);
  FDSlew(const FDSlew&) = delete;
  FDSlew& operator=(const FDSlew&) = delete;
  ~FDSlew();

  // The slew at t: quaternion and its first and second derivatives (four
  // doubles each, per the caller's time unit); what the return type leaves
  // out is zero.
  void compute(double t, double t0, double t1, double tb1, double tb2, double* q, double* qd, double* qdd) const;

  // The slew model's path name; throws std::runtime_error "Invalid slew
  // paths" for the paths the slew fitter computes (codes 0 to 2).
  static std::string slewPathToStr(ConfigDefinitions::SlewPath_e path);
  static std::string slewDirToStr(ConfigDefinitions::SlewDir_e& direction);
  // "3 segments", or "1 segment" for every other code.
  static std::string slewFitToStr(ConfigDefinitions::SlewFit_e fit);

private:
  std::unique_ptr<F_Slew> slewModel;
  F_Slew::SlewReturnType returnType;
};

}  // namespace fdyn
