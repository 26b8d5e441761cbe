#include <cstring>

#include "ResolutionFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHPointingChecks.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCustomAttitude.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

// The pericentre every hour, counts 1 to 9; the pointing list spans 01:00:00
// to 10:00:00 of the event file's reference day.
const std::string kEvents =
    "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
    "01:00:00 PERI_ON (COUNT = 1)\n02:00:00 PERI_ON (COUNT = 2)\n03:00:00 PERI_ON (COUNT = 3)\n"
    "04:00:00 PERI_ON (COUNT = 4)\n05:00:00 PERI_ON (COUNT = 5)\n06:00:00 PERI_ON (COUNT = 6)\n"
    "07:00:00 PERI_ON (COUNT = 7)\n08:00:00 PERI_ON (COUNT = 8)\n09:00:00 PERI_ON (COUNT = 9)\n";

const std::string kError = "EventHandler: Error: ";
const std::string kInfo = "   Info: ";

class PointingTest : public ResolutionFixture {
 protected:
  void SetUp() override {
    ResolutionFixture::SetUp();
    useEvents(kEvents);
    InputReaderCleanup();
    IRPointingRefDate = EHEventRefDate;
    IRPointingStartTime = 3600;
    IRPointingEndTime = 36000;
    logger.clear();
  }
  void TearDown() override {
    IRVOXAFDStartDefined = IRVOXAFDStartHasEvent = IRVOXAFDStartIsResolved = 0;
    IRVOXAFDEndDefined = IRVOXAFDEndHasEvent = IRVOXAFDEndIsResolved = 0;
    IRVOXAFDStartTime = IRVOXAFDEndTime = 0;
    ResolutionFixture::TearDown();
  }
  // A custom block of records, each an absolute time (seconds after the
  // reference date) or, with a label, a counted reference plus a delta.
  struct Record {
    const char* label;
    int count;
    double seconds;
  };
  static void customBlock(std::initializer_list<Record> records) {
    IRCustomBlock_t* block = IRAddCustomBlock();
    const double quaternion[4] = {0, 0, 0, 1};
    for (const Record& r : records) {
      IRCustomRecord_t* record = IRAddCustomRecord(block, quaternion, IRPointingRefDate + r.seconds);
      if (r.label == nullptr) continue;
      IRFreeTimeEntry(record->timeEntry);
      record->timeEntry = nullptr;
      record->timeKind = IR_EVENT_ENTRY;
      record->eventEntry = IRCreateCountedEventEntry(r.label, r.count, 0, r.seconds != 0, IR_UTC, 0, r.seconds, 0, 0);
    }
  }
};

struct RangeCase {
  const char* startEvent;  // null: no start
  int startCount;
  double startDelta;
  const char* endEvent;
  int endCount;
  double endDelta;
  std::vector<std::string> messages;
};

