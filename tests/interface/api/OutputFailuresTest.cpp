// One-shot runs and stepped exports over the demo's inputs whose outputs
// cannot all be written: each failure is an ERROR naming the file with the
// system's reason, the run fails (-1, false), the other outputs are still
// written, and a failed or killed run leaves the previous run's outputs byte
// for byte. Every run goes in a child process, so that a run may be limited,
// cut or killed without touching the test's own process.
#include "interface/api/qent_api.h"
#include "platform/PathTexts.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/interface/api/RefusedOutputs.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Environment.h"
#include "tests/support/ForeignFolderLock.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using qent_test::kRefusal;
using qent_test::makeRefusing;
using qent_test::stillRefusing;

namespace {

// Every output of the session below, as named in its output folder.
const std::vector<std::string> kOutputs = {
    "simulation_data.csv", "pointing.csv", "ssmm_files.csv",   "attitude.txt",      "resolved_ptr.xml",
    "qentsat_attitude.bc", "plan.json",    "yrk/power_avg.out", "yrk/data_rate_avg.out", "run_log.json"};

// What the host callback does when the run's steps reach it.
enum class HostAnswer { Accept, Refuse, Kill };

// The messages a child's run sent to the host, one JSON text a line.
std::string& hostTexts() {
  static std::string texts;
  return texts;
}
HostAnswer& hostAnswer() {
  static HostAnswer answer = HostAnswer::Accept;
  return answer;
}

// Ends the process at once, as a host killed from outside ends.
void killThisProcess() {
#if defined(_WIN32)
  std::abort();
#else
  std::raise(SIGKILL);
#endif
}

int host(std::string text) {
  hostTexts() += text + "\n";
  static int steps = 0;
  if (text.find("\"QENT_SIMULATION_STEP\"") == std::string::npos || ++steps < 50) return 0;
  // Half way through the period: every output is being written.
  if (hostAnswer() == HostAnswer::Kill) killThisProcess();
  return hostAnswer() == HostAnswer::Refuse ? -1 : 0;
}

// The log records a run sent to the host, as "SEVERITY text" lines.
std::vector<std::string> records(const std::string& texts) {
  std::vector<std::string> lines;
  for (const std::string& line : qent_test::splitLines(texts)) {
    const json message = json::parse(line, nullptr, false);
    if (message.is_object() && message.value("type", "") == "LOGGER") {
      lines.push_back(message["severity"].get<std::string>() + " " + message["text"].get<std::string>());
    }
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Paths compared with either separator on Windows (qent_test::eitherSeparator).
bool hasRecord(const std::vector<std::string>& lines, const std::string& start, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.rfind(start, 0) == 0 && qent_test::eitherSeparator(line).find(qent_test::eitherSeparator(part)) != std::string::npos)
      return true;
  }
  return false;
}

// A step's answer, parsed, its text freed.
json stepAnswer(char* reply) {
  const json parsed = json::parse(reply);
  std::free(reply);
  return parsed;
}

class OutputFailures : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    root = std::make_unique<qent_test::TempDir>();
    for (const char* inputs : {"attitude", "instrument"}) {
      fs::copy(demoFolder() / inputs, root->path() / inputs, fs::copy_options::recursive);
    }
    qent_kernels::writeKernelSet(*root / "output/kernels", {"2031-03-01T00:00:00", "2031-03-02T00:00:00"});
    // Readable by the unprivileged runs too.
    fs::permissions(root->path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  }
  static fs::path demoFolder() { return fs::path(QENT_EXAMPLES_DIR) / "demo"; }
  static void TearDownTestSuite() { root.reset(); }

  void SetUp() override {
    out = root->path() / ("out-" + std::to_string(++runs));
    fs::create_directories(out / "yrk");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(out, fs::perms::owner_all, ignored);
    fs::remove_all(out, ignored);
  }

  std::string output(const std::string& name) const { return (out / name).string(); }
  // Whether an ERROR names the output's file with the reason: the file's
  // name, then ":" (after a closing quote in most writers' messages).
  // The separator before the name is '/' or the system's own.
  static bool reported(const std::vector<std::string>& log, const std::string& name, const std::string& reason) {
    const std::string file = fs::path(name).filename().string();
    for (const std::string& separator : {std::string("/"), fs::path("/").make_preferred().string()}) {
      if (hasRecord(log, "ERROR", separator + file + "\": " + reason) ||
          hasRecord(log, "ERROR", separator + file + ": " + reason))
        return true;
    }
    return false;
  }

