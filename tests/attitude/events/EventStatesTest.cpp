/*
 * Checks when an event counts as in or out and which value it reports, mostly by placing objects
 * around a spacecraft at the origin and comparing with hand-worked results. A test loads event
 * definitions, calls initEventStates once, then alternates updateEventStates at a time t with
 * computeEventState at that same t. statesAt bundles the last two calls for all configured events.
 * The handler carries hysteresis from one update to the next, so the order of steps within a test
 * matters. Two tests skip the updates and examine the region test and the threshold bands directly
 * on an event's runtime record.
 */
#include "tests/attitude/events/EventModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qent_test;
using H = sims::EventHandler;
using P = PlacedModule;

// The spacecraft's own axes as the inertial ones.
const sims::AttitudeValue kAligned = attitudeWithAxes(0.0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});

// Where an object lies seen from the spacecraft at the origin: `degrees` off
// +Z towards +X, at `distance`.
Vec offBoresight(double degrees, double distance) {
  // 0 degrees gives (0, 0, distance), 90 degrees lies along +X, and larger angles fall behind the
  // spacecraft. With kAligned these inertial coordinates are also the spacecraft's own.
  return {distance * std::sin(degrees * kDegree), 0.0, distance * std::cos(degrees * kDegree)};
}

// Updates the states at t and answers the state of every event.
std::vector<bool> statesAt(PlacedModule& module, double t, const sims::AttitudeValue& attitude = kAligned,
                           std::vector<double>* values = nullptr) {
  // EXPECT is needed here because the ASSERT macros return without a value and so cannot be used
  // in a function that returns one. A test that wants an update to fail must call the handler
  // itself. The attitude's own time stays 0 in kAligned while t moves on, and the update accepts
  // that.
  EXPECT_TRUE(module.handler->updateEventStates(t, attitude)) << ::testing::PrintToString(module.messages());
  std::vector<bool> states;
  for (int i = 0; i < module.handler->getNrOfConfiguredEvents(); ++i) {
    bool state = false;
    double value = 0.0;
    EXPECT_TRUE(module.handler->computeEventState(i, t, state, value)) << i;
    states.push_back(state);
    // Values are appended, so a caller that passes the same vector twice must clear it in between,
    // or index 0 still holds the older result.
    if (values != nullptr) values->push_back(value);
  }
  return states;
}

// The handler demands load, initEventStates, updateEventStates and computeEventState in this
// order, and loading again sends it back to the start.
TEST(EventStates, CallsOutOfOrderAreRefused) {
  PlacedModule module;
  ASSERT_TRUE(module.load("<event name='d' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/></event>"));
  bool state = true;
  double value = 5.0;
  EXPECT_FALSE(module.handler->updateEventStates(1.0, kAligned));
  EXPECT_FALSE(module.handler->computeEventState(0, 0.0, state, value));
  ASSERT_TRUE(module.handler->initEventStates());
  ASSERT_TRUE(module.handler->updateEventStates(2.0, kAligned));
  // The smallest double above 2.0 is already refused: the time asked for must equal the time of
  // the last update, with no tolerance.
  EXPECT_FALSE(module.handler->computeEventState(0, std::nextafter(2.0, 3.0), state, value));
  // With one event loaded, 0 is the last valid index. This refusal gives a single message, while
  // the three before it give an error followed by its reason.
  EXPECT_FALSE(module.handler->computeEventState(1, 2.0, state, value));
  EXPECT_EQ(module.messages(),
            (Lines{"E Cannot update event states", "I Event states not initialised", "E Cannot compute event state",
                   "I Event states not initialised", "E Cannot compute event state",
                   "I Event states not updated at current time", "E Event index 1 out of range"}));
  // Refused calls leave the output arguments alone, so both still hold what was put in before the
  // first call.
  EXPECT_TRUE(state);
  EXPECT_EQ(value, 5.0);
  // A reload leaves the states uninitialised.
  ASSERT_TRUE(module.load("<event name='d' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/></event>"));
  // The same call succeeded before the reload, so the refusal comes from the reload and not from
  // the time.
  EXPECT_FALSE(module.handler->updateEventStates(2.0, kAligned));
}

