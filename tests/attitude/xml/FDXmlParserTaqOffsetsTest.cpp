/*
 * Reads the offset angles of a sun tracking attitude from small XML texts and checks what reaches
 * the block. Each test wraps an offset element in a block, parses it into a new Block, then reads
 * the values back through the getter for that pattern, with the flags that tell given parameters
 * from defaults. Refused input is checked by the full message list, which runs from the fault
 * itself outwards through the enclosing elements. The last test sets the default offset axis
 * directly, without any text.
 */
#include "TaqTestSupport.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace qent_test;
using LineAxis = Block::LineAxis_e;

std::string withOffsets(const std::string& offsets, const std::string& times = "") {
  return "<block ref='OBS'>" + times + sunTracking(0, "\n" + offsets) + "</block>";
}

// Ordered from the innermost element to the outermost, as the lists are compared entry by entry.
// The last line belongs to reading a single block; the timeline cases below use a list without it.
const Lines kOffsetContexts = {"I When parsing offset angles", "I When parsing Sun Tracking attitude parameters",
                               "I When parsing timeline block attitude", "I When parsing timeline block",
                               "I When parsing single pointing block"};

class FDXmlParserTaqOffsetsTest : public ::testing::Test {
protected:
  // The messages of a failed offset element: its own, then the contexts.
  static Lines failed(Lines own) {
    // The argument is a copy, so appending here leaves the caller's table row unchanged.
    own.insert(own.end(), kOffsetContexts.begin(), kOffsetContexts.end());
    return own;
  }

  TaqModule m;
};

// The angles are a and b, the block's X and Y offset angles; "A" and "B" name
// the line axes. No other naming is read.
TEST_F(FDXmlParserTaqOffsetsTest, AnglesOnAAndB) {
  Block fixed(m.pointing.registry());
  ASSERT_TRUE(m.single(withOffsets("<offsetAngles ref='FIXED'><aAngle units='deg'>1.5</aAngle>"
                                   "<bAngle units='arcMin'>-30</bAngle></offsetAngles>"),
                       fixed))
      << m.pointing.texts();
  // z starts at 1, so reading back 0 shows that the getter wrote it.
  double x = 0.0;
  double y = 0.0;
  double z = 1.0;
  ASSERT_TRUE(fixed.getFixedOffsetAngles(x, y, z));
  // The block holds degrees: -30 arc minutes / 60 = -0.5. The third angle was not given and reads
  // 0, with its flag false in the next check.
  EXPECT_EQ((Vec{x, y, z}), (Vec{1.5, -0.5, 0.0}));
  EXPECT_EQ(fixed.getDefinedFlags().fixedParamsDefined, (std::array<bool, 3>{true, true, false}));

  // The axis letter is read in either case, and a missing element gives the Y axis.
  const struct {
    const char* lineAxis;
    LineAxis expected;
  } axes[] = {{"<lineAxis>a</lineAxis>", LineAxis::X_AXIS}, {"<lineAxis>B</lineAxis>", LineAxis::Y_AXIS},
              {"", LineAxis::Y_AXIS}};
  for (const auto& axis : axes) {
    Block raster(m.pointing.registry());
    // Only some of the raster parameters are given, so the values read back mix given ones with
    // defaults.
    ASSERT_TRUE(m.single(withOffsets(std::string("<offsetAngles ref='raster'><startTime units='sec'>5</startTime>"
                                                 "<aPoints>3</aPoints><bPoints>2</bPoints><aStart units='deg'>-1"
                                                 "</aStart><bDelta units='deg'>0.25</bDelta>") +
                                     axis.lineAxis + "</offsetAngles>"),
                         raster))
        << m.pointing.texts();
    double refTime = 0.0;
    int aPoints = 0;
    int bPoints = 0;
    double aStart = 0.0;
    double bStart = 0.0;
    std::vector<double> aDelta, bDelta, pointSlew, dwell;
    double lineSlew = 0.0;
    LineAxis lineAxis = LineAxis::UNDEFINED;
    // Starts true so that the false expected below must come from the getter.
    bool keep = true;
    ASSERT_TRUE(raster.getRasterOffsetAngles(refTime, aPoints, bPoints, aStart, bStart, aDelta, bDelta, pointSlew,
                                             lineSlew, dwell, lineAxis, keep));
    EXPECT_EQ(lineAxis, axis.expected) << axis.lineAxis;
    EXPECT_EQ(refTime, 5.0);
    EXPECT_EQ(aPoints, 3);
    EXPECT_EQ(bPoints, 2);
    EXPECT_EQ(aStart, -1.0);
    // Two b points have one step between them, hence a list of one entry.
    EXPECT_EQ(bDelta, std::vector<double>{0.25});
    // No point slew time is in the text; 60 is the default filled in.
    EXPECT_EQ(pointSlew, std::vector<double>{60.0});
    EXPECT_FALSE(keep);
    // Flag 9 follows the line axis element: true for the two rows that write it, false for the
    // empty row, although the axis itself is then set to Y.
    EXPECT_EQ(raster.getDefinedFlags().rasterParamsDefined[9], axis.lineAxis[0] != '\0');
  }

  // The second row holds two faults in one element and expects both messages, so a bad aPoints
  // must not stop the reading of lineAxis. An unknown offset type gives its own message without a
  // context line for the type.
  const struct {
    std::string offsets;
    Lines messages;
  } faults[] = {
      {"<offsetAngles ref='fixed'><xAngle units='deg'>1</xAngle></offsetAngles>",
       {"E [timeline.xml:2] Unknown element <xAngle> found in parent element <offsetAngles>",
        "I When parsing fixed offset angles parameters"}},
      {"<offsetAngles ref='raster'><startTime units='sec'>5</startTime><aPoints>0</aPoints><lineAxis>x</lineAxis>"
       "</offsetAngles>",
       {"E [timeline.xml:2] Invalid aPoints value, must be greater than zero",
        "E [timeline.xml:2] Invalid lineAxis parameter value x"}},
      {"<offsetAngles ref='spiral'/>", {"E [timeline.xml:2] Invalid offset type spiral"}},
  };
  for (const auto& fault : faults) {
    Block block(m.pointing.registry());
    EXPECT_FALSE(m.single(withOffsets(fault.offsets), block)) << fault.offsets;
    // The whole list is compared on each pass, so messages of the previous fault must not linger.
    EXPECT_EQ(m.messages(), failed(fault.messages)) << fault.offsets;
  }
}

