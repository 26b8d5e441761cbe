/*
 * Parses blocks that hold one attitude element and reads the result back through the block's
 * getters: mission and pointing mode, boresight, tracked object, phase angle, flips, fixed roll
 * and offset axis. Faulty attitudes are checked by their messages, the attitude's own lines first
 * and then the context lines added by failedAttitude. Most tests share the fixture's module and
 * fill a block made from its registry. Those that need another configuration or environment build
 * their own module, and there parsePTRData with an empty text has to come before the block,
 * because it looks up the Sun and Mars.
 */
#include "TaqTestSupport.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace qent_test;
using Mission = Block::MissionPointingMode_e;
using Mode = Block::PointingMode_e;
using Angle = Block::AngleType_e;
using DirType = sims::DirectionDefinition::DirectionType_e;
using Env = OrbitEnvironment;

// Context runs from the innermost step outwards, so these lines end the list of a block whose
// attitude failed.
const std::string kSingleBlockContexts[] = {"I When parsing timeline block attitude", "I When parsing timeline block",
                                            "I When parsing single pointing block"};

std::string singleBlock(const std::string& attitude) { return "<block ref='OBS'>" + attitude + "</block>"; }

// The messages of a failed attitude: its own, then the block's context lines.
Lines failedAttitude(Lines own) {
  // The parameter is a copy, so it can be extended and returned without changing the caller's
  // table.
  own.insert(own.end(), std::begin(kSingleBlockContexts), std::end(kSingleBlockContexts));
  return own;
}

class FDXmlParserTaqModesTest : public ::testing::Test {
protected:
  // The object a block tracks; -1 when it tracks none.
  int trackedObject(Block& block) {
    // Inertial and ground track pointing have no tracked object, and getTrackPointing returns
    // false for them. The ids index the environment's object list, so -1 cannot be mistaken for
    // one.
    sims::PositionDefinition target(m.pointing.registry());
    int id = -1;
    if (block.getTrackPointing(target)) {
      EXPECT_TRUE(target.getObject(id));
    }
    return id;
  }

  TaqModule m;
};

