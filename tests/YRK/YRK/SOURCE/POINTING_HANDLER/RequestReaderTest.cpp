// Pointing statements read into requests: keyword forms, the targets of each
// mode, implied roll modes, fields of view named as objects, and a request
// listed back as parameters and read again.
#include <cmath>
#include <functional>

#include "PointingFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

namespace {

using Messages = std::vector<std::string>;
using Names = std::vector<std::string>;

// Most tests here go from statement text through readAt() to a definition and check its fields.
// The listing helpers take the opposite way, from a definition back to parameter names or to a
// statement that can be read again.
class RequestReaderTest : public PointingFixture {
 protected:
  // The description reader is set up through calls without a handle, so what loadFieldsOfView()
  // read would last beyond the test. The cleanup also runs after tests that loaded nothing.
  void TearDown() override {
    DescriptionReaderCleanup();
    PointingFixture::TearDown();
  }

  // The names a definition lists.
  static Names listed(const IRPointingDef_t* definition) {
    // Sized for the full parameter set, since the listing call takes no array length and reports
    // the number filled through count.
    char names[PH_NR_OF_PARAMS][PTR_LABEL_SIZE];
    DRParamValue_t values[PH_NR_OF_PARAMS];
    int count = -1;
    PointingHandlerGetParList(definition, &count, names, values);
    // Each row of the array is a C string and becomes one std::string, so tests can compare whole
    // lists, order included.
    return Names(names, names + count);
  }

  // The statement a definition lists, written back as items.
  static std::unique_ptr<ph_test::Line> relisted(const IRPointingDef_t* definition) {
    // The keyword is the bare mode label, which reads as a start request. The definition of an END
    // statement would therefore come back as a start.
    char names[PH_NR_OF_PARAMS][PTR_LABEL_SIZE];
    DRParamValue_t values[PH_NR_OF_PARAMS];
    int count = 0;
    PointingHandlerGetParList(definition, &count, names, values);
    std::unique_ptr<ph_test::Line> line(new ph_test::Line(PHGetModeLabel(definition->request.mode)));
    for (int i = 0; i < count; ++i) {
      // param() must come first: it makes the new item the current one, and value(), unit() and
      // fixed() qualify only the current item. String values are written as quoted text, the
      // others as labels.
      line->param(names[i]).value(values[i].text, values[i].isString == 0);
      if (values[i].hasUnit != 0) line->unit(values[i].unit);
      if (values[i].fixed != 0) line->fixed();
    }
    return line;
  }

  // The fixture owns the entry until TearDown, so pointers into its definition stay valid across
  // later calls, and even a refused statement gives a usable pointer. Raster statements must not
  // be passed: read() frees the entry when a request is expanded, and the pointer returned here
  // would dangle.
  IRTimelineEntry_s* readAt(const std::string& text, const char* experiment = nullptr) {
    auto line = ph_test::statement(text);
    IRTimelineEntry_s* entry = entryAt(0, experiment);
    EXPECT_EQ(read(*line, entry), 1) << text << "\n" << allMessages();
    return entry;
  }

  // The labels are chosen for the lookup cases: NAC belongs to CAM alone, SLIT to SPEC alone, and
  // WAC to both with different look-at vectors. The WAC of CAM has no up vector. A failed ASSERT
  // in here ends only this helper, not the test that called it.
  void loadFieldsOfView() {
    qent_test::writeText(dir / "fov.edf",
                         "Experiment: CAM \"Camera\"\n"
                         "  Nr_of_FOVs: 2\n"
                         "  FOV: NAC \"Narrow\"\n"
                         "    FOV_lookat: 1 0 0\n"
                         "    FOV_upvector: 0 0 1\n"
                         "  FOV: WAC \"Wide\"\n"
                         "    FOV_lookat: 0 0 1\n"
                         "Experiment: SPEC \"Spectrometer\"\n"
                         "  Nr_of_FOVs: 2\n"
                         "  FOV: WAC \"Wide\"\n"
                         "    FOV_lookat: 0.6 0 0.8\n"
                         "  FOV: SLIT \"Slit\"\n"
                         "    FOV_lookat: 0 0 1\n"
                         "    FOV_upvector: 0 1 0\n");
    DRDisableDataCheck();
    // Directory and file name have to be set before the initialise call, which takes neither as an
    // argument.
    DescriptionReaderSetBaseDir(dir.path().string().c_str());
    DescriptionReaderSetFileName("fov.edf");
    ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING);
  }
};

