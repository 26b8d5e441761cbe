#include <cmath>
#include <cstdio>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"

// Guards of update entries: conditions on one watched value (ranges,
// alternatives, negation, signs), IF and ELSE groups, and the comparison that
// decides whether a state-parameter change is recorded.

namespace {

enum Relation { kEqual = 0, kAtLeast = 1, kAtMost = 2 };

struct Term {
  long long value;
  int relation;
  bool negated;
};

// The conditions of one entry on one watched value, linked as the executor
// links conditions on the same parameter.
class Guard {
 public:
  explicit Guard(const std::vector<Term>& terms) : calls_(terms.size()), values_(terms.size()), records_(terms.size()) {
    for (size_t i = 0; i < terms.size(); ++i) {
      values_[i] = terms[i].value < 0 ? intValue(static_cast<int>(terms[i].value))
                                      : uintValue(static_cast<unsigned>(terms[i].value));
      calls_[i] = DRParameterCall_t{};
      calls_[i].value = &values_[i];
      calls_[i].rangeMark = terms[i].relation;
      calls_[i].negated = terms[i].negated ? 1 : 0;
      records_[i] = TEConditionPar_t{};
      records_[i].defined = &defined_;
      records_[i].value = &watched_;
      records_[i].condition = &calls_[i];
      if (i > 0) {
        records_[i].left = &records_[i - 1];
        records_[i - 1].right = &records_[i];
      }
    }
  }
  void watch(long long v) {
    watched_ = v < 0 ? intValue(static_cast<int>(v)) : uintValue(static_cast<unsigned>(v));
  }
  // A real value, as an internal variable holds it.
  bool holdsForReal(double v) {
    watched_ = realValue(v);
    bool all = true;
    for (TEConditionPar_t& record : records_) all = all && TECheckParCondition(&record, 1, 1) != 0;
    return all;
  }
  TEConditionPar_t* first() { return &records_[0]; }
  // The AND of every condition, as the guard evaluation takes it.
  bool holdsFor(long long v) {
    watch(v);
    bool all = true;
    for (TEConditionPar_t& record : records_) all = all && TECheckParCondition(&record, 1, 1) != 0;
    return all;
  }

 private:
  std::vector<DRParameterCall_t> calls_;
  std::vector<DRParamValue_t> values_;
  std::vector<TEConditionPar_t> records_;
  DRParamValue_t watched_{};
  YRKBool_t defined_ = 1;
};

struct ConditionCase {
  const char* name;
  std::vector<Term> terms;
  std::vector<std::pair<long long, bool>> results;
};

}  // namespace

class ConditionsTest : public ExecutorFixture {};

TEST_F(ConditionsTest, ConditionsOnOneValue) {
  const std::vector<ConditionCase> cases = {
      {"range 2..5",
       {{2, kAtLeast, false}, {5, kAtMost, false}},
       {{1, false}, {2, true}, {3, true}, {5, true}, {6, false}}},
      {"alternatives 1|3", {{1, kEqual, false}, {3, kEqual, false}}, {{1, true}, {2, false}, {3, true}, {0, false}}},
      {"not 0", {{0, kEqual, true}}, {{0, false}, {4, true}, {-1, true}}},
      {"range -3..-1",
       {{-3, kAtLeast, false}, {-1, kAtMost, false}},
       {{-2, true}, {-4, false}, {-1, true}, {1, false}}},
      {"range -2..3", {{-2, kAtLeast, false}, {3, kAtMost, false}}, {{-1, true}, {0, true}, {4, false}, {-3, false}}},
      {"equal -1", {{-1, kEqual, false}}, {{-1, true}, {1, false}}},
  };
  for (const ConditionCase& c : cases) {
    Guard guard(c.terms);
    for (const auto& result : c.results)
      EXPECT_EQ(guard.holdsFor(result.first), result.second) << c.name << " " << result.first;
  }
  EXPECT_TRUE(executorLines().empty()) << allLines();
}

