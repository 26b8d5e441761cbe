/*
 * Runs textual event queries through EqlStatement::execute and compares the answers with fixed
 * results, so it pins down the query language as seen from outside. The fixture loads the events
 * and the timeline, run() turns a result set into one short string, and tables of statements feed
 * it. One table holds accepted statements and another the refused ones with their exact messages.
 * The last two tests cover a where clause on instants and the parsing of a single event reference.
 */
#include <stdexcept>
#include <string>

#include "EventsFixture.h"
#include "YRK/YRKNG/src/Events/EqlStatement.h"

namespace {

using yrkng::EqlResultSet;
using yrkng::EqlStatement;

// Queries over the fixture's events with the timeline from 00:30:00 to 20:00:00.
class EqlStatementTest : public EventsFixture {
 protected:
  // The base SetUp has to come first: it resets the event handler and loads the events that the
  // queries then search within the timeline.
  void SetUp() override {
    EventsFixture::SetUp();
    readTimeline("");
  }
  // "m" or "p", then each result period as "start-end" in seconds after the reference date.
  static std::string run(const std::string& statement) {
    // Errors are not caught here: a refused statement throws through run(), and the callers decide
    // whether that is a failure or the expected outcome.
    const EqlResultSet result = EqlStatement::execute(statement);
    // Only the PERIODS type gives "p". An instant is still stored as a period whose start equals
    // its end, so the burn reads "m 5400-5400", and a query without matches gives the bare letter.
    std::string text = result.getType() == EqlResultSet::PERIODS ? "p" : "m";
    // The cast drops fractions of a second, so the expected strings can only tell whole seconds
    // apart.
    for (const auto& period : result.getPeriods())
      text += " " + std::to_string(static_cast<long>(period.start - EHEventRefDate)) + "-" +
              std::to_string(static_cast<long>(period.end - EHEventRefDate));
    return text;
  }
};

// Serves both tables: expected is the text of run() for accepted statements and the exception
// message for refused ones.
struct QueryCase {
  const char* statement;
  const char* expected;
};

// Two traces: (ECL_START-01:00:00) shifts 3600 to 0, before the timeline start at 1800, and 18000
// to 14400, so one instant is left. For [ECL_START, SLOT_ON] the start at 3600 pairs with 25200
// and the start at 18000 opens no second period. The pass inside it lasts exactly 3600 seconds,
// which satisfies >= 01:00:00 but not > 01:00:00.
TEST_F(EqlStatementTest, StatementsGiveInstantsOrPeriods) {
  // Eclipses 3600-7200 (moon, depth 31) and 18000-21600 (sun, depth 2.5), a burn
  // at 5400, a pass 10800-14400, wheel off-loadings at 14400 and 16200, a slot
  // from 25200.
  const QueryCase cases[] = {
      {"(BURN_ON)", "m 5400-5400"},
      {"[burn_on]", "m 5400-5400"},
      {"(PASS_ON+00:05:00)", "m 11100-11100"},
      // The first eclipse moved an hour earlier falls before the timeline.
      {"(ECL_START-01:00:00)", "m 14400-14400"},
      {"(ECL_START-001.00:00:00)", "m"},
      {"[ECL_START, ECL_END]", "p 3600-7200 18000-21600"},
      // From an eclipse end to the next start: cut by the timeline bounds unless closed.
      {"(ECL_END, ECL_START)", "p 1800-3600 7200-18000 21600-72000"},
      {"[ECL_END, ECL_START]", "p 7200-18000"},
      {"(ECL_END, ECL_START]", "p 1800-3600 7200-18000"},
      {"([ECL_START, ECL_END]) WHERE COUNT(BURN_ON) >= 1", "p 3600-7200"},
      {"([ECL_START, ECL_END]) where COUNT(BURN_ON) < 1", "p 18000-21600"},
      {"([ECL_START, SLOT_ON]) WHERE DURATION(PASS_ON, PASS_OFF) >= 01:00:00", "p 3600-25200"},
      {"([ECL_START, SLOT_ON]) WHERE DURATION(PASS_ON, PASS_OFF) > 01:00:00", "p"},
      {"([PASS_ON, PASS_OFF]) WHERE ACCUM_DURATION(ECL_START, ECL_END) < 00:10:00", "p 10800-14400"},
      {"([ECL_START, ECL_END]) WHERE duration(ECL_START, ECL_END-00:30:00) == 00:30:00", "p 3600-7200 18000-21600"},
      {"(BURN_ON) OR (WOL_A)", "m 5400-5400 16200-16200"},
      {"(BURN_ON) OR [ECL_START, ECL_END]", "p 3600-7200 18000-21600"},
      {"[ECL_START, ECL_END] AND (BURN_ON)", "p 5400-5400"},
      {"(BURN_ON) or (WOL_A)", "m 5400-5400 16200-16200"},
      {"[ECL_START, ECL_END]\tand\t(BURN_ON)", "p 5400-5400"},
      // Without blank space around it an operator is no operator: the
      // statement is one expression whose event part is its first label.
      {"(BURN_ON)AND (WOL_A)", "m 5400-5400"},
      {"(ECL_START ATTRIBUTE(body == \"SUN\"))", "m 18000-18000"},
      {"(ECL_END ATTRIBUTE(depth >= 2.5))", "m 7200-7200 21600-21600"},
      {"(ECL_END ATTRIBUTE(depth > 2.5))", "m 7200-7200"},
      // Only the second end is left: the first start pairs with it.
      {"[ECL_START, ECL_END ATTRIBUTE(count != 1)]", "p 3600-21600"},
  };
  for (const QueryCase& c : cases) {
    // An exception is turned into a failure naming the statement, so one refused query does not
    // keep the rest of the table from running.
    try {
      EXPECT_EQ(run(c.statement), c.expected) << c.statement;
    } catch (const std::exception& error) {
      ADD_FAILURE() << c.statement << ": " << error.what();
    }
  }
}

// Messages are compared in full, including the odd spacing. "(BURN_ON) AND" lacks the blank after
// AND, so no operator is found and the whole statement is quoted. "(BURN_ON) OR " does have it, so
// the empty right operand is what gets quoted and nothing follows the colon.
TEST_F(EqlStatementTest, RefusedStatementsCarryTheirMessage) {
  const QueryCase cases[] = {
      {"BURN_ON", "Invalid expression: BURN_ON"},
      {"(BURN_ON) AND (WOL_A) AND (WOL_B)",
       "Invalid expression, only one logical operator allowed: (BURN_ON) AND (WOL_A) AND (WOL_B)"},
      {"(BURN_ON) and (WOL_A) Or (WOL_B)",
       "Invalid expression, only one logical operator allowed: (BURN_ON) and (WOL_A) Or (WOL_B)"},
      {"(BURN_ON) AND", "Invalid expression: (BURN_ON) AND"},
      {"(BURN_ON) OR ", "Invalid expression: "},
      {"((BURN_ON)) WHERE SIZE(WOL_A) > 1", "Invalid where clause 'SIZE(WOL_A) > 1'"},
      {"([ECL_START, ECL_END]) WHERE count(WOL_A) > 1", "Invalid where clause 'count(WOL_A) > 1'"},
      {"([ECL_START, ECL_END]) WHERE COUNT(WOL_A) => 1", "Invalid where clause 'COUNT(WOL_A) => 1'"},
      {"([ECL_START, ECL_END]) WHERE DURATION(PASS_ON) > 01:00:00",
       "Invalid event duration expression 'DURATION(PASS_ON) > 01:00:00'"},
      {"([ECL_START, ECL_END]) WHERE DURATION(PASS_ON, PASS_OFF) > 25:00:00",
       "Invalid where clause 'DURATION(PASS_ON, PASS_OFF) > 25:00:00'"},
      {"(BURN_ON+1)", "Invalid event delta time in expression 'BURN_ON+1'"},
      {"(BURN_ON ATTRIBUTE(x) ATTRIBUTE(y))", "Invalid event expression'BURN_ON ATTRIBUTE(x) ATTRIBUTE(y)'"},
      {"(BURN_ON ATTRIBUTE(thrust))", "Invalid attribute expression 'thrust'"},
      {"(BURN_ON ATTRIBUTE(thrust = 2))", "Invalid attribute expression 'thrust = 2'"},
      {"(BURN_ON ATTRIBUTE(size > 2))", "Event attribute 'size' not found"},
      {"(ECL_END ATTRIBUTE(body == SUN))", "Invalid textual attribute value (SUN). Not enclosed between quotes"},
      {"(BURN_ON ATTRIBUTE(thrust > abc))", "Invalid attribute comparison between 'thrust' and value abc"},
      {"(NOPE)", "The event state 'NOPE' is not defined"},
      {"(BURN_ON, ECL_END, PASS_ON)", "Invalid event expression '(BURN_ON, ECL_END, PASS_ON)'"},
      // Without inner brackets the first and last characters are taken as brackets.
      {"(ECL_START, ECL_END) WHERE COUNT(BURN_ON) > 1", "The event state 'CL_START' is not defined"},
  };
  for (const QueryCase& c : cases) {
    try {
      const std::string result = run(c.statement);
      // Reached only when the statement did not throw; the result is printed to show how it was
      // understood.
      ADD_FAILURE() << c.statement << " gave " << result;
    } catch (const std::runtime_error& error) {
      // Only std::runtime_error is caught above, so the type of the exception is checked along
      // with its text.
      EXPECT_EQ(std::string(error.what()), c.expected) << c.statement;
    }
  }
  EXPECT_EQ(EqlStatement::toLogicalOp("or"), EqlStatement::OR);
  // An unknown interval mode is reported as std::out_of_range, which does not derive from
  // std::runtime_error; a handler for the messages above would not catch it.
  EXPECT_THROW(EqlStatement::toIntervalMode(""), std::out_of_range);
}

// A where clause has no effect on instants, but it still has to be well formed.
TEST_F(EqlStatementTest, AWhereClauseOnInstantsIsParsedAndWarnedAbout) {
  // WOL_A occurs once, at 16200, so a count above 2 can't hold; the burn is returned all the same
  // and only the warning severity tells that the clause was ignored.
  EXPECT_EQ(run("((BURN_ON)) WHERE COUNT(WOL_A) > 2"), "m 5400-5400");
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_WARNING);
  try {
    // The malformed operator makes the statement fail although the clause would not have been
    // applied: parsing comes before the decision to ignore it.
    run("((BURN_ON)) WHERE COUNT(WOL_A) >> 2");
    ADD_FAILURE() << "clause accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Invalid where clause 'COUNT(WOL_A) >> 2'");
  }
}

