#include <string>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"

// The executor's messages (levels, lines, the direct errors of a call, the
// internal-error block) and conflicts (recording, suppression, the severity
// summary, lasting power conflicts).

class MessagesTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    TENrOfDirectErrors = 0;
    TEExecutionState = TE_STATE_EXECUTING;
    TEResetConflicts();
    TEResetConflictSeverity();
    logger.clear();
  }
  void TearDown() override {
    TEExecutionState = TE_STATE_NOT_INITIALISED;
    TEResetConflicts();
    TEResetConflictSeverity();
    ExecutorFixture::TearDown();
  }
};

TEST_F(MessagesTest, LevelsDecidePrintingKeepingAndStopping) {
  struct Case {
    int reporting;
    int severity;
    const char* line;  // "" when not printed
    bool stops;
  };
  const Case cases[] = {
      {YRK_SEVERITY_INFO, YRK_SEVERITY_DEBUG, "", false},
      {YRK_SEVERITY_INFO, YRK_SEVERITY_INFO, "   Info: rate 5% of 2", false},
      {YRK_SEVERITY_INFO, YRK_SEVERITY_WARNING, "TimelineExecutor: Warning: rate 5% of 2", false},
      {YRK_SEVERITY_FATAL, YRK_SEVERITY_ERROR, "", true},
      {YRK_SEVERITY_INFO, YRK_SEVERITY_ERROR, "TimelineExecutor: Error: rate 5% of 2", true},
  };
  for (const Case& c : cases) {
    logger.clear();
    TENrOfDirectErrors = 0;
    TEExecutionState = TE_STATE_EXECUTING;
    TEReportingLevel = c.reporting;
    TEReportErrorFormat(c.severity, "rate 5%% of %d", 2);
    const std::string shown = logger.lines().empty() ? "" : logger.lines()[0];
    EXPECT_EQ(shown, c.line) << c.severity;
    EXPECT_EQ(TEExecutionState == TE_STATE_STOPPED, c.stops) << c.severity;
    // A message below the reporting level is not kept either; the record keeps
    // the text as given ("%" once).
    ASSERT_EQ(TENrOfDirectErrors, c.line[0] != '\0' ? 1 : 0) << c.severity;
    if (TENrOfDirectErrors == 1) {
      EXPECT_STREQ(TEDirectError[0].text, "rate 5% of 2");
      EXPECT_EQ(TEDirectError[0].severity, c.severity);
    }
  }
}

TEST_F(MessagesTest, LongTextIsCutAndOnlyHundredAreKept) {
  const std::string text(2000, 'x');
  TEReportError(YRK_SEVERITY_WARNING, text.c_str());
  EXPECT_EQ(std::string(TEDirectError[0].text).size(), 1279u);
  EXPECT_TRUE(logger.lines()[0] == "TimelineExecutor: Warning: " + std::string(1279, 'x'));
  for (int i = 0; i < 120; ++i) TEReportErrorInt(YRK_SEVERITY_INFO, "message %d", i);
  EXPECT_EQ(TENrOfDirectErrors, 100);
  EXPECT_EQ(logger.lines().size(), 121u);
  EXPECT_STREQ(TEDirectError[99].text, "message 98");
}

TEST_F(MessagesTest, InternalErrorIsFiveMessagesEndingInFatalThatReturns) {
  EXPECT_EQ(TEReportInternalError(2047), 0);
  EXPECT_EQ(executorLines(), (std::vector<std::string>{"TimelineExecutor: Error: An internal error [code 2047] has occurred",
                                                       "   Info: This is caused by internal data inconsistency",
                                                       "   Info: Please forward this error and all related info",
                                                       "   Info: to the YRK software maintenance team",
                                                       "TimelineExecutor: Fatal: Internal error found"}));
  EXPECT_EQ(logger.fatalExits(), 1);
  EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
  EXPECT_EQ(YRKMemoryFatalUser, YRK_MEMORY_USER_TE);
}

TEST_F(MessagesTest, ConflictsAreRecordedCutAndSummarised) {
  const std::string longText(1300, 'y');
  TEReportConflict("CAM", "ACTION_RUNNING", longText.c_str(), "ACTION", 3, 0);
  TEReportConflict("SPACECRAFT", "A_TYPE_LONGER_THAN_FORTY_CHARACTERS_IN_ALL", "short", "TIMELINE", 1, 1);
  ASSERT_EQ(TENrOfConflicts, 2);
  EXPECT_EQ(std::string(TEConflict[0].description).size(), 1249u);
  EXPECT_STREQ(TEConflict[1].conflict, "A_TYPE_LONGER_THAN_FORTY_CHARACTERS_IN_");
  EXPECT_EQ(TEConflict[1].recovered, 1);
  EXPECT_EQ(TEConflictSeverity, 3);
  EXPECT_EQ(TETotalConflicts, 2);
  // Suppressed conflicts change nothing.
  TESurpressConflicts = 1;
  TEReportConflict("CAM", "X", "x", "ACTION", 4, 0);
  TESurpressConflicts = 0;
  EXPECT_EQ(TENrOfConflicts, 2);
  EXPECT_EQ(TEConflictSeverity, 3);
  // 65 conflicts need a second block of the array.
  for (int i = 0; i < 63; ++i) TEReportConflict("CAM", "X", std::to_string(i).c_str(), "ACTION", 1, 0);
  EXPECT_EQ(TENrOfConflicts, 65);
  EXPECT_STREQ(TEConflict[64].description, "62");
  TEResetConflicts();
  EXPECT_EQ(TENrOfConflicts, 0);
  EXPECT_EQ(TETotalConflicts, 65);
}

TEST_F(MessagesTest, LastingPowerConflictIsRecordedWhenItArisesAndWhenItEnds) {
  int state = 0;
  const int active[] = {0, 1, 1, 1, 0, 0, 1};
  std::vector<std::string> recorded;
  for (const int a : active) {
    TEResetConflicts();
    TEPowerModelConflictReport(a, &state, "Battery overdraw", 2);
    for (int c = 0; c < TENrOfConflicts; ++c)
      recorded.push_back(std::string(TEConflict[c].object) + " " + TEConflict[c].conflict + " " + TEConflict[c].group +
                         " " + std::to_string(TEConflict[c].recovered));
  }
  EXPECT_EQ(recorded, (std::vector<std::string>{"SPACECRAFT POWER_OVERDRAW POWER 0", "SPACECRAFT POWER_OVERDRAW POWER 1",
                                                "SPACECRAFT POWER_OVERDRAW POWER 0"}));
  EXPECT_EQ(state, 1);
}
