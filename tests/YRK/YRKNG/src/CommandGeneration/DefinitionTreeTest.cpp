// The definition tree of the fixtures read through the input-reader
// extension's initialisation, then an instrument timeline using its
// observation and activity, cross-checked through the installed hooks,
// expanded and stepped for its resources.
#include "DefinitionFileFixture.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/CGExecutorInterface.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationResources.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"

namespace {

class DefinitionTreeTest : public DefinitionFileFixture {
 protected:
  void SetUp() override {
    DefinitionFileFixture::SetUp();
    useProbeDescription();
    extension()->baseDirectory = qent_test::fixturePath("YRK/definitions");
    extension()->defFileName = "top.def";
  }
  // The core's timeline as "<seconds> <experiment> <mode or action>".
  static std::vector<std::string> entries() { return coreEntries(false); }
};

TEST_F(DefinitionTreeTest, TheTreeIsReadThroughTheExtensionAndItsObservationExpands) {
  ASSERT_TRUE(extension()->InputReaderExtInitialise()) << joined(readerMessages());
  yrkng::ExperimentDefinition* probe = extension()->getExperiment("PROBE");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(extension()->getExperiment(0ul)->getExperimentLabel(), "SOC");
  ASSERT_EQ(IRGetNrOfPluginParameters(), 1);
  EXPECT_STREQ(IRGetPluginParameter(0)->value, "ground station");
  yrkng::ObservationDefinition* survey = probe->getObservationDefinition("SURVEY");
  ASSERT_NE(survey, nullptr);
  EXPECT_EQ(survey->getObsDefFileName(), qent_test::fixturePath("YRK/definitions") + "/obs/observations.def");
  EXPECT_DOUBLE_EQ(survey->getMinimumDuration(), 360);
  yrkng::ActivityDefinition* warm = probe->getActivityDefinition("WARM");
  ASSERT_NE(warm, nullptr);
  EXPECT_DOUBLE_EQ(warm->getMinimumDuration(), 600);

  // Statements naming what the definitions lack are refused as they are read.
  EXPECT_EQ(readTimelineText("01:00:00 PROBE OBS_START NOPE\n01:10:00 PROBE OBS_END NOPE\n"
                             "01:20:00 PROBE OBS_START SURVEY(X=1)\n01:30:00 PROBE OBS_END SURVEY\n"
                             "02:00:00 PROBE ACTIVITY COLD\n02:10:00 PROBE ACTIVITY WARM (Q=1)\n"),
            YRK_SEVERITY_ERROR);
  EXPECT_TRUE(readerSaid("Undefined observation NOPE in experiment PROBE")) << joined(readerMessages());
  EXPECT_TRUE(readerSaid("Invalid parameter X for observation SURVEY"));
  EXPECT_TRUE(readerSaid("Undefined activity COLD in experiment PROBE"));
  EXPECT_TRUE(readerSaid("Invalid parameter Q for observation WARM"));
}

TEST_F(DefinitionTreeTest, AnInstrumentTimelineExpandsWithItsParametersAndGivesItsResources) {
  ASSERT_TRUE(extension()->InputReaderExtInitialise()) << joined(readerMessages());
  readTimeline("01:00:00 PROBE OBS_START SURVEY(G=4)\n01:20:00 PROBE OBS_END SURVEY\n"
               "02:00:00 PROBE ACTIVITY WARM (G=7)\n");
  EXPECT_TRUE(readerMessages().empty()) << joined(readerMessages());
  extension()->expansionLevel = 1;
  extension()->expand();
  // The observation's entries at its start, 5 min in and 1 min before its
  // end. The activity call is carried as it stands (activity instances expand
  // it elsewhere).
  const std::vector<std::string> expected = {"3600 PROBE OBS_START SURVEY", "3600 PROBE ON", "3900 PROBE SET_GAIN",
                                             "4740 PROBE OFF", "4800 PROBE OBS_END SURVEY", "7200 PROBE ACTIVITY WARM"};
  EXPECT_EQ(entries(), expected) << joined(readerMessages());
  // The timeline's gain, and the level computed from it.
  const auto observations = extension()->getInstances(yrkng::OBSERVATION_INSTANCE);
  ASSERT_EQ(observations.size(), 1u);
  auto* instance = dynamic_cast<yrkng::ObservationInstance*>(observations[0]);
  ASSERT_NE(instance, nullptr);
  EXPECT_STREQ(instance->getInstanceParameter("G")->value->text, "4");
  EXPECT_DOUBLE_EQ(std::stod(instance->getInstanceParameter("L")->value->text), 400);

  // Power 10 W, then the gain (4 W) from 5 min; 2 Kbits/s, then 500 bits/s from 10 min.
  const int experiment = executorExperiment("PROBE");
  const struct {
    double time;
    double power;
    double rate;
  } samples[] = {{3600, 10, 2048}, {3899, 10, 2048}, {3900, 4, 2048}, {4300, 4, 500}, {4799, 4, 500}};
  for (const auto& s : samples) {
    TECurrentDateTime = IRGetTimelineRefDate() + s.time;
    yrkngUpdateResourceBaseline();
    double power = 0;
    double rate = 0;
    ASSERT_EQ(yrkngGetExpPowerResource(experiment, &power), 1) << s.time;
    ASSERT_EQ(yrkngGetExpDataRateResource(experiment, &rate, -1), 1) << s.time;
    EXPECT_DOUBLE_EQ(power, s.power) << s.time;
    EXPECT_DOUBLE_EQ(rate, s.rate) << s.time;
  }
  TECurrentDateTime = IRGetTimelineRefDate() + 5000;
  yrkngUpdateResourceBaseline();
  double power = 0;
  EXPECT_EQ(yrkngGetExpPowerResource(experiment, &power), 0);
}

TEST_F(DefinitionTreeTest, AnActivityCallExpandsIntoItsDefinitionsEntriesWithItsParameters) {
  ASSERT_TRUE(extension()->InputReaderExtInitialise()) << joined(readerMessages());
  readTimeline("02:00:00 PROBE ACTIVITY WARM (G=7)\n");
  EXPECT_TRUE(readerMessages().empty()) << joined(readerMessages());
  extension()->expansionLevel = 3;
  extension()->expand();
  EXPECT_EQ(entries(), (std::vector<std::string>{"7200 PROBE ACTIVITY WARM", "7200 PROBE ON", "7800 PROBE SET_GAIN"}))
      << joined(readerMessages());
  EXPECT_TRUE(readerMessages().empty()) << joined(readerMessages());
  // The gain given by the timeline, the level by the definition, as a plugin reads them.
  const auto actions = extension()->getInstances(yrkng::ACTION_INSTANCE);
  ASSERT_EQ(actions.size(), 1u);
  ASSERT_NE(actions[0]->getParameter("GAIN"), nullptr);
  EXPECT_DOUBLE_EQ(actions[0]->getParameter("GAIN")->getDouble(0), 7);
  EXPECT_DOUBLE_EQ(actions[0]->getParameter("level")->getDouble(0), 0);
  // Expanding the timeline written back adds nothing more.
  extension()->expand();
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 3);
  // The probe's data flows, by label in any case.
  yrkng::ObservationResources flows("FLOWS");
  flows.setExperimentLabel("PROBE");
  EXPECT_EQ(flows.getDataFlowIndex("housekeeping"), 1);
  EXPECT_EQ(flows.getDataFlowIndex("SCIENCE"), 0);
  EXPECT_EQ(flows.getDataFlowIndex("TELEMETRY"), -1);
}

}  // namespace
