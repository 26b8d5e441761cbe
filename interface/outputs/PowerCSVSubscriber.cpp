#include "interface/outputs/PowerCSVSubscriber.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "interface/outputs/OutputText.h"
#include "interface/session/AppConfiguration.h"

namespace sims {

PowerCSVSubscriber::PowerCSVSubscriber(AppConfiguration* configuration, const SolarArrayModelFactory& solarArrays,
                                       const std::string& versionText, ReportHandler* handler,
                                       std::function<void()> fileWritten)
    : ReportHelper("HIX", handler), fileWritten_(std::move(fileWritten)) {
  const std::string generationDate = OutputText::generationDate();
  const sessionConfiguration_s session = configuration->getSessionConfig();
  const outputFiles_s& output = session.outputFiles;
  // Whole seconds, truncated; a step beyond an int's range cannot be cast.
  const int resolution = static_cast<int>(std::min(output.powerTimeStep, double(std::numeric_limits<int>::max())));
  writer_ = std::make_unique<PowerCsvWriter>(output.powerFilePath.string(), generationDate, versionText, resolution,
                                             12, ",", [this](const std::string& text) { logError(text); });
  solarArrays_ = requireSolarArrayModel(solarArrays, !output.powerOptimized);
}

void PowerCSVSubscriber::onSimulationStart(AbsTime startTime, AbsTime) {
  if (writer_) writer_->setStartTime(startTime.getSeconds());
}

void PowerCSVSubscriber::onSimulationTimestep(simulationTimestepData_s data) {
  if (!writer_ || !solarArrays_) return;
  const double ptrPower = data.powerValues ? data.powerValues->solarPanelsAvailablePower : -1.0;
  const double ckPower = solarArrays_->getGeneratedPower(data.time);
  writer_->writeCurrentState(data.time.getSeconds(), ptrPower, ckPower);
}

void PowerCSVSubscriber::onSimulationEnd(AbsTime) {
  const bool written = writer_ != nullptr && writer_->close();
  writer_.reset();
  solarArrays_.reset();
  if (written && fileWritten_) fileWritten_();
}

}  // namespace sims
