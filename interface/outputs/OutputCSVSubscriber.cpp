#include "interface/outputs/OutputCSVSubscriber.h"

#include <ostream>

#include "interface/reporting/ReportHelper.h"

namespace sims {

namespace {

const char* const kHeader[] = {"Date",          "Torque W1",     "Torque W2",     "Torque W3",    "Torque W4",
                               "AngMom W1",     "AngMom W2",     "AngMom W3",     "AngMom W4",    "SatBodyRate 1",
                               "SatBodyRate 2", "SatBodyRate 3", "SatBodyAcc 1",  "SatBodyAcc 2", "SatBodyAcc 3"};

}  // namespace

OutputCSVSubscriber::OutputCSVSubscriber(const std::string& filePath, ReportHandler* handler)
    : output_(filePath,
              [handler](const std::string& text) {
                if (handler) ReportHelper::LOG_ERROR(text, "QENT", handler);
              }),
      separator_(",") {}

void OutputCSVSubscriber::onSimulationStart(AbsTime, AbsTime) {
  if (!isOpen()) return;
  std::ostream& out = output_.stream();
  out << kHeader[0];
  for (std::size_t i = 1; i < sizeof(kHeader) / sizeof(kHeader[0]); ++i) out << separator_ << kHeader[i];
  out << '\n';
  output_.flush();
}

void OutputCSVSubscriber::onSimulationTimestep(simulationTimestepData_s data) {
  if (!isOpen()) return;
  const TimelineDefinitions::AttitudeData_s& attitude = data.attitudeData;
  std::ostream& out = output_.stream();
  out << data.time.toString();
  for (double value : attitude.wmmWheelTorque) out << separator_ << value;
  for (double value : attitude.wmmWheelAccMom) out << separator_ << value;
  for (double value : attitude.bodyRate) out << separator_ << value;
  for (double value : attitude.bodyAcc) out << separator_ << value;
  out << '\n';
  output_.flush();
}

void OutputCSVSubscriber::onSimulationEnd(AbsTime) { output_.commit(); }

void OutputCSVSubscriber::onEventStateChanged(simulationEventState_t) {}

}  // namespace sims
