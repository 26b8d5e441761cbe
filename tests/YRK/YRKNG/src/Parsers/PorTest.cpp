#include <gtest/gtest.h>

#include "ParsersFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "tests/support/TestNames.h"

namespace {

typedef std::vector<std::string> Lines;

class PorTest : public ParsersFixture {};

const std::string kPorRange = absoluteRange("2030-001T00:00:00Z", "2030-002T00:00:00Z");

// Ends with its own line end, so it fills exactly the timing line of a sequence and keeps the
// following line numbers in step.
std::string at(const std::string& date) { return "<executionTime><actionTime>" + date + "</actionTime></executionTime>\n"; }

TEST_F(PorTest, AcceptedSequencesBecomeEntriesAtTheirTimes) {
  const int severity = readXml(requestDocument(
      "POR", kPorRange,
      porSequence("IMAGING", at("2030-001T01:00:00Z")) +
          porSequence("SURVEY", at("2030-001T02:00:30Z"),
                      "<parameterList count=\"0\"/>\n<profileList count=\"1\">\n<profile type=\"PWR_MW\">"
                      "<timeOffset>00:01:00</timeOffset><value>2500</value></profile>\n</profileList>\n",
                      "CAMX_0002"),
      2));
  EXPECT_LE(severity, YRK_SEVERITY_WARNING) << allLines();
  // Times are seconds from the start of the validity range: 01:00:00 gives 3600 and 02:00:30 gives
  // 2 * 3600 + 30 = 7230.
  EXPECT_EQ(entries(), Lines({"3600 CAMX * IMAGING", "7230 CAMX * SURVEY"}));
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 2);
  const IRActionDef_t* second = IRGetTimelineEntries()[1]->actionDef;
  // The time offset of one minute becomes 60, and the value 2500 given as PWR_MW arrives as 2.5.
  EXPECT_EQ(describeDefinition(second), "P=60:2.5");
  EXPECT_STREQ(second->uniqueId, "CAMX_0002");
  EXPECT_EQ(second->source, IR_ACTION_FROM_XML);
  EXPECT_DOUBLE_EQ(IRTimelineRefDate, timeValue("2030-001T00:00:00Z"));
}

}  // namespace
namespace {

const std::string kNoTime;

TEST_F(PorTest, AHeaderWithoutTypeIsReadAsPorAndTheListCountsEveryChild) {
  const std::string text = requestDocument("", kPorRange, porSequence("IMAGING", at("2030-001T01:00:00Z")) + "<event/>\n", 3);
  for (const char* end : {"\n", "\r\n", "\r"}) {
    readXml(withLineEnds(text, end));
    // The missing type is an error, yet the sequence below is still accepted. In the failure text
    // the second character of a one-character line end is the closing zero of the string, so the
    // two codes tell the three styles apart.
    EXPECT_EQ(messages(), Lines({"Error: Mandatory attribute \"type\" not found in element <header> @4",
                                 "Info: Event occurrence not implemented in POR file @19",
                                 "Error: Invalid number of occurrences in list @11", "Info: Found 2 occurrences",
                                 "Info: Expected 3 occurrences"}))
        << "line end " << static_cast<int>(end[0]) << static_cast<int>(end[1]);
    EXPECT_EQ(entries(), Lines({"3600 CAMX * IMAGING"}));
  }
}

// Occurrences of seven lines each from line 12 on: occurrence k (from 0)
// starts at line 12 + 7k, its flag two lines further. The count of the list
// is checked after the walk, back at line 11.
TEST_F(PorTest, MessagesDeepInALongTimelineNameTheirLinesWhateverTheOrderAskedIn) {
  std::string occurrences;
  for (int k = 0; k < 30; ++k) {
    std::string occurrence = porSequence("IMAGING", at("2030-001T01:00:00Z"), "", "CAMX_" + std::to_string(k));
    if (k == 24) occurrence.replace(occurrence.find("Insert"), 6, "Replace");
    occurrences += occurrence;
  }
  const std::string text = requestDocument("POR", kPorRange, occurrences, 31);
  for (const char* end : {"\n", "\r\n", "\r"}) {
    readXml(withLineEnds(text, end));
    EXPECT_EQ(messages("Error"),
              Lines({"Invalid insert or delete flag Replace @182", "Invalid number of occurrences in list @11"}))
        << "line end " << static_cast<int>(end[0]) << "\n" << allLines();
  }
}

TEST_F(PorTest, SchemaLocationsNeedTheirNamespace) {
  const std::string document = requestDocument("POR", kPorRange, porSequence("IMAGING", at("2030-001T01:00:00Z")), 1);
  std::string text = document;
  text.replace(text.find("<planningData>"), 14,
               "<planningData\n xsi:schemaLocation=\"a b\"\n xsi:noNamespaceSchemaLocation=\"c\">");
  readXml(text);
  EXPECT_EQ(messages(), Lines({"Error: Redundant no namespace schema location @4",
                               "Info: Namespace schema location already defined",
                               "Error: Missing XSI namespace definition @4", "Info: Schema location based on XSI namespace"}));
  // Starts again from the untouched document. With the namespace declared and a single location,
  // nothing is reported and the sequence is read.
  text = document;
  text.replace(text.find("<planningData>"), 14, "<planningData xmlns:xsi=\"x\" xsi:schemaLocation=\"a b\">");
  readXml(text);
  EXPECT_EQ(messages(), Lines());
  EXPECT_EQ(entries(), Lines({"3600 CAMX * IMAGING"}));
}

TEST_F(PorTest, AnOccurrenceWithoutExecutionTimeIsRefusedNotHandedOverUntimed) {
  readXml(requestDocument("POR", kPorRange, porSequence("IMAGING", kNoTime), 1));
  // The missing time is reported at the line of the sequence, as there is no timing element to
  // point at.
  EXPECT_EQ(messages("Error"), Lines({"Occurrence IMAGING has no execution time @12"}));
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);
}

