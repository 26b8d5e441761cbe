/*
 * Exercises the phase angle setters of a pointing block, nominal and derived, together with the
 * getters that read the result back. A test typically builds a complete TRACK block, calls a
 * setter, checks its return value and the message text, and then looks at what a getter reports.
 * Some mistakes are refused by the setter itself, such as an axis in the wrong frame, while
 * others, such as two flips in one block, come out when a getter makes the block evaluate.
 * Messages collect in the module that the blocks share, so tests clear them where an older text
 * could satisfy a later check.
 */
#include "attitude/pointing/BlockDefinition.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace qent_test;
using Block = sims::BlockDefinition;
using Mode = Block::PointingMode_e;
using Angle = Block::AngleType_e;
using FlipType = Block::FlipType_e;

class BlockPhaseAngleTest : public BlockFixture {
protected:
  // Hides the base class function of the same name, so the qualified call is needed: an
  // unqualified complete(Mode::TRACK) would find this overload and fail to compile.
  Block complete() { return BlockFixture::complete(Mode::TRACK); }
};

TEST_F(BlockPhaseAngleTest, AlignAxesMustBeInTheirFrames) {
  Block block = complete();
  // The second axis is valid here, so the refusal comes from the first one, an inertial direction
  // where a spacecraft one is expected. The next setter call has a good first axis and a
  // spacecraft direction in the inertial slot.
  EXPECT_FALSE(block.setPhaseAngleAlignAxis(make.inertial(1, 0, 0), make.inertial(0, 0, 1), 10.0, false));
  EXPECT_TRUE(module.mentions("Cannot set spacecraft direction\nBlockDefinition: Direction is not relative to the "
                              "SPACECRAFT frame"));
  EXPECT_FALSE(block.setPhaseAngleAlignAxis(make.scAxis(1, 0, 0), make.scAxis(0, 0, 1), false));
  EXPECT_TRUE(module.mentions("Cannot set inertial direction"));
  module.clearMessages();
  Angle type = Angle::FLIP;
  EXPECT_FALSE(block.getPhaseAngleType(type));  // the block now lacks a phase angle
  EXPECT_TRUE(module.mentions("Block definition is missing the phase angle"));

  // This overload takes no angle: the angle reads back as 0.0 and the azimuth flag stays clear.
  // The last argument tells whether the values are defaults; with false they count as defined.
  ASSERT_TRUE(block.setPhaseAngleAlignAxis(make.scAxis(1, 0, 0), make.inertial(0, 0, 1), false));
  EXPECT_TRUE(block.getDefinedFlags().phaseAngleDefined);
  EXPECT_FALSE(block.getDefinedFlags().phaseAngleAzimuthDefined);
  sims::DirectionDefinition sc(module.registry());
  sims::DirectionDefinition in(module.registry());
  // Starts at a value that no setter was given, so the 0.0 expected below must have been written
  // by the getter.
  double angle = -1.0;
  ASSERT_TRUE(block.getPhaseAngleAlignAxis(sc, in, angle));
  EXPECT_EQ(angle, 0.0);
  // With true the phase angle counts as a default, so phaseAngleDefined drops to false although
  // the call succeeds, while the azimuth flag is set. The inversion does not show in the angle
  // read back: 30.0 stays 30.0.
  ASSERT_TRUE(block.setPhaseAngleAlignAxisInverted(make.scAxis(1, 0, 0), make.inertial(0, 0, 1), 30.0, true));
  EXPECT_TRUE(block.getDefinedFlags().phaseAngleAzimuthDefined);
  EXPECT_FALSE(block.getDefinedFlags().phaseAngleDefined);
  ASSERT_TRUE(block.getPhaseAngleAlignAxis(sc, in, angle));
  EXPECT_EQ(angle, 30.0);
}

