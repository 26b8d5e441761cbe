// Every output of the demo's one-shot run, read back by readers that are not
// the project's own (spiceypy for the kernels, Python's csv, json and
// xml.etree for the rest) and checked against the demo's plan: the pointing
// of its request, the camera's imaging, the eclipses of its event file and
// the power set-up of its configuration.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "interface/api/qent_api.h"
#include "tests/examples/DemoFiles.h"
#include "tests/examples/OutsideReader.h"
#include "tests/support/TempDir.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Vector = std::array<double, 3>;
constexpr double kDegree = M_PI / 180.0;

double norm(const json& v) {
  return std::sqrt(v[0].get<double>() * v[0].get<double>() + v[1].get<double>() * v[1].get<double>() +
                   v[2].get<double>() * v[2].get<double>());
}

Vector unit(const json& v) {
  const double n = norm(v);
  return {v[0].get<double>() / n, v[1].get<double>() / n, v[2].get<double>() / n};
}

// Column `k` of a rotation from the toolkit: axis k of the rotated frame.
Vector column(const json& matrix, int k) {
  return {matrix[0][k].get<double>(), matrix[1][k].get<double>(), matrix[2][k].get<double>()};
}

double angleDeg(const Vector& a, const Vector& b) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  return std::atan2(std::sqrt(x * x + y * y + z * z), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / kDegree;
}

void expectVector(const Vector& actual, const Vector& expected, double tolerance, const std::string& where) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], tolerance) << where << " component " << k;
}

// The demo's pointing at interior times: in the three blocks (on the 10 s
// grid of the kernels and between its samples) and in the two slews.
const std::vector<std::string> kInteriorTimes = {"2031-03-01T00:45:00", "2031-03-01T00:45:05", "2031-03-01T01:44:10",
                                                 "2031-03-01T02:30:00", "2031-03-01T03:41:23", "2031-03-01T05:00:00",
                                                 "2031-03-01T05:59:55"};

// A time of the data's 10 s grid, at which the CSV files have a row.
bool onTheGrid(const std::string& utc) { return utc.back() == '0'; }

// The rows of a CSV file by their first field.
std::map<std::string, std::vector<std::string>> rowsByTime(const std::string& path) {
  std::map<std::string, std::vector<std::string>> rows;
  for (const auto& row : qent_demo::csvRows(path)) rows[row.at(0)] = row;
  return rows;
}

// The incidence factor of the power model, of the angle between the Sun and
// the arrays' normal.
double incidenceFactor(double theta) {
  const double c = std::cos(theta);
  const double exponent = theta <= M_PI / 4 ? 4.0 : theta / (M_PI / 12) + 1;
  return c * (1 - std::pow(1 - c, exponent));
}

class DemoOutputs : public qent_demo::OneShotDemo {
protected:
  // The toolkit's answers at `times` with the kernel set and the written kernels loaded.
  // (Frame pairs and position triples as vectors: a braced list of string
  // pairs would make a JSON object.)
  static json askToolkit(const std::vector<std::string>& writtenKernels, const std::vector<std::string>& times,
                         const std::vector<std::vector<std::string>>& rotations,
                         const std::vector<std::vector<std::string>>& positions) {
    json request = {{"times", times}, {"rotations", rotations}, {"positions", positions}};
    request["kernels"] = std::vector<std::string>{kernels.metaKernel};
    for (const std::string& file : writtenKernels) request["kernels"].push_back(output(file));
    const qent_demo::OutsideReading reading = qent_demo::askToolkit(request.dump());
    EXPECT_TRUE(reading.ok()) << reading.complaint;
    return reading.ok() ? json::parse(reading.json)["samples"] : json::array();
  }
  static json readJson(const std::string& file) {
    const qent_demo::OutsideReading reading = qent_demo::readOutside("json", output(file));
    EXPECT_TRUE(reading.ok()) << file << ": " << reading.complaint;
    return reading.ok() ? json::parse(reading.json) : json();
  }
  // The texts of the run's log records of the given severities.
  static std::vector<std::string> logTexts(const std::vector<std::string>& severities) {
    std::vector<std::string> texts;
    for (const auto& record : readJson("demo_log.json")) {
      const std::string severity = record.at("severity");
      if (std::find(severities.begin(), severities.end(), severity) != severities.end()) {
        texts.push_back(severity + " " + record.at("time").get<std::string>() + " " +
                        record.at("text").get<std::string>());
      }
    }
    return texts;
  }
};

