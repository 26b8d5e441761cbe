#pragma once

#include <functional>
#include <memory>
#include <string>

#include "interface/engines/interfaces/SolarArrayPowerModel.h"
#include "interface/outputs/PowerCsvWriter.h"
#include "interface/planmanager/ISimulationSubscriber.h"
#include "interface/reporting/ReportHelper.h"

class AppConfiguration;

namespace sims {

// Writes the power CSV file: at the session's power time step, the
// solar-array available power of the simulated pointing (the experiment
// engine's power values) beside the power of the attitude loaded from the CK
// kernels (its own solar-array model). Reports under the module "HIX".
class PowerCSVSubscriber : public ISimulationSubscriber, public ReportHelper {
public:
  // Takes "powerFilePath", "powerTimeStep" and "powerOptimized" from the
  // session; the model keeps the arrays at their fixed rotation unless the
  // power is optimised. A file that cannot be created or written is an
  // ERROR naming it and the system's reason; the run goes on. `fileWritten`
  // is called once the file is complete and in place.
  PowerCSVSubscriber(AppConfiguration* configuration, const SolarArrayModelFactory& solarArrays,
                     const std::string& versionText, ReportHandler* handler,
                     std::function<void()> fileWritten = nullptr);

  void onSimulationStart(AbsTime startTime, AbsTime endTime) override;
  void onSimulationTimestep(simulationTimestepData_s data) override;
  // Puts the file in place (a subscriber destroyed before leaves the old
  // file), says it is written when it is, and frees the model.
  void onSimulationEnd(AbsTime endTime) override;
  void onEventStateChanged(simulationEventState_t) override {}

private:
  std::unique_ptr<PowerCsvWriter> writer_;
  std::unique_ptr<ISolarArrayPowerModel> solarArrays_;
  std::function<void()> fileWritten_;
};

}  // namespace sims
