/*
 * Checks that copied timeline records share no memory with their sources, that parameter call
 * lists are released as a whole, and that the text helpers handle their edge cases. The record
 * tests build a source on the heap, copy it, then change or free the source and read the copy, so
 * a pointer still shared would show up as altered text or as memory freed twice. Pointer
 * comparisons have to come before the source is freed. The record tests release both source and
 * copy, as ownership stays with the caller.
 */
#include "YRK/YRKNG/src/Common/TimelineUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "tests/YRK/support/InputRecords.h"
#include "tests/YRK/support/TrackedMemory.h"

namespace {

using yrkng::TimelineUtils;

using yrk_test::parameterCall;
using yrk_test::zeroed;

// Makes a heap message for the caller to own. With an empty step list the number array stays null,
// which gives the copy a case without step numbers.
IRInfoMessage_t* infoMessage(int kind, const char* text, std::initializer_list<int> step) {
  IRInfoMessage_t* message = zeroed<IRInfoMessage_t>();
  message->kind = kind;
  std::snprintf(message->text, sizeof message->text, "%s", text);
  if (step.size() == 0) return message;
  message->step.number = static_cast<int*>(IR_ALLOCATE(step.size() * sizeof(int)));
  for (int number : step) message->step.number[message->step.nrOfNumbers++] = number;
  return message;
}

// Builds an action entry with something to copy at several depths: a time, a label, a call holding
// a parameter with its value text, a profile list and a comment. The caller frees it with
// IRFreeTimelineEntry, so strings held by pointer are heap copies and not literals.
IRTimelineEntry_s* actionEntry() {
  IRTimelineEntry_s* entry = zeroed<IRTimelineEntry_s>();
  entry->entryKind = IR_ACTION_ENTRY;
  entry->timeKind = IR_TIME_ENTRY;
  entry->timeEntry = IRCreateTimeEntry(IR_UTC, 250.0);
  IRActionDef_t* action = zeroed<IRActionDef_t>();
  std::snprintf(action->experiment, sizeof action->experiment, "CAM");
  action->hasMode = 1;
  action->mode = IR_COPY_LABEL("SCIENCE");
  action->hasActionCall = 1;
  action->actionCall = IRCreateNewActionCall();
  IRAppend(action->actionCall->parameter, action->actionCall->nrOfParameters,
           parameterCall("EXPOSURE", "2.5", "a long value text"));
  IRAppend(action->powerProfile, action->nrOfPowerValues, IRCreateDataVolumeProfileValue(5, 12));
  entry->actionDef = action;
  entry->extraFields = zeroed<IRExtraFields_t>();
  entry->extraFields->comment = IR_COPY_TEXT("a comment");
  return entry;
}

TEST(TimelineUtils, EntryCopyOwnsItsInfoMessagesAndEverythingElse) {
  IRTimelineEntry_s* source = actionEntry();
  IRAppend(source->messages, source->nrOfMessages, infoMessage(2, "first note", {3, 1, 4}));
  IRAppend(source->messages, source->nrOfMessages, infoMessage(3, "second note", {}));
  IRTimelineEntry_s* copy = TimelineUtils::copyTimelineEntry(source);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->nrOfMessages, 2);
  // Array, message and step numbers are compared one level at a time, because a copy made at one
  // level can still share the next.
  EXPECT_NE(copy->messages, source->messages);
  EXPECT_NE(copy->messages[0], source->messages[0]);
  EXPECT_STREQ(copy->messages[0]->text, "first note");
  EXPECT_EQ(copy->messages[1]->kind, 3);
  ASSERT_EQ(copy->messages[0]->step.nrOfNumbers, 3);
  EXPECT_NE(copy->messages[0]->step.number, source->messages[0]->step.number);
  EXPECT_EQ(copy->messages[1]->step.number, nullptr);
  EXPECT_NE(copy->extraFields, source->extraFields);
  EXPECT_NE(copy->actionDef, source->actionDef);
  IRFreeTimelineEntry(source);
  // Still readable after the source is gone.
  EXPECT_EQ(copy->messages[0]->step.number[2], 4);
  EXPECT_STREQ(copy->extraFields->comment, "a comment");
  EXPECT_STREQ(copy->actionDef->mode, "SCIENCE");
  EXPECT_DOUBLE_EQ(copy->timeEntry->time, 250.0);
  IRFreeTimelineEntry(copy);

  // Without messages the copy gets a null list, not an empty allocation.
  IRTimelineEntry_s* silent = actionEntry();
  IRTimelineEntry_s* silentCopy = TimelineUtils::copyTimelineEntry(silent);
  EXPECT_EQ(silentCopy->nrOfMessages, 0);
  EXPECT_EQ(silentCopy->messages, nullptr);
  IRFreeTimelineEntry(silent);
  IRFreeTimelineEntry(silentCopy);
}

