#include "YRK/YRKNG/src/Core/DataLatencyPeriod.h"

#include "YRK/YRKNG/src/Core/StoreTolerances.h"

namespace yrkng {

namespace {

constexpr double kSecondsPerDay = 86400.0;

}  // namespace

double DataLatencyPeriod::now() const { return timeKeeper ? timeKeeper->getCurrentDateTime() : 0.0; }

void DataLatencyPeriod::addData(const double& volume) {
  remainingData += volume;
  dataAdded += volume;
  if (!hasData) {
    hasData = true;
    timeFirstDataAdded = now();
  }
}

void DataLatencyPeriod::reduceRemaining(double volume) {
  remainingData = volume < remainingData ? remainingData - volume : 0.0;
  if (remainingData < kVolumeTolerance) remainingData = 0.0;
}

void DataLatencyPeriod::downlinkData(const double& volume) {
  dataDownlinked += volume;
  reduceRemaining(volume);
  if (!hasDownlink) {
    hasDownlink = true;
    timeFirstDataDownlinked = now();
  }
  timeLastDataDownlinked = now();
}

void DataLatencyPeriod::overwriteData(const double& volume) {
  dataOverwritten += volume;
  reduceRemaining(volume);
}

int DataLatencyPeriod::writeRowHeader(std::stringstream& stream) {
  stream << ",first data downlinked (days),last data downlinked (days),% remaining,% overwritten,% downlinked";
  return 5;
}

int DataLatencyPeriod::writeDataRow(std::stringstream& stream) {
  if (hasDownlink) {
    stream << "," << static_cast<long long>((timeFirstDataDownlinked - timeFirstDataAdded) / kSecondsPerDay);
    stream << "," << static_cast<long long>((timeLastDataDownlinked - timeFirstDataAdded) / kSecondsPerDay);
  } else {
    const char* mark = dataAdded > kVolumeTolerance ? "+" : "-";
    stream << "," << mark << "," << mark;
  }
  for (double part : {remainingData, dataOverwritten, dataDownlinked})
    stream << "," << (part > kVolumeTolerance ? part / dataAdded * 100.0 : 0.0);
  return 5;
}

}  // namespace yrkng
