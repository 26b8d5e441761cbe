#include "interface/reporting/ReportHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "interface/reporting/MessageInstance.h"
#include "interface/reporting/ReportHelper.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

std::vector<std::string> g_callbackMessages;
int recordCallback(std::string text) {
  g_callbackMessages.push_back(std::move(text));
  return -1;  // a log message never stops anything, whatever the answer
}

class ReportHandlerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ReportHandler::resetErrorJson();
    g_callbackMessages.clear();
  }
  std::string printed(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
  }
  ReportHandler handler;
};

TEST_F(ReportHandlerTest, LinesAreColumnAlignedWithModuleAndTime) {
  ReportHelper qent("QENT", &handler);
  ReportHelper conf("CONF", &handler);
  AbsTime parsed;
  parsed.fromString("2032-01-01T00:00:00");
  const AbsTime time(parsed.getSeconds());
  EXPECT_EQ(printed([&] { qent.logInfo("abc"); }), "[INFO]    <QENT> " + std::string(20, ' ') + " abc\n");
  EXPECT_EQ(printed([&] { conf.logWarn(time, "w"); }), "[WARNING] <CONF> 2032-01-01T00:00:00Z w\n");
  ReportHelper hix("HIX", &handler);
  EXPECT_EQ(printed([&] { hix.logError("e"); }), "[ERROR]   <HIX > " + std::string(20, ' ') + " e\n");
}

TEST_F(ReportHandlerTest, RecordWithoutModuleShowsNotSet) {
  MessageInstance record(AbsTime(0.0), MessageInstance::INFO, "x");
  EXPECT_EQ(printed([&] { handler.reportMessage(record); }), "[INFO]    <NOT_SET> " + std::string(20, ' ') + " x\n");
  const auto log = ReportHandler::getErrorJson();
  EXPECT_EQ(log[0]["module"], "NOT_SET");
}

TEST_F(ReportHandlerTest, StdoutLevelFiltersPrintingButNotTheJsonLog) {
  ReportHelper helper("QENT", &handler);
  struct Case {
    const char* level;
    bool infoPrinted;
    bool warnPrinted;
  };
  for (const Case& c : {Case{"OK", true, true}, Case{"WARNING", false, true}, Case{"NONE", false, false},
                        Case{"info", true, true} /* unknown names fall back to INFO */}) {
    handler.setStdOutLogLevel(c.level);
    EXPECT_EQ(!printed([&] { helper.logInfo("i"); }).empty(), c.infoPrinted) << c.level;
    EXPECT_EQ(!printed([&] { helper.logWarn("w"); }).empty(), c.warnPrinted) << c.level;
  }
  EXPECT_EQ(ReportHandler::getErrorJson().size(), 8u);
  EXPECT_FALSE(handler.setStdOutLogLevel("debug"));
  EXPECT_EQ(handler.getStdOutLogLevel(), MessageInstance::INFO);
  EXPECT_TRUE(handler.setStdOutLogLevel("NONE"));
  MessageInstance none(AbsTime(0.0), MessageInstance::NONE, "n");
  EXPECT_FALSE(printed([&] { handler.reportMessage(none); }).empty());
}

TEST_F(ReportHandlerTest, TimeTextFollowsTheValue) {
  ReportHelper helper("QENT", &handler);
  struct Case {
    double seconds;
    const char* text;
  };
  for (const Case& c : {Case{0.0, ""}, Case{5e-7, ""}, Case{1.0, "2000-01-01T12:00:01Z"},
                        Case{50.0 * 365.25 * 86400.0, ""} /* year 2050 cannot be written */}) {
    helper.logInfo(AbsTime(c.seconds), "t");
    EXPECT_EQ(ReportHandler::getErrorJson()[0]["time"], c.text) << c.seconds;
  }
}

TEST_F(ReportHandlerTest, CallbackGetsLoggerObjectsAndJsonLogHasNone) {
  handler.setOnMessageCallback(recordCallback);
  ReportHelper("QENT", &handler).logError("bad");
  ASSERT_EQ(g_callbackMessages.size(), 1u);
  EXPECT_EQ(g_callbackMessages[0], R"({"module":"QENT","severity":"ERROR","text":"bad","time":"","type":"LOGGER"})");
  EXPECT_EQ(ReportHandler::getErrorJson().dump(), R"([{"module":"QENT","severity":"ERROR","text":"bad","time":""}])");
  EXPECT_TRUE(ReportHandler::getErrorJson().empty());
}

