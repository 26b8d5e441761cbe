// The event references the reader holds, checked against the event handler's
// definitions: unknown events, qualifiers by kind of event, counts, and every
// place a reference is kept (entries, header ranges, pointing requests,
// flight-dynamics range, custom and GSEP records).
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLookupsRegistration.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHReaderServices.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

std::vector<std::string> eventError(const std::string& text, const char* context = "In timeline entry") {
  std::vector<std::string> lines{kError + text};
  if (context != nullptr) lines.push_back(kInfo + context);
  return lines;
}

class EventChecksTest : public InputReaderFixture {
 protected:
  void SetUp() override {
    InputReaderFixture::SetUp();
    describe();
    define("AOS", EH_EVENT_TYPE_FIXED);
    define("ECL", EH_EVENT_TYPE_GLOBAL);
    define("SLEW", EH_EVENT_TYPE_PTB);
    define("FOV_IN", EH_EVENT_TYPE_YRK);
    yrk_test::allowItem("FOV_IN", "CAM", "DET");
  }
  static void define(const char* label, int type) {
    yrk_test::EventSpec spec;
    spec.label = label;
    spec.eventType = type;
    spec.state1 = label;
    yrk_test::addStateItem(yrk_test::addEventDef(spec));
  }
  // The findings of the check of a timeline of one statement whose event
  // reference is `reference`, its count range changed to (from, to) when `from`
  // is not 0.
  std::vector<std::string> checked(const std::string& reference, int from = 0, int to = 0) {
    readText(header() + reference + " 00:00:00 CAM STANDBY\n");
    EXPECT_TRUE(findings().empty()) << reference << allLines();
    if (IRGetNrOfTimelineEntries() != 1) return {"not read"};
    IREventEntry_t* event = IRGetTimelineEntry(0)->eventEntry;
    if (from != 0) {
      event->countFrom = from;
      event->countTo = to;
    }
    logger.clear();
    InputReaderCheckEvents();
    return findings();
  }
};

