#include "tests/attitude/events/EventModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qent_test;
using H = sims::EventHandler;

// Built once during static initialisation and shared by the tests. The argument is the element
// name: the same helper called without it gives the surface that belongs inside an event.
const std::string kDefaultSurface = marsSurface("defaultSurface");

// Returns one component of a direction, where axis is 0, 1 or 2 and is not checked. A null pointer
// fails the expectation without being dereferenced, and the result is then 0.0 from the initial
// values, so a caller comparing with 1.0 fails as well instead of crashing.
double constantDirection(sims::DirectionDefinition* direction, int axis) {
  double v[3] = {0.0, 0.0, 0.0};
  EXPECT_TRUE(direction != nullptr && direction->getDirection(v));
  return v[axis];
}

// One minimal definition of every kind that the evaluation supports, read
// with a default surface present: the kind, the defaults it installs and the
// unit factors of its value.
TEST(EventDefinitionsReader, EveryKindReadsItsMinimalDefinition) {
  // The three flags say which directions the reader must supply by itself. A flag is false where
  // the kind has no such default, and then the pointer has to stay null.
  struct Row {
    H::EventType_e type;
    std::string children;
    bool boresight;
    bool refAxis;
    bool planes;
    double defaultScale;  // internal unit into the kind's default unit; 0 without a value
  };
  // Serves the kinds that need a target. The surface kinds get none, since their minimal
  // definition may be empty as long as a default surface is present.
  const std::string inertialX = direction("target", "EME2000", 1, 0, 0);
  const std::string thermal =
      "<thermalType>ZX</thermalType><minSunAngle units='deg'>10</minSunAngle><minInclusive>true</minInclusive>"
      "<maxSunAngle units='deg'>20</maxSunAngle><maxInclusive>false</maxInclusive>";
  // Enumerated values appear in mixed case (circular, RECTANGULAR, +z) because the reader takes
  // them in either. Local time has the factor 1/3600 because it is held in seconds and given in
  // hours: 7200 s becomes 2 h.
  const Row rows[] = {
      {H::DISTANCE_TO_OBJECT, "<object ref='EARTH'/>", false, false, false, 1.0},
      {H::OBJECT_ONEWAY_LIGHTTIME, "<object ref='EARTH'/>", false, false, false, 1.0},
      {H::OBJECT_ANGULAR_SIZE, "<object ref='SUN'/>", false, false, false, 1.0},
      {H::OBJECT_OCCULTATION, "<object ref='EARTH'/>", false, false, false, 0.0},
      {H::ANGULAR_DISTANCE, inertialX, true, false, false, 1.0},
      {H::TARGET_AZIMUTH, inertialX, false, false, true, 1.0},
      {H::TARGET_ELEVATION, inertialX, false, false, true, 1.0},
      {H::FULL_OBJ_IN_FOV, "<fovType>circular</fovType><diameter units='deg'>4</diameter><object ref='SUN'/>", true,
       true, false, 0.0},
      {H::PARTIAL_OBJ_IN_FOV,
       "<fovType>RECTANGULAR</fovType><width units='deg'>4</width><height units='deg'>2</height><object ref='SUN'/>",
       true, true, false, 0.0},
      {H::SUB_SC_PHASE_ANGLE, "", false, false, false, 1.0},
      {H::TARGET_PHASE_ANGLE, "", true, false, false, 1.0},
      {H::SUB_SC_SUN_ELEVATION, "", false, false, false, 1.0},
      {H::TARGET_SUN_ELEVATION, "", true, false, false, 1.0},
      {H::SUB_SC_LOCAL_TIME, "", false, false, false, 1.0 / 3600.0},
      {H::TARGET_LOCAL_TIME, "", true, false, false, 1.0 / 3600.0},
      {H::TOTAL_BODY_RATE, "", false, false, false, 1.0},
      {H::TARGET_BODY_ANG_VEL, "", false, false, false, 1.0},
      {H::THERMAL_CONSTRAINT, thermal, false, false, false, 0.0},
      {H::PANEL_ILLUMINATION, "<panelType>+z</panelType>", false, false, false, 1.0},
      {H::PANEL_SAA, "<panelType>normal</panelType>" + direction("panelNormal", "SC", 0, 1, 0), false, false, false,
       1.0},
      {H::WMM_GGT_X, "<object ref='MARS'/>", false, false, false, 1.0},
      {H::WMM_GGT_Y, "<object ref='MARS'/>", false, false, false, 1.0},
      {H::WMM_GGT_Z, "<object ref='MARS'/>", false, false, false, 1.0},
  };
  for (const Row& row : rows) {
    // The list is indexed by the enum value, so its order has to follow the enum. The type check
    // below closes the circle: name out of the list, through the reader, back to the same enum
    // value.
    const std::string& kindName = H::eventDefList[row.type].name;
    SCOPED_TRACE(kindName);
    // A new module per row makes event(0) the event of this row and keeps the message list free of
    // earlier rows.
    EventModule module;
    // An assertion is needed because event(0) is read afterwards. When it fails it leaves the
    // whole test, so the rows behind it are not tried; the trace tells which kind stopped it.
    ASSERT_TRUE(
        module.load(kDefaultSurface + "\n<event name='e' type='" + kindName + "'>" + row.children + "</event>"));
    EXPECT_TRUE(module.messages().empty());
    ASSERT_EQ(module.handler->getNrOfConfiguredEvents(), 1);
    const H::EventConfig_s& event = module.event(0);
    EXPECT_EQ(event.type, row.type);
    // None of the definitions gives a severity, so this is the value the reader fills in.
    EXPECT_EQ(event.severity, H::SEVERITY_WARN);
    EXPECT_FALSE(event.aggregate);
    // Without an <outputUnit> both factors must agree. They part only when a unit is chosen, as in
    // the next test, where minutes give 1/60 beside the default 1/3600.
    EXPECT_DOUBLE_EQ(event.defaultUnitScale, row.defaultScale);
    EXPECT_DOUBLE_EQ(event.outputUnitScale, row.defaultScale);
    EXPECT_EQ(event.boresight != nullptr, row.boresight);
    EXPECT_EQ(event.refAxis != nullptr, row.refAxis);
    EXPECT_EQ(event.planeX != nullptr && event.planeY != nullptr, row.planes);
    // The default surface is kept by the handler and is not entered in the event. A null surface
    // here therefore means that the event did not bring its own, not that there is none to use.
    EXPECT_EQ(event.surface, nullptr);
    if (row.boresight) {
      // The boresight that the reader installs points along +Z of its frame, hence component 2.
      EXPECT_EQ(constantDirection(event.boresight.get(), 2), 1.0);
    }
    if (row.planes) {
      // The default plane is spanned by +X and +Y, so component 0 is checked for the first axis
      // and component 1 for the second.
      EXPECT_EQ(constantDirection(event.planeX.get(), 0), 1.0);
      EXPECT_EQ(constantDirection(event.planeY.get(), 1), 1.0);
    }
  }
}

