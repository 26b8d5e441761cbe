// The commanding plugin interface: loading the test plugin library and its
// refusals, registered functions and their failures, and the questions and
// edits a plugin function makes on the timeline, the events, the
// description and the environment, with the arrays it hands out.
#include <functional>
#include <memory>
#include <stdexcept>

#include "CommandGenerationFixture.h"
#include "TimelineDoubles.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRKNG/src/Events/EventInstance.h"
#include "YRK/YRKNG/src/PluginApi/IEnv.h"
#include "YRK/YRKNG/src/PluginApiImpl/ComGenPluginApi.h"

namespace {

using qent_test::TimelineDouble;
using yrkng::ACTION_INSTANCE;
using yrkng::IComGenPluginApi;
using yrkng::ITimelineInstance;
using yrkng::OBSERVATION_INSTANCE;

// A plugin inside the test program: its one function "probe" runs the test's code.
class ProbePlugin : public yrkng::IComGenPlugin {
 public:
  explicit ProbePlugin(std::function<bool(IComGenPluginApi&)> code) : body(std::move(code)) {}
  void registerApi(IComGenPluginApi* engine) override {
    api = engine;
    api->registerPluginFunction("probe", static_cast<yrkng::ComGenFunction_t>(&ProbePlugin::probe));
  }
  std::uint32_t getApiVersion() override { return yrkng::kComGenPluginVersion; }
  bool probe(yrkng::CallbackOrigin_e) { return body(*api); }

 private:
  std::function<bool(IComGenPluginApi&)> body;
  IComGenPluginApi* api = nullptr;
};

// A plugin that registers one function and then fails.
class ThrowingPlugin : public yrkng::IComGenPlugin {
 public:
  void registerApi(IComGenPluginApi* engine) override {
    engine->registerPluginFunction("early", static_cast<yrkng::ComGenFunction_t>(&ThrowingPlugin::early));
    throw std::runtime_error("licence expired");
  }
  std::uint32_t getApiVersion() override { return yrkng::kComGenPluginVersion; }
  bool early(yrkng::CallbackOrigin_e) { return true; }
};

// An environment answering each parameter with (time, name length), or throwing.
class EnvDouble : public yrkng::IEnv {
 public:
  bool fails = false;
  int getParameterId(const char*) const override { return 1; }
  void getParameterValues(int, double*) const override {}
  unsigned getParameterSize(int) const override { return 2; }
  void getValuesAt(const char* name, double time, double* values) const override {
    if (fails) throw std::runtime_error("no orbit file");
    values[0] = time;
    values[1] = static_cast<double>(std::string(name).size());
  }
};

class CommandingPluginTest : public CommandGenerationFixture {
 protected:
  void SetUp() override {
    CommandGenerationFixture::SetUp();
    api = std::make_unique<yrkng::ComGenPluginApi>();
    readTimeline("");
    start = IRGetTimelineRefDate() + 1800;
  }
  void TearDown() override {
    extension()->setCommandingPlugin(nullptr);
    api.reset();
    CommandGenerationFixture::TearDown();
  }
  // Runs `code` as a plugin function on `timeline`; its answer is the call's.
  bool probe(yrkng::ITimeline* timeline, std::function<bool(IComGenPluginApi&)> code) {
    uint32_t number = 0;
    if (!api->getPluginFunc("probe", number)) {
      EXPECT_TRUE(api->addPlugin("probe", new ProbePlugin([this](IComGenPluginApi& facing) { return run(facing); })));
      EXPECT_TRUE(api->getPluginFunc("probe", number));
    }
    current = std::move(code);
    return api->executePluginFunc(number, 1, timeline);
  }
  bool run(IComGenPluginApi& facing) { return current(facing); }
  static std::vector<long> offsets(ITimelineInstance** instances, unsigned count, double from) {
    std::vector<long> seconds;
    for (unsigned i = 0; i < count; ++i) seconds.push_back(static_cast<long>(instances[i]->getExecutionTime() - from));
    return seconds;
  }

