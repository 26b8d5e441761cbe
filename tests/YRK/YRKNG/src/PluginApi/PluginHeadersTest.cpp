#include <gtest/gtest.h>

#include "YRK/YRKNG/src/PluginApi/IComGenPluginApi.h"
#include "YRK/YRKNG/src/PluginApi/IExperimentPluginApi.h"
#include "YRK/YRKNG/src/PluginApi/IPluginApi.h"

// The plugin headers are all a plugin library includes: plugins of each kind
// build from them alone and report their kind's version word.
namespace {

class ExperimentPlugin : public yrkng::IExperimentPlugin {
 public:
  void registerApi(yrkng::IExperimentPluginApi* api) override {
    api->registerPluginTimelineFunction("expand", static_cast<yrkng::ExpTimelineFunction_t>(&ExperimentPlugin::expand));
  }
  void finalise() override {}
  std::uint32_t getApiVersion() override { return yrkng::kExperimentPluginVersion; }
  bool expand() { return true; }
};

class ComGenPlugin : public yrkng::IComGenPlugin {
 public:
  void registerApi(yrkng::IComGenPluginApi* api) override {
    api->registerPluginFunction("edit", static_cast<yrkng::ComGenFunction_t>(&ComGenPlugin::edit));
  }
  std::uint32_t getApiVersion() override { return yrkng::kComGenPluginVersion; }
  bool edit(yrkng::CallbackOrigin_e origin) { return origin == yrkng::CO_TIMELINE_MODIFICATION; }
};

TEST(PluginHeadersTest, EachKindOfPluginBuildsFromItsHeaderAlone) {
  ExperimentPlugin experiment;
  ComGenPlugin commanding;
  EXPECT_EQ(yrkng::pluginVersionText(experiment.getApiVersion()), "v1.0.0r9");
  EXPECT_EQ(yrkng::pluginVersionText(commanding.getApiVersion()), "v1.0.0r13");
  const yrkng::ComGenFunction_t edit = static_cast<yrkng::ComGenFunction_t>(&ComGenPlugin::edit);
  yrkng::IComGenPlugin& plugin = commanding;
  EXPECT_TRUE((plugin.*edit)(yrkng::CO_TIMELINE_MODIFICATION));
}

}  // namespace
