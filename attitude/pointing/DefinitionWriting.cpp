/*
 * Asks the environment for the name of a frame or object id; with a null environment the result is
 * false and `name` stays untouched.
 */
#include "attitude/pointing/DefinitionWriting.h"

#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

bool environmentFrameName(const EnvironmentHandler* environment, int id, std::string& name) {
  return environment != nullptr && environment->getEnvFrameName(id, name);
}

bool environmentObjectName(const EnvironmentHandler* environment, int id, std::string& name) {
  return environment != nullptr && environment->getEnvObjectName(id, name);
}

}  // namespace sims
