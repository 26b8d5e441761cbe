// The exported boundary, exercised through the shared library itself.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "attitude/toolkit/CSpice.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

struct FreeText {
  void operator()(char* text) const { std::free(text); }
};
using Text = std::unique_ptr<char, FreeText>;

nlohmann::json answer(char* text) {
  Text owned(text);
  return nlohmann::json::parse(owned.get());
}

std::vector<std::string> g_messages;
int collect(std::string text) {
  g_messages.push_back(std::move(text));
  return 0;
}

class ApiTest : public ::testing::Test {
protected:
  void SetUp() override {
    qent_close();
    setCallBack(nullptr);
    g_messages.clear();
    previous = fs::current_path();
    fs::current_path(dir.path());
  }
  void TearDown() override {
    qent_close();
    fs::current_path(previous);
  }
  std::string session(const std::string& body) {
    qent_test::writeText(dir / "session.json", R"({"sessionConfiguration": )" + body + "}");
    return dir / "session.json";
  }
  std::string quiet(const std::string& body) {
    const std::string logging = R"({"logging": {"stdOutLogLevel": "NONE", "jsonLogFile": "log.json"})";
    return session(logging + (body == "{}" ? "}" : ", " + body.substr(1)));
  }

  qent_test::TempDir dir;
  fs::path previous;
};

TEST_F(ApiTest, StepsBeforeInitialisationAnswerNotInitialised) {
  testing::internal::CaptureStdout();
  Text text(qent_executeStep());
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_STREQ(text.get(), R"({"isSuccessfull":false,"log":{"ERROR":"QENT not initialised"}})");
  EXPECT_EQ(printed, "[ERROR]   <QENT> " + std::string(20, ' ') + " QENT not initialised\n");
  EXPECT_EQ(answer(qent_writeFiles("a", "b"))["log"]["ERROR"], "QENT not initialised");
  EXPECT_EQ(qent_close(), 0);
  EXPECT_EQ(qent_close(), 0);
  EXPECT_EQ(qent_writeJsonLog("x.json"), 0);
  EXPECT_FALSE(fs::exists(dir / "x.json"));
}

// Once the session has ended the answer is the same as before it began: a
// log that is one object, not the array of records of a session's answers.
TEST_F(ApiTest, StepsAfterTheSessionEndedAnswerNotInitialised) {
  const std::string file = quiet("{}");
  answer(qent_initStep(dir.path().string().c_str(), file.c_str()));
  ASSERT_EQ(qent_close(), 0);
  testing::internal::CaptureStdout();
  Text stepped(qent_executeStep());
  const auto exported = answer(qent_writeFiles("a", "b"));
  testing::internal::GetCapturedStdout();
  EXPECT_STREQ(stepped.get(), R"({"isSuccessfull":false,"log":{"ERROR":"QENT not initialised"}})");
  EXPECT_EQ(exported, nlohmann::json::parse(R"({"isSuccessfull":false,"log":{"ERROR":"QENT not initialised"}})"));
  EXPECT_FALSE(fs::exists(dir / "a"));
}

TEST_F(ApiTest, SecondInitialisationIsRefusedUntilClosed) {
  const std::string file = quiet("{}");
  answer(qent_initStep(dir.path().string().c_str(), file.c_str()));
  const auto again = answer(qent_initStep(dir.path().string().c_str(), file.c_str()));
  EXPECT_FALSE(again["isSuccessfull"]);
  ASSERT_EQ(again["log"].size(), 1u);
  EXPECT_EQ(again["log"][0]["text"], "QENT already initialised");
  EXPECT_EQ(again["log"][0]["module"], "QENT");
  qent_close();
  const auto fresh = answer(qent_initStep(dir.path().string().c_str(), file.c_str()));
  EXPECT_NE(fresh.dump().find("QENT Version 2.7.4"), std::string::npos);
  EXPECT_EQ(fresh.dump().find("already initialised"), std::string::npos);
}

