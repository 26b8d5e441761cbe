/*
 * Exercises the plugin interface where it answers questions and steers things: store fills and
 * priorities, virtual channels, settings, messages, time and the final destruction. A test first
 * brings the readers or the executor into a known state, then calls api() and checks both the
 * answer and the record behind it. Refusals come in two forms, an answer of false (or null) and an
 * exception whose text failure() returns; for many of the false answers the newest text in the
 * description error buffer is checked too. Where the core is needed, CoreDouble stands in with
 * maps that borrow the test's own stores and devices.
 */
#include <map>

#include "PluginFixture.h"
#include "StoreFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRKNG/src/Core/DownlinkDevice.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"

namespace {

using namespace yrkng;

// The core as the plugin interface sees it: stores and devices by name.
class CoreDouble : public ICoreServices {
 public:
  // Names match exactly, case included. find is used rather than operator[], which would insert a
  // null entry for an unknown name.
  AbstractDataStore* getStore(const std::string& name) override {
    auto found = stores.find(name);
    return found == stores.end() ? nullptr : found->second;
  }
  DownlinkDevice* getDeviceByName(const std::string& name) override {
    auto found = devices.find(name);
    return found == devices.end() ? nullptr : found->second;
  }
  std::map<std::string, AbstractDataStore*> stores;
  std::map<std::string, DownlinkDevice*> devices;
};

// A logger of the host, as the experiment-engine facade attaches itself.
class HostLogger : public ILogger {
 public:
  // The flag comes out as 0 or 1 and the time with six decimals, so an expected line has to build
  // its time with std::to_string as well.
  void writeMessage(LogLevel_t level, const char* text, bool flag, double time) override {
    lines.push_back(std::to_string(level) + " " + text + " " + std::to_string(flag) + " " + std::to_string(time));
  }
  std::vector<std::string> lines;
};

// The newest message sits at nrOfMessages - 1; an empty buffer gives "" instead of reading index
// -1. The stored texts end in a blank, which the expectations below repeat.
std::string lastDescriptionMessage() {
  return DRErrorBuffer.nrOfMessages > 0 ? DRErrorBuffer.message[DRErrorBuffer.nrOfMessages - 1].text : "";
}

class QueriesTest : public PluginFixture {
 protected:
  // The mass memory SSMM of the executor tests' storage description.
  void onStores() {
    // The fixture has to be loaded before SSMM can be looked up. Clearing the buffer afterwards
    // keeps messages from loading out of the later checks.
    initialiseOnFixture("storage.edf");
    DRResetErrorBuffer();
    cam = experiment("SSMM")->dataStores[0];
  }
  // Sets the volume alone. The store's memory resource is not raised with it, so a test that
  // appends packets must set that total itself.
  TELatencyItem_t* packet(double volume) {
    TELatencyItem_t* item = TE_APPEND_NEW(cam->latencyItems, cam->nrOfLatencyItems);
    item->volume = volume;
    return item;
  }
  TEDataStore_t* cam = nullptr;
};

TEST_F(QueriesTest, RaisingAFillAddsToTheLastPacketAtTheStepsRate) {
  onStores();
  // A step of 4.0 makes the rate easy to follow: raising the fill from 10.0 to 12.0 adds 2.0 / 4.0
  // = 0.5 per time unit, and the rate grows by 0.5 * 8388608 = 4194304.
  TEDeltaTime = TEBookingTime = 4.0;
  double fill = 10.0;
  // The store holds no packet yet, so this first raise has to create one. "cam" here and "CAM"
  // below reach the same store, because the executor's look-up ignores case.
  EXPECT_TRUE(api().setDataStoreFillState("SSMM", "cam", fill));
  ASSERT_EQ(cam->nrOfLatencyItems, 1);
  EXPECT_EQ(cam->latencyItems[0]->volume, 10.0);
  EXPECT_EQ(cam->latencyItems[0]->period, TELatencyPeriodIndex);
  const double rate = cam->lastItemRate;
  fill = 12.0;
  EXPECT_TRUE(api().setDataStoreFillState("SSMM", "CAM", fill));
  // The second raise grows the existing packet and appends none.
  EXPECT_EQ(cam->nrOfLatencyItems, 1);
  EXPECT_EQ(cam->latencyItems[0]->volume, 12.0);
  EXPECT_EQ(cam->lastItemRate - rate, 4194304.0);
  EXPECT_EQ(cam->lastItemFromStep, 1);
  double read = 0.0;
  EXPECT_TRUE(api().getDataStoreFillState("SSMM", "CAM", read));
  EXPECT_EQ(read, 12.0);
}

TEST_F(QueriesTest, LoweringAFillEmptiesTheOldestPacketsFirst) {
  onStores();
  packet(3.0);
  packet(5.0);
  packet(2.0);
  // Matches the packets: 3.0 + 5.0 + 2.0 = 10.0. The request for 4.0 therefore has 6.0 to remove:
  // the whole 3.0 packet, then 3.0 of the 5.0 packet, which keeps 2.0. The newest packet is
  // untouched.
  cam->resources.value[TE_RES_MEMORY] = 10.0;
  double fill = 4.0;
  EXPECT_TRUE(api().setDataStoreFillState("SSMM", "CAM", fill));
  // An emptied packet leaves a null slot; the later packets keep their indexes.
  EXPECT_EQ(cam->latencyItems[0], nullptr);
  EXPECT_EQ(cam->latencyItems[1]->volume, 2.0);
  EXPECT_EQ(cam->latencyItems[2]->volume, 2.0);
  // Names slot 1 as the first item, since slot 0 is now null. Going from 4.0 to 2.0 then removes
  // exactly that packet, and firstItem falls back to -1 although slot 2 still holds 2.0.
  cam->firstItem = 1;
  fill = 2.0;  // exactly the oldest packet
  EXPECT_TRUE(api().setDataStoreFillState("SSMM", "CAM", fill));
  EXPECT_EQ(cam->latencyItems[1], nullptr);
  EXPECT_EQ(cam->firstItem, -1);
  EXPECT_EQ(cam->latencyItems[2]->volume, 2.0);
}

// A store the executor does not know is not adjusted in the core's mirror
// either, and the answer tells the plugin the call failed.
TEST_F(QueriesTest, AFailedStoreLookUpChangesNothingAndAnswersFalse) {
  onStores();
  ManualClock clock;
  TestCyclicStore mirror(100.0, clock);
  TestCyclicStore stranger(100.0, clock);
  CoreDouble core;
  // The core knows NOPE but the executor does not. A stranger still at 0.0 afterwards shows that
  // the executor's look-up decides before the mirror is touched.
  core.stores = {{"CAM", &mirror}, {"NOPE", &stranger}};
  api().setCorePtr(&core);
  double fill = 6.0;
  // CAM is known on both sides, so one call brings the executor's store and the mirror to 6.0.
  EXPECT_TRUE(api().setDataStoreFillState("SSMM", "CAM", fill));
  EXPECT_EQ(mirror.getFillState(), 6.0);
  fill = 8.0;
  EXPECT_FALSE(api().setDataStoreFillState("SSMM", "NOPE", fill));
  EXPECT_EQ(lastDescriptionMessage(), "Invalid data store NOPE requested for setting data store memory state ");
  EXPECT_EQ(stranger.getFillState(), 0.0);
  // The calls are wrapped in lambdas because the getters need a variable of their own to write to.
  // Each row gets either the experiment or the store wrong, and the message names the part that
  // was not found.
  const struct {
    std::function<bool()> call;
    const char* message;
  } cases[] = {
      {[&] { return api().setDataStorePriority("OTHER", "CAM", 2); },
       "Invalid experiment OTHER requested for setting data store priority "},
      {[&] { unsigned p = 0; return api().getDataStorePriority("SSMM", "X", p); },
       "Invalid data store X requested for getting data store priority "},
      {[&] { double f = 0; return api().getDataStoreFillState("OTHER", "CAM", f); },
       "Invalid experiment OTHER requested for getting data store fill state "},
      {[&] { double a = 0; return api().getDataStoreAccumState("SSMM", "X", a); },
       "Invalid data store X requested for getting data store accumulated memory state "},
      {[&] { double f = 1; return api().setDataStoreFillState("OTHER", "CAM", f); },
       "Invalid experiment OTHER requested for setting data store memory state "},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.call());
    EXPECT_EQ(lastDescriptionMessage(), c.message);
  }
  unsigned priority = 0;
  // After the refusals a valid pair still works: the priority set through "cam" is read back
  // through "CAM".
  EXPECT_TRUE(api().setDataStorePriority("SSMM", "cam", 7));
  EXPECT_TRUE(api().getDataStorePriority("SSMM", "CAM", priority));
  EXPECT_EQ(priority, 7u);
}

