/*
 * Reads small attitude blocks with the mission grammar and checks either the resulting block
 * definition or, for faulty input, the complete list of messages. String helpers wrap an attitude
 * fragment into a block, and line breaks placed in the fragments make the line numbers in the
 * messages meaningful. The fixture holds the parser module that the tests share with its
 * environment and message buffer. The ring tests replace that environment before they parse, and
 * compare the pointing with a direction worked out from the orbit state.
 */
#include "GrammarTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// What the mission grammar reads in an attitude beyond the generic grammar:
// offset axes, the derived phase angle of "derPhaseAngle", SPICE pointing,
// capture of a named block, limb heights as angles, automatic Y directions
// and track targets offset along a reference direction, the ring reference
// "SC2Rings" among them.

namespace {

using namespace qent_test;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using B = sims::BlockDefinition;


std::string obs(const std::string& attitude) { return "<block ref='OBS'>" + attitude + "</block>"; }
// An observation tracking the target with the boresight, the phase angle and further children.
std::string trackOf(const std::string& children, const std::string& phaseAngle = kPowerOptimised,
                    const std::string& target = "<target ref='MARS'/>") {
  return "<attitude ref='track'>" + std::string(kBoresight) + target + phaseAngle + children + "</attitude>";
}
std::string track(const std::string& children, const std::string& phaseAngle = kPowerOptimised,
                  const std::string& target = "<target ref='MARS'/>") {
  return obs(trackOf(children, phaseAngle, target));
}

// The expected lines run from the innermost error outwards: first the "E" line with its location,
// then the "I" lines of the enclosing elements up to the block.
struct ZorixCase {
  const char* name;
  std::string text;
  Lines expected;
};

class FDXmlParserZorixAttitudeTest : public ::testing::Test {
protected:
  // Blocks read one at a time are reported under the timeline name, which is why the refusals
  // below expect "timeline.xml".
  FDXmlParserZorixAttitudeTest() { m.parser->setFileTraceData("", "", "predefined.xml", "timeline.xml"); }
  // Each case starts with an empty message buffer and a fresh definition, so nothing is carried
  // over from a refused block. The whole list is compared: a context line too many, missing or out
  // of order fails the case as much as a wrong error does.
  void runRefused(const std::vector<ZorixCase>& cases) {
    for (const ZorixCase& c : cases) {
      m.clear();
      B definition(m.pointing.registry());
      EXPECT_FALSE(m.parser->parseSingleBlock(c.text.c_str(), definition)) << c.name;
      EXPECT_EQ(m.messages(), c.expected) << c.name;
    }
  }
  // Uses EXPECT_TRUE because the ASSERT macros return without a value and so can't be used in a
  // function that returns a direction.
  sims::DirectionDefinition axis(double x, double y, double z) {
    sims::DirectionDefinition direction(m.pointing.registry());
    EXPECT_TRUE(direction.setCoordinates(x, y, z, "SC"));
    return direction;
  }
  // The comparison reports its own success by the return value and the answer through the flag;
  // both must be true. The second direction is taken by value so that the temporary returned by
  // axis() can be passed.
  static bool same(sims::DirectionDefinition& a, sims::DirectionDefinition b) {
    bool equal = false;
    return a.checkIfEqual(b, equal) && equal;
  }

