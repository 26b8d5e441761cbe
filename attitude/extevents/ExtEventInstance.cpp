#include "attitude/extevents/ExtEventInstance.h"

#include <utility>

ExtEventInstance::ExtEventInstance(double time, const std::string& name, std::int32_t occurrence)
    : eventTime(time), stateName(name), count(occurrence) {}

void ExtEventInstance::setElements(double time, std::string name, std::int32_t occurrence) {
  eventTime = time;
  stateName = std::move(name);
  count = occurrence;
}

void ExtEventInstance::getElements(double& time, std::string& name, std::int32_t& occurrence) const {
  time = eventTime;
  name = stateName;
  occurrence = count;
}
