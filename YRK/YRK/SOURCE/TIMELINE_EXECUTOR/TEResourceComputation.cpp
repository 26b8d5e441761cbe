#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceComputation.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceValues.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

// The last call of every executor step: books the capacity of an ongoing
// pass, refreshes the inputs that come from outside the model, recomputes
// what changed (modelling, totals, PID totals; the later ones restore what the
// earlier left when only they must run), moves the step's volumes through the
// three processing stages, records a change of the stores' incoming rates and
// the elapsed time of the stores' open files.

namespace {

// The pass in progress holds one entry per downlink experiment, in experiment order.
void bookPassCapacity() {
  if (TEPassOngoing != 1 || TEPasses == nullptr) return;
  TEPass_t* pass = &TEPasses[TENrOfPasses];
  for (int k = 0; k < pass->nrOfExperiments; ++k) {
    TEPassExperiment_t& entry = pass->experiments[k];
    if (entry.experimentIndex < 0 || entry.experimentIndex >= TENrOfExperiments) continue;
    const double* resources = TEExperiment[entry.experimentIndex]->resources.value;
    const double capacity = resources[TE_RES_AVG_UPLOAD] * TEBookingTime / TEBitsPerMegaByte;
    const double used = resources[TE_RES_ACCUMULATED] - resources[TE_RES_PREVIOUS_ACCUMULATED];
    entry.passCapacity += capacity;
    entry.usedCapacity += used;
    entry.unusedCapacity += capacity - used;
  }
}

void startExperimentStep(TEExperiment_t* experiment) {
  experiment->work.previousMemory = experiment->resources.value[TE_RES_MEMORY];
  for (int s = 0; s < experiment->nrOfDataStores; ++s) {
    TEDataStore_t* store = experiment->dataStores[s];
    store->previousFill = store->resources.value[TE_RES_MEMORY];
    store->previousRate = store->resources.value[TE_RES_AVG_UPLOAD];
    store->resources.value[TE_RES_AVG_UPLOAD] = 0.0;
  }
}

// Refreshes the experiment's inputs and recomputes what they changed; at the
// first computation everything is queried and computed.
void computeExperiment(int index, bool first) {
  TEExperiment_t* experiment = TEExperiment[index];
  if (TEUseObservationProfiles != 0) TECheckExpEnvelopes(index, first ? 1 : 0);
  if (experiment->hasProfiles != 0) TECheckExpProfiles(experiment);
  if (experiment->hasRates != 0 && (first || CRDataRateResUpdated != 0 || experiment->ratesChanged != 0))
    TECheckExpResources(experiment);
  const TEStepChanges_t& changes = experiment->changes;
  if (first || changes.modellingChanged != 0 || changes.resourcesChanged != 0) {
    TEComputeExpModelling(experiment);
    TEComputeExpTotals(experiment, 0);
    TEComputePIDTotals(index, 0);
  } else if (changes.totalsChanged != 0) {
    TEComputeExpTotals(experiment, 1);
    TEComputePIDTotals(index, 0);
  } else if (changes.pidTotalsChanged != 0) {
    TEComputePIDTotals(index, 1);
  }
}

// Housekeeping data are generated between the start and the end event.
void accountHousekeeping(TEExperiment_t* experiment) {
  TEHousekeeping_t& housekeeping = experiment->housekeeping;
  if (housekeeping.enabled != 0) {
    const EHStateItem_t* start = housekeeping.startItem;
    const EHStateItem_t* end = housekeeping.endItem;
    if (start != nullptr && start->stateChanged != 0 && start->currentState == housekeeping.startState)
      housekeeping.startAccumulator += experiment->description->hkDataVolume;
    if (end != nullptr && end->stateChanged != 0 && end->currentState == housekeeping.endState) {
      experiment->work.pendingHousekeeping += housekeeping.startAccumulator;
      housekeeping.startAccumulator = 0.0;
    }
  }
  if (experiment->dataAccounting != 0) experiment->downlinkRate = 0.0;
}

TEPID_t* routingPID(const TEFlowData_t& flow) {
  if (flow.pidNumber < 0 || flow.pidIndex < 0 || flow.pidIndex >= TENrOfPIDs) return nullptr;
  return TEPID[flow.pidIndex];
}

bool modelledPID(const TEPID_t* pid) {
  return pid->enabled != 0 && pid->selection.selected == TE_SOURCE_MODELLING;
}

void runStage(TEExperiment_t* experiment, TEProcessingStage_t stage) {
  if (stage == TE_STAGE_GENERATION) accountHousekeeping(experiment);
  for (int v = 0; v < experiment->nrOfDataVolumes; ++v) {
    TEDataVolume_t* entry = experiment->dataVolumes[v];
    TEPID_t* pid = routingPID(entry->flow);
    if (pid != nullptr && (pid->enabled == 0 || (pid->selection.total.present != 0 &&
                                                  pid->selection.selected != TE_SOURCE_MODELLING)))
      continue;
    TEUpdateMemoryResources(experiment, &entry->flow, stage, pid != nullptr ? &pid->volume : nullptr,
                            entry->definition != nullptr ? &entry->definition->volume : nullptr,
                            entry->volume / TEBytesPerMegaByte, 0.0);
  }
  for (int m = 0; m < experiment->nrOfFlowMaps; ++m) {
    TEFlowMap_t* map = experiment->flowMaps[m];
    TEPID_t* pid = routingPID(map->target);
    if (map->target.pidNumber >= 0 && (pid == nullptr || !modelledPID(pid))) continue;
    const double volume = TEBookingTime * map->rate / TEBitsPerMegaByte;
    if (volume == 0.0) continue;
    const TEFlowData_t target = map->target;
    TEUpdateMemoryResources(experiment, &target, stage, pid != nullptr ? &pid->volume : nullptr,
                            map->definition != nullptr ? &map->definition->volume : nullptr, volume, map->rate);
  }
}

// A PID whose total comes from outside the model moves its volume itself.
void runPIDStage(TEProcessingStage_t stage) {
  for (int p = 0; p < TENrOfPIDs; ++p) {
    TEPID_t* pid = TEPID[p];
    if (pid->enabled == 0 || pid->selection.total.present == 0) continue;
    const double total = pid->selection.total.value;
    const double volume = TEBookingTime * total / TEBitsPerMegaByte;
    if (volume == 0.0 || pid->selection.selected == TE_SOURCE_MODELLING) continue;
    TEUpdateMemoryResources(TEExperiment[pid->experiment], &pid->flowData, stage, &pid->volume, nullptr, volume,
                            total);
  }
}

void runStages() {
  TEUpdateDataValues(0, 0);
  for (int s = TE_STAGE_GENERATION; s <= TE_STAGE_DOWNLINK; ++s) {
    const TEProcessingStage_t stage = static_cast<TEProcessingStage_t>(s);
    for (int e = 0; e < TENrOfExperiments; ++e) runStage(TEExperiment[e], stage);
    runPIDStage(stage);
    if (stage == TE_STAGE_TRANSPORT) TEUpdateDataValues(1, 0);
  }
}

// One record per step at most, when any store's incoming rate changed.
void recordDataStoreChange() {
  bool changed = false;
  for (int e = 0; e < TENrOfExperiments && !changed; ++e)
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s) {
      const TEDataStore_t* store = TEExperiment[e]->dataStores[s];
      if (!(store->previousRate == store->resources.value[TE_RES_AVG_UPLOAD])) changed = true;  // NaN differs
    }
  if (!changed) return;
  TEDataStoreChange_t* change = TE_APPEND_NEW(TEDataStoreChange, TENrOfDataStoreChanges);
  if (change == nullptr) return;
  change->time = TECurrentTime;
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s)
      if (!TE_APPEND(change->values, change->nrOfValues, TEExperiment[e]->dataStores[s]->resources.value[TE_RES_AVG_UPLOAD]))
        return;
}

