#include "attitude/model/AttitudeProfile.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockMetadataPlanning.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace qent_test;
using Block = sims::BlockDefinition;
using Mode = Block::PointingMode_e;
using Angle = Block::AngleType_e;
using LineAxis = Block::LineAxis_e;

using BlockDefinitionTest = BlockFixture;

TEST_F(BlockDefinitionTest, NewBlocksAllowAntennaRequestsOnly) {
  Block block = complete(Mode::INERTIAL);
  struct Flag {
    bool (Block::*get)(bool&);
    bool expected;
  };
  const Flag flags[] = {{&Block::getIsMaintenanceBlock, false}, {&Block::getMustBehaveLikeSlew, false},
                        {&Block::getHasInternalSlews, false},   {&Block::getAllowAttitude, false},
                        {&Block::getAllowHGARequest, true},     {&Block::getAllowMGARequest, true},
                        {&Block::getAllowResetWheelMomentum, false}, {&Block::getSkipConstraintChecks, false}};
  for (const Flag& flag : flags) {
    bool value = !flag.expected;
    ASSERT_TRUE((block.*flag.get)(value)) << module.texts();
    EXPECT_EQ(value, flag.expected);
  }
  Angle derived = Angle::FLIP;
  ASSERT_TRUE(block.getDerPhaAngType(derived));
  EXPECT_EQ(derived, Angle::UNDEFINED);
  EXPECT_EQ(Block(module.registry()).getPhaseAngleYDir(), Block::YDir_e::MINUS_Y);
  EXPECT_FALSE(block.hasResetWheelMomentumValues());
  EXPECT_FALSE(block.isSaRotFixed());
  EXPECT_EQ(block.getSaFixRotAngle(1.0), 0.0);
  EXPECT_EQ(block.getMissionPointingModeAsStr(), "Generic");
}

TEST_F(BlockDefinitionTest, WriterTableSendsTheMissionDialectToItsWriter) {
  Block block(module.registry());
  using sims::ConfigDefinitions::Mission_e;
  EXPECT_EQ(block.getBlockWriter(sims::ConfigDefinitions::MISSION_ZORIX), Block::BlockWriter_e::ZORIX_WRITER);
  for (Mission_e mission : {sims::ConfigDefinitions::MISSION_GENERIC, sims::ConfigDefinitions::MISSION_QYRANTE,
                            sims::ConfigDefinitions::MISSION_TAQUOLE, sims::ConfigDefinitions::MISSION_ZAV}) {
    EXPECT_EQ(block.getBlockWriter(mission), Block::BlockWriter_e::GENERIC_WRITER);
  }
}

TEST_F(BlockDefinitionTest, EveryModeButSpiceEqualsItsCopy) {
  const Mode modes[] = {Mode::INERTIAL, Mode::TRACK,       Mode::GROUND_TRACK, Mode::LIMB,
                        Mode::VELOCITY, Mode::SPECULAR,    Mode::TERMINATOR,   Mode::ILLUM_POINT,
                        Mode::CAPTURE,  Mode::GSEP,        Mode::SPICE};
  for (Mode mode : modes) {
    Block block = complete(mode);
    ASSERT_TRUE(block.resolve_and_evaluate()) << static_cast<int>(mode) << module.texts();
    Block copy(block);
    EXPECT_TRUE(copy.getIsEvaluated());
    for (bool initial : {false, true}) {
      bool equal = initial;
      ASSERT_TRUE(block.checkIfEqual(copy, equal)) << static_cast<int>(mode);
      EXPECT_EQ(equal, mode != Mode::SPICE) << static_cast<int>(mode);
    }
  }
  Block undefined(module.registry());
  Block other = complete(Mode::INERTIAL);
  bool equal = true;
  EXPECT_FALSE(undefined.checkIfEqual(other, equal));
  EXPECT_TRUE(equal);
}