// Reads four events of different kinds in one document and checks that the given values reach the
// records, converted where the unit differs. Names and keywords are written in varying case on
// purpose, such as target_local_time, Error and zx.
TEST(EventDefinitionsReader, RecordsHoldWhatTheElementGives) {
  EventModule module;
  ASSERT_TRUE(module.load(
      "<event name='LocalTime' type='target_local_time'><outputUnit>min</outputUnit><minValue>-60</minValue>"
      "<maxValue>1500</maxValue><threshold>5</threshold><inverted>true</inverted><getProfile>true</getProfile>"
      "<timeStep units='min'>2</timeStep>" +
      direction("boresight", "SC", 0, 1, 0) + marsSurface() + "<severity>Error</severity></event>\n" +
      "<event name='Panel' type='PANEL_SAA'><panelType>-Y</panelType><severity>none</severity></event>\n"
      "<event name='Fov' type='PARTIAL_OBJ_IN_FOV'><fovType>Circular</fovType><diameter units='rad'>0.1</diameter>"
      "<object ref='EARTH'/><numHeightPoints>3</numHeightPoints><numWidthPoints>4</numWidthPoints>"
      "<includeSky>true</includeSky><illumThreshold>100</illumThreshold></event>\n"
      "<event name='Heat' type='THERMAL_CONSTRAINT'><thermalType>zx</thermalType>"
      "<minSunAngle units='deg'>-90</minSunAngle><minInclusive>true</minInclusive>"
      "<maxSunAngle units='deg'>720</maxSunAngle><maxInclusive>false</maxInclusive></event>"));
  EXPECT_TRUE(module.messages().empty());

  // The limits are written in minutes because <outputUnit> is min. They are wrapped with the
  // period in that same unit, 24 h = 1440 min.
  const H::EventConfig_s& local = module.event(0);
  EXPECT_EQ(local.type, H::TARGET_LOCAL_TIME);
  EXPECT_TRUE(local.outputUnitDefined);
  EXPECT_EQ(local.outputUnit, "min");
  EXPECT_DOUBLE_EQ(local.defaultUnitScale, 1.0 / 3600.0);
  EXPECT_DOUBLE_EQ(local.outputUnitScale, 1.0 / 60.0);
  // Limits are brought into [0, 1440) minutes.
  EXPECT_DOUBLE_EQ(local.minValue, 1380.0);
  // 1500 - 1440 = 60, while the minimum became -60 + 1440 = 1380. After wrapping the minimum may
  // therefore exceed the maximum, and code using the limits must not take them as ordered.
  EXPECT_DOUBLE_EQ(local.maxValue, 60.0);
  EXPECT_TRUE(local.thresholdDefined);
  // The threshold stays in the output unit as written; it is not turned into seconds.
  EXPECT_EQ(local.threshold, 5.0);
  EXPECT_TRUE(local.inverted);
  EXPECT_TRUE(local.getProfile);
  EXPECT_TRUE(local.timeStepDefined);
  // Time steps are stored in seconds whatever unit the element names: 2 min is 120 s.
  EXPECT_EQ(local.timeStep, 120.0);
  // The boresight given in the event, (0, 1, 0), takes the place of the default +Z.
  EXPECT_EQ(constantDirection(local.boresight.get(), 1), 1.0);
  // This document has no default surface; the pointer is set because the event contains a
  // <surface> of its own.
  EXPECT_NE(local.surface, nullptr);
  EXPECT_EQ(local.severity, H::SEVERITY_ERROR);

  EXPECT_EQ(module.event(1).panelType, H::PANEL_MINUS_Y);
  EXPECT_EQ(module.event(1).severity, H::SEVERITY_NONE);

  const H::EventConfig_s& fov = module.event(2);
  EXPECT_EQ(fov.fovType, H::FOV_CIRCULAR);
  // Angles of the field of view are stored in degrees, so 0.1 rad becomes about 5.73. The
  // comparison has a tolerance because the conversion may round differently.
  EXPECT_NEAR(fov.diameter, 0.1 * 180.0 / M_PI, 1e-12);
  // A circular field of view takes -Y as its reference axis.
  EXPECT_EQ(constantDirection(fov.refAxis.get(), 1), -1.0);
  EXPECT_EQ(fov.numHeightPoints, 3);
  EXPECT_EQ(fov.numWidthPoints, 4);
  EXPECT_TRUE(fov.includeSky);
  EXPECT_EQ(fov.illumThreshold, 100.0);
  // No area type was given, and the reader leaves the field marked as not set instead of choosing
  // one.
  EXPECT_EQ(fov.areaType, H::AREA_NOT_SET);

  const H::EventConfig_s& heat = module.event(3);
  EXPECT_EQ(heat.thermalType, H::THERMAL_ZX);
  // Sun angles are wrapped into [0, 360): -90 + 360 = 270, and 720 falls on 0, not on 360. The
  // inclusive flags are stored separately and are not touched by the wrapping.
  EXPECT_EQ(heat.minSunAngle, 270.0);
  EXPECT_EQ(heat.maxSunAngle, 0.0);
  EXPECT_TRUE(heat.minInclusive);
  EXPECT_FALSE(heat.maxInclusive);

  // Starts at a value that is no index, so a lookup that leaves the argument alone cannot pass.
  // The event is called Heat and is found as heat, so names are matched without regard to case.
  int index = -1;
  EXPECT_TRUE(module.handler->getEventIndex("heat", index));
  EXPECT_EQ(index, 3);
}

