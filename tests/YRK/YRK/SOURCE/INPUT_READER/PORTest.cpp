// Fixed-column POR files: requests of H1 to S2 with their P, R, E and Z
// records becoming actions of the timeline, broken records abandoning their
// request only, the strict format, telemetry checks, event-relative ranges,
// embedded ITL lines and file references.
#include <algorithm>
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRNaming.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

using Lines = std::vector<std::string>;

// With the default type the record is 12 characters long, which the record length case counts on:
// 12 plus 18 blanks plus x makes 31, one above the limit of 30. The reader refuses a type other
// than S.
std::string h1(const std::string& name, const std::string& type = "S") {
  return columns({{0, "H1"}, {2, name}, {11, type}});
}
// The parameters field announces how many records follow S2, and P, R, E, ZP and ZD records each
// count as one: two P, two ZP and one ZD need 5. A record beyond the announced number refuses the
// request, so change both together.
std::string h2(const std::string& parameters, const std::string& timeRef = "", const std::string& flag = "I") {
  return columns({{0, "H2"}, {2, flag}, {4, timeRef}, {11, "T"}, {13, "P"}, {15, parameters}});
}
// The arguments are not in column order: release is the last argument but sits at column 2, before
// earliest and latest. The two offsets form one window, so earliest without latest is refused, and
// earliest has to be negative.
std::string h3(const std::string& earliest = "", const std::string& latest = "", const std::string& release = "") {
  return columns({{0, "H3"}, {2, release}, {23, earliest}, {41, latest}});
}
std::string h4(const std::string& date) { return columns({{0, "H4"}, {2, date}}); }
// Event, count and delta place the request relative to an event, and then H4 must be blank.
// Repeats and separation go together, so one without the other is refused. With no arguments the
// record suits a request timed by H4.
std::string s1(const std::string& id = "", const std::string& event = "", const std::string& count = "",
               const std::string& delta = "", const std::string& repeats = "", const std::string& separation = "") {
  return columns({{0, "S1"}, {2, id}, {13, event}, {18, count}, {29, delta}, {47, repeats}, {53, separation}});
}
// The user name ends up as the text of the action, which the tests use as a mark to tell two
// requests apart. The fixed time comes back as the value of the action definition.
std::string s2(const std::string& user = "planner") {
  return columns({{0, "S2"}, {2, "2029-365T00:00:00Z"}, {23, user}});
}
// The value is the second argument but the last field of the line, at column 19. The type must be
// R or E, and giving one without a value is refused.
std::string p(const std::string& name, const std::string& value, const std::string& type = "",
              const std::string& unit = "", const std::string& radix = "") {
  return columns({{0, "P"}, {1, name}, {10, type}, {12, unit}, {17, radix}, {19, value}});
}
// Ties the value of a parameter to an event, so a P record of the same name has to come before it;
// without one the request is refused.
std::string e(const std::string& name, const std::string& event, const std::string& count, const std::string& delta) {
  return columns({{0, "E"}, {1, name}, {10, event}, {15, count}, {26, delta}});
}
// Delta times must increase from one ZP record to the next: 00:00:10 followed by 00:00:10.000 is
// the same instant and is refused. The value starts at column 23, two columns further right than
// in a ZD record.
std::string zp(const std::string& delta, const std::string& value) { return columns({{0, "ZP"}, {3, delta}, {23, value}}); }
std::string zd(const std::string& delta, const std::string& value) { return columns({{0, "ZD"}, {3, delta}, {21, value}}); }
std::string r(const std::string& name, const std::string& value) { return columns({{0, "R"}, {1, name}, {10, value}}); }

// Ends each element with a newline, the last one too. An element may hold a newline itself and
// then stands for two records, as in the case with two ZP records.
std::string joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A request for TAKE at ten minutes without parameters, as lines.
Lines take() {
  // Tests replace records by their index: H1 is 0, H2 is 1, H3 is 2, H4 is 3, S1 is 5 and S2 is 6.
  // A record inserted here would shift the ones after it.
  return {h1("TAKE"), h2("0"), h3(), h4("2030-001T00:10:00Z"), "H5", s1(), s2()};
}

