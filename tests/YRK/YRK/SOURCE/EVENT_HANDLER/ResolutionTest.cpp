#include "ResolutionFixture.h"
#include "tests/support/TestNames.h"

namespace {

class ResolutionTest : public ResolutionFixture {};

TEST_F(ResolutionTest, EventRelativeEntriesBecomeAbsoluteOnesInTimeOrder) {
  // The occultation ends at 01:00:00 (count 1), the station pass of the
  // included file is timed from it (AOS_A 01:10:00, LOS_A 01:30:00), the slew of
  // multi-event 1 starts at 02:00:00 and the downlink at 03:00:00.
  ASSERT_EQ(resolve("00:40:00 CAM SCIENCE\n"
                    "OCC_END(COUNT=1) 00:05:00 CAM IDLE\n"
                    "LOS_A -00:02:00 CAM SCIENCE\n"
                    "SLEW_ON(COUNT=1001) 00:00:10 CAM IDLE\n"
                    "DL_ON(COUNT=1 TIME_REF=UTC+2PD) 00:10:00 CAM SCIENCE\n"),
            EH_STATE_INITIALISED)
      << allLines();
  EXPECT_EQ(timeline(), (std::vector<std::string>{"2400 CAM SCIENCE", "3900 CAM IDLE", "5280 CAM SCIENCE",
                                                  "7210 CAM IDLE", "11640 CAM SCIENCE"}));
  // The propagation delay is part of the recorded delta; the reference is kept.
  const IRTimeEntry_t* downlink = timeEntryAt(11640);
  EXPECT_EQ(downlink->fromEvent, 1);
  EXPECT_STREQ(downlink->eventLabel, "DL_ON");
  EXPECT_EQ(downlink->eventCount, 1);
  EXPECT_EQ(downlink->hasDelta, 1);
  EXPECT_EQ(downlink->deltaTime, 840);
  EXPECT_EQ(downlink->timeRef, 0);
  const IRTimeEntry_t* pass = timeEntryAt(5280);
  EXPECT_EQ(pass->hasOccurrence, 1);
  EXPECT_EQ(pass->occurrence, 1);
  EXPECT_EQ(pass->deltaTime, -120);
}

// Thirty occultations, occultation n from n x 30 min for 10 min: counted
// references find their own occurrence among many, first, interior or last.
TEST_F(ResolutionTest, CountedReferencesFindTheirOccurrenceAmongMany) {
  std::string events = "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n";
  for (int n = 1; n <= 30; ++n) {
    char lines[128];
    std::snprintf(lines, sizeof lines, "%02d:%02d:00 OCC_START (COUNT = %d)\n%02d:%02d:00 OCC_END (COUNT = %d)\n",
                  n / 2, n % 2 * 30, n, n / 2, n % 2 * 30 + 10, n);
    events += lines;
  }
  useEvents(events);
  ASSERT_EQ(resolve("OCC_END(COUNT=17) 00:01:00 CAM IDLE\n"
                    "OCC_START(COUNT=30) -00:02:00 CAM SCIENCE\n"
                    "OCC_END(COUNT=1) 00:00:00 CAM SCIENCE\n"),
            EH_STATE_INITIALISED)
      << allLines();
  // 1 x 1800 + 600, 17 x 1800 + 600 + 60, 30 x 1800 - 120.
  EXPECT_EQ(timeline(), (std::vector<std::string>{"2400 CAM SCIENCE", "31260 CAM IDLE", "53880 CAM SCIENCE"}));
}

TEST_F(ResolutionTest, StepsAfterTheResolutionFollowTheEventFile) {
  EHGlobalEventTarget = 1;
  ASSERT_EQ(resolve("OCC_END(COUNT=1) 00:05:00 CAM IDLE\n"), EH_STATE_INITIALISED) << allLines();
  EHCheckOutputEvents();
  EHInitOutputEvents();
  const double reference = EHEventRefDate;
  EHStateItem_t* occultation = itemOf("OCC_START");
  EHCurrentDateTime = reference + 1800;
  EventHandlerTimeStep();
  EXPECT_EQ(occultation->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(occultation->stateChanged, 0);
  EHCurrentDateTime = reference + 3600;
  EventHandlerTimeStep();
  EXPECT_EQ(occultation->currentState, EH_STATE_INACTIVE);
  EXPECT_EQ(occultation->stateChanged, 1);
  EXPECT_EQ(EventHandlerGetHasStateChanged(), 1);
  // The station sub-event makes its parent active at the included file's time.
  EHCurrentDateTime = reference + 4200;
  EventHandlerTimeStep();
  EXPECT_EQ(itemOf("AOS_A")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(itemOf("AOS_ANY")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(occultation->stateChanged, 0);
  std::vector<std::string> outputs;
  for (int i = 0; i < EHNrOfOutputEvents; ++i) outputs.push_back(describe(EHOutputEventList[i]));
  EXPECT_EQ(outputs, (std::vector<std::string>{"OCC_START init", "OCC_END 3600 #1"}));
}

// The propagation delay of the fixture's event file is 2 min; the downlink
// starts at 03:00:00, the entry is 10 min after it plus the reference's delay.
TEST_F(ResolutionTest, TimeReferencesAddTheirMultipleOfThePropagationDelay) {
  const struct {
    const char* reference;
    double time;
  } cases[] = {{"UTC", 11400}, {"UTC+PD", 11520}, {"UTC-PD", 11280}, {"UTC+2PD", 11640}, {"UTC-2PD", 11160}};
  for (const auto& c : cases) {
    ASSERT_EQ(resolve("DL_ON(COUNT=1 TIME_REF=" + std::string(c.reference) + ") 00:10:00 CAM SCIENCE\n"),
              EH_STATE_INITIALISED)
        << c.reference << allLines();
    EXPECT_EQ(timeline(), std::vector<std::string>{std::to_string(static_cast<int>(c.time)) + " CAM SCIENCE"})
        << c.reference;
    EXPECT_EQ(timeEntryAt(c.time)->deltaTime, c.time - 10800) << c.reference;
  }
}

TEST_F(ResolutionTest, ResolvedTimesJustBeforeTheTimelineStartAreClampedToIt) {
  // Two momentary events 0.3 s and 0.7 s before the start of the timeline (00:30:00).
  useEvents(
      "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
      "00:29:59.300 PERI_ON\n00:29:59.700 MOM_DUMP\n");
  resolve("MOM_DUMP CAM IDLE\nPERI_ON CAM SCIENCE\n");
  EXPECT_EQ(timeline(), (std::vector<std::string>{"1800 CAM IDLE"})) << allLines();
}

TEST_F(ResolutionTest, ResolvedTimesJustPastTheTimelineEndAreClampedToIt) {
  // Two momentary events 0.3 s and 0.7 s after the end of the timeline.
  useEvents(
      "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
      "06:10:00.300 MOM_DUMP\n06:10:00.700 PERI_ON\n");
  ASSERT_EQ(resolve("MOM_DUMP CAM IDLE\nPERI_ON CAM SCIENCE\n", "06:10:00"), EH_STATE_INITIALISED) << allLines();
  EXPECT_EQ(timeline(), (std::vector<std::string>{"22200 CAM IDLE"}));
}

TEST_F(ResolutionTest, PassesStopOnAnUndefinedDelayOrAWindowOutsideTheEventFile) {
  useEvents("Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n01:00:00 PERI_ON (COUNT = 1)\n");
  EXPECT_EQ(resolve("PERI_ON(COUNT=1 TIME_REF=UTC+PD) CAM IDLE\n"), EH_STATE_ERROR);
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"EventHandler: Error: Invalid use of +PD/-PD in time reference",
                                                      "   Info: In resolving input timeline events",
                                                      "   Info: Propagation delay should be defined in EVF"}));
  EXPECT_EQ(timeline(), (std::vector<std::string>{"PERI_ON? CAM IDLE"}));
  // An hour after the occurrence widens the window an hour before the timeline's start.
  EHExecutionState = EH_STATE_INITIALISED;
  EXPECT_EQ(resolve("PERI_ON(COUNT=1) 01:00:00 CAM IDLE\n"), EH_STATE_ERROR);
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{
                "EventHandler: Error: Resolver start time before event start time of event file test.evf",
                "   Info: In resolving input timeline events", "   Info: Resolver start time 31-December-2030_23:30:00",
                "   Info: Event input file start time 1-January-2031_00:00:00",
                "   Info: The event file must start at 31-December-2030_23:30:00 or earlier, the largest event delta "
                "(01:00:00) before the start 1-January-2031_00:30:00"}));
  // An hour and a half before the occurrence, up to half an hour before the
  // event file's end, widens it an hour past that end.
  EHExecutionState = EH_STATE_INITIALISED;
  EXPECT_EQ(resolve("PERI_ON(COUNT=1) -00:10:00 CAM IDLE\nPERI_ON(COUNT=1) -01:30:00 CAM SCIENCE\n", "23:30:00"),
            EH_STATE_ERROR);
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{
                "EventHandler: Error: Resolver end time after event end time of event file test.evf",
                "   Info: In resolving input timeline events", "   Info: Resolver end time 2-January-2031_01:00:00",
                "   Info: Event input file end time 2-January-2031_00:00:00",
                "   Info: The event file must end at 2-January-2031_01:00:00 or later, the most negative event delta "
                "(-01:30:00) after the end 1-January-2031_23:30:00"}));
}