// One valid attitude for each of seven modes, checked against what the block then holds. No
// message may appear, since a warning on valid input would be a fault too.
TEST_F(FDXmlParserTaqModesTest, EachModeFillsTheBlocksPointing) {
  const std::string alignPhaseAngle =
      "<phaseAngle ref='align'>" + direction("SCAxis", 1, 0, 0) + direction("inertialAxis", 0, 1, 0, "EME2000") +
      "</phaseAngle>";
  // The last three fields matter only when the angle is ALIGN_SC_AXIS; for a power optimised angle
  // they are placeholders that are not compared.
  struct Case {
    std::string attitude;
    Mission mission;
    Mode mode;
    Angle angle;
    Vec boresight;
    int tracked;
    Vec scAxis;          // of an align phase angle
    DirType second;      // type of its second direction
    double azimuth;
  };
  // "INERTIAL" and "Boresight" are spelt unlike in other tests, to show that case does not matter
  // in these names. The nadir modes name no boresight and get spacecraft -Y. Azimuths are held in
  // degrees: 0.5 rad reads back as 0.5 / kDegree, about 28.65. The ground track points at a place
  // on the surface, hence no tracked object.
  const Case cases[] = {
      {"<attitude ref='INERTIAL'>" + direction("boresight", 0, 0, 1) + direction("target", 1, 2, 0.5, "EME2000") +
           alignPhaseAngle + "</attitude>",
       Mission::GENERIC, Mode::INERTIAL, Angle::ALIGN_SC_AXIS, {0, 0, 1}, -1, {1, 0, 0}, DirType::COORDINATES, 0.0},
      {sunTracking(30), Mission::SUN_TRACKING, Mode::TRACK, Angle::ALIGN_SC_AXIS, {0, 1, 0}, Env::SUN, {0, 0, 1},
       DirType::COORDINATES, 30.0},
      {"<attitude ref='sunTrackingFixRoll'>" + direction("Boresight", 1, 0, 0) +
           "<fixRoll><azi units='deg'>15</azi></fixRoll></attitude>",
       Mission::SUN_TRACKING_FIXROLL, Mode::TRACK, Angle::ALIGN_SC_AXIS, {1, 0, 0}, Env::SUN, {0, 0, 1},
       DirType::COORDINATES, 15.0},
      {"<attitude ref='occultation'>" + direction("boresight", 0, 0, 1) + "<azi units='rad'>0.5</azi></attitude>",
       Mission::OCCULTATION, Mode::TRACK, Angle::ALIGN_SC_AXIS, {0, 0, 1}, Env::SUN, {0, 0, 1},
       DirType::ORIGIN_TARGET, 0.5 / kDegree},
      {"<attitude ref='nadirPowerOptimised'/>", Mission::NADIR_POWER_OPTIMISED, Mode::TRACK, Angle::POWER_OPTIMISED,
       {0, -1, 0}, Env::MARS, {}, DirType::UNDEFINED, 0.0},
      {"<attitude ref='nadirYawSusp'><azi units='deg'>-20</azi></attitude>", Mission::NADIR_YAW_SUSPENSION,
       Mode::TRACK, Angle::ALIGN_SC_AXIS, {0, -1, 0}, Env::MARS, {1, 0, 0}, DirType::GTRACK_DIR_VEC, -20.0},
      {"<attitude ref='nadirGroundTrack'><azi units='deg'>10</azi><refTime units='min'>2</refTime>"
       "<lon units='deg'>20</lon><lat units='deg'>-5</lat></attitude>",
       Mission::NADIR_GROUND_TRACK, Mode::GROUND_TRACK, Angle::ALIGN_SC_AXIS, {0, -1, 0}, -1, {1, 0, 0},
       DirType::GTRACK_DIR_VEC, 10.0},
  };
  for (const Case& c : cases) {
    Block block(m.pointing.registry());
    // The block is made anew for each case, so nothing set by one attitude can pass for the result
    // of the next.
    ASSERT_TRUE(m.single(singleBlock(c.attitude), block)) << c.attitude << "\n" << m.pointing.texts();
    EXPECT_TRUE(m.messages().empty()) << c.attitude;
    Mission mission = Mission::GENERIC;
    Mode mode = Mode::UNDEFINED;
    Angle angle = Angle::UNDEFINED;
    ASSERT_TRUE(block.getMissionPointingMode(mission) && block.getPointingMode(mode) && block.getPhaseAngleType(angle));
    EXPECT_EQ(mission, c.mission) << c.attitude;
    EXPECT_EQ(mode, c.mode) << c.attitude;
    EXPECT_EQ(angle, c.angle) << c.attitude;
    sims::DirectionDefinition boresight(m.pointing.registry());
    ASSERT_TRUE(block.getBoresight(boresight));
    int frame = -1;
    EXPECT_EQ(coordinatesOf(boresight, frame), c.boresight) << c.attitude;
    EXPECT_EQ(frame, Env::SC);
    EXPECT_EQ(trackedObject(block), c.tracked) << c.attitude;
    // A power optimised angle has no axis pair to read.
    if (c.angle != Angle::ALIGN_SC_AXIS) continue;
    sims::DirectionDefinition scAxis(m.pointing.registry());
    sims::DirectionDefinition second(m.pointing.registry());
    double azimuth = -1.0;
    ASSERT_TRUE(block.getPhaseAngleAlignAxis(scAxis, second, azimuth));
    EXPECT_EQ(coordinatesOf(scAxis, frame), c.scAxis) << c.attitude;
    EXPECT_EQ(second.getDefinitionType(), c.second) << c.attitude;
    // Compared with a tolerance of a few units in the last place, as the occultation case goes
    // through a conversion from radians.
    EXPECT_DOUBLE_EQ(azimuth, c.azimuth) << c.attitude;
  }
}

