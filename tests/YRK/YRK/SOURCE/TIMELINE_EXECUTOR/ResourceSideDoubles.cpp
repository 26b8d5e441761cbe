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

void TEComputeResources() { ++te_test::resourceSide().computeResources; }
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

