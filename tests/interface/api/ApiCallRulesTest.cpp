// One exported call at a time, tried as hosts break the rule: two threads
// calling on separate copies of a scenario, a host callback that calls the
// exports from inside the run it serves, and sessions whose constraint checks
// and data packs need a callback that is not registered.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/interface/api/HeldThreads.h"
#include "tests/interface/api/ScenarioCopy.h"
#include "tests/interface/engines/experiment/TwoEngineSession.h"
#include "tests/support/TestNames.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using qent_test::Copy;
using qent_test::nameConstraint;
using qent_test::Outputs;
using qent_test::take;

// The ERROR a call made from inside a run is refused with.
std::string insideRunRefusal(const std::string& name) {
  return name + " refused: called from inside a run (from the host callback); the run goes on without it";
}

// The step answer of such a call: false and that one record.
std::string refusedStepAnswer(const std::string& name) {
  return R"({"isSuccessfull":false,"log":[{"module":"QENT","severity":"ERROR","text":")" + insideRunRefusal(name) +
         R"(","time":""}]})";
}


// Two copies and what each writes in a run of its own, made once.
struct Scenario {
  Scenario() {
    firstInputs = first.inputs();
    secondInputs = second.inputs();
    setCallBack(nullptr);
    firstStatus = first.run();
    firstAlone = first.outputs();
    secondStatus = second.run();
    secondAlone = second.outputs();
  }
  Copy first;
  Copy second;
  Outputs firstInputs, secondInputs;
  Outputs firstAlone, secondAlone;
  int firstStatus = -1;
  int secondStatus = -1;
};
Scenario* g_scenario = nullptr;

// The scenario goes when the last test has run.
class ScenarioRelease : public ::testing::Environment {
public:
  void TearDown() override {
    delete g_scenario;
    g_scenario = nullptr;
  }
};
[[maybe_unused]] ::testing::Environment* const g_scenarioRelease =
    ::testing::AddGlobalTestEnvironment(new ScenarioRelease());

class CallRules : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!g_scenario) g_scenario = new Scenario();
  }
  void SetUp() override {
    ASSERT_EQ(g_scenario->firstStatus, 0);
    ASSERT_EQ(g_scenario->secondStatus, 0);
    qent_close();
    setCallBack(nullptr);
    first().clearOutputs();
    second().clearOutputs();
  }
  void TearDown() override {
    qent_close();
    setCallBack(nullptr);
    EXPECT_TRUE(first().inputs() == g_scenario->firstInputs) << "an input of the first copy changed";
    EXPECT_TRUE(second().inputs() == g_scenario->secondInputs) << "an input of the second copy changed";
  }
  static const Copy& first() { return g_scenario->first; }
  static const Copy& second() { return g_scenario->second; }
  static const Outputs& firstAlone() { return g_scenario->firstAlone; }
  static const Outputs& secondAlone() { return g_scenario->secondAlone; }
};

// Two threads start their runs together, each on its own copy, twice: each
// run waits for the other's, and each writes what it writes alone.
TEST_F(CallRules, TwoThreadsRunningSeparateCopiesWriteWhatEachWritesAlone) {
  std::atomic<int> started{0};
  const auto runTwice = [&started](const Copy* copy, std::vector<int>* statuses) {
    ++started;
    while (started.load() < 2) std::this_thread::yield();
    for (int i = 0; i < 2; ++i) {
      // A run's outputs replacing a previous one's say so in its log.
      copy->clearOutputs();
      statuses->push_back(copy->run());
    }
  };
  std::vector<int> firstStatuses, secondStatuses;
  std::thread one(runTwice, &first(), &firstStatuses);
  std::thread two(runTwice, &second(), &secondStatuses);
  one.join();
  two.join();
  EXPECT_EQ(firstStatuses, (std::vector<int>{0, 0}));
  EXPECT_EQ(secondStatuses, (std::vector<int>{0, 0}));
  qent_test::expectSameOutputs(first().outputs(), firstAlone());
  qent_test::expectSameOutputs(second().outputs(), secondAlone());
}

// The first thread's run holds at its first message until the second thread
// makes its call: the call returns only once the run has returned (its log
// written), and both answer as they answer alone.
struct OtherThreadCall {
  const char* name;
  // The call on the second copy; true when it answered as alone.
  std::function<bool(const Copy&)> call;
};
void PrintTo(const OtherThreadCall& call, std::ostream* out) { *out << call.name; }