struct IdentificationCase {
  std::string name;
  std::string uniqueId;
  std::string flag;
  std::string source;
  std::string destination;
  // An empty list means that the occurrence is accepted; the test derives the expected number of
  // entries, 1 or 0, from it.
  Lines messages;
};

class PorIdentification : public PorTest, public ::testing::WithParamInterface<IdentificationCase> {};

TEST_P(PorIdentification, IsCheckedAgainstTheConfiguredLists) {
  const IdentificationCase& c = GetParam();
  const std::string occurrence = "<sequence name=\"" + c.name + "\">\n<uniqueID>" + c.uniqueId +
                                 "</uniqueID>\n<insertOrDeleteFlag>" + c.flag + "</insertOrDeleteFlag>\n<source>" +
                                 c.source + "</source>\n<destination>" + c.destination + "</destination>\n" +
                                 at("2030-001T01:00:00Z") + "</sequence>\n";
  readXml(requestDocument("POR", kPorRange, occurrence, 1));
  EXPECT_EQ(messages(), c.messages);
  EXPECT_EQ(IRGetNrOfTimelineEntries(), c.messages.empty() ? 1 : 0);
}

// The accepted case has a unique ID of exactly 20 characters, the next one has 21. Case is ignored
// in the flag, so "insert" passes, but not in the source, where "plan" is refused although PLAN is
// configured. Faults in different items are all reported: the fourth case gives three errors from
// one occurrence.
INSTANTIATE_TEST_SUITE_P(
    Items, PorIdentification,
    ::testing::Values(IdentificationCase{"IMAGING", "CAMX_567890123456789", "insert", "OPS", "CAM", {}},
                      IdentificationCase{"IMAGING",
                                         "CAMX_5678901234567890",
                                         "Insert",
                                         "PLAN",
                                         "CAM",
                                         {"Error: Invalid unique ID CAMX_5678901234567890 @13",
                                          "Info: Input string must be maximum 20 characters long"}},
                      IdentificationCase{
                          "IMAGING",
                          "CAMY_1",
                          "Insert",
                          "PLAN",
                          "CAM",
                          {"Error: Invalid unique Id CAMY_1, expected valid uniqueId sources are: CAMX or unique Id "
                           "sources in config file, should be 4 characters long. @13"}},
                      IdentificationCase{"IMAGING",
                                         "CAMX_1",
                                         "Replace",
                                         "plan",
                                         "MM",
                                         {"Error: Invalid insert or delete flag Replace @14",
                                          "Error: Invalid source plan expected valid sources: OPS, PLAN @15",
                                          "Error: Invalid destination MM expected valid destinations: CAM @16"}},
                      IdentificationCase{"IMAGE-1",
                                         "CAMX_1",
                                         "Insert",
                                         "PLAN",
                                         "CAM",
                                         {"Error: Occurrence name IMAGE-1 is not a valid identifier @12",
                                          "Error: Undefined action IMAGE-1 @12"}}),
    qent_test::namedBy([](const IdentificationCase& c) {
      // The occurrence name is not part of the case name. Two cases that differ only in it would
      // get the same name, which GoogleTest does not allow.
      return qent_test::words(c.uniqueId, c.flag, c.source, c.destination);
    }));

