/*
 * Loads XML event files and checks what the event handler holds afterwards: occurrences, their
 * order and counts, their properties, the messages for bad elements and the entries of resources
 * driven by events. Tests either use the file loaded by the fixture or replace its events through
 * loadXml(). A resource must be configured before the events are loaded, because loading is what
 * fills its entries. The last test compares the two printed dumps character by character.
 */
#include <string>
#include <vector>

#include "EventsFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRKNG/src/Events/EventInstance.h"

namespace {

// Adds to the fixture a way to load small files written inside a test, and a one-line view of an
// occurrence's properties.
class XmlEventFileTest : public EventsFixture {
 protected:
  // The events of an XML file holding `events` in the fixture's header.
  int loadXml(const std::string& events) {
    // The fixture's SetUp has already loaded a complete event file; its events have to go first,
    // or the tests would find them mixed with their own.
    EventHandlerEventsCleanup();
    return loadEventText(
        "<eventfile>\n<header gen_time=\"2030-365T00:00:00Z\" validity_start=\"2031-001T00:00:00Z\" "
        "validity_end=\"2031-002T00:00:00Z\" spacecraft=\"ZRX\" icd_version=\"1\" format_version=\"1\"/>\n<events>\n" +
            events + "</events>\n</eventfile>\n",
        "test.xml");
  }
  // Name=value of each property of an occurrence, in order.
  static std::string properties(const EHEventItem_t* occurrence) {
    std::string text;
    for (int i = 0; i < occurrence->nrOfPropertyValues; ++i) {
      const EHPropertyValue_t* value = occurrence->propertyValues[i];
      // Real values are cut to four characters, so 31 reads "31.0", 5 reads "5.00" and 3600 loses
      // its decimals. Other values appear as their text.
      text += std::string(text.empty() ? "" : " ") + value->label + "=" +
              (value->isReal != 0 ? std::to_string(value->realValue).substr(0, 4) : value->textValue);
    }
    return text;
  }
};

// Checks the fixture's file as a whole. The id picks the definition where one element name serves
// several, as with the wheels, and an element with a duration yields two occurrences.
TEST_F(XmlEventFileTest, EveryElementBecomesAnOccurrenceOfTheDefinitionItsNameAndIdSelect) {
  // The list is in time order. Momentary events such as BURN_ON show no count, while the two
  // states of one period share theirs.
  EXPECT_EQ(inputEvents(),
            (std::vector<std::string>{"ECL_START 3600 #1", "BURN_ON 5400", "ECL_END 7200 #1", "PASS_ON 10800 #1",
                                      "PASS_OFF 14400 #1", "WOL_B 14400", "WOL_A 16200", "ECL_START 18000 #2",
                                      "ECL_END 21600 #2", "SLOT_ON 25200 #1", "SLOT_OFF 28800 #1",
                                      "BLK_ON 32400 #2", "BLKE 34200 #2"}));
  EXPECT_DOUBLE_EQ(EHEventRefDate, timeOf("01-Jan-2031"));
  // The end is kept in seconds after the reference date: a validity of one day gives 86400.
  EXPECT_EQ(EHEventEndTime, 86400);
  // Properties in the order read: the key, the ground-station attributes and
  // duration, then the definition's own that apply to the state.
  EXPECT_EQ(properties(occurrenceOf("ECL_START")), "id=- body=MOON");
  // depth appears on the end only, whereas body is on both states. An id of "-" means that the
  // element gave none.
  EXPECT_EQ(properties(occurrenceOf("ECL_END")), "id=- body=MOON depth=31.0");
  // station and ems:station are separate properties with different values; neither replaces the
  // other.
  EXPECT_EQ(properties(occurrenceOf("PASS_ON")), "id=- ems:station=CEB duration=3600 station=MAD");
  EXPECT_EQ(properties(occurrenceOf("BURN_ON")), "id=- thrust=12.5");
  EXPECT_EQ(properties(occurrenceOf("WOL_B")), "id=WOLB");
  // The end a duration gives carries no property.
  EXPECT_EQ(occurrenceOf("PASS_OFF")->nrOfPropertyValues, 0);
}

// One faulty element, the start of the message it should cause and the line the message should
// name.
struct ElementCase {
  const char* element;
  const char* message;
  int line;
};

// The last element is well formed on its own line but is never closed. The parser notices this
// only at the closing events tag, one line further down, hence 6 instead of 5.
TEST_F(XmlEventFileTest, RefusedElementsAreReportedAtTheirLine) {
  const ElementCase cases[] = {
      {"<wheel id=\"WOLC\" time=\"2031-001T01:00:00Z\"/>", "Invalid event id WOLC", 5},
      {"<wheel time=\"2031-001T01:00:00Z\"/>", "Invalid event '-' cannot get default event state", 5},
      {"<eclipseStart time=\"2031-001T01:00:00Z\" count=\"0\"/>", "Invalid event range start count 0", 5},
      {"<burn time=\"2031-001T01:00:00Z\" thrust=\"high\"/>", "Could not convert 'high' into a valid property value", 5},
      {"<pass time=\"2031-001T01:00:00Z\" duration=\"long\"/>",
       "Invalid event duration, could not parse as real, integer or relative time", 5},
      // The "events" check ignores letter case; the element would be dropped silently.
      {"<Burn time=\"2031-001T01:00:00Z\"/>", "Invalid event element Burn, expected burn", 5},
      {"<burn time=\"2031-001T01:00:00Z\">", "Event parse error: ", 6},
  };
  for (const ElementCase& c : cases) {
    loadXml(std::string("<burn time=\"2031-001T00:40:00Z\"/>\n") + c.element + "\n");
    EXPECT_TRUE(logged(c.message)) << c.element << "\n" << allLines();
    EXPECT_TRUE(logged("In file test.xml at line " + std::to_string(c.line))) << c.element << "\n" << allLines();
  }
}

// Three occurrences share the time 7200 and are written in an unhelpful order. The end of eclipse
// 2 must come before the start of eclipse 3, or the periods would appear to overlap; the uncounted
// burn follows them. The start at 3600 is last in the file but first in the list.
TEST_F(XmlEventFileTest, AtOneTimeTheEndOfACountedEventSortsBeforeALaterStart) {
  ASSERT_EQ(loadXml("<eclipseStart time=\"2031-001T02:00:00Z\" count=\"3\"/>\n"
                    "<burn time=\"2031-001T02:00:00Z\"/>\n"
                    "<eclipseEnd time=\"2031-001T02:00:00Z\" count=\"2\"/>\n"
                    "<eclipseStart time=\"2031-001T01:00:00Z\" count=\"2\"/>\n"),
            EH_STATE_INITIALISED)
      << allLines();
  EXPECT_EQ(inputEvents(), (std::vector<std::string>{"ECL_START 3600 #2", "ECL_END 7200 #2", "ECL_START 7200 #3",
                                                     "BURN_ON 7200"}));
  // The handler's index list follows the new positions.
  EXPECT_EQ(indexedEvents(itemOf("ECL_START")),
            (std::vector<std::string>{"ECL_START 3600 #2", "ECL_END 7200 #2", "ECL_START 7200 #3"}));
}

// The slot element has one name for start and end, and its id decides: SLF gives SLOT_OFF.
TEST_F(XmlEventFileTest, OneElementForBothStatesAndPropertyDefaults) {
  ASSERT_EQ(loadXml("<slot id=\"SLF\" time=\"2031-001T02:00:00Z\" count=\"1\"/>\n"
                    "<burn time=\"2031-001T03:00:00Z\"/>\n"
                    "<eclipseEnd time=\"2031-001T04:00:00Z\" count=\"1\" depth=\"00:01:00\"/>\n"),
            EH_STATE_INITIALISED)
      << allLines();
  EXPECT_EQ(inputEvents(), (std::vector<std::string>{"SLOT_OFF 7200 #1", "BURN_ON 10800", "ECL_END 14400 #1"}));
  // A missing value property takes its default; a relative time is read in seconds.
  EXPECT_EQ(properties(occurrenceOf("BURN_ON")), "id=- thrust=5.00");
  // The relative time 00:01:00 becomes 60. body was left out of the element and does not appear at
  // all, unlike thrust, which has a default.
  EXPECT_EQ(properties(occurrenceOf("ECL_END")), "id=- depth=60.0");
}

// Each eclipse end contributes one entry, dated at its time and holding its depth: 31 at 02:00:00
// and 2.5 at 06:00:00.
TEST_F(XmlEventFileTest, PropertiesOfEventDrivenResourcesBecomeDatedEntries) {
  ASSERT_LE(configure("Resource: TOTAL_POWER 100 ECL_END depth\n"), YRK_SEVERITY_WARNING) << allLines();
  ASSERT_EQ(CRNrOfResources, 1);
  // The fixture loaded its events before the resource existed, so they are cleared and loaded
  // again to produce the entries.
  EventHandlerEventsCleanup();
  ASSERT_EQ(loadEvents(fixtures(), "events.xml"), EH_STATE_INITIALISED) << allLines();
  const CRResource_t* resource = CRResource[0];
  ASSERT_EQ(resource->nrOfEntries, 2);
  EXPECT_EQ(resource->entry[0]->kind, CR_ENTRY_DATED);
  EXPECT_DOUBLE_EQ(resource->entry[0]->date, at("02:00:00"));
  EXPECT_EQ(resource->entry[0]->value.realValue, 31);
  EXPECT_DOUBLE_EQ(resource->entry[1]->date, at("06:00:00"));
  EXPECT_EQ(resource->entry[1]->value.realValue, 2.5);
  CRValue_t value{};
  // Between two entries the earlier one applies: at 03:00:00 that is the value from 02:00:00.
  ASSERT_EQ(CRGetResourceValueAtTime(CR_RES_TOTAL_POWER, nullptr, &value, at("03:00:00")), 1);
  EXPECT_EQ(value.realValue, 31);
}

// The round-trip light time an element carries is a property of every event,
// declared or not: a resource may follow it, from the occurrences of its state.
TEST_F(XmlEventFileTest, AResourceFollowsTheRoundTripLightTimeOfItsEvents) {
  ASSERT_LE(configure("Resource: TOTAL_POWER 100 PASS_ON ems:rtlt\n"), YRK_SEVERITY_WARNING) << allLines();
  ASSERT_EQ(CRNrOfResources, 1) << allLines();
  // The passes are written out of time order, and the third has no light time. The resource must
  // still end up with two entries sorted by date, not three.
  ASSERT_EQ(loadXml("<pass time=\"2031-001T10:00:00Z\" count=\"2\" duration=\"3600\" ems:rtlt=\"1230\"/>\n"
                    "<pass time=\"2031-001T03:00:00Z\" count=\"1\" duration=\"3600\" ems:rtlt=\"480\"/>\n"
                    "<pass time=\"2031-001T14:00:00Z\" count=\"3\" duration=\"3600\"/>\n"),
            EH_STATE_INITIALISED)
      << allLines();
  // Earlier messages are removed so that the next check sees only what the cross check reports; it
  // must not complain about the undeclared property.
  logger.clear();
  EXPECT_LE(ConfigReaderCrossCheck(0, 1), YRK_SEVERITY_WARNING) << allLines();
  EXPECT_FALSE(logged("ems:rtlt")) << allLines();
  const CRResource_t* resource = CRResource[0];
  ASSERT_EQ(resource->nrOfEntries, 2);
  EXPECT_DOUBLE_EQ(resource->entry[0]->date, at("03:00:00"));
  EXPECT_EQ(resource->entry[0]->value.realValue, 480);
  EXPECT_DOUBLE_EQ(resource->entry[1]->date, at("10:00:00"));
  EXPECT_EQ(resource->entry[1]->value.realValue, 1230);
  CRValue_t value{};
  // Before the first entry there is no value, and the lookup returns 0 instead of 1.
  EXPECT_EQ(CRGetResourceValueAtTime(CR_RES_TOTAL_POWER, nullptr, &value, at("02:00:00")), 0);
  // One second before the second entry the first value still holds.
  ASSERT_EQ(CRGetResourceValueAtTime(CR_RES_TOTAL_POWER, nullptr, &value, at("09:59:59")), 1);
  EXPECT_EQ(value.realValue, 480);
  // The pass at 14:00:00 gave no entry, so the value from 10:00:00 continues to apply after it.
  ASSERT_EQ(CRGetResourceValueAtTime(CR_RES_TOTAL_POWER, nullptr, &value, at("15:00:00")), 1);
  EXPECT_EQ(value.realValue, 1230);
  // And step by step, as a run reads it.
  ConfigReaderReset();
  // The clock is set after the reset and before the time step, which then moves the resource on to
  // the entry valid at 05:00:00, the one from 03:00:00.
  CRCurrentDateTime = at("05:00:00");
  ConfigReaderTimeStep();
  ASSERT_EQ(CRGetResourceValue(CR_RES_TOTAL_POWER, nullptr, &value, nullptr), 1);
  EXPECT_EQ(value.realValue, 480);
}

// The debugging dumps: each occurrence with the POR label of its state (the
// inactive one, or the active one when the definition has no inactive label;
// ECLIPSE has neither), and the points of each event-driven resource.
TEST_F(XmlEventFileTest, DumpsListTheOccurrencesAndTheResourcePoints) {
  ASSERT_LE(configure("Resource: TOTAL_POWER 100 ECL_END depth\n"), YRK_SEVERITY_WARNING) << allLines();
  // Five elements make six occurrences: the block's duration of 30 minutes adds its end, BLKE, at
  // 03:30:00. The eclipse end has no label to print, so its line stops after the blank, which the
  // comparison requires.
  ASSERT_EQ(loadXml("<slot id=\"SLN\" time=\"2031-001T01:00:00Z\" count=\"1\"/>\n"
                    "<slot id=\"SLF\" time=\"2031-001T02:00:00Z\" count=\"1\"/>\n"
                    "<block id=\"BLKS\" time=\"2031-001T03:00:00Z\" count=\"2\" duration=\"00:30:00\"/>\n"
                    "<wheel id=\"WOLA\" time=\"2031-001T03:40:00Z\"/>\n"
                    "<eclipseEnd time=\"2031-001T04:00:00Z\" count=\"1\" depth=\"7.5\"/>\n"),
            EH_STATE_INITIALISED)
      << allLines();
  testing::internal::CaptureStdout();
  yrkng::EventParser::printAllEvents();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Number of events: 6\n"
            "Time: 2031-001T01:00:00Z Event Name: SLN\n"
            "Time: 2031-001T02:00:00Z Event Name: SLF\n"
            "Time: 2031-001T03:00:00Z Event Name: BLKS\n"
            "Time: 2031-001T03:30:00Z Event Name: BLKE\n"
            "Time: 2031-001T03:40:00Z Event Name: WOLA\n"
            "Time: 2031-001T04:00:00Z Event Name: \n");
  // Reading the captured output ended the first capture, so a new one is started and the two dumps
  // are compared separately.
  testing::internal::CaptureStdout();
  yrkng::EventParser::printAllResources();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "event: ECL_END\n2031-001T04:00:00Z - 7.5\n");
}

}  // namespace
