// The experiment plugin interface with the test plugin library: loading and
// its refusals, the functions a plugin registers, what they see of the
// instance being expanded, what they may insert, and their failures.
#include <memory>

#include "CommandGenerationFixture.h"
#include "TimelineDoubles.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"
#include "YRK/YRKNG/src/PluginApiImpl/ExpTimelineEntry.h"
#include "YRK/YRKNG/src/PluginApiImpl/ExperimentPluginApi.h"

namespace {

using qent_test::LabelledEntry;
using qent_test::TimelineDouble;
using yrkng::ACTION_INSTANCE;
using yrkng::ACTIVITY_INSTANCE;
using yrkng::OBSERVATION_INSTANCE;

// Gives each test its own plugin interface, with nothing loaded at the start. The tests load a
// library under an experiment label, call its functions by that label and their name on a made-up
// instance, and judge the outcome by the return value, the recorded insertions and the reader
// messages. Those messages pile up until IRResetErrorBuffer(), so a test clears them before a
// check that must not be met by earlier output.
class ExperimentPluginTest : public CommandGenerationFixture {
 protected:
  void SetUp() override {
    CommandGenerationFixture::SetUp();
    api = std::make_unique<yrkng::ExperimentPluginApi>();
  }
  void TearDown() override {
    // The extension holds only a plain pointer to the interface, so it is withdrawn before the
    // object is destroyed. For the tests that never set it, this changes nothing. The base class
    // is torn down last, after the interface has gone.
    extension()->setExperimentPlugin(nullptr);
    api.reset();
    CommandGenerationFixture::TearDown();
  }
  void loadCalibration() {
    ASSERT_TRUE(api->loadLibrary("CAM", "qent_exp_plugin")) << joined(readerMessages());
    // Loading leaves messages of its own, such as the refused second "expand". They are dropped so
    // that later checks see only what the calls under test report.
    IRResetErrorBuffer();
  }
  // The observation SURVEY of CAM from 1000.5 s for 600 s, EXPOSURE 2.5 s, FILTER RED.
  static std::unique_ptr<LabelledEntry> survey(yrkng::TimelineInstanceType_e type = OBSERVATION_INSTANCE) {
    // Only the type varies between callers, so a difference in outcome comes from the type alone.
    // The numbers 1000.5 and 2.5 are exact in binary, which lets the tests compare texts and
    // values without a tolerance.
    auto entry = std::make_unique<LabelledEntry>(type, "CAM", "SURVEY", 1000.5, 600);
    entry->setReal("EXPOSURE", 2.5);
    entry->setText("FILTER", "RED");
    return entry;
  }

  std::unique_ptr<yrkng::ExperimentPluginApi> api;
};

TEST_F(ExperimentPluginTest, LibrariesFailingAStepOfLoadingRegisterNothing) {
  struct Case {
    const char* library;
    const char* message;
  };
  // The texts are matched as they are emitted, including "libraryqent_exp_plugin_old" without a
  // space and the two spaces after "expected". The "because: " entries stop there, since the
  // reason that follows depends on the system's loader.
  const Case cases[] = {
      {"qent_exp_plugin_old",
       "Invalid API Version v1.0.0r8 used to compile libraryqent_exp_plugin_old, expected  v1.0.0r9"},
      {"qent_exp_plugin_null", "Could not create library instance qent_exp_plugin_null, failure in constructor"},
      {"qent_exp_plugin_nofactory",
       "Could not create library instance qent_exp_plugin_nofactory, missing a CREATE_LIBRARY macro"},
      {"qent_exp_plugin_absent", "Cannot open library qent_exp_plugin_absent because: "},
      // A path would leave the loader's search: refused before any open.
      {"../plugins/qent_exp_plugin", "Cannot open library ../plugins/qent_exp_plugin because: "},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.library);
    IRResetErrorBuffer();
    EXPECT_FALSE(api->loadLibrary("CAM", test.library));
    EXPECT_TRUE(readerSaid(test.message)) << joined(readerMessages());
    EXPECT_FALSE(api->isLibraryLoaded(test.library));
    // One interface serves all the cases, so this also fails if an earlier case left "expand"
    // behind.
    EXPECT_FALSE(api->isTimelineFunctionRegistered("CAM", "expand"));
  }
}

