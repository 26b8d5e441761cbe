// A simulation plugin built from the installed headers alone: a trigger on
// the camera's switch-on with the exposure as its input and the camera's
// power as its output, stopping the run through the interface when the
// input is out of range. (A run loads no simulation plugin: it is built.)
#include <string>

#include "YRK/YRKNG/src/PluginApi/IPluginApi.h"

#include "ShippedPluginExport.h"

namespace {

class PowerPlugin : public yrkng::IPlugin {
 public:
  void initialise(yrkng::IPluginApi* engine) override {
    api = engine;
    const std::uint32_t trigger = api->registerTrigger(
        static_cast<yrkng::PluginTriggerFunction_t>(&PowerPlugin::switchedOn), yrkng::TT_ACTION_START, "CAM_ON", 0);
    exposure = api->registerInputParameter(trigger, yrkng::IPT_ACTION_PARAMETER, yrkng::DT_DOUBLE, "MINUTES", 1);
    power = api->registerOutputValue(trigger, yrkng::RT_POWER, yrkng::RL_ACTION, "DET", "");
  }
  void notifySimulationStart() override { api->logInfo("power plugin started"); }
  void notifySimulationEnd() override { api->logInfo("power plugin ended"); }
  std::uint32_t getApiVersion() override { return yrkng::kSimulationPluginVersion; }

 private:
  std::uint32_t switchedOn(std::uint32_t) {
    const double minutes = exposure->getDouble(0);
    if (minutes < 0) api->abortSimulation("negative exposure: " + std::to_string(minutes));
    power->setDouble(minutes > 10 ? 15.0 : 12.0, 0);
    return 0;
  }

  yrkng::IPluginApi* api = nullptr;
  yrkng::YRKValue* exposure = nullptr;
  yrkng::YRKValue* power = nullptr;
};

}  // namespace

extern "C" QENT_PLUGIN_EXPORT yrkng::IPlugin* create() { return new PowerPlugin(); }
