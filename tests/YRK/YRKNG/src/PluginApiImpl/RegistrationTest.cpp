/*
 * Checks what a registration leaves behind: the trigger number, the hook id written into the
 * description or event record, the value handed out, or the text of a refusal. Most tests register
 * from a plugin's initialise callback, then read those records or let the executor or a signal
 * fire the triggers and compare the recorded "number@time" calls. Numbers and hook ids are
 * different things: a number counts registrations from 1, while triggers on the same slot share
 * one hook id, which is what the executor calls back with. Labels are resolved at registration, so
 * the description must be loaded first.
 */
#include "PluginFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRKNG/src/Core/DownlinkDevice.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginValues.h"
#include "YRK/YRKNG/src/PluginApiImpl/Trigger.h"

namespace {

using namespace yrkng;

class RegistrationTest : public PluginFixture {
 protected:
  // The base set-up comes first: it removes any interface left over, so the description is read
  // for a new one.
  void SetUp() override {
    PluginFixture::SetUp();
    describePlugins();
  }
  // Registers through a plugin of PLG and answers what its initialise left.
  TestPlugin* plugin(std::function<void(IPluginApi&, TestPlugin&)> registration) {
    return addPlugin(std::move(registration));
  }
};

TEST_F(RegistrationTest, TriggersOfOneSlotShareItsHookIdAndFireInRegistrationOrder) {
  std::vector<std::uint32_t> numbers;
  // Both plugins run this same lambda, so their numbers land in one list in the order of
  // registration.
  auto registerTake = [&](IPluginApi& pluginApi, TestPlugin&) {
    numbers.push_back(pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "take", 0.0));
  };
  TestPlugin* first = plugin(registerTake);
  TestPlugin* second = plugin(registerTake);
  // Registered from outside a plugin's initialise, with the experiment named explicitly. It
  // continues the same numbering and gets 3.
  numbers.push_back(api().registerExternalCyclicTrigger(TestPlugin::recorder(), TT_ACTION_STOP, "TAKE", "PLG", 30.0, 0.0));
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 2, 3}));
  const DRAction_s* take = DRGetActionL("PLG", "TAKE");
  // Numbers 1 and 2 share hook id 1, the start slot of TAKE. The stop trigger has number 3 but
  // hook id 2, as it is the second slot in use.
  EXPECT_EQ(take->startTrigger, 1u);
  EXPECT_EQ(take->endTrigger, 2u);
  EXPECT_EQ(take->deactivationTrigger, 0u) << "a stop trigger has no cycle slot";
  // The element keeps the spelling it was registered with, although "take" was resolved to TAKE.
  EXPECT_STREQ(api().getTrigger(1)->getElement(), "take");
  // The action is put on the timeline before the executor starts; the step at 10.0 then starts it.
  // One hook call reaches both plugins, and each records its own number.
  action(10.0, "PLG", "TAKE");
  initialise();
  step(10.0);
  EXPECT_EQ(first->calls, (std::vector<std::string>{"1@10"}));
  EXPECT_EQ(second->calls, (std::vector<std::string>{"2@10"}));
}

TEST_F(RegistrationTest, TransitionsRecordTheirTargetAndCyclesTheirCycleSlot) {
  plugin([](IPluginApi& pluginApi, TestPlugin&) {
    // A transition label lists its parts by blanks: source and target for a mode, module, source
    // and target for a module state. The hook id is stored on the source, together with the name
    // of the target.
    pluginApi.registerCyclicTrigger(TestPlugin::recorder(), TT_MODE_TRANSITION, "IDLE SCIENCE", 60.0, 0.0);
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_MODULE_STATE_TRANSITION, "det off on", 0.0);
    pluginApi.registerCyclicTrigger(TestPlugin::recorder(), TT_MODE_START, "SCIENCE", 30.0, 0.0);
  });
  const DRMode_t* idle = DRGetModeL("PLG", "IDLE");
  const DRMode_t* science = DRGetModeL("PLG", "SCIENCE");
  EXPECT_EQ(idle->transitionTrigger, 1u);
  EXPECT_STREQ(idle->transitionTarget, "SCIENCE");
  EXPECT_EQ(science->entryTrigger, 3u);
  EXPECT_EQ(science->cyclicTrigger, 3u) << "the last cyclic registration holds the cycle slot";
  const DRModuleState_t* off = DRGetModuleStateL("PLG", "DET", "OFF");
  EXPECT_EQ(off->transitionTrigger, 2u);
  // The target is stored as written, so "on" stays in lower case even though "off" was resolved to
  // OFF.
  EXPECT_STREQ(off->transitionTarget, "on");
  // A transition does not keep its whole label as element: for a mode a single blank is left, for
  // a module state just the module name.
  EXPECT_STREQ(api().getTrigger(1)->getElement(), " ");
  EXPECT_STREQ(api().getTrigger(2)->getElement(), "det");
}