std::vector<std::string> error(const std::string& text, const std::vector<std::string>& notes = {}) {
  std::vector<std::string> lines{kError + text};
  for (const std::string& note : notes) lines.push_back(kInfo + note);
  return lines;
}

// The tests write plan.por, read it and compare the findings and the resulting entries. A new read
// replaces the timeline of the one before, which the looping tests rely on when they expect a
// single entry in each round.
class PORTest : public InputReaderFixture {
 protected:
  void SetUp() override {
    InputReaderFixture::SetUp();
    describe();
  }
  // Without a range the header spans one day from 2030-001 and announces the given number of
  // requests. With a range, that text becomes the second header line and the requests argument has
  // no effect: the number then has to stand in the range itself, at column 80 in the
  // event-relative form.
  int readPOR(int requests, const Lines& lines, const std::string& range = "") {
    const std::string header = range.empty() ? porHeader(1, "2030-001T00:00:00Z", "2030-002T00:00:00Z", requests)
                                             : porHeader(1, "", "", 0).substr(0, 31) + "\n" + range + "\n";
    write("plan.por", header + joined(lines));
    return readTimeline("plan.por");
  }
  // Neither accessor checks its index, so a test first asserts the number of entries or the
  // outcome of the read.
  static const IRActionDef_t* action(int n) { return IRGetTimelineEntry(n)->actionDef; }
  static const DRParameterCall_t* parameter(int n, int p) { return action(n)->actionCall->parameter[p]; }
};

// Three requests placed in three ways: at a time, relative to an event, and repeated. The file has
// TAKE, MEASURE, UPLOAD, but the event request comes first in the timeline, so below index 0 is
// MEASURE, 1 is TAKE and 2 is UPLOAD.
TEST_F(PORTest, RequestsBecomeActionsWithTheirValuesEventsAndProfiles) {
  // Longer than any fixed-column field.
  const std::string table(300, 'A');
  ASSERT_EQ(readPOR(3, {h1("TAKE"), h2("5"), h3(), h4("2030-001T00:10:00Z"), "H5first request", s1("ID1"), s2(),
                        p("EXPOSURE", "2", "E", "sec"), p("FILTER", "1", "R", "", "D"), zp("00:00:00", "10.5"),
                        zp("00:01:00", "20"), zd("00:00:10", "1000"),
                        // Relative to an event, inside a window.
                        h1("MEASURE"), h2("3", "+PD"), h3("-00:05:00", "00:05:00"), h4(""), "H5",
                        s1("", "AOS", "2", "00:00:30"), s2(), p("WHEN", "0", "R", "", "D"),
                        e("WHEN", "AOS", "1", "00:00:10"), p("OFFSET", "-5", "", "", "D"),
                        // Repeated, with a long value.
                        h1("UPLOAD"), h2("1"), h3(), h4("2030-001T01:00:00Z"), "H5", s1("", "", "", "", "2", "00:10:00"),
                        s2(), r("DATA", table)}),
            YRK_SEVERITY_OK)
      << allLines();
  // Times are seconds from the start of the range, so 00:10:00 gives 600. OFFSET was written
  // without a type and still shows RAW. The 300 character text is cut to 36 characters and dots
  // for display, while the record keeps it whole.
  EXPECT_EQ(entries(), (Lines{"AOS_2+30 CAM * MEASURE(WHEN=00-001T12:00:00Z RAW OFFSET=-5 RAW)",
                              "600 CAM * TAKE(EXPOSURE=2[sec] ENG FILTER=1 RAW)",
                              "3600 CAM * UPLOAD(DATA=\"" + std::string(36, 'A') + "...\" RAW)"}));
  // The profiles and the repetition.
  EXPECT_EQ(describeDefinition(action(1)), "P=0:10.5,60:20 D=10:1000");
  EXPECT_EQ(describeDefinition(action(2)), "R=2/600");
  // The event of the request, with the H2 time reference and the H3 window.
  const IREventEntry_t* event = IRGetTimelineEntry(0)->eventEntry;
  EXPECT_EQ(event->kind, IR_COUNTED_EVENT);
  EXPECT_EQ(event->timeRef, IR_UTC_PLUS_PD);
  EXPECT_EQ(event->hasWindow, 1);
  EXPECT_DOUBLE_EQ(event->earliestOffset, -300);
  EXPECT_DOUBLE_EQ(event->latestOffset, 300);
  // The event of the WHEN value.
  const DRParameterCall_t* when = parameter(0, 0);
  // The E record leaves the value itself a date and keeps the event beside it in the call: label,
  // count and offset, where 00:00:10 becomes 10 seconds.
  EXPECT_EQ(when->hasEventRef, 1);
  EXPECT_STREQ(when->eventLabel, "AOS");
  EXPECT_EQ(when->eventCount, 1);
  EXPECT_DOUBLE_EQ(when->eventDelta, 10);
  EXPECT_EQ(when->value->valueType, DR_VALUE_DATE);
  // The whole long value, broken after 64 characters.
  const DRParamValue_t* data = parameter(2, 0)->value;
  ASSERT_EQ(data->hasLongText, 1);
  const std::string row(64, 'A');
  // 300 characters make four full rows of 64, which is 256, and a last row of 44 with no newline
  // after it.
  EXPECT_EQ(std::string(data->longText), row + "\n" + row + "\n" + row + "\n" + row + "\n" + std::string(44, 'A'));
  EXPECT_EQ(data->valueType, DR_VALUE_OCTET);
  // The bookkeeping of H5, S1 and S2.
  const IRActionDef_t* first = action(1);
  EXPECT_STREQ(first->label, "first request");
  EXPECT_STREQ(first->uniqueId, "ID1");
  EXPECT_STREQ(first->text, "planner");
  EXPECT_DOUBLE_EQ(first->value, timeValue("2029-365T00:00:00Z"));
}

