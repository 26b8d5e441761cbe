#pragma once

#include "attitude/model/TimelineDefinitions.h"

namespace sims {

class BlockDefinition;
class EnvironmentHandler;
class PointingBlock;

// How the attitude handler and the timeline handler drive an antenna model:
// configure it, tell it the environment, step it with the attitude, copy its
// state into the step record and ask whether a constraint is broken.
class IAntennaHandler {
public:
  virtual ~IAntennaHandler() {}

  virtual bool configureConstraintChecks() = 0;
  virtual void resetConstraintFlags() = 0;
  virtual bool notifyEnvironmentInitialised(EnvironmentHandler* environment) = 0;
  // t in s past J2000, q (x, y, z, w), rate in deg/s, acc in deg/s2; block and
  // definition are those of the current timeline block, or null.
  virtual bool update(double t, const double* q, const double* rate, const double* acc,
                      EnvironmentHandler* environment, bool timelineMode, const PointingBlock* block,
                      BlockDefinition* definition) = 0;
  virtual void updateAttitudeData(TimelineDefinitions::AttitudeData_s& record) = 0;
  virtual void cleanup() = 0;
  // withPath: also the antenna's own extra check (repositioning, field of view).
  virtual bool getInError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag,
                          bool withPath) = 0;
  virtual bool hasConstraintsDefined() const = 0;
};

}  // namespace sims
