#include <gtest/gtest.h>

#include <cstring>

#include "ParsersFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/Parsers/TimelineXmlParserIorWrapper.h"
#include "tests/support/TestNames.h"

namespace {

typedef std::vector<std::string> Lines;
using yrkng::TimelineXmlParserIorWrapper;

class IorTest : public ParsersFixture {
 protected:
  // An IOR of 2030-001 00:00 to 02:00 of the camera, with the given second-header attributes.
  void readIor(const std::string& occurrences, int count, const std::string& header2 = "",
               const std::string& file = "main.xml") {
    write(file, requestDocument("IOR", absoluteRange("2030-001T00:00:00Z", "2030-001T02:00:00Z"), occurrences, count,
                                "<header2 ICDVersion=\"v1_0\" instrument=\"CAMX\" planningCycle=\"S\" missionSTP=\"12\" "
                                "IORorSlotNumberInSTP=\"3\" IORVersion=\"1\" MIBVersion=\"CAM_MDB_7\" " +
                                    header2 + "/>\n"));
    readTimeline(file);
  }
};

std::string slot(const std::string& start, const std::string& end, int maxTCs) {
  return "<iVSTP starttime=\"" + start + "\" endtime=\"" + end + "\" VSTP_max_TCs=\"" + std::to_string(maxTCs) +
         "\" slotInSTP=\"1\"/>\n";
}

TEST_F(IorTest, AnIorBecomesEntriesAndReportsTheCommandsItRequests) {
  readIor(iorSequence("IMAGING", "2030-001T00:10:00Z", "CAMX_1") + iorSequence("SURVEY", "2030-001T00:20:00Z", "CAMX_2") +
              iorSequence("SLOT_OPN", "2030-001T00:30:00Z", "CAMX_3",
                          slot("2030-001T00:30:01Z", "2030-001T00:30:20Z", 10)) +
              iorSequence("SLOT_CLS", "2030-001T00:30:21Z", "CAMX_4"),
          4, "VSTP_slot_count=\"1\"");
  // IMAGING runs 2 commands, SURVEY 1 and IMAGING's 2, the slot opener 1 and
  // reserves 10, the closer 1.
  EXPECT_EQ(messages(), Lines({"Info: Parsing timeline", "Info: End of parsing timeline",
                               "Info: 17 commands read in main.xml"}));
  EXPECT_EQ(entries(), Lines({"600 CAMX * IMAGING", "1200 CAMX * SURVEY", "1800 CAMX * SLOT_OPN", "1821 CAMX * SLOT_CLS"}));
  const IRActionDef_t* opener = IRGetTimelineEntries()[2]->actionDef;
  EXPECT_EQ(opener->vstpMaxTCs, 10);
  EXPECT_EQ(opener->slotInSTP, 1);
  EXPECT_EQ(opener->missionSTP, 12);
  EXPECT_DOUBLE_EQ(opener->vstpEndTime, timeValue("2030-001T00:30:20Z"));
  EXPECT_EQ(IRTimelineVersion, 1);
}

struct SlotCase {
  std::string occurrences;
  int count;
  Lines errors;
};

class IorSlots : public IorTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(IorSlots, AreOpenedOneSecondAfterTheOpenerAndClosedRightAfterTheirEnd) {
  readIor(GetParam().occurrences, GetParam().count, "VSTP_slot_count=\"1\"");
  EXPECT_EQ(messages("Error"), GetParam().errors);
}

const std::string kOpener = iorSequence("SLOT_OPN", "2030-001T00:30:00Z", "CAMX_3",
                                        slot("2030-001T00:30:01Z", "2030-001T00:30:20Z", 10));

INSTANTIATE_TEST_SUITE_P(
    Sequences, IorSlots,
    ::testing::Values(
        SlotCase{kOpener + iorSequence("SLOT_CLS", "2030-001T00:30:22Z", "CAMX_4"),
                 2,
                 {"Action time of VSTP close command 'SLOT_CLS' is not one second after the end time of the iVSTP "
                  "slot as declared in 'SLOT_OPN' @23"}},
        SlotCase{kOpener + iorSequence("IMAGING", "2030-001T00:40:00Z", "CAMX_4"),
                 2,
                 {"Unexpected normal commanding sequence 'IMAGING' found between VSTP reservation open 'SLOT_OPN' and "
                  "close 'SLOT_CLS' @23"}},
        SlotCase{iorSequence("SLOT_OPN", "2030-001T00:30:00Z", "CAMX_3",
                             slot("2030-001T00:30:02Z", "2030-001T00:30:20Z", 10)),
                 1,
                 {"Start time of iVSTP slot must be one second after the execution time of sequence 'SLOT_OPN' @18"}},
        SlotCase{iorSequence("SLOT_OPN", "2030-001T00:30:00Z", "CAMX_3",
                             slot("2030-001T00:30:01Z", "2030-001T00:30:11Z", 10)),
                 1,
                 {"End time must be at least (VSTP_max_TCs + 1) seconds after the start time @18"}},
        SlotCase{iorSequence("SLOT_OPN", "2030-001T00:30:00Z", "CAMX_3",
                             slot("2030-001T00:30:01Z", "2030-001T00:30:20Z", 0)),
                 1,
                 {"VSTP_max_TCs must be a positive integer greater than 0 @18"}},
        SlotCase{iorSequence("IMAGING", "2030-001T00:30:00Z", "CAMX_3",
                             slot("2030-001T00:30:01Z", "2030-001T00:30:20Z", 10)),
                 1,
                 {"Sequence  IMAGING for experiment: CAMX cannot be used in VSTP. Add it to the "
                  "'VSTP_start_actions' list of the experiment @18"}}),
    qent_test::namedBy([](const SlotCase& c) { return c.errors.front(); }));

TEST_F(IorTest, ASlotLeftOpenIsReportedAndClosedWithItsFile) {
  readIor(kOpener, 1, "VSTP_slot_count=\"1\"");
  EXPECT_EQ(messages("Error"), Lines({"Not found VSTP close allocation sequence. Slot allocation open sequence is "
                                      "'SLOT_OPN', expected 'SLOT_CLS'  @3"}));
  // The next file starts without the slot of the previous one.
  readIor(iorSequence("IMAGING", "2030-001T00:40:00Z", "CAMX_9"), 1);
  EXPECT_EQ(messages("Error"), Lines());
  EXPECT_EQ(entries(), Lines({"2400 CAMX * IMAGING"}));
}

TEST_F(IorTest, UniqueIdsBelongToTheInstrumentAndAreNotRepeatedAcrossFiles) {
  readIor(iorSequence("IMAGING", "2030-001T00:10:00Z", "CAMX_1"), 1);
  ASSERT_EQ(entries(), Lines({"600 CAMX * IMAGING"})) << allLines();
  readIor(iorSequence("IMAGING", "2030-001T00:10:00Z", "CAMX_1") + iorSequence("IMAGING", "2030-001T00:20:00Z", "CAMY_2"),
          2);
  EXPECT_EQ(messages(), Lines({"Info: Parsing timeline", "Error: Duplicated unique Id 'CAMX_1',  @14",
                               "Error: Invalid unique Id 'CAMY_2', first 4 characters are inconsistent with the IOR "
                               "instrument @20",
                               "Info: The instrument should be CAMX", "Info: End of parsing timeline",
                               "Info: 2 commands read in main.xml"}));
}

TEST_F(IorTest, UncheckedUniqueIdsStillFitTheirBlock) {
  CRSetting[IGNORE_XML_IOR_SRC].value.boolValue = 1;
  const std::string thirty(30, 'Z');
  const std::string forty(40, 'Z');
  readIor(iorSequence("IMAGING", "2030-001T00:10:00Z", thirty) + iorSequence("IMAGING", "2030-001T00:20:00Z", forty), 2);
  CRSetting[IGNORE_XML_IOR_SRC].value.boolValue = 0;
  EXPECT_EQ(messages("Error"), Lines({"Invalid unique ID " + forty + " @20"}));
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1);
  EXPECT_EQ(std::string(IRGetTimelineEntries()[0]->actionDef->uniqueId), thirty);
}

