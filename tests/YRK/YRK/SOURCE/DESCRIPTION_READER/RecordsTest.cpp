/*
 * Checks how records are stored and found again once a description has been read. Tables are
 * sorted by label without regard to case, while each record's index keeps its place in the
 * description, and the lookups search these sorted tables. Further tests cover parameters that
 * share a label but differ in owner, separate tables sorted by alias, and calls that remember the
 * record they were resolved to. Missing experiments, labels and positions must give null, 0 or -1.
 */
#include "DescriptionReaderFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"

namespace {

class RecordsTest : public DescriptionReaderFixture {};

TEST_F(RecordsTest, TablesAreSortedByLabelAndNumberedInDefinitionOrder) {
  std::string text = "Data_bus: ZBUS\nData_bus: ABUS\nExperiment: ZED\nExperiment: alpha\n";
  // Writes M16 down to M00, the reverse of label order. The leading zero makes text order match
  // number order; without it M10 would sort before M2.
  for (int m = 16; m >= 0; --m) text += "  Module: M" + std::to_string(m < 10 ? 0 : 1) + std::to_string(m % 10) + "\n";
  text += "Experiment: Mid\n";
  readExperiment(text);
  ASSERT_EQ(DRGetNrOfExperiments(), 4);
  EXPECT_STREQ(DRGetExperiment(0)->label, "alpha");
  EXPECT_STREQ(DRGetExperiment(1)->label, "EXP");
  EXPECT_STREQ(DRGetExperiment(3)->label, "ZED");
  // EXP comes first, then ZED, alpha and Mid, so alpha is the third one defined and has index 2,
  // though it sorts to position 0.
  EXPECT_EQ(DRGetExperiment(0)->index, 2);
  EXPECT_EQ(DRGetExperiment(4), nullptr);
  EXPECT_EQ(DRGetExperiment(-1), nullptr);
  EXPECT_STREQ(DRGetDataBus(0)->label, "ABUS");
  EXPECT_EQ(DRGetDataBus(0)->index, 1);
  // A 17th entry grows a list beyond its first block of 16.
  const DRExperiment_t* alpha = DRGetExperimentL("ALPHA");
  ASSERT_EQ(DRGetNrOfModules(alpha), 17);
  for (int m = 0; m <= 16; ++m) {
    const DRModule_t* module = DRGetModule(alpha, m);
    // M16 was written first and has index 0, M00 last and has index 16, so position and index
    // always add up to 16.
    EXPECT_EQ(module->index, 16 - m);
    EXPECT_EQ(DRGetModuleL("alpha", module->label), module);
  }
  EXPECT_EQ(DRGetModule(alpha, 17), nullptr);
  // A null experiment is accepted and counts as empty, so a failed experiment lookup can be passed
  // straight on.
  EXPECT_EQ(DRGetModule(nullptr, 0), nullptr);
  EXPECT_EQ(DRGetNrOfModules(nullptr), 0);
  EXPECT_EQ(DRGetNrOfModulesL("nobody"), 0);
  EXPECT_EQ(DRGetModuleL("nobody", "M00"), nullptr);
}

TEST_F(RecordsTest, TheFirstOfEqualLabelsIsFound) {
  // Sorted, these give A, f, F, f, Z. The three equal labels keep their definition order, which is
  // what makes "the first" well defined.
  readExperiment("FOV: f \"first\"\nFOV: F \"second\"\nFOV: A\nFOV: f \"third\"\nFOV: Z\n");
  const DRExperiment_t* record = experiment();
  ASSERT_EQ(DRGetNrOfFOVs(record), 5);
  EXPECT_STREQ(DRGetFOVL("EXP", "F")->description, "first");
  int position = -1;
  EXPECT_STREQ(DRBinaryTreeSearch(record->fov, record->nrOfFOVs, "f", DRLabelKey<DRFOV_t>, &position)->description,
               "first");
  // The middle of five entries is position 2, the "second" record, so a search that stopped at its
  // first hit would return the wrong one. The result must be position 1.
  EXPECT_EQ(position, 1);
  EXPECT_EQ(DRBinaryTreeSearch(record->fov, record->nrOfFOVs, "B", DRLabelKey<DRFOV_t>, nullptr), nullptr);
  EXPECT_EQ(DRBinaryTreeSearch(record->fov, 0, "A", DRLabelKey<DRFOV_t>, nullptr), nullptr);
}

struct OwnerCase {
  const char* description;
  const char* owner;
  const char* expected;
};

TEST_F(RecordsTest, ParametersOfTheSameLabelAreTellApartByTheirOwnerAction) {
  readExperiment(
      "Action: A\n  Action_alias: AA\nAction: B\n"
      "Parameter: P \"of A\"\n  Parameter_action: A\n"
      "Parameter: P \"global\"\n"
      "Parameter: Q \"of B\"\n  Parameter_action: B\n  Parameter_alias: QA\n"
      "Parameter: R \"state\"\n  State_parameter: YES\n");
  const DRAction_s* a = DRGetActionL("EXP", "A");
  const DRAction_s* b = DRGetActionL("EXP", "B");
  // The owner decides between equal labels. Action A gets its own P, B has none and gets the
  // global one, and so does a null owner. Q belongs to B and has no global counterpart, so any
  // other owner finds nothing. Aliases follow the same rule.
  const struct {
    const char* label;
    const DRAction_s* owner;
    const char* description;
  } cases[] = {
      {"P", a, "of A"}, {"P", b, "global"}, {"P", nullptr, "global"}, {"Q", b, "of B"},
      {"QA", b, "of B"}, {"Q", a, nullptr},  {"Q", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const DRParameter_s* found = DRGetParameterL("EXP", c.label, c.owner);
    if (c.description == nullptr) {
      EXPECT_EQ(found, nullptr) << c.label;
    } else {
      ASSERT_NE(found, nullptr) << c.label;
      EXPECT_STREQ(found->description, c.description) << c.label;
    }
  }
  EXPECT_EQ(DRGetActionL("EXP", "aa"), a);
  EXPECT_EQ(DRGetActionL("NONE", "A"), nullptr);
  EXPECT_NE(DRGetStateParameterL("EXP", "R"), nullptr);
  EXPECT_EQ(DRGetStateParameterL("EXP", "P"), nullptr);
  // An owner known by its alias owns its parameters too.
  readExperiment(
      "Action: A\n  Action_alias: AA\n"
      "Parameter: P \"global\"\n"
      "Parameter: P \"of AA\"\n  Parameter_action: AA\n");
  // Both records of P match action A here, the global one and the one owned through the alias, and
  // the earlier one is taken. In the first description the owned P was written first and won. The
  // action is looked up again because the pointer held above comes from the earlier read.
  EXPECT_STREQ(DRGetParameterL("EXP", "P", DRGetActionL("EXP", "A"))->description, "global")
      << "the global one comes first in definition order";
}

TEST_F(RecordsTest, AliasTablesHoldTheAliasedRecordsOfEachExperiment) {
  load("Experiment: EMPTY\n"
       "Experiment: FULL\n"
       "  Parameter: P1\n    Parameter_alias: ZP\n"
       "  Parameter: P2\n"
       "  Parameter: P3\n    Parameter_alias: AP\n"
       "  Action: A1\n    Action_alias: X1\n"
       "Bogus:\n");
  // An experiment without aliases still gets an entry, with both counts at 0.
  ASSERT_EQ(DRNrOfAliasExps, 2);
  EXPECT_STREQ(DRAliasExp[0]->label, "EMPTY");
  EXPECT_EQ(DRAliasExp[0]->nrOfParameters, 0);
  EXPECT_EQ(DRAliasExp[0]->nrOfActions, 0);
  // P2 has no alias and is left out. The other two are ordered by alias, so AP of P3 comes before
  // ZP of P1.
  ASSERT_EQ(DRAliasExp[1]->nrOfParameters, 2);
  EXPECT_STREQ(DRAliasExp[1]->parameter[0]->alias, "AP");
  EXPECT_STREQ(DRAliasExp[1]->parameter[1]->alias, "ZP");
  EXPECT_EQ(DRAliasExp[1]->nrOfActions, 1);
  EXPECT_STREQ(DRGetParameterL("FULL", "zp", nullptr)->label, "P1");
}

TEST_F(RecordsTest, CallsCacheWhatTheyFind) {
  readExperiment("Action: A\n  Run_actions: B C (P=1)\nAction: B\nAction: C\n  Action_parameters: P\nParameter: P\n");
  DRAction_s* a = DRGetActionL("EXP", "A");
  ASSERT_EQ(a->nrOfRunActions, 2);
  DRActionCall_t* call = a->runAction[1];
  // Reading alone does not resolve a call. DRGetActionAC searches by label and stores the result
  // in the call, as the check after it shows.
  EXPECT_EQ(call->action, nullptr);
  EXPECT_EQ(DRGetActionAC("EXP", call), DRGetActionL("EXP", "C"));
  EXPECT_EQ(call->action, DRGetActionL("EXP", "C"));
  DRParameterCall_t* given = call->parameter[0];
  // The called action is the owner for this search, so the call has to be resolved first. P
  // belongs to no action, so the global record is found.
  EXPECT_EQ(DRGetParameterAC("EXP", given, call->action), DRGetParameterL("EXP", "P", nullptr));
  EXPECT_EQ(given->parameter, DRGetParameterL("EXP", "P", nullptr));
  // The first call has not been resolved yet, so overwriting its label makes its first search a
  // miss.
  YRKSafeStrCopy(a->runAction[0]->label, DR_LABEL_SIZE, "UNKNOWN");
  EXPECT_EQ(DRGetActionAC("EXP", a->runAction[0]), nullptr);
  EXPECT_EQ(a->runAction[0]->action, nullptr) << "a miss is searched again next time";
}

TEST_F(RecordsTest, VocabularyLabels) {
  // The first argument picks a vocabulary and the second an entry in it. An unknown vocabulary
  // gives UNDEFINED; a position below or beyond a known one gives UNKNOWN. Neither returns null.
  EXPECT_STREQ(DRGetEnumerationLabel(33, 0), "UNDEFINED");
  EXPECT_STREQ(DRGetEnumerationLabel(0, -1), "UNKNOWN");
  EXPECT_STREQ(DRGetEnumerationLabel(0, 12), "UNKNOWN");
  EXPECT_STREQ(DRGetEnumerationLabel(0, 6), "NONE");
  EXPECT_STREQ(DRGetEnumerationLabel(20, 3), "COMMAND");
  EXPECT_STREQ(DRGetEnumerationLabel(17, 55), "VC_ENTRY_UPDATE_FLAG");
  // The caller supplies the buffer, which is sized for a full label.
  char label[DR_LABEL_SIZE];
  DRGetPIDStateLabel(1, label);
  EXPECT_STREQ(label, "ENABLE");
}

TEST_F(RecordsTest, DataflowDefinitionsAreFoundByPosition) {
  readExperiment("Dataflow_definition: D1 TO_LOCAL\nDataflow_definition: D2 TO_PID 5\n");
  // Positions start at 0, so callers must compare with -1 to detect a missing definition.
  EXPECT_EQ(DRGetDataFlowDefIndex("EXP", "d2"), 1);
  EXPECT_EQ(DRGetDataFlowDefIndex("EXP", "D3"), -1);
  EXPECT_EQ(DRGetDataFlowDefIndex("NONE", "D1"), -1);
}

}  // namespace
