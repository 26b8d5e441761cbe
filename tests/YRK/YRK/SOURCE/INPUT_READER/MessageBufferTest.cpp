// The reader's message buffer: caps, traces, the next-generation log hook and Fatal reports.
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"

namespace {

using MessageBufferTest = InputReaderFixture;

// The hook is a plain function pointer and cannot carry state, so the calls are collected at file
// level and a test has to clear them first.
std::vector<std::pair<int, std::string>> hookCalls;
void recordHook(int severity, const char* text) { hookCalls.emplace_back(severity, text); }

TEST_F(MessageBufferTest, FiveHundredAndFirstMessageIsDroppedButCounted) {
  IRResetErrorBuffer();
  // Fills the buffer exactly to its normal cap of 500.
  for (int i = 0; i < 500; ++i) IRReportErrorInt(YRK_SEVERITY_INFO, 0, "note %d", i);
  // The text finds no room, yet its severity counts: the buffer goes from Info to Error.
  IRReportError(YRK_SEVERITY_ERROR, 0, "the dropped one");
  EXPECT_EQ(IRErrorBuffer.nrOfMessages, 500);
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_ERROR);
  // Publishing from Warning upwards skips the 500 notes. Both overflow lines still appear, and
  // their total of 501 includes the dropped message.
  IRPublishErrorBuffer(YRK_SEVERITY_WARNING, 0);
  ASSERT_EQ(logger.lines().size(), 2u);  // no Info line, still the overflow lines
  EXPECT_EQ(logger.lines()[0], "InputReader: Too many errors in the input timelines");
  EXPECT_EQ(logger.lines()[1], "Only displaying 500 of 501 error messages");
  EXPECT_FALSE(logged("the dropped one"));

  // Raises the cap to 1000, so that the message numbered 1001 is the first one to be dropped.
  CRReportAllMessages = 1;
  IRResetErrorBuffer();
  for (int i = 0; i < 1001; ++i) IRReportError(YRK_SEVERITY_INFO, 0, "note");
  CRReportAllMessages = 0;
  EXPECT_EQ(IRErrorBuffer.nrOfMessages, 1000);
  EXPECT_EQ(IRErrorBuffer.nrOfReported, 1001);
}

TEST_F(MessageBufferTest, TracesNameFileLineAndIncludeHierarchy) {
  IRResetErrorBuffer();
  IR_ERROR("before any file");
  IRPushTraceEntry("top.itl")->lineNumber = 12;
  IR_ERROR("in the top file");  // a hierarchy trace with one file is stored as a file trace
  IRPushTraceEntry("inner.itl")->lineNumber = 3;
  IRSetExplicitLineNumber(7);
  IR_ERROR("nested %s", "100%");
  IR_ERROR("again");
  IRSetTraceStackLineNumber(0);
  IR_WARNING("no line");
  IRPopTraceEntry();
  IRPopTraceEntry();
  EXPECT_EQ(IRErrorBuffer.message[1].traceDepth, YRK_TRACE_FILE);
  IRPublishErrorBuffer(YRK_SEVERITY_OK, 2);
  // The place stands in the lines below a message. The ending "(in file ... at line ...)", which
  // an Error's stored text carries in the next test, is not repeated here.
  const std::vector<std::string> expected = {"InputReader: Error: before any file",
                                             "   At top level file",
                                             "   (Base directory: " + std::string(IRGetBaseDirectory()) + ")",
                                             "InputReader: Error: in the top file",
                                             "   In file top.itl at line 12",
                                             "InputReader: Error: nested 100%",
                                             "   In file inner.itl at line 7",
                                             "   Called from line 12 of file top.itl",
                                             "InputReader: Error: again",
                                             "   In file inner.itl at line 3",
                                             "   Called from line 12 of file top.itl",
                                             "InputReader: Warning: no line",
                                             "   In file inner.itl",
                                             "   Called from line 12 of file top.itl"};
  EXPECT_EQ(logger.lines(), expected);
}

// A screen that shows warnings and errors only shows the Error line alone: it
// names its file and line itself. Warnings, notes, untraced Errors and a
// trace without a file keep their text.
TEST_F(MessageBufferTest, AnErrorNamesItsFileAndLineInItsOwnText) {
  IRResetErrorBuffer();
  IRPushTraceEntry("/plans/day.itl")->lineNumber = 18;
  // The place is added behind the formatted text, after the arguments have been filled in.
  IR_ERROR("Undefined mode %s for experiment %s", "SURVEY", "SPEC");
  IR_WARNING("a warning");
  IR_ERROR_NO_TRACE("no trace");
  IRPopTraceEntry();
  IR_ERROR("outside any file");
  ASSERT_EQ(IRErrorBuffer.nrOfMessages, 4);
  EXPECT_STREQ(IRErrorBuffer.message[0].text, "Undefined mode SURVEY for experiment SPEC (in file /plans/day.itl at line 18)");
  EXPECT_STREQ(IRErrorBuffer.message[1].text, "a warning");
  EXPECT_STREQ(IRErrorBuffer.message[2].text, "no trace");
  EXPECT_STREQ(IRErrorBuffer.message[3].text, "outside any file");
}

