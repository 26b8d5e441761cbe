// The creation interface: initial states of the records, list adders, copies
// of extra fields, and freeing an entry with everything it owns.
#include <cstring>
#include <string>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "tests/YRK/support/TrackedMemory.h"

namespace {

using CreationTest = InputReaderFixture;

// Blocks of tracked memory held by the input reader.
uint64_t readerBlocks() { return YRKCurrentMemoryCount[1 + YRK_MEMORY_USER_IR]; }

TEST_F(CreationTest, EventEntriesOfEachKindCarryTheirCountsAndWindows) {
  struct Case {
    int kind;
    int from;
    int to;
    int storedKind;
    int minimum;
    double windowStart;
  };
  ASSERT_EQ(IRSetNewFileLevel(IR_INCLUDE_GLOBAL, nullptr, 0, nullptr, IR_FILE_ITL, 0, 0, 0, nullptr, 0, 0, "f"), 1);
  IRGetCurrentFileLevel()->startTime = 120;
  IRGetCurrentFileLevel()->endTime = 480;
  const Case cases[] = {
      {IR_COUNTED_EVENT, 4, 4, IR_COUNTED_EVENT, 1, 0},
      {IR_COUNTED_EVENT, 2, 5, IR_COUNTED_EVENT, 4, 0},
      {IR_SPECIFIC_EVENT, 7, 9, IR_SPECIFIC_EVENT, 1, 120},
      {7, 3, 3, IR_GENERIC_EVENT, 1, 0},
  };
  for (const Case& c : cases) {
    IREventEntry_t* e = IRCreateEventEntry(std::string(45, 'L').c_str(), c.kind, c.from, c.to, 1, IR_UTC_MINUS_PD,
                                           30, -5, 5, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, c.storedKind);
    EXPECT_EQ(e->minNumber, c.minimum);
    EXPECT_EQ(e->maxNumber, c.minimum);
    EXPECT_DOUBLE_EQ(e->windowStart, c.windowStart);
    EXPECT_DOUBLE_EQ(e->windowEnd, c.windowStart == 0 ? 0 : 480);
    EXPECT_EQ(e->countFrom, c.storedKind == IR_COUNTED_EVENT ? c.from : 0);
    EXPECT_EQ(std::strlen(e->eventLabel), 39u);
    EXPECT_EQ(e->timeRef, IR_UTC_MINUS_PD);
    EXPECT_DOUBLE_EQ(e->deltaTime, 30);
    EXPECT_EQ(e->hasWindow, 0);
    EXPECT_DOUBLE_EQ(e->earliestOffset, 0);  // kept only with the window
    EXPECT_EQ(e->resolveMode, IR_RESOLVE_EXTERNAL);
    EXPECT_EQ(e->hasExecutionTime, 0);
    EXPECT_EQ(e->sourceLine, -1);
    IRFreeEventEntry(e);
  }
  IRResetFileLevel(1);
  IREventEntry_t* windowed = IRCreateCountedEventEntry("E", 1, 0, 0, IR_UTC, 1, 0, -5, 5);
  EXPECT_DOUBLE_EQ(windowed->earliestOffset, -5);
  EXPECT_DOUBLE_EQ(windowed->latestOffset, 5);
  IRFreeEventEntry(windowed);
}

// A fresh event entry holds no value left from the memory it was made in.
TEST_F(CreationTest, AFreshEventEntryHasEveryTimeAndNumberCleared) {
  IREventEntry_t entry;
  std::memset(static_cast<void*>(&entry), 0xA5, sizeof entry);
  IRinitEventEntry(&entry);
  for (double value : {entry.windowStart, entry.windowEnd, entry.deltaTime, entry.earliestOffset, entry.latestOffset,
                       entry.executionTime})
    EXPECT_EQ(value, 0.0);
  EXPECT_EQ(entry.minNumber, 0);
  EXPECT_EQ(entry.maxNumber, 0);
  EXPECT_EQ(entry.experiment, nullptr);
  EXPECT_EQ(entry.sourceLine, -1);
  EXPECT_EQ(entry.resolveMode, IR_RESOLVE_EXTERNAL);
}

TEST_F(CreationTest, TimeEntriesActionsAndObservationsStartInTheirDefinedStates) {
  IRTimeEntry_t* time = IRCreateTimeEntryWithTimeOffsets(IR_UTC_PLUS_PD, 0, 60, -10, 10);
  EXPECT_DOUBLE_EQ(time->time, 60);
  EXPECT_EQ(time->timeRef, IR_UTC_PLUS_PD);
  EXPECT_DOUBLE_EQ(time->earliestOffset, 0);
  EXPECT_DOUBLE_EQ(time->latestOffset, 0);
  EXPECT_EQ(time->resolveMode, IR_RESOLVE_ORIGINAL);
  EXPECT_EQ(time->sourceLine, -1);
  IRFreeTimeEntry(time);

  IRActionDef_t* action = IRCreateNewActionDefinition(nullptr);
  EXPECT_EQ(action->source, IR_ACTION_FROM_XML);
  EXPECT_EQ(action->hasActionCall, 0);
  EXPECT_EQ(action->nrOfPowerValues + action->nrOfObsIds + action->nrOfPIDDataRateProfiles, 0);
  IRTimelineEntry_s* entry = IRCreateNewTimelineWithAction(action);
  EXPECT_EQ(entry->entryKind, IR_ACTION_ENTRY);
  EXPECT_EQ(entry->timeKind, IR_TIME_ENTRY);
  EXPECT_EQ(entry->timeEntry, nullptr);
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);  // not added to any list
  ASSERT_NE(IRAddExistingTimelineEntry(entry), nullptr);
  EXPECT_EQ(IRGetTimelineEntry(0), entry);