// Without an attitude every event is out with value 0, and its hysteresis
// starts again.
TEST(EventStates, UndefinedAttitudeGivesOut) {
  PlacedModule module;
  module.placeObject(P::EARTH, 0, 0, 100);
  ASSERT_TRUE(
      module.load("<event name='d' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/><inverted>true</inverted>"
                  "<maxValue>10</maxValue><threshold>1</threshold></event>"));
  ASSERT_TRUE(module.handler->initEventStates());
  std::vector<double> values;
  // The distance 100 is beyond the maximum of 10 and thus outside the region; the inversion turns
  // that into in.
  EXPECT_EQ(statesAt(module, 1.0, kAligned, &values), std::vector<bool>{true});
  EXPECT_EQ(values[0], 100.0);
  values.clear();
  // The update still succeeds with an attitude that was never set. The event is out although it is
  // inverted, so this out is a final answer that the inversion does not flip into in.
  EXPECT_EQ(statesAt(module, 2.0, sims::AttitudeValue(), &values), std::vector<bool>{false});
  EXPECT_EQ(values[0], 0.0);
  EXPECT_TRUE(module.messages().empty());
}

// The region test on its own: conversion into the output unit, values below
// 1e-6 as 0, wrapping, inclusive limits and the threshold bands.
TEST(EventStates, RegionTest) {
  // One call of the region test: the limits to configure, the value going in, and the four results
  // expected back.
  struct Row {
    const char* limits;  // children of a TARGET_AZIMUTH or TOTAL_BODY_RATE event
    bool periodic;
    // Degrees for the azimuth and degrees per second for the body rate, whatever output unit the
    // event asks for.
    double value;  // internal unit
    bool in;
    // The value after conversion, rounding to zero and wrapping, which is what the limits are
    // compared with.
    double reported;
    // The bands reach one threshold to either side of their limit and are reported independently
    // of in: with a minimum of 10 and a threshold of 1, the value 9.5 is out yet inside the band
    // from 9 to 11.
    bool inMinBand;
    bool inMaxBand;
  };
  // A periodic minimum above the maximum means the region runs through 0: from 350 to 10 holds 355
  // and 5 but not 180. Values are wrapped first, so -90 becomes 270 and 730 becomes 10, which the
  // inclusive limit accepts. Bands wrap too: 350 with a threshold of 20 covers 330 through 0 to
  // 10, so 345 is in the band though out of the region. For the rate, 0.5 deg/s becomes 30 deg/min
  // and misses a maximum of 1. A missing limit leaves its side open and has no band.
  const Row rows[] = {
      {"<minValue>350</minValue><maxValue>10</maxValue>", true, 355.0, true, 355.0, false, false},
      {"<minValue>350</minValue><maxValue>10</maxValue>", true, 5.0, true, 5.0, false, false},
      {"<minValue>350</minValue><maxValue>10</maxValue>", true, 180.0, false, 180.0, false, false},
      {"<minValue>350</minValue><maxValue>10</maxValue>", true, -90.0, false, 270.0, false, false},
      {"<minValue>10</minValue><maxValue>350</maxValue>", true, -5.0, false, 355.0, false, false},
      {"<minValue>10</minValue><maxValue>350</maxValue>", true, 730.0, true, 10.0, false, false},
      {"<minValue>350</minValue><maxValue>10</maxValue><threshold>20</threshold>", true, 345.0, false, 345.0, true,
       false},
      {"<minValue>350</minValue><maxValue>10</maxValue><threshold>5</threshold>", true, 2.0, true, 2.0, false, false},
      {"<minValue>350</minValue><maxValue>10</maxValue><threshold>5</threshold>", true, 352.0, true, 352.0, true,
       false},
      {"<minValue>350</minValue><maxValue>10</maxValue><threshold>5</threshold>", true, 7.0, true, 7.0, false, true},
      {"", true, 123.0, true, 123.0, false, false},
      {"<minValue>10</minValue><maxValue>20</maxValue>", false, 10.0, true, 10.0, false, false},
      {"<minValue>10</minValue><maxValue>20</maxValue>", false, 20.0, true, 20.0, false, false},
      {"<minValue>10</minValue><maxValue>20</maxValue>", false, 20.000001, false, 20.000001, false, false},
      {"<minValue>-1</minValue><maxValue>1</maxValue><outputUnit>deg/min</outputUnit>", false, 0.5, false, 30.0, false,
       false},
      {"<minValue>0</minValue><maxValue>0</maxValue>", false, 4e-7, true, 0.0, false, false},
      {"<minValue>10</minValue><threshold>1</threshold>", false, 9.5, false, 9.5, true, false},
      {"", false, -1e9, true, -1e9, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.limits) + " " + std::to_string(row.value));
    // The limits are part of the loaded configuration, so a row needs its own handler.
    EventModule module;
    const std::string kind = row.periodic ? "TARGET_AZIMUTH" : "TOTAL_BODY_RATE";
    const std::string target = row.periodic ? direction("target", "EME2000", 1, 0, 0) : "";
    ASSERT_TRUE(module.load("<event name='e' type='" + kind + "'>" + row.limits + target + "</event>"));
    H::EventData_s record;
    // The record is filled from the configuration alone; initEventStates has not run here.
    ASSERT_TRUE(module.handler->getEventRuntimeData(&module.event(0), record));
    // The region test overwrites its value argument with the reported one, so it gets a copy and
    // the row stays intact.
    double value = row.value;
    bool in = false;
    bool inMinBand = false;
    bool inMaxBand = false;
    H::isParamValueInRegion(&module.event(0), &H::eventDefList[module.event(0).type], &record, value, in, inMinBand,
                            inMaxBand);
    EXPECT_EQ(in, row.in);
    // Wrapping and unit conversion may round, hence a tolerance instead of equality.
    EXPECT_NEAR(value, row.reported, 1e-9);
    EXPECT_EQ(inMinBand, row.inMinBand);
    EXPECT_EQ(inMaxBand, row.inMaxBand);
  }
}