// Both Sun-tracking modes turn +Z about the requests' own fixed inertial
// direction, (0, -0.3987, 0.9171) in EME2000, of unit length once evaluated
// (its coordinates then read back normalised): not the precise ecliptic pole
// of GSEP, 0.057 degrees away, which would move every Sun-tracking roll by as much.
TEST_F(FDXmlParserTaqModesTest, SunTrackingTurnsAboutTheRequestsFixedInertialDirection) {
  const Vec evaluated{0.0, -0.3986932023388497, 0.9170843638448936};  // divided by its length 1.0000170498546512
  // Both ways of asking for Sun tracking have to give the same pole and the same azimuth of 30
  // degrees.
  for (const std::string& attitude :
       {sunTracking(30), "<attitude ref='sunTrackingFixRoll'>" + direction("boresight", 0, 0, 1) +
                             "<fixRoll><azi units='deg'>30</azi></fixRoll></attitude>"}) {
    Block block(m.pointing.registry());
    ASSERT_TRUE(m.single(singleBlock(attitude), block)) << m.pointing.texts();
    sims::DirectionDefinition scAxis(m.pointing.registry());
    sims::DirectionDefinition pole(m.pointing.registry());
    double azimuth = 0.0;
    ASSERT_TRUE(block.getPhaseAngleAlignAxis(scAxis, pole, azimuth));
    int frame = -1;
    EXPECT_EQ(coordinatesOf(scAxis, frame), (Vec{0, 0, 1})) << attitude;
    EXPECT_EQ(frame, Env::SC);
    // The tolerance leaves room for rounding only. A pole 0.057 degrees away differs by about
    // 0.001, far beyond 1e-15.
    expectNear(coordinatesOf(pole, frame), evaluated, 1e-15, "coordinates");
    EXPECT_EQ(frame, Env::EME2000);
    EXPECT_DOUBLE_EQ(azimuth, 30.0) << attitude;
    // The stored coordinates were checked above; this evaluates the direction, which is what a
    // roll computation would use.
    double poleNow[3];
    ASSERT_TRUE(pole.getDirection(poleNow)) << m.pointing.texts();
    expectNear(vec(poleNow), evaluated, 1e-15, "evaluated direction");
  }
}

// Each attitude has one or two faults, and the whole chain of messages is compared, from the value
// up to the block.
TEST_F(FDXmlParserTaqModesTest, FaultyAttitudesAtTheirLines) {
  const std::string boresight = direction("boresight", 0, 0, 1);
  const std::string target = direction("target", 1, 0, 0, "EME2000");
  struct Case {
    std::string attitude;
    Lines expected;
  };
  // Line breaks show what a message is located by. An invalid attribute value is reported on the
  // line of the attribute, even if its tag opens earlier. A child that is not there is reported at
  // its parent's opening tag, and lacking units at the element, although the value 10 is on the
  // next line. In the ground track case the absent latitude does not stop the longitude from being
  // read, so both errors appear, the absent element first.
  const Case cases[] = {
      {"<attitude>\n</attitude>",
       {"E [timeline.xml:1] Missing reference attribute in attitude element",
        "I Cannot parse attitude without a valid reference"}},
      {"<attitude ref=''/>",
       {"E [timeline.xml:1] No value defined for attribute ref", "I When parsing string value",
        "I Cannot parse attitude without a valid reference"}},
      {"<attitude\nref='nadir'/>", {"E [timeline.xml:2] Invalid pointing nadir"}},
      {"<attitude ref='inertial'>\n" + boresight + target + "</attitude>",
       {"E [timeline.xml:1] Mandatory element <phaseAngle> not found in parent element <attitude>",
        "I When parsing inertial attitude parameters"}},
      {"<attitude ref='inertial'>" + boresight + target + "<phaseAngle\nref='powerOptimised'/></attitude>",
       {"E [timeline.xml:2] Invalid phase angle powerOptimised", "I When parsing phase angle parameters",
        "I When parsing inertial attitude parameters"}},
      {"<attitude ref='inertial'>" + boresight + target + "<phaseAngle ref='align'>\n" + direction("SCAxis", 1, 0, 0) +
           "</phaseAngle></attitude>",
       {"E [timeline.xml:1] Mandatory element <inertialAxis> not found in parent element <phaseAngle>",
        "I When parsing phase angle parameters", "I When parsing inertial attitude parameters"}},
      {"<attitude ref='sunTracking'>" + boresight + "\n<azi units='deg'>north</azi></attitude>",
       {"E [timeline.xml:2] Invalid real value north", "I When parsing azi angle parameter",
        "I When parsing Sun Tracking attitude parameters"}},
      {"<attitude ref='occultation'>" + boresight + "<azi>\n10</azi></attitude>",
       {"E [timeline.xml:1] Missing units, required explicitly here", "I Expected a unit value of type Angle",
        "I When parsing real value 10", "I When parsing azi angle parameter",
        "I When parsing Occultation attitude parameters"}},
      // The yaw suspension adds no context line of its own.
      {"<attitude ref='nadirYawSusp'>\n<azi units='m'>1</azi></attitude>",
       {"E [timeline.xml:2] Invalid unit m", "I Expected a unit value of type Angle",
        "I When parsing real value 1", "I When parsing azi angle parameter"}},
      {"<attitude ref='nadirGroundTrack'>\n<azi units='deg'>0</azi><refTime units='sec'>10</refTime>"
       "<lon units='deg'>x</lon></attitude>",
       {"E [timeline.xml:1] Mandatory element <lat> not found in parent element <attitude>",
        "E [timeline.xml:2] Invalid real value x", "I When parsing target longitude value",
        "I When parsing Nadir Ground Track attitude parameters"}},
  };
  for (const Case& c : cases) {
    Block block(m.pointing.registry());
    EXPECT_FALSE(m.single(singleBlock(c.attitude), block)) << c.attitude;
    EXPECT_EQ(m.messages(), failedAttitude(c.expected)) << c.attitude;
  }
}

