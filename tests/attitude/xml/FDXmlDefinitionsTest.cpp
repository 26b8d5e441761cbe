#include "XmlTestSupport.h"
#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using H = sims::FDXmlHandler;
using Lines = std::vector<std::string>;
using DirectionType = sims::DirectionDefinition::DirectionType_e;

const double kPi = std::acos(-1.0);

// A cartesian direction in the spacecraft frame.
std::string sc(const char* element, double x, double y, double z) {
  char text[256];
  std::snprintf(text, sizeof text, "<%s frame='SC'><x>%g</x><y>%g</y><z>%g</z></%s>", element, x, y, z, element);
  return text;
}

struct DefinitionCase {
  const char* name;
  H::ParseType_e context;
  std::string xml;
  Lines expected;  // empty: the read succeeds
};

class FDXmlDefinitionsTest : public ::testing::Test {
protected:
  template <class Definition, class Reader>
  void runCases(const std::vector<DefinitionCase>& cases, Reader reader) {
    for (const DefinitionCase& c : cases) {
      Definition definition(xml.pointing.registry());
      const bool ok = reader(xml.read(c.xml, c.context), definition);
      EXPECT_EQ(ok, c.expected.empty()) << c.name;
      EXPECT_EQ(xml.messages(), c.expected) << c.name;
    }
  }
  bool readDirection(const std::string& text, H::ParseType_e context, sims::DirectionDefinition& direction) {
    return xml.handler.parseDirectionDef(xml.read(text, context), direction);
  }

  qent_test::PointingXml xml;
};

void expectVector(const double* actual, double x, double y, double z) {
  EXPECT_NEAR(actual[0], x, 1e-12);
  EXPECT_NEAR(actual[1], y, 1e-12);
  EXPECT_NEAR(actual[2], z, 1e-12);
}

TEST_F(FDXmlDefinitionsTest, PositionsAreCheckedAgainstTheTargetBody) {
  const char* pre = "I When parsing predefined block position definition";
  const std::string xyz = "<x units='m'>1</x><y units='m'>1</y><z units='m'>1</z>";
  const std::vector<DefinitionCase> cases = {
      {"reference without name in a fixed file", H::FIXED_DEFINITIONS, "<orbit ref='lander'/>",
       {"E [<fixed definitions>:1] Position name mandatory on fixed definition",
        "I When parsing fixed position definition"}},
      {"reference with coordinates", H::PREDEFINED_BLOCKS,
       "<target ref='lander'>\n<position frame='IAU_MARS'>" + xyz + "</position></target>",
       {"E [<predefined blocks>:1] No elements allowed when reference given", "I Position and origin are not allowed here",
        pre}},
      {"neither frame nor surface", H::PREDEFINED_BLOCKS, "<target><position><x units='m'>1</x></position></target>",
       {}},
      {"frame and surface", H::PREDEFINED_BLOCKS,
       "<target><position frame='IAU_MARS' surface='s'><lon units='deg'>1</lon><lat units='deg'>2</lat></position>"
       "</target>",
       {"E [<predefined blocks>:1] Unknown attribute \"frame\" found in element <position>", pre}},
      {"frame other than the target's", H::PREDEFINED_BLOCKS,
       "<target><position frame='EME2000'>" + xyz + "</position><origin ref='mars'/></target>",
       {"E [<predefined blocks>:1] Invalid position frame EME2000", "I Only frame IAU_MARS allowed here", pre}},
      {"origin other than the target", H::PREDEFINED_BLOCKS,
       "<target><position frame='iau_mars'>" + xyz + "</position>\n<origin ref='Earth'/></target>",
       {"E [<predefined blocks>:2] Invalid origin reference Earth", "I Only origin reference MARS allowed here", pre}},
      {"longitude without latitude", H::PREDEFINED_BLOCKS,
       "<target><position surface='s'><lon units='deg'>1</lon></position></target>",
       {"E [<predefined blocks>:1] Mandatory element <lat> not found in parent element <position>", pre}},
      {"cartesian without origin", H::PREDEFINED_BLOCKS,
       "<target>\n<position frame='IAU_MARS'><x>1</x><y units='m'>1</y><z units='m'>1</z></position></target>",
       {"E [<predefined blocks>:2] Missing units, required explicitly here", "I Expected a unit value of type Distance",
        "I When parsing real value 1", "I When parsing position X-coordinate",
        "E [<predefined blocks>:1] Missing origin element in position definition", pre}},
      // Reported as an error: a failed read must leave an error line at any log threshold.
      {"spherical with origin", H::PREDEFINED_BLOCKS,
       "<target><position surface='s'><lon units='deg'>1</lon><lat units='deg'>2</lat></position>\n"
       "<origin ref='MARS'/></target>",
       {"E [<predefined blocks>:2] Origin is not allowed here", pre}},
      {"name in a timeline block", H::TIMELINE_BLOCKS, "<target name='n' ref='MARS'/>",
       {"E [<timeline blocks>:1] Position name not allowed in timeline block",
        "I When parsing timeline block position definition"}},
      {"empty reference", H::PREDEFINED_BLOCKS, "<target ref=''/>",
       {"E [<predefined blocks>:1] No value defined for attribute ref", "I When parsing string value", pre}},
  };
  runCases<sims::PositionDefinition>(cases, [&](const H::XmlNode* node, sims::PositionDefinition& definition) {
    return xml.handler.parsePositionDef(node, definition);
  });
}