void updateOpenFileTimes() {
  const double now = TEProfileTime();
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s) {
      TEDataStore_t* store = TEExperiment[e]->dataStores[s];
      if (store->elapsedTimeParam == TE_NOT_FOUND || store->elapsedTimeParam < 0) continue;
      const TEFile_t* open = TEGetOpenFile(store);
      TEStateParam[store->elapsedTimeParam]->value.intValue =
          open != nullptr ? static_cast<int>(std::trunc(now - open->openTime)) : 0;
    }
}

// The hook's value is present when it answers nonzero; without the hook it is absent.
bool queryPower(int experiment, double* value) {
  *value = 0.0;
  return yrkngGetExpPowerResource != nullptr && yrkngGetExpPowerResource(experiment, value) != 0;
}

bool queryDataRate(int experiment, int flow, double* value) {
  *value = 0.0;
  return yrkngGetExpDataRateResource != nullptr && yrkngGetExpDataRateResource(experiment, value, flow) != 0;
}

// The data-volume envelope; a triggered step adds the hook's amount to the flow.
void queryDataVolume(int experiment, int flow, TETrackedValue_t* envelope, const TEFlowData_t* target,
                     TEDataFlowDef_t* definition) {
  double value = 0.0;
  YRKBool_t triggered = 0;
  double amount = 0.0;
  const bool present = yrkngGetExpDataVolumeResource != nullptr &&
                       yrkngGetExpDataVolumeResource(experiment, &value, flow, &triggered, &amount) != 0;
  TEUpdateTrackedValue(envelope, present ? 1 : 0, value);
  if (triggered != 0) TEAddFlowDataVolume(experiment, target, definition, 0, amount, 0.0);
}

// A configured rate of an owner: present when the configuration gives a real value.
bool configuredRate(int kind, const void* owner, double* value) {
  CRValue_t record{};
  *value = 0.0;
  if (CRGetResourceValue(kind, owner, &record, nullptr) == 0 || record.type != CR_VALUE_REAL) return false;
  *value = record.realValue;
  return true;
}