TEST_F(ApiTest, StepResultsHandOutTheLogOnce) {
  // The session's time steps are refused before any engine is made.
  const std::string steps = R"("simulationConfiguration": {"timeStep": 2, "outputTimeStep": 1})";
  const std::string file = quiet("{" + steps + "}");
  const auto init = answer(qent_initStep(dir.path().string().c_str(), file.c_str()));
  EXPECT_FALSE(init["isSuccessfull"]);
  EXPECT_NE(init.dump().find("cannot be bigger"), std::string::npos) << init.dump(1);

  // A one-shot run beside the session, without a log file of its own, leaves
  // its records in the process-wide log: the session's log file takes them.
  const std::string oneShot = session(R"({"logging": {"stdOutLogLevel": "NONE"}, )" + steps + "}");
  EXPECT_EQ(qent_execute(dir.path().string().c_str(), oneShot.c_str()), -1);
  EXPECT_EQ(qent_writeJsonLog("step.json"), 0);
  const std::string written = qent_test::readText(dir / "step.json");
  EXPECT_EQ(written.substr(0, 7), "[\n    {");
  EXPECT_EQ(written.back(), '\n');
  const auto records = nlohmann::json::parse(written);
  ASSERT_EQ(records.size(), 7u) << written;
  EXPECT_EQ(records[0]["text"], "QENT Version 2.7.4");
  EXPECT_EQ(records[3]["severity"], "ERROR");
  EXPECT_EQ(records[6], (nlohmann::json{{"module", "QENT"}, {"severity", "ERROR"}, {"text", "Error validating configuration..."},
                                        {"time", ""}}));

  // The session was not set up: the step runs nothing and says so, and the
  // one-shot run's records were handed out already.
  const auto next = answer(qent_executeStep());
  EXPECT_FALSE(next["isSuccessfull"]);
  EXPECT_EQ(next["log"], (nlohmann::json::array({{{"module", "QENT"}, {"severity", "ERROR"},
      {"text", "QENT initialisation failed, end the session with qent_close before initialising again"}, {"time", ""}}})));
  const auto exported = answer(qent_writeFiles("a.json", "b.txt"));
  EXPECT_FALSE(exported["isSuccessfull"]);
  EXPECT_EQ(exported["log"], next["log"]);
  EXPECT_FALSE(fs::exists(dir / "a.json"));
  qent_close();  // writes the session's JSON log file
  EXPECT_TRUE(nlohmann::json::parse(qent_test::readText(dir / "log.json")).empty());
}

// A session whose initialisation made the engines keeps them to the end: a
// one-shot run meanwhile is refused, its reason sent where its messages go,
// and the session's log keeps what it has not handed out yet.
TEST_F(ApiTest, OneShotRunBesideASessionWithEnginesIsRefused) {
  const std::string file = quiet("{}");
  // The experiment engine is made, then finds no units file.
  const auto init = answer(qent_initStep(dir.path().string().c_str(), file.c_str()));
  EXPECT_NE(init.dump().find("Error loading YRK Units file."), std::string::npos);
  qent_test::writeText(dir / "other.json", R"({"sessionConfiguration": {"logging": {"jsonLogFile": "other_log.json"}}})");
  setCallBack(collect);
  testing::internal::CaptureStdout();
  EXPECT_EQ(qent_execute(dir.path().string().c_str(), (dir / "other.json").c_str()), -1);
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::string reason = "qent_execute refused: a stepped session holds the engines, end it with qent_close first";
  EXPECT_EQ(printed, "[ERROR]   <QENT> " + std::string(20, ' ') + " " + reason + "\n");
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(g_messages[0]), (nlohmann::json{{"module", "QENT"}, {"severity", "ERROR"},
                                                                  {"text", reason}, {"time", ""}, {"type", "LOGGER"}}));
  EXPECT_FALSE(fs::exists(dir / "other_log.json"));
  // The callback served that run only, as after any ending of a run.
  g_messages.clear();
  testing::internal::CaptureStdout();
  EXPECT_EQ(qent_execute(dir.path().string().c_str(), (dir / "other.json").c_str()), -1);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(g_messages.empty());

  // Once the session has ended the same run goes ahead (and fails on its empty period).
  const auto log = answer(qent_executeStep())["log"];
  ASSERT_EQ(log.size(), 3u) << log.dump(1);
  EXPECT_EQ(log[0]["text"], reason);
  EXPECT_EQ(log[1]["text"], reason);
  EXPECT_EQ(log[2]["text"], "QENT initialisation failed, end the session with qent_close before initialising again");
  qent_close();
  testing::internal::CaptureStdout();
  EXPECT_EQ(qent_execute(dir.path().string().c_str(), (dir / "other.json").c_str()), -1);
  testing::internal::GetCapturedStdout();
  const auto other = nlohmann::json::parse(qent_test::readText(dir / "other_log.json"));
  EXPECT_EQ(other.back()["text"], "PlanManagerEngine: Error while executing timeline.") << other.dump(1);
}

// Records left in the process-wide log before a session starts are not
// handed to it: initialisation empties the log first.
TEST_F(ApiTest, InitialisationStartsFromAnEmptyLog) {
  testing::internal::CaptureStdout();
  Text stale(qent_executeStep());
  testing::internal::GetCapturedStdout();
  const std::string file = quiet("{}");
  const auto init = answer(qent_initStep(dir.path().string().c_str(), file.c_str()));
  EXPECT_EQ(init["log"][0]["text"], "QENT Version 2.7.4");
  EXPECT_EQ(init.dump().find("not initialised"), std::string::npos);
}

// The session's stdout level decides what the run prints once the session is
// read; the JSON log keeps every record.
TEST_F(ApiTest, SessionStdoutLevelFiltersPrintedMessages) {
  const std::string steps = R"("simulationConfiguration": {"timeStep": 2, "outputTimeStep": 1})";
  const auto printedRun = [&](const char* level) {
    const std::string file = session(std::string(R"({"logging": {"stdOutLogLevel": ")") + level + "\"}, " + steps + "}");
    testing::internal::CaptureStdout();
    EXPECT_EQ(qent_execute(dir.path().string().c_str(), file.c_str()), -1);
    return testing::internal::GetCapturedStdout();
  };
  const std::string errors = printedRun("ERROR");
  EXPECT_NE(errors.find("[ERROR]   <QENT>                       \"simulationConfiguration.timeStep\" cannot be bigger"),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("[INFO]"), std::string::npos) << errors;
  const std::string everything = printedRun("DEBUG");
  EXPECT_NE(everything.find("[INFO]    <QENT>                      QENT Version 2.7.4"), std::string::npos) << everything;
  EXPECT_NE(everything.find(" \"simulationConfiguration.timeStep\" = 2s"), std::string::npos) << everything;
  EXPECT_TRUE(printedRun("NONE").empty());
}