  // The demo's session with every output into the run's folder; `extra`
  // adds outputs, `ckExtra` kernel settings.
  std::string session(const json& extra = json::object(), const std::string& kernelName = "qentsat_attitude.bc",
                      const json& ckExtra = json::object()) {
    json document = json::parse(qent_test::readText((demoFolder() / "session.json").string()));
    json& configuration = document["sessionConfiguration"];
    json ck = configuration["outputFiles"]["ckConfig"];
    ck.update(ckExtra);
    json outputs = {{"baselineRelPath", out.string()},
                    {"simOutputFilesPath", "yrk"},
                    {"jsonItlPath", "plan.json"},
                    {"ckAttitudeFilePath", kernelName},
                    {"ckConfig", ck},
                    {"txtAttitudeFilePath", "attitude.txt"},
                    {"attitudeXmlPtr", "resolved_ptr.xml"},
                    {"simDataFilePath", "simulation_data.csv"},
                    {"ssmmFilesFilePath", "ssmm_files.csv"},
                    {"dataPacks",
                     {{{"type", "CSV"},
                       {"filePath", "pointing.csv"},
                       {"timeStep", 60},
                       {"fields", {{{"type", "time"}}, {{"type", "QENT"}, {"overlayId", "HIX_POINTING_MODE"}}}}},
                      {{"type", "CALLBACK"}, {"filePath", "host"}, {"timeStep", 60}, {"fields", {{{"type", "time"}}}}}}}};
    outputs.update(extra);
    configuration["outputFiles"] = outputs;
    configuration["logging"] = {{"stdOutLogLevel", "NONE"}, {"jsonLogFile", output("run_log.json")}};
    const std::string file = (out / "session.json").string();
    qent_test::writeText(file, document.dump(2));
    return file;
  }

  // A one-shot run in a child: its result and the log records the host got.
  struct Run {
    int status = 0;
    std::vector<std::string> log;
  };
  Run run(const std::string& sessionFile, HostAnswer answer = HostAnswer::Accept,
          const qent_test::ChildLimits& limits = {}) {
    const std::string rootPath = root->path().string();
    const std::string folder = out.string();
    const qent_test::ChildResult child = qent_test::runInChild(
        [&](std::string& text) {
          // The crash file lands in the working directory.
          if (chdir(folder.c_str()) != 0) return 100;
          hostTexts().clear();
          hostAnswer() = answer;
          setCallBack(host);
          const int status = qent_execute(rootPath.c_str(), sessionFile.c_str());
          text = hostTexts();
          return status == 0 ? 0 : 1;
        },
        limits);
    Run result;
    result.status = child.status == 0 ? 0 : (child.status == 1 ? -1 : 1000 + child.status);
    result.log = records(child.text);
    return result;
  }

  // The bytes of every output of the folder.
  std::map<std::string, std::string> outputs() const {
    std::map<std::string, std::string> bytes;
    for (const std::string& name : kOutputs) {
      if (fs::is_regular_file(out / name)) bytes[name] = qent_test::readText(output(name));
    }
    return bytes;
  }
  // The names under the folder that hold partial files.
  std::vector<std::string> partials() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".partial") != std::string::npos) names.push_back(name);
    }
    return names;
  }

  static std::unique_ptr<qent_test::TempDir> root;
  static int runs;
  fs::path out;
};

std::unique_ptr<qent_test::TempDir> OutputFailures::root;
int OutputFailures::runs = 0;

TEST_F(OutputFailures, ARunWritesEveryOutputWhole) {
  const Run result = run(session());
  ASSERT_EQ(result.status, 0) << joined(result.log);
  for (const std::string& name : kOutputs) {
    EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
    EXPECT_GT(fs::file_size(out / name), 0u) << name;
  }
  EXPECT_TRUE(partials().empty());
  EXPECT_FALSE(hasRecord(result.log, "ERROR", "Cannot write")) << joined(result.log);
}

// Each output in turn on a full device (a link to /dev/full; on Windows a
// read-only file): its ERROR names it with the system's reason, the run
// fails, and every other output is written whole.
TEST_F(OutputFailures, EachOutputOnAFullDeviceFailsTheRunAlone) {
  for (const std::string& failing : kOutputs) {
    SCOPED_TRACE(failing);
    TearDown();
    SetUp();
    makeRefusing(out / failing);
    const Run result = run(session());
    EXPECT_EQ(result.status, -1) << joined(result.log);
    EXPECT_TRUE(reported(result.log, failing, kRefusal)) << joined(result.log);
    // The log is the last file: its failure comes after the run's count.
    EXPECT_EQ(hasRecord(result.log, "ERROR 1 output file(s) could not be written", ""), failing != "run_log.json")
        << joined(result.log);
    for (const std::string& name : kOutputs) {
      if (name != failing) {
        EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
      }
    }
    EXPECT_TRUE(stillRefusing(out / failing));
    EXPECT_TRUE(partials().empty());
  }
}