TEST_F(BlockDefinitionTest, ComparisonFindsDifferencesAndRefusesMismatchedTrackOffsets) {
  Block a = complete(Mode::INERTIAL);
  Block b = complete(Mode::INERTIAL);
  bool equal = false;
  ASSERT_TRUE(a.checkIfEqual(b, equal));
  EXPECT_TRUE(equal);
  const struct {
    const char* what;
    void (*change)(Block&, const BlockBuilder&);
  } changes[] = {
      {"boresight", [](Block& x, const BlockBuilder& m) { x.setBoresight(m.scAxis(0.0, 0.0, -1.0), false); }},
      {"phase angle", [](Block& x, const BlockBuilder& m) {
         x.setPhaseAngleAlignAxis(m.scAxis(1.0, 0.0, 0.0), m.inertial(0.0, 0.0, 1.0), 5.0, false);
       }},
      {"target", [](Block& x, const BlockBuilder& m) { x.setInertialPointing(m.inertial(1.0, 2.0, 0.6)); }},
      {"fixed offsets", [](Block& x, const BlockBuilder& m) {
         x.setOffsetXAxis(m.scAxis(1.0, 0.0, 0.0), false);
         x.setFixedOffsetAngles(1.0, 0.0, 0.0);
       }},
      {"MGA request", [](Block& x, const BlockBuilder&) { x.setMGARequest(Block::MGARequest_e::STOW, false); }},
  };
  for (const auto& change : changes) {
    Block changed = complete(Mode::INERTIAL);
    change.change(changed, make);
    equal = true;
    ASSERT_TRUE(a.checkIfEqual(changed, equal)) << change.what << module.texts();
    EXPECT_FALSE(equal) << change.what;
  }

  Block plain = complete(Mode::TRACK);
  Block offset = complete(Mode::TRACK);
  offset.setTrackPointing(make.object(OrbitEnvironment::MARS), make.inertial(1.0, 0.0, 0.0), 0.0);
  equal = true;
  EXPECT_FALSE(plain.checkIfEqual(offset, equal));
  EXPECT_TRUE(equal);
}

TEST_F(BlockDefinitionTest, RastersThatDifferOnlyInReferenceTimeAreEqual) {
  auto raster = [&](double refTime) {
    Block block = complete(Mode::INERTIAL);
    block.setOffsetRefAxis(make.scAxis(1.0, 0.0, 0.0), false);
    EXPECT_TRUE(block.setRasterOffsetAngles(refTime, 2, 2, 0.0, 0.0, {1.0}, {1.0}, {5.0}, 20.0, {10.0},
                                            LineAxis::X_AXIS, false));
    return block;
  };
  Block first = raster(1000.0);
  Block second = raster(2000.0);
  bool equal = false;
  ASSERT_TRUE(first.checkIfEqual(second, equal)) << module.texts();
  EXPECT_TRUE(equal);
}

TEST_F(BlockDefinitionTest, CopiesOwnTheirDefinitionsAndEvaluationOutputs) {
  auto source = std::make_unique<Block>(complete(Mode::INERTIAL));
  source->setOffsetRefAxis(make.scAxis(1.0, 0.0, 0.0), false);
  ASSERT_TRUE(source->setRasterOffsetAngles(500.0, 3, 2, 0.0, 0.0, {1.0}, {2.0}, {5.0}, 20.0, {10.0},
                                            LineAxis::Y_AXIS, true));
  ASSERT_TRUE(source->resolve_and_evaluate());
  Block copy(*source);
  EXPECT_TRUE(copy.getIsEvaluated());
  int count = 0;
  ASSERT_TRUE(copy.getNrOfSubPointings(count));
  EXPECT_EQ(count, 11);
  double start = 0.0, end = 0.0;
  ASSERT_TRUE(copy.getCompositeTiming(start, end));
  // Three lines of two points along Y: six dwells, three point slews, two line slews.
  EXPECT_EQ(end, 6 * 10.0 + 3 * 5.0 + 2 * 20.0);

  Block fresh = complete(Mode::INERTIAL);
  Block unevaluatedCopy(fresh);
  EXPECT_FALSE(unevaluatedCopy.getIsEvaluated());
  Mode mode = Mode::UNDEFINED;
  ASSERT_TRUE(unevaluatedCopy.getPointingMode(mode));
  EXPECT_EQ(mode, Mode::INERTIAL);

  source->setBoresight(make.scAxis(1.0, 0.0, 0.0), false);
  source.reset();
  sims::DirectionDefinition boresight(module.registry());
  ASSERT_TRUE(copy.getBoresight(boresight));
  double out[3];
  ASSERT_TRUE(boresight.getDirection(out));
  EXPECT_EQ(out[2], 1.0);
}

