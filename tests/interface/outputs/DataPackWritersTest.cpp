// The two data-pack writers: the CSV file read back with the tests' own
// reader, and the host callback's messages parsed with nlohmann-json.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "interface/outputs/DataPackSubscriber.h"
#include "interface/outputs/SimulationCallbackSubscriber.h"
#include "tests/interface/support/OutputDoubles.h"
#include "tests/interface/support/OutputSession.h"
#include "tests/support/CsvReader.h"

namespace {

using json = nlohmann::json;
using qent_test::CsvRow;
using qent_test::kMarch2031;
using qent_test::stepAt;

::dataPackField_s timeField(const std::string& label = "") {
  ::dataPackField_s field;
  field.format = "utc";
  field.label = label;
  return field;
}

::dataPackField_s overlayField(const std::string& mnemonic, const std::string& label = "", int precision = 2) {
  ::dataPackField_s field;
  field.type = dataPackFieldType_e::TULQA;
  field.overlayId = mnemonic;
  field.label = label;
  field.precision = precision;
  return field;
}

class DataPackCsv : public ::testing::Test {
protected:
  ::dataPack_s pack(double timeStep, std::vector<::dataPackField_s> fields) {
    ::dataPack_s p;
    p.filePath = dir.path() / "pack.csv";
    p.timeStep = timeStep;
    p.fields = std::move(fields);
    return p;
  }
  // Runs the writer over steps of `step` seconds from the start, each step's body rate x its index.
  void run(sims::DataPackSubscriber& writer, double start, int steps, double step) {
    writer.onSimulationStart(AbsTime(start), AbsTime(start + step * (steps - 1)));
    for (int i = 0; i < steps; ++i) {
      auto record = stepAt(start + step * i);
      record.attitudeData.bodyRate[0] = i;
      writer.onSimulationTimestep(record);
    }
    writer.onSimulationEnd(AbsTime(start + step * (steps - 1)));
  }
  std::string path() const { return (dir.path() / "pack.csv").string(); }

