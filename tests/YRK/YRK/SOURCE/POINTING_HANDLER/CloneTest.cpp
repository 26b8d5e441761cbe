// Deep copies of timeline entries: the copy owns everything it holds, so that
// it can be changed, moved and freed without touching its source, and it is
// added to the list of its kind only when asked.
#include "PointingFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "tests/YRK/support/InputRecords.h"
#include "tests/YRK/support/TrackedMemory.h"

namespace {

using yrk_test::parameterCall;
using yrk_test::zeroed;

// An entry of a kind at a time, without payload.
IRTimelineEntry_s* bareEntry(int entryKind, double time) {
  IRTimelineEntry_s* entry = zeroed<IRTimelineEntry_s>();
  entry->entryKind = entryKind;
  entry->timeKind = IR_TIME_ENTRY;
  entry->timeEntry = IRCreateTimeEntry(IR_UTC, time);
  return entry;
}

// An action entry that owns one of everything an action can own.
IRTimelineEntry_s* richAction() {
  IRTimelineEntry_s* entry = bareEntry(IR_ACTION_ENTRY, 100);
  entry->timeEntry->sourceFile = IR_COPY_TEXT("main.itl");
  entry->sequenceNumber = 12;
  IRActionDef_t* action = zeroed<IRActionDef_t>();
  entry->actionDef = action;
  std::snprintf(action->experiment, sizeof action->experiment, "CAM");
  action->hasMode = 1;
  action->mode = IR_COPY_LABEL("SCIENCE");
  action->hasActionCall = 1;
  action->actionCall = IRCreateNewActionCall();
  std::snprintf(action->actionCall->label, sizeof action->actionCall->label, "TAKE_IMG");
  IRAppend(action->actionCall->parameter, action->actionCall->nrOfParameters,
           parameterCall("EXPOSURE", "2.5", std::string(80, 'x').c_str()));
  IRAppend(action->powerProfile, action->nrOfPowerValues, IRCreateDataVolumeProfileValue(5, 12));
  IRFlowProfile_t* flow = IRCreateDataFlowProfile("SCI_FLOW");
  IRAppend(flow->value, flow->nrOfValues, IRCreateDataVolumeProfileValue(1, 3));
  IRAppend(action->flowDataRateProfile, action->nrOfFlowDataRateProfiles, flow);
  IRPIDProfile_t* pid = zeroed<IRPIDProfile_t>();
  IRAppend(pid->value, pid->nrOfValues, IRCreateDataVolumeProfileValue(2, 4));
  IRAppend(action->pidDataRateProfile, action->nrOfPIDDataRateProfiles, pid);
  IRAppend(action->obsId, action->nrOfObsIds, IR_COPY_TEXT("OBS_1"));
  action->hasLabel = 1;
  action->label = IR_COPY_TEXT("LABEL");
  action->hasText = 1;
  action->text = IR_COPY_TEXT("free text");
  entry->extraFields = zeroed<IRExtraFields_t>();
  entry->extraFields->comment = IR_COPY_TEXT("a comment");
  IRAppend(entry->extraFields->targets, entry->extraFields->nrOfTargets, IR_COPY_TEXT("MARS"));
  IRInfoMessage_t* message = zeroed<IRInfoMessage_t>();
  IRAppend(entry->messages, entry->nrOfMessages, message);
  return entry;
}

class CloneTest : public PointingFixture {};

TEST_F(CloneTest, CopyOwnsAllItHolds) {
  yrk_test::TrackedMemoryScope tracked;
  IRTimelineEntry_s* source = richAction();
  const int blocksBefore = YRKNrOfMemoryBlocks;
  IRTimelineEntry_s* clone = nullptr;
  ASSERT_EQ(PointingHandlerCloneEntry(source, &clone, 0), 1);
  ASSERT_NE(clone, source);
  EXPECT_EQ(IRNrOfTimelineEntries + IRNrOfPointingRequests, 0);

  // Everything is there, in blocks of its own (the messages stay behind).
  const IRActionDef_t* copy = clone->actionDef;
  EXPECT_NE(copy, source->actionDef);
  EXPECT_STREQ(copy->mode, "SCIENCE");
  EXPECT_NE(copy->mode, source->actionDef->mode);
  EXPECT_STREQ(copy->actionCall->label, "TAKE_IMG");
  const DRParameterCall_t* parameter = copy->actionCall->parameter[0];
  EXPECT_NE(parameter, source->actionDef->actionCall->parameter[0]);
  EXPECT_STREQ(parameter->value->text, "2.5");
  EXPECT_EQ(parameter->value->longText, std::string(80, 'x'));
  EXPECT_EQ(copy->flowDataRateProfile[0]->value[0]->value, 3);
  EXPECT_EQ(copy->pidDataRateProfile[0]->value[0]->timeOffset, 2);
  EXPECT_STREQ(copy->obsId[0], "OBS_1");
  EXPECT_STREQ(clone->extraFields->targets[0], "MARS");
  EXPECT_STREQ(clone->timeEntry->sourceFile, "main.itl");
  EXPECT_EQ(clone->sequenceNumber, 12);
  EXPECT_EQ(clone->nrOfMessages, 0);

  // Changing and freeing the copy leaves the source whole.
  clone->timeEntry->time = 500;
  std::snprintf(clone->actionDef->actionCall->parameter[0]->value->text, DR_LABEL_SIZE, "9");
  IRFreeTimelineEntry(clone);
  EXPECT_EQ(YRKNrOfMemoryBlocks, blocksBefore);  // the copy held nothing of the source
  EXPECT_EQ(source->timeEntry->time, 100);
  EXPECT_STREQ(source->actionDef->actionCall->parameter[0]->value->text, "2.5");
  EXPECT_EQ(source->actionDef->actionCall->parameter[0]->value->longText, std::string(80, 'x'));
  EXPECT_STREQ(source->extraFields->comment, "a comment");
  IRFreeTimelineEntry(source);
}

TEST_F(CloneTest, PayloadOfEachKindIsCopied) {
  yrk_test::TrackedMemoryScope tracked;
  // A pointing half of an event pair: the copy is nobody's partner.
  IRTimelineEntry_s* start = entryAfter("AOS", 30, "CAM");
  IRTimelineEntry_s* end = entryAfter("LOS", 0, "CAM");
  end->pointingDef->requestKind = IR_POINTING_END;
  start->eventEntry->experiment = IR_COPY_LABEL("CAM");
  ASSERT_EQ(PHCheckRequest(end, start), 1);
  ASSERT_EQ(start->pointingDef->partner, end->pointingDef);
  IRRadioScienceBlock_t* block = IRAddRadioScienceBlock(start->pointingDef);
  *block = PTRRadioScience_t{5, 65, "OCI", -2.5};
  IRTimelineEntry_s* clone = nullptr;
  ASSERT_EQ(PHCloneTimelineEntry(start, &clone, 0), 1);
  EXPECT_EQ(clone->pointingDef->partner, nullptr);
  EXPECT_EQ(clone->pointingDef->partnerEvent, nullptr);
  EXPECT_EQ(start->pointingDef->partner, end->pointingDef);
  EXPECT_STREQ(clone->pointingDef->experiment, "CAM");
  EXPECT_NE(clone->pointingDef->experiment, start->pointingDef->experiment);
  EXPECT_STREQ(clone->eventEntry->experiment, "CAM");
  EXPECT_NE(clone->eventEntry->experiment, start->eventEntry->experiment);
  EXPECT_EQ(clone->eventEntry->deltaTime, 30);
  ASSERT_EQ(clone->pointingDef->nrOfRadioScienceBlocks, 1);
  EXPECT_NE(clone->pointingDef->radioScienceBlock[0], block);
  EXPECT_STREQ(clone->pointingDef->radioScienceBlock[0]->label, "OCI");
  EXPECT_EQ(clone->pointingDef->radioScienceBlock[0]->endOffset, 65);
  EXPECT_EQ(clone->pointingDef->radioScienceBlock[0]->value, -2.5);
  IRFreeTimelineEntry(clone);
  IRFreeTimelineEntry(end);  // the source keeps no link to it
  EXPECT_EQ(start->pointingDef->partner, nullptr);
  IRFreeTimelineEntry(start);

  // An include keeps its file but not its time shift.
  IRTimelineEntry_s* include = bareEntry(IR_INCLUDE_ENTRY, 60);
  include->includeFile = zeroed<IRIncludeDef_t>();
  include->includeFile->hasExperiment = 1;
  include->includeFile->experiment = IR_COPY_LABEL("CAM");
  std::snprintf(include->includeFile->fileName, sizeof include->includeFile->fileName, "obs.itl");
  include->includeFile->hasOffset = 1;
  include->includeFile->offset = 60;
  ASSERT_EQ(PHCloneTimelineEntry(include, &clone, 0), 1);
  EXPECT_STREQ(clone->includeFile->fileName, "obs.itl");
  EXPECT_STREQ(clone->includeFile->experiment, "CAM");
  EXPECT_EQ(clone->includeFile->hasOffset, 0);
  IRFreeTimelineEntry(clone);
  IRFreeTimelineEntry(include);

  // A comment's lines and an observation's profiles and parameters.
  IRTimelineEntry_s* comment = bareEntry(IR_COMMENT_ENTRY, 0);
  comment->commentDef = zeroed<IRCommentDef_t>();
  IRAppend(comment->commentDef->comment, comment->commentDef->nrOfComments, IRCopyLabel("first", IR_TEXT_SIZE, "", 0));
  ASSERT_EQ(PHCloneTimelineEntry(comment, &clone, 0), 1);
  EXPECT_STREQ(clone->commentDef->comment[0], "first");
  EXPECT_NE(clone->commentDef->comment[0], comment->commentDef->comment[0]);
  IRFreeTimelineEntry(clone);
  IRFreeTimelineEntry(comment);

  IRTimelineEntry_s* observation = bareEntry(IR_OBSERVATION_ENTRY, 0);
  observation->observationDef = IRCreateNewObsDefinition();
  IRObservationDef_s* o = observation->observationDef;
  IRAppend(o->dataVolumeProfile, o->nrOfDataVolumeValues, IRCreateDataVolumeProfileValue(0, 7));
  IRFlowProfile_t* flow = IRCreateDataFlowProfile("F");
  IRAppend(flow->value, flow->nrOfValues, IRCreateDataVolumeProfileValue(1, 8));
  IRAppend(o->flowDataVolumeProfile, o->nrOfFlowDataVolumeProfiles, flow);
  IRAppend(o->parameter, o->nrOfParameters, parameterCall("P", "1", nullptr));
  ASSERT_EQ(PHCloneTimelineEntry(observation, &clone, 0), 1);
  EXPECT_EQ(clone->observationDef->dataVolumeProfile[0]->value, 7);
  EXPECT_EQ(clone->observationDef->flowDataVolumeProfile[0]->value[0]->value, 8);
  EXPECT_STREQ(clone->observationDef->parameter[0]->value->text, "1");
  EXPECT_NE(clone->observationDef->parameter[0], o->parameter[0]);
  IRFreeTimelineEntry(clone);
  IRFreeTimelineEntry(observation);
  EXPECT_EQ(YRKNrOfMemoryBlocks, 0);
}

TEST_F(CloneTest, RegisteredCopiesGoToTheListOfTheirKind) {
  struct Case {
    int entryKind;
    bool timeline;
  };
  const Case cases[] = {{IR_ACTION_ENTRY, true},
                        {IR_COMMENT_ENTRY, true},
                        {IR_POINTING_ENTRY, false},
                        {IR_INCLUDE_ENTRY, false},
                        {IR_OBSERVATION_ENTRY, false}};
  for (const Case& c : cases) {
    InputReaderCleanup();
    IRTimelineEntry_s* source = IRAddTimelineEntry(IR_TAG_TIME_ENTRY, c.entryKind);
    source->relativeToEnd = 1;
    IRTimelineEntry_s* clone = nullptr;
    ASSERT_EQ(PHCloneTimelineEntry(source, &clone, 1), 1);
    EXPECT_EQ(IRNrOfTimelineEntries, c.timeline ? 2 : 1) << c.entryKind;
    EXPECT_EQ(IRNrOfPointingRequests, c.timeline ? 0 : 1) << c.entryKind;
    EXPECT_EQ(c.timeline ? IRTimelineEntry[1] : IRPointingRequest[0], clone) << c.entryKind;
    EXPECT_EQ(clone->timeKind, IR_TAG_TIME_ENTRY);
    EXPECT_EQ(clone->relativeToEnd, 1);
  }
}

TEST_F(CloneTest, ShiftMovesTimesAndDeltas) {
  IRTimelineEntry_s* timed = entryAt(100);
  timed->timeEntry->fromEvent = 1;
  PHShiftEntryTime(timed, 30);
  EXPECT_EQ(timed->timeEntry->time, 130);
  EXPECT_EQ(timed->timeEntry->hasDelta, 1);  // a delta not given becomes the shift
  EXPECT_EQ(timed->timeEntry->deltaTime, 30);
  IRTimelineEntry_s* relative = entryAfter("AOS", -30);
  relative->eventEntry->hasExecutionTime = 1;
  relative->eventEntry->executionTime = 500;
  PHShiftEntryTime(relative, 30);
  EXPECT_EQ(relative->eventEntry->hasDelta, 0);  // a delta that becomes 0 is dropped
  EXPECT_EQ(relative->eventEntry->executionTime, 530);
  IRFreeTimelineEntry(timed);
  IRFreeTimelineEntry(relative);
}

}  // namespace
