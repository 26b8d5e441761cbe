// The merge of the sorted pointing list: folding of repeated and paired
// requests, clipping to the pointing period, the published requests with their
// absolute times, the pointing events and the slews; and the whole path from
// statements through the input reader's sort.
#include "PointingFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRListCompletion.h"

namespace {

using Messages = std::vector<std::string>;

// A published request: start and end relative to the reference date (the end
// -1 when it has no duration).
struct Published {
  double start;
  double end;
};

const double kRefDate = 946728000.0;  // 2030-01-01T00:00:00

class MergeTest : public PointingFixture {
 protected:
  void SetUp() override {
    PointingFixture::SetUp();
    IRPointingRefDate = kRefDate;
    IRPointingStartTime = 0;
    IRPointingEndTime = 86400;
  }
  // Appends a request as the reader of another file would: unchecked.
  IRTimelineEntry_s* add(double time, const std::string& text, const char* experiment = nullptr) {
    auto line = ph_test::statement(text);
    IRTimelineEntry_s* entry = entryAt(time, experiment);
    int expanded = 0;
    EXPECT_EQ(PointingHandlerGetRequest(0, line->items(), entry, &expanded), 1) << text << allMessages();
    IRAddExistingPointingRequest(entry);
    return entry;
  }
  static std::vector<Published> published() {
    std::vector<Published> list;
    for (int i = 0; i < IRGetNrOfPTRRequests(); ++i) {
      const PTRRequest_t* r = IRGetPTRRequest(i);
      list.push_back({r->startTime - kRefDate, r->durationGiven != 0 ? r->endTime - kRefDate : -1});
    }
    return list;
  }
  static std::vector<int> eventIdentifiers() {
    std::vector<int> identifiers;
    for (const ir_test::PointingEvent& event : ir_test::doubles().pointingEvents) identifiers.push_back(event.identifier);
    return identifiers;
  }
  static void expectPublished(const std::vector<Published>& expected, const std::string& what) {
    const std::vector<Published> actual = published();
    ASSERT_EQ(actual.size(), expected.size()) << what << "\n" << allMessages();
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_DOUBLE_EQ(actual[i].start, expected[i].start) << what << " request " << i;
      EXPECT_DOUBLE_EQ(actual[i].end, expected[i].end) << what << " request " << i;
    }
  }
};

TEST_F(MergeTest, RepeatedAndPairedRequestsFold) {
  struct Request {
    double time;
    const char* statement;
    const char* experiment;
  };
  struct Case {
    const char* name;
    std::vector<Request> requests;
    std::vector<Published> expected;
    Messages messages;
  };
  const Messages explicitEnd = {"Error 0: Explicit pointing END not allowed here",
                                "Info: Previous request has DURATION already defined",
                                "Info: or an explicit pointing request END specified",
                                "Info: START request: NADIR at 00:00:00 (duration 1000 [seconds])",
                                "Info: END request: NADIR at 00:18:20"};
  const std::vector<Case> cases = {
      {"identical requests of two files overlap",
       {{0, "NADIR DURATION=100", nullptr}, {50, "NADIR DURATION=100", nullptr}},
       {{0, 150}},
       {}},
      {"a later identical request inside extends nothing when it ends earlier",
       {{0, "NADIR DURATION=100", nullptr}, {20, "NADIR DURATION=10", nullptr}},
       {{0, 100}},
       {}},
      {"two open starts need two ENDs",
       {{0, "NADIR", nullptr},
        {600, "NADIR", nullptr},
        {900, "NADIR_END", nullptr},
        {1000, "NADIR_END", nullptr},
        {1100, "NADIR_END", nullptr}},
       {{0, 1000}},
       explicitEnd},
      {"a group left open has no duration",
       {{0, "NADIR", nullptr}, {600, "NADIR", nullptr}, {900, "NADIR_END", nullptr}},
       {{0, -1}},
       {}},
      {"a later identical request after an END starts the group again",
       {{0, "NADIR", nullptr}, {100, "NADIR_END", nullptr}, {300, "NADIR DURATION=50", nullptr}},
       {{0, 100}, {300, 350}},
       {}},
      {"same start, other pointing",
       {{0, "NADIR", nullptr}, {0.4, "INERT OBJECT=MARS", nullptr}},
       {{0, -1}},
       {"Error 0: Invalid pointing start time", "Info: Start time of current pointing request same",
        "Info: as start time of previous pointing request", "Info: Current request: INERT at 00:00:00",
        "Info: Previous request: NADIR at 00:00:00"}},
      {"an END of another experiment closes only a START of none",
       {{0, "NADIR", "EXP_A"}, {60, "NADIR_END", "EXP_B"}, {600, "INERT OBJECT=MARS", nullptr},
        {700, "INERT_END", "EXP_B"}},
       {{0, -1}, {600, 700}},
       {"Error 0: Pointing START/END experiments incompatible", "Info: START experiment EXP_A END experiment EXP_B",
        "Info: START request: NADIR at 00:00:00", "Info: END request: NADIR at 00:01:00"}},
      {"mosaic points are never folded",
       {{0, "NADIR MOSAIC_TYPE=SINGLE", nullptr}, {600, "NADIR MOSAIC_TYPE=SINGLE", nullptr}},
       {{0, -1}, {600, -1}},
       {}},
      {"END first",
       {{10, "NADIR_END", nullptr}, {20, "NADIR DURATION=5", nullptr}},
       {{20, 25}},
       {"Error 0: Pointing END not allowed at start of file", "Info: First pointing of file must be START request",
        "Info: END request: NADIR at 00:00:10"}},
  };
  for (const Case& c : cases) {
    InputReaderCleanup();
    IRResetErrorBuffer();
    for (const Request& r : c.requests) {
      level()->mosaicState = PH_MOSAIC_NONE;
      add(r.time, r.statement, r.experiment);
    }
    PHMergePointingRequests(0);
    expectPublished(c.expected, c.name);
    EXPECT_EQ(messages(), c.messages) << c.name;
  }
}

