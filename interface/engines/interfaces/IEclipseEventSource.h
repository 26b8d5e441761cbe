#pragma once

#include <string>
#include <vector>

// One change of an event's state: at `time` (absolute seconds) the event
// became active or inactive.
struct EclipseStateChange_s {
  double time = 0.0;
  bool active = false;
};

// An event's state as the experiment engine's event handler applies it: the
// state it holds before its first timed occurrence (the definition's default
// or the file's initial value), then every timed occurrence in the order the
// handler applies them (by time, equal times in file order). An occurrence
// that repeats the state held is listed too: it changes nothing.
struct EclipseEventStates_s {
  bool initiallyActive = false;
  std::vector<EclipseStateChange_s> changes;
};

// The experiment engine's events as the eclipse periods read them.
class IEclipseEventSource {
public:
  virtual ~IEclipseEventSource() = default;
  // The states of the event looked up by its first 39 characters. Throws
  // std::runtime_error "The event state '" + event + "' is not defined or it
  // is missing the active label" (or "... the inactive label"), or "The event
  // state '" + label + "' is not defined" when the label has no state.
  virtual EclipseEventStates_s getEventStates(const std::string& event) const = 0;
  // The instrument timeline, absolute seconds: the periods are cut to it.
  virtual double getTimelineStartTime() const = 0;
  virtual double getTimelineEndTime() const = 0;
  // How early the event handler applies an occurrence: at the first step
  // whose time is at most this many seconds before it (a time summed from
  // fractional steps falls short of the instant it stands for). The periods
  // answer by the same rule, so that a step's shadow is the handler's state.
  virtual double dueTolerance() const = 0;
  // The experiment engine's date text of an absolute time, for messages.
  virtual std::string double2date(double time) const = 0;
};
