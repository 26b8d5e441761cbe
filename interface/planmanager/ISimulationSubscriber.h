#pragma once

#include <cstdint>
#include <string>

#include "attitude/model/TimelineDefinitions.h"
#include "interface/engines/interfaces/PowerValues.h"
#include "interface/time/AbsTime.h"

namespace sims {

// Observer of a simulation run. The plan manager calls its subscribers in the
// order they were added: the start once, every step, the experiment engine's
// event-state changes when asked to pass them on, and the end. Every argument
// is a copy. A subscriber that must stop the run throws; nobody between it and
// the run catches.
class ISimulationSubscriber {
public:
  // One simulation step.
  struct simulationTimestepData_s {
    AbsTime time;
    // The experiment-engine facade's power values, valid during the call only;
    // null when the run has no experiment engine.
    const powerValues_t* powerValues = nullptr;
    // Default-constructed when the attitude engine did not step at this time.
    TimelineDefinitions::AttitudeData_s attitudeData;
    // Four one-byte flags, lowest byte first: solar arrays, reaction wheels,
    // high-gain antenna, medium-gain antenna configured; 0 without attitude engine.
    std::int32_t attitudeDataConfig = 0;
    bool isAgeAvailable = false;   // an attitude engine exists
    bool isEseAvailable = false;   // an environment engine exists
    bool isIseAvailable = false;   // an experiment engine exists
    bool isAttitudeValid = false;  // the attitude engine computed the attitude at this time
    double solarFluxAtSpc = 0.0;   // W/m2; 0 when it could not be obtained
  };

  // One experiment event state change, seen at a step.
  struct simulationEventState_t {
    AbsTime time;
    std::string eventName;
    std::int32_t eventCount = -1;  // -1 when the experiment engine reports none
    bool isActive = false;
  };

  virtual ~ISimulationSubscriber() {}

  virtual void onSimulationStart(AbsTime startTime, AbsTime endTime) = 0;
  virtual void onSimulationTimestep(simulationTimestepData_s data) = 0;
  // The time is the end of the period, not the time of the last step.
  virtual void onSimulationEnd(AbsTime endTime) = 0;
  virtual void onEventStateChanged(simulationEventState_t state) = 0;
};

// The bytes of the attitude-data configuration word.
enum AttitudeDataConfigByte_e { CONFIG_SA = 0, CONFIG_WMM = 1, CONFIG_HGA = 2, CONFIG_MGA = 3 };

inline bool isAttitudeUnitConfigured(std::int32_t config, AttitudeDataConfigByte_e unit) {
  return ((static_cast<std::uint32_t>(config) >> (8 * unit)) & 0xFFu) != 0;
}

}  // namespace sims