// The plugin does not choose its experiment: the label passed to loadLibrary becomes part of the
// key its functions are stored under. Timeline and PTR functions are looked up separately, so a
// name known as one kind is unknown as the other.
TEST_F(ExperimentPluginTest, APluginRegistersForTheExperimentOfItsLineOnce) {
  ASSERT_TRUE(api->loadLibrary("CAM", "qent_exp_plugin")) << joined(readerMessages());
  EXPECT_TRUE(api->isLibraryLoaded("qent_exp_plugin"));
  EXPECT_TRUE(api->isTimelineFunctionRegistered("CAM", "expand"));
  EXPECT_TRUE(api->isPTRFunctionRegistered("CAM", "pointing"));
  // Keys are exact: another experiment, a PTR name as timeline name, letter case.
  EXPECT_FALSE(api->isTimelineFunctionRegistered("SSMM", "expand"));
  EXPECT_FALSE(api->isTimelineFunctionRegistered("CAM", "pointing"));
  EXPECT_FALSE(api->isTimelineFunctionRegistered("cam", "expand"));
  // The plugin's second "expand" was refused and the first one stays.
  EXPECT_TRUE(readerSaid("Plugin timeline function expand has already been registered"));
  // The first message is the interface's, this one the plugin's own: it shows that the refusal
  // also reached the plugin as a result it could act on.
  EXPECT_TRUE(readerSaid("second expand refused"));

  // One library name loads once, also for another experiment.
  IRResetErrorBuffer();
  EXPECT_FALSE(api->loadLibrary("SSMM", "qent_exp_plugin"));
  EXPECT_TRUE(readerSaid("Command Generation Library qent_exp_plugin has already been loaded, stopping YRKNG"));
  EXPECT_FALSE(api->isTimelineFunctionRegistered("SSMM", "expand"));

  // Outside the loading of a library nothing can be registered.
  EXPECT_FALSE(api->registerPluginTimelineFunction("late", nullptr));
  EXPECT_FALSE(api->registerPluginPTRFunction("late", nullptr));
  EXPECT_TRUE(readerSaid("Plugin function late can only be registered while its library is loaded"));
  EXPECT_FALSE(api->isTimelineFunctionRegistered("CAM", "late"));

  api->finaliseExperimentPlugins();
  EXPECT_TRUE(readerSaid("calibration plugin finalised"));
}

TEST_F(ExperimentPluginTest, ATimelineFunctionReadsItsInstanceAndInsertsAnAction) {
  loadCalibration();
  TimelineDouble timeline;
  auto observation = survey();
  // The end time shown is start plus duration, 1000.5 + 600 = 1600.5, and the last item is the
  // plugin's own arithmetic on the value it read, 2.5 * 2 = 5.
  EXPECT_TRUE(api->callTimelineCallbacks("CAM", "expand", observation.get(), &timeline));
  // Parameters in name order, each as text; the real read back as a number.
  EXPECT_TRUE(readerSaid("expand CAM SURVEY 1000.5 1600.5 EXPOSURE=2.5 FILTER=RED EXPOSURE*2=5"))
      << joined(readerMessages());
  EXPECT_EQ(timeline.lines(), (std::vector<std::string>{"3 CAM FLUSH 1010"}));
  EXPECT_TRUE(readerSaid("inserted FLUSH"));

  // Once the call is over the instance and timeline are gone: the plugin's
  // questions are refused instead of reaching an instance freed later.
  IRResetErrorBuffer();
  // The instance is destroyed before the questions are asked, so an interface that still kept its
  // pointer would be reading freed memory here. Each getter has to fall back to an empty text,
  // zero, null or an empty list.
  observation.reset();
  EXPECT_EQ(api->getInstanceLabel(), "");
  EXPECT_EQ(api->getStartTime(), 0.0);
  EXPECT_EQ(api->getParameter("EXPOSURE"), nullptr);
  EXPECT_TRUE(api->getParameters().empty());
  EXPECT_TRUE(readerSaid("getInstanceLabel call not allowed outside a plugin function."));
  EXPECT_EQ(api->insertTimelineEntry(yrkng::ET_ACTION, "FLUSH", 1000, 0), nullptr);
  EXPECT_TRUE(readerSaid("insertTimelineEntry call not allowed from within this plugin function."));
  // The timeline double is still alive, so its single line, the FLUSH from the call above, shows
  // that the late insertion did not reach it.
  EXPECT_EQ(timeline.lines().size(), 1u);
}