TEST_F(FDXmlDefinitionsTest, CartesianLandmarkOnTheTargetBody) {
  sims::PositionDefinition lander(xml.pointing.registry());
  ASSERT_TRUE(xml.handler.parsePositionDef(
      xml.read("<orbit name='lander'><position frame='iau_mars'><x units='km'>1</x><y units='m'>2</y>"
               "<z units='km'>3</z></position><origin ref='mars'/></orbit>",
               H::FIXED_DEFINITIONS),
      lander));
  std::string name;
  ASSERT_TRUE(lander.getCurrentName(name));
  EXPECT_EQ(name, "lander");
  EXPECT_TRUE(lander.getIsPredefined());
  int object = -1;
  int frame = -1;
  double xyz[3] = {0.0, 0.0, 0.0};
  ASSERT_TRUE(lander.getLandmark(object, frame, xyz)) << xml.pointing.texts();
  EXPECT_EQ(object, qent_test::OrbitEnvironment::MARS);
  EXPECT_EQ(frame, qent_test::OrbitEnvironment::MARS_FIXED);
  expectVector(xyz, 1000.0, 2.0, 3000.0);
}

TEST_F(FDXmlDefinitionsTest, SphericalLandmarkOnANamedSurface) {
  auto* surface = new sims::SurfaceDefinition(xml.pointing.registry());
  ASSERT_TRUE(xml.handler.parseSurfaceDef(
      xml.read("<surface name='mars_s' frame='IAU_MARS'><origin ref='MARS'/><a units='km'>3396.19</a>"
               "<b units='km'>3396.19</b><c units='km'>3376.2</c>" +
                   std::string("<axisA frame='IAU_MARS'><x>2</x><y>0</y><z>0</z></axisA>"
                               "<axisB frame='IAU_MARS'><x>0</x><y>3</y><z>0</z></axisB>"
                               "<axisC frame='IAU_MARS'><x>0</x><y>0</y><z>5</z></axisC></surface>"),
               H::FIXED_DEFINITIONS),
      *surface))
      << xml.pointing.texts();
  xml.pointing.blocks->addItem(*surface);
  double attitude[3][3];
  double semiAxes[3];
  ASSERT_TRUE(surface->getEllipsoidAttitude(attitude));
  ASSERT_TRUE(surface->getSemiAxis(semiAxes));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(attitude[i][j], i == j ? 1.0 : 0.0);
  }
  expectVector(semiAxes, 3396190.0, 3396190.0, 3376200.0);

  sims::PositionDefinition site(xml.pointing.registry());
  ASSERT_TRUE(xml.handler.parsePositionDef(
      xml.read("<orbit name='site'><position surface='mars_s'><lon units='deg'>10</lon><lat units='rad'>0.5</lat>"
               "</position></orbit>",
               H::USER_DEFINITIONS),
      site));
  sims::SurfaceDefinition on(xml.pointing.registry());
  double longitude = 0.0;
  double latitude = 0.0;
  double altitude = -1.0;
  ASSERT_TRUE(site.getLandmark(on, longitude, latitude, altitude)) << xml.pointing.texts();
  EXPECT_EQ(longitude, 10.0);
  EXPECT_NEAR(latitude, 0.5 * 180.0 / kPi, 1e-12);
  EXPECT_EQ(altitude, 0.0);
  EXPECT_FALSE(site.getIsPredefined());
}

