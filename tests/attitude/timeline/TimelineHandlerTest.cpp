#include "attitude/pointing/BlockDefinition.h"
#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/timeline/TimelineHandler.h"
#include "tests/attitude/MessageLines.h"
#include "tests/attitude/PointingModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using Lines = std::vector<std::string>;
using sims::PointingBlock;
using namespace sims::TimelineDefinitions;

// The timeline handler on the pointing units, with an external-event store.
class TimelineHandlerTest : public ::testing::Test {
protected:
  TimelineHandlerTest() {
    pointing.module.registry.registerUnit(&events);
    timeline = std::make_unique<sims::TimelineHandler>(pointing.registry());
    pointing.module.registry.registerUnit(timeline.get());
  }

  Lines messages() const { return qent_test::messageLines(*pointing.module.messages, "TimelineHandler"); }
  void clearMessages() { pointing.clearMessages(); }
  // A block of the timeline's own definitions (by index); times of 0 are undefined.
  static PointingBlock block(double start, double end) { return PointingBlock(0, start, end, nullptr); }
  std::vector<std::pair<double, double>> ranges() const {
    std::vector<std::pair<double, double>> result;
    for (int i = 0; i < timeline->getNrOfPointingBlocks(); ++i) {
      const PointingBlock* b = timeline->getPointingBlock(i);
      result.emplace_back(b->getStartTime(), b->getEndTime());
    }
    return result;
  }
  void addEvents(const std::vector<std::pair<double, const char*>>& occurrences) {
    events.startBulkEventInsertion();
    int count = 0;
    for (const auto& [time, state] : occurrences) events.inserBulktEvent(time, state, state, ++count);
    events.stopBulkEventInsertion();
  }
  // A block definition that evaluates: boresight +Z, inertial target +X,
  // power-optimised phase angle, high-gain antenna tracking.
  std::unique_ptr<sims::BlockDefinition> completeBlock() {
    auto definition = std::make_unique<sims::BlockDefinition>(pointing.registry());
    sims::DirectionDefinition boresight(pointing.registry());
    boresight.setCoordinates(0.0, 0.0, 1.0, qent_test::OrbitEnvironment::SC);
    sims::DirectionDefinition target(pointing.registry());
    target.setCoordinates(1.0, 0.0, 0.0, qent_test::OrbitEnvironment::EME2000);
    EXPECT_TRUE(definition->setBoresight(boresight, false));
    EXPECT_TRUE(definition->setInertialPointing(target));
    definition->setPhaseAnglePowOpt(sims::BlockDefinition::YDir_e::PLUS_Y, 90.0,
                                    sims::BlockDefinition::YDirComputationType_e::NONE, false);
    definition->setHGARequest(sims::BlockDefinition::HGARequest_e::TRACK, true);
    return definition;
  }

  qent_test::PointingModule pointing;
  sims::ExtEventTimeline events;
  std::unique_ptr<sims::TimelineHandler> timeline;
};

TEST_F(TimelineHandlerTest, ANewTimelineIsEmpty) {
  EXPECT_TRUE(timeline->isTimelineEmpty());
  EXPECT_EQ(timeline->getNrOfPointingBlocks(), 0);
  EXPECT_EQ(timeline->getPointingBlock(0), nullptr);
  EXPECT_EQ(timeline->getHeaderMetadata().icdVersion, "1.6");
  EXPECT_FALSE(timeline->getHeaderMetadata().isDefined);
  EXPECT_EQ(timeline->getSliceNumber(), 1);
  EXPECT_EQ(timeline->getCurrentProfileIndex(), -1);
  EXPECT_EQ(timeline->getWriterOutputDefs().precision, 9);
  EXPECT_EQ(timeline->getWriterOutputDefs().indent, "   ");
  double start = 1.0;
  double end = 1.0;
  EXPECT_FALSE(timeline->getTimelineTimeRange(start, end));
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 0.0);
  EXPECT_EQ(messages(), (Lines{"E Invalid timeline time range", "I Timeline start time is undefined",
                               "I Timeline end time is undefined"}));
  try {
    timeline->checkTimelineIsValid();
    FAIL() << "an unchecked timeline passed";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Timeline has not been checked yet");
  }
}

