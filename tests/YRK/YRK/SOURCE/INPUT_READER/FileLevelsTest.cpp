// Include levels: reference dates and windows passed between nested files,
// accumulated reads, header-less timelines, header checks, GSEP names and the
// POR header states.
#include <string>
#include <vector>

#include "InputReaderFixture.h"

namespace {

using FileLevelsTest = InputReaderFixture;

const double kDay = 86400.0;

TEST_F(FileLevelsTest, TimeOffsetIncludeInheritsTheShiftedWindow) {
  write("sub.itl", "00:00:00 EXP X\n");
  const std::string timeline = header("01-Jan-2030", "00:00:00", "1_00:00:00") +
                               "Include_file: \"sub.itl\" 01:00:00\n"
                               "Include_file: \"sub.itl\" 01-Jan-2030_02:00:00\n"
                               "03:00:00 EXP Y\n";
  ASSERT_EQ(readText(timeline), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(statements().size(), 3u);
  const double ref = timeValue("01-Jan-2030");
  const double offsets[2] = {3600, 7200};
  for (int i = 0; i < 2; ++i) {
    const ir_test::Statement& nested = statements()[i];
    EXPECT_EQ(nested.file, "sub.itl");
    EXPECT_EQ(nested.depth, 2);
    EXPECT_DOUBLE_EQ(nested.totalOffset, offsets[i]);
    EXPECT_DOUBLE_EQ(nested.refDate, ref + offsets[i]);
    EXPECT_DOUBLE_EQ(nested.start, -offsets[i]);
    EXPECT_DOUBLE_EQ(nested.end, kDay - offsets[i]);
  }
  EXPECT_DOUBLE_EQ(statements()[2].totalOffset, 0);
  ASSERT_EQ(IRGetNrOfSourceFiles(), 1);  // the same name is kept once
  EXPECT_EQ(IRGetNrOfLoadedFiles(), 3);
  EXPECT_EQ(IRGetLoadedFile(1)->level, 2);
}

TEST_F(FileLevelsTest, GlobalIncludeWithItsOwnReferenceDateMovesItsOrigin) {
  write("sub.itl", "Ref_date: 02-Jan-2030\n00:00:00 EXP X\n");
  ASSERT_EQ(readText(header() + "Include_file: \"sub.itl\"\n"), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(statements().size(), 1u);
  EXPECT_DOUBLE_EQ(statements()[0].totalOffset, kDay);
  EXPECT_DOUBLE_EQ(statements()[0].refDate, timeValue("02-Jan-2030"));
  EXPECT_DOUBLE_EQ(statements()[0].start, -kDay);
  EXPECT_DOUBLE_EQ(statements()[0].end, 0);
}

TEST_F(FileLevelsTest, AccumulatedFilesWidenTheTimelineWindow) {
  write("second.itl", header("01-Jan-2030", "-01:00:00", "12:00:00") + "00:00:00 EXP S\n");
  write("third.itl", "Version: 3\nRef_date: 02-Jan-2030\nStart_time: 00:00:00\nEnd_time: 2_00:00:00\n");
  ASSERT_EQ(readText("Version: 5\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"),
            YRK_SEVERITY_OK);
  const double ref = timeValue("01-Jan-2030");
  InputReaderSetTimelineName("second.itl");
  ASSERT_EQ(InputReaderReadFiles(), YRK_SEVERITY_OK) << allLines();
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), ref);
  EXPECT_DOUBLE_EQ(IRGetTimelineStartTime(), -3600);
  EXPECT_DOUBLE_EQ(IRGetTimelineEndTime(), kDay);
  InputReaderSetTimelineName("third.itl");
  ASSERT_EQ(InputReaderReadFiles(), YRK_SEVERITY_OK) << allLines();
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), ref);
  EXPECT_DOUBLE_EQ(IRGetTimelineStartTime(), -3600);
  EXPECT_DOUBLE_EQ(IRGetTimelineEndTime(), 3 * kDay);
  EXPECT_EQ(IRGetTimelineVersion(), 5);  // the first version found stays
  ASSERT_EQ(statements().size(), 1u);
  EXPECT_DOUBLE_EQ(statements()[0].totalOffset, 0);
}

TEST_F(FileLevelsTest, TopLevelTimelineWithoutVersionIsIgnoredFromItsFirstStatement) {
  readText("Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 01:00:00\n00:10:00 EXP X\n00:20:00 EXP Y\n");
  EXPECT_EQ(linesFrom("Keyword", 2), (std::vector<std::string>{
                                         "InputReader: Error: Keyword Version not found in timeline header",
                                         "   In file main.itl at line 4"}));
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(statements().empty());
}

