/*
 * Feeds small pointing blocks with differing offset angle elements through the parser and compares
 * either the resulting block definition or the exact messages of a refusal. The fixture's read
 * resets the shared module, parses one block in block or timeline mode and returns a definition
 * the caller owns, or null on failure. Its companion faults builds the request, expects that null
 * and returns the messages up to the offset reader's context line. Successful reads are checked
 * for defaults, converted units and the flags that record what the request gave; refused ones for
 * message text, order and document line.
 */
#include "GrammarTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace qent_test;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using B = sims::BlockDefinition;

const char kAxis[] = "<offsetRefAxis frame='SC'><x>1</x><y>0</y><z>0</z></offsetRefAxis>";

// An observation starting at 10 minutes with the offset angles.
std::string blockWithOffsets(const std::string& offsets, bool withStart = true) {
  // Leaving the start time out matters in block mode, where an absolute composite start time has
  // nothing to be measured against.
  return "<block ref='OBS'>" + (withStart ? "<startTime>" + at(10) + "</startTime>" : std::string()) +
         "<attitude ref='track'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight><target ref='MARS'/>"
         "<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle>" +
         kAxis + offsets + "</attitude></block>";
}

// Googletest makes a new fixture object for each test, so tests share nothing, but the reads
// within one test go through the same module and depend on the reset in read.
class FDXmlParserGenOffsetsTest : public ::testing::Test {
protected:
  // Reads one block as a single block (block mode) or in a timeline (timeline mode).
  std::unique_ptr<B> read(const std::string& text, bool timelineMode = false) {
    // Without these two resets faults would also return messages of an earlier read, and pointing
    // block 0 could be one from an earlier request.
    m.clear();
    m.timeline->cleanup(false, false);
    // Filled in block mode only; a timeline read puts its result into the timeline and drops this
    // one.
    auto definition = std::make_unique<B>(m.pointing.registry());
    const bool ok = timelineMode ? m.parser->parsePTRData(text.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE)
                                 : m.parser->parseSingleBlock(text.c_str(), *definition);
    if (!ok) return nullptr;
    // The timeline holds its own definition, so the caller gets a copy to own through the
    // unique_ptr.
    if (timelineMode) return std::make_unique<B>(*m.timeline->getPointingBlock(0)->getBlockDefinition());
    return definition;
  }
  // The messages of a failed read, up to the offset reader's own context.
  Lines faults(const std::string& offsets, bool timelineMode = false, bool withStart = true) {
    // An ASSERT cannot be used here because the function returns a value; after an unexpected
    // success it goes on and returns whatever messages there are.
    EXPECT_EQ(read(blockWithOffsets(offsets, withStart), timelineMode), nullptr) << offsets;
    Lines lines = m.messages();
    // The context line and the outer ones after it are cut off. If it is missing, find gives the
    // end and the whole list is compared.
    const auto end = std::find(lines.begin(), lines.end(), "I When parsing offset angles");
    return Lines(lines.begin(), end);
  }

  GrammarModule m;
};

// The ref attribute selects which elements are allowed and which are mandatory: fixed offsets
// refuse a start time, a raster requires one.
TEST_F(FDXmlParserGenOffsetsTest, OffsetTypesAndTheirElements) {
  EXPECT_EQ(faults("<offsetAngles\n/>"), (Lines{"E [<timeline blocks>:1] Missing reference attribute in offset angles element",
                                                "I Cannot parse offset angles without a valid reference"}));
  EXPECT_EQ(faults("<offsetAngles ref=''/>"),
            (Lines{"E [<timeline blocks>:1] No value defined for attribute ref", "I When parsing string value",
                   "I Cannot parse offset angles without a valid reference"}));
  EXPECT_EQ(faults("<offsetAngles ref='spiral'/>"), Lines{"E [<timeline blocks>:1] Invalid offset type spiral"});
  // One read reports both faults: the element is unknown for fixed offsets, and its value is still
  // checked and found negative.
  EXPECT_EQ(faults("<offsetAngles ref='fixed'>\n<startTime units='sec'>-1</startTime></offsetAngles>"),
            (Lines{"E [<timeline blocks>:2] Unknown element <startTime> found in parent element <offsetAngles>",
                   "I When parsing fixed offset angles parameters",
                   "E [<timeline blocks>:2] Negative composite start time not allowed",
                   "I When parsing startTime parameter value"}));
  // The capital R is accepted: the message comes from the raster reader and not from the check for
  // invalid types.
  EXPECT_EQ(faults("<offsetAngles ref='Raster'/>"),
            (Lines{"E [<timeline blocks>:1] Mandatory element <startTime> not found in parent element <offsetAngles>",
                   "I When parsing raster offset angles parameters"}));

  auto fixed = read(blockWithOffsets("<offsetAngles ref='fixed'/>"));
  ASSERT_NE(fixed, nullptr) << m.pointing.texts();
  // Started at -1 so that the zeros below show that the getter wrote them.
  double x = -1.0;
  double y = -1.0;
  ASSERT_TRUE(fixed->getFixedOffsetAngles(x, y));
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  // The angles default to zero, but the flags stay false because they record what the request
  // gave, not what has a value.
  EXPECT_EQ(fixed->getDefinedFlags().fixedParamsDefined, (std::array<bool, 3>{false, false, false}));
  fixed = read(blockWithOffsets("<offsetAngles ref='fixed'><xAngle units='arcMin'>30</xAngle></offsetAngles>"));
  ASSERT_NE(fixed, nullptr) << testing::PrintToString(m.messages());
  ASSERT_TRUE(fixed->getFixedOffsetAngles(x, y));
  // 30 arcMin / 60 = 0.5 degrees.
  EXPECT_EQ(x, 0.5);
  EXPECT_EQ(fixed->getDefinedFlags().fixedParamsDefined, (std::array<bool, 3>{true, false, false}));
}