TEST_F(TimelineHandlerTest, CleanupKeepsWhatItIsAskedToKeep) {
  ASSERT_TRUE(timeline->appendPointingBlock(block(100, 110)));
  timeline->setHeaderMetadata(true, "rorl", "ptsl", "fecs", "1.5", "env", {"c1"});
  timeline->setPlanningMetadata(std::vector<MTPMetadata_s>(2));
  ASSERT_TRUE(timeline->setDefaultBlockDef(*completeBlock()));
  timeline->setSliceNumber(7);

  timeline->cleanup(true, false);
  EXPECT_EQ(timeline->getNrOfPointingBlocks(), 1);
  EXPECT_EQ(timeline->getHeaderMetadata().rorlFileName, "rorl");
  EXPECT_EQ(timeline->getPlanningMetadata().size(), 2u);
  EXPECT_NE(timeline->getDefaultBlockDef(), nullptr);
  EXPECT_EQ(timeline->getSliceNumber(), 1);

  timeline->cleanup(false, true);
  EXPECT_TRUE(timeline->isTimelineEmpty());
  EXPECT_FALSE(timeline->getHeaderMetadata().isDefined);
  EXPECT_EQ(timeline->getHeaderMetadata().icdVersion, "1.6");
  EXPECT_TRUE(timeline->getHeaderMetadata().comments.empty());
  EXPECT_EQ(timeline->getHeaderMetadata().environmentText, "env");  // the reset leaves it
  EXPECT_TRUE(timeline->getPlanningMetadata().empty());
  EXPECT_NE(timeline->getDefaultBlockDef(), nullptr);

  timeline->cleanup(false, false);
  EXPECT_EQ(timeline->getDefaultBlockDef(), nullptr);
}

// Enough blocks for the list to move in memory several times, and appends
// that do not move it in between: every block stays linked to its neighbours.
TEST_F(TimelineHandlerTest, ManyAppendsLeaveEveryBlockLinkedToItsNeighbours) {
  const int count = 1000;
  for (int i = 0; i < count; ++i) ASSERT_TRUE(timeline->appendPointingBlock(block(100 + 10 * i, 105 + 10 * i)));
  ASSERT_EQ(timeline->getNrOfPointingBlocks(), count);
  EXPECT_EQ(timeline->getPointingBlock(0)->getPreviousPointingBlock(), nullptr);
  EXPECT_EQ(timeline->getPointingBlock(count - 1)->getNextPointingBlock(), nullptr);
  for (int i : {1, 2, 127, 128, 129, 511, 512, 513, 700, 998}) {
    const PointingBlock* interior = timeline->getPointingBlock(i);
    EXPECT_EQ(interior->getPreviousPointingBlock(), timeline->getPointingBlock(i - 1)) << i;
    EXPECT_EQ(interior->getNextPointingBlock(), timeline->getPointingBlock(i + 1)) << i;
    double start = 0.0;
    double end = 0.0;
    interior->getNextPointingBlock()->getTimeRange(&start, &end, nullptr);
    EXPECT_EQ(start, 110 + 10 * i) << i;
  }
}