TEST_F(PorTest, ADeleteFlagInCapitalsIsOperationOne) {
  std::string occurrence = porSequence("IMAGING", at("2030-001T01:00:00Z"));
  // The brackets keep the replacement to the whole value of the flag. Capitals are accepted as
  // well as the usual spelling.
  occurrence.replace(occurrence.find(">Insert<"), 8, ">DELETE<");
  readXml(requestDocument("POR", kPorRange, occurrence, 1));
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
  EXPECT_EQ(IRGetTimelineEntries()[0]->actionDef->operationType, 1);
}

TEST_F(PorTest, AbsoluteTimesKeepTheFileWindowAndOrder) {
  readXml(requestDocument(
      "POR", "",
      porSequence("IMAGING", at("2030-001T02:00:00Z")) + porSequence("SURVEY", at("2030-001T01:00:00Z"), "", "CAMX_2") +
          porSequence("IMAGING", at("2030-001T01:30:00Z"), "", "CAMX_3") +
          porSequence("IMAGING",
                      "<executionTime><actionTime>\n 2030-001T03:00:00Z \n</actionTime>"
                      "<earliestOffset>-00:01:00</earliestOffset><latestOffset>00:02:00</latestOffset>"
                      "<propagationFactor>-1</propagationFactor><repeat>2</repeat><separation>00:10:00</separation>"
                      "</executionTime>\n",
                      "", "CAMX_4"),
      4));
  // Without a validity range the first time is the file's reference date.
  EXPECT_EQ(messages(), Lines({"Error: Action time 2030-001T01:00:00Z before previous time 2030-001T02:00:00Z @20"}));
  // The input reader sorts by time; the third time passes against the second.
  EXPECT_EQ(entries(), Lines({"-1800 CAMX * IMAGING", "0 CAMX * IMAGING", "3600 CAMX * IMAGING"}));
  // The entries are sorted by time, so index 2 is the fourth occurrence, at 03:00. Its action time
  // has line ends and blanks around it, which are trimmed. The factor -1 becomes IR_UTC_MINUS_PD,
  // the offsets become -60 and 120 seconds, and two repeats ten minutes apart read "R=2/600".
  const IRTimelineEntry_s* last = IRGetTimelineEntries()[2];
  EXPECT_EQ(last->timeEntry->timeRef, IR_UTC_MINUS_PD);
  EXPECT_EQ(last->timeEntry->hasWindow, 1);
  EXPECT_DOUBLE_EQ(last->timeEntry->earliestOffset, -60);
  EXPECT_DOUBLE_EQ(last->timeEntry->latestOffset, 120);
  EXPECT_EQ(describeDefinition(last->actionDef), "R=2/600");
  EXPECT_DOUBLE_EQ(IRTimelineRefDate, timeValue("2030-001T02:00:00Z"));
}

struct TimeFault {
  std::string executionTime;
  Lines messages;
};

class PorTimeFaults : public PorTest, public ::testing::WithParamInterface<TimeFault> {};

TEST_P(PorTimeFaults, RefuseTheOccurrence) {
  readXml(requestDocument("POR", kPorRange, porSequence("IMAGING", GetParam().executionTime + "\n"), 1));
  EXPECT_EQ(messages(), GetParam().messages);
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);
}

