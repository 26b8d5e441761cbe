#include "interface/outputs/OutputCSVSubscriber.h"

#include "interface/reporting/ReportHelper.h"

namespace sims {

namespace {

const char* const kHeader[] = {"Date",          "Torque W1",     "Torque W2",     "Torque W3",    "Torque W4",
                               "AngMom W1",     "AngMom W2",     "AngMom W3",     "AngMom W4",    "SatBodyRate 1",
                               "SatBodyRate 2", "SatBodyRate 3", "SatBodyAcc 1",  "SatBodyAcc 2", "SatBodyAcc 3"};

}  // namespace

OutputCSVSubscriber::OutputCSVSubscriber(const std::string& filePath, ReportHandler* handler)
    : output_(filePath, std::ios::out | std::ios::trunc), separator_(",") {
  // A missing file would otherwise only show as an absent output after the run.
  if (!output_.is_open() && handler) {
    ReportHelper::LOG_ERROR("Output CSV file could not be opened: " + filePath, "QENT", handler);
  }
}

void OutputCSVSubscriber::onSimulationStart(AbsTime, AbsTime) {
  output_ << kHeader[0];
  for (std::size_t i = 1; i < sizeof(kHeader) / sizeof(kHeader[0]); ++i) output_ << separator_ << kHeader[i];
  output_ << '\n' << std::flush;
}

void OutputCSVSubscriber::onSimulationTimestep(simulationTimestepData_s data) {
  if (!output_.is_open()) return;
  const TimelineDefinitions::AttitudeData_s& attitude = data.attitudeData;
  output_ << data.time.toString();
  for (double value : attitude.wmmWheelTorque) output_ << separator_ << value;
  for (double value : attitude.wmmWheelAccMom) output_ << separator_ << value;
  for (double value : attitude.bodyRate) output_ << separator_ << value;
  for (double value : attitude.bodyAcc) output_ << separator_ << value;
  output_ << '\n' << std::flush;
}

void OutputCSVSubscriber::onSimulationEnd(AbsTime) {
  if (output_.is_open()) output_.close();
}

void OutputCSVSubscriber::onEventStateChanged(simulationEventState_t) {}

}  // namespace sims
