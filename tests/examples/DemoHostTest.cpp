// The demo as `make demo` runs it: the host program on the library of this
// build, the session one-shot, then the stepped session with the JSON export;
// what each run wrote read back by readers that are not the project's own.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/examples/DemoFiles.h"
#include "tests/examples/OutsideReader.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using HostRun = qent_test::ProgramRun;

// The shell runs the host in its place, so that a reader's closing of the pipe
// reaches the host itself; cmd.exe, the shell of Windows, has no such word.
#if defined(_WIN32)
constexpr const char* kRun = "";
#else
constexpr const char* kRun = "exec ";
#endif

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class DemoHost : public ::testing::Test {
protected:
  // Runs the host with the arguments; with `lines` of 0 reads all it prints,
  // otherwise only that many lines before closing the pipe it prints into.
  HostRun host(const std::string& arguments, std::size_t lines = 0) {
    return qent_test::runProgram(std::string(kRun) + QENT_HOST + " --library " + QENT_LIBRARY + " " + arguments,
                                 dir / "stderr.txt", lines);
  }
  std::string oneShot() const { return dir.path().string() + " " + (dir / "session.json"); }
  std::string stepped() const {
    const std::string out = dir / "output/stepped";
    return "--stepped --export " + out + "/export.json " + out + "/export.txt --json-log " + out +
           "/stepped_log.json " + dir.path().string() + " " + (dir / "stepped_session.json");
  }
  // The texts of a JSON log's records, read by Python's json module; with
  // `severity` only the records of that severity.
  std::vector<std::string> logTexts(const std::string& file, const std::string& severity = "") const {
    const qent_demo::OutsideReading reading = qent_demo::readOutside("json", dir / file);
    EXPECT_TRUE(reading.ok()) << file << ": " << reading.complaint;
    std::vector<std::string> texts;
    if (!reading.ok()) return texts;
    for (const auto& record : json::parse(reading.json)) {
      if (severity.empty() || record.at("severity") == severity) texts.push_back(record.at("text"));
    }
    return texts;
  }
  static bool holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // The spacecraft attitude a written kernel gives at interior times, by spiceypy.
  json attitudeOf(const std::string& kernel) const {
    // Lists as vectors: a braced pair of texts would make a JSON object.
    json request;
    request["kernels"] = std::vector<std::string>{dir / "output/kernels/qent_synthetic.tm", dir / kernel};
    request["times"] = std::vector<std::string>{"2031-03-01T00:45:05", "2031-03-01T01:44:10", "2031-03-01T05:00:00"};
    request["rotations"] = std::vector<std::vector<std::string>>{{"J2000", "QENTSAT_SPACECRAFT"}};
    const qent_demo::OutsideReading reading = qent_demo::askToolkit(request.dump());
    EXPECT_TRUE(reading.ok()) << kernel << ": " << reading.complaint;
    json rotations = json::array();
    if (reading.ok()) {
      const json answer = json::parse(reading.json);
      for (const auto& sample : answer["samples"]) rotations.push_back(sample["rotations"][0]);
    }
    return rotations;
  }

  qent_test::TempDir dir;
};

// Each run keeps its own log: the stepped session, which hands its records
// out with each answer, does not empty the one-shot run's log file, and
// the host writes the records of all its answers.
TEST_F(DemoHost, TheOneShotAndTheSteppedRunKeepLogsOfTheirOwn) {
  qent_demo::prepareDemo(dir.path());
  const HostRun first = host("--quiet " + oneShot());
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  fs::create_directory(dir.path() / "output/stepped");
  const HostRun second = host("--quiet " + stepped());
  ASSERT_EQ(second.status, 0) << second.out << second.err;
  // After the start-up header, printed before the session's stdout level is known.
  const std::string results = "qent_initStep: true\nqent_executeStep: true\nqent_writeFiles: true\n";
  EXPECT_EQ(second.out.substr(second.out.find("qent_initStep")), results) << second.out;

  const std::vector<std::string> oneShotLog = logTexts("output/demo_log.json");
  EXPECT_TRUE(holds(oneShotLog, "POWER CSV file: \"power.csv\" generated")) << oneShotLog.size();
  EXPECT_TRUE(holds(oneShotLog, "SC CK file: \"qentsat_attitude.bc\" generated"));
  // The records of the initialisation, of the execution and none of the one-shot run's.
  const std::vector<std::string> steppedLog = logTexts("output/stepped/stepped_log.json");
  for (const char* text : {"QENT Version 2.7.4", "YRK initialization completed", "SIMULATION FINISHED",
                           "SC CK file: \"qentsat_attitude.bc\" generated",
                           "MGA CK file: \"qentsat_mga.bc\" generated"}) {
    EXPECT_TRUE(holds(steppedLog, text)) << text;
  }
  EXPECT_FALSE(holds(steppedLog, "POWER CSV file: \"power.csv\" generated"));
  for (const char* log : {"output/demo_log.json", "output/stepped/stepped_log.json"}) {
    EXPECT_EQ(logTexts(log, "ERROR"), std::vector<std::string>{}) << log;
  }

  // The export of the plan's science segment, and the same attitude as the one-shot run's.
  const qent_demo::OutsideReading exported = qent_demo::readOutside("json", dir / "output/stepped/export.json");
  ASSERT_TRUE(exported.ok()) << exported.complaint;
  const json segments = json::parse(exported.json)["segment_timeline"];
  ASSERT_EQ(segments.size(), 1u) << exported.json;
  EXPECT_EQ(segments[0]["segment_definition"], "MARS_IMAGING");
  EXPECT_EQ(segments[0]["start"], "2031-03-01T00:10:00Z");
  EXPECT_EQ(segments[0]["end"], "2031-03-01T01:20:00Z");
  EXPECT_EQ(qent_test::readText(dir / "output/stepped/export.txt"),
            "2031-03-01T00:10:00Z - 2031-03-01T01:20:00Z MARS_IMAGING\n");
  const json steppedAttitude = attitudeOf("output/stepped/qentsat_attitude.bc");
  ASSERT_EQ(steppedAttitude.size(), 3u);
  EXPECT_EQ(steppedAttitude, attitudeOf("output/qentsat_attitude.bc"));
  EXPECT_EQ(qent_demo::csvRows(dir / "output/stepped/attitude.txt"), qent_demo::csvRows(dir / "output/attitude.txt"));
}