// The first fault ends the check of a time. The case with repeat 1 also has a negative separation,
// but only the repeat count is reported. The window needs both offsets, and the earliest must not
// be above zero. A separation means nothing without a repeat.
INSTANTIATE_TEST_SUITE_P(
    Elements, PorTimeFaults,
    ::testing::Values(
        TimeFault{"<executionTime><actionTime>2030-001T01:00:00Z</actionTime><eventID>AOS</eventID></executionTime>",
                  {"Error: Invalid execution time definition @17", "Info: Both action time and event ID provided"}},
        TimeFault{
            "<executionTime><actionTime>2030-001T01:00:00Z</actionTime><delta>00:01:00</delta></executionTime>",
            {"Error: Invalid execution time definition @17", "Info: Event parameters found but event ID missing"}},
        TimeFault{
            "<executionTime><actionTime>2030-001T01:00:00Z</actionTime>"
            "<earliestOffset>00:01:00</earliestOffset><latestOffset>00:01:00</latestOffset></executionTime>",
            {"Error: Invalid earliest offset time 00:01:00 @17", "Info: Value shall be less than or equal to zero"}},
        TimeFault{"<executionTime><actionTime>2030-001T01:00:00Z</actionTime><earliestOffset>-00:01:00</earliestOffset>"
                  "</executionTime>",
                  {"Error: Inconsistent offset time window @17", "Info: Parameter latestOffset not defined"}},
        TimeFault{"<executionTime><actionTime>2030-001T01:00:00Z</actionTime><propagationFactor>3</propagationFactor>"
                  "</executionTime>",
                  {"Error: Unsupported propagation factor 3 @17", "Info: Only old-style POR values supported",
                   "Info: Possible values: -2, -1, 0, 1, 2"}},
        TimeFault{"<executionTime><actionTime>2030-001T01:00:00Z</actionTime><repeat>1</repeat>"
                  "<separation>-00:01:00</separation></executionTime>",
                  {"Error: Invalid repeat count 1 @17", "Info: Repeat count shall be in range from 2 to 99999"}},
        TimeFault{"<executionTime><actionTime>2030-001T01:00:00Z</actionTime><separation>00:01:00</separation>"
                  "</executionTime>",
                  {"Error: Invalid use of separation parameter @17", "Info: Repeat parameter has not been defined"}},
        TimeFault{"<executionTime><actionTime>001.01:00:00</actionTime></executionTime>",
                  {"Error: Invalid absolute time value 001.01:00:00 @17", "Info: Relative time type found"}}),
    qent_test::namedBy([](const TimeFault& c) { return c.messages.back(); }));

struct EventCase {
  std::string children;
  int kind;
  int from;
  int to;
  // How many event instances the range covers, to - from + 1: counts 2 to 5 give 4. A generic
  // event has 1 here.
  int number;
  Lines messages;
};

class PorEventTimes : public PorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(PorEventTimes, BecomeEventEntriesOfTheirKind) {
  const EventCase& c = GetParam();
  readXml(requestDocument("POR", kPorRange,
                          porSequence("IMAGING", "<executionTime>\n<eventID>AOS</eventID>" + c.children +
                                                     "<delta>-00:10:00</delta><propagationFactor>2</propagationFactor>"
                                                     "</executionTime>\n"),
                          1));
  EXPECT_EQ(messages(), c.messages);
  // An entry is expected in every case, also in those with a warning. The assertion stops the test
  // before the entry is read if there is none.
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
  const IREventEntry_t* event = IRGetTimelineEntries()[0]->eventEntry;
  ASSERT_NE(event, nullptr);
  EXPECT_STREQ(event->eventLabel, "AOS");
  EXPECT_EQ(event->kind, c.kind);
  EXPECT_EQ(event->countFrom, c.from);
  EXPECT_EQ(event->countTo, c.to);
  EXPECT_EQ(event->minNumber, c.number);
  EXPECT_EQ(event->hasDelta, 1);
  // The delta of minus ten minutes is kept in seconds, and the propagation factor 2 selects
  // IR_UTC_PLUS_2PD.
  EXPECT_DOUBLE_EQ(event->deltaTime, -600);
  EXPECT_EQ(event->timeRef, IR_UTC_PLUS_2PD);
  EXPECT_STREQ(event->sourceFile, "main.xml");
  EXPECT_EQ(event->sourceLine, 17);
}

// A single count is a range of one, so the upper end equals the lower even when eventCount2 is
// left out. Both a count of 0 and no count at all give a generic event, but only the written 0
// brings the warning.
INSTANTIATE_TEST_SUITE_P(
    Counts, PorEventTimes,
    ::testing::Values(
        EventCase{"<eventCount>3</eventCount>", IR_COUNTED_EVENT, 3, 3, 1, {}},
        // The first occurrence is one occurrence too, not every one.
        EventCase{"<eventCount>1</eventCount>", IR_COUNTED_EVENT, 1, 1, 1, {}},
        EventCase{"<eventCount>1</eventCount><eventCount2>1</eventCount2>", IR_COUNTED_EVENT, 1, 1, 1, {}},
        EventCase{"<eventCount>2</eventCount><eventCount2>5</eventCount2>",
                  IR_COUNTED_EVENT,
                  2,
                  5,
                  4,
                  {"Warning: eventCount range > 1 provided. Several event instances will be used. Please "
                   "consider using one count per action (eventCount = eventCount2) @18"}},
        EventCase{"<eventCount>0</eventCount>",
                  IR_GENERIC_EVENT,
                  0,
                  0,
                  1,
                  {"Warning: eventCount = 0. All the event instances in the timeline will be used. Please "
                   "consider using one count per action (eventCount = eventCount2) @18"}},
        EventCase{"", IR_GENERIC_EVENT, 0, 0, 1, {}}),
    qent_test::namedBy([](const EventCase& c) { return qent_test::withoutClosingTags(c.children); }));

