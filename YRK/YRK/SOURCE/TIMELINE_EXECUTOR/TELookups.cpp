/*
 * Turns labels, numbers and description pointers into positions in the executor's tables, or into
 * the records themselves. Index functions return -1 and pointer functions null when nothing
 * matches. Label searches are linear and take the first match, while PIDs are found by binary
 * search and so depend on a sorted table.
 */
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Look-ups of the executor's records by label, by number and by description.

int TEGetExperimentID(const char* label) {
  if (label == nullptr) return -1;
  for (int i = 0; i < TENrOfExperiments; ++i)
    if (YRKCompareLabels(TEExperiment[i]->label, label) != 0) return i;
  return -1;
}

// The result indexes this experiment's own modules and has no meaning for another experiment.
int TEGetModuleID(const char* experimentLabel, const char* moduleLabel) {
  const int e = TEGetExperimentID(experimentLabel);
  if (e < 0 || moduleLabel == nullptr) return -1;
  const TEExperiment_t* experiment = TEExperiment[e];
  for (int m = 0; m < experiment->nrOfModules; ++m)
    if (YRKCompareLabels(experiment->modules[m]->label, moduleLabel) != 0) return m;
  return -1;
}

TEExperiment_t* TEGetExpTEfromExpDR(const DRExperiment_t* description) {
  for (int i = 0; i < TENrOfExperiments; ++i)
    if (TEExperiment[i]->description == description) return TEExperiment[i];
  return nullptr;
}

// Compares instead of subtracting, since a difference of two ints can overflow. The arguments
// point to table entries, which are themselves pointers.
int TEPIDCompareFunction(const void* first, const void* second) {
  const int a = (*static_cast<TEPID_t* const*>(first))->pid;
  const int b = (*static_cast<TEPID_t* const*>(second))->pid;
  return a < b ? -1 : (a > b ? 1 : 0);
}

// TEPID must be in ascending pid order, as TEPIDCompareFunction defines it. For pids 10, 20, 30,
// 40 and the number 30, middle is 1, then low becomes 2 and index 2 is returned. An empty table
// starts with high at -1 and skips the loop.
int TEGetPIDIndex(int pidNumber) {
  int low = 0;
  int high = TENrOfPIDs - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int pid = TEPID[middle]->pid;
    if (pid == pidNumber) return middle;
    if (pid < pidNumber) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return -1;
}

TEPID_t* TEGetPID(int pidNumber) {
  const int index = TEGetPIDIndex(pidNumber);
  return index >= 0 ? TEPID[index] : nullptr;
}

int TEGetDataFlowDefIndex(const TEExperiment_t* experiment, const char* label) {
  if (experiment == nullptr || label == nullptr) return -1;
  for (int d = 0; d < experiment->nrOfDataFlowDefs; ++d)
    if (YRKCompareLabels(experiment->dataFlowDefs[d]->description->label, label) != 0) return d;
  return -1;
}

int TEGetDataStoreByName(int experiment, const char* label) {
  if (experiment < 0 || experiment >= TENrOfExperiments || label == nullptr) return -1;
  const TEExperiment_t* record = TEExperiment[experiment];
  for (int s = 0; s < record->nrOfDataStores; ++s)
    if (YRKCompareLabels(record->dataStores[s]->description->label, label) != 0) return s;
  return -1;
}

int TEGetDataStoreByID(int experiment, int id) {
  if (experiment < 0 || experiment >= TENrOfExperiments) return -1;
  const TEExperiment_t* record = TEExperiment[experiment];
  for (int s = 0; s < record->nrOfDataStores; ++s) {
    const DRDataStore_t* store = record->dataStores[s]->description;
    if (store->hasId != 0 && store->id == id) return s;
  }
  return -1;
}

// Frees only data the flow owns, never the flow record. Clearing the pointer and the flag makes a
// second call do nothing.
void TEExtCleanupSourceFlow(TESourceFlow_t* flow) {
  if (flow == nullptr) return;
  if (flow->kind == TE_SOURCE_EXPLICIT && flow->ownsData != 0) {
    TEFreeMemory(flow->data);
    flow->data = nullptr;
    flow->ownsData = 0;
  }
}
