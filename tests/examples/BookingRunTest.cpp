// The steps at the ends of the period and a store of files leaving its full
// state, on a plan of a day (tests/fixtures/examples/booking_plan) flown on
// the demo's spacecraft, whose attitude gives the six hours from 00:00:00 to
// 06:00:00, in steps of 10 s. The outputs are read back with Python's csv and
// json modules; every expected figure is worked out by hand below from the
// plan's rates and times.
//
// Each step's state holds from its time up to the next step, inside the
// period: the step of 00:00:00 books 10 s of it, the step of 06:00:00 none. A
// data-pack row at time t holds the power at t and what accumulates (stored
// volumes, the battery's discharge) at the end of the step from t.
//
// Units: a Kbit is 1,024 bits, an MByte 1,048,576 bytes.
//   MAG    8 Kbits/sec =     8,192 bits/s =   1,024 B/s =     10,240 B a step, 11 W
//   HRI 1024 Kbits/sec = 1,048,576 bits/s = 131,072 B/s = 1.25 MBytes a step, 5 W
//   TM  1024 Kbits/sec: 1.25 MBytes a step out of the mass memory
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "interface/api/qent_api.h"
#include "tests/examples/DemoFiles.h"
#include "tests/support/RunReadings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

// The demo's session, run on the plan's instrument files (without the demo's
// observation definitions, which are the camera's), with the mass-memory CSV,
// a data pack of every step and the log as its outputs.
void writeSession(const fs::path& root) {
  nlohmann::json session = nlohmann::json::parse(qent_test::readText((root / "session.json").string()));
  nlohmann::json& configuration = session["sessionConfiguration"];
  configuration["inputFiles"]["modellingConfiguration"].erase("observationDefFileName");
  configuration["outputFiles"] = nlohmann::json::parse(R"({"baselineRelPath": "output",
    "ssmmFilesFilePath": "ssmm_files.csv",
    "dataPacks": [{"filePath": "booking.csv", "precision": 6, "fields": [
      {"type": "time", "label": "UTC"},
      {"type": "QENT", "overlayId": "EXP_POWER", "parameter1": "MAG", "label": "MAG power"},
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "MAG", "label": "MAG store"},
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "HRI", "label": "HRI store"},
      {"type": "QENT", "overlayId": "YRK_BATTERY_DOD", "label": "DOD"}]}]})");
  configuration["logging"] = {{"stdOutLogLevel", "NONE"}, {"jsonLogFile", "log.json"}};
  qent_test::writeText((root / "session.json").string(), session.dump(2));
}

// One run of the plan for the whole suite.
class BookingRun : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir_ = new qent_test::TempDir();
    readings_ = new qent_test::RunReadings();
    const fs::path root = dir_->path();
    qent_demo::prepareDemo(root);
    for (const auto& entry : fs::directory_iterator(qent_test::fixturePath("examples/booking_plan")))
      fs::copy_file(entry.path(), root / "instrument" / entry.path().filename(), fs::copy_options::overwrite_existing);
    writeSession(root);
    status_ = qent_execute(root.string().c_str(), (root / "session.json").string().c_str());
    readings_->read(*dir_ / "output", "booking.csv", "2031-03-01T");
  }
  static void TearDownTestSuite() {
    delete readings_;
    delete dir_;
  }
  static const qent_test::RunReadings& out() { return *readings_; }

  static qent_test::TempDir* dir_;
  static qent_test::RunReadings* readings_;
  static int status_;
};

qent_test::TempDir* BookingRun::dir_ = nullptr;
qent_test::RunReadings* BookingRun::readings_ = nullptr;
int BookingRun::status_ = -1;

const std::string kDay = "2031-03-01T";

TEST_F(BookingRun, TheRunCompletesWithTheFullStoreAsItsOnlyError) {
  EXPECT_EQ(status_, 0);
  ASSERT_FALSE(out().empty());
  for (const auto& record : out().log()) {
    if (record.at("severity") == "ERROR") {
      EXPECT_NE(record.at("text").get<std::string>().find("Data store for exp HRI full"), std::string::npos) << record;
    }
  }
}

