#pragma once

#include "tools/bench/RunTimer.h"

namespace qent_bench {

// One day at 1 s steps of both engines together: the demo spacecraft's
// pointing request, five instruments switching every few minutes into their
// stores on a mass memory, eclipses from the event file; in a child process
// of its own (ChildProcess.h).
RunFigure twoEngineRun();

}  // namespace qent_bench
