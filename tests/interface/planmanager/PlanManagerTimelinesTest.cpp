// Loading of the timelines: the experiment side, the eclipse providers and the pointing timeline.
#include <gtest/gtest.h>

#include "tests/interface/planmanager/PlanManagerFixture.h"

namespace {

using qent_test::takeLog;

class LoadTimelines : public qent_test::PlanManagerFixture {
protected:
  void SetUp() override {
    PlanManagerFixture::SetUp();
    for (const char* file : {"ptr.xml", "segments.json", "events.evf", "timeline.itl"}) {
      qent_test::writeText(path(file), "x");
    }
  }
  // The "inputFiles" section with the given pointing inputs and the experiment's files.
  static std::string inputs(const std::string& pointing) {
    return R"({"inputFiles": {)" + pointing +
           R"("eventTimelineFilePath": "events.evf", "segmentTimelineFilePath": "timeline.itl"}})";
  }
  void periods(double opsStart, double opsEnd, double attitudeStart, double attitudeEnd) {
    experiment.opsStart = opsStart;
    experiment.opsEnd = opsEnd;
    attitude.start = attitudeStart;
    attitude.end = attitudeEnd;
  }
  void addObject(const std::string& name, const std::string& eclipse, const std::string& penumbra) {
    attitude.config.addObjectConfig(name, name, name, false, 0.0, false, 0.0, false, false, false, false, 0.0, "",
                                    eclipse, penumbra, 0.25);
  }
};

TEST_F(LoadTimelines, AttitudeOnlyLoadsThePointingRequestAlone) {
  start(inputs(R"("xmlPtrPath": "ptr.xml", )"), true, false);
  EXPECT_EQ(plm->loadTimelines(nullptr), 0);
  EXPECT_EQ(attitude.loaded, std::vector<std::string>{"PTR " + path("ptr.xml")});
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(LoadTimelines, ThePointingTimelineIsEitherPtrOrJson) {
  struct Case {
    std::string pointing;
    int load, build;
    int result;
    std::vector<std::string> loaded;
    std::vector<std::string> log;
  };
  const std::string ptr = R"("xmlPtrPath": "ptr.xml", )";
  const std::string json = R"("jsonSegmentFilePath": "segments.json", )";
  const std::vector<std::string> neither = {"ERROR Either XML PTR or JSON timeline is allowed",
                                            "INFO Please specify only one input timeline"};
  for (const Case& c : {
           Case{ptr + json, 0, 0, -1, {},
                {"ERROR XML PTR and JSON timeline cannot be provided at the same time",
                 "INFO Please specify only one input timeline"}},
           Case{"", 0, 0, -1, {}, neither},
           Case{json, 0, 0, 0, {"JSON " + path("segments.json")}, {}},
           Case{json, 0, -5, -1, {"JSON " + path("segments.json")}, {}},
           // A request loaded with error messages is still used; the other stages fail the loading.
           Case{ptr, -4, 0, 0, {"PTR " + path("ptr.xml")}, {}},
           Case{ptr, -2, 0, -2, {"PTR " + path("ptr.xml")}, {}},
           Case{ptr, -3, 0, -3, {"PTR " + path("ptr.xml")}, {}},
       }) {
    factory = qent_test::FakeEngineFactory();
    factory.attitude->loadResult = c.load;
    factory.attitude->buildResult = c.build;
    qent_test::FakeAttitudeEngine& engine = *factory.attitude;
    start(inputs(c.pointing), true, false);
    SCOPED_TRACE(c.pointing + std::to_string(c.load) + std::to_string(c.build));
    EXPECT_EQ(plm->loadTimelines(nullptr), c.result);
    EXPECT_EQ(engine.loaded, c.loaded);
    EXPECT_EQ(takeLog(), c.log);
  }
}

TEST_F(LoadTimelines, ExperimentSideFirstWithItsEclipseProviders) {
  experiment.eclipseEvents.periods = {{"UMBRA", {{100.0, 200.0}}}, {"PENUMBRA", {{80.0, 95.0}}}, {"NONE", {}}};
  addObject("MARS", "UMBRA", "PENUMBRA");
  addObject("MOON", "NONE", "");  // no period: its provider is not registered
  addObject("SUN", "", "");       // no event names: no provider
  periods(500.0, 1500.0, 400.0, 1600.0);
  start(inputs(R"("xmlPtrPath": "ptr.xml", )"), true, true);
  EXPECT_EQ(plm->loadTimelines(nullptr), 0);
  EXPECT_EQ(experiment.calls, (std::vector<std::string>{"events " + files.dir.path().string() + " events.evf",
                                                        "timeline " + files.dir.path().string() + " timeline.itl",
                                                        "expand"}));
  EXPECT_EQ(experiment.eclipseEvents.asked, (std::vector<std::string>{"UMBRA", "PENUMBRA", "NONE"}));
  ASSERT_EQ(environment.providers.size(), 1u);
  EXPECT_TRUE(environment.providers[0]->isInPenumbra(AbsTime(90.0), false));
  EXPECT_TRUE(environment.providers[0]->isInEclipse(AbsTime(150.0), false));
  EXPECT_DOUBLE_EQ(environment.providers[0]->getPenumbraFactor(), 0.25);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"INFO Load Event File: \"events.evf\"",
                                                 "INFO Load Timeline File: \"timeline.itl\""}));
  EXPECT_EQ(attitude.loaded.size(), 1u);
}

