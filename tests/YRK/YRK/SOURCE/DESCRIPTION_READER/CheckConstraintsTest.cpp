/*
 * Loads an experiment E with one constraint C per case and compares the messages, or the converted
 * limit, with what is expected. The text from constraint holds the items a condition or limit may
 * name, followed by C itself; what a case appends after that comes behind C. The tests go from the
 * choice of form to the contents of each form: conditions, expressions, resource limits and
 * parameter values.
 */
#include "DescriptionReaderFixture.h"

namespace {

// A constraint takes exactly one of its four forms, and what the form names
// exists; a resource limit is converted to the unit of its resource.
class CheckConstraintsTest : public DescriptionReaderFixture {};

// Holds one item of each kind that conditions look up. The three FOVs differ in type because a Sun
// condition accepts SQUARE but neither DYNAMIC nor WIDTH_ONLY. SP is a state parameter and NSP is
// not, which is the difference the parameter test needs.
const std::string kConstraintItems =
    "Experiment: E\n  Module: M\n    Module_state: ON\n  Mode: MO\n  Action: ACT\n    Action_type: SEQUENCE\n"
    "  FOV: DYN\n    FOV_type: DYNAMIC\n    FOV_algorithm: ALG\n"
    "  FOV: WID\n    FOV_type: WIDTH_ONLY\n    FOV_geometric_angles: 2\n"
    "  FOV: SQ\n    FOV_type: SQUARE\n    FOV_geometric_angles: 2\n  Area: AR\n"
    "  Parameter: SP\n    State_parameter: YES\n    Eng_type: REAL\n    Default_value: 1\n"
    "  Parameter: NSP\n    Eng_type: REAL\n";

std::string constraint(const std::string& body) { return kConstraintItems + "Constraint: C\n" + body; }
const std::string kConstraintContext = "   Info: In constraint C in exp E";
// Ends the messages about a name used inside a condition, while kConstraintContext ends those
// about the constraint as a whole.
const std::string kCondition = "   Info: In condition of constraint C in exp E";

// Four forms make six pairs, and each pair has its own message. With three forms present only one
// pair is reported: condition, expression and parameter together give just the error for condition
// and expression. The unknown constraints A and B in the expression draw no message of their own.
// A severity alone is no form.
TEST_F(CheckConstraintsTest, OneFormOnly) {
  const std::string condition = "  Condition: MODE IS MO\n";
  const std::string expression = "  Expression: A OR B\n";
  const std::string resource = "  Resource_constraint: POWER LE 1\n";
  const std::string parameter = "  Parameter_constraint: SP GE 5\n";
  expectLoads({
      {"condition and parameter", constraint(condition + parameter),
       {error("Both condition and parameter defined"), kConstraintContext}},
      {"condition and expression", constraint(condition + expression + parameter),
       {error("Both condition and expression defined"), kConstraintContext}},
      {"condition and resource", constraint(condition + resource), {error("Both condition and resource defined"), kConstraintContext}},
      {"expression and resource", constraint(expression + resource + parameter),
       {error("Both expression and resource defined"), kConstraintContext}},
      {"expression and parameter", constraint(expression + parameter),
       {error("Both expression and parameter defined"), kConstraintContext}},
      {"resource and parameter", constraint(resource + parameter), {error("Both resource and parameter defined"), kConstraintContext}},
      {"none", constraint("  Severity: ERROR\n"), {error("No condition or expression defined"), kConstraintContext}},
      {"repeated label", constraint(condition) + "Constraint: c\n" + condition,
       {error("Reoccurrance of label c"), "   Info: In constraint label in exp E"}},
  });
}

// Each condition of a list is checked, so the unknown mode in second place is found. Modes,
// modules with their states, actions, areas and FOVs must exist, but the names after POINTING,
// EVENT and MOMENTARY are accepted although nothing defines them. Condition_experiment moves the
// lookup: MO exists in E, yet it is unknown once O is named.
TEST_F(CheckConstraintsTest, Conditions) {
  expectLoads({
      {"all known", constraint("  Condition: MODE IS MO MS IS M ON ACTION IS ACT POINTING IS P SLEW IS ANY\n"), {}},
      {"suns, area and events",
       constraint("  Condition: SUN_STRAY_ALWAYS NOT_IN SQ SUN_AREA ON AR EVENT IS X MOMENTARY IS Y\n"), {}},
      {"condition experiment on an expression", constraint("  Expression: A OR B\n  Condition_experiment: E\n"),
       {error("Illegal condition experiment on expression"), kConstraintContext}},
      {"unknown condition experiment", constraint("  Condition: MODE IS MO\n  Condition_experiment: NOPE\n"),
       {error("Unknown experiment NOPE"), kCondition}},
      {"second condition unknown", constraint("  Condition: MODE IS MO MODE IS NOPE\n"),
       {error("Unknown mode NOPE"), kCondition}},
      {"unknown module", constraint("  Condition: MS IS N ON\n"), {error("Unknown module N for MS ON"), kCondition}},
      {"unknown state", constraint("  Condition: MS IS M OFF\n"), {error("Unknown MS OFF in module M"), kCondition}},
      {"unknown action", constraint("  Condition: ACTION IS NOPE\n"), {error("Unknown action NOPE"), kCondition}},
      {"pointing of an experiment", constraint("  Condition: POINTING IS P\n  Condition_experiment: E\n"),
       {error("Illegal experiment on POINTING condition"), kConstraintContext}},
      {"slew of an experiment", constraint("  Condition: SLEW IS ANY\n  Condition_experiment: E\n"),
       {error("Illegal experiment on SLEW condition"), kConstraintContext}},
      {"unknown area", constraint("  Condition: SUN_AREA ON NOPE\n"), {error("Unknown area NOPE"), kCondition}},
      {"unknown FOV", constraint("  Condition: SUN_GEO_ACTIVE NOT_IN NOPE\n"), {error("Unknown FOV NOPE"), kCondition}},
      {"dynamic FOV", constraint("  Condition: SUN_GEO_IMAGING NOT_IN DYN\n"),
       {error("Invalid Sun in FOV DYN with type DYNAMIC"), kCondition}},
      {"width-only FOV", constraint("  Condition: SUN_STRAY_ACTIVE NOT_IN WID\n"),
       {error("Invalid Sun in FOV WID with type WIDTH_ONLY"), kCondition}},
      {"looked up in the condition experiment",
       constraint("  Condition: MODE IS MO\n  Condition_experiment: O\n") + "Experiment: O\n",
       {error("Unknown mode MO"), "   Info: In specific experiment O", kCondition}},
  });
}

// References are compared without regard to case, so A OR a names A twice. In the last row C
// refers to B and B back to C; the loop is reported first inside B, then for the reference from C.
TEST_F(CheckConstraintsTest, Expressions) {
  const std::string a = "Constraint: A\n  Condition: MODE IS MO\n";
  const std::string expression = "   Info: In expression of constraint C in exp E";
  expectLoads({
      {"known", constraint("  Expression: A OR A2\n") + a + "Constraint: A2\n  Condition: MODE IS MO\n", {}},
      {"twice", constraint("  Expression: A OR a\n") + a, {error("Constraint A referenced twice"), expression}},
      {"unknown", constraint("  Expression: A OR NOPE\n") + a, {error("Unknown constraint NOPE"), expression}},
      {"leading back",
       constraint("  Expression: A OR B\n") + a + "Constraint: B\n  Expression: A AND C\n",
       {error("Constraint C referenced recursively"), "   Info: In expression of constraint B in exp E",
        error("Constraint B referenced recursively"), expression}},
  });
}

TEST_F(CheckConstraintsTest, ResourceLimits) {
  // MM has a data store for X but none for E. A limit on DS_MEMORY in E therefore fails with the
  // default store and passes once Resource_data_store names x.
  const std::string massMemory =
      "Experiment: MM\n  Data_store: X 1 [Mbytes] 0 [bytes]\nExperiment: X\n  Dataflow: TO MM\n";
  expectLoads({
      {"not a number", constraint("  Resource_constraint: POWER LE X\n"),
       {error("Invalid constraint resource value X"), kConstraintContext}},
      {"power in bytes", constraint("  Resource_constraint: POWER LE 1.5 [Mbytes]\n"),
       {error("Invalid constraint resource value unit Mbytes"), "   Info: Resource POWER expected unit Watts",
        kConstraintContext}},
      {"store memory without mass memory", constraint("  Resource_constraint: DS_MEMORY LE 1\n"),
       {error("No mass memory defined for resource DS_MEMORY"), kConstraintContext}},
      {"unknown mass memory",
       constraint("  Resource_constraint: DS_ACCUMULATED LE 1\n  Resource_mass_memory: NOPE\n"),
       {error("Invalid mass memory experiment NOPE"), kConstraintContext}},
      {"the experiment's own store by default",
       constraint("  Resource_constraint: DS_MEMORY LE 1\n  Resource_mass_memory: MM\n") + massMemory,
       {error("No data store E found in mass memory MM"), kConstraintContext}},
      {"a named store",
       constraint("  Resource_constraint: DS_MEMORY LE 1\n  Resource_mass_memory: MM\n  Resource_data_store: x\n") +
           massMemory,
       {}},
      {"mass memory of a power limit", constraint("  Resource_constraint: POWER LE 1\n  Resource_mass_memory: MM\n"),
       {error("Mass memory not allowed for resource POWER"), kConstraintContext}},
  });
  // The stored limit is already converted: 1.5 kW becomes 1.5 * 1000 = 1500, and the unit text
  // changes to Watts along with it.
  ASSERT_EQ(load(constraint("  Resource_constraint: POWER LE 1.5 [kW]\n")), YRK_SEVERITY_OK) << allLines();
  const DRConstraint_t* power = DRGetConstraintL("E", "C");
  EXPECT_EQ(power->resourceValue->valueType, DR_VALUE_REAL);
  EXPECT_EQ(power->resourceValue->realValue, 1500.0);
  EXPECT_STREQ(power->resourceValue->unit, "Watts");
  // The factor for data units is 1024 and not 1000, so 2 Kbits/sec is stored as 2048 bits/sec.
  ASSERT_EQ(load(constraint("  Resource_constraint: DOWNLOAD_DR LE 2 [Kbits/sec]\n")), YRK_SEVERITY_OK);
  EXPECT_EQ(DRGetConstraintL("E", "C")->resourceValue->realValue, 2048.0);
  EXPECT_STREQ(DRGetConstraintL("E", "C")->resourceValue->unit, "bits/sec");
}

// The parameter must exist and be a state parameter, and the value must fit its type, so X is
// refused for the REAL parameter SP.
TEST_F(CheckConstraintsTest, ParameterValues) {
  expectLoads({
      {"unknown", constraint("  Parameter_constraint: NOPE GE 5\n"), {error("Invalid constraint parameter NOPE"), kConstraintContext}},
      {"not a state parameter", constraint("  Parameter_constraint: NSP GE 5\n"),
       {error("Invalid constraint parameter NSP"), "   Info: Parameter shall be a state parameter", kConstraintContext}},
      {"invalid value", constraint("  Parameter_constraint: SP GE X\n"),
       {error("Invalid REAL value X for parameter SP"), kConstraintContext}},
      {"valid", constraint("  Parameter_constraint: SP GE 5\n"), {}},
  });
}

}  // namespace
