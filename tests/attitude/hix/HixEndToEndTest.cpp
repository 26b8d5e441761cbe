#include "attitude/config/MathUtils.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/toolkit/CSpice.h"
#include "tests/attitude/hix/HixTestTexts.h"
#include "tests/attitude/hix/SyntheticHixTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

// A pointing request of three blocks with implicit slews, loaded, checked,
// initialised and stepped through the module facade over the synthetic kernel
// set; the spacecraft kernel written afterwards holds the attitude of every step.
namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using namespace sims::TimelineDefinitions;
namespace kernels = qent_kernels;

class HixEndToEndTest : public SyntheticHixTest {
protected:
  static double encodedClock(double t) {
    double ticks = 0.0;
    sce2c_c(kernels::kClockId, ephemeris(t), &ticks);
    return ticks;
  }
};

TEST_F(HixEndToEndTest, ThreeBlocksWithImplicitSlewsSteppedAndWrittenToAKernel) {
  const std::string boresight = "<boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>";
  const std::string phaseAngle = "<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle>";
  auto block = [&](double start, double end, const std::string& attitude, bool first) {
    return "<block ref='OBS'><startTime>" + timeText(t0 + start) + "</startTime><endTime>" + timeText(t0 + end) +
           "</endTime>" + attitude + (first ? "<metadata><vstpNumber>1</vstpNumber></metadata>" : "") + "</block>\n";
  };
  const std::string inertialA = "<attitude ref='inertial'>" + boresight +
                                "<target frame='J2000'><x>0.3</x><y>-0.8</y><z>0.5</z></target>" + phaseAngle +
                                "</attitude>";
  const std::string tracking = "<attitude ref='track'>" + boresight + "<target ref='MARS'/>" + phaseAngle + "</attitude>";
  const std::string inertialB = "<attitude ref='inertial'>" + boresight +
                                "<target frame='J2000'><x>-0.6</x><y>0.2</y><z>0.75</z></target>" + phaseAngle +
                                "</attitude>";
  // No slew elements: the slews between the blocks are implicit.
  const std::string ptr = request(block(600, 1800, inertialA, true) + block(2400, 4200, tracking, false) +
                                  block(4800, 6000, inertialB, false));

  ASSERT_TRUE(hix->initialise(nullptr, nullptr, nullptr)) << texts();
  ASSERT_TRUE(hix->loadTimeline(ptr.c_str(), false)) << texts();
  ASSERT_EQ(hix->getNrOfTimelineBlocks(), 5);
  for (int i : {1, 3}) EXPECT_EQ(hix->getTimelineBlock(i)->getBlockReference(), sims::BlockReference::SLEW);
  ASSERT_TRUE(hix->checkTimeline(false)) << texts();
  ASSERT_TRUE(hix->initTimeline(true, nullptr, false)) << texts();

  struct Step {
    double t;
    std::array<double, 4> q;
  };
  std::vector<Step> steps;
  int slewSteps = 0;
  for (double t = t0 + 600.0; t <= t0 + 6000.0; t += 30.0) {
    AttitudeData_s data;
    ASSERT_TRUE(hix->updateTimeline(t, CHECK_TRANSITIONS, data)) << t - t0 << texts();
    steps.push_back({t, data.quaternion});
    if (data.blockType == BLOCK_SLEW) ++slewSteps;
    // While tracking, the boresight looks at the planet as the toolkit places it.
    if (t >= t0 + 2400.0 && t <= t0 + 4200.0) {
      double m[3][3];
      sims::MathUtils::qToMatrix(data.quaternion.data(), m);
      const double boresightInertial[3] = {m[0][2], m[1][2], m[2][2]};  // M turns body axes into inertial ones
      double mars[3];
      double lightTime = 0.0;
      spkpos_c("MARS", ephemeris(t), "J2000", "NONE", "QENTSAT", mars, &lightTime);
      const double norm = std::sqrt(mars[0] * mars[0] + mars[1] * mars[1] + mars[2] * mars[2]);
      const double cosine = (boresightInertial[0] * mars[0] + boresightInertial[1] * mars[1] +
                             boresightInertial[2] * mars[2]) /
                            norm;
      EXPECT_GT(cosine, 1.0 - 1e-9) << t - t0;
    }
  }
  EXPECT_EQ(slewSteps, 2 * 20);

  TempDir dir;
  const std::string file = dir / "qentsat.bc";
  ASSERT_TRUE(hix->generateScCKFile(file, "", kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                    "J2000", 5.0, true, 0.0, 0.0))
      << texts();
  furnsh_c(file.c_str());
  ASSERT_FALSE(failed_c());
  for (const Step& step : steps) {
    double cmat[3][3];
    double clkout = 0.0;
    SpiceBoolean found = 0;
    ckgp_c(kernels::kSpacecraftFrameId, encodedClock(step.t), 1.0, "J2000", cmat, &clkout, &found);
    ASSERT_FALSE(failed_c());
    ASSERT_TRUE(found) << step.t - t0;
    double m[3][3];
    sims::MathUtils::qToMatrix(step.q.data(), m);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(cmat[i][j], m[j][i], 1e-6) << step.t - t0;
    }
  }
  unload_c(file.c_str());
}

}  // namespace