TEST_F(IorTest, ActionTimesStayInTheRangeAndInOrder) {
  readIor(iorSequence("IMAGING", "2030-001T00:20:00Z", "CAMX_1") + iorSequence("IMAGING", "2030-001T00:10:00Z", "CAMX_2") +
              iorSequence("IMAGING", "2030-001T03:00:00Z", "CAMX_3") + iorSequence("IMAGING", "01-Jan-2030_00:30:00", "CAMX_4"),
          4);
  // The list stops at its first refused sequence.
  EXPECT_EQ(messages("Error"),
            Lines({"Action time 2030-001T00:10:00Z before previous time 2030-001T00:20:00Z @23"}));
  readIor(iorSequence("IMAGING", "2030-001T03:00:00Z", "CAMX_5"), 1);
  EXPECT_EQ(messages("Error"), Lines({"Action time 2030-001T03:00:00Z after file end time 2030-001T02:00:00Z @17"}));
  readIor(iorSequence("IMAGING", "01-Jan-2030_00:30:00", "CAMX_6"), 1);
  EXPECT_EQ(messages("Error"), Lines({"Invalid absolute time value 01-Jan-2030_00:30:00 @17"}));
}

struct Header2Case {
  std::string attributes;
  Lines messages;
};

class IorHeader2 : public IorTest, public ::testing::WithParamInterface<Header2Case> {};