TEST_F(RegistrationTest, UnknownElementsAreRefusedWithTheirMessage) {
  // Labels of several words are checked from left to right, and the first unknown part is
  // reported: "NOPE NEVER" fails on NOPE, "IDLE NEVER" on NEVER. "DET" alone passes the module
  // check and then fails with an empty state name, which explains the gap before the comma in its
  // message.
  const struct {
    TriggerType_t type;
    const char* element;
    const char* experiment;
    const char* message;
  } cases[] = {
      {TT_ACTION_START, "NOPE", "PLG", "Could not find action NOPE in experiment PLG"},
      {TT_ACTION_STOP, "TAKE", "OTHER", "Could not find action TAKE in experiment OTHER"},
      {TT_MODE_TRANSITION, "NOPE NEVER", "PLG", "Could not find mode NOPE in experiment PLG"},
      {TT_MODE_TRANSITION, "IDLE NEVER", "PLG", "Could not find mode NEVER in experiment PLG"},
      {TT_MODE_STOP, "NEVER", "PLG", "Could not find mode NEVER in experiment PLG"},
      {TT_MODULE_STATE_START, "BOX ON", "PLG",
       "When registering Module State Trigger, could not find module BOX in experiment PLG"},
      {TT_MODULE_STATE_TRANSITION, "DET OFF MID", "PLG",
       "When registering Module State Trigger, could not find module state MID, \n associated with module DET in "
       "experiment PLG"},
      {TT_MODULE_STATE_STOP, "DET", "PLG",
       "When registering Module State Trigger, could not find module state , \n associated with module DET in "
       "experiment PLG"},
      {TT_CONSTRAINT_START, "NOPE", "PLG", "Could not find constraint trigger NOPE in experiment PLG"},
      {TT_EVENT_ACTIVE, "NOPE ITEM", "PLG", "Could not find event definition NOPE ITEM in experiment PLG"},
      {TT_VC_DOWNLINK_START, "VC1", "OTHER", "Could not find experiment OTHER"},
      {TT_VC_DOWNLINK_START, "VC1", "PLG", "Could not find virtual channel VC1 in experiment PLG"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(failure([&] { api().registerExternalTrigger(TestPlugin::recorder(), c.type, c.element, c.experiment, 0); }),
              c.message);
  // A refused label uses up no number and leaves no trigger behind.
  EXPECT_EQ(api().getNrOfTriggers(), 0u);
  // An unknown trigger type does not throw. It answers 0, which is no valid trigger number since
  // numbers start at 1.
  EXPECT_EQ(api().registerExternalTrigger(TestPlugin::recorder(), static_cast<TriggerType_t>(15), "x", "PLG", 0), 0u);
  // The count is refused after the trigger was registered; the trigger stays.
  plugin([](IPluginApi& pluginApi, TestPlugin&) {
    EXPECT_EQ(failure([&] { pluginApi.registerEventCountTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 2, 0); }),
              "Attempt to register an event count to trigger that is not an event active/inactive: TAKE");
  });
  EXPECT_EQ(api().getNrOfTriggers(), 1u);
}

TEST_F(RegistrationTest, EndOfTimelineAndExternalTriggersShareOneIdEach) {
  // A precondition: the id is a global of the executor, and a value left by another test would
  // make the check for 2 below meaningless.
  ASSERT_EQ(TEEndOfTimelinePluginId, -1);
  TestPlugin* watcher = plugin([](IPluginApi& pluginApi, TestPlugin&) {
    // The two kinds are interleaved to tell sharing from mere order. Numbers 1 and 4 are external
    // and share hook id 1; numbers 2 and 3 are end of timeline and share hook id 2.
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_EXTERNAL, "shell", 0);
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_END_OF_TIMELINE, "end", 0);
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_END_OF_TIMELINE, "end again", 0);
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_EXTERNAL, "shell again", 0);
  });
  EXPECT_EQ(TEEndOfTimelinePluginId, 2);
  initialise(0.0);
  // The size of 10 is exactly the length of "YRKNGShell".
  YRKValueImpl shell(DT_STRING, 10);
  shell.setString("YRKNGShell");
  // The signal's text matches neither "shell" nor "shell again", yet both triggers fire: external
  // triggers are chosen by their type, not by their element.
  api().triggerSignal(TT_EXTERNAL, shell);
  EXPECT_EQ(watcher->calls, (std::vector<std::string>{"1@0", "4@0"}));
  // Calls back with the shared end of timeline id, as the executor would, and fires numbers 2 and
  // 3 in that order.
  api().YRK_callback(2, nullptr);
  EXPECT_EQ(watcher->calls, (std::vector<std::string>{"1@0", "4@0", "2@0", "3@0"}));
  // Hook ids no trigger uses, and other signals, fire nothing.
  EXPECT_EQ(api().YRK_callback(77, nullptr), 1);
  // An action start reaches its triggers through hook ids, not through a signal, so the count
  // stays at 4.
  api().triggerSignal(TT_ACTION_START, shell);
  EXPECT_EQ(watcher->calls.size(), 4u);
}

