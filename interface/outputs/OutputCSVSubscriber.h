#pragma once

#include <fstream>
#include <string>

#include "interface/planmanager/ISimulationSubscriber.h"

class ReportHandler;

namespace sims {

// The wheel and body-rate CSV file: a header line at the start of the run,
// then one line per step with the reaction wheels' torques and accumulated
// momenta (as the wheel-momentum model gives them) and the body rate and
// angular acceleration, numbers as printf's "%g" writes them. Every line is
// flushed when written. A file that cannot be opened is reported to the
// handler (when given) and the run goes on with nothing written.
class OutputCSVSubscriber : public ISimulationSubscriber {
public:
  explicit OutputCSVSubscriber(const std::string& filePath, ReportHandler* handler = nullptr);

  void onSimulationStart(AbsTime startTime, AbsTime endTime) override;
  void onSimulationTimestep(simulationTimestepData_s data) override;
  // Closes the file: later notifications write nothing.
  void onSimulationEnd(AbsTime endTime) override;
  void onEventStateChanged(simulationEventState_t state) override;

  bool isOpen() const { return output_.is_open(); }

private:
  std::ofstream output_;
  std::string separator_;
};

}  // namespace sims
