// Timeline statements: time fields and windows, experiments, COMMENT, INCLUDE,
// PTR, actions and mode changes, activities, with the entries they give or the
// exact lines that refuse them.
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

// A statement line and what it gives: the entries of the timeline, and the
// findings (Error, Warning and Info lines, traces left out).
struct StatementCase {
  // Given without its final newline, which expectStatements adds. It may hold several lines, as
  // the BEGIN block further down does.
  std::string line;
  // Times are written in seconds from the reference date, or as an event or tag with its delta,
  // such as AOS_2+300.
  std::vector<std::string> entries;
  std::vector<std::string> findings;
};

class StatementsTest : public InputReaderFixture {
 protected:
  // The base set-up has to come first; describe() then runs for every test here, since their
  // statements name experiments such as CAM.
  void SetUp() override {
    InputReaderFixture::SetUp();
    describe();
  }
  // Each case is a read of its own. Both lists are compared whole, so an extra entry or an extra
  // finding fails the case just as a missing one does.
  void expectStatements(const std::vector<StatementCase>& cases, const std::string& before = header()) {
    for (const StatementCase& c : cases) {
      readText(before + c.line + "\n");
      EXPECT_EQ(entries(), c.entries) << c.line;
      EXPECT_EQ(findings(), c.findings) << c.line << "\n" << allLines();
    }
  }
};

// The expected findings of one refusal: the Error line, then its Info notes in order.
std::vector<std::string> statementError(const std::string& text, const std::vector<std::string>& notes = {}) {
  std::vector<std::string> lines{kError + text};
  for (const std::string& note : notes) lines.push_back(kInfo + note);
  return lines;
}

TEST_F(StatementsTest, TimeFieldsGiveTimesEventsAndTags) {
  // An absolute date and a time of day lead to the same entry, 600. An event may stand without a
  // delta, but a tag may not: after START_OBS the reader wants a time and so trips over CAM. Tags
  // are accepted in small letters too. Times outside the file's window are refused on either side,
  // and an event count must be at least 1.
  expectStatements({
      {"00:10:00 CAM STANDBY", {"600 CAM STANDBY"}, {}},
      {"01-Jan-2030_00:10:00 CAM STANDBY", {"600 CAM STANDBY"}, {}},
      {"START_OBS 00:01:00 CAM * TAKE", {"START+60 CAM * TAKE"}, {}},
      {"end_obs 00:01:00 CAM * TAKE", {"END+60 CAM * TAKE"}, {}},
      // Timelines are read with a type that leaves START and END to events.
      {"START 00:01:00 CAM * TAKE", {"START+60 CAM * TAKE"}, {}},
      {"AOS(COUNT=2) 00:05:00 CAM * TAKE", {"AOS_2+300 CAM * TAKE"}, {}},
      {"AOS CAM * TAKE", {"AOS CAM * TAKE"}, {}},
      {"START_OBS CAM * TAKE", {}, statementError("Invalid time specification CAM for TAG entry")},
      {"abc=1 CAM STANDBY", {}, statementError("Invalid time or event specification abc")},
      {"00:10:00", {}, statementError("Incomplete timeline entry, not enough items")},
      {"00:10:00 CAM", {}, statementError("Incomplete timeline entry, not enough items")},
      {"2_00:00:00 CAM STANDBY", {}, statementError("Time value 2_00:00:00 after file end time 1_00:00:00")},
      {"31-Dec-2029_23:00:00 CAM STANDBY", {},
       statementError("Time value 31-Dec-2029_23:00:00 before file start time 1-January-2030_00:00:00")},
      {"AOS(COUNT=0) CAM * TAKE", {}, statementError("Parameter value 0 out of range", {"In parameter COUNT of event AOS"})},
  });
}

