// The periods of an eclipse event from its activation and deactivation times.
#include <algorithm>

#include "interface/engines/environment/EclipseExtEvents.h"

using TimeInterval_s = EclipseExtEvents::TimeInterval_s;

std::vector<double> EclipseExtEvents::shrinkToTimelineBounds(const std::vector<double>& times, double timelineStart,
                                                             double timelineEnd) {
  std::vector<double> kept;
  for (double time : times) {
    if (time >= timelineStart && time < timelineEnd) kept.push_back(time);
  }
  return kept;
}

std::vector<double> EclipseExtEvents::adjustStartTimes(const std::vector<double>& starts,
                                                       const std::vector<double>& ends, double timelineStart,
                                                       double timelineEnd) {
  std::vector<double> adjusted = starts;
  const double firstStart = starts.empty() ? timelineEnd : starts.front();
  const double firstEnd = ends.empty() ? timelineEnd : ends.front();
  // Already running when the timeline begins.
  if (firstStart > firstEnd) adjusted.insert(adjusted.begin(), timelineStart);
  return adjusted;
}

std::vector<double> EclipseExtEvents::adjustEndTimes(const std::vector<double>& starts, const std::vector<double>& ends,
                                                     double timelineStart, double timelineEnd) {
  std::vector<double> adjusted = ends;
  const double lastStart = starts.empty() ? timelineStart : starts.back();
  const double lastEnd = ends.empty() ? timelineStart : ends.back();
  // Still running when the timeline ends.
  if (lastStart > lastEnd) adjusted.push_back(timelineEnd);
  return adjusted;
}

std::vector<TimeInterval_s> EclipseExtEvents::pairPeriods(const std::vector<double>& starts,
                                                          const std::vector<double>& ends, double timelineEnd) {
  std::vector<TimeInterval_s> periods;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const double start = starts[i];
    // The end must come after the start: back-to-back periods share an
    // instant that closes the first and opens the second.
    const bool last = i + 1 == starts.size();
    const double windowEnd = last ? timelineEnd : starts[i + 1];
    const auto end =
        std::find_if(ends.begin(), ends.end(), [&](double time) { return time > start && time <= windowEnd; });
    if (end != ends.end()) periods.push_back({start, *end});
  }
  return periods;
}

std::vector<TimeInterval_s> EclipseExtEvents::createPeriods(const std::vector<double>& starts,
                                                            const std::vector<double>& ends, double timelineStart,
                                                            double timelineEnd) {
  std::vector<double> s = shrinkToTimelineBounds(starts, timelineStart, timelineEnd);
  std::vector<double> e = shrinkToTimelineBounds(ends, timelineStart, timelineEnd);
  s = adjustStartTimes(s, e, timelineStart, timelineEnd);
  e = adjustEndTimes(s, e, timelineStart, timelineEnd);
  s.erase(std::unique(s.begin(), s.end()), s.end());
  e.erase(std::unique(e.begin(), e.end()), e.end());
  return pairPeriods(s, e, timelineEnd);
}