TEST_F(BlockPhaseAngleTest, FlipAndFixedPowerOptimisedChecks) {
  // A null message marks a row that must be accepted. The limits differ: a start of 0.0 passes and
  // -1.0 fails, but a duration of 0.0 already fails.
  const struct {
    FlipType type;
    double start, duration;
    const char* message;
  } flips[] = {{FlipType::PY_POS, 0.0, 60.0, nullptr},
               {FlipType::UNDEFINED, 10.0, 60.0, "Flip type value is undefined"},
               {FlipType::MY_NEG, -1.0, 60.0, "Flip start time value cannot be negative"},
               {FlipType::MY_POS, 10.0, 0.0, "Flip duration value must be positive"}};
  for (const auto& f : flips) {
    module.clearMessages();
    Block block = complete();
    EXPECT_EQ(block.setPhaseAngleFlip(f.type, f.start, f.duration, false), f.message == nullptr);
    if (f.message != nullptr) {
      EXPECT_TRUE(module.mentions(std::string("Cannot set phase angle flip parameters\nBlockDefinition: ") + f.message));
    }
  }
  Block fixed = complete();
  // The two times follow different rules: the reference time may be 0.0 but not -0.001, while the
  // second value may be negative, here -5.0.
  EXPECT_TRUE(fixed.setPhaseAngleFixedPowOpt(0.0, -5.0, false));
  EXPECT_FALSE(fixed.setPhaseAngleFixedPowOpt(-0.001, 0.0, false));
  EXPECT_TRUE(module.mentions("Reference time value cannot be negative"));
  EXPECT_FALSE(fixed.setDerPhaAngFixedPowOpt(-1.0, 0.0, false));
  EXPECT_TRUE(module.mentions("Cannot set derived phase angle fixed power optimised parameters"));
}

TEST_F(BlockPhaseAngleTest, FlipPowerOptimisedTimesMustIncreaseWithoutOverlap) {
  // Starts are absolute and must lie strictly after the previous end. A flip from 0.0 lasting 10.0
  // ends at 10.0, so a second start of 10.5 passes and 10.0 fails. The pair 5.0 and 5.0 breaks
  // both the order and the overlap rule, and the order message is the one expected.
  const struct {
    std::vector<double> starts, durations;
    const char* message;
  } cases[] = {{{0.0, 10.5}, {10.0, 5.0}, nullptr},
               {{}, {}, "Number of flips must be at least one"},
               {{0.0, 10.0}, {10.0, 5.0}, "Flip start time values must be later than end of previous flip"},
               {{5.0, 5.0}, {1.0, 1.0}, "Flip start time values must be in order of increasing time"},
               {{-1.0}, {1.0}, "Flip start time values cannot be negative"},
               {{0.0, 20.0}, {10.0, 0.0}, "Flip duration values must be positive"}};
  for (const auto& c : cases) {
    module.clearMessages();
    Block block = complete();
    // For the row without flips data() may return null, yet the expected message is about the
    // number of flips, so the count has to be checked before the pointers.
    const bool accepted = block.setPhaseAngleFlipPowOpt(make.scAxis(0, 1, 0), static_cast<int>(c.starts.size()),
                                                        c.starts.data(), c.durations.data(), false);
    EXPECT_EQ(accepted, c.message == nullptr) << module.texts();
    if (c.message != nullptr) {
      EXPECT_TRUE(module.mentions(c.message)) << c.message;
    }
  }
  Block block = complete();
  // The count of 2 is valid, which leaves the null arrays as the reason for the refusal.
  EXPECT_FALSE(block.setPhaseAngleFlipPowOpt(make.scAxis(0, 1, 0), 2, nullptr, nullptr, false));
  EXPECT_TRUE(module.mentions("Flip start times and durations have not been given"));
}

