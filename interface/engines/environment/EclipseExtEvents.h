#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ReportHelper;

// One period of an event state, absolute seconds: start <= t < end.
struct EclipseInterval_s {
  double start = 0.0;
  double end = 0.0;
};

// The experiment engine's events as the eclipse periods read them.
class IEclipseEventSource {
public:
  virtual ~IEclipseEventSource() = default;
  // The periods in which the event (looked up by its first 39 characters)
  // holds, cut to the instrument timeline, in the order of their starts.
  // Throws std::runtime_error "The event state '" + event + "' is not defined
  // or it is missing the active label" (or "... the inactive label").
  virtual std::vector<EclipseInterval_s> getEvents(const std::string& event) const = 0;
  // The experiment engine's date text of an absolute time, for messages.
  virtual std::string double2date(double time) const = 0;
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
  bool isInEclipse(double time) { return isInPeriod(eclipsePeriods_, eclipseIndex_, time); }
  bool isInPenumbra(double time) { return isInPeriod(penumbraPeriods_, penumbraIndex_, time); }
  double getPenumbraFactor() const { return penumbraFactor_; }
  // Reports, through the helper, every umbra and penumbra pair whose periods overlap.
  void checkIfEclipseEventsIntersect(ReportHelper* report) const;

  // The periods of an event from the times it became active (starts) and
  // inactive (ends), cut to the timeline [timelineStart, timelineEnd): a
  // period already running at the timeline start begins there, one still
  // running at its end ends there.
  static std::vector<TimeInterval_s> createPeriods(const std::vector<double>& starts, const std::vector<double>& ends,
                                                   double timelineStart, double timelineEnd);
  // The times t with timelineStart <= t < timelineEnd, in their order.
  static std::vector<double> shrinkToTimelineBounds(const std::vector<double>& times, double timelineStart,
                                                    double timelineEnd);
  // The starts with the timeline start put in front when the first end comes before the first start.
  static std::vector<double> adjustStartTimes(const std::vector<double>& starts, const std::vector<double>& ends,
                                              double timelineStart, double timelineEnd);
  // The ends with the timeline end appended when the last start comes after the last end.
  static std::vector<double> adjustEndTimes(const std::vector<double>& starts, const std::vector<double>& ends,
                                            double timelineStart, double timelineEnd);
  // Pairs each start with the first end at or after it and before the next
  // start (an end equal to the next start included); the last start takes
  // the first end up to the timeline end. A start without an end gives no period.
  static std::vector<TimeInterval_s> pairPeriods(const std::vector<double>& starts, const std::vector<double>& ends,
                                                 double timelineEnd);

  const std::vector<TimeInterval_s>& eclipsePeriods() const { return eclipsePeriods_; }
  const std::vector<TimeInterval_s>& penumbraPeriods() const { return penumbraPeriods_; }

private:
  static bool isInPeriod(const std::vector<TimeInterval_s>& periods, std::size_t& index, double time);

  const IEclipseEventSource* source_;
  std::vector<TimeInterval_s> eclipsePeriods_;
  std::vector<TimeInterval_s> penumbraPeriods_;
  double penumbraFactor_ = 0.5;
  std::size_t eclipseIndex_ = 0;
  std::size_t penumbraIndex_ = 0;
};