// A run that fails half way (the host refuses a step) and one killed half
// way leave the previous run's outputs byte for byte; only the killed one
// leaves temporaries, each named as partial.
TEST_F(OutputFailures, AFailedOrKilledRunLeavesThePreviousOutputs) {
  ASSERT_EQ(run(session()).status, 0);
  std::map<std::string, std::string> previous = outputs();
  ASSERT_EQ(previous.size(), kOutputs.size());
  // The failed run's log tells why it failed; every other output is the old one.
  previous.erase("run_log.json");
  for (const HostAnswer answer : {HostAnswer::Refuse, HostAnswer::Kill}) {
    const bool killed = answer == HostAnswer::Kill;
    SCOPED_TRACE(killed ? "killed" : "refused");
    const Run result = run(session(), answer);
    EXPECT_EQ(result.status, killed ? 1000 - 1 : -1) << joined(result.log);
    std::map<std::string, std::string> now = outputs();
    now.erase("run_log.json");
    EXPECT_EQ(now.size(), previous.size());
    for (const auto& [name, bytes] : previous) EXPECT_TRUE(now[name] == bytes) << name << " changed";
    if (!killed) {
      EXPECT_TRUE(partials().empty());
    }
    for (const std::string& name : partials()) fs::remove(out / name);
  }
}

// Outputs that grow past the file-size limit fail with the system's reason
// and keep the previous run's bytes; the smaller ones are written.
TEST_F(OutputFailures, AFileSizeLimitFailsTheOutputsThatReachIt) {
  ASSERT_EQ(run(session()).status, 0);
  const std::map<std::string, std::string> previous = outputs();
  constexpr long long kLimit = 64 * 1024;
  const Run result = run(session(), HostAnswer::Accept, {kLimit, false});
  EXPECT_EQ(result.status, -1) << joined(result.log);
  int cut = 0;
  for (const auto& [name, bytes] : previous) {
    const bool reported = OutputFailures::reported(result.log, name, "File too large");
    if (static_cast<long long>(bytes.size()) > kLimit) {
      ++cut;
      EXPECT_TRUE(reported) << name << "\n" << joined(result.log);
      EXPECT_TRUE(qent_test::readText(output(name)) == bytes) << name << " changed";
    } else if (name != "run_log.json") {
      EXPECT_FALSE(reported) << name;
      EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
    }
  }
  EXPECT_GE(cut, 2);  // the simulation data and the kernel at least
  EXPECT_TRUE(partials().empty());
}

// A kernel the file-size limit cuts leaves the toolkit's error behind; the
// kernels after it are still tried, each failing for its own reason (their
// size), not for the error the first one left ("Cannot find SCLK01 MODULI
// variable"). The spacecraft kernel, smaller than the limit, is written.
TEST_F(OutputFailures, AKernelThatCannotBeWrittenLeavesTheNextKernelsTheirOwnReason) {
  const json units = {{"ckSaFilePath", "sa.bc"}, {"ckMgaFilePath", "mga.bc"}};
  ASSERT_EQ(run(session(units)).status, 0);
  const auto spacecraft = fs::file_size(out / "qentsat_attitude.bc");
  const auto smallerUnit = std::min(fs::file_size(out / "sa.bc"), fs::file_size(out / "mga.bc"));
  ASSERT_LT(spacecraft + 2048, smallerUnit);
  const std::string oldArrays = qent_test::readText(output("sa.bc"));
  const std::string oldAntenna = qent_test::readText(output("mga.bc"));
  fs::remove(out / "qentsat_attitude.bc");

  const long long limit = static_cast<long long>(spacecraft + smallerUnit) / 2;
  const Run result = run(session(units), HostAnswer::Accept, {limit, false});
  EXPECT_EQ(result.status, -1) << joined(result.log);
  EXPECT_TRUE(reported(result.log, "sa.bc", "File too large")) << joined(result.log);
  EXPECT_TRUE(reported(result.log, "mga.bc", "File too large")) << joined(result.log);
  EXPECT_FALSE(hasRecord(result.log, "ERROR", "SCLK01 MODULI")) << joined(result.log);
  EXPECT_FALSE(hasRecord(result.log, "ERROR", "clock rate not found")) << joined(result.log);
  EXPECT_TRUE(hasRecord(result.log, "INFO SC CK file: \"qentsat_attitude.bc\" generated", ""));
  EXPECT_EQ(fs::file_size(out / "qentsat_attitude.bc"), spacecraft);
  EXPECT_TRUE(qent_test::readText(output("sa.bc")) == oldArrays);
  EXPECT_TRUE(qent_test::readText(output("mga.bc")) == oldAntenna);
  EXPECT_TRUE(partials().empty());
}

