/*
 * Checks how a phase angle element is turned into block settings, calling the parser's own step
 * for it instead of reading a whole timeline. A reader derived from the parser sets the state an
 * enclosing block would have set: parse type, option and block start. The fixture fills a block
 * completely, lets the element replace its phase angle, and the tests read the result from the
 * block and the absolute reference epoch from the reader. Refused elements must leave both as they
 * were.
 */
#include "TaqTestSupport.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace qent_test;
using Angle = Block::AngleType_e;
using Flip = Block::FlipType_e;
using YDir = Block::YDir_e;

// The Taq parser reading one element of a text of its own, as if inside a
// block starting at a given time read with a given option.
class TaqElementReader : public sims::FDXmlParserTaq {
public:
  using FDXmlParserTaq::FDXmlParserTaq;
  // The text is copied to a member first, so the characters given to openDocument outlive the
  // argument and stay until the next call. The reference time is reset as well, otherwise an epoch
  // from an earlier element would still show in nominalReference().
  const XmlNode* element(const std::string& text, ParseOption_e option, double blockStart) {
    document = text;
    parseType = TIMELINE_BLOCKS;
    parseOption = option;
    blockStartTime = blockStart;
    phaseAngleRefTime = GivenTime_s();
    return openDocument(document.c_str(), "PTR parse error: ")->first_node();
  }
  // The absolute phase-angle reference the element gave the block instance; 0 when none.
  double nominalReference() const { return phaseAngleRefTime.given ? phaseAngleRefTime.time : 0.0; }

private:
  std::string document;
};

class FDXmlParserTaqPhaseAngleTest : public ::testing::Test {
protected:
  // The last argument is the name that messages quote in front of the line number, as in
  // [timeline.xml:1].
  FDXmlParserTaqPhaseAngleTest() { reader.setFileTraceData("", "", "", "timeline.xml"); }
  // A complete track block whose phase angle the element replaces.
  bool read(const std::string& text, P::ParseOption_e option, double blockStart, Block& block) {
    // The order matters: the block is completed first so that the element overrides an existing
    // phase angle, and the messages are cleared after that so that only those of the parse remain.
    BlockBuilder(m.pointing.registry()).complete(block, Block::PointingMode_e::TRACK);
    m.clear();
    return reader.parsePhaseAngle(reader.element(text, option, blockStart), block);
  }

  TaqModule m;
  // Declared after m because its initialiser uses the registry of m, and members are built in the
  // order of declaration.
  TaqElementReader reader{m.pointing.registry(), nullptr};
};