TEST_F(RegistrationTest, TriggerNumbersNoRegistrationReturnedAreRefused) {
  plugin([](IPluginApi& pluginApi, TestPlugin&) {
    const unsigned take = pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0);
    ASSERT_EQ(take, 1u);
    // A valid input is made first, so that addExistingInputParam below can only object to the
    // number.
    YRKValue* input = pluginApi.registerInputParameter(take, IPT_ACTION_PARAMETER, DT_DOUBLE, "EXPOSURE", 1);
    // Number 1 is the one trigger there is. 0 lies below the range, 2 just past its end and 99 far
    // outside it.
    const unsigned unknown[] = {0, 2, 99};
    for (unsigned number : unknown) {
      EXPECT_EQ(failure([&] { pluginApi.registerInputParameter(number, IPT_ACTION_PARAMETER, DT_DOUBLE, "EXPOSURE", 1); }),
                "Invalid trigger number " + std::to_string(number) + " given to registerInputParameter");
      EXPECT_EQ(failure([&] { pluginApi.registerOutputValue(number, RT_POWER, RL_ACTION, "", ""); }),
                "Invalid trigger number " + std::to_string(number) + " given to registerOutputValue");
      EXPECT_EQ(failure([&] { pluginApi.registerOutputUpdate(number, OU_MEMORY, ""); }),
                "Invalid trigger number " + std::to_string(number) + " given to registerOutputUpdate");
      EXPECT_EQ(failure([&] { pluginApi.addExistingInputParam(number, input); }),
                "Invalid trigger number " + std::to_string(number) + " given to addExistingInputParam");
    }
    // Inputs that need no trigger may still be made unattached.
    EXPECT_NE(pluginApi.registerInputParameter(99, IPT_MODE, DT_STRING, "", 1), nullptr);
  });
}

