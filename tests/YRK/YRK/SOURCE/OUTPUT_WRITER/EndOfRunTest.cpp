#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPassesAndOverflows.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "tests/YRK/YRK/SOURCE/OUTPUT_WRITER/ReportRunFixture.h"
#include "tests/YRK/support/ReaderFixture.h"
#include "tests/support/TextFiles.h"

namespace {

enum { CONFLICTS = 13, MTL = 20, LATENCY = 28, PASSES = 29, OVERFLOWS = 30 };

// The end-of-run reports of the small run of ExecutorRecords, written with
// the file headers off so the files hold only what the end of the run wrote.
class EndOfRunTest : public ow_test::ReportRunFixture {
 protected:
  void SetUp() override {
    ReportRunFixture::SetUp();
    setting(COMPUTE_PASSES, 1);
    setting(MTL_USES_REDUNDANCY, 1);
    setting(LATENCY_WRITE_MINUS, 0);
    select({CONFLICTS, MTL, LATENCY, PASSES, OVERFLOWS});
  }
  void TearDown() override {
    ReportRunFixture::TearDown();
    TENrOfPasses = 0;
    TEPasses = nullptr;
    TEReportLastResources = 0;
  }
  void finish() {
    OutputWriterInitialise();
    OutputWriterFinish();
    OutputWriterCleanup();
  }
};

TEST_F(EndOfRunTest, PassesWithTheirCapacitiesAndDuration) {
  const double start = timeOf("17-December-2026_00:00:00");
  TEPassExperiment_t slot{2, 100.0, 60.25, 39.75};  // DOWN
  TEPass_t pass{start, start + 90061, &slot, 1};
  TENrOfPasses = 1;
  TEPasses = &pass;
  finish();
  const std::string text = file("passes.out");
  const std::vector<std::string> lines = {
      std::string(72, ' ') + "<Overall" + std::string(30, '.') + "><DOWN" + std::string(33, '.') + ">",
      std::string(57, ' ') + "         Pass         Pass         Used       Unused         Pass         Used       Unused ",
      " Pass                Start Time                  End Time     Duration     Capacity     Capacity     Capacity"
      "     Capacity     Capacity     Capacity ",
      "                   ddd_hh:mm:ss              ddd_hh:mm:ss   [hh:mm:ss]       Mbytes       Mbytes       Mbytes       Mbytes       Mbytes"
      "       Mbytes ",
      std::string(148, '-'),
      "    1 17-December-2026_00:00:00 18-December-2026_01:01:01     25:01:01       100.00        60.25        39.75"
      "       100.00        60.25        39.75 ",
  };
  std::string expected;
  for (const std::string& line : lines) expected += line + "\n";
  EXPECT_EQ(text, expected);

  // Without COMPUTE_PASSES only the pass lines.
  setting(COMPUTE_PASSES, 0);
  setting(OUTPUT_CSV_FORMAT, 1);
  finish();
  EXPECT_EQ(file("passes.out"), "1,17-December-2026_00:00:00,18-December-2026_01:01:01,25:01:01,100.00,60.25,39.75,100.00,60.25,39.75\n");
}

TEST_F(EndOfRunTest, OverflowsInStartOrderWithTheLostVolumeInTheirStoreColumn) {
  const double day = timeOf("17-December-2026_00:00:00");
  TEOverflow_t late{day + 3600, day + 7200, 12.3456};
  TEOverflow_t early{day, day + 60, 1.0};
  run.experiment(3).dataStores[0]->nrOfOverflows = 1;
  run.experiment(3).dataStores[0]->overflows = &late;
  run.experiment(3).dataStores[1]->nrOfOverflows = 1;
  run.experiment(3).dataStores[1]->overflows = &early;
  finish();
  const std::string expected =
      "  Overflow                Start Time                  End Time     Duration             SSMM            SSMM\n"
      "                        ddd_hh:mm:ss              ddd_hh:mm:ss [hhhh:mm:ss]             DS_A            DS_B\n" +
      std::string(108, '-') +
      "\n"
      "         1 17-December-2026_00:00:00 17-December-2026_00:01:00   0000:01:00                -            1.00\n"
      "         2 17-December-2026_01:00:00 17-December-2026_02:00:00   0001:00:00            12.35               -\n";
  EXPECT_EQ(file("overflows.out"), expected);
  run.experiment(3).dataStores[0]->nrOfOverflows = 0;
  run.experiment(3).dataStores[1]->nrOfOverflows = 0;
}

TEST_F(EndOfRunTest, OverflowOrder) {
  OWOverflow_t a{}, b{};
  a.start = 10;
  b.start = 20;
  EXPECT_EQ(compareOverflowsStartTimes(&a, &b), -1);
  EXPECT_EQ(compareOverflowsStartTimes(&b, &a), 1);
  EXPECT_EQ(compareOverflowsStartTimes(&a, &a), 0);
  b.start = std::nan("");
  EXPECT_EQ(compareOverflowsStartTimes(&a, &b), 0);
}

// The closing conflicts go to "conflicts.out"; of the MTL conflicts raised
// while closing, the first stands under the closed period's line and the
// others under the last period's, whose Total and Redundant cells are "-".
TEST_F(EndOfRunTest, ClosingConflictsAndMTLPeriods) {
  TECurrentTime = 3600;
  run.conflict("SPACECRAFT", "MAX_MTL_COMMANDS", "period 1 over", 3, 0);
  run.conflict("SPACECRAFT", "max_mtl_commands", "period 2 over", 3, 0);
  run.conflict("ALPHA", "EXP_SEQS_OVERLAP", "", 2, 0);
  unsigned totals[4] = {1, 2, 3, 4};
  unsigned commands[4] = {0, 1, 0, 2};
  TEReportMTLResources = 1;
  TEMTLResourcesTime = 0;
  TEMTLResourcesDefined = 1;
  TEMTLResourcesValue = 5;
  TEMTLResourcesNrOfCmds = 7;
  TEMTLResourcesTotal = 9;
  TEMTLExpResourcesTotal = totals;
  TEMTLExpResourcesNrOfCmds = commands;
  TEReportLastResources = 1;
  TELastResourcesDefault = 1;  // no periods: no time
  TELastResourcesDefined = 0;
  TELastResourcesNrOfCmds = 3;
  TEExpLastResourcesTotal = totals;
  TEExpLastResourcesNrOfCmds = commands;
  finish();
  const std::string pair = [] {
    std::string cells;
    const char* values[4][2] = {{"1", "0"}, {"2", "1"}, {"3", "0"}, {"4", "2"}};
    for (const auto& v : values) cells += std::string("          ") + v[0] + "       " + v[1] + "      ";
    return cells;
  }();
  const std::string columns =
      "Elapsed time    Allocated   Timeline        Total  Redundant     |ALPHA             |     |BETA              |"
      "     |DOWN              |     |SSMM              |\n"
      "ddd_hh:mm:ss     MTL cmds   MTL cmds     MTL cmds   MTL cmds     |Total    Period   |     |Total    Period   |"
      "     |Total    Period   |     |Total    Period   |\n" +
      std::string(12 + 3 + 21 + 24 + 100, '-') + "\n";
  EXPECT_EQ(file("MTL_resources.out"),
            columns + "000_06:00:00            5          7            9          2" + pair +
                "\n# ^-- *** Conflict [ERROR]: period 1 over *** --^\n" +
                "           -            -          3            -          -" + pair +
                "\n# ^-- *** Conflict [ERROR]: period 2 over *** --^\n");
  const std::string conflicts = file("conflicts.out");
  EXPECT_NE(conflicts.find("000_07:00:00   Experiment SPACECRAFT conflict MAX_MTL_COMMANDS group TIMELINE severity "
                           "ERROR type VIOLATED\n               Description: period 1 over\n"),
            std::string::npos)
      << conflicts;
  EXPECT_NE(conflicts.find("Experiment ALPHA conflict EXP_SEQS_OVERLAP group TIMELINE severity WARNING type VIOLATED\n"
                           "               Time: "),
            std::string::npos);
}

// The downlink DOWN drains both stores of SSMM (neither has an FTS entry).
// Period 0: DS_A's data are all down after 2.5 days, DS_B had none but its
// period marker took 3.2 days; period 1: DS_A's data are not all down yet,
// DS_B has nothing.
TEST_F(EndOfRunTest, LatencyMaximaStoreCellsAndLegend) {
  char target[] = "SSMM";
  run.experiment(2).description->dataflowTarget = target;
  TELatencyPeriod_t storeA[2] = {{1, 1, 2.5 * 86400, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}};
  TELatencyPeriod_t storeB[2] = {{0, 0, 0, 0, 0, 3.2 * 86400, 1}, {}};
  for (int s = 0; s < 2; ++s) {
    run.experiment(3).dataStores[s]->nrOfLatencyPeriods = 2;
    run.experiment(3).dataStores[s]->ftsIndex = -1;
  }
  run.experiment(3).dataStores[0]->latencyPeriods = storeA;
  run.experiment(3).dataStores[1]->latencyPeriods = storeB;
  double periodTimes[2] = {0, 86400};
  TELatencyPeriodIndex = 1;
  TELatencyPeriodTime = periodTimes;
  const std::string header = "Elapsed time      DOWN      DOWN      DOWN\n"
                             "ddd_hh:mm:ss   Maximum      DS_A      DS_B\n" +
                             std::string(42, '-') + "\n";
  setting(LATENCY_WRITE_MINUS, 1);
  finish();
  EXPECT_EQ(file("DS_latency.out"), header +
                                        "000_06:00:00        3-        2         3-\n"
                                        "001_06:00:00        +         +         --\n"
                                        "\n#\n"
                                        "# [n]    Latency value (in days) based on acquired data in period\n"
                                        "# [n-]   No acquired data in period, estimated latency value (in days)\n"
                                        "# [+]    No latency computed because not all acquired data downloaded\n"
                                        "# [--]   No acquired data in period, no estimated latency available\n"
                                        "#\n");
  // An acquired 3.1 days instead: the maximum is 3 days and no estimate.
  storeA[0].latency = 3.1 * 86400;
  setting(LATENCY_WRITE_MINUS, 0);
  setting(OUTPUT_CSV_FORMAT, 1);
  finish();
  EXPECT_EQ(file("DS_latency.out"), "Elapsed time,DOWN,DOWN,DOWN\n"
                                    "ddd_hh:mm:ss,Maximum,DS_A,DS_B\n"
                                    "000_06:00:00,3,3,3\n"
                                    "001_06:00:00,+,+,-\n"
                                    "\n#\n"
                                    "# [n]    Latency value (in days) based on acquired data or estimated\n"
                                    "# [+]    No latency computed because not all acquired data downloaded\n"
                                    "# [-]    No acquired data in period, no estimated latency available\n"
                                    "#\n");
  TELatencyPeriodIndex = -1;
  TELatencyPeriodTime = nullptr;
  for (int s = 0; s < 2; ++s) run.experiment(3).dataStores[s]->nrOfLatencyPeriods = 0;
  run.experiment(2).description->dataflowTarget = nullptr;
}

}  // namespace

