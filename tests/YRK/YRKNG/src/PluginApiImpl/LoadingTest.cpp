#include <algorithm>
#include <cstring>

#include "PluginFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

using yrkng::abort_simulation;

class LoadingTest : public PluginFixture {};

// The plugin is loaded by name from the test's library path, reads the
// exposure each TAKE starts with and sets that start's power.
TEST_F(LoadingTest, TheSimulationPluginSetsThePowerOfTheActionItWatches) {
  describePlugins();
  action(20.0, "PLG", "TAKE", {{"EXPOSURE", realValue(2.5, "sec")}});
  action(60.0, "PLG", "TAKE", {{"EXPOSURE", realValue(0.75, "sec")}});
  action(40.0, "PLG", "SCAN");
  initialise();
  api().initialiseLibraries();
  ASSERT_TRUE(api().areLibrariesInitialised());
  EXPECT_EQ(api().getNrOfTriggers(), 1u);
  api().notifySimulationStart();
  TEAction_t* take = actionOf("PLG", "TAKE");
  ASSERT_NE(take, nullptr);
  step(10.0);
  EXPECT_EQ(take->powerOverride.overridden, 0);
  step(20.0);
  EXPECT_EQ(take->state, TE_ACTION_RUNNING);
  EXPECT_EQ(take->powerOverride.overridden, 1);
  EXPECT_DOUBLE_EQ(take->powerOverride.value, 25.0);
  runTo(50.0, 10.0);
  // The override belongs to the start that ended at 30 s; SCAN fires nothing.
  EXPECT_EQ(take->state, TE_ACTION_IDLE);
  EXPECT_EQ(take->powerOverride.overridden, 0);
  step(60.0);
  EXPECT_DOUBLE_EQ(take->powerOverride.value, 7.5);
  EXPECT_NE(TEExecutionState, TE_STATE_STOPPED) << allLines();
  api().notifySimulationEnd();
}

// A loaded plugin stops the run through its interface's abortSimulation: the
// engine raises its own abort, which its handlers catch whichever C++
// runtime the plugin has. The take before the refused one is served; the
// refused one writes no power.
TEST_F(LoadingTest, ALoadedPluginStopsTheRunThroughItsInterface) {
  describePlugins("qent_sim_plugin_stops");
  action(20.0, "PLG", "TAKE", {{"EXPOSURE", realValue(0.75, "sec")}});
  action(60.0, "PLG", "TAKE", {{"EXPOSURE", realValue(2.5, "sec")}});
  initialise();
  api().initialiseLibraries();
  ASSERT_TRUE(api().areLibrariesInitialised());
  api().notifySimulationStart();
  TEAction_t* take = actionOf("PLG", "TAKE");
  ASSERT_NE(take, nullptr);
  step(20.0);
  EXPECT_DOUBLE_EQ(take->powerOverride.value, 7.5);
  runTo(50.0, 10.0);
  EXPECT_NE(TEExecutionState, TE_STATE_STOPPED) << allLines();
  step(60.0);
  EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
  EXPECT_EQ(take->powerOverride.overridden, 0);
  const std::vector<std::string> lines = executorLines();
  const auto said = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(said("an exposure beyond 2 s saturates the detector")) << allLines();
  EXPECT_TRUE(said("Simulation aborted during the execution of qent_sim_plugin_stops for experiment PLG"))
      << allLines();
}

