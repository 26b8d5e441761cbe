#include "EventHandlerFixture.h"

namespace {

// A record in the fixed columns: label 1-4, count 7-16, time 22-41, duration
// 44-51, description from 54.
std::string record(const std::string& label, const std::string& count, const std::string& time,
                   const std::string& duration = "", const std::string& description = "x") {
  std::string line = label;
  line.resize(6, ' ');
  line += std::string(10 - std::min<size_t>(count.size(), 10), ' ') + count + "  L  ";
  line += time + std::string(20 - std::min<size_t>(time.size(), 20), ' ') + "  ";
  line += std::string(8 - std::min<size_t>(duration.size(), 8), ' ') + duration + "  " + description;
  return line + "\n";
}

class FDEventFileTest : public EventHandlerFixture {
 protected:
  void SetUp() override {
    EventHandlerFixture::SetUp();
    ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
  }
  int readRecords(const std::string& text) {
    EventHandlerEventsCleanup();
    return loadEventText(text, "EVTF_test.evf");
  }
};

TEST_F(FDEventFileTest, FixtureRecordsBecomeOccurrences) {
  ASSERT_EQ(loadEvents(eventsFixtures(), "EVTF_orbit.evf"), EH_STATE_INITIALISED) << allLines();
  // The first record fixes the reference date and the window start, the latest
  // time the window end; the POR label with its key names the sub-event; a
  // COMBINED record ends after its duration.
  EXPECT_EQ(EHEventRefDate, timeOf("2031-001T01:00:00Z"));
  EXPECT_EQ(EHEventStartTime, 0.0);
  EXPECT_EQ(EHEventEndTime, 14400.0);
  EXPECT_EQ(inputEvents(), (std::vector<std::string>{"PERI_ON 0 #12", "AOS_A 3600 #1", "LOS_A 5400 #1",
                                                     "VIS_START 7200 #1", "VIS_END 7800 #1", "PERI_ON 14400 #13"}));
  EXPECT_EQ(indexedEvents(itemOf("VIS_END")), (std::vector<std::string>{"VIS_START 7200 #1", "VIS_END 7800 #1"}));
  EXPECT_EQ(itemOf("AOS_ANY")->nrOfOccurrences, 0);
  EXPECT_STREQ(EHGetLoadedFile(0)->revision, "4.2");
}

TEST_F(FDEventFileTest, ARecordHoldingANulIsRefused) {
  const std::string t = "2031-001T01:00:00Z";
  // Cut at the NUL, the record would be read as a valid one.
  std::string refused = record("AOS", "1", "2031-001T02:00:00Z");
  refused.insert(refused.size() - 1, std::string(1, '\0') + "trailing");
  EXPECT_EQ(readRecords(record("AOS", "1", t) + refused), EH_STATE_ERROR);
  EXPECT_EQ(linesFrom("Input line holds", 2),
            (std::vector<std::string>{"EventHandler: Error: Input line holds a NUL character",
                                      "   In file EVTF_test.evf at line 2"}));
}

TEST_F(FDEventFileTest, RecordErrors) {
  const std::string t = "2031-001T01:00:00Z";
  const struct {
    std::string line;
    std::vector<std::string> messages;
  } cases[] = {
      {record("", "1", t), {"No event state label defined"}},
      {record("P-!", "1", t), {"Invalid event identifier P-!"}},
      {record("ZZZ", "1", t), {"Unknown event state ZZZ"}},
      {record("AOS", "1", t, "", "XYZ_70"), {"Unknown sub-event key XYZ for event AOS"}},
      {record("VISE", "1", t), {"Invalid inactive state VISE for COMBINED event"}},
      {record("OCCS", "", t), {"Event count not defined"}},
      {record("OCCS", "x1", t), {"Event count x1 not an integer"}},
      {record("OCCS", "0", t), {"Event count 0 out of range"}},
      {record("OCCS", "1", ""), {"No event time defined"}},
      {record("OCCS", "1", "later"), {"Invalid event time later"}},
      {record("OCCS", "1", "01-Jan-2031_01:00:00"), {"Invalid event time 01-Jan-2031_01:00:00", "ITL time format not allowed here"}},
      {record("OCCS", "1", "000.01:00:00"), {"Invalid event time 000.01:00:00", "Event time should be an absolute time"}},
      {record("VISS", "1", t, ""), {"Event duration not defined"}},
      {record("VISS", "1", t, "ten"), {"Event duration ten not an integer"}},
      {record("VISS", "1", t, "-5"), {"Event duration -5 out of range"}},
      {record("VISS", "1", t, "0"), {"Event duration not allowed to be 0"}},
      {"OCCS\t1\n", {"Tab character(s) found in input line"}},
      {"CX\n", {"Unknown event state CX"}},
  };
  for (const auto& c : cases) {
    const std::string text = record("OCCE", "1", "2031-001T00:00:00Z") + c.line + record("OCCS", "2", t);
    EXPECT_EQ(readRecords(text), EH_STATE_ERROR) << c.line;
    const std::vector<std::string> lines = linesFrom("Error: " + c.messages[0], c.messages.size() + 1);
    ASSERT_EQ(lines.size(), c.messages.size() + 1) << c.line << allLines();
    EXPECT_EQ(lines[1], "   In file EVTF_test.evf at line 2") << c.line;
    if (c.messages.size() > 1) {
      EXPECT_EQ(lines[2], "   Info: " + c.messages[1]) << c.line;
    }
    // The bad record is dropped, the next one read.
    EXPECT_EQ(inputEvents(), (std::vector<std::string>{"OCC_END 0 #1", "OCC_START 3600 #2"})) << c.line;
  }
}

TEST_F(FDEventFileTest, CommentsAndOrder) {
  EXPECT_EQ(readRecords("C\nc comment\nCCCC" + record("", "", "").substr(4) +
                        record("OCCS", "1", "2031-001T01:00:00Z") + record("OCCE", "1", "2031-001T03:00:00Z") +
                        record("OCCS", "2", "2031-001T02:00:00Z") + record("OCCE", "2", "2031-001T02:30:00Z")),
            EH_STATE_ERROR);
  EXPECT_EQ(linesFrom("Error: Time value", 2),
            (std::vector<std::string>{
                "EventHandler: Error: Time value 2031-001T02:00:00Z before previous time 1-January-2031_03:00:00",
                "   In file EVTF_test.evf at line 6"}));
  // The dropped record's time becomes the last time: a later one before the first is read.
  EXPECT_EQ(inputEvents(), (std::vector<std::string>{"OCC_START 0 #1", "OCC_END 5400 #2", "OCC_END 7200 #1"}));
}

TEST_F(FDEventFileTest, FixedAndGlobalEventsNotReadFromFilesAreSkipped) {
  write("EVTF_test.evf", record("OCCS", "1", "2031-001T01:00:00Z") + record("AOS", "1", "2031-001T02:00:00Z", "", "MAD"));
  EventHandlerSetBaseDir(dir.path().string().c_str());
  EventHandlerSetInFileName("EVTF_test.evf");
  EHFixedEventSource = EH_SOURCE_FILE;
  EHGlobalEventSource = 0;
  EHInitTimeType = 1;
  EventHandlerInitEvents();
  EXPECT_EQ(EHExecutionState, EH_STATE_INITIALISED) << allLines();
  EXPECT_EQ(inputEvents(), (std::vector<std::string>{"AOS_A 0 #1"}));
}

// The orbit-numbering event counts from its description; an offset at or past
// the description's 80 characters leaves nothing to read.
TEST_F(FDEventFileTest, OrbitNumbersFromTheDescription) {
  const struct {
    int offset;
    std::string description;
    std::vector<std::string> result;  // events, or the Error and Info texts
  } cases[] = {
      {4, "ORB 0012 pericentre", {"PERI_ON 0 #12"}},
      {4, "ORB   77", {"PERI_ON 0 #77"}},
      {4, "ORB x12", {"Event count not defined", "When extracting orbit number from EVTDES"}},
      {4, "ORB 0000", {"Event count 0000 out of range", "When extracting orbit number from EVTDES"}},
      {79, std::string(79, ' ') + "5", {"PERI_ON 0 #5"}},
      {80, std::string(79, ' ') + "5", {"Event count not defined", "When extracting orbit number from EVTDES"}},
      {1000, "12", {"Event count not defined", "When extracting orbit number from EVTDES"}},
  };
  for (const auto& c : cases) {
    EventHandlerCleanup();
    ASSERT_EQ(configure("Orbit_numbering: PERI_ON PERI_ON\nOrbit_number_event: PERI " + std::to_string(c.offset) + "\n"),
              YRK_SEVERITY_OK);
    ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
    const int state = loadEventText(record("PERI", "3", "2031-001T01:00:00Z", "", c.description), "EVTF_peri.evf");
    if (c.result.size() == 1) {
      EXPECT_EQ(state, EH_STATE_INITIALISED) << c.offset << allLines();
      EXPECT_EQ(inputEvents(), c.result) << c.description;
    } else {
      EXPECT_EQ(state, EH_STATE_ERROR) << c.description;
      EXPECT_EQ(linesFrom("Error: ", 3)[0], "EventHandler: Error: " + c.result[0]) << c.description << allLines();
      EXPECT_TRUE(logged("   Info: " + c.result[1])) << c.description;
    }
  }
}

}  // namespace
