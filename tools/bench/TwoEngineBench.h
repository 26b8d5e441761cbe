#pragma once

namespace qent_bench {

// One day at 1 s steps of both engines together: the demo spacecraft's
// pointing request, five instruments switching every few minutes into their
// stores on a mass memory, eclipses from the event file; in a child process
// of its own (ChildProcess.h).
struct TwoEngineFigure {
  bool ok = false;
  long steps = 0;
  double runSeconds = 0.0;   // the whole run
  double stepSeconds = 0.0;  // the steps alone
  double peakMb = 0.0;
};
TwoEngineFigure twoEngineRun();

}  // namespace qent_bench