  qent_test::TempDir dir;
  qent_test::FakePlanManager plm;
};

TEST_F(DataPackCsv, HeaderNamesTheRun) {
  sims::DataPackSubscriber writer(pack(60, {timeField(), overlayField("BODY_RATE_X", "rate")}), &plm, "sessions/s.json",
                                  {"/k/a/naif0012.tls", "b.bsp", "/k/c.tf"}, "2.7.4");
  run(writer, kMarch2031, 1, 10);
  const auto text = qent_test::splitLines(qent_test::readText(path()));
  const std::vector<std::string> expected = {"#",
                                             "# QENT DataPack",
                                             "#",
                                             "# Filename:           pack.csv",
                                             "GENERATION",
                                             "#",
                                             "# Start time:         2031-03-01T10:00:00Z",
                                             "# End time:           2031-03-01T10:00:00Z",
                                             "# Resolution (sec):   60.000000",
                                             "#",
                                             "# QENT session file:  sessions/s.json",
                                             "# SPICE Kernels used: naif0012.tls",
                                             "#                     b.bsp",
                                             "#                     c.tf",
                                             "#",
                                             "# QENT version:       2.7.4",
                                             "#",
                                             "time,rate",
                                             "utc,degs/sec",
                                             "2031-03-01T10:00:00,0.0"};
  ASSERT_EQ(text.size(), expected.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (expected[i] == "GENERATION") {
      EXPECT_EQ(text[i].rfind("# Generation date:    ", 0), 0u) << text[i];
      EXPECT_EQ(text[i].size(), 22u + 19u);
    } else {
      EXPECT_EQ(text[i], expected[i]) << i;
    }
  }
}

TEST_F(DataPackCsv, WithoutKernelsOrFields) {
  sims::DataPackSubscriber writer(pack(10, {}), &plm, "s.json", {}, "v");
  run(writer, kMarch2031, 2, 10);
  const auto text = qent_test::splitLines(qent_test::readText(path()));
  ASSERT_EQ(text.size(), 18u);
  EXPECT_EQ(text[10], "# QENT session file:  s.json");
  EXPECT_EQ(text[11], "#");
  EXPECT_EQ(text[12], "# QENT version:       v");
  // Empty header and unit rows, then one empty row per written step.
  EXPECT_EQ(std::vector<std::string>(text.begin() + 14, text.end()), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(DataPackCsv, RowsAtThePackTimeStep) {
  const struct {
    double packStep;
    double simulationStep;
    int steps;
    std::vector<std::string> rates;
  } cases[] = {
      {10, 10, 4, {"0.0", "1.00", "2.00", "3.00"}},
      {60, 10, 13, {"0.0", "6.00", "12.00"}},
      // A pack step within the session's 0.01 s of a multiple takes every third step, not every fourth.
      {30.005, 10, 7, {"0.0", "3.00", "6.00"}},
  };
  for (const auto& c : cases) {
    {
      sims::DataPackSubscriber writer(pack(c.packStep, {overlayField("BODY_RATE_X")}), &plm, "s", {}, "v");
      run(writer, kMarch2031, c.steps, c.simulationStep);
    }
    std::vector<std::string> rates;
    const auto rows = qent_test::readCsvData(path());
    for (std::size_t i = 2; i < rows.size(); ++i) rates.push_back(rows[i].at(0));
    EXPECT_EQ(rates, c.rates) << c.packStep;
  }
}

TEST_F(DataPackCsv, APeriodBeforeJ2000IsWritten) {
  {
    sims::DataPackSubscriber writer(pack(10, {timeField()}), &plm, "s", {}, "v");
    run(writer, -3600.0, 3, 10);
  }
  const auto rows = qent_test::readCsvData(path());
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2][0], "2000-01-01T11:00:00");
  EXPECT_EQ(rows[4][0], "2000-01-01T11:00:20");
}

TEST_F(DataPackCsv, RepeatedOrEarlierStepsWriteNothing) {
  {
    sims::DataPackSubscriber writer(pack(10, {timeField()}), &plm, "s", {}, "v");
    writer.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 30));
    for (double t : {0.0, 0.0, 10.0, 5.0, 10.0, 20.0}) writer.onSimulationTimestep(stepAt(kMarch2031 + t));
    writer.onSimulationEnd(AbsTime(kMarch2031 + 30));
  }
  const auto rows = qent_test::readCsvData(path());
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4][0], "2031-03-01T10:00:20");
}

TEST_F(DataPackCsv, CellsWithCommasAreQuoted) {
  qent_test::FakeExperimentEngine engine;
  auto& abc = engine.addExperiment("ABC");
  abc.stores.push_back({"SSMM", {}, {}});
  DataStoreFile_s file;
  file.name = "A,\"B\"";
  file.size = 42;
  abc.stores.back().files = {file};
  plm.experiment = &engine;
  ::dataPackField_s files = overlayField("YRK_DS_FILES", "files, all");
  files.parameter1 = "ABC";
  files.parameter2 = "SSMM";
  ::dataPackField_s target = overlayField("HIX_WMM_TARGET_BODY");
  {
    sims::DataPackSubscriber writer(pack(10, {timeField("t, utc"), target, files}), &plm, "s", {}, "v");
    writer.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031));
    auto step = stepAt(kMarch2031);
    step.attitudeData.wmmTargetBody = "MARS, \"BARYCENTER\"";
    writer.onSimulationTimestep(step);
    writer.onSimulationEnd(AbsTime(kMarch2031));
  }
  const auto rows = qent_test::readCsvData(path());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (CsvRow{"t, utc", "HIX_WMM_TARGET_BODY", "files, all"}));
  EXPECT_EQ(rows[1], (CsvRow{"utc", "", "JSON"}));
  ASSERT_EQ(rows[2].size(), 3u);
  EXPECT_EQ(rows[2][1], "MARS, \"BARYCENTER\"");
  const json list = json::parse(rows[2][2]);
  EXPECT_EQ(list[0]["fileName"], "A,\"B\"");
  EXPECT_EQ(list[0]["fileSize"], 42);
}

