#pragma once

#include <string>
#include <vector>

#include "interface/engines/interfaces/IEclipseEventSource.h"

struct EHEventDef_s;
class YrkInstSimulator;

// The eclipse periods' view of the experiment engine: an event's states from
// the event handler's input occurrences, the facade's instrument timeline and
// its date texts. Needs the event file and the instrument timeline loaded.
class YrkEclipseEventSource : public IEclipseEventSource {
public:
  explicit YrkEclipseEventSource(YrkInstSimulator& facade) : facade_(facade) {}

  EclipseEventStates_s getEventStates(const std::string& event) const override;
  double getTimelineStartTime() const override;
  double getTimelineEndTime() const override;
  std::string double2date(double time) const override;
  double dueTolerance() const override;

  // The absolute times at which the event entered the state that the label
  // names, within [from, to]; a negative bound is the event list's own.
  // Throws std::runtime_error for an unknown label or bounds outside the list.
  static std::vector<double> getEventTimes(const std::string& stateLabel, double from, double to);
  // The definition's active or inactive state label; empty without a definition.
  static std::string getActiveLabelYRK(const std::string& event);
  static std::string getInactiveLabelYRK(const std::string& event);
  // The event handler's definition of the event, looked up by its first 39 characters; null when none.
  static EHEventDef_s* getEventDefinitionFromEventLabel(const std::string& event);

private:
  YrkInstSimulator& facade_;
};
