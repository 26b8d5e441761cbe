#pragma once

#include "attitude/config/MessageHandlerIF.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/spice/SPICEEnvironment.h"
#include "attitude/spice/SPICEWrapper.h"
#include "attitude/toolkit/CSpice.h"
#include "tests/attitude/pointing/TestVectors.h"
#include "tests/attitude/spice/EnvironmentSetups.h"
#include "tests/attitude/spice/SpiceModule.h"
#include "tests/attitude/spice/SyntheticKernelSet.h"

#include <memory>

namespace qent_test {

// The units of an attitude module over the synthetic kernel set: the toolkit
// environment (positions relative to the Sun), the environment handler over
// one day from 2030-01-02 (cache on, no buffer), the solar arrays along +Y and
// a block handler. Expected geometry is read from the toolkit directly.
struct SyntheticKernelModule {
  sims::SPICEWrapper wrapper;
  SpiceModule module{&wrapper};
  sims::MessageHandlerIF messages{&module.registry};
  sims::SPICEEnvironment environment{&wrapper, &messages};
  sims::EnvironmentHandler handler{&module.registry};
  std::unique_ptr<sims::BlockHandler> blocks;
  SyntheticEnvironment env;
  double t0 = 0.0;

  // Loads the kernels and sets the units up; false when a step fails.
  bool start() {
    SyntheticKernelSet::load();
    t0 = SyntheticKernelSet::utcSeconds("2030-01-02T00:00:00");
    using namespace sims::ConfigDefinitions;
    module.setBool(PID_ED_USECACHE, true);
    module.setBool(PID_ED_USEBUFFER, false);
    module.setBool(PID_ED_NOTINBUFFERERROR, true);
    module.setDouble(PID_ED_GENERATETIMESTEP, 1.0);
    ParameterValue_s arrays(PID_AG_SOLARARRAYSDIR, PT_VEC3);
    arrays.vec3Value[1] = 1.0;
    module.config->setParameterValue(&arrays);
    using Env = SyntheticEnvironment;
    if (!environment.setEnvironmentSetup(env.setup, env.objectNames, env.frameNames, Env::SUN, Env::J2000)) {
      return false;
    }
    module.registry.registerUnit(&handler);
    if (!handler.setEnvironmentSetup(env.setup, &environment) || !handler.initialise(t0, t0 + 86400.0)) {
      return false;
    }
    blocks = std::make_unique<sims::BlockHandler>(&module.registry);
    module.registry.registerUnit(blocks.get());
    return true;
  }

  static double ephemeris(double t) {
    double delta = 0.0;
    deltet_c(t, "UTC", &delta);
    return t + delta;
  }
  // The toolkit's position of target from observer in J2000, metres.
  static Vec spicePosition(const char* target, const char* observer, double t) {
    double p[3];
    double lightTime = 0.0;
    spkpos_c(target, ephemeris(t), "J2000", "NONE", observer, p, &lightTime);
    return 1000.0 * vec(p);
  }
};

}  // namespace qent_test