TEST_F(PointingTest, FlightDynamicsRangeGivenByEvents) {
  const RangeCase cases[] = {
      {"PERI_ON", 1, 0, "PERI_ON", 5, 600, {}},
      {"PERI_ON", 10, 0, "PERI_ON", 5, 0,
       {kError + "Can not resolve VOXA FD start event PERI_ON", kInfo + "For event with count number 10"}},
      {"PERI_ON", 1, -2400, "PERI_ON", 5, 0, {kError + "VOXA FD start time before pointing start time"}},
      {"PERI_ON", 9, 3600, nullptr, 0, 0, {kError + "VOXA FD start time after pointing end time"}},
      {nullptr, 0, 0, "PERI_ON", 9, 3601, {kError + "VOXA FD end time after pointing end time"}},
      {"PERI_ON", 3, 0, "PERI_ON", 2, 0, {kError + "VOXA FD start time after VOXA FD end time"}},
  };
  for (const RangeCase& c : cases) {
    IRVOXAFDStartDefined = IRVOXAFDStartHasEvent = c.startEvent != nullptr;
    IRVOXAFDEndDefined = IRVOXAFDEndHasEvent = c.endEvent != nullptr;
    IRVOXAFDStartIsResolved = IRVOXAFDEndIsResolved = 0;
    std::strcpy(IRVOXAFDStartEvent, c.startEvent != nullptr ? c.startEvent : "");
    std::strcpy(IRVOXAFDEndEvent, c.endEvent != nullptr ? c.endEvent : "");
    IRVOXAFDStartCount = c.startCount;
    IRVOXAFDEndCount = c.endCount;
    IRVOXAFDStartDeltaTime = c.startDelta;
    IRVOXAFDEndDeltaTime = c.endDelta;
    logger.clear();
    EHResetErrorBuffer();
    EHResolveFlightDynamicsRange();
    EHJudgeErrorBuffer();
    EXPECT_EQ(logger.lines(), c.messages) << c.startCount << " " << c.endCount;
    EHExecutionState = EH_STATE_INITIALISED;
  }
  // The first case: both ends relative to the pointing reference date.
  IRVOXAFDStartDefined = IRVOXAFDStartHasEvent = IRVOXAFDEndDefined = IRVOXAFDEndHasEvent = 1;
  IRVOXAFDStartIsResolved = IRVOXAFDEndIsResolved = 0;
  std::strcpy(IRVOXAFDStartEvent, "PERI_ON");
  std::strcpy(IRVOXAFDEndEvent, "PERI_ON");
  IRVOXAFDStartCount = 1;
  IRVOXAFDEndCount = 5;
  IRVOXAFDStartDeltaTime = 0;
  IRVOXAFDEndDeltaTime = 600;
  IRPointingRefDate = EHEventRefDate - 100;
  IRPointingStartTime = 0;
  EHResolveFlightDynamicsRange();
  EXPECT_EQ(IRVOXAFDStartTime, 3700);
  EXPECT_EQ(IRVOXAFDEndTime, 18700);
  EXPECT_EQ(IRVOXAFDStartIsResolved, 1);
  EXPECT_EQ(IRVOXAFDEndIsResolved, 1);
}

TEST_F(PointingTest, CustomBlocksAreResolvedOrderedAndKeptApart) {
  customBlock({{"PERI_ON", 1, 0}, {"PERI_ON", 2, 0}});         // 3600 to 7200
  customBlock({{nullptr, 0, 7200}, {"PERI_ON", 3, 0}});        // touches the first
  customBlock({{nullptr, 0, 5400}, {nullptr, 0, 9000}});       // overlaps the second
  customBlock({{"PERI_ON", 5, 0}, {"PERI_ON", 4, 3600}});      // the same time twice
  customBlock({{nullptr, 0, 30000}});                          // a single record
  EXPECT_EQ(EHCheckCustomData(), 0);
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{
                kError + "Overlapping custom pointing block found",
                kInfo + "Custom block with start time 1-January-2031_01:30:00 end time 1-January-2031_02:30:00",
                kInfo + "overlaps with block start time 1-January-2031_02:00:00 end time 1-January-2031_03:00:00",
                kError + "Invalid custom pointing record event PERI_ON_4 0_01:00:00",
                kInfo + "Event time 1-January-2031_05:00:00 not consecutive within block",
                kError + "Not enough records in custom pointing block",
                kInfo + "A block must contain at least 2 records"}));
  // The records now hold their resolved times with the reference they came from.
  const IRCustomRecord_t* second = IRCustomBlock[1]->record[1];
  ASSERT_EQ(second->timeKind, IR_TIME_ENTRY);
  EXPECT_EQ(second->eventEntry, nullptr);
  EXPECT_EQ(second->timeEntry->time, 10800);
  EXPECT_EQ(second->timeEntry->eventCount, 3);
  std::vector<int> valid;
  for (int b = 0; b < IRNrOfCustomBlocks; ++b) valid.push_back(IRCustomBlock[b]->isValid);
  EXPECT_EQ(valid, (std::vector<int>{1, 1, 1, 0, 0}));
}

}  // namespace