TEST_F(TimelineHandlerTest, AppendingKeepsTimeOrderAndWidensTheRange) {
  ASSERT_TRUE(timeline->appendPointingBlock(block(100, 110)));
  ASSERT_TRUE(timeline->appendPointingBlock(block(110, 120)));  // touching
  double start = 0.0;
  double end = 0.0;
  ASSERT_TRUE(timeline->getTimelineTimeRange(start, end));
  EXPECT_EQ(start, 100.0);
  EXPECT_EQ(end, 120.0);
  // Linked to their neighbours inside the timeline.
  EXPECT_EQ(timeline->getPointingBlock(0)->getNextPointingBlock(), timeline->getPointingBlock(1));
  EXPECT_EQ(timeline->getPointingBlock(1)->getPreviousPointingBlock(), timeline->getPointingBlock(0));
  EXPECT_EQ(timeline->getPointingBlock(1)->getNextPointingBlock(), nullptr);

  // The Error names the block refused and the last one with their times (the
  // seconds after 2000-01-01T12:00:00 written as dates), read alone.
  struct Refused {
    double start;
    double end;
    const char* refused;
    const char* detail;
  } refused[] = {{105, 115, "[2000-01-01T12:01:45 - 2000-01-01T12:01:55]", "Start time before timeline end time"},
                 {0, 115, "[undefined - 2000-01-01T12:01:55]", "End time before timeline end time"},
                 {130, 125, "[2000-01-01T12:02:10 - 2000-01-01T12:02:05]", "End time before start time"},
                 {130, 130, "[2000-01-01T12:02:10 - 2000-01-01T12:02:10]", "End time the same as start time"}};
  for (const Refused& r : refused) {
    clearMessages();
    EXPECT_FALSE(timeline->appendPointingBlock(block(r.start, r.end)));
    EXPECT_EQ(messages(), (Lines{std::string("E Invalid pointing block time range: block ") + r.refused +
                                     ", after the block [2000-01-01T12:01:50 - 2000-01-01T12:02:00]",
                                 std::string("I ") + r.detail}));
  }
  EXPECT_EQ(timeline->getNrOfPointingBlocks(), 2);

  // A start time only: the timeline ends at it; then an open block leaves the end open.
  ASSERT_TRUE(timeline->appendPointingBlock(block(130, 0)));
  ASSERT_TRUE(timeline->getTimelineTimeRange(start, end));
  EXPECT_EQ(end, 130.0);
  ASSERT_TRUE(timeline->appendPointingBlock(block(0, 0)));
  EXPECT_EQ(timeline->getNrOfPointingBlocks(), 4);
}

// A block read from a request names the file and line of its definition, so
// that both blocks are found in the request.
TEST_F(TimelineHandlerTest, RefusedBlockNamesTheLinesOfBothBlocks) {
  auto first = completeBlock();
  first->setFileAndLineTrace("/plans/ptr.xml", 12);
  auto second = completeBlock();
  second->setFileAndLineTrace("/plans/ptr.xml", 30);
  ASSERT_TRUE(timeline->appendPointingBlock(PointingBlock(first.get(), 3600, 7200, nullptr)));
  clearMessages();
  EXPECT_FALSE(timeline->appendPointingBlock(PointingBlock(second.get(), 5400, 9000, nullptr)));
  EXPECT_EQ(messages(), (Lines{"E Invalid pointing block time range: block [2000-01-01T13:30:00 - 2000-01-01T14:30:00] "
                               "at line 30 of file /plans/ptr.xml, after the block [2000-01-01T13:00:00 - "
                               "2000-01-01T14:00:00] at line 12 of file /plans/ptr.xml",
                               "I Start time before timeline end time"}));
}

TEST_F(TimelineHandlerTest, OpenEndsOfTheFirstBlocks) {
  ASSERT_TRUE(timeline->appendPointingBlock(block(100, 0)));
  double start = 0.0;
  double end = 0.0;
  EXPECT_FALSE(timeline->getTimelineTimeRange(start, end));
  EXPECT_EQ(start, 100.0);
  EXPECT_EQ(end, 0.0);
  clearMessages();
  EXPECT_FALSE(timeline->appendPointingBlock(block(0, 90)));
  EXPECT_EQ(messages(), (Lines{"E Invalid pointing block time range: block [undefined - 2000-01-01T12:01:30], after "
                               "the block [2000-01-01T12:01:40 - undefined]",
                               "I End time before timeline start time"}));
  ASSERT_TRUE(timeline->appendPointingBlock(block(120, 0)));
  timeline->getTimelineTimeRange(start, end);
  EXPECT_EQ(end, 0.0);
}