// Periodic limits far outside their range come back in one step.
TEST(EventDefinitionsReader, PeriodicLimitsAreWrappedIntoTheirRange) {
  // Computes the expected value on its own. fmod keeps the sign of its first argument, so a
  // negative remainder needs one more turn: -370 gives -10 and then 350.
  auto degrees = [](double value) {
    const double r = std::fmod(value, 360.0);
    return r < 0.0 ? r + 360.0 : r;
  };
  // The minimum and maximum are in the unit of the row, as are the stored values they are compared
  // with.
  struct Row {
    const char* kind;
    const char* unit;
    double minimum;
    double maximum;
    double storedMinimum;
    double storedMaximum;
  };
  // The period follows the unit: 360 for degrees, 2 pi for radians and 24 for hours, so 25 h is
  // stored as 1 and -1 h as 23. The last row rules out wrapping by repeated addition, because at
  // -1e300 adding 360 does not change a double and such a loop would not end. Its other limit,
  // 1e12 + 30, comes back as 310.
  const Row rows[] = {{"TARGET_AZIMUTH", "", -10.0, 370.0, 350.0, 10.0},
                      {"TARGET_AZIMUTH", "rad", -1.0, 7.0, 2.0 * M_PI - 1.0, 7.0 - 2.0 * M_PI},
                      {"SUB_SC_LOCAL_TIME", "", 25.0, -1.0, 1.0, 23.0},
                      {"TARGET_AZIMUTH", "", 1e12 + 30.0, -1e300, degrees(1e12 + 30.0), degrees(-1e300)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.kind) + " " + row.unit);
    EventModule module;
    // Without a unit in the row the element is left out altogether, so the limits count in the
    // default unit of the kind.
    const std::string unit = *row.unit ? std::string("<outputUnit>") + row.unit + "</outputUnit>" : "";
    // The azimuth needs a target, whereas the local time row is complete without one.
    const std::string target = std::string(row.kind) == "TARGET_AZIMUTH" ? direction("target", "EME2000", 1, 0, 0) : "";
    char limits[200];
    // Seventeen significant digits bring a double back unchanged from text. The exponent form also
    // keeps -1e300 short; written out in full it would need over 300 characters and be cut off by
    // the buffer.
    std::snprintf(limits, sizeof limits, "<minValue>%.17g</minValue><maxValue>%.17g</maxValue>", row.minimum,
                  row.maximum);
    ASSERT_TRUE(module.load(kDefaultSurface + "<event name='e' type='" + row.kind + "'>" + unit + limits + target +
                            "</event>"));
    // The radian row goes through rounded multiples of pi, hence a tolerance instead of an exact
    // comparison.
    EXPECT_NEAR(module.event(0).minValue, row.storedMinimum, 1e-9);
    EXPECT_NEAR(module.event(0).maxValue, row.storedMaximum, 1e-9);
  }
}

