// Runs and sessions one after another in one process, as a host that keeps
// the library loaded for a working day calls them: broken runs of every kind,
// each followed by a good one, repeated steps of one session, and one-shot runs
// beside an open session. The good runs' outputs are compared with those the
// host program writes for the same session in a process of its own.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/interface/api/RunOutputs.h"
#include "tests/interface/engines/experiment/TwoEngineSession.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace {

namespace fs = std::filesystem;

using qent_test::expectSameOutputs;
using qent_test::Outputs;
using qent_test::readOutputs;

void emptyFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
}

// The files below `folder` that this process holds open.
std::vector<std::string> openFilesUnder(const fs::path& folder) {
  std::vector<std::string> open;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory() && qent_test::isOpenInProcess(entry.path().string())) open.push_back(entry.path().string());
  }
  return open;
}

std::string take(char* text) {
  std::string owned = text ? text : "";
  std::free(text);
  return owned;
}

nlohmann::json answerOf(char* text) { return nlohmann::json::parse(take(text)); }

// The texts of the log's records at the level.
std::vector<std::string> textsAt(const nlohmann::json& log, const std::string& severity) {
  std::vector<std::string> texts;
  for (const auto& record : log) {
    if (record.value("severity", "") == severity) texts.push_back(record.value("text", ""));
  }
  return texts;
}

bool anyContains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts) {
    if (text.find(part) != std::string::npos) return true;
  }
  return false;
}

