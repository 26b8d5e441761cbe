#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// The end of a run: every record of the state handler is freed and every
// count and table pointer reset.

namespace {

void freeFlowValue(TEFlowValue_t* value) {
  TEExtCleanupSourceFlow(&value->target);
  TEFreeMemory(value);
}

void freeDataStore(TEDataStore_t* store) {
  for (TEFile_t* file = store->filesHead; file != nullptr;) {
    TEFile_t* next = file->next;
    TEFreeMemory(file);
    file = next;
  }
  for (TEFileNode_t* node = store->downloadHead; node != nullptr;) {
    TEFileNode_t* next = node->next;
    TEFreeMemory(node);
    node = next;
  }
  for (TEPacketSizeNode_t* node = store->packetSizeHead; node != nullptr;) {
    TEPacketSizeNode_t* next = node->next;
    TEFreeMemory(node);
    node = next;
  }
  TEFreeTable(store->latencyItems, store->nrOfLatencyItems, TEFreeBlock<TELatencyItem_t>);
  TEFreeMemory(store->latencyPeriods);
  TEFreeMemory(store->overflows);
  TEFreeMemory(store);
}

void freeFlowOverrides(TERunTimeFlowOverride_t**& overrides, int& count) {
  TEFreeTable(overrides, count, TEFreeBlock<TERunTimeFlowOverride_t>);
}

void freeModule(TEModule_t* module) {
  TEExtCleanupSourceFlow(&module->sourceFlow);
  TEExtCleanupSourceFlow(&module->nominalFlow);
  TEExtCleanupSourceFlow(&module->auxiliaryFlow);
  TEExtCleanupSourceFlow(&module->defaultUpload.value.target);
  TEExtCleanupSourceFlow(&module->defaultDownload.value.target);
  TEFreeSafeMemory(reinterpret_cast<void**>(&module->subModules));
  TEFreeTable(module->stateRates, module->nrOfStateRates, freeFlowValue);
  TEFreeSafeMemory(reinterpret_cast<void**>(&module->stateConstraints));
  TEFreeTable(module->moduleProfiles, module->nrOfModuleProfiles, TEFreeBlock<void>);
  freeFlowOverrides(module->runTimeFlowOverride, module->nrOfRunTimeFlowOverrides);
  TEFreeMemory(module);
}

void freeFOV(TEFOV_t* fov) {
  TEFreeMemory(fov->subView);
  TEFreeTable(fov->activeRefs, fov->nrOfActiveRefs, TEFreeBlock<TEFOVRef_t>);
  TEFreeTable(fov->imagingRefs, fov->nrOfImagingRefs, TEFreeBlock<TEFOVRef_t>);
  TEFreeMemory(fov);
}

// The executor's lists kept in the description's mode records.
void freeModeLists(TEExperiment_t* experiment) {
  const int count = DRGetNrOfModes(experiment->description);
  for (int m = 0; m < count; ++m) {
    DRMode_t* mode = DRGetMode(experiment->description, m);
    freeFlowOverrides(mode->runTimeFlowOverride, mode->nrOfRunTimeFlowOverrides);
    mode->runTimePowerSet = 0;
    mode->runTimeDataRateSet = 0;
  }
}

void freeExperiment(TEExperiment_t* experiment) {
  TEExtCleanupSourceFlow(&experiment->sourceFlow);
  TEExtCleanupSourceFlow(&experiment->nominalFlow);
  TEExtCleanupSourceFlow(&experiment->auxiliaryFlow);
  TEExtCleanupSourceFlow(&experiment->defaultUpload.value.target);
  TEExtCleanupSourceFlow(&experiment->defaultDownload.value.target);
  TEFreeTable(experiment->dataStores, experiment->nrOfDataStores, freeDataStore);
  TEFreeTable(experiment->dataFlowDefs, experiment->nrOfDataFlowDefs, TEFreeBlock<TEDataFlowDef_t>);
  TEFreeTable(experiment->flowMaps, experiment->nrOfFlowMaps, TEFreeBlock<TEFlowMap_t>);
  TEFreeTable(experiment->ftsRecords, experiment->nrOfFTSs, TEFreeBlock<TEFTS_t>);
  TEFreeTable(experiment->dataVolumes, experiment->nrOfDataVolumes, TEFreeBlock<TEDataVolume_t>);
  TEFreeSafeMemory(reinterpret_cast<void**>(&experiment->lastServed));
  TEFreeSafeMemory(reinterpret_cast<void**>(&experiment->constraints));
  TEFreeTable(experiment->modeRates, experiment->nrOfModeRates, freeFlowValue);
  TEFreeTable(experiment->modeEquivRates, experiment->nrOfModeEquivRates, freeFlowValue);
  TEFreeSafeMemory(reinterpret_cast<void**>(&experiment->modeConstraints));
  TEFreeTable(experiment->modules, experiment->nrOfModules, freeModule);
  TEFreeSafeMemory(reinterpret_cast<void**>(&experiment->nonIdleActions));
  TEFreeSafeMemory(reinterpret_cast<void**>(&experiment->usedActions));
  TEFreeTable(experiment->fovs, experiment->nrOfFOVs, freeFOV);
  freeModeLists(experiment);
  TEFreeMemory(experiment);
}

void freePasses() {
  const int count = TEPassOngoing != 0 ? TENrOfPasses + 1 : TENrOfPasses;
  for (int i = 0; i < count && TEPasses != nullptr; ++i) TEFreeMemory(TEPasses[i].experiments);
  TEFreeMemory(TEPasses);
  TEPasses = nullptr;
  TENrOfPasses = 0;
  TEPassOngoing = 0;
}

}  // namespace

void TECleanupStates() {
  TEFreeTable(TEExperiment, TENrOfExperiments, freeExperiment);
  TEFreeTable(TEDataBus, TENrOfDataBuses, TEFreeBlock<TEDataBus_t>);
  TEFreeTable(TEPID, TENrOfPIDs, TEFreeBlock<TEPID_t>);
  TEFreeSafeMemory(reinterpret_cast<void**>(&TELatencyPeriodTime));
  TELatencyPeriodIndex = -1;
  freePasses();
  TEFreeSafeMemory(reinterpret_cast<void**>(&TEOverflows));
  TENrOfOverflows = 0;
  TEReportResourcesCleanUp(&TEReportResources);
}
