#include <cstdio>
#include <string>
#include <vector>

#include "CoreRunFixture.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"

// The on-board data handling of tests/fixtures/YRK/yrkng_core run through the
// executor and the next-generation core together: the camera fills a small
// cyclic store and a selective one, the telemetry pass downlinks them through
// its virtual channels, the payload overdraws its 10 W, and the core writes
// its three reports.
namespace {

using Lines = std::vector<std::string>;

class CoreRunTest : public CoreRunFixture {
protected:
  struct Fill {
    double time, sci, sel;
  };

  void SetUp() override {
    CoreRunFixture::SetUp();
    read("yrkng_core", "onboard.cfg", "onboard.edf", "onboard.itl");
  }

  // The run in steps of 10 s up to `end`; the conflicts of every step are kept.
  void run(double end) {
    CoreRunFixture::run(end, 10.0, [this](double time) { keep(time); });
  }

  void keep(double time) {
    fills.push_back({time, storeFill("SCI"), storeFill("SEL")});
    for (int c = 0; c < TENrOfConflicts; ++c) {
      char text[32];
      std::snprintf(text, sizeof text, "%g ", time);
      const TEConflict_t& conflict = TEConflict[c];
      conflicts.push_back(text + std::string(conflict.object) + " " + conflict.conflict + " " +
                          std::to_string(conflict.severity) + ": " + conflict.description +
                          (conflict.recovered != 0 ? " RECOVERED" : ""));
    }
  }

  // The camera writes 1.25 MB a step into SCI and 0.625 MB into SEL from 10 s
  // to 90 s; the 5 MB ring overwrites the oldest 1.25 MB at 50 s; from 60 s the
  // pass downlinks 2.5 MB a step, SCI's channel first, then SEL's transfers.
  void expectTheFixtureFills() const {
    const Fill expected[] = {{0, 0, 0},     {10, 1.25, 0.625}, {20, 2.5, 1.25},  {30, 3.75, 1.875}, {40, 5, 2.5},
                             {50, 5, 3.125}, {60, 3.75, 3.75},  {70, 2.5, 4.375}, {80, 1.25, 5},     {90, 0, 5.625},
                             {100, 0, 3.125}, {110, 0, 0.625},  {120, 0, 0}};
    ASSERT_EQ(fills.size(), std::size(expected)) << allLines();
    for (std::size_t i = 0; i < fills.size(); ++i) {
      EXPECT_NEAR(fills[i].sci, expected[i].sci, 1e-9) << "SCI at " << expected[i].time;
      EXPECT_NEAR(fills[i].sel, expected[i].sel, 1e-9) << "SEL at " << expected[i].time;
    }
  }

  Lines report(const std::string& name) const { return qent_test::splitLines(qent_test::readText(dir / name)); }

  std::vector<Fill> fills;
  Lines conflicts;
};

TEST_F(CoreRunTest, FixtureRunFillsDownlinksAndWritesTheThreeReports) {
  run(120.0);
  EXPECT_STREQ(yrkng::YRKNGCore::getYrkVersion().c_str(), OW_ENGINE_VERSION);
  expectTheFixtureFills();
  // The camera's 15 W overdraw the 10 W while it observes; the full ring is
  // the executor's own conflict; the transfer list asks for more than SEL
  // still holds at the end.
  ASSERT_GE(conflicts.size(), 6u);
  EXPECT_EQ(Lines(conflicts.begin(), conflicts.begin() + 5),
            (Lines{"10 SPACECRAFT POWER_OVERDRAW 3: Total power overdraw",
                   "50 SSMM DATA_STORE_FULL 3: Data store for exp SCI full",
                   "60 SSMM DATA_STORE_FULL 1: Data store for exp SCI full RECOVERED",
                   "60 SSMM DATA_STORE_LOST 2: Lost 1.25 [Mbytes] of data store SCI memory",
                   "100 SPACECRAFT POWER_OVERDRAW 1: Total power overdraw RECOVERED"}));
  for (std::size_t i = 5; i < conflicts.size(); ++i)
    EXPECT_NE(conflicts[i].find("File Transfer Overrun 2: Overrun file transfer from Data Store SEL"),
              std::string::npos)
        << conflicts[i];

  // Ends of pass at 10 s and 60 s, and the end of the run.
  EXPECT_EQ(report("ds_oldest_data.out"),
            (Lines{"Time,SCI,SCI,SCI,SCI,SEL,SEL,SEL,SEL",
                   ",Last Data, Last Un-downlinked data, Fill State, Overwritten Data,"
                   "Last Data, Last Un-downlinked data, Fill State, Overwritten Data",
                   ",[Time},[Time],[Mbytes],[Mbytes],[Time},[Time],[Mbytes],[Mbytes]",
                   "01-Jan-2030_00:00:10,01-Jan-2030_00:00:10,01-Jan-2030_00:00:10,0001.25,0000.00,"
                   "01-Jan-2030_00:00:10,01-Jan-2030_00:00:10,0000.62,0000.00",
                   // The 10 s block is overwritten, the 20 s and 30 s blocks were downlinked.
                   "01-Jan-2030_00:01:00,01-Jan-2030_00:00:30,01-Jan-2030_00:00:40,0003.75,0001.25,"
                   "01-Jan-2030_00:00:10,01-Jan-2030_00:00:10,0003.75,0000.00",
                   "01-Jan-2030_00:02:00,01-Jan-2030_00:01:00,NO DATA,0000.00,0001.25,"
                   "01-Jan-2030_00:00:10,NO DATA,0000.00,0000.00"}));
  // PID 100 carries SCI's data: 1.25 MB and 1 Mbit/s a step while observing;
  // a line every third step and one at the end.
  EXPECT_EQ(report("pid_data_rates.out"), (Lines{"Time,100,100", ",Accumulated Volume, Data Rate",
                                                 ",[Mbytes],[bits/second]", "01-Jan-2030_00:00:00,0000.00,0000000",
                                                 "01-Jan-2030_00:00:30,0003.75,1048576",
                                                 "01-Jan-2030_00:01:00,0007.50,1048576",
                                                 "01-Jan-2030_00:01:30,0011.25,1048576",
                                                 "01-Jan-2030_00:02:00,0011.25,0000000",
                                                 "01-Jan-2030_00:02:00,0011.25,0000000"}));
  // Of the first period's 6.25 MB, 1.25 were overwritten and the rest
  // downlinked in the pass; the second period's data all went down.
  EXPECT_EQ(report("cyclic_ds_latency.out"),
            (Lines{",SCI,SCI,SCI,SCI,SCI",
                   "Start Time Of Period,first data downlinked (days),last data downlinked (days),% remaining,"
                   "% overwritten,% downlinked",
                   "01-Jan-2030_00:00:10,0,0,0,20,80", "01-Jan-2030_00:01:00,0,0,0,0,100"}));
}

// Without the executor's fill snapshots the mirror follows the records' fills
// and the run moves the same data.
TEST_F(CoreRunTest, WithoutLatencyAccountingTheStoresMoveTheSameData) {
  CRSetting[COMPUTE_DS_LATENCY].value.boolValue = 0;
  run(120.0);
  expectTheFixtureFills();
  EXPECT_EQ(report("pid_data_rates.out").back(), "01-Jan-2030_00:02:00,0011.25,0000000");
}

}  // namespace
