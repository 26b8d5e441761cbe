// A simulation plugin as a mission would write one: when the experiment's
// TAKE action starts it reads the action's EXPOSURE and sets the action's
// power to 10 W per second of exposure. Variants of the build misbehave at
// loading: another interface version, a factory that returns null, no
// factory, an initialise that throws. The stopping variant refuses an
// exposure beyond 2 s by asking the interface to stop the run, the way that
// holds whatever C++ runtime the plugin was built with.
#include "YRK/YRKNG/src/PluginApi/IPluginApi.h"

#ifndef QENT_PLUGIN_VERSION
#define QENT_PLUGIN_VERSION yrkng::kSimulationPluginVersion
#endif

namespace {

class ExposurePowerPlugin : public yrkng::IPlugin {
 public:
  void initialise(yrkng::IPluginApi* pluginApi) override {
#ifdef QENT_PLUGIN_THROWS
    throw std::runtime_error("no detector calibration");
#endif
    api = pluginApi;
    const unsigned trigger = api->registerTrigger(
        static_cast<yrkng::PluginTriggerFunction_t>(&ExposurePowerPlugin::onTakeStarts), yrkng::TT_ACTION_START,
        "TAKE", 0.0);
    exposure = api->registerInputParameter(trigger, yrkng::IPT_ACTION_PARAMETER, yrkng::DT_DOUBLE, "EXPOSURE", 1);
    power = api->registerOutputValue(trigger, yrkng::RT_POWER, yrkng::RL_ACTION, "", "");
  }
  void notifySimulationStart() override { api->logInfo("exposure plugin ready"); }
  void notifySimulationEnd() override {}
  std::uint32_t getApiVersion() override { return QENT_PLUGIN_VERSION; }

  std::uint32_t onTakeStarts(std::uint32_t) {
#ifdef QENT_PLUGIN_STOPS
    if (exposure->getDouble(0) > 2.0) api->abortSimulation("an exposure beyond 2 s saturates the detector");
#endif
    power->setDouble(10.0 * exposure->getDouble(0), 0);
    return 0;
  }

 private:
  yrkng::IPluginApi* api = nullptr;
  yrkng::YRKValue* exposure = nullptr;
  yrkng::YRKValue* power = nullptr;
};

}  // namespace

#ifndef QENT_PLUGIN_NO_FACTORY
extern "C" __attribute__((visibility("default"))) yrkng::IPlugin* create() {
#ifdef QENT_PLUGIN_NULL_FACTORY
  return nullptr;
#else
  return new ExposurePowerPlugin();
#endif
}
#endif