// Compares with a tolerance because many of the expected vectors are results of a normalisation or
// of sines and cosines.
void expectVector(const double* actual, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(actual[0], x, 1e-12) << what;
  EXPECT_NEAR(actual[1], y, 1e-12) << what;
  EXPECT_NEAR(actual[2], z, 1e-12) << what;
}

TEST_F(RequestReaderTest, KeywordGivesModeAndKind) {
  struct Case {
    const char* keyword;
    PTRMode_t mode;
    IRPointingType_t kind;
  };
  // A keyword without suffix counts as a start, case does not matter, and only a final _START or
  // _END is split off: MNT_SA_START keeps the underscore inside its mode name.
  const Case cases[] = {{"INERT_START", PTR_MODE_INERT, IR_POINTING_START}, {"INERT_END", PTR_MODE_INERT, IR_POINTING_END},
                        {"INERT", PTR_MODE_INERT, IR_POINTING_START},       {"nadir_end", PTR_MODE_NADIR, IR_POINTING_END},
                        {"MNT_SA_START", PTR_MODE_MNT_SA, IR_POINTING_START}, {"CUSTOM", PTR_MODE_CUSTOM, IR_POINTING_START},
                        {"WARMUP_END", PTR_MODE_WARMUP, IR_POINTING_END}};
  for (const Case& c : cases) {
    ph_test::Line line(c.keyword);
    IRTimelineEntry_s* entry = entryAt(0);
    // An END needs nothing; a start request of a mode with a target gets one.
    if (c.mode == PTR_MODE_INERT && c.kind == IR_POINTING_START) line.param("OBJECT", "MARS");
    ASSERT_EQ(read(line, entry), 1) << c.keyword << allMessages();
    EXPECT_EQ(entry->pointingDef->request.mode, c.mode) << c.keyword;
    EXPECT_EQ(entry->pointingDef->requestKind, c.kind) << c.keyword;
  }
  // Numbers that stand for no mode still give a printable label instead of null.
  EXPECT_STREQ(PHGetModeLabel(0), "INVALID");
  EXPECT_STREQ(PHGetModeLabel(14), "INVALID");

  struct Refused {
    const char* keyword;
    // A Line cannot be copied, so a row holds an edit to apply to a fresh line rather than the
    // line itself.
    std::function<void(ph_test::Line&)> qualify;
    const char* message;
  };
  // An unknown suffix stays part of the name, as in INERT_STOP, while _END leaves an empty name
  // and so a message ending in a blank. 1NADIR- passes as an identifier and fails as a mode;
  // -NADIR already fails as an identifier.
  const Refused refused[] = {
      {"INERT_STOP", [](ph_test::Line&) {}, "Error 0: Invalid pointing mode INERT_STOP"},
      {"_END", [](ph_test::Line&) {}, "Error 0: Invalid pointing mode "},
      {"NADIR", [](ph_test::Line& l) { l.value("1"); }, "Error 9: No value allowed for item NADIR"},
      {"NADIR", [](ph_test::Line& l) { l.unit("deg"); }, "Error 9: No unit allowed for item NADIR"},
      {"NADIR", [](ph_test::Line& l) { l.fixed(); }, "Error 9: FIXED not allowed for item NADIR"},
      {"NADIR", [](ph_test::Line& l) { l.quoted(); }, "Error 9: Invalid (non-label) item NADIR"},
      {"1NADIR-", [](ph_test::Line&) {}, "Error 0: Invalid pointing mode 1NADIR-"},
      {"-NADIR", [](ph_test::Line&) {}, "Error 9: Invalid identifier -NADIR"},
  };
  atLine(0);
  for (const Refused& r : refused) {
    IRResetErrorBuffer();
    ph_test::Line line(r.keyword, 9);
    r.qualify(line);
    EXPECT_EQ(read(line, entryAt(0)), 0) << r.message;
    // The whole list is compared, so a second message for the same mistake would fail too. This
    // relies on the buffer being emptied for each row.
    EXPECT_EQ(messages(), Messages{r.message});
  }
}