// A composite start time is either an absolute time or a number with a unit relative to the block.
// Timeline mode takes the absolute form only; block mode takes the relative one, and the absolute
// one needs a block start.
TEST_F(FDXmlParserGenOffsetsTest, CompositeStartTimes) {
  // Minute 20 lies after the block start at minute 10, so it is valid in a timeline.
  const std::string at20 = "<offsetAngles ref='raster'><startTime>" + at(20) + "</startTime></offsetAngles>";
  // In timeline mode the absolute time is kept for the block's reference times.
  ASSERT_NE(read(blockWithOffsets(at20), true), nullptr) << m.pointing.texts();
  EXPECT_EQ(m.timeline->getPointingBlock(0)->getRefTime().compositeRefTime, atTime(20));
  // Minute 5 is before the block start at minute 10.
  EXPECT_EQ(faults("<offsetAngles ref='raster'>\n<startTime>" + at(5) + "</startTime></offsetAngles>", true),
            (Lines{"E [<timeline blocks>:2] Composite start time before block start time",
                   "I When parsing startTime parameter value"}));
  EXPECT_EQ(faults("<offsetAngles ref='raster'>\n<startTime units='min'>1</startTime></offsetAngles>", true),
            (Lines{"E [<timeline blocks>:2] Relative composite start time not allowed",
                   "I When parsing startTime parameter in timeline mode"}));
  // In block mode an absolute time needs the block's start.
  EXPECT_EQ(faults(at20, false, false),
            (Lines{"E [<timeline blocks>:1] Absolute composite start time cannot be used",
                   "I Block start time is not available here", "I When parsing startTime parameter value"}));
  // The false goes to blockWithOffsets, so this block has no start time: a relative value needs
  // none, and 1 min comes back as 60 seconds.
  auto relative = read(blockWithOffsets("<offsetAngles ref='raster'><startTime units='min'>1</startTime>"
                                        "</offsetAngles>",
                                        false));
  ASSERT_NE(relative, nullptr) << m.pointing.texts();
  double start = 0.0;
  ASSERT_TRUE(relative->getCompositeRefTime(start));
  EXPECT_EQ(start, 60.0);
}

