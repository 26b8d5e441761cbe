// Include levels: reference dates and windows passed between nested files,
// accumulated reads, header-less timelines, header checks, GSEP names and the
// POR header states.
#include <string>
#include <vector>

#include "InputReaderFixture.h"

namespace {

using FileLevelsTest = InputReaderFixture;

// Times are held in seconds, so an End_time of 1_00:00:00 reads back as this value.
const double kDay = 86400.0;

TEST_F(FileLevelsTest, TimeOffsetIncludeInheritsTheShiftedWindow) {
  // No experiment descriptions are loaded, and with the cross checks on a statement naming EXP is
  // refused as an undefined experiment.
  crossCheckingOff();
  // The statements probe both edges of the window: with an offset of one hour, -01:00:00 lands on
  // 0 and 23:00:00 on 86400, and both edges are still accepted.
  write("sub.itl", "-01:00:00 EXP W\n00:00:00 EXP X\n23:00:00 EXP Z\n");
  // Both offsets count from 01-Jan-2030 00:00:00, the relative one giving 3600 and the absolute
  // one 7200. The including window of 0 to 24 hours thus becomes -1 to 23 hours for the first
  // include and -2 to 22 hours for the second. EXP Y comes after them to show that the including
  // file goes on with its own origin.
  const std::string timeline = header("01-Jan-2030", "00:00:00", "1_00:00:00") +
                               "Include_file: \"sub.itl\" 01:00:00\n"
                               "Include_file: \"sub.itl\" 01-Jan-2030_02:00:00\n"
                               "03:00:00 EXP Y\n";
  // EXP X of the first include and EXP W of the second both fall on 3600, and the expected list
  // keeps them in the order they were read.
  readText(timeline);
  // Each include keeps its statements at their place in the timeline: the
  // file's window is the including one, moved back by the offset.
  EXPECT_EQ(entries(), (std::vector<std::string>{"0 EXP W", "3600 EXP X", "3600 EXP W", "7200 EXP X", "10800 EXP Y",
                                                 "86400 EXP Z"}));
  // The limit is given in the included file's own time, 24 hours less the offset of 2. The same
  // statement passed in the first include, whose limit was 23:00:00, so one finding is expected
  // and not two.
  EXPECT_EQ(findings(), (std::vector<std::string>{kError + "Time value 23:00:00 after file end time 0_22:00:00"}))
      << allLines();
  EXPECT_EQ(linesFrom("after file end", 3),
            (std::vector<std::string>{kError + "Time value 23:00:00 after file end time 0_22:00:00",
                                      "   In file sub.itl at line 3", "   Called from line 6 of file main.itl"}));
  ASSERT_EQ(IRGetNrOfSourceFiles(), 1);  // the same name is kept once
  // Loaded files are counted per opening, unlike source names: main.itl once and sub.itl twice.
  // Index 0 is the top-level file, so index 1 is the first include.
  EXPECT_EQ(IRGetNrOfLoadedFiles(), 3);
  EXPECT_EQ(IRGetLoadedFile(1)->level, 2);
}

TEST_F(FileLevelsTest, GlobalIncludeWithItsOwnReferenceDateMovesItsOrigin) {
  crossCheckingOff();
  // The file's own date moves its zero by one day: -1_00:00:00 becomes 0, 00:00:00 becomes 86400,
  // which is the window's end and still accepted, and one second more is refused.
  write("sub.itl", "Ref_date: 02-Jan-2030\n-1_00:00:00 EXP W\n00:00:00 EXP X\n00:00:01 EXP Y\n");
  readText(header() + "Include_file: \"sub.itl\"\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{"0 EXP W", "86400 EXP X"}));
  // Seen from 02-Jan the inherited end falls on the file's own zero, hence the limit 0_00:00:00
  // and not 1_00:00:00.
  EXPECT_EQ(findings(), (std::vector<std::string>{kError + "Time value 00:00:01 after file end time 0_00:00:00"}));
}

TEST_F(FileLevelsTest, AccumulatedFilesWidenTheTimelineWindow) {
  crossCheckingOff();
  // This file starts an hour before the first window and ends inside it, while the third starts
  // inside it and ends beyond it. Each moves one edge, so the two kinds of widening are told
  // apart.
  write("second.itl", header("01-Jan-2030", "-01:00:00", "12:00:00") + "00:00:00 EXP S\n");
  write("third.itl", "Version: 3\nRef_date: 02-Jan-2030\nStart_time: 00:00:00\nEnd_time: 2_00:00:00\n");
  ASSERT_EQ(readText("Version: 5\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"),
            YRK_SEVERITY_OK);
  const double ref = timeValue("01-Jan-2030");
  // The next file is read without InputReaderCleanup in between; after a cleanup there would be no
  // earlier window to widen.
  InputReaderSetTimelineName("second.itl");
  ASSERT_EQ(InputReaderReadFiles(), YRK_SEVERITY_OK) << allLines();
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), ref);
  EXPECT_DOUBLE_EQ(IRGetTimelineStartTime(), -3600);
  // The second file's end of 43200 lies before the existing 86400 and must not shrink the window.
  EXPECT_DOUBLE_EQ(IRGetTimelineEndTime(), kDay);
  InputReaderSetTimelineName("third.itl");
  ASSERT_EQ(InputReaderReadFiles(), YRK_SEVERITY_OK) << allLines();
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), ref);
  EXPECT_DOUBLE_EQ(IRGetTimelineStartTime(), -3600);
  // The third file counts from 02-Jan, so its times are moved to the first reference date before
  // they are compared: its end is 1 + 2 days, and its start of 86400 leaves -3600 in place.
  EXPECT_DOUBLE_EQ(IRGetTimelineEndTime(), 3 * kDay);
  EXPECT_EQ(IRGetTimelineVersion(), 5);  // the first version found stays
  EXPECT_EQ(entries(), std::vector<std::string>{"0 EXP S"});
}

