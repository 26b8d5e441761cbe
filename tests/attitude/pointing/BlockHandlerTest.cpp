/*
 * Checks how a block handler stores, looks up, validates and resolves block and geometry
 * definitions. The fixture puts heap-allocated definitions into the handler of a test module, and
 * the tests then drive the handler and read its results or the module's message buffer. A block's
 * name decides its role: named blocks are found by name, unnamed ones by index. Messages pile up
 * until they are cleared, so the order of steps within a test matters.
 */
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/PointingBlock.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qent_test;
using Block = sims::BlockDefinition;
using Mode = Block::PointingMode_e;
using sims::BlockReference;
using sims::PointingBlock;

class BlockHandlerTest : public ::testing::Test {
protected:
  // An empty name leaves the block unnamed, which makes it a timeline block. The block is always
  // made complete, so a test that needs a faulty one resets the mode through the returned
  // reference. That works only because the handler holds this very object and not a copy.
  Block& addBlock(const std::string& name, Mode mode = Mode::INERTIAL) {
    auto* block = new Block(module.registry());
    make.complete(*block, mode);
    if (!name.empty()) {
      block->setCurrentName(name);
    }
    module.blocks->addItem(*block);
    return *block;
  }
  template <class T>
  T& add(T* definition, const std::string& name, const char* file = "defs.xml", int line = 1) {
    definition->setCurrentName(name);
    definition->setFileAndLineTrace(file, line);
    module.blocks->addItem(*definition);
    return *definition;
  }
  // Text, file and line must match in one and the same message, so a right text with the wrong
  // trace does not count. The text may be any part of the message.
  bool messageWithTrace(const std::string& text, const std::string& file, int line) const {
    for (const auto& message : module.module.messages->getMessageBuffer()) {
      if (message.text.find(text) != std::string::npos && message.fileTrace == file && message.lineTrace == line) {
        return true;
      }
    }
    return false;
  }

  // Members are initialised in the order they are declared, and both the builder and the handler
  // reference are taken from the module, so it has to stay first.
  PointingModule module;
  BlockBuilder make{module.registry()};
  sims::BlockHandler& handler = *module.blocks;
};

TEST_F(BlockHandlerTest, NamedBlocksArePredefinedAndUnnamedOnesBelongToTheTimeline) {
  Block& named = addBlock("Obs");
  Block& first = addBlock("");
  Block& second = addBlock("");
  EXPECT_EQ(handler.getBlockDefinition("OBS"), &named);
  // Three blocks were added but the count is 2, since the named one is left out; the indices 0 and
  // 1 follow the order in which the unnamed blocks were added.
  EXPECT_EQ(handler.getNrOfBlockDefinitions(), 2);
  EXPECT_EQ(handler.getBlockDefByIndex(0), &first);
  EXPECT_EQ(handler.getBlockDefByIndex(1), &second);
  EXPECT_EQ(handler.getBlockDefByIndex(2), nullptr);
  EXPECT_EQ(handler.getBlockDefByIndex(-1), nullptr);
  EXPECT_EQ(handler.getBlockDefinition("Nothing"), nullptr);

  EXPECT_EQ(handler.getOutputDefs().precision, 9);
  EXPECT_EQ(handler.getOutputDefs().indent, "   ");
  EXPECT_EQ(handler.getOutputDefs().valuePad, " ");
  EXPECT_TRUE(handler.getOutputDefs().writeBlockNumbers);
  EXPECT_FALSE(handler.getOutputDefs().writeAllElements);

  add(new sims::PositionDefinition(make.object(OrbitEnvironment::MARS)), "Base");
  handler.setDefinitionsFileName("defs.xml");
  handler.setEOLType(sims::OutputDefinitions::EOL_CRLF);
  // With true, the timeline blocks go while named blocks, other definitions and the file name
  // stay. With false those go as well, and the line end setting returns to its default.
  handler.cleanup(true);
  EXPECT_EQ(handler.getNrOfBlockDefinitions(), 0);
  EXPECT_NE(handler.getBlockDefinition("obs"), nullptr);
  EXPECT_NE(handler.getPositionDefinition("base"), nullptr);
  EXPECT_EQ(handler.getDefinitionsFileName(), "defs.xml");
  handler.cleanup(false);
  EXPECT_EQ(handler.getBlockDefinition("obs"), nullptr);
  EXPECT_EQ(handler.getPositionDefinition("base"), nullptr);
  EXPECT_EQ(handler.getDefinitionsFileName(), "");
  EXPECT_EQ(handler.getEOLType(), sims::OutputDefinitions::EOL_DEFAULT);
}

