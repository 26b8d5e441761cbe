#include "GrammarTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace qent_test;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using B = sims::BlockDefinition;

// An attitude of the mode with the boresight, the phase angle and further children.
std::string attitudeOf(const std::string& ref, const std::string& children,
                       const std::string& phaseAngle = kPowerOptimised) {
  return "<attitude ref='" + ref + "'>" + kBoresight + children + phaseAngle + "</attitude>";
}

// A predefined observation, a predefined maintenance block and one that allows no attitude.
const std::string kPredefined =
    "<block name='OBS_PRE' ref='OBS'>" + trackAttitude() +
    "<metadata><planning isMaintenance='false' hasInternalSlews='false' allowAttitude='true' "
    "allowHgaRequest='true'/></metadata></block>"
    "<block name='MNT' ref='OBS'>" +
    trackAttitude() +
    "<metadata><planning isMaintenance='true' hasInternalSlews='false' allowAttitude='false' "
    "allowHgaRequest='false'/></metadata></block>"
    "<block name='NOATT' ref='OBS'>" +
    trackAttitude() +
    "<metadata><planning isMaintenance='false' hasInternalSlews='false' allowAttitude='false' "
    "allowHgaRequest='false'/></metadata></block>";

// A direction and a surface for the limb pointing.
const char kLimbDefinitions[] =
    "<definition><dirVector name='sunDir'><origin ref='QENTSAT'/><target ref='SUN'/></dirVector>"
    "<surface name='marsSurface' frame='IAU_MARS'><origin ref='MARS'/><a units='km'>3396</a><b units='km'>3396</b>"
    "<c units='km'>3376</c><axisA frame='IAU_MARS'><x>1</x><y>0</y><z>0</z></axisA><axisB frame='IAU_MARS'><x>0</x>"
    "<y>1</y><z>0</z></axisB><axisC frame='IAU_MARS'><x>0</x><y>0</y><z>1</z></axisC></surface></definition>";

enum Reading { SINGLE, PREDEFINED, TIMELINE };

struct BlockCase {
  const char* name;
  Reading reading;
  std::string xml;
  Lines expected;  // empty: read without fault
};

class FDXmlParserGenBlocksTest : public ::testing::Test {
protected:
  FDXmlParserGenBlocksTest() {
    EXPECT_TRUE(m.parser->parsePTRData(kPredefined.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE)) << m.pointing.texts();
  }
  bool read(Reading reading, const std::string& xml, B& definition) {
    m.clear();
    m.timeline->cleanup(false, false);
    if (reading == SINGLE) return m.parser->parseSingleBlock(xml.c_str(), definition);
    if (reading == PREDEFINED) return m.parser->parsePTRData(xml.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE);
    return m.parser->parsePTRData(xml.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE);
  }
  void runCases(const std::vector<BlockCase>& cases) {
    for (const BlockCase& c : cases) {
      B definition(m.pointing.registry());
      EXPECT_EQ(read(c.reading, c.xml, definition), c.expected.empty()) << c.name;
      EXPECT_EQ(m.messages(), c.expected) << c.name;
    }
  }
  std::unique_ptr<B> single(const std::string& xml) { return m.singleBlock(xml); }

  GrammarModule m;
};

const char kSingle[] = "I When parsing single pointing block";
const char kTimelineBlock[] = "I When parsing timeline block";

