/*
 * Compares the text dumps of blocks and definitions with exact expected output. Definitions are
 * filled through their setters, stored in the block handler where a list is dumped, and printed
 * into a string through a small helper. The dumps show what is held at that moment without
 * evaluating it, and mark absent or unprintable parts instead of failing. Column widths, indents
 * and units are part of the expected text, so a change of layout must be made here too.
 */
#include "attitude/pointing/BlockHandler.h"
#include "tests/attitude/pointing/WriterTesting.h"

#include <sstream>

namespace {

using qent_test::OrbitEnvironment;
using Block = sims::BlockDefinition;

class DumpTest : public qent_test::WriterFixture {
protected:
  // Takes the dump as a callable on a stream, so handler lists and single definitions go through
  // the same path.
  template <class Dump>
  static std::string text(Dump dump) {
    std::ostringstream os;
    dump(os);
    return os.str();
  }
};

TEST_F(DumpTest, APredefinedBlockIsDumpedWithItsNestedDefinitions) {
  auto* b = new Block(module.registry());
  // Having a name of its own puts the block in the predefined list when it is added; the unnamed
  // block in the next test ends up in the timeline list.
  b->setCurrentName("OBS_T");
  b->setTrackPointing(make.object(OrbitEnvironment::MARS), make.inertial(0.0, 1.0, 0.0), 2500.0);
  const double starts[2] = {100.0, 400.0};
  const double durations[2] = {60.0, 20.0};
  // Entry i of both arrays describes one flip: 100 with 60, then 400 with 20. The cool axis has
  // not been evaluated, so its frame is printed as UNDEFINED and its vector in the reference frame
  // as zeros.
  b->setPhaseAngleFlipPowOpt(make.scAxis(1.0, 0.0, 0.0), 2, starts, durations, false);
  // Parallel arrays again: custom point 2 is 30 seconds with an x angle of -0.25 and a y angle of
  // 2.5.
  const double deltaTimes[2] = {0.0, 30.0};
  const double xAngles[2] = {0.5, -0.25};
  const double xRates[2] = {0.01, 0.02};
  const double yAngles[2] = {1.5, 2.5};
  const double yRates[2] = {0.03, 0.04};
  // The last two arrays are left out as null, and the dump prints no lines for them.
  b->setCustomOffsetAngles(5.0, 2, deltaTimes, xAngles, xRates, yAngles, yRates, nullptr, nullptr);
  b->addCommentText("c1");
  // Times count in seconds from noon on 1 January 2000, so 86400 prints as noon the next day. The
  // end lies 60 years on, about 2060, and is expected to print as invalid instead of as a date.
  b->setInputTimeRange(86400.0, 60.0 * 365.25 * 86400.0);
  module.blocks->addItem(*b);
  // The whole text is compared, so options that were never set appear too, marked as undefined or
  // UNDEFINED.
  EXPECT_EQ(text([&](std::ostream& os) { module.blocks->dumpPredefinedBlockList(os); }),
            "Found 1 predefined block\n"
            "Predefined block: 1 (index = 0)\n"
            "   Current name              = OBS_T\n"
            "   Maintenance block         = FALSE\n"
            "   Internal slews            = FALSE\n"
            "   Allow attitude            = FALSE\n"
            "   Allow HGA request         = TRUE\n"
            "   Allow MGA request         = TRUE\n"
            "   Input start time          = 2000-01-02T12:00:00\n"
            "   Input end time            = <invalid>\n"
            "   Boresight                 = <undefined>\n"
            "   Phase angle type          = FLIP_PO\n"
            "   Cool axis:\n"
            "      Reference frame  = UNDEFINED\n"
            "      Direction type   = COORDINATES\n"
            "      Coordinates:\n"
            "         Input frame      = SC\n"
            "         Input type       = CARTESIAN\n"
            "         Direction [X]    = 1\n"
            "         Direction [Y]    = 0\n"
            "         Direction [Z]    = 0\n"
            "      Direction in reference frame:\n"
            "         Direction [X]    = 0\n"
            "         Direction [Y]    = 0\n"
            "         Direction [Z]    = 0\n"
            "   Number of flips           = 2\n"
            "   Flip 1:\n"
            "      Flip start time        = 100 (seconds)\n"
            "      Flip duration          = 60 (seconds)\n"
            "   Flip 2:\n"
            "      Flip start time        = 400 (seconds)\n"
            "      Flip duration          = 20 (seconds)\n"
            "   Pointing mode             = TRACK\n"
            "   Track target:\n"
            "      Position type    = OBJECT\n"
            "      Position object  = MARS\n"
            "   Distance              = 2500 (meters)\n"
            "   Track target offset direction:\n"
            "      Reference frame  = INERTIAL\n"
            "      Direction type   = COORDINATES\n"
            "      Coordinates:\n"
            "         Input frame      = EME2000\n"
            "         Input type       = CARTESIAN\n"
            "         Direction [X]    = 0\n"
            "         Direction [Y]    = 1\n"
            "         Direction [Z]    = 0\n"
            "      Direction in reference frame:\n"
            "         Direction [X]    = 0\n"
            "         Direction [Y]    = 1\n"
            "         Direction [Z]    = 0\n"
            "   Target reference time     = <undefined>\n"
            "   Offset reference axis     = <undefined>\n"
            "   Offset angles type        = CUSTOM\n"
            "   Custom reference time     = 5 (seconds)\n"
            "   Custom number of points   = 2\n"
            "   Custom point 1:\n"
            "      Delta time             = 0 (seconds)\n"
            "      X angle                = 0.5 (degrees)\n"
            "      X rate                 = 0.01 (deg/sec)\n"
            "      Y angle                = 1.5 (degrees)\n"
            "      Y rate                 = 0.03 (deg/sec)\n"
            "   Custom point 2:\n"
            "      Delta time             = 30 (seconds)\n"
            "      X angle                = -0.25 (degrees)\n"
            "      X rate                 = 0.02 (deg/sec)\n"
            "      Y angle                = 2.5 (degrees)\n"
            "      Y rate                 = 0.04 (deg/sec)\n"
            "   Derived phase angle type  = UNDEFINED\n"
            "   HGA request               = UNDEFINED\n"
            "   MGA request               = UNDEFINED\n"
            "   Comment text = [c1]\n");
}

TEST_F(DumpTest, ListsCountTheirEntries) {
  // An empty list prints one sentence and no header.
  EXPECT_EQ(text([&](std::ostream& os) { module.blocks->dumpTimelineBlockList(os); }), "No timeline blocks found\n");
  EXPECT_EQ(text([&](std::ostream& os) { module.blocks->dumpSurfaceDefList(os); }), "No surface definitions found\n");
  for (int id : {OrbitEnvironment::SUN, OrbitEnvironment::EARTH}) {
    // addItem takes a reference, so each heap copy is dereferenced on the way in and is not
    // deleted here.
    module.blocks->addItem(*new sims::PositionDefinition(make.object(id)));
  }
  // The heading changes between singular and plural with the count. Entries are numbered from 1,
  // with the index from 0 beside them.
  EXPECT_EQ(text([&](std::ostream& os) { module.blocks->dumpPositionDefList(os); }),
            "Found 2 position definitions\n"
            "Position definition: 1 (index = 0)\n"
            "   Position type    = OBJECT\n   Position object  = SUN\n"
            "Position definition: 2 (index = 1)\n"
            "   Position type    = OBJECT\n   Position object  = EARTH\n");
  auto* unnamed = new Block(module.registry());
  // No block called OBS_T exists in this test's module, since each test gets a new fixture. The
  // dump prints the name without looking it up.
  unnamed->setReferenceName("OBS_T");
  unnamed->setGroundTrackPointing(make.landmark(10.0, 20.0));
  module.blocks->addItem(*unnamed);
  // A block without a name of its own has no allowance lines.
  const std::string timeline = text([&](std::ostream& os) { module.blocks->dumpTimelineBlockList(os); });
  // Compares the part ahead of the boresight line. If that line were missing, find would return
  // npos and the whole dump would be compared, which fails the test.
  EXPECT_EQ(timeline.substr(0, timeline.find("   Boresight")),
            "Found 1 timeline block\nTimeline block: 1 (index = 0)\n"
            "   Reference name            = OBS_T\n"
            "   Maintenance block         = FALSE\n"
            "   Internal slews            = FALSE\n");
  // The basic dump is a shorter selection that adds the slew behaviour and the pointing mode. The
  // indent passed in goes in front of every line.
  EXPECT_EQ(text([&](std::ostream& os) { unnamed->dumpBasicData(os, "      "); }),
            "      Reference name    = OBS_T\n"
            "      Maintenance block = FALSE\n"
            "      Internal slews    = FALSE\n"
            "      Behave like slew    = FALSE\n"
            "      Pointing mode     = GROUND_TRACK\n");
}

TEST_F(DumpTest, DefinitionsShowWhatTheyHoldAndMarkWhatTheyLack) {
  sims::DirectionDefinition groundTrack(module.registry());
  groundTrack.setGTrackDirVec(make.object(OrbitEnvironment::QENTSAT), make.marsSphere());
  // Marked dynamic by hand, with no evaluation behind it; the dump gives the frame as INERTIAL. A
  // ground track is printed with type UNDEFINED.
  groundTrack.setIsDynamic(true);
  EXPECT_EQ(text([&](std::ostream& os) { groundTrack.dumpData(os, ""); }),
            "Reference frame  = INERTIAL\nDirection type   = UNDEFINED\n");

  sims::DirectionDefinition crossed(module.registry());
  crossed.setCrossDirVec(make.scAxis(1.0, 0.0, 0.0), make.scAxis(0.0, 1.0, 0.0));
  const std::string crossText = text([&](std::ostream& os) { crossed.dumpData(os, ""); });
  // Looks for fragments instead of the full text: the type line, the start of the first part
  // indented by three spaces, and the heading of the second part.
  EXPECT_NE(crossText.find("Direction type   = CROSS_DIR_VEC\nDirection vector 1:\n   Reference frame  = UNDEFINED\n"),
            std::string::npos);
  EXPECT_NE(crossText.find("\nDirection vector 2:\n"), std::string::npos);

  // Has a name and a frame and nothing else, so each of the other parts must be marked as
  // undefined without an error.
  sims::SurfaceDefinition bare(module.registry());
  bare.setCurrentName("BARE");
  bare.setFrame(OrbitEnvironment::MARS_FIXED);
  EXPECT_EQ(text([&](std::ostream& os) { bare.dumpData(os, " "); }),
            " Current name     = BARE\n"
            " Origin position  = <undefined>\n"
            " Reference frame  = IAU_MARS\n"
            " Semi axis        = <undefined>\n"
            " Attitude         = <undefined>\n");

  sims::PositionDefinition xyz(module.registry());
  const double coordinates[3] = {1.0, 2.0, 3.0};
  // 42 is not a frame of the environment. The dump prints UNKNOWN and carries on with the
  // coordinates, which stay in metres here, whereas the XML writer converts them to kilometres.
  xyz.setLandmark(OrbitEnvironment::MARS, 42, coordinates);
  EXPECT_EQ(text([&](std::ostream& os) { xyz.dumpData(os, ""); }),
            "Position type    = LANDMARK_XYZ\nPosition object  = MARS\nPosition frame   = UNKNOWN\n"
            "Position [X]     = 1 (meters)\nPosition [Y]     = 2 (meters)\nPosition [Z]     = 3 (meters)\n");
  // The failed frame lookup leaves this one message. As the whole text is compared, the dumps
  // before it must not have logged anything.
  EXPECT_EQ(module.texts(), "EnvironmentHandler: Invalid environment frame\n");
}

}  // namespace
