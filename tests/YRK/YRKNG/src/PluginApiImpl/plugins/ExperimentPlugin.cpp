// An experiment plugin as a mission would write one. Its timeline functions
// describe what the engine shows them through the logger (which the tests
// read back) and insert entries into the expansion; others fail, stop the run
// or refuse. Variants of the build misbehave at loading: another interface
// version, a factory that returns null, no factory. The plain build also
// tries to register "expand" twice, which the engine refuses with an error;
// the variant built with QENT_PLUGIN_REGISTER_ONCE does not, so that a
// definition file can load it and go on.
#include <sstream>
#include <stdexcept>

#include "YRK/YRKNG/src/PluginApi/IExperimentPluginApi.h"

#ifndef QENT_PLUGIN_VERSION
#define QENT_PLUGIN_VERSION yrkng::kExperimentPluginVersion
#endif

namespace {

using yrkng::ExpPTRFunction_t;
using yrkng::ExpTimelineFunction_t;

class CalibrationPlugin : public yrkng::IExperimentPlugin {
 public:
  void registerApi(yrkng::IExperimentPluginApi* engine) override {
    api = engine;
    api->registerPluginTimelineFunction("expand", static_cast<ExpTimelineFunction_t>(&CalibrationPlugin::expand));
    api->registerPluginTimelineFunction("insertBoth",
                                        static_cast<ExpTimelineFunction_t>(&CalibrationPlugin::insertBoth));
    api->registerPluginTimelineFunction("fail", static_cast<ExpTimelineFunction_t>(&CalibrationPlugin::fail));
    api->registerPluginTimelineFunction("stop", static_cast<ExpTimelineFunction_t>(&CalibrationPlugin::stop));
    api->registerPluginTimelineFunction("refuse", static_cast<ExpTimelineFunction_t>(&CalibrationPlugin::refuse));
    api->registerPluginPTRFunction("pointing", static_cast<ExpPTRFunction_t>(&CalibrationPlugin::pointing));
#ifndef QENT_PLUGIN_REGISTER_ONCE
    if (!api->registerPluginTimelineFunction("expand", static_cast<ExpTimelineFunction_t>(&CalibrationPlugin::refuse)))
      api->getLogger()->logInfo("second expand refused");
#endif
  }
  void finalise() override { api->getLogger()->logInfo("calibration plugin finalised"); }
  std::uint32_t getApiVersion() override { return QENT_PLUGIN_VERSION; }

 private:
  // "expand <experiment> <label> <start> <end> <name>=<value>... EXPOSURE*2=<x>",
  // then the action FLUSH 10 s after the start, flushing as many images as
  // two exposures' seconds when the action has a DEPTH.
  bool expand() {
    std::ostringstream text;
    text.precision(15);
    text << "expand " << api->getExperimentLabel() << " " << api->getInstanceLabel() << " " << api->getStartTime()
         << " " << api->getEndTime();
    for (yrkng::IExpParam* parameter : api->getParameters()) {
      std::string value;
      parameter->getValue(value);
      text << " " << parameter->getName() << "=" << value;
      delete parameter;
    }
    double seconds = 0;
    if (yrkng::IExpParam* exposure = api->getParameter("EXPOSURE")) {
      exposure->getValue(seconds);
      text << " EXPOSURE*2=" << seconds * 2;
      delete exposure;
    }
    api->getLogger()->logInfo(text.str());
    yrkng::IExpTimelineEntry* flush = api->insertTimelineEntry(yrkng::ET_ACTION, "FLUSH", api->getStartTime() + 10, 0);
    if (flush != nullptr)
      if (yrkng::YRKValue* depth = flush->getParameter("DEPTH")) depth->setDouble(seconds * 2, 0);
    report("FLUSH", flush);
    return true;
  }
  bool insertBoth() {
    report("CALIB", api->insertTimelineEntry(yrkng::ET_ACTIVITY, "CALIB", api->getStartTime() + 20, 0));
    report("FLUSH", api->insertTimelineEntry(yrkng::ET_ACTION, "FLUSH", api->getStartTime() + 30, 0));
    return true;
  }
  bool fail() { throw std::runtime_error("detector table missing"); }
  bool stop() {
    api->abortSimulation("cover still closed");
    return true;
  }
  bool refuse() { return false; }
  std::string pointing() {
    report("FLUSH", api->insertTimelineEntry(yrkng::ET_ACTION, "FLUSH", api->getStartTime(), 0));
    return "<block ref=\"" + api->getInstanceLabel() + "\"/>";
  }
  void report(const std::string& name, yrkng::IExpTimelineEntry* entry) {
    api->getLogger()->logInfo(entry != nullptr ? "inserted " + entry->getInstanceLabel() : name + " not inserted");
    delete entry;
  }

  yrkng::IExperimentPluginApi* api = nullptr;
};

}  // namespace

#ifndef QENT_PLUGIN_NO_FACTORY
extern "C" __attribute__((visibility("default"))) yrkng::IExperimentPlugin* createExpPlugin() {
#ifdef QENT_PLUGIN_NULL_FACTORY
  return nullptr;
#else
  return new CalibrationPlugin();
#endif
}
#endif
