// The demo session run one-shot on a fresh synthetic kernel set: the attitude
// kernel it writes, read back with the toolkit, gives the quaternions of its
// simulation-data CSV at the step times.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "attitude/toolkit/CSpice.h"
#include "interface/api/qent_api.h"
#include "tests/examples/DemoFiles.h"
#include "tests/support/CsvReader.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;

namespace {

// The quaternion (qs, qx, qy, qz) of a simulation-data row whose "qs" is in the column.
std::array<double, 4> simulatedQuaternion(const qent_test::CsvRow& row, std::size_t qs) {
  return {std::stod(row.at(qs)), std::stod(row.at(qs + 1)), std::stod(row.at(qs + 2)), std::stod(row.at(qs + 3))};
}

// Two quaternions, scalar first, of one rotation: equal up to their sign.
void expectSameRotation(const double* q, const std::array<double, 4>& expected, double tolerance,
                        const std::string& where) {
  const double dot = q[0] * expected[0] + q[1] * expected[1] + q[2] * expected[2] + q[3] * expected[3];
  const double sign = dot < 0.0 ? -1.0 : 1.0;
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(sign * q[k], expected[k], tolerance) << where << " component " << k;
}

class DemoRun : public qent_demo::OneShotDemo {
protected:
  static void TearDownTestSuite() {
    kclear_c();
    OneShotDemo::TearDownTestSuite();
  }
  // The kernel set and the attitude kernel the run wrote, alone in the toolkit.
  static bool loadWrittenAttitude() {
    kclear_c();
    for (const std::string& file : {kernels.metaKernel, output("qentsat_attitude.bc")}) furnsh_c(file.c_str());
    return !failed_c();
  }
  // The Sun from the spacecraft in its body frame at a UTC time, by the toolkit.
  static bool toolkitSunInBody(const std::string& utc, double sunInBody[3]) {
    double et = 0.0;
    str2et_c(utc.c_str(), &et);
    double toBody[3][3];
    pxform_c("J2000", qent_kernels::kSpacecraftFrame, et, toBody);
    double sun[3];
    double lightTime = 0.0;
    spkpos_c("SUN", et, "J2000", "NONE", qent_kernels::kSpacecraftName, sun, &lightTime);
    if (failed_c()) return false;
    mxv_c(toBody, sun, sunInBody);
    return true;
  }
};

TEST_F(DemoRun, TheRunCompletesWithItsOutputs) {
  ASSERT_EQ(status, 0) << qent_test::readText(output("demo_log.json"));
  for (const char* file : {"qentsat_attitude.bc", "simulation_data.csv", "attitude.txt", "pointing.csv"}) {
    EXPECT_TRUE(fs::is_regular_file(output(file))) << file;
  }
  // One row per 10 s step of the six hours, both ends included.
  EXPECT_EQ(qent_test::readCsvData(output("simulation_data.csv")).size(), 2u + 6u * 360u);
  // The blocks of the request, as the pointing data pack names them.
  std::map<std::string, std::string> modes;
  for (const auto& row : qent_test::readCsvData(output("pointing.csv"))) modes[row.at(0)] = row.at(2);
  EXPECT_EQ(modes.at("2031-03-01T00:45:00"), "TRACK(Generic)");
  EXPECT_EQ(modes.at("2031-03-01T01:45:00"), "SLEW");
  EXPECT_EQ(modes.at("2031-03-01T02:30:00"), "INERTIAL(Generic)");
  EXPECT_EQ(modes.at("2031-03-01T05:00:00"), "EARTH_COMMS");
}

// The camera switches on at 00:20 and off at 01:10: 12 W while on, and 256
// Kbits/sec = 0.3125 Mbytes per 10 s step into its store, the switch-on step
// included (295 steps up to 01:09:00, 300 up to 01:09:50). The spacecraft enters the penumbra at
// 00:50 (40 % of the sunlight lost) and the umbra at 00:52.
TEST_F(DemoRun, TheCameraAndTheEclipsesFollowThePlan) {
  ASSERT_EQ(status, 0);
  std::map<std::string, qent_test::CsvRow> camera;
  for (const auto& row : qent_test::readCsvData(output("camera.csv"))) camera[row.at(0)] = row;
  const auto value = [&](const char* time, std::size_t column) { return std::stod(camera.at(time).at(column)); };
  EXPECT_EQ(value("2031-03-01T00:19:00", 1), 0.0);
  EXPECT_EQ(value("2031-03-01T00:20:00", 1), 12.0);
  EXPECT_EQ(value("2031-03-01T01:09:00", 1), 12.0);
  EXPECT_EQ(value("2031-03-01T01:10:00", 1), 0.0);
  // Three decimals, rounded up.
  EXPECT_NEAR(value("2031-03-01T00:20:00", 2), 0.3125, 0.001);
  EXPECT_NEAR(value("2031-03-01T01:09:00", 2), 295 * 0.3125, 0.001);
  EXPECT_NEAR(value("2031-03-01T02:00:00", 2), 300 * 0.3125, 0.001);
  std::map<std::string, double> flux;
  for (const auto& row : qent_test::readCsvData(output("simulation_data.csv"))) {
    if (row.at(0) != "time") flux[row.at(0)] = std::stod(row.at(1));
  }
  // Over 10 s the unshadowed flux changes by less than 1e-7 of itself.
  EXPECT_NEAR(flux.at("2031-03-01T00:50:00") / flux.at("2031-03-01T00:49:50"), 0.6, 1e-6);
  EXPECT_EQ(flux.at("2031-03-01T00:52:00"), 0.0);
  EXPECT_EQ(flux.at("2031-03-01T01:27:50"), 0.0);
  EXPECT_NEAR(flux.at("2031-03-01T01:28:00") / flux.at("2031-03-01T00:51:50"), 1.0, 1e-4);
  EXPECT_NEAR(flux.at("2031-03-01T01:30:00") / flux.at("2031-03-01T01:29:50"), 1.0 / 0.6, 1e-6);
}

TEST_F(DemoRun, TheAttitudeKernelGivesTheSimulatedQuaternions) {
  ASSERT_EQ(status, 0);
  const auto rows = qent_test::readCsvData(output("simulation_data.csv"));
  const qent_test::CsvRow header = rows.front();
  const auto column = [&](const std::string& name) {
    const auto at = std::find(header.begin(), header.end(), name);
    EXPECT_NE(at, header.end()) << name;
    return static_cast<std::size_t>(at - header.begin());
  };
  const std::size_t time = column("time");
  const std::size_t qs = column("qs");
  kclear_c();
  for (const std::string& file : {kernels.leapSeconds, kernels.spacecraftClock, kernels.frames, output("qentsat_attitude.bc")}) {
    furnsh_c(file.c_str());
  }
  ASSERT_FALSE(failed_c());
  std::size_t checked = 0;
  for (const auto& row : rows) {
    // Inside the three blocks, in the two slews and at the last step.
    static const std::set<std::string> times = {"2031-03-01T00:45:00", "2031-03-01T01:44:10", "2031-03-01T02:30:00",
                                                "2031-03-01T03:41:20", "2031-03-01T05:00:00", "2031-03-01T05:59:50"};
    if (!times.count(row.at(time))) continue;
    double et = 0.0;
    str2et_c(row.at(time).c_str(), &et);
    double ticks = 0.0;
    sce2c_c(qent_kernels::kClockId, et, &ticks);
    double cmat[3][3];
    double found_at = 0.0;
    SpiceBoolean found = 0;
    ckgp_c(qent_kernels::kSpacecraftFrameId, ticks, 0.0, "J2000", cmat, &found_at, &found);
    ASSERT_TRUE(found && !failed_c()) << row.at(time);
    // The kernel's matrix, as the toolkit's quaternion (scalar first), is the
    // simulated attitude (qs, qx, qy, qz) up to its sign. The kernel's clock
    // ticks (1/65536 s) leave differences near 1e-9.
    double q[4];
    m2q_c(cmat, q);
    expectSameRotation(q, simulatedQuaternion(row, qs), 1e-7, row.at(time));
    ++checked;
  }
  EXPECT_EQ(checked, 6u);
}

TEST_F(DemoRun, TheSunAngleOfThePointingPackIsTheToolkitsAngle) {
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(loadWrittenAttitude());
  std::size_t checked = 0;
  for (const auto& row : qent_test::readCsvData(output("pointing.csv"))) {
    // In a block, in the slew after it, in the inertial block and in the last block.
    static const std::set<std::string> times = {"2031-03-01T00:10:00", "2031-03-01T00:45:00", "2031-03-01T01:45:00",
                                                "2031-03-01T02:30:00", "2031-03-01T05:00:00"};
    if (!times.count(row.at(0))) continue;
    double sunInBody[3];
    ASSERT_TRUE(toolkitSunInBody(row.at(0), sunInBody)) << row.at(0);
    const double plusZ[3] = {0.0, 0.0, 1.0};
    EXPECT_NEAR(std::stod(row.at(1)), vsep_c(sunInBody, plusZ) * dpr_c(), 1e-5) << row.at(0);
    ++checked;
  }
  EXPECT_EQ(checked, 5u);
}

TEST_F(DemoRun, TheSolarArraysFaceTheSunAtTheToolkitsAngle) {
  ASSERT_EQ(status, 0);
  const auto rows = qent_test::readCsvData(output("simulation_data.csv"));
  const qent_test::CsvRow header = rows.front();
  const auto column = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const std::size_t valid = column("isSAOptRotValid[bool]");
  const std::size_t rotation = column("saRotAngle[deg]");
  const std::size_t elevation = column("saSunAngle[deg]");
  ASSERT_LT(elevation, header.size());
  ASSERT_TRUE(loadWrittenAttitude());
  std::size_t checked = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto& row = rows[i];
    EXPECT_EQ(row.at(valid), "TRUE") << row.at(0);
    // In the three blocks and in a slew.
    static const std::set<std::string> times = {"2031-03-01T00:45:00", "2031-03-01T01:40:00", "2031-03-01T02:30:00",
                                                "2031-03-01T05:00:00"};
    if (!times.count(row.at(0))) continue;
    double s[3];
    ASSERT_TRUE(toolkitSunInBody(row.at(0), s)) << row.at(0);
    // The power-optimised attitude keeps the Sun on the +X side, square to
    // the arrays' axis +Y in the blocks, nearly so in the slew. Turning +X
    // about +Y by a gives (cos a, 0, -sin a): the normal comes closest to the
    // Sun at a = atan2(-z, x), where the Sun stands 90 degrees less its angle
    // out of the plane the normal turns in above the arrays.
    const double y[3] = {0.0, 1.0, 0.0};
    EXPECT_GT(s[0], 0.0) << row.at(0);
    EXPECT_NEAR(std::stod(row.at(rotation)), std::atan2(-s[2], s[0]) * dpr_c(), 1e-5) << row.at(0);
    EXPECT_NEAR(std::stod(row.at(elevation)), 90.0 - std::fabs(90.0 - vsep_c(s, y) * dpr_c()), 1e-5) << row.at(0);
    ++checked;
  }
  EXPECT_EQ(checked, 4u);
}