struct CountCase {
  const char* line;
  const char* end;  // of the timeline
  std::vector<std::string> entries;
  std::vector<std::string> messages;  // from the first Error on
};

class ResolutionCountTest : public ResolutionTest, public ::testing::WithParamInterface<CountCase> {};

const std::string kError = "EventHandler: Error: ";
const std::string kInfo = "   Info: ";

TEST_P(ResolutionCountTest, MatchesAndCountChecks) {
  const CountCase& c = GetParam();
  resolve(std::string(c.line) + "\n", c.end);
  EXPECT_EQ(timeline(), c.entries) << allLines();
  if (c.messages.empty())
    EXPECT_EQ(logger.lines(), std::vector<std::string>{});
  else
    EXPECT_EQ(linesFrom(kError, c.messages.size()), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionCountTest,
    ::testing::Values(
        // Counted by the engine label: one occurrence is expected. The
        // reference is consumed even when nothing matches.
        CountCase{"OCC_END(COUNT=1) CAM IDLE", "20:00:00", {"3600 CAM IDLE"}, {}},
        CountCase{"OCC_END(COUNT=2) CAM IDLE",
                  "20:00:00",
                  {},
                  {kError + "No matching events found for event OCC_END (in file main.itl at line 5)",
                   kInfo + "For event with event count 2",
                   kInfo + "When resolving timeline entry events"}},
        // A specific reference expecting more occurrences than the window holds.
        CountCase{"AOS_A(MIN_NR=2) CAM IDLE",
                  "20:00:00",
                  {"4200 CAM IDLE"},
                  {kError + "Not enough events found for event AOS_A (in file main.itl at line 5)",
                   kInfo + "Expected 2 events but got only 1 events", kInfo + "When resolving timeline entry events"}},
        // A generic reference that never occurs in the window is dropped silently.
        CountCase{"PERI_ON CAM IDLE", "20:00:00", {}, {}},
        // Every slew of multi-event 1; a count below the first multi-event
        // leaves the entry as it was.
        CountCase{"SLEW_ON(COUNT=1000) CAM IDLE", "20:00:00", {"7200 CAM IDLE"}, {}},
        CountCase{
            "SLEW_ON(COUNT=500) CAM IDLE",
            "20:00:00",
            {"SLEW_ON? CAM IDLE"},
            {kError + "Invalid event count 500 for multi-event SLEW_ON (in file main.itl at line 5)",
             kInfo + "Event ID in count number shall be at least 1", kInfo + "When resolving timeline entry events"}},
        // A label the definitions do not know (the reader's event check was not run).
        CountCase{"NOPE(COUNT=1) CAM IDLE",
                  "20:00:00",
                  {"NOPE? CAM IDLE"},
                  // The reference's place: the fifth line, after the four of the header.
                  {kError + "Unknown event state NOPE", kInfo + "In file main.itl at line 5",
                   kInfo + "When resolving timeline entry events"}},
        // Counted by the POR label of the inactive state.
        CountCase{"OCCE(COUNT=1) CAM IDLE", "20:00:00", {"3600 CAM IDLE"}, {}}),
    qent_test::namedBy([](const CountCase& c) { return qent_test::words(c.line, "until", c.end); }));

// A counted reference that finds nothing names the timeline line it was read
// from, and says when the event file numbers none of the event's occurrences.
struct PlaceCase {
  const char* name;
  const char* events;    // the event file test.evf; null for the fixture's input.evf
  const char* included;  // sub.itl; null for none
  const char* body;      // of main.itl, after its four header lines
  std::vector<std::string> messages;
};

class ResolutionPlaceTest : public ResolutionTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ResolutionPlaceTest, CountErrorsNameTheTimelineLine) {
  const PlaceCase& c = GetParam();
  if (c.events != nullptr) useEvents(std::string("Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n") + c.events);
  if (c.included != nullptr) write("sub.itl", c.included);
  EXPECT_EQ(resolve(c.body), EH_STATE_ERROR);
  EXPECT_EQ(logger.lines(), c.messages);
}