TEST_F(FDXmlDefinitionsTest, DirectionFaults) {
  const char* pre = "I When parsing predefined block direction definition";
  const std::string x = sc("dirVector", 1, 0, 0);
  const std::string y = sc("dirVector", 0, 1, 0);
  const std::vector<DefinitionCase> cases = {
      {"rotation without angle", H::PREDEFINED_BLOCKS,
       "<d\n ref='rotate'>" + sc("axis", 1, 0, 0) + sc("rotationAxis", 0, 0, 1) + "</d>",
       {"E [<predefined blocks>:2] Missing parameter for rotated direction vector",
        "I Rotation angle parameter is mandatory here", pre}},
      {"zero vector", H::PREDEFINED_BLOCKS, sc("d", 0, 0, 0),
       {"E [<predefined blocks>:1] Cartesian coordinates cannot be zero length vector", pre}},
      {"vector longer than the largest double", H::PREDEFINED_BLOCKS, sc("d", 1.5e308, -1.5e308, 1.5e308),
       {"E [<predefined blocks>:1] Invalid Cartesian coordinates vector", pre}},
      {"cartesian without frame", H::PREDEFINED_BLOCKS, "<d><x>1</x><y>0</y><z>0</z></d>",
       {"E [<predefined blocks>:1] Frame mandatory on cartesian coordinates", pre}},
      {"unknown frame", H::PREDEFINED_BLOCKS, "<d frame='NOPE'><x>1</x><y>0</y><z>0</z></d>",
       {"E [<predefined blocks>:1] Invalid coordinates frame NOPE", pre}},
      {"units on a coordinate", H::PREDEFINED_BLOCKS, "<d frame='SC'><x units='m'>1</x><y>0</y><z>0</z></d>",
       {"E [<predefined blocks>:1] Units not allowed on dimensionless value", "I When parsing real value 1",
        "I When parsing direction X-coordinate", pre}},
      {"longitude without units", H::PREDEFINED_BLOCKS, "<d frame='SC'><lon>1</lon><lat units='deg'>0</lat></d>",
       {"E [<predefined blocks>:1] Missing units, required explicitly here", "I Expected a unit value of type Angle",
        "I When parsing real value 1", "I When parsing direction longitude value", pre}},
      {"three vectors", H::PREDEFINED_BLOCKS, "<d operator='cross'>" + x + y + x + "</d>",
       {"E [<predefined blocks>:1] Maximum two direction vector elements allowed as parameters", pre}},
      {"vector in a cartesian direction", H::PREDEFINED_BLOCKS, "<d frame='SC'><x>1</x><y>0</y><z>0</z>" + y + "</d>",
       {"E [<predefined blocks>:1] Invalid parameters for cartesian coordinates",
        "I Cross product direction vector parameters not allowed here",
        "E [<predefined blocks>:1] Invalid parameters for cartesian coordinates",
        "I Project vector to plane direction or normal vector parameters not allowed here", pre}},
      {"two vectors without operator", H::PREDEFINED_BLOCKS, "<d>" + x + y + "</d>",
       {"E [<predefined blocks>:1] Invalid operator or no operator defined", "I When parsing direction vectors", pre}},
      {"one vector without operator", H::PREDEFINED_BLOCKS, "<d>" + x + "</d>", {}},
      {"cross product in user definitions", H::USER_DEFINITIONS, "<d name='n' operator='cross'>" + x + y + "</d>",
       {"E [<user definitions>:1] Cross product operator not allowed",
        "I Not allowed in user definitions or timeline blocks", "I When parsing user defined direction definition"}},
      {"derivative in a timeline block", H::TIMELINE_BLOCKS,
       "<d operator='derivative'><origin ref='MARS'/><target ref='QENTSAT'/></d>",
       {"E [<timeline blocks>:1] Derivative operator not allowed", "I Not allowed in user definitions or timeline blocks",
        "I When parsing timeline block direction definition"}},
      {"unknown operator", H::PREDEFINED_BLOCKS, "<d operator='dot'>" + x + y + "</d>",
       {"E [<predefined blocks>:1] Invalid operator dot", pre}},
      {"reference with frame", H::PREDEFINED_BLOCKS, "<d ref='n'\n frame='SC'/>",
       {"E [<predefined blocks>:2] No frame allowed when reference given", pre}},
      // Reported as an error: a failed read must leave an error line at any log threshold.
      {"reference with operator", H::PREDEFINED_BLOCKS, "<d ref='n'\n operator='cross'/>",
       {"E [<predefined blocks>:2] No operator allowed when reference given", pre}},
      {"reference with coordinates", H::FIXED_DEFINITIONS, "<d name='m' ref='n'><x>1</x><y>0</y><z>0</z></d>",
       {"E [<fixed definitions>:1] No elements allowed when reference given 1", "I When parsing fixed direction definition"}},
      {"reference with coordinates in a timeline block", H::TIMELINE_BLOCKS,
       "<d ref='n'><x>1</x><y>0</y><z>0</z></d>", {}},
      {"empty reference", H::PREDEFINED_BLOCKS, "<d ref='' frame='x'/>",
       {"E [<predefined blocks>:1] No value defined for attribute ref", "I When parsing string value", pre}},
      {"named nested direction", H::FIXED_DEFINITIONS,
       "<d name='r' ref='rotate'><axis name='b' frame='SC'><x>1</x><y>0</y><z>0</z></axis>" +
           sc("rotationAxis", 0, 0, 1) + "<rotationAngle units='deg'>5</rotationAngle></d>",
       {"E [<fixed definitions>:1] Direction name not allowed inside definition",
        "I When parsing fixed direction definition", "I When parsing direction axis element",
        "I When parsing fixed direction definition"}},
      {"user definition without name", H::USER_DEFINITIONS, sc("d", 1, 0, 0),
       {"E [<user definitions>:1] Direction name mandatory on user definition",
        "I When parsing user defined direction definition"}},
      {"name in an event definition", H::EVENT_DEFINITIONS, "<d name='n' ref='m'/>",
       {"E [<event definitions>:1] Direction name not allowed in event definition",
        "I When parsing event direction definition"}},
      {"event definition without name", H::EVENT_DEFINITIONS, "<d ref='m'/>", {}},
      {"projection without normal", H::PREDEFINED_BLOCKS, "<d operator='proj_vector_to_plane'>" + x + "</d>",
       {"E [<predefined blocks>:1] Missing parameter(s) for project vector to plane direction vector",
        "I A direction vector and a normal vector parameters are mandatory here", pre}},
      {"origin and target with frame", H::PREDEFINED_BLOCKS,
       "<d frame='SC'><origin ref='MARS'/><target ref='QENTSAT'/>" + sc("axis", 1, 0, 0) + "</d>",
       {"E [<predefined blocks>:1] No frame allowed on origin and target",
        "E [<predefined blocks>:1] Invalid parameters for origin and target",
        "I Rotated direction vector parameters not allowed here", pre}},
  };
  runCases<sims::DirectionDefinition>(cases, [&](const H::XmlNode* node, sims::DirectionDefinition& definition) {
    return xml.handler.parseDirectionDef(node, definition);
  });
}

