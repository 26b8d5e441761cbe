// Attitude given as quaternions: the records of custom pointing blocks and of
// GSEP attitude files, with the file states that keep one error from repeating.
#include <sstream>

#include "PointingFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"

namespace {

using Messages = std::vector<std::string>;

class AttitudeRecordsTest : public PointingFixture {
 protected:
  // A line of words; "NAME = VALUE" gives one item with a value.
  static std::unique_ptr<ph_test::Line> line(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    std::unique_ptr<ph_test::Line> built(new ph_test::Line(words[0]));
    size_t next = 1;
    if (words.size() > 2 && words[1] == "=") {
      built->value(words[2]);
      next = 3;
    }
    for (; next < words.size(); ++next) built->item(words[next]);
    return built;
  }
  void custom(const std::string& text, int lineNumber) {
    atLine(lineNumber);
    PHProcessCustomPointing(line(text)->data(), level());
  }
  void gsep(const std::string& text, int lineNumber) {
    atLine(lineNumber);
    PHProcessGSEPFileRecord(line(text)->data(), level());
  }
  // Lines of a GSEP file from line 1; the messages they gave.
  Messages gsepFile(const std::vector<std::string>& lines) {
    IRResetErrorBuffer();
    IRNewRecord(IRGSEPFile, IRNrOfGSEPFiles);
    level()->isGSEPFile = 1;
    level()->gsepRejected = level()->gsepHeaderFound = level()->gsepBlockError = 0;
    level()->gsepBlockStarted = level()->gsepDataFound = level()->gsepMetaStopFound = 0;
    int lineNumber = 0;
    for (const std::string& text : lines) gsep(text, ++lineNumber);
    return messages();
  }
  static IRGSEPFile_t* lastGSEPFile() { return IRGSEPFile[IRNrOfGSEPFiles - 1]; }
};

const char* const kRecord = "2030-01-01T00:00:00.12345678 0.5 -0.5 5.0D-01 -5.0d-1";

TEST_F(AttitudeRecordsTest, CustomRecordsNameAnEventOccurrence) {
  IRNewRecord(IRCustomBlock, IRNrOfCustomBlocks);
  level()->inCustomBlock = 1;
  custom("SCAN_3 00:01:30 1 0 -1 0", 2);
  custom("SCAN_4 00:00:00 0.5 0.5 0.5 0.5", 3);
  EXPECT_EQ(messages(), Messages{});
  ASSERT_EQ(IRCustomBlock[0]->nrOfRecords, 2);
  const IRCustomRecord_t* first = IRCustomBlock[0]->record[0];
  EXPECT_EQ(first->timeKind, IR_EVENT_ENTRY);
  EXPECT_EQ(first->timeEntry, nullptr);
  EXPECT_STREQ(first->eventEntry->eventLabel, "SCAN");
  EXPECT_EQ(first->eventEntry->kind, IR_COUNTED_EVENT);
  EXPECT_EQ(first->eventEntry->countFrom, 3);
  EXPECT_EQ(first->eventEntry->hasDelta, 1);
  EXPECT_EQ(first->eventEntry->deltaTime, 90);
  EXPECT_EQ(std::vector<double>(first->quaternion, first->quaternion + 4), (std::vector<double>{1, 0, -1, 0}));
  EXPECT_EQ(IRCustomBlock[0]->record[1]->eventEntry->hasDelta, 0);  // a delta of 0 is not given

  // A wrong event item is explained.
  const auto event = [](const char* item) {
    return Messages{std::string("Error 7: Invalid custom pointing event ") + item,
                    "Info: Expected event format EVTTYPE_EVTCOUNT, with",
                    "Info: event type being a valid event state label,",
                    "Info: and event count being a positive integer value"};
  };
  struct Case {
    const char* text;
    Messages expected;
  };
  const std::vector<Case> cases = {
      {"SCAN_0 00:00:10 1 0 0 0", event("SCAN_0")},
      {"A_B_1 00:00:10 1 0 0 0", event("A_B_1")},
      {"_1 00:00:10 1 0 0 0", event("_1")},
      {"SCAN_1 2030-01-01T00:00:00Z 1 0 0 0", {"Error 7: Invalid custom pointing delta time 2030-01-01T00:00:00Z"}},
      {"SCAN_1 00:00:10 1.0000001 0 0 0", {"Error 7: Invalid custom pointing quaternion 1.0000001"}},
      {"SCAN_1 00:00:10 1 0 0", {"Error 7: Invalid format of custom pointing record", "Info: Expected 6 items found 5"}},
      {"SCAN_1 = 2 00:00:10 1 0 0 0",
       {"Error 7: Invalid format of custom pointing record", "Info: Items shall be plain label items"}},
      {"OTHER", {"Error 7: Invalid format of custom pointing record", "Info: Expected 6 items found 1"}},
      {"BLOCK_START", {"Error 7: BLOCK_START found inside a custom block"}},
  };
  for (const Case& c : cases) {
    IRResetErrorBuffer();
    custom(c.text, 7);
    EXPECT_EQ(messages(), c.expected) << c.text;
  }
  EXPECT_EQ(IRCustomBlock[0]->nrOfRecords, 2);

  // A refused block checks its records and keeps none.
  level()->customBlockRefused = 1;
  IRResetErrorBuffer();
  custom("SCAN_5 00:00:10 1 0 0 0", 8);
  custom("SCAN_0 00:00:10 1 0 0 0", 9);
  EXPECT_EQ(messages().at(0), "Error 9: Invalid custom pointing event SCAN_0");
  EXPECT_EQ(IRCustomBlock[0]->nrOfRecords, 2);
  custom("block_end", 10);
  EXPECT_EQ(level()->inCustomBlock, 0);
}

TEST_F(AttitudeRecordsTest, GSEPRecordsAreDatedInsideBlocks) {
  EXPECT_EQ(gsepFile({"VOXA_NUR_KAB_ATTITUDE_FILE_VERSION = 1", "META_START", "OBJECT_NAME = ZORIX", "CENTER = SUN X",
                      "META_STOP", kRecord, "2030-01-01T00:01:00.00000000 1 0 0 0", "META_START", "META_STOP"}),
            Messages{});
  IRGSEPFile_t* file = lastGSEPFile();
  ASSERT_EQ(file->nrOfBlocks, 2);
  ASSERT_EQ(file->block[0]->nrOfRecords, 2);
  EXPECT_EQ(file->block[1]->nrOfRecords, 0);
  const IRCustomRecord_t* record = file->block[0]->record[0];
  EXPECT_EQ(record->timeKind, IR_TIME_ENTRY);
  EXPECT_EQ(record->eventEntry, nullptr);
  // The date is TDB with eight digits of fractions, turned into UTC.
  EXPECT_DOUBLE_EQ(record->timeEntry->time, YRKDateTimeTDBToUTC(ph_test::timeOf("2030-01-01T00:00:00Z") + 0.12345678));
  EXPECT_EQ(std::vector<double>(record->quaternion, record->quaternion + 4), (std::vector<double>{0.5, -0.5, 0.5, -0.5}));
  EXPECT_EQ(level()->gsepDataFound, 1);
  EXPECT_EQ(level()->gsepBlockStarted, 0);
}

TEST_F(AttitudeRecordsTest, OneErrorOfABlockOrAFileIsReportedOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Messages expected;
    int blocks;
  };
  const std::string header = "VOXA_NUR_KAB_ATTITUDE_FILE_VERSION = 1";
  const std::vector<Case> cases = {
      {"record in the block header",
       {header, "META_START", kRecord, kRecord, "META_STOP", "META_START", "META_STOP"},
       {"Error 3: GSEP record not allowed in block header"},
       1},
      {"block before the header",
       {"META_START", "META_STOP", kRecord, header},
       {"Error 1: Missing GSEP file header at block start META_START",
        "Error 4: Already found GSEP file header 1"},
       0},
      {"record outside a block",
       {header, kRecord, kRecord, "META_START", "META_STOP", kRecord},
       {"Error 2: GSEP record not allowed outside block"},
       0},
      {"second header inside a block",
       {header, "META_START", "META_STOP", header, kRecord, "META_START", "META_STOP"},
       {"Error 4: Already found GSEP file header 1"},
       1},
      {"header with a further item",
       {header + " X"},
       {"Error 1: Invalid format of GSEP file header 1"},
       0},
      {"parameter outside a block header",
       {header, "OBJECT_NAME = ZORIX"},
       {"Error 2: GSEP parameter OBJECT_NAME not in block header"},
       0},
      {"block end outside a block header",
       {header, "META_STOP"},
       {"Error 2: Not inside header at block end META_STOP"},
       0},
      {"block start inside a block header",
       {header, "META_START", "META_START", "META_STOP", "META_START", "META_STOP"},
       {"Error 3: Already inside header at block start META_START"},
       1},
      {"dates and components",
       {header, "META_START", "META_STOP", "2030-01-01T00:00:00.1234567 1 0 0 0",
        "2030-01-01T00:00:00.123456789 1 0 0 0", "2030-01-01T00:00:00.1234567x 1 0 0 0",
        "2030-01-01T00:00:00.12345678 1 0 0 2D0", "2030-01-01T00:00:00.12345678 1 0 0", "ONE TWO THREE FOUR FIVE SIX"},
       {"Error 4: Invalid GSEP pointing date and time 2030-01-01T00:00:00.1234567",
        "Error 5: Invalid GSEP pointing date and time 2030-01-01T00:00:00.123456789",
        "Error 6: Invalid GSEP pointing date and time 2030-01-01T00:00:00.1234567x",
        "Error 7: Invalid GSEP pointing quaternion 2D0", "Error 8: Invalid format of GSEP pointing record",
        "Info: Expected 5 items found 4", "Error 9: Invalid format of GSEP pointing record",
        "Info: Expected 5 items found 6"},
       1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gsepFile(c.lines), c.expected) << c.name;
    EXPECT_EQ(lastGSEPFile()->nrOfBlocks, c.blocks) << c.name;
  }
}

}  // namespace
