// The END of flight-dynamics blocks: the checks of the whole block, and the
// pointing entries a valid block becomes, for each family of block types.
#include <algorithm>
#include <cmath>

#include "VOXAFDFixture.h"

namespace {

using Messages = std::vector<std::string>;

class VOXAFDConversionTest : public VOXAFDFixture {
 protected:
  void TearDown() override {
    setting(USE_XRB_PTR_FORMAT, false);
    setting(USE_KIB_PTR_FORMAT, false);
    setting(ALLOW_XRB_FLAGCOMMS, false);
    VOXAFDFixture::TearDown();
  }
  // A block that must be refused with these messages, leaving nothing; "@" in
  // them stands for the line of the END.
  void expectRefused(const std::string& lines, Messages expected) {
    IRResetErrorBuffer();
    const int before = IRNrOfPointingRequests;
    const std::string end = std::to_string(2 + std::count(lines.begin(), lines.end(), ';') + 1);
    for (std::string& message : expected)
      if (message.find('@') != std::string::npos) message.replace(message.find('@'), 1, end);
    EXPECT_EQ(run(lines + ";END"), 0) << lines;
    EXPECT_EQ(messages(), expected) << lines;
    EXPECT_EQ(block().entry, nullptr) << lines;
    EXPECT_EQ(block().nrOfMosaicPoints, 0) << lines;
    EXPECT_EQ(block().blockOpen, 0) << lines;
    EXPECT_EQ(IRNrOfPointingRequests, before) << lines;
  }
  // A valid block: the request of its (single) entry.
  const PTRRequest_t& converted(const std::string& lines) {
    InputReaderCleanup();
    IRResetErrorBuffer();
    EXPECT_EQ(run(lines + ";END"), 1) << lines << "\n" << allMessages();
    EXPECT_EQ(messages(), Messages{}) << lines;
    EXPECT_GE(IRNrOfPointingRequests, 1) << lines;
    return requestAt(0);
  }
};

void expectVector(const double* v, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(v[0], x, 1e-12) << what;
  EXPECT_NEAR(v[1], y, 1e-12) << what;
  EXPECT_NEAR(v[2], z, 1e-12) << what;
}

TEST_F(VOXAFDConversionTest, BlocksAreCheckedWhole) {
  const std::string expectedNadir = "Info: Expected parameters: [NORTH] [AXIS] [YDIR] [ACROSS_OFFSET] [ALONG_OFFSET]";
  expectRefused("TBEG = 2030-01-01T01:00:00Z;TEND = 2030-01-01T01:10:00Z",
                {"Error @: Pointing TYPE not defined in PTR block"});
  expectRefused("TYPE = NADIR;TEND = 2030-01-01T01:10:00Z", {"Error @: Start date TBEG not defined in PTR block"});
  expectRefused("TYPE = NADIR;TBEG = 2030-01-01T01:10:00Z", {"Error @: End date TEND not defined in PTR block"});
  expectRefused("TYPE = NADIR;TBEG = 2030-01-01T01:10:00Z;TEND = 2030-01-01T01:09:59Z",
                {"Error @: End date TEND before start date TBEG in PTR"});
  expectRefused("TYPE = NADIR;TBEG = PERI_2 00:10:00;TEND = peri_2 00:05:00",
                {"Error @: End delta time before start delta time in PTR"});
  expectRefused(timed("TYPE = NADIR;LOS = 0 0 1"),
                {"Error @: Invalid parameters for pointing type NADIR", expectedNadir});
  expectRefused(timed("TYPE = NADIR;ROTY_1 = 1"),
                {"Error @: Invalid use of MOSAIC parameters", "Info: Only allowed on MOSAIC pointing type"});
  expectRefused(timed("TYPE = NADIR;ANGLE_4 = 1"),
                {"Error @: Invalid use of LANDER parameters", "Info: Only allowed on LANDER pointing type D2PLND"});
  expectRefused(timed("TYPE = MOSAIC;ROTY_1 = 1;ROTX_1 = 0;SLEW_1_START = 10;SLEW_1_END = 20;ROTY_2 = 1;ROTX_2 = 1;"
                      "SLEW_2_START = 30"),
                {"Error @: Inconsistent end of MOSAIC parameter list"});
  // The last point would last the block's 600 s less a slew that ends later.
  expectRefused(timed("TYPE = MOSAIC;ROTY_1 = 1;ROTX_1 = 0;SLEW_1_START = 500;SLEW_1_END = 700;ROTY_2 = 1;ROTX_2 = 1"),
                {"Error @: MOSAIC slew end after end date TEND in PTR",
                 "Info: Last slew ends at 700 [seconds], the block lasts 600 [seconds]"});
  expectRefused(timed("TYPE = MY_SPOT;LAT = 1"),
                {"Error @: Invalid parameters for pointing type SPOT", "Info: Expected parameters: [AXIS] [YDIR] LON LAT [HEI]"});
  expectRefused(timed("TYPE = SPOT;LAT = 1;LON = 2"),
                {"Error @: Invalid parameters for pointing type SPOT",
                 "Info: Expected parameters: ANG_X_EAST LONGITUDE LATITUDE [HEIGHT]"});
  expectRefused(timed("TYPE = MAINT_SA;RW_ZERO_CROSSING_ALLOWED = TRUE"),
                {"Error @: Invalid parameters for pointing type MAINT_SA", "Info: Expected parameters: <none>"});
  expectRefused(timed("TYPE = RADIO_SCIENCE;NORTH = TRUE"),
                {"Error @: Invalid parameters for pointing type RADIO_SCIENCE", "Info: Expected parameters: <none>"});
  expectRefused(timed("TYPE = SLEW;INIT_TIME_FIXED = TRUE"),
                {"Error @: Inconsistent SLEW pointing time fixed flags", "Info: INIT/FINAL_TIME_FIXED must both be given"});
  expectRefused(timed("TYPE = NADIR;THERMAL_CONDITION = HOT"),
                {"Error @: THERMAL_CONDITION only allowed for mission KIB"});
  expectRefused(timed("TYPE = NADIR;TREF_0 = 00:00:10"),
                {"Error @: TREF_0 and TREF_1 not allowed on request", "Info: No derived pointing rotation parameters found"});
  expectRefused(timed("TYPE = NADIR;TREF_0 = 00:00:20;TREF_1 = 00:00:10;ANG1_START = 1"),
                {"Error @: TREF_1 less than or equal to TREF_0"});
  expectRefused(timed("TYPE = NADIR;AXIS2 = 0 0 1;ANG1_END = 3"),
                {"Error @: Derived AXIS2 not allowed on request", "Info: No derived ANG2 rotation parameters found"});
  expectRefused(timed("TYPE = NADIR;ANG1_END = 3"),
                {"Error @: Invalid use of derived pointing parameters", "Info: Only allowed on missions XRB and KIB"});
  // A failed block is dropped at its END without a further message.
  expectRefused(timed("TYPE = NADIR;NORTH = MAYBE"), {"Error 5: Invalid NORTH flag MAYBE"});
  IRResetErrorBuffer();
  EXPECT_EQ(run(timed("TYPE = NADIR") + ";END", true, true), 0);
  EXPECT_EQ(messages(), Messages{});

  // Without a reference date only blocks timed by events are accepted.
  level()->refDateDefined = 0;
  expectRefused(timed("TYPE = NADIR"),
                {"Error @: No reference date defined in current file", "Info: VOXA FD PTR file also requires YRK PTR header"});
  EXPECT_EQ(run("TYPE = NADIR;TBEG = PERI_2 00:10:00;TEND = PERI_3 00:05:00;END"), 1);
}

TEST_F(VOXAFDConversionTest, MissionFormsDecideWhatBlocksMayHold) {
  const Messages flagComms = {"Error @: Invalid parameters for pointing type NADIR",
                              "Info: Expected parameters: [NORTH] [AXIS] [YDIR] [ACROSS_OFFSET] [ALONG_OFFSET]"};
  setting(ALLOW_XRB_FLAGCOMMS, false);
  expectRefused(timed("TYPE = NADIR;FLAGCOMMS = TRUE"), flagComms);
  converted(timed("TYPE = EARTH;FLAGCOMMS = TRUE"));
  setting(USE_XRB_PTR_FORMAT, true);
  expectRefused(timed("TYPE = NADIR;FLAGCOMMS = TRUE"), flagComms);
  setting(ALLOW_XRB_FLAGCOMMS, true);
  converted(timed("TYPE = NADIR;FLAGCOMMS = TRUE"));
  expectRefused(timed("TYPE = MOSAIC;FLAGCOMMS = TRUE;ROTY_1 = 0;ROTX_1 = 0"),
                {"Error @: Invalid parameters for pointing type MOSAIC",
                 "Info: Expected parameters: ROTY_1 ROTX_1 [SLEW_1_START SLEW_1_END ROTY_2 ROTX_2...]"});
  // Derived pointing: accepted on NADIR in the XRB form, refused in the KIB form.
  const PTRRequest_t& derived = converted(timed("TYPE = NADIR;TREF_1 = 00:01:00;AXIS3 = 0 0 2;ANG3D_END = 0.5"));
  EXPECT_EQ(derived.derivedPointingGiven, 1);
  EXPECT_EQ(derived.derivedRefTime1, 60);
  EXPECT_EQ(derived.derivedRotation[2].endRateGiven, 1);
  expectVector(derived.derivedRotation[2].axis, 0, 0, 1, "AXIS3 normalised");
  setting(USE_KIB_PTR_FORMAT, true);
  expectRefused(timed("TYPE = NADIR;ANG1_END = 3"),
                {"Error @: Derived pointing parameters not allowed here", "Info: Derived pointing not allowed on:",
                 "Info: SLEW EARTH MAINT_WOL MAINT_OCM MAINT_SA", "Info: NADIR ACROSS ALONG NADIR_POW MOSAIC CUSTOM"});
  expectRefused(timed("TYPE = SPOT"),
                {"Error @: Invalid parameters for pointing type SPOT",
                 "Info: Expected parameters: [POINTING_AXIS] ANG_X_EAST [SLIT_AXIS] LONGITUDE LATITUDE [HEIGHT]"});
  expectRefused(timed("TYPE = SLEW;THERMAL_CONDITION = PIL"), {"Error @: THERMAL_CONDITION not allowed on SLEW pointing"});
  EXPECT_EQ(converted(timed("TYPE = NADIR;THERMAL_CONDITION = PIL")).thermalCondition, 3);
}

TEST_F(VOXAFDConversionTest, TimesGiveTheEntryAndItsDuration) {
  level()->totalOffset = 7200;  // an included file two hours into its parent
  const PTRRequest_t& r = converted(timed("TYPE = D4PNPO;SCICASE = 12;USED_ESTIMATOR = GYROSTELLAR"));
  ASSERT_EQ(IRNrOfPointingRequests, 1);
  EXPECT_EQ(IRPointingRequest[0]->timeKind, IR_TIME_ENTRY);
  EXPECT_DOUBLE_EQ(IRPointingRequest[0]->timeEntry->time, 3600 + 7200);
  EXPECT_EQ(definitionAt(0).durationGiven, 1);
  EXPECT_DOUBLE_EQ(definitionAt(0).duration, 600);
  EXPECT_EQ(definitionAt(0).experimentGiven, 0);
  EXPECT_DOUBLE_EQ(r.startTime, kRefDate + 3600);
  EXPECT_DOUBLE_EQ(r.endTime, kRefDate + 4200);
  EXPECT_EQ(r.mode, PTR_MODE_NADIR);
  EXPECT_EQ(r.scienceCase, 12);
  EXPECT_EQ(r.fdField[2], 0);
  EXPECT_EQ(r.slewPolicy, PH_SLEW_BEFORE_NEXT);
  level()->totalOffset = 0;

  converted("TYPE = WARMUP;TBEG = 2030-01-01T01:00:00Z;TEND = 2030-01-01T01:00:00Z");
  EXPECT_EQ(definitionAt(0).durationGiven, 1);
  EXPECT_EQ(definitionAt(0).duration, 0);

  // Start and end on one event: one entry lasting the difference of the deltas.
  converted("TYPE = WARMUP;TBEG = PERI_2 00:10:00;TEND = PERI_2 00:25:00");
  ASSERT_EQ(IRNrOfPointingRequests, 1);
  const IREventEntry_t* event = IRPointingRequest[0]->eventEntry;
  EXPECT_STREQ(event->eventLabel, "PERI");
  EXPECT_EQ(event->kind, IR_COUNTED_EVENT);
  EXPECT_EQ(event->countFrom, 2);
  EXPECT_EQ(event->hasDelta, 1);
  EXPECT_EQ(event->deltaTime, 600);
  EXPECT_EQ(definitionAt(0).duration, 900);

  // On different bases: a START without duration and an END entry.
  converted("TYPE = WARMUP;TBEG = PERI_2 00:10:00;TEND = 2030-01-01T05:00:00Z");
  ASSERT_EQ(IRNrOfPointingRequests, 2);
  EXPECT_EQ(definitionAt(0).durationGiven, 0);
  EXPECT_EQ(definitionAt(0).requestKind, IR_POINTING_START);
  EXPECT_EQ(definitionAt(1).requestKind, IR_POINTING_END);
  EXPECT_EQ(IRPointingRequest[1]->timeKind, IR_TIME_ENTRY);
  EXPECT_DOUBLE_EQ(IRPointingRequest[1]->timeEntry->time, 5 * 3600);
  EXPECT_EQ(requestAt(1).mode, PTR_MODE_WARMUP);
  // Two different events likewise.
  converted("TYPE = WARMUP;TBEG = PERI_2 00:10:00;TEND = APO_2 00:10:00");
  ASSERT_EQ(IRNrOfPointingRequests, 2);
  EXPECT_STREQ(IRPointingRequest[1]->eventEntry->eventLabel, "APO");
  EXPECT_EQ(definitionAt(1).requestKind, IR_POINTING_END);
}

TEST_F(VOXAFDConversionTest, EachTypeSetsItsFields) {
  const PTRRequest_t* r = &converted(timed("TYPE = NADIR;ACROSS_OFFSET = 2;ALONG_OFFSET = 3;NORTH = TRUE;YDIR = -1"));
  EXPECT_EQ(r->crossScAngle, 2);
  EXPECT_EQ(r->alongScAngle, 3);
  EXPECT_EQ(r->rollMode, 0);
  EXPECT_EQ(r->north, 2);
  EXPECT_EQ(r->yDirection, 2);
  r = &converted(timed("TYPE = NADIR_POW;LOS = 0 0 -2"));
  EXPECT_EQ(r->pointingAxis, PH_AXIS_USER);
  expectVector(r->pointingAxisVector, 0, 0, -1, "LOS");
  r = &converted(timed("TYPE = D1PVMC"));
  EXPECT_STREQ(r->objectToBePointed, "VMC");
  r = &converted(timed("TYPE = EARTH;HGA = 2;ECLIPTIC = FALSE;PARAMETER_SET = 42"));
  EXPECT_EQ(r->mode, PTR_MODE_INERT);
  EXPECT_STREQ(r->inertialObject, "EARTH");
  EXPECT_EQ(r->pointingAxis, PH_AXIS_X);
  EXPECT_EQ(r->flagComms, 0);
  EXPECT_EQ(r->hga, 2);
  EXPECT_EQ(r->ecliptic, 1);
  EXPECT_EQ(r->gsepVersionGiven, 1);
  EXPECT_EQ(r->gsepVersion, 42);
  r = &converted(timed("TYPE = ALONG_TRACK;ANGLE = 4"));
  EXPECT_EQ(r->alongScAngle, 4);
  r = &converted(timed("TYPE = CRATER_SPOT;LAT = 10;LON = 20;HEI = 1.5"));
  EXPECT_STREQ(r->refBody, "CRATER");
  EXPECT_EQ(r->trackTargetKind, 1);
  EXPECT_EQ(r->trackHeight, 1500);
  r = &converted(timed("TYPE = SPECULAR"));
  EXPECT_STREQ(r->objectToBePointed, "HGA");
  r = &converted(timed("TYPE = MARS_LIMB;LAT = 5;EAST_WEST = E"));
  EXPECT_EQ(r->mode, PTR_MODE_LIMB);
  EXPECT_STREQ(r->refBody, "MARS");
  EXPECT_EQ(r->node, 1);
  r = &converted(timed("TYPE = D8PLTP;ANGLE = 7;HEIGHT = 2;AXIS_ALONG_NORMAL = 0 1 0"));
  EXPECT_EQ(r->limbKind, 3);
  EXPECT_EQ(r->angleType, 1);
  EXPECT_EQ(r->limbHeight, 2000);
  EXPECT_EQ(r->rollMode, PH_ROLL_ALIGN_LIMB);
  expectVector(r->refAxis, 0, 1, 0, "normal");
  r = &converted(timed("TYPE = OBJECT;OBJECT = COMET_A;SECOND_AXIS = 1 0 0;OFFSET_CA = 30"));
  EXPECT_EQ(r->trackTargetKind, 2);
  EXPECT_STREQ(r->trackObject, "COMET_A");
  EXPECT_EQ(r->rollMode, PH_ROLL_PERP_OBJ_VEL);
  EXPECT_EQ(r->refAxisGiven, 1);
  EXPECT_EQ(r->inertialiseOffset, 30);
  r = &converted(timed("TYPE = D2PLND;LAT = 1;LON = 2;RADIUS = 3.5;NORTH = TRUE;DT_SEC_1 = 4"));
  EXPECT_EQ(r->trackTargetKind, 0);
  EXPECT_EQ(r->trackRadius, 3500);
  EXPECT_EQ(r->north, 0);  // accepted, not used
  r = &converted(timed("TYPE = STATION;ID = GS1"));
  EXPECT_STREQ(r->refBody, "EARTH");
  EXPECT_STREQ(r->trackObject, "GS1");
  r = &converted(timed("TYPE = PLANET;BODY = 5;YDIR = TRUE"));
  EXPECT_STREQ(r->trackObject, "JUPITER");
  EXPECT_EQ(r->yDirection, 1);
  EXPECT_EQ(converted(timed("TYPE = D3POCM")).mode, PTR_MODE_MNT_OCM);
  EXPECT_EQ(converted(timed("TYPE = CUSTOM;RW_ZERO_CROSSING_ALLOWED = FALSE")).rwZeroCrossingAllowed, 1);

  setting(USE_XRB_PTR_FORMAT, true);
  r = &converted(timed("TYPE = NADIR;ACROSS_OFFSET = 2"));
  EXPECT_EQ(r->crossTrackAngle, 2);
  EXPECT_EQ(r->rollMode, PH_ROLL_ALIGN_CAMERA);
  r = &converted(timed("TYPE = ACROSS_TRACK;ANGLE = 4"));
  EXPECT_EQ(r->crossTrackAngle, 4);
  r = &converted(timed("TYPE = EARTH"));
  EXPECT_STREQ(r->objectToBePointed, "HGA");
  EXPECT_EQ(r->pointingAxis, PH_AXIS_Z);
  EXPECT_EQ(r->flagComms, 2);
  setting(USE_KIB_PTR_FORMAT, true);
  EXPECT_EQ(converted(timed("TYPE = EARTH")).flagComms, 0);
  r = &converted(timed("TYPE = SPOT;ANG_X_EAST = 15;LAT = 1;LON = 2;AXIS = 0 0 1"));
  EXPECT_EQ(r->rollMode, PH_ROLL_ALIGN_X_EAST);
  EXPECT_EQ(r->angleXEast, 15);
  expectVector(r->refAxis, 1, 0, 0, "SPOT reference axis");
  EXPECT_EQ(converted(timed("TYPE = SPECULAR")).objectToBePointedGiven, 0);
}

TEST_F(VOXAFDConversionTest, EarthWithZeroCrossingIsReportedAndKept) {
  IRResetErrorBuffer();
  EXPECT_EQ(run(timed("TYPE = EARTH;RW_ZERO_CROSSING_ALLOWED = TRUE") + ";END"), 1);
  EXPECT_EQ(messages(), Messages{"Error 6: RW zero crossing not allowed on Earth pointing"});
  EXPECT_EQ(requestAt(0).rwZeroCrossingAllowed, 2);
}

TEST_F(VOXAFDConversionTest, InertialBlocksAlignTheirRoll) {
  const char* const error = "Error @: Inconsistent INERTIAL pointing parameters";
  expectRefused(timed("TYPE = INERTIAL"), {"Error @: Inconsistent INERTIAL pointing parameters",
                                            "Info: Either RA and DEC or TARGETDIR shall be given"});
  expectRefused(timed("TYPE = INERTIAL;RA = 1"), {error, "Info: RA and DEC shall both be defined"});
  expectRefused(timed("TYPE = INERTIAL;TARGETDIR = 1 2;DEC = 1"), {"Error @: Inconsistent INERTIAL pointing parameters",
                                                                  "Info: RA and DEC not allowed with TARGETDIR"});
  expectRefused(timed("TYPE = INERTIAL;TARGETDIR = 1 2;BODYDIR = 0 0;AXIS = 0 0 1"),
                {"Error @: Inconsistent INERTIAL pointing parameters", "Info: AXIS not allowed with BODYDIR"});
  expectRefused(timed("TYPE = INERTIAL;TARGETDIR = 1 2;XAXIS = 1 0 0"),
                {"Error @: Inconsistent INERTIAL pointing XYZ-axes", "Info: XAXIS YAXIS ZAXIS must all be given"});
  // A boresight along Y leaves (0, 1, 0) x b null: no roll axis to deliver.
  expectRefused(timed("TYPE = INERTIAL;TARGETDIR = 1 2;BODYDIR = 90 0;XAXIS = 1 0 0;YAXIS = 0 1 0;ZAXIS = 0 0 1"),
                {"Error @: Inconsistent INERTIAL pointing parameters",
                 "Info: XAXIS YAXIS ZAXIS give no roll axis across the boresight"});

  const PTRRequest_t* r = &converted(timed("TYPE = INERTIAL;TARGETDIR = 10 20;BODYDIR = 0 90"));
  EXPECT_EQ(r->inertialRa, 10);
  EXPECT_EQ(r->inertialDec, 20);
  EXPECT_EQ(r->pointingAxis, PH_AXIS_Z);
  EXPECT_EQ(converted(timed("TYPE = INERTIAL;RA = 1;DEC = 2;BODYDIR = 0 0")).pointingAxis, PH_AXIS_X);
  r = &converted(timed("TYPE = INERTIAL;RA = 1;DEC = 2;BODYDIR = 45 0"));
  EXPECT_EQ(r->pointingAxis, PH_AXIS_USER);
  expectVector(r->pointingAxisVector, std::sqrt(0.5), std::sqrt(0.5), 0, "BODYDIR 45 0");

  // Boresight b = AXIS = (1, 0, 1)/sqrt 2: r = (0, 1, 0) x b = (1, 0, -1)/sqrt 2; the
  // roll axis r_x XAXIS + r_y YAXIS + r_z ZAXIS with the axes used as given.
  r = &converted(timed("TYPE = INERTIAL;RA = 1;DEC = 2;AXIS = 1 0 1;XAXIS = 0 2 0;YAXIS = 5 5 5;ZAXIS = 0 0 3"));
  EXPECT_EQ(r->rollMode, PH_ROLL_USER_ROLL);
  EXPECT_EQ(r->refAxisGiven, 1);
  expectVector(r->refAxis, std::sqrt(0.5), 0, -std::sqrt(0.5), "reference axis");
  EXPECT_EQ(r->rollAxisGiven, 1);
  const double n = std::sqrt(4.0 + 9.0);
  expectVector(r->rollAxis, 0, 2 / n, -3 / n, "roll axis");
}

TEST_F(VOXAFDConversionTest, MosaicPointsBecomeEntriesOfTheirOwn) {
  IRResetErrorBuffer();
  ASSERT_EQ(run(timed("TYPE = MOSAIC;ROTY_1 = 0;ROTX_1 = 0;SLEW_1_START = 100;SLEW_1_END = 130;ROTY_2 = 30;"
                      "ROTX_2 = 40;SLEW_2_START = 230;SLEW_2_END = 250;ROTY_3 = 90;ROTX_3 = 0;SCICASE = 3") +
                ";END"),
            1)
      << allMessages();
  ASSERT_EQ(IRNrOfPointingRequests, 3);
  const double starts[] = {3600, 3730, 3850};
  const double durations[] = {100, 100, 350};
  const int types[] = {PH_MOSAIC_START, PH_MOSAIC_INTER, PH_MOSAIC_END};
  const int policies[] = {PH_SLEW_SMOOTH, PH_SLEW_SMOOTH, PH_SLEW_BEFORE_NEXT};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(IRPointingRequest[i]->timeEntry->time, starts[i]) << i;
    EXPECT_DOUBLE_EQ(definitionAt(i).duration, durations[i]) << i;
    const PTRRequest_t& r = requestAt(i);
    EXPECT_EQ(r.mosaicType, types[i]) << i;
    EXPECT_EQ(r.mosaicPointNumber, i + 1) << i;
    EXPECT_EQ(r.slewPolicy, policies[i]) << i;
    EXPECT_EQ(r.scienceCase, 3) << i;
    EXPECT_DOUBLE_EQ(r.startTime, kRefDate + starts[i]) << i;
    EXPECT_DOUBLE_EQ(r.endTime, kRefDate + starts[i] + durations[i]) << i;
  }
  // The rotations are folded into the axis: none for the first point.
  EXPECT_EQ(requestAt(0).pointingAxis, PH_AXIS_Z);
  const double rad = 3.14159265358979323846 / 180;
  const PTRRequest_t& second = requestAt(1);
  EXPECT_EQ(second.pitchYawConverted, 1);
  EXPECT_EQ(second.givenPitch, 30);
  EXPECT_EQ(second.givenYaw, 40);
  expectVector(second.pointingAxisVector, -std::sin(30 * rad), std::sin(40 * rad) * std::cos(30 * rad),
               std::cos(40 * rad) * std::cos(30 * rad), "second point");
  expectVector(requestAt(2).pointingAxisVector, -1, 0, 0, "third point");

