/*
 * Asks pointing blocks for an attitude at times from t0 on and tests where the boresight then
 * points: at Mars, at its limb, along raster and scan offsets, or in a landmark direction kept
 * from an earlier time. build() prepares the common block, the tests add what they need, and
 * attitude() turns the quaternion into a matrix that takes spacecraft axes to inertial directions.
 * The kernels have to be loaded before a block is evaluated, which SetUp takes care of. The last
 * test covers how failures are reported.
 */
#include "tests/attitude/SyntheticKernelModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

// Pointing over the synthetic kernel set: the environment comes from the
// toolkit (positions relative to the Sun), and the expected geometry is read
// from the toolkit directly.
namespace {

using namespace qent_test;
using Block = sims::BlockDefinition;
using Mode = Block::PointingMode_e;
using Env = SyntheticEnvironment;
using Refs = Block::ReferenceTime_s;

class SyntheticKernelPointingTest : public ::testing::Test, protected SyntheticKernelModule {
protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no block is evaluated without
  // its kernels.
  void SetUp() override { ASSERT_TRUE(start()) << module.texts(); }
  // The toolkit keeps loaded kernels in process-wide state, so without this they would carry over
  // into the next test.
  void TearDown() override { SyntheticKernelSet::unloadAll(); }

  static Mat marsFixed(double t) {
    double m[3][3];
    pxform_c("IAU_MARS", "J2000", ephemeris(t), m);
    return mat(m);
  }
  // The boresight is spacecraft +Z, and +X is aligned towards the J2000 pole. Only TRACK gets its
  // target here; the callers that pass INERTIAL set limb or ground track pointing afterwards.
  Block build(Mode mode) {
    Block block(&module.registry);
    block.setHGARequest(Block::HGARequest_e::TRACK, false);
    block.setBoresight(make.direction(0, 0, 1, Env::SPACECRAFT_FRAME), false);
    block.setPhaseAngleAlignAxis(make.direction(1, 0, 0, Env::SPACECRAFT_FRAME), make.direction(0, 0, 1, Env::J2000),
                                 false);
    if (mode == Mode::TRACK) {
      block.setTrackPointing(make.object(Env::PLANET));
    }
    return block;
  }
  Mat attitude(Block& block, double t, Refs refs = Refs()) {
    // Zeros give a zero matrix, so if the call fails without writing q the direction checks fail
    // as well. ASSERT cannot be used here, as it needs a function returning void.
    double q[4] = {0, 0, 0, 0};
    EXPECT_TRUE(block.getAttitudeInert(t, q, refs, Block::TimeRange_s())) << module.texts();
    return attitudeMatrix(q);
  }

