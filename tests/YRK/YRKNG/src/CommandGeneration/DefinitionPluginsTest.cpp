// Plugin libraries, timeline-modification functions and plugin timeline and
// PTR functions named in definition files, against doubles of the experiment
// and commanding plugin interfaces.
#include "DefinitionFileFixture.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ICommandingPlugins.h"
#include "YRK/YRKNG/src/CommandGeneration/IExperimentPlugins.h"

namespace {

// Knows the timeline function "shape" and the PTR function "point" of PROBE,
// and records the libraries it is asked to load.
class ExperimentPluginsDouble : public yrkng::IExperimentPlugins {
 public:
  // Each request is kept as one "experiment:library" string, so a single comparison checks both
  // words and their order. It answers true, so the tests here do not run a failed load.
  bool loadLibrary(const std::string& experiment, const std::string& library) override {
    loaded.push_back(experiment + ":" + library);
    return true;
  }
  // Only the exact pair PROBE and "shape" is known. Asking here for "point" gives false, so a
  // reader that mixed up the timeline and PTR lookups would refuse the definitions.
  bool isTimelineFunctionRegistered(const std::string& experiment, const std::string& function) override {
    return experiment == "PROBE" && function == "shape";
  }
  bool isPTRFunctionRegistered(const std::string& experiment, const std::string& function) override {
    return experiment == "PROBE" && function == "point";
  }
  bool callTimelineCallbacks(const std::string&, const std::string&, yrkng::TimelineEntryInstance*,
                             yrkng::ITimeline*) override {
    return true;
  }
  std::string callPTRCallbacks(const std::string&, const std::string&, yrkng::TimelineEntryInstance*) override {
    return "";
  }
  void finaliseExperimentPlugins() override {}
  std::vector<std::string> loaded;
};

// Knows the modification function "reorder" and records the libraries.
class CommandingPluginsDouble : public yrkng::ICommandingPlugins {
 public:
  bool addCallbackLibrary(const std::string& name) override {
    loaded.push_back(name);
    return true;
  }
  // The return value alone tells whether the name is known; row is set to 7 even for an unknown
  // name, so a caller must not take a filled row as success.
  bool getPluginFunc(const std::string& name, uint32_t& row) override {
    row = 7;
    return name == "reorder";
  }
  bool executePluginFunc(uint32_t, int, yrkng::ITimeline*) override { return true; }
  void initialiseEvents() override {}
  void reset() override {}
  void registerEnvironment(yrkng::IEnv*) override {}
  std::string getFunctionName(uint32_t) override { return ""; }
  std::string getPluginName(uint32_t) override { return ""; }
  std::vector<std::string> loaded;
};

class DefinitionPluginsTest : public DefinitionFileFixture {
 protected:
  // The base set-up runs first because the later steps use the extension. The extension gets the
  // addresses of fixture members, so the doubles stay owned by the test object.
  void SetUp() override {
    DefinitionFileFixture::SetUp();
    useProbeDescription();
    extension()->setExperimentPlugin(&experimentPlugins);
    extension()->setCommandingPlugin(&commandingPlugins);
  }
  // GoogleTest builds a new fixture object for each test, so both loaded lists start empty.
  // Nothing in the doubles clears them within a test.
  ExperimentPluginsDouble experimentPlugins;
  CommandingPluginsDouble commandingPlugins;
};

TEST_F(DefinitionPluginsTest, LibrariesAndFunctionsReachThePluginInterfaces) {
  ASSERT_TRUE(read("plugins.def",
                   "FileType: OBSERVATION\n"
                   "LoadExpLibrary: PROBE   probeplugin\n"
                   "LoadExpLibrary: PROBE probeplugin extra\n"
                   "LoadLibrary: commands # the commanding library\n"
                   "ModifyTimelineFunc: reorder\n"
                   "ObservationName: SURVEY\n"
                   "Experiment: PROBE\n"
                   "PluginTimeline: shape\n"
                   "PluginPTR: point\n"
                   "ObservationName: MAP\n"
                   "Experiment: PROBE\n"
                   "PluginTimeline: shape\n"))
      << joined(readerMessages());
  // The line of three words is ignored.
  EXPECT_EQ(experimentPlugins.loaded, std::vector<std::string>{"PROBE:probeplugin"});
  // The text after "#" is not part of the library name.
  EXPECT_EQ(commandingPlugins.loaded, std::vector<std::string>{"commands"});
  const yrkng::ObservationDefinition* survey = observation("SURVEY", "PROBE");
  EXPECT_EQ(survey->getTimelinePlugin(), "shape");
  EXPECT_EQ(survey->getPTRPlugin(), "point");
  // MAP names no PTR function and comes second, which shows that each Experiment block takes its
  // own plugin lines.
  EXPECT_EQ(observation("MAP", "PROBE")->getTimelinePlugin(), "shape");

  reset();
  // An activity names its function with PluginEntry where an observation uses PluginTimeline, yet
  // both are read back through getTimelinePlugin().
  ASSERT_TRUE(read("act.def", "FileType: ACTIVITY\nActivityName: WARM\nExperiment: PROBE\nPluginEntry: shape\n"));
  EXPECT_EQ(extension()->getExperiment("PROBE")->getActivityDefinition("WARM")->getTimelinePlugin(), "shape");

  reset();
  EXPECT_FALSE(read("plugins.def", "ModifyTimelineFunc: unknown\n"));
  EXPECT_EQ(located("Could not find"), "Could not find plugin function unknown @ In file plugins.def at line 1");
}

TEST_F(DefinitionPluginsTest, WithPluginsDisabledTheLinesAreAcceptedWithoutEffect) {
  // The doubles stay installed, so the empty lists below show that they were not asked to load.
  // The unknown function would fail the read with plugins enabled, as the test above shows.
  extension()->setEnablePlugins(false);
  ASSERT_TRUE(read("plugins.def", "LoadExpLibrary: PROBE probeplugin\nLoadLibrary: commands\n"
                                  "ModifyTimelineFunc: unknown\n"))
      << joined(readerMessages());
  EXPECT_TRUE(experimentPlugins.loaded.empty());
  EXPECT_TRUE(commandingPlugins.loaded.empty());
}

}  // namespace
