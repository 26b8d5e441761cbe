#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "tests/YRK/YRK/SOURCE/EVENT_HANDLER/EventHandlerFixture.h"
#include "tests/support/TempDir.h"

namespace {

const char* const kListingDefinitions =
    "1 PASS P_ON P_OFF PP PQ FALSE - 0 FIXED CONTINUOUS INACTIVE\n"
    "10 LIGHT L_ON L_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE\n";

// Three passes of a day; timeline entries refer to them by hand.
class EventsListingTest : public EventHandlerFixture {
 protected:
  void SetUp() override {
    EventHandlerFixture::SetUp();
    ASSERT_EQ(loadDefinitionText(kListingDefinitions), EH_STATE_UNDEFINED) << allLines();
    write("input.evf",
          "Ref_date: 1-January-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
          "000_01:00:00   P_ON (COUNT = 1)\n000_02:00:00   P_OFF (COUNT = 1)\n"
          "000_05:00:00   P_ON (COUNT = 2)\n000_06:00:00   P_OFF (COUNT = 2)\n"
          "000_09:00:00   P_ON (COUNT = 3)\n000_09:30:00   L_ON\n000_10:00:00   P_OFF (COUNT = 3)\n");
    ASSERT_EQ(loadEvents(dir.path().string(), "input.evf"), EH_STATE_INITIALISED) << allLines();
    savedEntries = IRTimelineEntry;
    savedCount = IRNrOfTimelineEntries;
    savedReference = IRTimelineRefDate;
    IRTimelineRefDate = EHEventRefDate;
  }
  void TearDown() override {
    IRTimelineEntry = savedEntries;
    IRNrOfTimelineEntries = savedCount;
    IRTimelineRefDate = savedReference;
    EventHandlerFixture::TearDown();
  }
  // An entry at `delta` after the occurrence `count` (0: any) of the label,
  // resolved to `time` (seconds from the reference date).
  void refer(const char* label, int count, double delta, double time) {
    Reference& r = references[used++];
    std::snprintf(r.event.eventLabel, sizeof r.event.eventLabel, "%s", label);
    r.event.kind = count > 0 ? IR_COUNTED_EVENT : IR_GENERIC_EVENT;
    r.event.countFrom = count;
    r.event.hasDelta = delta != 0 ? 1 : 0;
    r.event.deltaTime = delta;
    r.event.hasExecutionTime = 1;
    r.event.executionTime = time;
    r.entry.timeKind = IR_EVENT_ENTRY;
    r.entry.eventEntry = &r.event;
    pointers.push_back(&r.entry);
    IRTimelineEntry = pointers.data();
    IRNrOfTimelineEntries = static_cast<int>(pointers.size());
  }
  std::string listing(double start, double end, int* result) {
    const qent_test::ScratchFile scratch;
    *result = OWWriteTimelineEvents(scratch.stream(), '#', 1, 0, EHEventRefDate + start, EHEventRefDate + end);
    return scratch.text();
  }

  struct Reference {
    IREventEntry_t event{};
    IRTimelineEntry_s entry{};
  };
  Reference references[4];
  int used = 0;
  std::vector<IRTimelineEntry_s*> pointers;
  IRTimelineEntry_s** savedEntries = nullptr;
  int savedCount = 0;
  double savedReference = 0;
};

TEST_F(EventsListingTest, EventsTheEntriesOfTheWindowReferTo) {
  int result = -1;
  EXPECT_EQ(listing(0, 86400, &result), "");
  EXPECT_EQ(result, 0) << "no entry refers to an event";
  // The second pass, counted; the third pass's end, generic; a light event
  // outside the window.
  refer("P_ON", 2, 600, 5 * 3600.0 + 600);
  refer("P_OFF", 0, 0, 10 * 3600.0);
  refer("P_OFF", 0, 0, 10 * 3600.0);
  refer("L_ON", 0, 0, 9.5 * 3600);
  EXPECT_EQ(listing(4 * 3600.0, 10 * 3600.0 + 60, &result),
            "# 01-Jan-2031_05:00:00   PP   [P_ON] (COUNT = 2)\n"
            "# 01-Jan-2031_06:00:00   PQ   [P_OFF] (COUNT = 2)\n"
            "# 01-Jan-2031_09:30:00   L_ON\n"
            "# 01-Jan-2031_10:00:00   PQ   [P_OFF] (COUNT = 3)\n");
  EXPECT_EQ(result, 1);
}

}  // namespace