TEST_F(FileLevelsTest, TopLevelTimelineWithoutVersionIsIgnoredFromItsFirstStatement) {
  readText("Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 01:00:00\n00:10:00 EXP X\n00:20:00 EXP Y\n");
  EXPECT_EQ(linesFrom("Keyword", 2), (std::vector<std::string>{
                                         "InputReader: Error: Keyword Version not found in timeline header",
                                         "   In file main.itl at line 4"}));
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(entries().empty());
}

TEST_F(FileLevelsTest, HeaderlessTimelineGetsAHeaderOfZeros) {
  CRITLHasNoHeader = 1;
  crossCheckingOff();
  // The statement carries an absolute time because there is no reference date from which a
  // relative one could count.
  ASSERT_EQ(readText("2030-001T00:00:00Z EXP X\n"), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1);
  // With a reference date of 0 the stored time is the absolute value itself.
  EXPECT_DOUBLE_EQ(IRGetTimelineEntry(0)->timeEntry->time, timeValue("2030-001T00:00:00Z"));
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), 0);
  EXPECT_EQ(IRGetTimelineVersion(), 0);
  EXPECT_EQ(IRNoTimelineHeader, 1);
  EXPECT_EQ(IRNoPointingHeader, 1);
}

// A header text and the consecutive lines it must publish, found in the log by the text of the
// first one.
struct KeywordCase {
  std::string timeline;
  std::vector<std::string> messages;  // Error, then its trace or Info lines
};