TEST_F(RegistrationTest, InputsAreCheckedAgainstTheDescriptionByKind) {
  // Case matters for action parameters but not for state parameters: "exposure" is not found,
  // while "images" is found and refused for its type alone. Several rows share the "action
  // parameter" wording of a type mismatch even where a state parameter was asked for.
  const struct {
    InputParmType_t kind;
    DataType_t type;
    const char* element;
    const char* message;
  } cases[] = {
      {IPT_ACTION_PARAMETER, DT_DOUBLE, "exposure",
       "Attempt to register an action parameter which could not be found in the action parameter list: exposure"},
      {IPT_ACTION_PARAMETER, DT_INT, "EXPOSURE",
       "User error, type mismatch - to register an action parameter EXPOSURE which has double/real type"},
      {IPT_STATE_PARAMETER, DT_DOUBLE, "images",
       "User error, type mismatch - to register an action parameter images which has uint type"},
      {IPT_STATE_PARAMETER, DT_INT, "EXPOSURE",
       "Attempt to register a state parameter which either doesn't exist or does not match: EXPOSURE"},
      {IPT_STATE_PARAMETER, DT_DOUBLE, "TARGET",
       "User error, type mismatch - to register an action parameter TARGET which has octet/string/text type"},
      {IPT_MODULE_STATE, DT_STRING, "BOX", "Attempt to register an input parameter to a module that doesn't exist: BOX"},
      {IPT_EVENT, DT_BOOL, "LATENCY", "Attempt to register an event parameter which cannot be found: LATENCY"},
      {IPT_MEMORY, DT_INT, "", "Memory parameter requested non-double type"},
      {IPT_ENVIRONMENT, DT_DOUBLE, "SUN", "Attempt to register a environment parameter when no environment loaded"},
      {IPT_CONSTRAINT, DT_BOOL, "NONE", "Could not find input constraint NONE in experiment PLG"},
      {IPT_CONSTRAINT, DT_UINT, "NO_SCAN", "Constraint Input requested with non-boolean type"},
      {IPT_LAST_POWER, DT_UINT, "", "Last power parameter requested non-double type"},
      {IPT_LAST_DATARATE_UPLOAD, DT_UINT, "", "Last datarate upload parameter requested non-double type"},
      {IPT_LAST_DATARATE_DOWNLOAD, DT_UINT, "", "Last datarate download parameter requested non-double type"},
      {IPT_ACTION_STATUS, DT_UINT, "TAKE", "action status parameter requested non-bool type"},
      {IPT_ACTION_STATUS, DT_BOOL, "NONE", "Attempt to register an action status for action that doesnt exist: NONE"},
      {IPT_MTL_TOTAL, DT_INT, "", "Last MTL Total requested did not have a UINT data type"},
      {IPT_MTL_PERIOD, DT_INT, "", "Last MTL Period requested did not have a UINT data type"},
      {IPT_ACCUMULATED_MEMORY, DT_BOOL, "", "Accumulated memory parameter requested non-double type"},
      {static_cast<InputParmType_t>(15), DT_BOOL, "",
       "No pointer to return from registerExternalInputParameter/registerInputParameter"},
  };
  plugin([&](IPluginApi& pluginApi, TestPlugin&) {
    // The rows use an action trigger, because an action parameter needs one; otherwise the first
    // two rows would fail for the trigger and not for the name or type.
    const unsigned take = pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0);
    for (const auto& c : cases)
      EXPECT_EQ(failure([&] { pluginApi.registerInputParameter(take, c.kind, c.type, c.element, 1); }), c.message)
          << c.kind;
    // The external form names the experiment itself, which is checked as well: OTHER is refused
    // although the mode request would be fine for PLG.
    EXPECT_EQ(failure([&] { pluginApi.registerExternalInputParameter(take, IPT_MODE, DT_STRING, "OTHER", "", 1); }),
              "Attempt to register an input parameter to an experiment that doesnt exist: OTHER");
    // The same request for EXPOSURE with its correct type, now on a mode trigger, so the kind of
    // trigger is the only thing wrong.
    const unsigned scan = pluginApi.registerTrigger(TestPlugin::recorder(), TT_MODE_START, "SCIENCE", 0);
    EXPECT_EQ(failure([&] { pluginApi.registerInputParameter(scan, IPT_ACTION_PARAMETER, DT_DOUBLE, "EXPOSURE", 1); }),
              "Attempt to register an action parameter to a non-action trigger: EXPOSURE");
    // A text input is always 40 characters; a flag state parameter fits a bool.
    EXPECT_EQ(pluginApi.registerInputParameter(take, IPT_MODE, DT_STRING, "", 3)->getSize(), 40u);
    EXPECT_EQ(pluginApi.registerInputParameter(take, IPT_STATE_PARAMETER, DT_BOOL, "IMAGES", 1)->getType(), DT_BOOL);
  });
}

