#pragma once

#include <string>

#include "attitude/config/csvfile.h"

namespace sims {

// The power CSV file: a header, then a row of the two solar-array powers at
// most once per resolution.
class PowerCsvWriter : public csvfile {
public:
  // Starts the file with its header; a file that cannot be created or
  // written is reported through `report`. `close` puts it in place.
  PowerCsvWriter(const std::string& filename, const std::string& generationDate, const std::string& versionText,
                 int resolution, int precision, const std::string& separator, qent::WriteReporter report = {});

  // Sets the time of the last row while none is set yet (still exactly 0).
  void setStartTime(double time);
  // Writes a row when the time lies at least one resolution after the last row.
  void writeCurrentState(double time, double ptrPower, double ckPower);

private:
  double lastRowTime_ = 0.0;
  int resolution_;  // seconds
};

}  // namespace sims