TEST_F(DemoRun, TheAttitudeTextHoldsTheSimulatedQuaternions) {
  ASSERT_EQ(status, 0);
  // Every 10 s from the start, the end excluded; (qx, qy, qz, qw) as simulated (up to the
  // sign: the text is written as the profiles give it), to 15 decimals.
  const auto text = qent_test::readCsv(output("attitude.txt"));
  ASSERT_EQ(text.size(), 1u + 6u * 360u);
  EXPECT_EQ(text.front(), (qent_test::CsvRow{"time", "qx", "qy", "qz", "qw"}));
  std::map<std::string, qent_test::CsvRow> byTime;
  for (const auto& row : text) byTime[row.at(0)] = row;
  const auto rows = qent_test::readCsvData(output("simulation_data.csv"));
  const auto& header = rows.front();
  const std::size_t qs = static_cast<std::size_t>(std::find(header.begin(), header.end(), "qs") - header.begin());
  ASSERT_LT(qs + 3, header.size());
  std::size_t checked = 0;
  for (const auto& row : rows) {
    if (row.at(0) != "2031-03-01T01:44:10" && row.at(0) != "2031-03-01T03:41:20" && row.at(0) != "2031-03-01T05:00:00") {
      continue;
    }
    const auto& line = byTime.at(row.at(0));
    const double written[4] = {std::stod(line.at(4)), std::stod(line.at(1)), std::stod(line.at(2)),
                               std::stod(line.at(3))};
    expectSameRotation(written, simulatedQuaternion(row, qs), 1e-14, row.at(0));
    ++checked;
  }
  EXPECT_EQ(checked, 3u);
}