// The experiment engine's report folder cannot be made (a regular file holds
// its name): the reports the configuration asks for are outputs not written,
// and the run fails with the reason.
TEST_F(OutputFailures, AReportFolderThatCannotBeMadeFailsTheRun) {
  qent_test::writeText(output("blocked"), "a file\n");
  const Run result = run(session({{"simOutputFilesPath", "blocked"}}));
  EXPECT_EQ(result.status, -1) << joined(result.log);
  EXPECT_TRUE(hasRecord(result.log, "ERROR", "Cannot create the report directory " + output("blocked")))
      << joined(result.log);
  EXPECT_TRUE(hasRecord(result.log, "ERROR", ": Not a directory")) << joined(result.log);
  EXPECT_TRUE(hasRecord(result.log, "ERROR 2 output file(s) could not be written", "")) << joined(result.log);
  EXPECT_EQ(qent_test::readText(output("blocked")), "a file\n");
}

// The PTR, the kernel and the JSON timeline under a path that cannot take
// them (a missing folder, a regular file in the folder's place, a folder in
// the file's place) are outputs not written: each an ERROR naming it with
// the reason, and the run fails.
TEST_F(OutputFailures, OutputsWhosePathCannotTakeThemFailTheRun) {
  struct Case {
    const char* folder;
    const char* reason;
  };
  for (const Case& c : {Case{"missing", "No such file or directory"}, Case{"file", "Not a directory"},
                        Case{"", "Is a directory"}}) {
    SCOPED_TRACE(c.reason);
    TearDown();
    SetUp();
    qent_test::writeText(output("file"), "a file\n");
    const std::string folder = *c.folder != '\0' ? std::string(c.folder) + "/" : std::string();
    const std::vector<std::string> names = {folder + "ptr.xml", folder + "sc.bc", folder + "plan.json"};
    if (*c.folder == '\0') {
      for (const std::string& name : names) fs::create_directory(out / name);
    }
    const Run result = run(session({{"attitudeXmlPtr", names[0]}, {"jsonItlPath", names[2]}}, names[1]));
    EXPECT_EQ(result.status, -1) << joined(result.log);
    for (const std::string& name : names) {
      EXPECT_TRUE(hasRecord(result.log, "ERROR", "Cannot write the file \"" + output(name) + "\": " + c.reason))
          << name << "\n" << joined(result.log);
    }
    EXPECT_TRUE(hasRecord(result.log, "ERROR 3 output file(s) could not be written", "")) << joined(result.log);
    EXPECT_EQ(qent_test::readText(output("file")), "a file\n");
  }
}