// A ground track that fails sets neither its boresight nor its target; what
// was read before the fault stays.
TEST_F(FDXmlParserTaqModesTest, AFailedGroundTrackKeepsWhatItRead) {
  // The longitude is the only value that cannot be read. The azimuth and reference time before it
  // and the latitude after it are valid.
  const std::string groundTrack = "<attitude ref='nadirGroundTrack'><azi units='deg'>5</azi>"
                                  "<refTime units='sec'>10</refTime><lon units='deg'>x</lon><lat units='deg'>1</lat>"
                                  "</attitude>";
  Block partial(m.pointing.registry());
  EXPECT_FALSE(m.single(singleBlock(groundTrack), partial));
  EXPECT_EQ(partial.getMissionPointingModeAsStr(), "Nadir Ground Track");
  EXPECT_FALSE(partial.getDefinedFlags().boresightDefined);
  // The phase angle comes from the azimuth, which was read before the fault, so the block is left
  // partly filled.
  EXPECT_TRUE(partial.getDefinedFlags().phaseAngleDefined);
  // The boresight was all the block lacked: the reference time is there, and no target.
  partial.setBoresight(BlockBuilder(m.pointing.registry()).scAxis(0, -1, 0), false);
  double refTime = 0.0;
  EXPECT_FALSE(partial.getTargetRefTime(refTime));
  EXPECT_TRUE(m.pointing.mentions("Block definition is missing the pointing mode")) << m.pointing.texts();
}

