// Observation events: their definitions in the event handler, occurrences for
// the expanded timeline, and the event files per experiment, period and plan.
#include "CommandGenerationFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include <filesystem>

#include "tests/support/TextFiles.h"

namespace {

class ObservationEventsTest : public CommandGenerationFixture {
 protected:
  void SetUp() override {
    CommandGenerationFixture::SetUp();
    extension()->setAllowEventDefGeneration(true);
    extension()->setAllowEventGeneration(true);
    for (const char* label : {"SURVEY", "IMAGE"}) {
      yrkng::ObservationDefinition* definition = install(define(label, {modeEntry("IDLE", 60)}));
      EXPECT_TRUE(definition->finaliseObservation());
    }
  }
  // An event definition with that name and id, as if read from the definitions file.
  static void predefine(const char* name, int id) {
    EHEventDef_t* definition = EHCreateEventDef();
    definition->id = id;
    YRKSafeStrCopy(definition->label, sizeof definition->label, name);
    ASSERT_EQ(EHInsertEventDef(definition), 1);
  }
};

TEST_F(ObservationEventsTest, DefinitionsTakeTheFreeIdsFrom90000) {
  predefine("TAKEN_A", 90000);
  predefine("TAKEN_B", 90001);
  predefine("TAKEN_C", 90003);
  ASSERT_EQ(yrkngGenerateExternalEventDefs(), 1) << joined(handlerMessages());
  const EHEventDef_t* survey = EHGetEventDefByLabel("XX_SURVEY");
  const EHEventDef_t* image = EHGetEventDefByLabel("XX_IMAGE");
  ASSERT_NE(survey, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(survey->id, 90002);
  EXPECT_EQ(image->id, 90004);
  EXPECT_STREQ(survey->stateLabel1, "XX_SURVEY_SO");
  EXPECT_STREQ(survey->stateLabel2, "XX_SURVEY_EO");
  EXPECT_EQ(survey->eventType, EH_EVENT_TYPE_PTB);
  // A second generation finds the names taken.
  EXPECT_EQ(yrkngGenerateExternalEventDefs(), 0);
  // Without the switch nothing is generated and nothing fails.
  extension()->setAllowEventDefGeneration(false);
  EXPECT_EQ(yrkngGenerateExternalEventDefs(), 1);
}

TEST_F(ObservationEventsTest, ExpandedObservationsBecomeCountedStartAndEndOccurrences) {
  // The definitions loaded again, now with the observations' events.
  EventHandlerCleanup();
  ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
  ASSERT_NE(EHGetEventDefByLabel("XX_SURVEY"), nullptr);
  ASSERT_EQ(loadEvents(eventsFixtures(), "input.evf"), EH_STATE_INITIALISED) << allLines();
  extension()->setDefaultEventCount(10);
  readTimeline("01:00:00 CAM OBS_START SURVEY\n01:10:00 CAM OBS_END SURVEY\n"
               "02:00:00 CAM OBS_START SURVEY\n02:05:00 CAM OBS_END SURVEY\n");
  extension()->expansionLevel = 1;
  extension()->expand();
  // The observation entries now refer to their own events, counted on.
  const IRTimeEntry_t* second = IRGetTimelineEntry(3)->timeEntry;
  EXPECT_STREQ(second->eventLabel, "XX_SURVEY_SO");
  EXPECT_EQ(second->eventCount, 12);
  const int before = EHNrOfInputEvents;
  extension()->generateObsEvents();
  std::vector<std::string> added;
  for (int i = before; i < EHNrOfInputEvents; ++i) added.push_back(describe(EHInputEventList[i]));
  const double offset = IRGetTimelineRefDate() - EHEventRefDate;
  auto at = [offset](double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", t + offset);
    return std::string(text);
  };
  EXPECT_EQ(added, (std::vector<std::string>{"XX_SURVEY_SO " + at(3600) + " #11", "XX_SURVEY_EO " + at(4200) + " #11",
                                             "XX_SURVEY_SO " + at(7200) + " #12",
                                             "XX_SURVEY_EO " + at(7500) + " #12"}));
}

TEST_F(ObservationEventsTest, EventFilesListTheObservationsOfEachPeriod) {
  ASSERT_EQ(configure("Mission: Zorix ZSOC\nFile_template: CP_EXP_EVF \"EVF_[yyy]_[zzz].evf\"\n"
                      "File_template: CP_PL_EVF \"CP_[yyy]_[zzz].evf\"\nFile_template: TLIS_PL_EVF \"PLAN_[yyy].evf\"\n"),
            YRK_SEVERITY_OK)
      << allLines();
  // The first period begins half a millisecond after a survey's start and ends
  // 0.8 ms before an image's end; another survey lies in the second period.
  readTimeline("01:00:00 CAM OBS_START SURVEY\n01:10:00 CAM OBS_END SURVEY\n"
               "01:50:00 CAM OBS_START IMAGE\n02:00:00 CAM OBS_END IMAGE\n"
               "02:30:00 CAM OBS_START SURVEY\n02:40:00 CAM OBS_END SURVEY\n");
  extension()->expansionLevel = 1;
  extension()->expand();
  const double reference = IRGetTimelineRefDate();
  const std::string out = dir.path().string();
  char sub[] = "cp";
  std::filesystem::create_directories(dir / "cp");
  ASSERT_EQ(yrkngGenerateEventFile(out.c_str(), sub, 7, 1, 0, 0, reference + 3600.0005, reference + 7199.9992, 0, 'a', 'b', 0,
                                   0, 'c', nullptr, 0),
            1)
      << joined(readerMessages());
  ASSERT_EQ(yrkngGenerateEventFile(out.c_str(), sub, 7, 2, 0, 0, reference + 7199.9992, reference + 10800, 0, 'a', 'b', 0,
                                   0, 'c', nullptr, 1),
            1);
  EXPECT_EQ(qent_test::readText(dir / "cp/EVF_007_001.evf"),
            "# Autogenerated observation event file for experiment: CAM\n"
            "Start_time: 1-January-2031_01:00:00\nEnd_time: 1-January-2031_02:00:00\n"
            "1-January-2031_01:00:00     XX_SURVEY_SO (COUNT = 1)\n"
            "1-January-2031_01:10:00     XX_SURVEY_EO (COUNT = 1)\n"
            "1-January-2031_01:50:00     XX_IMAGE_SO (COUNT = 1)\n"
            "1-January-2031_02:00:00     XX_IMAGE_EO (COUNT = 1)\n");
  // The image ending just after the second period's start gives only its end there.
  EXPECT_EQ(qent_test::readText(dir / "cp/EVF_007_002.evf"),
            "# Autogenerated observation event file for experiment: CAM\n"
            "Start_time: 1-January-2031_02:00:00\nEnd_time: 1-January-2031_03:00:00\n"
            "1-January-2031_02:00:00     XX_IMAGE_EO (COUNT = 1)\n"
            "1-January-2031_02:30:00     XX_SURVEY_SO (COUNT = 2)\n"
            "1-January-2031_02:40:00     XX_SURVEY_EO (COUNT = 2)\n");
  EXPECT_EQ(qent_test::readText(dir / "cp/CP_007_002.evf"),
            "# Autogenerated observation event file for CP: 2\n"
            "Start_time: 1-January-2031_02:00:00\nEnd_time: 1-January-2031_03:00:00\n"
            "Include_file: \"./cp/EVF_007_002.evf\"\n");
  EXPECT_EQ(qent_test::readText(dir / "PLAN_007.evf"),
            "# Autogenerated observation event file for MTP: 7\n"
            "Start_time: 1-January-2031_01:00:00\nEnd_time: 1-January-2031_03:00:00\n"
            "Include_file: \"./cp/CP_007_001.evf\"\nInclude_file: \"./cp/CP_007_002.evf\"\n");
  // With only the operations-centre pseudo-experiment nothing is written, but
  // a plan-level request still forgets the periods.
  yrkng::InputReaderExt::Instance()->reset();
  extension()->addOperationsCentreExperiment();
  extension()->setAllowEventGeneration(true);
  ASSERT_EQ(yrkngGenerateEventFile(out.c_str(), sub, 8, 1, 0, 0, reference + 100, reference + 200, 0, 'a', 'b', 0, 0,
                                   'c', nullptr, 1),
            1);
  EXPECT_FALSE(std::filesystem::exists(dir / "cp/EVF_008_001.evf"));
  EXPECT_FALSE(std::filesystem::exists(dir / "PLAN_008.evf"));
  install(define("SURVEY", {}));
  // A missing template stops with its message.
  ASSERT_EQ(configure("Mission: Zorix ZSOC\n"), YRK_SEVERITY_OK);
  EXPECT_EQ(yrkngGenerateEventFile(out.c_str(), sub, 7, 3, 0, 0, reference, reference + 3600, 0, 'a', 'b', 0, 0, 'c',
                                   nullptr, 0),
            0);
}

}  // namespace