// The host program with this build's library, in a process of its own.
int runHost(const std::string& arguments) {
#if defined(_WIN32)
  const std::string nowhere = "NUL";
#else
  const std::string nowhere = "/dev/null";
#endif
  const std::string command = std::string(QENT_HOST) + " --quiet --library " + QENT_LIBRARY + " " + arguments + " >" +
                              nowhere + " 2>&1";
  const int status = std::system(command.c_str());
#if defined(_WIN32)
  // The command interpreter answers the program's exit code itself.
  return status;
#else
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// One scenario of both engines that runs well: its outputs as a fresh process
// writes them, one-shot and stepped with the JSON timeline export.
struct GoodScenario {
  GoodScenario() {
    files.write(qent_test::TwoEngineInstrument(), "log.json");
    out = files.dir.path() / "out";
    oneShotStatus = runHost(files.root() + " " + files.sessionFile());
    oneShot = readOutputs(out);
    emptyFolder(out);
    steppedStatus = runHost("--stepped --export " + exportArguments() + " " + files.root() + " " + files.sessionFile());
    stepped = readOutputs(out);
    emptyFolder(out);
  }
  std::string exportArguments() const { return (out / "export.json").string() + " " + (out / "export.txt").string(); }

  qent_test::TwoEngineSession files;
  fs::path out;
  // The host's exit status of each: 0 when the run succeeded (and, under the
  // sanitizers, left nothing behind).
  int oneShotStatus = -1;
  int steppedStatus = -1;
  Outputs oneShot;
  Outputs stepped;
};

class ApiRunSequence : public ::testing::Test {
protected:
  static void SetUpTestSuite() { good = new GoodScenario(); }
  static void TearDownTestSuite() {
    delete good;
    good = nullptr;
  }
  void SetUp() override {
    // Checked here, not in the suite's set-up, so that a failure fails every
    // test instead of skipping them.
    ASSERT_EQ(good->oneShotStatus, 0);
    ASSERT_EQ(good->steppedStatus, 0);
    qent_close();
    setCallBack(nullptr);
    emptyFolder(good->out);
  }
  void TearDown() override { qent_close(); }

  static int runGoodOneShot() { return qent_execute(good->files.root().c_str(), good->files.sessionFile().c_str()); }

  // The good session stepped: initialisation, execution, export, end.
  static Outputs runGoodStepped() {
    const auto init = answerOf(qent_initStep(good->files.root().c_str(), good->files.sessionFile().c_str()));
    EXPECT_TRUE(init["isSuccessfull"]) << init.dump(1);
    const auto executed = answerOf(qent_executeStep());
    EXPECT_TRUE(executed["isSuccessfull"]) << executed.dump(1);
    const auto exported = answerOf(
        qent_writeFiles((good->out / "export.json").string().c_str(), (good->out / "export.txt").string().c_str()));
    EXPECT_TRUE(exported["isSuccessfull"]) << exported.dump(1);
    qent_close();
    return readOutputs(good->out);
  }

  // Both kinds of good run, each right after `failure`, give the outputs of
  // a fresh process at once.
  static void expectGoodRunsAfter(const std::function<void()>& failure) {
    failure();
    EXPECT_EQ(runGoodOneShot(), 0);
    expectSameOutputs(readOutputs(good->out), good->oneShot);
    emptyFolder(good->out);
    failure();
    expectSameOutputs(runGoodStepped(), good->stepped);
    emptyFolder(good->out);
  }

  static GoodScenario* good;
};

GoodScenario* ApiRunSequence::good = nullptr;

// A broken session: what breaks it, and the reason its log must give.
struct Breakage {
  const char* name;
  std::function<void(qent_test::TwoEngineSession&)> breakIt;
  const char* reason;
};
void PrintTo(const Breakage& breakage, std::ostream* out) { *out << breakage.name; }

const std::vector<Breakage>& breakages() {
  static const std::vector<Breakage> cases = {
      {"AttitudeConfigurationNotXml",
       [](qent_test::TwoEngineSession& s) { qent_test::writeText(s.dir / "attitude/hix_config.xml", "<x"); },
       "Error parsing XML config file: "},
      {"KernelIsAFifo",
       [](qent_test::TwoEngineSession& s) {
         fs::remove(s.dir / "kernels/qent_synthetic_attitude.bc");
         EXPECT_TRUE(qent_test::makeFifo(s.dir / "kernels/qent_synthetic_attitude.bc"));
       },
       "not a regular file"},
      // Windows keeps no FIFO: a folder is its entry that is not a file.
      {"KernelIsAFolder",
       [](qent_test::TwoEngineSession& s) {
         fs::remove(s.dir / "kernels/qent_synthetic_attitude.bc");
         fs::create_directory(s.dir / "kernels/qent_synthetic_attitude.bc");
       },
       "not a regular file"},
      {"EphemerisEndsMidPeriod",
       [](qent_test::TwoEngineSession& s) {
         // The ephemeris keeps a day of margin: it ends at 00:05 of the ten minutes.
         qent_kernels::writeKernelSet(s.dir / "kernels", {"2031-02-27T00:00:00", "2031-02-28T00:05:00"});
       },
       "SPKINSUFFDATA"},
      {"ExperimentConfigurationInvalid",
       [](qent_test::TwoEngineSession& s) { s.writeExperimentFile("yrk.cfg", "Power_algorithm: NO_SUCH_MODEL\n"); },
       "Invalid YRK configuration file"},
      {"EventFileNamesAnUnknownEvent",
       [](qent_test::TwoEngineSession& s) {
         qent_test::writeText(s.dir / "experiment/eclipses.evf",
                              "Ref_date: 01-Mar-2031\nStart_time: 00:00:00\nEnd_time: 00:10:00\n"
                              "00:03:00   NO_SUCH_EVENT_START\n");
       },
       "NO_SUCH_EVENT"},
  };
  return cases;
}

const std::string kExportAfterAFailedExecution =
    "qent_writeFiles refused: the last qent_executeStep failed, so the plan it left is not one to export; the files "
    "are left as they are";

class BrokenRunThenGoodRun : public ApiRunSequence, public ::testing::WithParamInterface<Breakage> {
protected:
  void SetUp() override {
    ApiRunSequence::SetUp();
    if (HasFatalFailure()) return;
    broken.write(qent_test::TwoEngineInstrument(), "log.json");
    GetParam().breakIt(broken);
  }
  std::string brokenRoot() const { return broken.root(); }
  std::string brokenSession() const { return broken.sessionFile(); }
  fs::path brokenLog() const { return broken.dir.path() / "out/log.json"; }

  qent_test::TwoEngineSession broken;
};

// The broken session one-shot: -1, its reason an ERROR of its log file,
// nothing on standard error, no kernel left open.
TEST_P(BrokenRunThenGoodRun, OneShotFailsWithItsReasonAndTheNextGoodRunIsUntouched) {
  const auto failure = [&]() {
    testing::internal::CaptureStderr();
    EXPECT_EQ(qent_execute(brokenRoot().c_str(), brokenSession().c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const auto log = nlohmann::json::parse(qent_test::readText(brokenLog().string()));
    EXPECT_TRUE(anyContains(textsAt(log, "ERROR"), GetParam().reason) ||
                anyContains(textsAt(log, "FATAL"), GetParam().reason))
        << log.dump(1);
    EXPECT_EQ(openFilesUnder(broken.dir.path()), std::vector<std::string>());
  };
  expectGoodRunsAfter(failure);
}

// The broken session stepped: every call answers false with its reasons and
// answers the same when repeated; nothing crashes, nothing reaches standard
// error only, and closing leaves no kernel open.
TEST_P(BrokenRunThenGoodRun, SteppedSessionFailsWithItsReasonsAndTheNextGoodRunIsUntouched) {
  const auto failure = [&]() {
    testing::internal::CaptureStderr();
    const auto init = answerOf(qent_initStep(brokenRoot().c_str(), brokenSession().c_str()));
    nlohmann::json reasons = init["log"];
    std::vector<nlohmann::json> steps;
    if (!init["isSuccessfull"]) {
      EXPECT_FALSE(textsAt(init["log"], "ERROR").empty()) << init.dump(1);
    }
    for (int i = 0; i < 2; ++i) {
      steps.push_back(answerOf(qent_executeStep()));
      EXPECT_FALSE(steps.back()["isSuccessfull"]) << steps.back().dump(1);
      EXPECT_FALSE(textsAt(steps.back()["log"], "ERROR").empty()) << steps.back().dump(1);
      for (const auto& record : steps.back()["log"]) reasons.push_back(record);
    }
    EXPECT_EQ(steps[1], steps[0]);
    // The export of a failed execution's plan is refused and leaves the files
    // an earlier export wrote.
    qent_test::writeText(broken.dir / "export.json", "{\"earlier\": 1}\n");
    qent_test::writeText(broken.dir / "export.txt", "earlier\n");
    const auto exported = answerOf(qent_writeFiles((broken.dir / "export.json").c_str(), (broken.dir / "export.txt").c_str()));
    EXPECT_FALSE(exported["isSuccessfull"]) << exported.dump(1);
    const std::string refusal = init["isSuccessfull"] ? kExportAfterAFailedExecution : "QENT initialisation failed";
    EXPECT_TRUE(anyContains(textsAt(exported["log"], "ERROR"), refusal)) << exported.dump(1);
    EXPECT_EQ(qent_test::readText(broken.dir / "export.json"), "{\"earlier\": 1}\n");
    EXPECT_EQ(qent_test::readText(broken.dir / "export.txt"), "earlier\n");
    EXPECT_EQ(qent_close(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(anyContains(textsAt(reasons, "ERROR"), GetParam().reason) ||
                anyContains(textsAt(reasons, "FATAL"), GetParam().reason))
        << reasons.dump(1);
    EXPECT_EQ(openFilesUnder(broken.dir.path()), std::vector<std::string>());
  };
  expectGoodRunsAfter(failure);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BrokenRunThenGoodRun, ::testing::ValuesIn(breakages()),
                         [](const ::testing::TestParamInfo<Breakage>& param) { return std::string(param.param.name); });

// Repeated steps of one session run the period again from the start: the same
// answer and the same outputs every time.
TEST_F(ApiRunSequence, EveryExecutionOfOneSessionAnswersAndWritesTheSame) {
  const auto init = answerOf(qent_initStep(good->files.root().c_str(), good->files.sessionFile().c_str()));
  ASSERT_TRUE(init["isSuccessfull"]) << init.dump(1);
  std::vector<Outputs> outputs;
  std::vector<nlohmann::json> answers;
  for (int i = 0; i < 3; ++i) {
    emptyFolder(good->out);
    answers.push_back(answerOf(qent_executeStep()));
    EXPECT_TRUE(answers.back()["isSuccessfull"]) << i << answers.back().dump(1);
    EXPECT_EQ(answers.back(), answers.front()) << i;
    const auto exported = answerOf(
        qent_writeFiles((good->out / "export.json").string().c_str(), (good->out / "export.txt").string().c_str()));
    EXPECT_TRUE(exported["isSuccessfull"]);
    outputs.push_back(readOutputs(good->out));
  }
  qent_close();
  expectSameOutputs(readOutputs(good->out), good->stepped);
  for (const Outputs& each : outputs) {
    Outputs withoutLog = each;
    Outputs expected = good->stepped;
    // The session's log file is written when it ends.
    expected.erase("log.json");
    expectSameOutputs(withoutLog, expected);
  }
  EXPECT_EQ(openFilesUnder(good->files.dir.path()), std::vector<std::string>());
}

// An export before any execution of the session has no plan to write: it is
// refused, and the files of the last export stay as they were; once an
// execution answered true the export writes them again.
TEST_F(ApiRunSequence, AnExportBeforeAnyExecutionIsRefusedAndKeepsTheLastExport) {
  runGoodStepped();
  const std::string first = (good->out / "export.json").string();
  const std::string second = (good->out / "export.txt").string();
  const std::string exportedJson = qent_test::readText(first);
  const std::string exportedSummary = qent_test::readText(second);
  ASSERT_NE(exportedJson.find("segment_timeline"), std::string::npos) << exportedJson;

  const auto init = answerOf(qent_initStep(good->files.root().c_str(), good->files.sessionFile().c_str()));
  ASSERT_TRUE(init["isSuccessfull"]) << init.dump(1);
  const auto refused = answerOf(qent_writeFiles(first.c_str(), second.c_str()));
  EXPECT_EQ(refused, nlohmann::json::parse(R"({"isSuccessfull": false, "log": [{"severity": "ERROR", "module": "QENT",
      "time": "", "text": "qent_writeFiles refused: no qent_executeStep has run in this session, so there is no plan to export; the files are left as they are"}]})"));
  EXPECT_EQ(qent_test::readText(first), exportedJson);
  EXPECT_EQ(qent_test::readText(second), exportedSummary);

  fs::remove(first);
  const auto executed = answerOf(qent_executeStep());
  ASSERT_TRUE(executed["isSuccessfull"]) << executed.dump(1);
  const auto exported = answerOf(qent_writeFiles(first.c_str(), second.c_str()));
  EXPECT_TRUE(exported["isSuccessfull"]) << exported.dump(1);
  EXPECT_EQ(qent_test::withoutGenerationTime(qent_test::readText(first)), good->stepped.at("export.json"));
  qent_close();
}

// The file the host callback below writes into at each message.
std::string g_fileChangedByTheHost;

int writeIntoTheFile(std::string) {
  std::ofstream(g_fileChangedByTheHost, std::ios::app | std::ios::binary) << "HOST LINE\n";
  return 0;
}

// An input that changes while the run reads it (the host's line that went
// into a kernel the toolkit holds open, through a descriptor number the host
// lost and opened again): the run fails, naming the file and what changed,
// and a good run after it is untouched. The ephemeris is one the meta-kernel
// lists. A stepped session's file read when it began (the session file) and
// kept in memory fails none of its later calls when it changes: given a new
// modification time, its content the same, between two executions, and then
// a byte more, each execution and the export answer true, a WARNING naming
// it once for each change. The execution had answered false and the export
// been refused until the session was opened again.
TEST_F(ApiRunSequence, ARunWhoseInputChangesUnderItFailsNamingIt) {
  qent_test::TwoEngineSession changing;
  qent_test::TwoEngineInstrument instrument;
  instrument.callbackPack = true;
  changing.write(instrument, "log.json");
  const fs::path ephemeris = changing.dir / "kernels/qent_synthetic.bsp";
  const std::string changed = "An input changed during the run, whose results may then hold parts of it from before "
                              "and after the change: \"";
  g_fileChangedByTheHost = ephemeris.string();
  const auto sizeBefore = fs::file_size(ephemeris);
  setCallBack(writeIntoTheFile);
  EXPECT_EQ(qent_execute(changing.root().c_str(), changing.sessionFile().c_str()), -1);
  const auto grown = fs::file_size(ephemeris);
  ASSERT_GT(grown, sizeBefore + 10) << "the callback was called more than once";
  // The scenario's own conflict is an ERROR too.
  const auto changes = [&changed](const nlohmann::json& log) {
    std::vector<std::string> found;
    for (const std::string& error : textsAt(log, "ERROR"))
      if (error.rfind(changed, 0) == 0) found.push_back(error.substr(changed.size()));
    return found;
  };
  const std::vector<std::string> errors =
      changes(nlohmann::json::parse(qent_test::readText(changing.dir / "out/log.json")));
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  // The callback goes on writing after the check: the size at the run's end
  // lies between the first and the last.
  // Named as the meta-kernel lists it (on Windows with '/').
  const std::string named = "\": its size went from ";
  const std::size_t at = errors[0].find(named);
  ASSERT_NE(at, std::string::npos) << errors[0];
  EXPECT_EQ(fs::path(errors[0].substr(0, at)).lexically_normal(), ephemeris.lexically_normal()) << errors[0];
  unsigned long long from = 0, to = 0;
  ASSERT_EQ(std::sscanf(errors[0].c_str() + at + named.size(), "%llu to %llu bytes", &from, &to), 2) << errors[0];
  EXPECT_GE(from, sizeBefore);
  EXPECT_GT(to, from);
  EXPECT_LE(to, grown);

  changing.write(qent_test::TwoEngineInstrument(), "log.json");
  const auto init = answerOf(qent_initStep(changing.root().c_str(), changing.sessionFile().c_str()));
  ASSERT_TRUE(init["isSuccessfull"]) << init.dump(1);
  const std::string sessionFile = changing.sessionFile();
  const auto sessionSize = fs::file_size(sessionFile);
  const std::string kept = "An input read when the session was initialised changed since; the session goes on with "
                           "what it read then: \"";
  const auto warnings = [&kept](const nlohmann::json& log) {
    std::vector<std::string> found;
    for (const std::string& warning : textsAt(log, "WARNING"))
      if (warning.rfind(kept, 0) == 0) found.push_back(warning.substr(kept.size()));
    return found;
  };
  const auto first = answerOf(qent_executeStep());
  ASSERT_TRUE(first["isSuccessfull"]) << first.dump(1);
  EXPECT_EQ(warnings(first["log"]), std::vector<std::string>{});
  fs::last_write_time(sessionFile, fs::last_write_time(sessionFile) + std::chrono::seconds(10));
  const auto touched = answerOf(qent_executeStep());
  EXPECT_TRUE(touched["isSuccessfull"]) << touched.dump(1);
  EXPECT_EQ(changes(touched["log"]), std::vector<std::string>{});
  EXPECT_EQ(warnings(touched["log"]), std::vector<std::string>{sessionFile + "\": its modification time changed"});
  const std::string exportFile = changing.dir / "out/export.json";
  const std::string summaryFile = changing.dir / "out/summary.txt";
  const auto exported = answerOf(qent_writeFiles(exportFile.c_str(), summaryFile.c_str()));
  EXPECT_TRUE(exported["isSuccessfull"]) << exported.dump(1);
  EXPECT_TRUE(fs::exists(exportFile));
  std::ofstream(sessionFile, std::ios::app | std::ios::binary) << "\n";
  const auto grownSession = answerOf(qent_executeStep());
  EXPECT_TRUE(grownSession["isSuccessfull"]) << grownSession.dump(1);
  EXPECT_EQ(warnings(grownSession["log"]),
            std::vector<std::string>{sessionFile + "\": its size went from " + std::to_string(sessionSize) + " to " +
                                     std::to_string(sessionSize + 1) + " bytes"})
      << grownSession.dump(1);
  const auto again = answerOf(qent_executeStep());
  EXPECT_TRUE(again["isSuccessfull"]) << again.dump(1);
  EXPECT_EQ(warnings(again["log"]), std::vector<std::string>{});
  qent_close();

  EXPECT_EQ(runGoodOneShot(), 0);
  expectSameOutputs(readOutputs(good->out), good->oneShot);
}

// The engines' state is process-wide: a one-shot run while a session holds
// engines is refused, and the session runs on as if nothing had happened.
TEST_F(ApiRunSequence, AOneShotRunBesideAnOpenSessionIsRefusedAndTheSessionRunsOn) {
  const auto init = answerOf(qent_initStep(good->files.root().c_str(), good->files.sessionFile().c_str()));
  ASSERT_TRUE(init["isSuccessfull"]) << init.dump(1);
  const auto first = answerOf(qent_executeStep());
  ASSERT_TRUE(first["isSuccessfull"]) << first.dump(1);
  const Outputs executed = readOutputs(good->out);

  testing::internal::CaptureStdout();
  EXPECT_EQ(runGoodOneShot(), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "qent_execute refused: a stepped session holds the engines, end it with qent_close first"),
            std::string::npos);
  expectSameOutputs(readOutputs(good->out), executed);

  // The refusal is the one record the session had not seen (the outputs go
  // first: an existing output would add the warning that it is replaced).
  emptyFolder(good->out);
  const auto again = answerOf(qent_executeStep());
  EXPECT_TRUE(again["isSuccessfull"]) << again.dump(1);
  ASSERT_EQ(again["log"].size(), first["log"].size() + 1);
  EXPECT_EQ(textsAt(nlohmann::json::array({again["log"][0]}), "ERROR").size(), 1u) << again["log"][0];
  for (std::size_t i = 0; i < first["log"].size(); ++i) EXPECT_EQ(again["log"][i + 1], first["log"][i]) << i;
  const auto exported = answerOf(qent_writeFiles((good->out / "export.json").string().c_str(), (good->out / "export.txt").string().c_str()));
  EXPECT_TRUE(exported["isSuccessfull"]);
  qent_close();
  expectSameOutputs(readOutputs(good->out), good->stepped);

  // Once the session has ended the run goes ahead.
  emptyFolder(good->out);
  EXPECT_EQ(runGoodOneShot(), 0);
  expectSameOutputs(readOutputs(good->out), good->oneShot);
}

// What the unload probe printed after each cycle.
struct ProbeCycle {
  int status = -1;
  int loaded = -1;
  long long heapBytes = 0;
  long long handles = 0;
  long long firstFreeTlsIndex = 0;
};

// The probe run CYCLES times with ROOT_PATH and SESSION_FILE ("-" twice: it
// calls nothing), its lines read back.
std::vector<ProbeCycle> runUnloadProbe(const std::string& root, const std::string& session, int cycles,
                                       const std::string& output) {
  const std::string command = std::string(QENT_UNLOAD_PROBE) + " " + QENT_LIBRARY + " " + root + " " + session + " " +
                              std::to_string(cycles) + " >" + output;
  // Under the sanitizers the leak checker fails the probe at its exit.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<ProbeCycle> read;
  for (const std::string& line : qent_test::splitLines(qent_test::readText(output))) {
    ProbeCycle cycle;
    EXPECT_EQ(std::sscanf(line.c_str(), "%d %d %lld %lld %lld", &cycle.status, &cycle.loaded, &cycle.heapBytes,
                          &cycle.handles, &cycle.firstFreeTlsIndex),
              5)
        << line;
    EXPECT_EQ(cycle.loaded, 0) << "the library stayed loaded: nothing is learnt";
    read.push_back(cycle);
  }
  EXPECT_EQ(read.size(), static_cast<std::size_t>(cycles));
  return read;
}

std::string handlesOf(const std::vector<ProbeCycle>& cycles) {
  std::string text;
  for (const ProbeCycle& cycle : cycles) text += std::to_string(cycle.handles) + " ";
  return text;
}

// A host that unloads the library after each run and loads it again: what a
// run took from the heap goes with the library. The heap the probe counts
// stays the same from the third cycle on (the loader's own bookkeeping
// alternates by a few bytes); the unit definitions alone, left behind, added
// about 1.2 KB a cycle.
TEST_F(ApiRunSequence, AHostThatUnloadsTheLibraryAfterEachRunKeepsItsHeap) {
  const std::vector<ProbeCycle> cycles =
      runUnloadProbe(good->files.root(), good->files.sessionFile(), 12, good->files.dir / "probe.txt");
  ASSERT_EQ(cycles.size(), 12u);
  for (const ProbeCycle& cycle : cycles) EXPECT_EQ(cycle.status, 0);
  // Nor do its handles stay: no file, no thread's record of the runtime.
  EXPECT_LE(cycles[11].handles, cycles[1].handles) << handlesOf(cycles);
  if (cycles.back().heapBytes < 0) return;  // not counted: the sanitizers' allocator
  std::vector<long long> inUse;
  for (const ProbeCycle& cycle : cycles) inUse.push_back(cycle.heapBytes);
  EXPECT_LT(inUse[11] - inUse[3], 512) << ::testing::PrintToString(inUse);
}

// Whatever the library starts when it is loaded ends when it is freed: a
// host that loads and frees it, calling nothing, holds after the twentieth
// free no more handles than after the second (the first load leaves what
// the system keeps for the process, such as the window station of USER32),
// and no more of the process's TLS indexes, which a process has about a
// thousand of (a DLL with the same static runtime can leave one a load).
// Each load left a thread handle, an event and two semaphores of the C++
// runtime inside the DLL: 101 handles after twenty loads, 25 after one.
// Nor does the heap grow: on Windows each load left the C++ runtime's
// emergency exception pool, 74,752 bytes, and two mutexes of its threads
// library, 48 bytes (a run made a third).
TEST_F(ApiRunSequence, AHostThatLoadsAndFreesTheLibraryHoldsNothingMoreForIt) {
  const std::vector<ProbeCycle> cycles = runUnloadProbe("-", "-", 20, good->files.dir / "probe.txt");
  ASSERT_EQ(cycles.size(), 20u);
  for (const ProbeCycle& cycle : cycles) EXPECT_EQ(cycle.status, 0);
  EXPECT_GT(cycles[1].handles, 0);
  EXPECT_LE(cycles[19].handles, cycles[1].handles) << handlesOf(cycles);
  EXPECT_EQ(cycles[19].firstFreeTlsIndex, cycles[1].firstFreeTlsIndex);
  if (cycles.back().heapBytes < 0) return;  // not counted: the sanitizers' allocator
  std::vector<long long> inUse;
  for (const ProbeCycle& cycle : cycles) inUse.push_back(cycle.heapBytes);
  EXPECT_LT(inUse[19] - inUse[3], 512) << ::testing::PrintToString(inUse);
}

}  // namespace
