#pragma once

#include <utility>
#include <vector>

#include "YRK/YRKNG/src/Core/DataLatencyPeriod.h"
#include "YRK/YRKNG/src/Core/ObjectWriter.h"

namespace yrkng {

class AbstractDataStore;

// The latency periods of the cyclic stores and their report
// ("cyclic_ds_latency.out"): at each end of pass every registered store starts
// a new period, and at the end one line per period lists, per store, how long
// its data waited for downlink.
class DataLatencyModel : public ObjectWriter {
public:
  DataLatencyModel() : ObjectWriter(true) {}
  ~DataLatencyModel() override;

  void resetLatencyModel();
  void addDataStore(AbstractDataStore* store);
  // When enabled: a new period, starting now, for every registered store.
  void triggerNewLatencyPeriod();
  // Copies the store's periods; false when the store is not registered.
  bool getLatencyPeriods(const AbstractDataStore* store, std::vector<DataLatencyPeriod*>& periods) const;
  bool getEnabled() const { return enabled; }
  void setEnabled(bool flag) { enabled = flag; }
  void finaliseWriter() override;

private:
  std::vector<std::pair<AbstractDataStore*, std::vector<DataLatencyPeriod*>>> storePeriods;
  int periodCount = 0;
  bool enabled = false;
};

}  // namespace yrkng