// MAG_START is opened and MAG switched on at 00:00:00, the period's start,
// and both end at 01:00:00: 360 steps of 10 s, 00:00:00 to 00:59:50, each
// 10,240 B: 3,686,400 B. (Without the first step's 10 s: 3,676,160 B.) The
// file is created at the reference date itself, and dated so. The row of
// 00:00:00 already holds the first step's 10,240 B: 0.009765625 MBytes,
// rounded up to six decimals.
TEST_F(BookingRun, AFileOpenedAtThePeriodsStartHoldsItsFirstStep) {
  EXPECT_EQ(out().file("MAG_START"), (std::vector<std::string>{"SSMM", "MAG", "MAG_START", "Closed", "3686400", "0",
                                                         kDay + "00:00:00", kDay + "01:00:00", "", "", ""}));
  EXPECT_EQ(out().at("00:00:00", "MAG power"), "11.000000");
  EXPECT_EQ(out().at("00:00:00", "MAG store"), "0.009766");
  // 3,686,400 / 1,048,576 = 3.515625 MBytes once the last step, from
  // 00:59:50, is in.
  EXPECT_EQ(out().at("00:59:50", "MAG store"), "3.515625");
}

// MAG_END is opened and MAG switched on at 05:00:00 and still open when the
// period ends at 06:00:00: the steps from 05:00:00 to 05:59:50, 360 of them,
// bring 3,686,400 B; the step of 06:00:00 books nothing past the period.
// (Booked 10 s past the end: 3,696,640 B.) The store holds MAG_START's
// 3,686,400 B besides: 7,372,800 B = 7.03125 MBytes in the last row.
TEST_F(BookingRun, AFileOpenToThePeriodsEndHoldsNothingPastIt) {
  EXPECT_EQ(out().file("MAG_END"), (std::vector<std::string>{"SSMM", "MAG", "MAG_END", "Open", "3686400", "0",
                                                       kDay + "05:00:00", "", "", "", ""}));
  EXPECT_EQ(out().at("05:59:50", "MAG store"), "7.031250");
  EXPECT_EQ(out().at("06:00:00", "MAG store"), "7.031250");
}

// The umbra runs from 00:00:00: the arrays give nothing and the battery
// (100 Wh, discharge efficiency 0.9) gives MAG's 11 W as 11 / 0.9 = 12.2222 W.
// The row of 00:00:00 holds the first step's discharge, 12.2222 x 10 / 3,600
// = 0.0339506 Wh of 100 Wh: 0.0339506 %, rounded up 0.033951 (0 when the
// first step books no energy). The row of 00:20:00 holds 121 steps, 1,210 s:
// 12.2222 x 1,210 / 3,600 = 4.1080247 %, rounded up 4.108025 (4.074075
// with one step less).
TEST_F(BookingRun, AnUmbraFromThePeriodsStartDischargesFromItsFirstStep) {
  EXPECT_EQ(out().at("00:00:00", "DOD"), "0.033951");
  EXPECT_EQ(out().at("00:20:00", "DOD"), "4.108025");
}

// HRI writes from 01:00:00 to 01:15:00, 90 steps of 1.25 MBytes: HRI_1 takes
// the first 300 s, 37.5 MBytes, then waits for its downlink; HRI_2 stays open.
// The store's 100 MBytes are reached by the step from 01:13:10 (80 steps);
// the step from 01:13:20 brings it above its size: the store is full and the
// last 10 steps, 12.5 MBytes, are lost. At AOS, 04:10:00, the transmitter
// takes HRI_1 whole out of the store, 62.5 MBytes are left and no file waits
// behind it: the store is no longer full at that step, and the loss is
// reported then, not when HRI_1's last byte leaves (39,321,600 B at
// 131,072 B/s: 30 steps, the last from 04:14:50).
TEST_F(BookingRun, AStoreOfFilesLeavesItsFullStateWhenItsFileStartsItsDownlink) {
  EXPECT_EQ(out().at("01:13:10", "HRI store"), "100.000000");
  EXPECT_EQ(out().at("04:00:00", "HRI store"), "100.000000");
  EXPECT_EQ(out().at("04:10:00", "HRI store"), "62.500000");
  EXPECT_EQ(out().timesOf("Conflict for SSMM start Data store for exp HRI full"),
            (std::vector<std::string>{kDay + "01:13:20Z"}));
  EXPECT_EQ(out().timesOf("Conflict for SSMM end Data store for exp HRI full"),
            (std::vector<std::string>{kDay + "04:10:00Z"}));
  EXPECT_EQ(out().timesOf("Lost 12.5 [Mbytes] of data store HRI memory"), (std::vector<std::string>{kDay + "04:10:00Z"}));
  // HRI_2 keeps what the store kept of it: 62.5 MBytes = 65,536,000 B.
  EXPECT_EQ(out().file("HRI_2")[4], "65536000");
}

}  // namespace
