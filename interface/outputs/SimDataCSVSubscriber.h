#pragma once

#include <string>

#include "outputfile/OutputFile.h"
#include "interface/planmanager/ISimulationSubscriber.h"

namespace sims {

// The simulation-data CSV file: one row per simulation step with the time,
// the solar flux, the solar-array angles and flags, the experiment engine's
// solar-array powers and the attitude quaternion. The file replaces an old
// one at the end of the run, when written complete; a subscriber destroyed
// before (a run that failed) leaves the old file.
class SimDataCSVSubscriber : public ISimulationSubscriber {
public:
  // Starts the file under a temporary name; a file that cannot be created or
  // written is reported once through `report` and receives nothing more.
  explicit SimDataCSVSubscriber(const std::string& filePath, qent::WriteReporter report = {});

  void onSimulationStart(AbsTime startTime, AbsTime endTime) override;
  void onSimulationTimestep(simulationTimestepData_s data) override;
  void onSimulationEnd(AbsTime endTime) override;
  void onEventStateChanged(simulationEventState_t) override {}

private:
  qent::OutputFile file_;
  std::string separator_ = ",";
};

}  // namespace sims