TEST_F(FileLevelsTest, ReferenceDatesAndWindowsAreDeclaredOnceInOrder) {
  const std::string sub = "Include_file: \"sub.itl\"\n";
  // The facade adds the timeline to the empty read: the file's own rules apply.
  const std::vector<KeywordCase> cases = {
      {"Version: 1\nRef_date: 01-Jan-2030\nRef_date: 02-Jan-2030\n",
       {"InputReader: Error: Reference date already found in current file", "   In file main.itl at line 3"}},
      {"Version: 1\nStart_time: 01-Jan-2030\nRef_date: 01-Jan-2030\n",
       {"InputReader: Error: Start time defined before reference date", "   In file main.itl at line 3"}},
      {"Version: 1\nStart_time: 01:00:00\n",
       {"InputReader: Error: Relative time value 01:00:00 not allowed", "   In file main.itl at line 2",
        "   Info: File reference date not defined"}},
      {"Version: 1\nRef_date: 01-Jan-2030\nEnd_time: 01:00:00\n",
       {"InputReader: Error: End time set but start time not found yet", "   In file main.itl at line 3"}},
      {header() + "Start_time: 00:00:00\n",
       {"InputReader: Error: Start time already found in current file", "   In file main.itl at line 5"}},
      {header() + "Version: 2\n",
       {"InputReader: Error: Version already found in current file", "   In file main.itl at line 5"}},
      {header() + sub + "Start_time: 00:00:00\n",
       {"InputReader: Error: Keyword Start_time not allowed outside file header", "   In file main.itl at line 6"}},
      {header() + "00:00:00 EXP X\nInclude_file: \"sub.itl\"\n",
       {"InputReader: Error: Keyword Include_file not allowed in timeline body", "   In file main.itl at line 6"}},
      {header() + "Comment: \"c\"\nInclude_file: \"sub.itl\"\n",
       {"InputReader: Error: Keyword Include_file not allowed in timeline body", "   In file main.itl at line 6"}},
  };
  // This include is faulty on purpose. Its relative Start_time is accepted, as the reference date
  // of the including file is inherited, but then its own Ref_date comes too late. The end of this
  // test relies on that error.
  write("sub.itl", "Start_time: 00:00:00\nRef_date: 01-Jan-2030\n");
  for (const KeywordCase& c : cases) {
    readText(c.timeline);
    // The prefix "InputReader: Error: " is 20 characters long; cutting it leaves the text to
    // search for, and as many lines are compared from there as the case lists.
    EXPECT_EQ(linesFrom(c.messages[0].substr(20), c.messages.size()), c.messages) << c.timeline << allLines();
  }
  // A single read of a top-level file checks the reader-wide date.
  const std::vector<KeywordCase> alone = {
      {"Version: 1\nRef_date: 01-Jan-2030\nRef_date: 02-Jan-2030\n",
       {"InputReader: Error: Timeline reference date already found", "   In file main.itl at line 3"}},
      {"Version: 1\nStart_time: 01-Jan-2030\nRef_date: 01-Jan-2030\n",
       {"InputReader: Error: Timeline reference date implicitly defined", "   In file main.itl at line 3",
        "   Info: Keyword Start_time found before keyword Ref_date"}},
  };
  for (const KeywordCase& c : alone) {
    write("main.itl", c.timeline);
    // These steps replace readText because the read has to go through InputReaderInitialise on an
    // emptied reader to get the reader-wide messages. The same two texts gave the per-file
    // messages in the loop above.
    InputReaderCleanup();
    InputReaderSetInputType(1, 0, 0);
    InputReaderSetTimelineName("main.itl");
    logger.clear();
    EXPECT_EQ(InputReaderInitialise(), YRK_SEVERITY_ERROR);
    EXPECT_EQ(linesFrom(c.messages[0].substr(20), c.messages.size()), c.messages) << c.timeline << allLines();
  }
  crossCheckingOff();
  readText(header() + sub + "00:00:00 EXP X\n");
  EXPECT_EQ(linesFrom("Error", 3), (std::vector<std::string>{
                                       "InputReader: Error: Start time defined before reference date",
                                       "   In file sub.itl at line 2", "   Called from line 5 of file main.itl"}));
  EXPECT_EQ(entries(), std::vector<std::string>{"0 EXP X"});  // the including file goes on
}

// A name to be refused and the complete log it must leave; here the whole log is compared, not an
// excerpt.
struct GSEPCase {
  std::string name;
  std::vector<std::string> messages;
};

