#pragma once

#include <string>

#include "attitude/config/csvfile.h"
#include "interface/planmanager/ISimulationSubscriber.h"

class ISimulationEngines;

namespace sims {

// Lists, once the simulation has ended, every file the experiment engine
// created in its data stores during the run: experiment, store, name, status,
// sizes and the dates of its life cycle.
class SSMMFilesCSVSubscriber : public ISimulationSubscriber {
public:
  // Creates the file and writes the header; throws std::ios_base::failure
  // naming the file when it cannot be created.
  SSMMFilesCSVSubscriber(const std::string& filePath, ISimulationEngines* planManager, const std::string& versionText,
                         const std::string& separator);

  void onSimulationStart(AbsTime, AbsTime) override {}
  void onSimulationTimestep(simulationTimestepData_s) override {}
  // Writes one row per data-store file.
  void onSimulationEnd(AbsTime endTime) override;
  void onEventStateChanged(simulationEventState_t) override {}

private:
  ISimulationEngines* planManager_;
  csvfile file_;
};

}  // namespace sims
