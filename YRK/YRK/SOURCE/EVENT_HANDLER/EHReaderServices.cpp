// Registers the services the readers ask of this handler while a timeline is
// read (INPUT_READER/IREventServices.h), in the part that defines them: a
// program that links the part has them registered before any run.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IREventServices.h"

namespace {

[[maybe_unused]] const bool EHReaderServicesRegistered =
    (IRRegisterEventServices({EHGetExecutionTime, EHCheckCustomData, EHResetPTREvents, EHAddPTREvent}), true);

}  // namespace
