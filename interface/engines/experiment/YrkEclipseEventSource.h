#pragma once

#include <string>
#include <vector>

#include "interface/engines/environment/EclipseExtEvents.h"

struct EHEventDef_s;

// The eclipse periods' view of the experiment engine: the periods of an event
// from the event handler's input occurrences, cut to the loaded instrument
// timeline, and the engine's date texts. Needs the event file and the
// instrument timeline loaded.
class YrkEclipseEventSource : public IEclipseEventSource {
public:
  std::vector<EclipseInterval_s> getEvents(const std::string& event) const override;
  std::string double2date(double time) const override;

  // The periods between the times the event entered its active and its inactive state.
  static std::vector<EclipseInterval_s> retrieveEvents(const std::string& activeLabel,
                                                       const std::string& inactiveLabel);
  // The absolute times at which the event entered the state that the label
  // names, within [from, to]; a negative bound is the event list's own.
  // Throws std::runtime_error for an unknown label or bounds outside the list.
  static std::vector<double> getEventTimes(const std::string& stateLabel, double from, double to);
  // The definition's active or inactive state label; empty without a definition.
  static std::string getActiveLabelYRK(const std::string& event);
  static std::string getInactiveLabelYRK(const std::string& event);
  // The event handler's definition of the event, looked up by its first 39 characters; null when none.
  static EHEventDef_s* getEventDefinitionFromEventLabel(const std::string& event);
  // The instrument timeline's absolute start and end.
  static double getTimelineStartTime();
  static double getTimelineEndTime();
};
