/*
 * Parses requests with a module set up for the Kul grammar and compares the block definitions or
 * the exact messages of a refusal. Accepted blocks come from m.singleBlock, which gives null on
 * failure; refused clears the messages and parses into a temporary definition, so that
 * m.messages() afterwards describes that one request. Expected directions are computed from an
 * OrbitState at the same time that is passed to the block, not written down as numbers. The flags
 * of a definition tell apart what the request gave and what the grammar filled in.
 */
#include "GrammarDocuments.h"

#include <gtest/gtest.h>

#include <cmath>

// What the Kul grammar does differently from the generic one: named timeline
// blocks, the nadir mode, the target body as default track target, align
// phase angles without azimuth and its offset messages.

namespace {

using namespace qent_test;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using B = sims::BlockDefinition;

// Aligns the spacecraft Y axis with the inertial Z axis.
const char kAlign[] =
    "<phaseAngle ref='align'><SCAxis frame='SC'><x>0</x><y>1</y><z>0</z></SCAxis>"
    "<inertialAxis frame='EME2000'><x>0</x><y>0</y><z>1</z></inertialAxis></phaseAngle>";
// Fixed offsets of one degree in x, put into a basic attitude so that a derived phase angle stays
// separate from it.
const char kOffsets[] =
    "<offsetRefAxis frame='SC'><x>1</x><y>0</y><z>0</z></offsetRefAxis>"
    "<offsetAngles ref='fixed'><xAngle units='deg'>1</xAngle></offsetAngles>";

// Adds no start or end time, so it suits the single block reads, not a timeline.
std::string obs(const std::string& attitude) { return "<block ref='OBS'>" + attitude + "</block>"; }

// Each test gets its own module, so a changed environment setup does not reach the next test.
class FDXmlParserKulTest : public ::testing::Test {
protected:
  // The last name appears in the expected message positions, as in [timeline.xml:1], so it has to
  // be set before a test parses anything.
  FDXmlParserKulTest() { m.parser->setFileTraceData("", "", "predefined.xml", "timeline.xml"); }
  // The definition ends with the call; what remains for the test is the result and the messages in
  // m.
  bool refused(const std::string& text) {
    m.clear();
    B definition(m.pointing.registry());
    return !m.parser->parseSingleBlock(text.c_str(), definition);
  }

