#pragma once

#include "attitude/events/EventHandler.h"
#include "tests/attitude/MessageLines.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/generation/GenerationModule.h"
#include "tests/attitude/pointing/TestVectors.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qent_test {

using Lines = std::vector<std::string>;

// An event handler over the pointing module of the orbit environment (target
// MARS, spacecraft QENTSAT, frames EME2000, IAU_MARS and SC), every parameter
// at its default. Documents are read under the file name "events.xml".
struct EventModule : ParameterSetter {
  PointingModule pointing;
  std::unique_ptr<sims::EventHandler> handler;

  EventModule() {
    config = pointing.module.config.get();
    fillDefaults();
    setInt(sims::ConfigDefinitions::PID_ER_MAXNROFMESSAGES, 100000);
    handler = std::make_unique<sims::EventHandler>(pointing.registry());
    handler->setFileTraceData("events.xml");
  }

  // Reads the elements inside an eventDefinition root that starts on line 1,
  // so the first element written on its own line is on line 2.
  bool load(const std::string& elements) {
    clear();
    return handler->initialiseEvents(("<eventDefinition>\n" + elements + "\n</eventDefinition>").c_str());
  }
  Lines messages() const { return messageLines(*pointing.module.messages, "EventHandler"); }
  void clear() { pointing.clearMessages(); }
  const sims::EventHandler::EventConfig_s& event(int index) const { return *handler->getEventConfig(index); }
};

// An event handler over objects placed where a test wants them: SUN, EARTH,
// PLANET (the target body) and CRAFT (the spacecraft), all at the origin but
// the Sun, fixed for all times unless placed anew; frames J2000 (inertial) and
// SC (spacecraft); the environment over [1, 1000] without cache, so objects
// may move between two steps.
struct PlacedModule : GenerationModule {
  std::unique_ptr<sims::EventHandler> handler;

  PlacedModule() {
    setInt(sims::ConfigDefinitions::PID_ER_MAXNROFMESSAGES, 100000);
    environment->setEnvironmentSetup(setup("SC"), &fake);
    initialiseEnvironment(1.0, 1000.0);
    for (int id : {SUN, EARTH, PLANET, SPACECRAFT}) placeObject(id, 0.0, 0.0, 0.0);
    placeObject(SUN, 0.0, 0.0, 1.0e11);
    handler = std::make_unique<sims::EventHandler>(&registry);
    handler->setFileTraceData("events.xml");
  }

  bool load(const std::string& elements) {
    clearMessages();
    return handler->initialiseEvents(("<eventDefinition>\n" + elements + "\n</eventDefinition>").c_str());
  }
  Lines messages() const { return messageLines(*GenerationModule::messages, "EventHandler"); }
};

// The attitude at t whose spacecraft axes are x, y and z (inertial,
// orthonormal, right-handed), turning at `rate` (deg/s, spacecraft axes). The
// quaternion (x, y, z, w) is the one whose matrix, as the module reads it,
// has these axes as columns.
inline sims::AttitudeValue attitudeWithAxes(double t, const Vec& x, const Vec& y, const Vec& z,
                                            const Vec& rate = {0.0, 0.0, 0.0}) {
  const double m[3][3] = {{x[0], y[0], z[0]}, {x[1], y[1], z[1]}, {x[2], y[2], z[2]}};
  double q[4];
  const double trace = m[0][0] + m[1][1] + m[2][2];
  if (trace > 0.0) {
    q[3] = std::sqrt(1.0 + trace) / 2.0;
    q[0] = (m[1][2] - m[2][1]) / (4.0 * q[3]);
    q[1] = (m[2][0] - m[0][2]) / (4.0 * q[3]);
    q[2] = (m[0][1] - m[1][0]) / (4.0 * q[3]);
  } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
    q[0] = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) / 2.0;
    q[3] = (m[1][2] - m[2][1]) / (4.0 * q[0]);
    q[1] = (m[0][1] + m[1][0]) / (4.0 * q[0]);
    q[2] = (m[0][2] + m[2][0]) / (4.0 * q[0]);
  } else if (m[1][1] >= m[2][2]) {
    q[1] = std::sqrt(1.0 - m[0][0] + m[1][1] - m[2][2]) / 2.0;
    q[3] = (m[2][0] - m[0][2]) / (4.0 * q[1]);
    q[0] = (m[0][1] + m[1][0]) / (4.0 * q[1]);
    q[2] = (m[1][2] + m[2][1]) / (4.0 * q[1]);
  } else {
    q[2] = std::sqrt(1.0 - m[0][0] - m[1][1] + m[2][2]) / 2.0;
    q[3] = (m[0][1] - m[1][0]) / (4.0 * q[2]);
    q[0] = (m[0][2] + m[2][0]) / (4.0 * q[2]);
    q[1] = (m[1][2] + m[2][1]) / (4.0 * q[2]);
  }
  return sims::AttitudeValue(t, q, rate.data(), nullptr);
}

// Spacecraft axes with the boresight (+Z) along z and +X towards `towards`.
inline sims::AttitudeValue attitudeLooking(double t, const Vec& z, const Vec& towards,
                                           const Vec& rate = {0.0, 0.0, 0.0}) {
  const Vec zAxis = unit(z);
  const Vec xAxis = unit(towards - dot(towards, zAxis) * zAxis);
  return attitudeWithAxes(t, xAxis, cross(zAxis, xAxis), zAxis, rate);
}

// The surface of the planet, a sphere, as an event definition writes it.
inline std::string marsSurface(const char* element = "surface", double radius = OrbitEnvironment::kMarsRadius) {
  const std::string r = std::to_string(radius);
  return std::string("<") + element + " frame='IAU_MARS'><origin ref='MARS'/><a units='m'>" + r + "</a><b units='m'>" +
         r + "</b><c units='m'>" + r +
         "</c><axisA frame='IAU_MARS'><x>1</x><y>0</y><z>0</z></axisA>"
         "<axisB frame='IAU_MARS'><x>0</x><y>1</y><z>0</z></axisB>"
         "<axisC frame='IAU_MARS'><x>0</x><y>0</y><z>1</z></axisC></" +
         element + ">";
}

// A direction given by coordinates in a frame, written in full precision.
inline std::string direction(const char* element, const char* frame, double x, double y, double z) {
  char text[256];
  std::snprintf(text, sizeof text, "<%s frame='%s'><x>%.17g</x><y>%.17g</y><z>%.17g</z></%s>", element, frame, x, y, z,
                element);
  return text;
}

}  // namespace qent_test