TEST_F(EventChecksTest, QualifiersAndCountsByKindOfEvent) {
  struct Case {
    std::string reference;
    int from;
    int to;
    std::vector<std::string> findings;
  };
  const std::string positive = ". The 'eventCount' should be a positive number";
  const std::vector<Case> cases = {
      {"AOS", 0, 0, {}},
      {"NOPE", 0, 0, eventError("Unknown event state NOPE")},
      {"FOV_IN(EXP=CAM ITEM=DET)", 0, 0, {}},
      {"FOV_IN", 0, 0, eventError("YRK event FOV_IN needs an experiment item")},
      {"FOV_IN(EXP=NOEXP ITEM=DET)", 0, 0, eventError("Invalid experiment NOEXP for YRK event FOV_IN")},
      {"FOV_IN(EXP=CAM ITEM=LENS)", 0, 0, eventError("Invalid item LENS for YRK event FOV_IN")},
      // Qualifiers end the check before the counts.
      {"AOS(EXP=CAM ITEM=DET COUNT=1)", -1, 0, eventError("No item allowed for fixed event AOS")},
      {"ECL(EXP=CAM ITEM=DET)", 0, 0, eventError("No item allowed for global event ECL")},
      {"SLEW(EXP=CAM ITEM=DET)", 0, 0, eventError("No item allowed for PTB event SLEW")},
      {"AOS(COUNT=3)", 3, 0, {}},
      {"AOS(COUNT=3)", 3, 3, {}},
      {"AOS(COUNT=3)", 3, 2,
       eventError("Event AOS with eventCount 3 greater than eventCount2 2. The eventCount should be smaller than eventCount")},
      {"AOS(COUNT=3)", -2, -1,
       [&] {
         std::vector<std::string> lines = eventError("Event AOS with 'eventCount' -2" + positive);
         for (const std::string& line : eventError("Event AOS with 'eventCount2' -1. The 'eventCount2' should be a positive number"))
           lines.push_back(line);
         return lines;
       }()},
      {"FOV_IN(EXP=CAM ITEM=DET COUNT=1)", 2, 1,
       eventError("Event FOV_IN with eventCount 2 greater than eventCount2 1. The eventCount should be smaller than eventCount")},
      {"SLEW(COUNT=1)", 1, 4, eventError("Event SLEW with 'eventCount2' cannot be of type: PTB", nullptr)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checked(c.reference, c.from, c.to), c.findings) << c.reference << " " << c.from << " " << c.to;
}

TEST_F(EventChecksTest, EveryPlaceAReferenceIsKept) {
  write("custom.ptr", "BLOCK_START\nCUS_1 00:00:10 1 0 0 0\nBLOCK_END\n");
  readPointing("Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\nCustom_file: \"custom.ptr\"\n"
               "PTRSTART(COUNT=1) 00:00:00 SOC NADIR\n");
  EXPECT_TRUE(findings().empty()) << allLines();
  ASSERT_EQ(IRGetNrOfPointingRequests(), 1);
  ASSERT_EQ(IRNrOfCustomBlocks, 1) << allLines();
  IRHasRelativeTimeRange = 1;
  YRKSafeStrCopy(IRStartEventLabel, sizeof IRStartEventLabel, "AOS");
  YRKSafeStrCopy(IREndEventLabel, sizeof IREndEventLabel, "HEADEND");
  IRVOXAFDStartDefined = IRVOXAFDStartHasEvent = 1;
  YRKSafeStrCopy(IRVOXAFDStartEvent, sizeof IRVOXAFDStartEvent, "FDSTART");
  IRVOXAFDEndDefined = IRVOXAFDEndHasEvent = 1;
  YRKSafeStrCopy(IRVOXAFDEndEvent, sizeof IRVOXAFDEndEvent, "AOS");
  logger.clear();
  EXPECT_EQ(InputReaderCheckEvents(), YRK_SEVERITY_ERROR);
  EXPECT_EQ(findings(), (std::vector<std::string>{
                            kError + "Unknown event state HEADEND", kInfo + "In relative POR header end time",
                            kError + "Unknown event state PTRSTART", kInfo + "In pointing request",
                            kError + "Unknown event state FDSTART", kInfo + "In VOXA FD pointing start time",
                            kError + "Unknown event state CUS", kInfo + "In custom pointing record"}));
  // Errors of this check have no file trace.
  EXPECT_FALSE(logged("   In file"));
  IRHasRelativeTimeRange = 0;
  IRVOXAFDStartDefined = IRVOXAFDStartHasEvent = IRVOXAFDEndDefined = IRVOXAFDEndHasEvent = 0;
}

}  // namespace

// Puts the event handler's lookups and services back, however the case ends.
struct RegistrationsRestored {
  ~RegistrationsRestored() {
    EHRegisterLookups();
    EHRegisterReaderServices();
  }
};

// The handler sits above the reader and registers what the reader asks of it:
// a program linked without it must not pass references or work over in silence.
TEST_F(EventChecksTest, WithoutTheHandlersRegistrationsNothingPassesInSilence) {
  readText(header() + "AOS 00:00:00 CAM STANDBY\n");
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
  {
    const RegistrationsRestored restored;
    YRKRegisterEventLookups({});
    logger.clear();
    InputReaderCheckEvents();
    EXPECT_EQ(findings(), eventError("Unknown event state AOS"));

    IRRegisterEventServices({});
    IRResetErrorBuffer();
    logger.clear();
    double time = 0.0;
    EXPECT_EQ(IREventExecutionTime(IRGetTimelineEntry(0)->eventEntry, &time), 0);
    EXPECT_EQ(IREventCheckCustomData(), 0);
    const int resets = ir_test::doubles().pointingEventResets;
    IRResetPointingEvents();
    EXPECT_EQ(ir_test::doubles().pointingEventResets, resets);
    IRPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_NONE);
    IRResetErrorBuffer();
    EXPECT_EQ(findings(), (std::vector<std::string>{
                              kError + "The event handler's execution time of events is not linked into this program",
                              kError + "The event handler's check of custom pointing data is not linked into this program",
                              kError + "The event handler's list of pointing events is not linked into this program"}));
  }
  logger.clear();
  InputReaderCheckEvents();
  EXPECT_TRUE(findings().empty()) << allLines();
}
