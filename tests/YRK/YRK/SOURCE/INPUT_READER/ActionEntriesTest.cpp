// Action entries: repeated actions expanded into their repetitions, and
// profile points before an action handed to earlier actions.
#include <string>
#include <utility>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "tests/YRK/support/TrackedMemory.h"

namespace {

using Points = std::vector<std::pair<double, double>>;  // {time, value}

// Builds timeline entries by hand, runs one step of the reader on them and reads the result back.
// A profile test adds actions with action(), calls redistribute() for the resort and its log
// lines, then compares power() and dataRate() with the expected points. A repeat test calls
// IRCheckRepeatAction and looks at the entries of the timeline. Timeline, settings and
// descriptions are global state, so tests with several cases call InputReaderCleanup() between
// them.
class ActionEntriesTest : public InputReaderFixture {
 protected:
  // The timeline goes before the descriptions, the reverse of the order in which describe() and
  // action() set them up, and the base fixture follows last.
  void TearDown() override {
    InputReaderCleanup();
    DescriptionReaderCleanup();
    InputReaderFixture::TearDown();
  }
  // Descriptions of experiment E: S runs as INTERNAL, C as a COMMAND, Q in sequence.
  void describe() {
    // P is the parallel counterpart of Q. Labels such as A, B and UNKNOWN have no description
    // here, so tests can use them as undescribed actions.
    write("e.edf",
          "Experiment: E\nAction: S\n  Action_type: INTERNAL\nAction: C\n  Action_type: COMMAND\n"
          "Action: Q\n  Action_type: SEQUENCE\n  Run_type: SEQUENTIAL\nAction: P\n  Action_type: SEQUENCE\n"
          "  Run_type: PARALLEL\n");
    DescriptionReaderSetBaseDir(dir.path().string().c_str());
    DescriptionReaderSetFileName("e.edf");
    // Warnings are accepted, anything more severe is not. A failing ASSERT returns from this
    // helper alone, so the calling test would still run on.
    ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING) << allLines();
  }
  // Profile times are offsets from the action's own time, so a negative offset lies before the
  // action. The entry belongs to the timeline: the pointer serves to read results until
  // InputReaderCleanup(), and the caller does not free it.
  IRTimelineEntry_s* action(double time, const char* label, const Points& power, const Points& dataRate = {},
                            const char* experiment = "E") {
    IRTimelineEntry_s* entry = IRAddTimelineEntry(IR_TIME_ENTRY, IR_ACTION_ENTRY);
    entry->timeEntry->time = time;
    IRActionDef_t* definition = entry->actionDef;
    IRInitActionDef(definition);
    std::snprintf(definition->experiment, sizeof definition->experiment, "%s", experiment);
    definition->actionCall = IRCreateNewActionCall();
    std::snprintf(definition->actionCall->label, sizeof definition->actionCall->label, "%s", label);
    definition->hasActionCall = 1;
    // IRAppend gets the array together with its counter, and that counter is the bound of the loop
    // in power().
    for (const auto& p : power)
      IRAppend(definition->powerProfile, definition->nrOfPowerValues, IRCreateDataVolumeProfileValue(p.first, p.second));
    for (const auto& p : dataRate)
      IRAppend(definition->dataRateProfile, definition->nrOfDataRateValues,
               IRCreateDataVolumeProfileValue(p.first, p.second));
    return entry;
  }
  // Turns the profile into plain pairs, so one comparison covers length, order and values. Doubles
  // are compared exactly, which works because the points are whole numbers.
  static Points power(const IRTimelineEntry_s* entry) {
    Points points;
    for (int i = 0; i < entry->actionDef->nrOfPowerValues; ++i)
      points.emplace_back(entry->actionDef->powerProfile[i]->timeOffset, entry->actionDef->powerProfile[i]->value);
    return points;
  }
  static Points dataRate(const IRTimelineEntry_s* entry) {
    Points points;
    for (int i = 0; i < entry->actionDef->nrOfDataRateValues; ++i)
      points.emplace_back(entry->actionDef->dataRateProfile[i]->timeOffset,
                          entry->actionDef->dataRateProfile[i]->value);
    return points;
  }
  // The setting must be on before the resort, because IRResortRecords is the call that moves the
  // points. Clearing the log first limits the result to this run. An empty result means that
  // nothing was reported; points may still have moved.
  std::vector<std::string> redistribute() {
    CRSetting[PROF_ALLOW_NEG_TIME].value.boolValue = 1;
    logger.clear();
    IRResortRecords();
    return logger.lines();
  }
};


