#pragma once

class MomMgtEngine;

namespace sims {

class ConfigHandlerIF;

// Configures a momentum engine from the module's parameters: inertia, wheel
// axes, the momentum-managed wheels with their momentum and torque limits and
// initial momenta. Throws, as the parameter getters do, when one is undefined.
void configureMomentumEngine(const ConfigHandlerIF& config, MomMgtEngine& engine, bool resetOnError);

}  // namespace sims