// A folder the run may not write into: every output says why, the kernel
// too (its folder is not one where a kernel "already exists").
TEST_F(OutputFailures, AReadOnlyFolderGivesTheReasonForEachOutput) {
  const std::string sessionFile = session();
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(out / "yrk", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  const Run result = run(sessionFile, HostAnswer::Accept, {-1, true});
  fs::permissions(out / "yrk", fs::perms::owner_all);
  EXPECT_EQ(result.status, -1) << joined(result.log);
  for (const std::string& name : kOutputs) {
    EXPECT_TRUE(reported(result.log, name, "Permission denied")) << name << "\n" << joined(result.log);
  }
  EXPECT_TRUE(hasRecord(result.log, "ERROR",
                        "Cannot write the file \"" + output("qentsat_attitude.bc") + "\": Permission denied"));
  EXPECT_FALSE(hasRecord(result.log, "", "already exists")) << joined(result.log);
}

// An output the session's configuration cannot produce (a power file whose
// solar-array frame the kernels lack) keeps its own ERROR and fails nothing.
TEST_F(OutputFailures, AnOutputTheSessionCannotProduceDoesNotFailTheRun) {
  const Run result =
      run(session({{"powerFilePath", "power.csv"}}, "qentsat_attitude.bc", {{"ckSaPYFrameId", -951999}}));
  EXPECT_EQ(result.status, 0) << joined(result.log);
  EXPECT_TRUE(hasRecord(result.log, "ERROR powerFilePath will not be created", "")) << joined(result.log);
  EXPECT_FALSE(fs::exists(out / "power.csv"));
}

// An engine configuration the session names that cannot be opened (a folder
// in its place; an unreadable file, read by an unprivileged user where the
// test runs as root, who reads any file) fails the run with an ERROR naming
// it, its path and the system's reason, before anything is written: the
// defaults it would run with have no power model, and their figures would
// replace the previous run's outputs.
TEST_F(OutputFailures, AConfigurationThatCannotBeOpenedFailsTheRunAndKeepsThePreviousOutputs) {
  ASSERT_EQ(run(session()).status, 0);
  std::map<std::string, std::string> previous = outputs();
  ASSERT_EQ(previous.size(), kOutputs.size());
  previous.erase("run_log.json");
  struct Case {
    const char* name;
    void (*block)(const fs::path& configuration);
    const char* reason;
    bool unprivileged;
  };
  std::vector<Case> cases = {
      {"a folder in its place", [](const fs::path& file) { fs::create_directory(file); }, "Is a directory", false}};
#if !defined(_WIN32)
  cases.push_back({"unreadable",
                   [](const fs::path& file) {
                     qent_test::writeText(file.string(), "Output_files: POWER_AVG\n");
                     fs::permissions(file, fs::perms::none);
                   },
                   "Permission denied", true});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path instrument = out / "instrument";
    std::error_code ignored;
    fs::permissions(instrument / "yrk.cfg", fs::perms::owner_all, ignored);
    fs::remove_all(instrument, ignored);
    fs::copy(root->path() / "instrument", instrument, fs::copy_options::recursive);
    fs::remove(instrument / "yrk.cfg");
    c.block(instrument / "yrk.cfg");
    const std::string sessionFile = session();
    json document = json::parse(qent_test::readText(sessionFile));
    document["sessionConfiguration"]["instrumentSimulationConfiguration"]["baselineRelPath"] = instrument.string();
    qent_test::writeText(sessionFile, document.dump(2));

    const Run result = run(sessionFile, HostAnswer::Accept, {-1, c.unprivileged});
    if (result.status == 1000 + 121) {
      std::cout << "[  SKIPPED ] " << c.name << ": cannot run as an unprivileged user\n";
      continue;
    }
    EXPECT_EQ(result.status, -1) << joined(result.log);
    // The reader's message names the file, where it was looked for and why
    // it did not open; the facade's its folder too.
    EXPECT_TRUE(hasRecord(result.log, "ERROR ConfigReader: Can not open configuration file yrk.cfg at ",
                          "instrument/yrk.cfg: " + std::string(c.reason)))
        << joined(result.log);
#if !defined(_WIN32)
    EXPECT_TRUE(hasRecord(result.log,
                          "ERROR ConfigReader: Can not open configuration file yrk.cfg at " +
                              (instrument / "yrk.cfg").string() + ": " + c.reason,
                          ""))
        << joined(result.log);
#endif
    EXPECT_TRUE(hasRecord(result.log, "FATAL Invalid YRK configuration file \"yrk.cfg\" in ",
                          "instrument\" can not be loaded"))
        << joined(result.log);
    EXPECT_FALSE(hasRecord(result.log, "WARNING", "Can not open configuration file")) << joined(result.log);
    EXPECT_FALSE(hasRecord(result.log, "INFO", "Default configuration used")) << joined(result.log);
    std::map<std::string, std::string> now = outputs();
    now.erase("run_log.json");
    EXPECT_EQ(now.size(), previous.size());
    for (const auto& [name, bytes] : previous) EXPECT_TRUE(now[name] == bytes) << name << " changed";
    EXPECT_TRUE(partials().empty());
  }
}

// A kernel path the toolkit would cut is refused before the run: nothing is
// written, and the crash log says which path.
TEST_F(OutputFailures, AKernelPathTooLongForTheToolkitIsRefusedBeforeTheRun) {
  const std::string name = std::string(250 - out.string().size(), 'k') + ".bc";
  const Run result = run(session(json::object(), name));
  EXPECT_EQ(result.status, -1);
  EXPECT_TRUE(hasRecord(result.log, "ERROR Wrong configuration: \"ckAttitudeFilePath\" at \"outputFiles\"",
                        output(name)))
      << joined(result.log);
  for (const std::string& output : kOutputs) EXPECT_FALSE(fs::exists(out / output)) << output;
  EXPECT_NE(qent_test::readText(output("qent_crash.json")).find("the most a SPICE kernel path may have"),
            std::string::npos);
}