// B's point at -30 lies at 100 - 30 = 70. Seen from A at 50 that is offset 20, behind A's last
// point at 10, so it is appended there. X starts at exactly 70 and is nearer, but it belongs to
// another experiment and is passed over.
TEST_F(ActionEntriesTest, PointsBeforeAnActionJoinTheEarlierActionOfItsExperiment) {
  IRTimelineEntry_s* earlier = action(50, "A", {{0, 1}, {10, 2}});
  IRTimelineEntry_s* other = action(70, "X", {{0, 9}}, {}, "OTHER");
  IRTimelineEntry_s* later = action(100, "B", {{-30, 3}, {0, 4}});
  EXPECT_TRUE(redistribute().empty()) << allLines();
  EXPECT_EQ(power(earlier), (Points{{0, 1}, {10, 2}, {20, 3}}));
  EXPECT_EQ(power(later), (Points{{0, 4}}));
  EXPECT_EQ(power(other), (Points{{0, 9}}));
}

// In both cases B's point lies at 70, which is offset 20 of A. A profile that already reaches 30
// would run backwards, and one that holds 5 at 20 contradicts the value 7.
TEST_F(ActionEntriesTest, PointsThatCannotFollowTheEarlierProfileAreDropped) {
  struct Case {
    Points earlier;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{{0, 1}, {30, 2}}, "Time value before previous profile time value"},
      {{{0, 1}, {20, 5}}, "Incompatible value at previous profile value"},
  };
  for (const Case& c : cases) {
    // Each case needs an empty timeline, or the actions of the case before would take part in the
    // resort.
    InputReaderCleanup();
    IRTimelineEntry_s* earlier = action(50, "A", c.earlier);
    IRTimelineEntry_s* later = action(100, "B", {{-30, 7}, {0, 4}});
    // One error names the kind of profile; the info lines after it give the reason, the action
    // that gave the point and the action that could not take it.
    EXPECT_EQ(redistribute(), (std::vector<std::string>{kError + "Error redistributing power profile", kInfo + c.reason,
                                                        kInfo + "In action B of experiment E",
                                                        kInfo + "Incompatible profile found at action A"}));
    // The earlier profile stays as it was, and the rejected point is gone from the later one too,
    // so it is lost rather than left at its negative offset.
    EXPECT_EQ(power(earlier), c.earlier);
    EXPECT_EQ(power(later), (Points{{0, 4}}));
  }
  // Equal values at the same time join.
  InputReaderCleanup();
  IRTimelineEntry_s* earlier = action(50, "A", {{0, 1}, {20, 7}});
  action(100, "B", {{-30, 7}});
  EXPECT_TRUE(redistribute().empty());
  // The joined point is kept as a second {20, 7} and not merged with the first.
  EXPECT_EQ(power(earlier), (Points{{0, 1}, {20, 7}, {20, 7}}));
}

