#pragma once

#include <string>

#include "attitude/config/csvfile.h"

namespace sims {

// The power CSV file: a header, then a row of the two solar-array powers at
// most once per resolution.
class PowerCsvWriter : public csvfile {
public:
  // Creates the file and writes the header; throws std::ios_base::failure
  // naming the file when it cannot be created.
  PowerCsvWriter(const std::string& filename, const std::string& generationDate, const std::string& versionText,
                 int resolution, int precision, const std::string& separator);

  // Sets the time of the last row while none is set yet (still exactly 0).
  void setStartTime(double time);
  // Writes a row when the time lies at least one resolution after the last row.
  void writeCurrentState(double time, double ptrPower, double ckPower);

private:
  double lastRowTime_ = 0.0;
  int resolution_;  // seconds
};

}  // namespace sims
