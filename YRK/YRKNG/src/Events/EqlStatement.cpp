/*
 * Evaluates an event query straight from its text, with no tree in between. The text is cut ever
 * smaller: at the logical operator, the where clause, the comma, and last the attribute condition
 * and delta time. Results build up on the way back, from event handles to occurrence times, to
 * periods, to the periods a predicate keeps, and to the AND or OR of two sets. The functions keep
 * no state of their own, but read the timeline bounds from EventsDurationPred, so those must be in
 * place before execute runs.
 */
#include "YRK/YRKNG/src/Events/EqlStatement.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Events/EventsLog.h"
#include "YRK/YRKNG/src/Core/StringUtils.h"
#include "YRK/YRKNG/src/Core/NumUtils.h"
#include "YRK/YRKNG/src/Events/EqlGrammar.h"
#include "YRK/YRKNG/src/Events/EventsText.h"

namespace yrkng {

namespace {

const TimeIntervals::TimeInterval_s WHOLE_EVENT_LIST = {-1, -1};

std::runtime_error invalidClause(const std::string& clause) {
  return std::runtime_error("Invalid where clause '" + clause + "'");
}

// The text without its first and last character (the brackets), trimmed.
std::string unbracket(const std::string& text) { return text.size() < 2 ? std::string() : StringUtils::trimmed(text.substr(1, text.size() - 2)); }

TimeIntervals::TimeReference_s timelineReference(double delta) {
  return {EqlStatement::getTimelineStartTime(), EqlStatement::getTimelineEndTime(), delta};
}

}  // namespace

EqlResultSet EqlStatement::execute(const std::string& statement) {
  const std::optional<eqlgrammar::LogicalSplit> split = eqlgrammar::splitAtLogicalOperator(statement);
  // The cut is made before brackets are looked at, so each operand must be a complete bracketed
  // expression: (A) AND (B) gives (A) and (B).
  if (!split) return processSimpleExpression(statement);
  // A second operator would make the right operand one simple expression that
  // silently drops everything after its first event: refused.
  if (eqlgrammar::splitAtLogicalOperator(split->right))
    throw std::runtime_error("Invalid expression, only one logical operator allowed: " + statement);
  return processCompoundExpression(split->left, toLogicalOp(split->op), split->right);
}

EqlStatement::logicalOp_e EqlStatement::toLogicalOp(const std::string& text) {
  const std::string upper = StringUtils::toUpperStr(text);
  if (upper == "AND") return AND;
  if (upper == "OR") return OR;
  throw std::runtime_error("Unknown logical operator <" + text + ">");
}

EqlResultSet EqlStatement::processCompoundExpression(const std::string& left, logicalOp_e op,
                                                     const std::string& right) {
  // Both operands are evaluated even when the left one is empty under AND, so an error in the
  // right one still surfaces. When both are faulty, the left one's error is thrown.
  const EqlResultSet a = processSimpleExpression(left);
  const EqlResultSet b = processSimpleExpression(right);
  // One operand with periods makes the whole result PERIODS: (A) OR (B, C) has that type although
  // A contributes instants.
  const EqlResultSet::periodsType_e type =
      a.getType() == EqlResultSet::PERIODS || b.getType() == EqlResultSet::PERIODS ? EqlResultSet::PERIODS
                                                                                   : EqlResultSet::MOMENTARY;
  if (op == AND) return EqlResultSet(TimeIntervals::intersectIntervals(a.getPeriods(), b.getPeriods()), type);
  TimeIntervals::Intervals all = a.getPeriods();
  const TimeIntervals::Intervals more = b.getPeriods();
  all.insert(all.end(), more.begin(), more.end());
  return EqlResultSet(TimeIntervals::mergeIntervals(all), type);
}

EqlResultSet EqlStatement::processSimpleExpression(const std::string& expression) {
  // Both forms must hand processBody a text that still has its own brackets, since later steps
  // read them for the mode and cut them off: ([A, B]) WHERE ... gives [A, B], and a plain [A, B]
  // gives itself.
  if (const std::optional<eqlgrammar::WhereForm> form = eqlgrammar::whereForm(expression)) {
    // The clause first, so that its errors win over the body's.
    const std::unique_ptr<EventsPredIF> predicate(processWhereClause(form->clause));
    return processBody(form->body, *predicate);
  }
  if (const std::optional<std::string> body = eqlgrammar::plainForm(expression))
    return processBody(*body, EventsTruePred());
  throw std::runtime_error("Invalid expression: " + expression);
}

// Returns a new predicate that the caller owns; processSimpleExpression holds it in a unique_ptr,
// so it is freed even when the body throws.
EventsPredIF* EqlStatement::processWhereClause(const std::string& clause) {
  const std::optional<std::string> keyword = eqlgrammar::clauseKeyword(clause);
  if (!keyword) throw invalidClause(clause);
  if (*keyword == "COUNT") return processAggregateFunction(clause);
  return processDurationFunction(clause);
}

// The number of comma-separated pieces chooses the kind of result: (A) is one piece and yields
// instants, [A, B] is two and yields periods, any other number is refused.
EqlResultSet EqlStatement::processBody(const std::string& body, const EventsPredIF& predicate) {
  const std::vector<std::string> pieces = eventstext::split(body, ",", false);
  if (pieces.size() == 2) return processContinousEvent(pieces, toIntervalMode(body), predicate);
  if (pieces.size() == 1) {
    // EventsTruePred stands for the absence of a where clause, so its type is what is tested. A
    // clause on instants draws a warning, not an error, and they are returned unfiltered.
    if (dynamic_cast<const EventsTruePred*>(&predicate) == nullptr)
      EventsLog::report(EventsLog::WARNING, "Where clause ignored for the instants of '" + body + "'");
    return processMomentaryEvent(pieces);
  }
  throw std::runtime_error("Invalid event expression '" + body + "'");
}

EqlResultSet EqlStatement::processMomentaryEvent(const std::vector<std::string>& pieces) {
  const EventsHelper::EventTimeReference_s handle = eventExprToHandle(unbracket(pieces.at(0)));
  const std::vector<double> times = EventsHelper::resolveEventsToTimes(handle, WHOLE_EVENT_LIST);
  const TimeIntervals::TimeReference_s reference = timelineReference(handle.deltaTime);
  // The same times serve as starts and ends, which lets instants use the interval builder made for
  // periods. The mode is fixed, so (A) and [A] give the same result.
  return EqlResultSet(TimeIntervals::createTimeIntervals(times, reference, times, reference, TimeIntervals::MODE_OPEN),
                      EqlResultSet::MOMENTARY);
}

EqlResultSet EqlStatement::processContinousEvent(const std::vector<std::string>& pieces,
                                                 TimeIntervals::TimeIntervalsMode_e mode,
                                                 const EventsPredIF& predicate) {
  const std::string& first = pieces.at(0);
  const std::string& second = pieces.at(1);
  // The comma split leaves one bracket on each piece: "[A" loses its first character and "B]" its
  // last. The test for empty keeps size() - 1 from wrapping around.
  const EventsHelper::EventTimeReference_s startHandle = eventExprToHandle(StringUtils::trimmed(first.substr(1)));
  const EventsHelper::EventTimeReference_s endHandle =
      eventExprToHandle(StringUtils::trimmed(second.substr(0, second.empty() ? 0 : second.size() - 1)));
  const std::vector<double> starts = EventsHelper::resolveEventsToTimes(startHandle, WHOLE_EVENT_LIST);
  const std::vector<double> ends = EventsHelper::resolveEventsToTimes(endHandle, WHOLE_EVENT_LIST);
  const TimeIntervals::Intervals periods = TimeIntervals::createTimeIntervals(
      starts, timelineReference(startHandle.deltaTime), ends, timelineReference(endHandle.deltaTime), mode);
  return EqlResultSet(filterPeriods(periods, predicate), EqlResultSet::PERIODS);
}

// Needs a text that is not empty and still has its brackets. [A, B) gives MODE_START_CLOSED and
// (A, B] gives MODE_END_CLOSED; a pair other than the three tested, such as (A, B), counts as
// open.
TimeIntervals::TimeIntervalsMode_e EqlStatement::toIntervalMode(const std::string& text) {
  const char open = text.at(0);
  const char close = text.at(text.size() - 1);
  if (open == '(' && close == ']') return TimeIntervals::MODE_END_CLOSED;
  if (open == '[' && close == ')') return TimeIntervals::MODE_START_CLOSED;
  if (open == '[' && close == ']') return TimeIntervals::MODE_CLOSED;
  return TimeIntervals::MODE_OPEN;
}

EventsExpressionPred* EqlStatement::processAggregateFunction(const std::string& clause) {
  const std::optional<eqlgrammar::CountClause> count = eqlgrammar::countClause(clause);
  if (!count) throw invalidClause(clause);
  // A count beyond the integer range reads as the nearest bound.
  return new EventsExpressionPred(StringUtils::toUpperStr(count->keyword), count->label, count->op,
                                  NumUtils::str2int(count->count));
}

EventsDurationPred* EqlStatement::processDurationFunction(const std::string& clause) {
  const std::optional<eqlgrammar::DurationClause> parts = eqlgrammar::durationClause(clause);
  if (!parts) throw invalidClause(clause);
  const std::string keyword = StringUtils::toUpperStr(parts->keyword);
  const std::vector<std::string> arguments = eventstext::split(parts->arguments, ",", false);
  if (arguments.size() != 2) throw std::runtime_error("Invalid event duration expression '" + clause + "'");
  const std::string& op = parts->op;
  double duration = 0;
  // The grammar lets any character stand after the days, so a text it accepts may still fail to
  // convert. The error is rethrown to name the whole clause. This comes before the event arguments
  // are read, so a bad duration is reported ahead of a bad event.
  try {
    duration = str2DeltaTimeValue(parts->duration);
  } catch (const std::runtime_error&) {
    throw invalidClause(clause);
  }
  const EventsDurationPred::durationType_e kind =
      keyword == "ACCUM_DURATION" ? EventsDurationPred::ACCUM_PERIODS : EventsDurationPred::SINGLE_PERIOD;
  // The arguments are read like the events of a body, so each may have its own delta time.
  const EventsHelper::EventTimeReference_s startHandle = eventExprToHandle(arguments[0]);
  const EventsHelper::EventTimeReference_s endHandle = eventExprToHandle(arguments[1]);
  return new EventsDurationPred(kind, startHandle, endHandle, op, duration);
}

EventsHelper::EventAttrExpression_t EqlStatement::processAttributeFunction(const std::string& text) {
  const std::optional<eqlgrammar::AttributeCondition> condition = eqlgrammar::attributeCondition(text);
  if (!condition) throw std::runtime_error("Invalid attribute expression '" + text + "'");
  EventsHelper::EventAttrExpression_t expression;
  expression.attribute = condition->name;
  expression.op = relational::toRelationalOp(condition->op);
  expression.value = condition->value;
  return expression;
}

// An empty text means no shift and gives 0. Otherwise three tests must pass: a clock time is
// present, the time parser accepts the text, and it finds a relative time. The last one turns away
// a full date and time, which can pass the first.
double EqlStatement::str2DeltaTimeValue(const std::string& text) {
  if (text.empty()) return 0;
  YRKTimeType_t type = YRK_ABSOLUTE_TIME;
  YRKTimeFormat_t format{};
  double value = 0;
  if (!eqlgrammar::containsClockTime(text) || !YRKCheckIfDateTime(text.c_str(), &type, &format, &value) ||
      type != YRK_RELATIVE_TIME)
    throw std::runtime_error("Could not convert '" + text + "' to delta time value");
  return value;
}

// For rise+00:10:00 ATTRIBUTE(size > 5) the first piece gives the label RISE and the delta
// +00:10:00, the second the name size, the operator > and the value 5. Without ATTRIBUTE there is
// one piece and no filter is set.
EventsHelper::EventTimeReference_s EqlStatement::eventExprToHandle(const std::string& text) {
  const std::vector<std::string> pieces = eventstext::split(text, "ATTRIBUTE", true);
  if (pieces.size() > 2) throw std::runtime_error("Invalid event expression'" + text + "'");
  EventsHelper::EventTimeReference_s handle;
  if (pieces.size() == 2) {
    handle.attrExpression = processAttributeFunction(unbracket(StringUtils::trimmed(pieces[1])));
    handle.hasAttrFilter = true;
  }
  const std::string& eventPart = pieces[0];
  const std::optional<eqlgrammar::EventPart> part = eqlgrammar::eventPart(eventPart);
  if (!part) throw std::runtime_error("Invalid event delta time expression '" + eventPart + "'");
  handle.eventLabel = StringUtils::toUpperStr(part->label);
  try {
    handle.deltaTime = str2DeltaTimeValue(part->delta);
  } catch (const std::runtime_error&) {
    throw std::runtime_error("Invalid event delta time in expression '" + eventPart + "'");
  }
  return handle;
}

double EqlStatement::getTimelineStartTime() { return EventsDurationPred::getTimelineStartTime(); }
double EqlStatement::getTimelineEndTime() { return EventsDurationPred::getTimelineEndTime(); }

// Copies the periods that pass, in their order; if none passes, the result is an empty list, not
// an error.
TimeIntervals::Intervals EqlStatement::filterPeriods(const TimeIntervals::Intervals& periods,
                                                     const EventsPredIF& predicate) {
  TimeIntervals::Intervals kept;
  for (const TimeIntervals::TimeInterval_s& period : periods)
    if (predicate.check(period.start, period.end)) kept.push_back(period);
  return kept;
}

}  // namespace yrkng
