// The one-shot run's attachment of its output subscribers, and a run of a
// small session through them: the plan manager's loop is played by the test.
#include "interface/outputs/OutputSubscribers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ios>
#include <typeinfo>

#include "interface/outputs/DataPackSubscriber.h"
#include "interface/outputs/MgaCSVSubscriber.h"
#include "interface/outputs/PowerCSVSubscriber.h"
#include "interface/outputs/PtrPowerSubscriber.h"
#include "interface/outputs/SSMMFilesCSVSubscriber.h"
#include "interface/outputs/SimDataCSVSubscriber.h"
#include "interface/outputs/SimulationCallbackSubscriber.h"
#include "interface/outputs/SolarArraysCSVSubscriber.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/interface/support/OutputDoubles.h"
#include "tests/interface/support/OutputSession.h"
#include "tests/support/CsvReader.h"
#include "tests/support/PathTexts.h"

namespace fs = std::filesystem;

namespace {

using json = nlohmann::json;
using qent_test::CsvRow;
using qent_test::kMarch2031;

const char* const kAttitude = R"("attitudeSimulationConfiguration": {
    "kernelsList": {"id": "k", "baselineRelPath": "kernels", "fileList": [{"fileRelPath": "a.bsp"}, {"fileRelPath": "b.tls"}]},
    "baselineRelPath": "att", "ageConfigFileName": "age.xml", "fixedDefinitionsFile": "fixed.xml",
    "predefinedBlockFile": "blocks.xml", "eventDefinitionsFile": "events.xml"})";
const char* const kInstrument = R"("instrumentSimulationConfiguration": {"baselineRelPath": "inst",
    "unitFileName": "units.def", "configFileName": "config.cfg", "eventDefFileName": "events.def"})";
const char* const kSimulation = R"("simulationConfiguration": {"timeStep": 10, "outputTimeStep": 10})";

class AttachOutputs : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* dir : {"att", "kernels", "inst", "out"}) fs::create_directory(files.dir.path() / dir);
    for (const char* file : {"att/fixed.xml", "att/blocks.xml", "att/events.xml", "inst/units.def", "inst/config.cfg",
                             "inst/events.def"}) {
      qent_test::writeText(files.path(file), "");
    }
    plm.experiment = &engine;
    plm.blocks = &blocks;
  }
  // Reads the session of the given sections and attaches its outputs.
  void attach(const std::string& sections, int (*hostCallback)(std::string) = nullptr) {
    files.read("{" + sections + "}");
    qent_test::takeLog();
    attachOutputSubscribers(*files.config, plm, files.handler, "the/session.json", hostCallback, attached);
    log = qent_test::takeLog();
  }
  // Joined as the library joins the output folder and a file's path (with
  // the system's separator).
  std::string out(const std::string& name) const { return (fs::path(files.path("out")) / name).string(); }
  // The kinds of the attached subscribers, in attachment order.
  std::vector<std::string> kinds() const {
    std::vector<std::string> names;
    for (auto* subscriber : plm.subscribers) {
      if (dynamic_cast<sims::SimDataCSVSubscriber*>(subscriber)) names.push_back("simData");
      if (dynamic_cast<sims::SolarArraysCSVSubscriber*>(subscriber)) names.push_back("solarArrays");
      if (dynamic_cast<sims::MgaCSVSubscriber*>(subscriber)) names.push_back("antenna");
      if (dynamic_cast<sims::SSMMFilesCSVSubscriber*>(subscriber)) names.push_back("ssmm");
      if (dynamic_cast<sims::PtrPowerSubscriber*>(subscriber)) names.push_back("energy");
      if (dynamic_cast<sims::PowerCSVSubscriber*>(subscriber)) names.push_back("power");
      if (dynamic_cast<sims::DataPackSubscriber*>(subscriber)) names.push_back("csvPack");
      if (dynamic_cast<sims::SimulationCallbackSubscriber*>(subscriber)) names.push_back("callbackPack");
    }
    return names;
  }

  static int host(std::string text) {
    messages().push_back(json::parse(text));
    return 0;
  }
  static std::vector<json>& messages() {
    static std::vector<json> sent;
    return sent;
  }

  qent_test::OutputSession files;
  qent_test::FakeExperimentEngine engine;
  qent_test::FakeBlockQueries blocks;
  qent_test::FakePlanManager plm;
  OutputSubscriberList attached;
  std::vector<std::string> log;
};

