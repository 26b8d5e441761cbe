// Sorting into execution order with its tie-breaks, re-sorts, the ranges of
// header-less timelines, open observations and the flight-dynamics checks.
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"

namespace {

// One entry of a sort case: a time, or an unresolved event reference.
struct Spec {
  // Read by add only when event is false; an event entry gets no time of its own from here.
  double time = 0;
  bool event = false;
  const char* label = "E";
  int kind = IR_GENERIC_EVENT;
  int countFrom = 0;
  IRTimeRef_t timeRef = IR_UTC;
  double delta = 0;
  bool hasDelta = false;
  // Copied to the event entry as it stands. There is no matching field for the window's end, so a
  // test that needs one sets windowEnd on the list entry after add.
  double windowStart = 0;
  // Makes add give the reference the experiment "X" and the item "I", which turns the plain label
  // into a qualified one.
  bool expItem = false;
  int pointing = -1;  // request kind of a pointing entry, -1 for an action
};

Spec at(double time) {
  Spec s;
  s.time = time;
  return s;
}
// A timed entry whose kind is not negative, which is what makes add create a pointing entry
// instead of an action.
Spec request(double time, int kind) {
  Spec s = at(time);
  s.pointing = kind;
  return s;
}
Spec event(const char* label, int kind = IR_GENERIC_EVENT) {
  Spec s;
  s.event = true;
  s.label = label;
  s.kind = kind;
  return s;
}
Spec counted(const char* label, int from) {
  Spec s = event(label, IR_COUNTED_EVENT);
  s.countFrom = from;
  return s;
}
// Works on its own copy of the spec, so one base event can be varied several times in a case
// table. The delta is marked as given even when it is zero.
Spec withDelta(Spec s, double delta, IRTimeRef_t timeRef = IR_UTC) {
  s.delta = delta;
  s.hasDelta = true;
  s.timeRef = timeRef;
  return s;
}

// Fills the reader's lists through its own add functions instead of parsing text, so that a test
// decides field by field what the sort and the range checks get to see.
class ListCompletionTest : public InputReaderFixture {
 protected:
  // Entries of the timeline list (or of the pointing list), tagged with their
  // input position in the time of their time entry's source line.
  void add(const std::vector<Spec>& specs, bool pointingList = false) {
    // The numbering starts at zero on each call. After two calls in one test two entries share a
    // position, so order() tells entries apart only when they were added in one call.
    int index = 0;
    for (const Spec& s : specs) {
      const int entryKind = s.pointing >= 0 ? IR_POINTING_ENTRY : IR_ACTION_ENTRY;
      // The first argument selects what the new entry carries: 1 for an event reference, filled
      // through eventEntry below, 0 for a plain time, filled through timeEntry.
      IRTimelineEntry_s* entry = pointingList ? IRAddPointingRequest(s.event ? 1 : 0, entryKind)
                                              : IRAddTimelineEntry(s.event ? 1 : 0, entryKind);
      // A failed ASSERT leaves only this helper; the calling test goes on with the entries added
      // so far.
      ASSERT_NE(entry, nullptr);
      if (entryKind == IR_POINTING_ENTRY) entry->pointingDef->requestKind = s.pointing;
      if (s.event) {
        IREventEntry_t* e = entry->eventEntry;
        std::snprintf(e->eventLabel, sizeof e->eventLabel, "%s", s.label);
        e->kind = s.kind;
        e->countFrom = s.countFrom;
        e->timeRef = s.timeRef;
        e->hasDelta = s.hasDelta ? 1 : 0;
        e->deltaTime = s.delta;
        e->windowStart = s.windowStart;
        e->sourceLine = index;
        if (s.expItem) {
          e->hasExpItem = 1;
          e->experiment = IR_COPY_LABEL("X");
          e->item = IR_COPY_LABEL("I");
        }
      } else {
        entry->timeEntry->time = s.time;
        entry->timeEntry->sourceLine = index;
      }
      ++index;
    }
  }
  // Reads the tag back from the place where add left it. Sorting moves the entries but does not
  // touch their source line, so the tag still tells where an entry stood in the input.
  static int inputPosition(const IRTimelineEntry_s* entry) {
    return entry->timeKind == IR_EVENT_ENTRY ? entry->eventEntry->sourceLine : entry->timeEntry->sourceLine;
  }
  // Element i is the input position of the entry that now stands at place i. After sorting times
  // 5, 5, 1 the result is 2, 0, 1: the third input comes first, then the other two as they were
  // given.
  std::vector<int> order(bool pointingList = false) const {
    std::vector<int> positions;
    const int count = pointingList ? IRGetNrOfPointingRequests() : IRGetNrOfTimelineEntries();
    for (int i = 0; i < count; ++i)
      positions.push_back(inputPosition(pointingList ? IRGetPointingRequest(i) : IRGetTimelineEntry(i)));
    return positions;
  }
};

// The expected order is written in the form that order() returns: input positions, listed by their
// place after the sort.
struct SortCase {
  const char* name;
  std::vector<Spec> entries;
  std::vector<int> order;
};

TEST_F(ListCompletionTest, SortTieBreaks) {
  // The events below share the label "E", so that the label cannot decide and the outcome rests on
  // the one field that a case varies.
  Spec withItem = event("E");
  withItem.expItem = true;
  Spec specific1 = event("E", IR_SPECIFIC_EVENT);
  specific1.windowStart = 50;
  Spec specific2 = event("E", IR_SPECIFIC_EVENT);
  specific2.windowStart = 10;
  // Most inputs stand in the reverse of the expected order, so an untouched list would fail. In
  // the time reference case the deltas -600, 600, 900 alone would give 0, 1, 2; the expected 2, 1,
  // 0 shows that the reference is compared first. In the window start case 10 goes before 50,
  // though both events are otherwise equal.
  const std::vector<SortCase> cases = {
      {"equal times keep input order", {at(5), at(5), at(1)}, {2, 0, 1}},
      {"END before START at one time", {request(5, IR_POINTING_START), request(5, IR_POINTING_END)}, {1, 0}},
      {"START after END whatever comes first", {request(5, IR_POINTING_END), request(5, IR_POINTING_START)}, {0, 1}},
      {"unresolved events come first", {at(-100), event("E")}, {1, 0}},
      {"kind: generic, counted, specific", {specific1, counted("E", 1), event("E")}, {2, 1, 0}},
      {"labels without case", {event("b"), event("A")}, {1, 0}},
      {"qualified after plain", {withItem, event("E")}, {1, 0}},
      {"count from", {counted("E", 3), counted("E", 2)}, {1, 0}},
      {"delta", {withDelta(event("E"), 60), withDelta(event("E"), -60)}, {1, 0}},
      {"time reference before delta",
       {withDelta(event("E"), -600, IR_UTC_PLUS_PD), withDelta(event("E"), 600, IR_UTC_PLUS_2PD),
        withDelta(event("E"), 900, IR_UTC_MINUS_PD)},
       {2, 1, 0}},
      {"specific window start", {specific1, specific2}, {1, 0}},
      {"no delta counts as zero", {withDelta(event("E"), 1), event("E"), withDelta(event("E"), -1)}, {2, 1, 0}},
  };
  for (const SortCase& c : cases) {
    // Empties the lists of the previous case. order() walks the whole list, so entries left behind
    // would show up in the result of this one.
    InputReaderCleanup();
    add(c.entries);
    IRSortLists(0, 0);
    EXPECT_EQ(order(), c.order) << c.name;
  }
}

// A list already in time order is left as it is; any other goes through the
// sort, including one whose only disorder is an END request placed after the
// START of its time with an entry between them.
TEST_F(ListCompletionTest, ListsInTimeOrderStayAndTheOthersAreSorted) {
  // The END at 5 must pass both the plain entry and the START, which gives 2, 0, 1 for the first
  // three places. In the last case the END stands at 7 and the START at 5, so the times differ and
  // the rule for END before START does not apply.
  const std::vector<SortCase> cases = {
      {"in time order, equal times in input order", {at(1), at(5), at(5), at(9)}, {0, 1, 2, 3}},
      {"one entry out of place", {at(1), at(9), at(5), at(9)}, {0, 2, 1, 3}},
      {"END moves before the START of its time",
       {request(5, IR_POINTING_START), at(5), request(5, IR_POINTING_END), at(7), at(8), at(9)},
       {2, 0, 1, 3, 4, 5}},
      {"END after a later START", {request(5, IR_POINTING_START), request(7, IR_POINTING_END)}, {0, 1}},
  };
  for (const SortCase& c : cases) {
    InputReaderCleanup();
    add(c.entries);
    IRSortLists(0, 0);
    EXPECT_EQ(order(), c.order) << c.name;
  }
}

TEST_F(ListCompletionTest, PointingRequestsSortOnTheirOwnListBeforeTheMerge) {
  // Both request times, 10 and 30, lie before this end of the pointing range.
  IRPointingEndTime = 100;
  // Input positions are 0 for the START at 30, 1 for the START at 10 and 2 for the END at 30. The
  // second argument puts them on the pointing list, not on the timeline.
  add({request(30, IR_POINTING_START), request(10, IR_POINTING_START), request(30, IR_POINTING_END)}, true);
  ASSERT_EQ(InputReaderResortLists(3), YRK_SEVERITY_OK);
  // Sorted 10 START, 30 END, 30 START: the END closed the first request, which
  // the merge shows by its duration, and was removed.
  EXPECT_EQ(order(true), (std::vector<int>{1, 0}));
  // The two remaining requests arrive on the merged list. The first runs from 10 to the END at 30,
  // hence a given duration of 20.
  ASSERT_EQ(IRGetNrOfPTRRequests(), 2);
  EXPECT_EQ(IRGetPTRRequest(0)->durationGiven, 1);
  EXPECT_DOUBLE_EQ(IRGetPTRRequest(0)->duration, 20);
  EXPECT_EQ(ir_test::doubles().pointingEventResets, 1);
}

TEST_F(ListCompletionTest, ResortKeepsTheFirstSortsOrderOfEqualEntries) {
  add({at(5), at(5), at(5)});
  IRSortLists(0, 0);
  ASSERT_EQ(order(), (std::vector<int>{0, 1, 2}));
  // Swapping the pointers by hand puts the list at 2, 1, 0. The three times are equal, so only the
  // numbers stored by the first sort can tell the entries apart.
  std::swap(IRTimelineEntry[0], IRTimelineEntry[2]);
  // With 1 as first argument the sort relies on the numbers it already finds in the entries, which
  // brings the first order back. With 0, as in the call above, it starts from the list as it
  // stands.
  IRSortLists(1, 0);
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
  std::swap(IRTimelineEntry[0], IRTimelineEntry[2]);
  EXPECT_EQ(IRResortRecords(), YRK_SEVERITY_OK);  // fresh numbers: the order as it stands
  EXPECT_EQ(order(), (std::vector<int>{2, 1, 0}));
  // Copies that share a number compare equal, and the sort keeps them as they are.
  IRTimelineEntry[1]->sequenceNumber = IRTimelineEntry[0]->sequenceNumber;
  // The function takes pointers to list elements. Entries 0 and 1 now have the same number and
  // give 0, while entry 2 has a higher one, so the result is -1 one way and 1 the other. The sort
  // depends on this symmetry.
  EXPECT_EQ(IRTimelineCompareFunction(&IRTimelineEntry[0], &IRTimelineEntry[1]), 0);
  EXPECT_EQ(IRTimelineCompareFunction(&IRTimelineEntry[1], &IRTimelineEntry[2]), -1);
  EXPECT_EQ(IRTimelineCompareFunction(&IRTimelineEntry[2], &IRTimelineEntry[1]), 1);
  IRSortLists(1, 0);
  EXPECT_EQ(order(), (std::vector<int>{2, 1, 0}));
}

TEST_F(ListCompletionTest, ExecutionTimesPlaceEventsAmongTimedEntriesUnlessOrderIsKept) {
  // Execution times come in as absolute times and are stored relative to this date: 1150 becomes
  // 150.
  IRTimelineRefDate = 1000;
  // Keyed by label and count, so PERI number 2 has a time while PERI number 9 and AOS stay
  // unresolved.
  ir_test::doubles().executionTimes[{"PERI", 2}] = 1000 + 150;
  add({at(100), counted("PERI", 2), at(200), counted("PERI", 9), event("AOS")});
  IRSortLists(0, 0);
  // The unresolved events come first, generic AOS before counted PERI 9. Then follow the times
  // 100, 150 and 200, with PERI 2 between the two timed entries.
  EXPECT_EQ(order(), (std::vector<int>{4, 3, 0, 1, 2}));
  EXPECT_DOUBLE_EQ(IRGetTimelineEntry(3)->eventEntry->executionTime, 150);

  // With this switch on, PERI 2 is no longer placed by its execution time but joins the other
  // events at the front.
  CRKeepEventOrdering = 1;
  IRSortLists(1, 0);
  EXPECT_EQ(order(), (std::vector<int>{1, 3, 4, 0, 2}));  // events in input order, first

  CRKeepEventOrdering = 0;
  InputReaderCleanup();
  // Without the lookup PERI 2 gets no execution time, so it sorts as an unresolved event in front
  // of the entry at 100.
  CRSetting[GET_EVENT_EXEC_TIME].value.boolValue = 0;
  add({at(100), counted("PERI", 2)});
  IRSortLists(0, 0);
  EXPECT_EQ(order(), (std::vector<int>{1, 0}));
  EXPECT_EQ(IRGetTimelineEntry(0)->eventEntry->hasExecutionTime, 0);
}

TEST_F(ListCompletionTest, HeaderlessRangeComesFromTheEntriesAndStartsAtZero) {
  IRTimelineRefDate = 10000;
  IRNoTimelineHeader = 1;
  // A resolved event counts for the range as well. Its relative time of 650 lies between the two
  // timed entries and moves neither limit.
  ir_test::doubles().executionTimes[{"PERI", 1}] = 10000 + 650;
  add({at(900), at(500), counted("PERI", 1)});
  Spec specific = event("W", IR_SPECIFIC_EVENT);
  specific.windowStart = 600;
  add({specific});
  // The second add call appended the window event, so it has index 3. Its window from 600 to 800
  // also lies inside the range from 500 to 900.
  IRTimelineEntry[3]->eventEntry->windowEnd = 800;
  // The middle include has no offset. It is there to show that such an include still needs one
  // once the reference date moves.
  const double offsets[3] = {100, 0, 500};
  for (double offset : offsets) {
    IRInclude_t* include = IRNewRecord(IRTimelineInclude, IRNrOfTimelineIncludes);
    include->offset = offset;
    include->hasOffset = offset != 0 ? 1 : 0;
  }
  IRCheckLists();
  // The earliest time, 500, becomes the new zero: the reference date goes from 10000 to 10500 and
  // the end from 900 to 400. Everything that is stored relative to the date has to move by the
  // same 500, or it would denote another moment.
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), 10500);
  EXPECT_DOUBLE_EQ(IRGetTimelineStartTime(), 0);
  EXPECT_DOUBLE_EQ(IRGetTimelineEndTime(), 400);
  // The indices still follow the input, because the range check shifts the times without sorting:
  // entry 0 goes from 900 to 400 and entry 1 from 500 to 0.
  EXPECT_DOUBLE_EQ(IRTimelineEntry[0]->timeEntry->time, 400);
  EXPECT_DOUBLE_EQ(IRTimelineEntry[1]->timeEntry->time, 0);
  EXPECT_DOUBLE_EQ(IRTimelineEntry[3]->eventEntry->windowStart, 100);
  EXPECT_DOUBLE_EQ(IRTimelineEntry[3]->eventEntry->windowEnd, 300);
  // The offsets are lowered by 500 too. 100 becomes -400, the include without offset gets -500 and
  // is marked as having one, and 500 becomes zero, which clears the mark.
  EXPECT_DOUBLE_EQ(IRGetTimelineInclude(0)->offset, -400);
  EXPECT_EQ(IRGetTimelineInclude(1)->hasOffset, 1);
  EXPECT_DOUBLE_EQ(IRGetTimelineInclude(1)->offset, -500);
  EXPECT_EQ(IRGetTimelineInclude(2)->hasOffset, 0);

  // Timelines configured without header keep their own time scale.
  InputReaderCleanup();
  // With this setting the same two times give a range from 500 to 900, and neither the reference
  // date nor the entries' scale is shifted.
  CRITLHasNoHeader = 1;
  IRNoTimelineHeader = 1;
  IRTimelineRefDate = 0;
  add({at(900), at(500)});
  IRCheckLists();
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), 0);
  EXPECT_DOUBLE_EQ(IRGetTimelineStartTime(), 500);
  EXPECT_DOUBLE_EQ(IRGetTimelineEndTime(), 900);
}