TEST_F(ApiTest, CrashFileForUnreadableSessions) {
  // The crash path also clears the callback: it served that run only.
  setCallBack(collect);
  testing::internal::CaptureStdout();
  EXPECT_EQ(qent_execute((dir / "missing").c_str(), "s.json"), -1);
  ASSERT_FALSE(g_messages.empty());
  g_messages.clear();
  EXPECT_EQ(qent_execute((dir / "missing").c_str(), "s.json"), -1);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(g_messages.empty());
  const std::string crash = qent_test::readText(dir / "qent_crash.json");
  EXPECT_EQ(crash.substr(0, 6), "[\n    ");
  const auto records = nlohmann::json::parse(crash);
  EXPECT_EQ(records[0]["text"], "Scenario Root path doesn't exist");
  EXPECT_EQ(records[0]["module"], "CONF");

  testing::internal::CaptureStdout();
  const auto init = answer(qent_initStep((dir / "missing").c_str(), "s.json"));
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(init["isSuccessfull"]);
  EXPECT_EQ(init["log"].back()["text"], "Cannot locate path: " + (dir / "missing"));
}

TEST_F(ApiTest, OneShotRunReportsToTheCallbackAndClearsIt) {
  setCallBack(collect);
  const std::string file = quiet(R"({"simulationConfiguration": {"timeStep": 2, "outputTimeStep": 1}})");
  EXPECT_EQ(qent_execute(dir.path().string().c_str(), file.c_str()), -1);
  ASSERT_FALSE(g_messages.empty());
  EXPECT_EQ(nlohmann::json::parse(g_messages.front())["type"], "LOGGER");
  EXPECT_EQ(nlohmann::json::parse(g_messages.back())["text"], "Error validating configuration...");
  const auto log = nlohmann::json::parse(qent_test::readText(dir / "log.json"));
  EXPECT_EQ(log.back()["text"], "Error validating configuration...");

  g_messages.clear();
  EXPECT_EQ(qent_execute(dir.path().string().c_str(), file.c_str()), -1);
  EXPECT_TRUE(g_messages.empty());  // the callback served one run only
}

TEST_F(ApiTest, NullArgumentsAreRefusedWithoutCrashing) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(qent_execute(nullptr, nullptr), -1);
  const auto init = answer(qent_initStep(nullptr, nullptr));
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(init["isSuccessfull"]);
  EXPECT_NE(init["log"].back()["text"].get<std::string>().find("qent_initStep error:"), std::string::npos);
  // The one-shot run stopped before it had a session: its log is the crash file.
  // It says so, on screen and in the log.
  const auto crash = nlohmann::json::parse(qent_test::readText(dir / "qent_crash.json"));
  ASSERT_EQ(crash.size(), 2u);
  EXPECT_EQ(crash[0], (nlohmann::json{{"module", "QENT"}, {"severity", "ERROR"},
                                      {"text", "qent_execute error: null session file"}, {"time", ""}}));
  EXPECT_EQ(crash[1]["severity"], "WARNING");
  EXPECT_EQ(crash[1]["text"], "The log of this run is written to \"" + (dir / "qent_crash.json") +
                                  "\", the session's log file is not used");
}

TEST_F(ApiTest, LoadedLibraryKeepsToolkitErrorsFromEndingTheProcess) {
  char action[32] = {0};
  erract_c("GET", sizeof action, action);
  EXPECT_STREQ(action, "RETURN");
}

TEST_F(ApiTest, BadBytesInSessionTextsKeepTheLog) {
  const std::string file = quiet("{\"simulationConfiguration\": {\"filterStartTime\": \"\xff\xfe\"}}");
  const auto init = answer(qent_initStep(dir.path().string().c_str(), file.c_str()));
  EXPECT_NE(init.dump().find("QENT Version 2.7.4"), std::string::npos);
  // A session text that is not UTF-8 is refused where it is read, and the log
  // that says so is still valid JSON.
  EXPECT_NE(init.dump().find("Invalid encoding in string."), std::string::npos);
  EXPECT_FALSE(init["isSuccessfull"]);
}

TEST_F(ApiTest, VersionTextsAreFreshBlocks) {
  Text first(qent_getAppVersion());
  Text second(qent_getAppVersion());
  EXPECT_NE(first.get(), second.get());
  EXPECT_STREQ(first.get(), "2.7.4");
  EXPECT_STREQ(Text(qent_getHixVersion()).get(), "9.3.29_487dc46");
  EXPECT_STREQ(Text(qent_getYrkVersion()).get(), "9.3.29_487dc46");
}

}  // namespace
