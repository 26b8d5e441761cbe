#include "GrammarDocuments.h"

#include <gtest/gtest.h>

#include <cmath>

// What the Qyr grammar does differently from the generic one: every attitude
// starts from the setup's defaults, absent targets take fixed ones, and its
// phase-angle keywords and offset messages are its own.

namespace {

using namespace qent_test;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using B = sims::BlockDefinition;

// The names the Qyr defaults refer to: the position "CG" 100 km from Mars
// along +X of the body-fixed frame, the direction "CG2Sun" and the surface "CG".
const char kCgDefinitions[] =
    "<definition>\n"
    "<orbit name='CG'><position frame='IAU_MARS'><x units='km'>100</x><y units='km'>0</y><z units='km'>0</z>"
    "</position><origin ref='MARS'/></orbit>\n"
    "<dirVector name='CG2Sun'><origin ref='MARS'/><target ref='SUN'/></dirVector>\n"
    "<surface name='CG' frame='IAU_MARS'><origin ref='MARS'/><a units='km'>3396</a><b units='km'>3396</b>"
    "<c units='km'>3376</c><axisA frame='IAU_MARS'><x>1</x><y>0</y><z>0</z></axisA><axisB frame='IAU_MARS'><x>0</x>"
    "<y>1</y><z>0</z></axisB><axisC frame='IAU_MARS'><x>0</x><y>0</y><z>1</z></axisC></surface>\n"
    "</definition>\n";

const char kTrackMars[] = "<target ref='MARS'/>";
const char kOffsets[] = "<offsetAngles ref='fixed'><xAngle units='deg'>1</xAngle></offsetAngles>";

std::string obs(const std::string& attitude) { return "<block ref='OBS'>" + attitude + "</block>"; }

class FDXmlParserQyrTest : public ::testing::Test {
protected:
  FDXmlParserQyrTest() {
    EXPECT_TRUE(m.parser->parsePDXVData(kCgDefinitions, H::USER_DEFINITIONS)) << m.pointing.texts();
  }
  // A unit axis of the frame as a direction.
  sims::DirectionDefinition axis(double x, double y, double z, const char* frame) {
    sims::DirectionDefinition direction(m.pointing.registry());
    EXPECT_TRUE(direction.setCoordinates(x, y, z, frame));
    return direction;
  }
  static B::AngleType_e nominalType(B& block) {
    B::AngleType_e type = B::AngleType_e::UNDEFINED;
    EXPECT_TRUE(block.getPhaseAngleType(type));
    return type;
  }
  static B::AngleType_e derivedType(B& block) {
    B::AngleType_e type = B::AngleType_e::UNDEFINED;
    EXPECT_TRUE(block.getDerPhaAngType(type));
    return type;
  }