TEST_F(DemoOutputs, TheRunWritesEveryOutputAndLogsNoError) {
  ASSERT_EQ(status, 0) << ::testing::PrintToString(logTexts({"ERROR", "FATAL", "WARNING"}));
  for (const char* file :
       {"qentsat_attitude.bc", "qentsat_solar_arrays.bc", "qentsat_mga.bc", "attitude.txt", "resolved_ptr.xml",
        "simulation_data.csv", "solar_arrays.csv", "mga.csv", "power.csv", "ssmm_files.csv", "pointing.csv",
        "camera.csv", "battery.csv", "downlink.csv", "plan.json", "demo_log.json", "yrk/power_avg.out", "yrk/data_rate_avg.out"}) {
    EXPECT_TRUE(fs::is_regular_file(output(file)) && fs::file_size(output(file)) > 0) << file;
  }
  EXPECT_EQ(logTexts({"ERROR", "FATAL"}), std::vector<std::string>{});
  // The log holds the run's records, among them one for each attitude output.
  const std::vector<std::string> infos = logTexts({"INFO"});
  for (const char* text : {"XML PTR file: \"resolved_ptr.xml\" generated",
                           "SC CK file: \"qentsat_attitude.bc\" generated",
                           "SA CK file: \"qentsat_solar_arrays.bc\" generated",
                           "MGA CK file: \"qentsat_mga.bc\" generated", "POWER CSV file: \"power.csv\" generated"}) {
    EXPECT_NE(std::find(infos.begin(), infos.end(), std::string("INFO  ") + text), infos.end()) << text;
  }
}

// The solar-array kernel turns the +Y wing by minus the rotation angle and
// the -Y wing, whose zero frame is half a turn about +X, by plus it: both
// normals (+X of the wing frames) come out where the Sun is closest, turned
// about +Y from +X by a = atan2(-z, x) of the Sun in the body frame, to
// (cos a, 0, -sin a). The CSV file gives a and -a in degrees.
TEST_F(DemoOutputs, TheSolarArrayKernelTurnsBothWingsToTheSun) {
  ASSERT_EQ(status, 0);
  const json samples =
      askToolkit({"qentsat_attitude.bc", "qentsat_solar_arrays.bc"}, kInteriorTimes,
                 {{"QENTSAT_SA_PLUS_Y", "QENTSAT_SPACECRAFT"}, {"QENTSAT_SA_MINUS_Y", "QENTSAT_SPACECRAFT"}},
                 {{"SUN", "QENTSAT_SPACECRAFT", "QENTSAT"}});
  ASSERT_EQ(samples.size(), kInteriorTimes.size());
  const auto csv = rowsByTime(output("solar_arrays.csv"));
  std::size_t rows = 0;
  for (const auto& sample : samples) {
    const std::string utc = sample["utc"];
    const Vector sun = unit(sample["positions"][0]);
    const double a = std::atan2(-sun[2], sun[0]);
    const Vector normal = {std::cos(a), 0.0, -std::sin(a)};
    expectVector(column(sample["rotations"][0], 0), normal, 1e-6, utc + " +Y wing normal");
    expectVector(column(sample["rotations"][1], 0), normal, 1e-6, utc + " -Y wing normal");
    // Each wing turns about its own +Y, pointing away from the body.
    expectVector(column(sample["rotations"][0], 1), {0.0, 1.0, 0.0}, 1e-12, utc + " +Y wing axis");
    expectVector(column(sample["rotations"][1], 1), {0.0, -1.0, 0.0}, 1e-12, utc + " -Y wing axis");
    if (!onTheGrid(utc)) continue;
    // Three decimals, rounded up.
    const auto& row = csv.at(utc);
    EXPECT_NEAR(std::stod(row.at(1)), a / kDegree, 0.0011) << utc;
    EXPECT_NEAR(std::stod(row.at(2)), -a / kDegree, 0.0011) << utc;
    ++rows;
  }
  EXPECT_EQ(rows, 4u);
  // One row per 10 s step of the six hours, both ends included.
  EXPECT_EQ(csv.size(), 1u + 6u * 360u);
}

