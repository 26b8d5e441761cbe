/*
 * Checks the exact XML text that a timeline block definition is written as. A test fills a
 * definition through its setters, hands it to the fixture's block(), expectInner() or
 * expectFailure(), and states the text, success flag or messages it expects. Many setters end in a
 * flag that is true for a derived value and false for a given one, and derived values stay out of
 * the text unless writeAllElements is set. Times are seconds from 2000-01-01T12:00:00, so kDay
 * appears as 2000-01-02T12:00:00. Lengths go in as metres and come out as kilometres.
 */
#include "tests/attitude/pointing/WriterTesting.h"

namespace {

using qent_test::kDay;
using qent_test::OrbitEnvironment;
using Block = sims::BlockDefinition;
using MissionMode = Block::MissionPointingMode_e;

// Adds two prepared definitions to the writer fixture, which supplies the module, the make builder
// and the writing calls. Both helpers return by value, so a test can change what it gets without
// touching another test.
class GenericBlockWriterTest : public qent_test::WriterFixture {
protected:
  // Boresight +Z, an align phase angle and an inertial target, all given.
  Block inertialBlock() {
    Block b(module.registry());
    b.setBoresight(make.scAxis(0.0, 0.0, 1.0), false);
    // The alignment needs a pair of axes: spacecraft +X first, then the inertial direction +Z.
    // They come out as SCAxis and inertialAxis in that order.
    b.setPhaseAngleAlignAxis(make.scAxis(1.0, 0.0, 0.0), make.inertial(0.0, 0.0, 1.0), false);
    // A unit target: evaluation normalises what it is given.
    b.setInertialPointing(make.inertial(0.6, 0.0, -0.8));
    // The first flag marks the target as given, which puts the target element into the text.
    b.setPointingParamsDefined(true, false, false, false);
    return b;
  }
  // The landmark is Cartesian, in metres: 1000.0 and 3.4e6 are written as 1 and 3400 km. The
  // failure test relies on it not being spherical, because the nadir ground track mode refuses it
  // for that reason.
  sims::PositionDefinition landmarkXyz() const {
    sims::PositionDefinition p(module.registry());
    const double xyz[3] = {1000.0, 0.0, 3.4e6};
    p.setLandmark(OrbitEnvironment::MARS, OrbitEnvironment::MARS_FIXED, xyz);
    return p;
  }
};

// The indentation is part of the value. Six spaces suit a boresight directly inside the block's
// attitude; one nested a level deeper has to be spelled out separately, as in the derived attitude
// wrapper case.
const char* const kBoresightZ =
    "      <boresight frame=\"SC\">\n         <x> 0 </x>\n         <y> 0 </y>\n         <z> 1 </z>\n"
    "      </boresight>\n";

// With no times, attitude or metadata the writer closes the block tag at once instead of writing
// an opening and a closing tag. The name attribute appears when a current name is set, with &
// escaped as &amp;.
TEST_F(GenericBlockWriterTest, ABlockWithNothingToWriteIsOneEmptyElement) {
  Block named(module.registry());
  named.setCurrentName("N&1");
  named.setReferenceName("OBS_A");
  Block referring(module.registry());
  referring.setReferenceName("OBS_A");
  Block gsep(module.registry());
  gsep.setGSEPPointing(true, false, false);
  // The cases hold pointers, so the three blocks above must stay alive until the loop has
  // finished.
  const struct {
    const Block* block;
    const char* expected;
  } cases[] = {{&named, "<block name=\"N&amp;1\" ref=\"OBS_A\" />\n"},
               {&referring, "<block ref=\"OBS_A\" />\n"},
               {&gsep, "<block ref=\"GSEP\" />\n"}};
  for (const auto& c : cases) {
    // Starting from false means that a call which never sets the flag fails the check below.
    bool ok = false;
    EXPECT_EQ(block(*c.block, ok), c.expected);
    EXPECT_TRUE(ok);
  }
  bool ok = false;
  // A block without a reference name is written as OBS. The last argument is the indentation put
  // before the element, here two spaces.
  EXPECT_EQ(block(Block(module.registry()), ok, 0.0, 0.0, {}, 0, {}, false, "  "), "  <block ref=\"OBS\" />\n");
}

// Covers the full element order in one text: times, attitude, then metadata. The comparison is on
// the whole string, so a changed order, space or number format breaks it.
TEST_F(GenericBlockWriterTest, AGivenBlockIsWrittenWithItsTimesAttitudeAndMetadata) {
  Block b = inertialBlock();
  b.setHGARequest(Block::HGARequest_e::TRACK, false);
  // The maintenance number is padded to four digits, 12 becoming 0012, while the 7 passed to
  // block() below is padded to three and becomes 007.
  b.setMaintBlockNumber(12);
  b.addCommentText("a<b & c");
  // The off-loading start counts from the block start: kDay + 60 s gives 12:01:00. The 30.0 has no
  // element in the expected text.
  b.setWolTime({60.0}, {30.0});
  // The samples are turned into one list per component, in kilometres: 1500.0 and -250.0 become
  // "1.5 -0.25" along track, and 1.0 becomes 0.001 radially. The second sample, 1800 s later,
  // gives the epoch 12:30:00.
  const std::vector<sims::TimelineDefinitions::PositionError_s> errors = {{kDay, 1500.0, 0.0, 1.0},
                                                                          {kDay + 1800.0, -250.0, 2000.0, 0.0}};
  bool ok = false;
  EXPECT_EQ(block(b, ok, kDay, kDay + 3600.0, {}, 7, errors),
            "<block ref=\"OBS\">\n"
            "   <startTime> 2000-01-02T12:00:00 </startTime>\n"
            "   <endTime> 2000-01-02T13:00:00 </endTime>\n"
            "   <attitude ref=\"inertial\">\n"
            "      <boresight frame=\"SC\">\n"
            "         <x> 0 </x>\n         <y> 0 </y>\n         <z> 1 </z>\n"
            "      </boresight>\n"
            "      <phaseAngle ref=\"align\">\n"
            "         <SCAxis frame=\"SC\">\n"
            "            <x> 1 </x>\n            <y> 0 </y>\n            <z> 0 </z>\n"
            "         </SCAxis>\n"
            "         <inertialAxis frame=\"EME2000\">\n"
            "            <x> 0 </x>\n            <y> 0 </y>\n            <z> 1 </z>\n"
            "         </inertialAxis>\n"
            "      </phaseAngle>\n"
            "      <target frame=\"EME2000\">\n"
            "         <x> 0.6 </x>\n         <y> 0 </y>\n         <z> -0.8 </z>\n"
            "      </target>\n"
            "   </attitude>\n"
            "   <metadata>\n"
            "      <vstpNumber> 007 </vstpNumber>\n"
            "      <mntBlockNumber> 0012 </mntBlockNumber>\n"
            "      <positionError>\n"
            "         <epoch units=\"dhms\"> 2000-01-02T12:00:00 2000-01-02T12:30:00 </epoch>\n"
            "         <alongtrack units=\"km\"> 1.5 -0.25 </alongtrack>\n"
            "         <crosstrack units=\"km\"> 0 2 </crosstrack>\n"
            "         <radial units=\"km\"> 0.001 0 </radial>\n"
            "      </positionError>\n"
            "      <hgaRequest> track </hgaRequest>\n"
            "      <comment> a&lt;b &amp; c </comment>\n"
            "      <wolTimes>\n"
            "         <epoch> 2000-01-02T12:01:00 </epoch>\n"
            "      </wolTimes>\n"
            "   </metadata>\n"
            "</block>\n");
  EXPECT_TRUE(ok);
  // A successful write must also leave no message behind.
  EXPECT_EQ(module.texts(), "");
}

// The metadata element is opened on demand, so the first three cases expect no trace of it, not
// even an empty pair of tags. Off-loading times do appear in the previous test, where other
// entries have already opened the metadata.
TEST_F(GenericBlockWriterTest, MetadataOpensOnlyForWhatItMustCarry) {
  // One sample at the block start: 1500.0, -20.0 and 3.0 m become 1.5, -0.02 and 0.003 km.
  const auto errorAtStart = std::vector<sims::TimelineDefinitions::PositionError_s>{{kDay, 1500.0, -20.0, 3.0}};
  const struct {
    std::function<void(Block&)> change;
    std::vector<sims::TimelineDefinitions::PositionError_s> errors;
    const char* metadata;
  } cases[] = {
      // Off-loading times alone, a maintenance HGA request and a derived maintenance number stay out.
      {[](Block& b) { b.setWolTime({60.0}, {30.0}); }, {}, ""},
      {[](Block& b) { b.setHGARequest(Block::HGARequest_e::MAINT, false); }, {}, ""},
      {[](Block& b) {
         // The order matters: the number is set first, then the reset makes it count as derived
         // instead of given, which keeps it out of the text.
         b.setMaintBlockNumber(3);
         b.resetParamsDefined();
       },
       {}, ""},
      // A single sample at the block start has no epoch list.
      {[](Block&) {}, errorAtStart,
       "   <metadata>\n      <positionError>\n         <alongtrack units=\"km\"> 1.5 </alongtrack>\n"
       "         <crosstrack units=\"km\"> -0.02 </crosstrack>\n         <radial units=\"km\"> 0.003 </radial>\n"
       "      </positionError>\n   </metadata>\n"},
  };
  for (const auto& c : cases) {
    // A new definition for each case keeps the settings of one case from reaching the next.
    Block b(module.registry());
    c.change(b);
    bool ok = false;
    // The 0 stands where the previous test passed 7, and no vstpNumber element results from it.
    const std::string text = block(b, ok, kDay, kDay + 60.0, {}, 0, c.errors);
    EXPECT_TRUE(ok);
    const std::string times = "   <startTime> 2000-01-02T12:00:00 </startTime>\n"
                              "   <endTime> 2000-01-02T12:01:00 </endTime>\n";
    EXPECT_EQ(text, "<block ref=\"OBS\">\n" + times + c.metadata + "</block>\n");
  }
}

// Each case builds one pointing and lists the complete attitude element expected for it. Together
// they show how the ref attribute is chosen, by pointing mode or by mission mode, and which
// children are left out because they were not given.
TEST_F(GenericBlockWriterTest, TheAttitudeFollowsThePointingModeAndItsGivenParts) {
  // Flips are written by their midpoints: 100 + 60 / 2 = 130 s is 12:02:10, and 400 + 20 / 2 = 410
  // s is 12:06:50.
  const double flipStarts[2] = {100.0, 400.0};
  const double flipDurations[2] = {60.0, 20.0};
  Block::ReferenceTime_s refTimes;
  // This is the start time that the raster and scan cases write, 12:00:30, although they pass 0.0
  // as their own start.
  refTimes.compositeRefTime = kDay + 30.0;
  // As a date this is 12:01:00, the instant shown as refEpoch and flipStartTime in the phase angle
  // cases.
  refTimes.phaseAngleRefTime = kDay + 60.0;
  const struct {
    const char* name;
    std::function<void(Block&)> build;
    std::string expected;
    // Kept as the last member with a default, so that a case can omit it; the raster case alone
    // sets it.
    bool relative = false;
  } cases[] = {
      {"derived angle not given",
       [&](Block& b) {
         b.setTrackPointing(make.object(OrbitEnvironment::MARS));
         b.setBoresight(make.scAxis(0.0, 0.0, 1.0), false);
         // The final true marks the angle as derived. It therefore has no phaseAngle element, yet
         // it still turns the attitude's name into track_pwropt.
         b.setDerPhaAngPowOpt(Block::YDir_e::PLUS_Y, 90.0, Block::YDirComputationType_e::NONE, true);
       },
       std::string("   <attitude ref=\"track_pwropt\">\n") + kBoresightZ + "   </attitude>\n"},
      {"mission mode name",
       [&](Block& b) {
         b.setTrackPointing(make.object(OrbitEnvironment::MARS));
         b.setPointingParamsDefined(true, false, false, false);
         // The mission mode replaces the name of the underlying mode: a track pointing is written
         // as occultation, with its target unchanged.
         b.setMissionPointingMode(MissionMode::OCCULTATION);
       },
       "   <attitude ref=\"occultation\">\n      <target ref=\"MARS\" />\n   </attitude>\n"},
      {"derived attitude wrapper",
       [&](Block& b) {
         b.setSpecularPointing(make.marsSphere());
         b.setBoresight(make.scAxis(0.0, 0.0, 1.0), false);
         // With a given angle on specular pointing, the outer attitude becomes phaseAngle and the
         // specular attitude moves inside it. The boresight is then written at both levels.
         // MINUS_Y is expressed as yDir false.
         b.setDerPhaAngPowOpt(Block::YDir_e::MINUS_Y, 87.5, Block::YDirComputationType_e::NONE, false);
       },
       std::string("   <attitude ref=\"phaseAngle\">\n") + kBoresightZ +
           "      <phaseAngle ref=\"powerOptimised\">\n         <yDir> false </yDir>\n"
           "         <angle units=\"deg\"> 87.5 </angle>\n      </phaseAngle>\n"
           "      <attitude ref=\"specular\">\n         <boresight frame=\"SC\">\n            <x> 0 </x>\n"
           "            <y> 0 </y>\n            <z> 1 </z>\n         </boresight>\n      </attitude>\n"
           "   </attitude>\n"},
      {"nadir with y direction",
       [&](Block& b) {
         b.setNadirPointing(make.object(OrbitEnvironment::MARS));
         b.setMissionPointingMode(MissionMode::NADIR_PLUS_Y);
         b.setPhaseAngleYDir(Block::YDir_e::PLUS_Y);
         // Although this boresight is given, the nadir form leaves it out and writes just the
         // direction, as a yDir element.
         b.setBoresight(make.scAxis(0.0, 0.0, 1.0), false);
       },
       "   <attitude ref=\"nadir\">\n      <yDir ref=\"plusY\"/>\n   </attitude>\n"},
      // The ground-track target has a given flag of its own.
      {"ground-track target",
       [&](Block& b) { b.setGroundTrackPointing(landmarkXyz()); },
       "   <attitude ref=\"groundTrack\">\n      <target>\n         <origin ref=\"MARS\" />\n"
       "         <position frame=\"IAU_MARS\">\n            <x units=\"km\"> 1 </x>\n"
       "            <y units=\"km\"> 0 </y>\n            <z units=\"km\"> 3400 </z>\n"
       "         </position>\n      </target>\n   </attitude>\n"},
      {"limb heights",
       [&](Block& b) {
         b.setLimbPointing(make.inertial(0.0, 1.0, 0.0), 250000.0,
                           sims::SurfaceDefinition::LimbHeightType_e::LIMB_HEIGHT_DISTANCE, make.marsSphere());
         // The third flag alone marks the height as given, so 250000 m is written as 250 km while
         // the target and the other parts stay out.
         b.setPointingParamsDefined(false, false, true, false);
       },
       "   <attitude ref=\"limb\">\n      <height units=\"km\"> 250 </height>\n   </attitude>\n"},
      {"capture",
       [&](Block& b) { b.setCapturePointing(kDay + 5.0, nullptr, true); },
       "   <attitude ref=\"capture\">\n      <captureTime> 2000-01-02T12:00:05 </captureTime>\n   </attitude>\n"},
      {"SPICE without children",
       [&](Block& b) { b.setSPICEPointing(true); b.setSkipConstraintChecks(true); },
       "   <attitude ref=\"SPICE\" skipChecks=\"true\" />\n"},
      {"fixed offset without given angles",
       [&](Block& b) {
         b.setVelocityPointing(make.between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true));
         // The three angles are not marked as given. The offsetAngles element is written all the
         // same, because its ref carries the kind of offset.
         b.setFixedOffsetAngles(1.0, 2.0, 3.0);
       },
       "   <attitude ref=\"velocity\">\n      <offsetAngles ref=\"fixed\" />\n   </attitude>\n"},
      // Raster lists keep the document's precision; the start is an absolute date even among relative times.
      {"raster",
       [&](Block& b) {
         b.setVelocityPointing(make.between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true));
         // The two x steps show the number format: 0.125 is kept as it is and 1/3 is cut to nine
         // decimals.
         b.setRasterOffsetAngles(0.0, 2, 1, -0.5, 0.25, {0.125, 1.0 / 3.0}, {0.0}, {12.5}, 20.0, {1234.5678},
                                 Block::LineAxis_e::X_AXIS, true);
         // The flags follow the arguments above from the second one on, since the start has none.
         // The sixth is false and belongs to the y step {0.0}, so no yDelta appears.
         b.setRasterParamsDefined(true, true, true, true, true, false, true, true, true, true, true);
       },
       "   <attitude ref=\"velocity\">\n      <offsetAngles ref=\"raster\">\n"
       "         <startTime> 2000-01-02T12:00:30 </startTime>\n         <xPoints> 2 </xPoints>\n"
       "         <yPoints> 1 </yPoints>\n         <xStart units=\"deg\"> -0.5 </xStart>\n"
       "         <yStart units=\"deg\"> 0.25 </yStart>\n"
       "         <xDelta units=\"deg\"> 0.125 0.333333333 </xDelta>\n"
       "         <pointSlewTime units=\"sec\"> 12.5 </pointSlewTime>\n"
       "         <lineSlewTime units=\"sec\"> 20 </lineSlewTime>\n"
       "         <dwellTime units=\"sec\"> 1234.5678 </dwellTime>\n         <lineAxis> x </lineAxis>\n"
       "         <keepLineDir> true </keepLineDir>\n      </offsetAngles>\n   </attitude>\n",
       true},
      {"scan by speed",
       [&](Block& b) {
         b.setVelocityPointing(make.between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true));
         b.setScanOffsetAngles(0.0, 3, 2, 1.0, 2.0, 0.5, 0.75, 0.0, 0.5, 5.0, 6.0, 7.0, Block::LineAxis_e::Y_AXIS,
                               false, true);
         // The flags again begin after the start. The seventh and eighth are both true, for the
         // values 0.0 and 0.5, but the expected text has just the speed of 0.5 deg/sec.
         b.setScanParamsDefined(true, false, false, false, false, false, true, true, false, false, false, true,
                                false, true);
       },
       "   <attitude ref=\"velocity\">\n      <offsetAngles ref=\"scan\">\n"
       "         <startTime> 2000-01-02T12:00:30 </startTime>\n         <numberOfLines> 3 </numberOfLines>\n"
       "         <scanSpeed units=\"deg/sec\"> 0.5 </scanSpeed>\n         <lineAxis> y </lineAxis>\n"
       "         <keepScanDir> true </keepScanDir>\n      </offsetAngles>\n   </attitude>\n"},
      // The generic readers know the fixed power-optimised angle by that name.
      {"fixed power-optimised phase angle",
       [&](Block& b) {
         b.setVelocityPointing(make.between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true));
         b.setPhaseAngleFixedPowOpt(60.0, 120.0, false);
       },
       "   <attitude ref=\"velocity\">\n      <phaseAngle ref=\"fixedPowerOptimised\">\n"
       "         <refEpoch> 2000-01-02T12:01:00 </refEpoch>\n         <deltaTime units=\"sec\"> 120 </deltaTime>\n"
       "      </phaseAngle>\n   </attitude>\n"},
      {"flip",
       [&](Block& b) {
         b.setVelocityPointing(make.between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true));
         // MY_NEG is written as myNegRot. The 600.0 does not appear in the text.
         b.setPhaseAngleFlip(Block::FlipType_e::MY_NEG, 60.0, 600.0, false);
       },
       "   <attitude ref=\"velocity\">\n      <phaseAngle ref=\"flip\">\n"
       "         <flipStartTime> 2000-01-02T12:01:00 </flipStartTime>\n         <flipType> myNegRot </flipType>\n"
       "      </phaseAngle>\n   </attitude>\n"},
      {"flips of a power-optimised nadir",
       [&](Block& b) {
         b.setTrackPointing(make.object(OrbitEnvironment::MARS));
         // In this mission mode the flips become flipTime children of the attitude itself, with no
         // phaseAngle element around them, and the spacecraft axis passed below is not written.
         b.setMissionPointingMode(MissionMode::NADIR_POWER_OPTIMISED);
         b.setPhaseAngleFlipPowOpt(make.scAxis(1.0, 0.0, 0.0), 2, flipStarts, flipDurations, false);
       },
       "   <attitude ref=\"nadirPowerOptimised\">\n      <flipTime> 2000-01-01T12:02:10 </flipTime>\n"
       "      <flipTime> 2000-01-01T12:06:50 </flipTime>\n   </attitude>\n"},
  };
  for (const auto& c : cases) {
    expectInner(c.name, c.build, c.expected, refTimes, c.relative);
  }
}

