#include "DescriptionReaderFixture.h"

namespace {

class DispatchTest : public DescriptionReaderFixture {};

TEST_F(DispatchTest, AKeywordClosesInnerSectionsOrIsRefusedOutsideItsChain) {
  loadExperiment(
      "Module: M\n"
      "  Module_state: S\n"
      "    MS_power: 2\n"
      "  Module_level: LEVEL2\n"
      "Mode_class: OFF\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Keyword Mode_class not allowed in section Module",
                        "   In file zorix.edf at line 6"}));
  EXPECT_EQ(DRGetModuleL("EXP", "M")->level, 1);
  EXPECT_EQ(DRGetModuleStateL("EXP", "M", "S")->power[0], 2.0);
}

TEST_F(DispatchTest, CountersAnnounceTheirInstances) {
  loadExperiment(
      "Nr_of_modules: 2\n"
      "Module: M1\n"
      "Module: M2\n"
      "Module: M3\n"
      "  Module_level: LEVEL3\n"
      "Nr_of_modes: 2\n"
      "Mode: X\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Too many instances in section Module", "   In file zorix.edf at line 5",
                        "   Info: Exceeded maximum of 2, instance ignored"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Not enough instances in section Mode: 2 counted, 1 found",
                        "   Info: Expected 2 instances but only got 1"}));
  EXPECT_EQ(DRGetNrOfModulesL("EXP"), 2);
  EXPECT_EQ(DRGetModuleL("EXP", "M3"), nullptr);
  EXPECT_EQ(logger.lines().size(), 6u) << allLines();
}

TEST_F(DispatchTest, ALaterSectionClosesAnIncompleteCountedOne) {
  loadExperiment(
      "Nr_of_modules: 3\n"
      "Module: M1\n"
      "Local_memory: 5\n");
  // The Error names the counter's line in its text (CheckPlacesTest), not the
  // line that closed the section.
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Not enough instances in section Module: 3 counted, 1 found",
                        "   Info: Expected 3 instances but only got 1"}));
}

struct DispatchCase {
  std::string body;
  std::vector<std::string> lines;
};