TEST_F(ExperimentPluginTest, WhatMayBeInsertedDependsOnTheParent) {
  loadCalibration();
  const char* const activityRefused =
      "Insert time line entry ACTIVITY not allowed. Parent time line entry is an ACTIVITY type or lower.";
  const char* const actionRefused =
      "Insert time line entry ACTION not allowed. Parent time line entry is an ACTION type or lower.";
  struct Case {
    yrkng::TimelineInstanceType_e parent;
    std::vector<std::string> inserted;
    std::vector<const char*> refusals;
  };
  // An entry may only be inserted below the level of its parent: an observation takes activities
  // and actions, an activity takes actions only, and an action takes neither.
  const Case cases[] = {
      {OBSERVATION_INSTANCE, {"2 CAM CALIB 1020", "3 CAM FLUSH 1030"}, {}},
      {ACTIVITY_INSTANCE, {"3 CAM FLUSH 1030"}, {activityRefused}},
      {ACTION_INSTANCE, {}, {activityRefused, actionRefused}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.parent);
    IRResetErrorBuffer();
    TimelineDouble timeline;
    auto parent = survey(test.parent);
    // The call answers true for all three parents: a refused insertion is reported to the plugin
    // and in the messages, but does not make the function itself fail.
    EXPECT_TRUE(api->callTimelineCallbacks("CAM", "insertBoth", parent.get(), &timeline));
    EXPECT_EQ(timeline.lines(), test.inserted);
    for (const char* refusal : test.refusals) EXPECT_TRUE(readerSaid(refusal)) << joined(readerMessages());
    // Checks the other direction too: for the observation, whose list of refusals is empty, no
    // "not allowed" message may appear.
    EXPECT_EQ(readerSaid("not allowed"), !test.refusals.empty());
  }
  EXPECT_EQ(yrkng::ExperimentPluginApi::toTimelineEntryType(0), ACTIVITY_INSTANCE);
  EXPECT_EQ(yrkng::ExperimentPluginApi::toTimelineEntryType(1), ACTION_INSTANCE);
  // Numbers other than the two known ones must not turn into an insertable type; 7 gives the
  // general entry type instead.
  EXPECT_EQ(yrkng::ExperimentPluginApi::toTimelineEntryType(7), yrkng::TIMELINE_ENTRY_INSTANCE);
}

TEST_F(ExperimentPluginTest, FailingFunctionsAnswerFalseAndAnAbortStopsTheRun) {
  loadCalibration();
  TimelineDouble timeline;
  auto observation = survey();
  struct Case {
    const char* function;
    const char* message;
  };
  // A null message marks a function that answers false without a critical failure. The "map::at"
  // text is that of the standard library's exception, passed on behind the interface's own prefix.
  const Case cases[] = {
      {"fail", "Critical Failure during plugin fail timeline execution: detector table missing"},
      {"nothing", "Critical Failure during plugin nothing timeline execution: map::at"},
      {"refuse", nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.function);
    IRResetErrorBuffer();
    EXPECT_FALSE(api->callTimelineCallbacks("CAM", test.function, observation.get(), &timeline));
    if (test.message != nullptr) {
      EXPECT_TRUE(readerSaid(test.message)) << joined(readerMessages());
    }
    // For "refuse" this demands that no critical failure is reported, which keeps a plain false
    // distinct from an exception caught inside the call.
    EXPECT_EQ(readerSaid("Critical Failure"), test.message != nullptr);
  }
  // A function of CAM is not one of SSMM's.
  EXPECT_FALSE(api->callTimelineCallbacks("SSMM", "expand", observation.get(), &timeline));

  IRResetErrorBuffer();
  try {
    // Unlike the failures above, an abort is not turned into false: it leaves the call as an
    // exception, so that the caller stops too. Its text is the same as the reported message.
    api->callTimelineCallbacks("CAM", "stop", observation.get(), &timeline);
    FAIL() << "the abort did not leave the call";
  } catch (const yrkng::abort_simulation& stop) {
    EXPECT_STREQ(stop.what(), "Simulation aborted in plugin stop execution: cover still closed");
  }
  EXPECT_TRUE(readerSaid("Simulation aborted in plugin stop execution: cover still closed"));
  // The abort cleared the instance as well.
  EXPECT_EQ(api->getExperimentLabel(), "");
  // The timeline is shared by all the calls of this test, so none of them, failed or aborted, may
  // have inserted anything.
  EXPECT_TRUE(timeline.lines().empty());
}

