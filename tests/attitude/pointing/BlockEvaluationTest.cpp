#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockHandler.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace qent_test;
using Block = sims::BlockDefinition;
using Mode = Block::PointingMode_e;
using Hga = Block::HGARequest_e;

class BlockEvaluationTest : public BlockFixture {
protected:
  // Evaluation fails and says so with these two lines in a row.
  void expectRefusal(Block& block, const std::string& first, const std::string& second) {
    module.clearMessages();
    EXPECT_FALSE(block.resolve_and_evaluate()) << first;
    EXPECT_TRUE(module.mentions(first + "\nBlockDefinition: " + second)) << module.texts();
  }
  Block& predefined(const std::string& name, Mode mode) {
    auto* block = new Block(complete(mode));
    block->setCurrentName(name);
    module.blocks->addItem(*block);
    return *block;
  }

};

TEST_F(BlockEvaluationTest, SpiceAndCaptureBlocksNeedNoBoresightPhaseAngleOrAntennaRequest) {
  Block spice(module.registry());
  spice.setSPICEPointing(true);
  ASSERT_TRUE(spice.resolve_and_evaluate());
  EXPECT_TRUE(spice.getIsDynamic());
  bool skip = false;
  ASSERT_TRUE(spice.getSkipConstraintChecks(skip));
  EXPECT_TRUE(skip);

  Block capture(module.registry());
  capture.setCapturePointing(20.0, nullptr, false);
  ASSERT_TRUE(capture.resolve_and_evaluate()) << module.texts();
  capture.setBoresight(make.scAxis(0, 0, 1), false);
  expectRefusal(capture, "Cannot evaluate capture pointing mode", "Boresight is not allowed here");
  capture.resetBoresight();
  capture.setOffsetRefAxis(make.scAxis(1, 0, 0), false);
  expectRefusal(capture, "Cannot evaluate capture pointing mode", "Offset reference axis is not allowed here");

  Block gsep(module.registry());
  gsep.setGSEPPointing(true, false, true);
  gsep.setHGARequest(Hga::TRACK, false);
  expectRefusal(gsep, "Cannot evaluate incomplete block", "Block definition is missing the boresight");
  gsep.setBoresight(make.scAxis(0, 0, 1), false);
  ASSERT_TRUE(gsep.resolve_and_evaluate()) << module.texts();
  gsep.setPhaseAnglePowOpt(Block::YDir_e::PLUS_Y, 0.0, Block::YDirComputationType_e::NONE, false);
  expectRefusal(gsep, "Cannot evaluate GSEP pointing mode", "Nominal phase angle is not allowed here");
}

TEST_F(BlockEvaluationTest, StagesRunInOrderAndTheAntennaRequestComesLast) {
  Block block(module.registry());
  expectRefusal(block, "Cannot evaluate incomplete block", "Block definition is missing the boresight");
  block.setBoresight(make.scAxis(0, 0, 1), false);
  expectRefusal(block, "Cannot evaluate incomplete block", "Block definition is missing the phase angle");
  block.setPhaseAngleAlignAxis(make.scAxis(1, 0, 0), make.inertial(0, 0, 1), false);
  expectRefusal(block, "Cannot evaluate incomplete block", "Block definition is missing the pointing mode");
  block.setInertialPointing(make.inertial(1, 0, 0));
  block.setFixedOffsetAngles(1.0, 0.0, 0.0);
  expectRefusal(block, "Cannot evaluate incomplete block with offset rotations",
                "Block definition is missing offset reference axis");
  block.setOffsetYAxis(make.scAxis(0, 1, 0), false);
  block.setFixedParamsDefined(true, false, false);
  expectRefusal(block, "Cannot evaluate incomplete block with offset rotations",
                "Block definition defines offset X angle but is missing offset X axis direction");
  block.setFixedParamsDefined(false, true, true);
  expectRefusal(block, "Cannot evaluate incomplete block with offset rotations",
                "Block definition defines offset Z angle but is missing offset Z axis direction");
  block.setFixedParamsDefined(false, true, false);
  expectRefusal(block, "Cannot evaluate incomplete block", "Block definition is missing HGA request option");
  block.setHGARequest(Hga::MAINT, true);
  ASSERT_TRUE(block.resolve_and_evaluate()) << module.texts();
  Hga request = Hga::UNDEFINED;
  ASSERT_TRUE(block.getHGARequest(request));
  EXPECT_EQ(request, Hga::TRACK_WHEN_POSSIBLE);

  // A reference axis turns the Y angle as well as the X angle.
  Block referenced = complete(Mode::INERTIAL);
  referenced.setOffsetRefAxis(make.scAxis(1, 0, 0), false);
  referenced.setFixedOffsetAngles(1.0, 2.0, 0.0);
  referenced.setFixedParamsDefined(true, true, false);
  EXPECT_TRUE(referenced.resolve_and_evaluate()) << module.texts();

  Block maintenance = complete(Mode::INERTIAL);
  maintenance.setHGARequest(Hga::MAINT, false);
  maintenance.setIsMaintenanceBlock(true);
  ASSERT_TRUE(maintenance.getHGARequest(request));
  EXPECT_EQ(request, Hga::MAINT);
}