  // The base class is constructed before this member, so the registry already exists when its
  // address is taken.
  BlockBuilder make{&module.registry};
};

TEST_F(SyntheticKernelPointingTest, NadirTrackingPointsAtMarsWithTheArraysTowardsThePole) {
  Block block = build(Mode::TRACK);
  for (double dt : {0.0, 1800.0, 5000.0}) {
    const double t = t0 + dt;
    const Mat a = attitude(block, t);
    const Vec nadir = unit(spicePosition("MARS", "QENTSAT", t));
    // Positions relative to the Sun carry about 1e-16 of 2e11 m into a 4e6 m difference.
    expectNear(a * Vec{0, 0, 1}, nadir, 1e-10);
    const Vec x = a * Vec{1, 0, 0};
    const Vec pole{0, 0, 1};
    // x is already perpendicular to nadir, so lying in the plane of nadir and pole leaves two
    // opposite choices; the sign check below picks the one nearer the pole.
    EXPECT_NEAR(dot(x, unit(cross(nadir, pole))), 0.0, 1e-10);
    EXPECT_GT(dot(x, pole), 0.0);
  }
}

TEST_F(SyntheticKernelPointingTest, LimbPointingGrazesTheMarsEllipsoid) {
  Block block = build(Mode::INERTIAL);
  sims::SurfaceDefinition mars(&module.registry);
  mars.setOrigin(make.object(Env::PLANET));
  mars.setFrame(Env::PLANET_FIXED);
  SpiceInt count = 0;
  double radii[3];
  bodvrd_c("MARS", "RADII", 3, &count, radii);
  ASSERT_EQ(count, 3);
  // The toolkit gives radii in kilometres, while positions and surfaces here are in metres.
  const double semiAxes[3] = {1000.0 * radii[0], 1000.0 * radii[1], 1000.0 * radii[2]};
  mars.setSemiAxis(semiAxes);
  block.setLimbPointing(make.direction(0, 1, 0, Env::J2000), 0.0,
                        sims::SurfaceDefinition::LimbHeightType_e::LIMB_HEIGHT_DISTANCE, mars);
  const double t = t0 + 2400.0;
  const Vec along = attitude(block, t) * Vec{0, 0, 1};
  // In body-fixed axes scaled to the unit sphere the line of sight touches it.
  const Mat toBody = transpose(marsFixed(t));
  const Vec from = toBody * (-1.0 * spicePosition("MARS", "QENTSAT", t));
  const Vec dir = toBody * along;
  const Vec s{from[0] / semiAxes[0], from[1] / semiAxes[1], from[2] / semiAxes[2]};
  const Vec d = unit(Vec{dir[0] / semiAxes[0], dir[1] / semiAxes[1], dir[2] / semiAxes[2]});
  // Taking away the part of s along d leaves the perpendicular from the centre to the line of
  // sight. Length 1 means the line touches the unit sphere; less would cut the body and more would
  // miss it. This needs d normalised after the scaling, not before.
  EXPECT_NEAR(norm(s - dot(s, d) * d), 1.0, 1e-9);
  EXPECT_LT(dot(s, d), 0.0);  // ahead of the spacecraft
}

TEST_F(SyntheticKernelPointingTest, RasterAndScanOffsetsMoveTheBoresightOnTime) {
  const double start = t0 + 600.0;
  Refs refs;
  // The offset patterns are timed against this reference, so it equals the start given to the
  // raster and the scan.
  refs.compositeRefTime = start;

  Block raster = build(Mode::TRACK);
  raster.setOffsetRefAxis(make.direction(1, 0, 0, Env::SPACECRAFT_FRAME), false);
  // Two lines of two points with 60 s dwells, 20 s between points and 40 s between lines: the
  // dwells cover 0 to 60, 80 to 140, 180 to 240 and 260 to 320 s. The table below probes the
  // middle of each.
  ASSERT_TRUE(raster.setRasterOffsetAngles(start, 2, 2, -0.5, -0.5, {1.0}, {1.0}, {20.0}, 40.0, {60.0},
                                           Block::LineAxis_e::X_AXIS, false));
  const struct {
    double x, ax, ay;
  } dwells[] = {{30.0, -0.5, -0.5}, {110.0, 0.5, -0.5}, {210.0, 0.5, 0.5}, {290.0, -0.5, 0.5}};
  for (const auto& dwell : dwells) {
    const double t = start + dwell.x;
    const Vec boresight = attitude(raster, t, refs) * Vec{0, 0, 1};
    // The two offsets are at right angles, so they combine by the product of cosines: 0.5 and 0.5
    // degrees give about 0.707.
    const double expected = std::acos(std::cos(dwell.ax * kDegree) * std::cos(dwell.ay * kDegree)) / kDegree;
    EXPECT_NEAR(angleDeg(boresight, spicePosition("MARS", "QENTSAT", t)), expected, 1e-9) << dwell.x;
  }
  double first = 0.0, last = 0.0;
  // Slews are counted too, so the dwells are numbers 0, 2, 4 and 6, and number 6 is the fourth
  // dwell.
  ASSERT_TRUE(raster.getSubPointingTiming(6, first, last));
  EXPECT_EQ(first, 260.0);
  EXPECT_EQ(last, 320.0);

  Block scan = build(Mode::TRACK);
  scan.setOffsetRefAxis(make.direction(1, 0, 0, Env::SPACECRAFT_FRAME), false);
  ASSERT_TRUE(scan.setScanOffsetAngles(start, 1, 2, -1.0, 0.0, 2.0, 0.0, 0.0, 0.02, 30.0, 30.0, 10.0,
                                       Block::LineAxis_e::X_AXIS, false, false));
  ASSERT_TRUE(scan.getSubPointingTiming(1, first, last));
  EXPECT_EQ(first, 0.0);
  EXPECT_EQ(last, 100.0);  // 2 degrees at 0.02 degrees per second
  ASSERT_TRUE(scan.getSubPointingTiming(3, first, last));
  EXPECT_EQ(first, 130.0);
  // At 25 s the first line has reached -1.0 + 25 * 0.02 = -0.5 degrees; 155 s is 25 s into the
  // second line, which begins at 130. An angle between directions has no sign, hence fabs.
  for (const auto& probe : {std::make_pair(25.0, -0.5), std::make_pair(155.0, 0.5)}) {
    const double t = start + probe.first;
    const Vec boresight = attitude(scan, t, refs) * Vec{0, 0, 1};
    EXPECT_NEAR(angleDeg(boresight, spicePosition("MARS", "QENTSAT", t)), std::fabs(probe.second), 1e-9);
  }
}

TEST_F(SyntheticKernelPointingTest, GroundTrackReferenceWorksAroundTheSunCentredOrigin) {
  Block block = build(Mode::INERTIAL);
  block.setGroundTrackPointing(make.landmark(30.0, -5.0));
  const double tRef = t0 + 1000.0;
  const double t = t0 + 1300.0;
  Refs refs;
  refs.targetRefTime = tRef;
  const Vec pointing = attitude(block, t, refs) * Vec{0, 0, 1};
  // The local frame of the ground track, from the toolkit's states relative to Mars.
  double rate[3];
  ASSERT_TRUE(environment.getObjectRotationRate(t, Env::PLANET, rate));
  // The rate comes in degrees per second; the cross product with a position needs radians.
  const Vec omega = kDegree * vec(rate);
  auto localAxes = [&](double time) {
    double state[6];
    double lightTime = 0.0;
    spkezr_c("QENTSAT", ephemeris(time), "J2000", "NONE", "MARS", state, &lightTime);
    const Vec r = 1000.0 * Vec{state[0], state[1], state[2]};
    const Vec v = 1000.0 * Vec{state[3], state[4], state[5]};
    const Vec z = unit(r);
    // Uses the velocity relative to the turning surface, so that y cross z follows the ground
    // track and not the inertial path. The axes are stored as rows, ready for the dot products
    // below.
    const Vec y = unit(cross(z, v - cross(omega, r)));
    return Mat{cross(y, z), y, z};
  };
  // Longitude 30 and latitude -5 at 3.3e6 give about (2.847e6, 1.644e6, -0.288e6) in body-fixed
  // axes. This has to match the landmark given to the block.
  const Vec local = 3.3e6 * Vec{std::cos(-5 * kDegree) * std::cos(30 * kDegree),
                                std::cos(-5 * kDegree) * std::sin(30 * kDegree), std::sin(-5 * kDegree)};
  const Vec seen = unit(marsFixed(tRef) * local - spicePosition("QENTSAT", "MARS", tRef));
  const Mat before = localAxes(tRef);
  const Mat now = localAxes(t);
  // Compares components, not inertial vectors: the view of the landmark at tRef keeps its
  // components while the local axes move on for 300 s.
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(dot(pointing, now[k]), dot(seen, before[k]), 1e-9) << k;
  }
}

