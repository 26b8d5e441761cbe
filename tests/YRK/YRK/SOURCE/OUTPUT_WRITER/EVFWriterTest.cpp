#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "tests/YRK/YRK/SOURCE/EVENT_HANDLER/EventHandlerFixture.h"
#include "tests/support/TextFiles.h"
#include "tests/support/TempDir.h"

namespace {

const char* const kDefinitions =
    "1 PASS P_ON P_OFF PP PQ FALSE - 0 FIXED CONTINUOUS INACTIVE\n"
    "10 LIGHT L_ON L_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE\n"
    "11 FLASH F_ON - - - FALSE - 0 PTB MOMENTARY INACTIVE\n";

// Everything an output event file is written from, held here so that a test
// can fill the event handler's output list by hand.
struct HandBuiltEvents {
  EHEventDef_t definition{};
  EHStateItem_t item{};
  std::vector<EHEventItem_t> occurrences;
  std::vector<EHEventItem_t*> list;

  HandBuiltEvents() {
    std::snprintf(definition.stateLabel1, sizeof definition.stateLabel1, "X_ON");
    std::snprintf(definition.stateLabel2, sizeof definition.stateLabel2, "X_OFF");
    item.eventDef = &definition;
  }
  void add(int timed, double time, int state) {
    EHEventItem_t occurrence{};
    occurrence.stateItem = &item;
    occurrence.isTimed = timed;
    occurrence.time = time;
    occurrence.state = state;
    occurrences.push_back(occurrence);
  }
  // Publishes the occurrences as the handler's output list.
  void publish() {
    list.clear();
    for (EHEventItem_t& occurrence : occurrences) list.push_back(&occurrence);
    EHOutputEventList = list.data();
    EHNrOfOutputEvents = static_cast<int>(list.size());
  }
};

class EVFWriterTest : public EventHandlerFixture {
 protected:
  void TearDown() override {
    EventHandlerFixture::TearDown();
    OWSetEVFTimeType(1);
    OWSetEVFTimeFormat(YRK_TIME_FORMAT_ITL);
    OWSetEVFAlignDate(1);
    OWSetEVFNewLineDOS(0);
    OWSetEVFFileFormat(0);
    OWResetEVFCreationDate();
    OWDeregisterEVFXMLWriter();
  }
  // What OWWriteEVFFile writes into a file of the test's directory.
  std::string written(const char* name = "out.evf") {
    const std::string path = (dir.path() / name).string();
    FILE* file = std::fopen(path.c_str(), "wb");
    OWWriteEVFFile(file, name);
    std::fclose(file);
    return qent_test::readText(path);
  }
  static std::string stateText(const EHEventItem_t& occurrence) {
    const qent_test::ScratchFile scratch;
    OWWriteEVFState(scratch.stream(), &occurrence);
    return scratch.text();
  }
};

TEST_F(EVFWriterTest, StateTexts) {
  HandBuiltEvents events;
  EHEventItem_t occurrence{};
  occurrence.stateItem = &events.item;
  struct Case {
    const char* active;
    const char* activePOR;
    int experimentItem;
    int hasCount;
    int state;
    const char* expected;
  };
  const Case cases[] = {
      {"X_ON", "XA", 0, 0, 1, "X_ON"},
      {"", "XA", 0, 0, 1, "XA"},
      {"", "", 0, 0, 1, "UNKNOWN"},
      {"X_ON", "", 0, 0, 0, "X_OFF"},
      {"X_ON", "", 0, 1, 1, "X_ON (COUNT = 7)"},
      {"X_ON", "", 1, 0, 1, "X_ON (EXP = CAM ITEM = NAC)"},
      {"X_ON", "", 1, 1, 0, "X_OFF (COUNT = 7 EXP = CAM ITEM = NAC)"},
  };
  std::snprintf(events.item.experiment, sizeof events.item.experiment, "CAM");
  std::snprintf(events.item.item, sizeof events.item.item, "NAC");
  for (const Case& c : cases) {
    std::snprintf(events.definition.stateLabel1, sizeof events.definition.stateLabel1, "%s", c.active);
    std::snprintf(events.definition.activePORLabel, sizeof events.definition.activePORLabel, "%s", c.activePOR);
    events.definition.eventType = c.experimentItem != 0 ? EH_EVENT_TYPE_YRK : EH_EVENT_TYPE_PTB;
    occurrence.hasCount = c.hasCount;
    occurrence.count = 7;
    occurrence.state = c.state;
    EXPECT_EQ(stateText(occurrence), c.expected) << c.active << "/" << c.activePOR;
  }
  // The inactive state without any label.
  events.definition.stateLabel2[0] = '\0';
  occurrence = EHEventItem_t{};
  occurrence.stateItem = &events.item;
  events.definition.eventType = EH_EVENT_TYPE_PTB;
  EXPECT_EQ(stateText(occurrence), "UNKNOWN");
  occurrence.stateItem = nullptr;
  EXPECT_EQ(stateText(occurrence), "");
}

// A run's output events, written at the handler's cleanup, compared with the
// expected file and read back through the handler's own event-file reader.
TEST_F(EVFWriterTest, RunOutputFileReadsBackAsTheOccurrencesWritten) {
  ASSERT_EQ(loadDefinitionText(kDefinitions), EH_STATE_UNDEFINED) << allLines();
  EHFixedEventTarget = EHGlobalEventTarget = EHPTBEventTarget = EHYRKEventTarget = 1;
  EHCheckOutputEvents();
  ASSERT_EQ(loadEventText("# $Log: test.evf,v $\n# Revision 3.4  2031/01/02 planner\n"
                          "Ref_date: 01-Jan-2031_12:30:00\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
                          "Init_value: L_ON\n"
                          "00:01:00 P_ON (COUNT = 3)\n00:02:00 F_ON\n00:03:00 L_OFF\n00:04:00 P_OFF (COUNT = 3)\n"),
            EH_STATE_INITIALISED)
      << allLines();
  for (int t = 0; t <= 300; t += 10) {
    EHCurrentDateTime = EHEventRefDate + t;
    EventHandlerTimeStep();
  }
  // The input file's version, found whatever the letter case; no other reader kind has it.
  char version[64] = "";
  EXPECT_EQ(OWGetFileVersion("TEST.evf", OW_READER_EVENTS, version), 1);
  EXPECT_STREQ(version, "3.4");
  EXPECT_EQ(OWGetFileVersion("test.evf", OW_READER_CONFIG, version), 0);
  EXPECT_EQ(OWGetFileVersion("test.evf", 7, version), 0);
  OWSetEVFCreationDate(timeOf("16-Dec-2026_12:30:05"));
  EventHandlerCleanup();
  const std::string text = qent_test::readText((dir.path() / "output_events.evf").string());
  EXPECT_EQ(text, qent_test::readText(qent_test::fixturePath("YRK/output_writer/output_events.evf")));

  // The reference date was split at the start of its day: the times carry 12:30.
  ASSERT_EQ(loadDefinitionText(kDefinitions), EH_STATE_UNDEFINED) << allLines();
  ASSERT_EQ(loadEvents(dir.path().string(), "output_events.evf"), EH_STATE_INITIALISED) << allLines();
  EXPECT_EQ(EHEventRefDate, timeOf("01-Jan-2031"));
  EXPECT_EQ(inputEvents(), (std::vector<std::string>{"L_ON init", "P_ON 45060 #3", "F_ON 45120", "L_OFF 45180",
                                                     "P_OFF 45240 #3"}));
}

TEST_F(EVFWriterTest, AbsoluteDatesDOSLinesAndOnlyInitialValues) {
  HandBuiltEvents events;
  events.add(0, 0, 1);
  events.publish();
  EHOutputRefDate = timeOf("01-Jan-2031_12:30:00");
  EHOutputStartTime = 0;
  EHOutputEndTime = 86400;
  OWSetEVFTimeType(0);
  OWSetEVFNewLineDOS(1);
  OWSetEVFCreationDate(timeOf("16-Dec-2026_12:30:05"));
  const std::string text = written();
  EHOutputEventList = nullptr;
  EHNrOfOutputEvents = 0;
  EXPECT_EQ(text.find("Ref_date"), std::string::npos);
  EXPECT_NE(text.find("# Generation Time: 16-December-2026_12:30:05 (UTC)\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Start_time: 1-January-2031_12:30:00\r\nEnd_time: 2-January-2031_12:30:00\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("# (1 initial event values)\r\nInit_value: X_ON\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# (0 event list items)\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n\n"), std::string::npos) << "a line end without its carriage return";
}

TEST_F(EVFWriterTest, XMLFormGoesThroughTheRegisteredWriterOnly) {
  static OWWriteXMLEVFOptions_t received;
  static std::string receivedName;
  EXPECT_EQ(OWGetEVFFileFormat(), 0);
  OWSetEVFFileFormat(1);
  EXPECT_EQ(OWGetEVFFileFormat(), 1);
  OWSetEVFCreationDate(1234.5);
  OWSetEVFTimeFormat(YRK_TIME_FORMAT_PTR);
  EXPECT_EQ(written("none.evf"), "");
  OWRegisterEVFXMLWriter([](const OWWriteXMLEVFOptions_t* options, FILE* file, const char* name) {
    received = *options;
    receivedName = name;
    std::fputs("<xml/>", file);
  });
  EXPECT_EQ(OWEVFXMLWriterRegistered(), 1);
  EXPECT_EQ(written("events.xml"), "<xml/>");
  EXPECT_EQ(receivedName, "events.xml");
  EXPECT_EQ(received.timeFormat, YRK_TIME_FORMAT_PTR);
  EXPECT_EQ(received.alignDate, 1);
  EXPECT_EQ(received.newLineDOS, 0);
  EXPECT_EQ(received.generationTime, 1234.5);
}

}  // namespace