// The export's two files naming their one folder in two ways ("out/x.json"
// and "out/./y.txt"; on Windows with '\\' and '/', the long form and the
// usual one) are written at once: the export never waits for its own lock.
// While the host holds a lock of its own on the folder, the export fails
// after the wait, the folder named as locked "by this process or another".
TEST_F(OutputFailures, TheExportNamingItsFolderInTwoWaysIsWrittenAtOnce) {
  const std::string sessionFile = session();
  const std::string rootPath = root->path().string();
  const std::string folder = out.string();
  std::vector<std::pair<std::string, std::string>> exports = {{folder + "/x.json", folder + "/./y.txt"}};
  if (qent::platform::kPathRules == qent::platform::PathRules::windows) {
    std::string usual = folder;
    std::replace(usual.begin(), usual.end(), '/', '\\');
    exports.insert(exports.end(), {{usual + "\\x.json", folder + "/y.txt"}, {"\\\\?\\" + usual + "\\x.json", usual + "\\y.txt"}});
  }
  qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "1");
  ASSERT_TRUE(stepAnswer(qent_initStep(rootPath.c_str(), sessionFile.c_str()))["isSuccessfull"].get<bool>());
  ASSERT_TRUE(stepAnswer(qent_executeStep())["isSuccessfull"].get<bool>());
  for (const auto& [first, second] : exports) {
    SCOPED_TRACE(first + " with " + second);
    const json exported = stepAnswer(qent_writeFiles(first.c_str(), second.c_str()));
    EXPECT_TRUE(exported["isSuccessfull"].get<bool>()) << exported.dump(1);
    EXPECT_EQ(exported.dump().find("Waiting for"), std::string::npos) << exported.dump(1);
    EXPECT_TRUE(json::parse(qent_test::readText(output("x.json")), nullptr, false).is_object());
  }
  qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "0");
  {
    qent_test::ForeignFolderLock host(folder, qent::FolderAccess::Read);
    ASSERT_TRUE(host.held());
    const json refused = stepAnswer(qent_writeFiles((folder + "/x.json").c_str(), (folder + "/y.txt").c_str()));
    EXPECT_FALSE(refused["isSuccessfull"].get<bool>());
    EXPECT_EQ(refused["log"][0]["text"], "Cannot write the file \"" + folder + "/x.json\": the folder \"" + folder +
                                             "\" is locked (by this process or another) for reading (waited 0 s)")
        << refused.dump(1);
    EXPECT_EQ(refused["log"][1]["text"], "Cannot write the file \"" + folder + "/y.txt\": not written, since \"" +
                                             folder + "/x.json\" could not be written with it");
  }
  qent_test::unsetEnvironment("QENT_FOLDER_LOCK_WAIT");
  qent_close();
}

// An export that has to wait for its folder says so, an INFO naming the
// folder before the refusal at the wait's end; one whose wait cannot be
// taken as written names the variable.
TEST_F(OutputFailures, AnExportThatWaitsForItsFolderSaysSo) {
  const std::string sessionFile = session();
  const std::string rootPath = root->path().string();
  const std::string folder = out.string();
  ASSERT_TRUE(stepAnswer(qent_initStep(rootPath.c_str(), sessionFile.c_str()))["isSuccessfull"].get<bool>());
  ASSERT_TRUE(stepAnswer(qent_executeStep())["isSuccessfull"].get<bool>());
  // A wait the locks cannot take as written is a WARNING naming it.
  qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "1 s");
  const json warned = stepAnswer(qent_writeFiles((folder + "/x.json").c_str(), (folder + "/y.txt").c_str()));
  EXPECT_TRUE(warned["isSuccessfull"].get<bool>()) << warned.dump(1);
  EXPECT_EQ(warned["log"][0], (json{{"module", "QENT"}, {"severity", "WARNING"}, {"time", ""},
                                    {"text", "QENT_FOLDER_LOCK_WAIT is \"1 s\", not a whole number of seconds from 0 "
                                             "to 86400: the folder locks are waited for 30 s"}}))
      << warned.dump(1);
  qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "1");
  qent_test::ForeignFolderLock holder(folder, qent::FolderAccess::Write);
  ASSERT_TRUE(holder.held());
  const json exported = stepAnswer(qent_writeFiles((folder + "/x.json").c_str(), (folder + "/y.txt").c_str()));
  qent_test::unsetEnvironment("QENT_FOLDER_LOCK_WAIT");
  qent_close();
  EXPECT_FALSE(exported["isSuccessfull"].get<bool>());
  ASSERT_GE(exported["log"].size(), 2u) << exported.dump(1);
  EXPECT_EQ(exported["log"][0]["severity"], "INFO");
  EXPECT_EQ(exported["log"][0]["text"],
            "Waiting for the output folder \"" + folder + "\": it is locked (by this process or another)");
  EXPECT_EQ(exported["log"][1]["text"], "Cannot write the file \"" + folder + "/x.json\": the folder \"" + folder +
                                            "\" is locked (by this process or another) for writing (waited 1 s)");
}