// B's power points lie at 20 and 40. From the middle action at 50 they are still negative (-30 and
// -10), so they travel on to the first action at 0. The data rate point lies at 100 - 150 = -50,
// before the timeline begins, which makes it the one profile with an error.
TEST_F(ActionEntriesTest, PointsPassOverEmptyProfilesAndStopAtTheFirstEntry) {
  IRTimelineEntry_s* first = action(0, "A", {{0, 1}});
  IRTimelineEntry_s* middle = action(50, "A", {});
  IRTimelineEntry_s* last = action(100, "B", {{-80, 5}, {-60, 6}}, {{-150, 8}});
  EXPECT_EQ(redistribute(),
            (std::vector<std::string>{kError + "Error redistributing data rate profile",
                                      kInfo + "Profile value before first timeline entry",
                                      kInfo + "In action B of experiment E"}));
  EXPECT_EQ(power(last), (Points{{0, 6}}));       // all taken: the last value stays at 0
  EXPECT_EQ(power(middle), (Points{{0, 6}}));     // nothing reached it: the last held value
  EXPECT_EQ(power(first), (Points{{0, 1}, {20, 5}, {40, 6}}));
  // With no entry early enough for the point, its value 8 is held from offset 0 in all three
  // profiles, although an error was reported.
  EXPECT_EQ(dataRate(last), (Points{{0, 8}}));
  EXPECT_EQ(dataRate(middle), (Points{{0, 8}}));
  EXPECT_EQ(dataRate(first), (Points{{0, 8}}));
}

// The point of the C at 100 lies at 30, before every entry, so it ends in an error and its value 3
// is held at 0 by both C actions. The point of the S at 120 lies at 110 and goes to the C at 100
// as offset 10: an INTERNAL action may hand points to a COMMAND.
TEST_F(ActionEntriesTest, OrdinaryActionsPassOverSpecialOnesButSpecialOnesTakeFromAny) {
  describe();
  IRTimelineEntry_s* special = action(50, "S", {{0, 1}});
  IRTimelineEntry_s* command = action(60, "C", {});
  IRTimelineEntry_s* later = action(100, "C", {{-70, 3}});
  IRTimelineEntry_s* laterSpecial = action(120, "S", {{-10, 4}});
  EXPECT_EQ(redistribute(), (std::vector<std::string>{kError + "Error redistributing power profile",
                                                      kInfo + "Profile value before first timeline entry",
                                                      kInfo + "In action C of experiment E"}));
  EXPECT_EQ(power(special), (Points{{0, 1}}));  // the ordinary action passed the INTERNAL one
  EXPECT_EQ(power(command), (Points{{0, 3}}));
  EXPECT_EQ(power(later), (Points{{0, 3}, {10, 4}}));
  EXPECT_EQ(power(laterSpecial), (Points{{0, 4}}));
}

// Shows two separate conditions that stop the redistribution. The same pair of actions would
// otherwise give A a point at offset 20.
TEST_F(ActionEntriesTest, NothingMovesWhenTheSettingIsOffOrAnActionIsUnresolved) {
  IRTimelineEntry_s* earlier = action(50, "A", {{0, 1}});
  action(100, "B", {{-30, 3}});
  CRSetting[PROF_ALLOW_NEG_TIME].value.boolValue = 0;
  IRResortRecords();
  EXPECT_EQ(power(earlier), (Points{{0, 1}}));
  // An event entry without an execution time has no place in time yet. One such action holds back
  // the whole redistribution, even between A and B, and does so without a message.
  IRTimelineEntry_s* unresolved = IRAddTimelineEntry(IR_EVENT_ENTRY, IR_ACTION_ENTRY);
  IRInitActionDef(unresolved->actionDef);
  EXPECT_TRUE(redistribute().empty());
  EXPECT_EQ(power(earlier), (Points{{0, 1}}));
}

