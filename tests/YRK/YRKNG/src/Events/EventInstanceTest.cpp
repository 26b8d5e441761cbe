/*
 * Checks the classes that give access to single event occurrences: EventInstance over a handler
 * record, the attribute filter, the static lookups of EventsHelper and the two registers that
 * insert derived events. The instances work directly on the handler's records, so several checks
 * read the record again after a write. The registers change the global input event list, which
 * must be sorted before its index is compared. Expected times and counts come from the events that
 * the fixture loads anew for the tests.
 */
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "EventsFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHMemory.h"
#include "YRK/YRKNG/src/Events/ContinousEvents.h"
#include "YRK/YRKNG/src/Events/EventInstance.h"
#include "YRK/YRKNG/src/Events/EventsHelper.h"
#include "YRK/YRKNG/src/Events/MomentaryEvents.h"

namespace {

using yrkng::EventInstance;
using yrkng::EventsHelper;

class EventInstanceTest : public EventsFixture {};

// Uses the end of the first eclipse, at 7200 seconds, with its property values id, body and depth
// in that order.
TEST_F(EventInstanceTest, AnInstanceReadsAndWritesItsOccurrence) {
  EHEventItem_t* end = occurrenceOf("ECL_END");
  // The instance wraps this same record, which is why later checks can look at end directly.
  EventInstance instance(end);
  EXPECT_STREQ(instance.getEventStateString(), "ECL_END");
  // False stands for the inactive state, here the end of the eclipse.
  EXPECT_FALSE(instance.getEventStateBool());
  EXPECT_DOUBLE_EQ(instance.getExecutionTime(), at("02:00:00"));
  EXPECT_EQ(instance.getNrOfProperties(), 3u);
  EXPECT_STREQ(instance.getPropertyLabel(2), "depth");
  // Property names are found whatever their letter case. Reading the number as text, as done for
  // depth below, does not throw but returns the text "ERROR".
  EXPECT_DOUBLE_EQ(instance.getProperty("DEPTH")->getDouble(0), 31);
  EXPECT_STREQ(instance.getProperty("body")->getString(), "MOON");
  EXPECT_STREQ(instance.getProperty("depth")->getString(), "ERROR");
  // The first property is carried on both ends: it pairs them.
  EXPECT_STREQ(instance.getProperty("propertyKey")->getString(), "body");
  // Writing goes into the handler's record.
  instance.getProperty("body")->setString("EARTH");
  // Index 1 is body, as id takes index 0.
  EXPECT_STREQ(end->propertyValues[1]->textValue, "EARTH");
  ASSERT_TRUE(instance.setExecutionTime(at("02:30:00")));
  EXPECT_EQ(end->time, 9000);
  // A time before the reference date is refused with false and the record keeps the earlier 9000.
  EXPECT_FALSE(instance.setExecutionTime(EHEventRefDate - 1));
  EXPECT_EQ(end->time, 9000);
  // Count: setting 0 leaves the occurrence uncounted, the raw field is kept.
  instance.getProperty("count")->setUInt(0, 0);
  EXPECT_EQ(end->hasCount, 0);
  EXPECT_EQ(instance.getProperty("count")->getUInt(0), 0u);
  EXPECT_EQ(instance.getEventCount(), 0);
  // The first argument is the value and the second the index, so this sets count 3 and makes the
  // occurrence counted again. The count is readable as an unsigned number only: getInt throws
  // instead of converting.
  instance.getProperty("count")->setUInt(3, 0);
  EXPECT_TRUE(instance.isCountedEvent());
  EXPECT_THROW(instance.getProperty("count")->getInt(0), std::runtime_error);
}

// getProperty may add a value to the record when the name is one the state can carry or is a
// standard name; otherwise it returns null and leaves a message.
TEST_F(EventInstanceTest, PropertiesAreCreatedOnlyForTheirStateOrByStandardName) {
  EventInstance start(occurrenceOf("ECL_START"));
  // depth belongs to the end of an eclipse, so asking a start for it creates nothing.
  EXPECT_EQ(start.getProperty("depth"), nullptr);
  EHPublishErrorBuffer(YRK_SEVERITY_DEBUG, 0);
  EXPECT_TRUE(logged("Cannot create event property depth in event ECLIPSE: Property is not defined in the event"))
      << allLines();
  // duration is not among the eclipse's own properties, but as a standard name it is created on
  // demand as a real with value 0. It lands behind id and body at index 2, labelled in lower case,
  // and a second lookup returns the same object instead of adding another.
  yrkng::YRKValue* duration = start.getProperty("DURATION");
  ASSERT_NE(duration, nullptr);
  EXPECT_EQ(duration->getType(), yrkng::DT_DOUBLE);
  EXPECT_EQ(duration->getDouble(0), 0);
  EXPECT_EQ(start.getProperty("duration"), duration);
  EXPECT_STREQ(occurrenceOf("ECL_START")->propertyValues[2]->label, "duration");
  // The burn's thrust is carried on activation only, with its default.
  EHEventItem_t* burn = occurrenceOf("BURN_ON");
  // Drop the value read, keep the key.
  for (int i = 1; i < burn->nrOfPropertyValues; ++i) EHFreePropertyValue(burn->propertyValues[i]);
  // The count must shrink together with the freed values, or the instance built next would read
  // released entries. With thrust gone, the lookup falls back to the default 5 instead of the 12.5
  // from the event file.
  burn->nrOfPropertyValues = 1;
  EventInstance active(burn);
  EXPECT_DOUBLE_EQ(active.getProperty("thrust")->getDouble(0), 5);
  // The burn has no property that is carried on both states, so count serves as the key.
  EXPECT_STREQ(active.getProperty("propertyKey")->getString(), "count");
  EventInstance pass(occurrenceOf("PASS_ON"));
  // The order matters: the event's own property first, then the three ems names, then duration and
  // count, whether or not the occurrence has values for them.
  EXPECT_EQ(pass.getAvailableProperties(),
            (std::vector<std::string>{"station", "ems:station", "ems:spacecraft", "ems:rtlt", "duration", "count"}));
  EXPECT_EQ(pass.getDuration(), 3600);
}

// One attribute condition and how many occurrences of the label should pass it.
struct FilterCase {
  const char* label;
  const char* attribute;
  yrkng::relational::Operators_e op;
  const char* value;
  int accepted;  // occurrences of the label accepted, -1 for a refused condition
};

// The two eclipse ends have depths 31 and 2.5, so > 10 accepts one and <= 31 both. On texts,
// "MOON" sorts before "N" and "SUN" after it, so one is accepted. Refused are a text without
// quotes, a number that can't be read and an attribute the event lacks.
TEST_F(EventInstanceTest, AttributeConditionsOnInstances) {
  using namespace yrkng::relational;
  const FilterCase cases[] = {
      {"ECL_END", "depth", GT, "10", 1},      {"ECL_END", "depth", LE, "31", 2},
      {"ECL_END", "body", EQ, "\"SUN\"", 1},  {"ECL_END", "body", LT, "\"N\"", 1},
      {"ECL_START", "count", GE, "2", 1},     {"ECL_START", "COUNT", NE, "2", 1},
      {"ECL_END", "body", EQ, "SUN", -1},     {"ECL_END", "depth", EQ, "abc", -1},
      {"ECL_END", "size", EQ, "1", -1},
  };
  const yrkng::EventsAttributeFilter filter;
  for (const FilterCase& c : cases) {
    const EventsHelper::EventAttrExpression_t expression{c.attribute, c.op, c.value};
    int accepted = 0;
    try {
      // With -1 for both times the search is not limited, and the two eclipses are found.
      for (const auto& instance : EventsHelper::getEventsInstances(c.label, -1, -1))
        accepted += filter.accept(*instance, expression) ? 1 : 0;
    } catch (const std::runtime_error&) {
      // Overwrites a partial count, so a refusal can't be mistaken for a small number of matches.
      accepted = -1;
    }
    EXPECT_EQ(accepted, c.accepted) << c.label << " " << c.attribute << " " << c.value;
  }
}

TEST_F(EventInstanceTest, HelperLookupsAndTimes) {
  EventsHelper::EventTimeReference_s reference;
  reference.eventLabel = "ECL_START";
  reference.deltaTime = -300;
  // The shift is applied to the times found: 3600 and 18000 less 300 seconds give 00:55:00 and
  // 04:55:00.
  EXPECT_EQ(EventsHelper::resolveEventsToTimes(reference, {-1, -1}),
            (std::vector<double>{at("00:55:00"), at("04:55:00")}));
  // WOL_A lies exactly on the search start, 16200, which shows that this bound is inclusive.
  EXPECT_EQ(EventsHelper::getEventTimes("WOL_A", at("04:30:00"), at("05:00:00")), (std::vector<double>{at("04:30:00")}));
  try {
    EventsHelper::getEventTimes("WOL_A", EHEventRefDate - 10, -1);
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    // The number is written through a stream to match the message; std::to_string would print six
    // decimals and the texts would differ.
    std::ostringstream from;
    from << EHEventRefDate - 10;
    EXPECT_EQ(std::string(error.what()),
              "The search start time " + from.str() + " for event state 'WOL_A' is before the event list start");
  }
  // Takes an event name, not a state label. SLOT is neither momentary nor continuous, so a false
  // from one check does not imply a true from the other.
  EXPECT_TRUE(EventsHelper::isMomentaryEvent("WHEEL_A"));
  EXPECT_FALSE(EventsHelper::isMomentaryEvent("SLOT"));
  EXPECT_FALSE(EventsHelper::isContinuousEvent("SLOT"));
  EXPECT_EQ(EventsHelper::getEventLabel("SLF"), "SLOT");
  EventsHelper::event_handler_t closest;
  // Either state of the event counts: the second eclipse's start is closest.
  ASSERT_TRUE(EventsHelper::findClosestEvent(at("04:00:00"), "ECL_END", closest));
  EXPECT_EQ(closest.count, 2);
  EXPECT_EQ(closest.delta, -3600);
  EXPECT_EQ(closest.label, "ECL_END");
  // WOL_A occurs at 16200, only 1800 seconds later, but its occurrences carry no count and none is
  // reported.
  EXPECT_FALSE(EventsHelper::findClosestEvent(at("04:00:00"), "WOL_A", closest));
}

// Inserts derived periods and instants and follows their counts through refusal, removal and
// clearing.
TEST_F(EventInstanceTest, RegistersInsertCountedPeriodsAndInstants) {
  yrkng::ContinousEvents continous;
  ASSERT_TRUE(continous.registerEvent("DERIV_C"));
  // Insertion depends on this global clock, so it has to be set before the first period.
  EHCurrentDateTime = at("01:00:00");
  EXPECT_TRUE(continous.insertInputEvent("DERIV_C", at("01:00:00"), at("01:10:00")));
  // A start before the current date is refused, its end still inserted.
  EXPECT_TRUE(continous.insertInputEvent("DERIV_C", at("00:50:00"), at("01:20:00")));
  // Both times lie before the current date, so nothing is inserted and no count is used up: the
  // next period gets 3, after 1 and 2.
  EXPECT_FALSE(continous.insertInputEvent("DERIV_C", at("00:20:00"), at("00:40:00")));
  EXPECT_TRUE(continous.insertInputEvent("DERIV_C", at("02:00:00"), at("02:10:00")));
  // Insertions don't keep time order; sorting puts the list in order before the index is compared.
  EventsHelper::sortInputEvents();
  EXPECT_EQ(indexedEvents(itemOf("DC_ON")), (std::vector<std::string>{"DC_ON 3600 #1", "DC_OFF 4200 #1",
                                                                       "DC_OFF 4800 #2", "DC_ON 7200 #3",
                                                                       "DC_OFF 7800 #3"}));
  // Takes out the derived occurrences only: the 13 from the event file remain and the eclipse's
  // index again holds its 4 entries.
  continous.removeInputEvents("DERIV_C");
  EXPECT_EQ(EHNrOfInputEvents, 13);
  EXPECT_EQ(indexedEvents(itemOf("ECL_START")).size(), 4u);
  EXPECT_TRUE(continous.insertInputEvent("DERIV_C", at("03:00:00"), at("03:10:00")));
  // The list has not been sorted since, so its last entry is the end just inserted. Its count of 1
  // shows that numbering starts over after a removal.
  EXPECT_EQ(EHInputEventList[EHNrOfInputEvents - 1]->count, 1);
  // An end without its own engine label cannot be registered.
  EXPECT_FALSE(continous.registerEvent("BLOCK"));
  EXPECT_TRUE(continous.isActiveEventRegistered("BLOCK"));
  EXPECT_FALSE(continous.isEventRegistered("BLOCK"));

  yrkng::MomentaryEvents momentary;
  // Inserting under a label that has not been registered is refused; the same call succeeds after
  // registerEvent.
  EXPECT_FALSE(momentary.insertInputEvent("DERIV_M", at("03:00:00")));
  ASSERT_TRUE(momentary.registerEvent("DERIV_M"));
  EXPECT_TRUE(momentary.insertInputEvent("DERIV_M", at("03:00:00")));
  EXPECT_FALSE(momentary.insertInitOutputEvent("DERIV_M"));
  momentary.clearAllInputEvents();
  continous.clearAllInputEvents();
  // The refused registration of BLOCK kept its active binding: clearing takes
  // BLOCK's two occurrences with the derived ones.
  EXPECT_EQ(EHNrOfInputEvents, 11);
  EXPECT_TRUE(indexedEvents(itemOf("BLK_ON")).empty());
}

}  // namespace
