#pragma once

#include <string>

namespace sims {

// The position-error records of the attitude timeline, which the environment
// handler applies to positions. The timeline's other records include this.
namespace TimelineDefinitions {

// One offset of the spacecraft position at an epoch (s past J2000), metres.
struct PositionError_s {
  double epoch = 0.0;
  double alongTrack = 0.0;
  double crossTrack = 0.0;
  double radial = 0.0;
};

// One case: the factors that multiply the three interpolated offsets.
struct PositionErrorCase_s {
  std::string name;
  double alongTrackFactor = 0.0;
  double crossTrackFactor = 0.0;
  double radialFactor = 0.0;
};

}  // namespace TimelineDefinitions

}  // namespace sims