TEST_F(RequestReaderTest, RequestWithoutParametersHasTheDefaults) {
  ph_test::Line line("NADIR");
  const PTRRequest_t* r = request(line);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->slewPolicy, PH_SLEW_BEFORE_NEXT);
  EXPECT_EQ(r->rollMode, 0);
  EXPECT_EQ(r->frame, 0);
  EXPECT_EQ(r->pointingAxis, PH_AXIS_Z);
  expectVector(r->derivedRotation[0].axis, 1, 0, 0, "rotation 1");
  expectVector(r->derivedRotation[1].axis, 0, 1, 0, "rotation 2");
  expectVector(r->derivedRotation[2].axis, 0, 0, 1, "rotation 3");
  EXPECT_EQ(std::vector<int>(r->fdField, r->fdField + 5), (std::vector<int>{0, 0, 1, 0, 1}));
  // One sum stands for all the flags: it is zero when none is set, but a failure does not tell
  // which one was.
  EXPECT_EQ(r->observationGiven + r->groupTagGiven + r->scienceCaseGiven + r->upVectorGiven + r->refAxisGiven +
                r->gsepVersionGiven + r->spiralGiven + r->slewRateGiven + r->mtlCommandsGiven +
                r->derivedPointingGiven,
            0);
}

TEST_F(RequestReaderTest, TargetsOfEachMode) {
  // The kind follows from the parameters given: 0 for right ascension and declination, 1 for a
  // vector, 2 for an object. The vector is stored with unit length: (3, 0, 4) has length 5 and
  // becomes (0.6, 0, 0.8).
  const PTRRequest_t* r = &readAt("INERT INERT_X=3 INERT_Y=0 INERT_Z=4")->pointingDef->request;
  EXPECT_EQ(r->inertialTargetKind, 1);
  expectVector(r->inertialVector, 0.6, 0, 0.8, "inertial vector");
  r = &readAt("INERT RA=10 DEC=-20")->pointingDef->request;
  EXPECT_EQ(r->inertialTargetKind, 0);
  EXPECT_EQ(r->inertialRa, 10);
  EXPECT_EQ(r->inertialDec, -20);
  r = &readAt("INERT OBJECT=Jupiter")->pointingDef->request;
  EXPECT_EQ(r->inertialTargetKind, 2);
  EXPECT_STREQ(r->inertialObject, "Jupiter");

  r = &readAt("NADIR POSITION_ANGLE=15 OFFSET_ANGLE=2")->pointingDef->request;
  EXPECT_EQ(r->nadirOffsetKind, 1);
  EXPECT_EQ(r->positionAngle, 15);
  EXPECT_EQ(r->offsetAngle, 2);
  // The unit applies to its own component only: 1 km becomes 1000, while 2 and 3 are taken in the
  // default unit, metres.
  r = &readAt("NADIR OFFSET_X=1[km] OFFSET_Y=2 OFFSET_Z=3")->pointingDef->request;
  EXPECT_EQ(r->nadirOffsetKind, 2);
  expectVector(r->offsetVector, 1000, 2, 3, "offset vector, not normalised");

  r = &readAt("TRACK LATITUDE=10 LONGITUDE=20 RADIUS=3")->pointingDef->request;
  EXPECT_EQ(r->trackTargetKind, 0);
  EXPECT_EQ(r->trackRadius, 3);
  // With neither RADIUS nor HEIGHT the target counts as one given by height, with height 0.
  r = &readAt("TRACK LATITUDE=10 LONGITUDE=20")->pointingDef->request;
  EXPECT_EQ(r->trackTargetKind, 1);
  EXPECT_EQ(r->trackHeight, 0);
  r = &readAt("TRACK OBJECT=PHOBOS")->pointingDef->request;
  EXPECT_EQ(r->trackTargetKind, 2);
  EXPECT_STREQ(r->trackObject, "PHOBOS");

  struct Limb {
    const char* statement;
    int kind;
    double positionAngle;
    int limbPosition;
    int rollMode;
  };
  // LATITUDE gives kind 0, OBJECT 1, POSITION_ANGLE or LIMB_POSITION 2, and LIMB_ANGLE 3. Only
  // LIMB_ANGLE implies a roll mode, and a ROLL_MODE in the statement takes precedence over it.
  const Limb limbs[] = {
      {"LIMB LATITUDE=5 NODE=DESCENDING HEIGHT=7", 0, 0, 0, 0},
      {"LIMB OBJECT=MARS", 1, 0, 0, 0},
      {"LIMB POSITION_ANGLE=30 LIMB_POSITION=BRIGHT_LIMB", 2, 30, 1, 0},
      {"LIMB LIMB_POSITION=DARK_LIMB", 2, 0, 2, 0},
      {"LIMB LIMB_ANGLE=12 ANGLE_TYPE=POLE", 3, 0, 0, PH_ROLL_ALIGN_LIMB},
      {"LIMB LIMB_ANGLE=12 ROLL_MODE=ROLL_FIXED", 3, 0, 0, 1},
  };
  for (const Limb& l : limbs) {
    r = &readAt(l.statement)->pointingDef->request;
    EXPECT_EQ(r->limbKind, l.kind) << l.statement;
    EXPECT_EQ(r->limbPositionAngle, l.positionAngle) << l.statement;
    EXPECT_EQ(r->limbPosition, l.limbPosition) << l.statement;
    EXPECT_EQ(r->rollMode, l.rollMode) << l.statement;
  }
  // Read again because r now points at the last row of the table, not at this statement.
  r = &readAt("LIMB LATITUDE=5 NODE=DESCENDING HEIGHT=7")->pointingDef->request;
  EXPECT_EQ(r->node, 1);
  EXPECT_EQ(r->limbHeight, 7);
  r = &readAt("LIMB LIMB_ANGLE=12 ANGLE_TYPE=POLE")->pointingDef->request;
  EXPECT_EQ(r->limbAngle, 12);
  EXPECT_EQ(r->angleType, 1);
}