// Each case puts a pair of header lines before the same valid request. A refused header stops the
// read: the request adds no entry, and no finding about missing requests follows.
TEST_F(PORTest, HeaderLines) {
  // This line is 29 characters long, so the three added in the length case bring it to 32. The ITL
  // time 31-Dec-2029_00:00:00 is two characters longer than this one and ends exactly at the limit
  // of 31, so that case gets as far as the time format.
  const std::string primary = columns({{0, "POR_"}, {5, "00001"}, {11, "2029-365T00:00:00Z"}});
  const std::string secondary = columns({{0, "2030-001T00:00:00Z"}, {21, "2030-002T00:00:00Z"}, {42, "1"}});
  struct Case {
    std::string primary;
    std::string secondary;
    std::vector<std::string> findings;  // empty: the request is read
  };
  const std::vector<Case> cases = {
      {columns({{0, "LOR_"}, {5, "00000"}, {11, "2029-365T00:00:00Z"}}), secondary, {}},
      // The range four positions to the right.
      {primary, columns({{0, "HTA"}, {4, "2030-001T00:00:00Z"}, {25, "2030-002T00:00:00Z"}, {46, "1"}}), {}},
      {primary + "  x", secondary, error("POR primary header length too long", {"Found length 32 but maximum length 31"})},
      {columns({{0, "XYZ_"}, {5, "00001"}, {11, "2029-365T00:00:00Z"}}), secondary,
       error("Invalid file type XYZ_, expected POR_")},
      {columns({{0, "POR_"}, {5, "-0001"}, {11, "2029-365T00:00:00Z"}}), secondary,
       error("Invalid file version -0001", {"File version must be positive"})},
      {columns({{0, "POR_"}, {5, "00001"}, {11, "31-Dec-2029_00:00:00"}}), secondary,
       error("Invalid file generation time 31-Dec-2029_00:00:00", {"ITL time format not allowed in POR"})},
      {primary, columns({{0, "00:00:00"}, {21, "2030-002T00:00:00Z"}, {42, "1"}}),
       error("Invalid file start time 00:00:00", {"File start time should be an absolute time"})},
      {primary, columns({{0, "2030-001T00:00:00Z"}, {21, "2030-002T00:00:00Z"}, {42, "-1"}}),
       error("Invalid request count -1", {"Request count must be positive"})},
      {primary, columns({{0, "HTR"}, {4, "AOS"}, {9, "0"}, {20, "00:00:00"}, {42, "LOS"}, {47, "1"}, {58, "00:00:00"},
                         {80, "1"}}),
       error("Invalid start event count 0", {"Event count must be greater than 0"})},
  };
  for (const Case& c : cases) {
    write("plan.por", c.primary + "\n" + c.secondary + "\n" + joined(take()));
    readTimeline("plan.por");
    EXPECT_EQ(findings(), c.findings) << c.primary << "\n" << c.secondary << "\n" << allLines();
    EXPECT_EQ(IRGetNrOfTimelineEntries(), c.findings.empty() ? 1 : 0) << c.primary << "\n" << c.secondary;
  }
}

