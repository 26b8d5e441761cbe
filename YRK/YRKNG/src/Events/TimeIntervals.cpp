#include "YRK/YRKNG/src/Events/TimeIntervals.h"

#include <algorithm>
#include <cmath>

namespace yrkng {

namespace {

bool closesStart(TimeIntervals::TimeIntervalsMode_e mode) {
  return mode == TimeIntervals::MODE_START_CLOSED || mode == TimeIntervals::MODE_CLOSED;
}
bool closesEnd(TimeIntervals::TimeIntervalsMode_e mode) {
  return mode == TimeIntervals::MODE_END_CLOSED || mode == TimeIntervals::MODE_CLOSED;
}

// The times of a window widened by the tolerance, or narrowed by the delta
// when that side of the interval must be a real time.
TimeIntervals::Times inWindow(const TimeIntervals::Times& times, const TimeIntervals::TimeReference_s& ref,
                              bool closed) {
  double low = ref.start - TimeIntervals::TOLERANCE;
  double high = ref.end + TimeIntervals::TOLERANCE;
  if (closed) {
    low += std::fabs(ref.delta);
    high -= std::fabs(ref.delta);
  }
  return TimeIntervals::shrinkToTimelineBounds(times, low, high);
}

}  // namespace

TimeIntervals::Intervals TimeIntervals::createTimeIntervals(const Times& startTimes, const TimeReference_s& startRef,
                                                            const Times& endTimes, const TimeReference_s& endRef,
                                                            TimeIntervalsMode_e mode) {
  const Times starts = inWindow(startTimes, startRef, closesStart(mode));
  const Times ends = inWindow(endTimes, endRef, closesEnd(mode));
  const Times allStarts = addStartTimesAtStart(starts, ends, startRef.start, startRef.end);
  const Times allEnds = addEndTimesAtEnd(starts, ends, endRef.start, endRef.end);
  Intervals intervals = doCreateTimeIntervals(allStarts, allEnds);
  if (closesStart(mode)) {
    const double first = findFirstTime(allStarts, startRef.start, startRef.end);
    intervals = removeTimeIntervalsBeforeStartTime(intervals, std::max(startRef.start + TOLERANCE, first));
  }
  if (closesEnd(mode)) {
    const double last = findLastTime(allEnds, endRef.start, endRef.end);
    intervals = removeTimeIntervalsAfterEndTime(intervals, std::min(endRef.end - TOLERANCE, last));
  }
  return correctEndTimeIntervals(correctStartTimeIntervals(intervals, startRef.start), endRef.end);
}

TimeIntervals::Times TimeIntervals::shrinkToTimelineBounds(const Times& times, double low, double high) {
  Times kept;
  for (double t : times)
    if (t > low && t < high) kept.push_back(t);
  return kept;
}

TimeIntervals::Times TimeIntervals::addStartTimesAtStart(const Times& startTimes, const Times& endTimes,
                                                         double refStart, double refEnd) {
  Times starts = startTimes;
  const double limit = startTimes.empty() ? refEnd : std::min(startTimes.front(), refEnd);
  for (size_t j = 0;; ++j) {
    const double end = j < endTimes.size() ? endTimes[j] : refEnd;
    if (!(end < limit && std::fabs(end - refStart) > TOLERANCE)) break;
    starts.insert(starts.begin(), refStart);
  }
  return starts;
}

TimeIntervals::Times TimeIntervals::addEndTimesAtEnd(const Times& startTimes, const Times& endTimes, double refStart,
                                                     double refEnd) {
  Times ends = endTimes;
  const double floor = endTimes.empty() ? refStart : std::max(refStart, endTimes.back());
  for (auto s = startTimes.rbegin(); s != startTimes.rend(); ++s) {
    if (!(*s > floor && std::fabs(*s - refEnd) > TOLERANCE)) break;
    ends.push_back(refEnd);
  }
  return ends;
}

TimeIntervals::Intervals TimeIntervals::doCreateTimeIntervals(const Times& startTimes, const Times& endTimes) {
  Intervals intervals;
  size_t i = 0;
  size_t j = 0;
  while (i < startTimes.size() && j < endTimes.size()) {
    while (j < endTimes.size() && endTimes[j] < startTimes[i]) ++j;
    if (j == endTimes.size()) break;
    intervals.push_back({startTimes[i], endTimes[j]});
    ++i;
    ++j;
  }
  return intervals;
}

double TimeIntervals::findFirstTime(const Times& times, double low, double high) {
  const Times inside = shrinkToTimelineBounds(times, low, high);
  return inside.empty() ? low : inside.front();
}

double TimeIntervals::findLastTime(const Times& times, double low, double high) {
  const Times inside = shrinkToTimelineBounds(times, low, high);
  return inside.empty() ? high : inside.back();
}

TimeIntervals::Intervals TimeIntervals::removeTimeIntervalsBeforeStartTime(const Intervals& intervals, double time) {
  auto first = intervals.begin();
  while (first != intervals.end() && first->start < time) ++first;
  return Intervals(first, intervals.end());
}

TimeIntervals::Intervals TimeIntervals::removeTimeIntervalsAfterEndTime(const Intervals& intervals, double time) {
  auto last = intervals.end();
  while (last != intervals.begin() && std::prev(last)->end > time) --last;
  return Intervals(intervals.begin(), last);
}

TimeIntervals::Intervals TimeIntervals::correctStartTimeIntervals(const Intervals& intervals, double time) {
  Intervals corrected = intervals;
  for (TimeInterval_s& interval : corrected) interval.start = std::max(interval.start, time);
  return corrected;
}

TimeIntervals::Intervals TimeIntervals::correctEndTimeIntervals(const Intervals& intervals, double time) {
  Intervals corrected = intervals;
  for (TimeInterval_s& interval : corrected) interval.end = std::min(interval.end, time);
  return corrected;
}

bool TimeIntervals::doIntervalsIntersect(const Intervals& intervals) {
  for (size_t k = 1; k < intervals.size(); ++k)
    if (intervals[k - 1].end > intervals[k].start) return true;
  return false;
}

TimeIntervals::Times TimeIntervals::toStartTimes(const Intervals& intervals) {
  Times times;
  for (const TimeInterval_s& interval : intervals) times.push_back(interval.start);
  return times;
}

TimeIntervals::Times TimeIntervals::toEndTimes(const Intervals& intervals) {
  Times times;
  for (const TimeInterval_s& interval : intervals) times.push_back(interval.end);
  return times;
}

TimeIntervals::Intervals TimeIntervals::intersectIntervals(const Intervals& a, const Intervals& b) {
  Intervals result;
  size_t i = 0;
  size_t j = 0;
  while (i < b.size() && j < a.size()) {
    if (a[j].end >= b[i].start && b[i].end >= a[j].start)
      result.push_back({std::max(a[j].start, b[i].start), std::min(a[j].end, b[i].end)});
    if (b[i].end > a[j].end)
      ++j;
    else
      ++i;
  }
  return result;
}

TimeIntervals::Intervals TimeIntervals::mergeIntervals(const Intervals& intervals) {
  Intervals result;
  if (intervals.empty()) return result;
  Intervals sorted = intervals;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TimeInterval_s& x, const TimeInterval_s& y) { return x.start < y.start; });
  // The walk starts after the first interval: comparing it with itself would
  // emit an instant (a zero-length interval) twice.
  TimeInterval_s current = sorted.front();
  for (auto x = sorted.begin() + 1; x != sorted.end(); ++x) {
    if (x->start >= current.end) {
      result.push_back(current);
      current = *x;
    } else if (x->end > current.end) {
      current.end = x->end;
    }
  }
  result.push_back(current);
  return result;
}

}  // namespace yrkng