  GrammarModule m{Grammar::KUL};
};

// The name attribute is taken in timeline and in single block mode; an empty one is an error and
// not the same as none.
TEST_F(FDXmlParserKulTest, TimelineBlocksMayBeNamed) {
  const std::string timeline = "<block name='NAMED' ref='OBS'><startTime>" + at(0) + "</startTime><endTime>" + at(10) +
                               "</endTime>" + trackAttitude() + "</block>";
  ASSERT_TRUE(m.parser->parsePTRData(timeline.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << m.pointing.texts();
  // Filed among the named blocks, and still the definition of its pointing block.
  sims::BlockDefinition* named = m.blocks().getBlockDefinition("NAMED");
  ASSERT_NE(named, nullptr);
  ASSERT_EQ(m.timeline->getNrOfPointingBlocks(), 1);
  // Compares addresses: the timeline and the named blocks share one object, so a change through
  // one is seen through the other.
  EXPECT_EQ(m.timeline->getPointingBlock(0)->getBlockDefinition(), named);

  auto single = m.singleBlock("<block name='ONE' ref='OBS'>" + trackAttitude() + "</block>");
  ASSERT_NE(single, nullptr);
  std::string name;
  ASSERT_TRUE(single->getCurrentName(name));
  EXPECT_EQ(name, "ONE");
  EXPECT_TRUE(refused("<block name='' ref='OBS'>" + trackAttitude() + "</block>"));
  // The error comes first, followed by its contexts from the innermost reader outwards.
  EXPECT_EQ(m.messages(), (Lines{"E [timeline.xml:1] No value defined for attribute name", "I When parsing string value",
                                 "I When parsing timeline block", "I When parsing single pointing block"}));
}

// A nadir request gives just the side; the track, its target, the boresight and the align phase
// angle are filled in by the grammar and checked here one after the other.
TEST_F(FDXmlParserKulTest, NadirPointingFollowsTheGroundTrackWithTheChosenSide) {
  // scAxisY is the expected y component of the aligned spacecraft axis. The spelling MinusY shows
  // that case is ignored. With auto the axis is the same as for minusY, but the stored y direction
  // stays undefined.
  const struct {
    const char* ref;
    B::MissionPointingMode_e missionMode;
    double scAxisY;
    B::YDir_e yDir;
  } sides[] = {{"plusY", B::MissionPointingMode_e::NADIR_PLUS_Y, 1.0, B::YDir_e::PLUS_Y},
               {"MinusY", B::MissionPointingMode_e::NADIR_MINUS_Y, -1.0, B::YDir_e::MINUS_Y},
               {"auto", B::MissionPointingMode_e::NADIR_YDIR_AUTO, -1.0, B::YDir_e::UNDEFINED}};
  const double t = 5000.0;
  const OrbitState orbit(t);
  double toMars[3];
  double velocity[3];
  unitFrom(orbit.spacecraft, orbit.planet, toMars);
  // Going from the planet's velocity to the spacecraft's gives the direction of motion relative to
  // the body, not the inertial one.
  unitFrom(orbit.planetVelocity, orbit.spacecraftVelocity, velocity);
  for (const auto& side : sides) {
    auto block = m.singleBlock(obs(std::string("<attitude ref='nadir'><yDir ref='") + side.ref + "'/></attitude>"));
    ASSERT_NE(block, nullptr) << side.ref;
    // Starts as GENERIC, which no row expects, so a match means that the getter set it.
    B::MissionPointingMode_e missionMode = B::MissionPointingMode_e::GENERIC;
    ASSERT_TRUE(block->getMissionPointingMode(missionMode));
    EXPECT_EQ(missionMode, side.missionMode) << side.ref;
    EXPECT_EQ(block->getPhaseAngleYDir(), side.yDir) << side.ref;
    // A track of the target body, the target not given by the request.
    B::PointingMode_e mode = B::PointingMode_e::UNDEFINED;
    ASSERT_TRUE(block->getPointingMode(mode));
    EXPECT_EQ(mode, B::PointingMode_e::TRACK);
    // A target direction exists nevertheless; the flag is true only for a target written in the
    // request.
    EXPECT_FALSE(block->getDefinedFlags().trackTargetDefined);
    double target[3];
    ASSERT_TRUE(block->getTargetDirection(t, target));
    // Both sides are computed, hence a tolerance; the spacecraft axis below is compared exactly.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(target[k], toMars[k], 1e-12) << side.ref << k;
    // Boresight +X; the chosen spacecraft axis aligned with the velocity relative to the body.
    sims::DirectionDefinition plusX(m.pointing.registry());
    ASSERT_TRUE(plusX.setCoordinates(1.0, 0.0, 0.0, "SC"));
    EXPECT_TRUE(block->checkBoresight(plusX)) << side.ref;
    sims::DirectionDefinition scAxis(m.pointing.registry());
    sims::DirectionDefinition inertialAxis(m.pointing.registry());
    double angle = -1.0;
    ASSERT_TRUE(block->getPhaseAngleAlignAxis(scAxis, inertialAxis, angle));
    // No extra rotation is added to the alignment.
    EXPECT_EQ(angle, 0.0);
    double axis[3];
    ASSERT_TRUE(scAxis.getDirection(t, axis));
    // Component 1 is y: +1 for plusY, -1 for the other two.
    EXPECT_EQ(axis[1], side.scAxisY) << side.ref;
    ASSERT_TRUE(inertialAxis.getDirection(t, axis));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(axis[k], velocity[k], 1e-12) << side.ref << k;
    EXPECT_FALSE(block->getDefinedFlags().phaseAngleAzimuthDefined);
  }
}

// Each refusal is compared as a whole list, so an added, lost or reordered message fails the test.
TEST_F(FDXmlParserKulTest, FaultyNadirAttitudes) {
  // These three contexts end every expected list, from the attitude out to the single block.
  const char* attitudeContext = "I When parsing timeline block attitude";
  const char* blockContext = "I When parsing timeline block";
  const char* singleContext = "I When parsing single pointing block";
  const struct {
    const char* name;
    std::string text;
    Lines expected;
  } cases[] = {
      {"no yDir", obs("<attitude\n ref='nadir'/>"),
       {"E [timeline.xml:1] Mandatory element <yDir> not found in parent element <attitude>",
        "I When parsing nadir pointing parameters", "E [timeline.xml:1] Missing yDir node in parent attitude node",
        attitudeContext, blockContext, singleContext}},
      {"unknown side", obs("<attitude ref='nadir'>\n<yDir ref='left'/></attitude>"),
       {"E [timeline.xml:2] Allowed values for 'ref' attribute in yDir node are: plusY, minusY or auto",
        attitudeContext, blockContext, singleContext}},
      {"yDir with text", obs("<attitude ref='nadir'>\n<yDir ref='auto'>x</yDir></attitude>"),
       {"E [timeline.xml:2] Data \"x\" not allowed in element <yDir>", attitudeContext, blockContext, singleContext}},
      {"boresight of its own", obs("<attitude ref='nadir'>" + std::string(kBoresight) + "<yDir ref='auto'/></attitude>"),
       {"E [timeline.xml:1] Unknown element <boresight> found in parent element <attitude>",
        "I When parsing nadir pointing parameters", attitudeContext, blockContext, singleContext}},
      {"no power-optimised form", obs("<attitude ref='nadir_pwropt'><yDir ref='auto'/></attitude>"),
       {"E [timeline.xml:1] Invalid pointing nadir_pwropt", attitudeContext, blockContext, singleContext}},
      {"yDir in another mode", obs("<attitude ref='track'>" + std::string(kBoresight) + "<target ref='MARS'/>"
                                   "<yDir ref='auto'/></attitude>"),
       {"E [timeline.xml:1] Unknown element <yDir> found in parent element <attitude>",
        "I When parsing track pointing parameters", attitudeContext, blockContext, singleContext}},
  };
  for (const auto& c : cases) {
    // Clears the messages first, so a row is not affected by the one before it.
    EXPECT_TRUE(refused(c.text)) << c.name;
    EXPECT_EQ(m.messages(), c.expected) << c.name;
  }
  // Nadir is allowed in the basic attitude of a derived phase angle.
  EXPECT_NE(m.singleBlock(obs("<attitude ref='phaseAngle'><attitude ref='nadir'><yDir ref='plusY'/></attitude>"
                              "</attitude>")),
            nullptr);
}

// The default target comes from the environment's target body, so the same request passes or fails
// with the setup, while an inertial attitude does not depend on it.
TEST_F(FDXmlParserKulTest, ATrackWithoutTargetFollowsTheTargetBody) {
  // Includes the closing tag, so the callers add the opening one and, for the inertial case, a
  // target.
  const std::string noTarget = std::string(kBoresight) + kPowerOptimised + "</attitude>";
  auto track = m.singleBlock(obs("<attitude ref='track'>" + noTarget));
  ASSERT_NE(track, nullptr);
  const double t = 2000.0;
  const OrbitState orbit(t);
  double expected[3];
  unitFrom(orbit.spacecraft, orbit.planet, expected);
  double target[3];
  ASSERT_TRUE(track->getTargetDirection(t, target));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(target[k], expected[k], 1e-12) << k;
  // As with nadir, a default target does not count as given.
  EXPECT_FALSE(track->getDefinedFlags().trackTargetDefined);

  // Without a target body there is nothing to track: the attitude is refused
  // instead of following an undefined position. Modes that do not track ask
  // nothing of the environment.
  sims::EnvironmentIF::EnvironmentSetup_s setup = OrbitEnvironment::setup();
  // An ID of -1 stands for no target body, as the expected message shows.
  setup.targetObjectId = -1;
  // Stays in effect for the rest of this test, including the inertial block at the end.
  m.useSetup(setup);
  EXPECT_TRUE(refused(obs("<attitude\n ref='track'>" + noTarget)));
  EXPECT_EQ(m.messages(),
            (Lines{"E <no prefix FDXmlParser> EnvironmentHandler: Environment setup missing target body object ID",
                   "I [timeline.xml:1] When setting the default target position", "I When parsing timeline block attitude",
                   "I When parsing timeline block", "I When parsing single pointing block"}));
  EXPECT_NE(m.singleBlock(obs("<attitude ref='inertial'><target frame='EME2000'><x>1</x><y>0</y><z>0</z></target>" +
                              noTarget)),
            nullptr);
  // The refusal above left messages, so an empty list means that singleBlock began anew and that
  // the inertial block did not ask for the target body.
  EXPECT_TRUE(m.messages().empty());
}

// Follows the azimuth flag through three forms: a nominal align phase angle, a derived one merged
// into the nominal, and a derived one kept apart.
TEST_F(FDXmlParserKulTest, AlignPhaseAnglesHaveNoAzimuth) {
  // A basic attitude with neither phase angle nor offsets, which lets the derived phase angle be
  // merged.
  const std::string basic = "<attitude ref='track'>" + std::string(kBoresight) + "<target ref='MARS'/></attitude>";
  auto nominal = m.singleBlock(obs("<attitude ref='track'>" + std::string(kBoresight) + "<target ref='MARS'/>" + kAlign +
                                   "</attitude>"));
  ASSERT_NE(nominal, nullptr);
  EXPECT_TRUE(nominal->getDefinedFlags().phaseAngleDefined);
  EXPECT_FALSE(nominal->getDefinedFlags().phaseAngleAzimuthDefined);
  // A derived align phase angle has no azimuth either: kept as derived with
  // offsets, and merged into the nominal one without them.
  auto derived = m.singleBlock(obs("<attitude ref='phaseAngle'>" + basic + kAlign + "</attitude>"));
  ASSERT_NE(derived, nullptr);
  B::AngleType_e type = B::AngleType_e::UNDEFINED;
  // Read through the nominal getter, which shows the merge: the phase angle was given outside the
  // basic attitude.
  ASSERT_TRUE(derived->getPhaseAngleType(type));
  EXPECT_EQ(type, B::AngleType_e::ALIGN_SC_AXIS);
  EXPECT_FALSE(derived->getDefinedFlags().phaseAngleAzimuthDefined);
  auto kept = m.singleBlock(obs("<attitude ref='phaseAngle'><attitude ref='track'>" + std::string(kBoresight) +
                                "<target ref='MARS'/>" + kPowerOptimised + kOffsets + "</attitude>" + kAlign + "</attitude>"));
  ASSERT_NE(kept, nullptr);
  // Because of the offsets in the basic attitude the phase angle is kept as derived, so it has its
  // own getter and its own azimuth flag.
  ASSERT_TRUE(kept->getDerPhaAngType(type));
  EXPECT_EQ(type, B::AngleType_e::ALIGN_SC_AXIS);
  EXPECT_FALSE(kept->getDefinedFlags().derPhaAngAzimuthDefined);
}

// Along track and radial values are reported as rounded numbers, the cross track value as it was
// written.
TEST_F(FDXmlParserKulTest, AlongTrackAndRadialOffsetsWithSixSignificantDigits) {
  // Seven or more digits are needed to see the rounding: -0.1234567 becomes -0.123457 and
  // -1234567.5 becomes -1.23457e+06.
  const std::string document = positionErrorRequest("-0.1234567", "-0.1234567", "-1234567.5");
  EXPECT_FALSE(m.parser->parsePTRData(document.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  const Lines messages = m.messages();
  // Guards the indexing below. The errors are at 0, 2 and 4, each followed by one more message
  // that is not compared.
  ASSERT_GE(messages.size(), 6u);
  // The expected position is derived from where the marker stands in the document, so the
  // request's layout may change without touching these lines.
  EXPECT_EQ(messages[0], errorAtMarker(document, "<alongtrack", "Along track offset value -0.123457 out of range"));
  EXPECT_EQ(messages[2], errorAtMarker(document, "<crosstrack", "Cross track offset value -0.1234567 out of range"));
  EXPECT_EQ(messages[4], errorAtMarker(document, "<radial", "Radial offset value -1.23457e+06 out of range"));
}

}  // namespace
