#pragma once

#include <string>

#include "outputfile/OutputFile.h"
#include "interface/planmanager/ISimulationSubscriber.h"

class ReportHandler;

namespace sims {

// The wheel and body-rate CSV file: a header line at the start of the run,
// then one line per step with the reaction wheels' torques and accumulated
// momenta (as the wheel-momentum model gives them) and the body rate and
// angular acceleration, numbers as printf's "%g" writes them. Every line is
// flushed when written, into a temporary file that replaces an old one at
// the end of the run. A file that cannot be created or written is reported
// to the handler (when given) and the run goes on with nothing more written.
class OutputCSVSubscriber : public ISimulationSubscriber {
public:
  explicit OutputCSVSubscriber(const std::string& filePath, ReportHandler* handler = nullptr);

  void onSimulationStart(AbsTime startTime, AbsTime endTime) override;
  void onSimulationTimestep(simulationTimestepData_s data) override;
  // Puts the file in place: later notifications write nothing.
  void onSimulationEnd(AbsTime endTime) override;
  void onEventStateChanged(simulationEventState_t state) override;

  bool isOpen() const { return output_.good() && !output_.committed(); }

private:
  qent::OutputFile output_;
  std::string separator_;
};

}  // namespace sims