TEST_F(TimelineHandlerTest, InsertionFindsTheGap) {
  ASSERT_TRUE(timeline->appendPointingBlock(block(100, 110)));
  ASSERT_TRUE(timeline->appendPointingBlock(block(130, 140)));
  ASSERT_TRUE(timeline->insertPointingBlock(block(110, 130)));  // touches both neighbours
  EXPECT_EQ(ranges(), (std::vector<std::pair<double, double>>{{100, 110}, {110, 130}, {130, 140}}));
  EXPECT_EQ(timeline->getPointingBlock(1)->getPreviousPointingBlock(), timeline->getPointingBlock(0));

  clearMessages();
  EXPECT_FALSE(timeline->insertPointingBlock(block(125, 135)));
  EXPECT_EQ(messages(), Lines{"E Block overlapping with already existing block(s)."});
  const std::pair<std::pair<double, double>, const char*> outside[] = {
      {{90, 105}, "E Block start before timeline start time"},
      {{140, 0}, "E Block is after timeline end time"},
      {{0, 100}, "E Block is before timeline start time"},
      {{135, 150}, "E Block end after timeline end time"},
      {{0, 0}, "E Unsupported block due to start and end times undefined"}};
  for (const auto& [times, message] : outside) {
    clearMessages();
    EXPECT_FALSE(timeline->insertPointingBlock(block(times.first, times.second)));
    EXPECT_EQ(messages(), Lines{message});
  }
  EXPECT_EQ(timeline->getNrOfPointingBlocks(), 3);
}

TEST_F(TimelineHandlerTest, InsertionNextToABlockWithoutTimes) {
  ASSERT_TRUE(timeline->appendPointingBlock(block(100, 110)));
  ASSERT_TRUE(timeline->appendPointingBlock(block(0, 0)));
  ASSERT_TRUE(timeline->appendPointingBlock(block(150, 160)));
  clearMessages();
  EXPECT_FALSE(timeline->insertPointingBlock(block(120, 130)));
  EXPECT_EQ(messages(), (Lines{"E Impossible to insert the block in the timeline",
                               "I Gap already includes block(s) with undefined time range"}));
  // The block after the timeless one is still checked for overlap.
  clearMessages();
  EXPECT_FALSE(timeline->insertPointingBlock(block(120, 155)));
  EXPECT_EQ(messages(), Lines{"E Block overlapping with already existing block(s)."});
}

TEST_F(TimelineHandlerTest, NarrowingTheRangeCutsTheBlocksAcrossIt) {
  for (double t : {100.0, 110.0, 120.0}) ASSERT_TRUE(timeline->appendPointingBlock(block(t, t + 10)));
  timeline->setTimelineTimeRange(105, 125);
  EXPECT_EQ(ranges(), (std::vector<std::pair<double, double>>{{105, 110}, {110, 120}, {120, 125}}));
  timeline->setTimelineTimeRange(112, 118);
  EXPECT_EQ(ranges(), (std::vector<std::pair<double, double>>{{112, 118}}));
  timeline->setTimelineTimeRange(90, 200);
  EXPECT_EQ(ranges(), (std::vector<std::pair<double, double>>{{112, 118}}));
  timeline->setTimelineTimeRange(300, 400);
  EXPECT_TRUE(timeline->isTimelineEmpty());
  double start = 0.0;
  double end = 0.0;
  ASSERT_TRUE(timeline->getTimelineTimeRange(start, end));
  EXPECT_EQ(start, 300.0);
  EXPECT_EQ(end, 400.0);
}

