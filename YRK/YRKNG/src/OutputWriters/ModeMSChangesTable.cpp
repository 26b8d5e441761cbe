#include "YRK/YRKNG/src/OutputWriters/ModeMSChangesTable.h"

#include <cctype>
#include <ostream>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRKNG/src/OutputWriters/OutputWriterHelper.h"

namespace yrkng {

namespace {

// The position of MODE_MS_CHANGES in the configuration's output files.
const int kModeMSChangesFile = 4;

// Whether an experiment of these descriptions has a table column: it has
// modes and is not the mass memory. The executor's experiments are made one
// from each description, so the check before a run and the writers agree.
bool reportsExperiment(const DRExperiment_t* description, bool hasModes) {
  return hasModes && (description == nullptr || description->dataflow != DR_DATAFLOW_MASS_MEMORY);
}

}  // namespace

ModeMSChangesTable::ModeMSChangesTable(const std::string& fileName, const std::string& contents)
    : m_fileName(fileName), m_contents(contents) {}

std::string ModeMSChangesTable::combinedFileName() { return "mode_ms_changes.out"; }

std::string ModeMSChangesTable::experimentFileName(const std::string& experiment) {
  return "mode_ms_changes_" + experiment + ".out";
}

std::string ModeMSChangesTable::getMissionName() {
  std::string name = CRMissionID;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

bool ModeMSChangesTable::isSelected() {
  return getMissionName() == "ZAV" && OutputWriterHelper::shouldOpenOutFile(kModeMSChangesFile);
}

std::vector<const TEExperiment_t*> ModeMSChangesTable::reportedExperiments() {
  std::vector<const TEExperiment_t*> experiments;
  for (int i = 0; i < TENrOfExperiments; ++i) {
    const TEExperiment_t* experiment = TEExperiment[i];
    if (experiment != nullptr && reportsExperiment(experiment->description, experiment->noModes == 0))
      experiments.push_back(experiment);
  }
  return experiments;
}

std::vector<std::string> ModeMSChangesTable::reportFileNames() {
  std::vector<std::string> names;
  if (!isSelected()) return names;
  names.push_back(combinedFileName());
  for (int i = 0; i < DRGetNrOfExperiments(); ++i) {
    const DRExperiment_t* description = DRGetExperiment(i);
    if (description != nullptr && reportsExperiment(description, DRGetNrOfModes(description) > 0))
      names.push_back(experimentFileName(description->label));
  }
  return names;
}

std::vector<const TEModule_t*> ModeMSChangesTable::getExpModules(const TEExperiment_t* experiment) {
  std::vector<const TEModule_t*> modules;
  for (int i = 0; i < experiment->nrOfModules; ++i)
    if (experiment->modules[i] != nullptr && !experiment->modules[i]->noModuleStates)
      modules.push_back(experiment->modules[i]);
  return modules;
}

std::string ModeMSChangesTable::double2date(double t) { return OutputWriterHelper::itlDate(t); }

void ModeMSChangesTable::writeFileHeader() {
  OutputWriterHelper::writeHeaderBlock(m_out->stream(), m_fileName, m_contents);
}

void ModeMSChangesTable::writeHeaderCsv() {
  std::string experiments = OutputWriterHelper::getDateTimeLabel();
  std::string modules = OutputWriterHelper::getDateTimePattern();
  for (const TEExperiment_t* experiment : getExperiments()) {
    experiments += std::string(",") + experiment->label;
    modules += ",";
    for (const TEModule_t* module : getExpModules(experiment)) {
      experiments += std::string(",") + experiment->label;
      modules += std::string(",") + module->label;
    }
  }
  m_out->stream() << experiments << std::endl << modules << std::endl;
}

void ModeMSChangesTable::writeEntry() {
  std::string row = OutputWriterHelper::getCurrentDateTime();
  for (const TEExperiment_t* experiment : getExperiments()) {
    row += std::string(",") + experiment->modeLabel;
    for (const TEModule_t* module : getExpModules(experiment)) row += std::string(",") + module->stateLabel;
  }
  m_out->stream() << row << std::endl;
}

bool ModeMSChangesTable::openFile() {
  m_out = OutputWriterHelper::openOutFileNoHeader(m_fileName);
  return isInitialised();
}

void ModeMSChangesTable::stepTable(bool changed) {
  if (!isInitialised()) return;
  if (!m_headerWritten) {
    writeFileHeader();
    writeHeaderCsv();
    writeEntry();
    m_headerWritten = true;
  } else if (changed) {
    writeEntry();
  }
}

void ModeMSChangesTable::closeFile() {
  if (m_out) m_out->commit();
  m_out.reset();
}

}  // namespace yrkng