TEST(TimelineUtils, CopiedDefinitionsAndCallsAreIndependent) {
  IRTimelineEntry_s* entry = actionEntry();
  IRActionDef_t* action = TimelineUtils::copyActionDef(entry->actionDef);
  DRParameterCall_t* call = TimelineUtils::copyParameterCall(entry->actionDef->actionCall->parameter[0]);
  IRActivityDef_t* source = zeroed<IRActivityDef_t>();
  std::snprintf(source->experiment, sizeof source->experiment, "CAM");
  IRAppend(source->parameter, source->nrOfParameters, parameterCall("MODE", "FAST", "fast mode text"));
  IRActivityDef_t* activity = TimelineUtils::copyActivityDef(source);
  // Change and free the sources: the copies keep what they had.
  std::strcpy(entry->actionDef->actionCall->parameter[0]->value->longText, "changed");
  IRFreeTimelineEntry(entry);
  // The list is reached through the record, so it goes first and the record after it.
  TimelineUtils::cleanupParameterCall(source->parameter, source->nrOfParameters);
  IRFreeMemory(source);
  EXPECT_STREQ(action->mode, "SCIENCE");
  EXPECT_STREQ(action->actionCall->parameter[0]->value->longText, "a long value text");
  EXPECT_DOUBLE_EQ(action->powerProfile[0]->value, 12.0);
  EXPECT_STREQ(call->label, "EXPOSURE");
  EXPECT_STREQ(call->value->longText, "a long value text");
  EXPECT_STREQ(activity->experiment, "CAM");
  EXPECT_STREQ(activity->parameter[0]->value->longText, "fast mode text");
  TimelineUtils::cleanupParameterCall(activity->parameter, activity->nrOfParameters);
  IRFreeMemory(activity);
  IRTimelineEntry_s* holder = zeroed<IRTimelineEntry_s>();  // releases the copied action with its lists
  holder->entryKind = IR_ACTION_ENTRY;
  holder->actionDef = action;
  IRFreeTimelineEntry(holder);
  // cleanupParameterCall releases the array along with its calls, so the lone call is put into a
  // heap array first.
  auto** single = static_cast<DRParameterCall_t**>(IR_ALLOCATE(sizeof(DRParameterCall_t*)));
  single[0] = call;
  TimelineUtils::cleanupParameterCall(single, 1);
}

TEST(TimelineUtils, CleanupWithNoCallsReleasesOnlyTheArray) {
  yrk_test::TrackedMemoryScope tracked;
  auto** calls = static_cast<DRParameterCall_t**>(IR_ALLOCATE(sizeof(DRParameterCall_t*)));
  DRParameterCall_t* kept = parameterCall("KEEP", "1", "kept");
  calls[0] = kept;
  // Counted after the kept call is made, so the drop of one is the array alone. With a count of 0
  // the call in slot 0 is not touched and stays the test's to free.
  const int before = YRKNrOfMemoryBlocks;
  TimelineUtils::cleanupParameterCall(calls, 0);
  EXPECT_EQ(YRKNrOfMemoryBlocks, before - 1);
  EXPECT_STREQ(kept->value->longText, "kept");
  IRFreeParameterCall(kept);
}

TEST(TimelineUtils, TextHelpers) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  };
  // In the first case one pass over aaaa would give aa; the expected a means that replaced text
  // can match again with what follows. In the fifth, each a doubles once, giving four. An empty
  // search text leaves the input as it is.
  const Case cases[] = {{"aaaa", "aa", "a", "a"},
                        {"x-y-z", "-", "+", "x+y+z"},
                        {"abab", "ab", "b", "bb"},
                        {"none", "q", "r", "none"},
                        {"aa", "a", "aa", "aaaa"},  // would never end when searched again from the start
                        {"text", "", "z", "text"}};
  for (const Case& c : cases) EXPECT_EQ(TimelineUtils::replace(c.text, c.from, c.to), c.result) << c.text;
  EXPECT_TRUE(TimelineUtils::contains("", ""));
  EXPECT_TRUE(TimelineUtils::contains("OBS_START", "S_S"));
  EXPECT_FALSE(TimelineUtils::contains("OBS", "obs"));
  EXPECT_EQ(TimelineUtils::toLower("Obs_A1"), "obs_a1");
  EXPECT_EQ(TimelineUtils::toUpper("Obs_A1"), "OBS_A1");
  EXPECT_EQ(TimelineUtils::trim("--x--", "-"), "x");
  EXPECT_TRUE(TimelineUtils::lineIsComment("  # c", " "));
  std::vector<std::string> tokens;
  TimelineUtils::splitString("a b", tokens, " ");
  EXPECT_EQ(tokens.size(), 2u);
  // 31 days and 1 hour after a zero point at noon on 1 January 2000 is 13:00 on 1 February.
  EXPECT_EQ(TimelineUtils::dateStringITL(86400.0 * 31 + 3600.0), "1-February-2000_13:00:00");
}

}  // namespace