// A periodic threshold far larger than the period builds its bands in one
// step instead of stepping period by period.
TEST(EventStates, HugePeriodicThresholdBuildsItsBands) {
  EventModule module;
  ASSERT_TRUE(
      module.load("<event name='e' type='TARGET_AZIMUTH'><minValue>350</minValue><maxValue>10</maxValue>"
                  "<threshold>1e20</threshold>" +
                  direction("target", "EME2000", 1, 0, 0) + "</event>"));
  ASSERT_TRUE(module.handler->initEventStates());
  H::EventData_s record;
  ASSERT_TRUE(module.handler->getEventRuntimeData(&module.event(0), record));
  // The band ends are 350 and 10 plus or minus 1e20, brought back into one period. Neighbouring
  // doubles near 1e20 are 16384 apart, so taking away 360 changes nothing and a loop of such steps
  // would never finish. The exact ends carry no meaning at this size, so just their range is
  // checked.
  for (double end : {record.minBandLow, record.minBandHigh, record.maxBandLow, record.maxBandHigh}) {
    EXPECT_GE(end, 0.0);
    // The upper bound is strict because a full turn has to be represented as 0.
    EXPECT_LT(end, 360.0);
  }
}

// Minimum 10, threshold 1: the first crossing inside [9, 11] goes through and
// arms the band; further changes inside the band are held back with the limit
// as the value; leaving the band releases it.
TEST(EventStates, HysteresisAroundTheMinimum) {
  struct Step {
    double distance;
    bool in;
    // The measured distance, or the limit 10 while the band holds back a change that the distance
    // alone would cause.
    double value;
  };
  // From 12 to 10.5 the state does not change, so nothing is armed and the drop to 9.5 goes
  // through. Now 10.5 and 10.8 would be in but are held out and report 10, while 9.2 agrees with
  // the held state and reports itself. At 11.5 the band is left and the event is in again. Leaving
  // downwards at 8 releases it as well, so the next 10.5 goes through, and the last 9.5 shows the
  // opposite case, held in.
  const Step steps[] = {{12.0, true, 12.0},  {10.5, true, 10.5},  {9.5, false, 9.5},  {10.5, false, 10.0},
                        {9.2, false, 9.2},   {10.8, false, 10.0}, {11.5, true, 11.5}, {9.5, false, 9.5},
                        {10.5, false, 10.0}, {8.0, false, 8.0},   {10.5, true, 10.5}, {9.5, true, 10.0}};
  PlacedModule module;
  ASSERT_TRUE(
      module.load("<event name='d' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/><minValue>10</minValue>"
                  "<threshold>1</threshold></event>"));
  ASSERT_TRUE(module.handler->initEventStates());
  // The environment begins at time 1, and twelve steps of one second stay well inside it.
  double t = 1.0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.distance);
    module.placeObject(P::EARTH, 0.0, step.distance, 0.0);
    std::vector<double> values;
    EXPECT_EQ(statesAt(module, t, kAligned, &values), std::vector<bool>{step.in});
    EXPECT_EQ(values[0], step.value);
    t += 1.0;
  }
}