TEST_F(BlockEvaluationTest, OffsetAxesAreCheckedAgainstTheBoresightAndEachOther) {
  Block aligned = complete(Mode::INERTIAL);
  aligned.setOffsetRefAxis(make.scAxis(0, 0, 2), false);
  aligned.setFixedOffsetAngles(1.0, 0.0, 0.0);
  module.clearMessages();
  EXPECT_FALSE(aligned.resolve_and_evaluate());
  EXPECT_TRUE(module.mentions("Offset reference axis aligned with boresight"));
  aligned.setOffsetRefAxis(make.scAxis(0, 0, -1), false);  // opposite is fine
  EXPECT_TRUE(aligned.resolve_and_evaluate()) << module.texts();
  aligned.setOffsetRefAxis(make.inertial(0, 0, 1), false);  // inertial axes are never compared
  EXPECT_TRUE(aligned.resolve_and_evaluate()) << module.texts();

  Block redundant = complete(Mode::INERTIAL);
  redundant.setInputTimeRange(0.0, 100.0);
  redundant.setOffsetRefAxis(make.scAxis(1, 0, 0), false);
  redundant.setOffsetXAxis(make.scAxis(0, 1, 0), false);
  redundant.setOffsetYAxis(make.scAxis(0, 2, 0), false);
  module.clearMessages();
  ASSERT_TRUE(redundant.resolve_and_evaluate());
  EXPECT_TRUE(module.mentions("Redundant offset reference axis definition\nBlockDefinition: No offset angles have "
                              "been defined"));
  EXPECT_TRUE(module.mentions("Offset X axis aligned with offset Y axis (block start time = 2000-01-01T12:00:00)"));
}

TEST_F(BlockEvaluationTest, BlocksResolveThroughPredefinedBlocksAndForgetTheirDefinedFlags) {
  Block& stored = predefined("Nadir", Mode::TRACK);
  stored.setTrackParamsDefined(true, true, true);
  stored.setOffsetXAxis(make.scAxis(1, 0, 0), false);
  stored.setMaintBlockNumber(7);
  Block user(module.registry());
  user.setReferenceName("NADIR");
  Mode mode = Mode::UNDEFINED;
  ASSERT_TRUE(user.getPointingMode(mode)) << module.texts();
  EXPECT_EQ(mode, Mode::TRACK);
  int number = 0;
  ASSERT_TRUE(user.getMaintBlockNumber(number));
  EXPECT_EQ(number, 7);
  const Block::DefinedFlags_s& flags = user.getDefinedFlags();
  EXPECT_FALSE(flags.pointingModeDefined || flags.boresightDefined || flags.phaseAngleDefined ||
               flags.trackTargetDefined || flags.hgaRequestDefined || flags.maintBlockNumberDefined);
  EXPECT_TRUE(flags.trackOffsetDirectionDefined);
  EXPECT_TRUE(flags.offsetXAxisDefined);

  Block lost(module.registry());
  lost.setReferenceName("Limb");
  lost.setFileAndLineTrace("ptr.xml", 9);
  for (int attempt = 0; attempt < 2; ++attempt) {
    module.clearMessages();
    EXPECT_FALSE(lost.getPointingMode(mode));
    EXPECT_TRUE(module.mentions("Cannot resolve block definition Limb"));
  }
  predefined("Limb", Mode::LIMB);
  lost.setReferenceName("limb");
  ASSERT_TRUE(lost.getPointingMode(mode));
  EXPECT_EQ(mode, Mode::LIMB);

  Block& first = predefined("First", Mode::INERTIAL);
  Block& second = predefined("Second", Mode::INERTIAL);
  first.setReferenceName("Second");
  second.setReferenceName("First");
  module.clearMessages();
  EXPECT_FALSE(first.resolve_and_evaluate());
  EXPECT_TRUE(module.mentions("Circular chain of definition references"));
}

}  // namespace
