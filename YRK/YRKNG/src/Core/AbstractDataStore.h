#pragma once

#include <string>

#include "YRK/YRKNG/src/Core/TimeKeeper.h"

struct TEDataStore_s;

namespace yrkng {

class DataLatencyPeriod;

// An on-board data store mirrored by the next-generation core. Volumes in
// megabytes, dates absolute in seconds. A store is fed with volumes by the
// core and the downlink objects; it never decides how much data arrives or
// leaves.
class AbstractDataStore {
public:
  // Stored data generated between two dates that a transfer took out of order;
  // limited to `volume` when `volumeGiven`.
  struct DataTransfer_t {
    double startTime;
    double endTime;
    double volume;
    bool volumeGiven;
  };

  AbstractDataStore(double storeCapacity, const std::string& storeName)
      : capacity(storeCapacity), name(storeName) {}
  virtual ~AbstractDataStore() = default;
  AbstractDataStore(const AbstractDataStore&) = delete;
  AbstractDataStore& operator=(const AbstractDataStore&) = delete;

  // Once per step, after the step's inbound and outbound volumes.
  virtual void updateStoreState() = 0;
  virtual double getFillState() = 0;
  virtual bool addDataToStore(const double& volume) = 0;
  virtual bool removeDataFromStore(const double& volume) = 0;
  virtual void setInitialFillState(double volume, double date) = 0;
  virtual void resetDataStore() = 0;
  virtual bool performBoundTransfer(DataTransfer_t transfer) = 0;
  // Packet size in megabytes; 0 means none.
  virtual void setPacketSize(const double& size) { packetSize = size; }
  virtual double& getPacketSize() { return packetSize; }
  virtual void newLatencyPeriod(DataLatencyPeriod* period) = 0;

  const std::string& getName() const { return name; }
  double getCapacity() const { return capacity; }
  void setTimeKeeper(ITimeKeeper* keeper) { timeKeeper = keeper; }
  // The executor's record the store mirrors; null for a store built from a
  // capacity and a name.
  TEDataStore_s* getExecutorStore() const { return executorStore; }
  void setExecutorStore(TEDataStore_s* record) { executorStore = record; }

protected:
  TEDataStore_s* executorStore = nullptr;
  double capacity;
  ITimeKeeper* timeKeeper = nullptr;
  double packetSize = 0.0;
  std::string name;
};

}  // namespace yrkng