  GrammarModule m{Grammar::QYR};
};

TEST_F(FDXmlParserQyrTest, AttitudesStartFromTheDefaultBoresightAndPhaseAngles) {
  // Nothing but the target: boresight +Z of SC and a power-optimised phase
  // angle on +Y, both recorded as defaults.
  auto bare = m.singleBlock(obs("<attitude ref='track'>" + std::string(kTrackMars) + "</attitude>"));
  ASSERT_NE(bare, nullptr);
  sims::DirectionDefinition plusZ = axis(0, 0, 1, "SC");
  EXPECT_TRUE(bare->checkBoresight(plusZ));
  EXPECT_FALSE(bare->getDefinedFlags().boresightDefined);
  EXPECT_EQ(nominalType(*bare), B::AngleType_e::POWER_OPTIMISED);
  EXPECT_EQ(bare->getPhaseAngleYDir(), B::YDir_e::PLUS_Y);
  EXPECT_FALSE(bare->getDefinedFlags().phaseAngleDefined);
  bool held = true;
  ASSERT_TRUE(bare->getOffsetRefAxisDefined(held));
  EXPECT_FALSE(held);  // no offsets, no default axis

  // A boresight of the request replaces the default and is recorded as given.
  auto given = m.singleBlock(obs("<attitude ref='track'><boresight frame='SC'><x>1</x><y>0</y><z>0</z></boresight>" +
                                 std::string(kTrackMars) + "</attitude>"));
  ASSERT_NE(given, nullptr);
  sims::DirectionDefinition plusX = axis(1, 0, 0, "SC");
  EXPECT_TRUE(given->checkBoresight(plusX));
  EXPECT_TRUE(given->getDefinedFlags().boresightDefined);

  // Offsets without their reference axis turn about +X of SC, a default.
  auto offsets = m.singleBlock(obs("<attitude ref='track'>" + std::string(kTrackMars) + kOffsets + "</attitude>"));
  ASSERT_NE(offsets, nullptr);
  sims::DirectionDefinition referenceAxis(m.pointing.registry());
  ASSERT_TRUE(offsets->getOffsetRefAxis(referenceAxis));
  bool equal = false;
  ASSERT_TRUE(referenceAxis.checkIfEqual(plusX, equal));
  EXPECT_TRUE(equal);
  EXPECT_FALSE(offsets->getDefinedFlags().offsetRefAxisDefined);
}

TEST_F(FDXmlParserQyrTest, DerivedPhaseAnglesAreDefaultedAndNeverMerged) {
  const std::string basic = "<attitude ref='track'>" + std::string(kTrackMars) + "</attitude>";
  const std::string align =
      "<phaseAngle ref='align'><SCAxis frame='SC'><x>0</x><y>1</y><z>0</z></SCAxis>"
      "<inertialAxis frame='EME2000'><x>0</x><y>0</y><z>1</z></inertialAxis></phaseAngle>";
  // The basic attitude sets the default nominal phase angle again; the
  // derived one is the default, or the given one, and stays derived (the
  // generic grammar would merge it into the nominal one).
  auto derivedDefault = m.singleBlock(obs("<attitude ref='phaseAngle'>" + basic + "</attitude>"));
  ASSERT_NE(derivedDefault, nullptr);
  EXPECT_EQ(nominalType(*derivedDefault), B::AngleType_e::POWER_OPTIMISED);
  EXPECT_EQ(derivedType(*derivedDefault), B::AngleType_e::POWER_OPTIMISED);
  EXPECT_FALSE(derivedDefault->getDefinedFlags().derPhaAngDefined);

  auto derivedGiven = m.singleBlock(obs("<attitude ref='phaseAngle'>" + basic + align + "</attitude>"));
  ASSERT_NE(derivedGiven, nullptr);
  EXPECT_EQ(nominalType(*derivedGiven), B::AngleType_e::POWER_OPTIMISED);
  EXPECT_EQ(derivedType(*derivedGiven), B::AngleType_e::ALIGN_SC_AXIS);
  EXPECT_TRUE(derivedGiven->getDefinedFlags().derPhaAngDefined);
  // Without an azimuth: an align phase angle is written back without one.
  EXPECT_FALSE(derivedGiven->getDefinedFlags().derPhaAngAzimuthDefined);

  // A power-optimised mode always gets the default derived phase angle; a
  // phase angle of its own then needs offsets.
  auto powerOptimised =
      m.singleBlock(obs("<attitude ref='track_pwropt'>" + std::string(kTrackMars) + kOffsets + "</attitude>"));
  ASSERT_NE(powerOptimised, nullptr);
  EXPECT_EQ(derivedType(*powerOptimised), B::AngleType_e::POWER_OPTIMISED);
  B refused(m.pointing.registry());
  EXPECT_FALSE(m.parser->parseSingleBlock(
      obs("<attitude ref='track_pwropt'>" + std::string(kTrackMars) +
          "\n<phaseAngle ref='powerOptimised'><yDir>false</yDir></phaseAngle></attitude>")
          .c_str(),
      refused));
  EXPECT_EQ(m.messages(), (Lines{"E [<timeline blocks>:2] Redundant nominal phase angle provided",
                                 "I No offset angles have been defined", "I Only derived phase angle will apply",
                                 "I When parsing timeline block attitude", "I When parsing timeline block",
                                 "I When parsing single pointing block"}));
}

TEST_F(FDXmlParserQyrTest, AbsentTargetsTakeTheSetupDefaults) {
  // Inertial: +Z of EME2000; track: the position "CG"; limb: the direction
  // "CG2Sun" and the surface "CG". None counts as given.
  auto inertial = m.singleBlock(obs("<attitude ref='inertial'/>"));
  ASSERT_NE(inertial, nullptr);
  sims::DirectionDefinition target(m.pointing.registry());
  ASSERT_TRUE(inertial->getInertialPointing(target));
  double direction[3];
  ASSERT_TRUE(target.getDirection(0.0, direction));
  EXPECT_EQ(direction[0], 0.0);
  EXPECT_EQ(direction[1], 0.0);
  EXPECT_EQ(direction[2], 1.0);
  EXPECT_FALSE(inertial->getDefinedFlags().inertialTargetDefined);

  auto track = m.singleBlock(obs("<attitude ref='track'/>"));
  ASSERT_NE(track, nullptr);
  sims::PositionDefinition position(m.pointing.registry());
  ASSERT_TRUE(track->getTrackPointing(position));
  std::string name;
  ASSERT_TRUE(position.getReferenceName(name));
  EXPECT_EQ(name, "CG");
  // The block points at CG, 100 km from Mars along the body-fixed +X, not at Mars.
  const double t = 3600.0;
  const OrbitState orbit(t);
  double cg[3];
  for (int k = 0; k < 3; ++k) cg[k] = orbit.planet[k] + 1.0e5 * orbit.bodyFixed[k][0];
  double expected[3];
  unitFrom(orbit.spacecraft, cg, expected);
  double pointing[3];
  ASSERT_TRUE(track->getTargetDirection(t, pointing)) << m.pointing.texts();
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(pointing[k], expected[k], 1e-12) << k;

  auto limb = m.singleBlock(obs("<attitude ref='limb'/>"));
  ASSERT_NE(limb, nullptr);
  sims::DirectionDefinition limbTarget(m.pointing.registry());
  sims::SurfaceDefinition surface(m.pointing.registry());
  double height = -1.0;
  B::LimbHeightType_e heightType = B::LimbHeightType_e::LIMB_HEIGHT_ANGLE;
  ASSERT_TRUE(limb->getLimbPointing(limbTarget, height, heightType, surface));
  ASSERT_TRUE(limbTarget.getReferenceName(name));
  EXPECT_EQ(name, "CG2Sun");
  ASSERT_TRUE(surface.getReferenceName(name));
  EXPECT_EQ(name, "CG");
  EXPECT_EQ(height, 0.0);
  EXPECT_FALSE(limb->getDefinedFlags().limbTargetDefined || limb->getDefinedFlags().limbSurfaceDefined);

  auto terminator = m.singleBlock(obs("<attitude ref='terminator'/>"));
  ASSERT_NE(terminator, nullptr);
  ASSERT_TRUE(terminator->getTerminatorPointing(surface));
  ASSERT_TRUE(surface.getReferenceName(name));
  EXPECT_EQ(name, "CG");
}

TEST_F(FDXmlParserQyrTest, DefaultsThatCannotBeMade) {
  struct Case {
    const char* name;
    std::string text;
    Lines expected;
  };
  // Without its definitions the limb default cannot resolve; without the
  // frame EME2000 the inertial default cannot be made; a target that fails to
  // read is not replaced by a default.
  GrammarModule bare(Grammar::QYR);
  sims::EnvironmentIF::EnvironmentSetup_s setup = OrbitEnvironment::setup();
  setup.frames[OrbitEnvironment::EME2000].name = "J2000";
  const std::vector<Case> cases = {
      {"limb default without its direction", obs("<attitude\n ref='limb'/>"),
       {"E <no prefix FDXmlParser> DirectionDefinition: Cannot resolve direction definition CG2Sun",
        "I <no prefix FDXmlParser> BlockDefinition: When getting target direction reference frame",
        "I [<timeline blocks>:2] When parsing limb pointing parameters", "I When parsing timeline block attitude",
        "I When parsing timeline block", "I When parsing single pointing block"}},
      {"target that fails to read", obs("<attitude ref='track'>\n<target/></attitude>"),
       {"E [<timeline blocks>:2] Missing position element in position definition",
        "I When parsing timeline block position definition", "I When parsing target position parameter",
        "I When parsing timeline block attitude", "I When parsing timeline block",
        "I When parsing single pointing block"}},
  };
  for (const Case& c : cases) {
    bare.clear();
    B definition(bare.pointing.registry());
    EXPECT_FALSE(bare.parser->parseSingleBlock(c.text.c_str(), definition)) << c.name;
    EXPECT_EQ(bare.messages(), c.expected) << c.name;
  }
  bare.useSetup(setup);
  bare.clear();
  B inertial(bare.pointing.registry());
  EXPECT_FALSE(bare.parser->parseSingleBlock(obs("<attitude ref='inertial'/>").c_str(), inertial));
  EXPECT_EQ(bare.messages(),
            (Lines{"E <no prefix FDXmlParser> DirectionDefinition: Missing frame EME2000 to set direction definition "
                   "coordinates",
                   "I <no prefix FDXmlParser> DirectionDefinition: Frame EME2000 is not part of the environment setup",
                   "I When setting the default inertial target", "I When parsing timeline block attitude",
                   "I When parsing timeline block", "I When parsing single pointing block"}));
}

TEST_F(FDXmlParserQyrTest, PhaseAngleKeywordsOfTheSetup) {
  const std::string start = "<startTime>" + at(10) + "</startTime>";
  auto block = [&](const std::string& phaseAngle) {
    return "<block ref='OBS'>" + start + "<attitude ref='track'>" + kTrackMars + phaseAngle + "</attitude></block>";
  };
  // "alignYCGSCSunNormal" is the fixed power-optimised phase angle; the
  // generic keywords "fixedPowerOptimised" and "flipPowerOptimised" are unknown.
  auto fixed = m.singleBlock(
      block("<phaseAngle ref='alignYCGSCSunNormal'><refEpoch>" + at(15) +
            "</refEpoch><deltaTime units='min'>2</deltaTime></phaseAngle>"));
  ASSERT_NE(fixed, nullptr);
  double epoch = 0.0;
  double delta = 0.0;
  ASSERT_TRUE(fixed->getPhaseAngleFixedPowOpt(epoch, delta));
  EXPECT_EQ(epoch, 300.0);
  EXPECT_EQ(delta, 120.0);
  for (const std::string keyword : {"fixedPowerOptimised", "flipPowerOptimised"}) {
    m.clear();
    B refused(m.pointing.registry());
    EXPECT_FALSE(m.parser->parseSingleBlock(block("\n<phaseAngle ref='" + keyword + "'/>").c_str(), refused));
    EXPECT_EQ(m.messages(), (Lines{"E [<timeline blocks>:2] Invalid phase angle " + keyword, "I When parsing phase angle",
                                   "I When parsing timeline block attitude", "I When parsing timeline block",
                                   "I When parsing single pointing block"}));
  }
  // An align phase angle has no azimuth.
  auto align = m.singleBlock(block("<phaseAngle ref='align'><SCAxis frame='SC'><x>0</x><y>1</y><z>0</z></SCAxis>"
                                   "<inertialAxis frame='EME2000'><x>0</x><y>0</y><z>1</z></inertialAxis></phaseAngle>"));
  ASSERT_NE(align, nullptr);
  EXPECT_EQ(nominalType(*align), B::AngleType_e::ALIGN_SC_AXIS);
  EXPECT_FALSE(align->getDefinedFlags().phaseAngleAzimuthDefined);
}

TEST_F(FDXmlParserQyrTest, NegativePositionErrorOffsetsWithSixSignificantDigits) {
  const std::string document = positionErrorRequest("-1234567.891", "-0.1234567", "-0.25");
  m.parser->setFileTraceData("", "", "", "timeline.xml");
  EXPECT_FALSE(m.parser->parsePTRData(document.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  const Lines messages = m.messages();
  ASSERT_GE(messages.size(), 6u);
  EXPECT_EQ(messages[0], errorAtMarker(document, "<alongtrack", "Along track offset value -1.23457e+06 out of range"));
  EXPECT_EQ(messages[2], errorAtMarker(document, "<crosstrack", "Cross track offset value -0.123457 out of range"));
  EXPECT_EQ(messages[4], errorAtMarker(document, "<radial", "Radial offset value -0.25 out of range"));
}

}  // namespace