  GrammarModule m{Grammar::ZORIX};
};

TEST_F(FDXmlParserZorixAttitudeTest, OffsetAxesAreUnitAxesOfTheSpacecraftUnlessGiven) {
  auto defaults = m.singleBlock(track(""));
  ASSERT_NE(defaults, nullptr);
  sims::DirectionDefinition axisRead(m.pointing.registry());
  ASSERT_TRUE(defaults->getOffsetXAxis(axisRead));
  EXPECT_TRUE(same(axisRead, axis(1, 0, 0)));
  ASSERT_TRUE(defaults->getOffsetYAxis(axisRead));
  EXPECT_TRUE(same(axisRead, axis(0, 1, 0)));
  ASSERT_TRUE(defaults->getOffsetZAxis(axisRead));
  EXPECT_TRUE(same(axisRead, axis(0, 0, 1)));
  const B::DefinedFlags_s& flags = defaults->getDefinedFlags();
  // The getters above answer with the default axes although these flags are false. To learn
  // whether an axis was written in the block, ask the flag and not the getter.
  EXPECT_FALSE(flags.offsetXAxisDefined || flags.offsetYAxisDefined || flags.offsetZAxisDefined);

  // The given Y axis points along -Z, which differs from its default, so the comparison can't pass
  // by accident. It sets its own flag and leaves that of X alone.
  auto given = m.singleBlock(track("<offsetYAxis frame='SC'><x>0</x><y>0</y><z>-1</z></offsetYAxis>"));
  ASSERT_NE(given, nullptr);
  ASSERT_TRUE(given->getOffsetYAxis(axisRead));
  EXPECT_TRUE(same(axisRead, axis(0, 0, -1)));
  EXPECT_TRUE(given->getDefinedFlags().offsetYAxisDefined);
  EXPECT_FALSE(given->getDefinedFlags().offsetXAxisDefined);

  runRefused({{"inertial offset axis", track("\n<offsetZAxis frame='EME2000'><x>1</x><y>0</y><z>0</z></offsetZAxis>"),
               {"E [timeline.xml:2] Invalid offset Z axis definition", "I Axis shall be defined in the spacecraft frame",
                kAttitudeContext, kBlockAtLine1, kSingleContext}},
              {"offset axis in an inertial mode",
               obs("<attitude ref='inertial'>" + std::string(kBoresight) +
                   "<target frame='EME2000'><x>1</x><y>0</y><z>0</z></target>\n<offsetXAxis frame='SC'><x>1</x>"
                   "<y>0</y><z>0</z></offsetXAxis>" + kPowerOptimised + "</attitude>"),
               {"E [timeline.xml:2] Unknown element <offsetXAxis> found in parent element <attitude>",
                "I When parsing inertial pointing parameters", kAttitudeContext, kBlockAtLine1, kSingleContext}},
              {"reference direction outside a target offset",
               track("\n<referenceDir frame='SC'><x>1</x><y>0</y><z>0</z></referenceDir>"),
               {"E [timeline.xml:2] Unknown element <referenceDir> found in parent element <attitude>",
                kAttitudeContext, kBlockAtLine1, kSingleContext}}});
}

TEST_F(FDXmlParserZorixAttitudeTest, DerivedPhaseAnglesYDirectionsAndSpicePointing) {
  // "derPhaseAngle" gives the derived phase angle of an ordinary attitude,
  // which stays apart from the nominal one.
  auto derived = m.singleBlock(track("<offsetRefAxis frame='SC'><x>1</x><y>0</y><z>0</z></offsetRefAxis>"
                                     "<derPhaseAngle ref='powerOptimised'><yDir>false</yDir></derPhaseAngle>"));
  ASSERT_NE(derived, nullptr);
  // Starts with a value that isn't expected, so a getter that returned true without writing would
  // be noticed.
  B::AngleType_e type = B::AngleType_e::UNDEFINED;
  ASSERT_TRUE(derived->getDerPhaAngType(type));
  EXPECT_EQ(type, B::AngleType_e::POWER_OPTIMISED);
  ASSERT_TRUE(derived->getPhaseAngleType(type));
  EXPECT_EQ(type, B::AngleType_e::POWER_OPTIMISED);
  // Both phase angles are power optimised here, so the type can't tell them apart, but the Y
  // direction can. The derived angle says false, which the next block shows to mean MINUS_Y, yet
  // the nominal one still reads PLUS_Y.
  EXPECT_EQ(derived->getPhaseAngleYDir(), B::YDir_e::PLUS_Y);

  // A Y direction may leave the final choice to the attitude generation.
  auto automatic = m.singleBlock(
      track("", "<phaseAngle ref='powerOptimised'><yDir auto='MAX_PTR_DURATION'>false</yDir></phaseAngle>"));
  ASSERT_NE(automatic, nullptr);
  // The automatic choice doesn't replace the written direction: false is still stored as MINUS_Y,
  // and the way to compute the final one is kept beside it. The attribute value is accepted in
  // capitals, although the refusal message below lists the values in small letters.
  EXPECT_EQ(automatic->getPhaseAngleYDir(), B::YDir_e::MINUS_Y);
  B::YDirComputationType_e computation = B::YDirComputationType_e::NONE;
  ASSERT_TRUE(automatic->getYDirComputationType(computation));
  EXPECT_EQ(computation, B::YDirComputationType_e::MAX_PTR_DURATION);

  // SPICE pointing is complete without boresight, target or phase angle; a boresight is even
  // refused below. The switch accepts "TRUE" in capitals.
  auto spice = m.singleBlock(obs("<attitude ref='SPICE' skipChecks='TRUE'/>"));
  ASSERT_NE(spice, nullptr);
  B::PointingMode_e mode = B::PointingMode_e::UNDEFINED;
  ASSERT_TRUE(spice->getPointingMode(mode));
  EXPECT_EQ(mode, B::PointingMode_e::SPICE);
  bool skip = false;
  ASSERT_TRUE(spice->getSkipConstraintChecks(skip));
  EXPECT_TRUE(skip);

  const char* inPowerOptimised = "I In power optimised phase angle";
  const char* phaseContext = "I When parsing phase angle";
  runRefused({{"faulty derived phase angle", track("\n<derPhaseAngle ref='roll'/>"),
               {"E [timeline.xml:2] Invalid phase angle roll", "I When parsing derived phase angle", kAttitudeContext,
                kBlockAtLine1, kSingleContext}},
              {"automatic Y direction unknown",
               track("", "<phaseAngle ref='powerOptimised'>\n<yDir auto='maxDuration'>true</yDir></phaseAngle>"),
               {"E [timeline.xml:2] Invalid yDir auto attribute value maxDuration, expected: max_ptr_duration, "
                "min_slew_before or min_slew_after",
                "I When parsing Y-direction auto attribute value", inPowerOptimised, phaseContext, kAttitudeContext,
                kBlockAtLine1, kSingleContext}},
              {"Y direction not a boolean", track("", "<phaseAngle ref='powerOptimised'>\n<yDir>yes</yDir></phaseAngle>"),
               {"E [timeline.xml:2] Invalid boolean value yes", "I When parsing Y-direction parameter", inPowerOptimised,
                phaseContext, kAttitudeContext, kBlockAtLine1, kSingleContext}},
              {"Y direction with a child",
               track("", "<phaseAngle ref='powerOptimised'>\n<yDir>true<x/></yDir></phaseAngle>"),
               {"E [timeline.xml:2] Unknown element <x> found in parent element <yDir>",
                "I When parsing Y-direction parameter.", inPowerOptimised, phaseContext, kAttitudeContext,
                kBlockAtLine1, kSingleContext}},
              {"SPICE switch not a boolean", obs("<attitude\n ref='SPICE' skipChecks='maybe'/>"),
               {"E [timeline.xml:2] Invalid boolean value maybe", "I When parsing skipChecks attribute of SPICE pointing",
                kAttitudeContext, kBlockAtLine1, kSingleContext}},
              {"SPICE with a child", obs("<attitude ref='SPICE'>\n" + std::string(kBoresight) + "</attitude>"),
               {"E [timeline.xml:2] Unknown element <boresight> found in parent element <attitude>",
                "I When parsing SPICE pointing parameters", kAttitudeContext, kBlockAtLine1, kSingleContext}}});
}

TEST_F(FDXmlParserZorixAttitudeTest, CaptureOfANamedBlockAndLimbHeights) {
  const std::string predefined = "<block name='TARGET' ref='OBS'>" + trackOf("") + "</block>";
  // The named block has to be read before the capture that refers to it, since the reference is
  // resolved while the capturing block is parsed. An unknown name makes that parse fail, as the
  // refusals below show.
  ASSERT_TRUE(m.parser->parsePTRData(predefined.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE)) << m.pointing.texts();
  // The reference is written "target" and the block is named "TARGET": the lookup ignores letter
  // case.
  auto capture = m.singleBlock(obs("<attitude ref='capture'><captureTime units='min'>5</captureTime>"
                                   "<captureBlockRef>target</captureBlockRef></attitude>"));
  ASSERT_NE(capture, nullptr);
  double time = 0.0;
  bool absolute = true;
  ASSERT_TRUE(capture->getCapturePointing(time, absolute));
  // 5 min are stored as 300 s. The time is a relative one, so absolute turns from its preset true
  // to false.
  EXPECT_EQ(time, 300.0);
  EXPECT_FALSE(absolute);

  const std::string limbDefinitions =
      "<definition><dirVector name='sunDir'><origin ref='QENTSAT'/><target ref='SUN'/></dirVector>"
      "<surface name='marsSurface' frame='IAU_MARS'><origin ref='MARS'/><a units='km'>3396</a><b units='km'>3396</b>"
      "<c units='km'>3376</c><axisA frame='IAU_MARS'><x>1</x><y>0</y><z>0</z></axisA><axisB frame='IAU_MARS'>"
      "<x>0</x><y>1</y><z>0</z></axisB><axisC frame='IAU_MARS'><x>0</x><y>0</y><z>1</z></axisC></surface>"
      "</definition>";
  // The limb blocks below refer to the direction and the surface by name, so both must be known as
  // user definitions before such a block is parsed.
  ASSERT_TRUE(m.parser->parsePDXVData(limbDefinitions.c_str(), H::USER_DEFINITIONS)) << m.pointing.texts();
  auto limb = [](const std::string& height) {
    return obs("<attitude ref='limb'>" + std::string(kBoresight) + "<targetDir ref='sunDir'/>" + height +
               "<surface ref='marsSurface'/>" + kPowerOptimised + "</attitude>");
  };
  // The unit decides the kind of height: 2 deg stays 2.0 as an angle, whereas 2 km becomes 2000.0,
  // a distance in metres. The number can't be interpreted without the type that comes with it.
  const struct {
    const char* height;
    double value;
    B::LimbHeightType_e type;
  } heights[] = {{"<height units='deg'>2</height>", 2.0, B::LimbHeightType_e::LIMB_HEIGHT_ANGLE},
                 {"<height units='km'>2</height>", 2000.0, B::LimbHeightType_e::LIMB_HEIGHT_DISTANCE}};
  for (const auto& h : heights) {
    auto block = m.singleBlock(limb(h.height));
    ASSERT_NE(block, nullptr) << h.height;
    sims::DirectionDefinition target(m.pointing.registry());
    sims::SurfaceDefinition surface(m.pointing.registry());
    double height = 0.0;
    B::LimbHeightType_e type = B::LimbHeightType_e::LIMB_HEIGHT_ANGLE;
    ASSERT_TRUE(block->getLimbPointing(target, height, type, surface));
    EXPECT_EQ(height, h.value) << h.height;
    EXPECT_EQ(type, h.type) << h.height;
  }

  // Has no "I " in front because in the one message that uses it the location stands between the
  // severity and this text.
  const char* captureContext = "When parsing capture pointing block reference parameters";
  runRefused({{"height in seconds", limb("\n<height units='sec'>2</height>"),
               {"E [timeline.xml:2] Unsupported units attribute value", "I When parsing Limb pointing height node",
                kAttitudeContext, kBlockAtLine1, kSingleContext}},
              // A distance without units is refused by the distance reader, as any distance.
              {"height without units", limb("\n<height>2</height>"),
               {"E [timeline.xml:2] Missing units, required explicitly here", "I Expected a unit value of type Distance",
                "I When parsing real value 2", "E [timeline.xml:2] Unsupported units attribute value",
                "I When parsing Limb pointing height node", kAttitudeContext, kBlockAtLine1, kSingleContext}},
              {"capture of an unknown block",
               obs("<attitude\n ref='capture'><captureTime units='sec'>0</captureTime>\n<captureBlockRef>NONE"
                   "</captureBlockRef></attitude>"),
               {"E [timeline.xml:3] Cannot resolve block definition NONE", std::string("I [timeline.xml:2] ") + captureContext,
                kAttitudeContext, kBlockAtLine1, kSingleContext}},
              {"capture without its block",
               obs("<attitude ref='capture'><captureTime units='sec'>0</captureTime></attitude>"),
               {"E [timeline.xml:1] Mandatory element <captureBlockRef> not found in parent element <attitude>",
                "I When parsing capture pointing parameters", kAttitudeContext, kBlockAtLine1, kSingleContext}}});
}

// An environment whose target body is Jupiter, with its body-fixed frame.
sims::EnvironmentIF::EnvironmentSetup_s jupiterSetup() {
  // Just the names of one object and one frame change. The geometry remains that of the usual
  // planet, so OrbitState can still supply the expected values for "Jupiter".
  sims::EnvironmentIF::EnvironmentSetup_s setup = OrbitEnvironment::setup();
  setup.objects[OrbitEnvironment::MARS].name = "JUPITER";
  setup.frames[OrbitEnvironment::MARS_FIXED].name = "JUPITER";
  return setup;
}

std::string ringOffset(const std::string& reference, const std::string& angle) {
  return track("<targetOffset>\n<referenceDir ref='" + reference + "'>" + angle +
                   "</referenceDir><distance units='km'>1000</distance></targetOffset>",
               kPowerOptimised, "<target ref='JUPITER'/>");
}

TEST_F(FDXmlParserZorixAttitudeTest, TheRingReferenceTurnsTheProjectedDirectionAboutJupitersPole) {
  // The environment must be replaced before parsing, because the ring reference looks for the
  // object and the frame named JUPITER while the block is read.
  m.useSetup(jupiterSetup());
  auto block = m.singleBlock(ringOffset("SC2Rings", "<rotationAngle units='deg'>30</rotationAngle>"));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->getDefinedFlags().trackOffsetDirectionDefined);
  // Independently: the Jupiter-to-spacecraft direction in the plane normal to
  // the pole (+Z of the body-fixed frame), turned 30 degrees about the pole,
  // 1000 km from Jupiter; the block points from the spacecraft at that point.
  for (double t : {0.0, 4000.0}) {
    const OrbitState orbit(t);  // the planet is Jupiter here
    // The third column of the body-fixed matrix is the frame's +Z axis in inertial coordinates,
    // hence the fixed second index 2.
    const double pole[3] = {orbit.bodyFixed[0][2], orbit.bodyFixed[1][2], orbit.bodyFixed[2][2]};
    double r[3];
    for (int k = 0; k < 3; ++k) r[k] = orbit.spacecraft[k] - orbit.planet[k];
    const double along = r[0] * pole[0] + r[1] * pole[1] + r[2] * pole[2];
    double u[3];
    double n = 0.0;
    for (int k = 0; k < 3; ++k) {
      // Taking away the part along the pole leaves the component in the ring plane. Its length is
      // divided out below, which requires a spacecraft that isn't on the pole axis, where n would
      // be 0.
      u[k] = r[k] - along * pole[k];
      n += u[k] * u[k];
    }
    for (double& component : u) component /= std::sqrt(n);
    // Pole times u, both of unit length and at right angles, so the result is a unit vector as
    // well. Together with u it spans the ring plane, and c * u + s * cross is u turned by 30
    // degrees, right-handed about the pole.
    const double cross[3] = {pole[1] * u[2] - pole[2] * u[1], pole[2] * u[0] - pole[0] * u[2],
                             pole[0] * u[1] - pole[1] * u[0]};
    const double c = std::cos(30.0 * OrbitEnvironment::kDeg);
    const double s = std::sin(30.0 * OrbitEnvironment::kDeg);
    double offsetTarget[3];
    // 1.0e6 is the distance of 1000 km from the block text, in metres like the positions.
    for (int k = 0; k < 3; ++k) offsetTarget[k] = orbit.planet[k] + 1.0e6 * (c * u[k] + s * cross[k]);
    double expected[3];
    unitFrom(orbit.spacecraft, offsetTarget, expected);
    double pointing[3];
    ASSERT_TRUE(block->getTargetDirection(t, pointing)) << m.pointing.texts();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(pointing[k], expected[k], 1e-12) << t << " " << k;
  }
}