TEST_F(ListCompletionTest, HeaderlessPointingRangeMovesTheAttitudeSamplesAndFlightDynamicsTimes) {
  IRPointingRefDate = 0;
  IRNoPointingHeader = 1;
  // The first request, at 300, becomes the zero of the pointing range, so 700 turns into an end
  // time of 400.
  add({request(300, IR_POINTING_START), request(700, IR_POINTING_START)}, true);
  IRVOXAFDStartDefined = 1;
  IRVOXAFDStartTime = 400;
  IRVOXAFDEndDefined = IRVOXAFDEndHasEvent = 1;  // unresolved: stays
  IRVOXAFDEndTime = 900;
  IRCustomBlock_t* block = IRNewRecord(IRCustomBlock, IRNrOfCustomBlocks);
  block->startTime = 300;
  block->endTime = 500;
  // Samples hang on their block and not on a timeline list, so the shift has to reach them through
  // the block: 350 becomes 50.
  IRCustomRecord_t* sample = IRNewRecord(block->record, block->nrOfRecords);
  sample->timeEntry = IRCreateTimeEntry(IR_UTC, 350);
  IRCheckLists();
  EXPECT_DOUBLE_EQ(IRGetPointingRefDate(), 300);
  EXPECT_DOUBLE_EQ(IRGetPointingEndTime(), 400);
  // A start given as a time moves along, from 400 to 100. The end depends on an event that has no
  // time yet, so its 900 is left alone.
  EXPECT_DOUBLE_EQ(IRVOXAFDStartTime, 100);
  EXPECT_DOUBLE_EQ(IRVOXAFDEndTime, 900);
  EXPECT_DOUBLE_EQ(block->startTime, 0);
  EXPECT_DOUBLE_EQ(block->endTime, 200);
  EXPECT_DOUBLE_EQ(sample->timeEntry->time, 50);
}

