#include "StorageFixture.h"

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

void StorageFixture::SetUp() {
  ExecutorFixture::SetUp();
  initialiseOnFixture("storage.edf");
  TEDeltaTime = TEBookingTime = 1.0;
  TEResetConflicts();
}

void StorageFixture::TearDown() {
  TESingleShotFTS = 0;
  ExecutorFixture::TearDown();
}

int StorageFixture::ssmm() const { return TEGetExperimentID("SSMM"); }
int StorageFixture::storeIndex(const char* label) const { return TEGetDataStoreByName(ssmm(), label); }
TEDataStore_t* StorageFixture::store(const char* label) const {
  return TEExperiment[ssmm()]->dataStores[storeIndex(label)];
}
double StorageFixture::fill(const TEDataStore_t* s) { return s->resources.value[TE_RES_MEMORY]; }
void StorageFixture::setFill(TEDataStore_t* s, double megabytes) { s->resources.value[TE_RES_MEMORY] = megabytes; }
double StorageFixture::left(const TEDataStore_t* s) { return s->resources.value[TE_RES_ACCUMULATED]; }
double StorageFixture::accumulated(const TEExperiment_t* e) { return e->resources.value[TE_RES_ACCUMULATED]; }
void StorageFixture::at(double relative) { TECurrentDateTime = refDate + relative; }

TEFlowData_t StorageFixture::flowTo(int type, const char* storeLabel, int kind) const {
  TEFlowData_t flow = TEEmptyFlowData();
  flow.kind = kind;
  flow.flowType = type;
  flow.experiment = ssmm();
  flow.dataStore = storeLabel != nullptr ? storeIndex(storeLabel) : -1;
  flow.factor = 1.0;
  return flow;
}

std::vector<std::string> StorageFixture::currentConflicts() {
  collect();
  return conflicts;
}

TEFile_t* StorageFixture::closedFile(TEDataStore_t* s, const char* name, double bytes) {
  TEFile_t* file = TE_NEW(TEFile_t);
  YRKSafeStrCopy(file->name, sizeof file->name, name);
  file->size = bytes;
  file->openTime = 1.0;
  file->closeTime = 2.0;
  TELinkAtTail(s->filesHead, s->filesTail, file);
  TEEnqueueFileDownload(s, file);
  return file;
}