TEST_F(FileLevelsTest, GSEPNamesCarryFlagsAndVersion) {
  const std::string valid = "GSEP_ABCDEF_DAP1N0H2_AAAAAA_00042.GSP";
  ASSERT_EQ(valid.size(), 37u);
  InputReaderCleanup();
  IRResetErrorBuffer();
  // Acceptance also registers the file, and the duplicate case further down needs this entry to
  // collide with.
  ASSERT_EQ(IRCheckGSEPFileName(valid.c_str()), 1);
  ASSERT_EQ(IRNrOfGSEPFiles, 1);
  // Two of the flags are not stored as written: the 1 after P becomes 2 and the 0 after N becomes
  // 1, while the 2 after H stays 2.
  EXPECT_EQ(IRGSEPFile[0]->eclipticFlag, 2);
  EXPECT_EQ(IRGSEPFile[0]->northFlag, 1);
  EXPECT_EQ(IRGSEPFile[0]->hgaFlag, 2);
  EXPECT_EQ(IRGSEPFile[0]->version, 42);

  // Positions count from 1, so with(16, '2') replaces the digit after DAP. A name built this way
  // differs from the valid one in a single character.
  auto with = [&valid](size_t position, char c) {
    std::string name = valid;
    name[position - 1] = c;
    return name;
  };
  auto error = [](const std::string& text) { return "InputReader: Error: " + text; };
  auto note = [](const std::string& text) { return "   Info: " + text; };
  // Positions 12 and 34 are separators, 16, 18 and 20 flag digits, 17 a flag letter, and 31 lies
  // in the version. The X at position 4 passes the naming rules and gets as far as the duplicate
  // check, which compares the flags and not the whole name.
  const std::vector<GSEPCase> cases = {
      {valid.substr(1), {error("Invalid length of GSEP filename " + valid.substr(1))}},
      {with(12, '-'), {error("Invalid naming convention for GSEP file " + with(12, '-'))}},
      {with(34, '_'), {error("Invalid naming convention for GSEP file " + with(34, '_'))}},
      {with(17, 'M'), {error("Invalid flags definition for GSEP file " + with(17, 'M'))}},
      {with(16, '2'), {error("Invalid ecliptic flag 2 expected [0|1]"), note("In GSEP filename " + with(16, '2'))}},
      {with(18, 'x'), {error("Invalid north flag x expected [0|1]"), note("In GSEP filename " + with(18, 'x'))}},
      {with(20, '0'), {error("Invalid HGA flag 0 expected [1|2]"), note("In GSEP filename " + with(20, '0'))}},
      {with(31, 'a'), {error("Invalid version 00a42 expected 5 digits"), note("In GSEP filename " + with(31, 'a'))}},
      {with(4, 'X'),
       {error("Duplicated flags found for GSEP file " + with(4, 'X')), note("An equivalent GSEP file already exists")}},
  };
  for (const GSEPCase& c : cases) {
    IRResetErrorBuffer();
    logger.clear();
    EXPECT_EQ(IRCheckGSEPFileName(c.name.c_str()), 0) << c.name;
    // The check leaves its messages in the error buffer, and publishing is what brings them to the
    // logger.
    IRPublishErrorBuffer(YRK_SEVERITY_OK, 0);
    EXPECT_EQ(logger.lines(), c.messages) << c.name;
  }
  EXPECT_EQ(IRNrOfGSEPFiles, 1);
}