  std::unique_ptr<yrkng::ComGenPluginApi> api;
  std::function<bool(IComGenPluginApi&)> current;
  double start = 0;
};

TEST_F(CommandingPluginTest, LibrariesFailingAStepOfLoadingRegisterNothing) {
  struct Case {
    const char* library;
    const char* message;
  };
  const Case cases[] = {
      {"qent_cg_plugin_old",
       "Invalid API Version v1.0.0r12 used to compile libraryqent_cg_plugin_old, expected  v1.0.0r13"},
      {"qent_cg_plugin_null", "Could not create library instance qent_cg_plugin_null, failure in constructor"},
      {"qent_cg_plugin_nofactory",
       "Could not create library instance qent_cg_plugin_nofactory missing a CREATE_CG_LIBRARY macro"},
      {"qent_cg_plugin_absent", "Cannot open library qent_cg_plugin_absent because: "},
      {"/tmp/qent_cg_plugin", "Cannot open library /tmp/qent_cg_plugin because: "},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.library);
    IRResetErrorBuffer();
    EXPECT_FALSE(api->addCallbackLibrary(test.library));
    EXPECT_TRUE(readerSaid(test.message)) << joined(readerMessages());
    uint32_t number = 7;
    EXPECT_FALSE(api->getPluginFunc("census", number));
    EXPECT_EQ(api->getPluginName(0), "");
  }
}

TEST_F(CommandingPluginTest, FunctionsAreNumberedInRegistrationOrderAndNamedOnce) {
  ASSERT_TRUE(api->addCallbackLibrary("qent_cg_plugin")) << joined(readerMessages());
  const std::vector<std::string> names = {"addSurvey", "census", "fail", "refuse"};
  for (uint32_t i = 0; i < names.size(); ++i) {
    uint32_t number = 99;
    EXPECT_TRUE(api->getPluginFunc(names[i], number));
    EXPECT_EQ(number, i);
    EXPECT_EQ(api->getFunctionName(i), names[i]);
  }
  EXPECT_EQ(api->getFunctionName(4), "");
  EXPECT_EQ(api->getPluginName(0), "qent_cg_plugin");
  EXPECT_TRUE(readerSaid("Plugin function census has already been registered"));
  EXPECT_TRUE(readerSaid("second census refused"));
  // Names are global and exact: another plugin cannot take "census".
  uint32_t number = 0;
  EXPECT_FALSE(api->getPluginFunc("Census", number));
  // Outside the loading of a library nothing can be registered: the function
  // would have no plugin to be called on.
  IRResetErrorBuffer();
  EXPECT_FALSE(api->registerPluginFunction("late", nullptr));
  EXPECT_TRUE(readerSaid("Plugin function late can only be registered while its library is loaded"));
  EXPECT_FALSE(api->getPluginFunc("late", number));

  IRResetErrorBuffer();
  EXPECT_FALSE(api->addCallbackLibrary("qent_cg_plugin"));
  EXPECT_TRUE(readerSaid("Command Generation Library qent_cg_plugin  has already been loaded, stopping YRKNG"));
  EXPECT_LT(IRGetErrorSeverity(), YRK_SEVERITY_WARNING);
}

TEST_F(CommandingPluginTest, APluginFailingToRegisterIsKeptAndTheLoadAnswersFalse) {
  EXPECT_FALSE(api->addPlugin("licensed", new ThrowingPlugin()));
  EXPECT_TRUE(readerSaid("Critical Failure during plugin licensed registration: licence expired"));
  // What it registered before it failed still points at a living plugin.
  uint32_t number = 9;
  ASSERT_TRUE(api->getPluginFunc("early", number));
  EXPECT_EQ(api->getPluginName(0), "licensed");
  TimelineDouble timeline;
  EXPECT_TRUE(api->executePluginFunc(number, 1, &timeline));
}

