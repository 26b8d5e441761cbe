// The slots of the functions that compute the events of a type every step
// instead of reading them from files.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileWriter.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"

namespace {

EHComputeFunction_t EHComputeGlobalFunction = nullptr;
EHComputeFunction_t EHComputePTBFunction = nullptr;
EHComputeFunction_t EHComputeYRKFunction = nullptr;

// The default of a slot: an event of its type that nothing computes.
int notComputed(struct EHStateItem_s* item, int type, const char* format, int internalError) {
  if (item->eventDef->eventType == type) {
    EH_DIRECT_ERROR(format, item->eventDef->id);
  } else {
    EHReportInternalError(internalError);
  }
  return 0;
}

int defaultGlobal(struct EHStateItem_s* item) {
  return notComputed(item, EH_EVENT_TYPE_GLOBAL, "Global event ID %d not handled in computation", 5001);
}

int defaultPTB(struct EHStateItem_s* item) {
  return notComputed(item, EH_EVENT_TYPE_PTB, "PTB event ID %d not handled in computation", 5002);
}

int defaultYRK(struct EHStateItem_s* item) {
  return notComputed(item, EH_EVENT_TYPE_YRK, "YRK event ID %d not handled in computation", 5003);
}

}  // namespace

void EHRegisterComputeGlobal(EHComputeFunction_t function) { EHComputeGlobalFunction = function; }
void EHRegisterComputePTB(EHComputeFunction_t function) { EHComputePTBFunction = function; }
void EHRegisterComputeYRK(EHComputeFunction_t function) { EHComputeYRKFunction = function; }
EHComputeFunction_t EHGetComputeGlobalEvent() { return EHComputeGlobalFunction; }
EHComputeFunction_t EHGetComputePTBEvent() { return EHComputePTBFunction; }
EHComputeFunction_t EHGetComputeYRKEvent() { return EHComputeYRKFunction; }

void EHInitialiseComputeEvents() {
  if (EHComputeGlobalFunction == nullptr) EHComputeGlobalFunction = defaultGlobal;
  if (EHComputePTBFunction == nullptr) EHComputePTBFunction = defaultPTB;
  if (EHComputeYRKFunction == nullptr) EHComputeYRKFunction = defaultYRK;
}
