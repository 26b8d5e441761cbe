// The expansion cycle: the core's timeline copied into instances, observations
// expanded into their definitions' entries, written back and copied again.
#include <functional>
#include <memory>

#include "CommandGenerationFixture.h"
#include "ExperimentPluginDouble.h"
#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ICommandingPlugins.h"
#include "YRK/YRKNG/src/CommandGeneration/IExperimentPlugins.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"
#include "YRK/YRKNG/src/Core/AbortSimulation.h"

namespace {

using yrkng::ITimeline;
using yrkng::TimelineEntryInstance;

// Commanding plugins with one modification function, "shift", in row 4.
class CommandingDouble : public yrkng::ICommandingPlugins {
 public:
  // Has to be set before a registered function runs: calling an empty std::function throws
  // std::bad_function_call.
  std::function<bool(ITimeline*)> onShift;
  int resets = 0;
  bool addCallbackLibrary(const std::string& name) override { return name == "libcmd.so"; }
  // The row is written even for an unknown name; only the return value tells whether the function
  // exists.
  bool getPluginFunc(const std::string& name, uint32_t& row) override {
    row = 4;
    return name == "shift";
  }
  // The row has to be the one getPluginFunc handed out. Returning false is a refusal, which
  // modifyTimeline turns into abort_simulation.
  bool executePluginFunc(uint32_t row, int origin, ITimeline* timeline) override {
    EXPECT_EQ(row, 4u);
    EXPECT_EQ(origin, 1);
    return onShift(timeline);
  }
  void initialiseEvents() override {}
  void reset() override { ++resets; }
  void registerEnvironment(yrkng::IEnv*) override {}
  std::string getFunctionName(uint32_t) override { return "shift"; }
  std::string getPluginName(uint32_t) override { return "libcmd"; }
};

// Holds the definition and the plugin double the tests share. The double takes part only in tests
// that pass it to setExperimentPlugin.
class TimelineExpansionTest : public CommandGenerationFixture {
 protected:
  // SURVEY: IDLE 60 s after the start, SCIENCE 120 s before the end, and an
  // entry relative to an event, which is never expanded.
  void defineSurvey() {
    IRTimelineEntry_s* eventEntry = modeEntry("IDLE", 0);
    eventEntry->timeKind = IR_EVENT_ENTRY;
    eventEntry->eventEntry = IRCreateGenericEventEntry("DL_ON", 0, IR_UTC, 0, 0, 0, 0);
    install(define("SURVEY", {modeEntry("IDLE", 60), modeEntry("SCIENCE", -120, true), eventEntry}));
  }
  qent_test::ExperimentPluginDouble plugins;
};

TEST_F(TimelineExpansionTest, ObservationsExpandIntoTheirEntriesAndAreWrittenBackAsPairs) {
  defineSurvey();
  readTimeline("00:40:00 CAM SCIENCE\n01:00:00 CAM OBS_START SURVEY\n01:10:00 CAM OBS_END SURVEY\n");
  expand(1);
  // The observation runs from 3600 to 4200, so IDLE lands at 3600 + 60 = 3660 and SCIENCE at 4200
  // - 120 = 4080. The entry at 2400 lies outside it and passes through unchanged.
  EXPECT_EQ(coreTimeline(), (std::vector<std::string>{"2400 CAM SCIENCE", "3600 CAM OBS_START SURVEY",
                                                      "3660 CAM IDLE", "4080 CAM SCIENCE",
                                                      "4200 CAM OBS_END SURVEY"}))
      << joined(readerMessages());
  // The start entry is linked to its end; the final timeline holds the observation once.
  const IRTimelineEntry_s* start = IRGetTimelineEntry(1);
  EXPECT_EQ(start->observationDef->definition, IRGetTimelineEntry(4));
  EXPECT_EQ(start->observationDef->isExpanded, 1);
  // Five core entries give four rows because OBS_END has none of its own. The middle column is 1
  // for the observation, and the plain entries show UNKNOWN as their label.
  EXPECT_EQ(expanded(), (std::vector<std::string>{"2400 0 UNKNOWN", "3600 1 SURVEY", "3660 0 UNKNOWN",
                                                  "4080 0 UNKNOWN"}));
  // A second expansion starts from the core's timeline as left by the first:
  // the observation is not expanded twice.
  expand(1);
  EXPECT_EQ(coreTimeline().size(), 5u);
  EXPECT_EQ(expanded().size(), 4u);
}

TEST_F(TimelineExpansionTest, LevelZeroExpandsNothingButStillChecksDurations) {
  defineSurvey();
  // The limit is set below the 4200 - 3600 = 600 s scheduled next. Exceeding it is reported, but
  // the observation stays in the timeline with its length unchanged.
  extension()->getExperiment("CAM")->getObservationDefinition("SURVEY")->setMaximumDuration(300);
  readTimeline("01:00:00 CAM OBS_START SURVEY\n01:10:00 CAM OBS_END SURVEY\n");
  expand(0);
  EXPECT_EQ(coreTimeline(), (std::vector<std::string>{"3600 CAM OBS_START SURVEY", "4200 CAM OBS_END SURVEY"}));
  EXPECT_TRUE(readerSaid("Observation duration 600 [s] greater than the maximum duration 300 [s].")) << joined(readerMessages());
  EXPECT_TRUE(readerSaid("Observation 'SURVEY' for experiment 'CAM' scheduled at 1-January-2031_01:00:00"))
      << joined(readerMessages());
}

TEST_F(TimelineExpansionTest, ADefinitionLeadingBackToItselfStopsWithAnError) {
  // LOOP holds itself 10 s after its own start, so expanding it never runs out of observations;
  // only the depth limit ends it.
  install(define("LOOP", {modeEntry("IDLE", 5), observationEntry("CAM", "LOOP", 10)}));
  readTimeline("01:00:00 CAM OBS_START LOOP\n01:01:00 CAM OBS_END LOOP\n");
  expand(1);
  EXPECT_TRUE(readerSaid("Expansion of 'LOOP' of experiment 'CAM' stopped: entries nested more than 32 levels deep"))
      << joined(readerMessages());
  // Each level added one nested observation, 10 s after its parent, up to the limit.
  const auto observations = extension()->getInstances(yrkng::OBSERVATION_INSTANCE);
  // One observation from the timeline plus one for each level: with the 32 of the message, 33
  // instances, the last 320 s after the first. That is past the outer observation's 60 s, so the
  // parent's end does not cut the nesting short.
  ASSERT_EQ(observations.size(), yrkng::Timeline::MAX_EXPANSION_DEPTH + 1);
  EXPECT_DOUBLE_EQ(observations.back()->getExecutionTime() - observations.front()->getExecutionTime(),
                   10.0 * yrkng::Timeline::MAX_EXPANSION_DEPTH);
}

TEST_F(TimelineExpansionTest, APluginRemovingInstancesDuringTheWalkSkipsNothing) {
  defineSurvey();
  install(define("TRIM", {modeEntry("SCIENCE", 30)}))->setTimelinePlugin("trim");
  extension()->setExperimentPlugin(&plugins);
  readTimeline("01:00:00 CAM OBS_START SURVEY\n01:10:00 CAM OBS_END SURVEY\n"
               "02:00:00 CAM OBS_START TRIM\n02:10:00 CAM OBS_END TRIM\n"
               "03:00:00 CAM OBS_START SURVEY\n03:10:00 CAM OBS_END SURVEY\n");
  // TRIM's plugin removes the observation before it and TRIM itself.
  plugins.onTimeline = [](TimelineEntryInstance* instance, ITimeline* timeline) {
    const auto all = timeline->getInstances();
    EXPECT_TRUE(timeline->removeTimelineInstance(all.front()));
    EXPECT_TRUE(timeline->removeTimelineInstance(instance));
    EXPECT_FALSE(timeline->removeTimelineInstance(instance));
    return true;
  };
  expand(1);
  // One call, recorded as experiment, function and observation. TRIM's entry still lands at 7200 +
  // 30 = 7230, while the OBS_START and OBS_END lines of both removed observations are gone; the
  // third observation keeps its pair.
  EXPECT_EQ(plugins.calls, (std::vector<std::string>{"CAM trim TRIM"}));
  // The first SURVEY's entries stay, TRIM still added its own, and the SURVEY
  // after it was expanded too.
  EXPECT_EQ(coreTimeline(), (std::vector<std::string>{"3660 CAM IDLE", "4080 CAM SCIENCE", "7230 CAM SCIENCE", "10800 CAM OBS_START SURVEY",
                                                      "10860 CAM IDLE", "11280 CAM SCIENCE",
                                                      "11400 CAM OBS_END SURVEY"}));
}

TEST_F(TimelineExpansionTest, PluginsKeepEarlierErrorsAndARefusalStopsTheRun) {
  install(define("TRIM", {modeEntry("SCIENCE", 30)}))->setTimelinePlugin("trim");
  extension()->setExperimentPlugin(&plugins);
  readTimeline("02:00:00 CAM OBS_START TRIM\n02:10:00 CAM OBS_END TRIM\n");
  // Reported between reading and expanding, so the plugin run meets an error that is already
  // pending and has to leave it in place.
  IRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s", "an error found before the expansion");
  expand(1);
  EXPECT_EQ(plugins.calls.size(), 1u);
  // The plugin's messages were shown, but the load still fails.
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_ERROR);

