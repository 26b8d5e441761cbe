#pragma once

#include "attitude/config/EnvironmentIF.h"

#include <string>
#include <vector>

namespace qent_test {

inline sims::EnvironmentIF::EnvironmentObject_s makeObject(const char* name, bool body, double gravity,
                                                           const char* orbiting) {
  sims::EnvironmentIF::EnvironmentObject_s o;
  o.name = name;
  o.isBody = body;
  o.gravity = gravity;
  o.orbitingName = orbiting;
  return o;
}

inline sims::EnvironmentIF::EnvironmentFrame_s makeFrame(const char* name, sims::EnvironmentIF::ReferenceFrame_e ref,
                                                         bool dynamic) {
  sims::EnvironmentIF::EnvironmentFrame_s f;
  f.name = name;
  f.refFrame = ref;
  f.isDynamic = dynamic;
  return f;
}

// The environment of the synthetic kernel set: objects Sun, Earth, the target
// planet and the spacecraft; frames J2000, the planet's body-fixed frame, the
// spacecraft frame and the plus solar-array wing.
struct SyntheticEnvironment {
  enum Objects { SUN = 0, EARTH = 1, PLANET = 2, SPACECRAFT = 3 };
  enum Frames { J2000 = 0, PLANET_FIXED = 1, SPACECRAFT_FRAME = 2, SA_PLUS = 3 };

  sims::EnvironmentIF::EnvironmentSetup_s setup;
  std::vector<std::string> objectNames{"SUN", "EARTH", "MARS", "QENTSAT"};
  std::vector<std::string> frameNames{"J2000", "IAU_MARS", "QENTSAT_SPACECRAFT", "QENTSAT_SA_PLUS_Y"};

  SyntheticEnvironment() {
    using Env = sims::EnvironmentIF;
    setup.objects = {makeObject("Sun", true, 1.32712440041e20, ""), makeObject("Earth", true, 3.986004e14, "Sun"),
                     makeObject("Mars", true, 4.282837e13, "Sun"), makeObject("QentSat", false, 0.0, "Mars")};
    setup.frames = {makeFrame("J2000", Env::INERTIAL, false), makeFrame("Mars_Fixed", Env::INERTIAL, true),
                    makeFrame("SC", Env::SPACECRAFT, false), makeFrame("SA_PLUS", Env::SPACECRAFT, true)};
    setup.sunObjectId = SUN;
    setup.earthObjectId = EARTH;
    setup.targetObjectId = PLANET;
    setup.spacecraftObjectId = SPACECRAFT;
    setup.targetFrameId = PLANET_FIXED;
    setup.spacecraftFrameId = SPACECRAFT_FRAME;
  }
};

}  // namespace qent_test
