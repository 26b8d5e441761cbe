// A commanding plugin built from the installed headers alone: it registers a
// modification function that reads the timeline's actions and events through
// the instances' interfaces, and says through the engine that it did.
#include <string>

#include "YRK/YRKNG/src/PluginApi/IComGenPluginApi.h"

#include "ShippedPluginExport.h"

namespace {

class ReviewPlugin : public yrkng::IComGenPlugin {
 public:
  void registerApi(yrkng::IComGenPluginApi* engine) override {
    api = engine;
    if (api->registerPluginFunction("review", static_cast<yrkng::ComGenFunction_t>(&ReviewPlugin::review)))
      api->logInfo("review plugin " + yrkng::pluginVersionText(getApiVersion()) + " registered");
  }
  std::uint32_t getApiVersion() override { return yrkng::kComGenPluginVersion; }

 private:
  bool review(yrkng::CallbackOrigin_e origin) {
    unsigned long seen = 0;
    for (yrkng::ITimelineInstance* action : api->getAllActions(-1, -1))
      seen += action->getInstanceLabel().size() + static_cast<unsigned long>(action->getEventCount() > 0);
    for (yrkng::IEventInstance* event : api->getAllEvents(-1, -1)) seen += event->getNrOfProperties();
    api->logInfo("reviewed " + std::to_string(seen));
    return origin == yrkng::CO_TIMELINE_MODIFICATION;
  }

  yrkng::IComGenPluginApi* api = nullptr;
};

}  // namespace

extern "C" QENT_PLUGIN_EXPORT yrkng::IComGenPlugin* createCGPlugin() { return new ReviewPlugin(); }
