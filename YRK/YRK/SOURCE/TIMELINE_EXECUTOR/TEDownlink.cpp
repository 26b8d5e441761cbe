#include <cmath>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStageFlow.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEVolumes.h"

// Stage 2 of the memory update: the downlink capacity of a flow, less the TM
// frame overhead and the housekeeping data still waiting, takes data out of the
// memory or store the flow names. A mass memory with stores is served by its
// file-transfer sequences (FTS) or by the packet round robin; an experiment with
// virtual channels is left to the next-generation downlink devices.

namespace {

// What of `capacity` megabytes a store or memory can give: all of it when it
// holds f times that, else what it holds.
double available(const TEStageFlow& flow, TEResources_t* source, double capacity) {
  const double fill = TEFillOf(source);
  if (fill >= flow.factor * capacity) return capacity;
  return fill > 0.0 ? fill / flow.factor : 0.0;
}

void drainReceiver(TEStageFlow& flow, double capacity) {
  if (flow.receiver == nullptr) return;
  TETakeForDownlink(flow, flow.receiver, available(flow, flow.receiver, capacity));
}

// The capacity of the step left once the frame overhead and the pending
// housekeeping volume are served; 0 when nothing is left.
double capacityAfterHousekeeping(TEStageFlow& flow) {
  TEExperiment_t* experiment = flow.experiment;
  double capacity = flow.volume;
  const double overhead = experiment->description->tmFrameOverhead;
  if (overhead > 0.0) capacity = std::fmax(0.0, flow.volume - overhead * TEBookingTime / TEBitsPerMegaByte);
  double& pending = experiment->work.pendingHousekeeping;
  if (pending >= capacity) {
    pending -= capacity;
    return 0.0;
  }
  if (pending > 0.0) {
    capacity -= pending;
    pending = 0.0;
  }
  return capacity;
}

void endFTS(TEExperiment_t* target) {
  target->ftsActive = 0;
  target->ftsLast = target->ftsCurrent;
  target->ftsHasLast = 1;
}

void stopSingleShotFTS(TEExperiment_t* target) {
  target->ftsRepeating = 0;
  target->ftsHasLast = 0;
  target->ftsMoved = 0.0;
}

// The next FTS with data, searched cyclically after the last one served; false
// when there is none or a single-shot sequence has run out.
bool selectFTS(TEExperiment_t* target) {
  const int count = target->nrOfFTSs;
  if (count == 0) return false;
  int start = target->ftsHasLast != 0 ? target->ftsLast + 1 : 0;
  if (start >= count) {
    if (TESingleShotFTS != 0) {
      stopSingleShotFTS(target);
      return false;
    }
    start = 0;
  }
  for (int k = 0; k < count; ++k) {
    if (start + k == count && TESingleShotFTS != 0) {
      stopSingleShotFTS(target);
      return false;
    }
    const int index = (start + k) % count;
    const TEFTS_t* fts = target->ftsRecords[index];
    TEDataStore_t* store = target->dataStores[fts->dataStore];
    TEMarkDrainedWhenEmpty(store);
    if (fts->state == 1 && store->resources.value[TE_RES_MEMORY] > 0.0) {
      target->ftsActive = 1;
      target->ftsCurrent = index;
      target->ftsMoved = 0.0;
      return true;
    }
  }
  return false;
}

}  // namespace

void TETakeForDownlink(TEStageFlow& flow, TEResources_t* source, double amount) {
  const double stored = flow.factor * amount;
  double& fill = TEFillOf(source);
  fill = TESnapVolume(fill - stored);
  source->value[TE_RES_ACCUMULATED] += stored;
  flow.holder->value[TE_RES_ACCUMULATED] += amount;
  if (flow.bus != nullptr) flow.bus->rate += amount * flow.rate / flow.volume * flow.factor;
}

void TECorrectHousekeepingRate(TEStageFlow& flow, const TEDataStore_t* source, double amount) {
  if (source->description->kind != DR_STORE_HK || flow.rate <= 0.0 || flow.experiment->dataAccounting == 0) return;
  flow.experiment->downlinkRate -= amount * flow.rate / flow.volume;
}

void TEMarkDrainedWhenEmpty(TEDataStore_t* store) {
  if (store->latencyPending != 0 && store->drained == 0 && store->resources.value[TE_RES_MEMORY] == 0.0)
    store->drained = 1;
}

void TEDownlinkStage(TEStageFlow& flow) {
  const int type = flow.flow->flowType;
  if (type != DR_DATAFLOW_FROM && type != DR_DATAFLOW_FROM_DS && type != DR_DATAFLOW_FROM_FTS) return;
  TEAvailableDownlink += flow.rate;
  const double capacity = capacityAfterHousekeeping(flow);
  if (capacity == 0.0) return;
  TEExperiment_t* experiment = flow.experiment;
  if (flow.rate > 0.0 && experiment->dataAccounting != 0 && flow.flow->housekeeping == 0)
    experiment->downlinkRate += capacity * flow.rate / flow.volume;
  if (experiment->hasVirtualChannels != 0 || flow.target == nullptr) return;
  if (type == DR_DATAFLOW_FROM_FTS) {
    TEFTSDownlink(flow, capacity);
  } else if (type == DR_DATAFLOW_FROM_DS) {
    if (flow.store != nullptr) TEMarkDrainedWhenEmpty(flow.store);
    drainReceiver(flow, capacity);
  } else if (flow.target->nrOfDataStores > 0) {
    TEPacketDownlink(flow, capacity);
  } else {
    drainReceiver(flow, capacity);
  }
}

void TEFTSDownlink(TEStageFlow& flow, double capacity) {
  TEExperiment_t* target = flow.target;
  if (target->ftsFlag != 0) {
    TECheckFTSDataVolumes(target);
    target->ftsFlag = 0;
  }
  if (target->ftsRepeating == 0 || capacity <= 0.0) return;
  double e = capacity;
  // An FTS granted nothing ends without moving data and is found again by the
  // next search: once every record ended idle in turn, nothing can move.
  int idleEnds = 0;
  while (e > 0.0 && idleEnds <= target->nrOfFTSs) {
    if (target->ftsActive == 0) {
      if (!selectFTS(target)) return;
      continue;
    }
    const TEFTS_t* fts = target->ftsRecords[target->ftsCurrent];
    TEDataStore_t* store = target->dataStores[fts->dataStore];
    double moved = 0.0;
    if (fts->state == 1) {
      moved = available(flow, &store->resources, e);
      if (target->ftsMoved + flow.factor * moved > fts->volume) moved = (fts->volume - target->ftsMoved) / flow.factor;
      if (moved > 0.0) {
        TETakeForDownlink(flow, &store->resources, moved);
        target->ftsMoved += flow.factor * moved;
        e = TESnapVolume(e - moved);
        TECorrectHousekeepingRate(flow, store, moved);
      }
    }
    if (fts->state != 1 || store->resources.value[TE_RES_MEMORY] == 0.0 ||
        target->ftsMoved > fts->volume - 1e-12) {
      endFTS(target);
      idleEnds = moved > 0.0 ? 0 : idleEnds + 1;
    }
  }
}