TEST_F(CommandingPluginTest, FunctionsEditTheTimelineTheyAreGiven) {
  ASSERT_TRUE(api->addCallbackLibrary("qent_cg_plugin"));
  TimelineDouble timeline;
  IRResetErrorBuffer();
  EXPECT_TRUE(api->executePluginFunc(0, 1, &timeline));
  EXPECT_TRUE(readerSaid("addSurvey origin 1: 0 -> 1 surveys")) << joined(readerMessages());
  EXPECT_EQ(timeline.lines(), (std::vector<std::string>{"1 CAM SURVEY " + std::to_string(static_cast<long>(start + 7200))}));
  // A second run finds it (labels compare without letter case) and adds none.
  EXPECT_TRUE(api->executePluginFunc(0, 1, &timeline));
  EXPECT_TRUE(readerSaid("addSurvey origin 1: 1 -> 1 surveys"));
  EXPECT_EQ(timeline.lines().size(), 1u);

  struct Case {
    uint32_t number;
    const char* message;
  };
  const Case failures[] = {
      {2, "Critical Failure during plugin fail execution: pointing table missing"},
      {3, nullptr},   // the function said stop
      {4, nullptr},   // no such function
  };
  for (const Case& test : failures) {
    SCOPED_TRACE(test.number);
    IRResetErrorBuffer();
    EXPECT_FALSE(api->executePluginFunc(test.number, 1, &timeline));
    if (test.message != nullptr) {
      EXPECT_TRUE(readerSaid(test.message)) << joined(readerMessages());
    }
    EXPECT_EQ(readerSaid("Critical Failure"), test.message != nullptr);
  }
}

