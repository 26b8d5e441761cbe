// The demo at a time step that does not divide its six hours (7 s, its data
// packs and power file at 630 s, the kernels still sampled every 10 s) against
// the demo at its own 10 s: the run gives the same verdict and writes the same
// outputs, and its solar-array and antenna kernels, read back with spiceypy,
// cover the whole period with the attitude of the 10 s run.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "interface/api/qent_api.h"
#include "tests/examples/DemoFiles.h"
#include "tests/examples/OutsideReader.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The four rotating frames of the two kernels, each against the spacecraft body.
const std::vector<std::vector<std::string>> kUnitFrames = {
    {"QENTSAT_SA_PLUS_Y", qent_kernels::kSpacecraftFrame},
    {"QENTSAT_SA_MINUS_Y", qent_kernels::kSpacecraftFrame},
    {qent_kernels::kDefaultMgaBoomFrame, qent_kernels::kSpacecraftFrame},
    {qent_kernels::kDefaultMgaDishFrame, qent_kernels::kSpacecraftFrame}};

// The largest difference of two rotation matrices, term by term.
double largestDifference(const json& a, const json& b) {
  double largest = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) {
      largest = std::max(largest, std::fabs(a[i][k].get<double>() - b[i][k].get<double>()));
    }
  }
  return largest;
}

class DemoStepSizes : public ::testing::Test {
protected:
  struct Run {
    std::unique_ptr<qent_test::TempDir> root;
    int status = -1;
    std::string output(const std::string& name) const { return *root / ("output/" + name); }
  };

  static Run runDemo(const std::vector<qent_demo::Edit>& edits) {
    Run run;
    run.root = std::make_unique<qent_test::TempDir>();
    kernels = qent_demo::prepareDemo(run.root->path(), {true, edits});
    run.status = qent_execute(run.root->path().string().c_str(), (*run.root / "session.json").c_str());
    return run;
  }

  static void SetUpTestSuite() {
    tenSeconds = runDemo({});
    // The first "timeStep" is the simulation's, the four after it the data packs'.
    std::vector<qent_demo::Edit> edits = {{"\"timeStep\": 10,", "\"timeStep\": 7,"},
                                          {"\"powerTimeStep\": 60", "\"powerTimeStep\": 630"}};
    for (int pack = 0; pack < 4; ++pack) edits.push_back({"\"timeStep\": 60,", "\"timeStep\": 630,"});
    sevenSeconds = runDemo(edits);
  }
  static void TearDownTestSuite() {
    tenSeconds = Run{};
    sevenSeconds = Run{};
  }

  // The toolkit's rotations of the unit frames at `times`, with the run's kernels loaded.
  static json unitRotations(const Run& run, const std::vector<std::string>& times) {
    json request = {{"times", times}, {"rotations", kUnitFrames}, {"positions", json::array()}};
    request["kernels"] = {kernels.metaKernel, run.output("qentsat_attitude.bc"),
                          run.output("qentsat_solar_arrays.bc"), run.output("qentsat_mga.bc")};
    const qent_demo::OutsideReading reading = qent_demo::askToolkit(request.dump());
    EXPECT_TRUE(reading.ok()) << reading.complaint;
    return reading.ok() ? json::parse(reading.json)["samples"] : json::array();
  }

  // The run's log records of the given severities, as "SEVERITY text".
  static std::vector<std::string> logTexts(const Run& run, const std::vector<std::string>& severities) {
    std::vector<std::string> texts;
    for (const auto& record : json::parse(qent_test::readText(run.output("demo_log.json")))) {
      const std::string severity = record.at("severity");
      if (std::find(severities.begin(), severities.end(), severity) != severities.end()) {
        texts.push_back(severity + " " + record.at("text").get<std::string>());
      }
    }
    return texts;
  }

  static qent_kernels::KernelSet kernels;
  static Run tenSeconds;
  static Run sevenSeconds;
};

qent_kernels::KernelSet DemoStepSizes::kernels;
DemoStepSizes::Run DemoStepSizes::tenSeconds;
DemoStepSizes::Run DemoStepSizes::sevenSeconds;

TEST_F(DemoStepSizes, BothStepsWriteEveryKernelAndLogNoError) {
  for (const Run* run : {&tenSeconds, &sevenSeconds}) {
    ASSERT_EQ(run->status, 0) << ::testing::PrintToString(logTexts(*run, {"ERROR", "FATAL"}));
    EXPECT_EQ(logTexts(*run, {"ERROR", "FATAL"}), std::vector<std::string>{});
    const std::vector<std::string> infos = logTexts(*run, {"INFO"});
    for (const char* text : {"SC CK file: \"qentsat_attitude.bc\" generated",
                             "SA CK file: \"qentsat_solar_arrays.bc\" generated",
                             "MGA CK file: \"qentsat_mga.bc\" generated"}) {
      EXPECT_NE(std::find(infos.begin(), infos.end(), std::string("INFO ") + text), infos.end()) << text;
    }
    for (const char* file : {"qentsat_attitude.bc", "qentsat_solar_arrays.bc", "qentsat_mga.bc"}) {
      EXPECT_TRUE(fs::is_regular_file(run->output(file)) && fs::file_size(run->output(file)) > 0) << file;
    }
  }
}