TEST_F(BlockDefinitionTest, AssignmentReplacesAxesAndWheelMomentum) {
  Block target = complete(Mode::INERTIAL);
  target.setOffsetRefAxis(make.scAxis(1.0, 0.0, 0.0), false);
  sims::WMMReset_s reset;
  reset.wheels[1] = {true, 3.5};
  target.setResetWheelMomentumValues(&reset, false);
  target.setWolTime({1.0}, {2.0});
  const Block source = complete(Mode::INERTIAL);
  target = source;
  bool defined = true;
  ASSERT_TRUE(target.getOffsetRefAxisDefined(defined));
  EXPECT_FALSE(defined);
  EXPECT_FALSE(target.hasResetWheelMomentumValues());
  EXPECT_EQ(target.getResetWheelMomentumValues(), nullptr);
  std::vector<double> starts, durations;
  target.getWolTime(starts, durations);
  EXPECT_EQ(starts, std::vector<double>{1.0});  // the target keeps its own WOL slots
}

TEST_F(BlockDefinitionTest, WheelMomentumKeepsOnlyTheDefinedWheels) {
  Block block(module.registry());
  sims::WMMReset_s reset;
  reset.wheels[1] = {true, -2.5};
  reset.wheels[3].value = 9.0;  // not defined: stored as 0
  ASSERT_TRUE(block.setResetWheelMomentumValues(&reset, true));
  ASSERT_TRUE(block.hasResetWheelMomentumValues());
  EXPECT_TRUE(block.getResetRwAccMomIsAssMomentum());
  const sims::WMMReset_s* stored = block.getResetWheelMomentumValues();
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->wheels[1].set);
  EXPECT_EQ(stored->wheels[1].value, -2.5);
  for (int wheel : {0, 2, 3}) {
    EXPECT_FALSE(stored->wheels[wheel].set);
    EXPECT_EQ(stored->wheels[wheel].value, 0.0);
  }
  Block none(module.registry());
  const sims::WMMReset_s undefined;
  ASSERT_TRUE(none.setResetWheelMomentumValues(&undefined, true));
  EXPECT_FALSE(none.hasResetWheelMomentumValues());
  EXPECT_FALSE(none.getResetRwAccMomIsAssMomentum());
  EXPECT_EQ(none.getResetWheelMomentumValues(), nullptr);
}

TEST_F(BlockDefinitionTest, InternalSlewDurationsAreCheckedInOrder) {
  const struct {
    double values[4];
    const char* message;
  } cases[] = {{{0.0, 5.0, 5.0, 0.0}, nullptr},
               {{-1.0, 5.0, 5.0, 0.0}, "Cannot set duration for internal slew border before"},
               {{0.0, 0.0, 5.0, 0.0}, "Cannot set duration for internal slew before"},
               {{0.0, 5.0, -2.0, 0.0}, "Cannot set duration for internal slew after"},
               {{0.0, 5.0, 5.0, -0.1}, "Cannot set duration for internal slew border after"}};
  for (const auto& c : cases) {
    module.clearMessages();
    Block block = complete(Mode::INERTIAL);
    EXPECT_EQ(block.setIntSlewsDuration(c.values[0], c.values[1], c.values[2], c.values[3]), c.message == nullptr);
    if (c.message != nullptr) {
      EXPECT_TRUE(module.mentions(c.message)) << c.message;
    }
  }
  Block block = complete(Mode::INERTIAL);
  ASSERT_TRUE(block.setIntSlewsDuration(1.0, 2.0, 3.0, 4.0));
  double d[4];
  EXPECT_FALSE(block.getIntSlewsDuration(d[0], d[1], d[2], d[3]));
  EXPECT_TRUE(module.mentions("Block does not have internal slews"));
  block.setHasInternalSlews(true);
  ASSERT_TRUE(block.getIntSlewsDuration(d[0], d[1], d[2], d[3]));
  EXPECT_EQ(d[3], 4.0);
}

