// Registers the services the readers ask of this handler, in the part that
// defines them: a program that links the part has them registered before any
// run.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHReaderServices.h"

namespace {

[[maybe_unused]] const bool EHReaderServicesRegistered = (EHRegisterReaderServices(), true);

}  // namespace
