#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "interface/outputs/DataPackSchedule.h"
#include "interface/outputs/OverlayMgr.h"
#include "interface/planmanager/ISimulationSubscriber.h"
#include "interface/session/SessionConfiguration.h"

class ISimulationEngines;

namespace sims {

// Writes one data pack of type "CSV": a commented header naming the run, a
// row of field headers, a row of units, then a row of field values at every
// step that falls on the data pack's time step.
class DataPackSubscriber : public ISimulationSubscriber {
public:
  // Converts the pack and opens (creates or empties) its file. Throws
  // std::runtime_error for a field the overlays cannot serve and for a file
  // that cannot be opened.
  DataPackSubscriber(const ::dataPack_s& dataPack, ISimulationEngines* planManager, const std::string& sessionFile,
                     std::vector<std::filesystem::path> kernels, const std::string& appVersion);

  // Prepares the fields against the engines, then writes the header.
  void onSimulationStart(AbsTime startTime, AbsTime endTime) override;
  void onSimulationTimestep(simulationTimestepData_s data) override;
  void onSimulationEnd(AbsTime endTime) override;
  void onEventStateChanged(simulationEventState_t) override {}

  void initHeader(AbsTime startTime, AbsTime endTime);

private:
  // One row of cells joined by the separator, then a line feed and a flush.
  void writeRow(const std::vector<std::string>& cells);
  void writeLine(const std::string& line);

  std::unique_ptr<Overlays::OverlayMgr> overlays_;
  std::ofstream file_;
  std::string separator_ = ",";
  std::string sessionFile_;
  std::vector<std::filesystem::path> kernels_;
  std::string appVersion_;
  DataPackSchedule schedule_;
};

}  // namespace sims