// Writes the same block twice with only writeAllElements changed in between, so the difference
// between the two texts is due to that switch.
TEST_F(GenericBlockWriterTest, AllElementsAddWhatWasDerived) {
  Block b(module.registry());
  b.setVelocityPointing(make.between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true));
  // The final true marks the boresight as derived, as it does for the HGA request below. The first
  // text therefore has an empty attitude and no metadata.
  b.setBoresight(make.scAxis(0.0, 0.0, 1.0), true);
  b.setHGARequest(Block::HGARequest_e::STOW, true);
  bool ok = false;
  EXPECT_EQ(block(b, ok), "<block ref=\"OBS\">\n   <attitude ref=\"velocity\" />\n</block>\n");
  defs.writeAllElements = true;
  EXPECT_EQ(block(b, ok), std::string("<block ref=\"OBS\">\n   <attitude ref=\"velocity\">\n") + kBoresightZ +
                              "   </attitude>\n   <metadata>\n      <hgaRequest> stow </hgaRequest>\n"
                              "   </metadata>\n</block>\n");
  EXPECT_TRUE(ok);
}

// A failing write keeps the text produced up to the failure, with its elements still open, and
// reports from the inside out: first the cause, then any context, last the block.
TEST_F(GenericBlockWriterTest, FailuresNameTheCauseTheContextAndTheBlock) {
  // This message ends the expected list in each case, since the block writer adds it after
  // whatever went wrong further in.
  const std::string closing = "BlockDefinition: When writing timeline block definition\n";
  const struct {
    const char* name;
    std::function<void(Block&)> build;
    // A start of 0.0 writes no times. The one other value, 50 * 365.25 = 18262.5 days after noon
    // on 2000-01-01, falls on 2050-01-01T00:00:00, which fails after the block tag has been
    // written.
    double start;
    std::string text;
    std::string messages;
  } cases[] = {
      {"capture without a time", [&](Block& b) { b.setCapturePointing(0.0, nullptr, true); }, 0.0,
       "<block ref=\"OBS\">\n   <attitude ref=\"capture\">\n",
       "BlockDefinition: Undefined capture time found\n" + closing},
      {"GSEP with an attitude",
       [&](Block& b) {
         b.setTrackPointing(make.object(OrbitEnvironment::MARS));
         // The second flag is what differs from the GSEP block that is written successfully in the
         // first test. The mode is refused before any attitude text appears.
         b.setGSEPPointing(true, true, false);
       },
       0.0, "<block ref=\"GSEP\">\n", "BlockDefinition: Invalid pointing mode found\n" + closing},
      {"SPICE with a boresight",
       [&](Block& b) {
         b.setSPICEPointing(false);
         // The boresight reaches the text before the mode is refused, so the expected text ends
         // after it.
         b.setBoresight(make.scAxis(0.0, 0.0, 1.0), false);
       },
       0.0, std::string("<block ref=\"OBS\">\n   <attitude ref=\"SPICE\">\n") + kBoresightZ,
       "BlockDefinition: Invalid pointing mode found\n" + closing},
      {"raster without its start",
       [&](Block& b) {
         b.setVelocityPointing(make.between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true));
         // The start is 0.0 and, unlike in the raster case above, no reference time is listed to
         // replace it. The write stops right after the offsetAngles tag.
         b.setRasterOffsetAngles(0.0, 1, 1, 0.0, 0.0, {}, {}, {1.0}, 1.0, {1.0}, Block::LineAxis_e::X_AXIS, false);
       },
       0.0, "<block ref=\"OBS\">\n   <attitude ref=\"velocity\">\n      <offsetAngles ref=\"raster\">\n",
       "BlockDefinition: Undefined raster offset rotation start time found\n" + closing},
      {"unknown HGA request", [&](Block& b) { b.setHGARequest(static_cast<Block::HGARequest_e>(7), false); }, 0.0,
       "<block ref=\"OBS\">\n   <metadata>\n", "BlockDefinition: Invalid HGA request found\n" + closing},
      {"start beyond 2049", [&](Block&) {}, 50.0 * 365.25 * 86400.0, "<block ref=\"OBS\">\n",
       "BlockDefinition: Cannot format block startTime\n" + closing},
      // A part that cannot be written fails its block.
      {"target that names no object",
       [&](Block& b) {
         // The number 17 matches no environment object. The name is looked up while the tag is
         // being written, which is why the text breaks off at "<target".
         b.setTrackPointing(make.object(17));
         b.setPointingParamsDefined(true, false, false, false);
       },
       0.0, "<block ref=\"OBS\">\n   <attitude ref=\"track\">\n      <target",
       "EnvironmentHandler: Invalid environment object\n"
       "PositionDefinition: Getting position object name to write position definition\n" +
           closing},
      {"nadir ground track off a spherical landmark",
       [&](Block& b) {
         b.setGroundTrackPointing(landmarkXyz());
         // The same landmark is written without trouble as a plain ground-track target; this mode
         // asks for spherical coordinates and finds none.
         b.setMissionPointingMode(MissionMode::NADIR_GROUND_TRACK);
       },
       0.0, "<block ref=\"OBS\">\n   <attitude ref=\"nadirGroundTrack\">\n",
       "PositionDefinition: Spherical position landmark has not been defined\n"
       "BlockDefinition: When getting coordinates from ground target\n" +
           closing},
  };
  for (const auto& c : cases) {
    expectFailure(c.name, c.build, c.start, c.text, c.messages);
  }
}

}  // namespace