// Entries before the first guard always apply; an IF group applies when its
// conditions hold; the ELSE group and the entries after it when no group held.
TEST_F(ConditionsTest, IfAndElseGroupsChooseTheirEntries) {
  Guard isOne({{1, kEqual, false}});
  struct Case {
    long long value;
    std::vector<int> active;
  };
  TEConditionPar_t* conditions[1] = {isOne.first()};
  for (const Case& c : {Case{1, {1, 1, 1, 0, 0}}, Case{2, {1, 0, 0, 1, 1}}}) {
    isOne.watch(c.value);
    // always, IF value=1, its follower, ELSE, its follower
    TEActionUpdate_t entries[5] = {{0, 0, nullptr, 7}, {1, 1, conditions, 7}, {0, 0, nullptr, 7}, {1, 0, nullptr, 7},
                                   {0, 0, nullptr, 7}};
    TEActionUpdate_t* list[5] = {&entries[0], &entries[1], &entries[2], &entries[3], &entries[4]};
    TEEvaluateUpdateList(list, 5);
    std::vector<int> active;
    for (const TEActionUpdate_t& entry : entries) active.push_back(entry.active);
    EXPECT_EQ(active, c.active) << c.value;
  }
}

TEST_F(ConditionsTest, ValuesCompareByTextKindNumberAndUnit) {
  const DRParamValue_t base = realValue(1.5, "V");
  struct Case {
    const char* name;
    DRParamValue_t other;
    bool equal;
  };
  DRParamValue_t upper = base;
  std::snprintf(upper.unit, sizeof upper.unit, "v");
  DRParamValue_t otherUnit = base;
  std::snprintf(otherUnit.unit, sizeof otherUnit.unit, "mV");
  DRParamValue_t otherNumber = base;
  otherNumber.realValue = 1.25;
  DRParamValue_t raw = base;
  raw.calibType = DR_CALIB_RAW;
  DRParamValue_t noUnit = realValue(1.5);
  DRParamValue_t hexadecimal = uintValue(3);
  hexadecimal.radix = DR_RADIX_HEX;
  for (const Case& c : {Case{"same", base, true}, Case{"unit in capitals", upper, true},
                        Case{"other unit", otherUnit, false}, Case{"other number", otherNumber, false},
                        Case{"raw", raw, false}, Case{"no unit", noUnit, false}}) {
    EXPECT_EQ(TECompareParamValues(&base, &c.other), c.equal ? 1 : 0) << c.name;
  }
  const DRParamValue_t three = uintValue(3);
  EXPECT_EQ(TECompareParamValues(&three, &hexadecimal), 0);
  EXPECT_EQ(TECompareParamValues(&three, &three), 1);
}

// A real internal variable is rounded half away from zero; one far beyond
// every condition value (where the conversion to the comparison's integer
// would be undefined) compares as beyond them; one that is not a number cannot
// be compared: an internal error, and the condition fails.
TEST_F(ConditionsTest, RealVariablesRoundedAndFarBeyondEveryConditionValue) {
  Guard range({{-3, kAtLeast, false}, {3, kAtMost, false}});
  for (const auto& c : {std::pair<double, bool>{2.6, true}, {-3.4, true}, {-3.5, false},
                                          {3.5, false}, {1e300, false}, {-1e300, false}, {9.3e18, false},
                                          {-9.3e18, false}}) {
    EXPECT_EQ(range.holdsForReal(c.first), c.second) << c.first;
  }
  EXPECT_TRUE(executorLines().empty()) << allLines();
  EXPECT_FALSE(range.holdsForReal(std::nan("")));
  ASSERT_FALSE(executorLines().empty());
  EXPECT_EQ(executorLines()[0], "TimelineExecutor: Error: An internal error [code 3099] has occurred");
}

// A scaled signed or unsigned value that its kind cannot hold is refused and
// left as it was; reals and the values that fit are scaled, rounded as before.
TEST_F(ConditionsTest, ScaledValuesBeyondTheirKindAreRefused) {
  struct Case {
    DRParamValue_t value;
    double factor;
    bool scaled;
    const char* text;  // the value's text afterwards
  };
  const Case cases[] = {
      {uintValue(3), 2.0, true, "6"},
      {uintValue(3000000000u), 1.4, true, "4200000000"},
      {uintValue(3000000000u), 2.0, false, "3000000000"},
      {uintValue(3), -1.0, false, "3"},
      {uintValue(3), -0.1, true, "0"},
      {intValue(-3), 0.5, true, "-2"},
      {intValue(-2000000000), 1.07, true, "-2140000000"},
      {intValue(-2000000000), 1.1, false, "-2000000000"},
      {intValue(1000), 1e300, false, "1000"},
      {realValue(1.5), 2.0, true, "3"},
  };
  for (const Case& c : cases) {
    DRParamValue_t value = c.value;
    EXPECT_EQ(TEScaleParamValue(&value, c.factor), c.scaled) << c.value.text << " x " << c.factor;
    EXPECT_STREQ(value.text, c.text) << c.value.text << " x " << c.factor;
  }
}