TEST_F(FDXmlParserGenBlocksTest, BlockKindsAndTheirRules) {
  const std::vector<BlockCase> cases = {
      {"a name on a timeline block", SINGLE, "<block name='n' ref='OBS'>" + trackAttitude() + "</block>",
       {"E [<timeline blocks>:1] Block name not allowed on timeline block", kTimelineBlock, kSingle}},
      {"no name on a predefined block", PREDEFINED, "<block ref='OBS'>" + trackAttitude() + "</block>",
       {"E [<predefined blocks>:1] Block name mandatory on predefined block", "I When parsing predefined block"}},
      {"keywords without case", SINGLE, "<block ref='obs'>" + trackAttitude() + "</block>", {}},
      {"observation without attitude", SINGLE, "<block\n ref='OBS'><startTime>" + at(5) + "</startTime></block>",
       {"E [<timeline blocks>:2] Attitude element mandatory on OBS block", kTimelineBlock, kSingle}},
      {"GSEP parameters on an observation", SINGLE,
       "<block ref='OBS'><north>true</north>" + trackAttitude() + "</block>",
       {"E [<timeline blocks>:1] GSEP parameters not allowed on OBS block", kTimelineBlock, kSingle}},
      {"GSEP axis in an inertial frame", SINGLE,
       "<block ref='GSEP'>\n<pointedAxis frame='EME2000'><x>1</x><y>0</y><z>0</z></pointedAxis>"
       "<sunPointing>true</sunPointing><ecliptic>false</ecliptic><north>yes</north></block>",
       {"E [<timeline blocks>:2] Invalid pointed axis definition", "I Axis shall be defined in the spacecraft frame",
        "E [<timeline blocks>:2] Invalid boolean value yes", "I When parsing GSEP north flag", kTimelineBlock, kSingle}},
      {"GSEP without north", SINGLE,
       "<block ref='GSEP'><pointedAxis frame='SC'><x>1</x><y>0</y><z>0</z></pointedAxis>"
       "<sunPointing>true</sunPointing><ecliptic>false</ecliptic></block>",
       {"E [<timeline blocks>:1] GSEP north flag not defined", kTimelineBlock, kSingle}},
      {"GSEP with an attitude", SINGLE,
       "<block ref='GSEP'><pointedAxis frame='SC'><x>1</x><y>0</y><z>0</z></pointedAxis>"
       "<sunPointing>true</sunPointing><ecliptic>false</ecliptic><north>true</north>\n" +
           trackAttitude() + "</block>",
       {"E [<timeline blocks>:2] Attitude not allowed on GSEP pointing", kTimelineBlock, kSingle}},
      {"slew read as a single block", SINGLE, "<block ref='SLEW'/>",
       {"E [<timeline blocks>:1] Slew block not allowed when parsing in block mode",
        "I No parser timeline option has been selected", kTimelineBlock, kSingle}},
      {"slew with parameters", TIMELINE, "<block ref='SLEW'>\n" + trackAttitude() + "</block>",
       {"E [<timeline blocks>:1] No parameters allowed on slew block", kTimelineBlock}},
      {"attitude on a block that allows none", SINGLE, "<block ref='NOATT'>\n" + trackAttitude() + "</block>",
       {"E [<timeline blocks>:2] Attitude not allowed on predefined block NOATT", kTimelineBlock, kSingle}},
      {"maintenance number on an ordinary reference", SINGLE,
       "<block ref='OBS_PRE'><metadata>\n<mntBlockNumber>5</mntBlockNumber></metadata></block>",
       {"E [<timeline blocks>:2] Maintenance block number not allowed on block",
        "I Only maintenance blocks may have block number", "I When parsing timeline block metadata", kTimelineBlock,
        kSingle}},
      {"maintenance number on a maintenance reference", SINGLE,
       "<block ref='MNT'><metadata><mntBlockNumber>5</mntBlockNumber></metadata></block>", {}},
      {"reference in a predefined file", PREDEFINED, "<block name='X' ref='OBS_PRE'/>",
       {"E [<predefined blocks>:1] Predefined block not allowed to reference any block",
        "I When parsing predefined block"}},
      {"start time on a predefined block", PREDEFINED,
       "<block name='T' ref='OBS'>\n<startTime>" + at(5) + "</startTime>" + trackAttitude() + "</block>",
       {"E [<predefined blocks>:2] Start time not allowed on predefined block", "I When parsing predefined block"}},
      {"start time not a time", SINGLE,
       "<block ref='OBS'><startTime>soon</startTime>" + trackAttitude() + "</block>",
       {"E [<timeline blocks>:1] Invalid absolute time value soon", "I When parsing start time value", kTimelineBlock,
        kSingle}},
      {"missing reference", SINGLE, "<block name='x'/>",
       {"E [<timeline blocks>:1] Mandatory attribute \"ref\" not found in element <block>",
        "E [<timeline blocks>:1] Block name not allowed on timeline block", kTimelineBlock, kSingle}},
  };
  runCases(cases);
}