  InputReaderCleanup();
  ASSERT_EQ(run("TYPE = MOSAIC;TBEG = PERI_1 00:00:00;TEND = 2030-01-01T02:00:00Z;ROTY_1 = 1;ROTX_1 = 0;END"), 1);
  ASSERT_EQ(IRNrOfPointingRequests, 2);  // the single point and the END
  EXPECT_EQ(requestAt(0).mosaicType, PH_MOSAIC_SINGLE);
  EXPECT_EQ(definitionAt(0).durationGiven, 0);
  EXPECT_EQ(IRPointingRequest[0]->eventEntry->hasDelta, 1);
  EXPECT_EQ(definitionAt(1).requestKind, IR_POINTING_END);
}

TEST_F(VOXAFDConversionTest, SlewBlocksSetTheSlewOfThePreviousRequest) {
  // Before any request a SLEW has no effect.
  EXPECT_EQ(run(timed("TYPE = SLEW;INIT_TIME_FIXED = TRUE;FINAL_TIME_FIXED = TRUE") + ";END"), 0);
  converted(timed("TYPE = NADIR"));
  IRAddExistingPointingRequest(entryAt(0));
  IRPointingRequest[1]->pointingDef->requestKind = IR_POINTING_END;
  struct Case {
    const char* lines;
    int policy;
    int path;
    int estimator;
  };
  const Case cases[] = {
      {"TYPE = SLEW;INIT_TIME_FIXED = TRUE;FINAL_TIME_FIXED = TRUE", PH_SLEW_SMOOTH, 0, 1},
      {"TYPE = SLEW;INIT_TIME_FIXED = TRUE;FINAL_TIME_FIXED = FALSE;MOTION = 2", PH_SLEW_IMMEDIATE, 2, 1},
      {"TYPE = SLEW;INIT_TIME_FIXED = FALSE;FINAL_TIME_FIXED = TRUE;USED_ESTIMATOR = GYROSTELLAR", PH_SLEW_BEFORE_NEXT,
       2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(timed(c.lines) + ";END"), 0) << c.lines;
    const PTRRequest_t& r = requestAt(0);  // the END is passed over
    EXPECT_EQ(r.slewPolicy, c.policy) << c.lines;
    EXPECT_EQ(r.slewPath, c.path) << c.lines;
    EXPECT_EQ(r.fdField[4], c.estimator) << c.lines;
  }
  EXPECT_EQ(IRNrOfPointingRequests, 2);
}