// A scan slew time only counts with two scans or more in a line.
TEST_F(FDXmlParserTaqOffsetsTest, ScanSlewTimes) {
  // The slew time is passed as text, so the parser gets exactly the digits written in the tables.
  auto scan = [](int scansPerLine, const char* slew) {
    return withOffsets("<offsetAngles ref='scan'><startTime units='sec'>0</startTime><numberOfScansPerLine>" +
                       std::to_string(scansPerLine) + "</numberOfScansPerLine><scanSlewTime units='sec'>" + slew +
                       "</scanSlewTime></offsetAngles>");
  };
  // With one scan per line a slew of 0 is accepted but not used: the block reads the default 60
  // and the flag stays false. With three scans 0.001 and 20 are kept as given. The expected values
  // of the "-1" row are not compared, since that read fails.
  const struct {
    int scansPerLine;
    const char* slew;
    double expected;
    bool given;
  } read[] = {{1, "0", 60.0, false}, {1, "-1", 0.0, false}, {3, "0.001", 0.001, true}, {3, "20", 20.0, true}};
  for (const auto& c : read) {
    Block block(m.pointing.registry());
    const bool ok = m.single(scan(c.scansPerLine, c.slew), block);
    if (std::string(c.slew) == "-1") {
      // A negative time is refused whatever the scans.
      EXPECT_FALSE(ok);
      EXPECT_EQ(m.messages(), failed({"E [timeline.xml:2] Invalid scanSlewTime parameter value",
                                      "I Negative value not allowed here"}));
      continue;
    }
    ASSERT_TRUE(ok) << c.slew << m.pointing.texts();
    // Receives the real-valued outputs, of which only index 7 is checked. Index 8 is passed for
    // two outputs, so it holds no value to rely on.
    double values[9];
    int lines = 0;
    int scans = 0;
    LineAxis axis = LineAxis::UNDEFINED;
    bool keepLine = false;
    bool keepScan = false;
    ASSERT_TRUE(block.getScanOffsetAngles(values[0], lines, scans, values[1], values[2], values[3], values[4],
                                          values[5], values[6], values[7], values[8], values[8], axis, keepLine,
                                          keepScan));
    // The scan slew time is index 7 in this array but index 8 among the block's flags; the two are
    // numbered differently.
    EXPECT_EQ(values[7], c.expected) << c.scansPerLine << " " << c.slew;
    EXPECT_EQ(block.getDefinedFlags().scanParamsDefined[8], c.given) << c.scansPerLine << " " << c.slew;
  }
  // With three scans 0.0005 is refused as zero, while 0.001 passes in the table above, so the
  // limit lies between them.
  Block zero(m.pointing.registry());
  EXPECT_FALSE(m.single(scan(3, "0.0005"), zero));
  EXPECT_EQ(m.messages(),
            failed({"E [timeline.xml:2] Invalid scanSlewTime parameter value", "I Zero value not allowed here"}));
}