// Inversion comes before the hysteresis: the held state is the inverted one.
TEST(EventStates, InversionBeforeHysteresis) {
  PlacedModule module;
  ASSERT_TRUE(
      module.load("<event name='d' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/><maxValue>10</maxValue>"
                  "<threshold>1</threshold><inverted>true</inverted></event>"));
  ASSERT_TRUE(module.handler->initEventStates());
  // The band around the maximum is 9 to 11. At 8 the region is met, so the inverted state is out.
  // At 10.5 it turns in and arms the band; at 9.5 the inverted state would be out again but is
  // held in. At 10.8 and 12 it is in by itself.
  const double distances[] = {8.0, 10.5, 9.5, 10.8, 12.0};
  const bool expected[] = {false, true, true, true, true};
  for (int i = 0; i < 5; ++i) {
    module.placeObject(P::EARTH, distances[i], 0.0, 0.0);
    EXPECT_EQ(statesAt(module, i + 1.0), std::vector<bool>{expected[i]}) << distances[i];
  }
}

// The surface hides the object only when it lies between the spacecraft and
// the object.
TEST(EventStates, OccultationNeedsTheSurfaceInFront) {
  struct Row {
    const char* name;
    Vec earth;
    bool hidden;
  };
  // The sphere spans z from -1.3e7 to -7e6 m. The object at -2e6 is on a line that meets the
  // sphere, but nearer than the surface. The line to the one beside the planet passes about 5.5e6
  // m from the centre, more than the radius of 3e6. For the last one the sphere is met when the
  // line is extended backwards, so the sign of the intersection distance matters.
  const Row rows[] = {
      {"behind the planet", {0, 0, -3.0e7}, true},
      {"between spacecraft and planet", {0, 0, -2.0e6}, false},
      {"beside the planet", {2.0e7, 0, -3.0e7}, false},
      {"on the other side of the spacecraft", {0, 0, 3.0e7}, false},
  };
  PlacedModule module;
  module.placeObject(P::PLANET, 0.0, 0.0, -1.0e7);
  ASSERT_TRUE(
      module.load("<defaultSurface frame='J2000'><origin ref='PLANET'/><a units='km'>3000</a>"
                  "<b units='km'>3000</b><c units='km'>3000</c>"
                  "<axisA frame='J2000'><x>1</x><y>0</y><z>0</z></axisA>"
                  "<axisB frame='J2000'><x>0</x><y>1</y><z>0</z></axisB>"
                  "<axisC frame='J2000'><x>0</x><y>0</y><z>1</z></axisC></defaultSurface>\n"
                  "<event name='o' type='OBJECT_OCCULTATION'><object ref='EARTH'/></event>"));
  ASSERT_TRUE(module.handler->initEventStates());
  for (const Row& row : rows) {
    module.placeObject(P::EARTH, row.earth[0], row.earth[1], row.earth[2]);
    // The time stays at 1 for all rows: a repeated update at an unchanged time evaluates anew and
    // picks up the moved object.
    EXPECT_EQ(statesAt(module, 1.0), std::vector<bool>{row.hidden}) << row.name;
  }
}