  readTimeline("02:00:00 CAM OBS_START TRIM\n02:10:00 CAM OBS_END TRIM\n");
  IRResetErrorBuffer();
  plugins.onTimeline = [](TimelineEntryInstance*, ITimeline*) { return false; };
  // Caught by hand instead of with EXPECT_THROW so that the text can be compared; FAIL covers an
  // expansion that returns normally.
  try {
    expand(1);
    FAIL() << "the refusal did not stop the run";
  } catch (const yrkng::abort_simulation& stop) {
    EXPECT_STREQ(stop.what(), "User exited the execution of 'trim' function for experiment: CAM");
  }
  EXPECT_TRUE(readerSaid("User exited the execution of 'trim' function for experiment: CAM"));

  // With plugins disabled nothing is called.
  extension()->setEnablePlugins(false);
  readTimeline("02:00:00 CAM OBS_START TRIM\n02:10:00 CAM OBS_END TRIM\n");
  // Earlier runs left their calls in the list. onTimeline still refuses, so a plugin call here
  // would also end the expansion with abort_simulation.
  plugins.calls.clear();
  expand(1);
  EXPECT_TRUE(plugins.calls.empty());
}

TEST_F(TimelineExpansionTest, CommandingPluginsModifyTheFinalTimeline) {
  defineSurvey();
  CommandingDouble commanding;
  extension()->setCommandingPlugin(&commanding);
  extension()->setExperimentPlugin(&plugins);
  std::string library = "libcmd.so";
  EXPECT_TRUE(extension()->addLibrary(library));
  EXPECT_TRUE(extension()->addExpLibrary("libexp.so", "CAM"));
  EXPECT_FALSE(extension()->addModificationTimelinePlugin("unknown"));
  // Without a registered function nothing runs.
  commanding.onShift = [](ITimeline*) {
    // ADD_FAILURE and not FAIL, because FAIL returns without a value and this lambda has to return
    // a bool.
    ADD_FAILURE() << "ran without registration";
    return true;
  };
  readTimeline("00:40:00 CAM SCIENCE\n");
  extension()->modifyTimeline();
  EXPECT_EQ(commanding.resets, 0);

  ASSERT_TRUE(extension()->addModificationTimelinePlugin("shift"));
  // The function adds a survey one hour after the first entry.
  commanding.onShift = [](ITimeline* timeline) {
    // Creation can return null, hence the check before the time is set. The front instance is
    // still the entry at 2400 when it is read, so the survey starts at 2400 + 3600 = 6000.
    yrkng::ITimelineInstance* added = timeline->createTimelineInstance(yrkng::OBSERVATION_INSTANCE, "CAM", "SURVEY");
    return added != nullptr && added->setExecutionTime(timeline->getInstances().front()->getExecutionTime() + 3600);
  };
  extension()->modifyTimeline();
  // The new observation lasts its minimum of 60 + 120 = 180 s, which puts its end at 6180. Its
  // IDLE and SCIENCE entries are absent: modifyTimeline writes the added observation back without
  // expanding it.
  EXPECT_EQ(coreTimeline(), (std::vector<std::string>{"2400 CAM SCIENCE", "6000 CAM OBS_START SURVEY",
                                                      "6180 CAM OBS_END SURVEY"}));
  EXPECT_EQ(expanded(), (std::vector<std::string>{"2400 0 UNKNOWN", "6000 1 SURVEY"}));
  EXPECT_EQ(commanding.resets, 1);

  commanding.onShift = [](ITimeline*) { return false; };
  try {
    extension()->modifyTimeline();
    FAIL() << "the refusal did not stop the run";
  } catch (const yrkng::abort_simulation& stop) {
    // The name after "in" matches getPluginName, not the library's file name libcmd.so.
    EXPECT_STREQ(stop.what(), "User exited the execution of 'shift' function in libcmd");
  }
}

