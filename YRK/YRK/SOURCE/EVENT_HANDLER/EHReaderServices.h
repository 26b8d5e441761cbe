#pragma once

// The services the readers below this handler ask of it while a timeline is
// read (INPUT_READER/IREventServices.h), registered by the handler's part
// qent_yrk_event_reader_services and, with the same names, by the readers'
// test doubles of the handler.

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IREventServices.h"

inline IREventKind_t EHEventKindOfState(const char* stateLabel) {
  int state = 0;
  const EHEventDef_t* definition = EventHandlerGetEventDef(stateLabel, &state);
  if (definition == nullptr) return IR_EVENT_NONE;
  switch (definition->eventType) {
    case EH_EVENT_TYPE_GLOBAL:
      return IR_EVENT_GLOBAL;
    case EH_EVENT_TYPE_PTB:
      return IR_EVENT_PTB;
    case EH_EVENT_TYPE_YRK:
      return IR_EVENT_YRK;
    default:
      return IR_EVENT_FIXED;
  }
}

inline int EHExperimentStateExists(const char* stateLabel, const char* experiment, const char* item) {
  int state = 0;
  return EventHandlerGetEventState(stateLabel, experiment, item, &state) != nullptr ? 1 : 0;
}

inline void EHRegisterReaderServices() {
  IRRegisterEventServices({EHGetExecutionTime, EHCheckCustomData, EHResetPTREvents, EHAddPTREvent, EHEventKindOfState,
                           EHExperimentStateExists});
}
