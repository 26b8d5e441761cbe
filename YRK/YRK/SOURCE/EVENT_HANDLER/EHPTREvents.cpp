// The pointing-request events the pointing handler adds, in a file of their
// own: the readers' tests replace them with doubles that record them.
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"

void EHAddPTREvent(int count, double startDate, double duration) {
  if (CRPointingEventDefined == 0) return;
  int size = EHNrOfPTREvents;
  if (!EHGrowList(EHPTREventStartTime, size) || !EHGrowList(EHPTREventDuration, size) ||
      !EHGrowList(EHPTREventCount, size))
    return;
  EHPTREventStartTime[size] = startDate;
  EHPTREventDuration[size] = duration;
  EHPTREventCount[size] = count;
  EHNrOfPTREvents = size + 1;
}

void EHResetPTREvents() {
  int count = EHNrOfPTREvents;
  EHFreeElements(EHPTREventStartTime, count);
  EHFreeElements(EHPTREventDuration, count);
  EHFreeElements(EHPTREventCount, EHNrOfPTREvents);
}