TEST_F(MergeTest, FoldingAddsMTLCommandsAndForgetsAnExperimentThatDiffers) {
  IRTimelineEntry_s* held = add(0, "NADIR DURATION=100 NR_OF_MTL_COMMANDS=2", "EXP_A");
  add(50, "NADIR DURATION=100 NR_OF_MTL_COMMANDS=3", "EXP_B");
  add(60, "NADIR NR_OF_MTL_COMMANDS=4", "EXP_B");
  PHMergePointingRequests(0);
  ASSERT_EQ(IRNrOfPointingRequests, 1);
  EXPECT_EQ(held->pointingDef->request.nrOfMtlCommands, 9);
  EXPECT_EQ(held->pointingDef->experimentGiven, 0);
  EXPECT_EQ(held->pointingDef->experiment, nullptr);
  // The open start of the third request leaves the group open at the end.
  EXPECT_EQ(held->pointingDef->durationGiven, 0);
}

TEST_F(MergeTest, RequestsAreClippedToThePointingPeriod) {
  IRPointingStartTime = 1000;
  IRPointingEndTime = 5000;
  add(990, "NADIR DURATION=60");
  add(2000, "INERT OBJECT=MARS DURATION=4000");
  add(6000, "NADIR");
  PHMergePointingRequests(0);
  // The first moves to the period's start; the second is cut at its end and
  // takes the later ones with it.
  expectPublished({{1000, 1050}, {2000, 5000}}, "clipped");

  InputReaderCleanup();
  add(900, "NADIR DURATION=100.3");  // ends 0.3 s into the period
  add(1200, "INERT OBJECT=MARS");
  add(4999.6, "NADIR");  // starts at the period's end, within the margin
  PHMergePointingRequests(1);
  expectPublished({{1200, -1}}, "removed");
  EXPECT_EQ(IRNrOfPointingRequests, 1);

  InputReaderCleanup();
  add(100, "NADIR");
  add(500, "INERT OBJECT=MARS");
  add(1000.25, "TRACK OBJECT=MARS");  // a later request at the start replaces the earlier
  PHMergePointingRequests(0);
  expectPublished({{1000.25, -1}}, "replaced at the start");
}

TEST_F(MergeTest, PublishingGivesPointingEvents) {
  CRComputePointingEvents = 1;
  add(0, "NADIR OBSERVATION=7 DURATION=100");
  add(300, "INERT OBJECT=MARS OBSERVATION=7");
  add(1000, "TRACK OBJECT=MARS");
  add(1500, "NADIR OBSERVATION=2147483 DURATION=10");
  // Above this number the identifier no longer fits 32 bits.
  add(2000, "INERT OBJECT=MARS OBSERVATION=2147484 DURATION=10");
  IRTimelineEntry_s* unresolved = entryAfter("AOS", 0);
  IRAddExistingPointingRequest(unresolved);
  IRSortLists(0, 1);
  ASSERT_EQ(eventIdentifiers(), (std::vector<int>{7001, 7002, 8001, 2147483001}));
  const auto& events = ir_test::doubles().pointingEvents;
  EXPECT_DOUBLE_EQ(events[1].start, kRefDate + 300);
  EXPECT_DOUBLE_EQ(events[0].duration, 100);
  EXPECT_DOUBLE_EQ(events[1].duration, 700);  // up to the next request
  EXPECT_DOUBLE_EQ(events[2].duration, 500);
  EXPECT_EQ(ir_test::doubles().pointingEventResets, 1);
  EXPECT_EQ(IRGetNrOfPTRRequests(), 5);
  EXPECT_EQ(messages(), (Messages{"Error 0: Pointing event identifier of OBSERVATION 2147484 out of range",
                                  "Error 0: Some pointing requests could not be handled",
                                  "Info: These requests were either invalid or their",
                                  "Info: timing was based on any unresolved events or",
                                  "Info: unparsed include file entries have been found"}));
}

