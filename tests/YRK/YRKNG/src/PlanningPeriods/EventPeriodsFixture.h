/*
 * Readies the configuration defaults, units and event definitions, which live in global state,
 * before each test and clears them after it. Setup points the unit and event readers at the
 * fixture folders before initialising them, and teardown ends with the base fixture. A test calls
 * loadEvents before it generates event-based periods, since these start at the occurrences read
 * there.
 */
#pragma once

#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/YRKNG/src/PlanningPeriods/PlanningPeriodsFixture.h"
#include "tests/YRK/support/EventHandlerSettings.h"

namespace pp_test {

// The planning-period fixture with the event handler's test definitions
// loaded, and event files read from texts.
class EventPeriodsFixture : public PlanningPeriodsFixture {
protected:
  void SetUp() override {
    PlanningPeriodsFixture::SetUp();
    resetEventHandlerSettings();
    ConfigReaderSetDefaults();
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(qent_test::fixturePath("YRK").c_str());
    YRKUnitUtilsInitialise();
    EventHandlerSetBaseDir(dir.path().string().c_str());
    EventHandlerSetDefDir(qent_test::fixturePath("YRK/events").c_str());
    EventHandlerSetDefFileName("events.zorix.def");
    EventHandlerInitDefinitions();
    ASSERT_EQ(EHExecutionState, EH_STATE_UNDEFINED) << allLines();
  }
  void TearDown() override {
    EventHandlerCleanup();
    YRKUnitUtilsCleanup();
    resetEventHandlerSettings();
    PlanningPeriodsFixture::TearDown();
  }
  // An event file of the day from 01-Jan-2031 with the given event lines.
  void loadEvents(const std::string& lines) {
    // Written to the base directory set in SetUp, so the bare file name is enough below.
    write("test.evf", "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n" + lines);
    EventHandlerSetInFileName("test.evf");
    EHFixedEventSource = EHGlobalEventSource = EHPTBEventSource = EHYRKEventSource = EH_SOURCE_FILE;
    EHInitTimeType = 1;
    EventHandlerInitEvents();
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(EHExecutionState, EH_STATE_INITIALISED) << allLines();
    CRResetErrorBuffer();
  }
};

}  // namespace pp_test
