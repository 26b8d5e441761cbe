/*
 * Applies changes addressed by experiment and store labels to the executor's records, answering 1
 * on success and the internal error's result for an unknown label. Setting a priority also fills
 * or empties the store's download queue, whose nodes only refer to files held in the store's own
 * list. A fill change is passed on to the latency bookkeeping when that setting is on.
 */
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"

#include <algorithm>
#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The data-store operations that do not move data: the timeline header's local
// memories and fills, downlink priorities with the queues they open or close,
// and the step's data-store change records.

namespace {

constexpr double kTimeTolerance = 1e-6;

// A time within the tolerance of zero counts as not set.
bool downlinkStarted(const TEFile_t* file) { return std::fabs(file->downlinkStartTime) > kTimeTolerance; }
bool closed(const TEFile_t* file) { return std::fabs(file->closeTime) > kTimeTolerance; }

// The store of an experiment named by labels; the internal error's result
// (0) when either is unknown.
TEDataStore_t* storeOf(const char* storeLabel, const char* experimentLabel, int* result) {
  const int experiment = TEGetExperimentID(experimentLabel);
  if (experiment < 0) {
    *result = TEReportInternalError(2084);
    return nullptr;
  }
  const int store = TEGetDataStoreByName(experiment, storeLabel);
  if (store < 0) {
    *result = TEReportInternalError(2085);
    return nullptr;
  }
  *result = 1;
  return TEExperiment[experiment]->dataStores[store];
}

}  // namespace

// Sets absolute values without limiting them, unlike TEUpdateDataStore, which adds increments and
// clamps.
int TEUpdateMemory(const char* experimentLabel, double memory, double accumulated) {
  const int experiment = TEGetExperimentID(experimentLabel);
  if (experiment < 0) return TEReportInternalError(2083);
  TEExperiment[experiment]->resources.value[TE_RES_MEMORY] = memory;
  TEExperiment[experiment]->resources.value[TE_RES_ACCUMULATED] = accumulated;
  return 1;
}

int TEUpdateDataStore(const char* storeLabel, const char* experimentLabel, double fillIncrement,
                      double accumulatedIncrement) {
  int result = 0;
  TEDataStore_t* store = storeOf(storeLabel, experimentLabel, &result);
  if (store == nullptr) return result;
  const bool latency = CRGetYRKBooleanSetting(COMPUTE_DS_LATENCY) != 0;
  double& fill = store->resources.value[TE_RES_MEMORY];
  // Taken before the fill changes, because TEUpdateDSLatency derives the added volume from the
  // difference. With a fill of 90, a size of 100 and an increment of 25, the fill becomes 100 and
  // 10 is recorded as added.
  if (latency) store->fillAtStepStart = fill;
  fill = std::min(std::max(0.0, fill + fillIncrement), store->description->memorySize);
  double& left = store->resources.value[TE_RES_ACCUMULATED];
  left = std::max(0.0, left + accumulatedIncrement);
  if (latency) {
    store->fillAfterGeneration = fill;
    if (store->description->selective == 0) store->latencyPending = 1;
    // With this cleared and fillAfterGeneration equal to the final fill, the latency update
    // records the added data but drains nothing.
    store->drained = 0;
    TEUpdateDSLatency(store, 1);
  }
  return 1;
}

int TEUpdateDataStorePriority(const char* storeLabel, const char* experimentLabel, int priority) {
  int result = 0;
  TEDataStore_t* store = storeOf(storeLabel, experimentLabel, &result);
  if (store == nullptr) return result;
  // Must be stored before the queue is refilled, since TEEnqueueAllFilesForDownload checks it.
  // Values above TE_NOT_DOWNLINKED_PRIORITY take the store out of downlinking.
  store->priority = priority;
  if (store->filesLayer == 0) return 1;
  if (priority > TE_NOT_DOWNLINKED_PRIORITY)
    TEDequeueAllFilesForDownload(store);
  else
    TEEnqueueAllFilesForDownload(store);
  return 1;
}

// Does nothing when a file of the same name is already queued, so repeated calls are harmless.
void TEEnqueueFileDownload(TEDataStore_t* store, TEFile_t* file) {
  for (const TEFileNode_t* node = store->downloadHead; node != nullptr; node = node->next)
    if (node->file != nullptr && YRKCompareLabels(node->file->name, file->name) != 0) return;
  TEFileNode_t* node = TE_NEW(TEFileNode_t);
  if (node == nullptr) return;
  node->file = file;
  TELinkAtTail(store->downloadHead, store->downloadTail, node);
}

void TEEnqueueAllFilesForDownload(TEDataStore_t* store) {
  if (store->filesLayer == 0 || store->priority > TE_NOT_DOWNLINKED_PRIORITY) return;
  // Files still open, or whose downlink has begun, are passed over.
  for (TEFile_t* file = store->filesHead; file != nullptr; file = file->next)
    if (closed(file) && !downlinkStarted(file)) TEEnqueueFileDownload(store, file);
}

// Removes the files still waiting and keeps those whose downlink has started. Only the nodes are
// freed, not the files.
void TEDequeueAllFilesForDownload(TEDataStore_t* store) {
  if (store->filesLayer == 0) return;
  TEFileNode_t* kept = nullptr;
  // Holding the address of the link lets the head be removed like any other node.
  TEFileNode_t** link = &store->downloadHead;
  while (*link != nullptr) {
    TEFileNode_t* node = *link;
    if (node->file != nullptr && !downlinkStarted(node->file)) {
      *link = node->next;
      TEFreeMemory(node);
    } else {
      kept = node;
      link = &node->next;
    }
  }
  // The last node kept becomes the tail, or null if none is left; otherwise the next append would
  // go through a freed node.
  store->downloadTail = kept;
}

void TEResetDataStoreChanges() {
  // Freeing the table releases only the records, so the values each one owns must go first.
  for (int c = 0; c < TENrOfDataStoreChanges; ++c)
    if (TEDataStoreChange[c] != nullptr) TEFreeMemory(TEDataStoreChange[c]->values);
  TEFreeTable(TEDataStoreChange, TENrOfDataStoreChanges, TEFreeBlock<TEDataStoreChange_t>);
}