TEST_F(DispatchTest, KeywordStatusesGuardTheirSections) {
  const DispatchCase cases[] = {
      {"Module: M\nNr_of_modules: 1\n",
       {"DescriptionReader: Error: Instances already found for keyword Nr_of_modules"}},
      {"Module: M\n  Module_level: LEVEL1\n  Module_level: LEVEL2\n",
       {"DescriptionReader: Error: Keyword Module_level already encountered, ignored"}},
      {"Nr_of_modules: 1\nModule_level: LEVEL1\n",
       {"DescriptionReader: Error: Keyword Module_level not yet allowed, ignored"}},
      {"Nr_of_modules: 1\nModule: A\nLocal_memory: 5\nModule: B\n",
       {"DescriptionReader: Error: Not allowed to define new section Module", "   In file zorix.edf at line 5",
        "   Info: Keyword Nr_of_modules has already been encountered"}},
      {"Bogus: 1\n", {"DescriptionReader: Error: Unknown keyword Bogus found"}},
  };
  for (const DispatchCase& c : cases) {
    EXPECT_EQ(loadExperiment(c.body), YRK_SEVERITY_ERROR) << c.body;
    EXPECT_TRUE(hasLines(c.lines)) << c.body;
  }
  loadExperiment("Module: A\n  Module_level: LEVEL2\nModule: B\n  Module_level: LEVEL3\n");
  EXPECT_EQ(DRGetErrorSeverity(), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(DRGetModuleL("EXP", "B")->level, 2);
}

TEST_F(DispatchTest, RefusedCountersAndInstancesLeaveNoTrace) {
  loadExperiment(
      "Nr_of_modules: x\n"
      "Nr_of_modules: 1\n"
      "Module: \"QUOTED\"\n"
      "  Module_level: LEVEL2\n"
      "  Module_state: S\n"
      "Local_memory:\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid integer value x", "   In file zorix.edf at line 2"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid (non-label) item QUOTED", "   In file zorix.edf at line 4"}));
  EXPECT_EQ(DRGetNrOfModulesL("EXP"), 0);
  // The refused module's own lines are dropped silently; only the two errors and their notes are published.
  EXPECT_EQ(DRErrorBuffer.nrOfMessages, 5) << allLines();
}

TEST_F(DispatchTest, ItemChecksExplainWhatTheKeywordExpects) {
  const DispatchCase cases[] = {
      {"FOV: F\n  FOV_lookat: 1 2\n",
       {"DescriptionReader: Error: Not enough items found", "   In file zorix.edf at line 3",
        "   Info: Keyword FOV_lookat expects 3 real value items"}},
      {"Local_memory: 1 2\n",
       {"DescriptionReader: Error: Too many items found", "   In file zorix.edf at line 2",
        "   Info: Keyword Local_memory expects a single real value"}},
      {"Mode: M\n  PID_enable_flags: 3 ENABLE 4\n",
       {"DescriptionReader: Error: Missing enumeration item in dataset", "   In file zorix.edf at line 3",
        "   Info: Keyword PID_enable_flags expects 1 or more datasets of:", "   Info: integer | enumeration"}},
      {"Local_memory: 5 [bits/sec]\n",
       {"DescriptionReader: Error: Unknown or incompatible unit bits/sec", "   In file zorix.edf at line 2"}},
      {"Dataflow: BOGUS X\n",
       {"DescriptionReader: Error: Invalid enumeration BOGUS", "   In file zorix.edf at line 2",
        "   Info: Enumeration flow type should be of: ",
        "   Info: TO|FROM|TO_DS|FROM_DS|FROM_FTS|COMPRESS|RESET|COMPRESS_DS|RESET_DS|TO_FLOW",
        "   Info: Keyword Dataflow expects the following data items:",
        "   Info: enumeration | identifier | [identifier] | [identifier]"}},
      {"Parameter: P\n  Resource: BOGUS\n",
       {"DescriptionReader: Error: Invalid enumeration BOGUS", "   In file zorix.edf at line 3",
        "   Info: Enumeration resource should be of: ",
        "   Info: DURATION|MIN_DURATION|COMPRESSION|DATA_STORE_PACKET_SIZE|REPEAT|SEPARATION|DATA_STORE..."}},
      {"Global_actions: A B=1\n", {"DescriptionReader: Error: No value allowed for item B"}},
      {"Global_actions: A-1 -B\n", {"DescriptionReader: Error: Invalid identifier -B"}},
      {"Action: A\n  Separation: 2031-001T00:00:00Z\n",
       {"DescriptionReader: Error: Invalid relative time 2031-001T00:00:00Z"}},
      {"Action: A\n  Separation: soon\n", {"DescriptionReader: Error: Invalid time value soon"}},
      {"Action: A\n  Run_actions: B (P=1 [FIXED])\n", {"DescriptionReader: Error: FIXED not allowed for item P"}},
      {"Action: A\n  Update_at_start: CONDITION (P=1 [RANGE_MIDDLE]) MODE M\n",
       {"DescriptionReader: Error: No unit allowed for item P"}},
  };
  for (const DispatchCase& c : cases) {
    EXPECT_EQ(loadExperiment(c.body), YRK_SEVERITY_ERROR) << c.body;
    EXPECT_TRUE(hasLines(c.lines)) << c.body;
  }
}

TEST_F(DispatchTest, ParameterUpdateIsAnotherNameOfParameterUwr) {
  loadExperiment(
      "Mode: M\n"
      "Parameter: P\n"
      "  Raw_type: UINT\n"
      "  Parameter_value: 1\n"
      "    Parameter_update: MODE M\n");
  const DRParVal_t* value = DRGetParameterL("EXP", "P", nullptr)->paramValue[0];
  ASSERT_EQ(value->hasUpdateWhenReady, 1) << allLines();
  EXPECT_STREQ(value->updateWhenReady->mode, "M");
}

TEST_F(DispatchTest, LinkSectionsReopenRecords) {
  load("Experiment: A\n"
       "  Module: M\n"
       "  Parameter: P\n"
       "    Raw_type: UINT\n"
       "    Eng_type: TEXT\n"
       "    Parameter_value: 4 FOUR\n"
       "  Action: ACT\n"
       "Experiment: B\n"
       "Link_section: EXPERIMENT A\n"
       "  Link_section: MODULE M\n"
       "    Module_level: LEVEL3\n"
       "  Link_section: PARAMETER P\n"
       "    Link_section: PARAM_VALUE FOUR\n"
       "      Parameter_run: ACT\n"
       "  Link_section: ACTION ACT\n"
       "    Duration: 2 [min]\n");
  EXPECT_EQ(DRGetErrorSeverity(), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(DRGetModuleL("A", "M")->level, 2);
  EXPECT_EQ(DRGetActionL("A", "ACT")->duration, 120.0);
  const DRParVal_t* value = DRGetParameterL("A", "P", nullptr)->paramValue[0];
  ASSERT_EQ(value->hasRunAction, 1);
  EXPECT_STREQ(value->runAction->label, "ACT");
}

TEST_F(DispatchTest, UnknownLinksIgnoreTheirSection) {
  const DispatchCase cases[] = {
      {"Module: M\nLink_section: MODULE X\n  Module_level: LEVEL2\n",
       {"DescriptionReader: Error: Can not link to section Module X", "   In file zorix.edf at line 3",
        "   (Base directory: " + dir.path().string() + ")", "   Info: From parent section Experiment EXP"}},
      {"Module: M\nLink_section: MODULE_STATE S\n",
       {"DescriptionReader: Error: Can not link to section Module state S", "   In file zorix.edf at line 3",
        "   (Base directory: " + dir.path().string() + ")", "   Info: From parent section Module M"}},
      {"Parameter: P\nLink_section: PARAMETER P NOACT\n",
       {"DescriptionReader: Error: Invalid action NOACT in link section Parameter"}},
      {"Action: A\nLink_section: PARAMETER Q A\n",
       {"DescriptionReader: Error: Can not link to section Parameter Q", "   In file zorix.edf at line 3",
        "   (Base directory: " + dir.path().string() + ")", "   Info: Linking to parameter of action A",
        "   Info: From parent section Experiment EXP"}},
      {"Link_section: MODULE_STATE S\n",
       {"DescriptionReader: Error: Link section Module state not allowed in section Experiment"}},
      {"Module: M\nLink_section: MODULE M A\n  Module_level: LEVEL2\n",
       {"DescriptionReader: Warning: Action not allowed on link section Module", "   In file zorix.edf at line 3",
        "   (Base directory: " + dir.path().string() + ")", "   Info: Action is being ignored here"}},
  };
  for (const DispatchCase& c : cases) {
    loadExperiment(c.body);
    EXPECT_TRUE(hasLines(c.lines)) << c.body;
    EXPECT_EQ(DRErrorBuffer.severity >= YRK_SEVERITY_WARNING, true);
  }
  EXPECT_EQ(DRGetModuleL("EXP", "M")->level, 1) << "the warned link still reopens the module";
}

}  // namespace
