#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "EventsFixture.h"
#include "YRK/YRKNG/src/Events/DerivedEvents.h"

namespace {

using yrkng::DerivedEvents;

class DerivedEventsTest : public EventsFixture {
 protected:
  // Generates the derived events of a file written with `text`; the input
  // reader's messages are published and the highest severity answered.
  int generate(const std::string& text) {
    write("derived_events.def", text);
    return generatePath(dir / "derived_events.def");
  }
  int generatePath(const std::string& path) {
    IRResetErrorBuffer();
    DerivedEvents().generateDerivedEvents(path, false);
    const int severity = IRGetErrorSeverity();
    logger.clear();
    IRPublishErrorBuffer(YRK_SEVERITY_DEBUG, 0);
    return severity;
  }
};

TEST_F(DerivedEventsTest, DerivedEventsJoinTheInputEventsAndResolveTimelineEntries) {
  readTimeline("DM_ON 00:05:00 CAM IDLE\nDC_OFF(COUNT=1) CAM SCIENCE\n");
  ASSERT_LT(generatePath(fixtures() + "/derived_events.def"), YRK_SEVERITY_WARNING) << allLines();
  // An eclipse with a burn inside (the first) and ten minutes into the pass.
  EXPECT_EQ(inputEvents(),
            (std::vector<std::string>{"ECL_START 3600 #1", "DC_ON 3600 #1", "BURN_ON 5400", "ECL_END 7200 #1",
                                      "DC_OFF 7200 #1", "PASS_ON 10800 #1", "DM_ON 11400", "PASS_OFF 14400 #1",
                                      "WOL_B 14400", "WOL_A 16200", "ECL_START 18000 #2", "ECL_END 21600 #2",
                                      "SLOT_ON 25200 #1", "SLOT_OFF 28800 #1", "BLK_ON 32400 #2", "BLKE 34200 #2"}));
  EXPECT_EQ(indexedEvents(itemOf("DC_ON")), (std::vector<std::string>{"DC_ON 3600 #1", "DC_OFF 7200 #1"}));
  logger.clear();
  EHResolveEvents(1, 0);
  ASSERT_EQ(EHExecutionState, EH_STATE_INITIALISED) << allLines();
  EXPECT_EQ(timeline(), (std::vector<std::string>{"7200 CAM SCIENCE", "11700 CAM IDLE"}));
}

// A 0x1A byte is a byte like any other, not the end of the file that a
// text-mode read on Windows would make it: the line that holds it is read,
// and refused.
TEST_F(DerivedEventsTest, AnEndOfFileCharacterIsReadAsPartOfItsLine) {
  readTimeline("");
  const int severity = generate("DERIV_M = (WOL_A)\n\x1A DERIV_X (WOL_B)\n");
  EXPECT_EQ(severity, YRK_SEVERITY_ERROR);
  EXPECT_EQ(linesFrom("Invalid syntax", 1),
            (std::vector<std::string>{"InputReader: Error: Invalid syntax in line 2 in file '" +
                                      (dir / "derived_events.def") + "'"}));
}

TEST_F(DerivedEventsTest, FileProblemsAreReportedPerLineAndStatementAndFailTheLoad) {
  readTimeline("");
  const int severity = generate(
      "# derived\r\n"
      "   \r\n"
      "   # indented comment\n"
      "DERIV_M = (WOL_A) # trailing note\n"
      "DERIV_M (WOL_B)\n"
      "NOT_DEFINED = (WOL_B)\n"
      "DERIV_C = (BURN_ON)\n"
      "DERIV_C = [ECL_START, ECL_END+1]\n"
      "DERIV_M = [ECL_START, ECL_END]\n");
  // The loader reads the input reader's severity after the generation: an
  // error must still be there.
  EXPECT_EQ(severity, YRK_SEVERITY_ERROR);
  const std::string path = dir / "derived_events.def";
  EXPECT_EQ(linesFrom("Invalid syntax", 2),
            (std::vector<std::string>{"InputReader: Error: Invalid syntax in line 5 in file '" + path + "'",
                                      "   Info: Line discarded. Continue processing file"}));
  // A statement's Error ends with the file and line of the statement.
  EXPECT_TRUE(logged("InputReader: Error: Derived event 'NOT_DEFINED' is not defined in the event definition file (in "
                     "file " + path + " at line 6)"))
      << allLines();
  EXPECT_TRUE(logged("InputReader: Error: Derived event 'DERIV_C' is not defined as momentary (in file " + path +
                     " at line 7)"))
      << allLines();
  EXPECT_EQ(linesFrom("Invalid event delta time", 2),
            (std::vector<std::string>{
                "InputReader: Error: Invalid event delta time in expression 'ECL_END+1' (in file " + path +
                    " at line 8)",
                "   Info: Derived event 'DERIV_C' discarded."}));
  // Statements before and after the failures still ran: the wheel off-loading and
  // a period query giving its starts to a momentary event.
  std::vector<std::string> derived;
  for (const std::string& occurrence : inputEvents())
    if (occurrence.compare(0, 2, "DM") == 0 || occurrence.compare(0, 2, "DC") == 0) derived.push_back(occurrence);
  EXPECT_EQ(derived, (std::vector<std::string>{"DM_ON 3600", "DM_ON 16200", "DM_ON 18000"}));
}

// A file saved with carriage returns alone (here after a first line ended by
// both) has as many lines as it shows: each statement runs, and a line's
// number in a message counts every end.
TEST_F(DerivedEventsTest, ALoneCarriageReturnEndsALineAsALineFeedDoes) {
  readTimeline("");
  EXPECT_EQ(generate("# wheels\r\nDERIV_M = (WOL_A)\rDERIV_M (WOL_B)\rDERIV_M = (WOL_B)\r"), YRK_SEVERITY_ERROR);
  EXPECT_EQ(linesFrom("Invalid syntax", 1),
            (std::vector<std::string>{"InputReader: Error: Invalid syntax in line 3 in file '" +
                                      (dir / "derived_events.def") + "'"}));
  std::vector<std::string> derived;
  for (const std::string& occurrence : inputEvents())
    if (occurrence.compare(0, 2, "DM") == 0) derived.push_back(occurrence);
  // The off-loadings of wheel B (14400 s) and A (16200 s), one statement each.
  EXPECT_EQ(derived, (std::vector<std::string>{"DM_ON 14400", "DM_ON 16200"}));
}

TEST_F(DerivedEventsTest, AMissingFileIsAnErrorAndAFileOfCommentsGivesNothing) {
  readTimeline("");
  EXPECT_EQ(generatePath(dir / "none.def"), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("file does not exist or is not readable")) << allLines();
  EXPECT_FALSE(logged("parsed successfully"));
  EXPECT_EQ(generate("# nothing\n\n  #\n"), YRK_SEVERITY_DEBUG);
  EXPECT_TRUE(logged("parsed successfully")) << allLines();
  EXPECT_EQ(EHNrOfInputEvents, 13);
}

// The unit repeated up to at least `length` characters.
std::string repeated(const std::string& unit, size_t length) {
  std::string text;
  while (text.size() < length) text += unit;
  return text;
}

// A statement line of any length is read or refused without exhausting the
// stack, in time proportional to its length: each form of a long line at
// 50,000 characters within a second, and four times as long at most about
// four times slower (best of three runs each, with a margin for a loaded
// machine; a cost growing with the square of the length is sixteen times).
TEST_F(DerivedEventsTest, LongStatementsAreReadOrRefusedInTimeProportionalToTheirLength) {
  readTimeline("");
  const struct {
    const char* form;
    std::function<std::string(size_t)> statement;
    bool accepted;
  } forms[] = {
      {"letters only", [](size_t n) { return "DERIV_M = " + std::string(n, 'x'); }, false},
      {"opening brackets", [](size_t n) { return "DERIV_M = " + std::string(n, '('); }, false},
      {"one long event label", [](size_t n) { return "DERIV_M = (" + std::string(n, 'X') + ")"; }, false},
      {"logical operators", [](size_t n) { return "DERIV_M = (WOL_A)" + repeated(" AND (WOL_A)", n); }, false},
      {"operators without blanks", [](size_t n) { return "DERIV_M = (WOL_A)" + repeated("AND", n); }, false},
      {"blanks inside a period",
       [](size_t n) { return "DERIV_C = [ECL_START" + std::string(n, ' ') + ", ECL_END]"; }, true},
      {"blanks before WHERE",
       [](size_t n) { return "DERIV_C = ([ECL_START, ECL_END])" + std::string(n, ' ') + "WHERE COUNT(BURN_ON) >= 1"; },
       true},
      {"WHERE repeated", [](size_t n) { return "DERIV_C = ([ECL_START, ECL_END])" + repeated(") WHERE (", n); }, false},
      {"long count label",
       [](size_t n) { return "DERIV_C = ([ECL_START, ECL_END]) WHERE COUNT(" + std::string(n, 'B') + ") >= 1"; },
       false},
      {"count digits",
       [](size_t n) { return "DERIV_C = ([ECL_START, ECL_END]) WHERE COUNT(BURN_ON) >= " + std::string(n, '1'); },
       true},
      {"duration arguments",
       [](size_t n) {
         return "DERIV_C = ([ECL_START, ECL_END]) WHERE DURATION(" + repeated("PASS_ON) > 01:00:0", n) + ") > 01:00:00";
       },
       false},
      {"duration keywords",
       [](size_t n) {
         return "DERIV_C = ([ECL_START, ECL_END]) WHERE " + repeated("DURATION ", n) + "(PASS_ON, PASS_OFF) > 01:00:00";
       },
       true},
      {"attribute operators",
       [](size_t n) { return "DERIV_M = (ECL_END ATTRIBUTE(depth " + std::string(n, '<') + " 2))"; }, false},
      {"delta digits", [](size_t n) { return "DERIV_M = (WOL_A+" + std::string(n, '0') + ")"; }, false},
  };
  // The processor time of this process, not the wall clock: the other test
  // programs that ctest runs beside it take the processor away for a while
  // without making the reading any longer.
  const auto seconds = [this](const std::string& line, int& severity) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      const std::clock_t start = std::clock();
      severity = generate(line + "\n");
      best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return best;
  };
  for (const auto& f : forms) {
    int severity = 0;
    const double base = seconds(f.statement(50000), severity);
    EXPECT_LT(base, 1.0) << f.form;
    EXPECT_EQ(severity < YRK_SEVERITY_WARNING, f.accepted) << f.form << ": " << allLines().substr(0, 300);
    const double longer = seconds(f.statement(200000), severity);
    EXPECT_LT(longer, 8 * base + 0.02) << f.form << ": " << base << " s, four times as long " << longer << " s";
  }
}

TEST_F(DerivedEventsTest, TextsOfLinesDatesAndDurations) {
  EXPECT_EQ(DerivedEvents::sanitizeInputLine("  X = (A) # note"), "X = (A) ");
  EXPECT_EQ(DerivedEvents::sanitizeInputLine("# X = (A)"), "");
  EXPECT_EQ(DerivedEvents::sanitizeInputLine(" \t\r"), "");
  EXPECT_TRUE(DerivedEvents::isValidLine("X = (A)"));
  EXPECT_FALSE(DerivedEvents::isValidLine("X = A"));
  const struct {
    double seconds;
    const char* text;
  } durations[] = {{90061.4, "001.01:01:01"}, {59.5, "00:01:00"}, {0, "00:00:00"}, {86400000, "1000.00:00:00"},
                   {3599.4, "00:59:59"}};
  for (const auto& d : durations) EXPECT_EQ(DerivedEvents::date2countDownFormat(d.seconds), d.text) << d.seconds;
  EXPECT_EQ(DerivedEvents::double2date(timeOf("05-Feb-2031_10:20:30")), "5-February-2031_10:20:30");
}

}  // namespace
