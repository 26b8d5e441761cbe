#include "interface/engines/experiment/YrkEclipseEventSource.h"

#include <sstream>
#include <stdexcept>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// The event handler keeps names of at most 39 characters.
EHEventDef_t* lookUp(const std::string& event) {
  char name[EH_LABEL_SIZE];
  YRKSafeStrCopy(name, sizeof name, event.c_str());
  return EventHandlerGetEventLabel(name);
}

std::string text(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

EHEventDef_s* YrkEclipseEventSource::getEventDefinitionFromEventLabel(const std::string& event) {
  return lookUp(event);
}

std::string YrkEclipseEventSource::getActiveLabelYRK(const std::string& event) {
  const EHEventDef_t* definition = lookUp(event);
  return definition ? definition->stateLabel1 : "";
}

std::string YrkEclipseEventSource::getInactiveLabelYRK(const std::string& event) {
  const EHEventDef_t* definition = lookUp(event);
  return definition ? definition->stateLabel2 : "";
}

std::vector<EclipseInterval_s> YrkEclipseEventSource::getEvents(const std::string& event) const {
  if (event.empty()) return {};
  const std::string active = getActiveLabelYRK(event);
  if (active.empty()) {
    throw std::runtime_error("The event state '" + event + "' is not defined or it is missing the active label");
  }
  const std::string inactive = getInactiveLabelYRK(event);
  if (inactive.empty()) {
    throw std::runtime_error("The event state '" + event + "' is not defined or it is missing the inactive label");
  }
  return retrieveEvents(active, inactive);
}

std::vector<EclipseInterval_s> YrkEclipseEventSource::retrieveEvents(const std::string& activeLabel,
                                                                     const std::string& inactiveLabel) {
  const std::vector<double> starts = getEventTimes(activeLabel, -1.0, -1.0);
  const std::vector<double> ends = getEventTimes(inactiveLabel, -1.0, -1.0);
  return EclipseExtEvents::createPeriods(starts, ends, getTimelineStartTime(), getTimelineEndTime());
}

std::vector<double> YrkEclipseEventSource::getEventTimes(const std::string& stateLabel, double from, double to) {
  if (from < 0.0) from = EHEventRefDate + EHEventStartTime;
  if (to < 0.0) to = EHEventRefDate + EHEventEndTime;
  int state = 0;
  const EHStateItem_s* item = EventHandlerGetEventState(stateLabel.c_str(), "", "", &state);
  if (!item) throw std::runtime_error("The event state '" + stateLabel + "' is not defined");
  const double first = from - EHEventRefDate;
  const double last = to - EHEventRefDate;
  if (EHEventStartTime > first) {
    throw std::runtime_error("The search start time " + text(from) + " for event state '" + stateLabel +
                             "' is before the event list start");
  }
  if (last > EHEventEndTime) {
    throw std::runtime_error("The search end time " + text(to) + " for event state '" + stateLabel +
                             "' is after the event list end");
  }
  std::vector<double> times;
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* occurrence = EHInputEventList[i];
    if (occurrence->time < first || occurrence->time > last) continue;
    if (occurrence->stateItem != item || occurrence->state != state) continue;
    times.push_back(occurrence->time + EHEventRefDate);
  }
  return times;
}

double YrkEclipseEventSource::getTimelineStartTime() { return IRGetTimelineRefDate() + IRGetTimelineStartTime(); }

double YrkEclipseEventSource::getTimelineEndTime() { return IRGetTimelineRefDate() + IRGetTimelineEndTime(); }

std::string YrkEclipseEventSource::double2date(double time) const {
  char buffer[88] = "";  // the longest date text the engine writes, and its end
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 1, 0, buffer, time);
  return buffer;
}
