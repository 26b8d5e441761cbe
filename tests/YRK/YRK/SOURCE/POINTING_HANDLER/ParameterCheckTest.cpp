// The parameter items of pointing statements against the table (messages at
// the line of the offending item), the mosaic state of the file level, and the
// rules that tie parameters together (messages at the statement's line).
#include "PointingFixture.h"

namespace {

using ph_test::kStatementLine;
using Messages = std::vector<std::string>;

// One row of the tables that runCases walks through. The list holds the full texts in the order
// they are reported, the error first and its Info lines after it, so a changed wording, line
// number or order breaks the row.
struct ParameterCase {
  std::string statement;
  Messages expected;  // empty: the statement passes
};

// Feeds single statements to the pointing reader and compares both the verdict and the exact
// messages. The number after "Error" is the source line: 20 is the statement itself, 21 its first
// parameter, 22 the second. In "NADIR DURATION=1 -X=2" the bad name is the second parameter, hence
// "Error 22".
class ParameterCheckTest : public PointingFixture {
 protected:
  void SetUp() override {
    PointingFixture::SetUp();
    // Rules that join several parameters have no single item to blame, so their messages are
    // expected at the statement's line. This has to come after the base class has set up its
    // state.
    atLine(kStatementLine);
  }
  // Runs each row on its own: the two resets at the top of the loop keep messages and mosaic state
  // of one row out of the next, so rows can be added or reordered freely. Tests that depend on
  // what came before, such as the mosaic sequence, need their own loop.
  void runCases(const std::vector<ParameterCase>& cases) {
    for (const ParameterCase& c : cases) {
      IRResetErrorBuffer();
      // The mosaic state lives in the file level, not in the request, and outlasts a statement.
      // Without this reset a row that opens a mosaic could make a following plain statement fail
      // with "Unexpected end of mosaic request".
      level()->mosaicState = PH_MOSAIC_NONE;
      auto line = ph_test::statement(c.statement);
      const bool passed = request(*line) != nullptr;
      // The verdict is derived from the message list: a row without messages must yield a request,
      // a row with messages must yield none. A statement that passes but still reports something
      // can't be written as a row here.
      EXPECT_EQ(passed, c.expected.empty()) << c.statement << "\n" << allMessages();
      EXPECT_EQ(messages(), c.expected) << c.statement;
    }
  }
};

// The item checks come before the rules that tie parameters together. "INERT RA=1e999" shows it:
// only the bad number is reported, although a lone RA is also an incomplete target, which "INERT
// RA=1" gets reported for in the test of the modes.
TEST_F(ParameterCheckTest, ItemsAreCheckedAgainstTheTableAtTheirLines) {
  // The refused values sit next to the accepted edges in the last rows: SCIENCE_CASE passes at 99
  // and fails at 100, DURATION passes at 0 and fails at -1, while OBSERVATION and SLEW_RATE
  // already fail at 0. RAW and FIXED are reported with the item they follow, so their messages
  // name DURATION and its line.
  runCases({
      {"NADIR_START FOO=1", {"Error 21: Unknown parameter FOO for pointing NADIR"}},
      {"NADIR DURATION=1 -X=2", {"Error 22: Invalid identifier -X"}},
      {"NADIR DURATION=1 DURATION=2", {"Error 22: Parameter DURATION multiple defined"}},
      {"NADIR RA=10", {"Error 21: Parameter RA not allowed for pointing NADIR"}},
      {"CUSTOM POINTING_AXIS=X", {"Error 21: Parameter POINTING_AXIS not allowed for pointing CUSTOM"}},
      {"MNT_OCM RASTER_MODE=PITCH_YAW", {"Error 21: Parameter RASTER_MODE not allowed for pointing MNT_OCM"}},
      {"WARMUP RASTER_PATH=WIDTH_HEIGHT", {"Error 21: Parameter RASTER_PATH not allowed for pointing WARMUP"}},
      {"NADIR DURATION", {"Error 21: Parameter DURATION has no value defined"}},
      {"NADIR DURATION=\"100\"", {"Error 21: Invalid (non-label) value 100"}},
      {"NADIR OBSERVATION=3[seconds]", {"Error 21: Unit seconds not allowed for parameter OBSERVATION"}},
      {"NADIR DURATION=1 RAW", {"Error 21: RAW|ENG not allowed for item DURATION"}},
      {"NADIR DURATION=1 FIXED", {"Error 21: FIXED not allowed for item DURATION"}},
      {"NADIR GROUP_TAG=-A", {"Error 21: Value -A of parameter GROUP_TAG not an identifier"}},
      {"NADIR GROUP_TAG=none", {"Error 21: Value none of parameter GROUP_TAG is reserved"}},
      {"NADIR DURATION=1 YDIR=UP",
       {"Error 22: UP not a valid direction", "Info: Parameter YDIR should be of POSITIVE|NEGATIVE"}},
      {"NADIR POINTING_AXIS=W", {"Error 21: W not a valid pointing axis", "Info: Parameter POINTING_AXIS should be of Z|X|USER"}},
      {"NADIR UP_VECTOR_X=abc", {"Error 21: Value abc of parameter UP_VECTOR_X not a number"}},
      // too large for a double: never infinite, nor clipped afterwards
      {"NADIR DURATION=1e999", {"Error 21: Value 1e999 of parameter DURATION not a number"}},
      {"INERT RA=1e999", {"Error 21: Value 1e999 of parameter RA not a number"}},
      {"NADIR DURATION=1[deg]", {"Error 21: Incompatible unit deg for parameter DURATION"}},
      {"NADIR RASTER_OBSERVATION=obs", {"Error 21: Invalid (non-string) value obs"}},
      {"NADIR OBSERVATION=0", {"Error 21: Value 0 of parameter OBSERVATION must be > 0"}},
      {"NADIR OBSERVATION=1.5", {"Error 21: Value 1.5 of parameter OBSERVATION not an integer"}},
      {"NADIR SLEW_RATE=0", {"Error 21: Value of parameter SLEW_RATE must be > 0.0"}},
      {"NADIR DURATION=-1", {"Error 21: Value of parameter DURATION must be >= 0.0"}},
      {"NADIR SCIENCE_CASE=100", {"Error 21: Value 100 of parameter SCIENCE_CASE out of range"}},
      {"NADIR NR_OF_MTL_COMMANDS=-1", {"Error 21: Value -1 of parameter NR_OF_MTL_COMMANDS out of range"}},
      {"INERT OBJECT=EARTH GSEP_VERSION=100000", {"Error 22: Value 100000 of parameter GSEP_VERSION out of range"}},
      {"NADIR_END DURATION=1", {"Error 20: No parameters allowed for pointing NADIR_END"}},
      // Values that pass: the edges of the ranges, labels in any case, FIXED where it belongs.
      {"NADIR SCIENCE_CASE=99 NR_OF_MTL_COMMANDS=999 DURATION=0 north=true FIXED ydir=negative", {}},
      {"INERT OBJECT=EARTH GSEP_VERSION=DEFAULT", {}},
      {"NADIR_END", {}},
  });
}

TEST_F(ParameterCheckTest, LongOrJoinedStringsAreRefused) {
  ph_test::Line line("NADIR", kStatementLine);
  line.param("RASTER_OBSERVATION").at(23).value(std::string(50, 'o'), false);
  EXPECT_EQ(request(line), nullptr);
  EXPECT_EQ(messages(), Messages{"Error 23: Invalid (multi-string or long) value " + std::string(50, 'o')});
}

// Uses read with an entry of its own because the results are looked up in the entry's pointing
// definition afterwards: the duration sits in the definition itself, the track values in the
// request inside it.
TEST_F(ParameterCheckTest, ValuesAreConvertedIntoTheDefinitionsUnits) {
  // LONGITUDE is not compared below but has to be there, since TRACK refuses a LATITUDE without
  // it. HEIGHT is allowed only because the target is given by the two angles and not by an OBJECT.
  auto line = ph_test::statement("TRACK DURATION=2[min] LATITUDE=30[arcmin] LONGITUDE=1 HEIGHT=2[km]");
  IRTimelineEntry_s* entry = entryAt(0);
  // Stops the test when the statement is refused, so that the lines below don't look at a
  // definition that was not filled.
  ASSERT_EQ(read(*line, entry), 1) << allMessages();
  // The units end up as seconds, degrees and metres: 2 min gives 120, 30 arcmin gives 30 / 60 =
  // 0.5, and 2 km gives 2000.
  EXPECT_DOUBLE_EQ(entry->pointingDef->duration, 120);
  // The flag is separate from the value because a duration of 0 is accepted, so the number alone
  // can't tell a given duration from a missing one.
  EXPECT_EQ(entry->pointingDef->durationGiven, 1);
  EXPECT_DOUBLE_EQ(entry->pointingDef->request.trackLatitude, 0.5);
  EXPECT_DOUBLE_EQ(entry->pointingDef->request.trackHeight, 2000);
}

// Each refused statement breaks a rule between parameters that are valid one by one, and expects a
// single error with its Info lines. A new row should keep everything else in the statement
// complete, or another rule may report instead of the one meant.
TEST_F(ParameterCheckTest, RulesTieTheParametersTogether) {
  // Which message appears depends on the form that is already complete. A USER axis with all of
  // XYZ plus an RA blames RA and DEC; one with RA and DEC plus a Z blames XYZ. A mode or policy
  // can count as well as a value: RASTER_MODE=OFF_TRACK_DISTANCE alone is refused on INERT, and
  // SLEW_POLICY needs both RATE and ACC, after which SMOOTH is still refused.
  runCases({
      // Pointing axis, object, up vector.
      {"NADIR POINTING_AXIS=USER POINTING_AXIS_X=0 POINTING_AXIS_Y=1 POINTING_AXIS_Z=0",
       {"Error 20: USER pointing axis is aligned with Y-axis"}},
      {"NADIR POINTING_AXIS=USER POINTING_AXIS_X=0 POINTING_AXIS_Y=0 POINTING_AXIS_Z=0",
       {"Error 20: USER pointing axis is a null vector"}},
      {"NADIR POINTING_AXIS=USER POINTING_AXIS_X=1",
       {"Error 20: USER pointing axis component(s) not defined", "Info: Components mandatory for USER pointing axis"}},
      {"NADIR POINTING_AXIS_X=1",
       {"Error 20: USER pointing axis component(s) not allowed", "Info: USER pointing axis has not been defined"}},
      {"NADIR POINTING_AXIS=USER POINTING_AXIS_X=1 POINTING_AXIS_Y=0 POINTING_AXIS_Z=0 POINTING_AXIS_RA=1",
       {"Error 20: USER axis RA and DEC not allowed with XYZ"}},
      {"NADIR POINTING_AXIS=USER POINTING_AXIS_RA=1 POINTING_AXIS_DEC=2 POINTING_AXIS_Z=1",
       {"Error 20: USER axis XYZ not allowed with RA and DEC"}},
      {"NADIR POINTING_AXIS=X OBJECT_TO_BE_POINTED=NAC",
       {"Error 20: OBJECT_TO_BE_POINTED not allowed", "Info: An explicit pointing axis has been defined"}},
      {"NADIR UP_VECTOR_X=1 UP_VECTOR_Y=0",
       {"Error 20: UP_VECTOR component(s) not all defined", "Info: All components mandatory for UP_VECTOR"}},
      {"NADIR UP_VECTOR_X=0 UP_VECTOR_Y=0 UP_VECTOR_Z=0", {"Error 20: UP_VECTOR is defined as a null vector"}},
      // Offsets.
      {"NADIR PITCH=1 ALONG_TRACK_ANGLE=2", {"Error 20: OFF_TRACK_ANGLES not allowed on PITCH|YAW"}},
      {"TRACK OBJECT=MARS YAW=1 CROSS_TRACK_LM=CRATER", {"Error 20: CROSS_TRACK_LM not allowed on PITCH|YAW"}},
      {"NADIR ALONG_TRACK_ANGLE=1 CROSS_SC_ANGLE=2", {"Error 20: OFF_SC_ANGLE not allowed on OFF_TRACK_ANGLE"}},
      {"NADIR ALONG_SC_ANGLE=1 CROSS_TRACK_DISTANCE=2", {"Error 20: OFF_TRACK_DISTANCES not allowed on ANGLES"}},
      {"NADIR CROSS_TRACK_LM=CRATER ALONG_TRACK_DISTANCE=2",
       {"Error 20: OFF_TRACK_DISTANCES not allowed on LANDMARK"}},
      {"NADIR POSITION_ANGLE=1 OFFSET_ANGLE=2 ALONG_TRACK_ANGLE=3",
       {"Error 20: OFF_TRACK/SC_ANGLES not allowed on NADIR", "Info: NADIR pointing has an offset defined here"}},
      {"NADIR OFFSET_X=1 OFFSET_Y=1 OFFSET_Z=1 CROSS_TRACK_LM=CRATER",
       {"Error 20: CROSS_TRACK_LM not allowed on NADIR", "Info: NADIR pointing has an offset defined here"}},
      {"INERT RA=1 DEC=2 RASTER_MODE=OFF_TRACK_DISTANCE", {"Error 20: OFF_TRACK_DISTANCES not allowed on INERT"}},
      {"TRACK OBJECT=MARS ALONG_TRACK_ANGLE=1 CROSS_TRACK_ANGLE=2", {}},
      // Roll modes and their axes.
      {"NADIR ROLL_MODE=ALIGN_X_EAST", {"Error 20: Roll mode ALIGN_X_EAST only allowed on TRACK pointing"}},
      {"TRACK LATITUDE=1 LONGITUDE=2 ROLL_MODE=PERP_OBJ_VEL",
       {"Error 20: Roll mode PERP_OBJ_VEL only allowed on TRACK OBJECT"}},
      {"NADIR ROLL_MODE=USER_ROLL", {"Error 20: No USER roll RA/DEC and no roll axis defined"}},
      {"NADIR ROLL_MODE=USER_ROLL ROLL_AXIS_RA=1",
       {"Error 20: USER roll axis RA or DEC not defined", "Info: All USER roll axis components must be given"}},
      {"NADIR ROLL_MODE=USER_ROLL ROLL_AXIS_RA=1 ROLL_AXIS_DEC=2 ROLL_AXIS_X=1 ROLL_AXIS_Y=0 ROLL_AXIS_Z=0",
       {"Error 20: Both USER roll RA/DEC and roll axis defined"}},
      {"NADIR ROLL_MODE=USER_ROLL ROLL_AXIS_X=0 ROLL_AXIS_Y=0 ROLL_AXIS_Z=0",
       {"Error 20: USER roll axis is a null vector"}},
      {"NADIR ROLL_MODE=USER_ROLL ROLL_AXIS_X=1 ROLL_AXIS_Y=0 ROLL_AXIS_Z=0 REF_AXIS_X=0 REF_AXIS_Y=0 REF_AXIS_Z=0",
       {"Error 20: USER roll reference axis is a null vector"}},
      {"LIMB LIMB_ANGLE=3 REF_AXIS_X=0 REF_AXIS_Y=0 REF_AXIS_Z=0",
       {"Error 20: Roll reference axis is a null vector"}},
      {"LIMB LIMB_ANGLE=3 ROLL_AXIS_X=1 ROLL_AXIS_Y=0 ROLL_AXIS_Z=0",
       {"Error 20: USER roll axis component(s) not allowed", "Info: USER roll mode has not been defined"}},
      {"NADIR REF_OBJECT=NAC",
       {"Error 20: USER roll reference object not allowed", "Info: USER roll mode has not been defined"}},
      {"TRACK OBJECT=MARS ROLL_MODE=ALIGN_X_EAST REF_AXIS_X=1 REF_AXIS_Y=0 REF_AXIS_Z=0 REF_OBJECT=NAC",
       {"Error 20: Both reference axis and object defined"}},
      {"TRACK OBJECT=MARS ROLL_MODE=ALIGN_X_EAST",
       {"Error 20: ANGLE_X_EAST parameter not defined", "Info: Parameter required by ALIGN_X_EAST roll mode"}},
      {"TRACK OBJECT=MARS ANGLE_X_EAST=5",
       {"Error 20: ANGLE_X_EAST parameter not allowed", "Info: ALIGN_X_EAST roll mode has not been defined"}},
      // Earth pointing, scans, inertialisation, user slews.
      {"INERT OBJECT=MARS GSEP_VERSION=3", {"Error 20: GSEP version only allowed on Earth pointing"}},
      {"NADIR SPIRAL_RADIUS=1 SPIRAL_SPACING=1", {"Error 20: Parameter SPIRAL_SLEW_RATE mandatory for spiral scan"}},
      {"NADIR SPIRAL_ORIENTATION=CLOCKWISE", {"Error 20: Parameter SPIRAL_RADIUS mandatory for spiral scan"}},
      {"NADIR INERTIALISE_OFFSET=5", {"Error 20: Parameter INERTIALISE_OFFSET only allowed on object tracking"}},
      {"TRACK OBJECT=COMET INERTIALISE_OFFSET=5",
       {"Error 20: Invalid inertialise offset tracking object COMET", "Info: Object event reference not configured"}},
      {"NADIR SLEW_RATE=1 SLEW_ACC=1 SLEW_POLICY=SMOOTH", {"Error 20: Slew policy SMOOTH not allowed for user slew"}},
      {"NADIR SLEW_RATE=1 SLEW_POLICY=IMMEDIATE",
       {"Error 20: SLEW_POLICY not allowed for user slew", "Info: Allowed only if both RATE and ACC defined"}},
      {"INERT OBJECT=EARTH RW_ZERO_CRS_ALLOWED=TRUE", {"Error 20: RW zero crossing not allowed on Earth pointing"}},
      {"INERT INERT_X=0 INERT_Y=0 INERT_Z=0", {"Error 20: INERT_XYZ vector is a null vector"}},
  });
}

// A target must be given in exactly one complete form. Half a form, two forms together and an
// option that belongs to another form all end in the same block of messages for the mode, which is
// why the blocks are shared by the rows.
TEST_F(ParameterCheckTest, EachModeNeedsOneFormOfItsTarget) {
  // RA with DEC, the three INERT components, or an OBJECT: RA=1 alone is half a form, and RA=1
  // DEC=2 OBJECT=MARS is two forms, so both are refused.
  const Messages inert = {"Error 20: Incorrect parameters for pointing INERT",
                          "Info: Either RA and DEC, INERT_XYZ components or", "Info: celestial OBJECT shall be defined"};
  // Unlike the other three modes with a block here, NADIR is complete without any target
  // parameter. Once an offset is begun it must be whole, and the angle pair and the XYZ offset
  // exclude each other.
  const Messages nadir = {"Error 20: Incorrect parameters for pointing NADIR",
                          "Info: Either no parameters, POSITION_ANGLE and",
                          "Info: OFFSET_ANGLE or OFFSET_XYZ shall be defined"};
  // RADIUS and HEIGHT go only with LATITUDE and LONGITUDE, and only one of them at a time.
  // HEIGHT=4 therefore passes with the two angles but is refused with OBJECT=MARS.
  const Messages track = {"Error 20: Incorrect parameters for pointing TRACK",
                          "Info: Either LATITUDE and LONGITUDE or OBJECT shall",
                          "Info: be defined, RADIUS or HEIGHT are optional for",
                          "Info: LATITUDE and LONGITUDE and are exclusive"};
  // Options are tied to their form: NODE is refused with POSITION_ANGLE, and ANGLE_TYPE with
  // LATITUDE. LIMB_POSITION passes on its own because the position angle then defaults to zero,
  // while a bare LIMB is refused.
  Messages limb = {"Error 20: Incorrect parameters for pointing LIMB",
                   "Info: Either LATITUDE, OBJECT, POSITION_ANGLE or",
                   "Info: LIMB_ANGLE shall be defined, NODE is optional",
                   "Info: for both the LATITUDE and OBJECT parameters,",
                   "Info: LIMB_POSITION is optional for POSITION_ANGLE,",
                   "Info: with a zero default value if LIMB_POSITION is",
                   "Info: defined, ANGLE_TYPE is optional for LIMB_ANGLE"};
  // HEIGHT next to an OBJECT shows that the modes differ: LIMB accepts the pair that TRACK
  // refuses. SPECULAR passes with no target at all.
  runCases({
      {"INERT", inert},
      {"INERT RA=1", inert},
      {"INERT RA=1 DEC=2 OBJECT=MARS", inert},
      {"INERT INERT_X=1 INERT_Y=2", inert},
      {"INERT RA=1 DEC=2", {}},
      {"NADIR POSITION_ANGLE=1", nadir},
      {"NADIR POSITION_ANGLE=1 OFFSET_ANGLE=2 OFFSET_X=1 OFFSET_Y=1 OFFSET_Z=1", nadir},
      {"NADIR OFFSET_X=1 OFFSET_Y=1 OFFSET_Z=1", {}},
      {"TRACK LATITUDE=1", track},
      {"TRACK LATITUDE=1 LONGITUDE=2 RADIUS=3 HEIGHT=4", track},
      {"TRACK OBJECT=MARS HEIGHT=4", track},
      {"TRACK LATITUDE=1 LONGITUDE=2 HEIGHT=4", {}},
      {"LIMB", limb},
      {"LIMB LATITUDE=1 OBJECT=MARS", limb},
      {"LIMB POSITION_ANGLE=1 NODE=ASCENDING", limb},
      {"LIMB LATITUDE=1 ANGLE_TYPE=SUN", limb},
      {"LIMB OBJECT=MARS NODE=DESCENDING HEIGHT=10", {}},
      {"LIMB LIMB_POSITION=DARK_LIMB", {}},
      {"SPECULAR", {}},
  });
}

// The rows follow the order of the checks: the two point counts, their product, the START and
// DELTA values with their units, the slew time, the jump time, then conflicts with other
// parameters. Any raster parameter starts the checks, so RASTER_SLEW_TIME alone is answered with
// the missing RASTER_WIDTH_POINTS.
TEST_F(ParameterCheckTest, RasterScansNeedTheirParametersAndStayBelowTheLimit) {
  // A complete scan of 2 x 2 points that lacks nothing, so a parameter added to it is the only
  // thing that can be refused. Drop one of its parameters and the rows built on it would report
  // that one as mandatory instead.
  const std::string raster =
      "NADIR RASTER_WIDTH_POINTS=2 RASTER_HEIGHT_POINTS=2 RASTER_WIDTH_START=0 RASTER_HEIGHT_START=0 "
      "RASTER_WIDTH_DELTA=1 RASTER_HEIGHT_DELTA=1 RASTER_SLEW_TIME=10";
  runCases({
      {"NADIR RASTER_WIDTH_POINTS=2", {"Error 20: Parameter RASTER_HEIGHT_POINTS mandatory for raster scan"}},
      {"NADIR RASTER_SLEW_TIME=2", {"Error 20: Parameter RASTER_WIDTH_POINTS mandatory for raster scan"}},
      {"NADIR RASTER_WIDTH_POINTS=100 RASTER_HEIGHT_POINTS=101",
       {"Error 20: Number of raster points exceeds maximum 10000", "Info: Raster width 100 height 101"}},
      // 65536 x 65536 wraps to 0 in 32 bits; the product must still be refused.
      {"NADIR RASTER_WIDTH_POINTS=65536 RASTER_HEIGHT_POINTS=65536",
       {"Error 20: Number of raster points exceeds maximum 10000", "Info: Raster width 65536 height 65536"}},
      {"NADIR RASTER_WIDTH_POINTS=2 RASTER_HEIGHT_POINTS=2 RASTER_WIDTH_START=0",
       {"Error 20: Parameter RASTER_HEIGHT_START mandatory for raster scan"}},
      {"NADIR RASTER_WIDTH_POINTS=2 RASTER_HEIGHT_POINTS=2 RASTER_WIDTH_START=1[seconds] RASTER_HEIGHT_START=0 "
       "RASTER_WIDTH_DELTA=1 RASTER_HEIGHT_DELTA=1",
       {"Error 20: Incompatible unit seconds for parameter RASTER_WIDTH_START",
        "Info: degrees expected for raster START and DELTA"}},
      {"NADIR RASTER_WIDTH_POINTS=2 RASTER_HEIGHT_POINTS=2 RASTER_WIDTH_START=0 RASTER_HEIGHT_START=0 "
       "RASTER_WIDTH_DELTA=1 RASTER_HEIGHT_DELTA=1",
       {"Error 20: Parameter RASTER_SLEW_TIME mandatory for raster scan"}},
      {raster + std::string(" RASTER_PATH=HEIGHT_JUMP_WIDTH"),
       {"Error 20: Parameter RASTER_JUMP_TIME mandatory for JUMP raster path"}},
      {raster + std::string(" YAW=1"),
       {"Error 20: Explicit PITCH|YAW not allowed", "Info: Raster scan defines parameters implicitly"}},
      {raster + std::string(" CROSS_TRACK_LM=CRATER"),
       {"Error 20: Explicit CROSS_TRACK_LM not allowed", "Info: Raster scan defines parameters implicitly"}},
      {raster + std::string(" SPIRAL_RADIUS=1 SPIRAL_SPACING=1 SPIRAL_SLEW_RATE=1"),
       {"Error 20: Spiral scan not allowed with raster scan"}},
  });
}

// Reference times and axes are only accepted together with a rotation that uses them: TREF needs
// some rotation angle, and AXIS2 needs an ANG2 value, so ANG1 does not justify it.
TEST_F(ParameterCheckTest, DerivedPointingNeedsItsRotations) {
  // TREF_1 must be strictly later, so 10 and 10 is refused while 0 and 10 passes. The axis (0, 3,
  // 4) in the last row has length 5 and passes, so an axis need not be a unit vector, only
  // complete and not null. Even a raster of 1 x 1 points is refused with a derived rotation.
  runCases({
      {"NADIR DER_TREF_0=10 DER_TREF_1=10 DER_ANG1_START=1", {"Error 20: TREF_1 less than or equal to TREF_0"}},
      {"NADIR DER_TREF_0=10",
       {"Error 20: TREF_0 and TREF_1 not allowed on request", "Info: No derived pointing rotation parameters found"}},
      {"NADIR DER_AXIS2_X=1 DER_ANG2_END=3",
       {"Error 20: Derived AXIS2 component(s) not all defined", "Info: All derived AXIS2 components shall be defined"}},
      {"NADIR DER_AXIS3_X=0 DER_AXIS3_Y=0 DER_AXIS3_Z=0 DER_ANG3_END=3", {"Error 20: Derived AXIS3 is a null vector"}},
      {"NADIR DER_AXIS2_X=1 DER_AXIS2_Y=0 DER_AXIS2_Z=0 DER_ANG1_END=3",
       {"Error 20: Derived AXIS2 not allowed on request", "Info: No derived ANG2 rotation parameters found"}},
      {"NADIR DER_ANG1_END=3 MOSAIC_TYPE=SINGLE", {"Error 20: Raster point not allowed with derived pointing"}},
      {"NADIR DER_ANG1D_START=3 RASTER_WIDTH_POINTS=1 RASTER_HEIGHT_POINTS=1 RASTER_WIDTH_START=0 "
       "RASTER_HEIGHT_START=0 RASTER_WIDTH_DELTA=1 RASTER_HEIGHT_DELTA=1 RASTER_SLEW_TIME=1",
       {"Error 20: Raster scan not allowed with derived pointing"}},
      {"NADIR DER_TREF_0=0 DER_TREF_1=10 DER_AXIS2_X=0 DER_AXIS2_Y=3 DER_AXIS2_Z=4 DER_ANG2_START=1", {}},
  });
}

// Mosaic state is carried from statement to statement here, so the steps form one story and can't
// be reordered or run alone. An error in a point's other parameters leaves the mosaic running,
// whereas a type out of order breaks it off.
TEST_F(ParameterCheckTest, MosaicRequestsFollowTheirOrderInTheFile) {
  struct Step {
    const char* statement;
    Messages expected;
    int levelType;  // the file level's mosaic type after it
    // The level's point counter after the step. It restarts at 1 with START or SINGLE and goes up
    // with each accepted INTER or END type; when a mosaic breaks off it keeps its last value.
    int points;
  };
  // The third and fourth steps are refused for their condition and their command count, yet still
  // count as points 3 and 4 and move the state on. That is why SINGLE may follow the refused END.
  // A stray END is silent after a broken mosaic but is reported again once plain statements have
  // come between.
  const std::vector<Step> steps = {
      {"NADIR MOSAIC_TYPE=START THERMAL_CONDITION=HOT NR_OF_MTL_COMMANDS=3", {}, PH_MOSAIC_START, 1},
      {"NADIR MOSAIC_TYPE=INTER THERMAL_CONDITION=HOT", {}, PH_MOSAIC_INTER, 2},
      {"NADIR MOSAIC_TYPE=INTER THERMAL_CONDITION=COOL",
       {"Error 20: Inconsistent THERMAL_CONDITION on raster point",
        "Info: Found condition COOL but expected condition HOT"},
       PH_MOSAIC_INTER, 3},
      {"NADIR MOSAIC_TYPE=END NR_OF_MTL_COMMANDS=1",
       {"Error 20: Number of MTL commands not allowed in MOSAIC", "Info: Only allowed on START or SINGLE mosaic type"},
       PH_MOSAIC_END, 4},
      {"NADIR MOSAIC_TYPE=SINGLE", {}, PH_MOSAIC_SINGLE, 1},
      {"NADIR MOSAIC_TYPE=INTER", {"Error 21: Inconsistent mosaic type INTER (previous SINGLE)"}, PH_MOSAIC_NONE, 1},
      // The rest of a broken mosaic passes silently until the next START.
      {"NADIR MOSAIC_TYPE=INTER", {}, PH_MOSAIC_NONE, 1},
      {"NADIR MOSAIC_TYPE=END", {}, PH_MOSAIC_NONE, 1},
      {"NADIR MOSAIC_TYPE=START", {}, PH_MOSAIC_START, 1},
      {"NADIR MOSAIC_TYPE=START", {"Error 21: Inconsistent mosaic type START (previous START)"}, PH_MOSAIC_NONE, 1},
      {"NADIR MOSAIC_TYPE=START", {}, PH_MOSAIC_START, 1},
      {"NADIR DURATION=5", {"Error 20: Unexpected end of mosaic request"}, PH_MOSAIC_NONE, 1},
      {"NADIR DURATION=5", {}, PH_MOSAIC_NONE, 1},
      {"NADIR MOSAIC_TYPE=END", {"Error 21: Inconsistent mosaic type END"}, PH_MOSAIC_NONE, 1},
      {"NADIR MOSAIC_TYPE=SINGLE THERMAL_CONDITION=PIL", {}, PH_MOSAIC_SINGLE, 1},
  };
  for (const Step& step : steps) {
    // Only the messages are cleared; the mosaic state must stay, unlike in runCases, because each
    // step is judged by what the earlier ones left behind.
    IRResetErrorBuffer();
    auto line = ph_test::statement(step.statement);
    const PTRRequest_t* r = request(*line);
    EXPECT_EQ(messages(), step.expected) << step.statement;
    EXPECT_EQ(level()->mosaicState, step.levelType) << step.statement;
    EXPECT_EQ(level()->mosaicPointCounter, step.points) << step.statement;
    // A refused statement gives no request to look at, and a statement without a mosaic type says
    // nothing about the fields. Where both exist, the request must carry the same type and point
    // number as the level, also for the points skipped silently, which get type NONE.
    if (r != nullptr && std::string(step.statement).find("MOSAIC_TYPE") != std::string::npos) {
      EXPECT_EQ(r->mosaicType, step.levelType) << step.statement;
      EXPECT_EQ(r->mosaicPointNumber, step.points) << step.statement;
    }
  }
  // The condition of the open mosaic goes with its points; an empty one is "no condition".
  level()->mosaicState = PH_MOSAIC_NONE;
  auto start = ph_test::statement("NADIR MOSAIC_TYPE=START");
  // The START has to be accepted, as the next statement only makes sense inside an open mosaic.
  ASSERT_NE(request(*start), nullptr);
  // Having no condition is itself something the points must match: the START set none, so HOT on
  // the INTER is as inconsistent as COOL was after HOT.
  auto inter = ph_test::statement("NADIR MOSAIC_TYPE=INTER THERMAL_CONDITION=HOT");
  IRResetErrorBuffer();
  EXPECT_EQ(request(*inter), nullptr);
  EXPECT_EQ(messages(), (Messages{"Error 20: Inconsistent THERMAL_CONDITION on raster point",
                                  "Info: Found condition HOT but expected no condition"}));
}

}  // namespace