TEST_F(TimelineHandlerTest, SlewAndObservationBlocksAreRemoved) {
  auto unnamed = completeBlock();
  auto named = completeBlock();
  named->setCurrentName("PRE");
  ASSERT_TRUE(timeline->appendPointingBlock(PointingBlock(100, 110)));  // slew
  ASSERT_TRUE(timeline->appendPointingBlock(PointingBlock(0, 110, 120, nullptr)));
  ASSERT_TRUE(timeline->appendPointingBlock(PointingBlock(unnamed.get(), 120, 130, nullptr)));
  ASSERT_TRUE(timeline->appendPointingBlock(PointingBlock(named.get(), 130, 140, nullptr)));
  ASSERT_TRUE(timeline->appendPointingBlock(PointingBlock("PRE", 140, 150, nullptr)));
  ASSERT_TRUE(timeline->deleteSlewBlocks());
  EXPECT_EQ(timeline->getNrOfPointingBlocks(), 4);
  ASSERT_TRUE(timeline->deleteObservationBlocks());
  EXPECT_EQ(ranges(), (std::vector<std::pair<double, double>>{{130, 140}, {140, 150}}));
  EXPECT_EQ(timeline->getPointingBlock(0)->getNextPointingBlock(), timeline->getPointingBlock(1));
}

TEST_F(TimelineHandlerTest, DefaultBlocksMustBeSimple) {
  ASSERT_TRUE(timeline->setDefaultBlockDef(*completeBlock()));
  EXPECT_NE(timeline->getDefaultBlockDef(), nullptr);
  auto maintenance = completeBlock();
  maintenance->setIsMaintenanceBlock(true);
  clearMessages();
  EXPECT_FALSE(timeline->setDefaultBlockDef(*maintenance));
  EXPECT_EQ(messages(), Lines{"E Maintenance blocks are not allowed"});
  EXPECT_EQ(timeline->getDefaultBlockDef(), nullptr);  // the old default is gone too
  auto slews = completeBlock();
  slews->setHasInternalSlews(true);
  clearMessages();
  EXPECT_FALSE(timeline->setDefaultBlockDef(*slews));
  EXPECT_EQ(messages(), Lines{"E Blocks with internal slews are not allowed"});
}

TEST_F(TimelineHandlerTest, BlockTimesRelativeToEvents) {
  const double t = 1000.0;
  addEvents({{t, "AOS"}, {t + 20000.0, "AOS"}});
  EXPECT_EQ(timeline->formatBlockInRelTime(t + 5400.0, "AOS"), "AOS(000T01:30:00)");
  EXPECT_EQ(timeline->formatBlockInRelTime(t - 600.0, "AOS"), "AOS(-000T00:10:00)");
  EXPECT_EQ(timeline->formatBlockTime(t + 5400.0, "AOS"), "AOS(000T01:30:00)");
  try {
    timeline->formatBlockInRelTime(t, "LOS");
    FAIL() << "no LOS event";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Could not find closest event LOS");
  }
  try {
    timeline->formatBlockInRelTime(t + 2000.0 * 86400.0, "AOS");
    FAIL() << "a delta beyond 999 days";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Could not format event delta time for event AOS");
  }
  testing::internal::CaptureStdout();
  const std::string text = timeline->formatBlockTime(0.0, "LOS");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "re.what: Could not find closest event LOS\n");
  EXPECT_EQ(text, "2000-01-01T12:00:00");
}

TEST_F(TimelineHandlerTest, HeaderMetadata) {
  timeline->setHeaderMetadata(true, "r", "p", "f", "1.7", "e", {"a", "b"});
  timeline->updateHeaderMetadata(false, "", "", "", "", "", {});
  const TimelineHeader_s& header = timeline->getHeaderMetadata();
  EXPECT_FALSE(header.isDefined);
  EXPECT_EQ(header.rorlFileName + header.ptslFileName + header.fecsFileName + header.icdVersion +
                header.environmentText,
            "rpf1.7e");
  EXPECT_EQ(header.comments, (Lines{"a", "b"}));
  timeline->updateHeaderMetadata(true, "", "P", "", "1.6", "", {"c"});
  EXPECT_EQ(header.ptslFileName, "P");
  EXPECT_EQ(header.rorlFileName, "r");
  EXPECT_EQ(header.icdVersion, "1.6");
  EXPECT_EQ(header.comments, Lines{"c"});
}