TEST_F(EqlStatementTest, EventReferencesWithDeltaAndCondition) {
  // Covers the three parts of a reference in one text: the label, which is raised to upper case,
  // the signed shift, here minus two minutes or -120 seconds, and the attribute condition.
  const yrkng::EventsHelper::EventTimeReference_s handle =
      EqlStatement::eventExprToHandle("ecl_end-00:02:00 ATTRIBUTE(depth >= 2)");
  EXPECT_EQ(handle.eventLabel, "ECL_END");
  EXPECT_EQ(handle.deltaTime, -120);
  EXPECT_TRUE(handle.hasAttrFilter);
  EXPECT_EQ(handle.attrExpression.attribute, "depth");
  EXPECT_EQ(handle.attrExpression.op, yrkng::relational::GE);
  // The value stays text at this stage, without conversion to a number.
  EXPECT_EQ(handle.attrExpression.value, "2");
  // The part before the dot counts days: 86400 seconds plus one hour of 3600 gives 90000. Empty
  // text is valid and means no shift, unlike the "+1" refused above.
  EXPECT_EQ(EqlStatement::str2DeltaTimeValue("001.01:00:00"), 90000);
  EXPECT_EQ(EqlStatement::str2DeltaTimeValue(""), 0);
}

}  // namespace
