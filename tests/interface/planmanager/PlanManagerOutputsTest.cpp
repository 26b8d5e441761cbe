// The attitude outputs of a finished run: PTR, CK kernels, attitude text and the power file's report.
#include <filesystem>

#include <gtest/gtest.h>

#include "outputfile/OutputFile.h"
#include "tests/interface/planmanager/PlanManagerFixture.h"
#include "tests/support/PathTexts.h"

namespace fs = std::filesystem;

namespace {

using qent_test::eitherSeparator;
using qent_test::kMarch2031;
using qent_test::takeLog;

class OutputFiles : public qent_test::PlanManagerFixture {
protected:
  OutputFiles() {
    attitude.start = kMarch2031 - 50.0;
    attitude.end = kMarch2031 + 100.0;
  }
  // Runs a filtered period inside the attitude timeline, then writes the outputs.
  int write(const std::string& outputs) {
    fs::create_directory(files.dir.path() / "out");
    start(R"({"simulationConfiguration": {"timeStep": 10, "outputTimeStep": 10,
                "filterStartTime": "2031-03-01T10:00:00", "filterEndTime": "2031-03-01T10:01:00"},
              "outputFiles": {"baselineRelPath": "out", )" +
              outputs + "}}",
          true, false);
    EXPECT_EQ(plm->executeTimeline(), 0);
    takeLog();
    return plm->writeOuputFiles();
  }
  std::string out(const std::string& name) const { return path("out/" + name); }
};

TEST_F(OutputFiles, NothingAskedNothingWritten) {
  EXPECT_EQ(write(R"("ckConfig": {})"), 0);
  EXPECT_TRUE(takeLog().empty());
  EXPECT_TRUE(attitude.ckCalls.empty() && attitude.textCalls.empty() && attitude.ptrFileNames.empty());

  PlanManagerEngine bare(files.handler, factory);
  bare.initConfigInterface(files.config.get());
  takeLog();
  EXPECT_EQ(bare.writeOuputFiles(), -1);
  EXPECT_EQ(takeLog(), std::vector<std::string>{"ERROR HIX was not initialised."});
}

TEST_F(OutputFiles, WritesThePtrTextUnderItsFileName) {
  attitude.ptrText = "<prm>\n  <body/>\n</prm>\n";
  fs::create_directory(files.dir.path() / "out");
  qent_test::writeText(path("out/ptr.xml"), "an older, longer request");
  EXPECT_EQ(write(R"("attitudeXmlPtr": "ptr.xml")"), 0);
  EXPECT_EQ(attitude.ptrFileNames, std::vector<std::string>{"ptr.xml"});
  EXPECT_EQ(qent_test::readText(out("ptr.xml")), attitude.ptrText);
  EXPECT_EQ(takeLog(), std::vector<std::string>{"INFO XML PTR file: \"ptr.xml\" generated"});
}

TEST_F(OutputFiles, APtrThatWasNotWrittenIsReportedAsSuch) {
  struct Case {
    int result;
    const char* text;
  };
  // The module refuses, or gives no text: the file keeps what it held.
  for (const Case& c : {Case{0, "<prm/>"}, Case{1, nullptr}}) {
    factory = qent_test::FakeEngineFactory();
    factory.attitude->start = kMarch2031 - 50.0;
    factory.attitude->end = kMarch2031 + 100.0;
    factory.attitude->ptrResult = c.result;
    factory.attitude->ptrText = c.text;
    fs::create_directory(files.dir.path() / "out");
    qent_test::writeText(out("ptr.xml"), "kept");
    EXPECT_EQ(write(R"("attitudeXmlPtr": "ptr.xml")"), 0);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"ERROR Error generating XML PTR file: \"ptr.xml\""});
    EXPECT_EQ(qent_test::readText(out("ptr.xml")), "kept");
  }
}

TEST_F(OutputFiles, AFailedPtrWriteIsNoGeneratedFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no device that fails every write";
  start(R"({"simulationConfiguration": {"timeStep": 10, "outputTimeStep": 10},
            "outputFiles": {"attitudeXmlPtr": "/dev/full"}})",
        true, false);
  ASSERT_EQ(plm->executeTimeline(), 0);
  takeLog();
  EXPECT_EQ(plm->writeOuputFiles(), 0);
  // The system's reason, then which output it was.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"ERROR Cannot write the file \"/dev/full\": No space left on device",
                                                 "ERROR Error generating XML PTR file: \"full\""}));
}