// Each case breaks one record of a first request and puts a valid request after it. The findings
// must be those of the broken record alone, and the second request must still arrive, so the
// reader has to pick up again at the next H1.
TEST_F(PORTest, ABrokenRecordAbandonsItsRequestOnly) {
  struct Case {
    size_t index;  // the record of the TAKE request replaced; past the end: appended
    std::string line;
    std::vector<std::string> findings;
  };
  // Lies beyond the 7 records of take(), so the loop adds the line after S2, where P, R, E and Z
  // records belong.
  const size_t append = 99;
  // H2 of take() announces 0 parameters, yet an appended record is judged by its own content
  // first: a wrong type or profile time is what gets reported. The P record for GAIN passes those
  // checks and so reaches the count, 1 found against 0 expected.
  const std::vector<Case> cases = {
      {0, h1("TAKE$"), error("Operation name TAKE$ is not a valid identifier")},
      {0, h1(""), error("Operation name not defined in H1")},
      {0, h1("NOPE"), error("Undefined action NOPE")},
      {0, h1("TAKE", "X"), error("Operation type should be S, found X")},
      {0, h1("TAKE") + std::string(18, ' ') + "x",
       error("H1 record length too long", {"Found length 31 but maximum length 30"})},
      {1, h2("0", "", "X"), error("Invalid insert or delete flag X", {"Insert or delete flag must be I or D"})},
      {1, h2("0", "ABC"), error("Invalid time reference ABC", {"Time reference must be UTC, +PD, -PD, +2P or -2P"})},
      {1, h2("-1"), error("Number of parameters -1 out of range", {"Number of parameters must be positive"})},
      {1, columns({{0, "H2"}, {2, "I"}, {3, "x"}, {11, "T"}, {13, "P"}, {15, "0"}}),
       error("Invalid spare column 3 in POR", {"Expected whitespace but found x"})},
      {2, h3("", "", "2030-001T00:00:00Z"), error("Release time 2030-001T00:00:00Z not allowed in POR")},
      {2, h3("00:05:00", "00:05:00"),
       error("Invalid earliest delta time 00:05:00", {"Earliest delta time value must be negative"})},
      {2, h3("-00:05:00"), error("Invalid delta time window", {"Latest delta time not defined"})},
      {3, h4("00:10:00"), error("Invalid execution time 00:10:00", {"Execution time should be an absolute time"})},
      {3, h4("01-Jan-2030_00:10:00"),
       error("Invalid execution time 01-Jan-2030_00:10:00", {"ITL time format not allowed in POR"})},
      {3, h4(""), error("No execution time nor event ID in ORS")},
      {5, s1("", "AOS"), error("Event ID AOS definition not allowed here", {"Execution time has already been defined"})},
      {5, s1("", "", "2"), error("Event count 2 only allowed on event")},
      {5, s1("", "", "", "", "0", "00:10:00"), error("Invalid number of repeats 0", {"Number of repeats must be >= 1"})},
      {5, s1("", "", "", "", "2"),
       error("No separation time has been specified", {"Number of repeats was found previously"})},
      {5, s1("", "", "", "", "", "00:10:00"),
       error("Separation time 00:10:00 not allowed here", {"No number of repeats has been specified"})},
      {6, s2(""), error("User name not defined in S2")},
      {1, p("EXPOSURE", "2"), error("Invalid ORS record type P, expected H2")},
      {6, "X1", error("Unknown ORS record type X1")},
      {6, "S2\t2029-365T00:00:00Z", error("Tab character(s) found in input line")},
      {append, p("EXPOSURE", "2", "X"), error("Invalid value type X", {"Value type must be R or E"})},
      {append, p("EXPOSURE", "", "R"), error("Value type R not allowed here", {"No value has been defined for parameter"})},
      {append, e("WHEN", "AOS", "1", "00:00:10"), error("No matching parameter WHEN preceding E record")},
      {append, zp("00:00:10", "1") + "\n" + zp("00:00:10.000", "2"),
       error("Invalid power profile delta time 00:00:10.000", {"Delta time values should be increasing"})},
      {append, columns({{0, "ZX"}, {3, "00:00:10"}}),
       error("Invalid identifier X in Z record", {"Record identifier L, D or P expected"})},
      {append, p("GAIN", "3"), error("Too many parameters found for action TAKE", {"Found 1 parameters, expected 0"})},
  };
  for (const Case& c : cases) {
    Lines broken = take();
    if (c.index < broken.size()) {
      broken[c.index] = c.line;
    } else {
      broken.push_back(c.line);
    }
    // The next request is read: the file holds the one request announced.
    Lines lines = broken;
    for (std::string line : take()) lines.push_back(line);
    // Replaces the S2 record that ends take(). If action(0) showed planner instead of second, the
    // broken request would have been kept.
    lines.back() = s2("second");
    readPOR(1, lines);
    EXPECT_EQ(findings(), c.findings) << c.line << "\n" << allLines();
    ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << c.line;
    EXPECT_STREQ(action(0)->text, "second") << c.line;
  }
}