// Flips centred on their times, from the block start; each lasts the
// configured flip duration, which must be there and positive.
TEST_F(FDXmlParserTaqModesTest, NadirPowerOptimisedFlips) {
  auto nadirBlock = [](const std::string& flips) {
    return "<block ref='OBS'><startTime units='sec'>1000</startTime><endTime units='sec'>5000</endTime>\n"
           "<attitude ref='nadirPowerOptimised'>" +
           flips + "</attitude></block>";
  };
  // The good flips are at 1500 s and at 50 min, which is 3000 s, the same times as in the case
  // with two flips. The same starts are therefore expected.
  const std::string twoFlips =
      "<flipTime units='sec'>1500</flipTime>\n<flipTime units='sec'>soon</flipTime><flipTime units='min'>50</flipTime>";
  const std::string nadirContext = "I When parsing Nadir Power Optimised attitude parameters";
  struct Case {
    const char* name;
    // Zero is a configured value and is refused as not positive, whereas a negative number here
    // means that no duration is set at all.
    double duration;  // negative: not configured
    std::string flips;
    std::vector<double> starts;  // of a flip power optimised phase angle
    Lines messages;              // of a failed block
  };
  // A flip is stored by its start, counted from the block start at 1000 s: with 600 s duration,
  // 1500 - 300 - 1000 = 200 and 3000 - 300 - 1000 = 1700. An unreadable flip fails the block, but
  // the readable ones are still set.
  const Case cases[] = {
      {"no flip", 600.0, "", {}, {}},
      {"two flips", 600.0, "<flipTime units='sec'>1500</flipTime><flipTime units='sec'>3000</flipTime>", {200, 1700}, {}},
      {"an unreadable flip among good ones", 600.0, twoFlips, {200, 1700},
       {"E [timeline.xml:3] Invalid real value soon", "E When parsing flip time: soon", nadirContext}},
      {"flips of no duration", 0.0, "<flipTime units='sec'>1500</flipTime>", {},
       {"E <no prefix FDXmlParser> BlockDefinition: Cannot set phase angle flip power optimised parameters",
        "I <no prefix FDXmlParser> BlockDefinition: Flip duration values must be positive",
        nadirContext}},
      {"no flip duration configured", -1.0, "<flipTime units='sec'>1500</flipTime>", {},
       {"E Cannot get configuration parameter PID_AC_FLIPDURATION", nadirContext}},
  };
  for (const Case& c : cases) {
    // A module for each case keeps a configured duration from reaching the next one; the last case
    // depends on none being there.
    TaqModule module(false);
    if (c.duration >= 0.0) module.setDuration(sims::ConfigDefinitions::PID_AC_FLIPDURATION, c.duration);
    // The empty text adds no block but makes the parser look up the environment's objects. Nadir
    // pointing follows Mars and would fail without its id.
    module.parser->parsePTRData("", H::TIMELINE_BLOCKS, P::TIMELINE_MODE);
    Block block(module.pointing.registry());
    const bool ok = module.single(nadirBlock(c.flips), block);
    EXPECT_EQ(ok, c.messages.empty()) << c.name;
    if (!ok) {
      Lines expected = c.messages;
      expected.insert(expected.end(), std::begin(kSingleBlockContexts), std::end(kSingleBlockContexts));
      EXPECT_EQ(module.messages(), expected) << c.name;
    }
    // No expected starts means either that no flips were requested, which leaves a plain power
    // optimised angle, or that the block failed and has no flips to compare.
    if (c.starts.empty()) {
      if (ok) {
        Angle angle = Angle::UNDEFINED;
        ASSERT_TRUE(block.getPhaseAngleType(angle));
        EXPECT_EQ(angle, Angle::POWER_OPTIMISED) << c.name;
        EXPECT_EQ(block.getPhaseAngleYDir(), Block::YDir_e::MINUS_Y);
      }
      continue;
    }
    sims::DirectionDefinition coolAxis(module.pointing.registry());
    int count = 0;
    const double* starts = nullptr;
    const double* durations = nullptr;
    ASSERT_TRUE(block.getPhaseAngleFlipPowOpt(coolAxis, count, starts, durations)) << module.pointing.texts();
    // Fatal, because the loop indexes the expected starts up to the count returned.
    ASSERT_EQ(count, static_cast<int>(c.starts.size())) << c.name;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(starts[i], c.starts[static_cast<std::size_t>(i)]) << c.name;
      // The literal holds because the cases that reach this loop are those configured with 600 s.
      EXPECT_EQ(durations[i], 600.0) << c.name;
    }
    int frame = -1;
    EXPECT_EQ(coordinatesOf(coolAxis, frame), (Vec{0, 0, -1}));
  }
}

