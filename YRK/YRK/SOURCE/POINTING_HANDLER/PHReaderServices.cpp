// Registers the services the input reader asks of this handler, in a part of
// its own: a program that links the part has them registered before any run.
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHReaderServices.h"

namespace {

[[maybe_unused]] const bool PHReaderServicesRegistered = (PHRegisterReaderServices(), true);

}  // namespace