TEST_F(PORTest, AFileThatEndsInsideARequest) {
  Lines lines = take();
  // Keeps H1 to H4, so the file ends where H5 is due. The cut request gives one finding and, as it
  // does not count, the shortage against the header gives the second.
  lines.resize(4);
  readPOR(1, lines);
  EXPECT_EQ(findings(), (std::vector<std::string>{kError + "Incomplete ORS found at end of POR file",
                                                  kError + "Not enough ORS (0 of 1) found in POR file"}));
}

// Strict power values have three digits, a dot and two digits, so 12.5 has to be written 012.50.
// Strict data rates have eight digits, so 1000 becomes 00001000.
TEST_F(PORTest, StrictFormatOfProfilesAndRepresentations) {
  CRSetting[STRICT_POR_FORMAT].value.boolValue = 1;
  const std::vector<std::string> powerFormat = {"Value shall be in the format xxx.yy", "with leading and trailing zeros"};
  struct Case {
    std::string record;
    std::vector<std::string> findings;
  };
  const std::vector<Case> cases = {
      {zp("00:00:00", "12.5"), error("Invalid power profile value 12.5", powerFormat)},
      {zp("00:00:00", "012.50"), {}},
      {zd("00:00:00", "1000"),
       error("Invalid data rate profile value 1000", {"Value shall be in the format dddddddd", "with leading zeros"})},
      {zd("00:00:00", "00001000"), {}},
      // The representation is left to the value check, which needs it.
      {p("GAIN", "3", "", "", "D"), error("No calibration type defined for parameter GAIN", {"In experiment CAM action TAKE"})},
  };
  for (const Case& c : cases) {
    // The strict order rule wants every parameter of TAKE.
    Lines lines = take();
    // A P case takes the place of GAIN and makes 3 records; a Z case follows a valid GAIN and
    // makes 4.
    lines[1] = h2(c.record[0] == 'P' ? "3" : "4");
    for (const std::string& record : {p("EXPOSURE", "2", "E", "sec"), p("FILTER", "1", "R", "", "D")})
      lines.push_back(record);
    lines.push_back(c.record[0] == 'P' ? c.record : p("GAIN", "3", "R", "", "D"));
    if (c.record[0] != 'P') lines.push_back(c.record);
    readPOR(1, lines);
    std::vector<std::string> expected = c.findings;
    // No second request makes up for the refused one here, so the shortage against the header
    // follows the finding of the record.
    if (!expected.empty()) expected.push_back(kError + "Not enough ORS (0 of 1) found in POR file");
    EXPECT_EQ(findings(), expected) << c.record << "\n" << allLines();
  }
}

