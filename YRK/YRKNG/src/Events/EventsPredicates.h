#pragma once

#include <string>
#include <vector>

#include "YRK/YRKNG/src/Events/EventsHelper.h"
#include "YRK/YRKNG/src/Events/Relational.h"
#include "YRK/YRKNG/src/Events/TimeIntervals.h"

namespace yrkng {

// The test a where-clause applies to each result period (absolute seconds).
class EventsPredIF {
 public:
  virtual ~EventsPredIF() = default;
  virtual bool check(double start, double end) const = 0;
};

// No where-clause: every period passes.
class EventsTruePred : public EventsPredIF {
 public:
  bool check(double, double) const override { return true; }
};

// DURATION / ACCUM_DURATION: the periods from one event to another that lie
// wholly inside the tested period, one of them (or their sum) compared with a
// reference duration. The candidate periods are resolved once, at construction.
class EventsDurationPred : public EventsPredIF {
 public:
  enum durationType_e { SINGLE_PERIOD = 0, ACCUM_PERIODS = 1 };
  typedef relational::Operators_e relationalOp_e;

  EventsDurationPred(durationType_e kind, const EventsHelper::EventTimeReference_s& startHandle,
                     const EventsHelper::EventTimeReference_s& endHandle, const std::string& op, double duration);
  bool check(double start, double end) const override;
  bool checkForSinglePeriod(double start, double end) const;
  bool checkForAccumPeriods(double start, double end) const;

  static TimeIntervals::Intervals timePeriodsIncludedInInterval(double start, double end,
                                                                const TimeIntervals::Intervals& periods);
  static bool relationalOp(double left, int op, double right) { return relational::relationalOp(left, op, right); }
  static relationalOp_e toRelationalOp(const std::string& text) { return relational::toRelationalOp(text); }
  static std::string double2date(double time);
  // The input timeline's bounds: its reference date plus its start or end time.
  static double getTimelineStartTime();
  static double getTimelineEndTime();

 private:
  durationType_e kind;
  TimeIntervals::Intervals periods;
  relationalOp_e op;
  double duration;
};

// COUNT: the occurrences of an event in [start, end) compared with a reference count.
class EventsExpressionPred : public EventsPredIF {
 public:
  enum { COUNT = 1 };
  typedef relational::Operators_e relationalOp_e;

  EventsExpressionPred(const std::string& aggregate, const std::string& eventLabel, const std::string& op, int count);
  bool check(double start, double end) const override;

  static int toAggregateFunction(const std::string& text);
  static relationalOp_e toRelationalOp(const std::string& text);
  static int countEventsInPeriod(double start, double end, const std::vector<double>& times);
  static bool relationalOp(int left, int op, int right) { return relational::relationalOp(left, op, right); }

 private:
  int aggregate;
  std::string eventLabel;
  relationalOp_e op;
  int count;
  std::vector<double> times;
};

}  // namespace yrkng