TEST_F(FileLevelsTest, HeaderlessTimelineGetsAHeaderOfZeros) {
  CRITLHasNoHeader = 1;
  ASSERT_EQ(readText("2030-001T00:00:00Z EXP X\n"), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(statements().size(), 1u);
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), 0);
  EXPECT_EQ(IRGetTimelineVersion(), 0);
  EXPECT_EQ(IRNoTimelineHeader, 1);
  EXPECT_EQ(IRNoPointingHeader, 1);
}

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
  write("sub.itl", "Start_time: 00:00:00\nRef_date: 01-Jan-2030\n");
  for (const KeywordCase& c : cases) {
    readText(c.timeline);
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
    InputReaderCleanup();
    InputReaderSetInputType(1, 0, 0);
    InputReaderSetTimelineName("main.itl");
    logger.clear();
    EXPECT_EQ(InputReaderInitialise(), YRK_SEVERITY_ERROR);
    EXPECT_EQ(linesFrom(c.messages[0].substr(20), c.messages.size()), c.messages) << c.timeline << allLines();
  }
  ir_test::resetDoubles();
  readText(header() + sub + "00:00:00 EXP X\n");
  EXPECT_EQ(linesFrom("Error", 3), (std::vector<std::string>{
                                       "InputReader: Error: Start time defined before reference date",
                                       "   In file sub.itl at line 2", "   Called from line 5 of file main.itl"}));
  EXPECT_EQ(statements().size(), 1u);  // the including file goes on
}

struct GSEPCase {
  std::string name;
  std::vector<std::string> messages;
};

TEST_F(FileLevelsTest, GSEPNamesCarryFlagsAndVersion) {
  const std::string valid = "GSEP_ABCDEF_DAP1N0H2_AAAAAA_00042.GSP";
  ASSERT_EQ(valid.size(), 37u);
  InputReaderCleanup();
  IRResetErrorBuffer();
  ASSERT_EQ(IRCheckGSEPFileName(valid.c_str()), 1);
  ASSERT_EQ(IRNrOfGSEPFiles, 1);
  EXPECT_EQ(IRGSEPFile[0]->eclipticFlag, 2);
  EXPECT_EQ(IRGSEPFile[0]->northFlag, 1);
  EXPECT_EQ(IRGSEPFile[0]->hgaFlag, 2);
  EXPECT_EQ(IRGSEPFile[0]->version, 42);

  auto with = [&valid](size_t position, char c) {
    std::string name = valid;
    name[position - 1] = c;
    return name;
  };
  auto error = [](const std::string& text) { return "InputReader: Error: " + text; };
  auto note = [](const std::string& text) { return "   Info: " + text; };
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
    IRPublishErrorBuffer(YRK_SEVERITY_OK, 0);
    EXPECT_EQ(logger.lines(), c.messages) << c.name;
  }
  EXPECT_EQ(IRNrOfGSEPFiles, 1);
}

TEST_F(FileLevelsTest, PORHeaderStatesAndRequestCountsAreCheckedAtTheEnd) {
  const std::string primary = "POR_ 2\n";
  const std::string secondary = "ABS 2030-001T00:00:00Z 2030-002T00:00:00Z ";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Primary POR header not found"},
      {primary, "Secondary POR header not found"},
      {primary + secondary + "5\nH1\nH1\nH1\nH1\n", "Not enough ORS (4 of 5) found in POR file"},
      {primary + secondary + "2\nH1\nH1\nH1\n", "Too many ORS (3 of 2) found in POR file"},
  };
  for (const auto& c : cases) {
    write("plan.por", c.first);
    readTimeline("plan.por");
    EXPECT_TRUE(logged("InputReader: Error: " + c.second)) << c.first << allLines();
  }
  write("plan.por", primary + secondary + "1\nH1\n");
  ASSERT_EQ(readTimeline("plan.por"), YRK_SEVERITY_OK) << allLines();
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), timeValue("2030-001T00:00:00Z"));
  EXPECT_DOUBLE_EQ(IRGetTimelineStartTime(), 0);
  EXPECT_DOUBLE_EQ(IRGetTimelineEndTime(), kDay);
  EXPECT_EQ(IRGetTimelineVersion(), 2);
}

TEST_F(FileLevelsTest, PORHeaderWithAnEventRangeLeavesTheTimesToTheEvents) {
  write("plan.por", "POR_ 1\nREL ORBIT_START ORBIT_END 0\n");
  ASSERT_EQ(readTimeline("plan.por"), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(IRHasRelativeTimeRange, 1);
  EXPECT_EQ(IRUseRelativeTimeRange, 1);
  EXPECT_STREQ(IRStartEventLabel, "ORBIT_START");
  EXPECT_EQ(IRStartEventCount, 1);
  EXPECT_STREQ(IREndEventLabel, "ORBIT_END");
  EXPECT_EQ(IREndEventCount, 2);
  EXPECT_DOUBLE_EQ(IREndEventDeltaTime, 60);
  EXPECT_EQ(IRNoTimelineHeader, 1);
  EXPECT_EQ(IRNoPointingHeader, 1);
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), 0);
}

TEST_F(FileLevelsTest, NestedPORRangeMustLieInsideTheIncludingWindow) {
  write("plan.por", "POR_ 1\nABS 2030-001T00:00:00Z 2030-003T00:00:00Z 0\nH1\n");
  readText(header() + "Include_file: \"plan.por\"\n");
  EXPECT_EQ(linesFrom("End time", 1),
            std::vector<std::string>{
                "InputReader: Error: End time 30-003T00:00:00Z after file end time 30-002T00:00:00Z"})
      << allLines();
  EXPECT_TRUE(ir_test::doubles().porLines.size() == 2u);  // the request line is ignored
}

}  // namespace
