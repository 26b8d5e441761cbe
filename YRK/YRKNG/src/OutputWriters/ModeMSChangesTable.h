#pragma once

#include <memory>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateRecords.h"
#include "YRK/YRKNG/src/OutputWriters/IOutputWriter.h"
#include "outputfile/OutputFile.h"

namespace yrkng {

// What the combined and the per-experiment mode and module-state change
// writers share: a comma-separated table with the time column, one mode
// column per reported experiment and one column per module with module
// states, written for the mission "ZAV" when the report file MODE_MS_CHANGES
// is selected. Rows show the current values of all columns.
class ModeMSChangesTable : public IOutputWriter {
public:
  bool isInitialised() const override { return m_out != nullptr && m_out->good() && !m_out->committed(); }

  // The mission label in upper case.
  static std::string getMissionName();
  // The executor's experiments that have modes, the mass memory left out.
  static std::vector<const TEExperiment_t*> reportedExperiments();
  // The files a run writes as the loaded configuration and descriptions
  // stand: the combined table and one per reported experiment, named before
  // the executor holds the experiments, so that the run checks them against
  // its inputs and other outputs before it writes anything. Empty unless the
  // mission and the selection ask for the tables.
  static std::vector<std::string> reportFileNames();
  static std::vector<const TEModule_t*> getExpModules(const TEExperiment_t* experiment);
  static std::string double2date(double t);

  void writeFileHeader();
  void writeHeaderCsv();
  void writeEntry();

protected:
  ModeMSChangesTable(const std::string& fileName, const std::string& contents);
  // "mode_ms_changes.out", and "mode_ms_changes_<experiment>.out".
  static std::string combinedFileName();
  static std::string experimentFileName(const std::string& experiment);
  // The experiments of this table.
  virtual std::vector<const TEExperiment_t*> getExperiments() const = 0;
  // Whether this run writes the table (mission and selection).
  static bool isSelected();
  // Starts the file (it replaces an old one once closed complete); false
  // when it cannot be created (reported).
  bool openFile();
  // The first call writes the header, the column titles and a row; later
  // calls a row when `changed`.
  void stepTable(bool changed);
  // Puts the file in place; a table destroyed before leaves the old file.
  void closeFile();

  std::unique_ptr<qent::OutputFile> m_out;
  bool m_headerWritten = false;
  std::string m_fileName;
  std::string m_contents;
};

}  // namespace yrkng
