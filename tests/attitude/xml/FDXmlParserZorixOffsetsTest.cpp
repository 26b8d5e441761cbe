#include "GrammarTestSupport.h"

#include <gtest/gtest.h>

// The mission grammar's offset angles: Z angles, raster lists per point, a
// border slew that may be zero, and start times relative in block mode and
// absolute or event-based in timelines.

namespace {

using namespace qent_test;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using B = sims::BlockDefinition;

const char kOffsetsContext[] = "I When parsing offset angles";

// An observation tracking Mars with the offsets, optionally with times.
std::string withOffsets(const std::string& offsets, const std::string& times = "") {
  return "<block ref='OBS'>" + times +
         "<attitude ref='track'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight><target ref='MARS'/>"
         "<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle>"
         "<offsetRefAxis frame='SC'><x>1</x><y>0</y><z>0</z></offsetRefAxis>" +
         offsets + "</attitude></block>\n";
}

std::string raster(const std::string& children) {
  return "<offsetAngles ref='raster'><startTime units='sec'>10</startTime>" + children + "</offsetAngles>";
}

class FDXmlParserZorixOffsetsTest : public ::testing::Test {
protected:
  FDXmlParserZorixOffsetsTest() { m.parser->setFileTraceData("", "", "", "timeline.xml"); }