bool succeeded(char* answer) { return json::parse(take(answer))["isSuccessfull"] == true; }

const std::vector<OtherThreadCall>& otherThreadCalls() {
  static const std::vector<OtherThreadCall> calls = {
      {"OneShotRun", [](const Copy& copy) { return copy.run() == 0; }},
      {"SteppedSession",
       [](const Copy& copy) {
         const bool initialised = json::parse(copy.init())["isSuccessfull"] == true;
         const bool executed = succeeded(qent_executeStep());
         const bool exported =
             succeeded(qent_writeFiles((copy.out() / "export.json").string().c_str(), (copy.out() / "export.txt").string().c_str()));
         return initialised && executed && exported && qent_close() == 0;
       }},
      {"SessionEnd", [](const Copy&) { return qent_close() == 0; }},
      {"JsonLog", [](const Copy& copy) { return qent_writeJsonLog((copy.out() / "other.json").string().c_str()) == 0; }},
  };
  return calls;
}

struct HeldRun {
  std::mutex mutex;
  std::condition_variable changed;
  bool running = false;
  bool calling = false;
};
HeldRun* g_held = nullptr;

int holdAtFirstMessage(std::string) {
  std::unique_lock<std::mutex> lock(g_held->mutex);
  if (g_held->running) return 0;
  g_held->running = true;
  g_held->changed.notify_all();
  g_held->changed.wait_for(lock, std::chrono::seconds(60), [] { return g_held->calling; });
  lock.unlock();
  // The other thread is in its call by now, or about to be.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return 0;
}

class CallFromAnotherThread : public CallRules, public ::testing::WithParamInterface<OtherThreadCall> {};

TEST_P(CallFromAnotherThread, WaitsUntilTheRunningRunHasReturned) {
  HeldRun held;
  g_held = &held;
  setCallBack(holdAtFirstMessage);
  int status = -2;
  std::thread runner([&status] { status = first().run(); });
  bool answeredAsAlone = false;
  bool runEndedFirst = false;
  {
    std::unique_lock<std::mutex> lock(held.mutex);
    ASSERT_TRUE(held.changed.wait_for(lock, std::chrono::seconds(60), [&held] { return held.running; }));
    held.calling = true;
    held.changed.notify_all();
  }
  answeredAsAlone = GetParam().call(second());
  // The run writes its log as its last act.
  runEndedFirst = fs::exists(first().out() / "log.json");
  runner.join();
  g_held = nullptr;
  EXPECT_TRUE(runEndedFirst);
  EXPECT_TRUE(answeredAsAlone);
  EXPECT_EQ(status, 0);
  qent_test::expectSameOutputs(first().outputs(), firstAlone());
}

INSTANTIATE_TEST_SUITE_P(EachKind, CallFromAnotherThread, ::testing::ValuesIn(otherThreadCalls()),
                         qent_test::namedBy([](const OtherThreadCall& param) { return std::string(param.name); }));

// Linux alone tells the system call a thread waits in (/proc).
#if defined(__linux__)
// A session ended from another thread while its execution runs: the
// execution is held inside the call (its printing waits on a full standard
// output) until the other thread waits in qent_close; the end waits for the
// execution, which answers for the session whole, and the export after it
// finds the session there or gone.
TEST_F(CallRules, ASessionEndedFromAnotherThreadEndsBetweenItsSteps) {
  const Copy copy;
  copy.editSession([](json& session) { session["logging"]["stdOutLogLevel"] = "DEBUG"; });
  testing::internal::CaptureStdout();
  const bool initialised = json::parse(copy.init())["isSuccessfull"] == true;
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(initialised);
  std::string executed, exported;
  int closed = -2;
  std::atomic<bool> stepReturned{false}, closeReturned{false};
  bool stepHeld = false;
  bool endWaited = false;
  {
    qent_test::FullStdout full;
    std::atomic<long> stepper{0}, ender{0};
    std::thread stepping([&] {
      stepper = qent_test::threadId();
      executed = take(qent_executeStep());
      stepReturned = true;
      exported = take(qent_writeFiles((copy.out() / "e.json").string().c_str(), (copy.out() / "e.txt").string().c_str()));
    });
    while (stepper.load() == 0) std::this_thread::yield();
    // Printing to standard output (the call's copy of it), that is inside its step.
    stepHeld = qent_test::waitUntilBlockedIn(stepper, SYS_write, [&] { return stepReturned.load(); }, 1);
    std::thread ending([&] {
      ender = qent_test::threadId();
      closed = qent_close();
      closeReturned = true;
    });
    while (ender.load() == 0) std::this_thread::yield();
    endWaited = qent_test::waitUntilBlockedIn(ender, SYS_futex, [&] { return closeReturned.load(); });
    // The end has not returned while the step was held.
    endWaited = endWaited && !closeReturned;
    full.release();
    stepping.join();
    ending.join();
  }
  EXPECT_TRUE(stepHeld);
  EXPECT_TRUE(endWaited);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(json::parse(executed)["isSuccessfull"] == true) << executed;
  EXPECT_TRUE(fs::is_regular_file(copy.out() / "plan.json"));
  const std::string notInitialised = R"({"isSuccessfull":false,"log":{"ERROR":"QENT not initialised"}})";
  EXPECT_TRUE(json::parse(exported)["isSuccessfull"] == true || exported == notInitialised) << exported;
}
#endif

