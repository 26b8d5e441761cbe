#pragma once

#include <sstream>
#include <vector>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateRecords.h"
#include "YRK/YRKNG/src/Core/ObjectWriter.h"

namespace yrkng {

// The columns of the PID report ("pid_data_rates.out"): for each packet
// identifier seen enabled so far, in the order first seen, the volume
// accumulated through it and its total data rate. PIDs join when they are
// first enabled, so earlier lines have fewer cells and the header belongs at
// the end of the report.
class TEPidOutputObject : public IWritableObject {
public:
  // Reads the executor's PID table in place; its formats are fetched now.
  TEPidOutputObject(TEPID_t** pidTable, int pidCount);

  int writeDataRow(std::stringstream& stream) override;
  int writeRowHeader(std::stringstream& stream) override;
  int writeRowLegend(std::stringstream& stream) override;
  int writeRowUnits(std::stringstream& stream) override;

private:
  // Writes the separator before every PID's cells but the first.
  template <typename WriteCells>
  void eachSeenPid(std::stringstream& stream, WriteCells write);

  TEPID_t** pids;
  int nrOfPids;
  std::vector<int> seenPids;
  const CROutputFormat_t* volumeFormat;
  const CROutputFormat_t* rateFormat;
};

}  // namespace yrkng
