#include "DefinitionFileFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/IRCrossCheckerExt.h"
#include "tests/YRK/support/InputRecords.h"

namespace {

class CrossCheckerTest : public DefinitionFileFixture {
 protected:
  void SetUp() override {
    DefinitionFileFixture::SetUp();
    install(define("SCAN", {}, {{"EXPO", "1"}}));
    auto* warm = new yrkng::ActivityDefinition("WARM");
    warm->setExperiment("CAM");
    auto** calls = static_cast<DRParameterCall_t**>(IR_ALLOCATE(sizeof(DRParameterCall_t*)));
    calls[0] = yrk_test::parameterCall("LEVEL", "1", nullptr);
    warm->setParameters(calls, 1);
    ASSERT_TRUE(extension()->addActivityEntry(warm));
  }
  static int observationHook(const char* experiment, const char* observation, const char* parameter) {
    std::string e = experiment, o = observation, p = parameter != nullptr ? parameter : "";
    return yrkngCrossCheckObservation(&e[0], &o[0], parameter != nullptr ? &p[0] : nullptr);
  }
  static int hook(int (*function)(char*), const char* value) {
    std::string v = value;
    return function(&v[0]);
  }
};

TEST_F(CrossCheckerTest, TheExtensionInstallsHooksAnsweringFromItsDefinitions) {
  yrkng::IRCrossCheckerExt* checker = yrkng::IRCrossCheckerExt::Instance();
  // Before any definition is being read, no value names a parameter.
  EXPECT_EQ(hook(yrkngCheckObservationParameter, "EXPO"), 0);
  EXPECT_EQ(hook(yrkngCheckActivityParameter, "LEVEL"), 0);

  EXPECT_EQ(observationHook("CAM", "SCAN", nullptr), 1);
  EXPECT_EQ(checker->getObservation(), nullptr);
  EXPECT_EQ(observationHook("CAM", "scan", nullptr), 0);
  EXPECT_EQ(observationHook("SSMM", "SCAN", nullptr), 0);
  EXPECT_EQ(observationHook("NOBODY", "SCAN", "EXPO"), 0);
  EXPECT_EQ(observationHook("CAM", "SCAN", "expo"), 0);
  // A parameter check leaves the observation as the one values are compared with.
  EXPECT_EQ(observationHook("CAM", "SCAN", "EXPO"), 1);
  EXPECT_EQ(hook(yrkngCheckObservationParameter, "EXPO"), 1);
  EXPECT_EQ(hook(yrkngCheckObservationParameter, "Expo"), 0);

  std::string cam = "CAM", warm = "WARM", level = "LEVEL", other = "GAIN", nobody = "NOBODY";
  EXPECT_EQ(yrkngCrossCheckActivity(&cam[0], &warm[0]), 1);
  EXPECT_EQ(yrkngCrossCheckActivity(&nobody[0], &warm[0]), 0);
  EXPECT_STREQ(static_cast<const char*>(yrkngGetActivityParameter(&cam[0], &warm[0], &level[0])), "LEVEL");
  EXPECT_EQ(yrkngGetActivityParameter(&cam[0], &warm[0], &other[0]), nullptr);
  EXPECT_EQ(yrkngGetActivityParameter(&nobody[0], &warm[0], &level[0]), nullptr);
  EXPECT_EQ(checker->getExperiment(), nullptr);

  // The activity whose block is read stays current across activity look-ups.
  checker->setActivity(extension()->getExperiment("CAM")->getActivityDefinition("WARM"));
  yrkngGetActivityParameter(&cam[0], &warm[0], &level[0]);
  EXPECT_EQ(hook(yrkngCheckActivityParameter, "LEVEL"), 1);
  checker->setActivity(nullptr);
  EXPECT_EQ(hook(yrkngCheckActivityParameter, "LEVEL"), 0);
}

}  // namespace
