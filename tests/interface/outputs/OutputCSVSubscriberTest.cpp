// The wheel and body-rate CSV file, read back line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/outputs/OutputCSVSubscriber.h"
#include "interface/reporting/ReportHandler.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/interface/support/OutputSession.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using qent_test::kMarch2031;
using qent_test::readText;
using qent_test::splitLines;
using qent_test::stepAt;
using Step = sims::ISimulationSubscriber::simulationTimestepData_s;

const char* const kHeaderLine =
    "Date,Torque W1,Torque W2,Torque W3,Torque W4,AngMom W1,AngMom W2,AngMom W3,AngMom W4,"
    "SatBodyRate 1,SatBodyRate 2,SatBodyRate 3,SatBodyAcc 1,SatBodyAcc 2,SatBodyAcc 3";

// A step whose fourteen values all differ, so a column out of place shows;
// the attitude record's other wheel fields hold decoys.
Step wheelStep(double time) {
  Step step = stepAt(time);
  auto& attitude = step.attitudeData;
  attitude.wmmWheelTorque = {0.000123, 1.5e-07, 12, -3.25};
  attitude.wmmWheelAccMom = {1234567, 0.5, -0.125, 42};
  attitude.wheelTorque = {99, 99, 99, 99};
  attitude.wheelAngMom = {98, 98, 98, 98};
  attitude.bodyRate = {0.01, -0.02, 0.03};
  attitude.bodyAcc = {1e-05, 2.5e-06, -7};
  return step;
}

const char* const kWheelValues =
    ",0.000123,1.5e-07,12,-3.25,1.23457e+06,0.5,-0.125,42,0.01,-0.02,0.03,1e-05,2.5e-06,-7";

TEST(OutputCSVSubscriber, WritesHeaderAndOneLinePerStep) {
  qent_test::TempDir dir;
  const std::string path = dir / "wheels.csv";
  qent_test::writeText(path, "old content that must go\n");
  sims::OutputCSVSubscriber subscriber(path);
  // The old file stays until the run has ended; the lines go to its successor.
  EXPECT_EQ(readText(path), "old content that must go\n");

  subscriber.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 2));
  subscriber.onSimulationTimestep(wheelStep(kMarch2031));
  // Flushed at once: the lines are in the temporary before the run ends.
  const auto names = qent_test::folderNames(dir.path().string());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(splitLines(readText(dir / names[1])).size(), 2u);
  EXPECT_EQ(readText(path), "old content that must go\n");
  subscriber.onEventStateChanged({});
  Step cached = wheelStep(kMarch2031 + 1.4);
  cached.time.fromString("2031-03-01T10:00:01.400Z");
  subscriber.onSimulationTimestep(cached);
  subscriber.onSimulationTimestep(wheelStep(1893456000.0 + 3600));  // 2060: beyond the date formats
  Step blank = stepAt(kMarch2031 + 2.6);  // rounded to the whole second
  subscriber.onSimulationTimestep(blank);
  subscriber.onSimulationEnd(AbsTime(kMarch2031 + 3));
  subscriber.onSimulationTimestep(wheelStep(kMarch2031 + 4));
  subscriber.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031));

  const std::string text = readText(path);
  ASSERT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::vector<std::string> expected = {
      kHeaderLine,
      std::string("2031-03-01T10:00:00Z") + kWheelValues,
      std::string("2031-03-01T10:00:01.400Z") + kWheelValues,
      kWheelValues,
      "2031-03-01T10:00:03Z,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
  };
  EXPECT_EQ(splitLines(text), expected);
}

TEST(OutputCSVSubscriber, UnopenableFileIsReportedAndTheRunGoesOn) {
  qent_test::TempDir dir;
  const std::string path = dir / "missing/wheels.csv";
  ReportHandler handler;
  handler.setStdOutLogLevel("NONE");
  qent_test::takeLog();
  sims::OutputCSVSubscriber subscriber(path, &handler);
  EXPECT_FALSE(subscriber.isOpen());
  const auto log = qent_test::takeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("ERROR"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find(path), std::string::npos) << log[0];

  subscriber.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 1));
  subscriber.onSimulationTimestep(wheelStep(kMarch2031));
  subscriber.onSimulationEnd(AbsTime(kMarch2031 + 1));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
  EXPECT_TRUE(qent_test::takeLog().empty());
}

}  // namespace