TEST_F(RequestReaderTest, NadirWithoutOffsetAlignsTheCameraInTheMissionForms) {
  struct Case {
    int setting;
    const char* statement;
    int rollMode;
  };
  // The implied roll mode needs one of the two format settings, no ROLL_MODE and no offset; a
  // DURATION does not prevent it. A setting of -1 means that none is switched on.
  const Case cases[] = {
      {USE_KIB_PTR_FORMAT, "NADIR", PH_ROLL_ALIGN_CAMERA},
      {USE_XRB_PTR_FORMAT, "NADIR DURATION=10", PH_ROLL_ALIGN_CAMERA},
      {USE_KIB_PTR_FORMAT, "NADIR ROLL_MODE=ALIGN_ORBIT", 2},
      {USE_KIB_PTR_FORMAT, "NADIR POSITION_ANGLE=1 OFFSET_ANGLE=1", 0},
      {-1, "NADIR", 0},
  };
  for (const Case& c : cases) {
    if (c.setting >= 0) setting(c.setting, true);
    EXPECT_EQ(readAt(c.statement)->pointingDef->request.rollMode, c.rollMode) << c.statement;
    // Settings are in a global table, so each row switches its own off again before the next. The
    // EXPECT checks do not return early, so this line is reached after a mismatch as well.
    if (c.setting >= 0) setting(c.setting, false);
  }
}

