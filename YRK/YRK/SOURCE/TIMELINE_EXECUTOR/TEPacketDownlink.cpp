#include <cmath>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStageFlow.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEVolumes.h"

// The packet downlink of a mass memory: the stores of the lowest priority that
// hold data are served in turn, one whole packet at a time (a store takes its
// turn after the one served last at that priority, also across steps), or,
// when none of them has packets, share the capacity evenly. A packet that the
// step cannot finish goes on at the next step before any new selection. The
// packet sizes of a files-layer store are its queued files, each one packet.

namespace {

constexpr double kByteTolerance = 4.0;  // bytes

enum class Selection { kNone, kPacket, kShared };

struct Candidate {
  bool eligible = false;
  bool marked = false;
};

struct PacketRound {
  TEStageFlow& flow;
  TEExperiment_t* memory;  // the mass memory
  bool dumpEntirePackets;
  double capacity;  // megabytes left in the step
  std::vector<Candidate> stores;
};

bool holdsWholePacket(const TEDataStore_t* store, double factor) {
  return TEFillOf(store) * TEBitsPerMegaByte - 8.0 * factor * store->packetSize > -32.0;
}

bool latencyWaiting(const TEDataStore_t* store) { return store->latencyPending != 0 && store->drained == 0; }

bool servedByFTS(const TEExperiment_t* memory, const TEDataStore_t* store) {
  return memory->ftsRepeating != 0 && store->ftsIndex >= 0 && store->ftsIndex < memory->nrOfFTSs &&
         memory->ftsRecords[store->ftsIndex]->state == 1;
}

bool eligible(const PacketRound& round, TEDataStore_t* store) {
  if (store->description->selective != 0 || servedByFTS(round.memory, store)) return false;
  if (store->priority > TE_NOT_DOWNLINKED_PRIORITY) return false;
  if (store->filesLayer != 0 && TEFillOf(store) <= TEVolumeTolerance) return false;
  const int updated = TEUpdatePacketSize(store);
  // A files-layer store sends only files: without a queued file (its open file
  // still growing) it has nothing to offer. Counted as a candidate it would set
  // the priority served and, never selected, hold the downlink loop for ever.
  if (store->filesLayer != 0 && store->packetSize < -0.5) return false;
  if (store->packetSize > 0.0 && (updated == 1 || round.dumpEntirePackets))
    return holdsWholePacket(store, round.flow.factor) || latencyWaiting(store);
  return (store->filesLayer == 0 && TEFillOf(store) > TEVolumeTolerance) || latencyWaiting(store);
}

bool holdsData(const TEDataStore_t* store, double factor) {
  return holdsWholePacket(store, factor) || TEFillOf(store) > TEVolumeTolerance;
}

// The stores of the lowest eligible priority are marked; false when no store
// is eligible. `withPacket` tells whether a marked store has packets.
bool markLowestPriority(PacketRound& round, bool* withPacket) {
  TEExperiment_t* memory = round.memory;
  int lowest = -1;
  for (int s = 0; s < memory->nrOfDataStores; ++s) {
    TEDataStore_t* store = memory->dataStores[s];
    store->selected = 0;
    round.stores[static_cast<size_t>(s)].eligible = eligible(round, store);
    if (round.stores[static_cast<size_t>(s)].eligible && (lowest < 0 || store->priority < lowest))
      lowest = store->priority;
  }
  if (lowest < 0) return false;
  *withPacket = false;
  for (int s = 0; s < memory->nrOfDataStores; ++s) {
    TEDataStore_t* store = memory->dataStores[s];
    Candidate& candidate = round.stores[static_cast<size_t>(s)];
    candidate.marked = candidate.eligible && store->priority == lowest &&
                       (store->filesLayer == 0 || store->packetSize >= -0.5);
    store->selected = candidate.marked ? 1 : 0;
    if (candidate.marked && store->packetSize > 0.0) *withPacket = true;
  }
  return true;
}

void takeFromStore(PacketRound& round, TEDataStore_t* store, double amount) {
  TETakeForDownlink(round.flow, &store->resources, amount);
}

// Starts the packet of the next marked store in turn; false when that store
// had no packet to give (it is then passed over until new data arrive).
bool startPacket(PacketRound& round, int priority) {
  TEExperiment_t* memory = round.memory;
  const int count = memory->nrOfDataStores;
  const int start = priority > TE_NOT_DOWNLINKED_PRIORITY ? 0 : memory->lastServed[priority] + 1;
  int index = -1;
  for (int k = 0; k < count && index < 0; ++k) {
    const int s = ((start + k) % count + count) % count;
    if (round.stores[static_cast<size_t>(s)].marked) index = s;
  }
  if (index < 0) return false;
  TEDataStore_t* store = memory->dataStores[index];
  const double factor = round.flow.factor;
  double volume = 0.0;
  if (!holdsWholePacket(store, factor)) {
    if (round.dumpEntirePackets || TEFillOf(store) <= 0.0) {
      store->drained = 1;
      memory->lastServed[store->priority] = index;
      return false;
    }
    memory->packetRemaining = TEFillOf(store) * TEBytesPerMegaByte;
    volume = TEFillOf(store) / factor;
  } else {
    volume = 8.0 * factor * store->packetSize / TEBitsPerMegaByte;
    TEUpdatePacketSize(store);
    memory->packetRemaining = store->packetSize;
  }
  takeFromStore(round, store, volume);
  memory->packetStore = index;
  memory->packetPriority = store->priority;
  memory->packetActive = 1;
  return true;
}

int markedHoldingData(const PacketRound& round) {
  int count = 0;
  for (int s = 0; s < round.memory->nrOfDataStores; ++s)
    if (round.stores[static_cast<size_t>(s)].marked && holdsData(round.memory->dataStores[s], round.flow.factor))
      ++count;
  return count;
}

bool anyMarked(const PacketRound& round) {
  for (const Candidate& candidate : round.stores)
    if (candidate.marked) return true;
  return false;
}

// Stores without packets share the capacity evenly, in rounds from the first
// store; false when the share became too small to move anything.
bool shareCapacity(PacketRound& round) {
  const int count = round.memory->nrOfDataStores;
  double share = 0.0;
  for (int s = 0; round.capacity > 0.0 && anyMarked(round); s = (s + 1) % count) {
    if (s == 0) {
      const int holding = markedHoldingData(round);
      share = holding > 0 ? round.capacity / holding : round.capacity;
      if (share < TEVolumeTolerance) return false;
    }
    Candidate& candidate = round.stores[static_cast<size_t>(s)];
    if (!candidate.marked) continue;
    TEDataStore_t* store = round.memory->dataStores[s];
    if (TEFillOf(store) <= 0.0) {
      store->drained = 1;
      candidate.marked = false;
      continue;
    }
    const double amount = TEFillOf(store) > 0.0 ? std::fmin(share, TEFillOf(store) / round.flow.factor) : 0.0;
    takeFromStore(round, store, amount);
    TECorrectHousekeepingRate(round.flow, store, amount);
    round.capacity = TESnapVolume(round.capacity - amount);
    if (TEFillOf(store) == 0.0) candidate.marked = false;
  }
  return true;
}

Selection select(PacketRound& round) {
  bool withPacket = false;
  if (!markLowestPriority(round, &withPacket)) return Selection::kNone;
  if (!withPacket) return shareCapacity(round) ? Selection::kShared : Selection::kNone;
  int lowest = -1;
  for (int s = 0; s < round.memory->nrOfDataStores; ++s)
    if (round.stores[static_cast<size_t>(s)].marked) {
      lowest = round.memory->dataStores[s]->priority;
      break;
    }
  // A store passed over for want of a packet leaves the selection; choose again.
  return startPacket(round, lowest) ? Selection::kPacket : Selection::kShared;
}

// After the last byte of a packet: the store's next packet size, taken from its
// packet-size queue or from the next file of its download queue.
void nextPacketSize(TEDataStore_t* store) {
  double size = 0.0;
  if (store->packetSizeHead != nullptr)
    size = TEDequeuePacketSize(store, 1);
  else if (store->downloadHead != nullptr)
    size = TEFileDownloaded(store, 1);
  else
    return;
  if (size > 0.0 && TEUpdatePacketSize(store) == 0)
    store->packetSize = store->filesLayer != 0 ? -1.0 : store->description->packetSize;
}

// Sends what the step allows of the packet in progress.
void send(PacketRound& round) {
  TEExperiment_t* memory = round.memory;
  TEDataStore_t* store = memory->dataStores[memory->packetStore];
  const double capacity = round.capacity * TEBytesPerMegaByte;
  double moved = capacity;
  if (memory->packetRemaining > capacity) {
    memory->packetRemaining -= capacity;
    TECheckFilePartDownlinked(store, capacity);
  } else {
    // The packet ends here, also when nothing of it was left to send (a size
    // that was not positive): left open, it would hold the downlink for ever.
    moved = std::fmax(0.0, memory->packetRemaining);
    memory->packetRemaining = 0.0;
    TECheckFilePartDownlinked(store, moved);
    nextPacketSize(store);
    memory->packetActive = 0;
    if (memory->packetPriority >= 0 && memory->packetPriority <= TE_NOT_DOWNLINKED_PRIORITY)
      memory->lastServed[memory->packetPriority] = memory->packetStore;
  }
  const double left = capacity - moved;
  round.capacity = left < kByteTolerance ? 0.0 : left / TEBytesPerMegaByte;
  TECorrectHousekeepingRate(round.flow, store, moved / TEBytesPerMegaByte);
}

}  // namespace