// What a host callback calls on every message of the run it serves: the
// calls that would start, step or end a run or session are refused there,
// with their ERROR, and the run goes on as if they had not been made.
struct InsideCall {
  const char* name;
  std::function<std::string()> call;  // the answer, as text
  std::string answer;                 // the answer expected
};
void PrintTo(const InsideCall& call, std::ostream* out) { *out << call.name; }

const std::vector<InsideCall>& insideCalls() {
  static const std::vector<InsideCall> calls = {
      {"qent_execute",
       [] { return std::to_string(qent_execute(g_scenario->second.files.root().c_str(),
                                               g_scenario->second.files.sessionFile().c_str())); },
       "-1"},
      {"qent_initStep", [] { return g_scenario->second.init(); }, refusedStepAnswer("qent_initStep")},
      {"qent_executeStep", [] { return take(qent_executeStep()); }, refusedStepAnswer("qent_executeStep")},
      {"qent_writeFiles",
       [] {
         const fs::path out = g_scenario->first.out();
         return take(qent_writeFiles((out / "inner.json").string().c_str(), (out / "inner.txt").string().c_str()));
       },
       refusedStepAnswer("qent_writeFiles")},
      {"qent_close", [] { return std::to_string(qent_close()); }, "-1"},
      // The run's log is the process-wide one: a log written from here would take its records.
      {"qent_writeJsonLog",
       [] { return std::to_string(qent_writeJsonLog((g_scenario->first.out() / "inside.json").string().c_str())); },
       "-1"},
  };
  return calls;
}

// Calls `g_inside` at every message, keeping its answers.
const InsideCall* g_inside = nullptr;
std::vector<std::string> g_insideAnswers;
int callInside(std::string) {
  g_insideAnswers.push_back(g_inside->call());
  return 0;
}

// The log's records without those of the refused calls.
json withoutRefusals(const json& log, const std::string& refusal) {
  json kept = json::array();
  for (const json& record : log) {
    if (record.value("text", "") != refusal) kept.push_back(record);
  }
  return kept;
}

class CallInsideARun : public CallRules, public ::testing::WithParamInterface<InsideCall> {};

TEST_P(CallInsideARun, IsRefusedAndTheRunGoesOnAsWithoutIt) {
  g_inside = &GetParam();
  g_insideAnswers.clear();
  setCallBack(callInside);
  testing::internal::CaptureStdout();
  const int status = first().run();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  const std::string refusal = insideRunRefusal(GetParam().name);
  // Every message of the run, from its start to its last output, called.
  ASSERT_GT(g_insideAnswers.size(), 10u);
  for (const std::string& answer : g_insideAnswers) ASSERT_EQ(answer, GetParam().answer);
  // Each refusal is printed, and is in the run's log; nothing else changed.
  EXPECT_EQ(qent_test::splitLines(printed).size(), g_insideAnswers.size()) << printed;
  EXPECT_EQ(printed.find("[ERROR]   <QENT> " + std::string(20, ' ') + " " + refusal + "\n"), 0u) << printed;
  Outputs outputs = first().outputs();
  Outputs expected = firstAlone();
  const json log = first().log();
  EXPECT_EQ(withoutRefusals(log, refusal).size() + g_insideAnswers.size(), log.size());
  EXPECT_EQ(withoutRefusals(log, refusal), json::parse(expected["log.json"]));
  outputs.erase("log.json");
  expected.erase("log.json");
  qent_test::expectSameOutputs(outputs, expected);
  // No session was made or ended, nothing of the other copy written.
  testing::internal::CaptureStdout();
  EXPECT_EQ(take(qent_executeStep()), R"({"isSuccessfull":false,"log":{"ERROR":"QENT not initialised"}})");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(second().outputs().empty());
}

