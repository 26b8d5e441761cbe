#include <gtest/gtest.h>

#include "WriterFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/OutputWriters/TimelineWriter.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TextFiles.h"

namespace {

typedef std::vector<std::string> Lines;

class TimelineWriterTest : public WriterFixture {};

Lines definitions() {
  Lines lines;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i)
    lines.push_back(describeDefinition(IRGetTimelineEntries()[i]->actionDef));
  return lines;
}

TEST_F(TimelineWriterTest, AWrittenTimelineReadsBackAsTheTimelineItCameFrom) {
  ASSERT_LE(readText(header() +
                     "01-Jan-2030_00:10:00 CAMX * RECORD (EXPOSURE=2.5 CAPTION=\"a<b & 'c' -- d>\")\n"
                     "01-Jan-2030_01:00:00 CAMX * IMAGING (POWER_PROFILE=00:00:00 10 [W] 00:01:30 20.5 [W] "
                     "DATA_RATE_PROFILE=00:00:10 8 [Kbits/sec])\n"
                     "AOS(COUNT=2) 00:02:00 CAMX * SURVEY (POWER_PROFILE=00:00:00 5 [W] 00:00:30 6 [W])\n"),
            YRK_SEVERITY_INFO)
      << allLines();
  const Lines read = entries();
  const Lines profiles = definitions();
  ASSERT_EQ(read.size(), 3u);
  const std::string document = writtenXmlFile();
  EXPECT_EQ(qent_test::outsideReaderComplaint(dir / "POR_main.xml", "xml"), "");
  // The file's version is the timeline's, 1.
  OWXMLInputData_t input = xmlInput();
  input.fileVersion = 1;
  EXPECT_EQ(document, xmlTimeline(input));

  ASSERT_LE(readXml(document), YRK_SEVERITY_WARNING) << allLines() << document;
  EXPECT_EQ(entries(), read) << document;
  EXPECT_EQ(definitions(), profiles) << document;
  EXPECT_EQ(profiles[2], "P=0:10,90:20.5 D=10:8192");
  EXPECT_EQ(profiles[0], "P=0:5,30:6");
  EXPECT_EQ(read[1], "600 CAMX * RECORD(EXPOSURE=2.5 ENG CAPTION=\"a<b & 'c' -- d>\" RAW)");
}

}  // namespace

