/*
 * Tests DRCheckParamAssignment, which decides whether a source parameter may give its value to a
 * target. SetUp loads one experiment with parameters made to fit or clash in a single respect, and
 * assign runs the check on one pair of labels. It returns the result, leaves the messages for
 * lines() and keeps the checked value in last, where the unit factor can be read. The later tests
 * repeat pairs under other kinds of check and other settings, which add up within a test.
 */
#include "DescriptionReaderFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"

namespace {

// May one parameter give its value to another: types, units with their
// factor, limits scaled by it, and the explicit values of both.
class CheckAssignmentTest : public DescriptionReaderFixture {
 protected:
  // The limits are chosen around the factor 1000 from kW to W: 0 to 4 kW becomes 0 to 4000 W and
  // fits T_W with its 0 to 5000, while 0 to 10 kW becomes 10000 W and doesn't. SEQ lists S_KW_LOW
  // and T_BARE, which the checks of run action values depend on. A failed assertion here keeps the
  // test body from running.
  void SetUp() override {
    DescriptionReaderFixture::SetUp();
    ASSERT_EQ(load("Experiment: E\n"
                   "Parameter: T_W\n  Eng_type: REAL\n  Unit: W\n  Eng_limits: 0 5000\n"
                   "Parameter: S_KW\n  Eng_type: REAL\n  Unit: kW\n  Eng_limits: 0 10\n"
                   "Parameter: S_KW_LOW\n  Eng_type: REAL\n  Unit: kW\n  Eng_limits: 0 4\n"
                   "Parameter: S_KW_FREE\n  Eng_type: REAL\n  Unit: kW\n"
                   "Parameter: S_SEC\n  Eng_type: REAL\n  Unit: sec\n  Eng_limits: 0 1\n"
                   "Parameter: S_BARE\n  Eng_type: REAL\n  Eng_limits: 0 1\n"
                   "Parameter: T_BARE\n  Eng_type: REAL\n"
                   "Parameter: S_INT\n  Eng_type: INT\n"
                   "Parameter: T_RAW\n  Raw_type: UINT\n  Raw_limits: 0 5000\n"
                   "Parameter: S_RAW\n  Raw_type: UINT\n  Raw_limits: 0 10 20 30\n"
                   "Parameter: S_RAW_LOW\n  Raw_type: UINT\n  Raw_limits: 0 10\n"
                   "Parameter: S_RAW_INT\n  Raw_type: INT\n"
                   "Parameter: T_EN\n  Raw_type: ENUM\n  Eng_type: TEXT\n  Parameter_value: 0 OFF\n"
                   "  Parameter_value: 1 ON\n"
                   "Parameter: S_EN\n  Raw_type: ENUM\n  Eng_type: TEXT\n  Parameter_value: 1 ON\n"
                   "Parameter: S_EN_HIGH\n  Raw_type: ENUM\n  Eng_type: TEXT\n  Parameter_value: 2 HIGH\n"
                   "Parameter: S_EN_ACTIVE\n  Raw_type: ENUM\n  Eng_type: TEXT\n  Parameter_value: 1 ACTIVE\n"
                   "Parameter: S_EN_TEXT\n  Raw_type: ENUM\n  Eng_type: TEXT\n  Parameter_value: OFF\n"
                   "Parameter: S_EN_RAW\n  Raw_type: ENUM\n  Eng_type: TEXT\n  Parameter_value: 1\n"
                   "Parameter: S_EN_NEW\n  Raw_type: ENUM\n  Eng_type: TEXT\n  Parameter_value: NEW\n"
                   "Parameter: T_EN_TEXT\n  Raw_type: ENUM\n  Eng_type: TEXT\n  Parameter_value: OFF\n"
                   "Parameter: S_EN_OFF\n  Raw_type: ENUM\n  Eng_type: TEXT\n  Parameter_value: 0 OFF\n"
                   "Parameter: T_TX\n  Eng_type: TEXT\n  Parameter_value: A\n  Parameter_value: s_tx\n"
                   "Parameter: S_TX\n  Eng_type: TEXT\n"
                   "Action: SEQ\n  Action_type: SEQUENCE\n  Action_parameters: S_KW_LOW T_BARE\n"),
              YRK_SEVERITY_OK)
        << allLines();
  }
  DRParameter_s* parameter(const char* label) const { return DRGetParameterL("E", label, nullptr); }
  // Returns 1 if the assignment is allowed and 0 if not. The check works on the copy in last, so
  // the caller's value stays unchanged; without a value, a zeroed one with factor 1 is used. The
  // action SEQ is passed only for DR_CHECK_RUN_ACTION_VALUE, and other kinds get a null action.
  int assign(const char* target, const char* source, int kind = DR_CHECK_ACTION_PARAMETER_VALUE,
             DRParamValue_t* value = nullptr, bool strict = false) {
    logger.clear();
    DRParamValue_t plain{};
    plain.unitFactor = 1.0;
    last = value != nullptr ? *value : plain;
    DRAction_s* action = kind == DR_CHECK_RUN_ACTION_VALUE ? DRGetActionL("E", "SEQ") : nullptr;
    const int result =
        DRCheckParamAssignment(&last, parameter(target), parameter(source), action, kind, "E", strict ? 1 : 0);
    // The check collects its messages in a buffer. They have to be published before lines() can
    // return them, and the buffer is reset so that they don't turn up again in the next call.
    DRPublishErrorBuffer(YRK_SEVERITY_INFO, 1);
    DRResetErrorBuffer();
    return result;
  }
  DRParamValue_t last{};
};

// One row of the table: factor is compared only if result is 1, so refused rows just hold 0 there.
struct AssignCase {
  const char* target;
  const char* source;
  int result;
  double factor;
  std::vector<std::string> lines;
};

// A pair is refused with the first mismatch found. S_SEC has limits 0 to 1, which would fit T_W,
// but its unit is reported; a source without unit, such as S_BARE, passes with factor 1. If the
// target has limits, the source needs limits inside them. The source's listed values must exist in
// the target with the same raw value and text, so S_EN with only 1 ON fits T_EN, which also has 0
// OFF.
TEST_F(CheckAssignmentTest, TypesUnitsLimitsAndValues) {
  const AssignCase cases[] = {
      {"T_W", "S_KW_LOW", 1, 1000.0, {}},
      {"T_W", "T_W", 0, 0, {error("Parameter is assigned to itself")}},
      {"T_W", "S_INT", 0, 0,
       {error("Assignment has incompatible eng types"), "   Info: Assigning type INT to type REAL"}},
      {"T_RAW", "S_RAW_INT", 0, 0,
       {error("Assignment has incompatible raw types"), "   Info: Assigning type INT to type UINT"}},
      {"T_W", "S_SEC", 0, 0,
       {error("Assignment has incompatible units"), "   Info: Assigning unit sec to unit W"}},
      {"T_BARE", "S_KW_FREE", 0, 0,
       {error("Assignment has incompatible units"), "   Info: Assigning unit kW to parameter without unit"}},
      {"T_W", "S_BARE", 1, 1.0, {}},
      {"T_W", "S_KW", 0, 0,
       {error("Assignment has incompatible eng limits"), "   Info: Limits of parameter S_KW outside range"}},
      {"T_W", "S_KW_FREE", 0, 0,
       {error("Assignment has incompatible eng limits"), "   Info: No limits defined for parameter S_KW_FREE"}},
      {"T_RAW", "S_RAW", 0, 0,
       {error("Assignment has incompatible raw limits"), "   Info: No limits defined for parameter S_RAW"}},
      {"T_RAW", "S_RAW_LOW", 1, 1.0, {}},
      {"S_RAW_LOW", "T_RAW", 0, 0,
       {error("Assignment has incompatible raw limits"), "   Info: Limits of parameter T_RAW outside range"}},
      {"S_RAW_INT", "S_RAW_INT", 0, 0, {error("Parameter is assigned to itself")}},
      {"T_EN", "S_EN", 1, 1.0, {}},
      {"T_EN", "S_EN_HIGH", 0, 0,
       {error("Assignment has incompatible parameter values"), "   Info: Raw value 2 not defined in assigned par"}},
      {"T_EN", "S_EN_ACTIVE", 0, 0,
       {error("Assignment has incompatible text par values"), "   Info: Assigning text value ACTIVE to text value ON",
        "   Info: In assignment of raw value 1"}},
      {"T_EN", "S_EN_TEXT", 0, 0,
       {error("Assignment has incompatible raw par values"), "   Info: Assigning no raw value to raw value 0",
        "   Info: In assignment of text value OFF"}},
      {"T_EN", "S_EN_RAW", 0, 0,
       {error("Assignment has incompatible text par values"), "   Info: Assigning no text value to text value ON",
        "   Info: In assignment of raw value 1"}},
      {"T_EN", "S_EN_NEW", 0, 0,
       {error("Assignment has incompatible parameter values"), "   Info: Text value NEW not defined in assigned par"}},
      {"T_EN_TEXT", "S_EN_OFF", 0, 0,
       {error("Assignment has incompatible raw par values"), "   Info: Assigning raw value 0 to no raw value",
        "   Info: In assignment of text value OFF"}},
      {"T_TX", "S_TX", 0, 0, {error("Assignment hides parameter status text s_tx")}},
  };
  for (const AssignCase& c : cases) {
    // The labels are printed with a failure because the rows have no names of their own.
    EXPECT_EQ(assign(c.target, c.source), c.result) << c.target << " <- " << c.source;
    EXPECT_EQ(lines(), c.lines) << c.target << " <- " << c.source;
    if (c.result == 1) {
      EXPECT_EQ(last.unitFactor, c.factor) << c.target << " <- " << c.source;
    }
  }
}

// The pair T_W and S_KW_LOW is allowed when the value has no marker, as the table above shows, so
// each refusal here is due to the marker alone.
TEST_F(CheckAssignmentTest, AnAssignedValueCarriesNoMarker) {
  struct {
    int calib;
    const char* unit;
    const char* message;
  } cases[] = {{DR_CALIB_ENG, "", "ENG not allowed in parameter assignment"},
               {DR_CALIB_RAW, "", "RAW not allowed in parameter assignment"},
               {DR_CALIB_NONE, "W", "Unit not allowed in parameter assignment"}};
  for (const auto& c : cases) {
    DRParamValue_t value{};
    value.calibType = c.calib;
    value.hasUnit = c.unit[0] != '\0';
    YRKSafeStrCopy(value.unit, sizeof value.unit, c.unit);
    EXPECT_EQ(assign("T_W", "S_KW_LOW", DR_CHECK_ACTION_PARAMETER_VALUE, &value), 0) << c.message;
    EXPECT_EQ(lines(), std::vector<std::string>{error(c.message)});
  }
}

// A parameter that the calling sequence lists itself, here T_BARE of SEQ, can't be a target. The
// kW to W conversion that is allowed elsewhere is refused here while CHECK_SEQ_UNIT_CONV is on.
TEST_F(CheckAssignmentTest, ValuesPassedByASequence) {
  EXPECT_EQ(assign("T_BARE", "S_BARE", DR_CHECK_RUN_ACTION_VALUE), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Invalid assignment of parameter T_BARE"),
                                               "   Info: Parameter is defined as action parameter"}));
  EXPECT_EQ(assign("T_W", "S_KW_LOW", DR_CHECK_RUN_ACTION_VALUE), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Assignment has incompatible units"),
                                               "   Info: Assigning unit kW to unit W",
                                               "   Info: Unit conversion not allowed here"}));
  setting(CHECK_SEQ_UNIT_CONV, false);
  EXPECT_EQ(assign("T_W", "S_KW_LOW", DR_CHECK_RUN_ACTION_VALUE), 1) << allLines();
  EXPECT_EQ(last.unitFactor, 1000.0);
  // Makes a source without unit an error for a target with one; in the table the same pair passes
  // with factor 1.
  setting(CHECK_UNITS_DEFINED, true);
  EXPECT_EQ(assign("T_W", "S_BARE", DR_CHECK_RUN_ACTION_VALUE), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Assignment has incompatible units"),
                                               "   Info: Assigning parameter without unit to unit W"}));
}