TEST_F(SyntheticKernelPointingTest, ValidationAndSpiceModeReportWhatIsMissing) {
  // No item named ObservationA is stored, so validation has to fail on this block and carry its
  // file and line into the message.
  auto* timeline = new Block(build(Mode::TRACK));
  timeline->setReferenceName("ObservationA");
  timeline->setFileAndLineTrace("PTR_TEST.xml", 57);
  blocks->addItem(*timeline);
  EXPECT_FALSE(blocks->validate());
  // Text, file and line must match within one message; checked separately, they could be satisfied
  // by three different ones.
  bool traced = false;
  for (const auto& message : module.messages->getMessageBuffer()) {
    traced |= message.text == "BlockDefinition: Cannot resolve block definition ObservationA" &&
              message.fileTrace == "PTR_TEST.xml" && message.lineTrace == 57;
  }
  EXPECT_TRUE(traced) << module.texts();

  // No attitude kernel for the spacecraft: a SPICE block cannot be flown.
  Block spice(&module.registry);
  spice.setSPICEPointing(false);
  double q[4];
  module.clearMessages();
  EXPECT_FALSE(spice.getAttitudeInert(t0, q, Refs(), Block::TimeRange_s()));
  EXPECT_TRUE(module.mentions("Invalid spacecraft frame attitude for SPICE pointing mode.")) << module.texts();
  // The toolkit's error stays pending, for the layers above to stop the run.
  EXPECT_TRUE(wrapper.spice_failed());
}

}  // namespace
