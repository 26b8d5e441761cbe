#include "interface/outputs/DataPackSubscriber.h"

#include <ostream>

#include <fmt/core.h>

#include "attitude/config/csvfile.h"
#include "interface/outputs/DataPackHelper.h"
#include "interface/outputs/OutputText.h"

namespace sims {

DataPackSubscriber::DataPackSubscriber(const ::dataPack_s& dataPack, ISimulationEngines* planManager,
                                       const std::string& sessionFile, std::vector<std::filesystem::path> kernels,
                                       const std::string& appVersion, qent::WriteReporter report)
    : overlays_(std::make_unique<Overlays::OverlayMgr>(DataPackHelper::convertDataPack(dataPack), planManager)),
      sessionFile_(sessionFile),
      kernels_(std::move(kernels)),
      appVersion_(appVersion),
      schedule_(overlays_->getTimeStep()) {
  file_ = std::make_unique<qent::OutputFile>(overlays_->getFilePath(), std::move(report));
}

void DataPackSubscriber::onSimulationStart(AbsTime startTime, AbsTime endTime) {
  schedule_.reset();
  overlays_->notifyEnvironmentReady();
  initHeader(startTime, endTime);
}

void DataPackSubscriber::initHeader(AbsTime startTime, AbsTime endTime) {
  const auto labelled = [](const char* label, const std::string& value) {
    return fmt::format("# {:<20}{}", label, value);
  };
  writeLine("#");
  writeLine("# QENT DataPack");
  writeLine("#");
  writeLine(labelled("Filename:", overlays_->getFileName()));
  writeLine(labelled("Generation date:", OutputText::generationDate()));
  writeLine("#");
  writeLine(labelled("Start time:", startTime.toString()));
  writeLine(labelled("End time:", endTime.toString()));
  writeLine(labelled("Resolution (sec):", fmt::format("{:f}", overlays_->getTimeStep())));
  writeLine("#");
  writeLine(labelled("QENT session file:", sessionFile_));
  for (std::size_t index = 0; index < kernels_.size(); ++index) {
    writeLine(labelled(index == 0 ? "SPICE Kernels used:" : "", kernels_[index].filename().string()));
  }
  writeLine("#");
  writeLine(labelled("QENT version:", appVersion_));
  writeLine("#");

  std::vector<std::string> headers;
  std::vector<std::string> units;
  for (const auto& field : overlays_->fields()) {
    headers.push_back(csvfile::cell(overlays_->getFieldHeader(field), separator_));
    units.push_back(csvfile::cell(overlays_->getFieldUnit(field), separator_));
  }
  writeRow(headers);
  writeRow(units);
}

void DataPackSubscriber::onSimulationTimestep(simulationTimestepData_s data) {
  if (!file_->good() || !schedule_.take(data.time.getSeconds())) return;
  const Overlays::OverlayMgr::dataPackTimestepData_s step = DataPackHelper::convertSimData(data);
  std::vector<std::string> cells;
  for (const auto& field : overlays_->fields()) {
    const std::string value = overlays_->getFieldValue(field, step);
    // The data-store files come as one finished CSV cell already.
    cells.push_back(field.overlayId == Overlays::YRK_DS_FILES ? value : csvfile::cell(value, separator_));
  }
  writeRow(cells);
}

void DataPackSubscriber::onSimulationEnd(AbsTime) {
  file_->commit();
  schedule_.reset();
}

void DataPackSubscriber::writeRow(const std::vector<std::string>& cells) {
  std::string row;
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (index > 0) row += separator_;
    row += cells[index];
  }
  writeLine(row);
}

void DataPackSubscriber::writeLine(const std::string& line) {
  file_->stream() << line << '\n';
  file_->flush();
}

}  // namespace sims
