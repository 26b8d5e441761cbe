#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "tests/YRK/support/LoggerCapture.h"
#include "tests/support/TempDir.h"

namespace {

const char* hierarchyText = "";
void fileTrace(char* buffer, size_t size) { YRKSafeStrCopy(buffer, size, "In file a%d.cfg at line 3"); }
void hierarchy(char* buffer, size_t size) { YRKSafeStrCopy(buffer, size, hierarchyText); }
const char* baseDirectory() { return "/base"; }

std::vector<std::string> keptTexts;
void onKept(const YRKErrorMessage_t* message) { keptTexts.push_back(message->text); }

const YRKErrorBufferDef_t kDef = {"ConfigReader",
                                  "Too many errors in the configuration files",
                                  100,
                                  0,
                                  2,
                                  YRK_MEMORY_USER_CR,
                                  fileTrace,
                                  hierarchy,
                                  baseDirectory,
                                  onKept};

class ErrorBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hierarchyText = "";
    keptTexts.clear();
  }
  void TearDown() override { YRKErrorBufferReset(&buffer); }
  YRKErrorBuffer_t buffer{&kDef, nullptr, 0, 0, 0, 0, nullptr, 0};
  yrk_test::LoggerCapture logger;
};

TEST_F(ErrorBufferTest, OverflowKeepsHundredAndReportsTheRest) {
  for (int i = 0; i < 150; ++i) YRKErrorBufferAdd(&buffer, YRK_SEVERITY_ERROR, 0, "bad");
  EXPECT_EQ(buffer.nrOfMessages, 100);
  EXPECT_EQ(buffer.nrOfReported, 150);
  EXPECT_EQ(keptTexts.size(), 100u);
  YRKErrorBufferAdd(&buffer, YRK_SEVERITY_FATAL, 0, "dropped fatal");
  EXPECT_EQ(buffer.severity, YRK_SEVERITY_FATAL);
  EXPECT_EQ(logger.fatalExits(), 0);
  EXPECT_TRUE(logger.lines().empty());
  YRKErrorBufferPublish(&buffer, YRK_SEVERITY_FATAL, 0);
  ASSERT_EQ(logger.lines().size(), 2u);
  EXPECT_EQ(logger.lines()[0], "ConfigReader: Too many errors in the configuration files");
  EXPECT_EQ(logger.lines()[1], "Only displaying 100 of 151 error messages");
}

TEST_F(ErrorBufferTest, PublishesLabelsTracesAndBaseDirectoryOnce) {
  YRKErrorBufferAdd(&buffer, YRK_SEVERITY_WARNING, 2, "first 100%");
  hierarchyText = "Called from line 4 of file top.cfg";
  YRKErrorBufferAdd(&buffer, YRK_SEVERITY_INFO, 2, "second");
  EXPECT_EQ(buffer.message[0].traceDepth, 1);  // empty hierarchy lowers the depth
  YRKErrorBufferPublish(&buffer, YRK_SEVERITY_INFO, 2);
  const std::vector<std::string> expected = {
      "ConfigReader: Warning: first 100%", "   In file a%d.cfg at line 3",
      "   (Base directory: /base)",        "   Info: second",
      "   In file a%d.cfg at line 3",      "   Called from line 4 of file top.cfg"};
  EXPECT_EQ(logger.lines(), expected);
  logger.clear();
  YRKErrorBufferPublish(&buffer, YRK_SEVERITY_ERROR, 2);
  EXPECT_TRUE(logger.lines().empty());
}

TEST_F(ErrorBufferTest, FatalPublishesAndCallsTheErrorLogger) {
  YRKErrorBufferAdd(&buffer, YRK_SEVERITY_ERROR, 0, "kept");
  YRKErrorBufferAdd(&buffer, YRK_SEVERITY_FATAL, 0, "Out of memory");
  EXPECT_EQ(logger.fatalExits(), 1);
  ASSERT_EQ(logger.lines().size(), 1u);
  EXPECT_EQ(logger.lines()[0], "ConfigReader: Fatal: Out of memory");
}