// One planning period with its sub-periods (number, start, end).
MTPMetadata_s period(int number, double start, double end, const std::vector<VSTPMetadata_s>& vstps) {
  MTPMetadata_s mtp;
  mtp.number = number;
  mtp.startTime = start;
  mtp.endTime = end;
  mtp.vstps = vstps;
  return mtp;
}

TEST_F(TimelineHandlerTest, PlanningPeriodChecks) {
  struct Case {
    const char* name;
    std::vector<MTPMetadata_s> mtps;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"consistent", {period(1, 100, 200, {{1, 100, 150}, {2, 150, 200}}), period(2, 200, 300, {{1, 200, 300}})}, {}},
      {"numbers 3, 4, 6", {period(3, 100, 200, {{1, 100, 200}}), period(4, 200, 300, {{1, 200, 300}}),
                           period(6, 300, 400, {{1, 300, 400}})},
       {"E Invalid non-consecutive MTP number 6, expected number 5"}},
      {"undefined times and number", {period(0, 0.000001, 0, {})},
       {"E Invalid MTP number 0 lower than 1", "E Invalid undefined start time for MTP number 0",
        "E Invalid undefined end time for MTP number 0", "E Invalid number of VSTPs in MTP number 0 lower than 1"}},
      {"sub-periods not aligned", {period(1, 100, 200, {{1, 100.00001, 150}, {2, 150, 199.999995}})},
       {"E Invalid VSTP start time in MTP number 1", "I First VSTP shall start at MTP start time"}},
      {"sub-period numbers and gaps", {period(2, 100, 200, {{4, 100, 120}, {4, 120, 140}, {7, 150, 200}})},
       {"E Invalid VSTP number 4. VSTP number should increase", "I Invalid VSTP is part of MTP number 2",
        "E Invalid start time for VSTP number 7 different than previous VSTP end time",
        "I Invalid VSTP is part of MTP number 2"}},
      {"undefined sub-period", {period(1, 100, 200, {{0, 100, 0}, {1, 0, 200}})},
       {"E Invalid VSTP number 0 lower than 1", "I Invalid VSTP is part of MTP number 1",
        "E Invalid undefined end time for VSTP number 0", "I Invalid VSTP is part of MTP number 1",
        "E Invalid undefined start time for VSTP number 1", "I Invalid VSTP is part of MTP number 1"}},
  };
  for (const Case& c : cases) {
    clearMessages();
    bool error = false;
    timeline->checkTimelineMTPs(c.mtps, error);
    EXPECT_EQ(error, !c.expected.empty()) << c.name;
    EXPECT_EQ(messages(), c.expected) << c.name;
  }
  // Sub-periods that are not checked are left alone.
  MTPMetadata_s unchecked = period(1, 100, 200, {});
  unchecked.checkVstps = false;
  bool error = false;
  clearMessages();
  timeline->checkTimelineMTPs({unchecked}, error);
  EXPECT_FALSE(error);
  EXPECT_TRUE(messages().empty());
}