// The antenna kernel turns the boom about the mount's +Z by the azimuth and
// the dish to the Earth: the dish's boresight (+Z of its frame) points at the
// Earth at every time, between the kernel's samples too. With the mount on
// the body axes and the Earth at (x, y, z) of the body frame, the azimuth is
// atan2(y, x) + 90 degrees and the dish orientation 180 degrees less the
// Earth's elevation asin(z) (a dish at 0 looks along the boom's +Y); where the
// request points +Z at the Earth (EARTH_COMMS), 0 and 90: the boom keeps 0
// when the Earth stands on +Z.
TEST_F(DemoOutputs, TheAntennaKernelPointsTheDishAtTheEarth) {
  ASSERT_EQ(status, 0);
  const json samples = askToolkit(
      {"qentsat_attitude.bc", "qentsat_mga.bc"}, kInteriorTimes,
      {{qent_kernels::kDefaultMgaDishFrame, "J2000"},
       {qent_kernels::kDefaultMgaBoomFrame, qent_kernels::kMgaMountFrame}},
      {{"EARTH", "J2000", "QENTSAT"}, {"EARTH", "QENTSAT_SPACECRAFT", "QENTSAT"}});
  ASSERT_EQ(samples.size(), kInteriorTimes.size());
  const auto csv = rowsByTime(output("mga.csv"));
  std::size_t rows = 0;
  for (const auto& sample : samples) {
    const std::string utc = sample["utc"];
    EXPECT_LT(angleDeg(column(sample["rotations"][0], 2), unit(sample["positions"][0])), 1e-6) << utc;
    const Vector earth = unit(sample["positions"][1]);
    // The Earth on +Z (within 1e-7) leaves the boom at 0.
    double azimuth = std::hypot(earth[0], earth[1]) <= 1e-7 ? 0.0 : std::atan2(earth[1], earth[0]) / kDegree + 90.0;
    if (azimuth > 180.0) azimuth -= 360.0;
    const Vector boomX = column(sample["rotations"][1], 0);
    EXPECT_NEAR(std::atan2(boomX[1], boomX[0]) / kDegree, azimuth, 1e-6) << utc;
    EXPECT_NEAR(boomX[2], 0.0, 1e-12) << utc;
    if (!onTheGrid(utc)) continue;
    // Date, elevation (the dish), azimuth (the boom), stowed; three decimals rounded up.
    const auto& row = csv.at(utc);
    EXPECT_NEAR(std::stod(row.at(1)), 180.0 - std::asin(earth[2]) / kDegree, 0.0011) << utc;
    EXPECT_NEAR(std::stod(row.at(2)), azimuth, 0.0011) << utc;
    EXPECT_EQ(row.at(3), "0") << utc;
    ++rows;
  }
  EXPECT_EQ(rows, 4u);
  EXPECT_EQ(csv.at("2031-03-01T05:00:00"), (std::vector<std::string>{"2031-03-01T05:00:00", "90", "0", "0"}));
  // The pointing pack's Earth angle to the boresight: none, all along.
  for (const auto& row : qent_demo::csvRows(output("pointing.csv"))) {
    if (row.at(0).rfind("2031", 0) == 0) {
      EXPECT_EQ(std::stod(row.at(4)), 0.0) << row.at(0);
    }
  }
}

