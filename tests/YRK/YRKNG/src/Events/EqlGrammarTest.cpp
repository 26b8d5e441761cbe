#include "YRK/YRKNG/src/Events/EqlGrammar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace grammar = yrkng::eqlgrammar;

// Each piece joined with "|", or "none" when the text does not have the form.
template <typename Parts, typename Join>
std::string shown(const std::optional<Parts>& parts, Join join) {
  return parts ? join(*parts) : "none";
}

struct TextCase {
  const char* text;
  const char* expected;
};

TEST(EqlGrammar, AStatementSplitsAtItsFirstAndOrOrBetweenBlanks) {
  const TextCase cases[] = {
      {"(A) AND (B)", "(A)|AND|(B)"},
      {"(A) and (B)", "(A)|and|(B)"},
      {"[A, B] Or (C)", "[A, B]|Or|(C)"},
      {"(A)\tOR\t(B)", "(A)|OR|(B)"},
      {"(A)\nAND\n(B)", "(A)|AND|(B)"},
      {"(A)   AND   (B)", "(A)|AND|(B)"},
      // The first operator wins; the right operand keeps the second.
      {"(A) AND (B) OR (C)", "(A)|AND|(B) OR (C)"},
      {"(A) OR (B) AND (C)", "(A)|OR|(B) AND (C)"},
      // Letters of a word are no operator: blank space on both sides is needed.
      {"(BRAND) OR (B)", "(BRAND)|OR|(B)"},
      {"(A) ORDER OR (B)", "(A) ORDER|OR|(B)"},
      {"(A) ANDY (B)", "none"},
      {"(A)AND (B)", "none"},
      {"(A) AND(B)", "none"},
      {"(A) AND", "none"},
      {"AND (B)", "none"},
      {" AND (B)", "|AND|(B)"},
      {"(A) AND ", "(A)|AND|"},
      {"(A)", "none"},
      {"", "none"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(shown(grammar::splitAtLogicalOperator(c.text),
                    [](const grammar::LogicalSplit& s) { return s.left + "|" + s.op + "|" + s.right; }),
              c.expected)
        << c.text;
}

TEST(EqlGrammar, SimpleExpressionForms) {
  const TextCase where[] = {
      {"((A)) WHERE COUNT(B) > 1", "(A)|COUNT(B) > 1"},
      {"([A, B])where\tDURATION(C, D) > 01:00:00", "[A, B]|DURATION(C, D) > 01:00:00"},
      // The body runs to the last ")" before a WHERE.
      {"((A) WHERE x) WHERE COUNT(B) > 1", "(A) WHERE x|COUNT(B) > 1"},
      {"x ( (A) ) WHERE y", "(A)|y"},
      {"((A)) WHERE", "none"},
      {"((A)) WHEREx", "none"},
      {"() WHERE x", "none"},
      {"(A) ORWHERE x", "none"},
  };
  for (const TextCase& c : where)
    EXPECT_EQ(shown(grammar::whereForm(c.text), [](const grammar::WhereForm& f) { return f.body + "|" + f.clause; }),
              c.expected)
        << c.text;
  const TextCase plain[] = {
      {"(A)", "(A)"},   {"x [A, B)  ", "[A, B)"}, {"(A) ]", "(A) ]"}, {"((A)", "((A)"},
      {"(A) x", "none"}, {"()", "none"},        {"(A", "none"},     {"A)", "none"},
  };
  for (const TextCase& c : plain)
    EXPECT_EQ(shown(grammar::plainForm(c.text), [](const std::string& body) { return body; }), c.expected) << c.text;
}

TEST(EqlGrammar, EventPartsAndAttributeConditions) {
  const TextCase events[] = {
      {"ecl_end-00:02:00", "ecl_end|-00:02:00"}, {" (EV_1+ 00:05:00)", "EV_1|+ 00:05:00)"},
      {"EV 00:05:00", "EV|"},                    {"EV+", "EV|+"},
      {"+-()", "none"},
  };
  for (const TextCase& c : events)
    EXPECT_EQ(shown(grammar::eventPart(c.text), [](const grammar::EventPart& p) { return p.label + "|" + p.delta; }),
              c.expected)
        << c.text;
  // The last operator of the condition splits it.
  const TextCase conditions[] = {
      {"depth >= 2.5", "depth|>=|2.5"}, {"body == \"SUN\"", "body|==|\"SUN\""}, {"a <== b", "a <|==|b"},
      {"a>b<c", "a>b|<|c"},             {"n != 1", "n|!=|1"},                   {"x<=", "x|<=|"},
      {"thrust = 2", "none"},           {"thrust ! 2", "none"},                 {"", "none"},
  };
  for (const TextCase& c : conditions)
    EXPECT_EQ(shown(grammar::attributeCondition(c.text),
                    [](const grammar::AttributeCondition& a) { return a.name + "|" + a.op + "|" + a.value; }),
              c.expected)
        << c.text;
  const struct {
    const char* text;
    bool clock;
  } clocks[] = {{"+00:05:00", true}, {"x23:59:59x", true}, {"24:00:00", false}, {"00:60:00", false},
                {"1:00:00", false},  {"00:00:0", false}};
  for (const auto& c : clocks) EXPECT_EQ(grammar::containsClockTime(c.text), c.clock) << c.text;
}

TEST(EqlGrammar, WhereClauses) {
  const TextCase keywords[] = {{"x ACCUM_DURATION(A, B) > 00:01:00", "ACCUM_DURATION"},
                               {"Count(A) > 1", "Count"},
                               {"DURATION(COUNT, B)", "DURATION"},
                               {"SIZE(A) > 1", "none"}};
  for (const TextCase& c : keywords)
    EXPECT_EQ(shown(grammar::clauseKeyword(c.text), [](const std::string& k) { return k; }), c.expected) << c.text;
  const TextCase counts[] = {
      {"COUNT(EV) >= 1", "COUNT|EV|>=|1"},
      {"count ( EV_2 ) != -3 ", "count|EV_2|!=|-3"},
      {"xCOUNT(EV)<2", "COUNT|EV|<|2"},
      {"COUNT(EV) > 1 x", "none"},
      {"COUNT(EV) => 1", "none"},
      {"COUNT(EV) >> 2", "none"},
      {"COUNT(EV) = 2", "none"},
      {"COUNT(EV, X) > 1", "none"},
      {"COUNT() > 1", "none"},
      {"COUNT(EV) > --1", "none"},
  };
  for (const TextCase& c : counts)
    EXPECT_EQ(shown(grammar::countClause(c.text),
                    [](const grammar::CountClause& k) { return k.keyword + "|" + k.label + "|" + k.op + "|" + k.count; }),
              c.expected)
        << c.text;
  const TextCase durations[] = {
      {"DURATION(A, B) > 01:00:00", "DURATION|A, B|>|01:00:00"},
      {"accum_duration( A, B-00:01:00 ) <= 001.02:00:00.500 and more", "accum_duration|A, B-00:01:00|<=|001.02:00:00.500"},
      // The arguments run to the last ")" followed by an operator and a duration.
      {"DURATION(A(x), B) == 00:10:00", "DURATION|A(x), B|==|00:10:00"},
      {"DURATION(A, B) > 00:10:00) < 00:20:00", "DURATION|A, B) > 00:10:00|<|00:20:00"},
      {"DURATION(A, B) > 25:00:00", "none"},
      {"DURATION(A, B) = 01:00:00", "none"},
      {"DURATION A, B) > 01:00:00", "none"},
  };
  for (const TextCase& c : durations)
    EXPECT_EQ(shown(grammar::durationClause(c.text),
                    [](const grammar::DurationClause& d) {
                      return d.keyword + "|" + d.arguments + "|" + d.op + "|" + d.duration;
                    }),
              c.expected)
        << c.text;
}

TEST(EqlGrammar, StatementShapes) {
  const struct {
    const char* line;
    bool shaped;
  } cases[] = {{"X = (A)", true},      {"X=( A )", true},          {"X = A", false},       {"X = ()", false},
               {"= (A)", false},       {"(A, B) WHERE", true},     {"(A,B)where x", true}, {"(,B) WHERE", false},
               {"(A, B) x WHERE", false}, {"X = (A", false}};
  for (const auto& c : cases) EXPECT_EQ(grammar::hasStatementShape(c.line), c.shaped) << c.line;
}

}  // namespace