TEST_F(FDXmlDefinitionsTest, DirectionKindsEvaluateToTheirDirections) {
  struct KindCase {
    const char* name;
    H::ParseType_e context;
    std::string xml;
    DirectionType type;
    double expected[3];
  };
  const double r = std::sqrt(0.5);
  const std::vector<KindCase> cases = {
      {"cartesian, normalised", H::PREDEFINED_BLOCKS, sc("d", 3, 0, 4), DirectionType::COORDINATES, {0.6, 0, 0.8}},
      {"cartesian, components whose squares overflow", H::PREDEFINED_BLOCKS, sc("d", 1e200, 1e200, 0),
       DirectionType::COORDINATES, {r, r, 0}},
      {"rotation", H::PREDEFINED_BLOCKS,
       "<d ref='ROTATE'>" + sc("axis", 1, 0, 0) + sc("rotationAxis", 0, 0, 1) +
           "<rotationAngle units='deg'>90</rotationAngle></d>",
       DirectionType::ROTATED_DIR_VEC, {0, 1, 0}},
      {"rotation without the keyword", H::PREDEFINED_BLOCKS,
       "<d>" + sc("axis", 0, 1, 0) + sc("rotationAxis", 1, 0, 0) + "<rotationAngle units='rad'>1.5707963267948966</rotationAngle></d>",
       DirectionType::ROTATED_DIR_VEC, {0, 0, 1}},
      {"cross product of named definitions' vectors", H::FIXED_DEFINITIONS,
       "<d name='z' operator='cross'>" + sc("dirVector", 1, 0, 0) + sc("dirVector", 0, 1, 0) + "</d>",
       DirectionType::CROSS_DIR_VEC, {0, 0, 1}},
      {"projection", H::PREDEFINED_BLOCKS,
       "<d operator='proj_vector_to_plane'>" + sc("dirVector", 1, 1, 1) + sc("normalVector", 0, 0, 1) + "</d>",
       DirectionType::PROJ_VEC_TO_PLANE_DIR, {r, r, 0}},
      {"spherical", H::PREDEFINED_BLOCKS, "<d frame='SC'><lon units='deg'>90</lon><lat units='deg'>0</lat></d>",
       DirectionType::COORDINATES, {0, 1, 0}},
  };
  for (const KindCase& c : cases) {
    sims::DirectionDefinition direction(xml.pointing.registry());
    ASSERT_TRUE(readDirection(c.xml, c.context, direction)) << c.name << "\n" << xml.pointing.texts();
    EXPECT_EQ(direction.getDefinitionType(), c.type) << c.name;
    double value[3] = {0, 0, 0};
    ASSERT_TRUE(direction.getDirection(0.0, value)) << c.name << "\n" << xml.pointing.texts();
    expectVector(value, c.expected[0], c.expected[1], c.expected[2]);
  }
}

