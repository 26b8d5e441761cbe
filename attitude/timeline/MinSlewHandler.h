#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sims {

// One row of the minimum-slew table: for the pointing before and the
// pointing after (block definition names), the minimum slew duration and the
// minimum gap the default block may fill, seconds.
class MinSlewDataEntry {
public:
  MinSlewDataEntry(const std::string& from, const std::string& to, double slew, double gap)
      : fromPointing(from), toPointing(to), minimumSlew(slew), minimumGapDuration(gap) {}

  std::string getFromPointing() const { return fromPointing; }
  std::string getToPointing() const { return toPointing; }
  double getMinimumSlew() const { return minimumSlew; }
  double getMinimumGapDuration() const { return minimumGapDuration; }

private:
  std::string fromPointing;
  std::string toPointing;
  double minimumSlew;
  double minimumGapDuration;
};

// The minimum slew and gap durations per ordered pair of pointings, read from
// a CSV file: a header line, then rows "before,after,slew,gap" (further cells
// ignored; a row whose first cell is exactly "#" is skipped). Names compare
// byte for byte; a pair without a row gets the defaults.
class MinSlewHandler {
public:
  // Replaces the table by the file's rows. On any fault (unreadable file, a
  // row of fewer than four cells, a duration that is not a number) the table
  // ends empty, the result is false and getReadFailure names the file and line.
  bool readFromCsvFile(const std::string& path);
  // The same on a text already read; `source` names it in the failure.
  bool readFromCsvText(const std::string& text, const std::string& source);
  const std::string& getReadFailure() const { return readFailure; }

  double getMinimumSlewDuration(const std::string& before, const std::string& after) const;
  double getMinimumGapDuration(const std::string& before, const std::string& after) const;
  void setDefaultMinimumSlewDuration(double duration) { defaultMinimumSlewDuration = duration; }
  void setDefaultMinimumGapDuration(double duration) { defaultMinimumGapDuration = duration; }
  bool hasDataEntries() const { return !entries.empty(); }
  const std::vector<MinSlewDataEntry>& getEntries() const { return entries; }

  // The table on standard output (nothing for an empty table).
  void dumpData() const;
  void dumpData(std::ostream& out) const;

private:
  const MinSlewDataEntry* find(const std::string& before, const std::string& after) const;

  std::vector<MinSlewDataEntry> entries;
  double defaultMinimumSlewDuration = 0.0;
  double defaultMinimumGapDuration = 0.0;
  std::string readFailure;
};

}  // namespace sims