TEST_F(RegistrationTest, OutputsAndOutputItemsAreCheckedByResourceAndKind) {
  // Everything runs inside initialise, while registration is open. After loading, output updates
  // are refused with a different message, which would hide the ones tested here.
  plugin([](IPluginApi& pluginApi, TestPlugin&) {
    // Three kinds of trigger are needed because some checks depend on them. An action level output
    // is refused on the mode trigger, and a new action duration is accepted from the start trigger
    // alone, with separate messages for the stop and the mode trigger.
    const unsigned take = pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0);
    const unsigned stop = pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_STOP, "TAKE", 0);
    const unsigned mode = pluginApi.registerTrigger(TestPlugin::recorder(), TT_MODE_START, "IDLE", 0);
    // Apart from the experiment OTHER, the rows combine a known trigger with one unsuitable
    // choice: a resource level, a data flow, a label or an update kind. The unknown update kind 7
    // throws, whereas an unknown trigger type answers 0.
    const struct {
      std::function<void()> call;
      const char* message;
    } cases[] = {
        {[&] { pluginApi.registerExternalOutputValue(take, "OTHER", RT_POWER, RL_ACTION, "", ""); },
         "Invalid experiment OTHER"},
        {[&] { pluginApi.registerOutputValue(mode, RT_DATA_VOLUME, RL_MODE, "", ""); },
         "Attempt to register an Output value for data volume with a non-action resource level"},
        {[&] { pluginApi.registerOutputValue(mode, RT_POWER, RL_ACTION, "", ""); },
         "Attempt to register an Output value at an action level with a non-action trigger"},
        {[&] { pluginApi.registerOutputValue(take, RT_POWER, RL_ACTION, "", "SCIENCE"); },
         "Attempt to register an Output value for power with a data flow defined"},
        {[&] { pluginApi.registerOutputValue(mode, RT_POWER, RL_MODULE_STATE, "BOX", ""); },
         "Attempt to register invalid Module in experiment PLG for output: BOX"},
        {[&] { pluginApi.registerOutputUpdate(take, static_cast<OutputUpdate_t>(7), ""); },
         "No pointer to return from registerExternalOutputUpdate"},
        {[&] { pluginApi.registerOutputUpdate(take, OU_MODULE_STATE, "BOX"); },
         "Attempt to register an invalid Module label for state updates: BOX"},
        {[&] { pluginApi.registerOutputUpdate(take, OU_CONSTRAINT, "NONE"); },
         "Attempt to register an invalid constraint label: NONE"},
        {[&] { pluginApi.registerOutputUpdate(take, OU_STATE_PARAMETER, "EXPOSURE"); },
         "Attempt to register an invalid state parameter with label: EXPOSURE"},
        {[&] { pluginApi.registerExternalOutputUpdate(take, OU_MEMORY, "OTHER", ""); },
         "Experiment: OTHER does not have local memory to update"},
        {[&] { pluginApi.registerOutputUpdate(stop, OU_ACTION_DURATION, ""); },
         "Trigger used for Update Action Duration is of invalid type TT_ACTION_STOP"},
        {[&] { pluginApi.registerOutputUpdate(mode, OU_ACTION_DURATION, ""); },
         "Trigger used for Update Action Duration is not of type TT_ACTION_START"},
    };
    // The triggers stay usable after these refusals; the registrations below use the same take.
    for (const auto& c : cases) EXPECT_EQ(failure(c.call), c.message);
    // Each item's storage follows its kind, a state parameter's its type.
    EXPECT_EQ(pluginApi.registerOutputUpdate(take, OU_MODE, "")->getSize(), 40u);
    EXPECT_EQ(pluginApi.registerOutputUpdate(take, OU_CONSTRAINT, "NO_SCAN")->getType(), DT_BOOL);
    EXPECT_EQ(pluginApi.registerOutputUpdate(take, OU_STATE_PARAMETER, "IMAGES")->getType(), DT_UINT);
    // Found although written in lower case. The item takes the parameter's own type, int for GAIN
    // and uint for IMAGES, without the caller naming one.
    EXPECT_EQ(pluginApi.registerOutputUpdate(take, OU_STATE_PARAMETER, "gain")->getType(), DT_INT);
    EXPECT_EQ(pluginApi.registerOutputUpdate(take, OU_STATE_PARAMETER, "TARGET")->getSize(), 40u);
    EXPECT_EQ(pluginApi.registerOutputUpdate(take, OU_ACTION_DURATION, "")->getType(), DT_DOUBLE);
  });
}