// Every kernel is written for the spacecraft id -28, which the toolkit knows
// by a real mission's name; the synthetic set names it, and the comments
// name the set's spacecraft and frames.
TEST_F(DemoOutputs, TheKernelsNameTheSpacecraftAndFramesOfTheSyntheticSet) {
  ASSERT_EQ(status, 0);
  const std::vector<std::string> files = {"qentsat_attitude.bc", "qentsat_solar_arrays.bc", "qentsat_mga.bc"};
  json request;
  request["kernels"] = std::vector<std::string>{kernels.metaKernel};
  request["bodies"] = std::vector<int>{qent_kernels::kDefaultSpacecraftId};
  request["comments"] = json::array();
  for (const std::string& file : files) request["comments"].push_back(output(file));
  const qent_demo::OutsideReading reading = qent_demo::askToolkit(request.dump());
  ASSERT_TRUE(reading.ok()) << reading.complaint;
  const json answer = json::parse(reading.json);
  EXPECT_EQ(answer["names"]["-28"], qent_kernels::kDefaultSpacecraftName);
  const json builtin = answer["builtinNames"]["-28"];
  const std::map<std::string, std::vector<std::string>> expected = {
      {"qentsat_attitude.bc",
       {"QENT_DEFAULT_SPACECRAFT Spacecraft CK File by HIX",
        "   spacecraft frame, 'QENTSAT_SPACECRAFT', relative to 'J2000'."}},
      {"qentsat_solar_arrays.bc",
       {"QENT_DEFAULT_SPACECRAFT Solar Arrays CK File by HIX",
        "   SA positive frame, 'QENTSAT_SA_PLUS_Y', relative to 'ZORIX_SA+Y_ZERO' and",
        "   SA minus frame, 'QENTSAT_SA_MINUS_Y', relative to 'ZORIX_SA-Y_ZERO'."}},
      {"qentsat_mga.bc",
       {"QENT_DEFAULT_SPACECRAFT Medium Gain Antenna CK File by HIX",
        "   MGA boom frame, 'QENT_DEFAULT_MGA_BOOM', relative to 'ZORIX_MGA_APM' and",
        "   MGA dish frame, 'QENT_DEFAULT_MGA_DISH', relative to 'ZORIX_MGA_EL_ZERO'.",
        "   The NAIF ID code for 'QENT_DEFAULT_MGA_BOOM' is -28042."}}};
  for (const std::string& file : files) {
    std::vector<std::string> lines;
    for (const auto& line : answer["comments"][output(file)]) {
      std::string text = line;
      text.erase(text.find_last_not_of(' ') + 1);
      lines.push_back(text);
      if (builtin.is_string()) {
        EXPECT_EQ(text.find(builtin.get<std::string>()), std::string::npos) << file << ": " << text;
      }
    }
    ASSERT_FALSE(lines.empty()) << file;
    EXPECT_EQ(lines.front(), expected.at(file).front()) << file;
    for (const std::string& text : expected.at(file)) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << file << ": " << text;
    }
  }
}

// The pointing request as the run resolved it: its five blocks in order, each
// pointing block with the times and the pointing of the request.
TEST_F(DemoOutputs, TheResolvedRequestHoldsTheBlocksOfTheRequest) {
  ASSERT_EQ(status, 0);
  const qent_demo::OutsideReading reading = qent_demo::readOutside("xml", output("resolved_ptr.xml"));
  ASSERT_TRUE(reading.ok()) << reading.complaint;
  const json tree = json::parse(reading.json);
  EXPECT_EQ(tree["tag"], "prm");
  // The children of an element with the tag, in order.
  const auto children = [](const json& element, const std::string& tag) {
    std::vector<json> found;
    for (const auto& child : element["children"]) {
      if (child["tag"] == tag) found.push_back(child);
    }
    return found;
  };
  const auto only = [&](const json& element, const std::string& tag) {
    const std::vector<json> found = children(element, tag);
    EXPECT_EQ(found.size(), 1u) << tag;
    return found.empty() ? json{{"children", json::array()}, {"text", ""}, {"attributes", json::object()}} : found[0];
  };
  const json timeline = only(only(only(only(tree, "body"), "segment"), "data"), "timeline");
  const std::vector<json> blocks = children(timeline, "block");
  ASSERT_EQ(blocks.size(), 5u);
  const std::vector<std::array<std::string, 3>> expected = {
      {"OBS", "2031-03-01T00:00:00", "2031-03-01T01:30:00"},
      {"SLEW", "", ""},
      {"OBS", "2031-03-01T02:00:00", "2031-03-01T03:30:00"},
      {"SLEW", "", ""},
      {"EARTH_COMMS", "2031-03-01T04:00:00", "2031-03-01T06:00:00"}};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i]["attributes"]["ref"], expected[i][0]) << i;
    if (expected[i][1].empty()) {
      EXPECT_TRUE(blocks[i]["children"].empty()) << i;
      continue;
    }
    EXPECT_EQ(only(blocks[i], "startTime")["text"], expected[i][1]) << i;
    EXPECT_EQ(only(blocks[i], "endTime")["text"], expected[i][2]) << i;
  }
  EXPECT_EQ(only(blocks[0], "attitude")["attributes"]["ref"], "track");
  EXPECT_EQ(only(only(blocks[0], "attitude"), "target")["attributes"]["ref"], "MARS");
  const json inertial = only(blocks[2], "attitude");
  EXPECT_EQ(inertial["attributes"]["ref"], "inertial");
  const json target = only(inertial, "target");
  EXPECT_EQ(target["attributes"]["frame"], "EME2000");
  EXPECT_EQ(std::stod(only(target, "x")["text"].get<std::string>()), 0.6);
  EXPECT_EQ(std::stod(only(target, "z")["text"].get<std::string>()), -0.8);
}

