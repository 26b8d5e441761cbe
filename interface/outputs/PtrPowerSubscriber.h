#pragma once

#include <memory>

#include "interface/engines/interfaces/SolarArrayPowerModel.h"
#include "interface/planmanager/ISimulationSubscriber.h"
#include "interface/reporting/ReportHelper.h"

class AppConfiguration;

namespace sims {

// Integrates, per pointing block of the attitude record and over the run, the
// energy of the solar arrays from the simulated pointing (the experiment
// engine's power values) and from the attitude loaded from the CK kernels
// (its own solar-array model), and reports each block's energies in the log
// under the module "HIX" when the block changes and at the end.
class PtrPowerSubscriber : public ISimulationSubscriber, public ReportHelper {
public:
  PtrPowerSubscriber(AppConfiguration* configuration, const SolarArrayModelFactory& solarArrays,
                     ReportHandler* handler);

  void onSimulationStart(AbsTime startTime, AbsTime endTime) override;
  void onSimulationTimestep(simulationTimestepData_s data) override;
  // Reports the last block, then frees the model.
  void onSimulationEnd(AbsTime endTime) override;
  void onEventStateChanged(simulationEventState_t) override {}

  // Logs the energies of the current block, which ends at the given time.
  void reportBlockPower(AbsTime endTime);

private:
  double timeStep_;  // the simulation step, seconds
  double periodEnd_ = 0.0;  // seconds past J2000
  std::unique_ptr<ISolarArrayPowerModel> solarArrays_;
  int blockType_ = 0;
  const PointingBlock* block_ = nullptr;
  AbsTime blockStart_;
  // Watt-seconds.
  double blockPtrEnergy_ = 0.0;
  double totalPtrEnergy_ = 0.0;
  double blockCkEnergy_ = 0.0;
  double totalCkEnergy_ = 0.0;
};

}  // namespace sims
