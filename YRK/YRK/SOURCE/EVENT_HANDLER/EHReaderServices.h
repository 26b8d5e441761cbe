#pragma once

// The services the readers below this handler ask of it while a timeline is
// read (INPUT_READER/IREventServices.h), registered by the handler's part
// qent_yrk_event_reader_services and, over the same names, by the readers'
// test double of it.

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IREventServices.h"

inline void EHRegisterReaderServices() {
  IRRegisterEventServices({EHGetExecutionTime, EHCheckCustomData, EHResetPTREvents, EHAddPTREvent});
}
