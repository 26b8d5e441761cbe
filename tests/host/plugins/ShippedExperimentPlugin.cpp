// An experiment plugin built from the installed headers alone, as a mission
// builds one: its timeline function "image" reads the observation it expands
// (label, times, the exposure parameter), says so through the engine's
// logger with the times as dates, and switches the camera on a minute after
// the observation's start and off again the exposure's minutes later.
#include <sstream>
#include <string>

#include "YRK/YRKNG/src/PluginApi/IExperimentPluginApi.h"

#include "ShippedPluginExport.h"

namespace {

class ImagingPlugin : public yrkng::IExperimentPlugin {
 public:
  void registerApi(yrkng::IExperimentPluginApi* engine) override {
    api = engine;
    api->registerPluginTimelineFunction("image", static_cast<yrkng::ExpTimelineFunction_t>(&ImagingPlugin::image));
    api->getLogger()->logInfo("imaging plugin " + yrkng::pluginVersionText(getApiVersion()) + " registered");
  }
  void finalise() override { api->getLogger()->logInfo("imaging plugin finalised"); }
  std::uint32_t getApiVersion() override { return yrkng::kExperimentPluginVersion; }

 private:
  bool image() {
    double minutes = 0;
    if (yrkng::IExpParam* exposure = api->getParameter("MINUTES")) {
      exposure->getValue(minutes);
      delete exposure;
    }
    const double on = api->getStartTime() + 60;
    const double off = on + minutes * 60;
    std::ostringstream text;
    text << "imaging " << api->getExperimentLabel() << " " << api->getInstanceLabel() << " from "
         << api->getDateHelper()->secondsToDate(on) << " for " << minutes << " min";
    api->getLogger()->logInfo(text.str());
    delete api->insertTimelineEntry(yrkng::ET_ACTION, "CAM_ON", on, 0);
    delete api->insertTimelineEntry(yrkng::ET_ACTION, "CAM_OFF", off, 0);
    return true;
  }

  yrkng::IExperimentPluginApi* api = nullptr;
};

}  // namespace

extern "C" QENT_PLUGIN_EXPORT yrkng::IExperimentPlugin* createExpPlugin() { return new ImagingPlugin(); }
