// Item classes, times against the file window, step numbers and event references.
#include <cstring>
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"

namespace {

// The event reference that a line starts with, read as a statement would
// read it (the item after it as its delta); -1 when the line is not well formed.
int checkEventLine(const std::string& text, IREventEntry_t* entry) {
  // Both structures start empty, and they are released at the end whether or not the line could be
  // analysed.
  IRComponentList_t components{0, nullptr};
  IRSyntaxData_t syntax{};
  int number = 2;
  int offset = 0;
  // The -1 stands until the reference check has run. Callers expect 0 or 1, so a line that the
  // analyser turns down fails the test instead of passing as a refused reference.
  int result = -1;
  if (IRAnalyseLine(text.c_str(), &components, &syntax, 1, &number, &offset, IR_FILE_ITL) != 0) {
    // Parameters sit in the item list directly after the item they belong to, so the next item of
    // the statement is at 1 + its parameter count. For "AOS(RESOLVE=ORIGINAL) 00:05:00" that is
    // index 2, the delta time; for a plain "AOS" it is index 1, past the end, and a null delta is
    // passed.
    const int next = 1 + syntax.items[0]->nrOfParameters;
    result = IRCheckEventReference(0, syntax.items, next < syntax.nrOfItems ? syntax.items[next] : nullptr, entry);
  }
  // The items go away here while the caller goes on reading the entry, so the experiment and item
  // names in the entry must not point into them.
  IRFreeItems(&syntax);
  IRFreeComponents(&components);
  return result;
}

// Calls the checks directly on a file level opened by hand, without reading a timeline. The
// levels, the trace entries and the error buffer are global, so whatever a test opens has to be
// closed again before the next test starts.
class ItemChecksTest : public InputReaderFixture {
 protected:
  // A top-level ITL file with the reference date 01-Jan-2030 and the window [0, 1 h].
  void openFile(int fileType = IR_FILE_ITL) {
    // A failing ASSERT in this helper leaves only the helper, not the test that called it.
    ASSERT_EQ(IRSetNewFileLevel(IR_INCLUDE_GLOBAL, nullptr, 0, nullptr, fileType, 0, 0, 0, nullptr, 0, 0, "t.itl"), 1);
    IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
    // No header is read, so the values and their "defined" flags are set here. Start and end are
    // seconds from the reference date: 3600 stands for 01-Jan-2030_01:00:00.
    level->refDate = timeValue("01-Jan-2030");
    level->refDateDefined = level->startDefined = level->endDefined = 1;
    level->startTime = 0;
    level->endTime = 3600;
    IRPushTraceEntry("t.itl")->lineNumber = 2;
    // Drops whatever opening the file left behind, so that the first call of published() returns
    // only messages of the checks under test.
    IRResetErrorBuffer();
    logger.clear();
  }
  // Loops down to zero because a test may have put a second file on top of the first, or may have
  // stopped early.
  void closeFile() {
    while (IRNrOfFileLevels > 0) IRResetFileLevel(1);
    while (IRRecursiveEntries > 0) IRPopTraceEntry();
  }
  // Runs after a failed ASSERT too, so the global levels are unwound in any case. They are closed
  // before the base class takes down its own part.
  void TearDown() override {
    closeFile();
    InputReaderFixture::TearDown();
  }
  // Returns the messages buffered since the previous call and empties the buffer, so each call
  // covers just the checks made in between. A test that skips a call finds the old messages in its
  // next result. Warnings come out as well as errors.
  std::vector<std::string> published() {
    logger.clear();
    IRPublishErrorBuffer(YRK_SEVERITY_OK, 1);
    IRResetErrorBuffer();
    std::vector<std::string> lines;
    // rfind with position 0 tests for a prefix only. Base-directory lines are left out, so the
    // expected lists hold just the message, its place and any Info lines.
    for (const std::string& line : logger.lines())
      if (line.rfind("   (Base directory:", 0) != 0) lines.push_back(line);
    return lines;
  }
};

IRSyntaxItem_t item(const char* text, bool label = true) {
  IRSyntaxItem_t result{};
  std::snprintf(result.text, sizeof result.text, "%s", text);
  result.isLabel = label ? 1 : 0;
  result.lineNumber = 9;
  return result;
}

// The form name=value with an unquoted value, so both the item and its value count as labels.
IRSyntaxItem_t withValue(const char* text, const char* value) {
  IRSyntaxItem_t result = item(text);
  result.hasValue = result.valueIsLabel = 1;
  std::snprintf(result.value, sizeof result.value, "%s", value);
  return result;
}

// Works on a copy and returns it, so it can be wrapped around item() or withValue() inside a table
// row.
IRSyntaxItem_t withUnit(IRSyntaxItem_t result, const char* unit) {
  result.hasUnit = 1;
  std::snprintf(result.unit, sizeof result.unit, "%s", unit);
  return result;
}

// One call of IRCheckItem. The check receives a bare array of pointers without a length, so the
// first item's nrOfParameters must agree with the number of items that follow it. The message is
// given without its "InputReader: Error: " prefix.
struct ItemCase {
  int type;
  std::vector<IRSyntaxItem_t> items;  // the item, then its parameters
  int result;
  std::string message;  // empty when accepted
};

// Runs each refused row twice, first as a mandatory item, which must report the fault, and then as
// an optional one, which must give the same result silently.
TEST_F(ItemChecksTest, EveryItemClassAcceptsItsFormAndNamesTheFault) {
  IRSyntaxItem_t fixedParameter = withValue("P", "1");
  fixedParameter.isFixed = 1;
  fixedParameter.lineNumber = 11;
  IRSyntaxItem_t call = item("ACT");
  call.nrOfParameters = 1;
  // "1" is a valid real number, so only the RAW mark can cause the refusal.
  IRSyntaxItem_t raw = item("1");
  raw.rawEng = IR_RAW;
  // Many refused rows are near misses of an accepted one. Keywords match in any case but only as a
  // whole: "soc" passes, "XSOC" and "INCLUDES" do not. Type 99 belongs to no item class, and such
  // an item is accepted without a check, even when it is not a label.
  const std::vector<ItemCase> cases = {
      {IR_ITEM_LABEL, {item("abc")}, 1, ""},
      {IR_ITEM_LABEL, {withValue("abc", "1")}, 0, "No value allowed for item abc"},
      {IR_ITEM_LABEL, {item("abc", false)}, 0, "Invalid (non-label) item abc"},
      {IR_ITEM_IDENTIFIER, {item("A-1_b")}, 1, ""},
      {IR_ITEM_IDENTIFIER, {item("-A")}, 0, "Invalid identifier -A"},
      {IR_ITEM_IDENTIFIER, {withUnit(item("A"), "s")}, 0, "No unit allowed for item A"},
      {IR_ITEM_ACTION_CALL, {call, withValue("P", "1")}, 1, ""},
      {IR_ITEM_ACTION_CALL, {call, fixedParameter}, 0, "FIXED not allowed for item P"},
      {IR_ITEM_STRING, {item("s", false)}, 1, ""},
      {IR_ITEM_STRING, {item("s")}, 0, "Invalid (non-string) item s"},
      {IR_ITEM_STRING, {withUnit(item("s", false), "u")}, 0, "No unit allowed for item s"},
      {IR_ITEM_INTEGER, {item("-12")}, 1, ""},
      {IR_ITEM_INTEGER, {item("1.5")}, 0, "Invalid integer value 1.5"},
      {IR_ITEM_SOC, {item("soc")}, 1, ""},
      {IR_ITEM_SOC, {item("XSOC")}, 0, "Invalid SOC label XSOC"},
      {IR_ITEM_PTR, {item("ptr")}, 1, ""},
      {IR_ITEM_INCLUDE, {item("INCLUDES")}, 0, "Invalid INCLUDE label INCLUDES"},
      {IR_ITEM_COMMENT, {item("Comment")}, 1, ""},
      {IR_ITEM_WILDCARD, {item("**")}, 0, "Invalid wildcard character **"},
      {IR_ITEM_TIME, {item("01:00:00")}, 1, ""},
      // A time item says the forms it takes: midnight at the end of a day is not 24:00:00.
      {IR_ITEM_TIME, {item("24:00:00")}, 0,
       "Invalid time value 24:00:00 (a time is hh:mm:ss with hours 00 to 23, or D_hh:mm:ss with days (1_00:00:00 is "
       "midnight at the end of the first day), or a date such as 02-Mar-2031 or 02-Mar-2031_00:00:00)"},
      {IR_ITEM_TIME, {item("1_00:00:00")}, 1, ""},
      {IR_ITEM_DATE, {item("01-Jan-2030_10:00:00")}, 1, ""},
      {IR_ITEM_DATE, {item("01:00:00")}, 0, "Invalid absolute time 01:00:00"},
      {IR_ITEM_DELTA_TIME, {item("-1_00:00:00")}, 1, ""},
      {IR_ITEM_DELTA_TIME, {item("01-Jan-2030")}, 0, "Invalid relative time 01-Jan-2030"},
      {IR_ITEM_DELTA_TIME, {item("soon")}, 0, "Invalid time value soon"},
      {IR_ITEM_DATE_OR_DASH, {item("-")}, 1, ""},
      {IR_ITEM_DATE_OR_DASH, {item("--")}, 0, "Invalid time value --"},
      {IR_ITEM_REAL, {withUnit(item("1.5e3"), "Mbytes")}, 1, ""},
      {IR_ITEM_REAL, {item("abc")}, 0, "Invalid real value abc"},
      {IR_ITEM_REAL, {withUnit(item("2"), "bogus")}, 0, "Unknown or incompatible unit bogus"},
      {IR_ITEM_REAL, {raw}, 0, "RAW|ENG not allowed for item 1"},
      {IR_ITEM_PARAM_VALUE, {withValue("N", "1")}, 1, ""},
      {IR_ITEM_PARAM_VALUE, {item("N")}, 0, "No value specified for item N"},
      {99, {item("anything", false)}, 1, ""},
  };
  openFile();
  for (const ItemCase& c : cases) {
    // The check takes pointers to modifiable items, so it gets a copy of the row. The addresses
    // are collected once the vector is complete, and through a reference; a loop variable by value
    // would leave them all dangling.
    std::vector<IRSyntaxItem_t> items = c.items;
    std::vector<IRSyntaxItem_t*> pointers;
    for (IRSyntaxItem_t& i : items) pointers.push_back(&i);
    // The unit is the one a real value must be compatible with: 1.5e3 [Mbytes] passes and "bogus"
    // does not. The last member makes the item mandatory.
    IRDataItem_t expected{c.type, "Mbytes", 1};
    EXPECT_EQ(IRCheckItem(0, pointers.data(), &expected), c.result) << c.type << " " << c.items[0].text;
    const std::vector<std::string> lines = published();
    if (c.message.empty()) {
      EXPECT_TRUE(lines.empty()) << c.type << " " << c.items[0].text;
      continue;
    }
    const int line = c.items.size() > 1 ? c.items[1].lineNumber : c.items[0].lineNumber;
    EXPECT_EQ(lines, (std::vector<std::string>{kError + c.message, "   In file t.itl at line " + std::to_string(line)}))
        << c.type << " " << c.items[0].text;
    // An optional item is only probed: nothing is reported.
    expected.mandatory = 0;
    EXPECT_EQ(IRCheckItem(0, pointers.data(), &expected), 0);
    EXPECT_TRUE(published().empty());
  }
}

// The last two time texts parsed are remembered: a text met again (after
// others pushed it out, or with the milliseconds switch changed) gets its own
// answer, never one of another text or of the other switch.
TEST_F(ItemChecksTest, RememberedTimeTextsAnswerAsParsingThemAgainWould) {
  // For a text that is no time, type and value are expected as well: the parser has to overwrite
  // both, with a relative time of 0.
  struct Case {
    const char* text;
    int allowMilliSecs;
    bool parsed;
    YRKTimeType_t type;
    double value;
  };
  // The order of the rows is the test. The first three repeat one text while the switch changes,
  // giving 1.0, 1.5 and 1.0 again. Three different texts follow, one more than is remembered,
  // before 001.00:00:00 returns. "001.00:00:0" lacks just the last digit of a remembered text and
  // must still fail. Noon of day 001 of 2000 has the value 0.0, like a failed parse, so only the
  // result and the type tell these apart.
  const Case cases[] = {
      {"000.00:00:01.5", 0, true, YRK_RELATIVE_TIME, 1.0},
      {"000.00:00:01.5", 1, true, YRK_RELATIVE_TIME, 1.5},
      {"000.00:00:01.5", 0, true, YRK_RELATIVE_TIME, 1.0},
      {"001.00:00:00", 0, true, YRK_RELATIVE_TIME, 86400.0},
      {"-00:00:10", 0, true, YRK_RELATIVE_TIME, -10.0},
      {"2000-001T12:00:00Z", 0, true, YRK_ABSOLUTE_TIME, 0.0},
      {"001.00:00:00", 0, true, YRK_RELATIVE_TIME, 86400.0},
      {"-00:00:10", 0, true, YRK_RELATIVE_TIME, -10.0},
      {"001.00:00:0", 0, false, YRK_RELATIVE_TIME, 0.0},
      {"2000-001T12:00:00Z", 0, true, YRK_ABSOLUTE_TIME, 0.0},
      {"P_ON", 0, false, YRK_RELATIVE_TIME, 0.0},
      {"2000-001T12:00:00Z", 0, true, YRK_ABSOLUTE_TIME, 0.0},
  };
  for (const Case& c : cases) {
    YRKInputAllowMilliSecs = c.allowMilliSecs;
    // 42 is no row's value, so a parse that leaves its output untouched cannot pass.
    YRKTimeType_t type = YRK_ABSOLUTE_TIME;
    double value = 42;
    EXPECT_EQ(IRParseTime(c.text, &type, &value), c.parsed) << c.text << " " << c.allowMilliSecs;
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(value, c.value) << c.text << " " << c.allowMilliSecs;
  }
  // The switch is global and would otherwise carry over into later tests.
  YRKInputAllowMilliSecs = 0;
}

TEST_F(ItemChecksTest, TimesAreRelativeToTheFileAndInsideItsWindow) {
  openFile();
  double t = -1;
  // One hour after the reference date is 3600 s, exactly the end of the window, so the end itself
  // still belongs to it.
  EXPECT_EQ(IRCheckAbsoluteTime("01-Jan-2030_01:00:00", 0, &t), 1);
  EXPECT_DOUBLE_EQ(t, 3600);
  EXPECT_EQ(IRCheckRelativeTime("00:30:00", 0, &t), 1);
  EXPECT_DOUBLE_EQ(t, 1800);
  EXPECT_TRUE(published().empty());

  // One second past the end is refused. The limit is printed as a date because the time was given
  // as one; for a relative time, as further down, it is printed as days and hours.
  EXPECT_EQ(IRCheckAbsoluteTime("01-Jan-2030_01:00:01", 0, &t), 0);
  EXPECT_EQ(published(), (std::vector<std::string>{
                             kError + "Time value 01-Jan-2030_01:00:01 after file end time 1-January-2030_01:00:00",
                             "   In file t.itl at line 2"}));
  // The second argument is an event delta that is added before the comparison: 00:59:30 is 3570 s,
  // plus 60 gives 3630, beyond 3600. The text alone would lie inside the window, so the Info line
  // adds the actual time.
  EXPECT_EQ(IRCheckAbsoluteTime("01-Jan-2030_00:59:30", 60, &t), 0);
  EXPECT_EQ(published(),
            (std::vector<std::string>{
                kError + "Time value 01-Jan-2030_00:59:30 after file end time 1-January-2030_01:00:00",
                "   In file t.itl at line 2", "   Info: Actual time 1-January-2030_01:00:30 (event delta time 0_00:01:00)"}));
  // 600 - 900 = -300 s, five minutes before the start of the window at 0.
  EXPECT_EQ(IRCheckRelativeTime("00:10:00", -900, &t), 0);
  EXPECT_EQ(published(), (std::vector<std::string>{kError + "Time value 00:10:00 before file start time 0_00:00:00",
                                                   "   In file t.itl at line 2",
                                                   "   Info: Actual time -0_00:05:00 (event delta time -0_00:15:00)"}));
  // Without a reference date neither form can be placed, and each gives its own reason. Both
  // checks run before published() is called, so their messages arrive together and in order.
  IRGetCurrentFileLevel()->refDateDefined = 0;
  EXPECT_EQ(IRCheckAbsoluteTime("01-Jan-2030", 0, &t), 0);
  EXPECT_EQ(IRCheckRelativeTime("00:10:00", 0, &t), 0);
  EXPECT_EQ(published(),
            (std::vector<std::string>{kError + "Absolute time value 01-Jan-2030 not allowed", "   In file t.itl at line 2",
                                      "   Info: File absolute start time not defined",
                                      kError + "Relative time value 00:10:00 not allowed", "   In file t.itl at line 2",
                                      "   Info: File reference date not defined"}));
  IRGetCurrentFileLevel()->includeType = IR_INCLUDE_EVENT_RELATIVE;  // times relative to an event need no date
  EXPECT_EQ(IRCheckRelativeTime("00:10:00", 0, &t), 1);
}

TEST_F(ItemChecksTest, HeaderlessTimelineWindowGrowsToTakeEveryTime) {
  // Set before any file is opened, so that both levels are opened with the switch on.
  CRITLHasNoHeader = 1;
  openFile();
  // A second level on top of t.itl, to show that growth reaches the enclosing file too. The test
  // gives a reference date to t.itl only, and the results below are still counted from it.
  ASSERT_EQ(IRSetNewFileLevel(IR_INCLUDE_GLOBAL, nullptr, 0, nullptr, IR_FILE_ITL, 0, 0, 0, nullptr, 0, 0, "n.itl"),
            1);
  double t = 0;
  // 7200 s lies beyond the window's end of 3600. With a header this would be an error; here the
  // end moves to 7200 in both levels and in the overall timeline and pointing ranges.
  EXPECT_EQ(IRCheckAbsoluteTime("01-Jan-2030_02:00:00", 0, &t), 1);
  EXPECT_DOUBLE_EQ(t, 7200);
  EXPECT_DOUBLE_EQ(IRFileLevelInfo[0]->endTime, 7200);
  EXPECT_DOUBLE_EQ(IRFileLevelInfo[1]->endTime, 7200);
  EXPECT_DOUBLE_EQ(IRTimelineEndTime, 7200);
  EXPECT_DOUBLE_EQ(IRPointingEndTime, 7200);
  // The start gives way in the same manner, from 0 down to -600 s.
  EXPECT_EQ(IRCheckRelativeTime("-00:10:00", 0, &t), 1);
  EXPECT_DOUBLE_EQ(IRFileLevelInfo[0]->startTime, -600);
  EXPECT_DOUBLE_EQ(IRTimelineStartTime, -600);
  EXPECT_TRUE(published().empty());
}

// Numbers are empty for a refused text, and the message is empty for an accepted one.
struct StepCase {
  std::string text;
  std::vector<int> numbers;
  std::string message;
};

// Gives the open file the base number 4.1, as if inherited, and then parses each text against it.
TEST_F(ItemChecksTest, StepNumbersContinueTheInheritedOneAndStayWithinRange) {
  openFile();
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  IRStepNumber_t base{0, nullptr};
  ASSERT_EQ(IRGetStepNumber("4.1", &base), 1);
  // The level's own number is released before it is overwritten. The copy has its own array, which
  // is why the local base can be freed straight after.
  IRFreeStepNumber(&level->baseStepNumber);
  ASSERT_EQ(IRCopyStepNumber(&base, &level->baseStepNumber), 1);
  IRFreeStepNumber(&base);
  // A leading dot continues the base, so ".2" becomes 4.1.2, while "3.1.2" ignores it. Each
  // sub-number may go up to 99999. An empty sub-number is refused wherever it stands: in the
  // middle, at the end or as the whole text.
  const std::vector<StepCase> cases = {
      {"3.1.2", {3, 1, 2}, ""},
      {".2", {4, 1, 2}, ""},
      {"99999", {99999}, ""},
      {"100000", {}, "Invalid sub-number 100000... in step number 100000"},
      {"3..1", {}, "Missing sub-number in step number 3..1"},
      {"3.", {}, "Missing sub-number in step number 3."},
      {"", {}, "Missing sub-number in step number "},
      {"3a", {}, "Invalid character a in step number 3a"},
      {"5%", {}, "Invalid character %% in step number 5%"},
  };
  for (const StepCase& c : cases) {
    // Starts with a count of 7 and no array on purpose. A refused text must bring the count back
    // to 0, otherwise building the vector below would read seven numbers through a null pointer.
    IRStepNumber_t number{7, nullptr};
    EXPECT_EQ(IRGetStepNumber(c.text.c_str(), &number), c.message.empty() ? 1 : 0) << c.text;
    EXPECT_EQ(std::vector<int>(number.number, number.number + number.nrOfNumbers), c.numbers) << c.text;
    const std::vector<std::string> lines = published();
    if (c.message.empty()) {
      EXPECT_TRUE(lines.empty()) << c.text;
      // An accepted number is also remembered in the file level as the last one used.
      EXPECT_EQ(std::vector<int>(level->lastStepNumber.number,
                                 level->lastStepNumber.number + level->lastStepNumber.nrOfNumbers),
                c.numbers);
    } else {
      // Fatal, because the first line is read right after it.
      ASSERT_FALSE(lines.empty()) << c.text;
      EXPECT_EQ(lines[0], kError + c.message);
    }
    IRFreeStepNumber(&number);
  }
}

// The messages are listed in the order they are published, without their "Error" or "Info"
// prefixes and without the lines that give the place.
struct EventCase {
  std::string line;
  int accepted;
  std::vector<std::string> messages;
};

TEST_F(ItemChecksTest, EventReferencesTakeTheirQualifiersOrNameTheFault) {
  // The first qualifier settles the kind of event: COUNT makes it counted, while numbers or times
  // make it specific, and a later qualifier of the other kind is refused. So COUNT followed by
  // EARLIEST blames EARLIEST, and MAX_NR followed by COUNT blames COUNT. EXP and ITEM are valid
  // only together, and a range must not end before it begins.
  const std::vector<EventCase> refused = {
      {"AOS(COUNT=0)", 0, {"Parameter value 0 out of range", "In parameter COUNT of event AOS"}},
      {"AOS(COUNT=x)", 0, {"Parameter value x not an integer", "In parameter COUNT of event AOS"}},
      {"AOS(MIN_NR=-1)", 0, {"Parameter value -1 out of range", "In parameter MIN_NR of event AOS"}},
      {"AOS(MAX_NR=100000)", 0, {"Parameter value 100000 out of range", "In parameter MAX_NR of event AOS"}},
      // beyond a signed 32-bit number, never held at its largest value
      {"AOS(COUNT=2147483648)", 0, {"Parameter value 2147483648 not an integer", "In parameter COUNT of event AOS"}},
      {"AOS(TIME_REF=UTC+3PD)", 0, {"Unknown time reference UTC+3PD", "In parameter TIME_REF of event AOS"}},
      {"AOS(RESOLVE=LATER)", 0, {"Unknown resolve event LATER", "In parameter RESOLVE of event AOS"}},
      {"AOS(EXP=-E ITEM=I)", 0, {"Parameter value -E not an identifier", "In parameter EXP of event AOS"}},
      {"AOS(EARLIEST=soon)", 0, {"Invalid time value soon", "In parameter EARLIEST of event AOS"}},
      {"AOS(COUNT=2 EARLIEST=00:10:00)", 0, {"Invalid parameter EARLIEST for counted event AOS"}},
      {"AOS(MAX_NR=2 COUNT=2)", 0, {"Invalid parameter COUNT for specific event AOS"}},
      {"AOS(FOO=1)", 0, {"Unknown parameter FOO for event AOS"}},
      {"AOS(COUNT=1 COUNT=2)", 0, {"Parameter COUNT multiple defined for event AOS"}},
      {"AOS(COUNT)", 0, {"Parameter COUNT of event AOS has no value"}},
      {"AOS(COUNT=\"2\")", 0, {"Invalid (non-label) value 2"}},
      {"AOS(COUNT=2 [s])", 0, {"No unit allowed for item COUNT"}},
      {"AOS(EXP=E)", 0, {"No item defined for event AOS", "Item must be defined if experiment defined"}},
      {"AOS(ITEM=I)", 0, {"No experiment defined for event AOS", "Experiment must be defined if item defined"}},
      {"AOS(EARLIEST=00:20:00 LATEST=00:10:00)",
       0,
       {"Invalid time window for specific event AOS", "Latest time 0_00:10:00 before earliest time 0_00:20:00"}},
      {"AOS(MIN_NR=5 MAX_NR=3)",
       0,
       {"Invalid number range for specific event AOS", "Maximum number 3 before minimum number 5"}},
  };
  openFile();
  for (const EventCase& c : refused) {
    IREventEntry_t entry{};
    IRGetCurrentFileLevel()->fileState = IR_STATE_BODY;
    EXPECT_EQ(checkEventLine(c.line, &entry), c.accepted) << c.line;
    EXPECT_EQ(entry.experiment, nullptr);
    EXPECT_EQ(entry.item, nullptr);
    std::vector<std::string> texts;
    for (const std::string& line : published()) {
      // Places are dropped. "   Info: " is 9 characters long, and any other line is taken to be an
      // error and loses the length of that prefix. A warning would be cut at the wrong point and
      // so fail the comparison.
      if (line.rfind("   In file", 0) == 0) continue;
      texts.push_back(line.rfind("   Info: ", 0) == 0 ? line.substr(9) : line.substr(kError.size()));
    }
    EXPECT_EQ(texts, c.messages) << c.line;
  }
}

// Event files carry counts above the window numbers' bound of 99999.
TEST_F(ItemChecksTest, ACountIsAnyPositiveSignedNumber) {
  openFile();
  IRGetCurrentFileLevel()->fileState = IR_STATE_BODY;
  // 2147483647 is the largest signed 32-bit number; one more is refused in the table of the test
  // before.
  for (const auto& c : {std::make_pair("AOS(COUNT=100000)", 100000), std::make_pair("AOS(COUNT=2147483647)", 2147483647)}) {
    IREventEntry_t entry{};
    // The streamed part is evaluated only on failure, so published() empties the buffer just when
    // its messages are needed.
    ASSERT_EQ(checkEventLine(c.first, &entry), 1) << c.first << "\n" << ::testing::PrintToString(published());
    EXPECT_EQ(entry.kind, IR_COUNTED_EVENT) << c.first;
    EXPECT_EQ(entry.countFrom, c.second) << c.first;
  }
}

TEST_F(ItemChecksTest, EventReferenceKindsAndWindows) {
  openFile();
  // A non-zero offset makes it visible in the windows below that the file's offset is added to
  // them.
  IRGetCurrentFileLevel()->totalOffset = 100;
  IRGetCurrentFileLevel()->fileState = IR_STATE_BODY;
  std::vector<IREventEntry_t> entries;
  // The checks below refer to these lines by index, from 0 to 4, so a new line belongs at the end.
  for (const char* line : {"AOS", "AOS(COUNT=3 TIME_REF=utc+pd)", "AOS(MIN_NR=5 EARLIEST=00:10:00)",
                           "AOS(RESOLVE=ORIGINAL COUNT=2 EXP=E ITEM=I)", "AOS(RESOLVE=ORIGINAL) 00:05:00"}) {
    IREventEntry_t entry{};
    ASSERT_EQ(checkEventLine(line, &entry), 1) << line;
    entries.push_back(entry);
  }
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].kind, IR_GENERIC_EVENT);
  EXPECT_EQ(entries[0].sourceLine, -1);
  EXPECT_EQ(entries[1].kind, IR_COUNTED_EVENT);
  // COUNT alone sets the first count and leaves the other at 0. The time reference is recognised
  // in lower case too.
  EXPECT_EQ(entries[1].countFrom, 3);
  EXPECT_EQ(entries[1].countTo, 0);
  EXPECT_EQ(entries[1].timeRef, IR_UTC_PLUS_PD);
  EXPECT_EQ(entries[2].kind, IR_SPECIFIC_EVENT);
  // MAX_NR and LATEST were not given: the number stays 0, while the window runs to the end of the
  // file, 3600 + 100.
  EXPECT_EQ(entries[2].minNumber, 5);
  EXPECT_EQ(entries[2].maxNumber, 0);
  EXPECT_DOUBLE_EQ(entries[2].windowStart, 600 + 100);  // the file's offset is added
  EXPECT_DOUBLE_EQ(entries[2].windowEnd, 3600 + 100);
  EXPECT_EQ(entries[3].resolveMode, IR_RESOLVE_ORIGINAL);
  EXPECT_EQ(entries[3].hasExpItem, 1);
  EXPECT_STREQ(entries[3].experiment, "E");
  EXPECT_STREQ(entries[3].item, "I");
  // ORIGINAL needs a COUNT, which this line lacks. The reference is still accepted, with the mode
  // changed to EXTERNAL and a warning; the line before it has a count and keeps ORIGINAL.
  EXPECT_EQ(entries[4].resolveMode, IR_RESOLVE_EXTERNAL);
  EXPECT_EQ(entries[4].hasDelta, 1);
  EXPECT_DOUBLE_EQ(entries[4].deltaTime, 300);
  EXPECT_EQ(entries[4].kind, IR_GENERIC_EVENT);  // top-level file: stays generic
  // The single warning takes three lines: its text, its place, which is not compared, and the Info
  // line.
  const std::vector<std::string> lines = published();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "InputReader: Warning: Resolve event AOS ORIGINAL needs event count");
  EXPECT_EQ(lines[2], "   Info: Resolve ORIGINAL ignored, set to EXTERNAL");
  // The names belong to the caller once a reference is accepted. Copying an entry into the vector
  // copies only the pointers, so each name is released once, through the vector.
  for (IREventEntry_t& entry : entries) {
    IRFreeMemory(entry.experiment);
    IRFreeMemory(entry.item);
  }

  // In an included file an event with a delta is looked for inside the file's window.
  entries.clear();
  // With t.itl still open, this level counts as an included file, which is what turns the event
  // from generic into specific.
  ASSERT_EQ(IRSetNewFileLevel(IR_INCLUDE_GLOBAL, nullptr, 0, nullptr, IR_FILE_ITL, 0, 0, 0, nullptr, 0, 0, "n.itl"),
            1);
  IRGetCurrentFileLevel()->fileState = IR_STATE_BODY;
  IREventEntry_t nested{};
  ASSERT_EQ(checkEventLine("LOS 00:05:00", &nested), 1);
  entries.push_back(nested);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, IR_SPECIFIC_EVENT);
  // Event time plus delta has to fall inside the file's window of 0 to 3600 s, so with a delta of
  // 300 the event itself is looked for from -300 to 3300. The offset of 100 set on t.itl does not
  // enter these values.
  EXPECT_DOUBLE_EQ(entries[0].windowStart, -300);
  EXPECT_DOUBLE_EQ(entries[0].windowEnd, 3300);
  EXPECT_EQ(entries[0].minNumber, 0);
}

}  // namespace