// A stepped session loads again at each execution: the periods are those of
// the events loaded last, from one provider per object.
TEST_F(LoadTimelines, ALoadingAgainReplacesTheEclipseProviders) {
  experiment.eclipseEvents.periods = {{"UMBRA", {{100.0, 200.0}}}};
  addObject("MARS", "UMBRA", "");
  periods(0.0, 1500.0, 0.0, 1600.0);
  start(inputs(R"("xmlPtrPath": "ptr.xml", )"), true, true);
  ASSERT_EQ(plm->loadTimelines(nullptr), 0);
  experiment.eclipseEvents.periods = {{"UMBRA", {{300.0, 400.0}}}};
  ASSERT_EQ(plm->loadTimelines(nullptr), 0);
  ASSERT_EQ(environment.providers.size(), 1u);
  EXPECT_FALSE(environment.providers[0]->isInEclipse(AbsTime(150.0), false));
  EXPECT_TRUE(environment.providers[0]->isInEclipse(AbsTime(350.0), false));
  // No warning: the object still has its provider.
  for (const std::string& line : takeLog()) EXPECT_EQ(line.rfind("WARNING", 0), std::string::npos) << line;
}

TEST_F(LoadTimelines, WarnsWhatTheEclipseProvidersAndThePeriodsLack) {
  addObject("SUN", "", "");
  periods(100.0, 2000.0, 200.0, 1000.0);
  start(inputs(R"("xmlPtrPath": "ptr.xml", )"), true, true);
  EXPECT_EQ(plm->loadTimelines(nullptr), 0);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"INFO Load Event File: \"events.evf\"",
                                                 "INFO Load Timeline File: \"timeline.itl\"",
                                                 "WARNING Not HIX object has eclipse/umbra or penumbra events defined.",
                                                 "WARNING Attitude Timeline starts after Operations Timeline",
                                                 "WARNING Attitude Timeline ends before Operations Timeline"}));
}

// Objects that name events whose periods all lie outside the instrument
// timeline: the warning says so of each, not that no object names events.
TEST_F(LoadTimelines, WarnsOfTheObjectsWhoseEventsHaveNoPeriodInTheTimeline) {
  experiment.eclipseEvents.periods = {{"UMBRA", {{100.0, 200.0}}}, {"PENUMBRA", {{1501.0, 1600.0}}}, {"NONE", {}}};
  experiment.eclipseEvents.timelineStart = 500.0;
  experiment.eclipseEvents.timelineEnd = 1500.0;
  addObject("MARS", "UMBRA", "PENUMBRA");
  addObject("SUN", "", "");
  addObject("MOON", "", "NONE");
  periods(500.0, 1500.0, 400.0, 1600.0);
  start(inputs(R"("xmlPtrPath": "ptr.xml", )"), true, true);
  EXPECT_EQ(plm->loadTimelines(nullptr), 0);
  EXPECT_TRUE(environment.providers.empty());
  EXPECT_EQ(takeLog(), (std::vector<std::string>{
                           "INFO Load Event File: \"events.evf\"", "INFO Load Timeline File: \"timeline.itl\"",
                           "WARNING HIX object MARS has eclipse/umbra or penumbra events defined (UMBRA, PENUMBRA), "
                           "but none of their periods falls in the instrument timeline.",
                           "WARNING HIX object MOON has eclipse/umbra or penumbra events defined (none, NONE), but "
                           "none of their periods falls in the instrument timeline."}));
}

TEST_F(LoadTimelines, ExperimentOnlyIgnoresThePointingInputs) {
  start(inputs(""), false, true);
  EXPECT_EQ(plm->loadTimelines(nullptr), 0);
  const auto log = takeLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "WARNING YRK is not considering eclipse/umbra or penumbra events.");
}

TEST_F(LoadTimelines, AnExperimentInputThatFailsStopsTheLoading) {
  experiment.eventsResult = -1;
  start(inputs(R"("xmlPtrPath": "ptr.xml", )"), true, true);
  EXPECT_EQ(plm->loadTimelines(nullptr), -1);
  EXPECT_EQ(experiment.calls.size(), 1u);
  EXPECT_TRUE(attitude.loaded.empty());
  experiment.eventsResult = 0;
  experiment.timelineResult = -1;
  experiment.calls.clear();
  EXPECT_EQ(plm->loadTimelines(nullptr), -1);
  EXPECT_EQ(experiment.calls.size(), 2u);  // no expansion
  EXPECT_TRUE(attitude.loaded.empty());
}

}  // namespace
