#include "YRK/YRKNG/src/Events/EventsPredicates.h"

#include <stdexcept>

#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRKNG/src/Events/EventsText.h"

namespace yrkng {

namespace {

const TimeIntervals::TimeInterval_s WHOLE_EVENT_LIST = {-1, -1};

}  // namespace

EventsDurationPred::EventsDurationPred(durationType_e durationKind,
                                       const EventsHelper::EventTimeReference_s& startHandle,
                                       const EventsHelper::EventTimeReference_s& endHandle, const std::string& opText,
                                       double referenceDuration)
    : kind(durationKind), op(relational::GT), duration(referenceDuration) {
  const std::vector<double> starts = EventsHelper::resolveEventsToTimes(startHandle, WHOLE_EVENT_LIST);
  const std::vector<double> ends = EventsHelper::resolveEventsToTimes(endHandle, WHOLE_EVENT_LIST);
  const TimeIntervals::TimeReference_s startRef = {getTimelineStartTime(), getTimelineEndTime(), startHandle.deltaTime};
  const TimeIntervals::TimeReference_s endRef = {getTimelineStartTime(), getTimelineEndTime(), endHandle.deltaTime};
  periods = TimeIntervals::createTimeIntervals(starts, startRef, ends, endRef, TimeIntervals::MODE_OPEN);
  op = toRelationalOp(opText);
}

bool EventsDurationPred::check(double start, double end) const {
  if (kind == ACCUM_PERIODS) return checkForAccumPeriods(start, end);
  if (kind == SINGLE_PERIOD) return checkForSinglePeriod(start, end);
  return false;
}

bool EventsDurationPred::checkForSinglePeriod(double start, double end) const {
  for (const TimeIntervals::TimeInterval_s& period : timePeriodsIncludedInInterval(start, end, periods))
    if (relationalOp(period.end - period.start, op, duration)) return true;
  return false;
}

bool EventsDurationPred::checkForAccumPeriods(double start, double end) const {
  double sum = 0;
  for (const TimeIntervals::TimeInterval_s& period : timePeriodsIncludedInInterval(start, end, periods))
    sum += period.end - period.start;
  return relationalOp(sum, op, duration);
}

TimeIntervals::Intervals EventsDurationPred::timePeriodsIncludedInInterval(double start, double end,
                                                                           const TimeIntervals::Intervals& periods) {
  TimeIntervals::Intervals included;
  for (const TimeIntervals::TimeInterval_s& period : periods) {
    if (period.start >= start && period.end <= end) included.push_back(period);
    if (period.start > end) break;
  }
  return included;
}

std::string EventsDurationPred::double2date(double time) { return eventstext::formatDate(2, time); }

double EventsDurationPred::getTimelineStartTime() { return IRGetTimelineRefDate() + IRGetTimelineStartTime(); }
double EventsDurationPred::getTimelineEndTime() { return IRGetTimelineRefDate() + IRGetTimelineEndTime(); }

EventsExpressionPred::EventsExpressionPred(const std::string& aggregateText, const std::string& label,
                                           const std::string& opText, int referenceCount)
    : aggregate(toAggregateFunction(aggregateText)),
      eventLabel(label),
      op(toRelationalOp(opText)),
      count(referenceCount) {
  EventsHelper::EventTimeReference_s reference;
  reference.eventLabel = label;
  times = EventsHelper::resolveEventsToTimes(reference, WHOLE_EVENT_LIST);
}

bool EventsExpressionPred::check(double start, double end) const {
  if (aggregate != COUNT) return false;
  return relationalOp(countEventsInPeriod(start, end, times), op, count);
}

int EventsExpressionPred::toAggregateFunction(const std::string& text) {
  if (text == "COUNT") return COUNT;
  throw std::runtime_error("Unknown aggregate '" + text + "' function");
}

EventsExpressionPred::relationalOp_e EventsExpressionPred::toRelationalOp(const std::string& text) {
  try {
    return relational::toRelationalOp(text);
  } catch (const std::runtime_error&) {
    throw std::runtime_error("Unknown relational operator <" + text + ">");
  }
}

int EventsExpressionPred::countEventsInPeriod(double start, double end, const std::vector<double>& times) {
  int found = 0;
  for (double t : times) {
    if (t > end) break;
    if (t >= start && t < end) ++found;
  }
  return found;
}

}  // namespace yrkng