TEST_F(MergeTest, SlewsJoinRequestsUnderTheXRBForm) {
  struct Case {
    double second;
    std::vector<std::pair<double, double>> slews;
  };
  const Case cases[] = {{130, {{100, 130}}}, {99.5, {{100, 99.5}}}, {100.0005, {}}};
  setting(USE_XRB_PTR_FORMAT, true);
  for (const Case& c : cases) {
    InputReaderCleanup();
    IRTimelineEntry_s* first = add(0, "NADIR DURATION=100");
    first->pointingDef->request.fdField[4] = 0;
    add(c.second, "INERT OBJECT=MARS");
    add(c.second + 500, "NADIR");  // no duration: no slew after the second
    PHMergePointingRequests(0);
    ASSERT_EQ(IRGetNrOfPTRSlews(), static_cast<int>(c.slews.size())) << c.second;
    for (size_t i = 0; i < c.slews.size(); ++i) {
      EXPECT_DOUBLE_EQ(IRGetPTRSlew(i)->start, kRefDate + c.slews[i].first);
      EXPECT_DOUBLE_EQ(IRGetPTRSlew(i)->end, kRefDate + c.slews[i].second);
      EXPECT_EQ(IRGetPTRSlew(i)->estimator, 0);
    }
  }
  // Unresolved requests sorted first do not hide the slews behind them.
  InputReaderCleanup();
  IRAddExistingPointingRequest(entryAfter("AOS", 0));
  IRAddExistingPointingRequest(entryAfter("LOS", 0));
  add(0, "NADIR DURATION=100");
  add(200, "INERT OBJECT=MARS");
  PHMergePointingRequests(0);
  ASSERT_EQ(IRGetNrOfPTRSlews(), 1);
  EXPECT_EQ(IRGetPTRSlew(0)->estimator, 1);
  // Without the form the list is emptied.
  setting(USE_XRB_PTR_FORMAT, false);
  PHMergePointingRequests(0);
  EXPECT_EQ(IRGetNrOfPTRSlews(), 0);
}

// What the input reader does with each request of a file: read it, check it
// against the file's previous request, then keep it or drop it.
class ReadingPathTest : public MergeTest {
 protected:
  void statement(double time, const std::string& text, const char* experiment = nullptr) {
    auto line = ph_test::statement(text);
    IRTimelineEntry_s* entry = entryAt(time, experiment);
    int expanded = 0;
    if (PointingHandlerGetRequest(0, line->items(), entry, &expanded) == 0 || expanded != 0 ||
        PHCheckRequest(entry, previous_) == 0) {
      IRFreeTimelineEntry(entry);
      return;
    }
    IRAddExistingPointingRequest(entry);
    previous_ = entry;
  }
  void nextFile() { previous_ = nullptr; }

  IRTimelineEntry_s* previous_ = nullptr;
};

TEST_F(ReadingPathTest, StatementsOfTwoFilesArePublishedAfterTheSort) {
  setting(USE_XRB_PTR_FORMAT, true);
  CRComputePointingEvents = 1;
  statement(0, "NADIR OBSERVATION=5");
  statement(600, "NADIR_END");
  statement(1800, "TRACK OBJECT=PHOBOS DURATION=600 OBSERVATION=5");
  statement(2800, "INERT OBJECT=EARTH");
  statement(2800.5, "NADIR");  // refused: same start as the previous
  nextFile();
  statement(1200, "NADIR DURATION=300");
  statement(2100, "TRACK OBJECT=PHOBOS DURATION=600");  // folds into the first file's
  IRSortLists(0, 1);
  expectPublished({{0, 600}, {1200, 1500}, {1800, 2700}, {2800, -1}}, "published");
  ASSERT_EQ(eventIdentifiers(), (std::vector<int>{5001, 6001, 5001, 6001}));
  const auto& events = ir_test::doubles().pointingEvents;
  EXPECT_DOUBLE_EQ(events[2].start, kRefDate + 1800);
  EXPECT_DOUBLE_EQ(events[2].duration, 900);
  EXPECT_DOUBLE_EQ(events[3].duration, 0);  // the last one, open
  // A slew after each request with a duration, up to the next start.
  const double slews[3][2] = {{600, 1200}, {1500, 1800}, {2700, 2800}};
  ASSERT_EQ(IRGetNrOfPTRSlews(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(IRGetPTRSlew(i)->start - kRefDate, slews[i][0]) << i;
    EXPECT_DOUBLE_EQ(IRGetPTRSlew(i)->end - kRefDate, slews[i][1]) << i;
  }
  EXPECT_EQ(messages().at(0), "Error 1: Invalid pointing start time");
}

}  // namespace