TEST_F(BlockDefinitionTest, BoresightAndAntennaRequestSetters) {
  Block block = complete(Mode::INERTIAL);
  EXPECT_FALSE(block.setBoresight(make.inertial(0.0, 0.0, 1.0), false));
  EXPECT_TRUE(module.mentions("Cannot set boresight direction\nBlockDefinition: Direction is not relative to the "
                              "SPACECRAFT frame"));
  EXPECT_FALSE(block.getDefinedFlags().boresightDefined);
  ASSERT_TRUE(block.setBoresight(make.scAxis(0.0, 0.0, 1.0), true));
  bool present = false;
  ASSERT_TRUE(block.getBoresightDefined(present));
  EXPECT_TRUE(present);
  EXPECT_FALSE(block.getDefinedFlags().boresightDefined);  // a parser's default is not written back
  sims::DirectionDefinition same = make.scAxis(0.0, 0.0, 2.0);
  EXPECT_TRUE(block.checkBoresight(same));

  module.clearMessages();
  EXPECT_FALSE(block.setHGARequest(Block::HGARequest_e::UNDEFINED, false));
  EXPECT_TRUE(module.mentions("Cannot set HGA request parameter\nBlockDefinition: Using implicit default value UNDEFINED"));
  Block::HGARequest_e request = Block::HGARequest_e::UNDEFINED;
  ASSERT_TRUE(block.getHGARequest(request));
  EXPECT_EQ(request, Block::HGARequest_e::TRACK);
  ASSERT_TRUE(block.setHGARequest(Block::HGARequest_e::STOW, true));
  EXPECT_FALSE(block.getDefinedFlags().hgaRequestDefined);
}

TEST_F(BlockDefinitionTest, PointingParameterFlagsFollowTheCurrentMode) {
  // Which of the four arguments each mode reads, and into which flag.
  const struct {
    Mode mode;
    int argument;
    bool Block::DefinedFlags_s::*flag;
  } cases[] = {{Mode::INERTIAL, 0, &Block::DefinedFlags_s::inertialTargetDefined},
               {Mode::TRACK, 0, &Block::DefinedFlags_s::trackTargetDefined},
               {Mode::GROUND_TRACK, 0, &Block::DefinedFlags_s::groundTrackTargetDefined},
               {Mode::LIMB, 1, &Block::DefinedFlags_s::limbTargetDefined},
               {Mode::LIMB, 2, &Block::DefinedFlags_s::limbHeightDefined},
               {Mode::LIMB, 3, &Block::DefinedFlags_s::limbSurfaceDefined},
               {Mode::SPECULAR, 3, &Block::DefinedFlags_s::specularSurfaceDefined},
               {Mode::TERMINATOR, 3, &Block::DefinedFlags_s::terminatorSurfaceDefined},
               {Mode::ILLUM_POINT, 3, &Block::DefinedFlags_s::illumPointSurfaceDefined}};
  for (const auto& c : cases) {
    for (int given = 0; given < 4; ++given) {
      Block block = complete(c.mode);
      block.setPointingParamsDefined(given == 0, given == 1, given == 2, given == 3);
      EXPECT_EQ(block.getDefinedFlags().*c.flag, given == c.argument) << static_cast<int>(c.mode) << " " << given;
    }
  }
  for (Mode mode : {Mode::VELOCITY, Mode::CAPTURE, Mode::GSEP, Mode::SPICE}) {
    Block block = complete(mode);
    const Block::DefinedFlags_s before = block.getDefinedFlags();
    block.setPointingParamsDefined(true, true, true, true);
    EXPECT_EQ(0, std::memcmp(&before, &block.getDefinedFlags(), sizeof(before))) << static_cast<int>(mode);
  }
}