TEST_F(VOXAFDConversionTest, BlockStartingAtThePreviousEndNeedsNoSlew) {
  YRKSetTimeResolution(1, 0);  // milliseconds in the dates
  converted("TYPE = NADIR;TBEG = 2030-01-01T01:00:00Z;TEND = 2030-01-01T01:10:00Z");
  ASSERT_EQ(run("TYPE = D4PNPO;TBEG = 2030-01-01T01:10:00.050Z;TEND = 2030-01-01T01:20:00Z;END"), 1);
  EXPECT_EQ(requestAt(0).slewPolicy, PH_SLEW_NO_SLEW);
  EXPECT_EQ(requestAt(1).slewPolicy, PH_SLEW_BEFORE_NEXT);
  ASSERT_EQ(run("TYPE = D4PNPO;TBEG = 2030-01-01T01:20:00.200Z;TEND = 2030-01-01T01:30:00Z;END"), 1);
  EXPECT_EQ(requestAt(1).slewPolicy, PH_SLEW_BEFORE_NEXT);
  YRKSetTimeResolution(0, 0);
  // Event-relative: the previous request's delta plus its duration.
  InputReaderCleanup();
  ASSERT_EQ(run("TYPE = NADIR;TBEG = PERI_1 00:00:10;TEND = PERI_1 00:01:10;END"), 1);
  ASSERT_EQ(run("TYPE = NADIR;TBEG = PERI_1 00:01:10;TEND = PERI_1 00:02:00;END"), 1);
  EXPECT_EQ(requestAt(0).slewPolicy, PH_SLEW_NO_SLEW);
  ASSERT_EQ(run("TYPE = NADIR;TBEG = APO_1 00:02:00;TEND = APO_1 00:03:00;END"), 1);
  EXPECT_EQ(requestAt(1).slewPolicy, PH_SLEW_BEFORE_NEXT);
}

}  // namespace