TEST_F(FDXmlParserGenBlocksTest, WhatTheBlockKindsGiveTheirDefinitions) {
  auto gsep = single("<block ref='GSEP'><pointedAxis frame='SC'><x>1</x><y>0</y><z>0</z></pointedAxis>"
                     "<sunPointing>true</sunPointing><ecliptic>false</ecliptic><north>true</north></block>");
  ASSERT_NE(gsep, nullptr);
  bool sun = false;
  bool ecliptic = true;
  bool north = false;
  ASSERT_TRUE(gsep->getGSEPPointing(sun, ecliptic, north));
  EXPECT_TRUE(sun && !ecliptic && north);
  B::HGARequest_e request = B::HGARequest_e::UNDEFINED;
  ASSERT_TRUE(gsep->getHGARequest(request));
  EXPECT_EQ(request, B::HGARequest_e::TRACK);

  auto observation = single("<block ref='OBS'><startTime>" + at(5) + "</startTime>" + trackAttitude() + "</block>");
  ASSERT_NE(observation, nullptr);
  double start = -1.0;
  double end = -1.0;
  ASSERT_TRUE(observation->getInputTimeRange(start, end));
  EXPECT_EQ(start, atTime(5));
  EXPECT_EQ(end, 0.0);
  ASSERT_TRUE(observation->getHGARequest(request));
  EXPECT_EQ(request, B::HGARequest_e::TRACK_WHEN_POSSIBLE);

  // A reference with its own attitude replaces the predefined one.
  auto reference = single("<block ref='OBS_PRE'>" +
                          attitudeOf("inertial", "<target frame='EME2000'><x>0</x><y>1</y><z>0</z></target>") +
                          "</block>");
  ASSERT_NE(reference, nullptr);
  B::PointingMode_e mode = B::PointingMode_e::UNDEFINED;
  ASSERT_TRUE(reference->getPointingMode(mode));
  EXPECT_EQ(mode, B::PointingMode_e::INERTIAL);
  auto plain = single("<block ref='OBS_PRE'/>");
  ASSERT_NE(plain, nullptr);
  ASSERT_TRUE(plain->getPointingMode(mode));
  EXPECT_EQ(mode, B::PointingMode_e::TRACK);
}

