#pragma once

namespace qent_bench {

// Times the readers a session runs on generated inputs of two sizes, the
// second four times the first: the pointing request, an instrument timeline
// of event-relative entries, a JSON instrument timeline, a POR timeline, and
// the output-event writer. Each reading runs in a child process of its own
// (the readers keep process-wide state); only the reading itself is timed.
// Prints both times, their ratio and whether the targets are met. 0 when
// every reading completed.
int printReaderFigures();

}  // namespace qent_bench