// Windows's null device in each of its forms takes the three attitude
// kernels and the JSON instrument timeline as it takes every other output:
// the whole run succeeds and nothing is written for them. Their folder
// ("\\.") was looked for ("CK KERNEL file path: "\\." doesn't exist") after
// the whole plan had run, and the run failed.
TEST_F(OutputFailures, TheNullDeviceInEveryFormTakesTheKernelsAndThePlan) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's forms";
  const std::pair<const char*, const char*> forms[] = {{R"(\\.\NUL)", "//./NUL"}, {R"(\\?\NUL)", R"(\\.\NUL)"}};
  for (const auto& [spacecraft, other] : forms) {
    SCOPED_TRACE(std::string(spacecraft) + " and " + other);
    const std::string file =
        session({{"jsonItlPath", other}, {"ckSaFilePath", other}, {"ckMgaFilePath", spacecraft}}, spacecraft);
    const Run result = run(file);
    EXPECT_EQ(result.status, 0) << joined(result.log);
    EXPECT_FALSE(hasRecord(result.log, "ERROR", "")) << joined(result.log);
    EXPECT_FALSE(hasRecord(result.log, "WARNING", "NUL")) << joined(result.log);
    for (const char* written : {"plan.json", "qentsat_attitude.bc"}) EXPECT_FALSE(fs::exists(out / written)) << written;
    EXPECT_TRUE(fs::is_regular_file(out / "simulation_data.csv"));
  }
}

// The stepped session's export in Windows's long form ("\\?\C:\...") and in
// the device form ("\\.\C:\...", which reaches the same files), in the
// output folder and in a folder of its own: both files are written. The
// group's record was created as "C:\?\C:\...\export.json.XXXXXX.commit.partial"
// and the export failed ("Invalid argument"); in the device form the first
// file failed "No such file or directory".
TEST_F(OutputFailures, TheExportInTheSystemsOwnFormsIsWritten) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's form";
  const std::string sessionFile = session();
  const std::string rootPath = root->path().string();
  fs::create_directories(out / "summaries");
  std::string folder = out.string();
  std::replace(folder.begin(), folder.end(), '/', '\\');
  for (const std::string opening : {"\\\\?\\", "\\\\.\\"}) {
    SCOPED_TRACE(opening);
    for (const char* written : {"x.json", "y.txt", "summaries/y.txt"}) fs::remove(output(written));
    const std::string inForm = opening + folder;
    ASSERT_TRUE(stepAnswer(qent_initStep(rootPath.c_str(), sessionFile.c_str()))["isSuccessfull"].get<bool>());
    ASSERT_TRUE(stepAnswer(qent_executeStep())["isSuccessfull"].get<bool>());
    const std::pair<std::string, std::string> exports[] = {
        {inForm + "\\x.json", inForm + "\\y.txt"},
        {inForm + "\\x.json", inForm + "\\summaries\\y.txt"},
    };
    for (const auto& [first, second] : exports) {
      const json exported = stepAnswer(qent_writeFiles(first.c_str(), second.c_str()));
      EXPECT_TRUE(exported["isSuccessfull"].get<bool>()) << exported.dump(1);
    }
    qent_close();
    EXPECT_TRUE(json::parse(qent_test::readText(output("x.json")), nullptr, false).is_object());
    EXPECT_TRUE(fs::is_regular_file(out / "y.txt"));
    EXPECT_EQ(qent_test::readText(output("summaries/y.txt")), qent_test::readText(output("y.txt")));
    // Nothing else beside them: no temporary, no record.
    EXPECT_EQ(qent_test::folderNames((out / "summaries").string()), std::vector<std::string>{"y.txt"});
  }
}