// Lists the request leaves out hold one zero per delta time, however many.
TEST_F(FDXmlParserTaqOffsetsTest, CustomProfilesOfMorePoints) {
  Block block(m.pointing.registry());
  ASSERT_TRUE(m.single(withOffsets("<offsetAngles ref='custom'><startTime units='sec'>10</startTime>"
                                   "<deltaTimes units='sec'>0 30 60 90</deltaTimes>"
                                   "<aAngles units='deg'>0 1 2 3</aAngles></offsetAngles>"),
                       block))
      << m.pointing.texts();
  double refTime = 0.0;
  int n = 0;
  // The getter hands back pointers instead of filling containers; each holds n entries.
  const double* lists[5] = {};
  ASSERT_TRUE(block.getCustomOffsetAngles(refTime, n, lists[0], lists[1], lists[2], lists[3], lists[4]));
  // This must stop the test on failure, because n bounds the pointer reads below.
  ASSERT_EQ(n, 4);
  EXPECT_EQ(refTime, 10.0);
  EXPECT_EQ(std::vector<double>(lists[0], lists[0] + n), (std::vector<double>{0, 30, 60, 90}));
  EXPECT_EQ(std::vector<double>(lists[1], lists[1] + n), (std::vector<double>{0, 1, 2, 3}));
  // Lists 2 to 4 were left out of the text and must hold four zeros, one for each of the four
  // delta times.
  for (int k = 2; k < 5; ++k) EXPECT_EQ(std::vector<double>(lists[k], lists[k] + n), std::vector<double>(4, 0.0)) << k;
  // The zero lists filled in leave their flags false, which tells them from zeros given in the
  // text.
  EXPECT_EQ(block.getDefinedFlags().customParamsDefined,
            (std::array<bool, 7>{true, true, false, false, false, false, false}));
}

// On the timeline the start time of a pattern is absolute and counts from
// the block start; in block mode it is a duration.
TEST_F(FDXmlParserTaqOffsetsTest, StartTimesOfPatterns) {
  // The start tag is left open so that the caller can add attributes: ">" plus a time gives none,
  // " units='sec'>-5" gives a unit.
  auto raster = [](const std::string& start) {
    return sunTracking(0, "\n<offsetAngles ref='raster'><startTime" + start + "</startTime></offsetAngles>");
  };
  const std::string context = "I When parsing startTime parameter value";
  const Lines timelineContexts = {"I When parsing offset angles", "I When parsing Sun Tracking attitude parameters",
                                  "I When parsing timeline block attitude", "I When parsing timeline block"};
  // In the first row the block starts at 10 and the pattern at 5, so the offset would be negative.
  // The -1 in the second row makes a block without a start time, which leaves an absolute time
  // nothing to count from.
  const struct {
    std::string block;
    Lines messages;
  } cases[] = {
      {taqBlock(10, 20, "", raster(">" + at(5))),
       {"E [timeline.xml:2] Composite start time before block start time", context}},
      {taqBlock(-1, 20, "", raster(">" + at(15))),
       {"E [timeline.xml:2] Absolute composite start time cannot be used", "I Block start time is not available here",
        context}},
      // A time that cannot be read ends the element at once.
      {taqBlock(10, 20, "", raster(">soon") + ""), {"E [timeline.xml:2] Invalid absolute time value soon"}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(m.read(c.block, H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << c.block;
    Lines expected = c.messages;
    expected.insert(expected.end(), timelineContexts.begin(), timelineContexts.end());
    EXPECT_EQ(m.messages(), expected) << c.block;
  }
  // In block mode a time node is a duration, never negative.
  Block block(m.pointing.registry());
  // The same element now takes a number with a unit. The refusal comes without the startTime
  // context line, but with the line for a single block.
  EXPECT_FALSE(m.single("<block ref='OBS'>" + raster(" units='sec'>-5") + "</block>", block));
  EXPECT_EQ(m.messages(), failed({"E [timeline.xml:2] Negative time not allowed"}));
}

// The default axis is spacecraft +X: an environment without the frame "SC"
// leaves the block without any.
TEST(FDXmlParserTaqDefaultAxis, NeedsTheSpacecraftFrame) {
  TaqModule m;
  sims::EnvironmentIF::EnvironmentSetup_s setup = OrbitEnvironment::setup();
  // The frame is renamed, not removed, so its index still exists and only a search for the name
  // "SC" fails.
  setup.frames[OrbitEnvironment::SC].name = "BUS";
  m.pointing.environment->setEnvironmentSetup(setup, &m.pointing.orbit);
  Block block(m.pointing.registry());
  // The block gets an axis before the call, so the checks below also show that a failed default
  // does not leave the earlier one in use.
  block.setOffsetRefAxis(BlockBuilder(m.pointing.registry()).inertial(0, 1, 0), false);
  EXPECT_FALSE(m.parser->setDefaultOffsetRefAxis(block));
  EXPECT_TRUE(m.pointing.mentions("Missing frame SC to set direction definition coordinates"));
  EXPECT_FALSE(block.getDefinedFlags().offsetRefAxisDefined);
  bool held = true;
  block.setBoresight(BlockBuilder(m.pointing.registry()).direction(0, 0, 1, OrbitEnvironment::SC), false);
  // The getter runs first and writes held before it is tested. The check passes if the getter
  // fails or if it reports no axis.
  EXPECT_FALSE(block.getOffsetRefAxisDefined(held) && held);
}

}  // namespace
