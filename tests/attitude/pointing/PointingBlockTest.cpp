/*
 * Tests how a scheduled pointing block refers to its definition, which slots it accepts, and how
 * it settles the fixed roll of Sun tracking. The block works on the definition through a pointer,
 * so constructing a block can change the definition: a fixed-roll Sun tracking becomes plain Sun
 * tracking with a computed phase angle. The tests read the result back from the definition and
 * compare it with values worked out independently from the environment's positions. When the
 * reference time cannot be found, the definition stays unconverted until the calculation is
 * repeated over a usable interval.
 */
#include "attitude/config/MathUtils.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/PointingBlock.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"
#include "tests/attitude/pointing/TestVectors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qent_test;
using Block = sims::BlockDefinition;
using sims::BlockReference;
using sims::PointingBlock;
using Mission = Block::MissionPointingMode_e;
using Slew = BlockReference::SlewType_e;

// Holds the environment and the helpers for the fixed-roll tests. Definitions come back from
// fixRoll in a unique_ptr that the test must keep, since a PointingBlock is given the bare
// pointer.
class PointingBlockTest : public ::testing::Test {
protected:
  // A Sun-tracking definition waiting for its fixed roll.
  std::unique_ptr<Block> fixRoll(const PointingModule& on, double angle, double offset, Block::TimeRef_e timeRef,
                                 double height = 0.0, Block::RefType_e refType = Block::RefType_e::REF_TIME) {
    BlockBuilder builder(on.registry());
    auto block = std::make_unique<Block>(on.registry());
    // The general completion comes first, so that the Sun target and the mission mode set
    // afterwards are the ones that remain.
    builder.complete(*block, Block::PointingMode_e::TRACK);
    block->setTrackPointing(builder.object(OrbitEnvironment::SUN));
    block->setMissionPointingMode(Mission::SUN_TRACKING_FIXROLL);
    block->setSunTrackingFixRoll(builder.scAxis(0, 0, 1), builder.inertial(0, 0, 1), angle, offset, timeRef, height,
                                 refType);
    return block;
  }
  // The spacecraft-Sun line's height over the Mars sphere, from the environment.
  double lineHeight(double t) {
    double sc[3], mars[3], sun[3];
    module.orbit.getObjectPosition(t, OrbitEnvironment::QENTSAT, sc);
    module.orbit.getObjectPosition(t, OrbitEnvironment::MARS, mars);
    module.orbit.getObjectPosition(t, OrbitEnvironment::SUN, sun);
    // The cross product with a unit vector gives the distance of the Mars centre from the line,
    // and subtracting the sphere's radius gives the height. With Mars 6795040 m away at 30 degrees
    // from the Sun direction, the distance is 3397520 m and the height 0. A line through the
    // sphere gives a negative height.
    return norm(cross(vec(mars) - vec(sc), unit(vec(sun) - vec(sc)))) - 3397520.0;
  }

  PointingModule module;
  // Must stay declared after module, because members are initialised in declaration order and this
  // one uses the module's registry.
  BlockBuilder make{module.registry()};
};