// The stepped session's export: a file that cannot be written answers false
// with the reason; the other file is not written either.
TEST_F(OutputFailures, TheExportAnswersFalseWhenAFileCannotBeWritten) {
  const std::string sessionFile = session();
  const std::string rootPath = root->path().string();
  const std::string summary = output("summary.txt");
  const std::string refused = qent_test::refusedFileIn(out);
  const std::string refusal = "Cannot write the file \"" + refused + "\": " + kRefusal;
  const qent_test::ChildResult child = qent_test::runInChild([&](std::string& text) {
    const auto answer = [&](char* reply) {
      text += std::string(reply) + "\n";
      const bool ok = json::parse(reply)["isSuccessfull"].get<bool>();
      std::free(reply);
      return ok;
    };
    if (!answer(qent_initStep(rootPath.c_str(), sessionFile.c_str()))) return 2;
    if (!answer(qent_executeStep())) return 3;
    const bool full = answer(qent_writeFiles(refused.c_str(), summary.c_str()));
    const bool written = answer(qent_writeFiles(output("export.json").c_str(), summary.c_str()));
    qent_close();
    return !full && written ? 0 : 1;
  });
  EXPECT_EQ(child.status, 0) << child.text;
  // The answer's text holds it as a JSON string does.
  const std::string quoted = json(refusal).dump();
  EXPECT_NE(child.text.find(quoted.substr(1, quoted.size() - 2)), std::string::npos) << child.text;
  EXPECT_TRUE(fs::is_regular_file(summary));
  EXPECT_TRUE(json::parse(qent_test::readText(output("export.json")), nullptr, false).is_object());

  // Each answer holds its own reasons: the failed export's count too, and
  // the next export none of them.
  const std::vector<std::string> answers = qent_test::splitLines(child.text);
  ASSERT_EQ(answers.size(), 4u) << child.text;
  const auto errorsOf = [](const std::string& answer) {
    std::vector<std::string> texts;
    const json parsed = json::parse(answer);
    for (const json& record : parsed["log"]) {
      if (record["severity"] == "ERROR") texts.push_back(record["text"]);
    }
    return texts;
  };
  EXPECT_EQ(errorsOf(answers[2]), (std::vector<std::string>{refusal,
                                                            "Cannot write the file \"" + summary +
                                                                "\": not written, since \"" + refused +
                                                                "\" could not be written with it",
                                                            "2 output file(s) could not be written"}))
      << answers[2];
  EXPECT_EQ(errorsOf(answers[3]), std::vector<std::string>());
}

// The session's JSON log on a full device: qent_writeJsonLog answers -1 and
// keeps the records it could not write (the answers took the earlier ones; a
// refused call left one), which the next file takes with the
// reason; qent_close answers -1 when the session's log file cannot take them.
// With every record handed out there is nothing to write: the call answers 0
// and leaves the file as it is.
TEST_F(OutputFailures, ASessionLogThatCannotBeWrittenFailsItsCall) {
  const std::string sessionFile = session();
  const std::string rootPath = root->path().string();
  const std::string kept = output("kept.json");
  const std::string refused = qent_test::refusedFileIn(out);
  const qent_test::ChildResult child = qent_test::runInChild([&](std::string& text) {
    const auto succeeded = [](char* reply) {
      const bool ok = json::parse(reply)["isSuccessfull"].get<bool>();
      std::free(reply);
      return ok;
    };
    if (!succeeded(qent_initStep(rootPath.c_str(), sessionFile.c_str()))) return 2;
    // Executed first: before its timelines are read, a session refuses a log
    // over a file that holds no log (Windows' refused file is such a file).
    if (!succeeded(qent_executeStep())) return 3;
    text += std::to_string(qent_writeJsonLog(refused.c_str())) + " ";
    text += std::to_string(qent_writeJsonLog(sessionFile.c_str())) + " ";
    text += std::to_string(qent_writeJsonLog(refused.c_str())) + " ";
    text += std::to_string(qent_writeJsonLog(kept.c_str())) + " ";
    makeRefusing(out / "run_log.json");
    text += std::to_string(qent_close());
    return 0;
  });
  ASSERT_EQ(child.status, 0) << child.text;
  EXPECT_EQ(child.text, "0 -1 -1 0 -1");
  const auto error = [](const std::string& text) {
    return json{{"module", "QENT"}, {"severity", "ERROR"}, {"time", ""}, {"text", text}};
  };
  EXPECT_EQ(json::parse(qent_test::readText(kept)),
            json::array({error("qent_writeJsonLog refused: the JSON log file would replace the session file: " +
                               sessionFile),
                         error("Cannot write the file \"" + refused + "\": " + kRefusal)}));
  EXPECT_TRUE(stillRefusing(out / "run_log.json"));
  EXPECT_TRUE(partials().empty());
}

}  // namespace
