#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginApiImpl.h"

// A plugin living in the test program: `onInitialise` registers through the
// interface, every trigger function records "number@simulation time" and then
// runs `onTrigger`.
class TestPlugin : public yrkng::IPlugin {
 public:
  void initialise(yrkng::IPluginApi* pluginApi) override {
    api = pluginApi;
    if (onInitialise) onInitialise(*api, *this);
  }
  void notifySimulationStart() override { events.push_back("start"); }
  void notifySimulationEnd() override { events.push_back("end"); }
  std::uint32_t getApiVersion() override { return version; }

  std::uint32_t record(std::uint32_t number);
  static yrkng::PluginTriggerFunction_t recorder() {
    return static_cast<yrkng::PluginTriggerFunction_t>(&TestPlugin::record);
  }

  std::function<void(yrkng::IPluginApi&, TestPlugin&)> onInitialise;
  std::function<void(std::uint32_t)> onTrigger;
  std::vector<std::string> calls;
  std::vector<std::string> events;
  std::uint32_t version = yrkng::kSimulationPluginVersion;
  yrkng::IPluginApi* api = nullptr;
};

// The plugin experiment PLG (tests/fixtures/YRK/plugins/plugin.edf) on the
// real readers and executor, with the plugin interface created fresh for
// each test and torn down before the executor.
class PluginFixture : public ExecutorFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  yrkng::PluginApiImpl& api() { return *yrkng::PluginApiImpl::Instance(); }
  // The description with another library line ("" for none).
  void describePlugins(const std::string& library = "qent_sim_plugin");
  // A test plugin registered in PLG (owned by the interface).
  TestPlugin* addPlugin(std::function<void(yrkng::IPluginApi&, TestPlugin&)> registration);
  // The failure text of a call, "" when it succeeds.
  static std::string failure(const std::function<void()>& call);
};