TEST_F(BlockDefinitionTest, RelativeReferenceTimesFillOnlyTheUnsetOnes) {
  Block block = complete(Mode::TRACK);
  block.setTargetRefTime(30.0);
  block.setPhaseAngleFixedPowOpt(40.0, 0.0, false);
  Block::ReferenceTime_s refs;
  refs.phaseAngleRefTime = 7.0;
  refs.otherRefTime = 9.0;
  ASSERT_TRUE(block.getRelativeRefTime(1000.0, refs));
  EXPECT_EQ(refs.targetRefTime, 1030.0);
  EXPECT_EQ(refs.phaseAngleRefTime, 7.0);
  EXPECT_EQ(refs.compositeRefTime, 0.0);
  EXPECT_EQ(refs.derPhaAngRefTime, 0.0);
  EXPECT_EQ(refs.otherRefTime, 9.0);
}

TEST_F(BlockDefinitionTest, ModeSettersRefuseTargetsOfTheWrongKind) {
  const struct {
    const char* what;
    bool (*set)(Block&, const BlockBuilder&);
    const char* message;
  } cases[] = {
      {"spacecraft target", [](Block& b, const BlockBuilder& m) { return b.setInertialPointing(m.scAxis(1, 0, 0)); },
       "Target direction is not relative to the INERTIAL frame"},
      {"moving target",
       [](Block& b, const BlockBuilder& m) {
         return b.setInertialPointing(m.between(OrbitEnvironment::QENTSAT, OrbitEnvironment::SUN, false));
       },
       "Target direction is dynamic instead of inertial"},
      {"object ground target",
       [](Block& b, const BlockBuilder& m) { return b.setGroundTrackPointing(m.object(OrbitEnvironment::MARS)); },
       "Ground target position is not of type landmark"},
      {"coordinates velocity",
       [](Block& b, const BlockBuilder& m) { return b.setVelocityPointing(m.inertial(1, 0, 0)); },
       "Target direction not defined using ORIGIN and TARGET"},
      {"position velocity",
       [](Block& b, const BlockBuilder& m) {
         return b.setVelocityPointing(m.between(OrbitEnvironment::QENTSAT, OrbitEnvironment::SUN, false));
       },
       "Cannot set velocity pointing parameters"},
      {"spacecraft limb reference",
       [](Block& b, const BlockBuilder& m) {
         return b.setLimbPointing(m.scAxis(1, 0, 0), 0.0, sims::SurfaceDefinition::LimbHeightType_e::LIMB_HEIGHT_ANGLE,
                                  m.marsSphere());
       },
       "Direction is not relative to the INERTIAL frame"},
      {"spacecraft track offset",
       [](Block& b, const BlockBuilder& m) {
         return b.setTrackPointing(m.object(OrbitEnvironment::MARS), m.scAxis(1, 0, 0), 10.0);
       },
       "Direction is not relative to the INERTIAL frame"},
  };
  for (const auto& c : cases) {
    module.clearMessages();
    Block block = complete(Mode::TRACK);
    EXPECT_FALSE(c.set(block, make)) << c.what;
    EXPECT_TRUE(module.mentions(c.message)) << c.what << "\n" << module.texts();
    module.clearMessages();
    Mode mode = Mode::TRACK;
    EXPECT_FALSE(block.getPointingMode(mode)) << c.what;
    EXPECT_TRUE(module.mentions("Block definition is missing the pointing mode")) << c.what;
  }
}

