/*
 * Exercises the resolution and checking of pointing data against loaded events: the
 * flight-dynamics range, custom blocks, pointing flags, inertialise events and GSEP files. The
 * fixture loads a small event file and sets a pointing range; the tests then fill the input
 * reader's global lists directly, call one resolving or checking function and compare the logged
 * messages and the values written back. Most calls stand between EHResetErrorBuffer and
 * EHJudgeErrorBuffer, so that the errors of one call are judged on their own.
 */
#include <cstring>

#include "ResolutionFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHPointingChecks.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCustomAttitude.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

// The pericentre every hour, counts 1 to 9, and one occultation from 02:30:00
// to 05:30:00; the pointing list spans 01:00:00 to 10:00:00 of the event
// file's reference day.
const std::string kPointingEvents =
    "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
    "01:00:00 PERI_ON (COUNT = 1)\n02:00:00 PERI_ON (COUNT = 2)\n02:30:00 OCC_START (COUNT = 1)\n"
    "03:00:00 PERI_ON (COUNT = 3)\n04:00:00 PERI_ON (COUNT = 4)\n05:00:00 PERI_ON (COUNT = 5)\n"
    "05:30:00 OCC_END (COUNT = 1)\n06:00:00 PERI_ON (COUNT = 6)\n07:00:00 PERI_ON (COUNT = 7)\n"
    "08:00:00 PERI_ON (COUNT = 8)\n09:00:00 PERI_ON (COUNT = 9)\n";

const std::string kError = "EventHandler: Error: ";
const std::string kInfo = "   Info: ";

class PointingTest : public ResolutionFixture {
 protected:
  void SetUp() override {
    ResolutionFixture::SetUp();
    useEvents(kPointingEvents);
    InputReaderCleanup();
    // With both reference dates equal, seconds in the event list and seconds in the pointing list
    // are the same numbers, which lets the tables below use one scale. The flight-dynamics test
    // shifts one of them at its end to tell the two apart.
    IRPointingRefDate = EHEventRefDate;
    IRPointingStartTime = 3600;
    IRPointingEndTime = 36000;
    logger.clear();
  }
  // These are globals that outlive the fixture object, so a range or a strict format left set
  // would carry over into the next test run in the same process.
  void TearDown() override {
    IRVOXAFDStartDefined = IRVOXAFDStartHasEvent = IRVOXAFDStartIsResolved = 0;
    IRVOXAFDEndDefined = IRVOXAFDEndHasEvent = IRVOXAFDEndIsResolved = 0;
    IRVOXAFDStartTime = IRVOXAFDEndTime = 0;
    CRPTRStricktVOXAOutput = 0;
    ResolutionFixture::TearDown();
  }
  // A custom block of records, each an absolute time (seconds after the
  // reference date) or, with a label, a counted reference plus a delta.
  struct Record {
    const char* label;
    int count;
    double seconds;
  };
  // A record starts as an absolute time. For a labelled one the time entry is released and
  // cleared, the kind switched and an event entry put in its place, so that the kind agrees with
  // the one entry that is set. The seconds then serve as the delta: PERI_ON 4 with 3600 means
  // 14400 + 3600 = 18000.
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
  // A block of a GSEP file with samples at the given times (seconds after the reference date).
  static void gsepBlock(IRGSEPFile_t* file, std::initializer_list<double> times) {
    // Sample times go in as seconds after the reference date, unlike those of customBlock, which
    // adds the date before it passes them on.
    IRCustomBlock_t* block = IRNewRecord(file->block, file->nrOfBlocks);
    for (double time : times)
      IRNewRecord(block->record, block->nrOfRecords)->timeEntry = IRCreateTimeEntry(IR_UTC, time);
  }
  // The name must be accepted, because the file just registered is then taken as the last one in
  // the global list. The pointer refers to that list's entry.
  static IRGSEPFile_t* gsepFile(const char* name) {
    EXPECT_EQ(IRCheckGSEPFileName(name), 1) << name;
    return IRGSEPFile[IRNrOfGSEPFiles - 1];
  }
};

