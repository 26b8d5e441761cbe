// What a planner reads of the mass memory, run through the library on the
// small plan of tests/fixtures/interface/store_plan (experiment engine only,
// 10 s steps, one hour) and read back with Python's csv and json modules:
// the sizes of files in a store that overflows, the memory totals, and the
// values of a downlink. Every expected figure is worked out by hand below
// from the plan's rates and times, never with the library's own formulas.
//
// Units: a Kbit is 1,024 bits, an MByte 1,048,576 bytes.
//   MAG  8 Kbits/sec  =  8,192 bits/s =  1,024 B/s = 10,240 B a step
//   CAM 64 Kbits/sec  = 65,536 bits/s =  8,192 B/s = 81,920 B a step
//   RAD  8 Kbits/sec  =  1,024 B/s into its own local memory of 2 MBytes
//   TM 256 Kbits/sec  = 262,144 bits/s = 32,768 B/s = 327,680 B a step
// A data-pack row at time t holds the accumulated values (memories, volumes)
// at the end of the step that starts at t.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interface/api/qent_api.h"
#include "tests/support/RunReadings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

const char* const kSession = R"({"sessionConfiguration": {
  "simulationConfiguration": {"timeStep": 10},
  "instrumentSimulationConfiguration": {"unitFileName": "units.def", "configFileName": "yrk.cfg",
                                        "eventDefFileName": "events.def"},
  "inputFiles": {"segmentTimelineFilePath": "plan.itl", "eventTimelineFilePath": "events.evf",
                 "modellingConfiguration": {"edfFileName": "instrument.edf"}},
  "outputFiles": {"baselineRelPath": "out", "ssmmFilesFilePath": "ssmm_files.csv",
    "dataPacks": [{"filePath": "stores.csv", "precision": 6, "fields": [
      {"type": "time", "label": "UTC"},
      {"type": "QENT", "overlayId": "TOTAL_MEMORY", "label": "TOTAL_MEMORY"},
      {"type": "QENT", "overlayId": "TOTAL_ACCUM", "label": "TOTAL_ACCUM"},
      {"type": "QENT", "overlayId": "EXP_MEMORY", "parameter1": "SSMM", "label": "SSMM memory"},
      {"type": "QENT", "overlayId": "EXP_ACCUM", "parameter1": "SSMM", "label": "SSMM accum"},
      {"type": "QENT", "overlayId": "EXP_MEMORY", "parameter1": "RAD", "label": "RAD memory"},
      {"type": "QENT", "overlayId": "EXP_ACCUM", "parameter1": "MAG", "label": "MAG accum"},
      {"type": "QENT", "overlayId": "EXP_ACCUM", "parameter1": "TM", "label": "TM accum"},
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "MAG", "label": "MAG store"},
      {"type": "QENT", "overlayId": "DS_ACCUM", "parameter1": "SSMM", "parameter2": "MAG", "label": "MAG store accum"},
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "CAM", "label": "CAM store"},
      {"type": "QENT", "overlayId": "DS_ACCUM", "parameter1": "SSMM", "parameter2": "CAM", "label": "CAM store accum"},
      {"type": "QENT", "overlayId": "YRK_DS_FILES", "parameter1": "SSMM", "parameter2": "MAG", "label": "MAG files"}
    ]}]},
  "logging": {"stdOutLogLevel": "NONE", "jsonLogFile": "log.json"}
}})";

class StoreResults : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    run_ = new Run();
    for (const auto& entry : fs::directory_iterator(qent_test::fixturePath("interface/store_plan")))
      fs::copy(entry.path(), run_->dir.path() / entry.path().filename());
    fs::create_directories(run_->dir.path() / "out");
    qent_test::writeText(run_->dir / "session.json", kSession);
    run_->status = qent_execute(run_->dir.path().string().c_str(), (run_->dir.path() / "session.json").string().c_str());
    run_->outputs.read(run_->dir / "out", "stores.csv", "2031-03-01T");
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }

  // The data-pack cell of a column at a time of the day (hh:mm:ss).
  static std::string at(const std::string& time, const std::string& column) {
    return run_->outputs.at(time, column);
  }

  // The mass-memory CSV row of a file: its eleven cells.
  static std::vector<std::string> file(const std::string& name) { return run_->outputs.file(name); }

  // The texts of the log records of a severity.
  static std::vector<std::string> logged(const std::string& severity) {
    std::vector<std::string> texts;
    for (const auto& record : run_->outputs.log())
      if (record.at("severity") == severity) texts.push_back(record.at("text"));
    return texts;
  }

  struct Run {
    qent_test::TempDir dir;
    int status = -1;
    qent_test::RunReadings outputs;
  };
  static Run* run_;
};

StoreResults::Run* StoreResults::run_ = nullptr;

// The plan's day, before the times of the mass-memory CSV.
const std::string kDay = "2031-03-01T";

TEST_F(StoreResults, TheRunCompletesWithTheOverflowAsItsOnlyErrors) {
  EXPECT_EQ(run_->status, 0);
  for (const std::string& text : logged("ERROR"))
    EXPECT_NE(text.find("Data store for exp MAG full"), std::string::npos) << text;
  EXPECT_FALSE(logged("ERROR").empty());
}

