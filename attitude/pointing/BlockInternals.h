#pragma once

// Records the block definition's computations share; included by its
// sources only.

#include "attitude/pointing/BlockDefinition.h"

namespace sims {

// The yaw accelerates from its start rate, coasts, then decelerates to its end
// rate, turning by the yaw change within the flip's duration.
struct BlockDefinition::FlipProfile_s {
  int flipIndex = -1;
  double startTime = 0.0;
  double endTime = 0.0;
  double duration = 0.0;
  double centreTime = 0.0;
  double firstAcceleration = 0.0;
  double lastAcceleration = 0.0;
  double startYaw = 0.0;
  double endYaw = 0.0;
  double rotationAxis[3] = {0.0, 0.0, 0.0};
  double yawChange = 0.0;
  double startYawRate = 0.0;
  double endYawRate = 0.0;
  double coastYawRate = 0.0;
  double accelerationDuration = 0.0;
  double decelerationDuration = 0.0;
};

// The target direction of a pointing mode and the pair of reference axes,
// spacecraft and inertial, that fixes the rotation about the boresight.
struct BlockDefinition::Pointing {
  double target[3] = {0.0, 0.0, 0.0};
  double scAxis[3] = {0.0, 0.0, 0.0};
  double inertialAxis[3] = {0.0, 0.0, 0.0};
};

}  // namespace sims
