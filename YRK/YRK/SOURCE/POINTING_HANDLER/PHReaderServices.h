#pragma once

// The services the input reader below this handler asks of it while a
// timeline is read (INPUT_READER/IRPointingServices.h), registered by the
// handler's part qent_yrk_pointing_reader_services.

#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingServices.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"

inline void PHRegisterReaderServices() {
  IRRegisterPointingServices({PointingHandlerGetRequest, PHCheckRequest, PHMergePointingRequests,
                              PointingHandlerCloneEntry, PHShiftEntryTime, PHBeginVOXAFDBlock, PHProcessVOXAFDRequest,
                              PHProcessCustomPointing, PHProcessGSEPFileRecord});
}