// Covers the four ways to refer to something: a slew, a name, an index or a pointer. Without
// reference times the block reports zero.
TEST_F(PointingBlockTest, ReferencesNameTheirDefinitionOrASlew) {
  BlockReference slew;
  EXPECT_EQ(slew.getBlockReference(), BlockReference::SLEW);
  EXPECT_EQ(slew.getSlewType(), Slew::SLEW);
  // Changes the kind of slew but leaves the reference itself a slew.
  slew.setSlewTypeRef(Slew::NADIR_SLEW);
  EXPECT_EQ(slew.getBlockReference(), BlockReference::SLEW);
  EXPECT_EQ(slew.getSlewType(), Slew::NADIR_SLEW);

  Block definition(module.registry());
  Block::ReferenceTime_s refs;
  refs.compositeRefTime = 33.0;
  PointingBlock byName("OBS_A", 10.0, 20.0, &refs);
  PointingBlock byIndex(4, 10.0, 20.0, nullptr);
  PointingBlock byPointer(&definition, 10.0, 20.0, &refs);
  EXPECT_EQ(byName.getBlockReference(), BlockReference::BY_NAME);
  EXPECT_STREQ(byName.getReferenceBlockName(), "OBS_A");
  EXPECT_EQ(byName.getReferenceBlockIndex(), -1);
  EXPECT_EQ(byIndex.getReferenceBlockIndex(), 4);
  EXPECT_EQ(byIndex.getRefTime().compositeRefTime, 0.0);
  EXPECT_EQ(byPointer.getBlockDefinition(), &definition);
  EXPECT_EQ(byPointer.getRefTime().compositeRefTime, 33.0);

  PointingBlock copy(byPointer);
  copy.setCaptureBlock(&byName);
  copy.setPreviousPointingBlock(&byIndex);
  copy.setNextPointingBlock(&byIndex);
  // Passing no reference times keeps the earlier ones, so the copy still reports 33.0 below while
  // its start and end change.
  copy.setTimeRange(11.0, 21.0, nullptr);
  double start = 0.0, end = 0.0;
  Block::ReferenceTime_s out;
  copy.getTimeRange(&start, &end, &out);
  EXPECT_EQ(start, 11.0);
  EXPECT_EQ(end, 21.0);
  EXPECT_EQ(out.compositeRefTime, 33.0);
  // Clears the links to the neighbours but not the capture block, which has to survive the reset.
  copy.resetBlockPointers();
  EXPECT_EQ(copy.getPreviousPointingBlock(), nullptr);
  EXPECT_EQ(copy.getNextPointingBlock(), nullptr);
  EXPECT_EQ(copy.getCaptureBlock(), &byName);
  PointingBlock nadirSlew(Slew::NADIR_SLEW, 1.0, 2.0);
  EXPECT_EQ(nadirSlew.getSlewType(), Slew::NADIR_SLEW);
}

TEST_F(PointingBlockTest, SlotsMustFitInsideAnOrdinaryBlock) {
  Block definition(module.registry());
  make.complete(definition, Block::PointingMode_e::INERTIAL);
  PointingBlock block(&definition, 1000.0, 2000.0, nullptr);
  sims::MessageHandlerIF handler(module.registry());
  // Both limits are inclusive: a slot that fills the block exactly is accepted.
  EXPECT_TRUE(block.isValidSlot("HGA", 1000.0, 1000.0, &handler));
  // The bracket gives the overshoot: 1000 - 999 is 1 s, and 1990 + 70 - 2000 is 60 s.
  const struct {
    double start, duration;
    const char* reason;
  } refusals[] = {{999.0, 10.0, "HGA slot skipped because starts outside pointing block [000T00:00:01]"},
                  {1990.0, 70.0, "HGA slot skipped because ends outside pointing block [000T00:01:00]"}};
  for (const auto& r : refusals) {
    module.clearMessages();
    EXPECT_FALSE(block.isValidSlot("HGA", r.start, r.duration, &handler));
    EXPECT_TRUE(module.mentions(r.reason)) << module.texts();
  }
  // Reads the message left by the last refusal, whose start of 1990 s is 33 min 10 s after noon.
  EXPECT_TRUE(module.mentions("Cannot insert HGA slot at 2000-01-01T12:33:10"));
  module.clearMessages();
  // The handler is optional; without one the slot is still refused, but silently.
  EXPECT_FALSE(block.isValidSlot("HGA", 500.0, 10.0, nullptr));
  EXPECT_EQ(module.texts(), "");

  // The block sees this change through its pointer. The slots from here on lie well inside 1000 to
  // 2000, so what refuses them is the kind of block and not its limits.
  definition.setIsMaintenanceBlock(true);
  EXPECT_FALSE(block.isValidSlot("WOL", 1100.0, 10.0, &handler));
  EXPECT_TRUE(module.mentions("WOL slot skipped because overlaps with maintenance block"));
  PointingBlock slew(1000.0, 2000.0);
  EXPECT_FALSE(slew.isValidSlot("WOL", 1100.0, 10.0, &handler));
  EXPECT_TRUE(module.mentions("WOL slot skipped because overlaps with a slew"));
  // A definition that was never filled in cannot answer whether it is a maintenance block, and the
  // slot is refused rather than let through.
  Block broken(module.registry());
  PointingBlock unusable(&broken, 1000.0, 2000.0, nullptr);
  EXPECT_FALSE(unusable.isValidSlot("WOL", 1100.0, 10.0, &handler));
  EXPECT_TRUE(module.mentions("Cannot get if block is a maintenance block while inserting slot at"));
}

