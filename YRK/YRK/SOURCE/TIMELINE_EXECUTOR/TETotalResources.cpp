#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEVolumes.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

// The check of the step's totals: each data store and local memory that fills
// up is cut to its size, reports one "full" conflict when it fills and one
// "recovered" with the volume lost in between when it drains again (a store
// also keeps an overflow record of the period); the experiments' loads go to
// the power model, whose overdraw and battery conditions are reported when
// they change; data buses are checked against their warning level and limit.
// The power model, the buses and the resource reports are left to the step's
// full check.

namespace {

// A full memory holds its size; the rest is lost.
double cutToSize(double& fill, double size) {
  if (fill <= size) return 0.0;
  const double excess = fill - size;
  fill = size;
  return excess;
}

const char* const kStoreLost = "Lost %g [%s] of data store %s memory";
const char* const kLocalMemoryLost = "Lost %g [%s] of experiment local memory";

// A selective store overflows by design: it reports only when asked to.
bool storeReported(const TEDataStore_t* store) {
  return store->description->selective == 0 || TEIsReportConflictsOnSelectiveDSEnabled() != 0;
}

void reportLost(const TEExperiment_t* experiment, const char* type, const char* format, const char* store,
                double lost) {
  const CROutputFormat_t* output = CRGetOutputFormat(CR_OUTPUT_MEMORY, CR_LEVEL_EXPERIMENT, experiment->label, nullptr);
  if (store != nullptr)
    TEReportConflictFormat(experiment->label, type, "MEMORY", 2, 0, format, lost * output->factor, output->unit, store);
  else
    TEReportConflictFormat(experiment->label, type, "MEMORY", 2, 0, format, lost * output->factor, output->unit);
}

void openOverflow(TEDataStore_t* store) {
  void* grown =
      TEReallocateMemory(store->overflows, store->nrOfOverflows, sizeof(TEOverflow_t), __FILE__, __LINE__);
  if (grown == nullptr) return;
  store->overflows = static_cast<TEOverflow_t*>(grown);
  store->overflows[store->nrOfOverflows] = TEOverflow_t{TECurrentDateTime, 0.0, 0.0};
  store->overflowOpen = 1;
}

void closeOverflow(TEDataStore_t* store) {
  if (store->overflowOpen == 0) return;
  TEOverflow_t& record = store->overflows[store->nrOfOverflows];
  record.end = TECurrentDateTime;
  record.lostVolume = store->lostVolume;
  ++store->nrOfOverflows;
  store->overflowOpen = 0;
}

// The room, in megabytes, a full store must make below its size to stop being
// full: a whole packet, its packet size. A store of files sends each file as
// one packet, taken from the fill when its downlink starts: while a file is in
// flight it has left the fill already, and the packet still to make room for
// is the next file waiting in the download queue. With none waiting there is
// no packet, as for a store with an empty queue: back at its size, the store
// is no longer full.
double packetRoom(const TEExperiment_t* experiment, int index, const TEDataStore_t* store) {
  const bool inFlight = store->filesLayer != 0 && store->downloadHead != nullptr && experiment->packetActive != 0 &&
                        experiment->packetStore == index;
  if (!inFlight) return store->packetSize / TEBytesPerMegaByte;
  const TEFileNode_t* waiting = store->downloadHead->next;
  if (waiting == nullptr || waiting->file == nullptr || waiting->file->size <= -1.0) return -1.0 / TEBytesPerMegaByte;
  return std::fmax(0.0, TEFilePacketBytes(waiting->file)) / TEBytesPerMegaByte;
}

void checkStore(TEExperiment_t* experiment, int index, TEDataStore_t* store) {
  double& fill = TEFillOf(store);
  if (fill < 0.0) fill = 0.0;
  TEUpdatePacketSize(store);
  const double size = store->description->memorySize;
  const bool newlyFull = store->full == 0 && fill >= size + 1.0 / TEBitsPerMegaByte;
  if (newlyFull) store->full = 1;
  const double excess = store->full != 0 ? cutToSize(fill, size) : 0.0;
  // What the store lost was written into its open file: the file keeps what
  // the store holds of it.
  if (store->filesLayer != 0) TESettleFileIntake(store, excess * TEBytesPerMegaByte);
  if (store->full == 0) return;
  const bool reported = storeReported(store);
  const char* label = store->description->label;
  if (newlyFull) {
    if (reported) {
      TEReportConflictFormat(experiment->label, "DATA_STORE_FULL", "MEMORY", 3, 0, "Data store for exp %s full", label);
      if (store->overflowOpen == 0) openOverflow(store);
    }
    store->lostVolume = excess;
  } else {
    store->lostVolume += excess;
  }
  if (fill >= size - packetRoom(experiment, index, store)) return;
  if (reported) TEReportConflictFormat(experiment->label, "DATA_STORE_FULL", "MEMORY", 1, 1, "Data store for exp %s full", label);
  if (store->lostVolume > 0.0) {
    if (reported) reportLost(experiment, "DATA_STORE_LOST", kStoreLost, label, store->lostVolume);
    closeOverflow(store);
  }
  store->full = 0;
}

bool isDownlink(int dataflow) {
  return dataflow == DR_DATAFLOW_FROM || dataflow == DR_DATAFLOW_FROM_DS || dataflow == DR_DATAFLOW_FROM_FTS;
}

void checkLocalMemory(TEExperiment_t* experiment) {
  double& memory = experiment->resources.value[TE_RES_MEMORY];
  if (memory < 0.0) memory = 0.0;
  if (isDownlink(experiment->description->dataflow)) return;
  const double size = experiment->description->localMemory;
  const bool newlyFull =
      experiment->memoryFull == 0 && std::fabs(size) > 1e-6 && memory >= size + 1.0 / TEBitsPerMegaByte;
  if (newlyFull) experiment->memoryFull = 1;
  if (experiment->memoryFull == 0) return;
  const double excess = cutToSize(memory, size);
  if (newlyFull) {
    TEReportConflict(experiment->label, "MEMORY_FULL", "Local memory full", "MEMORY", 3, 0);
    experiment->memoryLostVolume = excess;
  } else {
    experiment->memoryLostVolume += excess;
  }
  if (memory >= size) return;
  TEReportConflict(experiment->label, "MEMORY_FULL", "Local memory full", "MEMORY", 1, 1);
  if (experiment->memoryLostVolume > 0.0)
    reportLost(experiment, "MEMORY_LOST", kLocalMemoryLost, nullptr, experiment->memoryLostVolume);
  experiment->memoryFull = 0;
}

TEValue3_t* powerOf(TEResources_t* resources) { return reinterpret_cast<TEValue3_t*>(&resources->value[0]); }

void addExperiment(TEExperiment_t* experiment) {
  if (experiment->nrOfDataStores > 0) {
    experiment->resources.value[TE_RES_MEMORY] = 0.0;
    experiment->resources.value[TE_RES_PREVIOUS_ACCUMULATED] = 0.0;
    experiment->resources.value[TE_RES_ACCUMULATED] = 0.0;
    for (int s = 0; s < experiment->nrOfDataStores; ++s) {
      TEDataStore_t* store = experiment->dataStores[s];
      checkStore(experiment, s, store);
      experiment->resources.value[TE_RES_MEMORY] += TEFillOf(store);
      if (store->description->selective == 0)
        experiment->resources.value[TE_RES_ACCUMULATED] += store->resources.value[TE_RES_ACCUMULATED];
    }
  }
  checkLocalMemory(experiment);
  if (yrkng_PowerModel_addExperimentPowerLoad != nullptr)
    yrkng_PowerModel_addExperimentPowerLoad(powerOf(&TETotalResources), powerOf(&experiment->resources));
  const int dataflow = experiment->description->dataflow;
  if (isDownlink(dataflow) || dataflow == DR_DATAFLOW_MASS_MEMORY) return;
  for (int m = TE_RES_AVG_UPLOAD; m <= TE_RES_LOW_DOWNLOAD; ++m)
    TETotalResources.value[m] += experiment->resources.value[m];
  TETotalResources.value[TE_RES_MEMORY] += experiment->resources.value[TE_RES_MEMORY];
  TETotalResources.value[TE_RES_ACCUMULATED] += experiment->resources.value[TE_RES_ACCUMULATED];
}

// A power condition reports when it changes; the latch follows it.
void powerCondition(YRKBool_t now, char* latch, const char* text, int arising, int recovered) {
  if ((now != 0) != (*latch != 0) && arising > 0) {
    if (now != 0)
      TEReportConflict("SPACECRAFT", "POWER_OVERDRAW", text, "POWER", arising, 0);
    else
      TEReportConflict("SPACECRAFT", "POWER_OVERDRAW", text, "POWER", recovered, 1);
  }
  *latch = now != 0 ? 1 : 0;
}

void checkPower() {
  YRKBool_t overdraw = 0;
  YRKBool_t batteryOverdraw = 0;
  YRKBool_t softLimit = 0;
  YRKBool_t hardLimit = 0;
  if (yrkng_PowerModel_update != nullptr)
    yrkng_PowerModel_update(TEBookingTime, powerOf(&TETotalResources), &TEAvailablePower, &overdraw, &batteryOverdraw,
                            &softLimit, &hardLimit);
  powerCondition(overdraw, &TEPreviousPowerOverdraw, "Total power overdraw", 3, 1);
  const int battery = TEPPowerFromBattOverdrawConflictSeverity;
  powerCondition(batteryOverdraw, &TEPreviousPowerFromBattOverdraw, "Power from Battery Overdraw", battery, battery);
  powerCondition(softLimit, &TEPreviousBattDodSoftLimit, "DOD has reached the soft limit", 2, 2);
  powerCondition(hardLimit, &TEPreviousBattDodHardLimit, "DOD has reached the hard limit", 3, 3);
}

void busLevel(const TEDataBus_t* bus, double level, const char* type, const char* format, int severity) {
  if (level <= 0.0) return;
  if (bus->rate > level && bus->previousRate <= level)
    TEReportConflictFormat("SPACECRAFT", type, "OBDH", severity, 0, format, bus->label);
  else if (bus->rate <= level && bus->previousRate > level)
    TEReportConflictFormat("SPACECRAFT", type, "OBDH", 1, 1, format, bus->label);
}

void checkBuses() {
  TETotalDataBusRate = 0.0;
  for (int b = 0; b < TENrOfDataBuses; ++b) {
    const TEDataBus_t* bus = TEDataBus[b];
    busLevel(bus, bus->description->rateWarning, "BUS_RATE_WARNING", "Data bus %s warning level exceeded", 2);
    busLevel(bus, bus->description->rateLimit, "BUS_RATE_LIMIT", "Data bus %s rate limit exceeded", 3);
    TETotalDataBusRate += bus->rate;
  }
}

}  // namespace