const char* const kTimelineContext = "   Info: When resolving timeline entry events";

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionPlaceTest,
    ::testing::Values(
        // input.evf numbers its one occultation end 1: the third line of the
        // body is line 7 of main.itl.
        PlaceCase{"CountNoOccurrenceHas",
                  nullptr,
                  nullptr,
                  "00:40:00 CAM SCIENCE\n00:50:00 CAM IDLE\nOCC_END(COUNT=2) 00:05:00 CAM IDLE\n",
                  {kError + "No matching events found for event OCC_END (in file main.itl at line 7)",
                   kInfo + "For event with event count 2", kTimelineContext}},
        // Two occultations whose lines carry no count: none can be the second.
        PlaceCase{"NoOccurrenceCarriesACount",
                  "00:50:00 OCC_START\n01:00:00 OCC_END\n02:50:00 OCC_START\n03:00:00 OCC_END\n",
                  nullptr,
                  "OCC_END(COUNT=2) 00:05:00 CAM IDLE\n",
                  {kError + "No matching events found for event OCC_END (in file main.itl at line 5)",
                   kInfo + "For event with event count 2",
                   kInfo + "No occurrence of OCC_END in the event file test.evf carries a count (COUNT = n)",
                   kTimelineContext}},
        // Counted occurrences of another event only; the initial value is no occurrence.
        PlaceCase{"NoOccurrenceAtAll",
                  "Init_value: OCC_END\n01:00:00 PERI_ON (COUNT = 1)\n",
                  nullptr,
                  "OCC_END(COUNT=1) CAM IDLE\n",
                  {kError + "No matching events found for event OCC_END (in file main.itl at line 5)",
                   kInfo + "For event with event count 1", kInfo + "The event file test.evf has no occurrence of OCC_END",
                   kTimelineContext}},
        // The reference read from an included timeline names that file's line.
        PlaceCase{"IncludedTimeline",
                  nullptr,
                  "00:40:00 CAM SCIENCE\nOCC_END(COUNT=3) CAM IDLE\n",
                  "Include_file: \"sub.itl\"\n",
                  {kError + "No matching events found for event OCC_END (in file sub.itl at line 2)",
                   kInfo + "For event with event count 3", kTimelineContext}}),
    qent_test::namedBy([](const PlaceCase& c) { return std::string(c.name); }));

}  // namespace