// Objects of radius 1000 m (the placed environment's) seen under 2 degrees.
TEST(EventStates, ObjectsInCircularAndRectangularFieldsOfView) {
  // About 57.3 km, where a radius of 1000 m fills an angle of 1 degree to either side of the
  // centre.
  const double distance = 1000.0 / std::sin(1.0 * kDegree);
  // Builds a direction from separate angles towards X and Y, since the sides of a rectangular
  // field are measured per axis and not by the total angle off the boresight.
  auto rectangular = [](double ax, double ay) { return Vec{std::tan(ax * kDegree), std::tan(ay * kDegree), 1.0}; };
  struct Row {
    Vec direction;
    bool full;      // sphere, circular diameter 10
    bool partial;   // sphere, circular diameter 10
    bool fullRect;  // sphere, 10 by 6
    bool partialRect;
  };
  // The circle has a half angle of 5, so with an angular radius of 1 the object is wholly in up to
  // 4 degrees and partly in up to 6. The rectangle has half sides of 5 and 3, giving 4 and 2 for
  // wholly in, 6 and 4 for partly in. The angles 3.9 and 1.9 combine to about 4.3, too far for the
  // circle but not for the rectangle; 5.9 and 3.9 combine to about 7.1 and still touch the corner
  // of the rectangle.
  const Row rows[] = {
      {offBoresight(3.99, 1.0), true, true, true, true},   {offBoresight(4.01, 1.0), false, true, false, true},
      {offBoresight(5.99, 1.0), false, true, false, true}, {offBoresight(6.01, 1.0), false, false, false, false},
      {rectangular(3.9, 1.9), false, true, true, true},    {rectangular(3.9, 2.1), false, true, false, true},
      {rectangular(5.9, 3.9), false, false, false, true},  {rectangular(6.1, 1.0), false, false, false, false},
      {rectangular(1.0, 4.1), false, true, false, false},  {offBoresight(170.0, 1.0), false, false, false, false},
  };
  PlacedModule module;
  const std::string circle = "<fovType>circular</fovType><diameter units='deg'>10</diameter><object ref='SUN'/>";
  const std::string box =
      "<fovType>rectangular</fovType><width units='deg'>10</width><height units='deg'>6</height>"
      "<object ref='SUN'/>";
  ASSERT_TRUE(module.load("<event name='a' type='FULL_OBJ_IN_FOV'>" + circle + "</event>\n" +
                          "<event name='b' type='PARTIAL_OBJ_IN_FOV'>" + circle + "</event>\n" +
                          "<event name='c' type='FULL_OBJ_IN_FOV'>" + box + "</event>\n" +
                          "<event name='d' type='PARTIAL_OBJ_IN_FOV'>" + box + "</event>"));
  ASSERT_TRUE(module.handler->initEventStates());
  for (const Row& row : rows) {
    // Scaling the unit vector keeps the object at the distance that gives the angular radius of 1
    // degree, whatever the direction.
    const Vec p = distance * unit(row.direction);
    module.placeObject(P::SUN, p[0], p[1], p[2]);
    EXPECT_EQ(statesAt(module, 1.0), (std::vector<bool>{row.full, row.partial, row.fullRect, row.partialRect}))
        << row.direction[0] << " " << row.direction[1];
  }
  EXPECT_TRUE(module.messages().empty());
}

// A landmark is a point: wholly in only strictly inside the field of view.
// The spacecraft axes are turned, so body and inertial directions differ.
TEST(EventStates, LandmarkPointInAFieldOfView) {
  PlacedModule module;
  module.placeObject(P::PLANET, 0.0, 0.0, 0.0);
  ASSERT_TRUE(module.load(
      "<event name='p' type='FULL_OBJ_IN_FOV'><fovType>circular</fovType><diameter units='deg'>10</diameter>"
      "<object><position frame='J2000'><x units='m'>0</x><y units='m'>0</y><z units='m'>1000</z></position>"
      "<origin ref='PLANET'/></object></event>"));
  ASSERT_TRUE(module.handler->initEventStates());
  module.placeObject(P::SPACECRAFT, 0.0, 0.0, 0.0);
  // The landmark lies along inertial +Z; the boresight is turned away from it about inertial +Y.
  for (double degrees : {4.9, 5.1, 30.0}) {
    const Vec boresight = offBoresight(degrees, 1.0);
    // With +X turned to inertial +Y, the landmark appears towards the spacecraft's +Y by the tilt
    // angle. Using its inertial direction unconverted would put it exactly on the boresight, and
    // 5.1 and 30 degrees would wrongly count as in.
    const sims::AttitudeValue attitude = attitudeLooking(0.0, boresight, Vec{0, 1, 0});
    EXPECT_EQ(statesAt(module, 1.0, attitude), std::vector<bool>{degrees < 5.0}) << degrees;
  }
}