  GrammarModule m{Grammar::ZORIX};
};

TEST_F(FDXmlParserZorixOffsetsTest, ZAnglesAndListsPerRasterPoint) {
  auto fixed = m.singleBlock(withOffsets("<offsetAngles ref='fixed'><zAngle units='deg'>3</zAngle></offsetAngles>"));
  ASSERT_NE(fixed, nullptr);
  double angles[3] = {-1, -1, -1};
  ASSERT_TRUE(fixed->getFixedOffsetAngles(angles[0], angles[1], angles[2]));
  EXPECT_EQ(angles[0], 0.0);
  EXPECT_EQ(angles[2], 3.0);
  EXPECT_EQ(fixed->getDefinedFlags().fixedParamsDefined, (std::array<bool, 3>{false, false, true}));

  // Three by two points: a list of six deltas or dwell times, a single point slew;
  // a second "xDelta" is allowed and not read.
  auto grid = m.singleBlock(withOffsets(
      raster("<xPoints>3</xPoints><yPoints>2</yPoints><xDelta units='deg'>1 2 3 4 5 6</xDelta><xDelta units='deg'>9"
             "</xDelta><pointSlewTime units='sec'>20</pointSlewTime><dwellTime units='sec'>1 2 3 4 5 6</dwellTime>")));
  ASSERT_NE(grid, nullptr);
  double refTime = 0.0;
  int xPoints = 0;
  int yPoints = 0;
  double xStart = 0.0;
  double yStart = 0.0;
  std::vector<double> xDelta, yDelta, pointSlew, dwell;
  double lineSlew = 0.0;
  B::LineAxis_e lineAxis = B::LineAxis_e::UNDEFINED;
  bool keepLine = true;
  ASSERT_TRUE(grid->getRasterOffsetAngles(refTime, xPoints, yPoints, xStart, yStart, xDelta, yDelta, pointSlew, lineSlew,
                                          dwell, lineAxis, keepLine));
  EXPECT_EQ(refTime, 10.0);
  EXPECT_EQ(xDelta, (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(yDelta, (std::vector<double>{0}));
  EXPECT_EQ(pointSlew, (std::vector<double>{20}));
  EXPECT_EQ(dwell, (std::vector<double>{1, 2, 3, 4, 5, 6}));

  auto custom = m.singleBlock(withOffsets(
      "<offsetAngles ref='custom'><startTime units='sec'>0</startTime><deltaTimes units='sec'>0 10 20</deltaTimes>"
      "<zAngles units='deg'>1 2 3</zAngles><zRates units='deg/sec'>0.1 0.2 0.3</zRates></offsetAngles>"));
  ASSERT_NE(custom, nullptr);
  int points = 0;
  const double *deltaTimes, *xAngles, *xRates, *yAngles, *yRates, *zAngles, *zRates;
  ASSERT_TRUE(custom->getCustomOffsetAngles(refTime, points, deltaTimes, xAngles, xRates, yAngles, yRates, zAngles,
                                            zRates));
  ASSERT_EQ(points, 3);
  ASSERT_NE(zAngles, nullptr);
  EXPECT_EQ(zAngles[2], 3.0);
  EXPECT_EQ(zRates[1], 0.2);
  EXPECT_EQ(xAngles[1], 0.0);

  // A border slew may last no time.
  EXPECT_NE(m.singleBlock(withOffsets("<offsetAngles ref='scan'><startTime units='sec'>0</startTime>"
                                      "<borderSlewTime units='sec'>0</borderSlewTime></offsetAngles>")),
            nullptr);
}

TEST_F(FDXmlParserZorixOffsetsTest, FaultyRasterLists) {
  const char* perPoint = "I Must be one or the same number as for xPoints times yPoints";
  const struct {
    const char* name;
    std::string offsets;
    Lines expected;
  } cases[] = {
      {"deltas neither one nor per point",
       raster("<xPoints>3</xPoints><yPoints>2</yPoints>\n<xDelta units='deg'>1 2</xDelta>"),
       {"E [timeline.xml:2] Incompatible number of xDelta values", perPoint}},
      {"point slews negative and zero", raster("<xPoints>3</xPoints>\n<pointSlewTime units='sec'>10 0 -1</pointSlewTime>"),
       {"E [timeline.xml:2] Invalid pointSlewTime parameter value", "I Negative value not allowed here",
        "I Zero value not allowed here"}},
      // Without points per line the list counts against one point.
      {"point slews without points", raster("\n<pointSlewTime units='sec'>10 0 -1</pointSlewTime>"),
       {"E [timeline.xml:2] Incompatible number of pointSlewTime values", perPoint}},
      // A refused count still counts for the lists.
      {"no points", raster("\n<xPoints>0</xPoints><xDelta units='deg'>1 2</xDelta>"),
       {"E [timeline.xml:2] Invalid xPoints value, must be greater than zero",
        "E [timeline.xml:2] Incompatible number of xDelta values", perPoint}},
      {"two dwell times", raster("\n<dwellTime units='sec'>1</dwellTime><dwellTime units='sec'>2</dwellTime>"),
       {"E [timeline.xml:2] Duplicate element <dwellTime> found in parent element <offsetAngles>",
        "I When parsing raster offset angles parameters"}},
  };
  for (const auto& c : cases) {
    m.clear();
    B definition(m.pointing.registry());
    EXPECT_FALSE(m.parser->parseSingleBlock(withOffsets(c.offsets).c_str(), definition)) << c.name;
    Lines expected = c.expected;
    expected.insert(expected.end(), {kOffsetsContext, kAttitudeContext, kBlockAtLine1, kSingleContext});
    EXPECT_EQ(m.messages(), expected) << c.name;
  }
}

TEST_F(FDXmlParserZorixOffsetsTest, StartTimesOfATimelineNeedTheBlockStart) {
  auto timelineBlock = [](const std::string& startTime, const std::string& times) {
    return withOffsets("<offsetAngles ref='raster'>\n<startTime>" + startTime + "</startTime></offsetAngles>", times);
  };
  const std::string blockTimes = "<startTime>" + at(10) + "</startTime><endTime>" + at(20) + "</endTime>";
  ASSERT_TRUE(m.parser->parsePTRData(timelineBlock(at(12), blockTimes).c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE))
      << m.pointing.texts();
  ASSERT_EQ(m.timeline->getNrOfPointingBlocks(), 1);
  EXPECT_EQ(m.timeline->getPointingBlock(0)->getRefTime().compositeRefTime, atTime(12));
  double relative = 0.0;
  ASSERT_TRUE(m.timeline->getPointingBlock(0)->getBlockDefinition()->getCompositeRefTime(relative));
  EXPECT_EQ(relative, 120.0);

  const struct {
    const char* name;
    std::string text;
    Lines expected;
  } cases[] = {
      {"before the block start", timelineBlock(at(5), blockTimes),
       {"E [timeline.xml:2] Composite start time before block start time"}},
      {"no block start", timelineBlock(at(5), ""),
       {"E [timeline.xml:2] Absolute composite start time cannot be used", "I Block start time is not available here"}},
  };
  for (const auto& c : cases) {
    m.clear();
    m.timeline->cleanup(false, false);
    EXPECT_FALSE(m.parser->parsePTRData(c.text.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << c.name;
    Lines expected = c.expected;
    expected.insert(expected.end(),
                    {"I When parsing startTime parameter value", kOffsetsContext, kAttitudeContext, kBlockAtLine1});
    EXPECT_EQ(m.messages(), expected) << c.name;
  }
}

}  // namespace
