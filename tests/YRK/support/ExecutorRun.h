#pragma once

#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TimelineExecutor.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/EventHandlerSettings.h"

// What the tests that run the timeline executor share: a clean start with the
// units of a fixture directory and the executor's run settings, the event
// fixtures, and one step in the experiment engine's order.
namespace yrk_test {

// Readers and event handler back to their defaults, the units of
// `unitsDirectory`/units.def, empty input records, conflicts reported, the
// executor stopping at errors and reporting from information on. False when
// the units could not be read.
inline bool prepareExecutorRun(const std::string& unitsDirectory) {
  resetEventHandlerSettings();
  ConfigReaderCleanup();
  ConfigReaderSetDefaults();
  YRKUnitUtilsCleanup();
  YRKUnitsSetBaseDir(unitsDirectory.c_str());
  YRKUnitUtilsInitialise();
  IRInitialiseRecords();
  TESurpressConflicts = 0;
  TESkipExecOnAdvance = 1;
  TEStopTimeDefined = 0;
  TEExecutionLevel = YRK_SEVERITY_ERROR;
  TEReportingLevel = YRK_SEVERITY_INFO;
  TEEndOfTimelinePluginId = -1;
  return YRKUnitUtilsHasError() == 0;
}

// The event definitions ("events.def") and input events (`eventFile`) of the
// directory, resolved to times; the event handler then takes its step before
// the executor's.
inline void loadExecutorEvents(const std::string& directory, const std::string& eventFile = "events.evf") {
  EventHandlerSetDefDir(directory.c_str());
  EventHandlerSetDefFileName("events.def");
  EventHandlerInitDefinitions();
  EventHandlerSetBaseDir(directory.c_str());
  EventHandlerSetInFileName(eventFile.c_str());
  EHFixedEventSource = EHGlobalEventSource = EHPTBEventSource = EHYRKEventSource = EH_SOURCE_FILE;
  EventHandlerSetResolution(1, 0);
  EHInitTimeType = 1;
  EventHandlerInitEvents();
}

// One step at the absolute date in the engine's order: the event handler
// (once it has events, and not at the first step, which is at the start
// date), the configuration reader, the executor.
inline void executorStepAt(double date) {
  TimelineExecutorTimeStepPreReset();
  TECurrentDateTime = date;
  if (EHExecutionState == EH_STATE_INITIALISED && TEExecutionState != TE_STATE_INITIALISED) {
    EHCurrentDateTime = TECurrentDateTime;
    EventHandlerTimeStep();
  }
  CRCurrentDateTime = TECurrentDateTime;
  ConfigReaderTimeStep();
  TimelineExecutorTimeStep();
}

}  // namespace yrk_test
