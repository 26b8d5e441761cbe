#include "tests/attitude/events/EventModule.h"

#include <gtest/gtest.h>

namespace {

using namespace qent_test;

struct Case {
  const char* name;
  std::string elements;  // inside the root, from line 2
  // The complete list in the order reported; a missing, extra or swapped message fails the row.
  Lines expected;
};

// Each case is read alone; the event is refused with exactly these messages.
void expectRefused(const Case& row) {
  // Adds the row's name to a failure, since the same expectations run for many rows.
  SCOPED_TRACE(row.name);
  // A new module for each row, because most rows call their event e and a name that is already
  // taken is itself a fault.
  EventModule module;
  // One refused event is enough to make the whole load return false, even if others were kept.
  EXPECT_FALSE(module.load(row.elements));
  EXPECT_EQ(module.messages(), row.expected);
  // A refused event is not kept; an event before it is.
  const int kept = row.elements.find("<event name='first'") == 0 ? 1 : 0;
  EXPECT_EQ(module.handler->getNrOfConfiguredEvents(), kept);
}

// A complete circular field of view without a line break, so inserting it does not move the line
// numbers a row expects.
const std::string kFov = "<fovType>circular</fovType><diameter units='deg'>10</diameter>";
// A position with an origin takes the place of an object reference and makes the object a
// landmark, a point on Mars. No area is given, so rows that need one add it. It too stays on one
// line.
const std::string kLandmark =
    "<object><position frame='IAU_MARS'><x units='km'>3400</x><y units='km'>0</y><z units='km'>0</z></position>"
    "<origin ref='MARS'/></object>";

TEST(EventConfigReader, IdentityKindAndElementList) {
  // The kind of an event decides which child elements it may and must have. An unknown child is
  // reported ahead of the missing ones, as the thermal row shows, and it keeps the duplicate name
  // in the third row from being reported. Names are compared without regard to case, so FIRST
  // collides with first, and the kind may be written in lower case. An event without a name gets a
  // context line without one, and its kind is still checked.
  const Case cases[] = {
      {"no name",
       "<event type='AZIMUTH'/>",
       {"E [events.xml:2] Mandatory attribute \"name\" not found in element <event>",
        "E [events.xml:2] Invalid event type AZIMUTH", "I When parsing event definition"}},
      {"name of an earlier event in another case",
       "<event name='first' type='TOTAL_BODY_RATE'/>\n<event name='FIRST'\n type='TOTAL_BODY_RATE'/>",
       {"E [events.xml:3] Event definition name FIRST already found", "I When parsing definition of event FIRST"}},
      {"unknown child hides the duplicate name",
       "<event name='first' type='TOTAL_BODY_RATE'/>\n<event name='first' type='TOTAL_BODY_RATE'>\n<colour/></event>",
       {"E [events.xml:4] Unknown element <colour> found in parent element <event>",
        "I When parsing definition of event first"}},
      {"empty type",
       "<event name='e' type=''/>",
       {"E [events.xml:2] No value defined for attribute type", "I When parsing string value",
        "I When parsing definition of event e"}},
      {"a value on a kind without one",
       "<event name='e' type='OBJECT_OCCULTATION'><object ref='EARTH'/>\n<minValue>1</minValue></event>",
       {"E [events.xml:3] Unknown element <minValue> found in parent element <event>",
        "I When parsing definition of event e"}},
      {"mandatory children of a field of view",
       "<event name='e' type='partial_obj_in_fov'/>",
       {"E [events.xml:2] Mandatory element <fovType> not found in parent element <event>",
        "E [events.xml:2] Mandatory element <object> not found in parent element <event>",
        "I When parsing definition of event e"}},
      {"minimum sun elevation is admitted by no kind",
       "<event name='e' type='THERMAL_CONSTRAINT'>\n<minSunElev units='deg'>1</minSunElev></event>",
       {"E [events.xml:3] Unknown element <minSunElev> found in parent element <event>",
        "E [events.xml:2] Mandatory element <thermalType> not found in parent element <event>",
        "E [events.xml:2] Mandatory element <minSunAngle> not found in parent element <event>",
        "E [events.xml:2] Mandatory element <minInclusive> not found in parent element <event>",
        "E [events.xml:2] Mandatory element <maxSunAngle> not found in parent element <event>",
        "E [events.xml:2] Mandatory element <maxInclusive> not found in parent element <event>",
        "I When parsing definition of event e"}},
  };
  for (const Case& row : cases) expectRefused(row);
}

TEST(EventConfigReader, ValueRangeThresholdAndTimeStep) {
  const std::string target = direction("target", "EME2000", 1, 0, 0);
  const Case cases[] = {
      {"minimum above maximum",
       "<event name='e' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/><minValue>100</minValue>\n"
       "<maxValue>\n50</maxValue></event>",
       {"E [events.xml:4] Maximum value less than minimum value", "I When parsing definition of event e"}},
      {"periodic limits equal once wrapped",
       "<event name='e' type='TARGET_AZIMUTH'>" + target + "<minValue>370</minValue>\n<maxValue>10</maxValue></event>",
       {"E [events.xml:3] Periodic maximum value equal to minimum value",
        "I Note: this will result in an ambiguous range", "I When parsing definition of event e"}},
      {"periodic maximum alone",
       "<event name='e' type='TARGET_AZIMUTH'>" + target + "\n<maxValue>10</maxValue></event>",
       {"E [events.xml:3] Incomplete periodic range found", "I Both minimum and maximum shall be defined here",
        "I When parsing definition of event e"}},
      {"output unit of another dimension",
       "<event name='e' type='TOTAL_BODY_RATE'>\n<outputUnit>km</outputUnit></event>",
       {"E [events.xml:3] Invalid unit km", "I Expected a unit value of type Angular velocity",
        "I When parsing definition of event e"}},
      {"negative threshold",
       "<event name='e' type='TOTAL_BODY_RATE'>\n<threshold>-1</threshold></event>",
       {"E [events.xml:3] Invalid threshold value found", "I Threshold value shall be positive or zero",
        "I When parsing definition of event e"}},
      {"limit with units",
       "<event name='e' type='TOTAL_BODY_RATE'>\n<minValue units='deg/sec'>1</minValue></event>",
       {"E [events.xml:3] Units not allowed on dimensionless value", "I When parsing real value 1",
        "I When parsing definition of event e"}},
      {"time steps",
       "<event name='e' type='TOTAL_BODY_RATE'>\n<timeStep units='sec'>0</timeStep></event>\n"
       "<event name='f' type='TOTAL_BODY_RATE'>\n<timeStep units='min'>-5</timeStep></event>\n"
       "<event name='g' type='TOTAL_BODY_RATE'>\n<timeStep>5</timeStep></event>",
       {"E [events.xml:3] Zero time step not allowed", "I When parsing definition of event e",
        "E [events.xml:5] Negative time step not allowed", "I When parsing definition of event f",
        "E [events.xml:7] Missing units, required explicitly here", "I Expected a unit value of type Delta time",
        "I When parsing real value 5", "I When parsing definition of event g"}},
      {"every fault reported, the context once",
       "<event name='e' type='TOTAL_BODY_RATE'><minValue>5</minValue>\n<maxValue>1</maxValue>\n"
       "<threshold>-2</threshold>\n<inverted>yes</inverted></event>",
       {"E [events.xml:3] Maximum value less than minimum value", "E [events.xml:4] Invalid threshold value found",
        "I Threshold value shall be positive or zero", "E [events.xml:5] Invalid boolean value yes",
        "I When parsing definition of event e"}},
  };
  for (const Case& row : cases) expectRefused(row);
}

TEST(EventConfigReader, FieldOfView) {
  // An object on its own is enough for these events, so the faults reported below come from the
  // field of view alone.
  const std::string sun = "<object ref='SUN'/>";
  // The type decides which sizes are needed: a circle takes a diameter, a rectangle a width and a
  // height, and a custom outline as many X as Y points. Zero and negative sizes have separate
  // messages. A boresight needs a reference axis that is not parallel to it. If none is given the
  // reader supplies one, so the boresight alone can cause the clash: (1, 0, 0) does so for a
  // rectangle and (0, -1, 0) for a circle. The custom row collects four faults, the last being
  // that this kind does not support such an outline.
  const Case cases[] = {
      {"unknown type",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + sun +
           "<fovType>\nellipse</fovType><width units='deg'>1</width></event>",
       {"E [events.xml:3] Invalid FOV type ellipse", "I When parsing definition of event e"}},
      {"rectangular with a diameter",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + sun +
           "<fovType>\nrectangular</fovType>\n"
           "<diameter units='deg'>1</diameter><width units='deg'>2</width></event>",
       {"E [events.xml:4] Parameter diameter not allowed on FOV type CIRCULAR",
        "E [events.xml:3] Parameter <height> mandatory on FOV type RECTANGULAR",
        "I When parsing definition of event e"}},
      {"circular without diameter, with a reference axis",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + sun + "<fovType>\ncircular</fovType>\n" +
           direction("refAxis", "SC", 1, 0, 0) + "</event>",
       {"E [events.xml:4] Parameter refAxis not allowed on FOV type CIRCULAR",
        "E [events.xml:3] Parameter diameter mandatory on FOV type CIRCULAR", "I When parsing definition of event e"}},
      {"circular boresight along the derived reference axis",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + sun + kFov + "\n" + direction("boresight", "SC", 0, -1, 0) +
           "</event>",
       {"E [events.xml:3] Reference axis aligned with boresight", "I When parsing definition of event e"}},
      {"rectangular boresight along the default reference axis",
       "<event name='e' type='PARTIAL_OBJ_IN_FOV'>" + sun +
           "<fovType>rectangular</fovType><width units='deg'>1</width><height units='deg'>1</height>\n" +
           direction("boresight", "SC", 1, 0, 0) + "</event>",
       {"E [events.xml:3] Reference axis aligned with boresight", "I When parsing definition of event e"}},
      {"sizes not above zero",
       "<event name='e' type='PARTIAL_OBJ_IN_FOV'>" + sun +
           "<fovType>rectangular</fovType>\n"
           "<width units='deg'>0</width>\n<height units='rad'>-2</height></event>",
       {"E [events.xml:3] Zero FOV width not allowed", "E [events.xml:4] Negative FOV height not allowed",
        "I When parsing definition of event e"}},
      {"custom outline",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + sun +
           "<fovType>\ncustom</fovType>\n"
           "<fovXPoints units='deg'>1 2 3 4</fovXPoints>\n<fovYPoints units='deg'>1 2 3</fovYPoints>\n"
           "<numHeightPoints>0</numHeightPoints></event>",
       {"E [events.xml:3] Parameter <numHeightPoints> incompatible with FOV type CUSTOM",
        "E [events.xml:5] Inconsistent number of FOV X and Y points", "I Found 4 X-points compared to 3 Y-points",
        "E [events.xml:6] Number of height points must be greater than zero",
        "E [events.xml:3] Unsupported event FULL_OBJ_IN_FOV with CUSTOM FoV", "I When parsing definition of event e"}},
      {"outline on a circular field of view",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + sun + kFov +
           "\n<fovXPoints units='deg'>1</fovXPoints>"
           "<fovYPoints units='deg'>1</fovYPoints></event>",
       {"E [events.xml:3] Parameter FOV X-points not allowed on FOV type different from CUSTOM",
        "E [events.xml:3] Parameter FOV Y-points not allowed on FOV type different from CUSTOM",
        "I When parsing definition of event e"}},
      {"illumination threshold",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + sun + kFov + "\n<illumThreshold>100.5</illumThreshold></event>",
       {"E [events.xml:3] Illumination threshold should be a value between 0 and 100",
        "I When parsing definition of event e"}},
  };
  for (const Case& row : cases) expectRefused(row);
}

TEST(EventConfigReader, ObjectsTargetsAndPlanes) {
  // Most rows test combinations in which each element is valid by itself. A surface goes only with
  // the target body, here MARS, and an area only with a landmark. The landmark needs either a
  // radius or an angle: with neither the area is undefined, with both it is redundant, and the
  // negative radius is reported as well. A field of view takes an object or a target direction but
  // not both, and one of them must be there. A target belongs in the inertial frame, so EME2000
  // passes and SC does not.
  const Case cases[] = {
      {"the spacecraft",
       "<event name='e' type='DISTANCE_TO_OBJECT'>\n<object ref='QENTSAT'/></event>",
       {"E [events.xml:3] Spacecraft not allowed as object", "I When parsing definition of event e"}},
      {"the target body occulting itself",
       marsSurface("defaultSurface") + "\n<event name='e' type='OBJECT_OCCULTATION'>\n<object ref='MARS'/></event>",
       {"E [events.xml:4] MARS not allowed as object", "I Object cannot occult itself",
        "I When parsing definition of event e"}},
      {"a surface with another body",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + kFov + "<object ref='SUN'/>\n" + marsSurface() + "</event>",
       {"E [events.xml:3] Surface parameter not allowed", "I Object must be target body MARS",
        "I When parsing definition of event e"}},
      {"an area with an object",
       "<event name='e' type='PARTIAL_OBJ_IN_FOV'>" + kFov +
           "\n<object ref='SUN'/><areaAngle units='deg'>1</areaAngle></event>",
       {"E [events.xml:3] Landmark area parameters not allowed", "I Object incompatible with area",
        "I When parsing definition of event e"}},
      {"a landmark without area",
       "<event name='e' type='PARTIAL_OBJ_IN_FOV'>" + kFov + "\n" + kLandmark + "</event>",
       {"E [events.xml:3] Landmark area not defined", "I Either radius or angle expected here",
        "I When parsing definition of event e"}},
      {"a landmark with two areas",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + kFov + "\n" + kLandmark +
           "\n<areaRadius units='km'>-1</areaRadius><areaAngle units='deg'>2</areaAngle></event>",
       {"E [events.xml:3] Redundant landmark area parameters", "I Either radius or angle allowed here",
        "E [events.xml:4] Negative area radius not allowed",
        "E [events.xml:3] Unsupported event FULL_OBJ_IN_FOV with CIRCULAR FoV and object shape ELLIPSE",
        "I When parsing definition of event e"}},
      {"a landmark's size",
       "<event name='e' type='OBJECT_ANGULAR_SIZE'>\n" + kLandmark + "</event>",
       {"E [events.xml:3] Landmark not allowed as target object", "I When parsing definition of event e"}},
      {"a target in the spacecraft frame",
       "<event name='e' type='ANGULAR_DISTANCE'>\n" + direction("target", "SC", 1, 0, 0) + "</event>",
       {"E [events.xml:3] Invalid target direction definition", "I Target shall be defined in the inertial frame",
        "I When parsing definition of event e"}},
      {"a plane X-axis along the default plane Y-axis",
       "<event name='e' type='TARGET_ELEVATION'>" + direction("target", "EME2000", 1, 0, 0) + "\n" +
           direction("planeX", "SC", 0, 1, 0) + "</event>",
       {"E [events.xml:3] Plane-Y aligned with plane-X", "I When parsing definition of event e"}},
      {"both object and target",
       "<event name='e'\n type='FULL_OBJ_IN_FOV'>" + kFov + "<object ref='MARS'/>" +
           direction("target", "EME2000", 1, 0, 0) + "</event>",
       {"E [events.xml:3] Both target and object defined",
        "I Event type FULL_OBJ_IN_FOV requires a target and object that are mutually exclusive",
        "I When parsing definition of event e"}},
      {"neither object nor target",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + kFov + "</event>",
       {"E [events.xml:2] No target or object defined",
        "I Event type FULL_OBJ_IN_FOV requires one of target or object to be defined",
        "I When parsing definition of event e"}},
  };
  for (const Case& row : cases) expectRefused(row);
}

TEST(EventConfigReader, ThermalPanelSurfaceAndSeverity) {
  const std::string thermal =
      "<thermalType>ZX</thermalType><minInclusive>true</minInclusive>"
      "<maxInclusive>true</maxInclusive>";
  // Sun angles are wrapped like other periodic limits, so 10 and 370 degrees are the same angle
  // and leave the range ambiguous. A panel normal belongs to the NORMAL panel alone: it is
  // required there and refused beside an axis such as +x. That refusal comes first, so the frame
  // NOPE of the unwanted normal draws no message of its own. An unknown panel type reports both
  // the type and the normal. In the row without a surface two events fail, and each closes with
  // its own context line.
  const Case cases[] = {
      {"thermal type and equal sun angles",
       "<event name='e' type='THERMAL_CONSTRAINT'><thermalType>\nXZ</thermalType><minInclusive>true</minInclusive>"
       "<maxInclusive>true</maxInclusive><minSunAngle units='deg'>10</minSunAngle>\n"
       "<maxSunAngle units='deg'>370</maxSunAngle></event>",
       {"E [events.xml:3] Invalid thermal type XZ", "E [events.xml:4] Sun angle maximum value equal to minimum value",
        "I Note: this will result in an ambiguous range", "I When parsing definition of event e"}},
      {"normal panel without its normal",
       "<event name='e' type='PANEL_ILLUMINATION'><panelType>\nNORMAL</panelType></event>",
       {"E [events.xml:3] Panel normal parameter not defined", "I When parsing definition of event e"}},
      {"a normal on an axis panel",
       "<event name='e' type='PANEL_ILLUMINATION'><panelType>\n+x</panelType>" +
           direction("panelNormal", "NOPE", 0, 0, 1) + "</event>",
       {"E [events.xml:3] Panel normal parameter not allowed", "I When parsing definition of event e"}},
      {"unknown panel with a normal",
       "<event name='e' type='PANEL_SAA'><panelType>\n+w</panelType>" + direction("panelNormal", "SC", 0, 0, 1) +
           "</event>",
       {"E [events.xml:3] Invalid panel type +w", "E [events.xml:3] Panel normal parameter not allowed",
        "I When parsing definition of event e"}},
      {"no surface at all",
       "<event name='e'\n type='OBJECT_OCCULTATION'><object ref='EARTH'/></event>\n"
       "<event name='f' type='SUB_SC_PHASE_ANGLE'/>",
       {"E [events.xml:3] No event surface or default surface defined",
        "I Event type OBJECT_OCCULTATION requires a surface definition", "I When parsing definition of event e",
        "E [events.xml:4] No event surface or default surface defined",
        "I Event type SUB_SC_PHASE_ANGLE requires a surface definition", "I When parsing definition of event f"}},
      {"unknown severity",
       "<event name='e' type='TOTAL_BODY_RATE'><severity>\ncritical</severity></event>",
       {"E [events.xml:3] Invalid event severity critical", "I When parsing definition of event e"}},
  };
  for (const Case& row : cases) expectRefused(row);
}

// What the evaluation could only answer with a fatal message at every step
// is refused when the definitions are read, with the evaluation's words.
TEST(EventConfigReader, UnsupportedEvaluationsAreRefusedAtLoad) {
  const std::string surface = marsSurface("defaultSurface") + "\n";
  // These definitions are well formed, yet each is refused. The eclipse and limb kinds are turned
  // down whatever they contain, while for others the object's shape decides. The target body
  // counts as an ellipse, and so does a landmark with an area, so neither fits the events tried
  // here, although the same kinds accept other objects. A target direction in place of an object
  // is allowed by the element list of the field of view but not by its evaluation.
  const Case cases[] = {
      {"full eclipse",
       surface + "<event name='e' type='FULL_ECLIPSE'/>",
       {"E [events.xml:3] Unsupported event FULL_ECLIPSE", "I When parsing definition of event e"}},
      {"partial eclipse",
       surface + "<event name='e' type='PARTIAL_ECLIPSE'/>",
       {"E [events.xml:3] Unsupported event PARTIAL_ECLIPSE", "I When parsing definition of event e"}},
      {"limb angular distance",
       surface + "<event name='e' type='LIMB_ANG_DIST'/>",
       {"E [events.xml:3] Unsupported event LIMB_ANG_DIST", "I When parsing definition of event e"}},
      {"limb rotation",
       surface + "<event name='e' type='LIMB_ROTATION'/>",
       {"E [events.xml:3] Unsupported event LIMB_ROTATION", "I When parsing definition of event e"}},
      {"a field of view on a target direction",
       "<event name='e' type='FULL_OBJ_IN_FOV'>" + kFov + "\n" + direction("target", "EME2000", 1, 0, 0) + "</event>",
       {"E [events.xml:3] Unsupported event FULL_OBJ_IN_FOV with TARGET direction instead of object",
        "I When parsing definition of event e"}},
      {"angular size of the target body",
       surface + "<event name='e' type='OBJECT_ANGULAR_SIZE'>\n<object ref='MARS'/></event>",
       {"E [events.xml:4] Unsupported event OBJECT_ANGULAR_SIZE with object shape ELLIPSE",
        "I When parsing definition of event e"}},
      {"the target body in a rectangular field of view",
       surface + "<event name='e' type='PARTIAL_OBJ_IN_FOV'><fovType>rectangular</fovType><width units='deg'>1</width>"
                 "<height units='deg'>1</height>\n<object ref='MARS'/></event>",
       {"E [events.xml:4] Unsupported event PARTIAL_OBJ_IN_FOV with RECTANGULAR FoV and object shape ELLIPSE",
        "I When parsing definition of event e"}},
      {"a landmark area in a field of view",
       "<event name='e' type='PARTIAL_OBJ_IN_FOV'>" + kFov + "\n" + kLandmark +
           "<areaRadius units='m'>500</areaRadius></event>",
       {"E [events.xml:3] Unsupported event PARTIAL_OBJ_IN_FOV with CIRCULAR FoV and object shape ELLIPSE",
        "I When parsing definition of event e"}},
      // The torque is that of a body: a landmark would leave the momentum engine without a name.
      {"gravity-gradient torque of a landmark",
       "<event name='e' type='WMM_GGT_Y'>\n" + kLandmark + "</event>",
       {"E [events.xml:3] Landmark not allowed as target object", "I When parsing definition of event e"}},
  };
  // The helper also checks that nothing was kept, so a refused definition cannot reach the
  // evaluation.
  for (const Case& row : cases) expectRefused(row);
}

// A full field of view may show a landmark point; a partial one a sphere.
TEST(EventConfigReader, SupportedObjectShapesLoad) {
  EventModule module;
  // The landmark has no area here. For a full field of view that makes it a point and is accepted,
  // whereas the same text in a partial one is refused for its missing area. The second event uses
  // SUN, which counts as a sphere, unlike the target body.
  EXPECT_TRUE(module.load("<event name='point' type='FULL_OBJ_IN_FOV'>" + kFov + kLandmark +
                          "</event>\n"
                          "<event name='sphere' type='PARTIAL_OBJ_IN_FOV'>" +
                          kFov + "<object ref='SUN'/></event>"));
  // Not even an information line may appear when both events are accepted.
  EXPECT_TRUE(module.messages().empty());
  // Events are numbered from 0 in the order they were read, so this is the one named point; its
  // missing area must be stored as none and not as an area of size zero.
  EXPECT_EQ(module.event(0).areaType, sims::EventHandler::AREA_NONE);
}

}  // namespace