TEST(EventStates, ThermalConstraintAndPanels) {
  struct Row {
    Vec sun;  // in the spacecraft's X-Z plane: its angle from +Z towards +X decides
    std::vector<bool> states;
  };
  // 0: from 270 through 0 to 90 with the ends, 1: the same without them, 2: from 90 to 270 with the ends.
  const Row rows[] = {{{-1, 0, 1}, {true, true, false}},  {{1, 0, 1}, {true, true, false}},
                      {{0, 0, -1}, {false, false, true}}, {{-1, 0, 0}, {true, false, true}},
                      {{1, 0, 0}, {true, false, true}},   {{0, 0, 1}, {true, true, false}}};
  // A minimum above the maximum, such as 270 and 90, asks for the range that runs through 0.
  auto thermal = [](const char* name, int minimum, int maximum, bool inclusive) {
    const std::string flag = inclusive ? "true" : "false";
    return std::string("<event name='") + name + "' type='THERMAL_CONSTRAINT'><thermalType>ZX</thermalType>" +
           "<minSunAngle units='deg'>" + std::to_string(minimum) + "</minSunAngle><minInclusive>" + flag +
           "</minInclusive><maxSunAngle units='deg'>" + std::to_string(maximum) + "</maxSunAngle><maxInclusive>" +
           flag + "</maxInclusive></event>\n";
  };
  PlacedModule module;
  ASSERT_TRUE(module.load(thermal("a", 270, 90, true) + thermal("b", 270, 90, false) + thermal("c", 90, 270, true) +
                          "<event name='lit' type='PANEL_ILLUMINATION'><panelType>+z</panelType></event>\n"
                          "<event name='aspect' type='PANEL_SAA'><panelType>+Z</panelType></event>"));
  ASSERT_TRUE(module.handler->initEventStates());
  for (const Row& row : rows) {
    module.placeObject(P::SUN, 1.0e11 * row.sun[0], 0.0, 1.0e11 * row.sun[2]);
    std::vector<bool> states = statesAt(module, 1.0);
    // The two panel events have no limits to test, so their states are dropped here and their
    // values are checked below.
    states.resize(3);
    EXPECT_EQ(states, row.states) << row.sun[0] << " " << row.sun[2];
  }
  // With the Sun along the panel normal the illumination angle is 90 and the aspect angle 0; with
  // the Sun behind the panel they are -90 and 180. The two panel events use different letter case
  // for the same panel.
  for (double sign : {1.0, -1.0}) {
    module.placeObject(P::SUN, 0.0, 0.0, sign * 1.0e11);
    std::vector<double> values;
    statesAt(module, 1.0, kAligned, &values);
    EXPECT_NEAR(values[3], 90.0 * sign, 1e-9);
    EXPECT_NEAR(values[4], sign > 0.0 ? 0.0 : 180.0, 1e-9);
  }
}

// An aggregate is in as soon as one member is in; the inversion the element
// gives applies to each member.
TEST(EventStates, AggregatesCombineTheirMembers) {
  PlacedModule module;
  const std::string fov = "<fovType>circular</fovType><diameter units='deg'>10</diameter>";
  ASSERT_TRUE(module.load("<eventAggregate name='anyIn' type='FULL_OBJ_IN_FOV'>" + fov +
                          "<object ref='SUN,EARTH'/></eventAggregate>\n"
                          "<eventAggregate name='anyOut' type='FULL_OBJ_IN_FOV'>" +
                          fov + "<inverted>true</inverted><object ref='SUN,EARTH'/></eventAggregate>"));
  // The inversion has been handed to the members, so the aggregate must not carry it too.
  // Inverting the combined result would mean that no member is in, whereas inverting the members
  // means that at least one is out.
  EXPECT_FALSE(module.handler->getEventConfig(1)->inverted);
  ASSERT_TRUE(module.handler->initEventStates());
  // At this distance a radius of 1000 m is far below a thousandth of a degree, so the angles in
  // the rows alone decide against the half angle of 5.
  const double far = 1.0e9;
  const struct {
    double sun;
    double earth;
    std::vector<bool> states;
  } rows[] = {
      {0.0, 90.0, {true, true}}, {90.0, 1.0, {true, true}}, {90.0, 90.0, {false, true}}, {1.0, 0.0, {true, false}}};
  // With the Sun at 0 and the Earth at 90 degrees one member is in and one is out, so both
  // aggregates are in. Both outputs differ only when the objects are on the same side of the
  // limit. The state list has two entries, so members do not count as configured events.
  for (const auto& row : rows) {
    const Vec sun = offBoresight(row.sun, far);
    const Vec earth = offBoresight(row.earth, far);
    module.placeObject(P::SUN, sun[0], sun[1], sun[2]);
    module.placeObject(P::EARTH, earth[0], earth[1], earth[2]);
    EXPECT_EQ(statesAt(module, 1.0), row.states) << row.sun << " " << row.earth;
  }
}

