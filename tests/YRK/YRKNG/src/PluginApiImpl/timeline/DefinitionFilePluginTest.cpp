// Plugin lines of definition files read with the experiment plugin interface
// and the test plugin library, which registers the functions they bind. (The
// test library also reports a refused second registration as an Error, which
// would stop a file naming it in "LoadExpLibrary:": it is loaded beforehand.)
#include <memory>

#include "CommandGenerationFixture.h"
#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/GenericDefFile.h"
#include "YRK/YRKNG/src/PluginApiImpl/ExperimentPluginApi.h"

namespace {

class DefinitionFilePluginTest : public CommandGenerationFixture {
 protected:
  void SetUp() override {
    CommandGenerationFixture::SetUp();
    api = std::make_unique<yrkng::ExperimentPluginApi>();
    extension()->setExperimentPlugin(api.get());
  }
  void TearDown() override {
    extension()->setExperimentPlugin(nullptr);
    api.reset();
    CommandGenerationFixture::TearDown();
  }
  bool read(const std::string& text) {
    write("obs.def", text);
    std::unique_ptr<yrkng::GenericDefFile> reader(yrkng::GenericDefFile::openFile("obs.def", dir.path().string()));
    return reader != nullptr && reader->process();
  }

  std::unique_ptr<yrkng::ExperimentPluginApi> api;
};

TEST_F(DefinitionFilePluginTest, AnObservationBindsTheFunctionsItsExperimentsPluginRegistered) {
  ASSERT_TRUE(api->loadLibrary("CAM", "qent_exp_plugin")) << joined(readerMessages());
  IRResetErrorBuffer();
  ASSERT_TRUE(read("FileType: OBSERVATION\nObservationName: SURVEY\nExperiment: CAM\nPluginTimeline: expand\n"
                   "PluginPTR: pointing\n"))
      << joined(readerMessages());
  const yrkng::ObservationDefinition* survey = extension()->getExperiment("CAM")->getObservationDefinition("SURVEY");
  ASSERT_NE(survey, nullptr);
  EXPECT_EQ(survey->getTimelinePlugin(), "expand");
  EXPECT_EQ(survey->getPTRPlugin(), "pointing");

  // A PTR function is no timeline function, and another experiment has none.
  IRResetErrorBuffer();
  EXPECT_FALSE(read("FileType: OBSERVATION\nObservationName: MAP\nExperiment: CAM\nPluginTimeline: pointing\n"));
  EXPECT_TRUE(readerSaid("pointing not registered in CAM plugin")) << joined(readerMessages());
  IRResetErrorBuffer();
  EXPECT_FALSE(read("FileType: ACTIVITY\nActivityName: WARM\nExperiment: SSMM\nPluginEntry: expand\n"));
  EXPECT_TRUE(readerSaid("expand not registered in SSMM plugin")) << joined(readerMessages());
}

}  // namespace
