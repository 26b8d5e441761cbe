// Observations relative to events: read from an ITL, resolved into windows by
// the event handler's hook, checked, and expanded into their definitions.
#include "CommandGenerationFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"

namespace {

// Occultations of 20, 5 and 30 minutes, and one start without an end.
const char* const EVENTS =
    "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\nPropagation_delay: 2 [min]\n"
    "01:00:00 OCC_START (COUNT = 1)\n01:20:00 OCC_END (COUNT = 1)\n"
    "03:00:00 OCC_START (COUNT = 2)\n03:05:00 OCC_END (COUNT = 2)\n"
    "05:00:00 OCC_START (COUNT = 3)\n05:30:00 OCC_END (COUNT = 3)\n"
    "07:00:00 OCC_START (COUNT = 4)\n";

class EventObservationTest : public CommandGenerationFixture {
 protected:
  void SetUp() override {
    CommandGenerationFixture::SetUp();
    useEvents(EVENTS);
    // SURVEY: IDLE 60 s after its start, SCIENCE 120 s before its end, at
    // least ten minutes long.
    install(define("SURVEY", {modeEntry("IDLE", 60), modeEntry("SCIENCE", -120, true)}))
        ->setUserDefinedMinDuration(600);
    install(define("IMAGE", {}));
  }
  // Reads the ITL, resolves its events as the facade does, and expands it.
  int load(const std::string& body) {
    readTimeline(body);
    EHResolveEvents(1, 0);
    extension()->expansionLevel = 1;
    extension()->expand();
    return EHExecutionState;
  }
};

TEST_F(EventObservationTest, AnItlWithEventAndAbsoluteObservationsExpandsIntoTheCoreTimeline) {
  load("OCC_START CAM OBS_START SURVEY\nOCC_END CAM OBS_END SURVEY\n"
       "04:00:00 CAM OBS_START SURVEY\n04:20:00 CAM OBS_END SURVEY\n"
       "05:10:00 CAM OBS_START IMAGE\n05:15:00 CAM OBS_END IMAGE\n");
  EXPECT_EQ(coreTimeline(),
            (std::vector<std::string>{"3600 CAM OBS_START SURVEY", "3660 CAM IDLE", "4680 CAM SCIENCE",
                                      "4800 CAM OBS_END SURVEY", "14400 CAM OBS_START SURVEY", "14460 CAM IDLE",
                                      "15480 CAM SCIENCE", "15600 CAM OBS_END SURVEY", "18000 CAM OBS_START SURVEY",
                                      "18060 CAM IDLE", "18600 CAM OBS_START IMAGE", "18900 CAM OBS_END IMAGE",
                                      "19680 CAM SCIENCE", "19800 CAM OBS_END SURVEY"}))
      << joined(handlerMessages()) << joined(readerMessages());
  // The short window was dropped, the start without an end ignored, and the
  // image inside the last survey reported.
  EXPECT_EQ(handlerMessages(),
            (std::vector<std::string>{
                "Minimum duration 600 violated: Exp CAM Obs SURVEY scheduled 1-January-2031_03:00:00 to "
                "1-January-2031_03:05:00",
                "Observation not inserted into timeline",
                "Experiment CAM observation SURVEY scheduled 1-January-2031_05:00:00 to 1-January-2031_05:30:00 "
                "overlaps with observation IMAGE from 1-January-2031_05:10:00 to 1-January-2031_05:15:00"}));
  // The resolved windows keep their event for the reports, counted by window.
  const IRTimelineEntry_s* second = IRGetTimelineEntry(8);
  EXPECT_STREQ(second->timeEntry->eventLabel, "OCC_START");
  EXPECT_EQ(second->timeEntry->hasOccurrence, 1);
  EXPECT_EQ(second->timeEntry->occurrence, 2);
  EXPECT_DOUBLE_EQ(second->observationDef->duration, 1800);
  EXPECT_TRUE(extension()->getEventBasedObs().empty());
  EXPECT_EQ(extension()->getInstances(yrkng::OBSERVATION_INSTANCE).size(), 4u);
}

TEST_F(EventObservationTest, OverlapsWithinAGroupDropTheLaterWindow) {
  load("OCC_START CAM OBS_START SURVEY\nOCC_END CAM OBS_END SURVEY\n"
       "OCC_START(COUNT=3) CAM OBS_START SURVEY\nOCC_END(COUNT=3) CAM OBS_END SURVEY\n");
  EXPECT_TRUE(handlerSaid("Experiment CAM observation SURVEY scheduled 1-January-2031_05:00:00 to "
                          "1-January-2031_05:30:00 overlaps with itself from 1-January-2031_05:00:00 to "
                          "1-January-2031_05:30:00"))
      << joined(handlerMessages());
  int starts = 0;
  for (const std::string& line : coreTimeline()) starts += line.find("OBS_START") != std::string::npos ? 1 : 0;
  EXPECT_EQ(starts, 2);
}

TEST_F(EventObservationTest, AnUndefinedObservationOrExperimentFailsTheResolution) {
  // The cross-check would refuse these statements as they are read: without
  // it they reach the resolution, which must refuse them too.
  yrkngCrossCheckObservation = nullptr;
  readTimeline("OCC_START CAM OBS_START NOWHERE\nOCC_END CAM OBS_END NOWHERE\n");
  EXPECT_FALSE(extension()->resolveEventBasedObs());
  EXPECT_TRUE(handlerSaid("Resolving Observation Event : Could not find observation NOWHERE"));
  EXPECT_EQ(extension()->getEventBasedObs().size(), 1u);
  // The pairs as read stay in the timeline.
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 2);
  extension()->resetInstances();
  readTimeline("OCC_START SSMM OBS_START SURVEY\nOCC_END SSMM OBS_END SURVEY\n");
  EXPECT_FALSE(extension()->resolveEventBasedObs());
  EXPECT_TRUE(handlerSaid("Resolving Observation Event : Could not find experiment SSMM")) << joined(handlerMessages());
}