TEST_F(PointingBlockTest, FixedRollTurnsSunTrackingOnceAtTheReferenceTime) {
  // The roll from the fixed inertial direction of Sun tracking, (0, -0.3987,
  // 0.9171) in EME2000, to Mars about the Sun line at 1510 s.
  const double t = 1510.0;
  double p[3];
  module.orbit.getObjectPosition(t, OrbitEnvironment::QENTSAT, p);
  const Vec craft = vec(p);
  module.orbit.getObjectPosition(t, OrbitEnvironment::MARS, p);
  const Vec m = unit(vec(p) - craft);
  module.orbit.getObjectPosition(t, OrbitEnvironment::SUN, p);
  const Vec s = unit(vec(p) - craft);
  const Vec sunTrackingDirection{0.0, -0.3986932023388497, 0.9170843638448936};  // divided by its length
  // Removing the part along the Sun line leaves both directions in the plane perpendicular to it,
  // where the roll is measured.
  const Vec mInPlane = unit(m - dot(m, s) * s);
  const Vec pInPlane = unit(sunTrackingDirection - dot(sunTrackingDirection, s) * s);
  // The angle alone has no sign. The cross product supplies it: negative when the turn from the
  // first direction to the second runs against the Sun direction.
  const double roll = angleDeg(pInPlane, mInPlane) * (dot(cross(pInPlane, mInPlane), s) < 0.0 ? -1.0 : 1.0);

  for (double azimuth : {7.5, 30.0}) {
    // The block below runs from 1000 to 2000, so its centre plus the offset of 10 gives the 1510 s
    // used for the expected roll.
    std::unique_ptr<Block> definition = fixRoll(module, azimuth, 10.0, Block::TimeRef_e::BLOCK_CENTER);
    PointingBlock byName("FIXROLL", 1000.0, 2000.0, nullptr);  // no definition pointer: nothing happens
    Mission mission = Mission::GENERIC;
    ASSERT_TRUE(definition->getMissionPointingMode(mission)) << module.texts();
    EXPECT_EQ(mission, Mission::SUN_TRACKING_FIXROLL);

    // Construction alone performs the conversion, as the mission mode read next shows.
    PointingBlock first(definition.get(), 1000.0, 2000.0, nullptr);
    ASSERT_TRUE(definition->getMissionPointingMode(mission));
    EXPECT_EQ(mission, Mission::SUN_TRACKING);
    sims::DirectionDefinition sc(module.registry());
    sims::DirectionDefinition pole(module.registry());
    double angle = 0.0;
    ASSERT_TRUE(definition->getPhaseAngleAlignAxis(sc, pole, angle));
    // The azimuth is added to the computed roll, so the two passes of the loop differ by 22.5
    // degrees.
    EXPECT_NEAR(angle, roll + azimuth, 1e-9) << azimuth;
    sims::DirectionDefinition::CoordinatesType_e type{};
    double written[3] = {0.0, 0.0, 0.0};
    int frame = -1;
    double latitude = 0.0, longitude = 0.0;
    ASSERT_TRUE(pole.getCoordinates(type, frame, written, latitude, longitude));
    expectNear(vec(written), sunTrackingDirection, 1e-15);  // normalised in place when evaluated
    double axis[3];
    ASSERT_TRUE(pole.getDirection(axis));
    expectNear(vec(axis), sunTrackingDirection, 1e-15);

    // A second block on the same definition finds it converted already.
    PointingBlock second(definition.get(), 5000.0, 6000.0, nullptr);
    // This block's centre plus offset would be 5510 s, with a geometry of its own. An exactly
    // equal angle shows that the roll was not computed again.
    double again = 0.0;
    ASSERT_TRUE(definition->getPhaseAngleAlignAxis(sc, pole, again));
    EXPECT_EQ(again, angle);
  }
}