void TEPacketDownlink(TEStageFlow& flow, double capacity) {
  TEExperiment_t* memory = flow.target;
  PacketRound round{flow, memory, CRGetYRKBooleanSetting(DUMP_ENTIRE_PACKETS) != 0, capacity,
                    std::vector<Candidate>(static_cast<size_t>(memory->nrOfDataStores))};
  while (round.capacity > 0.0) {
    if (memory->packetActive == 0) {
      const Selection selection = select(round);
      if (selection == Selection::kNone) return;
      if (selection == Selection::kShared) continue;
    }
    send(round);
  }
}

double TEDequeuePacketSize(TEDataStore_t* store, YRKBool_t markDone) {
  if (TEPacketSizeNode_t* head = store->packetSizeHead) {
    const double size = head->size;
    store->packetSizeHead = head->next;
    if (store->packetSizeHead == nullptr) store->packetSizeTail = nullptr;
    TEFreeMemory(head);
    return size;
  }
  if (store->downloadHead == nullptr) return -1.0;
  const double size = TEFileDownloaded(store, markDone);
  return size < 1e-12 ? 0.125 : size;
}

void TEEnqueuePacketSize(TEDataStore_t* store, double sizeBytes) {
  TEPacketSizeNode_t* node = TE_NEW(TEPacketSizeNode_t);
  if (node == nullptr) return;
  node->size = sizeBytes;
  TELinkAtTail(store->packetSizeHead, store->packetSizeTail, node);
}