TEST_F(EventObservationTest, OneObservationOnTwoModulesOverlapsWithItself) {
  load("OCC_START CAM OBS_START SURVEY(OBS_MODULE=DETECTOR)\nOCC_END CAM OBS_END SURVEY\n"
       "OCC_START CAM OBS_START SURVEY\nOCC_END CAM OBS_END SURVEY\n");
  EXPECT_TRUE(handlerSaid("Experiment CAM observation SURVEY scheduled 1-January-2031_01:00:00 to "
                          "1-January-2031_01:20:00 overlaps with itself from 1-January-2031_01:00:00 to "
                          "1-January-2031_01:20:00"))
      << joined(handlerMessages()) << joined(readerMessages());
  // Only the module's windows (the short one dropped) are scheduled.
  std::vector<std::string> starts;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
    const IRObservationDef_s* observation = IRGetTimelineEntry(i)->observationDef;
    if (observation != nullptr && observation->isEnd == 0)
      starts.push_back(observation->hasModule != 0 ? observation->module : "-");
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"DETECTOR", "DETECTOR"}));
}

// A pair built by hand for an experiment whose label holds a ".".
TEST_F(EventObservationTest, ExperimentLabelsMayHoldADot) {
  install(define("SCAN", {}, {}, "CAM.V2"));
  readTimeline("");
  auto entry = [](int kind, const char* label, bool end) {
    IRTimelineEntry_s* made = IRCreateTimelineEntryWithObs(IRCreateNewObsDefinition());
    made->timeKind = IR_EVENT_ENTRY;
    made->eventEntry = IRCreateGenericEventEntry(label, 0, IR_UTC, 0, 0, 0, 0);
    made->eventEntry->kind = kind;
    YRKSafeStrCopy(made->observationDef->experiment, IR_LABEL_SIZE, "CAM.V2");
    YRKSafeStrCopy(made->observationDef->observation, IR_LABEL_SIZE, "SCAN");
    made->observationDef->isEnd = end ? 1 : 0;
    IRAddExistingTimelineEntry(made);
    return made;
  };
  IRTimelineEntry_s* start = entry(IR_GENERIC_EVENT, "OCC_START", false);
  IRTimelineEntry_s* end = entry(IR_GENERIC_EVENT, "OCC_END", true);
  extension()->storeEventBasedObs(start, end);
  ASSERT_TRUE(extension()->resolveEventBasedObs()) << joined(handlerMessages());
  EXPECT_FALSE(handlerSaid("Could not find experiment"));
  // Three windows, each a new pair of absolute entries; the pair as read is gone.
  int pairs = 0;
  for (int i = 0; i < IRNrOfTimelineEntries; ++i)
    if (IRTimelineEntry[i] != nullptr && IRTimelineEntry[i]->observationDef->isEnd == 0) ++pairs;
  EXPECT_EQ(pairs, 3);
}