TEST_F(StatementsTest, WindowsAreANonPositiveThenANonNegativeDelta) {
  // Zero is accepted on both sides, so the rule is earliest <= 0 <= latest. After a time, a single
  // relative value is taken as the earliest delta, which is why the last case complains that CAM
  // stands where the latest one belongs.
  expectStatements({
      {"00:10:00 -00:01:00 00:02:00 CAM STANDBY", {"600 CAM STANDBY"}, {}},
      {"00:10:00 00:00:00 00:00:00 CAM STANDBY", {"600 CAM STANDBY"}, {}},
      {"00:10:00 00:01:00 00:02:00 CAM STANDBY", {},
       statementError("Invalid earliest delta time 00:01:00", {"Earliest delta time value must be negative"})},
      {"00:10:00 -00:01:00 -00:02:00 CAM STANDBY", {},
       statementError("Invalid latest delta time -00:02:00", {"Latest delta time value must be positive"})},
      {"00:10:00 -00:01:00 CAM STANDBY", {},
       statementError("Missing latest delta time in time window", {"Expected relative time value, got CAM"})},
  });
  // After an event the first relative time is its delta.
  readText(header() + "00:10:00 -00:01:00 00:02:00 CAM STANDBY\nAOS 00:01:00 -00:00:30 00:00:30 CAM STANDBY\n");
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 2);
  const IREventEntry_t* event = IRGetTimelineEntry(0)->eventEntry;  // unresolved events sort first
  EXPECT_EQ(event->hasWindow, 1);
  // The offsets are counted from the entry's own time with its delta of 60 s included, so they
  // stay -30 and 30 and the delta is not added to them.
  EXPECT_DOUBLE_EQ(event->earliestOffset, -30);
  EXPECT_DOUBLE_EQ(event->latestOffset, 30);
  const IRTimeEntry_t* time = IRGetTimelineEntry(1)->timeEntry;
  EXPECT_EQ(time->hasWindow, 1);
  // Signed seconds again: -00:01:00 gives -60 and 00:02:00 gives 120.
  EXPECT_DOUBLE_EQ(time->earliestOffset, -60);
  EXPECT_DOUBLE_EQ(time->latestOffset, 120);
}

TEST_F(StatementsTest, ATimeBeforeThePreviousOneIsRefusedButBecomesThePreviousTime) {
  // 00:30:00 is refused because it lies before 01:00:00, yet the next check is made against it. So
  // 00:45:00 passes, although it too is earlier than the first statement. One misplaced time thus
  // gives one error, not a chain of them.
  readText(header() + "01:00:00 CAM STANDBY\n00:30:00 CAM SCIENCE\n00:45:00 CAM STANDBY\n01:00:00 CAM SCIENCE\n");
  // The sort puts 2700 ahead of the earlier statement at 3600, and the two entries at 3600 keep
  // the order they had in the file.
  EXPECT_EQ(entries(), (std::vector<std::string>{"2700 CAM STANDBY", "3600 CAM STANDBY", "3600 CAM SCIENCE"}));
  EXPECT_EQ(placedErrors(), std::vector<std::string>{"Time value 00:30:00 before previous time 0_01:00:00 @main.itl:6"});
}

