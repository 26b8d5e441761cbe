#pragma once

#include "tools/bench/RunTimer.h"

namespace qent_bench {

// One attitude-only run of the demo spacecraft (BenchInputs.h) through the
// library's one-shot run, in a child process of its own.
RunFigure attitudeOnlyRun(int days, double step, bool buffered);

// The yardstick: the toolkit asked directly, at every step of the same
// period, for the two positions an attitude step needs (Mars and the Sun seen
// from the spacecraft, spkpos_c twice), in a child process of its own.
struct YardstickFigure {
  bool ok = false;
  long steps = 0;
  double seconds = 0.0;
};
YardstickFigure yardstick(int days, double step);

// The initialisation (check, resolution, slews with their constraint checks,
// profiles) of a pointing request of `quarters` six-hour periods (6 blocks
// each, less the last slew), read but not stepped, in a child process.
struct InitialisationFigure {
  bool ok = false;
  int blocks = 0;
  double seconds = 0.0;
  double toolkitSeconds = 0.0;  // of which inside the toolkit calls of ToolkitClock.h
};
InitialisationFigure timelineInitialisation(int quarters);

}  // namespace qent_bench
