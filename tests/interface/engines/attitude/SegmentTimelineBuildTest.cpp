// The attitude timeline built from a JSON segment timeline: blocks, slews placed by policy, refusals.
#include <gtest/gtest.h>

#include "attitude/hix/HIX.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/toolkit/CSpice.h"
#include "interface/engines/attitude/AttitudeGenerationEngine.h"
#include "interface/engines/attitude/HixInterface.h"
#include "tests/interface/engines/attitude/AttitudeSession.h"
#include "tests/interface/engines/attitude/FieldOfViewEvents.h"

namespace {

using qent_test::kDemoDay;
using qent_test::kInertial;
using qent_test::kMars;
using qent_test::takeLog;

const char kEarth[] = "<block ref='EARTH_COMMS'/>";

struct Segment {
  std::string name, start, end, policy, snippet;
};

class SegmentBuild : public ::testing::Test {
protected:
  void SetUp() override {
    ReportHandler::resetErrorJson();
    session.read();
    engine = std::make_unique<AttitudeGenerationEngine>(session.handler, session.config.get());
    ASSERT_EQ(engine->init(), 0);
    takeLog();
  }
  void TearDown() override {
    engine.reset();
    kclear_c();
  }
  int build(const std::vector<Segment>& segments) {
    std::string list;
    for (const Segment& s : segments) {
      if (!list.empty()) list += ",";
      list += R"({"segment_definition": ")" + s.name + R"(", "start": "2031-03-01T)" + s.start +
              R"(", "end": "2031-03-01T)" + s.end + R"(", "slew_policy": ")" + s.policy +
              R"(", "pointing_request_snippet": ")" + s.snippet + "\"}";
    }
    qent_test::writeText(session.path("segments.json"),
                         R"({"trajectory": "T", "mnemonic": "M", "name": "N", "default_block": "", "segments": [)" +
                             list + "]}");
    const int result = engine->buildTimeline(session.path("segments.json"), "", AbsTime(), AbsTime(), false, nullptr);
    log = takeLog();
    return result;
  }
  // The pointing blocks of the module's timeline (slews left out), seconds from the day's start.
  std::vector<std::pair<double, double>> blocks() {
    sims::HIX* module = engine->getHixInterface()->getModule();
    std::vector<std::pair<double, double>> result;
    for (int i = 0; i < module->getNrOfTimelineBlocks(); ++i) {
      const sims::PointingBlock* block = module->getTimelineBlock(i);
      if (block->getBlockReference() == sims::BlockReference::SLEW) continue;
      result.emplace_back(block->getStartTime() - kDemoDay, block->getEndTime() - kDemoDay);
    }
    return result;
  }
  bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  std::string lines() const { return ::testing::PrintToString(log); }

  qent_test::AttitudeSession session;
  std::unique_ptr<AttitudeGenerationEngine> engine;
  std::vector<std::string> log;
};

// The events' run-time states are built over the segments' range: the Sun,
// a body other than the target, in the field of view of the Mars tracking.
TEST_F(SegmentBuild, TheSunInTheFieldOfViewOfATrackingSegment) {
  engine.reset();
  qent_test::writeText(session.path("attitude/events.xml"), qent_test::sunInFieldsOfView({120.0, 90.0}));
  engine = std::make_unique<AttitudeGenerationEngine>(session.handler, session.config.get());
  ASSERT_EQ(engine->init(), 0) << ::testing::PrintToString(takeLog());
  ASSERT_EQ(build({{"A", "00:00:00", "01:30:00", "KEEP_BLOCK", kMars}}), 0) << lines();
  qent_test::expectTheSunInTheFieldsOfView(*engine, {120.0, 90.0},
                                           {"2031-03-01T00:20:00", "2031-03-01T00:50:00", "2031-03-01T01:10:00",
                                            "2031-03-01T01:28:00"});
}