TEST_F(EventObservationTest, StartsAndEndsPairInOrder) {
  struct Case {
    std::string events;
    std::vector<std::pair<double, double>> windows;  // hours of the day
    bool unresolved;
  };
  const std::string head = "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n";
  const std::vector<Case> cases = {
      // start, end, start, end, start: the third start is ignored silently.
      {"01:00:00 OCC_START\n02:00:00 OCC_END\n03:00:00 OCC_START\n04:00:00 OCC_END\n05:00:00 OCC_START\n",
       {{1, 2}, {3, 4}},
       false},
      // A start after the last end: reported, and the window before stays.
      {"01:00:00 OCC_START\n02:00:00 OCC_END\n02:30:00 OCC_END\n03:00:00 OCC_START\n", {{1, 2}}, true},
      // Windows that touch do not overlap; a start 0.4 s before the timeline
      // start is moved onto it, one 0.6 s before is not used.
      {"00:29:59.600 OCC_START\n01:00:00 OCC_END\n01:00:00 OCC_START\n02:00:00 OCC_END\n", {{0.5, 1}, {1, 2}},
       false},
      // Without the first start, the end at the second start's instant closes it.
      {"00:29:59.400 OCC_START\n01:00:00 OCC_END\n01:00:00 OCC_START\n02:00:00 OCC_END\n", {{1, 1}}, false},
  };
  for (const Case& c : cases) {
    useEvents(head + c.events);
    readTimeline("OCC_START CAM OBS_START IMAGE\nOCC_END CAM OBS_END IMAGE\n");
    EHErrorBuffer.nrOfMessages = 0;
    ASSERT_TRUE(extension()->resolveEventBasedObs()) << c.events << joined(handlerMessages());
    std::vector<std::pair<double, double>> windows;
    for (int i = 0; i < IRNrOfTimelineEntries; ++i) {
      const IRTimelineEntry_s* entry = IRTimelineEntry[i];
      if (entry == nullptr || entry->observationDef->isEnd != 0) continue;
      windows.emplace_back(entry->timeEntry->time / 3600, (entry->timeEntry->time + entry->observationDef->duration) / 3600);
    }
    EXPECT_EQ(windows, c.windows) << c.events;
    EXPECT_EQ(handlerSaid("Resolving Observation Event : Could not resolve final OBS_END for Observation IMAGE and "
                          "Event OCC_END"),
              c.unresolved)
        << c.events << joined(handlerMessages());
    EXPECT_FALSE(handlerSaid("overlaps")) << joined(handlerMessages());
    extension()->resetInstances();
  }
}

TEST_F(EventObservationTest, HooksOutliveTheSingletonsAndMakeThemAgain) {
  IRTimelineEntry_s* start = IRCreateTimelineEntryWithObs(IRCreateNewObsDefinition());
  IRTimelineEntry_s* end = IRCreateTimelineEntryWithObs(IRCreateNewObsDefinition());
  yrkng::YRKNGSingletons::destroy();
  ASSERT_NE(yrkngStoreTimeBasedObs, nullptr);
  yrkngStoreTimeBasedObs(start, end);
  ASSERT_EQ(extension()->getTimeBasedObs().size(), 1u);
  EXPECT_EQ(extension()->getTimeBasedObs().front().end, end);
  extension()->resetInstances();
  EXPECT_TRUE(extension()->getTimeBasedObs().empty());
  // A fresh resource reader answers nothing before its first step.
  double value = 0;
  EXPECT_EQ(yrkngGetExpPowerResource(0, &value), 0);
  IRFreeTimelineEntry(start);
  IRFreeTimelineEntry(end);
}

TEST_F(EventObservationTest, AnAbsoluteStartCannotCloseOnAnEvent) {
  readTimeline("01:00:00 CAM OBS_START IMAGE\nOCC_END CAM OBS_END IMAGE\n");
  ASSERT_EQ(extension()->getEventBasedObs().size(), 1u);
  EXPECT_FALSE(extension()->resolveEventBasedObs());
  EXPECT_TRUE(handlerSaid(
      "Resolving Observation Event : Cannot mix absolute time observation start with event observation end"));
}

}  // namespace
