#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/EventHandlerSettings.h"
#include "tests/YRK/support/OutputWriterDouble.h"
#include "tests/YRK/support/ReaderFixture.h"

// Definitions and event files written into a temporary directory (or taken
// from the fixtures) and loaded the way the experiment facade loads them,
// with every published line captured.
class EventHandlerFixture : public yrk_test::ReaderFixture {
 protected:
  void SetUp() override {
    resetEventHandlerSettings();
    // The output event file written at cleanup goes to the test's directory.
    EventHandlerSetBaseDir(dir.path().string().c_str());
    ConfigReaderSetDefaults();
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(qent_test::fixturePath("YRK").c_str());
    YRKUnitUtilsInitialise();
  }
  void TearDown() override {
    EventHandlerCleanup();
    DescriptionReaderCleanup();
    ConfigReaderCleanup();
    YRKUnitUtilsCleanup();
    resetEventHandlerSettings();
  }

  // A copy of the event fixtures in the test's directory: the output event
  // file is written beside the input event file at cleanup, and must never
  // land among the tracked fixtures.
  std::string eventsFixtures() const {
    const std::filesystem::path copy = dir.path() / "events";
    if (!std::filesystem::exists(copy)) std::filesystem::copy(qent_test::fixturePath("YRK/events"), copy);
    return copy.string();
  }

  // A configuration text for the event settings it gives.
  int configure(const std::string& text) {
    write("yrk.cfg", text);
    ConfigReaderSetBaseDir(dir.path().string().c_str());
    ConfigReaderSetFileName("yrk.cfg");
    return ConfigReaderInitialise();
  }
  // The description of the reader's tests: SSMM, and CAM with its field of view NAC.
  void loadDescription() {
    DescriptionReaderSetBaseDir(qent_test::fixturePath("YRK/description").c_str());
    DescriptionReaderSetFileName("zorix.edf");
    ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING);
  }
  // The definitions of a directory; returns the execution state.
  int loadDefinitions(const std::string& directory, const std::string& name) {
    EventHandlerSetDefDir(directory.c_str());
    EventHandlerSetDefFileName(name.c_str());
    logger.clear();
    EventHandlerInitDefinitions();
    return EHExecutionState;
  }
  int loadFixtureDefinitions() { return loadDefinitions(eventsFixtures(), "events.zorix.def"); }
  // Definitions written as text after the fixture's own.
  int loadDefinitionText(const std::string& text) {
    write("test.def", text);
    return loadDefinitions(dir.path().string(), "test.def");
  }
  // The facade's order: every type read from files, no output file, input
  // milliseconds, initial states at the file's start. Returns the state.
  int loadEvents(const std::string& directory, const std::string& name) {
    EventHandlerSetBaseDir(directory.c_str());
    EventHandlerSetInFileName(name.c_str());
    EHFixedEventSource = EHGlobalEventSource = EHPTBEventSource = EHYRKEventSource = EH_SOURCE_FILE;
    EventHandlerSetResolution(1, 0);
    EHInitTimeType = 1;
    logger.clear();
    EventHandlerInitEvents();
    return EHExecutionState;
  }
  int loadEventText(const std::string& text, const std::string& name = "test.evf") {
    write(name, text);
    return loadEvents(dir.path().string(), name);
  }
  // The input occurrences as "<state label> <time>[ #<count>]", "init" for initial values.
  static std::vector<std::string> inputEvents() {
    std::vector<std::string> texts;
    for (int i = 0; i < EHNrOfInputEvents; ++i) texts.push_back(describe(EHInputEventList[i]));
    return texts;
  }
  static std::string describe(const EHEventItem_t* occurrence) {
    char time[32];
    std::snprintf(time, sizeof time, "%g", occurrence->time);
    std::string text = EHGetStateLabelText(occurrence->stateItem->eventDef, occurrence->state);
    text += occurrence->isTimed != 0 ? std::string(" ") + time : " init";
    if (occurrence->hasCount != 0) text += " #" + std::to_string(occurrence->count);
    return text;
  }
  // The occurrences an item's index list names, in its order.
  static std::vector<std::string> indexedEvents(const EHStateItem_t* item) {
    std::vector<std::string> texts;
    for (int k = 0; k < item->nrOfOccurrences; ++k) texts.push_back(describe(EHInputEventList[item->occurrence[k]]));
    return texts;
  }
  static EHStateItem_t* itemOf(const char* label, const char* experiment = "", const char* item = "") {
    int state = 0;
    return EventHandlerGetEventState(label, experiment, item, &state);
  }
  // An occurrence of a state label appended to the input list (timed unless
  // `timed` is 0; a count when not negative); the caller re-sorts.
  static EHEventItem_t* occur(const char* label, double time, int count = -1, int timed = 1) {
    int state = 0;
    EHStateItem_t* item = EventHandlerGetEventState(label, "", "", &state);
    EXPECT_NE(item, nullptr) << label;
    const int subState = item->isMultiEvent != 0 && count > 0 ? count / item->eventDef->subEventOffset - 1 : 0;
    EHEventItem_t* occurrence = EHAddInputEvent(timed != 0 ? item : nullptr, subState);
    occurrence->stateItem = item;
    occurrence->isTimed = timed;
    occurrence->time = time;
    occurrence->state = state;
    occurrence->hasCount = count >= 0 ? 1 : 0;
    occurrence->count = count >= 0 ? count : 0;
    return occurrence;
  }
  // Every event type read from files, the reference date and start at 0.
  static void eventsFromFiles() {
    EHFixedEventSource = EHGlobalEventSource = EHPTBEventSource = EHYRKEventSource = EH_SOURCE_FILE;
    EHEventRefDate = EHEventStartTime = 0;
  }
  // Lines published from the first that holds `text`, `count` of them, without base-directory lines.
  std::vector<std::string> linesFrom(const std::string& text, size_t count) const {
    return logger.linesFrom(text, count);
  }
};