// The count includes the action itself: 3 repetitions with a separation of 60 give entries at 100,
// 160 and 220. The repeat flag is cleared on each of them, so they stand as single actions.
TEST_F(ActionEntriesTest, RepeatedActionBecomesItsRepetitions) {
  CRResolveRepeatActions = 1;
  IRTimelineEntry_s* entry = action(100, "A", {});
  entry->actionDef->hasRepeat = 1;
  entry->actionDef->repeatCount = 3;
  entry->actionDef->separation = 60;
  IRCheckRepeatAction(entry);
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(IRGetTimelineEntry(i)->timeEntry->time, 100 + 60.0 * i);
    EXPECT_EQ(IRGetTimelineEntry(i)->actionDef->hasRepeat, 0);
  }

  // Deltas from an event move with the time; a sum of 0 leaves no delta.
  InputReaderCleanup();
  IRTimelineEntry_s* resolved = action(100, "A", {});
  resolved->timeEntry->fromEvent = 1;
  resolved->timeEntry->hasDelta = 1;
  // The deltas of the three entries become -60, 0 and 60. The middle one falls on the event
  // itself, so its delta flag is cleared instead of keeping a delta of 0.
  resolved->timeEntry->deltaTime = -60;
  resolved->actionDef->hasRepeat = 1;
  resolved->actionDef->repeatCount = 3;
  resolved->actionDef->separation = 60;
  IRCheckRepeatAction(resolved);
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 3);
  EXPECT_EQ(IRGetTimelineEntry(1)->timeEntry->hasDelta, 0);
  EXPECT_EQ(IRGetTimelineEntry(2)->timeEntry->hasDelta, 1);
  EXPECT_DOUBLE_EQ(IRGetTimelineEntry(2)->timeEntry->deltaTime, 60);

  InputReaderCleanup();
  // An entry placed by an event has no absolute time to shift, so the separation goes into its
  // delta. It starts without one: the second repetition gets delta 30, and its known execution
  // time moves along from 500 to 530.
  IRTimelineEntry_s* relative = IRAddTimelineEntry(IR_EVENT_ENTRY, IR_ACTION_ENTRY);
  IRInitActionDef(relative->actionDef);
  relative->actionDef->actionCall = IRCreateNewActionCall();
  relative->actionDef->hasActionCall = relative->actionDef->hasRepeat = 1;
  relative->actionDef->repeatCount = 2;
  relative->actionDef->separation = 30;
  relative->eventEntry->hasExecutionTime = 1;
  relative->eventEntry->executionTime = 500;
  IRCheckRepeatAction(relative);
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 2);
  EXPECT_EQ(IRGetTimelineEntry(1)->eventEntry->hasDelta, 1);
  EXPECT_DOUBLE_EQ(IRGetTimelineEntry(1)->eventEntry->deltaTime, 30);
  EXPECT_DOUBLE_EQ(IRGetTimelineEntry(1)->eventEntry->executionTime, 530);
}

// A described SEQUENTIAL sequence keeps its repeat, while a parallel one and an action without
// description are expanded. With resolving off, P stays whole as well.
TEST_F(ActionEntriesTest, SequentialActionsAndUnresolvedRepeatsStayWhole) {
  describe();
  const struct {
    const char* label;
    int resolve;
    int entries;
  } cases[] = {{"Q", 1, 1}, {"P", 1, 2}, {"UNKNOWN", 1, 2}, {"P", 0, 1}};
  for (const auto& c : cases) {
    InputReaderCleanup();
    CRResolveRepeatActions = c.resolve;
    IRTimelineEntry_s* entry = action(100, c.label, {});
    entry->actionDef->hasRepeat = 1;
    entry->actionDef->repeatCount = 2;
    entry->actionDef->separation = 10;
    IRCheckRepeatAction(entry);
    EXPECT_EQ(IRGetNrOfTimelineEntries(), c.entries) << c.label << " " << c.resolve;
    // The original entry remains one of the repetitions, so its flag shows the outcome: still 1
    // when the action stayed whole, 0 after an expansion.
    EXPECT_EQ(entry->actionDef->hasRepeat, c.entries == 1 ? 1 : 0) << c.label;
  }
  CRResolveRepeatActions = 0;
  CRSetting[RESOLVE_REPEAT_SEQS].value.boolValue = 1;  // the setting switches it on too
  InputReaderCleanup();
  IRTimelineEntry_s* entry = action(100, "P", {});
  entry->actionDef->hasRepeat = 1;
  // With a count of 1 the number of entries cannot tell whether the repeat was resolved; the
  // cleared flag does.
  entry->actionDef->repeatCount = 1;
  IRCheckRepeatAction(entry);
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 1);
  EXPECT_EQ(entry->actionDef->hasRepeat, 0);
}