TEST_F(FDXmlDefinitionsTest, DirectionsThatStoreNothing) {
  for (const std::string& text : {std::string("<d/>"), "<d>" + sc("axis", 1, 0, 0) + sc("rotationAxis", 0, 0, 1) + "</d>",
                                  std::string("<d ref='n'><x>1</x><y>0</y><z>0</z></d>")}) {
    sims::DirectionDefinition direction(xml.pointing.registry());
    ASSERT_TRUE(readDirection(text, H::TIMELINE_BLOCKS, direction)) << text;
    EXPECT_EQ(direction.getDefinitionType(), DirectionType::UNDEFINED) << text;
  }
  sims::DirectionDefinition reference(xml.pointing.registry());
  ASSERT_TRUE(readDirection("<d ref='n'><x>1</x><y>0</y><z>0</z></d>", H::TIMELINE_BLOCKS, reference));
  std::string name;
  ASSERT_TRUE(reference.getReferenceName(name));
  EXPECT_EQ(name, "n");
}

TEST_F(FDXmlDefinitionsTest, VelocityDirectionOfTheFixedDefinitions) {
  sims::DirectionDefinition velocity(xml.pointing.registry());
  ASSERT_TRUE(readDirection("<d name='v' operator='derivative'><origin ref='MARS'/><target ref='QENTSAT'/></d>",
                            H::FIXED_DEFINITIONS, velocity))
      << xml.pointing.texts();
  EXPECT_EQ(velocity.getDefinitionType(), DirectionType::ORIGIN_TARGET);
  EXPECT_TRUE(velocity.getIsPredefined());
  sims::PositionDefinition origin(xml.pointing.registry());
  sims::PositionDefinition target(xml.pointing.registry());
  bool derivative = false;
  ASSERT_TRUE(velocity.getOriginTarget(origin, target, derivative)) << xml.pointing.texts();
  EXPECT_TRUE(derivative);
  // The direction is the spacecraft's velocity about the planet.
  double position[3];
  double expected[3];
  qent_test::OrbitEnvironment::state(1000.0, qent_test::OrbitEnvironment::QENTSAT, position, expected);
  const double norm = std::sqrt(expected[0] * expected[0] + expected[1] * expected[1] + expected[2] * expected[2]);
  double value[3];
  ASSERT_TRUE(velocity.getDirection(1000.0, value)) << xml.pointing.texts();
  expectVector(value, expected[0] / norm, expected[1] / norm, expected[2] / norm);
}