TEST_F(ListCompletionTest, ObservationsNeverClosedAreReportedAtEverySort) {
  // The entry at 3600 seconds therefore appears in the messages as one o'clock on the first of
  // January.
  IRTimelineRefDate = timeValue("01-Jan-2030");
  add({at(3600)});
  Spec atEvent = event("AOS");
  add({atEvent});
  // add creates action entries. The loop turns both into observation starts and registers them as
  // open, as if their OBS_END had not come.
  for (int i = 0; i < 2; ++i) {
    IRTimelineEntry_s* entry = IRTimelineEntry[i];
    entry->entryKind = IR_OBSERVATION_ENTRY;
    // The action definition is freed before its pointer is cleared; the other way round nothing
    // would refer to the memory any more.
    IRFreeMemory(entry->actionDef);
    entry->actionDef = nullptr;
    entry->observationDef = IRCreateNewObsDefinition();
    std::snprintf(entry->observationDef->observation, IR_LABEL_SIZE, "OBS%d", i + 1);
    std::snprintf(entry->observationDef->experiment, IR_LABEL_SIZE, "EXP");
    IRObservationNode_t* node = static_cast<IRObservationNode_t*>(IR_ALLOCATE(sizeof(IRObservationNode_t)));
    *node = IRObservationNode_t{IRObservationHead, nullptr, entry, i};
    // New nodes go in front, so the list ends up with OBS2 at its head and OBS1 behind it. Each
    // node also keeps the index of its entry.
    IRObservationHead = node;
  }
  // The second pass expects the same four lines, so reporting an open observation must not take it
  // off the list.
  for (int sort = 0; sort < 2; ++sort) {
    logger.clear();
    EXPECT_EQ(IRResortRecords(), YRK_SEVERITY_ERROR);
    EXPECT_EQ(logger.lines(),
              (std::vector<std::string>{"InputReader: Error: OBS started at AOS has no OBS_END marker",
                                        "   Info: In observation OBS2 of experiment EXP",
                                        "InputReader: Error: OBS started at 1-January-2030_01:00:00 has no OBS_END marker",
                                        "   Info: In observation OBS1 of experiment EXP"}));
  }
}