TEST_F(BlockPhaseAngleTest, EvaluationDerivesReferenceTimesAndFlips) {
  Block flip = complete();
  // A single flip keeps its start as the reference time and its timing relative to that: start
  // 100.0 and duration 60.0 give reference 100.0 and an interval from 0.0 to 60.0.
  ASSERT_TRUE(flip.setPhaseAngleFlip(FlipType::PY_POS, 100.0, 60.0, false));
  double reference = 0.0;
  ASSERT_TRUE(flip.getPhaseAngleRefTime(reference));
  EXPECT_EQ(reference, 100.0);
  Block::FlipOption_e option = Block::FlipOption_e::NONE;
  ASSERT_TRUE(flip.getFlipOption(option));
  EXPECT_EQ(option, Block::FlipOption_e::NOMINAL_FLIP);
  int count = 0;
  const double* starts = nullptr;
  const double* ends = nullptr;
  ASSERT_TRUE(flip.getFlipTiming(count, starts, ends));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(starts[0], 0.0);
  EXPECT_EQ(ends[0], 60.0);

  Block flips = complete();
  // Power optimised flips keep absolute times and have no reference time. The ends are start plus
  // duration: 10.0 + 50.0 = 60.0 and 200.0 + 60.0 = 260.0.
  const double flipStarts[] = {10.0, 200.0};
  const double durations[] = {50.0, 60.0};
  ASSERT_TRUE(flips.setPhaseAngleFlipPowOpt(make.scAxis(0, 1, 0), 2, flipStarts, durations, false));
  ASSERT_TRUE(flips.getFlipTiming(count, starts, ends));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(ends[0], 60.0);
  EXPECT_EQ(starts[1], 200.0);
  EXPECT_EQ(ends[1], 260.0);
  ASSERT_TRUE(flips.getFlipOption(option));
  EXPECT_EQ(option, Block::FlipOption_e::NOMINAL_FLIP_PO);
  bool has = true;
  ASSERT_TRUE(flips.getHasPhaseAngleRef(has));
  EXPECT_FALSE(has);

  Block powered = complete();
  // This kind has neither a reference time nor a flip, so both getters must fail, until a
  // reference time is stored explicitly further down.
  powered.setPhaseAnglePowOpt(Block::YDir_e::PLUS_Y, 30.0, Block::YDirComputationType_e::MIN_SLEW_AFTER, false);
  module.clearMessages();
  EXPECT_FALSE(powered.getPhaseAngleRefTime(reference));
  EXPECT_TRUE(module.mentions("Pointing block has not phase angle reference time"));
  EXPECT_FALSE(powered.getFlipOption(option));
  EXPECT_TRUE(module.mentions("Pointing block has not flip manoeuvre"));
  ASSERT_TRUE(powered.setPhaseAngleRefTime(4321.0));
  ASSERT_TRUE(powered.getPhaseAngleRefTime(reference));  // a plain store: no new evaluation
  EXPECT_EQ(reference, 4321.0);
  Block::YDirComputationType_e computation = Block::YDirComputationType_e::NONE;
  ASSERT_TRUE(powered.getYDirComputationType(computation));
  EXPECT_EQ(computation, Block::YDirComputationType_e::MIN_SLEW_AFTER);

  Block derived = complete();
  derived.setDerPhaAngFixedPowOpt(777.0, 3.0, false);
  ASSERT_TRUE(derived.getHasDerPhaAngRef(has));
  EXPECT_TRUE(has);
  // The variable still holds 4321.0 from the block above, so the 0.0 is written by this getter.
  ASSERT_TRUE(derived.getDerPhaAngRefTime(reference));
  EXPECT_EQ(reference, 0.0);
}

TEST_F(BlockPhaseAngleTest, OneFlipManoeuvrePerBlockAndNoneOnCompositeBlocks) {
  Block both = complete();
  // The flips run from 100.0 to 160.0 and from 300.0 to 360.0, so they do not overlap; having two
  // of them is what the block refuses. Both setters succeed, and the conflict is found when
  // getIsComposite evaluates the block.
  ASSERT_TRUE(both.setPhaseAngleFlip(FlipType::PY_NEG, 100.0, 60.0, false));
  ASSERT_TRUE(both.setDerPhaAngFlip(FlipType::MY_NEG, 300.0, 60.0, false)) << module.texts();
  bool composite = true;
  EXPECT_FALSE(both.getIsComposite(composite));
  EXPECT_TRUE(module.mentions("Cannot evaluate flip derived phase angle\nBlockDefinition: Block has already another "
                              "flip manoeuvre"));

  Block raster = complete();
  raster.setOffsetRefAxis(make.scAxis(1, 0, 0), false);
  ASSERT_TRUE(raster.setRasterOffsetAngles(10.0, 2, 1, 0.0, 0.0, {1.0}, {0.0}, {5.0}, 5.0, {10.0},
                                           Block::LineAxis_e::X_AXIS, false));
  module.clearMessages();
  // On a raster block the derived flip is refused by its setter, whereas the nominal flip below is
  // accepted and fails at evaluation. Code that sets a nominal flip must therefore check the
  // evaluation result too.
  EXPECT_FALSE(raster.setDerPhaAngFlip(FlipType::PY_POS, 0.0, 10.0, false));
  EXPECT_TRUE(module.mentions("Type not allowed for composite blocks"));
  ASSERT_TRUE(raster.setPhaseAngleFlip(FlipType::PY_POS, 10.0, 20.0, false));
  EXPECT_FALSE(raster.getIsComposite(composite));
  EXPECT_TRUE(module.mentions("Invalid nominal phase angle type with flip manoeuvres\nBlockDefinition: Option not "
                              "allowed for composite blocks"));
  const double starts[] = {10.0};
  const double durations[] = {5.0};
  // Replaces the nominal flip. It is also accepted here and refused at evaluation, but by a
  // different check with its own message.
  ASSERT_TRUE(raster.setPhaseAngleFlipPowOpt(make.scAxis(0, 1, 0), 1, starts, durations, false));
  module.clearMessages();
  EXPECT_FALSE(raster.getIsComposite(composite));
  EXPECT_TRUE(module.mentions("Unsupported flip manoeuvre option\nBlockDefinition: Option not allowed for composite"));
}

