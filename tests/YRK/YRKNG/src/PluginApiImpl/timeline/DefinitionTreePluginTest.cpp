// Plugins named by a definition tree: "LoadExpLibrary:" loads the camera's
// experiment plugin, whose timeline function adds a FLUSH to each survey it
// expands; "LoadLibrary:" loads the commanding plugin, and
// "ModifyTimelineFunc:" runs its function over the whole timeline.
#include <memory>

#include "DefinitionFileFixture.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"
#include "YRK/YRKNG/src/PluginApiImpl/ComGenPluginApi.h"
#include "YRK/YRKNG/src/PluginApiImpl/ExperimentPluginApi.h"

namespace {

class DefinitionTreePluginTest : public DefinitionFileFixture {
 protected:
  void SetUp() override {
    DefinitionFileFixture::SetUp();
    useDescription("YRK/plugins/definitions", "camera.edf");
    experimentPlugins = std::make_unique<yrkng::ExperimentPluginApi>();
    commandingPlugins = std::make_unique<yrkng::ComGenPluginApi>();
    extension()->setExperimentPlugin(experimentPlugins.get());
    extension()->setCommandingPlugin(commandingPlugins.get());
    extension()->baseDirectory = qent_test::fixturePath("YRK/plugins/definitions");
    extension()->defFileName = "top.def";
  }
  void TearDown() override {
    extension()->setExperimentPlugin(nullptr);
    extension()->setCommandingPlugin(nullptr);
    // Their plugin objects go before the singletons' teardown unloads the
    // libraries holding their code.
    experimentPlugins.reset();
    commandingPlugins.reset();
    DefinitionFileFixture::TearDown();
  }
  // Set on the extension as its creator does (it does not own them).
  std::unique_ptr<yrkng::ExperimentPluginApi> experimentPlugins;
  std::unique_ptr<yrkng::ComGenPluginApi> commandingPlugins;
};

TEST_F(DefinitionTreePluginTest, TheExperimentPluginOfTheTreeAddsAFlushToTheSurveysExpansion) {
  ASSERT_TRUE(extension()->InputReaderExtInitialise()) << joined(readerMessages());
  EXPECT_TRUE(experimentPlugins->isLibraryLoaded("qent_exp_plugin_once"));
  ASSERT_NE(observation("SURVEY"), nullptr);
  EXPECT_EQ(observation("SURVEY")->getTimelinePlugin(), "expand");

  readTimeline("01:00:00 CAM OBS_START SURVEY (EXPOSURE=4)\n01:10:00 CAM OBS_END SURVEY\n");
  reset();
  expand(1);
  // The plugin saw the timeline's exposure and flushed twice as many images
  // 10 s after the start, between the definition's own entries.
  EXPECT_TRUE(logger.contains(" EXPOSURE=4 EXPOSURE*2=8")) << logger.text();
  EXPECT_TRUE(logger.contains("inserted FLUSH")) << logger.text();
  // Reals are written back in the fixed six-decimal form.
  EXPECT_EQ(coreEntries(), (std::vector<std::string>{"3600 CAM OBS_START SURVEY", "3610 CAM FLUSH(DEPTH=8.000000)",
                                                 "3660 CAM IDLE", "4200 CAM OBS_END SURVEY"}))
      << joined(readerMessages());
  // The timeline the rest of the engine asks holds the action as an instance
  // with the plugin's value.
  const auto actions = extension()->getInstances(yrkng::ACTION_INSTANCE);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]->getInstanceLabel(), "FLUSH");
  EXPECT_DOUBLE_EQ(actions[0]->getExecutionTime() - IRGetTimelineRefDate(), 3610);
  ASSERT_NE(actions[0]->getParameter("DEPTH"), nullptr);
  EXPECT_DOUBLE_EQ(actions[0]->getParameter("DEPTH")->getDouble(0), 8);
}

TEST_F(DefinitionTreePluginTest, TheModificationFunctionOfTheTreeAddsASurveyThatExpandsWithItsFlush) {
  ASSERT_TRUE(extension()->InputReaderExtInitialise()) << joined(readerMessages());
  uint32_t function = 0;
  ASSERT_TRUE(commandingPlugins->getPluginFunc("addSurvey", function));
  EXPECT_EQ(commandingPlugins->getPluginName(function), "qent_cg_plugin_once");
  readTimeline("00:40:00 CAM SCIENCE\n");
  reset();
  extension()->modifyTimeline();
  EXPECT_TRUE(readerSaid("addSurvey origin 1: 0 -> 1 surveys")) << joined(readerMessages());
  expand(1);
  // Two hours after the timeline's start (00:30), as long as its definition's
  // minimum (its last entry, 1 min), with the definition's exposure of 1.5 s.
  EXPECT_EQ(coreEntries(), (std::vector<std::string>{"2400 CAM SCIENCE", "9000 CAM OBS_START SURVEY",
                                                 "9010 CAM FLUSH(DEPTH=3.000000)", "9060 CAM OBS_END SURVEY",
                                                 "9060 CAM IDLE"}))
      << joined(readerMessages());
}

}  // namespace
