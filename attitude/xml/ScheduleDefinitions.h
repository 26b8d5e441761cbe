#pragma once

#include <string>
#include <vector>

namespace sims {

// The records of an attitude schedule: attitude blocks that divide a period,
// each with the observation blocks that want the attitude during it.
namespace ScheduleDefinitions {

enum AttitudeType_e {
  ATTITUDE_DEFAULT = 0,
  ATTITUDE_SLEW = 1,
  ATTITUDE_INVALID = 2,
  ATTITUDE_ALL = 3,
  ATTITUDE_INTERNAL = 4,
  ATTITUDE_START = 5,
  ATTITUDE_END = 6,
  ATTITUDE_OBSERVATION = 7
};

enum ObservationType_e {
  OBSERVATION_UNDEFINED = 0,
  OBSERVATION_OBSERVATION = 1,
  OBSERVATION_MAINTENANCE = 2,
  OBSERVATION_DOWNLINK = 3,
  OBSERVATION_MONITORING = 4
};

enum AttitudeRequirement_e { REQUIREMENT_NONE = 0, REQUIREMENT_PRIME = 1, REQUIREMENT_RIDER = 2 };

struct ObservationBlock_s {
  int observationType = OBSERVATION_UNDEFINED;
  std::string mnemonic;
  std::string name;
  int attitudeRequirement = REQUIREMENT_NONE;
  std::vector<std::string> subsystemNames;
  int schedulingPriority = 0;   // greater than zero
  int schedulingIteration = 0;  // greater than zero
  double utcStart = 0.0;        // seconds past J2000
  double utcEnd = 0.0;
  double utcReference = 0.0;  // 0 when none
  bool valid = false;
  int lineNumber = 0;  // of the "observation" element
};

struct AttitudeBlock_s {
  double utcStart = 0.0;  // seconds past J2000
  double utcEnd = 0.0;
  bool valid = false;
  int attitudeType = ATTITUDE_DEFAULT;
  std::vector<ObservationBlock_s> observationBlocks;  // by priority once the schedule is read
  int lineNumber = 0;                                 // of the "attitude" element
};

}  // namespace ScheduleDefinitions

}  // namespace sims