TEST_F(RequestReaderTest, ParametersReachTheirFields) {
  // FIXED qualifies the parameter just before it, here FLAGCOMMS and YDIR but not HGA. The
  // expected values below check both cases.
  const IRPointingDef_t* d =
      readAt("TRACK OBJECT=PHOBOS DURATION=300 OBSERVATION=12 GROUP_TAG=G7 SCIENCE_CASE=4 REF_BODY=MARS "
             "SLEW_POLICY=IMMEDIATE FRAME=RST NORTH=FALSE FLAGCOMMS=TRUE FIXED HGA=HGA2 ECLIPTIC=TRUE YDIR=NEGATIVE "
             "FIXED SLEW_PATH=COMPUTE NR_OF_MTL_COMMANDS=7 THERMAL_CONDITION=COOL UP_VECTOR_X=0 UP_VECTOR_Y=2 "
             "UP_VECTOR_Z=0 RW_ZERO_CRS_EXCEPTION=TRUE "
             "DER_ANG3D_END=0.5 DER_TREF_1=20")
          ->pointingDef;
  const PTRRequest_t& r = d->request;
  EXPECT_EQ(d->duration, 300);
  EXPECT_EQ(r.observation, 12);
  EXPECT_STREQ(r.groupTag, "G7");
  EXPECT_EQ(r.scienceCase, 4);
  EXPECT_STREQ(r.refBody, "MARS");
  EXPECT_EQ(r.slewPolicy, PH_SLEW_IMMEDIATE);
  EXPECT_EQ(r.frame, 1);
  // FALSE is stored as 1 and TRUE as 2, so testing such a field for non-zero does not tell them
  // apart. HGA2 and NEGATIVE are stored as 2 as well.
  EXPECT_EQ(std::vector<int>({r.north, r.northFixed, r.flagComms, r.flagCommsFixed, r.hga, r.hgaFixed, r.ecliptic,
                              r.yDirection, r.yDirectionFixed}),
            (std::vector<int>{1, 0, 2, 1, 2, 0, 2, 2, 1}));
  EXPECT_EQ(r.slewPath, 3);
  EXPECT_EQ(r.mtlCommandsGiven, 1);
  EXPECT_EQ(r.nrOfMtlCommands, 7);
  EXPECT_EQ(r.thermalCondition, 2);
  expectVector(r.upVector, 0, 1, 0, "up vector normalised");
  EXPECT_EQ(r.rwZeroCrossingException, 2);
  EXPECT_EQ(r.derivedPointingGiven, 1);
  EXPECT_EQ(r.derivedRefTime1Given, 1);
  // Rotations are numbered from 1 in the parameter names and from 0 in the array, so DER_ANG3D_END
  // reaches index 2. It sets the flag of the rotation as well as that of the rate, and leaves the
  // other rotations alone.
  EXPECT_EQ(r.derivedRotation[2].anglesGiven, 1);
  EXPECT_EQ(r.derivedRotation[2].endRateGiven, 1);
  EXPECT_EQ(r.derivedRotation[2].endRate, 0.5);
  EXPECT_EQ(r.derivedRotation[0].anglesGiven, 0);

  // An axis of right ascension and declination is its unit vector.
  const PTRRequest_t& axis =
      readAt("NADIR POINTING_AXIS=USER POINTING_AXIS_RA=90[deg] POINTING_AXIS_DEC=60")->pointingDef->request;
  EXPECT_EQ(axis.pointingAxis, PH_AXIS_USER);
  EXPECT_EQ(axis.pointingAxisFromRaDec, 1);
  // x = cos 60 cos 90 = 0, y = cos 60 sin 90 = 0.5 and z = sin 60 = 0.866.
  expectVector(axis.pointingAxisVector, 0, 0.5, std::sqrt(3.0) / 2, "RA 90 DEC 60");
}

TEST_F(RequestReaderTest, FieldsOfViewNamedAsObjectsGiveTheirAxes) {
  loadFieldsOfView();
  // The experiment's own field of view.
  const PTRRequest_t* r = &readAt("NADIR OBJECT_TO_BE_POINTED=nac REF_OBJECT=NAC ROLL_MODE=USER_ROLL "
                                  "ROLL_AXIS_RA=0 ROLL_AXIS_DEC=0",
                                  "CAM")
                               ->pointingDef->request;
  // The label is matched without regard to case. Once it is resolved, the look-at vector replaces
  // the pointing axis and the object name no longer counts as given; likewise the up vector
  // becomes the reference axis.
  EXPECT_EQ(r->pointingAxis, PH_AXIS_USER);
  expectVector(r->pointingAxisVector, 1, 0, 0, "NAC look-at");
  EXPECT_EQ(r->objectToBePointedGiven, 0);
  EXPECT_EQ(r->refAxisGiven, 1);
  expectVector(r->refAxis, 0, 0, 1, "NAC up vector");
  EXPECT_EQ(r->refObjectGiven, 0);
  // Another experiment's field of view of that label.
  r = &readAt("NADIR OBJECT_TO_BE_POINTED=WAC", "SPEC")->pointingDef->request;
  expectVector(r->pointingAxisVector, 0.6, 0, 0.8, "SPEC WAC look-at");
  // Without experiment only a unique label counts: WAC is defined twice.
  r = &readAt("NADIR OBJECT_TO_BE_POINTED=SLIT")->pointingDef->request;
  // The look-at vector of SLIT is (0, 0, 1), the same direction as the default axis, so only the
  // kind of axis shows that the label was resolved.
  EXPECT_EQ(r->pointingAxis, PH_AXIS_USER);
  r = &readAt("NADIR OBJECT_TO_BE_POINTED=WAC")->pointingDef->request;
  // An ambiguous label is no error: the axis keeps its default and the name stays in the request.
  EXPECT_EQ(r->pointingAxis, PH_AXIS_Z);
  EXPECT_EQ(r->objectToBePointedGiven, 1);
  EXPECT_STREQ(r->objectToBePointed, "WAC");
  // A field of view without up vector leaves the reference object a name.
  r = &readAt("TRACK OBJECT=MARS ROLL_MODE=PERP_OBJ_VEL REF_OBJECT=WAC", "CAM")->pointingDef->request;
  EXPECT_EQ(r->refAxisGiven, 0);
  EXPECT_EQ(r->refObjectGiven, 1);
  // The label exists, but not under this experiment, and the lookup does not fall back to another
  // one.
  EXPECT_EQ(PHGetFOV(1, "NOBODY", "WAC"), nullptr);
}

