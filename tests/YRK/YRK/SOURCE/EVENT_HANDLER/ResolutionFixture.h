#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "EventHandlerFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"

// The facade's order over real modules: the description, the definitions, the
// fixture's event file (reference 01-Jan-2031, propagation delay 2 min), a
// timeline read by the input reader, the resolution, then the steps.
class ResolutionFixture : public EventHandlerFixture {
 protected:
  void SetUp() override {
    EventHandlerFixture::SetUp();
    loadDescription();
    ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
    ASSERT_EQ(loadEvents(eventsFixtures(), "input.evf"), EH_STATE_INITIALISED) << allLines();
    ASSERT_EQ(EHPropagationDelay, 120);
  }
  void TearDown() override {
    InputReaderCleanup();
    EventHandlerFixture::TearDown();
  }
  // Replaces the fixture's event file by `text`.
  void useEvents(const std::string& text) {
    EventHandlerEventsCleanup();
    ASSERT_EQ(loadEventText(text), EH_STATE_INITIALISED) << allLines();
  }
  // Reads the timeline (its header from 00:30:00 to `end` of the event file's
  // reference day, then `body`), then resolves it as the facade does (or,
  // with `toClosest`, as the command generators do before writing a timeline
  // relative to events; without `toTime`, onto counted occurrences).
  int resolve(const std::string& body, const std::string& end = "20:00:00", bool toClosest = false,
              bool toTime = true) {
    readTimeline(body, end);
    logger.clear();
    EHResolveEvents(toTime ? 1 : 0, toClosest ? 1 : 0);
    return EHExecutionState;
  }
  // The first half of resolve: the timeline read, its event references not yet resolved.
  void readTimeline(const std::string& body, const std::string& end = "20:00:00") {
    const int read = readTimelineText(body, end);
    EXPECT_LE(read, YRK_SEVERITY_WARNING) << allLines();
  }
  // The reading alone, for timelines the reader may refuse: its highest severity.
  int readTimelineText(const std::string& body, const std::string& end = "20:00:00") {
    write("main.itl", "Version: 1\nRef_date: 01-Jan-2031\nStart_time: 00:30:00\nEnd_time: " + end + "\n" + body);
    InputReaderCleanup();
    InputReaderSetInputType(0, 0, 0);
    InputReaderInitialise();
    InputReaderSetTimelineName("main.itl");
    InputReaderSetInputType(1, 0, 0);
    InputReaderSetBaseDir(dir.path().string().c_str());
    logger.clear();
    return InputReaderReadFiles();
  }
  // Each timeline entry as "<seconds after the reference date> <experiment> <mode>",
  // "<label>?" for one left event-relative.
  static std::vector<std::string> timeline() {
    std::vector<std::string> texts;
    for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
      const IRTimelineEntry_s* entry = IRGetTimelineEntries()[i];
      char time[64];
      if (entry->timeEntry != nullptr)
        std::snprintf(time, sizeof time, "%g", entry->timeEntry->time);
      else
        std::snprintf(time, sizeof time, "%s?", entry->eventEntry->eventLabel);
      std::string text = time;
      if (entry->actionDef != nullptr) {
        text += std::string(" ") + entry->actionDef->experiment;
        if (entry->actionDef->hasMode != 0) text += std::string(" ") + entry->actionDef->mode;
      }
      texts.push_back(text);
    }
    return texts;
  }
  static const IRTimeEntry_t* timeEntryAt(double time) {
    for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
      const IRTimeEntry_t* entry = IRGetTimelineEntries()[i]->timeEntry;
      if (entry != nullptr && entry->time == time) return entry;
    }
    ADD_FAILURE() << "no entry at " << time;
    static IRTimeEntry_t none{};
    return &none;
  }
};