TEST_F(FDXmlParserZorixAttitudeTest, FaultyTargetOffsets) {
  // Without Jupiter in the environment the ring reference is refused at its
  // attribute instead of being built on another object.
  const char* offsetContext = "I When parsing target offset parameters";
  runRefused({{"no Jupiter", ringOffset("SC2Rings", ""),
               {"E [timeline.xml:2] Ring reference SC2Rings needs the environment object JUPITER", offsetContext,
                offsetContext, kAttitudeContext, kBlockAtLine1, kSingleContext}},
              {"no distance",
               track("<targetOffset>\n<referenceDir frame='SC'><x>1</x><y>0</y><z>0</z></referenceDir></targetOffset>"),
               {"E [timeline.xml:1] Mandatory element <distance> not found in parent element <targetOffset>",
                offsetContext, offsetContext, kAttitudeContext, kBlockAtLine1, kSingleContext}}});
  // The object JUPITER is present this time, so the check of the object passes and that of the
  // frame is reached. The frame name must match exactly: "IAU_JUPITER" doesn't count.
  sims::EnvironmentIF::EnvironmentSetup_s setup = jupiterSetup();
  setup.frames[OrbitEnvironment::MARS_FIXED].name = "IAU_JUPITER";
  m.useSetup(setup);
  runRefused({{"no Jupiter frame", ringOffset("SC2Rings", ""),
               {"E [timeline.xml:2] Ring reference SC2Rings needs the environment frame JUPITER", offsetContext,
                offsetContext, kAttitudeContext, kBlockAtLine1, kSingleContext}}});
  // The ring reference is written with its letter case; any other spelling names a direction.
  m.useSetup(jupiterSetup());
  // Emptied first, so that the name searched for below can come from this read alone. Object and
  // frame are both present again, which leaves the spelling as the cause of the refusal.
  m.clear();
  B other(m.pointing.registry());
  EXPECT_FALSE(m.parser->parseSingleBlock(ringOffset("sc2rings", "").c_str(), other));
  EXPECT_TRUE(m.pointing.mentions("sc2rings")) << m.pointing.texts();
}

}  // namespace