TEST_F(TimelineHandlerTest, BlocksMapToTheirPeriodsAndOffsetsToTheirSubPeriods) {
  ASSERT_TRUE(timeline->appendPointingBlock(PointingBlock(90, 100)));  // slew
  ASSERT_TRUE(timeline->appendPointingBlock(block(100, 140)));
  ASSERT_TRUE(timeline->appendPointingBlock(block(140, 150)));
  ASSERT_TRUE(timeline->appendPointingBlock(block(150, 200)));
  ASSERT_TRUE(timeline->appendPointingBlock(block(200, 300)));
  timeline->setPlanningMetadata({period(1, 100, 200, {{1, 100, 150}, {2, 150, 200}}), period(2, 200, 300, {{5, 200, 300}})});
  // An offset at the end of the first sub-period opens the second; one at the
  // end of the last sub-period stays in it.
  timeline->setPositionMetadata({{100, 1, 0, 0}, {150, 2, 0, 0}, {180, 3, 0, 0}, {300, 4, 0, 0}});
  ASSERT_TRUE(timeline->checkMetadataConstraints(true));
  EXPECT_TRUE(timeline->isMtpMappingAvailable());
  EXPECT_EQ(timeline->getMtpIndexList(), (std::vector<int>{0, 1}));
  EXPECT_EQ(timeline->getMtpStartBlockList(), (std::vector<int>{1, 4}));
  EXPECT_EQ(timeline->getMtpEndBlockList(), (std::vector<int>{3, 4}));
  EXPECT_EQ(timeline->getVstpNumber(0), -1);
  EXPECT_EQ(timeline->getVstpNumber(1), 1);
  EXPECT_EQ(timeline->getVstpNumber(2), -1);  // not the first of its sub-period
  EXPECT_EQ(timeline->getVstpNumber(3), 2);
  EXPECT_EQ(timeline->getVstpNumber(4), 5);
  auto alongTracks = [&](int index) {
    std::vector<double> values;
    for (const PositionError_s& offset : timeline->getBlockPositionError(index)) values.push_back(offset.alongTrack);
    return values;
  };
  EXPECT_EQ(alongTracks(1), std::vector<double>{1});
  EXPECT_EQ(alongTracks(3), (std::vector<double>{2, 3}));
  EXPECT_EQ(alongTracks(4), std::vector<double>{4});
  EXPECT_TRUE(alongTracks(2).empty());

  timeline->setPlanningMetadata({period(3, 100, 200, {}), period(4, 200, 300, {}), period(6, 300, 400, {})});
  clearMessages();
  EXPECT_FALSE(timeline->checkMetadataConstraints(true));
  EXPECT_TRUE(timeline->checkMetadataConstraints(false));
  EXPECT_FALSE(timeline->isMtpMappingAvailable());
  EXPECT_EQ(messages(), (Lines{"E Missing pointing blocks for MTPs between numbers 4 and 6",
                               "E Missing pointing blocks for MTPs between numbers 4 and 6"}));
}

// The steps of the mapping on their own: a block starts inside [start, end),
// its end excluded; the number checks report their first failure.
TEST_F(TimelineHandlerTest, MappingStepsAnswerForOnePeriodAtATime) {
  ASSERT_TRUE(timeline->appendPointingBlock(PointingBlock(90, 100)));  // slew
  ASSERT_TRUE(timeline->appendPointingBlock(block(100, 140)));
  ASSERT_TRUE(timeline->appendPointingBlock(block(200, 300)));
  const struct {
    double start, end;
    bool has;
  } ranges[] = {{90, 95, true},     {95, 100, false}, {100, 100.5, true}, {140, 200, false},
                {140, 200.5, true}, {300, 400, false}, {0, 90, false}};
  for (const auto& r : ranges) {
    EXPECT_EQ(timeline->hasVstpBlocks(1, r.start, r.end), r.has) << r.start << " " << r.end;
    EXPECT_EQ(timeline->hasMtpBlocks(period(1, r.start, r.end, {})), r.has) << r.start << " " << r.end;
  }
  const struct {
    std::vector<VSTPMetadata_s> vstps;
    bool increasing;
    Lines expected;
  } subPeriods[] = {{{{1, 100, 150}, {3, 150, 200}}, true, {}},
                    {{}, true, {}},
                    {{{2, 100, 120}, {2, 120, 150}, {1, 150, 200}}, false,
                     {"E Pointing blocks for VSTPs between number 2 and 2 are not increasing"}}};
  for (const auto& c : subPeriods) {
    clearMessages();
    EXPECT_EQ(timeline->areVstpNumbersIncreasing(period(1, 100, 200, c.vstps)), c.increasing);
    EXPECT_EQ(messages(), c.expected);
  }
  const struct {
    std::vector<MTPMetadata_s> mtps;
    bool consecutive;
    Lines expected;
  } periods[] = {{{period(3, 0, 1, {}), period(4, 1, 2, {})}, true, {}},
                 {{}, true, {}},
                 {{period(3, 0, 1, {}), period(5, 1, 2, {}), period(7, 2, 3, {})}, false,
                  {"E Missing pointing blocks for MTPs between numbers 3 and 5"}}};
  for (const auto& c : periods) {
    clearMessages();
    EXPECT_EQ(timeline->areMtpNumbersConsecutives(c.mtps), c.consecutive);
    EXPECT_EQ(messages(), c.expected);
  }
  EXPECT_TRUE(timeline->isMTPrangeInsideTimeline({}));
  EXPECT_TRUE(timeline->isMTPrangeInsideTimeline({0, 7, -1}));
  EXPECT_TRUE(timeline->isFirstBlockInVSTPaligned(block(100, 140), 0.0, -1));
  EXPECT_TRUE(timeline->isFirstBlockInVSTPaligned(block(100, 140), 120.0, 3));
}

