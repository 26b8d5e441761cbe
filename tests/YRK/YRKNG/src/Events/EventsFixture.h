#pragma once

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRKNG/src/Parsers/EventParser.h"
#include "YRK/YRKNG/src/Parsers/ParsersManager.h"
#include "tests/YRK/YRK/SOURCE/EVENT_HANDLER/ResolutionFixture.h"

// The fixture's event definitions (momentary, continuous and combined events,
// properties on starts, ends and both, one XML element shared by two
// definitions) and its XML event file, loaded through the event handler's
// parse-events hook. Reference date 01-Jan-2031, events of the whole day.
class EventsFixture : public ResolutionFixture {
 protected:
  void SetUp() override {
    EventHandlerFixture::SetUp();
    loadDescription();
    yrkng::registerEventParserFactory();
    yrkng::ParsersManager::registerXmlEvents();
    ASSERT_EQ(loadDefinitions(fixtures(), "events.def"), EH_STATE_UNDEFINED) << allLines();
    ASSERT_EQ(loadEvents(fixtures(), "events.xml"), EH_STATE_INITIALISED) << allLines();
  }
  void TearDown() override {
    yrkng::ParsersManager::deregisterXmlEvents();
    IRResetErrorBuffer();
    ResolutionFixture::TearDown();
  }
  static std::string fixtures() { return qent_test::fixturePath("YRK/yrkng_events"); }
  // Seconds after the reference date of a time of its day.
  static double at(const char* time) { return EHEventRefDate + timeOf(time); }
  // The first input occurrence of a state label at or after `from` (relative seconds).
  static EHEventItem_t* occurrenceOf(const char* label, double from = 0) {
    for (int i = 0; i < EHNrOfInputEvents; ++i) {
      EHEventItem_t* occurrence = EHInputEventList[i];
      if (occurrence->time >= from &&
          std::string(EHGetStateLabelText(occurrence->stateItem->eventDef, occurrence->state)) == label)
        return occurrence;
    }
    ADD_FAILURE() << "no occurrence of " << label;
    return nullptr;
  }
};
