#pragma once

#include "YRK/YRKNG/src/Core/ObjectWriter.h"

namespace yrkng {

// What became of the data a cyclic store received during one latency period
// (from one end of pass to the next): added, downlinked, overwritten, still
// waiting, and when the first and last of it went down. Memory blocks tell
// their period as their data moves.
class DataLatencyPeriod : IWritableObject {
public:
  DataLatencyPeriod(double start, ITimeKeeper* keeper) : startDate(start), timeKeeper(keeper) {}

  void addData(const double& volume);
  void downlinkData(const double& volume);
  void overwriteData(const double& volume);

  const double& getRemainingData() const { return remainingData; }
  const double& getDataDownlinked() const { return dataDownlinked; }
  const double& getDataOverwritten() const { return dataOverwritten; }
  const double& getTimeFirstDataDownlinked() const { return timeFirstDataDownlinked; }
  const double& getTimeLastDataDownlinked() const { return timeLastDataDownlinked; }
  const double& getTimeFirstDataAdded() const { return timeFirstDataAdded; }
  const double& getStartDate() const { return startDate; }

  // Five cells, each starting with ",": days to the first and the last
  // downlink ("+" / "-" before any downlink, as data was added or not), then
  // the percentages remaining, overwritten and downlinked.
  int writeDataRow(std::stringstream& stream) override;
  int writeRowHeader(std::stringstream& stream) override;
  int writeRowLegend(std::stringstream&) override { return 0; }
  int writeRowUnits(std::stringstream&) override { return 0; }

private:
  void reduceRemaining(double volume);
  double now() const;

  double remainingData = 0.0;
  double dataDownlinked = 0.0;
  double dataOverwritten = 0.0;
  double dataAdded = 0.0;
  double startDate;
  bool hasDownlink = false;
  double timeFirstDataDownlinked = 0.0;
  double timeLastDataDownlinked = 0.0;
  bool hasData = false;
  double timeFirstDataAdded = 0.0;
  ITimeKeeper* timeKeeper;
};

}  // namespace yrkng