namespace {

size_t occurrencesOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string countAttribute(const std::string& document) {
  const size_t list = document.find("<occurrenceList count=\"");
  if (list == std::string::npos) return "none";
  const size_t start = list + 23;
  return document.substr(start, document.find('"', start) - start);
}

const std::string kThreeActions = header() +
                                  "01-Jan-2030_00:10:00 CAMX * TAKE (EXPOSURE=2.5)\n"
                                  "01-Jan-2030_00:20:00 CAMX * SLOT_OPN\n"
                                  "01-Jan-2030_00:30:00 CAMX * RECORD (CAPTION=\"x\")\n";

TEST_F(TimelineWriterTest, TheListCountsTheElementsWrittenWhileTheStatisticsAddVSTPSlotCommands) {
  ASSERT_LE(readText(kThreeActions), YRK_SEVERITY_INFO) << allLines();
  IRGetTimelineEntries()[1]->actionDef->vstpMaxTCs = 5;
  OWXMLInputData_t input = xmlInput();
  input.useEDFData = 1;
  struct Case {
    int selection;
    std::string elements;  // sequences/commands written
    std::string sequences, commands;
  };
  for (const Case& c : std::vector<Case>{{2, "2/0", "2", "5"}, {3, "0/1", "0", "6"}, {4, "2/1", "2", "6"}}) {
    input.actionSelection = c.selection;
    const std::string document = xmlTimeline(input);
    const size_t sequences = occurrencesOf(document, "<sequence "), commands = occurrencesOf(document, "<command ");
    EXPECT_EQ(std::to_string(sequences) + "/" + std::to_string(commands), c.elements) << c.selection;
    EXPECT_EQ(countAttribute(document), std::to_string(sequences + commands)) << document;
    EXPECT_NE(document.find("Sequence occurrences: " + c.sequences + "\n"), std::string::npos) << document;
    EXPECT_NE(document.find("Command occurrences:  " + c.commands + "\n"), std::string::npos) << document;
  }
  // The slot element goes with a VSTP start action of the source experiment.
  input.actionSelection = 2;
  input.source = "CAMX";
  const std::string document = xmlTimeline(input);
  EXPECT_NE(document.find("<iVSTP starttime=\"2000-001T12:00:00Z\" endtime=\"2000-001T12:00:00Z\" VSTP_max_TCs=\"5\" "
                          "slotInSTP=\"0\" />\n         </sequence>"),
            std::string::npos)
      << document;
  EXPECT_EQ(occurrencesOf(document, "<iVSTP"), 1u);
}

TEST_F(TimelineWriterTest, DescribedParametersThatCannotBeResolvedTakeNoPosition) {
  ASSERT_LE(readText(header() + "01-Jan-2030_00:30:00 CAMX * RECORD (CAPTION=\"x\")\n"), YRK_SEVERITY_INFO)
      << allLines();
  OWXMLInputData_t input = xmlInput();
  input.useEDFData = 1;
  input.actionSelection = 2;
  // Description mode with the default left out: EXPOSURE is written without
  // value, CAPTION with the timeline's.
  std::string document = xmlTimeline(input);
  EXPECT_NE(document.find("<parameterList count=\"2\">\n"
                          "               <parameter name=\"EXPOSURE\" position=\"1\" />\n"
                          "               <parameter name=\"CAPTION\" position=\"2\">\n"
                          "                  <value representation=\"Raw\" radix=\"Decimal\">x</value>\n"),
            std::string::npos)
      << document;
  // With the defaults' values: the action's declared one.
  CRPORWriteDefaultParams = 2;
  document = xmlTimeline(input);
  CRPORWriteDefaultParams = 1;
  EXPECT_NE(document.find("               <parameter name=\"EXPOSURE\" position=\"1\">\n"
                          "                  <value representation=\"Engineering\">4</value>\n"),
            std::string::npos)
      << document;
  // The first declared parameter no longer resolves: the list holds one.
  DRAction_s* record = DRGetActionL("CAMX", "RECORD");
  ASSERT_NE(record, nullptr);
  DRParameterCall_t* declared = record->parameter[0];
  const std::string label = declared->label;
  std::snprintf(declared->label, sizeof declared->label, "%s", "UNKNOWN");
  declared->parameter = nullptr;
  document = xmlTimeline(input);
  std::snprintf(declared->label, sizeof declared->label, "%s", label.c_str());
  EXPECT_NE(document.find("<parameterList count=\"1\">\n"
                          "               <parameter name=\"CAPTION\" position=\"1\">\n"),
            std::string::npos)
      << document;
}

TEST_F(TimelineWriterTest, GeneratedUniqueIdsKeepGrowingPastTenThousandOccurrences) {
  struct Case {
    std::string prefix;
    int width, fileVersion, occurrence;
    std::string id;
  };
  for (const Case& c : std::vector<Case>{{"P", 9, 3, 25, "P000030025"},
                                         {"P", 9, 3, 10025, "P000040025"},
                                         {"P", 9, 123456, 1, "P234560001"},
                                         {"CAMX", 6, 3, 7, "CAMX030007"},
                                         {"CAMX", 0, 0, 7, "CAMX7"}})
    EXPECT_EQ(yrkng::TimelineWriter::generatedUniqueId(c.prefix, c.width, c.fileVersion, c.occurrence), c.id);
  // Ten thousand and one actions in one document: no ID repeats.
  std::string text = header();
  for (int i = 0; i < 10001; ++i) text += "01-Jan-2030_00:10:00 CAMX * IMAGING\n";
  ASSERT_LE(readText(text), YRK_SEVERITY_INFO);
  const std::string document = xmlTimeline(xmlInput());
  EXPECT_EQ(occurrencesOf(document, "<uniqueID>CAMX030001<"), 1u);
  EXPECT_EQ(occurrencesOf(document, "<uniqueID>CAMX040001<"), 1u);
  EXPECT_EQ(occurrencesOf(document, "<uniqueID>CAMX"), 10001u);
}

TEST_F(TimelineWriterTest, UnwritableDatesAndOffsetsRaiseTheOverflowFlag) {
  YRKSetTimeResolution(1, 0);
  const int severity = readText(header() + "01-Jan-2030_01:00:00 CAMX * IMAGING (POWER_PROFILE=00:00:00 1 [W] 23:59:59.4 2 [W] "
                                "23:59:59.5 3 [W])\n");
  YRKSetTimeResolution(0, 0);
  ASSERT_LE(severity, YRK_SEVERITY_INFO) << allLines();
  OWXMLInputData_t input = xmlInput();
  OWXMLOutputData_t output{};
  std::string document = xmlTimeline(input, &output);
  EXPECT_EQ(output.porOverflow, 1);
  EXPECT_EQ(occurrencesOf(document, "<timeOffset>OVERFLOW</timeOffset>"), 1u) << document;
  EXPECT_EQ(occurrencesOf(document, "<timeOffset>23:59:59</timeOffset>"), 1u) << document;

  input.allowZRecordDays = 1;
  output.porOverflow = 0;
  document = xmlTimeline(input, &output);
  EXPECT_EQ(output.porOverflow, 0);
  EXPECT_EQ(occurrencesOf(document, "OVERFLOW"), 0u);

  // A reference date beyond the years the date form covers.
  input.refDate = timeValue("2098-12-31T23:30:00Z");
  document = xmlTimeline(input, &output);
  EXPECT_EQ(output.porOverflow, 1);
  EXPECT_NE(document.find("<actionTime>OVERFLOW</actionTime>"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(TimelineWriterTest, EventOccurrencesFollowTheActionsInNumberingWithTheirStateNames) {
  ASSERT_LE(readText(kThreeActions), YRK_SEVERITY_INFO) << allLines();
  EHEventDef_t definition{};
  std::snprintf(definition.stateLabel1, sizeof definition.stateLabel1, "%s", "ECL&IPSE--START");
  std::snprintf(definition.stateLabel2, sizeof definition.stateLabel2, "%s", "ECLIPSE_END");
  std::snprintf(definition.activePORLabel, sizeof definition.activePORLabel, "%s", "ECLS");
  EHStateItem_s state{};
  state.eventDef = &definition;
  EHEventItem_t active{}, inactive{};
  active.stateItem = inactive.stateItem = &state;
  active.state = 1;
  active.time = 60;
  inactive.time = 120;
  EHEventItem_t* events[] = {&active, &inactive};
  OWXMLInputData_t input = xmlInput();
  input.nrOfEvents = 2;
  input.events = events;
  input.eventRefDate = timeValue("2030-002T00:00:00Z");
  const std::string document = xmlTimeline(input);
  EXPECT_EQ(countAttribute(document), "5");
  EXPECT_NE(document.find("         <!-- Event ECLS -->\n"
                          "         <event name=\"ECLS\">\n"
                          "            <uniqueID>P000030004</uniqueID>\n"
                          "            <insertOrDeleteFlag>Insert</insertOrDeleteFlag>\n"
                          "            <source>PLAN</source>\n"
                          "            <destination>CAM</destination>\n"
                          "            <executionTime>\n"
                          "               <actionTime>2030-002T00:01:00Z</actionTime>\n"
                          "            </executionTime>\n"
                          "         </event>\n"
                          "         <!-- Event ECLIPSE_END -->\n"
                          "         <event name=\"ECLIPSE_END\">\n"
                          "            <uniqueID>P000030005</uniqueID>\n"),
            std::string::npos)
      << document;
  // Without a POR label the engine's label names the event, escaped.
  definition.activePORLabel[0] = '\0';
  const std::string named = xmlTimeline(input);
  EXPECT_NE(named.find("<!-- Event ECL&IPSE- -START -->\n         <event name=\"ECL&amp;IPSE--START\">"),
            std::string::npos)
      << named;
}

TEST_F(TimelineWriterTest, TheHeaderCarriesTheRangeVersionsAndSafeComments) {
  ASSERT_LE(readText(header()), YRK_SEVERITY_INFO) << allLines();
  OWXMLInputData_t input = xmlInput();
  input.fileName = "POR--A&B.xml-";
  const char* references[] = {"ref <1>"};
  input.nrOfReferences = 1;
  input.references = references;
  input.writeFileVersion = 1;
  input.author = "a\"b";
  input.relativeTimeRange = 1;
  input.startEventLabel = "AOS";
  input.startEventCount = 2;
  input.startEventDelta = 90;
  input.startEventTimeRef = 4;
  input.endEventLabel = "LOS";
  input.endEventCount = 3;
  const std::string document = xmlTimeline(input);
  EXPECT_NE(document.find("<!-- Timeline Header\nOutput Filename: POR- -A&B.xml- \n"), std::string::npos) << document;
  EXPECT_NE(document.find("\nReferences: \n   ref <1>\n-->\n"), std::string::npos) << document;
  EXPECT_NE(document.find("<header type=\"POR\" formatVersion=\"1\" fileVersion=\"3\">"), std::string::npos);
  EXPECT_NE(document.find("<validityRange type=\"relativeTime\">\n"
                          "            <start>\n"
                          "               <baseEvent>AOS</baseEvent>\n"
                          "               <baseCount>2</baseCount>\n"
                          "               <delta>00:01:30</delta>\n"
                          "               <propagationFactor>-2</propagationFactor>\n"
                          "            </start>\n"
                          "            <end>\n"
                          "               <baseEvent>LOS</baseEvent>\n"
                          "               <baseCount>3</baseCount>\n"
                          "               <delta>00:00:00</delta>\n"
                          "            </end>\n"),
            std::string::npos)
      << document;
  // No occurrences: an empty list, directly followed by the closing tags.
  EXPECT_NE(document.find("author=\"a&quot;b\" />\n   </commandRequests>\n</planningData>\n\n"), std::string::npos)
      << document;

  input.fileName = nullptr;
  input.newLineDOS = 1;
  const std::string dos = xmlTimeline(input);
  EXPECT_NE(dos.find("Output Filename: <undefined>\r\n"), std::string::npos);
  EXPECT_EQ(occurrencesOf(dos, "\n"), occurrencesOf(dos, "\r\n"));
}

}  // namespace

namespace {

std::vector<std::string> refusalsOf(const OWXMLOutputData_t& output) {
  std::vector<std::string> texts;
  for (int i = 0; i < output.nrOfRefusals; ++i) texts.push_back(output.refusals[i]);
  return texts;
}

// What the POR reader would refuse is listed, and the document indeed does
// not read back without an Error; what it takes is listed as nothing.
TEST_F(TimelineWriterTest, WhatThePORReaderRefusesIsListedWithTheOccurrence) {
  struct Case {
    std::string timeline;
    int useEDFData;
    std::vector<std::string> refusals;
  };
  const std::vector<Case> cases = {
      {"01-Jan-2030_00:10:00 CAMX * IMAGING\nAOS(COUNT=1) 00:01:00 CAMX * SURVEY\n", 0, {}},
      {"01-Jan-2030_00:10:00 CAMX * IMAGING\nECLIPSE(COUNT=1) 00:01:00 CAMX * SURVEY\n",
       0,
       {"Occurrence 1 (SURVEY): event ID ECLIPSE is no identifier of at most 4 characters"}},
      {"01-Jan-2030_00:10:00 CAMX * IMAGING\n01-Jan-2030_00:20:00 CAMX * TAKE (EXPOSURE=2.5)\n",
       1,
       {"Occurrence 2 (TAKE): a command, where a POR file holds sequences only"}},
      {"", 0, {"the occurrence list is empty, which a POR file may not be"}},
  };
  for (const Case& c : cases) {
    ASSERT_LE(readText(header() + c.timeline), YRK_SEVERITY_INFO) << allLines();
    OWXMLInputData_t input = xmlInput();
    input.useEDFData = c.useEDFData;
    input.actionSelection = c.useEDFData != 0 ? 4 : 0;
    OWXMLOutputData_t output{};
    const std::string document = xmlTimeline(input, &output);
    EXPECT_EQ(refusalsOf(output), c.refusals) << c.timeline;
    const int severity = readXml(document);
    if (c.refusals.empty())
      EXPECT_LE(severity, YRK_SEVERITY_WARNING) << allLines() << document;
    else
      EXPECT_GE(severity, YRK_SEVERITY_ERROR) << c.timeline << document;
  }

  // Names longer than the POR form's 8 characters, of the occurrence and of
  // a parameter.
  ASSERT_LE(readText(header() + "01-Jan-2030_00:10:00 CAMX * RECORD (EXPOSURE=2.5 CAPTION=\"x\")\n"), YRK_SEVERITY_INFO)
      << allLines();
  DRActionCall_t* call = IRGetTimelineEntries()[0]->actionDef->actionCall;
  std::snprintf(call->label, sizeof call->label, "%s", "RECORDING");
  std::snprintf(call->parameter[0]->label, sizeof call->parameter[0]->label, "%s", "EXPOSURE2");
  OWXMLOutputData_t output{};
  std::string document = xmlTimeline(xmlInput(), &output);
  EXPECT_EQ(refusalsOf(output),
            (std::vector<std::string>{"Occurrence 1 (RECORDING): name is no identifier of at most 8 characters",
                                      "Occurrence 1 (RECORDING): parameter name EXPOSURE2 is no identifier of at most 8 "
                                      "characters"}));
  EXPECT_GE(readXml(document), YRK_SEVERITY_ERROR) << document;

  // A unique ID of its own longer than the POR form's 20 characters; 20 pass.
  ASSERT_LE(readText(header() + "01-Jan-2030_00:10:00 CAMX * IMAGING\n"), YRK_SEVERITY_INFO) << allLines();
  IRActionDef_t* definition = IRGetTimelineEntries()[0]->actionDef;
  char twenty[] = "CAMX0123456789ABCDEF";
  char longer[] = "CAMX0123456789ABCDEFG";
  definition->hasUniqueId = 1;
  definition->uniqueId = twenty;
  xmlTimeline(xmlInput(), &output);
  EXPECT_EQ(output.nrOfRefusals, 0);
  definition->uniqueId = longer;
  document = xmlTimeline(xmlInput(), &output);
  definition->uniqueId = nullptr;
  definition->hasUniqueId = 0;
  EXPECT_EQ(refusalsOf(output),
            std::vector<std::string>{"Occurrence 1 (IMAGING): unique ID CAMX0123456789ABCDEFG is longer than 20 characters"});
  EXPECT_GE(readXml(document), YRK_SEVERITY_ERROR) << document;
}

}  // namespace

namespace {

// Texts holding control characters and bytes that are not UTF-8, in an
// attribute, element texts and a comment: the document still reads with an
// outside reader, each such byte standing as U+FFFD.
TEST_F(TimelineWriterTest, ControlCharactersAndInvalidUtf8LeaveTheDocumentWellFormed) {
  ASSERT_LE(readText(header() + "01-Jan-2030_00:30:00 CAMX * RECORD (CAPTION=\"x\")\n"), YRK_SEVERITY_INFO)
      << allLines();
  DRParamValue_t* caption = IRGetTimelineEntries()[0]->actionDef->actionCall->parameter[0]->value;
  ASSERT_NE(caption, nullptr);
  std::snprintf(caption->text, sizeof caption->text, "%s", "caf\xE9\x01\x1B");
  OWXMLInputData_t input = xmlInput();
  input.author = "pl\xE4ner\x02";
  input.source = "PLAN\x7F\x03";
  input.fileName = "POR\x04--\xFF.xml";
  OWXMLOutputData_t output{};
  const std::string document = xmlTimeline(input, &output);
  // Three in the value, two in the author, one in the source, two in the name.
  EXPECT_EQ(output.replacedCharacters, 8);
  const std::string path = dir / "hostile.xml";
  qent_test::writeText(path, document);
  EXPECT_EQ(qent_test::outsideReaderComplaint(path, "xml"), "") << document;
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_NE(document.find("radix=\"Decimal\">caf" + replacement + replacement + replacement + "</value>"), std::string::npos)
      << document;
  EXPECT_NE(document.find("author=\"pl" + replacement + "ner" + replacement + "\""), std::string::npos);
  EXPECT_NE(document.find("<source>PLAN\x7F" + replacement + "</source>"), std::string::npos);
  EXPECT_NE(document.find("Output Filename: POR" + replacement + "- -" + replacement + ".xml"), std::string::npos);
}

}  // namespace

namespace {

// The fixture runs by hand: whatever a test sets of the XML writer settings,
// the next test finds them as they were.
class OpenWriterFixture : public WriterFixture {
 public:
  void TestBody() override {}
  using WriterFixture::SetUp;
  using WriterFixture::TearDown;
  using WriterFixture::writtenXmlFile;
};

TEST(WriterFixtureTest, TheXmlWriterSettingsAreRestoredAfterATest) {
  std::snprintf(CRXMLCRFSource, sizeof CRXMLCRFSource, "%s", "BEFORE");
  CRXMLPowerFactor = 7.5;
  CRXMLDataVolumeFactor = 0.25;
  {
    OpenWriterFixture fixture;
    fixture.SetUp();
    fixture.writtenXmlFile();
    CRXMLDataVolumeFactor = 3;
    fixture.TearDown();
  }
  EXPECT_STREQ(CRXMLCRFSource, "BEFORE");
  EXPECT_EQ(CRXMLPowerFactor, 7.5);
  EXPECT_EQ(CRXMLDataVolumeFactor, 0.25);
  CRXMLCRFSource[0] = '\0';
  CRXMLPowerFactor = CRXMLDataVolumeFactor = 0;
}

}  // namespace