// What the roll is fixed at: a time counted from the block start, centre or
// end, a height of the Sun line, or its minimum height.
TEST_F(FDXmlParserTaqModesTest, FixedRollReferences) {
  using TimeRef = Block::TimeRef_e;
  using RefType = Block::RefType_e;
  auto fixRoll = [](const std::string& reference) {
    return singleBlock("<attitude ref='sunTrackingFixRoll'>" + direction("boresight", 0, 0, 1) +
                       "<fixRoll><azi units='deg'>12</azi>\n" + reference + "</fixRoll></attitude>");
  };
  struct Case {
    std::string reference;
    RefType refType;
    TimeRef timeRef;
    double time;
    double height;
  };
  // Times are held in seconds and heights in metres: 5 min gives 300, "000T00:10:00.250" gives
  // 600.25 and 250 km gives 250000. Zero is a valid time from the block start. The content of
  // minHeight is ignored, so even "whatever" passes, and a fixRoll without a reference has type
  // NONE.
  const Case read[] = {
      {"", RefType::NONE, TimeRef::NONE, 0.0, 0.0},
      {"<refTime ref='blockCenter' units='min'>5</refTime>", RefType::REF_TIME, TimeRef::BLOCK_CENTER, 300.0, 0.0},
      {"<refTime ref='blockEnd' units='DHMS'>000T00:10:00.250</refTime>", RefType::REF_TIME, TimeRef::BLOCK_END,
       600.25, 0.0},
      {"<refTime ref='blockStart' units='sec'>0</refTime>", RefType::REF_TIME, TimeRef::BLOCK_START, 0.0, 0.0},
      {"<refHeight units='km'>250</refHeight>", RefType::REF_HEIGHT, TimeRef::NONE, 0.0, 250000.0},
      {"<minHeight>whatever</minHeight>", RefType::MIN_HEIGHT, TimeRef::NONE, 0.0, 0.0},
  };
  for (const Case& c : read) {
    Block block(m.pointing.registry());
    ASSERT_TRUE(m.single(fixRoll(c.reference), block)) << c.reference << "\n" << m.pointing.texts();
    sims::DirectionDefinition scAxis(m.pointing.registry());
    sims::DirectionDefinition nadir(m.pointing.registry());
    double azimuth = 0.0;
    // Time and height begin at -1, which no case expects, so a getter that left them alone would
    // be noticed.
    double time = -1.0;
    double height = -1.0;
    TimeRef timeRef = TimeRef::BLOCK_END;
    RefType refType = RefType::MIN_HEIGHT;
    ASSERT_TRUE(block.getSunTrackingFixRoll(scAxis, nadir, azimuth, time, timeRef, height, refType));
    EXPECT_EQ(refType, c.refType) << c.reference;
    EXPECT_EQ(timeRef, c.timeRef) << c.reference;
    EXPECT_EQ(time, c.time) << c.reference;
    EXPECT_EQ(height, c.height) << c.reference;
    EXPECT_EQ(azimuth, 12.0);
    // Spacecraft +Z against the direction from the spacecraft to Mars.
    int frame = -1;
    EXPECT_EQ(coordinatesOf(scAxis, frame), (Vec{0, 0, 1}));
    sims::PositionDefinition from(m.pointing.registry());
    sims::PositionDefinition to(m.pointing.registry());
    // Begins as true, the opposite of what is expected, so the check below shows that the call
    // sets it.
    bool derivative = true;
    ASSERT_TRUE(nadir.getOriginTarget(from, to, derivative));
    int origin = -1;
    int target = -1;
    EXPECT_TRUE(from.getObject(origin) && to.getObject(target));
    EXPECT_EQ(origin, Env::QENTSAT);
    EXPECT_EQ(target, Env::MARS);
    EXPECT_FALSE(derivative);
  }

  const std::string context = "I When parsing reference time attribute";
  const std::string fixRollContext = "I When parsing Sun Tracking Fix Roll attitude parameters";
  struct Fault {
    std::string reference;
    Lines messages;
  };
  // Unlike the names of modes and elements, the value of ref is matched with its case:
  // "BlockStart" is refused. Units that are absent, empty or of the wrong kind give three
  // different messages. Time and height exclude each other, and minHeight excludes both; these
  // conflicts are reported without a context line for the reference.
  const Fault faults[] = {
      {"<refTime ref='BlockStart' units='sec'>5</refTime>",
       {"E [timeline.xml:2] Invalid delta time type: \"BlockStart\"", context}},
      {"<refTime ref='blockStart'>5</refTime>",
       {"E [timeline.xml:2] Mandatory attribute \"units\" not found in element <refTime>", context}},
      {"<refTime ref='blockStart' units='sec'>-5</refTime>", {"E [timeline.xml:2] Negative time not allowed", context}},
      {"<refTime ref='blockStart' units='sec'>10 s</refTime>",
       {"E [timeline.xml:2] Invalid real value 10 s", "I Multiple values not allowed here", context}},
      {"<refTime ref='blockStart' units=''>5</refTime>",
       {"E [timeline.xml:2] Missing units value, required explicitly here", "I When parsing real value 5", context}},
      {"<refTime ref='blockStart' units='deg'>5</refTime>",
       {"E [timeline.xml:2] Invalid unit deg", "I Expected a unit value of type Delta time",
        "I When parsing real value 5", context}},
      {"<refTime ref='blockStart' units='sec'>5</refTime><refHeight units='km'>1</refHeight>",
       {"E [timeline.xml:2] Cannot define refTime and refHeight at the same time"}},
      {"<refHeight units='km'>1</refHeight><minHeight/>",
       {"E [timeline.xml:2] Cannot define minHeight together with refTime or refHeight"}},
      {"<refHeight>1</refHeight>",
       {"E [timeline.xml:2] Missing units, required explicitly here", "I Expected a unit value of type Distance",
        "I When parsing real value 1"}},
  };
  for (const Fault& f : faults) {
    Block block(m.pointing.registry());
    EXPECT_FALSE(m.single(fixRoll(f.reference), block)) << f.reference;
    // The order is that of the nesting: the fault, the fixed roll attitude, then the block's three
    // lines.
    Lines expected = f.messages;
    expected.push_back(fixRollContext);
    EXPECT_EQ(m.messages(), failedAttitude(expected)) << f.reference;
  }
  // Without an azimuth the element fails, though the fixed roll is set.
  Block noAzimuth(m.pointing.registry());
  EXPECT_FALSE(m.single(singleBlock("<attitude ref='sunTrackingFixRoll'>" + direction("boresight", 0, 0, 1) +
                                    "<fixRoll/></attitude>"),
                        noAzimuth));
  EXPECT_EQ(m.messages(), failedAttitude({"E [timeline.xml:1] Mandatory element <azi> not found in parent element <fixRoll>",
                                          fixRollContext}));
}

