#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEPeriods.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"

// Latency periods: each latency event opens a period; every non-selective
// store gets a period record and a marker item, so that the data written from
// now on are tagged with the new period and the marker's leaving the store
// tells when the period's first data could have reached the ground.

namespace {

bool openPeriod(TEDataStore_t* store, double now) {
  TELatencyPeriod_t period{};
  if (!TE_APPEND(store->latencyPeriods, store->nrOfLatencyPeriods, period)) return false;
  TELatencyItem_t* marker = TE_APPEND_NEW(store->latencyItems, store->nrOfLatencyItems);
  if (marker == nullptr) return false;
  marker->time = now;
  marker->volume = 0.0;
  marker->period = TELatencyPeriodIndex + 1;
  marker->marker = 1;
  store->lastItemFromStep = 0;
  return true;
}

}  // namespace

void TEDropLeadingEmptyItems(TEDataStore_t* store) {
  int removed = 0;
  while (removed < store->nrOfLatencyItems - 1) {
    TELatencyItem_t* item = store->latencyItems[removed];
    if (item != nullptr && (item->volume != 0.0 || item->marker != 0)) break;
    TEFreeMemory(item);
    ++removed;
  }
  if (removed == 0) return;
  for (int i = removed; i < store->nrOfLatencyItems; ++i) store->latencyItems[i - removed] = store->latencyItems[i];
  store->nrOfLatencyItems -= removed;
  store->firstItem = -1;
}

void TENewLatencyPeriod() {
  const double now = TERelativeNow();
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment_t* experiment = TEExperiment[e];
    for (int s = 0; s < experiment->nrOfDataStores; ++s) {
      TEDataStore_t* store = experiment->dataStores[s];
      if (store->description->selective == 0 && !openPeriod(store, now)) return;
      if (store->nrOfLatencyItems > 0) TEDropLeadingEmptyItems(store);
    }
  }
  const int index = TELatencyPeriodIndex + 1;
  int count = index;
  if (!TE_APPEND(TELatencyPeriodTime, count, now)) return;
  TELatencyPeriodIndex = index;
}

int TEGetNrOfLatencyPeriods() { return TELatencyPeriodIndex + 1; }

double TEGetLatencyPeriodTime(int index) {
  // Plugins ask for any index: one outside the periods has no time.
  if (index < 0 || index >= TEGetNrOfLatencyPeriods() || TELatencyPeriodTime == nullptr) return 0.0;
  return TELatencyPeriodTime[index];
}

void TECompleteLatencyPeriods() {
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment_t* experiment = TEExperiment[e];
    for (int s = 0; s < experiment->nrOfDataStores; ++s) {
      TEDataStore_t* store = experiment->dataStores[s];
      if (store->nrOfLatencyPeriods == 0) continue;
      int firstHeld = -1;
      for (int i = 0; i < store->nrOfLatencyItems; ++i) {
        const TELatencyItem_t* item = store->latencyItems[i];
        if (item == nullptr || item->volume == 0.0 || item->period < 0 || item->period >= store->nrOfLatencyPeriods)
          continue;
        store->latencyPeriods[item->period].started = 1;
        if (firstHeld < 0) firstHeld = item->period;
      }
      const int complete = firstHeld < 0 ? store->nrOfLatencyPeriods : firstHeld;
      for (int p = 0; p < complete; ++p) store->latencyPeriods[p].complete = 1;
    }
  }
}