TEST_F(DataPackCsv, FailuresOfTheFileAndTheFields) {
  ::dataPack_s bad = pack(10, {overlayField("NOT_AN_OVERLAY")});
  try {
    sims::DataPackSubscriber writer(bad, &plm, "s", {}, "v");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid overlayId: NOT_AN_OVERLAY");
  }
  // A file that cannot be created is reported with the system's reason; the
  // writer is still made and writes nothing.
  ::dataPack_s unopened = pack(10, {timeField()});
  unopened.filePath = dir.path() / "missing" / "pack.csv";
  std::vector<std::string> reports;
  {
    sims::DataPackSubscriber writer(unopened, &plm, "s", {}, "v",
                                    [&](const std::string& text) { reports.push_back(text); });
    run(writer, kMarch2031, 3, 10);
  }
  EXPECT_EQ(reports, std::vector<std::string>{"Cannot write the file \"" + unopened.filePath.string() +
                                              "\": No such file or directory"});
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));

  // An existing file stays as it was until a run has ended, also when none starts.
  qent_test::writeText(path(), "old content\n");
  { sims::DataPackSubscriber writer(pack(10, {timeField()}), &plm, "s", {}, "v"); }
  EXPECT_EQ(qent_test::readText(path()), "old content\n");

  // A value that cannot be computed ends the run; the old file stays, the
  // lines written are dropped.
  {
    sims::DataPackSubscriber writer(pack(10, {timeField(), overlayField("SC_LATITUDE")}), &plm, "s", {}, "v");
    writer.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 10));
    EXPECT_THROW(writer.onSimulationTimestep(stepAt(kMarch2031)), std::runtime_error);
  }
  EXPECT_EQ(qent_test::readText(path()), "old content\n");
  EXPECT_EQ(qent_test::folderNames(dir.path().string()), std::vector<std::string>{"pack.csv"});
}

class CallbackMessages : public ::testing::Test {
protected:
  void SetUp() override {
    sent().clear();
    answer() = 0;
    abortOn() = "";
    plm.blocks = &blocks;
  }
  static std::vector<json>& sent() {
    static std::vector<json> messages;
    return messages;
  }
  static int& answer() {
    static int value = 0;
    return value;
  }
  static std::string& abortOn() {
    static std::string type;
    return type;
  }
  // The host: keeps each message, answers -1 to the first of the chosen type.
  static int host(std::string text) {
    json message = json::parse(text);
    EXPECT_EQ(message.dump(), text) << "members sorted, compact";
    sent().push_back(message);
    if (!abortOn().empty() && message["type"] == abortOn()) return -1;
    return answer();
  }
  ::dataPack_s pack(double timeStep, std::vector<::dataPackField_s> fields) {
    ::dataPack_s p;
    p.type = dataPackType_e::CALLBACK;
    p.filePath = "/out/callback.json";
    p.timeStep = timeStep;
    p.fields = std::move(fields);
    return p;
  }
  std::vector<std::string> types() const {
    std::vector<std::string> out;
    for (const auto& m : sent()) out.push_back(m["type"]);
    return out;
  }

  qent_test::FakeBlockQueries blocks;
  qent_test::FakePlanManager plm;
};