INSTANTIATE_TEST_SUITE_P(EachRefusedCall, CallInsideARun, ::testing::ValuesIn(insideCalls()),
                         qent_test::namedBy([](const InsideCall& param) { return std::string(param.name); }));

// The calls that touch no engine answer inside a run as they do outside it.
std::vector<std::string> g_allowedAnswers;
int callAllowed(std::string) {
  g_allowedAnswers.push_back(take(qent_getAppVersion()) + " " + take(qent_getHixVersion()) + " " +
                             take(qent_getYrkVersion()));
  setCallBack(callAllowed);
  return 0;
}

TEST_F(CallRules, VersionsAndRegistrationMayBeCalledInsideARun) {
  g_allowedAnswers.clear();
  setCallBack(callAllowed);
  EXPECT_EQ(first().run(), 0);
  ASSERT_GT(g_allowedAnswers.size(), 10u);
  for (const std::string& answer : g_allowedAnswers) ASSERT_EQ(answer, "2.7.4 9.3.29_487dc46 9.3.29_487dc46");
  qent_test::expectSameOutputs(first().outputs(), firstAlone());
}

// The JSON log asked for from inside a run, while a stepped session that
// failed before its engines were made is open beside it: the session's own
// check knows none of the run's files, so the call is refused there whatever
// it names (an input of the run, a folder, a new file); the run's input stays,
// the run succeeds, and its log keeps every record it made.
std::vector<std::string> g_besideSessionAnswers;
int writeLogsInside(std::string) {
  std::string answers;
  for (const fs::path& log : {g_scenario->first.files.dir.path() / "attitude" / "ptr.xml", g_scenario->first.out(),
                              g_scenario->first.out() / "inside.json"}) {
    answers += std::to_string(qent_writeJsonLog(log.string().c_str())) + " ";
  }
  g_besideSessionAnswers.push_back(answers);
  return 0;
}

TEST_F(CallRules, TheJsonLogIsRefusedInsideARunBesideAFailedSession) {
  const fs::path failing = second().out() / "failing.json";
  // Below the time resolution of 0.001 s: refused before any engine is made.
  qent_test::writeText(failing.string(),
                       R"({"sessionConfiguration": {"logging": {"stdOutLogLevel": "NONE"},
                           "simulationConfiguration": {"timeStep": 0.0005, "outputTimeStep": 60}}})");
  const json init = json::parse(take(qent_initStep(second().files.root().c_str(), failing.string().c_str())));
  ASSERT_EQ(init["isSuccessfull"], false) << init.dump(1);
  g_besideSessionAnswers.clear();
  setCallBack(writeLogsInside);
  testing::internal::CaptureStdout();
  const int status = first().run();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  ASSERT_GT(g_besideSessionAnswers.size(), 10u);
  for (const std::string& answers : g_besideSessionAnswers) ASSERT_EQ(answers, "-1 -1 -1 ");
  EXPECT_FALSE(fs::exists(first().out() / "inside.json"));
  const std::string refusal = insideRunRefusal("qent_writeJsonLog");
  const json log = first().log();
  EXPECT_EQ(withoutRefusals(log, refusal).size() + 3 * g_besideSessionAnswers.size(), log.size());
  EXPECT_EQ(withoutRefusals(log, refusal), json::parse(firstAlone().at("log.json")));
  Outputs outputs = first().outputs();
  Outputs expected = firstAlone();
  outputs.erase("log.json");
  expected.erase("log.json");
  qent_test::expectSameOutputs(outputs, expected);
  EXPECT_EQ(qent_close(), 0);
}

// A one-shot run refused beside a session sends its refusal to the callback;
// a callback that tries again from there is refused in turn, once, without
// calling back.
std::vector<std::string> g_retryMessages;
std::vector<int> g_retryAnswers;
int retryRun(std::string message) {
  g_retryMessages.push_back(message);
  setCallBack(retryRun);
  g_retryAnswers.push_back(
      qent_execute(g_scenario->second.files.root().c_str(), g_scenario->second.files.sessionFile().c_str()));
  return 0;
}

