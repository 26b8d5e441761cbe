#include "attitude/extevents/ExtEventInstance.h"
#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/pointing/BlockDefinition.h"

namespace sims {

bool BlockDefinition::findClosestEvent(double time, const std::string& state, double& eventTime,
                                       std::string& eventState, int& count) const {
  if (extEventTimeline == nullptr) {
    return false;
  }
  ExtEventInstance instance(0.0, "", 0);
  if (!extEventTimeline->getClosestEvent(time, state, instance)) {
    return false;
  }
  std::int32_t occurrence = 0;
  instance.getElements(eventTime, eventState, occurrence);
  count = occurrence;
  return true;
}

}  // namespace sims
