// The check of the custom pointing data, in a file of its own: the readers'
// tests replace it with a double.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

// The custom steps on their own, with their own buffer and judgement.
int EHCheckCustomData() {
  EHResetErrorBuffer();
  if (IRNrOfCustomBlocks > 0) {
    EHResolveCustomPointing();
    if (EHBelowExecutionLevel()) EHValidateCustomPointing();
  } else {
    EHValidateCustomPointing();
  }
  EHJudgeErrorBuffer();
  return EHGetErrorSeverity() < EHExecutionLevel ? 1 : 0;
}
