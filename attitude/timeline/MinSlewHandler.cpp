#include "attitude/timeline/MinSlewHandler.h"

#include "attitude/config/FileData.h"
#include "attitude/timeline/CsvRecords.h"
#include "inputfile/InputFile.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include "platform/StandardStreams.h"

namespace sims {

namespace {

// A whole cell holding one finite decimal number.
bool readNumber(const std::string& cell, double& value) {
  if (cell.empty()) return false;
  char* end = nullptr;
  value = std::strtod(cell.c_str(), &end);
  return end == cell.c_str() + cell.size() && std::isfinite(value);
}

}  // namespace

bool MinSlewHandler::readFromCsvFile(const std::string& path) {
  FileData file(path);
  if (!file.load()) {
    entries.clear();
    readFailure = "Cannot read minimum slew file " + qent::unopenedFileText(path);
    return false;
  }
  return readFromCsvText(file.getData(), path);
}

bool MinSlewHandler::readFromCsvText(const std::string& text, const std::string& source) {
  entries.clear();
  readFailure.clear();
  std::vector<CsvRecord> records;
  std::string failure;
  std::vector<MinSlewDataEntry> read;
  if (!readCsvRecords(text, records, failure)) {
    readFailure = "Invalid minimum slew file " + source + ": " + failure;
    return false;
  }
  // The first record names the columns.
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    if (!record.cells.empty() && record.cells[0] == "#") continue;
    const std::string where = "Invalid minimum slew file " + source + " at line " + std::to_string(record.line) + ": ";
    if (record.cells.size() < 4) {
      readFailure = where + "four cells expected, " + std::to_string(record.cells.size()) + " found";
      return false;
    }
    double slew = 0.0;
    double gap = 0.0;
    if (!readNumber(record.cells[2], slew) || !readNumber(record.cells[3], gap)) {
      readFailure = where + "durations \"" + record.cells[2] + "\" and \"" + record.cells[3] +
                    "\" must be numbers of seconds";
      return false;
    }
    read.emplace_back(record.cells[0], record.cells[1], slew, gap);
  }
  entries = std::move(read);
  return true;
}

const MinSlewDataEntry* MinSlewHandler::find(const std::string& before, const std::string& after) const {
  for (const MinSlewDataEntry& entry : entries) {
    if (entry.getFromPointing() == before && entry.getToPointing() == after) return &entry;
  }
  return nullptr;
}

double MinSlewHandler::getMinimumSlewDuration(const std::string& before, const std::string& after) const {
  const MinSlewDataEntry* entry = find(before, after);
  return entry != nullptr ? entry->getMinimumSlew() : defaultMinimumSlewDuration;
}

double MinSlewHandler::getMinimumGapDuration(const std::string& before, const std::string& after) const {
  const MinSlewDataEntry* entry = find(before, after);
  return entry != nullptr ? entry->getMinimumGapDuration() : defaultMinimumGapDuration;
}

void MinSlewHandler::dumpData() const { dumpData(qent::standardOutput()); }

void MinSlewHandler::dumpData(std::ostream& out) const {
  if (entries.empty()) return;
  out << "Minimum pointing slews and minimum default pointing block gap table: " << std::endl;
  out << std::endl;
  out << "fromPointing" << " -> " << "toPointing" << ": " << "minSlewDuration (seconds) "
      << "minGapDuration (seconds)" << std::endl;
  out << std::string(78, '-') << std::endl;
  for (const MinSlewDataEntry& entry : entries) {
    out << entry.getFromPointing() << " -> " << entry.getToPointing() << ": " << entry.getMinimumSlew() << " "
        << entry.getMinimumGapDuration() << std::endl;
  }
}

}  // namespace sims