TEST_F(QueriesTest, VirtualChannelsAreSteeredThroughTheCoresDevices) {
  describePlugins("");
  // No core has been handed over yet, so the call fails before the channel name matters.
  EXPECT_FALSE(api().setVirtualChannelEnableStatus("PLG", "VC1", false));
  EXPECT_EQ(lastDescriptionMessage(),
            "Cannot find YRKNGCore, internal error in PluginApiImpl::setDataStorePriority, contact the software devs ");
  ManualClock clock;
  TestCyclicStore store(100.0, clock);
  DownlinkDevice device("PLG");
  VirtualChannel* channel = new VirtualChannel("VC1", true);
  device.addVirtualChannel(channel, 1);
  CoreDouble core;
  core.stores = {{"DS1", &store}};
  core.devices = {{"PLG", &device}};
  api().setCorePtr(&core);
  // DS1 was not in the channel before. Setting its priority also enters it in the channel's list,
  // with priority 3.
  EXPECT_TRUE(api().setVCDataStorePriority("PLG", "VC1", "DS1", 3));
  ASSERT_EQ(channel->getStores().size(), 1u);
  EXPECT_EQ(channel->getStores()[0].priority, 3);
  const bool off = false;
  EXPECT_TRUE(api().setVirtualChannelEnableStatus("PLG", "VC1", off));
  EXPECT_FALSE(channel->getIsActive());
  // Depends on the priority call above: it gave the channel a round robin list, and a channel with
  // such a list takes no file transfer store. The refusal leaves DS1 in place for the removal that
  // follows.
  EXPECT_FALSE(api().setVCFileTransferListStore("PLG", "VC1", "DS1", 5.0));
  EXPECT_EQ(lastDescriptionMessage(),
            "Virtual Channel VC1 has a round robin list, cannot add/modify data store DS1 for file transfer ");
  EXPECT_TRUE(api().removeVCDataStore("PLG", "VC1", "DS1"));
  EXPECT_TRUE(channel->getStores().empty());
  // The rows fail one stage later each time: no device of that name, then a device without that
  // channel, then a channel whose store the core does not know.
  const struct {
    std::function<bool()> call;
    const char* message;
  } cases[] = {
      {[&] { return api().removeVCDataStore("CAM", "VC1", "DS1"); },
       "No Experiment with name CAM valid for virtual channels "},
      {[&] { return api().removeVCDataStore("PLG", "VC9", "DS1"); },
       "Experiment PLG does not have a virtual channel with name VC9 "},
      {[&] { return api().setVCDataStorePriority("PLG", "VC1", "DS9", 1); },
       "Cannot find data store DS9 (or data store is not Cyclic) "},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.call());
    EXPECT_EQ(lastDescriptionMessage(), c.message);
  }
  YRKNGSingletons::destroy();  // before the core double goes
}

