#pragma once

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "tests/YRK/support/OutputWriterDouble.h"

// Restores every setting of the event handler that outlives a cleanup.
inline void resetEventHandlerSettings() {
  EHExecutionState = EH_STATE_UNDEFINED;
  EHDefDirectorySet = EHDefFilenameSet = 0;
  EHInFileNameSet = EHOutFileNameSet = EHBaseDirectorySet = 0;
  EHFixedEventSource = EHGlobalEventSource = EHPTBEventSource = EHYRKEventSource = 0;
  EHFixedEventTarget = EHGlobalEventTarget = EHPTBEventTarget = EHYRKEventTarget = 0;
  EHInitTimeType = 0;
  EHInitValues = 1;
  EHInputAllowMilliSecs = EHOutputAllowMilliSecs = 0;
  EHReportingLevel = YRK_SEVERITY_INFO;
  EHExecutionLevel = YRK_SEVERITY_ERROR;
  EHCurrentDateTime = EHEventRefDate = EHEventStartTime = EHEventEndTime = 0;
  EHRegisterComputeGlobal(nullptr);
  EHRegisterComputePTB(nullptr);
  EHRegisterComputeYRK(nullptr);
  EHSetInBaseDirectory(".");
  EHSetOutBaseDirectory(".");
  CRComputeDerivedEvents = CRComputePointingEvents = 0;
  yrkngGenerateExternalEventDefs = nullptr;
  yrkngGenerateExternalEvents = nullptr;
  yrkngCheckEvents = nullptr;
  yrkngParseXmlEvents = nullptr;
  YRKNG_PluginAPI = nullptr;
  YRKNG_DeactivationPtr = nullptr;
  yrk_test::resetEVFWrites();
}
