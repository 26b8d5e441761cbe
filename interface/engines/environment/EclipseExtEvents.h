#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "interface/engines/interfaces/IEclipseEventSource.h"

class ReportHelper;

// One period of an event state, absolute seconds: start <= t < end.
struct EclipseInterval_s {
  double start = 0.0;
  double end = 0.0;
};

// Umbra (eclipse) and penumbra periods from two experiment-engine events, and
// the answer, for a time, whether the spacecraft is in one of them. The search
// positions only move forward, so times must be asked in non-decreasing order.
class EclipseExtEvents {
public:
  using TimeInterval_s = EclipseInterval_s;

  explicit EclipseExtEvents(const IEclipseEventSource* source) : source_(source) {}

  // Builds the periods of the named events (either name may be empty) and
  // takes the penumbra factor; true when at least one period exists. Throws
  // std::runtime_error for an undefined event or a factor outside 0 to 1.
  bool init(const std::string& eclipseEvent, const std::string& penumbraEvent, double penumbraFactor);
  // Whether the step at the time is in a period, by the event handler's rule:
  // a start or end at most the source's due tolerance after the time has
  // been applied at it.
  bool isInEclipse(double time) { return isInPeriod(eclipsePeriods_, eclipseIndex_, time); }
  bool isInPenumbra(double time) { return isInPeriod(penumbraPeriods_, penumbraIndex_, time); }
  double getPenumbraFactor() const { return penumbraFactor_; }
  // Reports, through the helper, every umbra and penumbra pair where the
  // penumbra starts or ends within the umbra and does not enclose it (a
  // penumbra whose bounds meet its umbra's, as both do when cut to the
  // timeline, encloses it); periods that only touch (one ends where the
  // other starts) do not overlap.
  void checkIfEclipseEventsIntersect(ReportHelper* report) const;

  // The periods in which the named event holds, cut to the source's
  // instrument timeline, in the order of their starts; none for an empty name.
  std::vector<TimeInterval_s> getEvents(const std::string& event) const;
  // The periods of an event from its states, cut to the timeline
  // [timelineStart, timelineEnd]: a period lasts from a change that switches
  // the event on until the change that switches it off; a change to the
  // state already held changes nothing. The state at the timeline start is
  // the initial state followed by every change up to that instant, so a
  // period already running there begins there. One still running at the
  // timeline end holds that instant too, by the handler's rule with the due
  // tolerance: it ends just after the timeline end plus the tolerance (the
  // next double), an end that no occurrence made. A period of no duration is
  // no period.
  static std::vector<TimeInterval_s> createPeriods(const EclipseEventStates_s& states, double timelineStart,
                                                   double timelineEnd, double dueTolerance);

  const std::vector<TimeInterval_s>& eclipsePeriods() const { return eclipsePeriods_; }
  const std::vector<TimeInterval_s>& penumbraPeriods() const { return penumbraPeriods_; }

private:
  // Periods that end at or before the time (with the due tolerance) are
  // passed: of back-to-back periods the shared instant belongs to the second.
  bool isInPeriod(const std::vector<TimeInterval_s>& periods, std::size_t& index, double time) const;

  const IEclipseEventSource* source_;
  std::vector<TimeInterval_s> eclipsePeriods_;
  std::vector<TimeInterval_s> penumbraPeriods_;
  double penumbraFactor_ = 0.5;
  std::size_t eclipseIndex_ = 0;
  std::size_t penumbraIndex_ = 0;
};