  IRObservationDef_s* observation = IRCreateNewObsDefinition();
  EXPECT_STREQ(observation->experiment, "UNDEFINED");
  EXPECT_STREQ(observation->observation, "UNDEFINED");
  EXPECT_STREQ(observation->module, "UNDEFINED");
  EXPECT_STREQ(observation->snippetId, "DEFAULT");
  EXPECT_EQ(observation->nrOfPowerValues + observation->nrOfDataRateValues + observation->nrOfDataVolumeValues +
                observation->nrOfFlowDataRateProfiles + observation->nrOfFlowDataVolumeProfiles +
                observation->nrOfParameters,
            0);
  IRTimelineEntry_s* observed = IRCreateTimelineEntryWithObs(observation);
  EXPECT_EQ(observed->entryKind, IR_OBSERVATION_ENTRY);
  IRCleanupEntry(observed);

  IRTimelineEntry_s* activity = IRAddTimelineEntry(IR_EVENT_ENTRY, IR_ACTIVITY_ENTRY);
  ASSERT_NE(activity->activityDef, nullptr);
  EXPECT_EQ(activity->eventEntry->sourceLine, -1);
  EXPECT_EQ(activity->actionDef, nullptr);
  EXPECT_EQ(IRGetTimeEntry(activity), nullptr);
  EXPECT_EQ(IRGetEventEntry(activity), activity->eventEntry);
  IRTimelineEntry_s* tagged = IRAddPointingRequest(IR_TAG_TIME_ENTRY, IR_POINTING_ENTRY);
  EXPECT_NE(tagged->timeEntry, nullptr);
  EXPECT_EQ(IRGetTimeEntry(tagged), nullptr);  // relative to a tag, not to the reference date
  EXPECT_EQ(IRGetPointingDef(tagged), tagged->pointingDef);
  EXPECT_EQ(IRGetActionDef(tagged), nullptr);
  EXPECT_EQ(IRGetNrOfPointingRequests(), 1);
}

