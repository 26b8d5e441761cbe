// The description records that timeline entries own: action calls with their
// parameter calls and values, and profile points, created and freed in the
// reader's tracked memory.
#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"

DRActionCall_t* IRCreateNewActionCall() {
  DRActionCall_t* call = static_cast<DRActionCall_t*>(IR_ALLOCATE(sizeof(DRActionCall_t)));
  if (call != nullptr) std::memset(static_cast<void*>(call), 0, sizeof *call);
  return call;
}

DRProfileValue_t* IRCreateDataVolumeProfileValue(double time, double value) {
  DRProfileValue_t* point = static_cast<DRProfileValue_t*>(IR_ALLOCATE(sizeof(DRProfileValue_t)));
  if (point != nullptr) *point = DRProfileValue_t{time, value};
  return point;
}

void IRFreeParameterCall(DRParameterCall_t* parameterCall) {
  if (parameterCall == nullptr) return;
  if (parameterCall->value != nullptr) {
    IRFreeMemory(parameterCall->value->longText);
    IRFreeMemory(parameterCall->value);
  }
  IRFreeMemory(parameterCall);
}

void IRFreeActionCall(DRActionCall_t* actionCall) {
  if (actionCall == nullptr) return;
  for (int i = 0; i < actionCall->nrOfParameters; ++i) IRFreeParameterCall(actionCall->parameter[i]);
  IRFreeMemory(actionCall->parameter);
  IRFreeMemory(actionCall);
}