// The camera images into a file of its own each time: 256 Kbits/sec for
// 50 minutes is 262144 x 3000 / 8 = 98304000 bytes, for 30 minutes 58982400
// bytes. The ground station's contact starts at 04:10, and the transmitter
// sends both files one after the other at 1024 Kbits/sec, 131072 bytes a
// second: the first takes 750 s and the second 450 s, 75 and 45 steps of
// 10 s. A file's downlink date is the step in which its last bytes leave
// (04:10:00 + 740 s), the next file starts at the next step.
TEST_F(DemoOutputs, TheMassMemoryFilesAreTheCamerasImagesDownlinkedInTheContact) {
  ASSERT_EQ(status, 0);
  const double bytesPerSecond = 1024.0 * 1024.0 / 8.0;
  EXPECT_EQ(98304000 / bytesPerSecond, 750.0);
  EXPECT_EQ(58982400 / bytesPerSecond, 450.0);
  const std::vector<std::vector<std::string>> expected = {
      {"SSMM", "CAM", "MARS_001", "Downlinked", "98304000", "98304000", "2031-03-01T00:20:00", "2031-03-01T01:10:00",
       "2031-03-01T04:10:00", "2031-03-01T04:22:20", "2031-03-01T04:22:20"},
      {"SSMM", "CAM", "MARS_002", "Downlinked", "58982400", "58982400", "2031-03-01T02:10:00", "2031-03-01T02:40:00",
       "2031-03-01T04:22:30", "2031-03-01T04:29:50", "2031-03-01T04:29:50"}};
  EXPECT_EQ(qent_demo::csvRows(output("ssmm_files.csv")), expected);
}

// The downlink pack during the contact (04:10 to 05:40): the transmitter's
// 1024 Kbits/sec (converted by the units table, 1024 bits a Kbit), the
// downlink available in thousands of bits a second (1048576 / 1000), the
// volume downlinked and the camera's store in MBytes of 2^20 bytes. A file
// leaves the store whole when its downlink starts: 98304000 bytes are
// 93.75 MBytes, both files 150 MBytes.
TEST_F(DemoOutputs, TheDownlinkPackShowsTheContactsRate) {
  ASSERT_EQ(status, 0);
  const auto csv = rowsByTime(output("downlink.csv"));
  EXPECT_EQ(csv.at("UTC"), (std::vector<std::string>{"UTC", "Transmitter rate", "Downlink available", "Downlinked",
                                                      "Camera store"}));
  EXPECT_EQ(csv.at("utc"), (std::vector<std::string>{"utc", "Kbits/sec", "Kbits/sec", "MBytes", "MBytes"}));
  const double first = 98304000.0 / 1048576.0;
  const double both = (98304000.0 + 58982400.0) / 1048576.0;
  struct Row {
    const char* utc;
    double rate, available, downlinked, store;
  };
  const std::vector<Row> rows = {{"2031-03-01T04:09:00", 0.0, 0.0, 0.0, both},
                                 {"2031-03-01T04:10:00", 1024.0, 1048.576, first, both - first},
                                 {"2031-03-01T04:22:00", 1024.0, 1048.576, first, both - first},
                                 {"2031-03-01T04:23:00", 1024.0, 1048.576, both, 0.0},
                                 {"2031-03-01T05:39:00", 1024.0, 1048.576, both, 0.0},
                                 {"2031-03-01T05:40:00", 0.0, 0.0, both, 0.0}};
  EXPECT_EQ(first, 93.75);
  EXPECT_EQ(both, 150.0);
  for (const Row& r : rows) {
    const auto& row = csv.at(r.utc);
    // Three decimals, rounded up.
    EXPECT_NEAR(std::stod(row.at(1)), r.rate, 0.0011) << r.utc;
    EXPECT_NEAR(std::stod(row.at(2)), r.available, 0.0011) << r.utc;
    EXPECT_NEAR(std::stod(row.at(3)), r.downlinked, 0.0011) << r.utc;
    EXPECT_NEAR(std::stod(row.at(4)), r.store, 0.0011) << r.utc;
  }
}