TEST_F(CallRules, ACallbackRetryingARefusedRunIsRefusedOnce) {
  ASSERT_TRUE(json::parse(first().init())["isSuccessfull"] == true);
  g_retryMessages.clear();
  g_retryAnswers.clear();
  setCallBack(retryRun);
  testing::internal::CaptureStdout();
  EXPECT_EQ(second().run(), -1);
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(g_retryMessages.size(), 1u);
  EXPECT_EQ(json::parse(g_retryMessages[0])["text"],
            "qent_execute refused: a stepped session holds the engines, end it with qent_close first");
  EXPECT_EQ(g_retryAnswers, std::vector<int>{-1});
  EXPECT_NE(printed.find(insideRunRefusal("qent_execute")), std::string::npos) << printed;
  EXPECT_TRUE(second().outputs().empty());
  // The session runs on.
  EXPECT_TRUE(succeeded(qent_executeStep()));
}

// A session whose constraint checks or data packs report to the host
// callback, run without one: refused before anything but its log is written.
struct CallbackUse {
  const char* name;
  std::function<void(json&)> edit;
  std::function<std::string(const Copy&)> user;  // how the refusal names it
};
void PrintTo(const CallbackUse& use, std::ostream* out) { *out << use.name; }

const std::vector<CallbackUse>& callbackUses() {
  static const std::vector<CallbackUse> uses = {
      {"ExternalConstraint", nameConstraint,
       [](const Copy&) { return R"(the external constraint "EC_A" of "externalConstraintIds")"; }},
      {"CallbackDataPack",
       [](json& session) {
         session["outputFiles"]["dataPacks"].push_back(
             {{"type", "CALLBACK"}, {"filePath", "events"}, {"timeStep", 600}, {"fields", {{{"type", "time"}}}}});
       },
       [](const Copy& copy) { return "the CALLBACK data pack \"" + (copy.out() / "events").string() + "\""; }},
  };
  return uses;
}

std::string missingCallbackRefusal(const std::string& users) {
  return "qent_execute refused: no host callback is registered, and " + users +
         " report(s) to it (a run clears the callback when it ends: register it with setCallBack before each run)";
}

class SessionNeedingTheCallback : public ::testing::TestWithParam<CallbackUse> {};