TEST_F(MessageBufferTest, HierarchyTraceListsEveryEnclosingFileInwardsOut) {
  IRPushTraceEntry("a.itl")->lineNumber = 1;
  IRPushTraceEntry("b.itl")->lineNumber = 2;
  IRPushTraceEntry("c.itl")->lineNumber = 3;
  char trace[IR_TRACE_MESSAGE_SIZE];
  // Starts at the caller of the current file: c.itl, on top of the stack, is not named, and the
  // outermost file comes last.
  IRGetHierarchyTraceMessage(trace);
  EXPECT_STREQ(trace, "Called from line 2 of file b.itl\n   Called from line 1 of file a.itl");
  // Each push needs its own pop; the stack pointer is null again once the last entry is gone.
  for (int i = 0; i < 3; ++i) IRPopTraceEntry();
  EXPECT_EQ(IRTraceStack, nullptr);
}

TEST_F(MessageBufferTest, EveryKeptMessageReachesTheLogHookWithItsTrace) {
  hookCalls.clear();
  yrkngLogMsg = recordHook;
  IRResetErrorBuffer();
  IRPushTraceEntry("file.itl")->lineNumber = 4;
  IR_ERROR("traced");
  IR_NOTE("plain");
  // A severity outside the known range reaches the hook as 0.
  IRReportError(9, 0, "odd severity");
  IRPopTraceEntry();
  // The calls arrive without any publishing. A traced error makes two of them, the message and
  // then its trace as Info, while the note and the odd severity make one each.
  const std::vector<std::pair<int, std::string>> expected = {
      {YRK_SEVERITY_ERROR, "traced (in file file.itl at line 4)"}, {YRK_SEVERITY_INFO, "In file file.itl at line 4"},
      {YRK_SEVERITY_INFO, "plain"},   {0, "odd severity"}};
  EXPECT_EQ(hookCalls, expected);
}

TEST_F(MessageBufferTest, FatalPublishesAndReturnsThroughTheErrorLogger) {
  IRResetErrorBuffer();
  IR_NOTE("context");
  // Cleared first, so that the value found afterwards must come from the Fatal report.
  YRKMemoryFatalUser = 0;
  // No publish call follows: a Fatal message publishes the buffer itself. The earlier note is
  // missing from the output, and with no file on the trace stack the hierarchy trace falls back to
  // the top level text.
  IRReportError(YRK_SEVERITY_FATAL, YRK_TRACE_HIERARCHY, "Out of memory");
  EXPECT_EQ(logger.fatalExits(), 1);
  EXPECT_EQ(YRKMemoryFatalUser, YRK_MEMORY_USER_IR);
  const std::vector<std::string> expected = {"InputReader: Fatal: Out of memory", "   At top level file",
                                             "   (Base directory: " + std::string(IRGetBaseDirectory()) + ")"};
  EXPECT_EQ(logger.lines(), expected);
}

TEST_F(MessageBufferTest, TooLongNamesAreRefusedAndPublishedAtOnce) {
  // The longest name that is accepted has 639 characters, which with the closing zero makes 640.
  // One more is refused, and the name set before stays in place.
  const std::string exact(639, 'n');
  const std::string tooLong(640, 'n');
  InputReaderSetTimelineName(exact.c_str());
  EXPECT_EQ(std::string(InputReaderGetTimelineName(0)), exact);
  InputReaderSetTimelineName(tooLong.c_str());
  EXPECT_EQ(std::string(InputReaderGetTimelineName(0)), exact);
  ASSERT_EQ(logger.lines().size(), 1u);
  // The name is cut to 636 characters plus three dots, which again makes 639.
  EXPECT_EQ(logger.lines()[0], "InputReader: Error: Too long input timeline filename " + std::string(636, 'n') + "...");
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_OK);  // published, then reset

  // The base directory has a lower limit: 480 characters are too many, and the message shows 476
  // of them plus the dots.
  InputReaderSetBaseDir(std::string(480, 'd').c_str());
  EXPECT_TRUE(logged("Too long base directory pathname " + std::string(476, 'd') + "..."));
  InputReaderSetPointingName(tooLong.c_str());
  EXPECT_TRUE(logged("Too long pointing request filename "));
}

}  // namespace