TEST_F(ListCompletionTest, FlightDynamicsTimesMustLieInsideThePointingRange) {
  struct Case {
    double start;
    double end;
    std::vector<std::string> messages;
  };
  // The limits differ for start and end. A start may equal the range start but not its end, an end
  // may equal the range end but not its start, and the start must lie before the end. So 0 to 3600
  // passes, while 200 to 200 is refused and a start at 3600 is already too late.
  const std::vector<Case> cases = {
      {-1, 100, {"VOXA FD start time before pointing start time"}},
      {3600, 3700, {"VOXA FD start time after pointing end time", "VOXA FD end time after pointing end time"}},
      {100, 0, {"VOXA FD end time before pointing start time", "VOXA FD start time after VOXA FD end time"}},
      {200, 200, {"VOXA FD start time after VOXA FD end time"}},
      {0, 3600, {}},
  };
  for (const Case& c : cases) {
    // Drops the messages and the severity of the previous case, which would otherwise be published
    // with this one.
    IRResetErrorBuffer();
    IRPointingStartTime = 0;
    IRPointingEndTime = 3600;
    IRVOXAFDStartDefined = IRVOXAFDEndDefined = 1;
    IRVOXAFDStartHasEvent = IRVOXAFDEndHasEvent = 0;
    IRVOXAFDStartTime = c.start;
    IRVOXAFDEndTime = c.end;
    logger.clear();
    IRCompleteSyntaxData();
    // The check only fills the message buffer; publishing is what brings the messages to the
    // logger.
    IRPublishErrorBuffer(YRK_SEVERITY_OK, 0);
    std::vector<std::string> expected;
    for (const std::string& message : c.messages) expected.push_back("InputReader: Error: " + message);
    EXPECT_EQ(logger.lines(), expected) << c.start << " " << c.end;
  }
  IRVOXAFDStartHasEvent = IRVOXAFDEndHasEvent = 1;  // given as events: checked once resolved
  IRResetErrorBuffer();
  IRCompleteSyntaxData();
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_OK);
  // These are globals of the reader, so they are put back for the tests that follow.
  IRVOXAFDStartDefined = IRVOXAFDEndDefined = IRVOXAFDStartHasEvent = IRVOXAFDEndHasEvent = 0;
}

}  // namespace
