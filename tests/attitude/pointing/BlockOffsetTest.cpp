/*
 * Tests the offset patterns that a pointing block can carry: raster, scan, custom profile and
 * fixed angles. The setters are first checked for the input they refuse, then accepted patterns
 * are evaluated at chosen times and compared with expected angles. Rasters and scans are a row of
 * slots, numbered from 0, in which dwells or scans alternate with slews, and their timing is
 * relative to a reference time. A block must be resolved and evaluated before its angles are
 * looked up, which the fixture's helper does on each call.
 */
#include "attitude/pointing/BlockDefinition.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qent_test;
using Block = sims::BlockDefinition;
using Mode = Block::PointingMode_e;
using Offset = Block::OffsetType_e;
using LineAxis = Block::LineAxis_e;

// Times in the expectations are relative to this, so a slot from 0 to 10 covers 1000 to 1010 in
// the calls. It must not be zero, which the block takes as no reference time.
constexpr double kRef = 1000.0;

class BlockOffsetTest : public BlockFixture {
protected:
  // Hides the base fixture's function of the same name and adds an offset reference axis to its
  // inertial block. Tests get a fresh block by value, so one case cannot affect the next.
  Block complete() {
    Block block = BlockFixture::complete(Mode::INERTIAL);
    block.setOffsetRefAxis(make.scAxis(1, 0, 0), false);
    return block;
  }
  // The offset angles at a time relative to the reference time, on the
  // evaluated block (the lookup itself does not evaluate).
  std::vector<double> anglesAt(Block& block, double x) {
    EXPECT_TRUE(block.resolve_and_evaluate()) << module.texts();
    // The start values lie outside the angles expected here, so one that the call leaves unwritten
    // shows up.
    double a[3] = {-99.0, -99.0, -99.0};
    EXPECT_TRUE(block.getCompositeAngles(kRef + x, kRef, a[0], a[1], a[2])) << module.texts();
    return {a[0], a[1], a[2]};
  }
  // Compares X and Y only; a test that cares about Z reads it from anglesAt.
  void expectAngles(Block& block, double x, double ax, double ay) {
    const std::vector<double> a = anglesAt(block, x);
    EXPECT_NEAR(a[0], ax, 1e-12) << "x angle at " << x;
    EXPECT_NEAR(a[1], ay, 1e-12) << "y angle at " << x;
  }
};

