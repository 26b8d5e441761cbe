#include "YRK/YRKNG/src/OutputWriters/ExpModeMSChangesWriter.h"

#include <cstring>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace yrkng {

ExpModeMSChangesWriter::ExpModeMSChangesWriter(const std::string& experiment)
    : ModeMSChangesTable(experimentFileName(experiment), "Combined modes and module states changes for " + experiment),
      m_experiment(experiment) {}

void ExpModeMSChangesWriter::init() {
  if (isSelected()) openFile();
}

void ExpModeMSChangesWriter::timeStep() { stepTable(areModesMSChanged()); }

void ExpModeMSChangesWriter::cleanup() {
  closeFile();
  m_headerWritten = false;
}

std::vector<const TEExperiment_t*> ExpModeMSChangesWriter::getExperiments() const {
  std::vector<const TEExperiment_t*> experiments;
  for (const TEExperiment_t* experiment : reportedExperiments())
    if (m_experiment == experiment->label) experiments.push_back(experiment);
  return experiments;
}

bool ExpModeMSChangesWriter::areModesChanged() const {
  for (int i = 0; i < TENrOfModeChanges; ++i) {
    const TEModeChange_t* change = TEModeChange[i];
    if (change != nullptr && YRKCompareLabels(change->experiment, m_experiment.c_str()) &&
        std::strcmp(change->toMode, change->fromMode) != 0)
      return true;
  }
  return false;
}

bool ExpModeMSChangesWriter::areMSChanged() const {
  for (int i = 0; i < TENrOfModuleStateChanges; ++i) {
    const TEModuleStateChange_t* change = TEModuleStateChange[i];
    if (change != nullptr && YRKCompareLabels(change->experiment, m_experiment.c_str()) &&
        std::strcmp(change->toState, change->fromState) != 0)
      return true;
  }
  return false;
}

void ExpModeMSChangesWriter::writeDataCsv() {
  if (areModesMSChanged()) writeEntry();
}

}  // namespace yrkng