namespace {

// A quoted multi-line text stands one quoted line per continuation line, in
// an executed-action line and in the Init_SP statement of the final states.
TEST_F(EndOfRunTest, MultiLineTextsInActionLinesAndFinalStates) {
  char text[] = "ab\ncd";
  DRParamValue_t note{};
  note.valueType = DR_VALUE_UNCHECKED;
  note.isString = 1;
  note.hasLongText = 1;
  note.longText = text;
  DRParamValue_t count{};
  count.valueType = DR_VALUE_INT;
  count.intValue = 3;
  DRParameter_s noteDef{}, countDef{};
  std::snprintf(noteDef.label, sizeof noteDef.label, "TEXT");
  std::snprintf(countDef.label, sizeof countDef.label, "N");
  TEParamValue_t values[2] = {{1, note}, {1, count}};
  DRParameter_s* definitions[2] = {&noteDef, &countDef};
  TEActionChange_t& load = run.actionChange("ALPHA", "LOAD", "SCI");
  load.nrOfParameters = 2;
  load.parameterValues = values;
  load.parameterDefinitions = definitions;
  CROutputAlignment[1] = CRDataOutAlignment[1];
  select({16, 21});
  run.stateParam().value = note;
  std::snprintf(run.stateParam().parameterName, sizeof run.stateParam().parameterName, "NOTE");
  OutputWriterInitialise();
  OutputWriterTimeStep();
  OutputWriterFinish();
  OutputWriterCleanup();
  const std::string margin(42, ' ');
  const std::string textMargin(45, ' ');
  EXPECT_EQ(file("actions.out"), "000_06:00:00   ALPHA       SCI         LOAD ( \\\n" + margin + "TEXT = \\\n" + textMargin +
                                     "\"ab\"\n" + textMargin + "\"cd\" \\\n" + margin + "N = 3)\n");
  const std::string indent(5 + 4 + 12, ' ');
  EXPECT_NE(file("final_states.out")
                .find("Init_SP: ALPHA NOTE = \\\n" + indent + "\"ab\" \\\n" + indent + "\"cd\" \n\n"),
            std::string::npos)
      << file("final_states.out");
  run.stateParam().value = DRParamValue_t{};
  CROutputAlignment[1] = CROutputAlignment_t{};
}

}  // namespace