TEST_F(PorTest, EventReferencesAreCheckedBeforeAnEntryIsMade) {
  // Count 5 to 2 runs backwards, and ABCDE has five characters where four are allowed. AOS-1 is
  // also five long but is reported only as an invalid identifier, so that check comes before the
  // length. The three timing lines are 17, 24 and 31.
  readXml(requestDocument(
      "POR", kPorRange,
      porSequence("IMAGING", "<executionTime><eventID>AOS</eventID><eventCount>5</eventCount>"
                             "<eventCount2>2</eventCount2></executionTime>\n") +
          porSequence("IMAGING", "<executionTime><eventID>ABCDE</eventID></executionTime>\n", "", "CAMX_2") +
          porSequence("IMAGING", "<executionTime><eventID>AOS-1</eventID></executionTime>\n", "", "CAMX_3"),
      3));
  EXPECT_EQ(messages(),
            Lines({"Error: Inconsistent event count numbers @17",
                   "Info: Unsupported event count range. eventCount is greater than eventCount2",
                   "Error: Event Id exceeds POR label length ( max 4 chars ) @24",
                   "Info: Unsupported Event Id for event count range.",
                   "Error: Event ID AOS-1 is not a valid identifier @31"}));
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);
}

TEST_F(PorTest, ARelativeValidityRangeIsKeptForTheTimeline) {
  const std::string range =
      "<validityRange type=\"relativeTime\">\n"
      "<start><baseEvent>AOS</baseEvent><baseCount>2</baseCount><delta>00:05:00</delta>"
      "<propagationFactor>-1</propagationFactor></start>\n"
      "<end><baseEvent>LOS</baseEvent><baseCount>3</baseCount><delta>00:00:00</delta></end>\n"
      "</validityRange>\n";
  readXml(requestDocument("POR", range,
                          porSequence("IMAGING", at("2030-001T01:00:00Z")) +
                              porSequence("IMAGING", "<executionTime><eventID>AOS</eventID></executionTime>\n", "",
                                          "CAMX_2"),
                          2));
  // With a relative range an occurrence must refer to an event and give its count. The first has
  // an absolute time and the second lacks the count, so both are refused, yet the range itself is
  // stored below.
  EXPECT_EQ(messages(), Lines({"Error: Absolute time based occurrence not allowed @17",
                               "Info: Relative time defined for validity range",
                               "Error: Event based occurrence has no event count @24",
                               "Info: Relative time defined for validity range"}));
  EXPECT_EQ(IRHasRelativeTimeRange, 1);
  EXPECT_STREQ(IRStartEventLabel, "AOS");
  EXPECT_EQ(IRStartEventCount, 2);
  // The delta of five minutes is kept as 300 seconds. The end has no propagation factor, which is
  // accepted without a message.
  EXPECT_DOUBLE_EQ(IRStartEventDeltaTime, 300);
  EXPECT_EQ(IRStartEventTimeRef, IR_UTC_MINUS_PD);
  EXPECT_STREQ(IREndEventLabel, "LOS");
  EXPECT_EQ(IREndEventCount, 3);
}

TEST_F(PorTest, AFaultyValidityRangeLeavesTheTimelineUntouched) {
  const std::string range =
      "<validityRange type=\"relativeTime\">\n"
      "<start><baseEvent>AOS</baseEvent><baseCount>0</baseCount><delta>00:05:00</delta>"
      "<propagationFactor>3</propagationFactor></start>\n"
      "<end><baseEvent>LOS</baseEvent><baseCount>3</baseCount><delta>00:00:00</delta></end>\n"
      "</validityRange>\n";
  readXml(requestDocument("POR", range, porSequence("IMAGING", at("2030-001T01:00:00Z")), 1));
  EXPECT_EQ(messages(), Lines({"Error: Invalid base count 0 @7", "Info: Base count shall be greater than 0",
                               "Error: Unsupported propagation factor 3 @7", "Info: Only old-style POR values supported",
                               "Info: Possible values: -2, -1, 0, 1, 2"}));
  EXPECT_EQ(IRHasRelativeTimeRange, 0);
  // An unknown range type gives a single error at the line of the element and no further messages
  // about what the range lacks.
  readXml(requestDocument("POR", "<validityRange type=\"sometimes\"/>\n", porSequence("IMAGING", at("2030-001T01:00:00Z")), 1));
  EXPECT_EQ(messages(), Lines({"Error: Invalid range type sometimes @6"}));
}

}  // namespace
