/*
 * Runs the writer's conflict report and checks which input occurrence each conflict is tied to,
 * and at what signed distance. The fixture loads one event definition with three occurrences,
 * selects the conflict report and hands the writer a single conflict record through the executor's
 * globals. Each test then goes through timeLines, which sets the label, takes the writer from
 * set-up to cleanup and returns the "Time:" lines of the finished file. Label, times and conflict
 * are all globals, so TearDown resets them for the next test.
 */
#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWConflicts.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWProcessEvents.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "tests/YRK/YRK/SOURCE/EVENT_HANDLER/EventHandlerFixture.h"
#include "tests/support/TextFiles.h"

namespace {

// The configuration's resolve-to event locates each conflict in
// "conflicts.out" by the closest of its input occurrences.
class ProcessEventsTest : public EventHandlerFixture {
 protected:
  void SetUp() override {
    EventHandlerFixture::SetUp();
    ASSERT_EQ(loadDefinitionText("1 PASS P_ON P_OFF PP PQ FALSE - 0 FIXED CONTINUOUS INACTIVE\n"),
              EH_STATE_UNDEFINED)
        << allLines();
    ASSERT_EQ(loadEventText("Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
                            "00:10:00 P_ON (COUNT = 1)\n00:35:00 P_OFF (COUNT = 1)\n02:00:00 P_ON (COUNT = 2)\n"),
              EH_STATE_INITIALISED)
        << allLines();
    CRGetYRKBooleanSetting(WRITE_FILES_HEADERS);  // installs the defaults first
    savedHeaders = CRSetting[WRITE_FILES_HEADERS].value.boolValue;
    savedSubdir = CRSetting[OUTFILES_IN_SUBDIR].value.boolValue;
    CRSetting[WRITE_FILES_HEADERS].value.boolValue = 0;
    CRSetting[OUTFILES_IN_SUBDIR].value.boolValue = 0;
    for (int& written : CRWriteOutputFile) written = 0;
    // Index 13 is "conflicts.out", the file that timeLines reads back.
    CRWriteOutputFile[13] = 1;
    // Conflict times are seconds from this date, so 1800 is printed as 01-Jan-2031_00:30:00.
    IRTimelineRefDate = EHEventRefDate;
    OWSetTimeType(1);
    std::snprintf(conflict.object, sizeof conflict.object, "CAM");
    std::snprintf(conflict.conflict, sizeof conflict.conflict, "POWER");
    std::snprintf(conflict.group, sizeof conflict.group, "RESOURCES");
    conflict.severity = 2;
    // The global borrows the fixture's own record, so TearDown must clear it before the fixture is
    // destroyed.
    TEConflict = &conflict;
    TENrOfConflicts = 1;
    OutputWriterSetOutputDir(dir.path().string().c_str());
  }
  void TearDown() override {
    OutputWriterCleanup();
    CRResolveToEventDefined = 0;
    CRResolveToEventLabel[0] = '\0';
    CRSetting[WRITE_FILES_HEADERS].value.boolValue = savedHeaders;
    CRSetting[OUTFILES_IN_SUBDIR].value.boolValue = savedSubdir;
    TEConflict = nullptr;
    TENrOfConflicts = 0;
    TECurrentTime = 0;
    EventHandlerFixture::TearDown();
  }
  // The "Time:" line of the conflict reported at each of the times.
  std::string timeLines(const char* label, std::initializer_list<double> times) {
    CRResolveToEventDefined = 1;
    std::snprintf(CRResolveToEventLabel, sizeof CRResolveToEventLabel, "%s", label);
    OutputWriterInitialise();
    for (double time : times) {
      TECurrentTime = time;
      OWReportConflicts(0);
    }
    // The report is read only after cleanup, which closes it.
    OutputWriterCleanup();
    std::string lines;
    const std::string text = qent_test::readText(dir / "conflicts.out");
    for (size_t at = text.find("Time: "); at != std::string::npos; at = text.find("Time: ", at + 1))
      lines += text.substr(at, text.find('\n', at) + 1 - at);
    return lines;
  }

  TEConflict_t conflict{};
  int savedHeaders = 0;
  int savedSubdir = 0;
};

// The bracket holds conflict time minus occurrence time. 1800 s is 00:30, 20 minutes after the
// first P_ON, hence 00:20:00; 6600 s is 01:50, 10 minutes before the second, hence -00:10:00.
TEST_F(ProcessEventsTest, ClosestOccurrenceOfTheStateLabel) {
  // Only P_ON occurrences count: P_OFF at 00:35 is closer to 00:30 but has
  // the other state.
  EXPECT_EQ(timeLines("P_ON", {1800, 6600}),
            "Time: 01-Jan-2031_00:30:00 (P_ON_1 00:20:00)\n"
            "Time: 01-Jan-2031_01:50:00 (P_ON_2 -00:10:00)\n");
  EXPECT_EQ(OWGetNrOfProcessEvents(), 0);  // freed at cleanup
}

// At 00:30 the P_OFF of 00:35 is 5 minutes away and the P_ON of 00:10 is 20, so P_OFF wins.
TEST_F(ProcessEventsTest, EventNameCountsEveryStateAndNamesItByItsOwnState) {
  // By the event's name both states count, each named by the label of its state.
  EXPECT_EQ(timeLines("PASS", {1800}), "Time: 01-Jan-2031_00:30:00 (P_OFF_1 -00:05:00)\n");
}

TEST_F(ProcessEventsTest, UnknownLabelOrOccurrenceWithoutCountLeavesNoList) {
  EXPECT_EQ(timeLines("NOTHING", {1800}), "Time: 01-Jan-2031_00:30:00\n");
  EventHandlerCleanup();
  ASSERT_EQ(loadDefinitionText("1 PASS P_ON P_OFF PP PQ FALSE - 0 FIXED CONTINUOUS INACTIVE\n"), EH_STATE_UNDEFINED);
  // The P_ON at 00:40 has no COUNT. The line then shows no occurrence at all, not even the counted
  // one at 00:10.
  ASSERT_EQ(loadEventText("Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
                          "00:10:00 P_ON (COUNT = 1)\n00:40:00 P_ON\n"),
            EH_STATE_INITIALISED)
      << allLines();
  EXPECT_EQ(timeLines("P_ON", {1800}), "Time: 01-Jan-2031_00:30:00\n");
}

}  // namespace