TEST_F(SegmentBuild, SlewsTakeTheTimeOfTheOpenBorders) {
  ASSERT_EQ(build({{"A", "00:00:00", "01:00:00", "KEEP_BLOCK", kMars},
                   {"B", "01:00:00", "02:00:00", "FLEXIBLE_BLOCK", kInertial},
                   {"C", "02:00:00", "03:00:00", "KEEP_START", kEarth}}),
            0)
      << lines();
  EXPECT_EQ(log.front(), "INFO START SLEW CALCULATION");
  EXPECT_TRUE(logged("INFO [SLEW 1 of 2] Calulating slew between blocks \"A\" and \"B\"")) << lines();
  EXPECT_TRUE(logged("INFO [SLEW 2 of 2] Calulating slew between blocks \"B\" and \"C\"")) << lines();
  const auto placed = blocks();
  ASSERT_EQ(placed.size(), 3u) << lines();
  // The fixed borders stay; B gives both of its borders to the slews.
  EXPECT_EQ(placed[0], std::make_pair(0.0, 3600.0)) << ::testing::PrintToString(placed);
  EXPECT_GT(placed[1].first, 3600.0);
  EXPECT_LT(placed[1].second, 7200.0);
  EXPECT_LT(placed[1].first, placed[1].second);
  EXPECT_EQ(placed[2], std::make_pair(7200.0, 10800.0));
  // B starts where the first slew ends and ends where the second starts.
  const auto text = [](double seconds) { return AbsTime(kDemoDay + seconds).toString(); };
  const auto placedSlew = [&](const std::string& from, const std::string& to) {
    const std::string prefix = "INFO start at " + from + " end at " + to + " with duration ";
    return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(placedSlew("2031-03-01T01:00:00Z", text(placed[1].first)), 1) << lines();
  EXPECT_EQ(placedSlew(text(placed[1].second), "2031-03-01T02:00:00Z"), 1) << lines();
  EXPECT_EQ(engine->getTimelineStartTime().getSeconds(), kDemoDay);
}

TEST_F(SegmentBuild, APairWithoutEstimateKeepsItsBorders) {
  ASSERT_EQ(build({{"A", "00:00:00", "01:00:00", "NONE", kMars}, {"B", "01:30:00", "02:30:00", "KEEP_BLOCK", kEarth}}),
            0)
      << lines();
  EXPECT_EQ(blocks(), (std::vector<std::pair<double, double>>{{0.0, 3600.0}, {5400.0, 9000.0}}));
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("INFO start at", 0) == 0; }),
            0);
}

TEST_F(SegmentBuild, BlockingFaultsAreAllNamedBeforeTheBuildFails) {
  // A block the module cannot read leaves no estimate; two fixed borders 30 s apart leave no room.
  EXPECT_EQ(build({{"A", "00:00:00", "01:00:00", "KEEP_BLOCK", kMars},
                   {"B", "01:00:00", "02:00:00", "FLEXIBLE_BLOCK", "<block ref='OBS'><attitude ref='nope'/></block>"},
                   {"C", "02:00:00", "02:59:30", "KEEP_BLOCK", kEarth},
                   {"D", "03:00:00", "04:00:00", "KEEP_START", kMars}}),
            -1);
  EXPECT_TRUE(logged("ERROR Slew estimation failed between blocks \"A\" and \"B\"")) << lines();
  EXPECT_TRUE(logged("ERROR Fix gap below slew minimum duration")) << lines();
  EXPECT_TRUE(logged("INFO Check the slew policy: current block is KEEP_BLOCK and next block is KEEP_START"));
  EXPECT_TRUE(logged("INFO Gap duration is 30 while minimum slew duration allowed is 60"));
  EXPECT_EQ(log[log.size() - 2], "ERROR Blocking errors found during slew calculation");
  EXPECT_EQ(log.back(), "INFO Correct the timeline before simulating it");
}

TEST_F(SegmentBuild, ASegmentTheModuleRefusesIsABlockingError) {
  // An unreadable attitude between fixed borders, and a flexible segment of two
  // minutes that the two slews around it cannot share: neither is left out silently.
  EXPECT_EQ(build({{"A", "00:00:00", "01:00:00", "KEEP_BLOCK", kMars},
                   {"B", "01:10:00", "02:00:00", "KEEP_BLOCK", "<block ref='OBS'><attitude ref='trak'/></block>"}}),
            -1);
  EXPECT_TRUE(logged("ERROR Segment \"B\" refused by the attitude timeline from 2031-03-01T01:10:00Z to "
                     "2031-03-01T02:00:00Z"))
      << lines();
  EXPECT_EQ(log[log.size() - 2], "ERROR Blocking errors found during slew calculation");
  EXPECT_EQ(blocks(), (std::vector<std::pair<double, double>>{{0.0, 3600.0}}));

  SetUp();
  // Half a turn from the inertial pointing of A and C.
  const std::string turned =
      "<block ref='OBS'><attitude ref='inertial'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>"
      "<target frame='EME2000'><x>-0.6</x><y>0</y><z>0.8</z></target>"
      "<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle></attitude></block>";
  EXPECT_EQ(build({{"A", "00:00:00", "01:00:00", "KEEP_BLOCK", kInertial},
                   {"B", "01:00:00", "01:02:00", "FLEXIBLE_BLOCK", turned},
                   {"C", "01:02:00", "02:00:00", "KEEP_START", kInertial}}),
            -1);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.rfind("ERROR Segment \"B\" refused", 0) == 0; }),
            1)
      << lines();
  EXPECT_EQ(log[log.size() - 2], "ERROR Blocking errors found during slew calculation");
}

