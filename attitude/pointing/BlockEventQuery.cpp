#include "attitude/pointing/BlockDefinition.h"

namespace sims {

// INTERIM until the external-event store is on this branch: no occurrence is ever found.
bool BlockDefinition::findClosestEvent(double, const std::string&, double&, std::string&, int&) const {
  return false;
}

}  // namespace sims
