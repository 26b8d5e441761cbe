#pragma once

#include <string>

#include "attitude/config/csvfile.h"
#include "interface/planmanager/ISimulationSubscriber.h"

class IExperimentEngineQueries;
class ISimulationEngines;

namespace sims {

// Lists, once the simulation has ended, every file the experiment engine
// created in its data stores during the run: experiment, store, name, status,
// sizes and the dates of its life cycle.
class SSMMFilesCSVSubscriber : public ISimulationSubscriber {
public:
  // Starts the file with its header; a file that cannot be created or
  // written is reported through `report`.
  SSMMFilesCSVSubscriber(const std::string& filePath, ISimulationEngines* planManager, const std::string& versionText,
                         const std::string& separator, qent::WriteReporter report = {});

  void onSimulationStart(AbsTime, AbsTime) override {}
  void onSimulationTimestep(simulationTimestepData_s) override {}
  // Writes one row per data-store file and puts the file in place; a
  // writer destroyed before leaves the old file.
  void onSimulationEnd(AbsTime endTime) override;
  void onEventStateChanged(simulationEventState_t) override {}

private:
  void writeRows(const IExperimentEngineQueries& engine);

  ISimulationEngines* planManager_;
  csvfile file_;
};

}  // namespace sims