TEST_F(BlockHandlerTest, ValidationReportsEveryProblemInOnePass) {
  EXPECT_TRUE(handler.validate());
  add(new sims::PositionDefinition(make.object(OrbitEnvironment::MARS)), "sun", "user.xml", 14);
  add(new sims::DirectionDefinition(make.inertial(1, 0, 0)), "Rotate", "user.xml", 20);
  // Up and UP count as the same name, as do the blocks A and a below.
  add(new sims::DirectionDefinition(make.inertial(0, 1, 0)), "Up");
  add(new sims::DirectionDefinition(make.inertial(0, 0, 1)), "UP");
  add(new sims::SurfaceDefinition(make.marsSphere()), "Sphere");
  addBlock("slew");
  addBlock("A");
  addBlock("a");
  Block& broken = addBlock("");
  broken.resetPointingMode();
  // A single call has to yield the messages checked below, so validation must carry on after the
  // first problem.
  EXPECT_FALSE(handler.validate());
  EXPECT_TRUE(messageWithTrace("Invalid position definition name sun", "user.xml", 14)) << module.texts();
  EXPECT_TRUE(module.mentions("Environment object names cannot be redefined"));
  EXPECT_TRUE(messageWithTrace("Invalid direction definition name Rotate", "user.xml", 20));
  EXPECT_TRUE(module.mentions("Reference name <rotate> is a predefined name"));
  EXPECT_TRUE(module.mentions("Duplicate names found in direction definitions\nBlockHandler: Duplicate name: "));
  EXPECT_TRUE(module.mentions("Invalid predefined block name slew\nBlockHandler: Reference names <OBS|GSEP|SLEW> are "
                              "predefined"));
  EXPECT_TRUE(module.mentions("Duplicate names found in predefined block definitions\nBlockHandler: Duplicate names "
                              "found in predefined blocks\nBlockHandler: Duplicate name: "));
  EXPECT_TRUE(module.mentions("Block definition is missing the pointing mode"));
  EXPECT_FALSE(module.mentions("Duplicate names found in position definitions"));
  EXPECT_FALSE(module.mentions("Duplicate names found in surface definitions"));
  // Validation resolved and evaluated what it could.
  EXPECT_TRUE(handler.getSurfaceDefinition("sphere")->getIsEvaluated());
}

TEST_F(BlockHandlerTest, ReferencesResolveToEvaluatedDefinitions) {
  Block& named = addBlock("Obs");
  Block& timeline = addBlock("");
  Block* found = nullptr;
  ASSERT_TRUE(handler.resolveBlockReference(BlockReference("obs"), found));
  EXPECT_EQ(found, &named);
  EXPECT_TRUE(found->getIsEvaluated());
  ASSERT_TRUE(handler.resolveBlockReference(BlockReference(0), found));
  EXPECT_EQ(found, &timeline);
  ASSERT_TRUE(handler.resolveBlockReference(BlockReference(&named), found));
  EXPECT_EQ(found, &named);

  // An unknown name, an index past the single timeline block, and a default reference, which
  // counts as a slew and so has no definition.
  const struct {
    BlockReference reference;
    const char* message;
  } failures[] = {{BlockReference("Missing"), "Block definition not found"},
                  {BlockReference(5), "Block definition not found"},
                  {BlockReference(), "Reference type SLEW not allowed"}};
  for (const auto& f : failures) {
    // Without clearing, a message left by an earlier case could satisfy this one; the first two
    // expect the same text.
    module.clearMessages();
    EXPECT_FALSE(handler.resolveBlockReference(f.reference, found));
    EXPECT_TRUE(module.mentions(f.message)) << f.message;
  }
  Block& incomplete = addBlock("Broken");
  incomplete.resetPointingMode();
  module.clearMessages();
  EXPECT_FALSE(handler.resolveBlockReference(BlockReference("Broken"), found));
  EXPECT_TRUE(module.mentions("Block definition is missing the pointing mode\nBlockHandler: Evaluating block definition"));
}

TEST_F(BlockHandlerTest, PointingBlocksHandTheirCapturedBlockToACapturePointing) {
  Block& captured = addBlock("Target", Mode::TRACK);
  Block& capture = addBlock("Replay", Mode::CAPTURE);
  capture.setCapturePointing(60.0, nullptr, false);
  Block::ReferenceTime_s refs;
  refs.phaseAngleRefTime = 777.0;
  PointingBlock source("Target", 1000.0, 2000.0, &refs);
  PointingBlock replay("Replay", 3000.0, 4000.0, nullptr);
  Block* definition = nullptr;
  ASSERT_TRUE(handler.resolvePointingBlock(replay, definition));  // no capture block: nothing to do
  double q[4];
  // Resolving succeeded without a capture block, so the gap shows up only when an attitude is
  // asked for.
  EXPECT_FALSE(definition->getAttitudeInert(3500.0, q, {}, {}));
  EXPECT_TRUE(module.mentions("Missing reference block definition for capture pointing"));

  // Resolving again is needed, as that call passes the captured block on to the capture
  // definition. The attitudes are then compared exactly.
  replay.setCaptureBlock(&source);
  ASSERT_TRUE(handler.resolvePointingBlock(replay, definition)) << module.texts();
  double p[4];
  ASSERT_TRUE(definition->getAttitudeInert(3500.0, q, {}, {}));
  ASSERT_TRUE(captured.getAttitudeInert(3500.0, p, {}, {}));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(q[k], p[k]);
  }

  PointingBlock slew(3000.0, 4000.0);
  replay.setCaptureBlock(&slew);
  module.clearMessages();
  EXPECT_FALSE(handler.resolvePointingBlock(replay, definition));
  EXPECT_TRUE(module.mentions("Reference type SLEW not allowed\nBlockHandler: Getting block definition for capture "
                              "pointing"));
}

}  // namespace
