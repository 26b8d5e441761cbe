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