TEST_F(FDXmlParserGenBlocksTest, AttitudesAndPointingModes) {
  const char* attitudeContext = "I When parsing timeline block attitude";
  const std::string velocity = "<block ref='OBS'>" + attitudeOf("velocity", "") + "</block>";
  const std::vector<BlockCase> cases = {
      {"unknown pointing", SINGLE, "<block ref='OBS'>\n<attitude ref='nadir'/></block>",
       {"E [<timeline blocks>:2] Invalid pointing nadir", attitudeContext, kTimelineBlock, kSingle}},
      {"attitude without reference", SINGLE, "<block ref='OBS'>\n<attitude/></block>",
       {"E [<timeline blocks>:2] Mandatory attribute \"ref\" not found in element <attitude>",
        "E [<timeline blocks>:2] Missing reference attribute in attitude element",
        "I Cannot parse attitude without a valid reference", attitudeContext, kTimelineBlock, kSingle}},
      {"power-optimised form without offsets", SINGLE,
       "<block ref='OBS'>" + attitudeOf("Inertial_PwrOpt", "<target frame='EME2000'><x>1</x><y>0</y><z>0</z></target>",
                                        "\n<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle>") +
           "</block>",
       {"E [<timeline blocks>:2] Redundant nominal phase angle provided", "I No offset angles have been defined",
        "I Only derived phase angle will apply", attitudeContext, kTimelineBlock, kSingle}},
      {"target in limb pointing", SINGLE,
       "<block ref='OBS'><attitude ref='limb'>\n<target ref='MARS'/><targetDir ref='sunDir'/>"
       "<surface ref='marsSurface'/></attitude></block>",
       {"E [<timeline blocks>:2] Unknown element <target> found in parent element <attitude>",
        "I When parsing limb pointing parameters", attitudeContext, kTimelineBlock, kSingle}},
      // The attitude element is checked twice, for every mode and for its own: a
      // fault of the first kind is reported once.
      {"misspelt child, reported once", SINGLE,
       "<block ref='OBS'><attitude ref='track'>\n<traget ref='MARS'/></attitude></block>",
       {"E [<timeline blocks>:2] Unknown element <traget> found in parent element <attitude>",
        "I When parsing track pointing parameters", attitudeContext, kTimelineBlock, kSingle}},
      {"repeated child, reported once", SINGLE,
       "<block ref='OBS'><attitude ref='track'><target ref='MARS'/>\n<target ref='SUN'/></attitude></block>",
       {"E [<timeline blocks>:2] Duplicate element <target> found in parent element <attitude>",
        "I When parsing track pointing parameters", attitudeContext, kTimelineBlock, kSingle}},
      {"unknown attribute and text, reported once", SINGLE,
       "<block ref='OBS'>\n<attitude ref='track' frame='SC'>text<target ref='MARS'/></attitude></block>",
       {"E [<timeline blocks>:2] Unknown attribute \"frame\" found in element <attitude>",
        "E [<timeline blocks>:2] Data \"text\" not allowed in element <attitude>",
        "I When parsing track pointing parameters", attitudeContext, kTimelineBlock, kSingle}},
      {"capture without time", SINGLE, "<block ref='OBS'><attitude ref='capture'/></block>",
       {"E [<timeline blocks>:1] Mandatory element <captureTime> not found in parent element <attitude>",
        "I When parsing capture pointing parameters", attitudeContext, kTimelineBlock, kSingle}},
      {"capture time not a time", SINGLE,
       "<block ref='OBS'><attitude ref='capture'><captureTime>x</captureTime></attitude></block>",
       {"E [<timeline blocks>:1] Invalid absolute time value x", "I When parsing capture time parameter",
        attitudeContext, kTimelineBlock, kSingle}},
      {"power-optimised basic attitude", SINGLE,
       "<block ref='OBS'><attitude ref='phaseAngle'>\n<attitude ref='track_pwropt'>" + std::string(kBoresight) +
           "<target ref='MARS'/></attitude>" + kPowerOptimised + "</attitude></block>",
       {"E [<timeline blocks>:2] Power optimised derived phase angle not allowed",
        "I When parsing basic attitude pointing parameters", "I When parsing block basic attitude",
        "I When parsing basic attitude parameter", attitudeContext, kTimelineBlock, kSingle}},
      {"derived phase angle inside a basic attitude", SINGLE,
       "<block ref='OBS'><attitude ref='phaseAngle'>\n<attitude ref='phaseAngle'/></attitude></block>",
       {"E [<timeline blocks>:2] Derived phase angle not allowed in basic attitude",
        "E [<timeline blocks>:2] Mandatory element <attitude> not found in parent element <attitude>",
        "I When parsing derived phase angle parameters", "I When parsing block basic attitude",
        "I When parsing basic attitude parameter", attitudeContext, kTimelineBlock, kSingle}},
      {"capture inside a basic attitude", SINGLE,
       "<block ref='OBS'><attitude ref='phaseAngle'>\n<attitude ref='capture'><captureTime>" + at(1) +
           "</captureTime></attitude></attitude></block>",
       {"E [<timeline blocks>:2] Capture pointing not allowed in basic attitude", "I When parsing block basic attitude",
        "I When parsing basic attitude parameter", attitudeContext, kTimelineBlock, kSingle}},
      {"boresight in an inertial frame", SINGLE,
       "<block ref='OBS'><attitude ref='track'>\n<boresight frame='EME2000'><x>0</x><y>0</y><z>1</z></boresight>"
       "<target ref='MARS'/>" +
           std::string(kPowerOptimised) + "</attitude></block>",
       {"E <no prefix FDXmlParser> BlockDefinition: Cannot set boresight direction",
        "I <no prefix FDXmlParser> BlockDefinition: Direction is not relative to the SPACECRAFT frame",
        "I [<timeline blocks>:2] When parsing boresight parameter", attitudeContext, kTimelineBlock, kSingle}},
      {"derived boresight differing from the basic one", SINGLE,
       "<block ref='OBS'><attitude ref='phaseAngle'><attitude ref='track'>" + std::string(kBoresight) +
           "<target ref='MARS'/></attitude>\n<boresight frame='SC'><x>1</x><y>0</y><z>0</z></boresight>" +
           kPowerOptimised + "</attitude></block>",
       {"I [<timeline blocks>:2] When checking derived boresight parameter", attitudeContext, kTimelineBlock,
        kSingle}},
      {"velocity needs no parameters", SINGLE, velocity, {}},
  };
  ASSERT_TRUE(m.parser->parsePDXVData(kLimbDefinitions, H::USER_DEFINITIONS)) << m.pointing.texts();
  runCases(cases);
}

