// The periods of an eclipse event from its states as the event handler applies them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "interface/engines/environment/EclipseExtEvents.h"

using TimeInterval_s = EclipseExtEvents::TimeInterval_s;

std::vector<TimeInterval_s> EclipseExtEvents::createPeriods(const EclipseEventStates_s& states, double timelineStart,
                                                            double timelineEnd, double dueTolerance) {
  constexpr double kForever = std::numeric_limits<double>::infinity();
  // The timeline's last instant is stepped: a period still on then holds it,
  // also for a query that counts what lies within the tolerance as reached.
  const double afterTimeline = std::nextafter(timelineEnd + dueTolerance, kForever);
  std::vector<TimeInterval_s> periods;
  const auto keep = [&](double start, double end) {
    const TimeInterval_s period{std::max(start, timelineStart), std::min(end, afterTimeline)};
    if (period.start < period.end) periods.push_back(period);
  };
  bool active = states.initiallyActive;
  double since = -kForever;
  for (const EclipseStateChange_s& change : states.changes) {
    // A start while on, or an end while off, is the state already held.
    if (change.active == active) continue;
    active = change.active;
    if (active) {
      since = change.time;
    } else {
      keep(since, change.time);
    }
  }
  if (active) keep(since, kForever);
  return periods;
}