TEST_F(TimelineExpansionTest, TheTimelineInterfaceOffersCopiesCreationAndRemoval) {
  defineSurvey();
  readTimeline("00:40:00 CAM SCIENCE\n");
  yrkng::Timeline timeline;
  timeline.copyTimeline();
  ASSERT_EQ(timeline.size(), 1u);
  EXPECT_EQ(timeline.copyTimelineInstance(nullptr), nullptr);
  // The kind for plain entries is refused even though the experiment and the label exist.
  EXPECT_EQ(timeline.createTimelineInstance(yrkng::TIMELINE_ENTRY_INSTANCE, "CAM", "SURVEY"), nullptr);
  EXPECT_EQ(timeline.createTimelineInstance(yrkng::OBSERVATION_INSTANCE, "CAM", "NONE"), nullptr);
  EXPECT_TRUE(readerSaid("Could not find observation NONE in experiment CAM"));
  EXPECT_EQ(timeline.size(), 1u);
  yrkng::ITimelineInstance* survey = timeline.createTimelineInstance(yrkng::OBSERVATION_INSTANCE, "CAM", "SURVEY");
  ASSERT_NE(survey, nullptr);
  // A new observation lasts its definition's minimum: 60 s of start plus 120 s before the end.
  EXPECT_DOUBLE_EQ(survey->getDuration(), 180);
  // The copy joins the timeline too, which then holds two observations and the one plain entry.
  yrkng::ITimelineInstance* copy = timeline.copyTimelineInstance(survey);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, survey);
  EXPECT_EQ(copy->getInstanceLabel(), "SURVEY");
  EXPECT_EQ(timeline.getInstances(yrkng::OBSERVATION_INSTANCE).size(), 2u);
  EXPECT_EQ(timeline.getInstances(yrkng::TIMELINE_ENTRY_INSTANCE).size(), 1u);
  EXPECT_TRUE(timeline.removeTimelineInstance(survey));
  EXPECT_FALSE(timeline.removeTimelineInstance(survey));
  EXPECT_EQ(timeline.size(), 2u);
  std::ostringstream text;
  text << static_cast<const ITimeline&>(timeline);
  // The survey itself was removed above, so the line found here is the copy's.
  EXPECT_NE(text.str().find(" CAM SURVEY\n"), std::string::npos) << text.str();
}

}  // namespace
