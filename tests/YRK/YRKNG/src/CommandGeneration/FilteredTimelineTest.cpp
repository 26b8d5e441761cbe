// Filtered timelines: selections of the input reader's entries narrowed by
// time, experiment, entry kind and modelling actions, alone and composed.
#include <functional>

#include "CommandGenerationFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRKNG/src/CommandGeneration/FilteredTimeline.h"
#include "tests/YRK/support/InputRecords.h"

namespace {

using yrkng::FilteredTimeline;
typedef std::vector<int> Indices;

// The expected indices in the tests are positions in this list, so a new entry belongs at the end,
// and the counts of 8 and 9 change with it.
class FilteredTimelineTest : public CommandGenerationFixture {
 protected:
  // The reader's list, by index:
  // 0 CAM SCIENCE at 100          1 SSMM action at 200
  // 2 CAM event-relative, unknown 3 CAM event-relative, known at 300
  // 4 pointing request, no experiment, at 150
  // 5 comment of "cam" at 250     6 CAM action timed inside an observation (120)
  // 7 CAM POWER_ON at 400, described as a modelling action
  void SetUp() override {
    CommandGenerationFixture::SetUp();
    readTimeline("");
    // The kind is set on CAM's description of POWER_ON; entry 7 carries just that label in its
    // action call.
    DRGetActionL("CAM", "POWER_ON")->actionType = DR_ACTION_MODELLING;
    add(modeEntry("SCIENCE", 100));
    IRTimelineEntry_s* ssmm = add(modeEntry("IDLE", 200));
    std::snprintf(ssmm->actionDef->experiment, IR_LABEL_SIZE, "SSMM");
    add(eventRelative(false, 0));
    add(eventRelative(true, 300));
    IRTimelineEntry_s* pointing = add(modeEntry("IDLE", 150));
    // The action payload made by modeEntry stays in place, yet neither the "CAM" nor the "not CAM"
    // case keeps this entry: entryKind decides which payload gives the experiment.
    pointing->entryKind = IR_POINTING_ENTRY;
    pointing->pointingDef = yrk_test::zeroed<IRPointingDef_t>();
    IRTimelineEntry_s* comment = add(modeEntry("IDLE", 250));
    comment->entryKind = IR_COMMENT_ENTRY;
    comment->commentDef = yrk_test::zeroed<IRCommentDef_t>();
    // Lower case on purpose: "CAM" leaves this entry out and "cam" keeps it alone, so labels
    // compare by case.
    std::snprintf(comment->commentDef->experiment, IR_LABEL_SIZE, "cam");
    // 120 lies within the window from 100 to 300, but that case does not keep the entry, because
    // its time counts from an observation and not on the absolute scale.
    add(modeEntry("IDLE", 120, true));
    IRTimelineEntry_s* modelling = add(modeEntry("IDLE", 400));
    modelling->actionDef->hasActionCall = 1;
    modelling->actionDef->actionCall = IRCreateNewActionCall();
    std::snprintf(modelling->actionDef->actionCall->label, DR_LABEL_SIZE, "POWER_ON");
    ASSERT_EQ(IRGetNrOfTimelineEntries(), 8);
  }
  // Appends to the reader's list, which frees the entry with every payload it holds.
  static IRTimelineEntry_s* add(IRTimelineEntry_s* entry) {
    IRAddExistingTimelineEntry(entry);
    return entry;
  }
  static IRTimelineEntry_s* eventRelative(bool known, double time) {
    IRTimelineEntry_s* entry = modeEntry("IDLE", 0);
    IRFreeTimeEntry(entry->timeEntry);
    // The list later frees each payload the entry holds, so a pointer left here would be freed
    // twice.
    entry->timeEntry = nullptr;
    entry->timeKind = IR_EVENT_ENTRY;
    entry->eventEntry = IRCreateGenericEventEntry("DL_ON", 0, IR_UTC, 0, 0, 0, 0);
    // Entry 2 has no known time and carries 0; the window from -1 to 0 keeps it.
    entry->eventEntry->hasExecutionTime = known ? 1 : 0;
    entry->eventEntry->executionTime = time;
    return entry;
  }
  // Entries are matched by address, so a timeline has to share the reader's entries, not copies.
  // One that is not in the reader's list would be dropped silently, which is why the tests compare
  // counts as well.
  static Indices indicesOf(const FilteredTimeline& timeline) {
    Indices indices;
    for (int i = 0; i < timeline.getNrOfTimelineEntries(); ++i)
      for (int e = 0; e < IRGetNrOfTimelineEntries(); ++e)
        if (IRGetTimelineEntries()[e] == timeline.getTimelineEntryVector()[i]) indices.push_back(e);
    return indices;
  }
};

TEST_F(FilteredTimelineTest, EachFilterKeepsItsEntriesInTheReadersOrder) {
  struct Case {
    const char* name;
    std::function<int(FilteredTimeline&)> filter;
    Indices kept;
  };
  const Case cases[] = {
      {"window around 0", [](FilteredTimeline& t) { return t.addTimeFilter(-1, 0); }, {2}},
      {"closed window", [](FilteredTimeline& t) { return t.addTimeFilter(100, 300); }, {0, 1, 3, 4, 5}},
      {"start after end", [](FilteredTimeline& t) { return t.addTimeFilter(300, 100); }, {}},
      {"CAM", [](FilteredTimeline& t) { return t.addExperimentFilter("CAM", true); }, {0, 2, 3, 6, 7}},
      {"not CAM", [](FilteredTimeline& t) { return t.addExperimentFilter("CAM", false); }, {1, 5}},
      {"cam", [](FilteredTimeline& t) { return t.addExperimentFilter("cam", true); }, {5}},
      {"pointing", [](FilteredTimeline& t) { return t.addRequestTypeFilter(IR_POINTING_ENTRY, true); }, {4}},
      {"no comments",
       [](FilteredTimeline& t) { return t.addRequestTypeFilter(IR_COMMENT_ENTRY, false); },
       {0, 1, 2, 3, 4, 6, 7}},
      {"modelling", [](FilteredTimeline& t) { return t.addModellingFilter(true); }, {7}},
      {"not modelling", [](FilteredTimeline& t) { return t.addModellingFilter(false); }, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    // Filters accumulate on a timeline, so each case starts from a new one holding all eight
    // entries.
    FilteredTimeline timeline;
    ASSERT_EQ(timeline.getNrOfTimelineEntries(), 8);
    EXPECT_EQ(c.filter(timeline), static_cast<int>(c.kept.size())) << c.name;
    EXPECT_EQ(indicesOf(timeline), c.kept) << c.name;
    // An empty selection has a null vector, not an empty one, as in the window from 300 to 100.
    if (c.kept.empty()) {
      EXPECT_EQ(timeline.getTimelineEntryVector(), nullptr) << c.name;
    }
  }
}

// In the first order CAM leaves 0, 2, 3, 6 and 7, the window drops 2 and 6, and the modelling
// filter drops 7. The window is closed, so 7 at 400 is still there for the last filter to remove.
TEST_F(FilteredTimelineTest, FiltersComposeInAnyOrder) {
  FilteredTimeline first;
  first.addExperimentFilter("CAM", true);
  first.addTimeFilter(100, 400);
  first.addModellingFilter(false);
  FilteredTimeline second;
  second.addModellingFilter(false);
  second.addTimeFilter(100, 400);
  EXPECT_EQ(second.addExperimentFilter("CAM", true), 2);
  EXPECT_EQ(indicesOf(first), (Indices{0, 3}));
  EXPECT_EQ(indicesOf(second), indicesOf(first));
  EXPECT_EQ(first.clearFilters(), 8);
  EXPECT_EQ(indicesOf(first), (Indices{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(FilteredTimelineTest, DerivedTimelinesNarrowAndRestoreTheirParentsSelection) {
  FilteredTimeline parent;
  parent.addExperimentFilter("CAM", true);
  FilteredTimeline derived(&parent);
  EXPECT_EQ(indicesOf(derived), (Indices{0, 2, 3, 6, 7}));
  EXPECT_EQ(derived.addRequestTypeFilter(IR_ACTION_ENTRY, true), 5);
  // Of the five CAM entries, 3 at 300 and 7 at 400 lie in this window.
  EXPECT_EQ(derived.addTimeFilter(250, 1000), 2);
  // The parent narrowed further since: clearing takes its current selection.
  parent.addTimeFilter(0, 300);
  // Both filters of the derived timeline are gone, but 6 and 7 do not come back, since the parent
  // no longer holds them.
  EXPECT_EQ(derived.clearFilters(), 3);
  EXPECT_EQ(indicesOf(derived), (Indices{0, 2, 3}));
  // A copy narrows on its own.
  FilteredTimeline copy(derived);
  copy.addTimeFilter(300, 300);
  EXPECT_EQ(indicesOf(copy), Indices{3});
  EXPECT_EQ(indicesOf(derived), (Indices{0, 2, 3}));
  EXPECT_EQ(copy.clearFilters(), 3);
  // A plain timeline restores the reader's list as it is now.
  IRAddExistingTimelineEntry(modeEntry("IDLE", 500));
  EXPECT_EQ(parent.clearFilters(), 9);
  FilteredTimeline assigned;
  assigned = copy;
  // The parent is back at nine entries by now, so these three show that assignment carries over
  // the selection of the copy.
  EXPECT_EQ(indicesOf(assigned), (Indices{0, 2, 3}));
}

}  // namespace