TEST_F(CallbackMessages, StartStepsEventsAndEnd) {
  sims::SimulationCallbackSubscriber subscriber(pack(20, {timeField(), overlayField("BODY_RATE_X", "power", 2)}),
                                                &CallbackMessages::host, &plm);
  subscriber.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 40));
  for (int i = 0; i <= 4; ++i) {
    if (i == 1) subscriber.onEventStateChanged({AbsTime(kMarch2031 + 10), "ECLIPSE", 3, true});
    auto step = stepAt(kMarch2031 + 10.0 * i);
    step.attitudeData.bodyRate[0] = -12.5 + i;
    subscriber.onSimulationTimestep(step);
  }
  subscriber.onSimulationEnd(AbsTime(kMarch2031 + 40));
  ASSERT_EQ(sent().size(), 6u);
  EXPECT_EQ(
      sent()[0].dump(),
      R"({"id":"callback.json","power":"degs/sec","startTime":"2031-03-01T10:00:00Z","time":"utc","type":"QENT_SIMULATION_START"})");
  EXPECT_EQ(sent()[1].dump(),
            R"({"id":"callback.json","power":-12.5,"time":"2031-03-01T10:00:00","type":"QENT_SIMULATION_STEP"})");
  EXPECT_EQ(
      sent()[2].dump(),
      R"({"eventCount":3,"eventName":"ECLIPSE","id":"callback.json","isActive":true,"time":"2031-03-01T10:00:10Z","type":"QENT_EVENT_STATE_CHANGED"})");
  EXPECT_EQ(sent()[3]["power"], -10.5);
  EXPECT_EQ(sent()[3]["time"], "2031-03-01T10:00:20");
  EXPECT_EQ(sent()[4]["power"].dump(), "-8.5");
  EXPECT_EQ(sent()[5].dump(), R"({"id":"callback.json","time":"2031-03-01T10:00:40Z","type":"QENT_SIMULATION_END"})");
}

TEST_F(CallbackMessages, NumbersOnlyWhenTheWholeTextIsOne) {
  const struct {
    const char* text;
    const char* sent;
  } rows[] = {
      {"-12.50", "-12.5"}, {"7", "7.0"},   {"1.2.3", "\"1.2.3\""}, {"-", "\"-\""},
      {".", "\".\""},      {"", "\"\""},   {"nan", "\"nan\""},     {"2031-03-01T10:00:00", "\"2031-03-01T10:00:00\""},
      {".5", "0.5"},       {"-0", "-0.0"}, {"1e5", "\"1e5\""}};
  ::dataPackField_s body = overlayField("HIX_WMM_TARGET_BODY", "v");
  sims::SimulationCallbackSubscriber subscriber(pack(1, {body}), &CallbackMessages::host, &plm);
  subscriber.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 100));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    auto step = stepAt(kMarch2031 + i);
    step.attitudeData.wmmTargetBody = rows[i].text;
    subscriber.onSimulationTimestep(step);
    EXPECT_EQ(sent().back()["v"].dump(), rows[i].sent) << rows[i].text;
    EXPECT_EQ(sims::SimulationCallbackSubscriber::is_number(rows[i].text), rows[i].sent[0] != '"') << rows[i].text;
  }
}

TEST_F(CallbackMessages, PacksThatWouldReplaceMembersAreRefused) {
  for (const char* label : {"id", "type", "startTime"}) {
    EXPECT_THROW(sims::SimulationCallbackSubscriber(pack(1, {timeField(label)}), &CallbackMessages::host, &plm),
                 std::runtime_error)
        << label;
  }
  // Two fields with one header: a labelled one and an unlabelled overlay of that name.
  try {
    sims::SimulationCallbackSubscriber(pack(1, {overlayField("BODY_RATE_X"), overlayField("HGA_AZ", "BODY_RATE_X")}),
                                       &CallbackMessages::host, &plm);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("'BODY_RATE_X'"), std::string::npos) << e.what();
  }
  EXPECT_THROW(sims::SimulationCallbackSubscriber(pack(1, {timeField(), timeField()}), &CallbackMessages::host, &plm),
               std::runtime_error);
  EXPECT_NO_THROW(
      sims::SimulationCallbackSubscriber(pack(1, {timeField(), timeField("t2")}), &CallbackMessages::host, &plm));
  EXPECT_TRUE(sent().empty());
}