TEST_F(FDXmlParserTaqPhaseAngleTest, TheFourTypes) {
  Block powerOptimised(m.pointing.registry());
  // The reference is written in capitals here and as powerOptimised elsewhere, so case does not
  // matter. A false yDir selects the minus Y direction.
  ASSERT_TRUE(read("<phaseAngle ref='POWEROPTIMISED'><yDir>false</yDir></phaseAngle>", P::TIMELINE_MODE, 0.0,
                   powerOptimised));
  Angle angle = Angle::UNDEFINED;
  ASSERT_TRUE(powerOptimised.getPhaseAngleType(angle));
  EXPECT_EQ(angle, Angle::POWER_OPTIMISED);
  EXPECT_EQ(powerOptimised.getPhaseAngleYDir(), YDir::MINUS_Y);

  Block align(m.pointing.registry());
  ASSERT_TRUE(read("<phaseAngle ref='align'>" + direction("SCAxis", 0, 1, 0) +
                       direction("inertialAxis", 1, 0, 0, "EME2000") + "</phaseAngle>",
                   P::BLOCK_MODE, 0.0, align));
  sims::DirectionDefinition scAxis(m.pointing.registry());
  sims::DirectionDefinition inertialAxis(m.pointing.registry());
  // Starts at -1, so the 0 expected below shows that an align element without an angle yields 0.
  double alignAngle = -1.0;
  ASSERT_TRUE(align.getPhaseAngleAlignAxis(scAxis, inertialAxis, alignAngle));
  int frame = -1;
  EXPECT_EQ(coordinatesOf(scAxis, frame), (Vec{0, 1, 0}));
  EXPECT_EQ(coordinatesOf(inertialAxis, frame), (Vec{1, 0, 0}));
  EXPECT_EQ(alignAngle, 0.0);

  // A reference epoch in the block, kept for the block instance on the timeline.
  Block fixed(m.pointing.registry());
  // The epoch lies ten minutes after the block start, so the block holds 600 seconds, and 0.5 min
  // becomes 30 seconds. The reader keeps the epoch itself as an absolute time.
  ASSERT_TRUE(read("<phaseAngle ref='alignYCGSCSunNormal'><refEpoch>" + at(10) +
                       "</refEpoch><deltaTime units='min'>0.5</deltaTime></phaseAngle>",
                   P::TIMELINE_MODE, atTime(0), fixed));
  double refTime = 0.0;
  double deltaTime = 0.0;
  ASSERT_TRUE(fixed.getPhaseAngleFixedPowOpt(refTime, deltaTime));
  EXPECT_EQ(refTime, 600.0);
  EXPECT_EQ(deltaTime, 30.0);
  EXPECT_EQ(reader.nominalReference(), atTime(10));
  // Without a block start it counts from 0, and the absolute epoch is kept.
  ASSERT_TRUE(read("<phaseAngle ref='alignYCGSCSunNormal'><refEpoch>" + at(10) + "</refEpoch>"
                   "<deltaTime units='sec'>0</deltaTime></phaseAngle>",
                   P::TIMELINE_MODE, 0.0, fixed));
  ASSERT_TRUE(fixed.getPhaseAngleFixedPowOpt(refTime, deltaTime));
  EXPECT_EQ(refTime, 0.0);
  EXPECT_EQ(reader.nominalReference(), atTime(10));

  // Every flip lasts an hour.
  Block flip(m.pointing.registry());
  // An absolute flip start is accepted in block mode here, as the reader has a block start: five
  // minutes after it gives 300 seconds. The flip type is also matched without regard to case.
  ASSERT_TRUE(read("<phaseAngle ref='flip'><flipType>myNEGROT</flipType><flipStartTime>" + at(5) +
                       "</flipStartTime></phaseAngle>",
                   P::BLOCK_MODE, atTime(0), flip));
  Flip type = Flip::UNDEFINED;
  double start = 0.0;
  double duration = 0.0;
  ASSERT_TRUE(flip.getPhaseAngleFlip(type, start, duration));
  EXPECT_EQ(type, Flip::MY_NEG);
  EXPECT_EQ(start, 300.0);
  EXPECT_EQ(duration, 3600.0);
  // A flip start is no reference epoch, so the reader has none to report.
  EXPECT_EQ(reader.nominalReference(), 0.0);
  // Covers the flip only, since read() clears the messages on each call.
  EXPECT_TRUE(m.messages().empty());
}