TEST_F(SegmentBuild, OverlappingOrReversedSegmentsAreRefusedBeforeAnyIsBuilt) {
  EXPECT_EQ(build({{"A", "00:00:00", "01:00:00", "KEEP_BLOCK", kMars},
                   {"B", "00:59:00", "02:00:00", "KEEP_BLOCK", kEarth},
                   {"C", "03:00:00", "02:30:00", "KEEP_BLOCK", kMars}}),
            -1);
  EXPECT_TRUE(logged("ERROR Segment \"B\" starts at 2031-03-01T00:59:00Z before segment \"A\" ends at "
                     "2031-03-01T01:00:00Z"))
      << lines();
  EXPECT_TRUE(logged("ERROR Segment \"C\" does not end after its start: 2031-03-01T03:00:00Z to 2031-03-01T02:30:00Z"))
      << lines();
  EXPECT_EQ(log[log.size() - 2], "ERROR Blocking errors found in the segment timeline");
  EXPECT_EQ(log.back(), "INFO Correct the timeline before simulating it");
  EXPECT_TRUE(blocks().empty());
}

TEST_F(SegmentBuild, OpenPoliciesOnBothSidesAreOnlyReported) {
  EXPECT_EQ(build({{"A", "00:00:00", "01:00:00", "FLEXIBLE_BLOCK", kMars},
                   {"B", "01:30:00", "02:30:00", "KEEP_END", kEarth}}),
            0)
      << lines();
  EXPECT_TRUE(logged("INFO Incompatible open slew policies"));
  EXPECT_TRUE(logged("INFO Check the slew policy: current block is FLEXIBLE_BLOCK and next block is KEEP_END"));
  EXPECT_EQ(blocks(), (std::vector<std::pair<double, double>>{{0.0, 3600.0}, {5400.0, 9000.0}}));
}

// A misspelt element in a segment's snippet names the segment file, whether
// the snippet is read to estimate a slew (an open end before a fixed start)
// or only to be inserted (fixed borders both sides); block texts handed over
// later without a file are named by their kind again.
TEST_F(SegmentBuild, AMisspeltSnippetNamesTheSegmentFile) {
  std::string misspelt = kMars;
  misspelt.replace(misspelt.find("<target "), 8, "<traget ");
  const std::string message = "FDXmlParser: Unknown element <traget> found in parent element <attitude>";
  const struct {
    const char* name;
    const char* firstPolicy;
  } cases[] = {{"read for the slew", "FLEXIBLE_BLOCK"}, {"read for the insertion", "KEEP_BLOCK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each build on an engine of its own: a failed one keeps the blocks it inserted.
    engine = std::make_unique<AttitudeGenerationEngine>(session.handler, session.config.get());
    ASSERT_EQ(engine->init(), 0);
    takeLog();
    EXPECT_EQ(build({{"A", "00:00:00", "01:00:00", c.firstPolicy, misspelt.c_str()},
                     {"B", "01:30:00", "02:30:00", "KEEP_BLOCK", kEarth}}),
              -1);
    EXPECT_TRUE(logged("ERROR In line 1 of file <pointing_request_snippet> of " + session.path("segments.json") +
                       " " + message))
        << lines();
  }
  EXPECT_NE(engine->getHixInterface()->insertTimelineBlock(misspelt, kDemoDay, kDemoDay + 600.0), 0);
  log = takeLog();
  EXPECT_TRUE(logged("ERROR In line 1 of file <timeline blocks> " + message)) << lines();
}

// A timeline without segments (or none left by the filter) names its file.
TEST_F(SegmentBuild, NothingToBuild) {
  EXPECT_EQ(build({}), -1);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "ERROR Attitude Timeline is empty");
  EXPECT_EQ(log.back(), "INFO File path: \"" + session.path("segments.json") + "\"");
  EXPECT_EQ(engine->buildTimeline(session.path("none.json"), "", AbsTime(), AbsTime(), false, nullptr), -1);
  EXPECT_EQ(takeLog().back(), "ERROR Error loading JSON Timeline: " + session.path("none.json"));
}

}  // namespace