// The key TAK at offset 0 matches the start of TAKE and makes that request a telemetry check. It
// still counts towards the 2 announced, or a shortage would be reported, but it leaves no entry.
// SHOT does not match and is kept.
TEST_F(PORTest, TelemetryChecksCountButAreNotExecuted) {
  CRTelemetryCheck.defined = 1;
  YRKSafeStrCopy(CRTelemetryCheck.key, sizeof CRTelemetryCheck.key, "TAK");
  CRTelemetryCheck.offset = 0;
  Lines lines = take();
  for (const std::string& line : take()) lines.push_back(line);
  lines[7] = h1("SHOT");
  ASSERT_EQ(readPOR(2, lines), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(entries(), Lines{"600 CAM * SHOT"});
  // The telemetry check is global, so it is switched off again for tests that run later in the
  // same process.
  CRTelemetryCheck.defined = 0;
}

// The range runs from the first AOS to the second LOS, so a request has to name an event and its
// count. Of the three requests the counted one is kept; the one without a count and the one with
// an H4 time are refused, which leaves 1 of the 2 announced.
TEST_F(PORTest, RequestsOfAnEventRelativeRangeAreTimedByCountedEvents) {
  const std::string range = columns({{0, "HTR"}, {4, "AOS"}, {9, "1"}, {20, "00:00:00"}, {42, "LOS"}, {47, "2"},
                                     {58, "00:00:00"}, {80, "2"}});
  Lines lines = take();
  lines[3] = h4("");
  lines[5] = s1("", "AOS", "1", "00:01:00");
  Lines uncounted = take();
  uncounted[3] = h4("");
  uncounted[5] = s1("", "AOS");
  Lines timed = take();
  for (const Lines& more : {uncounted, timed})
    for (const std::string& line : more) lines.push_back(line);
  readPOR(2, lines, range);
  EXPECT_EQ(findings(), (std::vector<std::string>{
                            kError + "Event based ORS has no event count", kInfo + "For POR with relative time range in header",
                            kError + "Time based ORS not allowed", kInfo + "For POR with relative time range in header",
                            kError + "Not enough ORS (1 of 2) found in POR file"}))
      << allLines();
  EXPECT_EQ(entries(), Lines{"AOS_1+60 CAM * TAKE"});
}

TEST_F(PORTest, EmbeddedTimelineLinesAndFileReferences) {
  Lines lines = take();
  lines.insert(lines.begin() + 2, "CE Init_mode: CAM STANDBY");
  lines.insert(lines.begin(), "CE Init_memory: CAM 5");
  // A refused line skips what follows up to the next H1, but for embedded lines.
  lines.insert(lines.begin(), columns({{0, "ZX"}, {3, "other.itl"}}));
  lines.insert(lines.begin(), columns({{0, "ZL"}, {3, "source.itl"}}));
  lines.insert(lines.begin(), "C a comment");
  ASSERT_EQ(readPOR(1, lines), YRK_SEVERITY_ERROR);
  EXPECT_EQ(placedErrors(), (std::vector<std::string>{"Invalid identifier X in Z record @plan.por:5",
                                                      "CE <itl keyword> not allowed within ORS @plan.por:9"}));
  // The embedded line inside the request is refused on its own; the request around it is still
  // read.
  EXPECT_EQ(entries(), Lines{"600 CAM * TAKE"});
  ASSERT_EQ(IRNrOfInitMemories, 1);
  EXPECT_DOUBLE_EQ(IRInitMemory[0]->localMemory, 5);
  EXPECT_EQ(IRGetNrOfSourceFiles(), 1) << allLines();
}

TEST_F(PORTest, ARequestAndATimelineCallGiveTheSameAction) {
  readPOR(1, {h1("TAKE"), h2("5"), h3(), h4("2030-001T00:10:00Z"), "H5", s1(), s2(), p("EXPOSURE", "2", "E", "sec"),
              p("FILTER", "1", "R", "", "D"), p("GAIN", "7", "R"), zp("00:00:00", "10.5"), zd("00:00:10", "1000")});
  ASSERT_TRUE(findings().empty()) << allLines();
  // The results are copied out before the second read, because that read replaces the timeline
  // they come from.
  const std::vector<std::string> fromPOR = entries();
  const std::string porDefinition = describeDefinition(action(0));
  // Entry times count from the reference date of their own timeline, so the date is added to make
  // the two reads comparable.
  const double porTime = IRGetTimelineEntry(0)->timeEntry->time + IRGetTimelineRefDate();
  readText(header("01-Jan-2030", "00:00:00", "1_00:00:00") +
           "00:10:00 CAM * TAKE(EXPOSURE=2 [sec ENG] FILTER=1 [RAW] GAIN=7 [RAW] POWER_PROFILE=00:00:00 10.5 "
           "DATA_RATE_PROFILE=00:00:10 1000)\n");
  ASSERT_TRUE(findings().empty()) << allLines();
  EXPECT_EQ(entries(), fromPOR);
  EXPECT_EQ(describeDefinition(action(0)), porDefinition);
  EXPECT_DOUBLE_EQ(IRGetTimelineEntry(0)->timeEntry->time + IRGetTimelineRefDate(), porTime);
  const int types[] = {DR_VALUE_REAL, DR_VALUE_ENUM, DR_VALUE_UINT};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(parameter(0, i)->value->valueType, types[i]) << i;
}

std::string describeEvent(const IREventEntry_t* event) {
  return std::string(event->eventLabel) + " kind=" + std::to_string(event->kind) + " count=" +
         std::to_string(event->countFrom) + ".." + std::to_string(event->countTo) +
         " number=" + std::to_string(event->minNumber) + ".." + std::to_string(event->maxNumber);
}

// The count of an S1 record names the single occurrence of that number, one
// occurrence expected (a request whose occurrence is missing is reported when
// it is resolved): 1 is the first occurrence, 0 is refused.
TEST_F(PORTest, AnEventCountNamesOneOccurrenceFromOneOn) {
  struct Case {
    std::string count;
    std::string event;  // empty: refused
  };
  // countTo stays 0 when a single occurrence is named, so count=3..0 is not an empty range but the
  // third occurrence. The part number=1..1 says that one occurrence is expected.
  const std::vector<Case> cases = {
      {"1", "AOS kind=1 count=1..0 number=1..1"},
      {"3", "AOS kind=1 count=3..0 number=1..1"},
      {"0", ""},
  };
  for (const Case& c : cases) {
    Lines lines = take();
    lines[3] = h4("");
    lines[5] = s1("", "AOS", c.count, "00:01:00");
    readPOR(1, lines);
    if (c.event.empty()) {
      // The text names 0 outright because that is the one refused count in the table; a further
      // refused case would need its own message.
      EXPECT_EQ(findings(), (std::vector<std::string>{kError + "Invalid event count 0",
                                                      kInfo + "Event count must be greater than 0",
                                                      kError + "Not enough ORS (0 of 1) found in POR file"}))
          << allLines();
      EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);
      continue;
    }
    ASSERT_TRUE(findings().empty()) << allLines();
    ASSERT_EQ(IRGetNrOfTimelineEntries(), 1);
    EXPECT_EQ(describeEvent(IRGetTimelineEntry(0)->eventEntry), c.event);
    EXPECT_DOUBLE_EQ(IRGetTimelineEntry(0)->eventEntry->deltaTime, 60);
  }
}