TEST_F(CreationTest, NullInputsCreateNothing) {
  yrk_test::TrackedMemoryScope tracked;
  const uint64_t before = readerBlocks();
  EXPECT_EQ(IRCreateNewTimelineWithAction(nullptr), nullptr);
  EXPECT_EQ(IRCreateTimelineEntryWithObs(nullptr), nullptr);
  EXPECT_EQ(IRAddPluginParameter("name", nullptr), 0);
  EXPECT_EQ(IRAddPluginParameter(nullptr, "value"), 0);
  EXPECT_EQ(IRGetNrOfPluginParameters(), 0);
  EXPECT_EQ(readerBlocks(), before);
  ASSERT_EQ(IRAddPluginParameter(std::string(300, 'n').c_str(), "v"), 1);
  EXPECT_EQ(std::strlen(IRGetPluginParameter(0)->name), 255u);
  InputReaderCleanup();
  EXPECT_EQ(readerBlocks(), before);
}

TEST_F(CreationTest, FreeingAnEntryReleasesEverythingItOwns) {
  yrk_test::TrackedMemoryScope tracked;
  const uint64_t before = readerBlocks();
  IRTimelineEntry_s* entry = IRAddTimelineEntry(IR_EVENT_ENTRY, IR_POINTING_ENTRY);
  IREventEntry_t* e = entry->eventEntry;
  e->hasExpItem = 1;
  e->experiment = IR_COPY_LABEL("EXP");
  e->item = IR_COPY_LABEL("ITEM");
  e->sourceFile = IR_COPY_TEXT("por.xml");
  entry->pointingDef->experimentGiven = 1;
  entry->pointingDef->experiment = IR_COPY_LABEL("EXP");
  IRAddRadioScienceBlock(entry->pointingDef);
  IRAddRadioScienceBlock(entry->pointingDef);
  EXPECT_EQ(entry->pointingDef->nrOfRadioScienceBlocks, 2);
  entry->extraFields = static_cast<IRExtraFields_t*>(IR_ALLOCATE(sizeof(IRExtraFields_t)));
  IRInitialiseExtraFields(entry->extraFields);
  entry->extraFields->stack = IR_COPY_TEXT("stack");
  for (const char* target : {"MOON", "MARS", "SUN"}) {
    ASSERT_TRUE(IRAppend(entry->extraFields->targets, entry->extraFields->nrOfTargets, IR_COPY_TEXT(target)));
  }
  IRInfoMessage_t* message = IRNewRecord(entry->messages, entry->nrOfMessages);
  message->step.nrOfNumbers = 1;
  message->step.number = static_cast<int*>(IR_ALLOCATE(sizeof(int)));

  // The copy of the extra fields is its own.
  IRTimelineEntry_s* other = IRAddTimelineEntry(IR_TIME_ENTRY, IR_COMMENT_ENTRY);
  other->extraFields = static_cast<IRExtraFields_t*>(IR_ALLOCATE(sizeof(IRExtraFields_t)));
  IRInitialiseExtraFields(other->extraFields);
  ASSERT_EQ(IRCopyExtraFields(entry, other), 1);
  ASSERT_EQ(other->extraFields->nrOfTargets, 3);
  EXPECT_NE(other->extraFields->targets[2], entry->extraFields->targets[2]);
  EXPECT_STREQ(other->extraFields->targets[2], "SUN");
  EXPECT_STREQ(other->extraFields->stack, "stack");
  EXPECT_EQ(other->extraFields->comment, nullptr);
  ASSERT_TRUE(IRAppend(other->commentDef->comment, other->commentDef->nrOfComments, IR_COPY_TEXT("c")));

  IRTimelineEntry_s* include = IRAddTimelineEntry(IR_TIME_ENTRY, IR_INCLUDE_ENTRY);
  include->includeFile->hasExperiment = 1;
  include->includeFile->experiment = IR_COPY_LABEL("EXP");

  ASSERT_EQ(IRTimelineEntry[0], entry);
  IRTimelineEntry[0] = IRTimelineEntry[--IRNrOfTimelineEntries];  // the entry leaves its list before it is freed
  IRCleanupEntry(entry);
  EXPECT_STREQ(other->extraFields->targets[0], "MOON");
  InputReaderCleanup();
  EXPECT_EQ(readerBlocks(), before);
  EXPECT_EQ(YRKFaultCount[0], 0);
}