TEST_F(FDXmlParserGenBlocksTest, DerivedPhaseAngleAndLimbParameters) {
  // The basic attitude gives the pointing and the nominal phase angle; the
  // outer one the derived phase angle, which replaces the nominal one when
  // the block has no offsets.
  auto derived = single("<block ref='OBS'><attitude ref='phaseAngle'><attitude ref='track'>" + std::string(kBoresight) +
                        "<target ref='MARS'/></attitude>" + kBoresight +
                        "<phaseAngle ref='align'><SCAxis frame='SC'><x>0</x><y>1</y><z>0</z></SCAxis>"
                        "<inertialAxis frame='EME2000'><x>0</x><y>0</y><z>1</z></inertialAxis></phaseAngle>"
                        "</attitude></block>");
  ASSERT_NE(derived, nullptr);
  B::AngleType_e type = B::AngleType_e::UNDEFINED;
  ASSERT_TRUE(derived->getPhaseAngleType(type));
  EXPECT_EQ(type, B::AngleType_e::ALIGN_SC_AXIS);
  ASSERT_TRUE(derived->getDerPhaAngType(type));
  EXPECT_EQ(type, B::AngleType_e::UNDEFINED);

  ASSERT_TRUE(m.parser->parsePDXVData(kLimbDefinitions, H::USER_DEFINITIONS));
  auto limb = single("<block ref='OBS'>" +
                     attitudeOf("limb", "<targetDir ref='sunDir'/><surface ref='marsSurface'/>") + "</block>");
  ASSERT_NE(limb, nullptr);
  EXPECT_TRUE(limb->getDefinedFlags().limbTargetDefined);
  EXPECT_FALSE(limb->getDefinedFlags().limbHeightDefined);
}

TEST_F(FDXmlParserGenBlocksTest, PhaseAngles) {
  const char* attitudeContext = "I When parsing timeline block attitude";
  const char* phaseContext = "I When parsing phase angle";
  auto block = [](const std::string& phaseAngle, const std::string& times = "") {
    return "<block ref='OBS'>" + times + attitudeOf("track", "<target ref='MARS'/>", phaseAngle) + "</block>";
  };
  const std::string startAt10 = "<startTime>" + at(10) + "</startTime>";
  const std::vector<BlockCase> cases = {
      {"power optimised without yDir", SINGLE, block("<phaseAngle ref='powerOptimised'/>"),
       {"E [<timeline blocks>:1] Mandatory element <yDir> not found in parent element <phaseAngle>",
        "I When parsing power optimised phase angle parameters", phaseContext, attitudeContext, kTimelineBlock,
        kSingle}},
      {"unknown flip type", SINGLE,
       block("<phaseAngle ref='flip'>\n<flipType>xy</flipType><flipStartTime>" + at(20) + "</flipStartTime></phaseAngle>",
             startAt10),
       {"E [<timeline blocks>:2] Invalid flip type parameter value xy", phaseContext, attitudeContext, kTimelineBlock,
        kSingle}},
      {"absolute epoch without block start", SINGLE,
       block("<phaseAngle ref='fixedPowerOptimised'>\n<refEpoch>" + at(20) +
             "</refEpoch><deltaTime units='sec'>5</deltaTime></phaseAngle>"),
       {"E [<timeline blocks>:2] Absolute reference epoch cannot be used", "I Block start time is not available here",
        "I When parsing reference epoch parameter", phaseContext, attitudeContext, kTimelineBlock, kSingle}},
      {"epoch before the block start", SINGLE,
       block("<phaseAngle ref='fixedPowerOptimised'>\n<refEpoch>" + at(5) +
                 "</refEpoch><deltaTime units='sec'>5</deltaTime></phaseAngle>",
             startAt10),
       {"E [<timeline blocks>:2] Reference epoch before block start time", "I When parsing reference epoch parameter",
        phaseContext, attitudeContext, kTimelineBlock, kSingle}},
      {"flip power optimised", SINGLE, block("<phaseAngle\n ref='flipPowerOptimised'/>"),
       {"E [<timeline blocks>:2] Unsupported phase angle flipPowerOptimised",
        "I Phase angle type has not been implemented yet", phaseContext, attitudeContext, kTimelineBlock, kSingle}},
      {"unknown phase angle", SINGLE, block("<phaseAngle ref='roll'/>"),
       {"E [<timeline blocks>:1] Invalid phase angle roll", phaseContext, attitudeContext, kTimelineBlock, kSingle}},
      {"align with a stray yDir", SINGLE,
       block("<phaseAngle ref='align'><SCAxis frame='SC'><x>0</x><y>1</y><z>0</z></SCAxis>"
             "<inertialAxis frame='EME2000'><x>0</x><y>0</y><z>1</z></inertialAxis><yDir>maybe</yDir></phaseAngle>"),
       {"E [<timeline blocks>:1] Unknown element <yDir> found in parent element <phaseAngle>",
        "I When parsing align phase angle parameters", "E [<timeline blocks>:1] Invalid boolean value maybe",
        "I When parsing Y-direction parameter", "I In power optimised phase angle", phaseContext, attitudeContext,
        kTimelineBlock, kSingle}},
      {"epoch at the block start", SINGLE,
       block("<phaseAngle ref='fixedPowerOptimised'><refEpoch>" + at(10) +
                 "</refEpoch><deltaTime units='sec'>5</deltaTime></phaseAngle>",
             startAt10),
       {}},
  };
  runCases(cases);

  auto flip = single(block("<phaseAngle ref='flip'><flipType>PYNEGROT</flipType><flipStartTime>" + at(25) +
                               "</flipStartTime></phaseAngle>",
                           startAt10));
  ASSERT_NE(flip, nullptr);
  B::FlipType_e flipType = B::FlipType_e::UNDEFINED;
  double start = 0.0;
  double duration = 0.0;
  ASSERT_TRUE(flip->getPhaseAngleFlip(flipType, start, duration));
  EXPECT_EQ(flipType, B::FlipType_e::PY_NEG);
  EXPECT_EQ(start, 900.0);
  EXPECT_EQ(duration, 3600.0);

  // The power-optimised angle is 90 degrees unless given; yDir false is minus Y.
  auto byDefault = single(block("<phaseAngle ref='powerOptimised'><yDir>false</yDir></phaseAngle>"));
  auto given90 = single(block("<phaseAngle ref='powerOptimised'><yDir>false</yDir><angle units='rad'>"
                              "1.5707963267948966</angle></phaseAngle>"));
  auto given45 = single(block("<phaseAngle ref='powerOptimised'><yDir>false</yDir><angle units='deg'>45</angle>"
                              "</phaseAngle>"));
  ASSERT_TRUE(byDefault && given90 && given45);
  EXPECT_EQ(byDefault->getPhaseAngleYDir(), B::YDir_e::MINUS_Y);
  bool equal = false;
  ASSERT_TRUE(byDefault->checkIfEqual(*given90, equal));
  EXPECT_TRUE(equal);
  ASSERT_TRUE(byDefault->checkIfEqual(*given45, equal));
  EXPECT_FALSE(equal);
}

