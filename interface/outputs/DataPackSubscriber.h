#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "outputfile/OutputFile.h"
#include "interface/outputs/DataPackSchedule.h"
#include "interface/outputs/OverlayMgr.h"
#include "interface/planmanager/ISimulationSubscriber.h"
#include "interface/session/SessionConfiguration.h"

class ISimulationEngines;

namespace sims {

// Writes one data pack of type "CSV": a commented header naming the run, a
// row of field headers, a row of units, then a row of field values at every
// step that falls on the data pack's time step. The file replaces an old one
// at the end of the run, when written complete; a subscriber destroyed before
// (a run that failed) leaves the old file.
class DataPackSubscriber : public ISimulationSubscriber {
public:
  // Converts the pack and starts its file under a temporary name. Throws
  // std::runtime_error for a field the overlays cannot serve; a file that
  // cannot be created or written is reported once through `report`.
  DataPackSubscriber(const ::dataPack_s& dataPack, ISimulationEngines* planManager, const std::string& sessionFile,
                     std::vector<std::filesystem::path> kernels, const std::string& appVersion,
                     qent::WriteReporter report = {});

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
  std::unique_ptr<qent::OutputFile> file_;
  std::string separator_ = ",";
  std::string sessionFile_;
  std::vector<std::filesystem::path> kernels_;
  std::string appVersion_;
  DataPackSchedule schedule_;
};

}  // namespace sims