// A null event leaves that end of the range undefined, and an empty message list means the range
// is accepted.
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
  // Count n lies at n * 3600 s, and the pointing list spans 3600 to 36000. The first range is 3600
  // to 18600 and passes. Count 10 does not exist. A start of 3600 - 2400 = 1200 is too early, and
  // one of 32400 + 3600 = 36000 is already refused although it equals the pointing end. The end at
  // 32400 + 3601 = 36001 is one second too late, and the last case runs backwards from 10800 to
  // 7200.
  const RangeCase cases[] = {
      {"PERI_ON", 1, 0, "PERI_ON", 5, 600, {}},
      {"PERI_ON",
       10,
       0,
       "PERI_ON",
       5,
       0,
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
    // strcpy cannot take a null pointer, so an absent event becomes an empty label next to its
    // cleared flags.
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
    // A case with errors can leave another execution state behind, so the state is put back before
    // the next one.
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
  // Moving the pointing reference 100 s before that of the events must add 100 s to each result:
  // 3600 becomes 3700 and 18600 becomes 18700. With equal dates a missing conversion would go
  // unnoticed.
  IRPointingRefDate = EHEventRefDate - 100;
  IRPointingStartTime = 0;
  EHResolveFlightDynamicsRange();
  EXPECT_EQ(IRVOXAFDStartTime, 3700);
  EXPECT_EQ(IRVOXAFDEndTime, 18700);
  EXPECT_EQ(IRVOXAFDStartIsResolved, 1);
  EXPECT_EQ(IRVOXAFDEndIsResolved, 1);
}

TEST_F(PointingTest, CustomBlocksAreResolvedOrderedAndKeptApart) {
  customBlock({{"PERI_ON", 1, 0}, {"PERI_ON", 2, 0}});     // 3600 to 7200
  customBlock({{nullptr, 0, 7200}, {"PERI_ON", 3, 0}});    // touches the first
  customBlock({{nullptr, 0, 5400}, {nullptr, 0, 9000}});   // overlaps the second
  // Count 5 lies at 18000 and count 4 plus an hour at 14400 + 3600 = 18000 as well. Times within a
  // block must increase, so an equal time is refused and the second record is the one reported.
  customBlock({{"PERI_ON", 5, 0}, {"PERI_ON", 4, 3600}});  // the same time twice
  customBlock({{nullptr, 0, 30000}});                      // a single record
  EXPECT_EQ(EHCheckCustomData(), 0);
  EXPECT_EQ(
      logger.lines(),
      (std::vector<std::string>{
          kError + "Overlapping custom pointing block found",
          kInfo + "Custom block with start time 1-January-2031_01:30:00 end time 1-January-2031_02:30:00",
          kInfo + "overlaps with block start time 1-January-2031_02:00:00 end time 1-January-2031_03:00:00",
          kError + "Invalid custom pointing record event PERI_ON_4 0_01:00:00",
          kInfo + "Event time 1-January-2031_05:00:00 not consecutive within block",
          kError + "Not enough records in custom pointing block", kInfo + "A block must contain at least 2 records"}));
  // The records now hold their resolved times with the reference they came from.
  const IRCustomRecord_t* second = IRCustomBlock[1]->record[1];
  ASSERT_EQ(second->timeKind, IR_TIME_ENTRY);
  EXPECT_EQ(second->eventEntry, nullptr);
  EXPECT_EQ(second->timeEntry->time, 10800);
  EXPECT_EQ(second->timeEntry->eventCount, 3);
  std::vector<int> valid;
  // The overlap is reported but leaves the blocks valid; the flag is lost by the block with a
  // repeated time and by the one with a single record. The first two blocks share the instant 7200
  // and both stay valid.
  for (int b = 0; b < IRNrOfCustomBlocks; ++b) valid.push_back(IRCustomBlock[b]->isValid);
  EXPECT_EQ(valid, (std::vector<int>{1, 1, 1, 0, 0}));
}

TEST_F(PointingTest, PointingFlagsFollowTheConfiguredEventStates) {
  ASSERT_EQ(configure("PTR_resolve: YAXIS OCC_START OCC_END\nPTR_resolve: NORTH OCC_START OCC_END\n"), YRK_SEVERITY_OK)
      << allLines();
  CRPTRStricktVOXAOutput = 1;
  // Requests before, during (twice) and after the occultation, as (time, Y
  // axis fixed, north, north inverted).
  struct Request {
    double time;
    int yFixed, north, northInverted;
  } const requests[] = {{3600, 0, 0, 0}, {10800, 1, 2, 0}, {12600, 0, 1, 1}, {21600, 0, 1, 1}};
  // The occultation lasts from 9000 to 19800, so the second and third requests lie inside it.
  // Where the Y axis is not fixed, the direction becomes 1 inside and 2 outside; the request with
  // a fixed axis shows 0. A north flag of 0 stays 0. Another value is replaced by 1 inside and 2
  // outside, and inversion swaps these: the third request ends with 2 and the fourth with 1,
  // whatever non-zero value they came with.
  for (const Request& r : requests) {
    IRTimelineEntry_s* entry = IRAddPointingRequest(IR_TIME_ENTRY, IR_POINTING_ENTRY);
    entry->timeEntry->time = r.time;
    PTRRequest_t& request = entry->pointingDef->request;
    request.mode = PTR_MODE_INERT;
    request.yDirectionFixed = r.yFixed;
    request.north = r.north;
    request.northInverted = r.northInverted;
  }
  EHResetErrorBuffer();
  EHResolvePointingFlags();
  std::vector<std::string> flags;
  for (int i = 0; i < IRNrOfPointingRequests; ++i) {
    const PTRRequest_t& request = IRPointingRequest[i]->pointingDef->request;
    flags.push_back("Y" + std::to_string(request.yDirection) + " N" + std::to_string(request.north));
  }
  // The Y axis is a candidate of every request in the strict format; the
  // north flag only follows where it was set, exchanged when inverted.
  EXPECT_EQ(flags, (std::vector<std::string>{"Y2 N0", "Y0 N1", "Y1 N2", "Y2 N1"}));
}

struct InertialiseCase {
  PTRMode_t mode;
  const char* object;
  double start;   // of the block, seconds after the reference date; it lasts 100 s
  double offset;  // the request's inertialise offset
  int resolved;
  double resolvedOffset;
  std::vector<std::string> messages;
};

TEST_F(PointingTest, InertialiseEventsOfTrackObjectBlocks) {
  ASSERT_EQ(configure("PTR_inertialise_event: JUPITER PERI_ON 600\n"), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(ConfigReaderCrossCheck(0, 1), YRK_SEVERITY_OK) << allLines();
  const std::string failed = kError + "Could not resolve inertialise event";
  // The result is the event time minus the block start plus the request's offset: 18000 - 18600 +
  // 0 = -600, and with an offset of 1000 it is 400. The margin of 600 s is inclusive, so one
  // millisecond more loses count 5, while count 6 at 21600 comes after the block has ended. The
  // message shows whole seconds, hence 05:10:00 for 18600.001.
  const InertialiseCase cases[] = {
      // The pericentre of 05:00:00 exactly the margin before the block, and inside it with an offset.
      {PTR_MODE_TRACK, "JUPITER", 18600, 0, 1, -600, {}},
      {PTR_MODE_TRACK, "JUPITER", 18600, 1000, 1, 400, {}},
      {PTR_MODE_TRACK,
       "JUPITER",
       18600.001,
       0,
       0,
       0,
       {failed, kInfo + "No valid PERI_ON event for object JUPITER found",
        kInfo + "For pointing block starting at 1-January-2031_05:10:00"}},
      {PTR_MODE_INERT, "JUPITER", 18600, 0, 0, 0, {failed, kInfo + "PTR request not a track object pointing"}},
      {PTR_MODE_TRACK, "SATURN", 18600, 0, 0, 0, {failed, kInfo + "Object SATURN event data not configured"}},
  };
  for (const InertialiseCase& c : cases) {
    // Removes the request of the previous case, so that the messages compared below belong to one
    // request.
    InputReaderCleanup();
    IRPointingDef_t* pointing = IRAddPointingRequest(IR_TIME_ENTRY, IR_POINTING_ENTRY)->pointingDef;
    PTRRequest_t& request = pointing->request;
    request.mode = c.mode;
    request.trackTargetKind = 2;
    std::strcpy(request.trackObject, c.object);
    // Start and end are full dates here, whereas the time entries of the other tests count seconds
    // from the reference date.
    request.startTime = EHEventRefDate + c.start;
    request.durationGiven = 1;
    request.endTime = request.startTime + 100;
    request.inertialiseOffsetGiven = 1;
    request.inertialiseOffset = c.offset;
    logger.clear();
    EHExecutionState = EH_STATE_INITIALISED;
    EHResetErrorBuffer();
    EHResolveInertialiseEvents();
    EHJudgeErrorBuffer();
    EXPECT_EQ(logger.lines(), c.messages) << c.start;
    EXPECT_EQ(pointing->inertialiseResolved, c.resolved) << c.start;
    if (c.resolved != 0) {
      // The offset comes out of floating-point arithmetic on dates, so it is compared within a
      // tolerance.
      EXPECT_NEAR(pointing->inertialiseResolvedOffset, c.resolvedOffset, 1e-9) << c.start;
    }
  }
}

// The ecliptic and north digits in the name are one lower than the request's flags, while the HGA
// digit is the same: flags 2, 1 and 2 give P1, N0 and H2. A request flag of 0 therefore has no
// digit to match. The version is padded to five digits.
const char* const kGSEP = "GSEP_ABCDEF_DAP1N0H2_AAAAAA_00042.GSP";  // ecliptic 2, north 1, HGA 2

TEST_F(PointingTest, GSEPFilesNeedBlocksOfAtLeastTwoSamples) {
  // One file has a block with a single sample and the other has no block at all, so each of the
  // two messages is tied to its own file.
  gsepBlock(gsepFile(kGSEP), {3600});
  gsepFile("GSEP_ABCDEF_DAP0N1H1_AAAAAA_00001.GSP");
  EHResetErrorBuffer();
  EHCheckGSEPPointing();
  EHJudgeErrorBuffer();
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{
                kError + "Not enough records in GSEP pointing block", kInfo + "In GSEP pointing file " + kGSEP,
                kInfo + "A block must contain at least 2 records",
                kError + "No blocks in GSEP pointing file GSEP_ABCDEF_DAP0N1H1_AAAAAA_00001.GSP"}));
}