TEST_F(RequestReaderTest, RequestListsBackToTheSameRequest) {
  // The statements cover the alternative targets of the modes, explicit zeros such as
  // POSITION_ANGLE=0 and ALONG_SC_ANGLE=0, and qualifiers such as FIXED, which a listing could
  // easily lose.
  const char* const statements[] = {
      "INERT RA=10 DEC=20 DURATION=100 OBSERVATION=3 GROUP_TAG=G1 SCIENCE_CASE=5",
      "INERT INERT_X=3 INERT_Y=0 INERT_Z=4 ROLL_MODE=USER_ROLL ROLL_AXIS_X=0 ROLL_AXIS_Y=1 ROLL_AXIS_Z=0 "
      "REF_AXIS_X=1 REF_AXIS_Y=0 REF_AXIS_Z=0",
      "INERT OBJECT=EARTH GSEP_VERSION=12 RW_ZERO_CRS_ALLOWED=FALSE RW_ZERO_CRS_EXCEPTION=TRUE",
      "NADIR POSITION_ANGLE=10 OFFSET_ANGLE=2 NORTH=TRUE FIXED HGA=HGA2 SLEW_POLICY=SMOOTH FRAME=RST",
      "NADIR OFFSET_X=1 OFFSET_Y=2 OFFSET_Z=3 NR_OF_MTL_COMMANDS=4 THERMAL_CONDITION=PIL",
      "NADIR POINTING_AXIS=USER POINTING_AXIS_RA=30 POINTING_AXIS_DEC=10 UP_VECTOR_X=0 UP_VECTOR_Y=0 UP_VECTOR_Z=1",
      "NADIR POINTING_AXIS=X ALONG_SC_ANGLE=0 CROSS_SC_ANGLE=3 YDIR=POSITIVE",
      "NADIR PITCH=10 YAW=5 PITCH_YAW_BEFORE_ROLL=TRUE",
      "NADIR PITCH=10 YAW=5",
      "TRACK LATITUDE=10 LONGITUDE=20 HEIGHT=100 ROLL_MODE=ALIGN_X_EAST ANGLE_X_EAST=30 ALONG_TRACK_ANGLE=1",
      "TRACK LATITUDE=10 LONGITUDE=20 RADIUS=3 CROSS_TRACK_LM=CRATER",
      "TRACK OBJECT=COMET SPIRAL_RADIUS=1 SPIRAL_SPACING=0.25 SPIRAL_SLEW_RATE=0.5 "
      "SPIRAL_ORIENTATION=COUNTER_CLOCKWISE SLEW_RATE=1 SLEW_ACC=0.5",
      "LIMB OBJECT=MARS NODE=DESCENDING HEIGHT=5",
      "LIMB LATITUDE=3",
      "LIMB LIMB_ANGLE=10 ANGLE_TYPE=POLE",
      "LIMB LIMB_ANGLE=10 ROLL_MODE=POWER_OPTIMISED",
      "LIMB POSITION_ANGLE=0",
      "LIMB LIMB_POSITION=DARK_LIMB",
      "WARMUP SLEW_PATH=MOTION2",
  };
  for (const char* text : statements) {
    const IRPointingDef_t* first = readAt(text)->pointingDef;
    auto again = relisted(first);
    IRTimelineEntry_s* entry = entryAt(0);
    // The first listing that cannot be read back ends the test, so the remaining statements are
    // then not tried.
    ASSERT_EQ(read(*again, entry), 1) << text << "\n" << allMessages();
    const IRPointingDef_t* second = entry->pointingDef;
    EXPECT_EQ(PHCheckIfSameRequest(&first->request, 0, &second->request, 0), 1) << text;
    EXPECT_EQ(listed(first), listed(second)) << text;
    // These fields are compared one by one so that the test does not depend on whether the request
    // comparison covers them.
    EXPECT_EQ(second->durationGiven, first->durationGiven) << text;
    EXPECT_EQ(second->request.observation, first->request.observation) << text;
    EXPECT_EQ(second->request.nrOfMtlCommands, first->request.nrOfMtlCommands) << text;
  }
}