TEST(EventDefinitionsReader, DocumentFaultsAreReportedWithTheirLines) {
  struct Row {
    const char* name;
    std::string text;
    Lines expected;
    // Counts the events kept although the call fails. A fault beside a readable root leaves its
    // event in place (1), while a missing root or a parse error leaves none (0).
    int events;
  };
  // A complete and valid event, so that the number of events tells whether the content of the root
  // was read despite the fault next to it.
  const std::string distance = "<event name='d' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/></event>";
  const Row rows[] = {
      {"whitespace only",
       " \n ",
       {"E [events.xml:0] Mandatory element <eventDefinition> not defined as root element",
        "I When parsing event definitions"},
       0},
      {"root of another name",
       "<events>\n" + distance + "</events>",
       {"E [events.xml:1] Unknown element <events> defined as root element",
        "E [events.xml:0] Mandatory element <eventDefinition> not defined as root element",
        "I When parsing event definitions"},
       0},
      {"two roots",
       "<eventDefinition>" + distance + "</eventDefinition>\n<eventDefinition/>",
       {"E [events.xml:2] Duplicate element <eventDefinition> defined as root element",
        "I When parsing event definitions"},
       1},
      {"root with an attribute",
       "<eventDefinition\n xmlns='x'>" + distance + "</eventDefinition>",
       {"E [events.xml:2] Unknown attribute \"xmlns\" found in element <eventDefinition>",
        "I When parsing event definitions"},
       1},
      {"text and an unknown child in the root",
       "<eventDefinition>\n" + distance + "\nloose<other/></eventDefinition>",
       {"E [events.xml:3] Data \"loose\" not allowed in element <eventDefinition>",
        "E [events.xml:3] Unknown element <other> found in parent element <eventDefinition>",
        "I When parsing event definitions"},
       1},
      {"parse error",
       "<eventDefinition>\n<event name='d'>\n</eventDefinition>",
       {"E [events.xml:3] Event definitions parse error: invalid closing tag name", "I When parsing event definitions"},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EventModule module;
    // Each row is a failure, including the text of blanks: it is not treated like an empty text,
    // which the next test expects to succeed.
    EXPECT_FALSE(module.handler->initialiseEvents(row.text.c_str()));
    EXPECT_EQ(module.messages(), row.expected);
    EXPECT_EQ(module.handler->getNrOfConfiguredEvents(), row.events);
  }
}

// Empty text is a valid way to configure no events. One event is loaded first, so that the count
// of 0 shows the old configuration being dropped and not merely nothing being added.
TEST(EventDefinitionsReader, EmptyTextClearsTheEvents) {
  EventModule module;
  ASSERT_TRUE(module.load("<event name='d' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/></event>"));
  EXPECT_EQ(module.handler->getNrOfConfiguredEvents(), 1);
  EXPECT_TRUE(module.handler->initialiseEvents(""));
  EXPECT_EQ(module.handler->getNrOfConfiguredEvents(), 0);
  // A null pointer is accepted in the same way as empty text, and neither of the two calls leaves
  // a message.
  EXPECT_TRUE(module.handler->initialiseEvents(nullptr));
  EXPECT_TRUE(module.messages().empty());
}

// A bad element is reported and left out; every other element is still read.
TEST(EventDefinitionsReader, BadElementsAreSkippedAndTheRestRead) {
  EventModule module;
  EXPECT_FALSE(
      module.load("<event name='first' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/></event>\n"
                  "<event name='bad' type='DISTANCE_TO_OBJECT'/>\n"
                  "<event name='last' type='TOTAL_BODY_RATE'/>"));
  EXPECT_EQ(module.messages(), (Lines{"E [events.xml:3] Mandatory element <object> not found in parent element <event>",
                                      "I When parsing definition of event bad"}));
  // Indices close up over the rejected event: last is the third definition but gets index 1.
  // Positions in the document are therefore no substitute for getEventIndex.
  ASSERT_EQ(module.handler->getNrOfConfiguredEvents(), 2);
  EXPECT_EQ(module.event(1).name, "last");
}

// Shows that the default surface is installed even when the document is refused, so a non-null
// default surface does not prove that the last load succeeded.
TEST(EventDefinitionsReader, DefaultSurfaces) {
  EventModule module;
  // Both are read in turn; the second stays.
  EXPECT_FALSE(module.load(kDefaultSurface + "\n" + marsSurface("defaultSurface", 3.0e6)));
  EXPECT_EQ(module.messages(),
            (Lines{"E [events.xml:3] Duplicate element <defaultSurface> found in parent element <eventDefinition>",
                   "I When parsing event definitions"}));
  // Asserted because the pointer is used next. The semi axis of 3.0e6 belongs to the second
  // surface alone, which tells the two apart.
  ASSERT_NE(module.handler->getDefaultSurface(), nullptr);
  double axes[3];
  ASSERT_TRUE(const_cast<sims::SurfaceDefinition*>(module.handler->getDefaultSurface())->getSemiAxis(axes));
  EXPECT_EQ(axes[0], 3.0e6);

  // A surface that names no known surface stays installed although the document fails.
  EXPECT_FALSE(module.load("<defaultSurface ref='NOWHERE'/>"));
  EXPECT_NE(module.handler->getDefaultSurface(), nullptr);
  const Lines lines = module.messages();
  // back() on an empty list is undefined, so emptiness has to be ruled out first. Only the closing
  // line is compared; the messages before it are left open.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "I [events.xml:2] When resolving default surface");
}

// An aggregate takes one place among the configured events, and its members are kept apart in a
// list of their own. With one plain event and two aggregates the count is 3, although there are
// three members besides.
TEST(EventDefinitionsReader, AggregatesExpandIntoOneMemberPerObject) {
  EventModule module;
  ASSERT_TRUE(
      module.load("<event name='before' type='TOTAL_BODY_RATE'/>\n"
                  "<eventAggregate name='A' type='full_obj_in_fov'><fovType>circular</fovType>"
                  "<diameter units='deg'>10</diameter><inverted>true</inverted>\n"
                  "<object ref=' SUN , ,EARTH '/></eventAggregate>\n"
                  "<eventAggregate name='B' type='FULL_OBJ_IN_FOV'><fovType>circular</fovType>"
                  "<diameter units='deg'>3</diameter><object ref='EARTH'/></eventAggregate>"));
  EXPECT_TRUE(module.messages().empty());
  ASSERT_EQ(module.handler->getNrOfConfiguredEvents(), 3);
  // The plain event in front separates the two numberings: this aggregate is event 1 but aggregate
  // 0, and the next is event 2 and aggregate 1.
  const H::EventConfig_s& a = module.event(1);
  EXPECT_EQ(a.name, "A");
  EXPECT_EQ(a.type, H::FULL_OBJ_IN_FOV);
  EXPECT_TRUE(a.aggregate);
  EXPECT_EQ(a.aggregateIndex, 0);
  // The record of the aggregate itself has no object and is not inverted, although the element
  // says so. Those settings are found in the members, so code evaluating an aggregate has to read
  // them there.
  EXPECT_EQ(a.object, nullptr);
  EXPECT_FALSE(a.inverted);
  EXPECT_EQ(module.event(2).aggregateIndex, 1);

  // Takes the aggregate index, not the event index.
  const H::EventAggregate_s* members = module.handler->getEventAggregate(0);
  ASSERT_NE(members, nullptr);
  // The reference ' SUN , ,EARTH ' gives two members: blanks around the names are removed and the
  // empty entry is passed over. Asserted because the loop reads both places.
  ASSERT_EQ(members->memberEvents.size(), 2u);
  // A member is named after its aggregate and its object, joined by an underscore, in the order of
  // the reference list.
  const char* names[] = {"A_SUN", "A_EARTH"};
  const int objects[] = {OrbitEnvironment::SUN, OrbitEnvironment::EARTH};
  for (int i = 0; i < 2; ++i) {
    const H::EventConfig_s& member = members->memberEvents[i];
    EXPECT_EQ(member.name, names[i]);
    // Members are ordinary events with the shared settings copied in, here the diameter and the
    // inversion, and each has a single object.
    EXPECT_FALSE(member.aggregate);
    EXPECT_TRUE(member.inverted);
    EXPECT_EQ(member.diameter, 10.0);
    int id = -1;
    ASSERT_TRUE(member.object != nullptr && member.object->getObject(id));
    EXPECT_EQ(id, objects[i]);
  }
}

// Checks which faults reject a whole aggregate and which cost it just one member.
TEST(EventDefinitionsReader, AggregateFaults) {
  struct Row {
    const char* name;
    std::string text;
    Lines expected;
    int events;
    int members;  // of the first aggregate, -1 when none was kept
    // Rows that leave this out expect the load to fail. Only the last row sets it: a member that
    // cannot be built is reported, yet the load succeeds with the remaining members.
    bool ok = false;
  };
  // A complete field of view, so that the fault under test is the one that gets reported.
  const std::string fov = "<fovType>circular</fovType><diameter units='deg'>10</diameter>";
  const Row rows[] = {
      {"partial field of view",
       "<eventAggregate name='A'\n type='PARTIAL_OBJ_IN_FOV'>" + fov + "<object ref='SUN'/></eventAggregate>",
       {"E [events.xml:3] Invalid event type PARTIAL_OBJ_IN_FOV", "I only FULL_OBJ_IN_FOV allowed in eventAggregate"},
       0,
       -1},
      {"unknown type",
       "<eventAggregate name='A' type='NOTHING'>" + fov + "<object ref='SUN'/></eventAggregate>",
       {"E [events.xml:2] Invalid event type NOTHING", "I only FULL_OBJ_IN_FOV allowed in eventAggregate"},
       0,
       -1},
      {"object and target",
       "<eventAggregate name='A' type='FULL_OBJ_IN_FOV'>" + fov + "<object ref='SUN'/>" +
           direction("target", "EME2000", 1, 0, 0) + "</eventAggregate>",
       {"E [events.xml:2] Both target and object defined",
        "I Event type FULL_OBJ_IN_FOV requires a target and object that are mutually exclusive"},
       0,
       -1},
      {"neither object nor target",
       "<eventAggregate name='A' type='FULL_OBJ_IN_FOV'>" + fov + "</eventAggregate>",
       {"E [events.xml:2] No target or object defined",
        "I Event type FULL_OBJ_IN_FOV requires one of target or object to be defined"},
       0,
       -1},
      {"object without reference",
       "<eventAggregate name='A' type='FULL_OBJ_IN_FOV'>" + fov + "\n<object/></eventAggregate>",
       {"E [events.xml:3] No reference defined for node"},
       0,
       -1},
      {"empty reference",
       "<eventAggregate name='A' type='FULL_OBJ_IN_FOV'>" + fov + "\n<object ref=''/></eventAggregate>",
       {"E [events.xml:3] No value defined for attribute ref", "I When parsing string value",
        "I When parsing definition of event A"},
       0,
       -1},
      {"name of an earlier event",
       "<event name='a' type='TOTAL_BODY_RATE'/>\n<eventAggregate name='A' type='FULL_OBJ_IN_FOV'>" + fov +
           "<object ref='SUN'/></eventAggregate>",
       {"E [events.xml:3] Event definition name A already found"},
       1,
       -1},
      {"a severity",
       "<eventAggregate name='A' type='FULL_OBJ_IN_FOV'>" + fov +
           "<object ref='SUN'/>\n<severity>info</severity></eventAggregate>",
       {"E [events.xml:3] Unknown element <severity> found in parent element <eventAggregate>"},
       0,
       -1},
      {"a member that fails",
       "<eventAggregate name='A' type='FULL_OBJ_IN_FOV'>" + fov + "\n<object ref='SUN,QENTSAT'/></eventAggregate>",
       {"E [events.xml:3] Spacecraft not allowed as object", "I When parsing definition of event A_QENTSAT",
        "I When parsing definition of event A"},
       1,
       1,
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EventModule module;
    // The result and the messages are checked separately because they can disagree: in the last
    // row the load returns true although an error was reported.
    EXPECT_EQ(module.load(row.text), row.ok);
    EXPECT_EQ(module.messages(), row.expected);
    EXPECT_EQ(module.handler->getNrOfConfiguredEvents(), row.events);
    const H::EventAggregate_s* aggregate = module.handler->getEventAggregate(0);
    // Maps a missing aggregate to -1, which keeps it distinct from an aggregate that exists with
    // no members (0).
    EXPECT_EQ(aggregate == nullptr ? -1 : static_cast<int>(aggregate->memberEvents.size()), row.members);
  }
}

// An aggregate named like a later event is accepted; the later event is refused.
TEST(EventDefinitionsReader, LaterEventNamedLikeAnAggregateIsRefused) {
  // The counterpart of the row above in which the event comes first. Events and aggregates share
  // one set of names, compared without regard to case, and whichever is read first keeps the name.
  EventModule module;
  EXPECT_FALSE(
      module.load("<eventAggregate name='A' type='FULL_OBJ_IN_FOV'><fovType>circular</fovType>"
                  "<diameter units='deg'>10</diameter><object ref='SUN'/></eventAggregate>\n"
                  "<event name='a' type='TOTAL_BODY_RATE'/>"));
  EXPECT_EQ(module.messages(),
            (Lines{"E [events.xml:3] Event definition name a already found", "I When parsing definition of event a"}));
  // The one remaining entry is the aggregate; its member A_SUN is not counted.
  EXPECT_EQ(module.handler->getNrOfConfiguredEvents(), 1);
}

}  // namespace
