/*
 * Checks the ITL writer by reading small timelines into the reader's global records, writing those
 * records out, and then either reading the result back or comparing its exact lines. Date form,
 * alignment, block expansion, default-parameter policy and line ends are global settings, so a
 * test sets them between reading and writing and they are put back afterwards. Reading a second
 * file replaces the timeline of the first, so whatever is to be compared is kept as strings before
 * that. Some tests change or build records by hand to reach further cases.
 */
#include "TimelineWriterFixture.h"

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "tests/support/TempDir.h"

namespace {

class ITLWriterTest : public TimelineWriterFixture {
 protected:
  // These settings outlive a test, so without the resets a test that asked for absolute dates or
  // DOS line ends would change the layout the next one compares. CRITLWriteDefaultParams is not
  // reset here: a test that changes it sets it back to 1 itself.
  void TearDown() override {
    OWResetITLCreationDate();
    OWSetITLTimeType(1);
    OWSetITLAlignDate(1);
    OWSetITLExpandBlocks(0);
    OWSetITLLabelPolicy(1, 0);
    OWSetITLNewLineDOS(0);
    TimelineWriterFixture::TearDown();
  }
  // The creation date has to be set before the write, because it is printed in the header. With a
  // constant date the "Generation Time" line can be compared literally.
  void writeITL(const std::string& name) {
    OWSetITLCreationDate(generationDate());
    writeWith(name, OWWriteITLFile);
  }
};

// The reference date is at 12:30 rather than midnight so that aligning it to the day visibly
// shifts the times. TAKE leaves out FILTER, which lets the tests see how a parameter that was not
// given is written, and its rate is in Kbits/sec so that the conversion shows: 8 becomes 8 * 1024
// = 8192 bits/sec.
const char* const kTimeline =
    "Version: 3\n"
    "Ref_date: 01-Jan-2030_12:30:00\n"
    "Start_time: 00:00:00\n"
    "End_time: 1_00:00:00\n"
    "Init_mode: CAM STANDBY\n"
    "Init_MS: CAM DET OFF\n"
    "\n"
    "Comment: 1.2 \"first comment\"\n"
    "00:10:00 CAM SCIENCE TAKE (EXPOSURE=2 [sec] GAIN=3 [RAW] \\\n"
    "   DATA_RATE_PROFILE = 00:00:00 8 [Kbits/sec] 00:01:00 0 [Kbits/sec])\n"
    "01:00:00 CAM STANDBY\n"
    "02:00:00 CAM * CALIB\n";

TEST_F(ITLWriterTest, WrittenTimelineReadsBackAsTheSameEntries) {
  // Policy 0 writes no line for FILTER, which the input does not give, so the entry read back has
  // no parameter that the first reading lacked.
  CRITLWriteDefaultParams = 0;
  write("in.itl", kTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  // The description must be taken now, since reading out.itl below replaces the records it is made
  // from.
  const std::vector<std::string> before = describeTimeline();
  ASSERT_EQ(before.size(), 3u);
  writeITL("out.itl");
  ASSERT_LE(readTimeline("out.itl"), YRK_SEVERITY_WARNING) << logger.text() << read("out.itl");
  // The written file has another reference date (midnight instead of 12:30) and other relative
  // times, so the two descriptions agree only because they hold absolute times.
  EXPECT_EQ(describeTimeline(), before);
  EXPECT_EQ(IRGetTimelineVersion(), 3);
  EXPECT_EQ(IRGetNrOfInitModes(), 1);
  EXPECT_STREQ(IRGetInitMS(0)->moduleState, "OFF");
  ASSERT_EQ(IRGetTimelineEntry(0)->nrOfMessages, 1);
  EXPECT_STREQ(IRGetTimelineEntry(0)->messages[0]->text, "first comment");
  // The step 1.2 is kept as a list of its numbers, here 1 and 2.
  EXPECT_EQ(IRGetTimelineEntry(0)->messages[0]->step.nrOfNumbers, 2);
  CRITLWriteDefaultParams = 1;
}

TEST_F(ITLWriterTest, HeaderKeywordsAndEntryLayout) {
  write("in.itl", kTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  writeITL("out.itl");
  const std::vector<std::string> all = lines("out.itl");
  // Guards the fixed indices below, the highest of which is 15.
  ASSERT_GT(all.size(), 20u);
  EXPECT_EQ(all[1], "# ITL Filename:    out.itl");
  EXPECT_EQ(all[2], "# Generation Time: 1-January-2030_00:00:00 (UTC)");
  EXPECT_EQ(all[11], "# POR Definition:  CRID issue C4");
  EXPECT_EQ(all[14], "# Input Timeline:  in.itl");
  EXPECT_EQ(all[15], "# Input EDF:       instruments.edf");
  // The reference date of 12:30 is aligned to the start of its day; every
  // relative time carries the 12:30.
  EXPECT_EQ(linesFrom(all, "Ref_date:").front(), "Ref_date: 1-January-2030");
  EXPECT_EQ(linesFrom(all, "Start_time:").front(), "Start_time: 12:30:00");
  EXPECT_EQ(linesFrom(all, "End_time:").front(), "End_time: 1_12:30:00");
  // Entry times are days and time since the aligned reference date: 00:10:00 after 12:30 gives
  // 000_12:40:00, and 02:00:00 gives 000_14:30:00. FILTER stands without a value because the
  // default policy 1 is in force. The descriptions after # come from the instrument description,
  // not from the timeline.
  const std::vector<std::string> expected = {
      "# (3 timeline entries)",
      "",
      "Comment: 1.2 \"first comment\"",
      "",
      "000_12:40:00                  CAM      SCIENCE  TAKE ( \\        # Take one image",
      "                                                   EXPOSURE = 2 [sec] \\ # Exposure time",
      "                                                   FILTER \\             # Filter wheel position",
      "                                                   GAIN = 3 \\           # Amplifier gain",
      "                                                   DATA_RATE_PROFILE =  \\",
      "                                                      00:00:00   8192 [bits/sec] \\",
      "                                                      00:01:00   0 [bits/sec])",
      "000_13:30:00                  CAM      STANDBY",
      "000_14:30:00                  CAM      *        CALIB           # Calibration",
  };
  // The comparison runs from the count line to the last entry, so an extra or missing line
  // anywhere in the body makes it fail.
  EXPECT_EQ(linesFrom(all, "timeline entries)"), expected);
}

// The policy concerns only parameters that the timeline does not give: 0 leaves FILTER out, 1
// names it without a value and 2 writes its default, 0 [RAW]. EXPOSURE and GAIN were given, so
// their lines are the same in all three cases.
TEST_F(ITLWriterTest, DefaultParametersFollowTheConfiguredPolicy) {
  write("in.itl", kTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  struct Case {
    int policy;
    const char* filterLine;  // null: no line for FILTER
    const char* gainLine;
  };
  const Case cases[] = {
      {0, nullptr, "                                                   GAIN = 3 \\           # Amplifier gain"},
      {1, "                                                   FILTER \\             # Filter wheel position",
       "                                                   GAIN = 3 \\           # Amplifier gain"},
      {2, "                                                   FILTER = 0 [RAW] \\   # Filter wheel position",
       "                                                   GAIN = 3 \\           # Amplifier gain"},
  };
  // The timeline is read once and written three times; writing leaves the records usable for the
  // next round, and out.itl is replaced each time.
  for (const Case& c : cases) {
    CRITLWriteDefaultParams = c.policy;
    writeITL("out.itl");
    const std::vector<std::string> entry = linesFrom(lines("out.itl"), "TAKE (");
    ASSERT_GE(entry.size(), 3u);
    EXPECT_EQ(entry[1], "                                                   EXPOSURE = 2 [sec] \\ # Exposure time");
    if (c.filterLine != nullptr) {
      EXPECT_EQ(entry[2], c.filterLine) << c.policy;
      EXPECT_EQ(entry[3], c.gainLine) << c.policy;
    } else {
      // Without a FILTER line GAIN moves up to directly after EXPOSURE, so its place also shows
      // that nothing was written in between.
      EXPECT_EQ(entry[2], c.gainLine) << c.policy;
    }
  }
  CRITLWriteDefaultParams = 1;
}

TEST_F(ITLWriterTest, AbsoluteDatesWithoutReferenceDate) {
  CRITLWriteDefaultParams = 0;
  write("in.itl", kTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  const std::vector<std::string> before = describeTimeline();
  // Type 0 gives absolute dates instead of times relative to a reference date, so the Ref_date
  // line must disappear. If it stayed, the file would state a reference that no entry uses.
  OWSetITLTimeType(0);
  writeITL("out.itl");
  const std::string text = read("out.itl");
  EXPECT_EQ(text.find("Ref_date"), std::string::npos);
  EXPECT_NE(text.find("Start_time: 1-January-2030_12:30:00\n"), std::string::npos) << text;
  // Entry lines use the short month with a two-digit day, 01-Jan-2030, while the header writes
  // 1-January-2030. The leading line end makes sure the date starts its line.
  EXPECT_NE(text.find("\n01-Jan-2030_12:40:00          CAM      SCIENCE  TAKE ("), std::string::npos) << text;
  ASSERT_LE(readTimeline("out.itl"), YRK_SEVERITY_WARNING) << logger.text() << text;
  EXPECT_EQ(describeTimeline(), before);
  CRITLWriteDefaultParams = 1;
}

TEST_F(ITLWriterTest, TextsThatCannotBeQuotedBecomeCommentsSayingSo) {
  write("in.itl", kTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  // A text with a double quote, as a host may put into the reader's records.
  std::snprintf(IRGetTimelineEntry(0)->messages[0]->text, IR_TEXT_SIZE, "say \"hi\"\nagain");
  writeITL("out.itl");
  const std::vector<std::string> entries = linesFrom(lines("out.itl"), "timeline entries)");
  ASSERT_GE(entries.size(), 3u);
  // Index 0 is the count line and index 1 the blank line after it, so the note stands where the
  // comment would have been.
  EXPECT_EQ(entries[2], "# Comment: 1.2 left out: its text holds a double quote or a line end");
  ASSERT_LE(readTimeline("out.itl"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 3);
  // The note is an ITL comment line, which the reader skips: the file stays readable and keeps its
  // three entries, but the message itself is gone.
  EXPECT_EQ(IRGetTimelineEntry(0)->nrOfMessages, 0);
}

TEST_F(ITLWriterTest, DOSLineEnds) {
  write("in.itl", kTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  OWSetITLNewLineDOS(1);
  writeITL("out.itl");
  const std::string text = read("out.itl");
  // The first line takes 3 characters with its CR LF and the second 26 + 2, which makes the 31
  // compared here.
  EXPECT_EQ(text.substr(0, 31), "#\r\n# ITL Filename:    out.itl\r\n");
  size_t bare = 0;
  // Counts each LF without a CR directly before it. The test for i == 0 comes first so that text[i
  // - 1] is not read before the start of the string.
  for (size_t i = 0; i < text.size(); ++i) bare += text[i] == '\n' && (i == 0 || text[i - 1] != '\r') ? 1 : 0;
  EXPECT_EQ(bare, 0u) << "every line ends with CR LF";
  ASSERT_LE(readTimeline("out.itl"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 3);
}

// SHOT lasts 60 s but REL_BLK starts its second SHOT 10 s after the first, so the expected times
// show whether an offset counts from the start or the end of the member before. REL_BLK takes
// EXPOSURE as a parameter of its own; PAR_BLK does not, so there the members' values 2 and 3
// remain.
const char* const kBlocks =
    "Nr_of_experiments: 1\n"
    "Experiment: CAM \"Camera\"\n"
    "  Nr_of_parameters: 1\n"
    "  Parameter: EXPOSURE \"Exposure time\"\n"
    "    Eng_type: REAL\n    Unit: sec\n    Eng_limits: 0.1 60\n    Default_value: 1\n"
    "  Nr_of_actions: 3\n"
    "  Action: SHOT \"One shot\"\n"
    "    Action_type: COMMAND\n    Action_parameters: EXPOSURE\n    Duration: 60 [sec]\n"
    "  Action: REL_BLK \"Shots ten seconds apart\"\n"
    "    Action_type: BLOCK\n    Run_type: RELATIVE\n    Action_parameters: EXPOSURE\n"
    "    Run_actions: SHOT 00:00:10 SHOT (EXPOSURE=3)\n"
    "  Action: PAR_BLK \"Two shots side by side\"\n"
    "    Action_type: BLOCK\n    Run_type: PARALLEL\n"
    "    Run_actions: SHOT (EXPOSURE=2) 00:01:00 SHOT (EXPOSURE=3)\n";

TEST_F(ITLWriterTest, BlockActionsAreWrittenAsTheirMembers) {
  // The fixture's description has to be cleared before another one is loaded; CAM is defined in
  // both.
  DescriptionReaderCleanup();
  write("blocks.edf", kBlocks);
  DescriptionReaderSetBaseDir(dir.path().string().c_str());
  DescriptionReaderSetFileName("blocks.edf");
  ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING) << logger.text();
  write("in.itl",
        "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
        "01:00:00 CAM * REL_BLK (EXPOSURE=4)\n"
        "02:00:00 CAM * PAR_BLK (POWER_PROFILE = 00:00:00 5 [Watts] 00:01:40 7 [Watts])\n");
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  OWSetITLExpandBlocks(1);
  writeITL("out.itl");
  // The timeline itself is left as it was read.
  OWSetITLExpandBlocks(0);
  // Writing again with expansion off shows that the expansion happened only in the output: the
  // records still hold the two blocks.
  writeITL("again.itl");
  EXPECT_NE(read("again.itl").find("CAM      *        PAR_BLK ("), std::string::npos) << read("again.itl");
  EXPECT_NE(read("again.itl").find("# (2 timeline entries)"), std::string::npos) << read("again.itl");
  EXPECT_NE(read("out.itl").find("# (4 timeline entries)"), std::string::npos) << read("out.itl");
  ASSERT_LE(readTimeline("out.itl"), YRK_SEVERITY_WARNING) << logger.text() << read("out.itl");
  // The block's value of a parameter wins over the member's own.
  std::vector<std::string> expected;
  // REL_BLK at 01:00:00 gives 3600 and 3610, both with the block's EXPOSURE=4 in place of the
  // default 1 and the member's 3. The power profile of PAR_BLK changes to 7 W at 100 s. The second
  // member starts at 60 s, so it begins with the 5 W in force then and changes at 100 - 60 = 40 s;
  // the first one keeps only the 5 W.
  for (const char* text : {"3600.000 CAM * SHOT(EXPOSURE=4[sec] ENG)", "3610.000 CAM * SHOT(EXPOSURE=4[sec] ENG)",
                           "7200.000 CAM * SHOT(EXPOSURE=2[sec] ENG) P=0.000:5.000",
                           "7260.000 CAM * SHOT(EXPOSURE=3[sec] ENG) P=0.000:5.000,40.000:7.000"})
    expected.push_back(text);
  std::vector<std::string> found;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) found.push_back(describeTimelineEntry(IRGetTimelineEntry(i), 0.0));
  EXPECT_EQ(found, expected) << read("out.itl");
}

// A block that runs itself is an error the description reader reports; the
// writer still ends, writing the members it meets before the loop closes.
TEST_F(ITLWriterTest, ABlockRunningItselfIsExpandedOnce) {
  DescriptionReaderCleanup();
  write("loop.edf",
        "Nr_of_experiments: 1\n"
        "Experiment: CAM \"Camera\"\n"
        "  Nr_of_actions: 3\n"
        "  Action: SHOT \"One image\"\n"
        "    Action_type: COMMAND\n"
        "  Action: OUTER \"Runs the inner block\"\n"
        "    Action_type: BLOCK\n    Run_type: RELATIVE\n"
        "    Run_actions: SHOT 00:00:10 INNER\n"
        "  Action: INNER \"Runs the outer block again\"\n"
        "    Action_type: BLOCK\n    Run_type: RELATIVE\n"
        "    Run_actions: INNER 00:00:20 SHOT 00:00:30 OUTER\n");
  DescriptionReaderSetBaseDir(dir.path().string().c_str());
  DescriptionReaderSetFileName("loop.edf");
  // The result is not checked, because the loop in the description is reported as an error. The
  // next line makes sure that the experiment was loaded all the same; otherwise the test would
  // show nothing about the writer.
  DescriptionReaderInitialise();
  ASSERT_NE(DRGetExperimentL("CAM"), nullptr) << logger.text();
  write("in.itl",
        "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
        "01:00:00 CAM * OUTER\n");
  readTimeline("in.itl");
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << logger.text();
  OWSetITLExpandBlocks(1);
  writeITL("out.itl");
  OWSetITLExpandBlocks(0);
  ASSERT_LE(readTimeline("out.itl"), YRK_SEVERITY_WARNING) << logger.text() << read("out.itl");
  std::vector<std::string> found;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) found.push_back(describeTimelineEntry(IRGetTimelineEntry(i), 0.0));
  // OUTER starts at 3600 with SHOT and runs INNER at 3610. INNER's own first member is INNER again
  // and is skipped, SHOT follows at 3610 + 20 = 3630, and OUTER, still being expanded, is skipped
  // too.
  EXPECT_EQ(found, (std::vector<std::string>{"3600.000 CAM * SHOT()", "3630.000 CAM * SHOT()"})) << read("out.itl");
}

// An event-relative entry built by hand: the mode change of the camera at a
// delta after an event reference.
struct EventEntry {
  IREventEntry_t event{};
  IRActionDef_t action{};
  IRTimelineEntry_s entry{};
  char mode[8] = "SCIENCE";
  char experiment[4] = "CAM";
  char item[5] = "ITEM";
  EventEntry() {
    std::snprintf(event.eventLabel, sizeof event.eventLabel, "AOS");
    event.hasDelta = 1;
    // 600 s is the 00:10:00 in the expected lines.
    event.deltaTime = 600;
    std::snprintf(action.experiment, sizeof action.experiment, "CAM");
    action.hasMode = 1;
    action.mode = mode;
    entry.timeKind = IR_EVENT_ENTRY;
    entry.eventEntry = &event;
    entry.entryKind = IR_ACTION_ENTRY;
    entry.actionDef = &action;
  }
};

TEST_F(ITLWriterTest, EventOptionsStayOnTheLineUnlessThereAreMoreThanTwo) {
  write("in.itl", "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n");
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  writeITL("out.itl");  // sets the reference date of the entries below
  const auto written = [](IRTimelineEntry_s* entry) {
    const qent_test::ScratchFile scratch;
    OWWriteITLEntry(scratch.stream(), entry, 1);
    return scratch.text();
  };
  // The event field "AOS (COUNT = 3)" is 15 characters long, which pushes the delta time to
  // columns 22 to 29. Nothing is left before column 30, so the line is continued with a backslash.
  EventEntry counted;
  counted.event.kind = IR_COUNTED_EVENT;
  counted.event.countFrom = 3;
  // The delta time stands at column 15, three blanks after a longer event
  // field; the statement then has no room before column 30 and continues.
  EXPECT_EQ(written(&counted.entry),
            "AOS (COUNT = 3)       00:10:00 \\\n"
            "                              CAM      SCIENCE\n");
  // Four options are set, since hasExpItem yields both EXP and ITEM. That is more than two, so
  // each gets a line of its own.
  EventEntry many;
  many.event.timeRef = IR_UTC_PLUS_PD;
  many.event.hasExpItem = 1;
  many.event.experiment = many.experiment;
  many.event.item = many.item;
  many.event.resolveMode = IR_RESOLVE_ORIGINAL;
  EXPECT_EQ(written(&many.entry),
            "AOS ( \\\n"
            "   TIME_REF = UTC+PD \\\n"
            "   EXP = CAM \\\n"
            "   ITEM = ITEM \\\n"
            "   RESOLVE = ORIGINAL)       00:10:00 \\\n"
            "                              CAM      SCIENCE\n");
  // With no options the delta time ends at column 26 and the statement fits at column 30 on the
  // same line. The execution time, 4200 s or 01:10:00, is only information and goes into a comment
  // line above.
  EventEntry plain;
  plain.event.hasExecutionTime = 1;
  plain.event.executionTime = 4200;
  EXPECT_EQ(written(&plain.entry),
            "# Expected execution time: 000_01:10:00\n"
            "AOS                00:10:00   CAM      SCIENCE\n");
}

TEST_F(ITLWriterTest, ProfileValuesRoundedAndResetProfiles) {
  write("in.itl", "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
                  "01:00:00 CAM * TAKE (POWER_PROFILE = 00:00:00 1.006 [Watts] 00:00:10 2 [Watts])\n");
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  IRActionDef_t* def = IRGetTimelineEntry(0)->actionDef;
  // A module profile that resets, by hand (module profiles of the timeline).
  IRModuleProfile_t reset{};
  std::snprintf(reset.label, sizeof reset.label, "DET");
  reset.isReset = 1;
  IRModuleProfile_t* modules[1] = {&reset};
  def->nrOfModulePowerProfiles = 1;
  // The record now points to local variables. They must be detached again before the test returns,
  // or the reader's cleanup would find pointers to memory that is gone.
  def->modulePowerProfile = modules;
  CRITLWriteDefaultParams = 0;
  for (int round : {0, 1}) {
    CRSetting[ROUND_PROFILE_VALS].value.boolValue = round;
    writeITL(round != 0 ? "rounded.itl" : "plain.itl");
  }
  def->nrOfModulePowerProfiles = 0;
  def->modulePowerProfile = nullptr;
  CRITLWriteDefaultParams = 1;
  // The reset profile has no points: RESET stands in place of the values, and as the last item it
  // carries the closing bracket.
  EXPECT_EQ(linesFrom(lines("plain.itl"), "POWER_PROFILE"),
            (std::vector<std::string>{"                                                   POWER_PROFILE =  \\",
                                      "                                                      00:00:00   1.006 [Watts] \\",
                                      "                                                      00:00:10   2 [Watts] \\",
                                      "                                                   MODULE_POWER = DET  RESET)"}));
  // Rounding is to two decimals, so 1.006 becomes 1.01. Index 0 is the keyword line and index 1
  // the first point.
  EXPECT_EQ(linesFrom(lines("rounded.itl"), "POWER_PROFILE")[1],
            "                                                      00:00:00   1.01 [Watts] \\");
}

}  // namespace