TEST_F(RequestReaderTest, ListingLeavesOutWhatReadingSetsByItself) {
  EXPECT_EQ(listed(readAt("NADIR_END")->pointingDef), Names{});
  setting(USE_XRB_PTR_FORMAT, true);
  // The setting makes a plain NADIR align the camera, and reading sets that again by itself.
  // POWER_OPTIMISED must be listed while the setting is on, or rereading would turn it into the
  // camera alignment; with the setting off it is left out.
  EXPECT_EQ(listed(readAt("NADIR")->pointingDef), Names{});
  EXPECT_EQ(listed(readAt("NADIR ROLL_MODE=POWER_OPTIMISED")->pointingDef), Names{"ROLL_MODE"});
  setting(USE_XRB_PTR_FORMAT, false);
  EXPECT_EQ(listed(readAt("NADIR ROLL_MODE=POWER_OPTIMISED")->pointingDef), Names{});
  // ANGLE_TYPE is listed although the statement did not give it, but the roll mode implied by
  // LIMB_ANGLE is not.
  EXPECT_EQ(listed(readAt("LIMB LIMB_ANGLE=10")->pointingDef), (Names{"LIMB_ANGLE", "ANGLE_TYPE"}));
  // The conversion has set pitch and yaw to 0 and moved the axis. The listing goes back to the
  // angles as given and names no USER axis, so rereading does not tilt twice.
  EXPECT_EQ(listed(readAt("NADIR PITCH=10 YAW=5 PITCH_YAW_BEFORE_ROLL=TRUE")->pointingDef),
            (Names{"PITCH", "YAW", "PITCH_YAW_BEFORE_ROLL"}));
  // With the setting on, the conversion happens without being asked for, so its parameter is
  // dropped from the listing. The setting stays on for the rest of this test.
  setting(PITCH_YAW_POW_OPT, true);
  EXPECT_EQ(listed(readAt("NADIR PITCH=10 YAW=5")->pointingDef), (Names{"PITCH", "YAW"}));
  // The listing has an order of its own: DER_ANG1_END comes before the parameters of rotation 2
  // although the statement gives it last.
  EXPECT_EQ(listed(readAt("NADIR DER_TREF_0=1 DER_TREF_1=5 DER_AXIS2_X=0 DER_AXIS2_Y=0 DER_AXIS2_Z=1 "
                          "DER_ANG2_START=3 DER_ANG1_END=4")
                       ->pointingDef),
            (Names{"DER_TREF_0", "DER_TREF_1", "DER_ANG1_END", "DER_AXIS2_X", "DER_AXIS2_Y", "DER_AXIS2_Z",
                   "DER_ANG2_START"}));

  // The value records: enumerations by label, reals with the definition's unit.
  char names[PH_NR_OF_PARAMS][PTR_LABEL_SIZE];
  DRParamValue_t values[PH_NR_OF_PARAMS];
  int count = 0;
  // One minute is listed as 60 seconds: the value is kept in the unit of the parameter's
  // definition, not in the one written.
  PointingHandlerGetParList(readAt("NADIR DURATION=1[min] YDIR=NEGATIVE FIXED")->pointingDef, &count, names, values);
  // Stops here on a wrong count, as the checks below read the first two records.
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(names[0], "DURATION");
  EXPECT_EQ(values[0].realValue, 60);
  EXPECT_STREQ(values[0].unit, "seconds");
  EXPECT_STREQ(names[1], "YDIR");
  EXPECT_STREQ(values[1].text, "NEGATIVE");
  EXPECT_EQ(values[1].fixed, 1);
  // A literal on purpose of comparison: a change to the parameter set that alters this maximum
  // shows up here.
  EXPECT_EQ(PointingHandlerGetMaxNrOfPars(), 110);
}

}  // namespace