TEST_F(BlockDefinitionTest, CaptureAndGsepSetters) {
  Block block = complete(Mode::INERTIAL);
  Block::ReferenceTime_s refs;
  refs.compositeRefTime = 12.0;
  ASSERT_TRUE(block.setCapturePointing(250.0, &refs, false));
  bool present = true;
  ASSERT_TRUE(block.getBoresightDefined(present));
  EXPECT_FALSE(present);
  double time = 0.0;
  bool absolute = true;
  ASSERT_TRUE(block.getCapturePointing(time, absolute));
  EXPECT_EQ(time, 250.0);
  EXPECT_FALSE(absolute);
  Angle angle = Angle::FLIP;
  ASSERT_TRUE(block.getPhaseAngleType(angle));
  EXPECT_EQ(angle, Angle::UNDEFINED);

  Block track = complete(Mode::TRACK);
  EXPECT_FALSE(track.setCaptureBlockDef(&block, nullptr));
  EXPECT_TRUE(module.mentions("Pointing mode is not CAPTURE"));
  Block other = complete(Mode::CAPTURE);
  EXPECT_FALSE(block.setCaptureBlockDef(&other, nullptr));
  EXPECT_TRUE(module.mentions("Referenced block for capture cannot be a capture block"));
  track.setHasInternalSlews(true);
  EXPECT_FALSE(block.setCaptureBlockDef(&track, nullptr));
  EXPECT_TRUE(module.mentions("Referenced block for capture cannot have internal slews"));

  Block fresh(module.registry());
  fresh.setGSEPPointing(true, false, true);
  EXPECT_FALSE(fresh.getDefinedFlags().pointingModeDefined);
  Block afterTrack = complete(Mode::TRACK);
  afterTrack.setGSEPPointing(false, false, false);
  EXPECT_TRUE(afterTrack.getDefinedFlags().pointingModeDefined);

  module.clearMessages();
  EXPECT_FALSE(track.getTargetRefTime(time));
  EXPECT_TRUE(module.mentions("Pointing block has not target reference time"));
}

TEST_F(BlockDefinitionTest, MissionPointingModeTexts) {
  using Mission = Block::MissionPointingMode_e;
  Block block(module.registry());
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, "Generic"},      {1, "Sun Tracking"},          {2, "Sun Tracking Fixroll"},
               {3, "Occultation"},  {4, "Nadir Power Optimised"}, {5, "Nadir Ground Track"},
               {6, "Nadir Yaw Suspension"}, {7, "Unknown"},       {9, "Unknown"},  {-1, "Unknown"}};
  for (const auto& c : cases) {
    block.setMissionPointingMode(static_cast<Mission>(c.value));
    EXPECT_EQ(block.getMissionPointingModeAsStr(), c.text);
  }
  Block nadir = complete(Mode::TRACK);
  nadir.setNadirPointing(make.object(OrbitEnvironment::MARS));
  Mission mission = Mission::GENERIC;
  ASSERT_TRUE(nadir.getMissionPointingMode(mission));
  EXPECT_EQ(mission, Mission::NADIR_YDIR_AUTO);
}

TEST_F(BlockDefinitionTest, PlanningMetadataIsCreatedOnceAndCopiedWithTheBlock) {
  Block block = complete(Mode::INERTIAL);
  EXPECT_FALSE(block.hasBlockMetadataPlanning());
  sims::BlockMetadataPlanning* metadata = block.getBlockMetadataPlanning();
  EXPECT_EQ(block.getBlockMetadataPlanning(), metadata);
  metadata->addMetadataPlanningSubNodes("status", "draft");
  Block copy(block);
  ASSERT_TRUE(copy.hasBlockMetadataPlanning());
  EXPECT_NE(copy.getBlockMetadataPlanning(), metadata);
  EXPECT_TRUE(copy.getBlockMetadataPlanning()->hasMetadataPlanningSubNodes("status"));
}

}  // namespace
