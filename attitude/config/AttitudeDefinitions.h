#pragma once

#include <cstdint>

// Attitude-profile codes that the configuration keywords name. The namespace is
// open for the attitude-generation units to add their own definitions.
namespace sims {
namespace AttitudeDefinitions {

enum ProfileOption_e : int32_t { PO_NONE = 0, PO_SLEW = 1, PO_ALL = 2 };

enum RelPosition_e : int32_t { RP_ALONE = 0, RP_AFTER = 1, RP_BEFORE = 2, RP_BETWEEN = 3 };

enum RelFitting_e : int32_t {
  RF_FIXED = 0,
  RF_SLIDE_EARLY = 1,
  RF_SLIDE_LATE = 2,
  RF_STRETCH_EARLY = 3,
  RF_STRETCH_LATE = 4,
  RF_STRETCH_BOTH = 5
};

}  // namespace AttitudeDefinitions
}  // namespace sims