TEST_P(SessionNeedingTheCallback, IsRefusedWithoutOne) {
  Copy copy;
  copy.editSession(GetParam().edit);
  setCallBack(nullptr);
  EXPECT_EQ(copy.run(), -1);
  const json log = copy.log();
  EXPECT_EQ(log.back(), (json{{"module", "QENT"}, {"severity", "ERROR"}, {"time", ""},
                              {"text", missingCallbackRefusal(GetParam().user(copy))}}));
  EXPECT_EQ(copy.outputs().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachUse, SessionNeedingTheCallback, ::testing::ValuesIn(callbackUses()),
                         qent_test::namedBy([](const CallbackUse& param) { return std::string(param.name); }));

TEST(SessionNeedingTheCallbackTest, EveryUseIsNamedInOneRefusal) {
  Copy copy;
  copy.editSession([](json& session) {
    session["attitudeSimulationConfiguration"]["externalConstraintIds"] = {"EC_A", "EC \"B\""};
    callbackUses()[1].edit(session);
  });
  EXPECT_EQ(copy.run(), -1);
  EXPECT_EQ(copy.log().back()["text"],
            missingCallbackRefusal(R"(the external constraint "EC_A" of "externalConstraintIds", the external )"
                                   R"(constraint "EC "B"" of "externalConstraintIds", )" +
                                   callbackUses()[1].user(copy)));
}

// A stepped session asks the host callback nothing and attaches no output
// subscribers: its initialisation names, one WARNING each, every external
// constraint it leaves unchecked, every data pack (the session's CSV pack
// and a CALLBACK one) it does not produce and every CSV output of the
// session it does not write: all five, then a session without the antenna's
// and the power file's keys, whose files are then not named.
TEST(SteppedSessionTest, NamesEachConstraintDataPackAndCsvOutputItLeavesUnused) {
  for (const bool allOutputs : {true, false}) {
    Copy copy;
    copy.editSession([allOutputs](json& session) {
      session["attitudeSimulationConfiguration"]["externalConstraintIds"] = {"EC_A", "EC_B"};
      callbackUses()[1].edit(session);
      json& outputs = session["outputFiles"];
      outputs["saDataFilePath"] = "arrays.csv";
      outputs["ssmmFilesFilePath"] = "files.csv";
      if (allOutputs) {
        outputs["mgaDataFilePath"] = "antenna.csv";
        outputs["powerFilePath"] = "power.csv";
      }
    });
    const std::string constraint = "The stepped session leaves the external constraint \"";
    const std::string unchecked = "\" of \"externalConstraintIds\" unchecked: only a one-shot run (qent_execute) asks "
                                  "the host callback";
    const std::string pack = "The stepped session does not produce the ";
    const std::string unproduced = "\": only a one-shot run (qent_execute) produces data packs";
    const auto output = [&copy](const char* file, const char* key) {
      return "The stepped session does not write the CSV output \"" + (copy.out() / file).string() + "\" of \"" + key +
             "\": only a one-shot run (qent_execute) writes CSV outputs";
    };
    std::vector<std::string> expected = {
        constraint + "EC_A" + unchecked, constraint + "EC_B" + unchecked,
        pack + "CSV data pack \"" + (copy.out() / "pack.csv").string() + unproduced,
        pack + "CALLBACK data pack \"" + (copy.out() / "events").string() + unproduced,
        output("sim.csv", "simDataFilePath"), output("arrays.csv", "saDataFilePath")};
    if (allOutputs) expected.push_back(output("antenna.csv", "mgaDataFilePath"));
    expected.push_back(output("files.csv", "ssmmFilesFilePath"));
    if (allOutputs) expected.push_back(output("power.csv", "powerFilePath"));
    const auto warnings = [](const json& records) {
      std::vector<std::string> texts;
      for (const json& record : records) {
        if (record["severity"] == "WARNING" && record["module"] == "QENT") texts.push_back(record["text"]);
      }
      return texts;
    };
    const json answer = json::parse(copy.init());
    EXPECT_TRUE(answer["isSuccessfull"].get<bool>()) << answer.dump(1);
    EXPECT_EQ(warnings(answer["log"]), expected) << answer.dump(1);
    EXPECT_EQ(qent_close(), 0);
  }
}

// A host that registers its callback once: the first run asks it every
// check, the second, the callback cleared, is refused instead of running
// unchecked.
int g_queries = 0;
int countQueries(std::string message) {
  if (message.find("\"type\":\"EC_") != std::string::npos) ++g_queries;
  return 0;
}

TEST(SessionNeedingTheCallbackTest, ASecondRunWithoutRegisteringAgainIsRefused) {
  Copy copy;
  copy.editSession(nameConstraint);
  g_queries = 0;
  setCallBack(countQueries);
  EXPECT_EQ(copy.run(), 0);
  EXPECT_GT(g_queries, 100);
  const int asked = g_queries;
  EXPECT_EQ(copy.run(), -1);
  EXPECT_EQ(g_queries, asked);
  EXPECT_EQ(copy.log().back()["text"], missingCallbackRefusal(callbackUses()[0].user(copy)));
}

// The host answers one kind of constraint query negative: the run fails, and
// its log names the constraint, the query and the answer.
std::string g_refusedQuery;
int refuseQuery(std::string message) {
  return message.find("\"type\":\"" + g_refusedQuery + "\"") != std::string::npos ? -7 : 0;
}

class ConstraintQueryAnsweredNegative : public ::testing::TestWithParam<const char*> {};

TEST_P(ConstraintQueryAnsweredNegative, FailsTheRunWithTheAnswerNamed) {
  Copy copy;
  copy.editSession(nameConstraint);
  g_refusedQuery = GetParam();
  setCallBack(refuseQuery);
  EXPECT_EQ(copy.run(), -1);
  const std::string named = "External constraint \"EC_A\": the host callback answered -7 to \"" + g_refusedQuery + "\"";
  std::vector<std::string> errors;
  for (const json& record : copy.log()) {
    if (record["severity"] == "ERROR") {
      errors.push_back(record["module"].get<std::string>() + " " + record["text"].get<std::string>());
    }
  }
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front().rfind("HIX " + named, 0), 0u) << ::testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(EachFailingQuery, ConstraintQueryAnsweredNegative,
                         ::testing::Values("EC_configureConstraintChecks", "EC_notifyEnvironmentInitialised",
                                           "EC_update"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param).substr(3);
                         });

}  // namespace