void TECheckTotalResources(YRKBool_t fullCheck) {
  TETotalResources = TEResources_t{};
  for (int e = 0; e < TENrOfExperiments; ++e) addExperiment(TEExperiment[e]);
  // The power model integrates the battery over the whole step and the
  // resource reports add the step's energy: both run once per step, in the
  // full check after the step's resources. A transfer or deletion within the
  // step only checks the stores it changed; running them there too would
  // count the step's energy again with the previous step's totals.
  if (fullCheck == 0) return;
  checkPower();
  checkBuses();
  TEUpdateResourcesReport();
}

void TECompleteOverflows() {
  // A memory still full at the end would otherwise keep what it lost to
  // itself: it reports its loss here, as on leaving the full state, and every
  // store closes its overflow record, whatever the kind of its experiment, so
  // that the overflows report holds the same volume.
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment_t* experiment = TEExperiment[e];
    for (int s = 0; s < experiment->nrOfDataStores; ++s) {
      TEDataStore_t* store = experiment->dataStores[s];
      if (store->full != 0 && store->lostVolume > 0.0 && storeReported(store))
        reportLost(experiment, "DATA_STORE_LOST", kStoreLost, store->description->label, store->lostVolume);
      closeOverflow(store);
    }
    if (experiment->memoryFull != 0 && experiment->memoryLostVolume > 0.0)
      reportLost(experiment, "MEMORY_LOST", kLocalMemoryLost, nullptr, experiment->memoryLostVolume);
  }
}