TEST_F(PointingBlockTest, FixedRollReferenceTimeFromTheHeightOfTheSunLine) {
  // Sample the height every 4 s like the block does, to find its passes.
  const double start = 2000.0, end = 9000.0;
  double lowestTime = start;
  for (double t = start; t < end; t += 4.0) {
    // The strict comparison keeps the earliest sample if two are equally low.
    if (lineHeight(t) < lineHeight(lowestTime)) {
      lowestTime = t;
    }
  }
  // Halfway between the first and the lowest height, so the line has to pass through it on its way
  // down.
  const double height = 0.5 * (lineHeight(start) + lineHeight(lowestTime));
  double crossing = -1.0;
  for (double t = start + 4.0; t < end && crossing < 0.0; t += 4.0) {
    const double before = lineHeight(t - 4.0), now = lineHeight(t);
    // Accepts a pass in either direction, and a sample that lies exactly on the height counts.
    if ((before >= height && height >= now) || (before <= height && height <= now)) {
      crossing = std::fabs(now - height) < std::fabs(before - height) ? t : t - 1.0;
    }
  }
  // Stops here if no pass was found, since crossing would still be -1.
  ASSERT_GT(crossing, start);

  const struct {
    Block::RefType_e type;
    double expected;
  } cases[] = {{Block::RefType_e::MIN_HEIGHT, lowestTime}, {Block::RefType_e::REF_HEIGHT, crossing}};
  PointingModule moved;  // the same geometry away from the environment's origin
  // The height depends on differences of positions at the same time, so a common shift must not
  // alter the expected times.
  moved.orbit.shift[1] = 9.0e10;
  moved.orbit.shiftVelocity[0] = 3.0e4;
  for (const auto& c : cases) {
    for (PointingModule* on : {&module, &moved}) {
      // Built over an empty interval the block cannot find the time: it
      // reports and leaves the definition as it was.
      std::unique_ptr<Block> definition = fixRoll(*on, 0.0, 0.0, Block::TimeRef_e::NONE, height, c.type);
      // Cleared first, so that the message checked below can come only from this block.
      on->clearMessages();
      PointingBlock block(definition.get(), start, start, nullptr);
      EXPECT_TRUE(on->mentions("Cannot calculate Sun tracking fix roll reference time"));
      Mission mission = Mission::GENERIC;
      ASSERT_TRUE(definition->getMissionPointingMode(mission));
      EXPECT_EQ(mission, Mission::SUN_TRACKING_FIXROLL);
      double refTime = 0.0;
      EXPECT_FALSE(block.calculateSunTrackingFixRollRefTime(height, refTime, c.type));
      // A failed search overwrites the output with -1.
      EXPECT_EQ(refTime, -1.0);

      // With a real interval the same block can find the time, and the explicit calculation below
      // then completes the conversion that construction had to leave undone.
      block.setTimeRange(start, end, nullptr);
      ASSERT_TRUE(block.calculateSunTrackingFixRollRefTime(height, refTime, c.type)) << on->texts();
      EXPECT_EQ(refTime, c.expected);
      EXPECT_TRUE(block.calculateTrackSunFixRoll());
      ASSERT_TRUE(definition->getMissionPointingMode(mission));
      EXPECT_EQ(mission, Mission::SUN_TRACKING);
    }
  }
  // Shorter than one sampling step, a block has one sample and no crossing.
  std::unique_ptr<Block> definition = fixRoll(module, 0.0, 0.0, Block::TimeRef_e::NONE, height,
                                              Block::RefType_e::REF_HEIGHT);
  // With samples every 4 s, an interval of 3 s holds just the one at its start, and a pass needs
  // two neighbours to lie between.
  PointingBlock shortBlock(definition.get(), start, start + 3.0, nullptr);
  double refTime = 0.0;
  EXPECT_FALSE(shortBlock.calculateSunTrackingFixRollRefTime(height, refTime, Block::RefType_e::REF_HEIGHT));
}

}  // namespace
