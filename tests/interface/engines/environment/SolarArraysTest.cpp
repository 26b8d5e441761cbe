#include "interface/engines/environment/SolarArrays.h"

#include <cmath>

#include <gtest/gtest.h>

#include "attitude/config/HIXConfig.h"
#include "tests/interface/support/EngineDoubles.h"
#include "tests/interface/support/OutputSession.h"

namespace {

constexpr double kPi = 3.141592653589793;

class SolarArraysTest : public ::testing::Test {
protected:
  SolarArraysTest() {
    files.read(R"({"outputFiles": {"ckConfig": {"ckSaPYFrameId": -77}}})");
    environment.frameNames[-77] = "SA_PLUS_Y";
    // 10000 cells of 0.01 m2 at 30 % efficiency, a ceiling of 20 kW; the Sun along the normal.
    constants.cellArea = 0.01;
    constants.cellCount = 10000.0;
    constants.cellEfficiency = 0.3;
    constants.maxPower = 20000.0;
    environment.flux = 500.0;
    setSun(0.0, 0.0, 1.0);
  }
  void setSun(double x, double y, double z) {
    environment.sunDirection[0] = x;
    environment.sunDirection[1] = y;
    environment.sunDirection[2] = z;
  }
  std::unique_ptr<SolarArrays> arrays(bool fixed, const ISolarArrayConstants* withConstants) {
    return std::make_unique<SolarArrays>(files.config.get(), &config, &environment, fixed, withConstants);
  }
  double power(bool fixed = false) { return arrays(fixed, &constants)->getGeneratedPower(AbsTime(0.0)); }

  qent_test::OutputSession files;
  hixconfig::HIXConfig config{""};
  qent_test::FakeEnvironment environment;
  qent_test::FakeExperimentFacade constants;
};

TEST_F(SolarArraysTest, GeometryFromTheAttitudeConfigurationAndTheCkParameters) {
  const auto plain = arrays(false, nullptr);
  EXPECT_EQ(std::vector<double>(plain->getSaRotZRef(), plain->getSaRotZRef() + 3), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(std::vector<double>(plain->getSaDirection(), plain->getSaDirection() + 3), (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(plain->getSaRotMax(), kPi);
  EXPECT_EQ(plain->getSaRotMin(), -kPi);
  EXPECT_EQ(plain->getSaFrame(), "SA_PLUS_Y");
  EXPECT_EQ(plain->getSaZeroFrame(), "ZORIX_SA+Y_ZERO");

  config.addParameterValue("AC_SA_ROT_MAX", "PT_DOUBLE", "90");
  config.addParameterValue("AC_SA_ROT_MIN", "PT_DOUBLE", "-45");
  config.addParameterValue("AC_SA_ROT_ZREF", "PT_VEC3", "-1, 0, 0");
  config.addParameterValue("AG_SOLARARRAYSDIR", "PT_VEC3", "0, 0, 1");
  const auto configured = arrays(true, nullptr);
  EXPECT_EQ(configured->getSaRotMax(), 1.5707963267948966);
  EXPECT_EQ(configured->getSaRotMin(), -45.0 * 0.017453292519943295);
  EXPECT_EQ(configured->getSaRotZRef()[0], -1.0);
  EXPECT_EQ(configured->getSaDirection()[2], 1.0);
  // The fixed angle: the reference normal carried from the wing's frame into its zero frame.
  environment.framesAngle = 0.25;
  EXPECT_TRUE(configured->isSaRotFixed());
  EXPECT_EQ(configured->getSaFixRotAngle(0.0), 0.25);
  EXPECT_EQ(environment.frameQuestions.back(), std::make_pair(std::string("SA_PLUS_Y"), std::string("ZORIX_SA+Y_ZERO")));
  EXPECT_EQ(environment.axisAsked, (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(environment.vectorAsked, (std::vector<double>{-1, 0, 0}));
  environment.framesAngleOk = false;
  EXPECT_EQ(configured->getSaFixRotAngle(0.0), SolarArrays::kInvalidAngle);
}

TEST_F(SolarArraysTest, TheFixedRotationNeedsTheWingAndZeroFrames) {
  // Turning to the Sun needs no frame; the fixed rotation needs both.
  EXPECT_EQ(arrays(false, nullptr)->missingFrames(), "");
  EXPECT_EQ(arrays(true, nullptr)->missingFrames(),
            "the solar-array zero frame \"ZORIX_SA+Y_ZERO\" (ckSaPYRefFrame) is not defined in the kernels.");
  environment.knownFrames.insert("ZORIX_SA+Y_ZERO");
  EXPECT_EQ(arrays(true, nullptr)->missingFrames(), "");
  environment.frameNames.clear();
  EXPECT_EQ(arrays(true, nullptr)->missingFrames(),
            "the solar-array frame -77 (ckSaPYFrameId) is not defined in the kernels.");
}

TEST_F(SolarArraysTest, GeneratedPower) {
  EXPECT_NEAR(power(), 15000.0, 1e-9);
  constants.maxPower = 10000.0;
  EXPECT_EQ(power(), 10000.0);
  // A ceiling the configuration does not define caps nothing.
  constants.maxPower = -1.0;
  EXPECT_NEAR(power(), 15000.0, 1e-9);
  // The Sun 60 degrees from the normal, in the plane the arrays rotate in: they turn to it.
  setSun(std::sin(kPi / 3.0), 0.0, std::cos(kPi / 3.0));
  EXPECT_NEAR(power(), 15000.0, 1e-9);
  // The same Sun with the arrays held at 0: the incidence correction of 60 degrees.
  environment.framesAngle = 0.0;
  const double c = std::cos(kPi / 3.0);
  EXPECT_NEAR(power(true), 15000.0 * c * (1.0 - std::pow(1.0 - c, 5.0)), 1e-6);
  // Held with the Sun in the array surface: nothing.
  setSun(1.0, 0.0, 0.0);
  EXPECT_NEAR(power(true), 0.0, 1e-9);
}

TEST_F(SolarArraysTest, NoPowerWhenAnInputIsMissing) {
  struct Case {
    const char* what;
    std::function<void(qent_test::FakeExperimentFacade&, qent_test::FakeEnvironment&)> change;
    bool fixed;
  };
  for (const Case& c : {Case{"efficiency undefined", [](auto& constants_, auto&) { constants_.cellEfficiency = -1.0; }, false},
                        Case{"umbra", [](auto&, auto& environment_) { environment_.flux = 0.0; }, false},
                        Case{"no flux", [](auto&, auto& environment_) { environment_.failingFlux = {0.0}; }, false},
                        Case{"no Sun direction", [](auto&, auto& environment_) { environment_.failingSunDirection = {0.0}; },
                             false},
                        Case{"no fixed angle", [](auto&, auto& environment_) { environment_.framesAngleOk = false; }, true},
                        Case{"cell area undefined", [](auto& constants_, auto&) { constants_.cellArea = -1.0; }, false}}) {
    const auto saved = constants;
    const auto savedEnvironment = environment;
    c.change(constants, environment);
    EXPECT_EQ(power(c.fixed), 0.0) << c.what;
    constants = saved;
    environment = savedEnvironment;
  }
  // Without an experiment engine there are no cells.
  EXPECT_EQ(arrays(false, nullptr)->getGeneratedPower(AbsTime(0.0)), 0.0);
}

}  // namespace