TEST_F(CommandingPluginTest, ActionQueriesSelectByLabelsAndTimeAndHandOutArrays) {
  TimelineDouble timeline;
  const double end = IRGetTimelineRefDate() + 72000;
  timeline.add(ACTION_INSTANCE, "CAM", "POWER_ON", start + 50);
  timeline.add(ACTION_INSTANCE, "CAM", "TAKE_IMG", start + 100);
  timeline.add(ACTION_INSTANCE, "cam", "take_img", start + 300);
  timeline.add(ACTION_INSTANCE, "SSMM", "TAKE_IMG", start + 400);
  timeline.add(ACTION_INSTANCE, "CAM", "TAKE_IMG", end + 10);
  timeline.add(OBSERVATION_INSTANCE, "CAM", "TAKE_IMG", start + 200);
  timeline.add(OBSERVATION_INSTANCE, "CAM", "SURVEY", -1);
  EXPECT_TRUE(probe(&timeline, [&](IComGenPluginApi& facing) {
    unsigned count = 0;
    // Negative bounds: the timeline's window; letter case ignored.
    ITimelineInstance** takes = facing.getAction("CAM", "TAKE_IMG", count, -1, -1);
    EXPECT_EQ(offsets(takes, count, start), (std::vector<long>{100, 300}));
    takes = facing.getAction("CAM", "TAKE_IMG", count, start + 100, start + 299);
    EXPECT_EQ(offsets(takes, count, start), (std::vector<long>{100}));
    EXPECT_EQ(facing.getAction("CAM", "TAKE_IMG", count, start + 101, start + 299), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(facing.findActionInstances("CAM", "TAKE_IMG", -1, -1).size(), 2u);
    EXPECT_EQ(facing.getAllActions(-1, -1).size(), 4u);
    EXPECT_EQ(facing.getAllActions(start + 60, start + 350).size(), 2u);
    // The experiment compares exactly here.
    EXPECT_EQ(facing.getAllExperimentsActions("CAM", -1, -1).size(), 2u);
    // Observations: bounds as given, so -1 to -1 finds only an instance at -1.
    ITimelineInstance** surveys = facing.getObservationInstances("CAM", "SURVEY", count, -1, -1);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(surveys[0]->getExecutionTime(), -1);
    EXPECT_EQ(facing.getObservationInstances("CAM", "TAKE_IMG", count, -1, -1), nullptr);
    return true;
  }));
  EXPECT_EQ(api->getNrOfHandedOut(), 4u);
  api->reset();
  EXPECT_EQ(api->getNrOfHandedOut(), 0u);
  // Outside a function there is no timeline.
  unsigned count = 5;
  EXPECT_EQ(api->getAction("CAM", "TAKE_IMG", count, -1, -1), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(api->getAllActions(-1, -1).empty());
  EXPECT_EQ(api->createObservationInstance("CAM", "SURVEY"), nullptr);
}

TEST_F(CommandingPluginTest, InstancesAreCreatedCopiedAndDeletedInTheCurrentTimeline) {
  TimelineDouble timeline;
  ITimelineInstance* first = timeline.add(ACTION_INSTANCE, "CAM", "POWER_ON", start + 50);
  EXPECT_TRUE(probe(&timeline, [&](IComGenPluginApi& facing) {
    ITimelineInstance* created = facing.createActionInstance(std::string("CAM"), std::string("TAKE_IMG"));
    EXPECT_NE(created, nullptr);
    EXPECT_EQ(facing.createActionInstance(nullptr, "TAKE_IMG"), nullptr);
    EXPECT_NE(facing.createObservationInstance(std::string("CAM"), std::string("SURVEY")), nullptr);
    ITimelineInstance* copy = facing.copyActionInstance(first);
    EXPECT_NE(copy, nullptr);
    EXPECT_TRUE(facing.deleteActionInstance(first));
    EXPECT_FALSE(facing.deleteActionInstance(first));
    return true;
  }));
  const long copied = static_cast<long>(start + 50);
  EXPECT_EQ(timeline.lines(), (std::vector<std::string>{"3 CAM TAKE_IMG 0", "1 CAM SURVEY 0",
                                                        "3 CAM POWER_ON " + std::to_string(copied)}));
}

TEST_F(CommandingPluginTest, EventOccurrencesAreFoundByStateCountAndWindow) {
  const double ref = EHEventRefDate;
  double time = -5;
  EXPECT_TRUE(api->getCountedEventTime("DL_ON", 1, time));
  EXPECT_DOUBLE_EQ(time, ref + 10800);
  EXPECT_FALSE(api->getCountedEventTime("DL_ON", 2, time));
  EXPECT_EQ(time, 0);
  EXPECT_FALSE(api->getCountedEventTime("NOPE", 1, time));
  EXPECT_TRUE(readerSaid("The event state NOPEis not defined"));

  struct Case {
    const char* label;
    double from;
    double to;
    std::vector<double> offsets;
    const char* message;
  };
  const Case cases[] = {
      {"DL_ON", 0, 86400, {10800}, nullptr},
      {"DL_OFF", 0, 86400, {14400}, nullptr},
      {"DL_ON", 0, 3600, {}, nullptr},
      {"DL_ON", -1, 3600, {}, "The search start time "},
      {"DL_ON", 0, 86401, {}, " is after the event list end"},
      {"NOPE", 0, 3600, {}, "The event state NOPE is not defined"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.label) + " " + std::to_string(test.from) + " " + std::to_string(test.to));
    IRResetErrorBuffer();
    unsigned count = 9;
    const double* times = api->getEventTimes(test.label, count, ref + test.from, ref + test.to);
    std::vector<double> found;
    for (unsigned i = 0; i < count; ++i) found.push_back(times[i] - ref);
    EXPECT_EQ(found, test.offsets);
    EXPECT_EQ(times == nullptr, test.offsets.empty());
    if (test.message != nullptr) {
      EXPECT_TRUE(readerSaid(test.message)) << joined(readerMessages());
    }
    EXPECT_EQ(IRGetErrorSeverity() >= YRK_SEVERITY_ERROR, test.message != nullptr);
  }

  // New occurrences: by event name and state, or by state label; counted or not.
  EXPECT_TRUE(api->createEventAtTime("DOWNLINK", false, ref + 20000, 2));
  EXPECT_TRUE(api->createEventAtTime("DL_ON", true, ref + 30000, -1));
  EXPECT_TRUE(api->getCountedEventTime("DL_OFF", 2, time));
  EXPECT_DOUBLE_EQ(time, ref + 20000);
  unsigned count = 0;
  const double* times = api->getEventTimes("DL_ON", count, ref + 25000, ref + 40000);
  ASSERT_EQ(count, 1u);
  EXPECT_DOUBLE_EQ(times[0], ref + 30000);
  IRResetErrorBuffer();
  EXPECT_FALSE(api->createEventAtTime("NOPE", true, ref, 1));
  EXPECT_TRUE(readerSaid("Attempt to add an event state,NOPE, that could not be found in the event definition file"));
}

TEST_F(CommandingPluginTest, EventInstancesComeFromTheEventTimeline) {
  const double ref = EHEventRefDate;
  api->initialiseEvents();
  unsigned count = 0;
  yrkng::IEventInstance** downlinks = api->getEventInstances("DOWNLINK", ref, ref + 86400, count);
  ASSERT_EQ(count, 2u);
  EXPECT_DOUBLE_EQ(downlinks[0]->getExecutionTime(), ref + 10800);
  EXPECT_DOUBLE_EQ(downlinks[1]->getExecutionTime(), ref + 14400);
  EXPECT_EQ(api->getEventInstances("DOWNLINK", ref + 10801, ref + 14399, count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(api->findEventInstances("DOWNLINK", ref + 10800, ref + 10800).size(), 1u);
  yrkng::IEventInstance* created = api->createEventInstance("DOWNLINK", true, ref + 50000);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(api->findEventInstances("DOWNLINK", ref + 40000, -1).size(), 1u);
  EXPECT_GE(api->getAllEvents(ref + 10800, ref + 14400).size(), 2u);
  yrkng::IEventInstance* first = api->getCountedEventInstance("DOWNLINK", 1);
  ASSERT_NE(first, nullptr);
  EXPECT_DOUBLE_EQ(first->getExecutionTime(), ref + 10800);
  EXPECT_EQ(api->getCountedEventInstance("DOWNLINK", 7), nullptr);
  // One array per answer that found something.
  EXPECT_EQ(api->getNrOfHandedOut(), 3u);
}

TEST_F(CommandingPluginTest, DescriptionQueriesNameWhatIsMissing) {
  struct Case {
    const char* experiment;
    const char* parameter;
    std::vector<const char*> messages;
  };
  const Case cases[] = {
      {"NOPE", "EXPOSURE",
       {"Attempt to register an input parameter to an experiment that doesn't exist: NOPE",
        "State parameter EXPOSURE does not exist in experimentNOPE"}},
      // A parameter that is not a state parameter does not count.
      {"CAM", "EXPOSURE", {"State parameter EXPOSURE does not exist in experimentCAM"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.parameter);
    IRResetErrorBuffer();
    EXPECT_EQ(api->getStateParameter(test.experiment, test.parameter), nullptr);
    for (const char* message : test.messages) EXPECT_TRUE(readerSaid(message)) << joined(readerMessages());
  }
  // EXPOSURE made a state parameter: its default (1 s) as a handed-out real;
  // without a default it is named as such.
  DRParameter_s* exposure = DRGetParameter(DRGetExperimentL("CAM"), 0);
  ASSERT_STREQ(exposure->label, "EXPOSURE");
  exposure->stateParameter = 1;
  yrkng::YRKValue* initial = api->getStateParameter("cam", "exposure");
  ASSERT_NE(initial, nullptr);
  EXPECT_EQ(initial->getType(), yrkng::DT_DOUBLE);
  EXPECT_EQ(initial->getDouble(0), 1.0);
  EXPECT_EQ(api->getNrOfHandedOut(), 1u);
  exposure->hasDefault = 0;
  IRResetErrorBuffer();
  EXPECT_EQ(api->getStateParameter("CAM", "EXPOSURE"), nullptr);
  EXPECT_TRUE(readerSaid("State parameter EXPOSURE does not have a default value"));
  EXPECT_FALSE(readerSaid("does not exist"));
  exposure->hasDefault = 1;
  exposure->stateParameter = 0;

  double value = -3;
  IRResetErrorBuffer();
  EXPECT_FALSE(api->getDownlinkValueAtTime("CAM", "NOPE", nullptr, value, start));
  EXPECT_TRUE(readerSaid("Could not find mode NOPE in experiment CAM"));
  EXPECT_FALSE(api->getDownlinkValueAtTime("CAM", "DETECTOR", "HALF", value, start));
  EXPECT_TRUE(readerSaid("Could not find module state HALF of module DETECTOR in experiment CAM"));
  // Found, but no downlink rate configured for it.
  IRResetErrorBuffer();
  EXPECT_FALSE(api->getDownlinkValueAtTime("CAM", "SCIENCE", nullptr, value, start));
  EXPECT_FALSE(api->getDownlinkValueAtTime("CAM", "DETECTOR", "ON", value, start));
  EXPECT_EQ(IRGetErrorSeverity(), 0);
  EXPECT_EQ(value, -3);
}

TEST_F(CommandingPluginTest, MessagesDatesEnvironmentAndParameters) {
  struct Case {
    yrkng::LogLevel_t level;
    const char* text;
    int severity;
  };
  const Case levels[] = {
      {yrkng::LOG_DEBUG, "not shown", 0},
      {yrkng::LOG_INFO, "an info", YRK_SEVERITY_INFO},
      {yrkng::LOG_WARNING, "a warning", YRK_SEVERITY_WARNING},
      {yrkng::LOG_ERROR, "an error", YRK_SEVERITY_ERROR},
      {static_cast<yrkng::LogLevel_t>(5), "unknown level", 0},
  };
  for (const Case& test : levels) {
    SCOPED_TRACE(test.text);
    IRResetErrorBuffer();
    api->log(test.level, test.text);
    EXPECT_EQ(IRGetErrorSeverity(), test.severity);
    EXPECT_EQ(readerSaid(test.text), test.severity != 0);
  }
  IRResetErrorBuffer();
  api->log(yrkng::LOG_ERROR, static_cast<const char*>(nullptr));
  EXPECT_TRUE(readerMessages().empty());

  EXPECT_EQ(api->getJ2000AsDouble(nullptr), -1);
  char date[48] = "";
  api->getJ2000AsString(start + 61, date);
  EXPECT_STREQ(date, "01-Jan-2031_00:31:01");
  EXPECT_DOUBLE_EQ(api->getJ2000AsDouble(date), start + 61);
  EXPECT_DOUBLE_EQ(api->getTimelineStartTime(), start);
  EXPECT_DOUBLE_EQ(api->getTimelineEndTime(), IRGetTimelineRefDate() + 72000);

  double values[2] = {0, 0};
  EXPECT_FALSE(api->getEnvParam("SUN_ANGLE", 5, values));
  EnvDouble environment;
  api->registerEnvironment(&environment);
  EXPECT_TRUE(api->getEnvParam("SUN_ANGLE", 5, values));
  EXPECT_EQ(values[0], 5);
  EXPECT_EQ(values[1], 9);
  environment.fails = true;
  EXPECT_FALSE(api->getEnvParam("SUN_ANGLE", 5, values));
  EXPECT_TRUE(readerSaid("Error during environment parsing no orbit file"));

  // The plugin parameters are read once per pass: reset rebuilds them.
  IRAddPluginParameter("GAIN", "4");
  IPluginParameters* parameters = api->getPluginParameters();
  ASSERT_EQ(parameters->size(), 1u);
  IRAddPluginParameter("MODE", "fast");
  EXPECT_EQ(api->getPluginParameters()->size(), 1u);
  api->reset();
  parameters = api->getPluginParameters();
  ASSERT_EQ(parameters->size(), 2u);
  EXPECT_STREQ(parameters->findValue("MODE"), "fast");
}

// The extension's modification pass runs a function named for it on a copy
// of the core timeline and writes the result back.
TEST_F(CommandingPluginTest, TheModificationPassRunsTheLoadedPluginsFunction) {
  install(define("SURVEY", {modeEntry("IDLE", 60)}));
  extension()->setCommandingPlugin(api.get());
  std::string library = "qent_cg_plugin";
  ASSERT_TRUE(extension()->addLibrary(library)) << joined(readerMessages());
  ASSERT_TRUE(extension()->addModificationTimelinePlugin("addSurvey"));
  readTimeline("00:40:00 CAM SCIENCE\n");
  extension()->modifyTimeline();
  EXPECT_TRUE(readerSaid("addSurvey origin 1: 0 -> 1 surveys")) << joined(readerMessages());
  const std::vector<std::string> core = coreTimeline();
  ASSERT_GE(core.size(), 2u);
  EXPECT_EQ(core[0], "2400 CAM SCIENCE");
  EXPECT_EQ(core[1], "9000 CAM OBS_START SURVEY");
  EXPECT_EQ(api->getNrOfHandedOut(), 0u);
}

}  // namespace
