#pragma once

#include <fstream>
#include <string>

#include "interface/planmanager/ISimulationSubscriber.h"

namespace sims {

// The simulation-data CSV file: one row per simulation step with the time,
// the solar flux, the solar-array angles and flags, the experiment engine's
// solar-array powers and the attitude quaternion.
class SimDataCSVSubscriber : public ISimulationSubscriber {
public:
  // Opens (creates or empties) the file; throws std::runtime_error naming the
  // file when it cannot be opened, so the missing output is reported.
  explicit SimDataCSVSubscriber(const std::string& filePath);

  void onSimulationStart(AbsTime startTime, AbsTime endTime) override;
  void onSimulationTimestep(simulationTimestepData_s data) override;
  void onSimulationEnd(AbsTime endTime) override;
  void onEventStateChanged(simulationEventState_t) override {}

private:
  std::ofstream file_;
  std::string separator_ = ",";
};

}  // namespace sims
