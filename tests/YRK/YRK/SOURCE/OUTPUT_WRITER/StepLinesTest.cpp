/*
 * Drives the output writer step by step over hand-filled executor records and compares the report
 * files it leaves behind. SetUp selects the reports of one table, installs power model stubs and
 * fills a fixed state; runSteps then plays three steps that add and clear change records. Two
 * tests compare every file of that run with stored text and CSV versions, while the others run
 * shorter sequences on a few reports and look for particular lines. Records, settings and hooks
 * are globals that the writer reads when it is called, so they are put in place before the call
 * that uses them, and files are read only after OutputWriterCleanup.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "tests/YRK/YRK/SOURCE/OUTPUT_WRITER/ReportRunFixture.h"
#include "tests/YRK/support/ReaderFixture.h"
#include "tests/support/TextFiles.h"

namespace {

// Report files and their indices in the configuration's enumeration.
struct Report {
  int id;
  const char* name;
};
// SetUp selects from this table and both comparison tests loop over it, so a new row also needs an
// expected file in the text and in the CSV folder.
const Report kReports[] = {
    {0, "mode_changes.out"},  {1, "MS_changes.out"},      {2, "action_changes.out"}, {3, "SP_changes.out"},
    {5, "power_avg.out"},     {6, "power_peak.out"},      {7, "power_low.out"},      {9, "data_rate_avg.out"},  {10, "data_rate_peak.out"},
    {12, "dataflows.out"},    {13, "conflicts.out"},      {14, "modes.out"},         {15, "module_states.out"},
    {16, "actions.out"},      {17, "state_params.out"},   {18, "timeline.out"},      {20, "MTL_resources.out"},
    {26, "bus_traffic.out"},  {27, "DS_transfers.out"},   {32, "DS_fill_rate.out"},
};

// Plain functions, because the power model hooks are function pointers.
double batteryDoD() { return 42.5; }
int yes() { return 1; }

// The braces zero the members that are not set here.
DRParamValue_t intValue(int value) {
  DRParamValue_t v{};
  v.valueType = DR_VALUE_INT;
  v.intValue = value;
  return v;
}

// Three steps of a small run written with every report selected and the file
// headers off, so the files hold only column headers and lines.
class StepLinesTest : public ow_test::ReportRunFixture {
 protected:
  void SetUp() override {
    ReportRunFixture::SetUp();
    // The base fixture's setting keeps the first value it sees for an id, so a test can change a
    // switch again and TearDown still restores the value from before SetUp.
    setting(OUTPUT_AVAIL_RESOURCES, 1);
    setting(COMPUTE_DS_LATENCY, 0);
    setting(MTL_USES_REDUNDANCY, 0);
    for (int& written : CRWriteOutputFile) written = 0;
    for (const Report& report : kReports) CRWriteOutputFile[report.id] = 1;
    // With interval 2 the profiles of the three-step run fall on steps 0 and 2, which leaves step
    // 1 to the reports that follow changes.
    OWSetReportingInterval(2);
    CROutputAlignment[1] = CRDataOutAlignment[1];
    yrkng_PowerModel_isAvailable = yes;
    yrkng_PowerModel_hasBattery = yes;
    yrkng_PowerModel_getBatteryDoD = batteryDoD;
    fillState();
  }
  void TearDown() override {
    // The base class closes the writer first, while the hooks are still installed; they are
    // removed only afterwards.
    ReportRunFixture::TearDown();
    yrkng_PowerModel_isAvailable = nullptr;
    yrkng_PowerModel_hasBattery = nullptr;
    yrkng_PowerModel_getBatteryDoD = nullptr;
    OWSetReportingInterval(100);
    // The kilowatt test points this list at its own local variables, so pointer and count are
    // dropped before another test can use them.
    CRNrOfOutputFormats = 0;
    CROutputFormat = nullptr;
    CROutputAlignment[1] = CROutputAlignment_t{};
  }
  // Nothing here adds the figures up, so they are kept consistent by hand. Average power is 10 +
  // 2.5 = 12.5, memory 2.5 + 9.75 = 12.25 and accumulated data 7.75 + 22.75 = 30.5; the two data
  // stores hold 4.5 + 5.25 = 9.75, the memory of their experiment. Change one number and its
  // partners and the expected files have to follow.
  void fillState() {
    std::strcpy(run.experiment(0).modeLabel, "SCIENCE");
    std::strcpy(run.experiment(2).modeLabel, "ON");
    std::strcpy(run.experiment(3).modeLabel, "ON");
    std::strcpy(run.experiment(0).modules[0]->stateLabel, "OFF");
    run.stateParam().value = intValue(3);
    TEAvailablePower = 50;
    TEAvailableDownlink = 2000;
    TETotalDataBusRate = 1500;
    TEDataBus[0]->rate = 1500;
    double* total = TETotalResources.value;
    total[TE_RES_AVG_POWER] = 12.5, total[TE_RES_PEAK_POWER] = 20, total[TE_RES_LOW_POWER] = -3e-21;  // written as 0, never as -0.000
    total[TE_RES_AVG_UPLOAD] = 1000, total[TE_RES_AVG_DOWNLOAD] = 800;
    total[TE_RES_PEAK_UPLOAD] = 1200, total[TE_RES_PEAK_DOWNLOAD] = 900;
    total[TE_RES_MEMORY] = 12.25, total[TE_RES_ACCUMULATED] = 30.5;
    double* alpha = run.experiment(0).resources.value;
    alpha[TE_RES_AVG_POWER] = 10, alpha[TE_RES_PEAK_POWER] = 16;
    alpha[TE_RES_AVG_UPLOAD] = 1000, alpha[TE_RES_AVG_DOWNLOAD] = 0, alpha[TE_RES_MEMORY] = 2.5;
    alpha[TE_RES_ACCUMULATED] = 7.75;
    run.experiment(1).resources.value[TE_RES_AVG_POWER] = 2.5;
    run.experiment(2).resources.value[TE_RES_AVG_UPLOAD] = 800;
    run.experiment(2).resources.value[TE_RES_ACCUMULATED] = 22.75;
    run.experiment(3).resources.value[TE_RES_MEMORY] = 9.75;
    run.experiment(3).resources.value[TE_RES_ACCUMULATED] = 22.75;
    run.experiment(3).dataStores[0]->resources.value[TE_RES_MEMORY] = 4.5;
    run.experiment(3).dataStores[1]->resources.value[TE_RES_MEMORY] = 5.25;
    run.experiment(0).dataFlowDefs[0]->rate = 1000;
  }

  // Step 0: an action with a parameter; step 1: changes, conflicts, a
  // transfer, no action; step 2: a nested and a repeating action.
  void runSteps() {
    OutputWriterInitialise();
    // Times count in seconds from the reference date, which the base fixture sets to 06:00, so 0,
    // 60 and 120 are reported as 06:00:00, 06:01:00 and 06:02:00.
    TECurrentTime = 0;
    TEActionChange_t& start = run.actionChange("ALPHA", "OBS_START", "SCIENCE");
    // The action record stores only pointers to the parameter and its value, so these are static
    // and outlive the block that fills them in. Definitions are passed as an array of pointers,
    // which is why gainDef exists.
    static DRParameter_s gain{};
    std::strcpy(gain.label, "GAIN");
    static TEParamValue_t gainValue{1, intValue(3)};
    static DRParameter_s* gainDef = &gain;
    start.nrOfParameters = 1;
    start.parameterValues = &gainValue;
    start.parameterDefinitions = &gainDef;
    OutputWriterTimeStep();
    run.clearChanges();

    TECurrentTime = 60;
    // The current label and the change record are separate data, so a change of mode is entered in
    // both. The module state and the state parameter below are handled the same way.
    std::strcpy(run.experiment(0).modeLabel, "IDLE");
    run.modeChange("ALPHA", "SCIENCE", "IDLE", TE_CHANGE_BY_TRIGGER);
    std::strcpy(run.experiment(0).modules[1]->stateLabel, "WARM");
    run.moduleStateChange("ALPHA", "M2", "", "WARM", TE_CHANGE_BY_STATE);
    run.stateParam().value = intValue(4);
    run.stateParamChange("ALPHA", "GAIN", intValue(4));
    run.conflict("ALPHA", "EXP_SEQS_OVERLAP", "", 3, 0);
    run.conflict("ALPHA", "POWER_LIMIT", "over budget", 2, 1);
    run.conflict("SPACECRAFT", "MAX_MTL_COMMANDS", "too many commands", 3, 0);
    run.transfer("SSMM", "DS_A", "DS_B", 5.5);
    run.fillChange(30, 100, 250);
    run.fillChange(60, 0, 125.5);
    TEReportMTLResources = 1;
    TEMTLResourcesTime = 0;
    TEMTLResourcesDefined = 1;
    TEMTLResourcesValue = 10;
    TEMTLResourcesNrOfCmds = 12;
    TEMTLResourcesTotal = 15;
    // Static because the globals keep these addresses after the function returns.
    static unsigned totals[4] = {8, 123456, 0, 0};
    static unsigned commands[4] = {3, 9, 0, 0};
    TEMTLExpResourcesTotal = totals;
    TEMTLExpResourcesNrOfCmds = commands;
    OutputWriterTimeStep();
    run.clearChanges();
    // Lowered again so that the resources are requested for step 1 alone.
    TEReportMTLResources = 0;

    TECurrentTime = 120;
    TEActionChange_t& nested = run.actionChange("ALPHA", "SUB_STEP", "IDLE");
    nested.actionType = TE_ACTION_NESTED;
    nested.callLevel = 2;
    TEActionChange_t& repeat = run.actionChange("BETA", "HEATER", "");
    repeat.source = TE_SOURCE_REPEAT_ACTION;
    run.conflict("BETA", "DATA_LIMIT", "store full", 4, 0);
    OutputWriterTimeStep();
    run.clearChanges();
    // Closing the files here lets the tests read them as soon as runSteps returns.
    OutputWriterCleanup();
  }

  std::string expected(const std::string& form, const char* name) {
    return qent_test::readText(qent_test::fixturePath("YRK/output_writer/steps/" + form + "/" + name));
  }

};

TEST_F(StepLinesTest, TextReportsMatchTheExpectedFiles) {
  runSteps();
  EXPECT_EQ(OWGetNrOfMessages(), 0);
  for (const Report& report : kReports) EXPECT_EQ(file(report.name), expected("text", report.name)) << report.name;
}

TEST_F(StepLinesTest, CSVReportsMatchTheExpectedFiles) {
  // Switched before runSteps, because the column headers depend on the format too.
  setting(OUTPUT_CSV_FORMAT, 1);
  runSteps();
  for (const Report& report : kReports) EXPECT_EQ(file(report.name), expected("csv", report.name)) << report.name;
}

// The battery depth of discharge is a percentage: a power unit other than
// Watts must not scale it, while the power values are scaled.
TEST_F(StepLinesTest, DepthOfDischargeIsNotScaledByThePowerFactor) {
  // The factor 0.001 turns 50 W into 0.0500 kW. The depth of discharge takes over the format's
  // four decimals but not its factor, so 42.5 becomes 42.5000.
  CROutputFormat_t kiloWatts{CR_OUTPUT_POWER, CR_LEVEL_TOTAL, "", "", "kW", 0.001, CR_FORMAT_FP, 10, 4, ""};
  CROutputFormat_t* formats[] = {&kiloWatts};
  CROutputFormat = formats;
  CRNrOfOutputFormats = 1;
  for (int& written : CRWriteOutputFile) written = 0;
  CRWriteOutputFile[5] = 1;
  OutputWriterInitialise();
  OutputWriterTimeStep();
  OutputWriterCleanup();
  const std::string text = file("power_avg.out");
  EXPECT_NE(text.find("     (kW)          (%)         (kW)"), std::string::npos) << text;
  // Available 50 W and total 12.5 W in kW; the depth of discharge as it is.
  EXPECT_NE(text.find("000_06:00:00       0.0500      42.5000       0.0125"), std::string::npos) << text;
}

// With interval 3 the profiles are written at steps 0 and 3 only; transfers
// at every step that has one.
TEST_F(StepLinesTest, ProfilesFollowTheReportingInterval) {
  // Replaces the interval of 2 from SetUp.
  OWSetReportingInterval(3);
  OutputWriterInitialise();
  for (int step = 0; step < 5; ++step) {
    TECurrentTime = 60.0 * step;
    run.transfer("SSMM", "DS_A", "DS_B", step);
    OutputWriterTimeStep();
    run.clearChanges();
  }
  OutputWriterCleanup();
  const std::string power = file("power_avg.out");
  const std::string bus = file("bus_traffic.out");
  for (const std::string& text : {power, bus}) {
    // The leading newline and the trailing space tie the match to the time column at the start of
    // a line. Step 3 is 180 s after 06:00, hence 06:03:00.
    EXPECT_NE(text.find("\n000_06:00:00 "), std::string::npos);
    EXPECT_NE(text.find("\n000_06:03:00 "), std::string::npos);
    EXPECT_EQ(text.find("\n000_06:01:00 "), std::string::npos);
    EXPECT_EQ(text.find("\n000_06:04:00 "), std::string::npos);
  }
  const std::string transfers = file("DS_transfers.out");
  for (const char* time : {"000_06:00:00", "000_06:01:00", "000_06:02:00", "000_06:03:00", "000_06:04:00"})
    EXPECT_NE(transfers.find(std::string("\n") + time + " "), std::string::npos) << time;
}

}  // namespace

namespace {

// One column per configured item; the integrated power shows "Wh" whatever
// the power unit, values are written without factor with the format's
// decimals.
TEST_F(StepLinesTest, ResourcesReportColumnsAndValues) {
  CRResourceReportDef_t energy{CR_REPORT_POWER_TOTAL_INT, "ENERGY", 0, nullptr, nullptr, ""};
  CRResourceReportDef_t rate{7, "RATE", 0, nullptr, nullptr, ""};
  CRResourceReportDef_t* definitions[] = {&energy, &rate};
  CRResourceReportList = definitions;
  CRNrOfResourcesReportDef = 2;
  // The third record has no definition. Its value is still written, as 1.00 with two decimals, but
  // it gets no column header and the rule does not extend over it.
  TEReportRecord_t records[3] = {{&energy, nullptr, 12.3456, nullptr, 0}, {&rate, nullptr, 99.5, nullptr, 0},
                                 {nullptr, nullptr, 1.0, nullptr, 0}};
  TEReportResources = TEReportResources_t{3, records};
  select({31});
  OutputWriterInitialise();
  OutputWriterTimeStep();
  OutputWriterCleanup();
  // Each item takes 26 characters, so the rule is 12 for the time plus 2 * 26 = 52. ENERGY is
  // rounded to three decimals, 12.3456 to 12.346, and RATE to none, 99.5 to 100.
  EXPECT_EQ(file("res_report.out"), "Elapsed time                    ENERGY                      RATE\n"
                                    "ddd_hh:mm:ss                        Wh               bits/second\n" +
                                        std::string(12 + 52, '-') +
                                        "\n000_06:00:00                    12.346                       100"
                                        "                      1.00\n");
  // These globals point at local variables and TearDown does not reset them, so it is done here.
  // The check above is an EXPECT, so a mismatch still reaches these lines.
  TEReportResources = TEReportResources_t{};
  CRResourceReportList = nullptr;
  CRNrOfResourcesReportDef = 0;
}

}  // namespace

namespace {

// An executor whose experiments appear only after the output writer's set-up
// gets its number formats looked up then, not read past the end.
TEST_F(StepLinesTest, ExperimentsThatAppearAfterTheSetUp) {
  select({5});
  const int experiments = TENrOfExperiments;
  // A count of zero hides the experiments during set-up only; the records themselves stay filled,
  // so the step can report 10 and 2.5 for the first two.
  TENrOfExperiments = 0;
  OutputWriterInitialise();
  TENrOfExperiments = experiments;
  OutputWriterTimeStep();
  OutputWriterCleanup();
  const std::string text = file("power_avg.out");
  EXPECT_NE(text.find("\n000_06:00:00       50.000       42.500       12.500          10.000           2.500"),
            std::string::npos)
      << text;
}

}  // namespace

namespace {

// Without a mass memory the data-rate reports open with the totals group:
// upload and download, and in the average report memory and accumulated data.
TEST_F(StepLinesTest, DataRateTotalsWithoutMassMemory) {
  // This field is what marks the experiment as the mass memory.
  run.experiment(3).description->dataflow = DR_DATAFLOW_TO;
  setting(OUTPUT_AVAIL_RESOURCES, 0);
  select({9, 10});
  OutputWriterInitialise();
  OutputWriterTimeStep();
  OutputWriterCleanup();
  // The totals heading is as wide as its four columns: 3 blanks, "<Total", 24 dots and ">" make
  // 34, which equals 9 + 9 + 8 + 8.
  const std::string average = file("data_rate_avg.out");
  // Line 1 to 3 of the header, then the first line after the rule.
  const std::vector<std::string> prefixes = {
      std::string(12, ' ') + "   <Total" + std::string(9 + 15, '.') + ">",
      "Elapsed time   Upload Download  Memory   Accum",
      "ddd_hh:mm:ss     (bits/second) (Mbyte) (Mbyte)",
      "000_06:00:00      1000     800   12.25   30.50",
  };
  std::vector<std::string> lines;
  for (size_t at = 0; at < average.size(); at = average.find('\n', at) + 1)
    lines.push_back(average.substr(at, average.find('\n', at) - at));
  ASSERT_EQ(lines.size(), 5u) << average;
  // Index 3 of the file is the rule, so the fourth prefix is compared with index 4. Only prefixes
  // are compared, as the experiments' columns follow.
  for (size_t i = 0; i < prefixes.size(); ++i)
    EXPECT_EQ(lines[i < 3 ? i : i + 1].substr(0, prefixes[i].size()), prefixes[i]) << average;
  const std::string peak = file("data_rate_peak.out");
  EXPECT_NE(peak.find("\n000_06:00:00      1200     900"), std::string::npos) << peak;
  run.experiment(3).description->dataflow = DR_DATAFLOW_MASS_MEMORY;
}

// CSV: the three header lines of the totals group have the same cells.
TEST_F(StepLinesTest, DataRateTotalsInCSV) {
  run.experiment(3).description->dataflow = DR_DATAFLOW_TO;
  setting(OUTPUT_AVAIL_RESOURCES, 0);
  setting(OUTPUT_CSV_FORMAT, 1);
  select({9});
  OutputWriterInitialise();
  OutputWriterTimeStep();
  OutputWriterCleanup();
  const std::string average = file("data_rate_avg.out");
  // Cutting at the first ",ALPHA" leaves the totals group. The leading comma stands for the empty
  // cell above the time column.
  EXPECT_EQ(average.substr(0, average.find(",ALPHA")), ",Total,Total,Total,Total");
  EXPECT_NE(average.find("\nElapsed time,Upload,Download,Memory,Accum,Upload"), std::string::npos) << average;
  EXPECT_NE(average.find("\nddd_hh:mm:ss,(bits/second),(bits/second),(Mbytes),(Mbytes),"), std::string::npos);
  EXPECT_NE(average.find("\n000_06:00:00,1000,800,12.25,30.50,"), std::string::npos);
  run.experiment(3).description->dataflow = DR_DATAFLOW_MASS_MEMORY;
}

}  // namespace