// A rotated direction whose axis nests `depth` rotated directions.
std::string nestedRotations(int depth) {
  std::string inner = sc("axis", 1, 0, 0);
  for (int level = 1; level < depth; ++level) {
    inner = "<axis ref='rotate'>" + inner + sc("rotationAxis", 0, 0, 1) +
            "<rotationAngle units='deg'>1</rotationAngle></axis>";
  }
  return "<d ref='rotate'>" + inner + sc("rotationAxis", 0, 0, 1) + "<rotationAngle units='deg'>1</rotationAngle></d>";
}

TEST_F(FDXmlDefinitionsTest, NestingIsLimitedInsteadOfExhaustingTheStack) {
  sims::DirectionDefinition allowed(xml.pointing.registry());
  ASSERT_TRUE(readDirection(nestedRotations(H::MAX_DEFINITION_NESTING - 1), H::PREDEFINED_BLOCKS, allowed));
  double value[3];
  ASSERT_TRUE(allowed.getDirection(0.0, value));
  // The innermost axis is X turned by one degree per level about Z.
  const double angle = (H::MAX_DEFINITION_NESTING - 1) * kPi / 180.0;
  expectVector(value, std::cos(angle), std::sin(angle), 0.0);

  sims::DirectionDefinition refused(xml.pointing.registry());
  EXPECT_FALSE(readDirection(nestedRotations(H::MAX_DEFINITION_NESTING + 5), H::PREDEFINED_BLOCKS, refused));
  const Lines messages = xml.messages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0], "E [<predefined blocks>:1] Definitions nested too deeply");
  EXPECT_EQ(messages[1], "I At most 32 definitions may be nested inside each other");
}

