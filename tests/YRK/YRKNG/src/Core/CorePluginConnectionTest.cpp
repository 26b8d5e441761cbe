/*
 * Checks how the core uses the two callbacks of a PluginConnection: one is told of the core, the
 * other is asked for the trigger receiver. One core runs two simulations with a different recorder
 * each, and the recorded signals show which one was served.
 */
#include "CoreFixture.h"

namespace {

class SignalRecorder : public yrkng::ITriggerConsumer {
public:
  void triggerSignal(int type, const std::string& value) override {
    signals.push_back(std::to_string(type) + " " + value);
  }
  std::vector<std::string> signals;
};

class CorePluginConnectionTest : public CoreFixture {};

// The plugin interface is rebuilt for every run: each simulation start tells
// the current one of the core and hands its devices the current receiver.
TEST_F(CorePluginConnectionTest, EachStartRegistersTheCoreAndGivesTheDevicesTheCurrentReceiver) {
  std::vector<yrkng::ICoreServices*> registered;
  SignalRecorder first, second;
  yrkng::ITriggerConsumer* current = &first;
  core = std::make_unique<yrkng::YRKNGCore>(yrkng::PluginConnection{
      [&registered](yrkng::ICoreServices* services) { registered.push_back(services); }, [&current] { return current; }});
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0], core.get());
  TEExperiment_t* tm = addExperiment("TM", {{"SCI", true, false, 64.0, 4.0}}, {{"VC_SCI", 1, {"SCI"}, {1}}});

  for (SignalRecorder* receiver : {&first, &second}) {
    current = receiver;
    core->initialiseSimulation();
    EXPECT_EQ(registered.back(), core.get());
    EXPECT_EQ(registered.back()->getStore("SCI"), core->getStore("SCI"));
    nextStep(10.0);
    downlinkRate(tm, 0.1);
    // The step can carry 0.1 MB/s for 10 s, 1 MB of the 4 MB in store, so the channel has data to
    // send and signals its start.
    core->simulationTimeStep();
    core->finaliseSimulation();
  }
  // One call from the constructor and one from each of the two starts.
  EXPECT_EQ(registered.size(), 3u);
  EXPECT_EQ(first.signals, std::vector<std::string>{"14 VC_SCI"});
  EXPECT_EQ(second.signals, std::vector<std::string>{"14 VC_SCI"});
  // The callbacks refer to locals of this test, so the core is destroyed before they are.
  core.reset();
}

}  // namespace