// The library prints every record at the session's stdout level; the host
// prints each step's result only.
TEST_F(DemoHost, TheSteppedHostPrintsEachRecordOnce) {
  qent_demo::prepareDemo(dir.path(), {false, {}});
  fs::create_directory(dir.path() / "output/stepped");
  const HostRun run = host(stepped());
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  for (const char* text : {"QENT Version 2.7.4", "SC CK file: \"qentsat_attitude.bc\" generated",
                           "qent_executeStep: true"}) {
    EXPECT_EQ(count(run.out, text), 1u) << text << "\n" << run.out;
  }
  EXPECT_EQ(count(run.out, "isSuccessfull"), 0u) << run.out;
}

// qent-host ROOT SESSION | head: the reader closes the pipe after the first
// line; the run goes on without printing and writes its files.
TEST_F(DemoHost, APipeClosedByItsReaderStopsThePrintingNotTheRun) {
  qent_demo::prepareDemo(dir.path(), {false, {}});
  const HostRun run = host(oneShot(), 1);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "[INFO]    <QENT>                      QENT Version 2.7.4\n");
  EXPECT_EQ(qent_demo::csvRows(dir / "output/simulation_data.csv").size(), 2u + 6u * 360u);
  EXPECT_TRUE(holds(logTexts("output/demo_log.json"), "MGA CK file: \"qentsat_mga.bc\" generated"));
  EXPECT_EQ(attitudeOf("output/qentsat_attitude.bc").size(), 3u);
}

// A shell's file-size limit (ulimit -f) with the signal it raises at its
// default, as an interactive shell leaves it: the host goes on, each output
// the limit cuts is an ERROR with the system's reason, the others and the log
// are written, the run fails, and no temporary is left. Windows has neither
// the limit nor the signal: the Windows run leaves these cases out.
class DemoHostUnderAFileSizeLimit : public DemoHost, public ::testing::WithParamInterface<bool> {};

TEST_P(DemoHostUnderAFileSizeLimit, FailsTheOutputsThatReachItAndEndsWithItsOwnStatus) {
  const bool steppedRun = GetParam();
  qent_demo::prepareDemo(dir.path());
  fs::create_directory(dir.path() / "output/stepped");
  // The host inherits the disposition; a test runner that ignores the signal
  // would hide what the host does itself.
  [[maybe_unused]] const qent_test::FileSizeSignalAtDefault fileSizeSignal;
  // 100 blocks of 1 KiB (the shell's unit): the kernels and the attitude text are larger.
  const HostRun run = qent_test::runProgram(std::string("ulimit -f 100 && exec ") + QENT_HOST + " --quiet --library " +
                                                QENT_LIBRARY + " " + (steppedRun ? stepped() : oneShot()),
                                            dir / "stderr.txt");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  const std::string log = steppedRun ? "output/stepped/stepped_log.json" : "output/demo_log.json";
  const std::string folder = steppedRun ? "output/stepped/" : "output/";
  const std::vector<std::string> errors = logTexts(log, "ERROR");
  const auto endsWith = [](const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  };
  for (const char* name : {"qentsat_attitude.bc", "qentsat_mga.bc", "attitude.txt"}) {
    const std::string reason = "Cannot write the file \"" + (dir / (folder + name)) + "\": File too large";
    const auto names = [&](const std::string& error) { return endsWith(error, reason); };
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), names))
        << reason << "\n" << ::testing::PrintToString(errors);
    EXPECT_FALSE(fs::exists(dir / (folder + name))) << name;
  }
  // One record a file: a writer that adds its own line about the same failure
  // (the report files') does not count it twice.
  const auto cut = std::count_if(errors.begin(), errors.end(), [&](const std::string& error) {
    return error.find("Cannot write the file \"") != std::string::npos && endsWith(error, ": File too large");
  });
  EXPECT_TRUE(holds(errors, std::to_string(cut) + " output file(s) could not be written"))
      << ::testing::PrintToString(errors);
  EXPECT_TRUE(fs::is_regular_file(dir / (folder + "resolved_ptr.xml")));
  for (const auto& entry : fs::recursive_directory_iterator(dir.path() / "output")) {
    EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(BothRuns, DemoHostUnderAFileSizeLimit, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "Stepped" : "OneShot");
                         });

}  // namespace