TEST_F(ErrorBufferTest, ErrorFileGetsRawLinesAndResetRestoresStdout) {
  YRKSetExtLoggerMessageCallback(nullptr);
  const qent_test::ScratchFile scratch;
  FILE* file = scratch.stream();
  ASSERT_NE(file, nullptr);
  YRKErrorBufferSetFile(&buffer, file);
  YRKErrorBufferAddFormat(&buffer, YRK_SEVERITY_ERROR, 0, "Unknown keyword %s found", "a%sb");
  YRKErrorBufferPublish(&buffer, YRK_SEVERITY_OK, 0);
  std::rewind(file);
  char text[200] = "";
  ASSERT_NE(std::fgets(text, sizeof text, file), nullptr);
  EXPECT_STREQ(text, "ConfigReader: Error: Unknown keyword a%sb found");
  YRKErrorBufferReset(&buffer);
  EXPECT_EQ(YRKErrorBufferFile(&buffer), file);
  EXPECT_EQ(buffer.severity, YRK_SEVERITY_OK);
  buffer.fileDefined = 0;
  YRKErrorBufferReset(&buffer);
  EXPECT_EQ(YRKErrorBufferFile(&buffer), stdout);
}

// What a logger that does not format sees: the format "%s" and the line as
// its argument, so that no text of the input is ever read as a format.
std::vector<std::string> formats;
std::vector<std::string> arguments;
int recordCall(const char* format, ...) {
  formats.push_back(format);
  if (std::string(format) == "%s") {
    va_list args;
    va_start(args, format);
    arguments.push_back(va_arg(args, const char*));
    va_end(args);
  }
  return 0;
}

TEST_F(ErrorBufferTest, LinesReachTheLoggerAsArgumentsNeverAsFormats) {
  formats.clear();
  arguments.clear();
  YRKSetExtLoggerMessageCallback(recordCall);
  YRKErrorBufferAdd(&buffer, YRK_SEVERITY_WARNING, 0, "5% of a%d%s");
  YRKErrorBufferPublish(&buffer, YRK_SEVERITY_OK, 0);
  EXPECT_EQ(formats, std::vector<std::string>{"%s"});
  EXPECT_EQ(arguments, std::vector<std::string>{"ConfigReader: Warning: 5% of a%d%s"});
}

TEST_F(ErrorBufferTest, LongTextsAreCut) {
  const std::string text(2000, 'x');
  YRKErrorBufferAdd(&buffer, YRK_SEVERITY_ERROR, 0, text.c_str());
  EXPECT_EQ(std::string(buffer.message[0].text).size(), 1279u);
}

TEST(FatalExitTest, WithoutErrorLoggerTheProcessEndsWithStatusOne) {
  YRKSetExtLoggerMessageErrorCallback(nullptr);
  EXPECT_EXIT(YRKFatalExit(), ::testing::ExitedWithCode(1), "");
}

TEST(DirectReportTest, ReportsAtOnceAndFailsTheExecution) {
  yrk_test::LoggerCapture logger;
  YRKDirectReporter_t reporter{};
  reporter.label = "TimelineExecutor";
  reporter.executionLevel = YRK_SEVERITY_ERROR;
  reporter.reportingLevel = YRK_SEVERITY_INFO;
  reporter.failureState = 4;
  YRKDirectReport(&reporter, YRK_SEVERITY_DEBUG, "dropped");
  YRKDirectReport(&reporter, YRK_SEVERITY_WARNING, "rate 5%");
  EXPECT_EQ(reporter.executionState, 0);
  YRKDirectReport(&reporter, YRK_SEVERITY_ERROR, "conflict");
  EXPECT_EQ(reporter.executionState, 4);
  YRKDirectReport(&reporter, YRK_SEVERITY_FATAL, "stop");
  EXPECT_EQ(logger.fatalExits(), 1);
  const std::vector<std::string> expected = {"TimelineExecutor: Warning: rate 5%", "TimelineExecutor: Error: conflict",
                                             "TimelineExecutor: Fatal: stop"};
  EXPECT_EQ(logger.lines(), expected);
  EXPECT_EQ(reporter.nrOfDirectErrors, 3);
}

}  // namespace