const std::string kAllOutputs = R"("outputFiles": {"baselineRelPath": "out", "simDataFilePath": "sim.csv",
    "saDataFilePath": "sa.csv", "mgaDataFilePath": "mga.csv", "ssmmFilesFilePath": "ssmm.csv",
    "powerFilePath": "power.csv", "dataPacks": [
      {"type": "CSV", "filePath": "pack.csv", "fields": [{"type": "time"}]},
      {"type": "CSV", "filePath": "bad.csv", "fields": [{"type": "QENT", "overlayId": "NOPE"}]},
      {"type": "CALLBACK", "filePath": "cb", "fields": [{"type": "time"}]},
      {"type": "CALLBACK", "filePath": "twice", "fields": [{"type": "time"}, {"type": "time"}]}]})";

TEST_F(AttachOutputs, EveryOutputInItsOrder) {
  attach(std::string(kSimulation) + "," + kAttitude + "," + kInstrument + "," + kAllOutputs, &AttachOutputs::host);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"simData", "solarArrays", "antenna", "ssmm", "energy", "power",
                                               "csvPack", "callbackPack"}));
  ASSERT_EQ(attached.size(), plm.subscribers.size());
  for (std::size_t i = 0; i < attached.size(); ++i) EXPECT_EQ(attached[i].get(), plm.subscribers[i]);
  EXPECT_EQ(plm.notifyCalls, std::vector<bool>{true});
  EXPECT_EQ(plm.fixedRotationRequests, (std::vector<bool>{true, true}));  // "powerOptimized" false by default
  EXPECT_EQ(log, (std::vector<std::string>{
                     "ERROR Error preparing CSV datapack: " + out("bad.csv") + " , error: Invalid overlayId: NOPE",
                     "ERROR Error preparing CALLBACK datapack: " + out("twice") +
                         " , error: two fields have the header 'time': one would replace the other"}));
  // The angle and mass-memory files carry their headers, in place once the run has ended.
  EXPECT_FALSE(fs::exists(out("sa.csv")));
  for (auto* subscriber : plm.subscribers) subscriber->onSimulationEnd(AbsTime(kMarch2031));
  EXPECT_EQ(qent_test::readText(out("sa.csv")).rfind("# Solar Arrays rotation angles\n", 0), 0u);
  EXPECT_NE(qent_test::readText(out("sa.csv")).find("# HIX/QENT version: 9.3.29_487dc46 / 2.7.4\n"), std::string::npos);
  EXPECT_NE(qent_test::readText(out("ssmm.csv")).find("# YRK/QENT version: 9.3.29_487dc46 / 2.7.4\n"),
            std::string::npos);
}

TEST_F(AttachOutputs, APowerOutputWithoutItsFramesIsReportedOnce) {
  plm.missingFrames = "the solar-array frame -28012 (ckSaPYFrameId) is not defined in the kernels.";
  attach(std::string(kSimulation) + "," + kAttitude + "," + R"("outputFiles": {"baselineRelPath": "out",
      "powerFilePath": "power.csv"})", &AttachOutputs::host);
  EXPECT_TRUE(kinds().empty());
  EXPECT_EQ(log, (std::vector<std::string>{"ERROR powerFilePath will not be created, the solar-array frame -28012 "
                                           "(ckSaPYFrameId) is not defined in the kernels."}));
  EXPECT_FALSE(fs::exists(out("power.csv")));
}

// The power file's subscriber tells the plan manager once its file is
// complete, at the end of the run, so that the file is reported generated.
TEST_F(AttachOutputs, ThePowerFileIsSaidWrittenAtTheEndOfTheRun) {
  attach(std::string(kSimulation) + "," + kAttitude + "," + R"("outputFiles": {"baselineRelPath": "out",
      "powerFilePath": "power.csv"})");
  ASSERT_EQ(kinds(), (std::vector<std::string>{"energy", "power"}));
  sims::ISimulationSubscriber& power = *plm.subscribers[1];
  power.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 10.0));
  power.onSimulationTimestep(qent_test::stepAt(kMarch2031 + 10.0));
  EXPECT_TRUE(plm.writtenFiles.empty());
  power.onSimulationEnd(AbsTime(kMarch2031 + 10.0));
  EXPECT_EQ(plm.writtenFiles, std::vector<fs::path>{out("power.csv")});
  EXPECT_EQ(qent_test::readCsvData(out("power.csv")).size(), 1u);
}

