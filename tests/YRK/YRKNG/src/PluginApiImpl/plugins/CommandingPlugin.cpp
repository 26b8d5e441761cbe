// A commanding plugin as a mission would write one. "addSurvey" puts a CAM
// SURVEY two hours after the timeline start unless one is there already and
// reports what it counted; "census" reports the actions it finds; "fail"
// throws; "refuse" stops the pass. Variants of the build misbehave at
// loading: another interface version, a factory that returns null, no
// factory. The plain build also tries to register "census" twice, which the
// engine refuses with an error; the variant built with
// QENT_PLUGIN_REGISTER_ONCE does not, so that a definition file can load it
// and go on.
#include <stdexcept>
#include <string>

#include "YRK/YRKNG/src/PluginApi/ITimelineInstance.h"
#include "YRK/YRKNG/src/PluginApi/IComGenPluginApi.h"

#ifndef QENT_PLUGIN_VERSION
#define QENT_PLUGIN_VERSION yrkng::kComGenPluginVersion
#endif

namespace {

using yrkng::CallbackOrigin_e;
using yrkng::ComGenFunction_t;

class SurveyPlugin : public yrkng::IComGenPlugin {
 public:
  void registerApi(yrkng::IComGenPluginApi* engine) override {
    api = engine;
    api->registerPluginFunction("addSurvey", static_cast<ComGenFunction_t>(&SurveyPlugin::addSurvey));
    api->registerPluginFunction("census", static_cast<ComGenFunction_t>(&SurveyPlugin::census));
    api->registerPluginFunction("fail", static_cast<ComGenFunction_t>(&SurveyPlugin::fail));
    api->registerPluginFunction("refuse", static_cast<ComGenFunction_t>(&SurveyPlugin::refuse));
#ifndef QENT_PLUGIN_REGISTER_ONCE
    if (!api->registerPluginFunction("census", static_cast<ComGenFunction_t>(&SurveyPlugin::refuse)))
      api->logInfo("second census refused");
#endif
  }
  std::uint32_t getApiVersion() override { return QENT_PLUGIN_VERSION; }

 private:
  bool addSurvey(CallbackOrigin_e origin) {
    const double start = api->getTimelineStartTime();
    unsigned before = 0;
    api->getObservationInstances("CAM", "SURVEY", before, start, api->getTimelineEndTime());
    if (before == 0) {
      yrkng::ITimelineInstance* added = api->createObservationInstance("CAM", "SURVEY");
      if (added == nullptr || !added->setExecutionTime(start + 7200)) return false;
    }
    unsigned after = 0;
    api->getObservationInstances("cam", "survey", after, start, api->getTimelineEndTime());
    api->logInfo("addSurvey origin " + std::to_string(origin) + ": " + std::to_string(before) + " -> " +
                 std::to_string(after) + " surveys");
    return true;
  }
  bool census(CallbackOrigin_e) {
    unsigned count = 0;
    yrkng::ITimelineInstance** takes = api->getAction("CAM", "TAKE_IMG", count, -1, -1);
    std::string text = "census " + std::to_string(api->getAllActions(-1, -1).size()) + " actions, TAKE_IMG at";
    for (unsigned i = 0; i < count; ++i)
      text += " " + std::to_string(static_cast<long>(takes[i]->getExecutionTime() - api->getTimelineStartTime()));
    api->log(yrkng::LOG_INFO, text);
    return true;
  }
  bool fail(CallbackOrigin_e) { throw std::runtime_error("pointing table missing"); }
  bool refuse(CallbackOrigin_e) { return false; }

  yrkng::IComGenPluginApi* api = nullptr;
};

}  // namespace

#ifndef QENT_PLUGIN_NO_FACTORY
extern "C" __attribute__((visibility("default"))) yrkng::IComGenPlugin* createCGPlugin() {
#ifdef QENT_PLUGIN_NULL_FACTORY
  return nullptr;
#else
  return new SurveyPlugin();
#endif
}
#endif