// The entry lists double: sized 64, 128, 256, 512 slots as they pass those
// counts. A list that other code built in steps of 64 (192 slots for 192
// entries), or that shrank, still gets room at the next multiple of 64.
TEST_F(CreationTest, EntryListsDoubleAndStayValidAfterOtherGrowthOrAShrink) {
  yrk_test::TrackedMemoryScope tracked;
  const uint64_t before = readerBlocks();
  const size_t slot = sizeof(IRTimelineEntry_s*);
  auto slots = [&]() { return yrk_test::TrackedMemoryScope::blockSize(IRTimelineEntry) / slot; };
  auto addUpTo = [&](int count) {
    while (IRNrOfTimelineEntries < count) ASSERT_NE(IRAddTimelineEntry(IR_TIME_ENTRY, IR_COMMENT_ENTRY), nullptr);
  };
  const std::pair<int, size_t> sizes[] = {{1, 64}, {64, 64}, {65, 128}, {128, 128}, {129, 256}, {257, 512}};
  for (const auto& [count, expected] : sizes) {
    addUpTo(count);
    EXPECT_EQ(slots(), expected) << count << " entries";
  }
  // A shrink to 64 entries: the next one resizes to 128 slots, not past the old 512.
  for (int i = 64; i < IRNrOfTimelineEntries; ++i) IRCleanupEntry(IRTimelineEntry[i]);
  IRNrOfTimelineEntries = 64;
  addUpTo(65);
  EXPECT_EQ(slots(), 128u);
  InputReaderCleanup();

  // 192 entries in 192 slots, as steps of 64 leave them, then one more.
  for (int i = 0; i < 192; ++i) {
    void* grown = IRReallocateMemory(IRTimelineEntry, IRNrOfTimelineEntries, static_cast<int>(slot), __FILE__, __LINE__);
    ASSERT_NE(grown, nullptr);
    IRTimelineEntry = static_cast<IRTimelineEntry_s**>(grown);
    IRTimelineEntry[IRNrOfTimelineEntries++] = IRCreateTimelineEntryWithObs(IRCreateNewObsDefinition());
  }
  ASSERT_EQ(slots(), 192u);
  IRTimelineEntry_s* extra = IRCreateTimelineEntryWithObs(IRCreateNewObsDefinition());
  ASSERT_NE(IRAddExistingTimelineEntry(extra), nullptr);
  EXPECT_EQ(slots(), 256u);
  EXPECT_EQ(IRTimelineEntry[192], extra);
  InputReaderCleanup();
  EXPECT_EQ(readerBlocks(), before);
  EXPECT_EQ(YRKFaultCount[1], 0);  // no guard word overwritten
}

TEST_F(CreationTest, FreeingOneHalfOfAPointingPairClearsThePartnersLink) {
  IRTimelineEntry_s* start = IRAddPointingRequest(IR_EVENT_ENTRY, IR_POINTING_ENTRY);
  IRTimelineEntry_s* end = IRAddPointingRequest(IR_EVENT_ENTRY, IR_POINTING_ENTRY);
  start->pointingDef->partner = end->pointingDef;
  start->pointingDef->partnerEvent = end->eventEntry;
  end->pointingDef->partner = start->pointingDef;
  end->pointingDef->partnerEvent = start->eventEntry;
  IRNrOfPointingRequests = 1;
  IRCleanupEntry(end);
  EXPECT_EQ(start->pointingDef->partner, nullptr);
  EXPECT_EQ(start->pointingDef->partnerEvent, nullptr);
}

}  // namespace