TEST_F(BlockOffsetTest, RasterSettingsAreCheckedBeforeTheyAreStored) {
  using List = std::vector<double>;
  // A null message marks a case that must be accepted. Neighbouring cases show the rules: a slew
  // of 0.001 passes while 0.0005 counts as zero, and empty slew and dwell lists are allowed. For
  // lists, 2 by 2 points take 1 or 4 values, so 2 values fail, and 3 by 1 points take 1 or 3.
  const struct {
    int xPoints, yPoints;
    List xDelta, pointSlew, dwell;
    double lineSlew;
    LineAxis axis;
    const char* message;
  } cases[] = {
      {2, 2, {1.0}, {0.001}, {10.0}, 5.0, LineAxis::X_AXIS, nullptr},
      {2, 2, {1.0}, {}, {}, 5.0, LineAxis::X_AXIS, nullptr},
      {2, 2, {1.0, 2.0, 3.0, 4.0}, {5.0}, {10.0}, 5.0, LineAxis::X_AXIS, nullptr},
      {0, 2, {1.0}, {5.0}, {10.0}, 5.0, LineAxis::X_AXIS, "Number of X points must be at least 1"},
      {2, 2, {1.0}, {0.0005}, {10.0}, 5.0, LineAxis::X_AXIS, "Point slew time value is zero"},
      {2, 2, {1.0}, {5.0, -1.0}, {10.0}, 5.0, LineAxis::X_AXIS, "Point slew time value is negative"},
      {2, 2, {1.0}, {5.0}, {10.0}, 0.0, LineAxis::X_AXIS, "Line slew time value is zero"},
      {2, 2, {1.0}, {5.0}, {0.0}, 5.0, LineAxis::X_AXIS, "Dwell time value is zero"},
      {2, 2, {1.0}, {5.0}, {10.0}, 5.0, LineAxis::UNDEFINED, "Line axis value is UNDEFINED"},
      // A list of several values must cover every point of the pattern.
      {2, 2, {1.0, 2.0}, {5.0}, {10.0}, 5.0, LineAxis::X_AXIS, "X delta list must hold one value or one per raster point"},
      {3, 1, {1.0}, {5.0}, {10.0, 10.0}, 5.0, LineAxis::X_AXIS, "Dwell time list must hold one value or one per raster point"},
  };
  for (const auto& c : cases) {
    module.clearMessages();
    Block block = complete();
    // Fixed offsets are set beforehand, so the type seen after a refused call shows that the old
    // setting is dropped: it reads NONE, not FIXED.
    block.setFixedOffsetAngles(1.0, 2.0, 3.0);
    const bool accepted = block.setRasterOffsetAngles(kRef, c.xPoints, c.yPoints, 0.0, 0.0, c.xDelta, {1.0},
                                                      c.pointSlew, c.lineSlew, c.dwell, c.axis, false);
    EXPECT_EQ(accepted, c.message == nullptr) << module.texts();
    Offset type = Offset::FIXED;
    ASSERT_TRUE(block.getOffsetType(type)) << module.texts();
    EXPECT_EQ(type, accepted ? Offset::RASTER : Offset::NONE);
    if (c.message != nullptr) {
      EXPECT_TRUE(module.mentions(std::string("Cannot set RASTER offset angles parameters\nBlockDefinition: ") +
                                  c.message))
          << module.texts();
    }
  }
  Block negative = complete();
  EXPECT_FALSE(negative.setRasterOffsetAngles(-1.0, 1, 1, 0.0, 0.0, {}, {}, {}, 1.0, {1.0}, LineAxis::X_AXIS, false));
  EXPECT_TRUE(module.mentions("Start time value is negative"));
}

TEST_F(BlockOffsetTest, ScanNeedsExactlyOneOfTimeAndSpeed) {
  // With a sweep of 4, a time of 10 or a speed of 0.5 is enough alone; giving both or neither is
  // refused, since the one follows from the other.
  const struct {
    double delta, time, speed, border;
    const char* message;
  } cases[] = {{4.0, 10.0, 0.0, 0.0, nullptr},
               {4.0, 0.0, 0.5, 0.0, nullptr},
               {4.0, 0.0, 0.0, 0.0, "Both scan time and scan speed are zero"},
               {4.0, 10.0, 0.5, 0.0, "Both scan time and scan speed are defined"},
               {4.0, -1.0, 0.0, 0.0, "Scan time value is negative"},
               {4.0, 10.0, 0.0, -0.5, "Border slew time value is negative"},
               // A speed over a zero sweep would give a scan of no duration.
               {0.0, 0.0, 0.5, 0.0, "Scan delta value is zero for the given scan speed"}};
  for (const auto& c : cases) {
    module.clearMessages();
    Block block = complete();
    EXPECT_EQ(block.setScanOffsetAngles(kRef, 1, 1, 0.0, 0.0, c.delta, 1.0, c.time, c.speed, 1.0, 1.0, c.border,
                                        LineAxis::X_AXIS, false, false),
              c.message == nullptr);
    if (c.message != nullptr) {
      EXPECT_TRUE(module.mentions(c.message)) << c.message << "\n" << module.texts();
    }
  }
  Block still = complete();
  ASSERT_TRUE(still.setScanOffsetAngles(kRef, 1, 1, 2.0, 3.0, 0.0, 1.0, 10.0, 0.0, 1.0, 1.0, 0.0, LineAxis::Y_AXIS,
                                        false, false));
  expectAngles(still, 5.0, 2.0, 3.0);  // a zero sweep with a scan time stares
}