// Inside the period the two runs' kernels agree: the wings follow the Sun and
// the antenna the Earth smoothly, turning by at most 1e-3 a second (in the
// slews), so the cubic interpolation of the 7 s steps and that of the 10 s
// steps give the same rotation to 1e-6, the accuracy to which the 10 s run
// matches the geometry (DemoOutputsTest); a 7 s run a step late would be 7e-3
// off in the slews. The times lie in the three blocks and the two slews, on
// the kernels' 10 s grid and between its samples, and at the period's start.
TEST_F(DemoStepSizes, TheUnitKernelsHoldTheAttitudeOfTheTenSecondRun) {
  ASSERT_EQ(sevenSeconds.status, 0);
  const std::vector<std::string> times = {"2031-03-01T00:00:00", "2031-03-01T00:45:05", "2031-03-01T01:44:10",
                                          "2031-03-01T02:30:00", "2031-03-01T03:41:23", "2031-03-01T05:00:00",
                                          "2031-03-01T05:59:50"};
  const json seven = unitRotations(sevenSeconds, times);
  const json ten = unitRotations(tenSeconds, times);
  ASSERT_EQ(seven.size(), times.size());
  ASSERT_EQ(ten.size(), times.size());
  for (std::size_t i = 0; i < times.size(); ++i) {
    for (std::size_t frame = 0; frame < kUnitFrames.size(); ++frame) {
      EXPECT_LT(largestDifference(seven[i]["rotations"][frame], ten[i]["rotations"][frame]), 1e-6)
          << times[i] << " " << kUnitFrames[frame][0];
    }
  }
}

// The boom's turn about the dish's elevation axis in a rotation of the boom
// frame to the spacecraft's, degrees.
double boomAngleDeg(const json& rotation) {
  return std::atan2(rotation[1][0].get<double>(), rotation[0][0].get<double>()) * 180.0 / 3.141592653589793;
}

// The run's own antenna CSV: the boom angle (azimuth) of the step at `time`.
double csvBoomAngle(const std::string& csvText, const std::string& time) {
  const std::size_t at = csvText.find("\n" + time + ",");
  if (at == std::string::npos) return 1e9;
  const std::size_t elevationEnd = csvText.find(',', at + time.size() + 2);
  return std::stod(csvText.substr(elevationEnd + 1));
}

// At 04:00:00 the dish reaches its elevation of 90 degrees and the boom turns
// from 31.267 to 0 degrees in one step. The antenna kernel holds each step's
// boom up to the next, as the run's mga.csv records it, and jumps there: no
// interpolation runs across the jump (which gave 15.6 degrees at 03:59:55,
// -3.2 at 04:00:05, and 3.3 degrees off at 03:59:45), and the kernels of the
// two step sizes agree on either side of it.
TEST_F(DemoStepSizes, TheAntennaKernelJumpsWhereTheBoomDoes) {
  ASSERT_EQ(sevenSeconds.status, 0);
  const std::string csv = qent_test::readText(tenSeconds.output("mga.csv"));
  const double before = csvBoomAngle(csv, "2031-03-01T03:59:50");
  ASSERT_NEAR(before, 31.267, 0.01);
  ASSERT_EQ(csvBoomAngle(csv, "2031-03-01T04:00:00"), 0.0);
  const std::vector<std::string> times = {"2031-03-01T03:59:35", "2031-03-01T03:59:45", "2031-03-01T03:59:55",
                                          "2031-03-01T04:00:05", "2031-03-01T04:00:15", "2031-03-01T04:00:25"};
  const json ten = unitRotations(tenSeconds, times);
  const json seven = unitRotations(sevenSeconds, times);
  ASSERT_EQ(ten.size(), times.size());
  ASSERT_EQ(seven.size(), times.size());
  // The step before each time: the boom turns by under 0.02 degrees a step there.
  const std::vector<std::string> steps = {"2031-03-01T03:59:30", "2031-03-01T03:59:40", "2031-03-01T03:59:50",
                                          "2031-03-01T04:00:00", "2031-03-01T04:00:10", "2031-03-01T04:00:20"};
  for (std::size_t i = 0; i < times.size(); ++i) {
    EXPECT_NEAR(std::fabs(boomAngleDeg(ten[i]["rotations"][2])), csvBoomAngle(csv, steps[i]), 0.02) << times[i];
    if (i == 2 || i == 3) continue;  // the 7 s steps jump at 03:59:59 or 04:00:06
    EXPECT_LT(largestDifference(seven[i]["rotations"][2], ten[i]["rotations"][2]), 1e-3) << times[i];
  }
}

// The period ends at 06:00:00, 5 s after the last 7 s step (05:59:55). That
// step's state holds up to the end, so the kernels reach the end with the
// rotation the 10 s run has at 05:59:55 (to the interpolation's 1e-9); the
// arrays turn by about 2e-8 a second there, so the rotation the 10 s run has
// at the end, 1e-7 away, is not what the 7 s run holds, but is within 2e-7.
TEST_F(DemoStepSizes, TheUnitKernelsReachThePeriodsEndWithTheLastStepsRotation) {
  ASSERT_EQ(sevenSeconds.status, 0);
  const json seven = unitRotations(sevenSeconds, {"2031-03-01T06:00:00"});
  const json ten = unitRotations(tenSeconds, {"2031-03-01T05:59:55", "2031-03-01T06:00:00"});
  ASSERT_EQ(seven.size(), 1u);
  ASSERT_EQ(ten.size(), 2u);
  for (std::size_t frame = 0; frame < kUnitFrames.size(); ++frame) {
    const std::string name = kUnitFrames[frame][0];
    const json& atTheEnd = seven[0]["rotations"][frame];
    EXPECT_LT(largestDifference(atTheEnd, ten[0]["rotations"][frame]), 1e-9) << name;
    EXPECT_LT(largestDifference(atTheEnd, ten[1]["rotations"][frame]), 2e-7) << name;
  }
  // The wings do turn over the last 5 s: the held rotation is the last step's.
  EXPECT_GT(largestDifference(ten[0]["rotations"][0], ten[1]["rotations"][0]), 5e-8);
}

}  // namespace