TEST_F(QueriesTest, SettingsComeFromTheDescriptionTheConfigurationAndTheInputReader) {
  describePlugins("");
  // Parameter names ignore case: "images" and "IMAGES" find the same state parameter. A name that
  // is no state parameter answers null, while a wrong type or an unknown experiment throws.
  YRKValue* images = api().getSPInitialValue("PLG", "images", DT_UINT);
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->getUInt(0), 4u);
  // A flag asked of an unsigned parameter holds its default as a flag.
  EXPECT_TRUE(api().getSPInitialValue("PLG", "IMAGES", DT_BOOL)->getBool(0));
  EXPECT_EQ(api().getSPInitialValue("PLG", "GAIN", DT_INT)->getInt(0), -3);
  EXPECT_STREQ(api().getSPInitialValue("PLG", "TARGET", DT_STRING)->getString(), "MOON");
  EXPECT_EQ(api().getSPInitialValue("PLG", "EXPOSURE", DT_DOUBLE), nullptr) << "not a state parameter";
  EXPECT_EQ(failure([&] { api().getSPInitialValue("PLG", "GAIN", DT_DOUBLE); }),
            "User error, type mismatch - to register an action parameter GAIN which has int type");
  EXPECT_EQ(failure([&] { api().getSPInitialValue("OTHER", "GAIN", DT_INT); }),
            "Attempt to register an input parameter to an experiment that doesnt exist: OTHER");

  EXPECT_STREQ(api().getYRKConfigValue("OutputDir")->getString(), "");
  // The directory counts only while this flag is set. Both are globals that outlive the test, so
  // the flag is put back to 0 afterwards.
  CRExecDirectoryDefined = 1;
  std::snprintf(CRExecutionDirectory, sizeof CRExecutionDirectory, "%s", "/runs/today");
  EXPECT_STREQ(api().getYRKConfigValue("ExecutionDir")->getString(), "/runs/today");
  CRExecDirectoryDefined = 0;
  // Unlike parameter names, configuration names must match in case.
  EXPECT_EQ(failure([&] { api().getYRKConfigValue("outputdir"); }),
            "Plugin developer error - YRK Config Value outputdir not valid");

  IRAddPluginParameter("MODE", "fast");
  IPluginParameters* parameters = api().getPluginParameters();
  // Added after the first getPluginParameters call, so it is not in the set: that call collected
  // the parameters, and later calls return the same object, still with MODE as its one entry.
  IRAddPluginParameter("GAIN", "3");
  EXPECT_EQ(api().getPluginParameters(), parameters);
  EXPECT_EQ(parameters->size(), 1u);
  EXPECT_STREQ(parameters->findValue("MODE"), "fast");

  // Ends the registration phase; the request for IMAGES that worked above now throws.
  api().initialiseLibraries();
  EXPECT_EQ(failure([&] { api().getSPInitialValue("PLG", "IMAGES", DT_UINT); }),
            "Attempt to get state parameter IMAGES value after initialisation ");
}