// Offset angles without an axis of their own turn about spacecraft +X, as a default.
TEST_F(FDXmlParserTaqModesTest, OffsetReferenceAxes) {
  // The offsets themselves are valid and do not name an axis, so the axis of the block depends on
  // the element in front of them alone.
  const std::string fixedOffsets = "<offsetAngles ref='fixed'><aAngle units='deg'>1</aAngle></offsetAngles>";
  struct Case {
    std::string offsets;
    Vec axis;        // of the block; zero: none
    bool given;      // the request named it
  };
  // The getter returns the default and a requested axis alike; the given flag is what keeps them
  // apart. The third case shows that an axis may also be given in the inertial frame.
  const Case cases[] = {
      {fixedOffsets, {1, 0, 0}, false},
      {direction("offsetRefAxis", 0, 0, 1) + fixedOffsets, {0, 0, 1}, true},
      {direction("offsetRefAxis", 0, 0, 1, "EME2000"), {0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    Block block(m.pointing.registry());
    ASSERT_TRUE(m.single(singleBlock(sunTracking(0, c.offsets)), block)) << c.offsets << m.pointing.texts();
    sims::DirectionDefinition axis(m.pointing.registry());
    ASSERT_TRUE(block.getOffsetRefAxis(axis));
    int frame = -1;
    EXPECT_EQ(coordinatesOf(axis, frame), c.axis) << c.offsets;
    EXPECT_EQ(block.getDefinedFlags().offsetRefAxisDefined, c.given) << c.offsets;
  }
  // An axis that is not read gets no default in its place.
  Block unread(m.pointing.registry());
  // The axis has only its x component and cannot be read. Falling back to +X would hide that the
  // request asked for a different one.
  EXPECT_FALSE(m.single(singleBlock(sunTracking(0, "<offsetRefAxis frame='SC'><x>1</x></offsetRefAxis>" + fixedOffsets)),
                        unread));
  // Searched for two lines instead of compared whole, as the point is which step reported: reading
  // the axis did, setting a default did not.
  const Lines messages = m.messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "I When parsing offset reference axis"), messages.end());
  EXPECT_EQ(std::find(messages.begin(), messages.end(), "I When setting the block default offset reference axis"),
            messages.end());
}