// The one-shot run's endings after its engines exist, on the demo's files.
class DemoVariant : public ::testing::Test {
protected:
  // Runs the demo's session with one text replaced; the run's result.
  int run(const std::string& from, const std::string& to) {
    qent_demo::prepareDemo(dir.path(), {true, {{from, to}}});
    return qent_execute(dir.path().string().c_str(), (dir / "session.json").c_str());
  }
  // The texts of the run's JSON log.
  std::vector<std::string> log() const {
    std::vector<std::string> texts;
    for (const auto& record : nlohmann::json::parse(qent_test::readText(dir / "output/demo_log.json"))) {
      texts.push_back(record["text"]);
    }
    return texts;
  }
  qent_test::TempDir dir;
};

TEST_F(DemoVariant, ASwitchedOffSimulationFailsTheRunWithoutOutputs) {
  EXPECT_EQ(run("\"outputTimeStep\": 60", "\"outputTimeStep\": 60, \"simulateTimeline\": false"), -1);
  const auto texts = log();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "Simulation skipped because disabled by the user");
  EXPECT_EQ(texts.back(), "PlanManagerEngine: Error while executing timeline.");
  EXPECT_FALSE(fs::exists(dir / "output/qentsat_attitude.bc"));
  EXPECT_FALSE(fs::exists(dir / "output/attitude.txt"));
}