TEST_F(AttachOutputs, OutputsWithoutTheirEngineAreReported) {
  attach(std::string(kSimulation) + "," + kAllOutputs);
  EXPECT_EQ(kinds(), std::vector<std::string>{"csvPack"});
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5),
            (std::vector<std::string>{
                "ERROR simDataFilePath will not be created, attitudeSimulationConfiguration was not specified.",
                "ERROR saDataFilePath will not be created, attitudeSimulationConfiguration was not specified.",
                "ERROR mgaDataFilePath will not be created, attitudeSimulationConfiguration was not specified.",
                "ERROR ssmmFilesFilePath will not be created, instrumentSimulationConfiguration was not specified.",
                "ERROR powerFilePath will not be created, attitudeSimulationConfiguration was not specified."}));
  // Without a host callback the CALLBACK packs are skipped, each with its warning.
  EXPECT_EQ(std::count(log.begin(), log.end(),
                       "WARNING Simulation callback function was not set before calling qent_execute(), CALLBACK "
                       "datapack IGNORED!"),
            2);
  EXPECT_EQ(plm.notifyCalls, std::vector<bool>{false});
  EXPECT_FALSE(fs::exists(out("sim.csv")));
}

TEST_F(AttachOutputs, UnitsMissingFromTheAttitudeConfiguration) {
  plm.saConfigured = false;
  plm.mgaConfigured = false;
  attach(std::string(kSimulation) + "," + kAttitude + R"(, "outputFiles": {"baselineRelPath": "out",
      "saDataFilePath": "sa.csv", "mgaDataFilePath": "mga.csv"})");
  EXPECT_TRUE(plm.subscribers.empty());
  EXPECT_EQ(log,
            (std::vector<std::string>{
                "ERROR saDataFilePath will not be created, HIX Solar Arrays configuration is not properly defined.",
                "ERROR mgaDataFilePath will not be created, HIX Medium Gain Antenna configuration is not properly "
                "defined."}));
  EXPECT_TRUE(plm.notifyCalls.empty());  // no data packs: the plan manager's default stays
}

// The plan manager's loop as the subscribers see it: the start, each step
// (with the experiment's event changes first), the end.
void playRun(qent_test::FakePlanManager& plm, double start, int steps, double step,
             const std::function<void(int, sims::ISimulationSubscriber::simulationTimestepData_s&)>& fill) {
  for (auto* s : plm.subscribers) s->onSimulationStart(AbsTime(start), AbsTime(start + step * (steps - 1)));
  for (int i = 0; i < steps; ++i) {
    auto record = qent_test::stepAt(start + step * i);
    fill(i, record);
    if (i == 2) {
      for (auto* s : plm.subscribers) s->onEventStateChanged({AbsTime(start + step * i), "SUN_VISIBLE", 2, false});
    }
    for (auto* s : plm.subscribers) s->onSimulationTimestep(record);
  }
  for (auto* s : plm.subscribers) s->onSimulationEnd(AbsTime(start + step * (steps - 1)));
}

TEST_F(AttachOutputs, DirectoryPathsAndUnopenableFiles) {
  // A path naming a directory is an output like any other: its file cannot
  // be created there, which each subscriber reports (only an empty path means
  // "not written").
  const std::string sections = std::string(kSimulation) + "," + kAttitude + R"(, "outputFiles": {
      "baselineRelPath": "out", "simDataFilePath": "dir/", "saDataFilePath": "dir/", "powerFilePath": "dir/"})";
  attach(sections);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"simData", "solarArrays", "energy", "power"}));
  const auto missing = [this](const std::string& name) {
    return "ERROR Cannot write the file \"" + out(name) + "\": No such file or directory";
  };
  EXPECT_EQ(qent_test::eitherSeparator(log),
            qent_test::eitherSeparator(std::vector<std::string>{missing("dir/"), missing("dir/"), missing("dir/")}));

  // Files in a folder that does not exist: each is reported with the system's
  // reason, and its subscriber writes nothing; the run goes on.
  plm.subscribers.clear();
  attached.clear();
  attach(std::string(kSimulation) + "," + kAttitude + R"(, "outputFiles": {"baselineRelPath": "out",
      "simDataFilePath": "missing/sim.csv", "mgaDataFilePath": "missing/mga.csv",
      "dataPacks": [{"filePath": "missing/p.csv", "fields": [{"type": "time"}]}]})");
  EXPECT_EQ(kinds(), (std::vector<std::string>{"simData", "antenna", "csvPack"}));
  EXPECT_EQ(qent_test::eitherSeparator(log),
            qent_test::eitherSeparator(std::vector<std::string>{missing("missing/sim.csv"), missing("missing/mga.csv"),
                                                                missing("missing/p.csv")}));
  playRun(plm, kMarch2031, 3, 10, [](int, sims::ISimulationSubscriber::simulationTimestepData_s&) {});
  EXPECT_TRUE(qent_test::takeLog().empty());
  EXPECT_FALSE(fs::exists(out("missing")));
}