namespace {

// Without a target body in the environment an object cannot be judged: the
// element gives up at once, without its context line; an event without an
// object is not concerned.
TEST(EventConfigReader, EnvironmentWithoutTargetBody) {
  PlacedModule module;
  // Starts from the usual setup and changes a single field, so the missing target body is the one
  // difference from a working environment.
  sims::EnvironmentIF::EnvironmentSetup_s setup = PlacedModule::setup("SC");
  // A negative id stands for no target body; reading an object then fails with the message
  // expected below.
  setup.targetObjectId = -1;
  // The changed setup has to be in place before the environment is initialised on the next line.
  module.environment->setEnvironmentSetup(setup, &module.fake);
  // Stops the test if the environment does not start, since the messages below would then have
  // another cause.
  ASSERT_TRUE(module.initialiseEnvironment(1.0, 1000.0));
  // The first event names an object and fails; the second has none and must still load. The result
  // is false all the same, because one refusal is enough.
  EXPECT_FALSE(
      module.load("<event name='d' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/></event>\n"
                  "<event name='r' type='TOTAL_BODY_RATE'/>"));
  // The text comes from the environment, not from the reader, so it has no file name or line. The
  // usual closing line, "When parsing definition of event d", must be absent.
  EXPECT_EQ(module.messages(), (Lines{"E <no prefix EventHandler> EnvironmentHandler: Environment setup missing target "
                                      "body object ID",
                                      "I Getting target object to parse object position"}));
  // The event that was kept is the body rate, which shows that giving up on one element does not
  // end the reading of the file.
  EXPECT_EQ(module.handler->getNrOfConfiguredEvents(), 1);
}

}  // namespace
