/*
 * Runs MHGenerateProfiles on short timelines read from text and checks its return value, the
 * feedback it sends and the entries it leaves behind. Feedback goes through a handler registered
 * in set-up into a Host that the fixture owns, so a test sets the host's answer before the call
 * and reads its reports afterwards. A timeline must be read before each run, and the last test
 * also loads its own configuration before reading it.
 */
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHFeedback.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"
#include "tests/YRK/YRK/SOURCE/OUTPUT_WRITER/TimelineWriterFixture.h"

namespace {

// The host: every report it gets, and its answer to progress reports.
struct Host {
  std::vector<std::pair<int, int>> reports;  // kind, value
  int progressResult = 1;
};

// `object` is the Host address given at registration. Only progress reports get the adjustable
// answer; other kinds get 1, so a test can refuse at a progress report and nowhere else.
int record(void* object, int kind, int value, const char*, int*) {
  Host* host = static_cast<Host*>(object);
  host->reports.emplace_back(kind, value);
  return kind == MH_FEEDBACK_PROGRESS ? host->progressResult : 1;
}

class ProfileGeneratorTest : public TimelineWriterFixture {
 protected:
  void SetUp() override {
    TimelineWriterFixture::SetUp();
    MHRegisterFeedbackHandler(record, &host);
  }
  void TearDown() override {
    // The handler holds the address of a member of this fixture, so it is withdrawn before the
    // fixture is destroyed; a later report would write into a dead Host.
    MHRegisterFeedbackHandler(nullptr, nullptr);
    MHResetErrorBuffer();
    TimelineWriterFixture::TearDown();
  }
  Host host;
};

// Two hours with two entries, at 00:10:00 and 01:00:00. The Init_mode line does not count as an
// entry, which is why the tests expect 2.
const char* const kTimeline =
    "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 02:00:00\n"
    "Init_mode: CAM STANDBY\n"
    "00:10:00 CAM SCIENCE TAKE (EXPOSURE=2 [sec] POWER_PROFILE = 00:00:00 5 [Watts])\n"
    "01:00:00 CAM STANDBY\n";

typedef std::vector<std::pair<int, int>> Reports;

TEST_F(ProfileGeneratorTest, ExecutesACopyReportingProgressAndLeavesTheListsAsTheyWere) {
  write("in.itl", kTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  IRTimelineEntry_s** entries = IRGetTimelineEntries();
  const std::vector<std::string> before = describeTimeline();
  // The timeline lasts 7200 seconds, so the report 3600 steps after the first gives 3600 / 7200 =
  // 50 percent. The run ends before another is due, so no 100 is expected between it and the
  // closing {2, 0}.
  EXPECT_EQ(MHGenerateProfiles(0), 1) << logger.text();
  // Progress after the first loop step and every 3600 steps after it.
  EXPECT_EQ(host.reports, (Reports{{0, 0}, {1, 0}, {1, 50}, {2, 0}}));
  // The pointer comparison shows that the original list is back in place, and the text comparison
  // further down that its entries were not altered.
  EXPECT_EQ(IRGetTimelineEntries(), entries);
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 2);
  EXPECT_EQ(describeTimeline(), before);
}

TEST_F(ProfileGeneratorTest, TheHostStopsItAtTheFirstProgressReport) {
  write("in.itl", kTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  host.progressResult = 0;
  EXPECT_EQ(MHGenerateProfiles(1), 0);
  // The closing {2, 0} is sent even when the host stops the run; only the 50 percent report is
  // missing.
  EXPECT_EQ(host.reports, (Reports{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 2);
}

TEST_F(ProfileGeneratorTest, ATimelineWithoutLengthIsCoveredAtOnce) {
  // The percentage divides by the timeline's length: none gives 100, never a
  // division by zero.
  write("in.itl", "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:10:00\nEnd_time: 00:10:00\n"
                  "00:10:00 CAM SCIENCE TAKE (EXPOSURE=2 [sec])\n");
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(MHGenerateProfiles(0), 1) << logger.text();
  EXPECT_EQ(host.reports, (Reports{{0, 0}, {1, 100}, {2, 0}}));
}

TEST_F(ProfileGeneratorTest, EmptyTimelinesAndEntriesThatCannotBeExecuted) {
  write("empty.itl", "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 02:00:00\n");
  ASSERT_LE(readTimeline("empty.itl"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(MHGenerateProfiles(0), 1);
  // An empty timeline succeeds without any feedback, not even the opening report. This has to be
  // checked before the second run below adds reports.
  EXPECT_TRUE(host.reports.empty());

  write("in.itl", kTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  // An include entry cannot be executed here.
  IRTimelineEntry_s* second = IRGetTimelineEntry(1);
  second->entryKind = IR_INCLUDE_ENTRY;
  logger.clear();
  EXPECT_EQ(MHGenerateProfiles(0), 0);
  second->entryKind = IR_ACTION_ENTRY;
  // The generator's messages wait in the handler's buffer, so the logger shows them only after
  // this call.
  MHPublishErrorBuffer(YRK_SEVERITY_INFO, 0);
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"MDBHandler: Error: Invalid generation of resource profiles",
                                                      "   Info: Include files can not be kept here"}));
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 2);
  EXPECT_EQ(IRGetTimelineEntry(1), second);
}

TEST_F(ProfileGeneratorTest, RecordedProfilesReplaceTheLoadedOnesOrAreRemoved) {
  // The executor records a power point whenever an action's power changes
  // (its resources here are those of the executor's test doubles: 0 W); with
  // ON an action keeps a profile of its own.
  struct Case {
    const char* state;
    std::vector<std::string> timeline;
  };
  // Each expected line starts with a time in seconds: the two are 600 apart, as 00:10:00 and
  // 00:20:00 are. P lists offset:power pairs, so 5.000:6.000 means 6 W from five seconds into the
  // action.
  const Case cases[] = {
      {"ON",
       {"946728600.000 CAM SCIENCE POINT(ANGLE=1 RAW) P=0.000:0.000",
        "946729200.000 CAM * TAKE(EXPOSURE=3[sec] ENG) P=0.000:5.000,5.000:6.000"}},
      {"REMOVE", {"946728600.000 CAM SCIENCE POINT(ANGLE=1 RAW)", "946729200.000 CAM * TAKE(EXPOSURE=3[sec] ENG)"}},
  };
  for (const Case& c : cases) {
    write("yrk.cfg", std::string("Mission: Zorix ZSOC\nGenerate_profile: PIOR POWER CAM ") + c.state + "\n");
    ConfigReaderSetBaseDir(dir.path().string().c_str());
    ConfigReaderSetFileName("yrk.cfg");
    ASSERT_LE(ConfigReaderInitialise(), YRK_SEVERITY_WARNING) << logger.text();
    CRSetting[MTL_CMD_IS_GLOBAL].value.boolValue = 1;
    CRSetting[SEQUENCE_IS_GLOBAL].value.boolValue = 1;
    // The timeline is read again for each case because a run changes its entries: after ON, the
    // first action carries a profile that the text never gave it.
    write("in.itl",
          "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 02:00:00\n"
          "00:10:00 CAM SCIENCE POINT (ANGLE=1)\n"
          "00:20:00 CAM * TAKE (EXPOSURE=3 [sec] POWER_PROFILE = 00:00:00 5 [Watts] 00:00:05 6 [Watts])\n");
    ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
    EXPECT_EQ(MHGenerateProfiles(0), 1) << logger.text();
    EXPECT_EQ(describeTimeline(), c.timeline) << c.state;
  }
}

}  // namespace
