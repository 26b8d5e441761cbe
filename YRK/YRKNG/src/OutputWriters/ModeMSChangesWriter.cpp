#include "YRK/YRKNG/src/OutputWriters/ModeMSChangesWriter.h"

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRKNG/src/OutputWriters/ExpModeMSChangesWriter.h"

namespace yrkng {

ModeMSChangesWriter::ModeMSChangesWriter()
    : ModeMSChangesTable(combinedFileName(), "Combined modes and module states changes") {}

ModeMSChangesWriter::~ModeMSChangesWriter() { m_experimentWriters.clear(); }

void ModeMSChangesWriter::init() {
  if (getMissionName() != "ZAV") return;
  if (isSelected()) openFile();
  for (const TEExperiment_t* experiment : reportedExperiments())
    m_experimentWriters.push_back(std::make_unique<ExpModeMSChangesWriter>(experiment->label));
  for (const std::unique_ptr<IOutputWriter>& writer : m_experimentWriters) writer->init();
}

bool ModeMSChangesWriter::areModesChanged() { return TENrOfModeChanges > 0; }
bool ModeMSChangesWriter::areMSChanged() { return TENrOfModuleStateChanges > 0; }

void ModeMSChangesWriter::writeDataCsv() {
  if (areModesMSChanged()) writeEntry();
}

void ModeMSChangesWriter::timeStep() {
  stepTable(areModesMSChanged());
  for (const std::unique_ptr<IOutputWriter>& writer : m_experimentWriters) writer->timeStep();
}

void ModeMSChangesWriter::finish() {
  closeFile();
  for (const std::unique_ptr<IOutputWriter>& writer : m_experimentWriters) writer->finish();
}

void ModeMSChangesWriter::cleanup() {
  closeFile();
  m_headerWritten = false;
  for (const std::unique_ptr<IOutputWriter>& writer : m_experimentWriters) writer->cleanup();
  m_experimentWriters.clear();
}

}  // namespace yrkng