// The strict flag brings in further settings. Each is put back before the next one is tried, so
// that a refusal can be traced to a single setting.
TEST_F(CheckAssignmentTest, StrictUnitsBetweenSequencesAndCommands) {
  EXPECT_EQ(assign("T_W", "S_BARE", DR_CHECK_STATE_ASSIGNMENT, nullptr, true), 1) << allLines();
  setting(ALLOW_CMD_SEQ_UNIT, false);
  EXPECT_EQ(assign("T_W", "S_BARE", DR_CHECK_STATE_ASSIGNMENT, nullptr, true), 0);
  EXPECT_TRUE(hasLines({"   Info: Assigning parameter without unit to unit W"}));
  setting(ALLOW_CMD_SEQ_UNIT, true);
  setting(SEQ_CMD_EXACT_UNITS, true);
  EXPECT_EQ(assign("T_W", "S_KW_LOW", DR_CHECK_STATE_ASSIGNMENT, nullptr, true), 0);
  EXPECT_TRUE(hasLines({"   Info: Unit conversion not allowed here"}));
  setting(SEQ_CMD_EXACT_UNITS, false);
  // Adds the check in the other direction: the target's values must exist in the source too. S_EN
  // lacks raw value 0 of T_EN, so a pair that passes in the table now fails.
  setting(MATCH_SEQ_CMD_VALS, true);
  EXPECT_EQ(assign("T_EN", "S_EN", DR_CHECK_STATE_ASSIGNMENT, nullptr, true), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Assignment has incompatible parameter values"),
                                               "   Info: Raw value 0 not defined in value par"}));
  // ON of S_EN is unknown to T_EN_TEXT as well. With this check off, the message expected is the
  // one about OFF, the target's value that the source lacks.
  setting(CHECK_PAR_ENUM_VALS, false);
  EXPECT_EQ(assign("T_EN_TEXT", "S_EN", DR_CHECK_STATE_ASSIGNMENT, nullptr, true), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Assignment has incompatible parameter values"),
                                               "   Info: Text value OFF not defined in value par"}));
}

}  // namespace