TEST_F(RegistrationTest, AfterLoadingTriggersAreRefusedWhileInputsStayOpen) {
  // Describes the experiment again without a library line, so that initialiseLibraries has no
  // library named to load and the test's own plugin is the one that matters.
  describePlugins("");
  TestPlugin* early = plugin([](IPluginApi& pluginApi, TestPlugin&) {
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0);
  });
  // From here on registration counts as finished. The plugin keeps its interface pointer and can
  // still call it, which is what the rest of the test does.
  api().initialiseLibraries();
  IPluginApi& pluginApi = *early->api;
  // A late trigger is turned down quietly with 0. Plugins that want to notice have to check the
  // number.
  EXPECT_EQ(pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_STOP, "TAKE", 0), 0u);
  // Trigger 1 was registered before loading, so an input can still be attached to it.
  EXPECT_NE(pluginApi.registerInputParameter(1, IPT_ACTION_PARAMETER, DT_DOUBLE, "EXPOSURE", 1), nullptr);
  // The external form still hands out a value after loading, while the plain form on the next line
  // throws for the same trigger, resource and level. Output updates are refused in both forms.
  EXPECT_NE(pluginApi.registerExternalOutputValue(1, "PLG", RT_POWER, RL_ACTION, "", ""), nullptr);
  EXPECT_EQ(failure([&] { pluginApi.registerOutputValue(1, RT_POWER, RL_ACTION, "", ""); }),
            "No pointer to return from registerOutputValue");
  EXPECT_EQ(failure([&] { pluginApi.registerOutputUpdate(1, OU_MEMORY, ""); }),
            "No pointer to return from registerOuputUpdate");
  EXPECT_EQ(failure([&] { pluginApi.registerExternalOutputUpdate(1, OU_MEMORY, "PLG", ""); }),
            "No pointer to return from registerExternalOutputUpdate");
  // Not an input: refused with a message, not a throw.
  YRKValueImpl plain(DT_BOOL, 1);
  // A value the interface did not hand out as an input is refused with false, and so is null. This
  // differs from an unknown trigger number, which throws.
  EXPECT_FALSE(pluginApi.addExistingInputParam(1, &plain));
  EXPECT_FALSE(pluginApi.addExistingInputParam(1, nullptr));
}

TEST_F(RegistrationTest, EventLabelsResolveByNameOrByAStateLabelWithAWarning) {
  // The event definitions have to be there before the plugin registers, as the labels are looked
  // up at that moment.
  loadEventFixtures();
  // Clears what loading may have reported, so the severity checked below comes from the
  // registrations alone.
  DRResetErrorBuffer();
  plugin([](IPluginApi& pluginApi, TestPlugin&) {
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_EVENT_ACTIVE, "latency", 0);
    // PERIOD_GO is not an event name but a state label of LATENCY, for its inactive side. An
    // inactive trigger fits it, so no warning is given.
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_EVENT_INACTIVE, "PERIOD_GO", 0);
  });
  EXPECT_EQ(DRGetErrorSeverity(), 0);
  plugin([](IPluginApi& pluginApi, TestPlugin&) {
    // Asks for the active side through the label of the inactive one. The registration still goes
    // through, with a warning of severity 3.
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_EVENT_ACTIVE, "PERIOD_GO", 0);
  });
  EXPECT_EQ(DRGetErrorSeverity(), 3) << "warned: an active trigger on the inactive label";
  const EHEventDef_t* latency = EHGetEventDefByLabel("LATENCY");
  ASSERT_NE(latency, nullptr);
  // The third trigger left this id at 1: it went to the active slot that "latency" had opened. The
  // inactive slot was the second in use and holds 2.
  EXPECT_EQ(latency->activationTriggerId, 1u);
  EXPECT_EQ(latency->deactivationTriggerId, 2u);
  // The element stays the label that was given; it is not replaced by the event name LATENCY.
  EXPECT_STREQ(api().getTrigger(2)->getElement(), "PERIOD_GO");
}

}  // namespace

