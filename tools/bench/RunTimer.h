#pragma once

#include <string>

namespace qent_bench {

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