TEST_F(AttachOutputs, ASmallSessionReadBack) {
  messages().clear();
  engine.totals[0] = 250.0;
  attach(std::string(kSimulation) + "," + kAttitude + "," + kInstrument + R"(, "outputFiles": {
      "baselineRelPath": "out", "simDataFilePath": "sim.csv", "dataPacks": [
        {"type": "CSV", "filePath": "pack.csv", "timeStep": 20, "precision": 2, "fields": [
          {"type": "time", "label": "when"},
          {"type": "QENT", "overlayId": "TOTAL_POWER", "unit": "kW", "precision": 4},
          {"type": "TULQA", "overlayId": "BODY_RATE_X", "label": "rate, x"},
          {"type": "QENT", "overlayId": "HIX_BLOCK_TYPE"}]},
        {"type": "CALLBACK", "filePath": "host", "timeStep": 20, "fields": [
          {"type": "time"}, {"type": "QENT", "overlayId": "TOTAL_POWER", "precision": 1}]}]})",
         &AttachOutputs::host);
  ASSERT_EQ(kinds(), (std::vector<std::string>{"simData", "csvPack", "callbackPack"}));
  EXPECT_EQ(plm.notifyCalls, std::vector<bool>{true});
  powerValues_t power;
  power.solarPanelsPower = 640.5;
  power.solarPanelsAvailablePower = 700.25;
  playRun(plm, kMarch2031, 5, 10, [&](int i, sims::ISimulationSubscriber::simulationTimestepData_s& record) {
    record.powerValues = &power;
    record.solarFluxAtSpc = 1300.0 + i;
    record.attitudeData.bodyRate[0] = 0.5 * i;
    record.attitudeData.quaternion = {0, 0, std::sin(0.05 * i), std::cos(0.05 * i)};
    record.attitudeData.blockType =
        i < 3 ? sims::TimelineDefinitions::BLOCK_POINTING : sims::TimelineDefinitions::BLOCK_SLEW;
    engine.totals[0] = 250.0 + 100.0 * i;
  });

  // Simulation data: a row per step.
  const auto sim = qent_test::readCsv(out("sim.csv"));
  ASSERT_EQ(sim.size(), 6u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(std::stod(sim[i + 1][1]), 1300.0 + i);
    EXPECT_EQ(std::stod(sim[i + 1][11]), std::cos(0.05 * i));
    EXPECT_EQ(std::stod(sim[i + 1][14]), std::sin(0.05 * i));
    EXPECT_EQ(sim[i + 1][9], "700.25");
  }
  EXPECT_EQ(sim[5][0], "2031-03-01T10:00:40");

  // Data pack: the steps at 0, 20 and 40 s.
  const auto pack = qent_test::readCsvData(out("pack.csv"));
  ASSERT_EQ(pack.size(), 5u);
  EXPECT_EQ(pack[0], (CsvRow{"when", "TOTAL_POWER", "rate, x", "HIX_BLOCK_TYPE"}));
  EXPECT_EQ(pack[1], (CsvRow{"utc", "kW", "degs/sec", ""}));
  EXPECT_EQ(pack[2], (CsvRow{"2031-03-01T10:00:00", "0.2500", "0.0", "POINTING"}));
  EXPECT_EQ(pack[3], (CsvRow{"2031-03-01T10:00:20", "0.4500", "1.00", "POINTING"}));
  EXPECT_EQ(pack[4], (CsvRow{"2031-03-01T10:00:40", "0.6500", "2.00", "SLEW"}));
  const std::string header = qent_test::readText(out("pack.csv"));
  EXPECT_NE(header.find("# QENT session file:  the/session.json\n"), std::string::npos);
  EXPECT_NE(header.find("# SPICE Kernels used: a.bsp\n#                     b.tls\n"), std::string::npos);

  // Callback: start, the event before the third step, three steps, end.
  std::vector<std::string> types;
  for (const auto& m : messages()) {
    EXPECT_EQ(m["id"], "host");
    types.push_back(m["type"]);
  }
  EXPECT_EQ(types,
            (std::vector<std::string>{"QENT_SIMULATION_START", "QENT_SIMULATION_STEP", "QENT_EVENT_STATE_CHANGED",
                                      "QENT_SIMULATION_STEP", "QENT_SIMULATION_STEP", "QENT_SIMULATION_END"}));
  EXPECT_EQ(messages()[0]["TOTAL_POWER"], "Watts");
  EXPECT_EQ(messages()[1]["TOTAL_POWER"], 250.0);
  EXPECT_EQ(messages()[3]["TOTAL_POWER"], 450.0);
  EXPECT_EQ(messages()[4]["time"], "2031-03-01T10:00:40");
  EXPECT_EQ(messages()[2]["eventName"], "SUN_VISIBLE");
  EXPECT_EQ(messages()[5]["time"], "2031-03-01T10:00:40Z");
}

}  // namespace