namespace {

// The description reader keeps virtual channels for downlink devices only;
// the test lends PLG one for the registration's look-up.
class ChannelRegistrationTest : public RegistrationTest {
 protected:
  // The description has to be loaded first, since the channel is hung onto its PLG record. What is
  // lent are members of this fixture, so the description holds pointers it does not own.
  void SetUp() override {
    RegistrationTest::SetUp();
    std::snprintf(channel.label, sizeof channel.label, "%s", "VC1");
    plg = DRGetExperimentL("PLG");
    plg->nrOfVirtualChannels = 1;
    plg->virtualChannel = channels;
  }
  // The channel is taken back before the base teardown, while plg is still valid and before the
  // description is cleaned up. Left in place, the record would keep pointing at members of a
  // fixture that is about to go.
  void TearDown() override {
    plg->nrOfVirtualChannels = 0;
    plg->virtualChannel = nullptr;
    RegistrationTest::TearDown();
  }
  DRVirtualChannel_t channel{};
  // The description expects a table of pointers; this one has a single entry that points at the
  // member above.
  DRVirtualChannel_t* channels[1] = {&channel};
  DRExperiment_t* plg = nullptr;
};

TEST_F(ChannelRegistrationTest, ADownlinkStartFiresTheTriggersOfTheChannelsExactName) {
  TestPlugin* watcher = plugin([](IPluginApi& pluginApi, TestPlugin&) {
    // The registration ignores case, so "VC1" and "vc1" both resolve to the one lent channel and
    // share its slot.
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_VC_DOWNLINK_START, "VC1", 0);
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_VC_DOWNLINK_START, "vc1", 0);
  });
  initialise(0.0);
  // A device of the core signals its channel's first downlink of a period.
  DownlinkDevice device("PLG");
  // The device carries the experiment's name and the channel the lent label, because the signal
  // has to match what was registered.
  device.addVirtualChannel(new VirtualChannel("VC1", true), 1);
  // Must come before processDownlink: without a consumer the device would have nobody to signal,
  // and no call would be recorded.
  device.setTriggerConsumer(&api());
  device.processDownlink(1.0);
  // Both registrations share the pair of "VC1"; "vc1" as a signal fires nothing.
  EXPECT_EQ(watcher->calls, (std::vector<std::string>{"1@0", "2@0"}));
  // A signal is matched in exact case, unlike a registration. The same text that registered a
  // trigger above fires nothing here.
  api().triggerSignal(TT_VC_DOWNLINK_START, "vc1");
  EXPECT_EQ(watcher->calls.size(), 2u);
}

TEST_F(RegistrationTest, TheHooksReachANewInterfaceAfterTeardown) {
  // Gives the first interface a trigger, so that a count of 0 later proves that a new one has
  // taken its place.
  plugin([](IPluginApi& pluginApi, TestPlugin&) {
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0);
  });
  // The hooks are called after this without being set up again, so they must find the current
  // interface and not hold on to the destroyed one.
  YRKNGSingletons::destroy();
  EXPECT_EQ(yrkngFunctionPtr(2), 1);
  // The trigger of the first interface is gone along with its plugin; nothing is carried over.
  EXPECT_EQ(api().getNrOfTriggers(), 0u);
  EXPECT_EQ(yrkngFunctionPtr(3), 1);
  EXPECT_EQ(yrkngFunctionPtr(4), 0);
  // Hook id 1 belonged to the TAKE trigger of the old interface. In the new one nothing uses it,
  // and the call still answers 1, just as YRK_callback does for an unused id.
  EXPECT_EQ(YRKNG_PluginAPI(1, nullptr), 1);
  EXPECT_EQ(YRKNG_DeactivationPtr(1, nullptr), 1);
}

}  // namespace
