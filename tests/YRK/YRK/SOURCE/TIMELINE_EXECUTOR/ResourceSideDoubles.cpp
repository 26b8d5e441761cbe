#include "ResourceSideDoubles.h"

#include <cstdio>
#include <sstream>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace te_test {

ResourceSide& resourceSide() {
  static ResourceSide side;
  return side;
}

void resetResourceSide() { resourceSide() = ResourceSide(); }

std::vector<std::string> callsOf(const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& call : resourceSide().calls)
    if (call.rfind(prefix, 0) == 0) found.push_back(call);
  return found;
}

namespace {

template <typename... Args>
void record(const char* name, const Args&... args) {
  std::ostringstream text;
  text << name;
  ((text << ' ' << args), ...);
  resourceSide().calls.push_back(text.str());
}

DRProfileValue_t* appendPoint(int& count, DRProfileValue_t**& points, double time, double value) {
  void* grown = IRReallocateMemory(points, count, sizeof(DRProfileValue_t*), __FILE__, __LINE__);
  DRProfileValue_t* point = static_cast<DRProfileValue_t*>(IR_ALLOCATE(sizeof(DRProfileValue_t)));
  if (grown == nullptr || point == nullptr) return nullptr;
  points = static_cast<DRProfileValue_t**>(grown);
  point->timeOffset = time;
  point->value = value;
  points[count++] = point;
  return point;
}

}  // namespace
}  // namespace te_test

using te_test::record;

void TECheckFOVStates() { ++te_test::resourceSide().fovChecks; }
int TECheckProfileAction(int action, IRActionDef_t*) {
  record("TECheckProfileAction", TEAction[action]->actionName);
  return 0;
}
DRProfileValue_t* TECreatePowerProfileEntry(IRActionDef_t* entry, double time, double value) {
  record("TECreatePowerProfileEntry", time, value);
  return te_test::appendPoint(entry->nrOfPowerValues, entry->powerProfile, time, value);
}
DRProfileValue_t* TECreateDataRateProfileEntry(IRActionDef_t* entry, double time, double value) {
  record("TECreateDataRateProfileEntry", time, value);
  return te_test::appendPoint(entry->nrOfDataRateValues, entry->dataRateProfile, time, value);
}

int TECreateConstraints() {
  TECleanupConstraints();
  for (int position = 0; position < DRGetNrOfExperiments(); ++position) {
    for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
      DRExperiment_t* experiment = DRGetExperiment(e);
      if (experiment->index != position) continue;
      for (int c = 0; c < DRGetNrOfConstraints(experiment); ++c) {
        TEConstraint_t* constraint = TE_NEW(TEConstraint_t);
        YRKSafeStrCopy(constraint->experimentName, sizeof constraint->experimentName, experiment->label);
        constraint->definition = DRGetConstraint(experiment, c);
        YRKSafeStrCopy(constraint->constraintName, sizeof constraint->constraintName, constraint->definition->label);
        TE_APPEND(TEConstraint, TENrOfConstraints, constraint);
      }
    }
  }
  return DRGetNrOfExperiments();
}
void TEInitialiseConstraints() {}
void TECleanupConstraints() { TEFreeTable(TEConstraint, TENrOfConstraints, TEFreeBlock<TEConstraint_t>); }
int TEGetConstraintID(const char* experimentLabel, const char* constraintLabel) {
  for (int c = 0; c < TENrOfConstraints; ++c)
    if (YRKCompareLabels(TEConstraint[c]->experimentName, experimentLabel) &&
        YRKCompareLabels(TEConstraint[c]->constraintName, constraintLabel))
      return c;
  return -1;
}
void TECheckIfViolated(TEConstraint_t* constraint, DRConstraint_t*) {
  constraint->result = te_test::resourceSide().violation[constraint->constraintName];
  record("TECheckIfViolated", constraint->constraintName);
}

void TEUpdateFTSDataVolume(TEFTS_t* fts, double volumeBytes) {
  record("TEUpdateFTSDataVolume", fts->dataStore, volumeBytes);
}
void TETransferData(int experiment, int sourceStore, int targetStore, double startTime, double endTime,
                    double volumeBytes) {
  record("TETransferData", experiment, sourceStore, targetStore, startTime, endTime, volumeBytes);
}
void TETransferFile(int experiment, int sourceStore, int targetStore) {
  record("TETransferFile", experiment, sourceStore, targetStore);
}
void TEDeleteData(int experiment, int store, double volumeBytes) { record("TEDeleteData", experiment, store, volumeBytes); }
void TEDeleteFile(int experiment, int store, const char* name) { record("TEDeleteFile", experiment, store, name); }
void TECompleteOverflows() { record("TECompleteOverflows"); }
// The transport into a store as the stages book it: the stored volume (a
// compressing flow stores 1/f) in the store's fill and in the PID's and the
// definition's volumes of the step, the rate in the store's incoming rate.
void TEUpdateMemoryResources(TEExperiment_t* experiment, const TEFlowData_t* flow, TEProcessingStage_t stage,
                             double* pidVolume, double* definitionVolume, double volume, double rate) {
  record("TEUpdateMemoryResources", experiment->label, static_cast<int>(stage), flow->kind, flow->pidNumber, volume,
         rate);
  if (stage != TE_STAGE_TRANSPORT || flow->experiment < 0 || flow->experiment >= TENrOfExperiments ||
      flow->dataStore < 0 || flow->dataStore >= TEExperiment[flow->experiment]->nrOfDataStores)
    return;
  const double factor = flow->hasFactor != 0 ? flow->factor : 1.0;
  TEResources_t& store = TEExperiment[flow->experiment]->dataStores[flow->dataStore]->resources;
  store.value[TE_RES_MEMORY] += volume / factor;
  store.value[TE_RES_AVG_UPLOAD] += rate / factor;
  if (pidVolume != nullptr) *pidVolume += volume / factor;
  if (definitionVolume != nullptr) *definitionVolume += volume / factor;
}