// Without a lookup, or in an environment without them, the Sun and Mars are
// unknown: the modes that follow them fail instead of following object 0.
TEST(FDXmlParserTaqObjects, ModesFailWithoutTheirObjects) {
  const std::string sun = singleBlock(sunTracking(10));
  const std::string mars = singleBlock("<attitude ref='nadirYawSusp'>\n<azi units='deg'>0</azi></attitude>");
  // No file names were set on these parsers, so the messages carry "<timeline blocks>" in the
  // place of a file name.
  const Lines missingSun = failedAttitude({"E [<timeline blocks>:1] Missing environment object SUN",
                                           "I Object SUN is not part of the environment setup",
                                           "I When parsing Sun Tracking attitude parameters"});
  // The yaw suspension adds no context line, hence one line fewer than for the Sun.
  const Lines missingMars = failedAttitude(
      {"E [<timeline blocks>:1] Missing environment object MARS", "I Object MARS is not part of the environment setup"});

  GrammarModuleOf<sims::FDXmlParserTaq> fresh;
  // The ids stay unknown until a parse operation has looked them up, and parseSingleBlock, called
  // below, does not do so by itself.
  EXPECT_EQ(fresh.parser->getMarsObjectId(), sims::FDXmlParserTaq::UNKNOWN_OBJECT);
  Block block(fresh.pointing.registry());
  EXPECT_FALSE(fresh.parser->parseSingleBlock(mars.c_str(), block));
  EXPECT_EQ(fresh.messages(), missingMars);

  // The fixed roll looks at Mars: without it the roll is not fixed, and the attitude fails.
  GrammarModuleOf<sims::FDXmlParserTaq> noMars;
  sims::EnvironmentIF::EnvironmentSetup_s setup = OrbitEnvironment::setup();
  // Objects are looked up by name, so renaming the entry makes Mars unknown although the object
  // keeps its place in the list.
  setup.objects[Env::MARS].name = "ARES";
  // Has to come before parsePTRData, which takes the ids from the environment set at that time.
  noMars.pointing.environment->setEnvironmentSetup(setup, &noMars.pointing.orbit);
  // Succeeds with Mars unknown: the lookup reports nothing, and the error comes only when an
  // attitude needs the object.
  ASSERT_TRUE(noMars.parser->parsePTRData("", H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  const std::string fixRoll = singleBlock("<attitude ref='sunTrackingFixRoll'>" + direction("boresight", 0, 1, 0) +
                                          "<fixRoll><azi units='deg'>5</azi></fixRoll></attitude>");
  Block rolled(noMars.pointing.registry());
  EXPECT_FALSE(noMars.parser->parseSingleBlock(fixRoll.c_str(), rolled));
  EXPECT_EQ(noMars.messages(), failedAttitude({"E [<timeline blocks>:0] Missing environment object MARS",
                                               "I Object MARS is not part of the environment setup",
                                               "I When parsing Sun Tracking Fix Roll attitude parameters"}));

  GrammarModuleOf<sims::FDXmlParserTaq> renamed;
  // The setup is the one changed above, where Mars is already called ARES. Now neither object can
  // be found.
  setup.objects[Env::SUN].name = "SOL";
  renamed.pointing.environment->setEnvironmentSetup(setup, &renamed.pointing.orbit);
  ASSERT_TRUE(renamed.parser->parsePTRData("", H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_EQ(renamed.parser->getSunObjectId(), sims::FDXmlParserTaq::UNKNOWN_OBJECT);
  // Earth keeps its name and is found, which shows that the lookup did run and that an unknown
  // object does not stop it.
  EXPECT_EQ(renamed.parser->getEarthObjectId(), Env::EARTH);
  for (const auto& [text, expected] : {std::make_pair(sun, missingSun), std::make_pair(mars, missingMars)}) {
    // The parser is called directly here, so without this the second round would still see the
    // messages of the first.
    renamed.clear();
    Block other(renamed.pointing.registry());
    EXPECT_FALSE(renamed.parser->parseSingleBlock(text.c_str(), other));
    EXPECT_EQ(renamed.messages(), expected);
  }
}

}  // namespace
