#pragma once

#include <memory>
#include <vector>

#include "YRK/YRKNG/src/OutputWriters/ModeMSChangesTable.h"

namespace yrkng {

// The mode and module-state changes of all experiments, "mode_ms_changes.out",
// with one per-experiment writer for each reported experiment, created at
// init and destroyed at cleanup.
class ModeMSChangesWriter : public ModeMSChangesTable {
public:
  ModeMSChangesWriter();
  ~ModeMSChangesWriter() override;

  void init() override;
  void timeStep() override;
  void finish() override;
  void cleanup() override;

  static bool areModesChanged();
  static bool areMSChanged();
  static bool areModesMSChanged() { return areModesChanged() || areMSChanged(); }
  void writeDataCsv();
  std::vector<const TEExperiment_t*> getExperiments() const override { return reportedExperiments(); }

private:
  std::vector<std::unique_ptr<IOutputWriter>> m_experimentWriters;
};

}  // namespace yrkng