// Checks the raster defaults first, then a partly filled raster, then several faults in one
// request, and ends with the scan, whose speed and time exclude each other.
TEST_F(FDXmlParserGenOffsetsTest, RasterAndScanParameters) {
  // Only the mandatory start time is given, so the values read back below are defaults.
  auto raster = read(blockWithOffsets("<offsetAngles ref='raster'><startTime units='sec'>0</startTime></offsetAngles>"));
  ASSERT_NE(raster, nullptr) << m.pointing.texts();
  double refTime = -1.0;
  int xPoints = 0;
  int yPoints = 0;
  double xStart = -1.0;
  double yStart = -1.0;
  std::vector<double> xDelta;
  std::vector<double> yDelta;
  std::vector<double> pointSlew;
  std::vector<double> dwell;
  double lineSlew = 0.0;
  B::LineAxis_e axis = B::LineAxis_e::UNDEFINED;
  bool keepLineDir = true;
  ASSERT_TRUE(raster->getRasterOffsetAngles(refTime, xPoints, yPoints, xStart, yStart, xDelta, yDelta, pointSlew,
                                            lineSlew, dwell, axis, keepLineDir));
  // Both counts in one check: 1 * 10 + 1 = 11, a raster of a single point.
  EXPECT_EQ(xPoints * 10 + yPoints, 11);
  EXPECT_EQ(xDelta, std::vector<double>{0.0});
  EXPECT_EQ(pointSlew, std::vector<double>{60.0});
  EXPECT_EQ(dwell, std::vector<double>{60.0});
  EXPECT_EQ(lineSlew, 60.0);
  EXPECT_EQ(axis, B::LineAxis_e::Y_AXIS);
  EXPECT_FALSE(keepLineDir);
  // All eleven stay false, so the start time has no flag among them although it was given.
  EXPECT_EQ(raster->getDefinedFlags().rasterParamsDefined, (std::array<bool, 11>{}));

  raster = read(blockWithOffsets(
      "<offsetAngles ref='raster'><startTime units='sec'>0</startTime><xPoints>3</xPoints><lineAxis>X</lineAxis>"
      "<dwellTime units='sec'>0.001</dwellTime><xDelta units='deg'>0.5</xDelta></offsetAngles>"));
  ASSERT_NE(raster, nullptr) << m.pointing.texts();
  ASSERT_TRUE(raster->getRasterOffsetAngles(refTime, xPoints, yPoints, xStart, yStart, xDelta, yDelta, pointSlew,
                                            lineSlew, dwell, axis, keepLineDir));
  // The elements were given in another order than the getter returns them; each still reaches its
  // own parameter.
  EXPECT_EQ(xPoints, 3);
  EXPECT_EQ(axis, B::LineAxis_e::X_AXIS);
  EXPECT_EQ(dwell, std::vector<double>{0.001});
  // A single delta stays a single entry, even with three points in x.
  EXPECT_EQ(xDelta, std::vector<double>{0.5});
  // The flags follow the getter's order after the reference time: xPoints is 0, xDelta 4,
  // dwellTime 8 and lineAxis 9, the four elements given above.
  const std::array<bool, 11> given = {true, false, false, false, true, false, false, false, true, true, false};
  EXPECT_EQ(raster->getDefinedFlags().rasterParamsDefined, given);

  // Five faults are collected in one read, in the order of the raster parameters and not of the
  // text: pointSlewTime comes before dwellTime. A dwell time of 0.0005 s counts as zero, while
  // 0.001 s was accepted above. A boolean written as 1 is refused.
  EXPECT_EQ(faults("<offsetAngles ref='raster'><startTime units='sec'>0</startTime>\n<xPoints>0</xPoints>"
                   "<dwellTime units='sec'>0.0005</dwellTime><pointSlewTime units='sec'>-1</pointSlewTime>"
                   "<lineAxis>z</lineAxis><keepLineDir>1</keepLineDir></offsetAngles>"),
            (Lines{"E [<timeline blocks>:2] Invalid xPoints value, must be greater than zero",
                   "E [<timeline blocks>:2] Invalid pointSlewTime parameter value", "I Negative value not allowed here",
                   "E [<timeline blocks>:2] Invalid dwellTime parameter value", "I Zero value not allowed here",
                   "E [<timeline blocks>:2] Invalid lineAxis parameter value z",
                   "E [<timeline blocks>:2] Invalid boolean value 1", "I When parsing keepLineDir parameter value"}));
  EXPECT_EQ(faults("<offsetAngles ref='scan'><startTime units='sec'>0</startTime><numberOfLines>-2</numberOfLines>"
                   "</offsetAngles>"),
            (Lines{"E [<timeline blocks>:1] Invalid numberOfLines parameter value", "I Value must be greater than zero"}));

  // A scan given by its speed has scan time 0; with a scan time as well the block refuses it.
  auto scan = read(blockWithOffsets("<offsetAngles ref='scan'><startTime units='sec'>0</startTime>"
                                    "<scanDelta units='deg'>1</scanDelta><scanSpeed units='deg/sec'>0.5</scanSpeed></offsetAngles>"));
  ASSERT_NE(scan, nullptr) << m.pointing.texts();
  int lines = 0;
  int scansPerLine = 0;
  double scanDelta = 0;
  double lineDelta = 0;
  // Time and speed both start at -1, so the 0.0 expected for the time must have been written by
  // the getter.
  double scanTime = -1;
  double scanSpeed = -1;
  double scanSlew = 0;
  double borderSlew = 0;
  bool keepScanDir = true;
  ASSERT_TRUE(scan->getScanOffsetAngles(refTime, lines, scansPerLine, xStart, yStart, scanDelta, lineDelta, scanTime,
                                        scanSpeed, scanSlew, lineSlew, borderSlew, axis, keepLineDir, keepScanDir));
  EXPECT_EQ(scanTime, 0.0);
  EXPECT_EQ(scanSpeed, 0.5);
  EXPECT_EQ(borderSlew, 60.0);
  // Each element is valid alone; the conflict shows up when the parameters are set in the block.
  // The block's two messages carry no document position, so the parser's context line adds it.
  EXPECT_EQ(faults("<offsetAngles\n ref='scan'><startTime units='sec'>0</startTime>"
                   "<scanSpeed units='deg/sec'>0.5</scanSpeed><scanTime units='sec'>30</scanTime></offsetAngles>"),
            (Lines{"E <no prefix FDXmlParser> BlockDefinition: Cannot set SCAN offset angles parameters",
                   "I <no prefix FDXmlParser> BlockDefinition: Both scan time and scan speed are defined",
                   "I [<timeline blocks>:2] When parsing scan offset angles"}));
}