TEST_F(PointingTest, GSEPRequestsAreCoveredByTheFileOfTheirFlags) {
  // The samples cover 3600 to 7200. The first request ends at 3600 + 3600 = 7200, exactly on the
  // last sample, and passes without a message. The second ends at 7000 + 400 = 7400 and is not
  // covered. The third asks for version 7, which no registered file has, and the fourth has an
  // ecliptic flag of 0, which is refused before a file name can be matched.
  gsepBlock(gsepFile(kGSEP), {3600, 5400, 7200});
  // Requests as (start, duration, ecliptic, north, HGA, version).
  struct Request {
    double start, duration;
    int ecliptic, north, hga, version;
  } const requests[] = {
      {3600, 3600, 2, 1, 2, 42}, {7000, 400, 2, 1, 2, 42}, {3600, 600, 2, 1, 2, 7}, {3600, 600, 0, 1, 2, 42}};
  for (const Request& r : requests) {
    IRTimelineEntry_s* entry = IRAddPointingRequest(IR_TIME_ENTRY, IR_POINTING_ENTRY);
    entry->timeEntry->time = r.start;
    entry->pointingDef->durationGiven = 1;
    entry->pointingDef->duration = r.duration;
    PTRRequest_t& request = entry->pointingDef->request;
    request.ecliptic = r.ecliptic;
    request.north = r.north;
    request.hga = r.hga;
    request.gsepVersionGiven = 1;
    request.gsepVersion = r.version;
  }
  EHResetErrorBuffer();
  EHCheckGSEPPointing();
  EHJudgeErrorBuffer();
  // The last two requests both run from 3600 to 4200, so they share this text and the same end
  // time.
  const std::string first = kInfo + "For request with start time 1-January-2031_01:00:00 end time ";
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{
                kError + "GSEP pointing request not covered in file", kInfo + "In GSEP pointing file " + kGSEP,
                kInfo + "For request with start time 1-January-2031_01:56:40 end time 1-January-2031_02:03:20",
                kError + "No matching GSEP pointing file found", kInfo + "With flags DAP1N0H2 and version 00007",
                first + "1-January-2031_01:10:00", kError + "Ecliptic flag undefined for GSEP request",
                first + "1-January-2031_01:10:00"}));
}

}  // namespace