TEST_F(FileLevelsTest, PORHeaderStatesAndRequestCountsAreCheckedAtTheEnd) {
  crossCheckingOff();
  const std::string primary = columns({{0, "POR_"}, {5, "00002"}, {11, "2029-365T00:00:00Z"}}) + "\n";
  // The number of requests announced in the header and the number written are set apart, so that
  // either can exceed the other.
  auto withRequests = [](int announced, int written) {
    std::string text = porHeader(2, "2030-001T00:00:00Z", "2030-002T00:00:00Z", announced);
    for (int i = 0; i < written; ++i) text += porRequest("TAKE", "2030-001T01:00:00Z");
    return text;
  };
  // Each text gets further than the one before: no header, the primary one alone, then both with
  // one request too few and one too many.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Primary POR header not found"},
      {primary, "Secondary POR header not found"},
      {withRequests(5, 4), "Not enough ORS (4 of 5) found in POR file"},
      {withRequests(2, 3), "Too many ORS (3 of 2) found in POR file"},
  };
  for (const auto& c : cases) {
    write("plan.por", c.first);
    readTimeline("plan.por");
    EXPECT_TRUE(logged(kError + c.second)) << c.first << allLines();
  }
  write("plan.por", withRequests(1, 1));
  ASSERT_EQ(readTimeline("plan.por"), YRK_SEVERITY_OK) << allLines();
  // The header's start time serves as reference date, so the window runs from 0 to one day and the
  // request at 01:00:00 lands on 3600.
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), timeValue("2030-001T00:00:00Z"));
  EXPECT_DOUBLE_EQ(IRGetTimelineStartTime(), 0);
  EXPECT_DOUBLE_EQ(IRGetTimelineEndTime(), kDay);
  EXPECT_EQ(IRGetTimelineVersion(), 2);
  EXPECT_EQ(entries(), std::vector<std::string>{"3600  * TAKE"});
}

TEST_F(FileLevelsTest, PORHeaderWithAnEventRangeLeavesTheTimesToTheEvents) {
  // The fields are found by column. The start has no time reference text and is expected as plain
  // UTC, while the end carries -PD.
  const std::string range = columns({{0, "HTR"}, {4, "AOS"}, {9, "1"}, {20, "00:00:00"}, {42, "LOS"}, {47, "2"},
                                     {58, "00:01:00"}, {76, "-PD"}, {80, "0"}});
  write("plan.por", columns({{0, "POR_"}, {5, "00001"}, {11, "2029-365T00:00:00Z"}}) + "\n" + range + "\n");
  ASSERT_EQ(readTimeline("plan.por"), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(IRHasRelativeTimeRange, 1);
  EXPECT_EQ(IRUseRelativeTimeRange, 1);
  EXPECT_STREQ(IRStartEventLabel, "AOS");
  EXPECT_EQ(IRStartEventCount, 1);
  EXPECT_DOUBLE_EQ(IRStartEventDeltaTime, 0);
  EXPECT_EQ(IRStartEventTimeRef, IR_UTC);
  EXPECT_STREQ(IREndEventLabel, "LOS");
  EXPECT_EQ(IREndEventCount, 2);
  EXPECT_DOUBLE_EQ(IREndEventDeltaTime, 60);
  EXPECT_EQ(IREndEventTimeRef, IR_UTC_MINUS_PD);
  EXPECT_EQ(IRNoTimelineHeader, 1);
  EXPECT_EQ(IRNoPointingHeader, 1);
  // A range given by events yields no absolute date, so the reference date stays 0 and both header
  // flags report a missing header.
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), 0);
}

TEST_F(FileLevelsTest, NestedPORRangeMustLieInsideTheIncludingWindow) {
  crossCheckingOff();
  // The range starts on the edge of the including window but ends a day after it. The request
  // itself would fit, so its absence shows that the whole file was given up.
  write("plan.por", porHeader(1, "2030-001T00:00:00Z", "2030-003T00:00:00Z", 1) + porRequest("TAKE", "2030-001T01:00:00Z"));
  readText(header() + "Include_file: \"plan.por\"\n");
  EXPECT_EQ(linesFrom("End time", 1),
            std::vector<std::string>{
                "InputReader: Error: End time 30-003T00:00:00Z after file end time 30-002T00:00:00Z"})
      << allLines();
  EXPECT_TRUE(entries().empty());  // the file is in error: its requests are not read
}

}  // namespace