TEST_F(BlockOffsetTest, CustomSettingsCheckDeltaTimesAndKeepZOnlyWhenComplete) {
  const double angles[] = {1.0, 2.0, 3.0};
  // Only the first delta may be zero, as it is the gap between the reference time and the first
  // point. Messages count the values from 1.
  const struct {
    std::vector<double> deltas;
    const char* message;
  } cases[] = {{{0.0, 5.0, 5.0}, nullptr},
               {{0.0, 5.0, 0.0}, "Delta time value 3 is zero"},
               {{-1.0, 5.0, 5.0}, "Delta time value 1 is negative"},
               {{0.0}, "Number of points must be at least 2"}};
  for (const auto& c : cases) {
    module.clearMessages();
    Block block = complete();
    EXPECT_EQ(block.setCustomOffsetAngles(kRef, static_cast<int>(c.deltas.size()), c.deltas.data(), angles, angles,
                                          angles, angles, angles, nullptr),
              c.message == nullptr);
    if (c.message != nullptr) {
      EXPECT_TRUE(module.mentions(c.message)) << module.texts();
      continue;
    }
    double ref = 0.0;
    int count = 0;
    const double *d, *xa, *xr, *ya, *yr, *za, *zr;
    ASSERT_TRUE(block.getCustomOffsetAngles(ref, count, d, xa, xr, ya, yr, za, zr));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(d[2], 5.0);
    // Z angles were passed without Z rates, and the incomplete pair is dropped rather than
    // refused. X and Y get no such leave, as the call after the loop shows.
    EXPECT_EQ(za, nullptr);
    EXPECT_EQ(zr, nullptr);
  }
  Block block = complete();
  const double deltas[] = {0.0, 5.0};
  EXPECT_FALSE(block.setCustomOffsetAngles(kRef, 2, deltas, angles, nullptr, angles, angles, nullptr, nullptr));
  EXPECT_TRUE(module.mentions("Delta times, X and Y angles and rates must all be given"));
}

TEST_F(BlockOffsetTest, RasterVisitsItsGridLineByLine) {
  for (bool keepLineDirection : {false, true}) {
    Block block = complete();
    // Four dwells of 10, two point slews of 5 and one line slew of 20 make 7 slots and 70 in all,
    // with dwells at 0-10, 15-25, 45-55 and 60-70. Slot 3 is thus the line slew from 25 to 45.
    ASSERT_TRUE(block.setRasterOffsetAngles(kRef, 2, 2, 0.0, 0.0, {1.0}, {1.0}, {5.0}, 20.0, {10.0}, LineAxis::X_AXIS,
                                            keepLineDirection));
    int count = 0;
    ASSERT_TRUE(block.getNrOfSubPointings(count));
    EXPECT_EQ(count, 7);
    double start = -1.0, end = -1.0;
    ASSERT_TRUE(block.getCompositeTiming(start, end));
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 70.0);
    ASSERT_TRUE(block.getSubPointingTiming(3, start, end));
    EXPECT_EQ(start, 25.0);
    EXPECT_EQ(end, 45.0);
    // The second line runs back (zigzag) unless the line direction is kept.
    const double firstX = keepLineDirection ? 0.0 : 1.0;
    const double lastX = keepLineDirection ? 1.0 : 0.0;
    // Samples in the middle of a slew expect the mean of its end points: 12.5 is halfway from X 0
    // to 1. At 35, X is 1 in zigzag, where the next line starts at the same end, and 0.5 when the
    // direction is kept.
    const struct {
      double x, ax, ay;
    } samples[] = {{0.0, 0, 0},    {5.0, 0, 0},           {10.0, 0, 0},      {12.5, 0.5, 0},
                   {20.0, 1, 0},   {35.0, (1 + firstX) / 2, 0.5}, {50.0, firstX, 1}, {57.5, 0.5, 1},
                   {65.0, lastX, 1}, {70.0, lastX, 1}};
    for (const auto& s : samples) {
      expectAngles(block, s.x, s.ax, s.ay);
    }
    // Before and after the pattern the first and last slots hold (clamped).
    expectAngles(block, -30.0, 0.0, 0.0);
    expectAngles(block, 500.0, lastX, 1.0);
  }
  module.clearMessages();
  Block block = complete();
  // A single point has no neighbours, so empty delta and point slew lists are accepted and the
  // only slot is 0; -1 and 1 are both out of range.
  ASSERT_TRUE(block.setRasterOffsetAngles(kRef, 1, 1, 3.0, -2.0, {}, {}, {}, 1.0, {8.0}, LineAxis::Y_AXIS, false));
  int count = 0;
  ASSERT_TRUE(block.getNrOfSubPointings(count));
  EXPECT_EQ(count, 1);
  expectAngles(block, 4.0, 3.0, -2.0);
  double start = 0.0, end = 0.0;
  for (int index : {-1, 1}) {
    EXPECT_FALSE(block.getSubPointingTiming(index, start, end));
  }
  EXPECT_TRUE(module.mentions("Cannot get sub-pointing timing\nBlockDefinition: Sub-pointing index out of range"));
  EXPECT_FALSE(block.getCompositeSlewsTiming(start, end));
  EXPECT_TRUE(module.mentions("Pointing block has no border slews"));
}