TEST_F(ExperimentPluginTest, APTRFunctionGivesItsTextAndMayInsertNothing) {
  loadCalibration();
  auto observation = survey();
  // No timeline is passed to a PTR call, so there is nothing to insert into. The function carries
  // on after its insertion is refused, and its text is still returned.
  EXPECT_EQ(api->callPTRCallbacks("CAM", "pointing", observation.get()), "<block ref=\"SURVEY\"/>");
  EXPECT_TRUE(readerSaid("insertTimelineEntry call not allowed from within this plugin function."));
  EXPECT_TRUE(readerSaid("FLUSH not inserted"));

  IRResetErrorBuffer();
  // "expand" is registered as a timeline function only, so looking it up as a PTR function fails.
  // The caller gets an empty text, with the cause in the messages.
  EXPECT_EQ(api->callPTRCallbacks("CAM", "expand", observation.get()), "");
  EXPECT_TRUE(readerSaid("Critical Failure during plugin expand PTR execution: map::at"));
}

TEST_F(ExperimentPluginTest, AnInsertedEntrysHandleShowsTheEntrysOwnValues) {
  auto entry = survey(ACTION_INSTANCE);
  // The handle works on the entry through a plain pointer, so the entry has to outlive it. The
  // pointer comparison below would fail if the handle gave out copies.
  yrkng::ExpTimelineEntry handle(entry.get());
  const yrkng::IExpTimelineEntry& facing = handle;
  EXPECT_EQ(facing.getInstanceLabel(), "SURVEY");
  // Not a copy: the entry's own value.
  EXPECT_EQ(facing.getParameter("EXPOSURE"), entry->getParameter("EXPOSURE"));
  EXPECT_EQ(facing.getParameter("EXPOSURE")->getDouble(0), 2.5);
  EXPECT_EQ(facing.getParameter("GAIN"), nullptr);
}

TEST_F(ExperimentPluginTest, HelpersStayTheInterfacesAndParametersAreBuiltOnce) {
  yrkng::IExperimentPluginApi& facing = *api;
  IPluginParameters* parameters = facing.getPluginParameters();
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(facing.getPluginParameters(), parameters);
  EXPECT_NE(facing.getLogger(), nullptr);
  EXPECT_NE(facing.getSettings(), nullptr);
  // Seconds are counted from noon on 1 January 2000, so that date has to give exactly zero.
  EXPECT_DOUBLE_EQ(facing.getDateHelper()->dateToSeconds("1-January-2000_12:00:00"), 0.0);
  try {
    facing.abortSimulation("operator request");
    FAIL() << "abortSimulation returned";
  } catch (const yrkng::abort_simulation& stop) {
    // Called directly, the abort carries the bare reason; the "Simulation aborted in plugin ...
    // execution: " prefix seen for "stop" appears when a plugin function is being run.
    EXPECT_STREQ(stop.what(), "operator request");
  }
}

// The extension expands an observation whose definition names the plugin's
// function: the function runs on the real observation instance.
TEST_F(ExperimentPluginTest, TheExpansionOfAnObservationRunsItsPluginFunction) {
  yrkng::ObservationDefinition* definition = install(define("SURVEY", {modeEntry("IDLE", 60)}, {{"EXPOSURE", "2.5"}}));
  // The name is set directly on the definition, so it can precede the loading of the library. A
  // definition file naming a function that is not yet registered would be refused.
  definition->setTimelinePlugin("expand");
  extension()->setExperimentPlugin(api.get());
  ASSERT_TRUE(extension()->addExpLibrary("CAM", "qent_exp_plugin"));
  readTimeline("01:00:00 CAM OBS_START SURVEY\n01:10:00 CAM OBS_END SURVEY\n");
  extension()->expansionLevel = 1;
  extension()->expand();
  const double start = IRGetTimelineRefDate() + 3600;
  char expected[160];
  // The times are absolute seconds, so 15 significant digits are needed to keep them whole; the
  // text must match the plugin's character by character. FILTER is absent because this definition
  // has EXPOSURE only.
  std::snprintf(expected, sizeof expected, "expand CAM SURVEY %.15g %.15g EXPOSURE=2.5 EXPOSURE*2=5", start,
                start + 600);
  EXPECT_TRUE(logger.contains(expected)) << logger.text();
  // This description has no FLUSH: the insertion is refused and the
  // expansion goes on without it.
  EXPECT_TRUE(logger.contains("FLUSH not inserted")) << logger.text();
  // The definition's IDLE comes 60 s after the start, 3600 + 60 = 3660, and the observation ends
  // at 01:10:00, which is 4200.
  EXPECT_EQ(coreTimeline(), (std::vector<std::string>{"3600 CAM OBS_START SURVEY", "3660 CAM IDLE",
                                                      "4200 CAM OBS_END SURVEY"}));
}

}  // namespace