TEST_F(FDXmlParserGenBlocksTest, ReferenceTimesOfTimelineBlocks) {
  // In timeline mode an absolute epoch is kept as the block's reference time,
  // also when the block has no start time of its own.
  const std::string text =
      "<block ref='OBS'><startTime>" + at(10) + "</startTime><endTime>" + at(40) + "</endTime>" +
      attitudeOf("track", "<target ref='MARS'/>",
                 "<phaseAngle ref='fixedPowerOptimised'><refEpoch>" + at(15) +
                     "</refEpoch><deltaTime units='min'>1</deltaTime></phaseAngle>") +
      "</block>";
  B unused(m.pointing.registry());
  ASSERT_TRUE(read(TIMELINE, text, unused)) << m.pointing.texts();
  ASSERT_EQ(m.timeline->getNrOfPointingBlocks(), 1);
  EXPECT_EQ(m.timeline->getPointingBlock(0)->getRefTime().phaseAngleRefTime, atTime(15));
  double relative = 0.0;
  ASSERT_TRUE(m.timeline->getPointingBlock(0)->getBlockDefinition()->getPhaseAngleRefTime(relative));
  EXPECT_EQ(relative, 300.0);

  // A predefined composite block's reference time needs the start of the timeline block.
  const std::string raster = "<block name='RASTER' ref='OBS'>" +
                             attitudeOf("track", "<target ref='MARS'/><offsetRefAxis frame='SC'><x>1</x><y>0</y>"
                                                 "<z>0</z></offsetRefAxis><offsetAngles ref='raster'><startTime "
                                                 "units='sec'>10</startTime></offsetAngles>") +
                             "</block>";
  ASSERT_TRUE(m.parser->parsePTRData(raster.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE)) << m.pointing.texts();
  ASSERT_TRUE(read(TIMELINE, "<block ref='RASTER'><startTime>" + at(30) + "</startTime></block>", unused))
      << m.pointing.texts();
  EXPECT_EQ(m.timeline->getPointingBlock(0)->getRefTime().compositeRefTime, atTime(30) + 10.0);
  EXPECT_FALSE(read(TIMELINE, "<block\n ref='RASTER'/>", unused));
  EXPECT_EQ(m.messages(), (Lines{"E [<timeline blocks>:1] No composite reference time could be determined",
                                 "I Block has no start time defined", "I When parsing timeline pointing blocks"}));
}

}  // namespace