TEST_F(CallbackMessages, PointingBlocksSeenAtSentSteps) {
  qent_test::FakeBlock a;
  a.referenceName = "OBS_A";
  a.start = kMarch2031 - 5;
  a.end = kMarch2031 + 25;
  a.hasPlanning = true;
  a.source = {"MAG", "obs1", "never", "MAG_ON"};
  a.subNodes = {{"block_id", "17"}, {"@segmentation", "<segmentation a=\"1\"/>"}};
  a.observations = {{{"@name", "o1"}, {"startTime", "x"}}, {{"name", "o2"}, {"name", "o2b"}}};
  qent_test::FakeBlock slew;
  slew.start = kMarch2031 + 25;
  slew.end = kMarch2031 + 35;
  qent_test::FakeBlock shortLived;  // seen at one sent step only
  shortLived.hasDefinition = false;
  qent_test::FakeBlock b;
  b.hasDefinition = true;
  b.pointingMode = 1;
  b.missionMode = "Generic";
  b.start = kMarch2031 + 35;
  b.end = kMarch2031 + 95;
  b.hasPlanning = true;  // planning metadata without source texts or observations
  using BT = sims::TimelineDefinitions::BlockType_e;
  const struct {
    qent_test::FakeBlock* block;
    BT type;
  } steps[] = {{&a, BT::BLOCK_POINTING},       {&a, BT::BLOCK_POINTING},          {&a, BT::BLOCK_POINTING},
               {&slew, BT::BLOCK_SLEW},        {&shortLived, BT::BLOCK_POINTING}, {&b, BT::BLOCK_POINTING},
               {nullptr, BT::BLOCK_UNDEFINED}, {&b, BT::BLOCK_POINTING},          {&b, BT::BLOCK_POINTING}};
  sims::SimulationCallbackSubscriber subscriber(pack(20, {}), &CallbackMessages::host, &plm);
  subscriber.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 80));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    auto step = stepAt(kMarch2031 + 10.0 * i);
    step.attitudeData.block = steps[i].block ? qent_test::FakeBlockQueries::handle(*steps[i].block) : nullptr;
    step.attitudeData.blockType = steps[i].type;
    subscriber.onSimulationTimestep(step);
  }
  subscriber.onSimulationEnd(AbsTime(kMarch2031 + 80));
  // Steps 0, 2, 4, 6 and 8 are sent: blocks a, a, shortLived, none, b.
  EXPECT_EQ(types(), (std::vector<std::string>{
                         "QENT_SIMULATION_START", "QENT_SIMULATION_STEP", "QENT_SIMULATION_PTR_BLOCK_START",
                         "QENT_SIMULATION_STEP", "QENT_SIMULATION_STEP", "QENT_SIMULATION_PTR_BLOCK_END",
                         "QENT_SIMULATION_PTR_BLOCK_START", "QENT_SIMULATION_STEP", "QENT_SIMULATION_PTR_BLOCK_END",
                         "QENT_SIMULATION_STEP", "QENT_SIMULATION_PTR_BLOCK_START", "QENT_SIMULATION_PTR_BLOCK_END",
                         "QENT_SIMULATION_END"}));
  EXPECT_EQ(
      sent()[2].dump(),
      R"({"block_end":"2031-03-01T10:00:25Z","block_id":"17","block_mode":"OBS_A","block_start":"2031-03-01T09:59:55Z",)"
      R"("block_type":"POINTING","id":"callback.json","inst_name":"MAG","obsYrkEventState":"MAG_ON","obs_name":"obs1",)"
      R"("observations":{"observations":[{"name":"o1","startTime":"x"},{"name":"o2b"}]},)"
      R"("segmentation":"<segmentation a=\"1\"/>","type":"QENT_SIMULATION_PTR_BLOCK_START"})");
  EXPECT_EQ(sent()[5], [&] {
    json end = sent()[2];
    end["type"] = "QENT_SIMULATION_PTR_BLOCK_END";
    return end;
  }());
  EXPECT_EQ(blocks.observationWindows[0], (std::pair<double, double>{a.start, a.end}));
  EXPECT_EQ(sent()[6]["block_mode"], "UNKNOWN_REF");
  EXPECT_EQ(sent()[8]["type"], "QENT_SIMULATION_PTR_BLOCK_END");
  EXPECT_EQ(
      sent()[10].dump(),
      R"j({"block_end":"2031-03-01T10:01:35Z","block_mode":"INERTIAL(Generic)","block_start":"2031-03-01T10:00:35Z",)j"
      R"j("block_type":"POINTING","id":"callback.json","type":"QENT_SIMULATION_PTR_BLOCK_START"})j");
  EXPECT_EQ(sent()[11]["type"], "QENT_SIMULATION_PTR_BLOCK_END");  // the run ends inside b
}