// The power file compares, every 60 s, the arrays' power along the plan with
// their power under the attitude the session loads (the predicted kernel:
// the body axes on J2000), both with the arrays at their best rotation. With
// the flux 1366 W/m2 at 1 AU, 8 m2 of cells at 30 %: along the plan the
// arrays face the Sun; on J2000 the best normal in the X-Z plane misses it by
// the angle a, and the power model's incidence factor applies. The eclipses
// of the event file take 40 % (penumbra) and all (umbra) of the flux.
TEST_F(DemoOutputs, ThePowerFileComparesThePlanWithTheLoadedAttitude) {
  ASSERT_EQ(status, 0);
  const auto csv = rowsByTime(output("power.csv"));
  EXPECT_EQ(csv.size(), 360u);
  EXPECT_EQ(csv.begin()->first, "2031-03-01T00:01:00");
  EXPECT_EQ(csv.rbegin()->first, "2031-03-01T06:00:00");
  struct Case {
    const char* utc;
    double shadow;
  };
  const std::vector<Case> cases = {{"2031-03-01T00:01:00", 0.0}, {"2031-03-01T00:50:00", 0.4},
                                   {"2031-03-01T01:00:00", 1.0}, {"2031-03-01T02:30:00", 0.0},
                                   {"2031-03-01T02:51:00", 0.4}, {"2031-03-01T05:00:00", 0.0}};
  std::vector<std::string> times;
  for (const Case& c : cases) times.push_back(c.utc);
  const json samples = askToolkit({}, times, {}, {{"SUN", "J2000", "QENTSAT"}});
  ASSERT_EQ(samples.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const json& sun = samples[i]["positions"][0];
    const double flux = 1366.0 / std::pow(norm(sun) / 149597870.691, 2) * (1.0 - cases[i].shadow);
    const Vector s = unit(sun);
    const double best = std::max(-M_PI / 2, std::min(M_PI / 2, std::atan2(-s[2], s[0])));
    const double missed = angleDeg({std::cos(best), 0.0, -std::sin(best)}, s) * kDegree;
    const auto& row = csv.at(cases[i].utc);
    EXPECT_NEAR(std::stod(row.at(1)), 8.0 * 0.3 * flux, 0.002) << cases[i].utc;
    EXPECT_NEAR(std::stod(row.at(2)), 8.0 * 0.3 * flux * incidenceFactor(missed), 0.002) << cases[i].utc;
  }
}

// A second run that loads the first run's spacecraft and solar-array kernels
// in place of the predicted attitude, with the arrays' rotation taken from
// the loaded kernels ("powerOptimized" false): the loaded attitude is the
// plan's, so at every row the power from the kernels is the plan's, in full
// sunlight (about 1412 W) as in the eclipses.
TEST_F(DemoOutputs, ThePowerFromTheRunsOwnKernelsIsThePlans) {
  ASSERT_EQ(status, 0);
  qent_test::TempDir second;
  // The paths as JSON strings: a Windows path's separators are escapes there.
  const std::string ownKernels = "{ \"fileRelPath\": " + json(output("qentsat_attitude.bc")).dump() +
                                 " }, { \"fileRelPath\": " + json(output("qentsat_solar_arrays.bc")).dump() + " }";
  qent_demo::prepareDemo(second.path(),
                         {true,
                          {{R"({ "fileRelPath": "qent_synthetic_attitude.bc", "description": "predicted attitude of the spacecraft frame" })",
                            ownKernels},
                           {R"("powerOptimized": true)", R"("powerOptimized": false)"}}});
  ASSERT_EQ(qent_execute(second.path().string().c_str(), (second / "session.json").c_str()), 0);
  const auto rows = qent_demo::csvRows(second / "output/power.csv");
  ASSERT_EQ(rows.size(), 360u);
  int sunlit = 0;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 3u) << row.at(0);
    EXPECT_NEAR(std::stod(row[2]), std::stod(row[1]), 0.0011) << row[0];
    if (std::stod(row[2]) > 1400.0) ++sunlit;
  }
  // Six hours less the two penumbras of 40 min (two of them umbra), at 60 s.
  EXPECT_EQ(sunlit, 360 - 2 * 40);
}