// Fills an action and an observation with nested allocations and expects one cleanup to return the
// memory counter to its starting value. A new pointer in these structures needs a matching release
// in the cleanup, and an addition here to cover it.
TEST_F(ActionEntriesTest, ActionEntriesAreFreedWithTheirCallsAndProfiles) {
  yrk_test::TrackedMemoryScope tracked;
  // The counter is read after tracking has begun and before the first allocation; the slot of a
  // memory user is its number plus one.
  const uint64_t before = YRKCurrentMemoryCount[1 + YRK_MEMORY_USER_IR];
  IRTimelineEntry_s* entry = action(10, "A", {{0, 1}, {5, 2}}, {{0, 3}});
  DRActionCall_t* call = entry->actionDef->actionCall;
  DRParameterCall_t* parameter = static_cast<DRParameterCall_t*>(IR_ALLOCATE(sizeof(DRParameterCall_t)));
  *parameter = DRParameterCall_t{};
  parameter->value = static_cast<DRParamValue_t*>(IR_ALLOCATE(sizeof(DRParamValue_t)));
  *parameter->value = DRParamValue_t{};
  // The deepest chain of the test: entry, call, parameter, value, long text. Each link is its own
  // allocation, so a release that stops early leaves the counter too high.
  parameter->value->longText = IR_COPY_TEXT("a long text value");
  ASSERT_TRUE(IRAppend(call->parameter, call->nrOfParameters, parameter));
  entry->actionDef->hasMode = 1;
  entry->actionDef->mode = IR_COPY_LABEL("MODE");
  IRModuleProfile_t* module = static_cast<IRModuleProfile_t*>(IR_ALLOCATE(sizeof(IRModuleProfile_t)));
  *module = IRModuleProfile_t{};
  ASSERT_TRUE(IRAppend(module->value, module->nrOfValues, IRCreateDataVolumeProfileValue(0, 1)));
  ASSERT_TRUE(IRAppend(entry->actionDef->modulePowerProfile, entry->actionDef->nrOfModulePowerProfiles, module));
  // This flow profile gets no points, so the release has to cope with an empty list too.
  IRFlowProfile_t* flow = IRCreateDataFlowProfile("FLOW");
  ASSERT_TRUE(IRAppend(entry->actionDef->flowDataRateProfile, entry->actionDef->nrOfFlowDataRateProfiles, flow));
  ASSERT_TRUE(IRAppend(entry->actionDef->obsId, entry->actionDef->nrOfObsIds, IR_COPY_LABEL("OBS")));
  entry->actionDef->hasUniqueId = 1;
  entry->actionDef->uniqueId = IR_COPY_LABEL("U1");
  IRTimelineEntry_s* observation = IRAddTimelineEntry(IR_TIME_ENTRY, IR_OBSERVATION_ENTRY);
  IRObservationDef_s* fresh = IRCreateNewObsDefinition();
  *observation->observationDef = *fresh;
  // The assignment above copies pointers, not what they point to. The observation now holds
  // whatever the new definition referred to, so just the outer block is released here.
  IRFreeMemory(fresh);
  IRFlowProfile_t* volume = IRCreateDataFlowProfile("VOLUME");
  ASSERT_TRUE(IRAppend(volume->value, volume->nrOfValues, IRCreateDataVolumeProfileValue(0, 2)));
  ASSERT_TRUE(IRAppend(observation->observationDef->flowDataVolumeProfile,
                       observation->observationDef->nrOfFlowDataVolumeProfiles, volume));
  InputReaderCleanup();
  EXPECT_EQ(YRKCurrentMemoryCount[1 + YRK_MEMORY_USER_IR], before);
}

}  // namespace
