#pragma once

#include <list>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/Core/AbstractDataStore.h"
#include "YRK/YRKNG/src/Core/ConflictProducer.h"
#include "YRK/YRKNG/src/Core/FileTransferList.h"

namespace yrkng {

// A virtual channel of a downlink device: it first serves its file transfer
// list, then its stores in round robin, by default packet by packet. Only the
// stores of the best (lowest) priority that hold data are served; 98 is the
// last priority served and 99 or more is never served. A channel has either a
// file transfer list or round-robin stores, never both.
class VirtualChannel : public ConflictProducer {
public:
  struct Store_t {
    AbstractDataStore* store;
    double partialPacket;  // the part of a started packet still to be downlinked
    int priority;
    bool inPriorityList;
    bool operator==(const Store_t& other) const { return store == other.store; }
  };

  VirtualChannel(const std::string& name, bool active) : isActive(active), channelName(name) {}
  ~VirtualChannel() override;
  VirtualChannel(const VirtualChannel&) = delete;
  VirtualChannel& operator=(const VirtualChannel&) = delete;

  // False with a file transfer list; a store already held gets the new priority.
  virtual bool addDataStore(AbstractDataStore* store, int priority);
  // Sets the store's file transfer, creating the list; false with round-robin stores.
  virtual bool updateDataStore(AbstractDataStore* store, const double& amount);
  // Takes ownership; a previous list is deleted.
  virtual void setFileTransferList(FileTransferList* list);
  virtual FileTransferList* getFileTransferList() { return fileTransferList; }
  virtual bool removeDataStore(const AbstractDataStore* store);
  // False with a file transfer list or for a store not held.
  virtual bool changeDataStorePriority(const AbstractDataStore* store, const int& priority);
  virtual double downlinkCompletePackets(double& amount);

  // Downlinks up to `amount`; returns what is left.
  double downlink(double amount);
  // Activating a channel with a file transfer list re-arms its transfers.
  void setIsActive(bool active);
  bool getIsActive() const { return isActive; }
  void clearPriorityList(bool all);

  void setFlushLastPacket(bool flag) { flushLastPacket = flag; }
  bool getFlushLastPacket() const { return flushLastPacket; }
  void setUsePacketsInDownlink(bool flag) { usePacketsInDownlink = flag; }
  bool getUsePacketsInDownlink() const { return usePacketsInDownlink; }
  void setChannelName(const std::string& name) { channelName = name; }
  const std::string& getChannelName() const { return channelName; }
  void setActiveInDownlinkPeriod(bool flag) { activeInDownlinkPeriod = flag; }
  bool getActiveInDownlinkPeriod() const { return activeInDownlinkPeriod; }
  const std::vector<Store_t>& getStores() const { return stores; }
  int getCurrentPriority() const { return currentPriority; }

private:
  // Keeps the list of the stores served now; true when it is not empty.
  bool populatePriorityList();
  void rebuildPriorityList();
  bool holdsEnough(const Store_t& member) const;
  double roundRobinDownlinkPackets(double amount);
  double roundRobinDownlink(double amount);
  unsigned getNrOfAvailablePackets() const;
  void give(Store_t& member, double volume, double& amount);
  void advanceCursor();

  std::vector<Store_t> stores;
  std::list<Store_t*> priorityList;
  std::list<Store_t*>::iterator roundRobinCursor = priorityList.end();
  int currentPriority = 99;
  FileTransferList* fileTransferList = nullptr;
  bool isActive;
  std::string channelName;
  bool activeInDownlinkPeriod = false;
  bool flushLastPacket = true;
  bool usePacketsInDownlink = true;
};

}  // namespace yrkng