// MAG writes 10,240 B a step into M1 from 00:01:00. After 102 steps the
// store holds 1,044,480 B, less than its 1,048,576 B; the 103rd step, the one
// starting at 00:01:00 + 102 x 10 s = 00:18:00, brings 1,054,720 B: the store
// is full and keeps 1,048,576 B, losing 6,144 B = 0.005859375 MBytes; each
// later step loses its whole 10,240 B = 0.009765625 MBytes. MAG writes for
// 00:34:20 - 00:01:00 = 2,000 s, 2,048,000 B, of which the store holds
// 1,048,576 B: the file's size.
TEST_F(StoreResults, AFileInAStoreThatOverflowsHoldsWhatTheStoreKeptOfIt) {
  EXPECT_EQ(file("M1"), (std::vector<std::string>{"SSMM", "MAG", "M1", "Closed", "1048576", "0", kDay + "00:01:00",
                                                  kDay + "00:34:20", "", "", ""}));
  // 1,044,480 / 1,048,576 = 0.99609375, rounded up to six decimals.
  EXPECT_EQ(at("00:17:50", "MAG store"), "0.996094");
  EXPECT_EQ(at("00:18:00", "MAG store"), "1.000000");
  EXPECT_EQ(at("00:34:10", "MAG store"), "1.000000");
  // What MAG produced, lost or not: 2,048,000 B = 1.953125 MBytes by the end
  // of its last step, 00:34:10.
  EXPECT_EQ(at("00:34:10", "MAG accum"), "1.953125");
  // The files overlay says the same size while the run goes on.
  EXPECT_NE(at("00:40:00", "MAG files").find("\"fileSize\":1048576"), std::string::npos) << at("00:40:00", "MAG files");
  const std::vector<std::string> warnings = logged("WARNING");
  const auto holds = [&](const std::string& text) {
    for (const std::string& warning : warnings)
      if (warning.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(holds("Lost 0.00585938 [Mbytes] of data store MAG memory"));
  EXPECT_TRUE(holds("Lost 0.00976562 [Mbytes] of data store MAG memory"));
}

// TOTAL_MEMORY adds the local memories of the instruments, not the mass
// memory's stores: RAD keeps 00:02:00 - 00:01:00 = 60 s x 1,024 B = 61,440 B
// = 0.05859375 MBytes. The mass memory's EXP_MEMORY is the sum of its stores:
// at 00:18:00, 1 MByte of MAG and CAM's two files, 600 s and 300 s at
// 8,192 B/s = 7,372,800 B = 7.03125 MBytes: 8.03125. TOTAL_ACCUM adds what
// the instruments produced into the mass memory, lost data included: MAG's
// 1.953125 and CAM's 7.03125 MBytes, 8.984375 (RAD's local data not).
TEST_F(StoreResults, TotalMemoryAddsTheInstrumentsLocalMemoriesNotTheStores) {
  EXPECT_EQ(at("00:18:00", "TOTAL_MEMORY"), "0.058594");
  EXPECT_EQ(at("00:18:00", "RAD memory"), "0.058594");
  EXPECT_EQ(at("00:18:00", "SSMM memory"), "8.031250");
  EXPECT_EQ(at("01:00:00", "TOTAL_ACCUM"), "8.984375");
}

// The transmitter starts C1 (600 s x 8,192 B = 4,915,200 B = 4.6875 MBytes)
// at 00:20:00: the whole file is booked at once, as sent by the transmitter
// (EXP_ACCUM), gone from the store (DS_MEMORY: 7.03125 - 4.6875 = 2.34375)
// and gone out of it (DS_ACCUM), while the bytes leave at 327,680 B a step:
// three steps to 00:20:30 (983,040 B), then from 00:40:00 the other
// 4,915,200 - 983,040 = 3,932,160 B in 12 steps, the last the one of
// 00:40:00 + 11 x 10 s = 00:41:50. C2 (300 s x 8,192 B = 2,457,600 B =
// 2.34375 MBytes) starts at 00:42:00 and has three steps before 00:42:30:
// 983,040 B sent, the rest waits for a contact.
TEST_F(StoreResults, ADownlinkBooksEachFileWholeWhenItStartsAndItsBytesLeaveAtTheRate) {
  EXPECT_EQ(at("00:19:50", "TM accum"), "0.0");
  EXPECT_EQ(at("00:20:00", "TM accum"), "4.687500");
  EXPECT_EQ(at("00:20:00", "CAM store"), "2.343750");
  EXPECT_EQ(at("00:20:00", "CAM store accum"), "4.687500");
  EXPECT_EQ(at("00:41:50", "TM accum"), "4.687500");
  EXPECT_EQ(at("00:42:00", "TM accum"), "7.031250");
  EXPECT_EQ(at("00:42:00", "CAM store"), "0.0");
  EXPECT_EQ(at("00:42:00", "CAM store accum"), "7.031250");
  // The mass memory's accumulated volume is what left its stores.
  EXPECT_EQ(at("00:42:00", "SSMM accum"), "7.031250");
  // A store that is never downlinked (priority 99) has nothing accumulated.
  EXPECT_EQ(at("01:00:00", "MAG store accum"), "0.0");
  EXPECT_EQ(file("C1"), (std::vector<std::string>{"SSMM", "CAM", "C1", "Downlinked", "4915200", "4915200",
                                                  kDay + "00:01:00", kDay + "00:11:00", kDay + "00:20:00",
                                                  kDay + "00:41:50", kDay + "00:41:50"}));
  EXPECT_EQ(file("C2"), (std::vector<std::string>{"SSMM", "CAM", "C2", "Downlinking", "2457600", "983040",
                                                  kDay + "00:12:00", kDay + "00:17:00", kDay + "00:42:00", "",
                                                  ""}));
}

}  // namespace
