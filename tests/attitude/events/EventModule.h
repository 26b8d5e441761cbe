#pragma once

#include "attitude/events/EventHandler.h"
#include "tests/attitude/MessageLines.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/generation/GenerationModule.h"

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

// A direction given by coordinates in a frame.
inline std::string direction(const char* element, const char* frame, double x, double y, double z) {
  return std::string("<") + element + " frame='" + frame + "'><x>" + std::to_string(x) + "</x><y>" +
         std::to_string(y) + "</y><z>" + std::to_string(z) + "</z></" + element + ">";
}

}  // namespace qent_test
