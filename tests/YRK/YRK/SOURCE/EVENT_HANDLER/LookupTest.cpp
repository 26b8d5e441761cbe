#include <algorithm>
#include <cstring>

#include "ResolutionFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"

namespace {

// The pericentre every hour with count 3 missing, so that counts from 4 on
// stand one place before their expected position; an occultation whose list
// starts with the end of count 3.
const std::string kLookupEvents =
    "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
    "00:30:00 OCC_END (COUNT = 3)\n01:00:00 PERI_ON (COUNT = 1)\n01:30:00 OCC_START (COUNT = 4)\n"
    "02:00:00 PERI_ON (COUNT = 2)\n02:30:00 OCC_END (COUNT = 4)\n03:30:00 OCC_START (COUNT = 5)\n"
    "04:00:00 PERI_ON (COUNT = 4)\n04:30:00 OCC_END (COUNT = 5)\n05:00:00 PERI_ON (COUNT = 5)\n"
    "06:00:00 PERI_ON (COUNT = 6)\n07:00:00 PERI_ON (COUNT = 7)\n08:00:00 PERI_ON (COUNT = 8)\n";

class LookupTest : public ResolutionFixture {
 protected:
  void SetUp() override {
    ResolutionFixture::SetUp();
    useEvents(kLookupEvents);
  }
  void TearDown() override {
    CRResolveToEventDefined = 0;
    CRResolveToEventLabel[0] = '\0';
    ResolutionFixture::TearDown();
  }
};

struct ExecutionTimeCase {
  const char* label;
  int kind;
  int countFrom, countTo;
  double delta;
  int hasExecutionTime;
  int found;
  double seconds;  // after the reference date
};

TEST_F(LookupTest, ExecutionTimeOfASingleCountedOccurrence) {
  const ExecutionTimeCase cases[] = {
      {"PERI_ON", IR_COUNTED_EVENT, 2, 0, 0, 0, 1, 7200},
      // Expected at position 4, found by the scan one place earlier.
      {"PERI_ON", IR_COUNTED_EVENT, 5, 0, 600, 0, 1, 18600},
      {"PERI_ON", IR_COUNTED_EVENT, 3, 0, 0, 0, 0, 0},
      // Counts whose expected position lies before, far past or just past the list.
      {"PERI_ON", IR_COUNTED_EVENT, -4, 0, 0, 0, 0, 0},
      {"PERI_ON", IR_COUNTED_EVENT, 400, 0, 0, 0, 0, 0},
      {"PERI_ON", IR_COUNTED_EVENT, 8, 0, 0, 0, 1, 28800},
      // A continuous event starting with an end: count 5 at positions 3 and 4.
      {"OCC_START", IR_COUNTED_EVENT, 5, 0, 0, 0, 1, 12600},
      {"OCC_END", IR_COUNTED_EVENT, 5, 0, 0, 0, 1, 16200},
      {"OCC_END", IR_COUNTED_EVENT, 3, 0, 0, 0, 1, 1800},
      // A range: the first occurrence in list order with a count in it.
      {"OCC_START", IR_COUNTED_EVENT, 2, 4, 0, 0, 1, 5400},
      // Only counted references without an execution time are looked up.
      {"PERI_ON", IR_COUNTED_EVENT, 2, 0, 0, 1, 0, 0},
      {"PERI_ON", IR_GENERIC_EVENT, 0, 0, 0, 0, 0, 0},
      {"PERI_ON", IR_SPECIFIC_EVENT, 0, 0, 0, 0, 0, 0},
      {"NOT_AN_EVENT", IR_COUNTED_EVENT, 1, 0, 0, 0, 0, 0},
  };
  for (const ExecutionTimeCase& c : cases) {
    IREventEntry_t* entry =
        IRCreateEventEntry(c.label, c.kind, c.countFrom, c.countTo, c.delta != 0, IR_UTC, c.delta, 0, 0, 0);
    entry->hasExecutionTime = c.hasExecutionTime;
    double time = -1;
    EXPECT_EQ(EHGetExecutionTime(entry, &time), c.found) << c.label << " " << c.countFrom;
    if (c.found != 0) {
      EXPECT_EQ(time - EHEventRefDate, c.seconds) << c.label << " " << c.countFrom;
    }
    IRFreeEventEntry(entry);
  }
}

TEST_F(LookupTest, NormalisationMovesAReferenceToTheNearestOccurrence) {
  struct Case {
    int count;
    double delta;
    int replaced;
    int newCount;
    double newDelta;
  } const cases[] = {
      {5, 7200, 1, 7, 0},       // two hours after count 5 is count 7
      {2, 8000, 1, 4, 800},     // count 3 is missing: count 4 lies 2 h 13 min after count 2
      {6, -1000, 0, 6, -1000},  // already the nearest
      {3, 0, 0, 3, 0},          // no such occurrence
  };
  for (const Case& c : cases) {
    int count = c.count;
    double delta = c.delta;
    EXPECT_EQ(EHNormaliseEvent("PERI_ON", &count, &delta), c.replaced) << c.count;
    EXPECT_EQ(count, c.newCount) << c.count;
    EXPECT_EQ(delta, c.newDelta) << c.count;
  }
}

TEST_F(LookupTest, AbsoluteEntriesReferToTheClosestConfiguredOccurrence) {
  CRResolveToEventDefined = 1;
  std::strcpy(CRResolveToEventLabel, "PERI_ON");
  // 19800 lies half-way between counts 5 and 6 (the earlier wins); 20000 is
  // nearer to count 6; the reference resolved to 19200 returns to its own
  // count 6 although count 5 is nearer.
  ASSERT_EQ(resolve("05:30:00 CAM IDLE\n05:33:20 CAM SCIENCE\n"
                    "PERI_ON(COUNT=6 RESOLVE=ORIGINAL) -00:40:00 CAM IDLE\n",
                    "20:00:00", true),
            EH_STATE_INITIALISED)
      << allLines();
  std::vector<std::string> references;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
    const IRTimelineEntry_s* entry = IRGetTimelineEntries()[i];
    ASSERT_EQ(entry->timeEntry, nullptr);
    const IREventEntry_t* e = entry->eventEntry;
    char text[96];
    std::snprintf(text, sizeof text, "%s_%d%+g %s", e->eventLabel, e->countFrom, e->deltaTime, entry->actionDef->mode);
    references.push_back(text);
  }
  EXPECT_EQ(references, (std::vector<std::string>{"PERI_6-2400 IDLE", "PERI_5+1800 IDLE", "PERI_6-1600 SCIENCE"}));
}

