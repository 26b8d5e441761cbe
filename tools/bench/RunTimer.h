#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "tools/bench/BenchInputs.h"

namespace qent_bench {

// One library run measured in a child process of its own.
struct RunFigure {
  bool ok = false;
  long steps = 0;
  double runSeconds = 0.0;   // the whole run: loading, initialisation, steps
  double stepSeconds = 0.0;  // the steps alone
  double peakMb = 0.0;
};

// In a child process (ChildProcess.h): `prepare` writes the inputs into a
// fresh folder named after `name`, then the library's one-shot run of their
// session is timed.
RunFigure measureRun(const char* name, const std::function<BenchInputs(const std::filesystem::path&)>& prepare);

// Times the phases of one library run from its messages, which the library
// hands to its callback as they are reported: from "Checking Attitude
// Timeline" to the first message of the simulation ("STARTING SIMULATION",
// or the notice that it is skipped) is the timeline's initialisation, from
// there to "SIMULATION FINISHED" the steps. One run at a time per process.
class RunTimer {
public:
  // Installs the library callback; the times count from here.
  RunTimer();
  ~RunTimer();
  RunTimer(const RunTimer&) = delete;
  RunTimer& operator=(const RunTimer&) = delete;

  // Seconds of each phase; 0 when the run did not reach it.
  double initialisation() const;
  double steps() const;
};

}  // namespace qent_bench
