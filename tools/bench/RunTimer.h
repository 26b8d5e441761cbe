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
  double stepToolkitSeconds = 0.0;  // of which inside the toolkit calls of ToolkitClock.h
  double peakMb = 0.0;
};

// In a child process (ChildProcess.h): `prepare` writes the inputs into a
// fresh folder named after `name`, then the library's one-shot run of their
// session is timed.
RunFigure measureRun(const char* name, const std::function<BenchInputs(const std::filesystem::path&)>& prepare);

// One phase of a run: its duration, and the part of it spent inside the
// toolkit calls of ToolkitClock.h.
struct PhaseTime {
  double seconds = 0.0;
  double toolkitSeconds = 0.0;
};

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

  // Each phase; zero when the run did not reach it.
  PhaseTime initialisation() const;
  PhaseTime steps() const;
};

}  // namespace qent_bench