TEST_F(LoadingTest, EachStepOfLoadingRefusesALibraryWithItsOwnMessage) {
  const struct {
    const char* library;
    const char* message;
    bool aborts;
  } cases[] = {
      {"qent_sim_plugin_absent", "Could not load library qent_sim_plugin_absent", false},
      {"qent_sim_plugin_nofactory", "Could not create libraryPtr in library qent_sim_plugin_nofactory", false},
      {"qent_sim_plugin_null", "Could not create libraryPtr in library qent_sim_plugin_null", false},
      {"qent_sim_plugin_old", "Invalid API Version v1.0.0r16 used to compile library in experiment PLG, expected v1.0.0r17",
       false},
      {"qent_sim_plugin_throws", "no detector calibration. During the initialization of qent_sim_plugin_throws", true},
  };
  for (const auto& c : cases) {
    describePlugins(c.library);
    IRResetErrorBuffer();
    DRResetErrorBuffer();
    bool aborted = false;
    std::string text;
    try {
      api().initialiseLibraries();
    } catch (const abort_simulation& error) {
      aborted = true;
      text = error.what();
    } catch (const std::runtime_error& error) {
      text = error.what();
    }
    EXPECT_EQ(text, c.message);
    EXPECT_EQ(aborted, c.aborts) << c.library;
    EXPECT_FALSE(api().areLibrariesInitialised()) << c.library;
    // Only an unopenable library is reported to the input reader; a plugin's
    // own failure is logged while registration is open, to the description reader.
    EXPECT_EQ(IRGetErrorSeverity(), std::strcmp(c.library, "qent_sim_plugin_absent") == 0 ? 4 : 0) << c.library;
    EXPECT_EQ(DRGetErrorSeverity(), c.aborts ? 4 : 0) << c.library;
    yrkng::YRKNGSingletons::destroy();
    DescriptionReaderCleanup();
  }
}

// Every load goes through the library loader, whose name check keeps a name
// from reaching a file outside the loader's search.
TEST_F(LoadingTest, ALibraryNameWithAPathIsRefusedBeforeAnyOpen) {
  describePlugins();
  DRExperiment_t* experiment = DRGetExperimentL("PLG");
  YRKSafeStrCopy(experiment->library, sizeof experiment->library, "../plugins/qent_sim_plugin");
  IRResetErrorBuffer();
  EXPECT_EQ(failure([&] { api().initialiseLibraries(); }), "Could not load library ../plugins/qent_sim_plugin");
  EXPECT_EQ(IRGetErrorSeverity(), 4);
  EXPECT_EQ(api().getNrOfTriggers(), 0u);
}

TEST_F(LoadingTest, LoadingRunsOnceAndNotAtAllWithPluginsDisabled) {
  describePlugins("");
  api().setEnablePlugins(false);
  api().initialiseLibraries();
  EXPECT_FALSE(api().areLibrariesInitialised());
  TestPlugin probe;
  EXPECT_EQ(api().registerExternalTrigger(TestPlugin::recorder(), yrkng::TT_EXTERNAL, "x", "PLG", 0.0), 1u);
  api().setEnablePlugins(true);
  api().initialiseLibraries();  // no experiment names a library
  EXPECT_TRUE(api().areLibrariesInitialised());
  EXPECT_EQ(api().registerExternalTrigger(TestPlugin::recorder(), yrkng::TT_EXTERNAL, "x", "PLG", 0.0), 0u);
  api().initialiseLibraries();
  EXPECT_EQ(api().getNrOfTriggers(), 1u);
}

}  // namespace

namespace {

class RefusingPlugin : public TestPlugin {
 public:
  void notifySimulationStart() override { throw abort_simulation("no go"); }
  void notifySimulationEnd() override { throw abort_simulation("no end"); }
};

TEST_F(LoadingTest, AnAbortAtStartOrEndStopsTheNotificationsWithItsReason) {
  describePlugins("");
  TestPlugin* first = addPlugin(nullptr);
  api().initialisePlugin("PLG", "refusing", new RefusingPlugin());
  TestPlugin* last = addPlugin(nullptr);
  EXPECT_EQ(failure([&] { api().notifySimulationStart(); }),
            "Simulation aborted during simulation start function. Reason: no go");
  EXPECT_EQ(failure([&] { api().notifySimulationEnd(); }),
            "Simulation aborted during simulation end function. Reason: no end");
  EXPECT_EQ(first->events, (std::vector<std::string>{"start", "end"}));
  EXPECT_TRUE(last->events.empty());
}

}  // namespace