TEST_F(OutputFiles, TheKernelsCoverTheSimulatedPeriodWithTheSessionsParameters) {
  attitude.ckResult = 0;
  EXPECT_EQ(write(R"("ckAttitudeFilePath": "sc.bc", "ckSaFilePath": "sa.bc", "ckMgaFilePath": "mga.bc",
                     "ckConfig": {"ckSclkId": -77, "ckTimeStep": 30})"),
            0);
  ASSERT_EQ(attitude.ckCalls.size(), 3u);
  const std::string directory = path("out");
  for (const auto& call : attitude.ckCalls) {
    SCOPED_TRACE(call.unit);
    EXPECT_EQ(call.directory, directory);
    EXPECT_EQ(call.timeStep, 30.0);
    // The filter cuts the attitude timeline: the kernels cover the filtered period.
    EXPECT_EQ(call.start, kMarch2031);
    EXPECT_EQ(call.end, kMarch2031 + 60.0);
    EXPECT_EQ(call.ids[0], -28);
    EXPECT_EQ(call.ids[1], -77);
  }
  EXPECT_EQ(attitude.ckCalls[0].fileName, "sc.bc");
  EXPECT_EQ(attitude.ckCalls[0].ids[2], -28001);
  EXPECT_EQ(attitude.ckCalls[1].ids, (std::vector<int>{-28, -77, -28012, -28016}));
  EXPECT_EQ(attitude.ckCalls[1].frames, (std::vector<std::string>{"ZORIX_SA+Y_ZERO", "ZORIX_SA-Y_ZERO"}));
  EXPECT_EQ(attitude.ckCalls[2].ids, (std::vector<int>{-28, -77, -28042, -28046}));
  EXPECT_EQ(attitude.ckCalls[2].frames, (std::vector<std::string>{"ZORIX_MGA_APM", "ZORIX_MGA_EL_ZERO"}));
  EXPECT_EQ(takeLog(), (std::vector<std::string>{
                           "INFO Generating SC CK file with the following USER DEFINED parameters:",
                           "INFO SC CK SCLK Id: -77", "INFO SC CK frame ID:  -28001", "INFO SC CK time step: 30 s",
                           "INFO SC CK file: \"sc.bc\" generated",
                           "INFO Generating SA CK file with the following USER DEFINED parameters:",
                           "INFO SA CK SCLK Id: -77", "INFO SA CK time step: 30 s",
                           "INFO SA CK file: \"sa.bc\" generated",
                           "INFO Generating MGA CK file with the following USER DEFINED parameters:",
                           "INFO MGA CK SCLK Id: -77", "INFO MGA CK time step: 30 s",
                           "INFO MGA CK file: \"mga.bc\" generated"}));
}

TEST_F(OutputFiles, DefaultParametersAreDebugLinesAndFailuresAreReported) {
  attitude.ckResult = -1;
  attitude.textResult = -1;
  EXPECT_EQ(write(R"("ckSaFilePath": "sa.bc", "txtAttitudeFilePath": "att.txt")"), 0);
  ASSERT_EQ(attitude.textCalls.size(), 1u);
  EXPECT_EQ(eitherSeparator(attitude.textCalls[0].first), eitherSeparator(out("att.txt")));
  EXPECT_EQ(attitude.textCalls[0].second, 10.0);
  EXPECT_EQ(eitherSeparator(takeLog()),
            eitherSeparator(std::vector<std::string>{
                "DEBUG Generating SA CK file with the following DEFAULT parameters:", "DEBUG SA CK SCLK Id: -28999",
                "DEBUG SA CK time step: 300 s", "ERROR SA CK file: \"sa.bc\" not generated.",
                "ERROR Error generating Attitude text file, txtAttitudeFile:  \"" + out("att.txt") + "\""}));
}

// Stands for the power subscriber: says at the end of the run that it wrote its file.
class PowerFileWriter : public sims::ISimulationSubscriber {
public:
  PowerFileWriter(ISubscriberHost& host, fs::path file) : host_(host), file_(std::move(file)) {}
  void onSimulationStart(AbsTime, AbsTime) override {}
  void onSimulationTimestep(simulationTimestepData_s) override {}
  void onSimulationEnd(AbsTime) override {
    if (writes) host_.setOutputFileWritten(file_);
  }
  void onEventStateChanged(simulationEventState_t) override {}
  bool writes = true;

private:
  ISubscriberHost& host_;
  fs::path file_;
};

TEST_F(OutputFiles, CheckedPathsAndThePowerFile) {
  fs::create_directories(files.dir.path() / "out" / "dir.xml");
  qent::WriteFailures::reset();
  EXPECT_EQ(write(R"("attitudeXmlPtr": "dir.xml", "powerFilePath": "power.csv")"), 0);
  // A directory is no PTR file, and a PTR the session names that is not
  // written fails the run; no subscriber wrote the power file (a stepped
  // session attaches none, a one-shot run none when the kernels lack its frames).
  EXPECT_TRUE(attitude.ptrFileNames.empty());
  const auto log = takeLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("ERROR XML PTR path", 0), 0u) << log[0];
  EXPECT_EQ(eitherSeparator(log[1]), eitherSeparator("ERROR Cannot write the file \"" + out("dir.xml") + "\": Is a directory"));
  EXPECT_EQ(qent::WriteFailures::count(), 1u);
}

// The power file is reported generated once its subscriber has written it in
// this run: not when another file was written, nor after a run that wrote it
// when the current one did not.
TEST_F(OutputFiles, ThePowerFileIsReportedWhenItsSubscriberWroteIt) {
  start(R"({"simulationConfiguration": {"timeStep": 10, "outputTimeStep": 10},
            "outputFiles": {"powerFilePath": "power.csv"}})",
        true, false);
  PowerFileWriter power(*plm, path("power.csv"));
  PowerFileWriter other(*plm, path("other.csv"));
  plm->addSubscriber(&power);
  plm->addSubscriber(&other);
  const auto runAndWrite = [&](bool powerWritten) {
    power.writes = powerWritten;
    EXPECT_EQ(plm->executeTimeline(), 0);
    takeLog();
    EXPECT_EQ(plm->writeOuputFiles(), 0);
    return takeLog();
  };
  EXPECT_TRUE(runAndWrite(false).empty());
  EXPECT_EQ(runAndWrite(true), std::vector<std::string>{"INFO POWER CSV file: \"power.csv\" generated"});
  EXPECT_TRUE(runAndWrite(false).empty());
}

}  // namespace
