#pragma once

#include <string>
#include <vector>

namespace yrkng {

// One time / value pair of a resource profile of an observation definition.
struct ProfilePair {
  double time = 0.0;           // seconds from the observation start (or end, with relativeToEnd)
  std::string value;           // as written: a number, or the name of a parameter of the observation
  bool relativeToEnd = false;  // introduced by END: the observation's duration is added to the time
  bool isNumber = true;        // the value text reads as a real number
  double factor = 1.0;         // from the unit written after the value into the profile's unit
};

// A power, data-rate or data-volume profile of an observation definition,
// either the observation's own or that of one data flow.
struct ProfileDefinition {
  bool average = false;  // "AVERAGE": data volumes are average values
  bool toFlow = false;   // "TO_FLOW" with flowName
  std::string flowName;
  std::vector<ProfilePair> pairs;
};

}  // namespace yrkng
