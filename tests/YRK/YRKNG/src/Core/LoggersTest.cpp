#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Core/ExecutorInterface.h"
#include "YRK/YRKNG/src/Core/YRKNGExtLoggers.h"
#include "YRK/YRKNG/src/Core/YRKNGLogger.h"
#include "tests/YRK/YRKNG/support/ExecutorDoubles.h"
#include "tests/YRK/support/LoggerCapture.h"

namespace {

using yrkng::YRKNGLogger;

struct Received {
  yrkng::LogLevel_t level;
  std::string text;
  bool flag;
  double time;
};

class RecordingLogger : public yrkng::ILogger {
public:
  void writeMessage(yrkng::LogLevel_t level, const char* text, bool flag, double time) override {
    received.push_back({level, text, flag, time});
  }
  std::vector<Received> received;
};

class LoggersTest : public ::testing::Test {
protected:
  void SetUp() override {
    qent_test::resetExecutorDoubles();
    IRResetErrorBuffer();
  }
  void TearDown() override {
    YRKNGLogger::setSimulationRunning(false);
    IRResetErrorBuffer();
    yrkng::YRKNGSingletons::destroy();
  }
  yrk_test::LoggerCapture capture;
};

TEST_F(LoggersTest, StaticLogCallsAddToTheInputReaderWithTheCoreSeverity) {
  struct Case {
    void (*call)(const std::string&);
    int severity;
  };
  const Case cases[] = {{YRKNGLogger::logDebug, 1},
                        {YRKNGLogger::logInfo, 2},
                        {YRKNGLogger::logWarning, 3},
                        {YRKNGLogger::logError, 4},
                        {YRKNGLogger::logFatal, 5}};
  for (const Case& c : cases) {
    IRResetErrorBuffer();
    c.call("definition message");
    ASSERT_EQ(IRErrorBuffer.nrOfMessages, 1);
    EXPECT_EQ(IRErrorBuffer.message[0].severity, c.severity);
    EXPECT_STREQ(IRErrorBuffer.message[0].text, "definition message");
  }
  // The fatal one went through the core's fatal path.
  EXPECT_EQ(capture.fatalExits(), 1);
  IRResetErrorBuffer();
  YRKNGLogger::logInfo(static_cast<const char*>(nullptr));
  EXPECT_EQ(IRErrorBuffer.nrOfMessages, 0);
  // A format character in the text is printed as written.
  YRKNGLogger::log(YRKNGLogger::LOG_WARNING, "100%s done");
  YRKNGLogger::log(static_cast<YRKNGLogger::LogLevel_t>(7), "beyond fatal");
  ASSERT_EQ(IRErrorBuffer.nrOfMessages, 2);
  EXPECT_EQ(IRErrorBuffer.message[0].severity, 3);
  EXPECT_STREQ(IRErrorBuffer.message[0].text, "100%s done");
  EXPECT_EQ(IRErrorBuffer.message[1].severity, 0);
}

TEST_F(LoggersTest, ReportOutsideASimulationPrintsAtOnceAndKeepsWaitingErrors) {
  IRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s", "timeline error still to fail the load");
  YRKNGLogger logger;
  logger.reportMessage(YRKNGLogger::LOG_WARNING, "derived event ignored");
  EXPECT_TRUE(capture.contains("derived event ignored")) << capture.text();
  EXPECT_FALSE(capture.contains("timeline error")) << capture.text();
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_ERROR);
  ASSERT_EQ(IRErrorBuffer.nrOfMessages, 1);
  capture.clear();
  // A level beyond fatal is reported as Ok, and printed all the same.
  logger.reportMessage(static_cast<YRKNGLogger::LogLevel_t>(9), "ok-level note");
  EXPECT_TRUE(capture.contains("ok-level note")) << capture.text();
}

TEST_F(LoggersTest, ReportDuringASimulationGoesToTheExecutorWithTheTimeWhenAsked) {
  TECurrentTime = 90061.0;  // one day, one hour, one minute, one second
  char time[40];
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 1, 0, time, TECurrentTime);
  YRKNGLogger::setSimulationRunning(true);
  YRKNGLogger plain;
  YRKNGLogger dated;
  dated.enableDisplayDate(true);
  plain.reportMessage(YRKNGLogger::LOG_ERROR, "store overflow");
  dated.reportMessage(YRKNGLogger::LOG_INFO, "pass start");
  const auto& messages = qent_test::executorMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].severity, 4);
  EXPECT_EQ(messages[0].text, "store overflow");
  EXPECT_EQ(messages[1].severity, 2);
  EXPECT_EQ(messages[1].text, std::string(time) + " pass start");
  EXPECT_NE(std::string(time).find("01:01:01"), std::string::npos) << time;
  EXPECT_EQ(IRErrorBuffer.nrOfMessages, 0);
}

TEST_F(LoggersTest, ExternalLoggersReceiveMappedLevelsWithTheExecutorDate) {
  RecordingLogger first;
  RecordingLogger twice;
  auto* list = yrkng::YRKNGExtLoggers::Instance();
  list->addExtLogger(&first);
  list->addExtLogger(&twice);
  list->addExtLogger(&twice);
  TECurrentDateTime = 8.64e8;
  const std::pair<int, yrkng::LogLevel_t> cases[] = {
      {0, yrkng::LOG_INFO},    {1, yrkng::LOG_INFO},  {2, yrkng::LOG_INFO},  {3, yrkng::LOG_WARNING},
      {4, yrkng::LOG_ERROR},   {5, yrkng::LOG_FATAL}, {6, yrkng::LOG_INFO},  {-1, yrkng::LOG_INFO}};
  for (const auto& [severity, level] : cases) yrkng::YRKNGExtLoggers::logMessages(severity, "core text");
  yrkng::YRKNGExtLoggers::logMessages(5, nullptr);
  ASSERT_EQ(first.received.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(first.received[i].level, cases[i].second) << "severity " << cases[i].first;
    EXPECT_EQ(first.received[i].text, "core text");
    EXPECT_TRUE(first.received[i].flag);
    EXPECT_EQ(first.received[i].time, 8.64e8);
  }
  EXPECT_EQ(twice.received.size(), 2 * std::size(cases));
  // The teardown drops the list, not the loggers: the next list starts empty.
  yrkng::YRKNGSingletons::destroy();
  yrkng::YRKNGExtLoggers::logMessages(4, "after teardown");
  EXPECT_EQ(first.received.size(), std::size(cases));
}

}  // namespace