// The demo's battery carries the camera through the first umbra; without it
// the camera, on from 00:20 to 01:10, overdraws the power from the umbra's
// start at 00:52 to its switch-off: the experiment engine finds the conflict.
TEST_F(DemoVariant, WithoutItsBatteryTheCameraOverdrawsThePowerInTheUmbra) {
  qent_demo::prepareDemo(dir.path());
  qent_demo::editFile(dir / "instrument/yrk.cfg", {"Power_model: BATTERY_CAPACITY 100\n", ""});
  EXPECT_EQ(qent_execute(dir.path().string().c_str(), (dir / "session.json").c_str()), 0);
  std::vector<std::string> conflicts;
  for (const auto& record : nlohmann::json::parse(qent_test::readText(dir / "output/demo_log.json"))) {
    const std::string text = record["text"];
    if (text.find("Conflict") != std::string::npos) {
      conflicts.push_back(record["severity"].get<std::string>() + " " + record["time"].get<std::string>() + " " + text);
    }
  }
  const std::string conflict = " Total power overdraw, Group: POWER";
  EXPECT_EQ(conflicts, (std::vector<std::string>{"ERROR 2031-03-01T00:52:00Z Conflict for SPACECRAFT start" + conflict,
                                                 "INFO 2031-03-01T01:10:00Z Conflict for SPACECRAFT end" + conflict}));
}