TEST_P(IorHeader2, ChecksEachAttribute) {
  const std::string document =
      requestDocument("IOR", absoluteRange("2030-001T00:00:00Z", "2030-001T02:00:00Z"),
                      iorSequence("IMAGING", "2030-001T00:10:00Z", "CAMX_1"), 1,
                      "<header2 " + GetParam().attributes + "/>\n");
  readXml(document);
  Lines found;
  for (const std::string& message : messages())
    if (message.find("arsing timeline") == std::string::npos && message.find("commands read") == std::string::npos)
      found.push_back(message);
  EXPECT_EQ(found, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, IorHeader2,
    ::testing::Values(
        Header2Case{"ICDVersion=\"V1__7\" instrument=\"CAMX\"", {}},
        Header2Case{"ICDVersion=\"v2_0\" instrument=\"CAMX\"",
                    {"Error: Input ICD major version v2_0 not supported. YRKNG supports ICD version \"v1_0\" @11"}},
        Header2Case{"ICDVersion=\"v1.0\" instrument=\"CAMX\"",
                    {"Error: Input ICD version v1.0 not valid. Expected vX_Y @11"}},
        Header2Case{
            "planningCycle=\"X\" IORorSlotNumberInSTP=\"100\" instrument=\"CAMX\"",
            {"Error: Input Planning Cycle \"X\" not supported or wrong. @11",
             "Info: Only the following values are allowed:\n  \"M\"\n  \"S\"\n  \"V\"\n",
             "Error: Invalid mission stp  number 100 @11", "Info: Mission stp  number shall be a 2 digits number"}},
        Header2Case{"missionSTP=\"1000\" IORVersion=\"0\" VSTP_slot_count=\"-3\" instrument=\"CAMX\"",
                    {"Error: Invalid occurrence count -3 @11", "Info: Occurrence count shall be a positive number",
                     "Error: Invalid mission stp number 1000 @11",
                     "Info: Mission stp number shall be a 3 digits number", "Error: Invalid IOR version number 0 @11",
                     "Info: IOR version can not be empty or zero", "Error: Invalid number of vstp slot in list @12",
                     "Info: Found 0 vstp slot", "Info: Expected -3 vstp slot"}},
        Header2Case{"instrument=\"CAMX\" MIBVersion=\"CAM_MDB_6\tbuild 3\"",
                    {"Warning: Inconsistent MIB version found @11",
                     "Info: IOR refers to MIB version 'CAM_MDB_6' found. Experiment CAMX is configured based on MIB "
                     "version: CAM_MDB_7"}}),
    qent_test::namedBy([](const Header2Case& c) { return c.attributes; }));

TEST(IorWrapper, ASelfRunningSequenceEndsAndAnUnknownSlotMaximumAddsNothing) {
  // The description tables alone: a loop, a nested sequence and a slot opener.
  DRInitialiseRecords();
  DRExperiment_t* camera = DRAddExperiment("CAMX");
  ASSERT_NE(camera, nullptr);
  DRAction_s* take = static_cast<DRAction_s*>(DRAddRecord(DR_RECORD_ACTION, camera, "TAKE"));
  DRAction_s* loop = static_cast<DRAction_s*>(DRAddRecord(DR_RECORD_ACTION, camera, "LOOP"));
  ASSERT_TRUE(take != nullptr && loop != nullptr);
  take->actionType = DR_ACTION_COMMAND;
  loop->actionType = DR_ACTION_SEQUENCE;
  DRActionCall_t calls[2] = {};
  DRActionCall_t* run[2] = {&calls[0], &calls[1]};
  calls[0].action = take;
  calls[1].action = loop;
  loop->nrOfRunActions = 2;
  loop->runAction = run;
  char opener[] = "LOOP";
  char* starts[1] = {opener};
  camera->nrOfVSTPStartActions = 1;
  camera->vstpStartAction = starts;

  const std::vector<const char*> commands = TimelineXmlParserIorWrapper::getCommandsFromSequence("CAMX", "LOOP");
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_STREQ(commands[0], "TAKE");

  IRTimelineEntry_s* entry = IRCreateNewTimelineWithAction(IRCreateNewActionDefinition(IRCreateNewActionCall()));
  std::strcpy(entry->actionDef->experiment, "CAMX");
  std::strcpy(entry->actionDef->actionCall->label, "LOOP");
  entry->actionDef->vstpMaxTCs = -1;
  EXPECT_EQ(TimelineXmlParserIorWrapper::countNumCommands({entry}), 1);
  entry->actionDef->vstpMaxTCs = 4;
  EXPECT_EQ(TimelineXmlParserIorWrapper::countNumCommands({entry}), 5);
  std::strcpy(entry->actionDef->actionCall->label, "loop");
  EXPECT_EQ(TimelineXmlParserIorWrapper::countNumCommands({entry}), 0);
  IRFreeTimelineEntry(entry);
  loop->nrOfRunActions = 0;
  loop->runAction = nullptr;
  camera->nrOfVSTPStartActions = 0;
  camera->vstpStartAction = nullptr;
  DRInitialiseRecords();
}

}  // namespace
