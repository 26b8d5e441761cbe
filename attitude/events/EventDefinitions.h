#pragma once

#include "attitude/model/ParameterProfile.h"

#include <vector>

namespace sims {

// What the event windows computation hands back, one record per requested
// event: the windows in time order and, for a parametric event that asks for
// it, the sampled value.
namespace EventDefinitions {

struct EventWindow_s {
  double startTime = 0.0;  // first grid time in (seconds past J2000)
  double endTime = 0.0;    // first grid time out again, or the end of the range
  bool valuesDefined = false;
  double valueMin = 0.0;  // output unit of the event
  double valueMax = 0.0;
};

struct EventData_s {
  std::vector<EventWindow_s> windows;
  ParameterProfile parameterProfile;
};

}  // namespace EventDefinitions

}  // namespace sims
