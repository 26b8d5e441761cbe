#pragma once

#include "attitude/spice/EnvironmentIF.h"

#include <string>
#include <vector>

namespace qent_test {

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
    const auto object = [](const char* name, bool body, double gravity, const char* orbiting) {
      Env::EnvironmentObject_s o;
      o.name = name;
      o.isBody = body;
      o.gravity = gravity;
      o.orbitingName = orbiting;
      return o;
    };
    setup.objects = {object("Sun", true, 1.32712440041e20, ""), object("Earth", true, 3.986004e14, "Sun"),
                     object("Mars", true, 4.282837e13, "Sun"), object("QentSat", false, 0.0, "Mars")};
    const auto frame = [](const char* name, Env::ReferenceFrame_e ref, bool dynamic) {
      Env::EnvironmentFrame_s f;
      f.name = name;
      f.refFrame = ref;
      f.isDynamic = dynamic;
      return f;
    };
    setup.frames = {frame("J2000", Env::INERTIAL, false), frame("Mars_Fixed", Env::INERTIAL, true),
                    frame("SC", Env::SPACECRAFT, false), frame("SA_PLUS", Env::SPACECRAFT, true)};
    setup.sunObjectId = SUN;
    setup.earthObjectId = EARTH;
    setup.targetObjectId = PLANET;
    setup.spacecraftObjectId = SPACECRAFT;
    setup.targetFrameId = PLANET_FIXED;
    setup.spacecraftFrameId = SPACECRAFT_FRAME;
  }
};

}  // namespace qent_test
