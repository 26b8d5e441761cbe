#include "DescriptionReaderFixture.h"

namespace {

class ConstraintKeywordsTest : public DescriptionReaderFixture {
 protected:
  const DRConstraint_t* constraint() const { return DRGetConstraintL("EXP", "C"); }
  int readConstraint(const std::string& body) { return readExperiment("Constraint: C \"limit\"\n" + body); }
};

TEST_F(ConstraintKeywordsTest, Fields) {
  readConstraint(
      "  Constraint_type: CAPACITY\n"
      "  Severity: FATAL\n"
      "  Constraint_group: G\n"
      "  Condition_experiment: OTHER\n"
      "  Expression: NOT C1 OR C2\n"
      "  Resource_constraint: DS_MEMORY LE 2 [Kbytes]\n"
      "  Resource_mass_memory: MM\n"
      "  Resource_data_store: DS\n"
      "  Parameter_constraint: SP GE 5\n");
  const DRConstraint_t* record = constraint();
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->description, "limit");
  EXPECT_EQ(record->constraintType, 3);
  EXPECT_EQ(record->severity, 3);
  EXPECT_STREQ(record->group, "G");
  EXPECT_STREQ(record->conditionExperiment, "OTHER");
  ASSERT_EQ(record->hasExpression, 1);
  EXPECT_EQ(record->expression->hasRelation, 1);
  EXPECT_EQ(record->expression->relation, DR_RELATION_NOT);
  EXPECT_EQ(record->expression->operatorCode, 1);
  EXPECT_STREQ(record->expression->right, "C2");
  EXPECT_EQ(record->resourceType, DR_RESOURCE_TYPE_DS_MEMORY);
  EXPECT_EQ(record->resourceRelation, 3);
  EXPECT_STREQ(record->resourceValue->unit, "Kbytes");
  EXPECT_STREQ(record->massMemory, "MM");
  EXPECT_STREQ(record->dataStore, "DS");
  EXPECT_STREQ(record->constraintParameter, "SP");
  EXPECT_EQ(record->relation, 5);
  readConstraint("");
  EXPECT_EQ(constraint()->severity, 1) << "WARNING unless given";
}

struct ConditionCase {
  std::string line;
  std::vector<std::vector<std::string>> conditions;  // type, relation, then the labels set
  std::string message;
};

TEST_F(ConstraintKeywordsTest, ConditionsReadTheirValuesByType) {
  const ConditionCase cases[] = {
      {"EVENT IS E1 E2", {{"EVENT", "IS", "E1", "E2"}}, ""},
      {"EVENT IS E1 DUMMY E3", {{"EVENT", "IS", "E1", ""}, {"EVENT", "IS", "E3", ""}}, ""},
      {"EVENT IS E1 MODE IS M", {{"EVENT", "IS", "E1", ""}, {"MODE", "IS", "M"}}, ""},
      {"MS NOT MOD S1 MOD S2", {{"MS", "NOT", "MOD", "S1"}, {"MS", "NOT", "MOD", "S2"}}, ""},
      {"SUN_GEO_ACTIVE NOT_IN F1 SUN_AREA ON A1 SLEW IS ANY POINTING NOT P",
       {{"SUN_GEO_ACTIVE", "NOT_IN", "F1"}, {"SUN_AREA", "ON", "A1"}, {"SLEW", "IS"}, {"POINTING", "NOT", "P"}},
       ""},
      {"MODE IS M SUN_GEO_ACTIVE IS F1",
       {{"MODE", "IS", "M"}},
       "Error: Relation IS invalid for condition type SUN_GEO_ACTIVE"},
      {"EVENT_DT IS E1 00:00:00", {}, "Error: Condition time 00:00:00 shall be a positive value"},
      {"EVENT_DT IS E1", {}, "Error: Keyword Condition type EVENT_DT expects 2 labels"},
      {"MOMENTARY IS E1 -00:00:05", {}, "Error: Condition time -00:00:05 shall not be a negative value"},
      {"SLEW IS SOME", {}, "Error: Invalid SLEW parameter SOME, expected ANY"},
      {"MODE", {}, "Error: No relation defined for condition type MODE"},
      {"MODE IS", {}, "Error: No items defined for condition type MODE"},
      {"MODE WITHIN M", {}, "Error: Invalid enumeration WITHIN"},
      {"DRIFT IS M", {}, "Error: Invalid enumeration DRIFT"},
      {"MS IS MOD", {}, "Error: Keyword Condition type MS expects 2 labels"},
  };
  for (const ConditionCase& c : cases) {
    readConstraint("  Condition: " + c.line + "\n");
    const DRConstraint_t* record = constraint();
    ASSERT_EQ(record->nrOfConditions, static_cast<int>(c.conditions.size())) << c.line << allLines();
    for (size_t i = 0; i < c.conditions.size(); ++i) {
      const DRCondition_t* condition = record->condition[i];
      const std::vector<std::string>& expected = c.conditions[i];
      EXPECT_STREQ(DRGetEnumerationLabel(26, condition->conditionType), expected[0].c_str()) << c.line;
      EXPECT_STREQ(DRGetEnumerationLabel(27, condition->relation), expected[1].c_str()) << c.line;
      const std::string type = expected[0];
      const char* first = type == "EVENT" ? condition->event
                          : type == "MODE" ? condition->mode
                          : type == "MS" ? condition->module
                          : type == "SUN_AREA" ? condition->area
                          : type == "POINTING" ? condition->pointing
                                               : condition->fov;
      if (expected.size() > 2) {
        EXPECT_STREQ(first, expected[2].c_str()) << c.line;
      }
      if (expected.size() > 3) {
        EXPECT_STREQ(type == "EVENT" ? condition->secondEvent : condition->moduleState, expected[3].c_str()) << c.line;
      }
    }
    if (!c.message.empty()) {
      EXPECT_TRUE(logged(c.message)) << c.line << allLines();
    }
  }
}

TEST_F(ConstraintKeywordsTest, EventTimesAreKept) {
  readConstraint("  Condition: EVENT_DT IS E1 00:01:00 MOMENTARY IS E3 00:00:02 MOMENTARY NOT E2\n");
  ASSERT_EQ(constraint()->nrOfConditions, 3) << allLines();
  EXPECT_EQ(constraint()->condition[0]->deltaTime, 60.0);
  EXPECT_EQ(constraint()->condition[1]->deltaTime, 2.0);
  EXPECT_EQ(constraint()->condition[2]->deltaTime, 0.0);
}

}  // namespace