TEST_F(LookupTest, ClosestEventsNeedTheConfiguredEvent) {
  ASSERT_EQ(resolve("05:30:00 CAM IDLE\n", "20:00:00", true), EH_STATE_ERROR);
  EXPECT_EQ(linesFrom("Error", 2),
            (std::vector<std::string>{"EventHandler: Error: No event defined for resolving entries",
                                      "   Info: Resolve_to_event shall be defined in CFG"}));
  EXPECT_EQ(timeline(), (std::vector<std::string>{"19800 CAM IDLE"}));
}

// Without resolving to times, references to fixed and global events by their
// engine labels are rewritten onto counted occurrences named by the
// flight-dynamics labels: a counted one only takes the label, a specific one
// becomes one counted reference per occurrence.
TEST_F(LookupTest, ReferencesRewrittenOntoCountedOccurrences) {
  ASSERT_EQ(resolve("OCC_END(COUNT=4) CAM IDLE\nOCC_START(MIN_NR=2) CAM SCIENCE\nPERI_ON(COUNT=2) CAM IDLE\n",
                    "20:00:00", false, false),
            EH_STATE_INITIALISED)
      << allLines();
  std::vector<std::string> entries;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
    const IRTimelineEntry_s* entry = IRGetTimelineEntries()[i];
    std::string text = entry->timeEntry != nullptr ? std::to_string(static_cast<int>(entry->timeEntry->time))
                                                   : std::string(entry->eventEntry->eventLabel) + "_" +
                                                         std::to_string(entry->eventEntry->countFrom) + " #" +
                                                         std::to_string(entry->eventEntry->kind);
    entries.push_back(text + " " + entry->actionDef->mode);
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"OCCE_4 #1 IDLE", "OCCS_4 #1 SCIENCE", "OCCS_5 #1 SCIENCE",
                                               "PERI_2 #1 IDLE"}));
}

}  // namespace