TEST_F(CallbackMessages, SlewBlocksHaveNoMode) {
  qent_test::FakeBlock slew;
  slew.referenceName = "NOT_SHOWN";
  sims::SimulationCallbackSubscriber subscriber(pack(10, {}), &CallbackMessages::host, &plm);
  subscriber.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031));
  auto step = stepAt(kMarch2031);
  step.attitudeData.block = qent_test::FakeBlockQueries::handle(slew);
  step.attitudeData.blockType = sims::TimelineDefinitions::BLOCK_SLEW;
  subscriber.onSimulationTimestep(step);
  ASSERT_EQ(sent().size(), 3u);
  EXPECT_EQ(sent()[2]["block_type"], "SLEW");
  EXPECT_EQ(sent()[2]["block_mode"], "");
}

TEST_F(CallbackMessages, ANegativeAnswerStopsTheRun) {
  const struct {
    const char* type;
    const char* error;
    std::size_t sentBeforeStop;
  } cases[] = {
      {"QENT_SIMULATION_START", "Simulation aborted from SimulationCallbackSubscriber::onSimulationStart callback", 1},
      {"QENT_SIMULATION_STEP", "Simulation aborted from SimulationCallbackSubscriber::onSimulationTimestep callback",
       2},
      {"QENT_SIMULATION_PTR_BLOCK_START",
       "Simulation aborted from SimulationCallbackSubscriber::onPtrBlockStart callback", 3},
      {"QENT_EVENT_STATE_CHANGED", "Simulation aborted from SimulationCallbackSubscriber::onEventStateChanged callback",
       4},
      {"QENT_SIMULATION_PTR_BLOCK_END", "Simulation aborted from SimulationCallbackSubscriber::onPtrBlockEnd callback",
       5},
  };
  qent_test::FakeBlock block;
  for (const auto& c : cases) {
    sent().clear();
    abortOn() = c.type;
    std::string error;
    try {
      sims::SimulationCallbackSubscriber subscriber(pack(10, {}), &CallbackMessages::host, &plm);
      subscriber.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 10));
      auto step = stepAt(kMarch2031);
      step.attitudeData.block = qent_test::FakeBlockQueries::handle(block);
      subscriber.onSimulationTimestep(step);
      subscriber.onEventStateChanged({AbsTime(kMarch2031 + 10), "E", -1, false});
      subscriber.onSimulationEnd(AbsTime(kMarch2031 + 10));
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(sent().size(), c.sentBeforeStop) << c.type;  // nothing follows the refused message
  }
  abortOn() = "QENT_SIMULATION_END";
  answer() = 1;
  sent().clear();
  sims::SimulationCallbackSubscriber subscriber(pack(10, {}), &CallbackMessages::host, &plm);
  subscriber.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031));
  EXPECT_THROW(subscriber.onSimulationEnd(AbsTime(kMarch2031)), std::runtime_error);
}

TEST_F(CallbackMessages, TimesOutsideTheCalendarAreEmpty) {
  sims::SimulationCallbackSubscriber subscriber(pack(10, {}), &CallbackMessages::host, &plm);
  subscriber.onSimulationStart(AbsTime(1.6e9), AbsTime(1.6e9 + 10));
  EXPECT_EQ(sent().at(0)["startTime"], "");
}

}  // namespace
