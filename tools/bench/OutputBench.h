#pragma once

namespace qent_bench {

// (6) What the flush before each rename costs a run's outputs: a run's ~20
// files (OutputFile, flushed before its rename and its folder after) beside
// the same files written and renamed without any flush, and the same files
// committed in pairs (commitTogether: flushed before the group's record, the
// record flushed too), in a folder of the current directory (the system's
// temporary folder may be in memory, where a flush costs nothing).
struct OutputFigure {
  bool ok = false;
  int files = 0;
  double flushedSeconds = 0.0;
  double unflushedSeconds = 0.0;
  double groupedSeconds = 0.0;
};
OutputFigure outputFlushCost();

}  // namespace qent_bench