TEST_F(BlockPhaseAngleTest, ASetterReplacesAKindWhoseAxesItFreed) {
  // The derived flip asks whether the block evaluates; the align angle it
  // replaces has given up its axes by then and must not be evaluated.
  Block block = complete();
  ASSERT_TRUE(block.setDerPhaAngAlignAxis(make.scAxis(0, 1, 0), make.inertial(1, 0, 0), 15.0, false));
  ASSERT_TRUE(block.setDerPhaAngFlip(FlipType::PY_POS, 50.0, 20.0, false)) << module.texts();
  Angle type = Angle::UNDEFINED;
  ASSERT_TRUE(block.getDerPhaAngType(type));
  EXPECT_EQ(type, Angle::FLIP);
}

TEST_F(BlockPhaseAngleTest, RationaliseMovesAnOffsetFreeDerivedAngleToTheNominalOne) {
  Block withOffsets = complete();
  // Offsets are what hold the derived angle in place: with them rationalisePhaseAngles leaves it
  // as ALIGN_SC_AXIS, and without them it moves.
  withOffsets.setOffsetXAxis(make.scAxis(1, 0, 0), false);
  withOffsets.setFixedOffsetAngles(1.0, 0.0, 0.0);
  ASSERT_TRUE(withOffsets.setDerPhaAngAlignAxis(make.scAxis(0, 1, 0), make.inertial(1, 0, 0), 15.0, false));
  withOffsets.rationalisePhaseAngles();
  Angle type = Angle::UNDEFINED;
  ASSERT_TRUE(withOffsets.getDerPhaAngType(type)) << module.texts();
  EXPECT_EQ(type, Angle::ALIGN_SC_AXIS);

  Block plain = complete();
  ASSERT_TRUE(plain.setDerPhaAngAlignAxis(make.scAxis(0, 1, 0), make.inertial(1, 0, 0), 15.0, true));
  plain.rationalisePhaseAngles();
  // An absent derived angle is a normal state, reported as UNDEFINED with success. A missing
  // nominal angle makes getPhaseAngleType fail instead.
  ASSERT_TRUE(plain.getDerPhaAngType(type));
  EXPECT_EQ(type, Angle::UNDEFINED);
  sims::DirectionDefinition sc(module.registry());
  sims::DirectionDefinition in(module.registry());
  double angle = 0.0;
  // The move takes the axes along with the angle: the spacecraft axis still points along +Y.
  ASSERT_TRUE(plain.getPhaseAngleAlignAxis(sc, in, angle));
  EXPECT_EQ(angle, 15.0);
  double y[3];
  ASSERT_TRUE(sc.getDirection(y));
  EXPECT_EQ(y[1], 1.0);
  EXPECT_FALSE(plain.getDefinedFlags().phaseAngleDefined);  // the derived angle was a default
  EXPECT_TRUE(plain.getDefinedFlags().phaseAngleAzimuthDefined);
  // The azimuth flag moves with the angle, so the derived one must end up clear.
  EXPECT_FALSE(plain.getDefinedFlags().derPhaAngAzimuthDefined);
}

}  // namespace