// A request keeps the line of its execution time (H4) or of its event (S1),
// for the messages of later steps: an occurrence the event file lacks names
// that line.
TEST_F(PORTest, ARequestKeepsTheLineOfItsTimeOrEvent) {
  const std::string header = porHeader(1, "2030-001T00:00:00Z", "2030-002T00:00:00Z", 1);
  const int headerLines = static_cast<int>(std::count(header.begin(), header.end(), '\n'));
  // The fourth line of the request is H4, the sixth S1.
  ASSERT_EQ(readPOR(1, take()), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1);
  const IRTimeEntry_t* time = IRGetTimelineEntry(0)->timeEntry;
  ASSERT_NE(time->sourceFile, nullptr);
  EXPECT_STREQ(time->sourceFile, "plan.por");
  EXPECT_EQ(time->sourceLine, headerLines + 4);
  Lines lines = take();
  lines[3] = h4("");
  lines[5] = s1("", "AOS", "2", "00:01:00");
  readPOR(1, lines);
  ASSERT_TRUE(findings().empty()) << allLines();
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1);
  const IREventEntry_t* event = IRGetTimelineEntry(0)->eventEntry;
  ASSERT_NE(event->sourceFile, nullptr);
  EXPECT_STREQ(event->sourceFile, "plan.por");
  EXPECT_EQ(event->sourceLine, headerLines + 6);
}

}  // namespace