// The battery of 100 Wh carries the camera through the first umbra: 12 W
// drawn at 90 % discharge efficiency take 13.33 W, 0.037 % of the capacity
// per 10 s step, from 00:52:00 to the switch-off at 01:10:00 (108 steps: 4 %).
// Back in the light it charges at its limit of 50 W, 0.139 % a step, until
// full. The camera is off in the second umbra.
TEST_F(DemoOutputs, TheBatteryCarriesTheCameraThroughTheUmbra) {
  ASSERT_EQ(status, 0);
  const auto csv = rowsByTime(output("battery.csv"));
  const double discharge = 12.0 / 0.9 * 10.0 / 3600.0;
  const double charge = 50.0 * 10.0 / 3600.0;
  const std::vector<std::pair<const char*, double>> cases = {
      {"2031-03-01T00:51:00", 0.0},           {"2031-03-01T00:52:00", discharge},
      {"2031-03-01T01:09:00", 103 * discharge}, {"2031-03-01T01:10:00", 108 * discharge},
      {"2031-03-01T01:27:00", 108 * discharge}, {"2031-03-01T01:28:00", 108 * discharge - charge},
      {"2031-03-01T01:29:00", 108 * discharge - 7 * charge}, {"2031-03-01T01:33:00", 0.0},
      {"2031-03-01T03:00:00", 0.0}};
  for (const auto& [utc, depth] : cases) {
    // Three decimals, rounded up.
    EXPECT_NEAR(std::stod(csv.at(utc).at(1)), depth, 0.0011) << utc;
  }
  EXPECT_NEAR(108 * discharge, 4.0, 1e-12);
  EXPECT_EQ(std::stod(csv.at("2031-03-01T01:00:00").at(2)), 0.0);
  EXPECT_EQ(std::stod(csv.at("2031-03-01T01:00:00").at(3)), 12.0);
}

// The energy of the first block (00:00 to 01:30) along the plan: 300 steps
// of full sunlight and 24 in penumbra (60 %), at 8 m2 x 30 % x the flux.
TEST_F(DemoOutputs, TheLogGivesTheEnergyOfEachBlock) {
  ASSERT_EQ(status, 0);
  const json samples = askToolkit({}, {"2031-03-01T00:45:00"}, {}, {{"SUN", "J2000", "QENTSAT"}});
  ASSERT_EQ(samples.size(), 1u);
  const double power = 8.0 * 0.3 * 1366.0 / std::pow(norm(samples[0]["positions"][0]) / 149597870.691, 2);
  const double energy = (300 + 24 * 0.6) * power * 10.0 / 3600.0;
  std::vector<std::string> reports;
  for (const std::string& text : logTexts({"INFO"})) {
    if (text.find("Attitude from actual PTR: ") != std::string::npos) reports.push_back(text);
  }
  ASSERT_EQ(reports.size(), 5u) << ::testing::PrintToString(reports);
  const std::string first = reports.front().substr(reports.front().find(": ") + 2);
  EXPECT_NEAR(std::stod(first), energy, 0.1) << reports.front();
}

// The JSON instrument timeline holds the plan's science segment.
TEST_F(DemoOutputs, TheJsonTimelineHoldsTheScienceSegment) {
  ASSERT_EQ(status, 0);
  const json itl = readJson("plan.json");
  ASSERT_TRUE(itl.contains("timeline")) << itl.dump();
  ASSERT_EQ(itl["timeline"].size(), 1u) << itl.dump();
  const json& segment = itl["timeline"][0];
  EXPECT_EQ(segment["id"], "MARS_IMAGING");
  EXPECT_EQ(segment["type"], "OBSERVATION");
  EXPECT_EQ(segment["start_time"], "2031-03-01T00:10:00Z");
  EXPECT_EQ(segment["end_time"], "2031-03-01T01:20:00Z");
  EXPECT_EQ(itl["header"]["validity_range"]["start_time"], "2031-03-01T00:00:00Z");
  EXPECT_EQ(itl["header"]["validity_range"]["end_time"], "2031-03-01T06:00:00Z");
}

}  // namespace
