#include "ExecutorFixture.h"

// Computed parameters of a start: each entry computes A op B into its target
// (a parameter or an internal variable), or continues the previous target.

namespace {

const char* const kCalculator =
    "Nr_of_experiments: 1\n"
    "Experiment: C \"Calculator\"\n"
    "  Nr_of_parameters: 4\n"
    "  Parameter: Q \"Quotient\"\n"
    "    Eng_type: REAL\n"
    "  Parameter: F \"Flag\"\n"
    "    Raw_type: BOOL\n"
    "  Parameter: N \"Signed\"\n"
    "    Raw_type: INT\n"
    "  Parameter: D \"Difference\"\n"
    "    Eng_type: REAL\n"
    "  Nr_of_actions: 1\n"
    "  Action: CALC \"Computes\"\n"
    "    Action_type: COMMAND\n"
    "    Action_parameters: Q F N D\n"
    "    Internal_variables: V=3\n"
    "    Computed_parameters: Q DIV V 0 F ADD 1 0.6 N SUB 0.5 3 D MUL V 4 SUB ADD 1 1\n";

}  // namespace

class ComputedParameterTest : public ExecutorFixture {};

// Division by 0 gives 0; a result into a BOOL or INT parameter is rounded half
// away from zero; a continued SUB takes the new result from the previous target.
TEST_F(ComputedParameterTest, ResultsByOperatorAndTargetKind) {
  describe(kCalculator);
  action(0.0, "C", "CALC");
  action(100.0, "C", "CALC");
  initialise();
  step(0.0);
  const TEAction_t* calc = actionOf("C", "CALC");
  ASSERT_NE(calc, nullptr);
  std::vector<std::string> values;
  for (int p = 0; p < calc->nrOfParameters; ++p)
    values.push_back(std::string(calc->parameters[p]->definition->label) + "=" + calc->parameters[p]->value.text);
  EXPECT_EQ(values, (std::vector<std::string>{"Q=0", "F=1", "N=-3", "D=10"})) << allLines();
}

namespace {

// One action per result; U, I and B are integer targets, E an engineering UINT.
const char* const kOverflows =
    "Nr_of_experiments: 1\n"
    "Experiment: C \"Calculator\"\n"
    "  Nr_of_parameters: 4\n"
    "  Parameter: U \"Unsigned\"\n    Raw_type: UINT\n"
    "  Parameter: I \"Signed\"\n    Raw_type: INT\n"
    "  Parameter: B \"Flag\"\n    Raw_type: BOOL\n"
    "  Parameter: E \"Engineering unsigned\"\n    Eng_type: UINT\n"
    "  Nr_of_actions: 7\n"
    "  Action: UBIG\n    Action_type: COMMAND\n    Action_parameters: U\n"
    "    Computed_parameters: U MUL 65536 65536\n"
    "  Action: UMAX\n    Action_type: COMMAND\n    Action_parameters: U\n"
    "    Computed_parameters: U SUB 4294967296 1\n"
    "  Action: ILOW\n    Action_type: COMMAND\n    Action_parameters: I\n"
    "    Computed_parameters: I SUB 0 2147483649\n"
    "  Action: IMIN\n    Action_type: COMMAND\n    Action_parameters: I\n"
    "    Computed_parameters: I SUB 0 2147483648\n"
    "  Action: EINF\n    Action_type: COMMAND\n    Action_parameters: E\n"
    "    Computed_parameters: E POW 10 400\n"
    "  Action: BNAN\n    Action_type: COMMAND\n    Action_parameters: B\n"
    "    Computed_parameters: B POW -1 0.5\n"
    "  Action: UCONT\n    Action_type: COMMAND\n    Action_parameters: U\n"
    "    Computed_parameters: U ADD 1 1 MUL MUL 65536 32768\n";

}  // namespace

// A result that the integer kind of its target cannot hold (it would wrap or
// be undefined there) is refused with a conflict naming it and the target,
// which keeps its value or stays without one; the bounds themselves fit.
TEST_F(ComputedParameterTest, AResultBeyondItsIntegerKindIsRefused) {
  describe(kOverflows);
  struct Case {
    const char* action;
    const char* value;  // the target's value text, "-" when it has none
    const char* conflict;
  };
  const Case cases[] = {
      {"UBIG", "-", "C COMPUTED_PARAM 3: Invalid computed value 4294967296 in param U"},
      {"UMAX", "4294967295", nullptr},
      {"ILOW", "-", "C COMPUTED_PARAM 3: Invalid computed value -2147483649 in param I"},
      {"IMIN", "-2147483648", nullptr},
      {"EINF", "-", "C COMPUTED_PARAM 3: Invalid computed value inf in param E"},
      {"BNAN", "-", "C COMPUTED_PARAM 3: Invalid computed value nan in param B"},
      {"UCONT", "2", "C COMPUTED_PARAM 3: Invalid computed value 4294967296 in param U"},
  };
  double time = 0.0;
  for (const Case& c : cases) {
    action(time, "C", c.action);
    time += 10.0;
  }
  initialise();
  time = 0.0;
  for (const Case& c : cases) {
    step(time);
    time += 10.0;
    const TEParameter_t* target = actionOf("C", c.action)->parameters[0];
    EXPECT_EQ(target->defined != 0 ? target->value.text : "-", std::string(c.value)) << c.action;
    if (c.conflict == nullptr) {
      EXPECT_EQ(conflicts, std::vector<std::string>{}) << c.action;
      continue;
    }
    std::vector<std::string> seen = conflicts;
    for (std::string& line : seen) {  // the sign a NaN prints with depends on the platform
      const size_t sign = line.find("-nan");
      if (sign != std::string::npos) line.erase(sign, 1);
    }
    EXPECT_EQ(seen, std::vector<std::string>{c.conflict}) << c.action;
  }
}