TEST_F(StatementsTest, ModesActionsAndTheirChecks) {
  // Each action of a line becomes an entry of its own with the same time and mode. Names are
  // looked up without regard to capitals but kept as typed, as "cam * shot" shows. Quoted words
  // are strings and never count as an experiment, mode or action, even when the text inside would
  // match one.
  expectStatements({
      {"00:10:00 CAM * TAKE", {"600 CAM * TAKE"}, {}},
      {"00:10:00 cam * shot", {"600 cam * shot"}, {}},
      // "*" without an action asks the run for nothing it can execute.
      {"00:10:00 CAM *", {}, statementError("No action found after * for experiment CAM", {"Give an action after *"})},
      {"00:10:00 CAM SCIENCE TAKE(EXPOSURE=2 [sec]) PREP",
       {"600 CAM SCIENCE TAKE(EXPOSURE=2[sec] ENG)", "600 CAM SCIENCE PREP"},
       {}},
      {"00:10:00 CAM STANDBY POWER_ON", {"600 CAM STANDBY POWER_ON"}, {}},
      {"00:10:00 SOC STANDBY", {}, statementError("Invalid SOC experiment for timeline entry")},
      {"00:10:00 \"CAM\" STANDBY", {}, statementError("Invalid experiment identifier CAM")},
      {"00:10:00 CAM \"STANDBY\"", {}, statementError("Invalid mode identifier STANDBY")},
      {"00:10:00 NOEXP STANDBY", {}, statementError("Undefined experiment NOEXP")},
      {"00:10:00 CAM NOMODE", {}, statementError("Undefined mode NOMODE for experiment CAM")},
      {"00:10:00 CAM * NOPE", {}, statementError("Undefined action NOPE for experiment CAM")},
      {"00:10:00 CAM STANDBY IMAGING", {}, statementError("Action IMAGING not allowed for mode STANDBY")},
      // COMMAND actions and BLOCKs that run them go in every mode; PREP is listed as global.
      {"00:10:00 CAM STANDBY TAKE CALIB PREP",
       {"600 CAM STANDBY TAKE", "600 CAM STANDBY CALIB", "600 CAM STANDBY PREP"},
       {}},
      // A later action of the line fails alone: the earlier entries stay.
      {"00:10:00 CAM * TAKE \"x\"", {"600 CAM * TAKE"}, statementError("Invalid action identifier x")},
      {"00:10:00 CAM * TAKE NOPE", {"600 CAM * TAKE"}, statementError("Undefined action NOPE for experiment CAM")},
  });
}