TEST_F(FDXmlDefinitionsTest, SurfaceFaults) {
  const char* fixed = "I When parsing fixed surface definition";
  auto axis = [](char letter, const char* frame, double x, double y, double z) {
    char text[160];
    std::snprintf(text, sizeof text, "\n<axis%c frame='%s'><x>%g</x><y>%g</y><z>%g</z></axis%c>", letter, frame, x, y,
                  z, letter);
    return std::string(text);
  };
  const std::string head = "<surface name='s' frame='IAU_MARS'><origin ref='MARS'/><a units='m'>1</a>"
                           "<b units='m'>1</b><c units='m'>1</c>";
  const std::string a = axis('A', "IAU_MARS", 1, 0, 0);
  const std::string b = axis('B', "IAU_MARS", 0, 1, 0);
  // B turned about Z by an angle, in degrees.
  auto turnedB = [&](double degrees) {
    const double t = degrees * kPi / 180.0;
    char text[200];
    std::snprintf(text, sizeof text, "\n<axisB frame='IAU_MARS'><x>%.17g</x><y>%.17g</y><z>0</z></axisB>", -std::sin(t),
                  std::cos(t));
    return std::string(text);
  };
  const std::vector<DefinitionCase> cases = {
      {"reference only", H::PREDEFINED_BLOCKS, "<surface ref='mars_s'/>", {}},
      {"reference with frame", H::PREDEFINED_BLOCKS, "<surface ref='m' frame='IAU_MARS'/>",
       {"E [<predefined blocks>:1] No frame allowed when reference given",
        "I When parsing predefined block surface definition"}},
      {"reference with elements", H::PREDEFINED_BLOCKS, "<surface ref='m'><a units='m'>1</a></surface>",
       {"E [<predefined blocks>:1] No elements allowed when reference given 2",
        "I Origin, semi-axis and axis are not allowed here", "I When parsing predefined block surface definition"}},
      {"missing b and axisC", H::FIXED_DEFINITIONS,
       "<surface name='s' frame='IAU_MARS'><origin ref='MARS'/><a units='m'>1</a><c units='m'>1</c>" + a + b +
           "</surface>",
       {"E [<fixed definitions>:1] Missing parameters for surface definition", "I Semi-axis B parameter is mandatory here",
        "I Orientation axis C parameter is mandatory here", fixed}},
      {"without frame nor axes", H::FIXED_DEFINITIONS, "<surface name='s'><origin ref='MARS'/></surface>",
       {"E [<fixed definitions>:1] Frame mandatory on surface definition",
        "E [<fixed definitions>:1] Missing parameters for surface definition", "I Semi-axis parameters are mandatory here",
        "I Orientation matrix parameters are mandatory here", fixed}},
      {"left-handed", H::FIXED_DEFINITIONS, head + a + b + axis('C', "IAU_MARS", 0, 0, -1) + "</surface>",
       {"E [<fixed definitions>:4] Orientation axis are not a right-handed system", fixed}},
      {"C not orthogonal", H::FIXED_DEFINITIONS, head + a + b + axis('C', "IAU_MARS", 0, 1, 1) + "</surface>",
       {"E [<fixed definitions>:4] Orientation axis C is not orthogonal with A and B", fixed}},
      {"A and B not orthogonal, C not checked", H::FIXED_DEFINITIONS,
       head + a + axis('B', "IAU_MARS", 1, 1, 0) + axis('C', "IAU_MARS", 0, 1, 1) + "</surface>",
       {"E [<fixed definitions>:3] Orientation axis A and B are not orthogonal", fixed}},
      {"within the angle margin", H::FIXED_DEFINITIONS,
       head + a + turnedB(0.5e-6) + axis('C', "IAU_MARS", 0, 0, 1) + "</surface>", {}},
      {"beyond the angle margin", H::FIXED_DEFINITIONS,
       head + a + turnedB(2e-6) + axis('C', "IAU_MARS", 0, 0, 1) + "</surface>",
       {"E [<fixed definitions>:3] Orientation axis A and B are not orthogonal", fixed}},
      {"axis longer than the largest double, huge axis", H::FIXED_DEFINITIONS,
       head + axis('A', "IAU_MARS", 1.5e308, 1.5e308, 1.5e308) + b + axis('C', "IAU_MARS", 0, 0, 1e300) + "</surface>",
       {"E [<fixed definitions>:2] Invalid orientation axis A vector", fixed}},
      {"null axes", H::FIXED_DEFINITIONS,
       head + axis('A', "IAU_MARS", 0, 0, 0) + b + axis('C', "IAU_MARS", 0, 0, 0) + "</surface>",
       {"E [<fixed definitions>:2] Orientation axis A set to null vector",
        "E [<fixed definitions>:4] Orientation axis C set to null vector", fixed}},
      {"axis in another frame", H::FIXED_DEFINITIONS,
       head + axis('A', "EME2000", 1, 0, 0) + b + axis('C', "IAU_MARS", 0, 0, 1) + "</surface>",
       {"E [<fixed definitions>:2] Invalid orientation axis A frame EME2000", "I Frame should be the same as surface frame",
        fixed}},
      {"axis in no frame of the environment", H::FIXED_DEFINITIONS,
       head + axis('A', "XX", 1, 0, 0) + b + axis('C', "IAU_MARS", 0, 0, 1) + "</surface>",
       {"E [<fixed definitions>:2] Invalid surface frame XX", "I When parsing orientation axis A frame", fixed}},
      {"earlier faults keep the axis checks from running", H::FIXED_DEFINITIONS,
       "<surface frame='IAU_MARS'><origin ref='MARS'/><a units='m'>1</a><b units='m'>1</b><c>1</c>" + a + b +
           axis('C', "IAU_MARS", 0, 0, -1) + "</surface>",
       {"E [<fixed definitions>:1] Surface name mandatory on fixed definition",
        "E [<fixed definitions>:1] Missing units, required explicitly here", "I Expected a unit value of type Distance",
        "I When parsing real value 1", "I When parsing surface semi-axis C", fixed}},
      {"named origin inside a surface", H::FIXED_DEFINITIONS,
       "<surface name='s' frame='IAU_MARS'><origin name='o' ref='MARS'/><a units='m'>1</a><b units='m'>1</b>"
       "<c units='m'>1</c>" +
           a + b + axis('C', "IAU_MARS", 0, 0, 1) + "</surface>",
       {"E [<fixed definitions>:1] Position name not allowed inside definition",
        "I When parsing fixed position definition", "I When parsing surface origin element", fixed}},
  };
  runCases<sims::SurfaceDefinition>(cases, [&](const H::XmlNode* node, sims::SurfaceDefinition& definition) {
    return xml.handler.parseSurfaceDef(node, definition);
  });
}

}  // namespace