TEST_F(BlockOffsetTest, ScansSweepAtConstantRateAndTurnBetweenScans) {
  Block block = complete();
  ASSERT_TRUE(block.setScanOffsetAngles(kRef, 2, 2, 0.0, 10.0, 4.0, 3.0, 0.0, 2.0, 1.0, 3.0, 0.0, LineAxis::X_AXIS,
                                        false, false));
  const double scans[4][2] = {{0, 2}, {3, 5}, {8, 10}, {11, 13}};
  for (int k = 0; k < 4; ++k) {
    double start = 0.0, end = 0.0;
    // Even slots are the scans; the odd ones between them are slews.
    ASSERT_TRUE(block.getSubPointingTiming(2 * k, start, end));
    EXPECT_EQ(start, scans[k][0]);
    EXPECT_EQ(end, scans[k][1]);
  }
  // Scans run 0->4, 4->0 on the first line (Y 10) and 4->0, 0->4 on the second (Y 13).
  expectAngles(block, 0.5, 1.0, 10.0);
  expectAngles(block, 4.0, 2.0, 10.0);
  expectAngles(block, 8.5, 3.0, 13.0);
  expectAngles(block, 12.0, 2.0, 13.0);
  // Between two scans the turn keeps the rates at both ends: it overshoots.
  expectAngles(block, 2.5, 4.5, 10.0);
  bool slews = false;
  ASSERT_TRUE(block.getCompositeHasPointingSlews(slews));
  EXPECT_TRUE(slews);
  ASSERT_TRUE(block.getCompositeHasBorderSlews(slews));
  EXPECT_FALSE(slews);

  Block bordered = complete();
  // Border slews of 5 widen the span of 0 to 3 into -5 to 8, but the composite timing leaves them
  // out.
  ASSERT_TRUE(bordered.setScanOffsetAngles(kRef, 1, 1, 0.0, 0.0, -6.0, 0.0, 3.0, 0.0, 1.0, 1.0, 5.0, LineAxis::Y_AXIS,
                                           false, false));
  double start = 0.0, end = 0.0;
  ASSERT_TRUE(bordered.getCompositeSlewsTiming(start, end));
  EXPECT_EQ(start, -5.0);
  EXPECT_EQ(end, 8.0);
  ASSERT_TRUE(bordered.getCompositeTiming(start, end));
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 3.0);
  // A negative sweep at a negative rate runs from the start: Y from 0 down to
  // -6 over 3 s, from rest and back to rest.
  expectAngles(bordered, -5.0, 0.0, 0.0);
  expectAngles(bordered, 1.5, 0.0, -3.0);
  expectAngles(bordered, 8.0, 0.0, -6.0);
}

