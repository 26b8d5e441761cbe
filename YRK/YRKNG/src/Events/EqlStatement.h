#pragma once

#include <memory>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/Events/EventsHelper.h"
#include "YRK/YRKNG/src/Events/EventsPredicates.h"
#include "YRK/YRKNG/src/Events/TimeIntervals.h"

namespace yrkng {

// The result of an event query: instants (each a period holding one
// occurrence time as its start) or periods, absolute seconds.
class EqlResultSet {
 public:
  enum periodsType_e { MOMENTARY = 0, PERIODS = 1 };
  EqlResultSet(TimeIntervals::Intervals resultPeriods, periodsType_e resultType)
      : periods(std::move(resultPeriods)), type(resultType) {}
  TimeIntervals::Intervals getPeriods() const { return periods; }
  periodsType_e getType() const { return type; }

 private:
  TimeIntervals::Intervals periods;
  periodsType_e type;
};

// The event query language, parsed and evaluated in one pass on the text:
//   (EV)  [EV]                      instants of EV (EV+hh:mm:ss shifts them)
//   (EV1, EV2)  [EV1, EV2]          periods from EV1 to EV2, brackets choosing
//                                   whether the timeline bounds may cut them
//   (EV ATTRIBUTE(name op value))   only occurrences passing the condition
//   ([EV1, EV2]) WHERE COUNT(EV3) >= 1, ... WHERE DURATION(EV3, EV4) > 01:00:00
//   expr AND expr, expr OR expr     at most one logical operator
// Every error is a std::runtime_error carrying its message.
class EqlStatement {
 public:
  enum logicalOp_e { AND = 0, OR = 1 };

  static EqlResultSet execute(const std::string& statement);
  static logicalOp_e toLogicalOp(const std::string& text);
  static EqlResultSet processCompoundExpression(const std::string& left, logicalOp_e op, const std::string& right);
  static EqlResultSet processSimpleExpression(const std::string& expression);
  static EventsPredIF* processWhereClause(const std::string& clause);
  static EqlResultSet processBody(const std::string& body, const EventsPredIF& predicate);
  static EqlResultSet processMomentaryEvent(const std::vector<std::string>& pieces);
  static EqlResultSet processContinousEvent(const std::vector<std::string>& pieces,
                                            TimeIntervals::TimeIntervalsMode_e mode, const EventsPredIF& predicate);
  static TimeIntervals::TimeIntervalsMode_e toIntervalMode(const std::string& text);
  static EventsExpressionPred* processAggregateFunction(const std::string& clause);
  static EventsDurationPred* processDurationFunction(const std::string& clause);
  static EventsHelper::EventAttrExpression_t processAttributeFunction(const std::string& text);
  static double str2DeltaTimeValue(const std::string& text);
  static EventsHelper::EventTimeReference_s eventExprToHandle(const std::string& text);
  static double getTimelineStartTime();
  static double getTimelineEndTime();
  static TimeIntervals::Intervals filterPeriods(const TimeIntervals::Intervals& periods, const EventsPredIF& predicate);
};

}  // namespace yrkng
