#pragma once

#include "YRK/YRKNG/src/OutputWriters/ModeMSChangesTable.h"

namespace yrkng {

// The mode and module-state changes of one experiment:
// "mode_ms_changes_<experiment>.out". Owned and driven by ModeMSChangesWriter.
class ExpModeMSChangesWriter : public ModeMSChangesTable {
public:
  explicit ExpModeMSChangesWriter(const std::string& experiment);

  void init() override;
  void timeStep() override;
  void finish() override { closeFile(); }
  void cleanup() override;

  // Whether a change record of the step names this experiment (labels
  // compared ignoring letter case, as the executor compares them) with a new
  // value different from the previous one.
  bool areModesChanged() const;
  bool areMSChanged() const;
  bool areModesMSChanged() const { return areModesChanged() || areMSChanged(); }
  void writeDataCsv();

protected:
  std::vector<const TEExperiment_t*> getExperiments() const override;

private:
  std::string m_experiment;
};

}  // namespace yrkng
