#pragma once

#include <vector>

namespace yrkng {

// Interval arithmetic of the event query language over absolute seconds:
// building intervals from ascending start and end times searched inside a
// window, intersecting (AND) and merging (OR). Times closer than 1e-6 s are
// taken as equal where the window's edges are concerned.
class TimeIntervals {
 public:
  struct TimeInterval_s {
    double start;
    double end;
  };
  // The window a list of times was searched in, and the delta time of the
  // event expression that produced them (only its magnitude matters).
  struct TimeReference_s {
    double start;
    double end;
    double delta;
  };
  // Whether an interval must start (end) at a real start (end) time inside the
  // window or may be cut by the window's edge.
  enum TimeIntervalsMode_e { MODE_OPEN = 0, MODE_END_CLOSED = 1, MODE_START_CLOSED = 2, MODE_CLOSED = 3 };

  typedef std::vector<double> Times;
  typedef std::vector<TimeInterval_s> Intervals;

  static Intervals createTimeIntervals(const Times& startTimes, const TimeReference_s& startRef, const Times& endTimes,
                                       const TimeReference_s& endRef, TimeIntervalsMode_e mode);
  static Times shrinkToTimelineBounds(const Times& times, double low, double high);
  static Times addStartTimesAtStart(const Times& startTimes, const Times& endTimes, double refStart, double refEnd);
  static Times addEndTimesAtEnd(const Times& startTimes, const Times& endTimes, double refStart, double refEnd);
  static Intervals doCreateTimeIntervals(const Times& startTimes, const Times& endTimes);
  static double findFirstTime(const Times& times, double low, double high);
  static double findLastTime(const Times& times, double low, double high);
  static Intervals removeTimeIntervalsBeforeStartTime(const Intervals& intervals, double time);
  static Intervals removeTimeIntervalsAfterEndTime(const Intervals& intervals, double time);
  static Intervals correctStartTimeIntervals(const Intervals& intervals, double time);
  static Intervals correctEndTimeIntervals(const Intervals& intervals, double time);
  static bool doIntervalsIntersect(const Intervals& intervals);
  static Times toStartTimes(const Intervals& intervals);
  static Times toEndTimes(const Intervals& intervals);
  static Intervals intersectIntervals(const Intervals& a, const Intervals& b);
  static Intervals mergeIntervals(const Intervals& intervals);

  static constexpr double TOLERANCE = 1e-6;
};

}  // namespace yrkng
