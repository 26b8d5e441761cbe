/*
 * Spends a downlink volume on a channel's file transfers and then on its stores.
 * populatePriorityList keeps priorityList, pointers into `stores` for the best priority with data,
 * and roundRobinCursor marks whose turn is next; both live on between calls, so the next downlink
 * resumes where the last one stopped. In packet mode whole rounds are removed in bulk and the rest
 * goes store by store, with partialPacket remembering a packet cut short. Code that changes
 * `stores` must call rebuildPriorityList, or the list keeps dangling pointers or outdated
 * priorities.
 */
#include "YRK/YRKNG/src/Core/VirtualChannel.h"

#include <algorithm>
#include <cmath>

#include "YRK/YRKNG/src/Core/StoreTolerances.h"

namespace yrkng {

namespace {

constexpr int kLastServedPriority = 98;

double fillOf(const VirtualChannel::Store_t& member) { return member.store->getFillState(); }
double packetOf(const VirtualChannel::Store_t& member) { return member.store->getPacketSize(); }

}  // namespace

VirtualChannel::~VirtualChannel() { delete fileTransferList; }

bool VirtualChannel::addDataStore(AbstractDataStore* store, int priority) {
  if (fileTransferList) return false;
  auto held = std::find_if(stores.begin(), stores.end(), [store](const Store_t& s) { return s.store == store; });
  if (held != stores.end())
    held->priority = priority;
  else
    stores.push_back({store, 0.0, priority, false});
  // Rebuilding also puts the cursor back on the first listed store, so the round robin starts
  // over.
  rebuildPriorityList();
  return true;
}

bool VirtualChannel::removeDataStore(const AbstractDataStore* store) {
  if (fileTransferList) {
    fileTransferList->removeFileTransferEntry(store);
    return true;
  }
  // A store not held changes nothing, and the result is still true.
  stores.erase(std::remove_if(stores.begin(), stores.end(), [store](const Store_t& s) { return s.store == store; }),
               stores.end());
  rebuildPriorityList();
  return true;
}

bool VirtualChannel::changeDataStorePriority(const AbstractDataStore* store, const int& priority) {
  if (fileTransferList) return false;
  auto held = std::find_if(stores.begin(), stores.end(), [store](const Store_t& s) { return s.store == store; });
  if (held == stores.end()) return false;
  held->priority = priority;
  rebuildPriorityList();
  return true;
}

bool VirtualChannel::updateDataStore(AbstractDataStore* store, const double& amount) {
  if (!fileTransferList) {
    if (!stores.empty()) return false;
    // Once created, the list stays even when its entries are removed, so addDataStore keeps
    // refusing until setFileTransferList(nullptr).
    fileTransferList = new FileTransferList();
  }
  fileTransferList->updateFileTransferEntry(store, amount);
  return true;
}

void VirtualChannel::setFileTransferList(FileTransferList* list) {
  // Handing back the list already held must not delete it; null drops the old list and lets stores
  // in again.
  if (list != fileTransferList) delete fileTransferList;
  fileTransferList = list;
}

void VirtualChannel::setIsActive(bool active) {
  isActive = active;
  // Re-arms also when the channel was active already, as the old flag is not compared.
  if (active && fileTransferList) fileTransferList->resetList();
}

// With `all` false the flags are reached through the list's pointers, which works only while
// `stores` has not moved. The flags must be cleared together with the list, since
// populatePriorityList skips a flagged store of the current priority.
void VirtualChannel::clearPriorityList(bool all) {
  if (all)
    for (Store_t& member : stores) member.inPriorityList = false;
  else
    for (Store_t* member : priorityList) member->inPriorityList = false;
  priorityList.clear();
  roundRobinCursor = priorityList.end();
}

void VirtualChannel::rebuildPriorityList() {
  // The list points into `stores`, which may just have moved.
  clearPriorityList(true);
  populatePriorityList();
}

bool VirtualChannel::holdsEnough(const Store_t& member) const {
  const double fill = fillOf(member);
  return fill >= kVolumeTolerance && (flushLastPacket || fill >= packetOf(member));
}

void VirtualChannel::advanceCursor() {
  if (roundRobinCursor != priorityList.end()) ++roundRobinCursor;
  if (roundRobinCursor == priorityList.end()) roundRobinCursor = priorityList.begin();
}

// First drops the stores that ran dry, then scans `stores` once. A better priority restarts the
// list and an equal one joins, so priorities 5, 3, 3 end with the two 3s; one scan is enough,
// because the stores with data passed earlier all had a worse priority than the new threshold.
bool VirtualChannel::populatePriorityList() {
  for (auto it = priorityList.begin(); it != priorityList.end();) {
    const double fill = fillOf(**it);
    const bool emptied = fill < kVolumeTolerance || (usePacketsInDownlink && !flushLastPacket && fill < packetOf(**it));
    if (!emptied) {
      ++it;
      continue;
    }
    (*it)->inPriorityList = false;
    const bool underCursor = it == roundRobinCursor;
    it = priorityList.erase(it);
    if (!underCursor) continue;
    // Erasing invalidates the cursor's iterator, so the turn passes to the following store, or to
    // the first one at the end.
    roundRobinCursor = it;
    if (roundRobinCursor == priorityList.end()) {
      roundRobinCursor = priorityList.begin();
      break;
    }
  }
  int threshold = priorityList.empty() ? kLastServedPriority : currentPriority;
  for (Store_t& member : stores) {
    if (!holdsEnough(member)) continue;
    if (member.priority < threshold) {
      clearPriorityList(false);
      priorityList.push_back(&member);
      member.inPriorityList = true;
      roundRobinCursor = priorityList.begin();
      threshold = currentPriority = member.priority;
    } else if (member.priority == threshold && !member.inPriorityList) {
      const bool first = priorityList.empty();
      priorityList.push_back(&member);
      member.inPriorityList = true;
      if (first) {
        roundRobinCursor = priorityList.begin();
        currentPriority = member.priority;
      }
    }
  }
  return !priorityList.empty();
}

double VirtualChannel::downlink(double amount) {
  if (fileTransferList) amount = fileTransferList->downlink(amount);
  return usePacketsInDownlink ? downlinkCompletePackets(amount) : roundRobinDownlink(amount);
}

// `volume` is a copy, so callers may pass the same variable for both arguments and end with 0.
void VirtualChannel::give(Store_t& member, double volume, double& amount) {
  member.store->removeDataFromStore(volume);
  amount -= volume;
}

unsigned VirtualChannel::getNrOfAvailablePackets() const {
  double fewest = 0.0;
  bool first = true;
  for (const Store_t* member : priorityList) {
    const double fill = fillOf(*member);
    const double packet = packetOf(*member);
    if (fill > packet && packet > 0.0) {
      const double packets = (fill - std::fmod(fill, packet)) / packet;
      fewest = first ? packets : std::min(fewest, packets);
    }
    first = false;
  }
  return static_cast<unsigned>(fewest);
}

double VirtualChannel::downlinkCompletePackets(double& amount) {
  while (amount > kVolumeTolerance) {
    if (!populatePriorityList()) return amount;
    double partial = 0.0;
    double round = 0.0;
    for (const Store_t* member : priorityList) {
      if (fillOf(*member) < packetOf(*member))
        partial += fillOf(*member);
      else
        round += packetOf(*member);
    }
    double packets = 0.0;
    if (round > 0.0) {
      // Amount 20 with fills 10 and 9 and packets of 2 and 3: a round is 5 and four fit, but the
      // second store has only 3 packets, so 6 and 9 are removed and 5 is left for the next pass.
      const double rounds = ((amount - partial) - std::fmod(amount - partial, round)) / round;
      packets = std::min(rounds, static_cast<double>(getNrOfAvailablePackets()));
    }
    if (packets > 0.0) {
      amount -= partial + round * packets;
      for (Store_t* member : priorityList) {
        const double fill = fillOf(*member);
        member->store->removeDataFromStore(fill < packetOf(*member) ? fill : packets * packetOf(*member));
      }
      continue;
    }
    // A pass that downlinks nothing (stores without a packet size hold the
    // only data, or nothing fits) ends the channel's packet downlink of the step.
    const double before = amount;
    amount = roundRobinDownlinkPackets(amount);
    if (amount >= before) break;
  }
  return amount;
}

double VirtualChannel::roundRobinDownlinkPackets(double amount) {
  if (priorityList.empty()) return amount;
  // One lap at most; nothing in the loop erases list entries, so `start` stays valid.
  const auto start = roundRobinCursor;
  do {
    Store_t& member = **roundRobinCursor;
    const double fill = fillOf(member);
    const double packet = packetOf(member);
    double& partial = member.partialPacket;
    const double before = amount;
    bool moveOn = true;
    if (packet <= 0.0) {
      // No packet size: the store gives what it can, as in a plain round robin.
      moveOn = fill <= amount;
      give(member, std::min(amount, std::max(0.0, fill)), amount);
    } else if (partial > 0.0 && amount >= partial) {
      if (partial <= fill) {
        give(member, partial, amount);
        partial = 0.0;
      } else if (flushLastPacket) {
        give(member, fill, amount);
        partial -= fill;
      }
    } else if (partial > 0.0) {
      if (amount <= fill) {
        // Reduced before give, which sets `amount` to 0.
        partial -= amount;
        give(member, amount, amount);
        moveOn = false;
      } else if (flushLastPacket) {
        give(member, fill, amount);
        partial -= fill;
        moveOn = false;
      }
    } else if (amount > fill) {
      if (flushLastPacket) {
        give(member, fill, amount);
        partial = packet - fill;
      }
    } else if (packet > amount) {
      // With 2 left and a packet of 5, 3 stay owed; the cursor stays too, so the next lap resumes
      // at this store.
      partial = packet - amount;
      give(member, amount, amount);
      moveOn = false;
    } else {
      give(member, packet, amount);
    }
    if (moveOn) advanceCursor();
    if (amount < kVolumeTolerance) return 0.0;
    // A visit that neither gives nor moves on would repeat forever.
    if (!moveOn && amount >= before) break;
  } while (roundRobinCursor != start);
  return amount;
}

// Ends because each turn either uses up the amount or takes a store off the list. With 10 to send
// and fills 4 and 8, the first store gives 4 and leaves the list, the second gives 6 and keeps the
// turn.
double VirtualChannel::roundRobinDownlink(double amount) {
  if (!populatePriorityList() || amount <= kVolumeTolerance) return amount;
  for (;;) {
    Store_t& member = **roundRobinCursor;
    const double fill = fillOf(member);
    if (fill > amount) {
      give(member, amount, amount);
    } else {
      give(member, std::max(0.0, fill), amount);
      member.inPriorityList = false;
      roundRobinCursor = priorityList.erase(roundRobinCursor);
      if (roundRobinCursor == priorityList.end()) roundRobinCursor = priorityList.begin();
    }
    if (amount <= kVolumeTolerance) return amount;
    // When the listed stores are drained, the next best priority with data takes over within the
    // same call.
    if (priorityList.empty() && !populatePriorityList()) return amount;
  }
}

}  // namespace yrkng