// A failing evaluation answers false with the state out and starts the
// hysteresis again.
TEST(EventStates, FailedEvaluationResetsTheState) {
  PlacedModule module;
  module.placeObject(P::EARTH, 0.0, 0.0, 20.0);
  ASSERT_TRUE(
      module.load("<event name='d' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/><minValue>10</minValue>"
                  "<threshold>1</threshold></event>"));
  ASSERT_TRUE(module.handler->initEventStates());
  EXPECT_EQ(statesAt(module, 1.0), std::vector<bool>{true});
  module.fake.fail = true;
  bool state = true;
  double value = 0.0;
  // Called directly because statesAt expects the update to succeed.
  EXPECT_FALSE(module.handler->updateEventStates(2.0, kAligned));
  // The failed update still counts as the one for time 2, so the query is answered, with out,
  // instead of being refused.
  EXPECT_TRUE(module.handler->computeEventState(0, 2.0, state, value));
  EXPECT_FALSE(state);
  module.fake.fail = false;
  // 10.5 lies inside the band from 9 to 11, so an armed band would hold the event out here.
  module.placeObject(P::EARTH, 0.0, 0.0, 10.5);
  // In again from out: the crossing into the band goes through.
  EXPECT_EQ(statesAt(module, 3.0), std::vector<bool>{true});
}

// A surface given to an event after its states were initialised is the one
// its next evaluation uses; resetting it goes back to the default surface.
TEST(EventStates, SurfaceTuningReachesTheInitialisedStates) {
  EventModule module;
  ASSERT_TRUE(module.load(marsSurface("defaultSurface") + "\n<event name='e' type='TARGET_SUN_ELEVATION'/>"));
  ASSERT_TRUE(module.handler->initEventStates());
  const double t = 300.0;
  double p[3];
  double v[3];
  OrbitEnvironment::state(t, OrbitEnvironment::QENTSAT, p, v);
  const Vec s = vec(p);
  OrbitEnvironment::state(t, OrbitEnvironment::SUN, p, v);
  const Vec sun = vec(p);
  // The boresight 20 degrees off the nadir: where it meets the sphere depends on the radius.
  const Vec boresight = rotated(-1.0 * s, cross(s, Vec{0, 0, 1}), 20.0);
  const Vec b = unit(boresight);
  // Solves |s + lambda b| = radius for a sphere about the origin and takes the smaller root, the
  // near side seen from the spacecraft. The line must meet the sphere, or the square root is not a
  // number. On a sphere the vertical is the direction of the point itself, so the elevation is 90
  // degrees less the angle from there to the Sun.
  auto elevation = [&](double radius) {
    const double half = dot(s, b);
    const double lambda = -half - std::sqrt(half * half - dot(s, s) + radius * radius);
    const Vec point = s + lambda * b;
    return 90.0 - angleDeg(point, sun - point);
  };
  // Time and attitude stay the same between calls and initEventStates is not repeated, so a change
  // in the result can come from the surface alone.
  auto valueNow = [&]() {
    EXPECT_TRUE(module.handler->updateEventStates(t, attitudeLooking(t, boresight, Vec{0, 0, 1})));
    bool state = false;
    double value = 0.0;
    EXPECT_TRUE(module.handler->computeEventState(0, t, state, value));
    return value;
  };
  EXPECT_NEAR(valueNow(), elevation(OrbitEnvironment::kMarsRadius), 1e-9);

  sims::PositionDefinition centre(module.pointing.registry());
  centre.setObject(OrbitEnvironment::MARS);
  sims::SurfaceDefinition smaller(module.pointing.registry());
  smaller.setOrigin(centre);
  smaller.setFrame(OrbitEnvironment::MARS_FIXED);
  const double axes[3] = {2.5e6, 2.5e6, 2.5e6};
  smaller.setSemiAxis(axes);
  smaller.setDefaultEllipsoidAttitude();
  ASSERT_TRUE(module.handler->setSurfaceDefinition(0, smaller));
  EXPECT_NEAR(valueNow(), elevation(2.5e6), 1e-9);
  // Makes sure the two radii give clearly different elevations; otherwise the comparisons would
  // also hold if the new surface were ignored.
  EXPECT_GT(std::fabs(elevation(2.5e6) - elevation(OrbitEnvironment::kMarsRadius)), 1.0);
  ASSERT_TRUE(module.handler->resetSurfaceDefinition(0));
  EXPECT_NEAR(valueNow(), elevation(OrbitEnvironment::kMarsRadius), 1e-9);
}

}  // namespace