TEST_F(ReportHandlerTest, JsonLogFileIsIndentedAndEmptiesTheLog) {
  qent_test::TempDir dir;
  EXPECT_TRUE(handler.writeJsonOutput(dir / "empty.json"));
  EXPECT_EQ(qent_test::readText(dir / "empty.json"), "[]\n");

  ReportHelper("QENT", &handler).logInfo("one");
  handler.setJsonLogFile(dir / "log.json");
  EXPECT_TRUE(handler.finalise());
  const std::string text = qent_test::readText(dir / "log.json");
  EXPECT_NE(text.find("    {\n        \"module\": \"QENT\""), std::string::npos) << text;
  EXPECT_TRUE(ReportHandler::getErrorJson().empty());
}

// A log file that cannot be written: false, an ERROR with the system's
// reason, and the records stay for the next step result.
TEST_F(ReportHandlerTest, UnwritableLogFileKeepsTheRecordsAndSaysWhy) {
#if defined(_WIN32)
  // Windows has no full device: a previous log the handler may not replace.
  qent_test::TempDir dir;
  const std::string readOnly = dir / "read-only.json";
  qent_test::writeReadOnly(readOnly, "[]\n");
  const std::pair<std::string, std::string> refused = {readOnly, "Access denied."};
#else
  const std::pair<std::string, std::string> refused = {"/dev/full", "No space left on device"};
#endif
  const std::pair<std::string, std::string> cases[] = {{"/no/such/dir/log.json", "No such file or directory"}, refused};
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    ReportHelper("QENT", &handler).logInfo("kept");
    handler.setJsonLogFile(path);
    EXPECT_FALSE(handler.finalise());
    const auto log = ReportHandler::getErrorJson();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["text"], "kept");
    EXPECT_EQ(log[1]["severity"], "ERROR");
    EXPECT_EQ(log[1]["module"], "QENT");
    EXPECT_EQ(log[1]["text"], std::string("Cannot write the file \"") + path + "\": " + reason);
  }
}

// A log the file-size limit cuts leaves the previous log byte for byte.
TEST_F(ReportHandlerTest, ACutLogLeavesThePreviousOne) {
  qent_test::TempDir dir;
  const std::string path = dir / "log.json";
  qent_test::writeText(path, "[\"the previous run\"]\n");
  const auto child = qent_test::runInChild(
      [&](std::string& text) {
        for (int k = 0; k < 200; ++k) ReportHelper("QENT", &handler).logInfo("a record of the run");
        const bool written = handler.writeJsonOutput(path);
        text = ReportHandler::getErrorJson().back()["text"].get<std::string>();
        return written ? 0 : 1;
      },
      {4096, false});
  EXPECT_EQ(child.status, 1);
  EXPECT_EQ(child.text, "Cannot write the file \"" + path + "\": File too large");
  EXPECT_EQ(qent_test::readText(path), "[\"the previous run\"]\n");
  EXPECT_EQ(qent_test::folderNames(dir.path().string()), std::vector<std::string>{"log.json"});
}

TEST_F(ReportHandlerTest, HelpersShareOneRegistryEntryPerModule) {
  ReportHelper first("QENT", &handler);
  ReportHelper second("QENT", &handler);
  EXPECT_EQ(first.moduleHdl(), second.moduleHdl());
}

TEST_F(ReportHandlerTest, HelperSeveritiesAndExceptionText) {
  ReportHelper helper("QENT", &handler);
  for (int severity : {1, 2, 0, -3, 9, 3, 4}) helper.logMsg(severity, "s", AbsTime(0.0));
  helper.logError("x", std::runtime_error("y"));
  std::vector<std::string> levels;
  const auto log = ReportHandler::getErrorJson();
  for (const auto& record : log) levels.push_back(record["severity"]);
  EXPECT_EQ(levels, (std::vector<std::string>{"INFO", "INFO", "NONE", "NONE", "FATAL", "WARNING", "ERROR", "ERROR"}));
  EXPECT_EQ(log.back()["text"], "x, cause:y");
}

}  // namespace
