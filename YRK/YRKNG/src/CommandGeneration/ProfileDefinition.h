#pragma once

#include <string>
#include <vector>

namespace yrkng {

// One step of a resource profile of an observation definition.
struct ProfilePair {
  double time = 0.0;       // seconds from the observation start (or end, with fromEnd)
  std::string valueText;   // a number, or the name of a parameter of the observation
  bool fromEnd = false;    // the observation's duration is added to the time
  bool literal = true;     // the value text is a number
  double factor = 1.0;     // the value is multiplied by it
};

// A power, data-rate or data-volume profile of an observation definition,
// either the observation's own or that of one data flow.
struct ProfileDefinition {
  bool useAverages = false;  // data volumes are average values
  bool flow = false;
  std::string flowName;
  std::vector<ProfilePair> pairs;
};

}  // namespace yrkng