TEST_F(QueriesTest, MessagesGoToTheDescriptionThenTheExecutorOrTheHostsLoggers) {
  describePlugins("");
  DRResetErrorBuffer();
  // Before the libraries are initialised a message goes to the description buffer, where a warning
  // raises the severity to 3.
  api().logWarning("while loading");
  EXPECT_EQ(DRGetErrorSeverity(), 3);
  EXPECT_EQ(lastDescriptionMessage(), "while loading ");
  api().initialiseLibraries();
  // 3661 seconds are 1 h, 1 min and 1 s, hence the "0_01:01:01" in front of the logged text.
  initialise(3661.0);
  api().log(LOG_ERROR, std::string("running"));
  EXPECT_TRUE(logged("0_01:01:01 running")) << allLines();
  HostLogger host;
  api().attachExtLogger(&host);
  // The level is passed on as it is, even outside the named ones. The null text on the next line
  // produces no entry, so the host ends up with one line, stamped with absolute time.
  api().log(static_cast<LogLevel_t>(7), "odd level");
  api().logDebug(static_cast<const char*>(nullptr));
  EXPECT_EQ(host.lines, (std::vector<std::string>{"7 odd level 1 " + std::to_string(refDate + 3661.0)}));
  EXPECT_EQ(api().getSimTime(), 3661.0);
  EXPECT_EQ(api().getAbsoluteTimeJ2000(), refDate + 3661.0);
  // Starting from -1 shows that the call writes 0.0 to start even when it answers false.
  double start = -1, end = -1;
  EXPECT_FALSE(api().getOrbitTimingJ2000(1, &start, &end)) << "no orbits configured";
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(api().getCurrentOrbitNumber(), 0);
  EXPECT_EQ(failure([&] { api().abortSimulation("enough"); }), "enough");
}

// Plugins are deleted first: their destructors may still use what they were
// handed.
int triggersSeenAtDeletion = -1;
class WatchfulPlugin : public TestPlugin {
 public:
  ~WatchfulPlugin() override {
    // Needs the interface to be alive while the plugin is deleted. A result of -1 would mean this
    // destructor never ran, 0 that the triggers went first.
    triggersSeenAtDeletion = static_cast<int>(static_cast<PluginApiImpl*>(api)->getNrOfTriggers());
  }
};

TEST_F(QueriesTest, DestructionDeletesThePluginsBeforeTheirTriggersAndValues) {
  describePlugins("");
  // Built by hand because addPlugin creates a plain TestPlugin. The interface deletes it, so the
  // test must not.
  WatchfulPlugin* plugin = new WatchfulPlugin();
  plugin->onInitialise = [](IPluginApi& p, TestPlugin&) {
    p.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0);
  };
  api().initialisePlugin("PLG", "watchful", plugin);
  // Called here rather than left to TearDown, so that the count is there to check.
  YRKNGSingletons::destroy();
  EXPECT_EQ(triggersSeenAtDeletion, 1);
}

}  // namespace