// A line of time, experiment and "*" alone is refused where it stands, in the
// file it is in; the lines around it stay.
TEST_F(StatementsTest, AStarWithoutAnActionIsRefusedWithItsFileAndLine) {
  write("sub.itl", "00:01:00 CAM * TAKE\n00:02:00 CAM *\n");
  readText(header() + "00:10:00 CAM *\n00:20:00 CAM STANDBY\n00:30:00 INCLUDE \"sub.itl\"\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{"1200 CAM STANDBY", "1860 CAM * TAKE"}));
  EXPECT_EQ(placedErrors(), (std::vector<std::string>{"No action found after * for experiment CAM @main.itl:5",
                                                      "No action found after * for experiment CAM @sub.itl:2"}));
}

TEST_F(StatementsTest, OnlyTheFirstEntryOfALineTakesItsCommentsAndTelemetryChecksAreDropped) {
  // With the key TM and the check defined, TMCHECK and TMLAST are dropped without a finding,
  // though the same line keeps its TAKE. The settings must be in place before the text is read.
  CRTelemetryCheck.defined = 1;
  std::snprintf(CRTelemetryCheck.key, sizeof CRTelemetryCheck.key, "TM");
  CRTelemetryCheck.offset = 0;
  readText(header() + "Comment: \"first\"\n00:10:00 CAM * TAKE PREP\nComment: \"second\"\n"
                      "00:20:00 CAM * TMCHECK TAKE TMLAST\n");
  EXPECT_TRUE(findings().empty()) << allLines();
  EXPECT_EQ(entries(), (std::vector<std::string>{"600 CAM * TAKE", "600 CAM * PREP", "1200 CAM * TAKE"}));
  // "first" stands before a line with two actions. TAKE gets it and PREP gets none, so a comment
  // is not repeated for every entry made from its line.
  EXPECT_EQ(IRGetTimelineEntry(0)->nrOfMessages, 1);
  EXPECT_EQ(IRGetTimelineEntry(1)->nrOfMessages, 0);
  // The comment went with the telemetry check, which was dropped.
  EXPECT_EQ(IRGetTimelineEntry(2)->nrOfMessages, 0);
}

TEST_F(StatementsTest, RepeatedActionsBecomeTheirRepetitions) {
  CRResolveRepeatActions = 1;
  // PREP with a separation of 60 s starts at 600, 660 and 720. IMAGING asks for two runs but stays
  // a single entry at 1200.
  readText(header() + "00:10:00 CAM * PREP(REPEAT=3 SEPARATION=00:01:00)\n"
                      "00:20:00 CAM SCIENCE IMAGING(REPEAT=2 SEPARATION=00:01:00)\n");
  // PREP runs in parallel and is expanded; IMAGING runs sequentially and repeats by itself.
  EXPECT_EQ(entries(), (std::vector<std::string>{"600 CAM * PREP", "660 CAM * PREP", "720 CAM * PREP",
                                                 "1200 CAM SCIENCE IMAGING"}));
  // The expanded entry no longer carries a repeat, or whoever executes it would repeat each of the
  // three again. IMAGING keeps its repeat, since nothing else records that it runs twice.
  EXPECT_EQ(IRGetTimelineEntry(0)->actionDef->hasRepeat, 0);
  EXPECT_EQ(IRGetTimelineEntry(3)->actionDef->hasRepeat, 1);
}

TEST_F(StatementsTest, CommentsActivitiesAndTheirRefusals) {
  // COMMENT keeps its strings apart and refuses a word without quotes. An activity parameter may
  // come with a value, as N=1, or alone, as M, but a unit needs a value to belong to. SOC is
  // refused as the experiment of either statement.
  expectStatements({
      {"00:10:00 CAM COMMENT \"one\" \"two\"", {"600 CAM COMMENT \"one\" \"two\""}, {}},
      {"00:10:00 CAM COMMENT", {}, statementError("Incomplete timeline entry, not enough items")},
      {"00:10:00 SOC COMMENT \"x\"", {}, statementError("Invalid SOC experiment for timeline entry")},
      {"00:10:00 NOEXP COMMENT \"x\"", {}, statementError("Undefined experiment NOEXP")},
      {"00:10:00 CAM COMMENT \"x\" word", {},
       statementError("Invalid (non-string) item word", {"COMMENT statement expects a set of string values"})},
      {"00:10:00 CAM ACTIVITY OBSERVE(N=1 M)", {"600 CAM ACTIVITY OBSERVE(N=1 M)"}, {}},
      {"00:10:00 SOC ACTIVITY OBSERVE", {}, statementError("Invalid SOC experiment for activity entry")},
      {"00:10:00 CAM ACTIVITY", {}, statementError("No activity found on ACTIVITY tag")},
      {"00:10:00 CAM ACTIVITY \"x\"", {}, statementError("Invalid activity identifier x")},
      {"00:10:00 CAM ACTIVITY OBSERVE X", {}, statementError("Excess items found after activity OBSERVE")},
      {"00:10:00 CAM ACTIVITY OBSERVE(M [s])", {}, statementError("No unit allowed for item M")},
      // ACTIVITY and OBS_END are keywords in capitals only.
      {"00:10:00 CAM activity OBSERVE", {}, statementError("Undefined mode activity for experiment CAM")},
  });
}

TEST_F(StatementsTest, IncludeStatementsReadTheirFileRelativeToTheirTime) {
  write("sub.itl", "00:00:00 CAM STANDBY\n00:05:00 CAM * TAKE\n");
  write("other.itl", "00:00:00 MM COMMENT \"stores\"\n");
  // The same file is read twice with different origins. From 00:10:00 its statements fall at 600
  // and 900; from AOS plus 60 s they stay tied to the event, at +60 and +360. The last INCLUDE
  // names no experiment, so its file may speak for MM.
  readText(header() + "Comment: \"moves\"\n00:10:00 CAM INCLUDE \"sub.itl\"\nAOS(COUNT=1) 00:01:00 CAM INCLUDE \"sub.itl\"\n"
                      "00:20:00 INCLUDE \"other.itl\"\n");
  EXPECT_TRUE(findings().empty()) << allLines();
  EXPECT_EQ(entries(), (std::vector<std::string>{"AOS_1+60 CAM STANDBY", "AOS_1+360 CAM * TAKE", "600 CAM STANDBY",
                                                 "900 CAM * TAKE", "1200 MM COMMENT \"stores\""}));
  // The comment waiting for the INCLUDE goes to the first statement of the file.
  ASSERT_EQ(IRGetTimelineEntry(2)->nrOfMessages, 1);
  EXPECT_STREQ(IRGetTimelineEntry(2)->messages[0]->text, "moves");
  // The included file belongs to the statement's experiment.
  readText(header() + "00:10:00 MM INCLUDE \"sub.itl\"\n");
  // The file is read to its end and each foreign statement is reported by itself, at its place in
  // sub.itl.
  EXPECT_EQ(placedErrors(), (std::vector<std::string>{"Invalid experiment CAM, expected MM @sub.itl:1",
                                                      "Invalid experiment CAM, expected MM @sub.itl:2"}));
}

// Offsets add up through the levels: a file included at 00:10:00 includes
// another at 00:05:00, whose statement at 00:02:00 falls at 00:17:00.
TEST_F(StatementsTest, IncludeStatementOffsetsOfNestedFilesAddUp) {
  write("mid.itl", "00:01:00 CAM STANDBY\n00:05:00 INCLUDE \"leaf.itl\"\n");
  write("leaf.itl", "00:02:00 CAM * TAKE\n");
  // With 600 s from the outer INCLUDE, mid.itl gives 600 + 60 = 660 and leaf.itl 600 + 300 + 120 =
  // 1020. The last line of main.itl must come out at 1800: the offsets end with the files they
  // belong to.
  readText(header() + "00:10:00 INCLUDE \"mid.itl\"\n00:30:00 CAM STANDBY\n");
  EXPECT_TRUE(findings().empty()) << allLines();
  EXPECT_EQ(entries(), (std::vector<std::string>{"660 CAM STANDBY", "1020 CAM * TAKE", "1800 CAM STANDBY"}));
}

TEST_F(StatementsTest, IncludeStatementsThatCannotBeRead) {
  // 114 characters, above the limit of 99.
  const std::string longName = std::string(110, 'f') + ".itl";
  write(std::string(99, 'f'), "00:00:00 CAM STANDBY\n");  // the file the cut name would open
  // INCLUDE takes exactly one quoted name: none, an unquoted word and two names are refused in
  // different ways. A tag is no origin for a file, though an event is.
  expectStatements({
      {"00:10:00 CAM INCLUDE", {}, statementError("Incomplete timeline entry, not enough items")},
      {"00:10:00 CAM INCLUDE sub", {},
       statementError("Invalid (non-string) item sub", {"INCLUDE statement expects a single string value"})},
      {"00:10:00 CAM INCLUDE \"a.itl\" \"b.itl\"", {},
       statementError("Too may items specified for INCLUDE statement", {"INCLUDE statement expects a single string value"})},
      {"START_OBS 00:00:00 CAM INCLUDE \"sub.itl\"", {},
       statementError("INCLUDE statement not allowed relative to a tag",
             {"An included file needs a time or an event as its origin"})},
  });
  readText(header() + "00:10:00 CAM INCLUDE \"" + longName + "\"\n");
  // The order matters: first the warning that the string was cut, then the error that refuses the
  // name. The warning alone would leave the reader free to open the wrong file.
  EXPECT_EQ(findings(), (std::vector<std::string>{kWarning + "String too long, characters ignored",
                                                  kError + "File name " + std::string(99, 'f') + "... too long",
                                                  kInfo + "A file name holds at most 99 characters"}));
  // The file under the cut name holds a valid statement, so an empty timeline shows that it was
  // not opened.
  EXPECT_TRUE(entries().empty());
}

TEST_F(StatementsTest, IncludesKeptAsEntriesWhenTheirFilesAreNotToBeRead) {
  // With this setting the INCLUDE becomes an entry itself, at 600, and the CAM STANDBY inside
  // sub.itl does not appear.
  CRSkipIncludeFileParser = 1;
  write("sub.itl", "00:00:00 CAM STANDBY\n");
  readText(header() + "00:10:00 CAM INCLUDE \"sub.itl\"\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"600 INCLUDE sub.itl"});
  const IRIncludeDef_t* include = IRGetIncludeFile(IRGetTimelineEntry(0));
  // Stops the test here if the entry carries no include, before the pointer is used.
  ASSERT_NE(include, nullptr);
  // The experiment in front of INCLUDE is kept with the file name, so that it is still known which
  // experiment the file belongs to. The statement's time is in the entry, not in the include's
  // offset, hence hasOffset is 0.
  EXPECT_EQ(include->hasExperiment, 1);
  EXPECT_STREQ(include->experiment, "CAM");
  EXPECT_EQ(include->hasOffset, 0);
}

TEST_F(StatementsTest, PointingStatementsOfATimelineNeedItsPermission) {
  // Without permission they are refused, or dropped when the setting says so.
  expectStatements({
      {"00:10:00 CAM PTR INERT", {}, statementError("PTR statement not allowed in timeline file")},
      {"BEGIN\nTBEG=2030-001T00:10:00Z\nEND", {}, statementError("BEGIN statement not allowed in timeline file")},
      {"FILE_END", {}, statementError("FILE_END statement not allowed in timeline file")},
      {"PLANBEGIN=01-Jan-2030", {}, statementError("PLANBEGIN statement not allowed in timeline file")},
  });
  // With the setting on, the same PTR line that was refused above gives neither an error nor a
  // request.
  CRSetting[PTR_IN_ITL_IGNORED].value.boolValue = 1;
  expectStatements({{"00:10:00 CAM PTR INERT", {}, {}}});
  EXPECT_TRUE(pointing().empty());
}

TEST_F(StatementsTest, PointingStatementsOfATimelineAllowedToHoldThem) {
  write("main.itl", header() + "00:10:00 CAM PTR INERT(OBJECT=MARS)\n00:20:00 SOC PTR NADIR\n00:30:00 CAM PTR BAD\n"
                               "00:40:00 CAM PTR INERT(OBJECT=MARS) X\n00:50:00 CAM PTR\n");
  // The permission is part of the input type, so this test goes through the steps itself: clean
  // up, set the type, name the file, then initialise. The log is cleared last, so that the
  // findings come from this read alone.
  InputReaderCleanup();
  InputReaderSetInputType(1, 1, 0);
  InputReaderSetTimelineName("main.itl");
  logger.clear();
  InputReaderInitialise();
  // The experiment of the statement goes into the request, and SOC is shown as "-". The two good
  // requests are at 600 and 1200; each of the three bad lines costs one error and does not disturb
  // the others.
  EXPECT_EQ(pointing(), (std::vector<std::string>{"600 PTR CAM INERT START", "1200 PTR - NADIR START"}));
  EXPECT_EQ(findings(), (std::vector<std::string>{kError + "Invalid pointing mode BAD",
                                                  kError + "Too many items found for pointing request",
                                                  kError + "Incomplete timeline entry, not enough items"}));
  // Accepted requests go to the pointing list, so a timeline of nothing but PTR statements leaves
  // no entries.
  EXPECT_TRUE(entries().empty());
}

// Pointing statements of a timeline go onto the pointing file's scale: a
// timeline one day after the pointing file's reference date places its
// request of 00:10:00 at 1_00:10:00 of the pointing file.
TEST_F(StatementsTest, PointingStatementsMoveOntoThePointingFilesReferenceDate) {
  // The pointing file runs for three days, so that a request moved by one day still lies inside
  // its window.
  write("main.ptr", "Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 3_00:00:00\n00:05:00 SOC NADIR\n");
  write("main.itl", header("02-Jan-2030") + "00:10:00 CAM PTR INERT(OBJECT=MARS)\n");
  InputReaderCleanup();
  // Both files are named for one read here, and the last argument is 1 where the test without a
  // pointing file passes 0.
  InputReaderSetInputType(1, 1, 1);
  InputReaderSetPointingName("main.ptr");
  InputReaderSetTimelineName("main.itl");
  logger.clear();
  InputReaderInitialise();
  EXPECT_TRUE(findings().empty()) << allLines();
  // The pointing file's own request stays at 300. The timeline's is moved by the day between the
  // two reference dates: 86400 + 600 = 87000.
  EXPECT_EQ(pointing(), (std::vector<std::string>{"300 PTR - NADIR START", "87000 PTR CAM INERT START"}));
}

}  // namespace