// The instrument timeline is optional: a session that names none runs the
// attitude and its outputs without the experiment engine, as one without its
// instrument section does, and says so, one-shot and stepped (before, the
// engine read a timeline of no name: "Can not open timeline file /: Is a
// directory", -1). The experiment engine's outputs are left out of the
// session: without the engine they are refused as they are then.
TEST_F(DemoVariant, ASessionWithoutAnInstrumentTimelineRunsWithoutTheExperimentEngine) {
  qent_demo::prepareDemo(dir.path());
  for (const char* file : {"session.json", "stepped_session.json"}) {
    nlohmann::json session = nlohmann::json::parse(qent_test::readText(dir / file));
    nlohmann::json& configuration = session.at("sessionConfiguration");
    ASSERT_EQ(configuration.at("inputFiles").erase("segmentTimelineFilePath"), 1u) << file;
    nlohmann::json& outputs = configuration.at("outputFiles");
    for (const char* key : {"ssmmFilesFilePath", "simOutputFilesPath", "jsonItlPath", "powerFilePath", "powerConfig"})
      outputs.erase(key);
    if (outputs.contains("dataPacks")) {
      nlohmann::json packs = nlohmann::json::array();
      for (const auto& pack : outputs.at("dataPacks"))
        if (pack.at("filePath") == "pointing.csv") packs.push_back(pack);
      outputs["dataPacks"] = packs;
    }
    qent_test::writeText(dir / file, session.dump(2));
  }
  const std::string warning = "No \"segmentTimelineFilePath\" at \"inputFiles\": the experiment engine has no "
                              "timeline and is not run, as without \"instrumentSimulationConfiguration\"";
  EXPECT_EQ(qent_execute(dir.path().string().c_str(), (dir / "session.json").c_str()), 0)
      << ::testing::PrintToString(log());
  const std::vector<std::string> texts = log();
  EXPECT_NE(std::find(texts.begin(), texts.end(), warning), texts.end()) << ::testing::PrintToString(texts);
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& text) { return text.find("timeline file") != std::string::npos; }),
            0);
  EXPECT_TRUE(fs::is_regular_file(dir / "output/qentsat_attitude.bc"));
  // Its two heading rows and a row a minute from 00:00:00 to 06:00:00.
  EXPECT_EQ(qent_test::readCsvData(dir / "output/pointing.csv").size(), 2u + 361u);
  EXPECT_FALSE(fs::exists(dir / "output/yrk"));

  fs::create_directories(dir / "output/stepped");
  char* init = qent_initStep(dir.path().string().c_str(), (dir / "stepped_session.json").c_str());
  const std::string initAnswer = init != nullptr ? init : "";
  std::free(init);
  EXPECT_NE(initAnswer.find("\"isSuccessfull\":true"), std::string::npos) << initAnswer;
  char* step = qent_executeStep();
  const nlohmann::json executed = nlohmann::json::parse(step != nullptr ? step : "{}");
  std::free(step);
  EXPECT_EQ(executed.value("isSuccessfull", false), true) << executed.dump();
  qent_close();
}

TEST_F(DemoVariant, APointingRequestThatCannotBeReadFailsTheLoading) {
  qent_test::writeText(dir / "broken.xml", "<prm><body>");
  EXPECT_EQ(run("\"xmlPtrPath\": \"ptr.xml\"", "\"xmlPtrPath\": \"../broken.xml\""), -1);
  EXPECT_EQ(log().back(), "Error loading timelines...");
  EXPECT_FALSE(fs::exists(dir / "output/simulation_data.csv"));
}