TEST_F(FDXmlParserTaqPhaseAngleTest, FaultsLeaveThePhaseAngleAsItWas) {
  const struct {
    std::string text;
    P::ParseOption_e option;
    // Rows with 0.0 have no block start. With a start at 20, an epoch at 10 is refused as too
    // early.
    double blockStart;
    Lines messages;
  } cases[] = {
      {"<phaseAngle>\n<yDir>true</yDir></phaseAngle>", P::TIMELINE_MODE, 0.0,
       {"E [timeline.xml:1] Missing reference attribute in phase angle element",
        "I Cannot parse phase angle without a valid reference"}},
      {"<phaseAngle\nref='fixedPowerOptimised'/>", P::TIMELINE_MODE, 0.0,
       {"E [timeline.xml:2] Invalid phase angle fixedPowerOptimised"}},
      {"<phaseAngle ref='flipPowerOptimised'/>", P::TIMELINE_MODE, 0.0,
       {"E [timeline.xml:1] Invalid phase angle flipPowerOptimised"}},
      {"<phaseAngle ref='flip'>\n<flipType>sideways</flipType><flipStartTime>" + at(5) + "</flipStartTime></phaseAngle>",
       P::TIMELINE_MODE, atTime(0), {"E [timeline.xml:2] Invalid flip type parameter value sideways"}},
      {"<phaseAngle ref='alignYCGSCSunNormal'>\n<refEpoch>" + at(10) + "</refEpoch><deltaTime units='sec'>0"
       "</deltaTime></phaseAngle>",
       P::BLOCK_MODE, 0.0,
       {"E [timeline.xml:2] Absolute reference epoch cannot be used", "I Block start time is not available here",
        "I When parsing reference epoch parameter"}},
      {"<phaseAngle ref='alignYCGSCSunNormal'>\n<refEpoch>" + at(10) + "</refEpoch><deltaTime units='sec'>0"
       "</deltaTime></phaseAngle>",
       P::TIMELINE_MODE, atTime(20),
       {"E [timeline.xml:2] Reference time before block start time", "I When parsing reference epoch parameter"}},
      {"<phaseAngle ref='powerOptimised'>\n<angle>90</angle></phaseAngle>", P::TIMELINE_MODE, 0.0,
       {"E [timeline.xml:1] Mandatory element <yDir> not found in parent element <phaseAngle>",
        "I When parsing power optimised phase angle parameters", "E [timeline.xml:2] Missing units, required explicitly here",
        "I Expected a unit value of type Angle", "I When parsing real value 90", "I When parsing angle parameter",
        "I In power optimised phase angle"}},
  };
  for (const auto& c : cases) {
    Block block(m.pointing.registry());
    EXPECT_FALSE(read(c.text, c.option, c.blockStart, block)) << c.text;
    EXPECT_EQ(m.messages(), c.messages) << c.text;
    // Holds for the rows with a readable epoch too: one that is refused must not be kept.
    EXPECT_EQ(reader.nominalReference(), 0.0) << c.text;
    Angle angle = Angle::UNDEFINED;
    ASSERT_TRUE(block.getPhaseAngleType(angle));
    // ALIGN_SC_AXIS is the type the completed block had before the read, so a failed element has
    // not touched it.
    EXPECT_EQ(angle, Angle::ALIGN_SC_AXIS) << c.text;
  }
}

TEST_F(FDXmlParserTaqPhaseAngleTest, DefaultPhaseAnglesArePowerOptimised) {
  Block block(m.pointing.registry());
  BlockBuilder(m.pointing.registry()).complete(block, Block::PointingMode_e::TRACK);
  // Both defaults are static functions and need no parser. The block already has an aligned phase
  // angle, which the first call replaces.
  ASSERT_TRUE(sims::FDXmlParserTaq::setDefaultPhaseAngle(block));
  ASSERT_TRUE(sims::FDXmlParserTaq::setDefaultDerivedPhaseAngle(block));
  Angle nominal = Angle::UNDEFINED;
  Angle derived = Angle::UNDEFINED;
  ASSERT_TRUE(block.getPhaseAngleType(nominal) && block.getDerPhaAngType(derived)) << m.pointing.texts();
  EXPECT_EQ(nominal, Angle::POWER_OPTIMISED);
  EXPECT_EQ(derived, Angle::POWER_OPTIMISED);
  EXPECT_EQ(block.getPhaseAngleYDir(), YDir::PLUS_Y);
  // A default sets the type but not the defined flag, so a phase angle that was filled in can be
  // told from one that was requested.
  EXPECT_FALSE(block.getDefinedFlags().phaseAngleDefined);
  EXPECT_FALSE(block.getDefinedFlags().derPhaAngDefined);
}

}  // namespace