TEST_F(BlockOffsetTest, CustomProfilesPassThroughTheirPointsWithTheirRates) {
  Block block = complete();
  // Each delta counts from the point before, so 5, 10 and 10 put the points at 5, 15 and 25.
  const double deltas[] = {5.0, 10.0, 10.0};
  const double xAngles[] = {0.0, 2.0, -1.0};
  const double xRates[] = {0.1, 0.0, -0.3};
  const double yAngles[] = {1.0, 1.0, 1.0};
  const double yRates[] = {0.0, 0.2, 0.0};
  ASSERT_TRUE(block.setCustomOffsetAngles(kRef, 3, deltas, xAngles, xRates, yAngles, yRates, nullptr, nullptr));
  double start = 0.0, end = 0.0;
  ASSERT_TRUE(block.getCompositeTiming(start, end));
  EXPECT_EQ(start, 5.0);
  EXPECT_EQ(end, 25.0);
  const double knots[] = {5.0, 15.0, 25.0};
  for (int k = 0; k < 3; ++k) {
    const std::vector<double> at = anglesAt(block, knots[k]);
    EXPECT_NEAR(at[0], xAngles[k], 1e-12);
    EXPECT_NEAR(at[1], yAngles[k], 1e-12);
    EXPECT_EQ(at[2], 0.0);
    const double h = 1e-4;
    const double inside = k == 2 ? -h : h;  // a one-sided difference inside the pattern
    const std::vector<double> near = anglesAt(block, knots[k] + inside);
    EXPECT_NEAR((near[0] - at[0]) / inside, xRates[k], 1e-3);
    EXPECT_NEAR((near[1] - at[1]) / inside, yRates[k], 1e-3);
  }
  // Outside the pattern a custom profile extrapolates its end cubic
  // 2 - 6 g^2 + 3 g^3 at g = 1.5 instead of holding -1.
  const std::vector<double> after = anglesAt(block, 30.0);
  EXPECT_NEAR(after[0], -1.375, 1e-12);
  module.clearMessages();
  double a, b, c;
  EXPECT_FALSE(block.getCompositeAngles(kRef, 0.0, a, b, c));
  EXPECT_TRUE(module.mentions("No reference time defined for composite block"));
}

TEST_F(BlockOffsetTest, SlotLookupAgreesWhateverTheOrderOfTimes) {
  Block block = complete();
  ASSERT_TRUE(block.setRasterOffsetAngles(kRef, 4, 3, -3.0, 2.0, {2.0}, {-1.5}, {4.0}, 9.0, {6.0}, LineAxis::X_AXIS,
                                          false));
  // Copied before a lookup has been made on either block, so the second pass does not start from
  // slot state left by the first.
  Block twin(block);
  ASSERT_TRUE(twin.resolve_and_evaluate());
  std::vector<double> times;
  for (double x = -3.0; x <= 120.0; x += 0.7) {
    times.push_back(x);
  }
  std::vector<std::vector<double>> forward;
  for (double x : times) {
    forward.push_back(anglesAt(block, x));
  }
  // Backwards and jumping about, so that the cache misses and the search runs.
  for (std::size_t i = times.size(); i-- > 0;) {
    // The sweep gives 176 times, a count that shares no factor with 37, so each index comes up
    // once, in jumps. Results must match exactly, not within a tolerance.
    const std::size_t j = (i * 37) % times.size();
    const std::vector<double> a = anglesAt(twin, times[j]);
    EXPECT_EQ(a, forward[j]) << times[j];
  }
}

TEST_F(BlockOffsetTest, FixedOffsetsAreNotCompositeAndAxisGettersReportMissingAxes) {
  Block block = complete();
  block.setFixedOffsetAngles(1.0, 2.0, 3.0);
  // Starts as true so that the expected false must have been written by the call.
  bool composite = true;
  ASSERT_TRUE(block.getIsComposite(composite));
  EXPECT_FALSE(composite);
  int count = 0;
  EXPECT_FALSE(block.getNrOfSubPointings(count));
  EXPECT_TRUE(module.mentions("Cannot get number of sub-pointings\nBlockDefinition: Pointing block is not composite"));
  double x, y, z;
  ASSERT_TRUE(block.getFixedOffsetAngles(x, y, z));
  EXPECT_EQ(z, 3.0);
  sims::DirectionDefinition axis(module.registry());
  // The axis that complete() set with false does not answer this call, which must fail and say so.
  EXPECT_FALSE(block.getOffsetXAxis(axis));
  EXPECT_TRUE(module.mentions("Cannot get offset reference axis parameter\nBlockDefinition: Offset reference axis "
                              "has not been defined"));
  EXPECT_FALSE(block.getCompositeAngles(kRef, kRef, x, y, z));
  EXPECT_TRUE(module.mentions("Current block is not composite"));
}

}  // namespace