TEST_F(TimelineHandlerTest, PositionErrorOffsetChecks) {
  struct Case {
    const char* name;
    std::vector<PositionError_s> offsets;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"a pair with equal values", {{100, 1, 2, 3}, {100, 1, 2, 3}}, {}},
      {"a pair with other values",
       {{100, 1, 2, 3}, {100, 1, 2, 4}},
       {"W Inconsistent data for duplicated position error offset number 2 (index = 1)",
        "I New offset values will override the ones from previous offset"}},
      {"three at one epoch",
       {{100, 1, 2, 3}, {100, 1, 2, 3}, {100, 1, 2, 3}},
       {"E Invalid epoch time for position error offset number 3 (index = 2)",
        "I Only two consecutive offsets can be defined at the same epoch time"}},
      {"negative radial",
       {{100, 1, 2, -1}},
       {"E Radial offset value -1 (m) out of range  in position error offset number 1 (index = 0)",
        "I Value shall not be negative"}},
      {"earlier epoch and undefined epoch",
       {{100, 0, 0, 0}, {90, 0, 0, 0}, {0, 0, 0, 0}},
       {"E Invalid epoch time for position error offset number 2 (index = 1)",
        "I Epoch time shall be defined after the previous one",
        "E Invalid undefined epoch time  in position error offset number 3 (index = 2)"}},
  };
  for (const Case& c : cases) {
    timeline->setPositionMetadata(c.offsets);
    clearMessages();
    EXPECT_EQ(timeline->checkTimelineMetadata(), c.expected.empty() || c.expected[0][0] == 'W') << c.name;
    EXPECT_EQ(messages(), c.expected) << c.name;
  }
}

TEST_F(TimelineHandlerTest, YDirectionFlagsFollowTheLatestEvent) {
  using T = sims::TimelineHandler;
  const std::vector<double> plus = {100, 300};
  const std::vector<double> minus = {200};
  EXPECT_TRUE(T::getYDirFlag(plus, minus, 250));
  EXPECT_FALSE(T::getYDirFlag(plus, minus, 300));
  EXPECT_FALSE(T::getYDirFlag(plus, minus, 350));
  EXPECT_FALSE(T::getYDirFlag(plus, minus, 150));
  EXPECT_FALSE(T::getYDirFlag({200}, {200}, 200));
  EXPECT_THROW(T::getYDirFlag(plus, minus, 50), std::runtime_error);
  EXPECT_EQ(T::filterYDirTimesListByTime({300, 100, 100, 200}, 250), (std::vector<double>{100, 200}));

  addEvents({{100, "YDIR_FLAG_START"}, {200, "YDIR_FLAG_END"}, {300, "YDIR_FLAG_START"}, {400, "YDIR_FLAG_END"}});
  EXPECT_EQ(timeline->getPlusYDirTimesList(100, 400), std::vector<double>{300});  // the window is open
  EXPECT_EQ(timeline->getMinusYDirTimesList(0, 1000), (std::vector<double>{200, 400}));
}

}  // namespace