TEST_F(DemoVariant, IncludesOfTheRequestAreFoundBesideIt) {
  // The request lies in a folder of its own, its blocks in a folder below it;
  // the run's working directory is neither.
  const std::string request = qent_test::readText((fs::path(QENT_EXAMPLES_DIR) / "demo/attitude/ptr.xml").string());
  const std::size_t from = request.find("<block ");
  const std::size_t to = request.rfind("</timeline>");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
  fs::create_directories(dir.path() / "requests/blocks");
  qent_test::writeText(dir / "requests/blocks/all.xml", request.substr(from, to - from));
  qent_test::writeText(dir / "requests/ptr.xml", request.substr(0, from) + "<include href=\"blocks/all.xml\"/>\n" +
                                                     request.substr(to));
  ASSERT_NE(fs::current_path(), dir.path() / "requests");
  EXPECT_EQ(run("\"xmlPtrPath\": \"ptr.xml\"", "\"xmlPtrPath\": \"../requests/ptr.xml\""), 0)
      << ::testing::PrintToString(log());
  std::map<std::string, std::string> modes;
  for (const auto& row : qent_test::readCsvData(dir / "output/pointing.csv")) modes[row.at(0)] = row.at(2);
  EXPECT_EQ(modes.at("2031-03-01T05:00:00"), "EARTH_COMMS");
}

// A FIFO named by the session, in place of a file, fails the run with the
// reader's message instead of blocking it for ever. (Windows keeps no FIFO in
// its file system: the Windows run leaves these cases out.)
struct FifoCase {
  const char* name;
  const char* from;
  const char* to;
  // A line of the log starts with the first and ends with the second (the path between).
  const char* starting;
  const char* ending;
};

void PrintTo(const FifoCase& c, std::ostream* os) { *os << c.name; }

class DemoFifo : public DemoVariant, public ::testing::WithParamInterface<FifoCase> {};

TEST_P(DemoFifo, FailsTheRunWithoutBlocking) {
  ASSERT_TRUE(qent_test::makeFifo(dir / "fifo"));
  qent_test::writeText(dir / "fifo.tm", "\\begindata\nKERNELS_TO_LOAD = ( '" + (dir / "fifo") + "' )\n\\begintext\n");
  int result = 0;
  EXPECT_TRUE(qent_test::returnsPromptly(dir / "fifo", [&] { result = run(GetParam().from, GetParam().to); }));
  EXPECT_EQ(result, -1);
  const auto texts = log();
  const std::string starting = GetParam().starting;
  const std::string ending = GetParam().ending;
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
    return text.size() >= starting.size() + ending.size() && text.rfind(starting, 0) == 0 &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
  })) << ::testing::PrintToString(texts);
}

INSTANTIATE_TEST_SUITE_P(
    SessionFiles, DemoFifo,
    ::testing::Values(
        FifoCase{"request", "\"xmlPtrPath\": \"ptr.xml\"", "\"xmlPtrPath\": \"../fifo\"",
                 "Invalid timeline blocks file, ",
                 "/attitude/../fifo file data can not be loaded: not a regular file"},
        FifoCase{"attitudeConfiguration", "\"ageConfigFileName\": \"hix_config.xml\"",
                 "\"ageConfigFileName\": \"../fifo\"", "Config file cannot be opened: ",
                 "/attitude/../fifo: not a regular file"},
        FifoCase{"kernel", "\"fileRelPath\": \"qent_synthetic_attitude.bc\"", "\"fileRelPath\": \"../../fifo\"",
                 "Cannot load SPICE kernel ", "/output/kernels/../../fifo: not a regular file"},
        FifoCase{"kernelOfAMetaKernel", "\"fileRelPath\": \"qent_synthetic_attitude.bc\"",
                 "\"fileRelPath\": \"../../fifo.tm\"", "Cannot load SPICE kernel ", "/fifo: not a regular file"},
        FifoCase{"instrumentTimeline", "\"segmentTimelineFilePath\": \"../instrument/plan.itl\"",
                 "\"segmentTimelineFilePath\": \"../fifo\"", "InputReader: Can not open timeline file ",
                 "/attitude/../fifo: not a regular file"},
        FifoCase{"eventFile", "\"eventTimelineFilePath\": \"../instrument/eclipses.evf\"",
                 "\"eventTimelineFilePath\": \"../fifo\"", "EventHandler: Can not open input event file ",
                 "/attitude/../fifo: not a regular file"}),
    [](const ::testing::TestParamInfo<FifoCase>& param) { return std::string(param.param.name); });

}  // namespace