// Refreshes the owner's three configured rates; true when any changed.
bool refreshRates(const void* owner, const YRKBool_t configured[3], TETrackedValue_t rates[3]) {
  static const int kKinds[3] = {CR_RES_DOWNLINK_RATE, CR_RES_ACQUISITION_RATE, CR_RES_SSMM_DUMP_RATE};
  bool changed = false;
  for (int k = 0; k < 3; ++k) {
    if (configured[k] == 0) continue;
    double value = 0.0;
    const bool present = configuredRate(kKinds[k], owner, &value);
    if (TEUpdateTrackedValue(&rates[k], present ? 1 : 0, value)) changed = true;
  }
  return changed;
}

}  // namespace

void TECheckExpEnvelopes(int index, YRKBool_t force) {
  TEExperiment_t* experiment = TEExperiment[index];
  TEResourceWork_t& work = experiment->work;
  const bool forced = force != 0 || experiment->changes.resourcesChanged != 0;
  double value = 0.0;
  if (forced || work.envelopePower.present != 0) {
    const bool present = queryPower(index, &value);
    if (TEUpdateTrackedValue(&work.envelopePower, present ? 1 : 0, value)) experiment->changes.totalsChanged = 1;
  }
  if (forced || work.envelopeDataRate.present != 0) {
    const bool present = queryDataRate(index, -1, &value);
    if (TEUpdateTrackedValue(&work.envelopeDataRate, present ? 1 : 0, value)) experiment->changes.totalsChanged = 1;
  }
  if (forced || work.envelopeDataVolume.present != 0)
    queryDataVolume(index, -1, &work.envelopeDataVolume, &experiment->nominalFlowData, nullptr);
  for (int d = 0; d < experiment->nrOfDataFlowDefs; ++d) {
    TEDataFlowDef_t* definition = experiment->dataFlowDefs[d];
    if (forced || definition->envelopeDataRate.present != 0) {
      const bool present = queryDataRate(index, d, &value);
      if (TEUpdateTrackedValue(&definition->envelopeDataRate, present ? 1 : 0, value))
        experiment->changes.totalsChanged = 1;
    }
    if (forced || definition->envelopeDataVolume.present != 0)
      queryDataVolume(index, d, &definition->envelopeDataVolume, &definition->target, definition);
  }
}

void TECheckExpResources(TEExperiment_t* experiment) {
  bool changed = false;
  if (experiment->expHasRates != 0) {
    const YRKBool_t configured[3] = {experiment->expDownlinkRate, experiment->expAcquisitionRate,
                                     experiment->expDumpRate};
    changed = refreshRates(experiment->description, configured, experiment->work.expRates) || changed;
  }
  if (experiment->noModes == 0 && experiment->modeHasRates != 0 && experiment->mode != nullptr) {
    const YRKBool_t configured[3] = {experiment->modeDownlinkRate, experiment->modeAcquisitionRate,
                                     experiment->modeDumpRate};
    changed = refreshRates(experiment->mode, configured, experiment->work.modeRates) || changed;
  }
  if (CRDetailLevel != 0 && experiment->moduleHasRates != 0) {
    for (int m = 0; m < experiment->nrOfModules; ++m) {
      TEModule_t* module = experiment->modules[m];
      if (module->noModuleStates != 0 || module->stateHasRates == 0 || module->state == nullptr) continue;
      const YRKBool_t configured[3] = {module->stateDownlinkRate, module->stateAcquisitionRate, module->stateDumpRate};
      changed = refreshRates(module->state, configured, module->stateRateValues) || changed;
    }
  }
  if (CRDetailLevel != 0 && experiment->actionHasRates != 0) {
    for (int a = 0; a < experiment->nrOfNonIdleActions; ++a) {
      TEAction_t* action = TEAction[experiment->nonIdleActions[a]];
      if (action->state != 1 || action->hasResourceValues == 0) continue;
      const YRKBool_t configured[3] = {action->resourceDefined[0], action->resourceDefined[1],
                                       action->resourceDefined[2]};
      changed = refreshRates(action->definition, configured, action->rates) || changed;
    }
  }
  if (changed) experiment->changes.modellingChanged = 1;
}

void TEComputeResources() {
  bookPassCapacity();
  for (int e = 0; e < TENrOfExperiments; ++e)
    TEExperiment[e]->resources.value[TE_RES_PREVIOUS_ACCUMULATED] = TEExperiment[e]->resources.value[TE_RES_ACCUMULATED];
  if (TEUseObservationProfiles != 0 && yrkngUpdateResourceBaseline != nullptr) yrkngUpdateResourceBaseline();
  TECheckPIDProfiles();
  const bool first = TEInitialResourcesComputed == 0;
  for (int e = 0; e < TENrOfExperiments; ++e) {
    startExperimentStep(TEExperiment[e]);
    computeExperiment(e, first);
  }
  for (int b = 0; b < TENrOfDataBuses; ++b) {
    TEDataBus[b]->previousRate = TEDataBus[b]->rate;
    TEDataBus[b]->rate = 0.0;
  }
  runStages();
  recordDataStoreChange();
  updateOpenFileTimes();
  TEInitialResourcesComputed = 1;
}
