#pragma once

namespace qent_bench {

// Times one day at 1 s steps of both engines together: the demo spacecraft's
// pointing request, five instruments switching every few minutes into their
// stores on a mass memory, eclipses from the event file. Runs in a child
// process, so that its peak memory is its own and the library's globals do
// not meet the other figures'; prints the time per step and the peak memory.
// 0 when the run completed.
int printTwoEngineFigure();

}  // namespace qent_bench