// A custom profile is a list of points: delta times with angles and rates of the same length.
// Lists that are left out are filled up to that length.
TEST_F(FDXmlParserGenOffsetsTest, CustomProfiles) {
  auto custom = read(blockWithOffsets("<offsetAngles ref='custom'><startTime units='sec'>5</startTime></offsetAngles>"));
  ASSERT_NE(custom, nullptr) << m.pointing.texts();
  double refTime = 0.0;
  int n = 0;
  const double* deltas = nullptr;
  const double* xAngles = nullptr;
  const double* xRates = nullptr;
  const double* yAngles = nullptr;
  const double* yRates = nullptr;
  ASSERT_TRUE(custom->getCustomOffsetAngles(refTime, n, deltas, xAngles, xRates, yAngles, yRates));
  // Must hold before the arrays are indexed, since n is their length.
  ASSERT_EQ(n, 2);
  EXPECT_EQ(refTime, 5.0);
  EXPECT_EQ(deltas[0], 0.0);
  // The default profile has two points, with 60 seconds to the second.
  EXPECT_EQ(deltas[1], 60.0);
  EXPECT_EQ(xAngles[1] + xRates[1] + yAngles[1] + yRates[1], 0.0);

  custom = read(blockWithOffsets("<offsetAngles ref='custom'><startTime units='sec'>0</startTime>"
                                 "<deltaTimes units='min'>0 1 1 2</deltaTimes><xAngles units='deg'>1 2 3 4</xAngles>"
                                 "</offsetAngles>"));
  ASSERT_NE(custom, nullptr) << m.pointing.texts();
  ASSERT_TRUE(custom->getCustomOffsetAngles(refTime, n, deltas, xAngles, xRates, yAngles, yRates));
  ASSERT_EQ(n, 4);
  // Delta times are stored as given, not added up: 0 1 1 2 min become 0, 60, 60, 120 s, where a
  // running sum would end at 240.
  EXPECT_EQ(deltas[3], 120.0);
  EXPECT_EQ(xAngles[2], 3.0);
  // The y rates were not given and are zero for all four points.
  EXPECT_EQ(yRates[3], 0.0);
  EXPECT_EQ(custom->getDefinedFlags().customParamsDefined,
            (std::array<bool, 7>{true, true, false, false, false, false, false}));

  const std::string head = "<offsetAngles ref='custom'><startTime units='sec'>0</startTime>\n";
  EXPECT_EQ(faults(head + "<deltaTimes units='sec'>5</deltaTimes></offsetAngles>"),
            (Lines{"E [<timeline blocks>:2] At least two values shall be defined",
                   "I When parsing deltaTimes parameter values"}));
  // The zero is in second place; as the first value it would pass, as in 0 1 1 2 above.
  EXPECT_EQ(faults(head + "<deltaTimes units='sec'>5 0 10</deltaTimes></offsetAngles>"),
            (Lines{"E [<timeline blocks>:2] Invalid deltaTimes parameter values found",
                   "I Zero values not allowed (except for first)"}));
  // The -1 and the later zero break two rules, and both are reported.
  EXPECT_EQ(faults(head + "<deltaTimes units='sec'>-1 0 10</deltaTimes></offsetAngles>"),
            (Lines{"E [<timeline blocks>:2] Invalid deltaTimes parameter values found",
                   "I Negative values not allowed here", "I Zero values not allowed (except for first)"}));
  // Three delta times against two y angles.
  EXPECT_EQ(faults(head + "<deltaTimes units='sec'>0 1 2</deltaTimes><yAngles units='deg'>1 2</yAngles></offsetAngles>"),
            (Lines{"E [<timeline blocks>:2] Incompatible number of yAngles values",
                   "I Must be the same number as for deltaTimes"}));
  // Without delta times the profile has two points.
  EXPECT_EQ(faults(head + "<xAngles units='deg'>1 2 3</xAngles></offsetAngles>"),
            (Lines{"E [<timeline blocks>:2] Incompatible number of xAngles values",
                   "I Must be the same number as for deltaTimes"}));
}

}  // namespace
