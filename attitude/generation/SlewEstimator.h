#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/model/AttitudeProfile.h"
#include "attitude/pointing/BlockReference.h"

#include <cstdint>

namespace sims {

class BlockHandler;
class EnvironmentHandler;
class PointingBlock;

// The slew between two pointing blocks: from the end of the block before to
// the start of the block after. Both ends are sampled with first and second
// differences, the Sun direction is taken at a set fraction of the slew, and
// one of two algorithms fits the motion: the slew fitter for the Sun-line and
// eigen-axis paths (codes 0 to 3), the maths library's slew model for the
// others. Keeps no state between calls; the fit and path parameters are read
// at every slew.
class SlewEstimator : public MessageHandlerIF, public ConfigHandlerIF {
public:
  // Step of the finite differences, s.
  static constexpr double DELTA_TIME = 0.001;
  // The slew end a boundary value is taken at: the first difference steps
  // into the block before at the start and into the block after at the end.
  enum DerivativeType_e : int32_t { DT_SLEW_START = 0, DT_SLEW_END = 1 };

  struct SlewConfiguration_s {
    int32_t slewFit = 0;        // ConfigDefinitions::SlewFit_e
    int32_t slewDirection = 0;  // ConfigDefinitions::SlewDir_e
    int32_t slewPath = 0;       // ConfigDefinitions::SlewPath_e
  };

  explicit SlewEstimator(const ModuleRegistryIF* registry);

  bool loadSettings();
  // Only slew types 0 and 1 are fitted; other types leave the profile undefined.
  bool estimateSlew(const PointingBlock& before, const PointingBlock& after, BlockReference::SlewType_e type,
                    AttitudeProfile& profile);
  // q: the conjugate of the block's attitude at t; qd, qdd: the conjugates
  // of its first (per 43200 s) and second differences.
  bool computeReferenceAttitude(double t, const PointingBlock& block, DerivativeType_e type, double* q, double* qd,
                                double* qdd);
  // The unit direction from the spacecraft to the Sun at t.
  bool computeReferenceSunDir(double t, double* sunDir);
  bool computeSlewFD(double duration, const double* q0, const double* qd0, const double* qdd0, const double* q1,
                     const double* qd1, const double* qdd1, const double* sunDir,
                     const SlewConfiguration_s& configuration, AttitudeProfile::AttitudePolyCoef_s& coef);

private:
  EnvironmentHandler* environmentHandler;
  BlockHandler* blockHandler;
  double sunRefPercentage;
  double slewDurationMin;
  double slewDurationMax;
};

}  // namespace sims
