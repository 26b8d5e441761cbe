/*
 * Checks single values against the parameters of a small description that is loaded before each
 * test. A test builds an unclassified value, passes it through the checker and looks at the return
 * code, the published messages, and the type, number, unit and radix written back into the value.
 * Settings have to be changed before the check they are meant to affect. The last test loads
 * descriptions of its own, because factor parameters are judged while loading.
 */
#include <cstring>

#include "DescriptionReaderFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"

namespace {

// A value checked against a parameter of a loaded description: its
// classification, converted number, unit, and the findings with the context
// lines of the kind of value.
class CheckValuesTest : public DescriptionReaderFixture {
 protected:
  // The parameters differ in the rule they bring into play: UL has limits, UV a list of allowed
  // values, DUAL both types, FX a fixed default, and PS, DU and MD a resource that forbids
  // negative values. A fatal failure here keeps the test body from running on parameters that were
  // not loaded.
  void SetUp() override {
    DescriptionReaderFixture::SetUp();
    ASSERT_EQ(load("Experiment: E\n"
                   "Parameter: B\n  Raw_type: BOOL\n"
                   "Parameter: U\n  Raw_type: UINT\n"
                   "Parameter: UL\n  Raw_type: UINT\n  Raw_limits: 1 5\n"
                   "Parameter: UV\n  Raw_type: UINT\n  Parameter_value: 1\n  Parameter_value: 2\n"
                   "Parameter: I\n  Raw_type: INT\n"
                   "Parameter: W\n  Eng_type: REAL\n  Unit: W\n  Eng_limits: 0 2000\n"
                   "Parameter: RAWREAL\n  Raw_type: REAL\n"
                   "Parameter: D\n  Raw_type: DATE\n"
                   "Parameter: T\n  Raw_type: TIME\n"
                   "Parameter: S\n  Raw_type: STRING\n"
                   "Parameter: O\n  Raw_type: OCTET\n"
                   "Parameter: DUAL\n  Raw_type: UINT\n  Eng_type: REAL\n"
                   "Parameter: TX\n  Raw_type: UINT\n  Eng_type: TEXT\n  Eng_limits: A E\n"
                   "  Parameter_value: 1 A\n  Parameter_value: 5 E\n  Parameter_value: 7 G\n"
                   "Parameter: PS\n  Eng_type: REAL\n  Unit: bytes\n  Resource: DATA_STORE_PACKET_SIZE\n"
                   "  Eng_limits: 0 4096\n"
                   "Parameter: FX\n  Eng_type: REAL\n  Default_value: 1 [FIXED]\n"
                   "Parameter: DU\n  Eng_type: REAL\n  Unit: sec\n  Resource: DURATION\n"
                   "Parameter: MD\n  Eng_type: REAL\n  Unit: sec\n  Resource: MIN_DURATION\n"
                   "Parameter: EU\n  Eng_type: UINT\n"),
              YRK_SEVERITY_OK)
        << allLines();
  }
  // Returns a value as it stands before checking, with all fields zero except those set here.
  // hasUnit follows from the unit text, so a call without a unit stands for a bare number.
  static DRParamValue_t value(const char* text, const char* unit = "", int calib = DR_CALIB_NONE) {
    DRParamValue_t v{};
    YRKSafeStrCopy(v.text, sizeof v.text, text);
    v.hasUnit = unit[0] != '\0';
    YRKSafeStrCopy(v.unit, sizeof v.unit, unit);
    v.calibType = calib;
    v.unitFactor = 1.0;
    return v;
  }
  // Runs one check and leaves just its own messages in lines(). The result is 1 for an accepted
  // value, even one that draws a warning, and 0 for a refused one. OWNER, CALL and STATE name
  // nothing in the description; they turn up in the context lines and show which argument goes
  // where.
  int check(DRParamValue_t& v, const char* label, int kind = DR_CHECK_DEFAULT_VALUE, int limits = 0) {
    logger.clear();
    const int result = DRCheckParamValue(&v, DRGetParameterL("E", label, nullptr), kind, limits, label, "E", "OWNER",
                                         "CALL", "STATE");
    // Findings are collected in a buffer and reach the logger when published. The reset after it
    // keeps them out of the next check in the same test.
    DRPublishErrorBuffer(YRK_SEVERITY_INFO, 1);
    DRResetErrorBuffer();
    return result;
  }
};

// The type can be set on a refused value too: 6 for UL is read as UINT before the limits refuse
// it, while unreadable text such as yes for BOOL stays DR_VALUE_UNCHECKED.
struct ValueCase {
  const char* parameter;
  const char* text;
  const char* unit;
  int calib;
  // With 1 the value is also held against the limits, so 6 for UL fails; with 0 the same 6 passes.
  // A list of allowed values applies even with 0, as 3 for UV shows.
  int limits;
  int result;
  int valueType;
  std::vector<std::string> lines;  // without the default-value context line
};

// Units are converted before the limits apply: 3 kW becomes 3000 and exceeds the 2000 of W, while
// 1.5 kW becomes 1500 and fits. The sign rule also sees the converted number, so -1 Kbytes is
// reported as -1024 and -1 min as -60.
TEST_F(CheckValuesTest, RawAndEngineeringValues) {
  // A leading 0 marks octal for UINT, but 019 has a digit that octal lacks, so it is read as
  // decimal with a warning. DUAL is refused without a calibration and accepted with RAW. For PS
  // the limit error and the sign error appear together; neither hides the other.
  const ValueCase cases[] = {
      {"B", "1", "", 0, 0, 1, DR_VALUE_BOOL, {}},
      {"B", "2", "", 0, 0, 0, DR_VALUE_UNCHECKED, {error("Expected 0|1 for BOOL value of parameter B")}},
      {"B", "yes", "", 0, 0, 0, DR_VALUE_UNCHECKED, {error("Invalid BOOL value yes for parameter B")}},
      {"U", "019", "", 0, 0, 1, DR_VALUE_UINT,
       {"DescriptionReader: Warning: Invalid octal value 019 for parameter U",
        "   Info: Value parsed as unsigned integer value"}},
      {"U", "-1", "", 0, 0, 0, DR_VALUE_UNCHECKED, {error("Invalid UINT value -1 for parameter U")}},
      {"U", "3", "V", 0, 0, 0, DR_VALUE_UINT,
       {error("Unknown or incompatible unit V"), "   Info: For value 3 of parameter U",
        "   Info: No RAW parameter unit has been defined"}},
      {"UL", "5", "", 0, 1, 1, DR_VALUE_UINT, {}},
      {"UL", "6", "", 0, 1, 0, DR_VALUE_UINT, {error("Raw value 6 for par UL out of limits")}},
      {"UL", "6", "", 0, 0, 1, DR_VALUE_UINT, {}},
      {"UV", "2", "", 0, 0, 1, DR_VALUE_UINT, {}},
      {"UV", "3", "", 0, 0, 0, DR_VALUE_UINT, {error("Raw value 3 not defined for parameter UV")}},
      {"I", "-7", "", 0, 0, 1, DR_VALUE_INT, {}},
      {"I", "017", "", 0, 0, 1, DR_VALUE_INT,
       {"DescriptionReader: Warning: Octal value 017 not allowed for parameter I",
        "   Info: Octal value never allowed on INT type", "   Info: Value parsed as integer value"}},
      {"W", "1.5", "kW", 0, 1, 1, DR_VALUE_REAL, {}},
      {"W", "3", "kW", 0, 1, 0, DR_VALUE_REAL, {error("Eng value 3000 for par W out of limits")}},
      {"W", "1", "sec", 0, 0, 0, DR_VALUE_UNCHECKED,
       {error("Unknown or incompatible unit sec"), "   Info: For value 1 of parameter W"}},
      {"W", "x1", "", 0, 0, 0, DR_VALUE_UNCHECKED, {error("Invalid REAL value x1 for parameter W")}},
      {"W", "1", "", DR_CALIB_RAW, 0, 0, DR_VALUE_UNCHECKED, {error("RAW type not defined for parameter W")}},
      {"U", "1", "", DR_CALIB_ENG, 0, 0, DR_VALUE_UNCHECKED, {error("ENG type not defined for parameter U")}},
      {"DUAL", "1", "", 0, 0, 0, DR_VALUE_UNCHECKED,
       {error("No type defined for Default_value 1 of parameter DUAL, which declares both Raw_type and Eng_type"),
        "   Info: RAW|ENG needed if both types defined"}},
      {"DUAL", "1", "", DR_CALIB_RAW, 0, 1, DR_VALUE_UINT, {}},
      {"RAWREAL", "0x10", "", 0, 0, 1, DR_VALUE_REAL, {}},
      {"D", "2031-001T00:00:00Z", "", 0, 0, 1, DR_VALUE_DATE, {}},
      {"D", "000_00:01:00", "", 0, 0, 0, DR_VALUE_UNCHECKED,
       {error("Invalid DATE value 000_00:01:00 for parameter D"), "   Info: Type DATE expects an absolute date value"}},
      {"T", "000_00:01:00", "", 0, 0, 1, DR_VALUE_TIME, {}},
      {"S", "ABC", "", 0, 0, 0, DR_VALUE_UNCHECKED,
       {error("String value expected"), "   Info: For value ABC of parameter S"}},
      {"O", "0A1B", "", 0, 0, 1, DR_VALUE_OCTET, {}},
      {"O", "0G", "", 0, 0, 0, DR_VALUE_UNCHECKED, {error("Invalid OCTET value 0G for parameter O")}},
      {"TX", "G", "", DR_CALIB_ENG, 1, 0, DR_VALUE_TEXT, {error("Eng value G for par TX out of limits")}},
      {"TX", "e", "", DR_CALIB_ENG, 1, 1, DR_VALUE_TEXT, {}},
      {"TX", "H", "", DR_CALIB_ENG, 0, 0, DR_VALUE_TEXT, {error("TEXT value H not defined for parameter TX")}},
      {"FX", "2", "", 0, 1, 0, DR_VALUE_REAL,
       {error("Value 2 for par FX overwriting default"), "   Info: Default value of parameter FX is FIXED"}},
      {"PS", "8", "", 0, 0, 1, DR_VALUE_REAL, {}},
      {"PS", "-1", "Kbytes", 0, 0, 0, DR_VALUE_REAL,
       {error("Packet size shall not be a negative value. Invalid value -1024 for parameter PS")}},
      {"PS", "-1", "", 0, 1, 0, DR_VALUE_REAL,
       {error("Eng value -1 for par PS out of limits"),
        error("Packet size shall not be a negative value. Invalid value -1 for parameter PS")}},
      // A negative duration would plan its action for no time.
      {"DU", "-50", "", 0, 0, 0, DR_VALUE_REAL,
       {error("Duration shall not be a negative value. Invalid value -50 for parameter DU")}},
      {"DU", "-1", "min", 0, 0, 0, DR_VALUE_REAL,
       {error("Duration shall not be a negative value. Invalid value -60 for parameter DU")}},
      {"MD", "-0.5", "", 0, 0, 0, DR_VALUE_REAL,
       {error("Duration shall not be a negative value. Invalid value -0.5 for parameter MD")}},
      {"DU", "0", "", 0, 0, 1, DR_VALUE_REAL, {}},
      {"MD", "2", "min", 0, 0, 1, DR_VALUE_REAL, {}},
  };
  for (const ValueCase& c : cases) {
    // The checker writes into the value, so each row starts from a fresh one.
    DRParamValue_t v = value(c.text, c.unit, c.calib);
    EXPECT_EQ(check(v, c.parameter, DR_CHECK_DEFAULT_VALUE, c.limits), c.result) << c.parameter << " " << c.text;
    EXPECT_EQ(v.valueType, c.valueType) << c.parameter << " " << c.text;
    std::vector<std::string> expected = c.lines;
    // The context line follows findings; a value that draws none gets no context either, so rows
    // without messages must stay empty.
    if (!expected.empty()) expected.push_back(std::string("   Info: In default value of par OWNER in exp E"));
    EXPECT_EQ(lines(), expected) << c.parameter << " " << c.text;
  }
}

// The radix is kept beside the number, so formatting can give back the text as written, while
// comparison goes by type and number.
TEST_F(CheckValuesTest, ClassifiedNumbersRadixAndUnits) {
  DRParamValue_t octal = value("017");
  check(octal, "U");
  // Read as octal, 017 is 1 * 8 + 7 = 15.
  EXPECT_EQ(octal.uintValue, 15u);
  EXPECT_EQ(octal.radix, DR_RADIX_OCTAL);
  EXPECT_STREQ(DRFormatParamValue(&octal), "017");
  DRParamValue_t decimal = value("019");
  check(decimal, "U");
  EXPECT_EQ(decimal.uintValue, 19u);
  EXPECT_EQ(decimal.radix, DR_RADIX_DECIMAL);
  DRParamValue_t hex = value("0x10");
  check(hex, "U");
  EXPECT_EQ(hex.radix, DR_RADIX_HEX);
  EXPECT_STREQ(DRFormatParamValue(&hex), "0x10");
  DRParamValue_t sixteen = value("16");
  check(sixteen, "U");
  EXPECT_EQ(DRCheckIfSameValue(&hex, &sixteen, "E", "E"), 1) << "the same number in another radix";
  DRParamValue_t real = value("16");
  check(real, "RAWREAL");
  // Both hold 16, yet one is REAL and the other UINT, and that alone makes them unequal.
  EXPECT_EQ(DRCheckIfSameValue(&real, &sixteen, "E", "E"), 0) << "a real is not an unsigned";

  DRParamValue_t power = value("1.5", "kW");
  check(power, "W");
  // 1.5 kW times 1000 gives 1500 W. Number and unit have to change together, or 1500 would be
  // taken for kW.
  EXPECT_EQ(power.realValue, 1500.0);
  EXPECT_STREQ(power.unit, "W") << "the value carries the parameter's unit after conversion";
  DRParamValue_t plain = value("2");
  check(plain, "W");
  // A bare number takes over the unit of its parameter, so after the check it looks like one
  // written with W.
  EXPECT_EQ(plain.hasUnit, 1);
  EXPECT_STREQ(plain.unit, "W");
  DRParamValue_t date = value("2031-001T00:00:01Z");
  check(date, "D");
  // 001 is the day of the year, hence 1 January.
  EXPECT_STREQ(DRFormatParamValue(&date), "1-January-2031_00:00:01.000");
}

// Under this setting a command parameter needs its unit written out and equal to the parameter's
// own, ignoring case. kW, which converts elsewhere, and a bare 1, which elsewhere takes over the
// unit, are both refused; w passes for W.
TEST_F(CheckValuesTest, ExplicitUnitsForCommands) {
  setting(SEQ_CMD_EXACT_UNITS, true);
  DRParameter_s* power = DRGetParameterL("E", "W", nullptr);
  // The loaded description has no actions, so nothing has marked W as a command parameter. The two
  // flags are set by hand to what loading gives a parameter that a command lists.
  power->commandParam = 1;
  power->allowRawUnit = 0;
  DRParamValue_t converted = value("1", "kW");
  EXPECT_EQ(check(converted, "W"), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Unknown or incompatible unit kW"),
                                               "   Info: For value 1 of parameter W", "   Info: Expected parameter unit W",
                                               "   Info: Unit conversion not allowed here",
                                               "   Info: In default value of par OWNER in exp E"}));
  DRParamValue_t bare = value("1");
  EXPECT_EQ(check(bare, "W"), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Explicit unit expected on value"),
                                               "   Info: For value 1 of parameter W", "   Info: Expected parameter unit W",
                                               "   Info: In default value of par OWNER in exp E"}));
  DRParamValue_t exact = value("1", "w");
  EXPECT_EQ(check(exact, "W"), 1) << allLines();
}

// Each setting is turned off before the next goes on, so that a refusal can be traced to one rule.
// ERROR_INVALID_OCTAL turns the warning on 019 into an error, whereas ERROR_OCTAL_VALUES refuses
// 017, which is well-formed octal and otherwise accepted as 15.
TEST_F(CheckValuesTest, StrictRadixAndOctalSettings) {
  setting(CHECK_STRICT_RADIX, true);
  DRParamValue_t hex = value("0x10");
  EXPECT_EQ(check(hex, "EU"), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Hex value 0x10 not allowed for parameter EU"),
                                               "   Info: Hexadecimal value not allowed on eng UINT",
                                               "   Info: In default value of par OWNER in exp E"}));
  setting(CHECK_STRICT_RADIX, false);
  setting(ERROR_INVALID_OCTAL, true);
  DRParamValue_t invalid = value("019");
  EXPECT_EQ(check(invalid, "U"), 0);
  EXPECT_TRUE(hasLines({error("Invalid octal value 019 for parameter U")}));
  setting(ERROR_INVALID_OCTAL, false);
  setting(ERROR_OCTAL_VALUES, true);
  DRParamValue_t octal = value("017");
  EXPECT_EQ(check(octal, "U"), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Octal value 017 not allowed for parameter U"),
                                               "   Info: Octal value not allowed on any type",
                                               "   Info: In default value of par OWNER in exp E"}));
}

// 2 is not a BOOL value, so the first line is the same for each kind and the rest depends on the
// kind alone. OWNER is a module for a repeat action, a parameter for limits and an action for a
// run action; state and constraint values add no context.
TEST_F(CheckValuesTest, ContextLinesByKind) {
  struct {
    int kind;
    std::vector<std::string> context;
  } cases[] = {
      {DR_CHECK_REPEAT_ACTION_VALUE, {"   Info: In repeat action CALL of MS STATE", "   Info: In module OWNER in exp E"}},
      {DR_CHECK_RAW_LIMIT, {"   Info: In raw limits of par OWNER in exp E"}},
      {DR_CHECK_ENG_LIMIT, {"   Info: In eng limits of par OWNER in exp E"}},
      {DR_CHECK_PARAMETER_RUN_VALUE,
       {"   Info: In run action CALL of parameter value", "   Info: In parameter OWNER in exp E"}},
      {DR_CHECK_ACTION_PARAMETER_VALUE, {"   Info: In value of parameter CALL", "   Info: In action OWNER in exp E"}},
      {DR_CHECK_RUN_ACTION_VALUE, {"   Info: In run action CALL", "   Info: In action OWNER in exp E"}},
      {DR_CHECK_STATE_VALUE, {}},
      {DR_CHECK_CONSTRAINT_VALUE, {}},
  };
  for (const auto& c : cases) {
    DRParamValue_t v = value("2");
    EXPECT_EQ(check(v, "B", c.kind), 0);
    std::vector<std::string> expected = {error("Expected 0|1 for BOOL value of parameter B")};
    expected.insert(expected.end(), c.context.begin(), c.context.end());
    EXPECT_EQ(lines(), expected) << c.kind;
  }
}

// The experiment names its factor parameters, and loading resolves them. The first text covers a
// missing F and a G of -0.5, below the lower bound; the second covers an F of the wrong type,
// which its value of 1 does not excuse.
TEST_F(CheckValuesTest, FactorParameters) {
  ASSERT_EQ(load("Experiment: E\n  Exp_power_factor_param: F\n  Exp_datarate_factor_param: G\n"
                 "Parameter: G\n  State_parameter: YES\n  Eng_type: REAL\n  Default_value: -0.5\n"),
            YRK_SEVERITY_ERROR);
  EXPECT_EQ(lines(),
            (std::vector<std::string>{error("Cannot find Power factor state parameter: F for experiment: E"),
                                      "   At top level file",
                                      error("Wrong value for Datarate factor state parameter G, should be at least 0. "
                                            "For experiment: E"),
                                      "   At top level file"}));
  DescriptionReaderCleanup();
  // G is now exactly 0, which the bound of at least 0 allows, so F is the sole finding.
  ASSERT_EQ(load("Experiment: E\n  Exp_power_factor_param: F\n  Exp_datarate_factor_param: G\n"
                 "Parameter: F\n  State_parameter: YES\n  Eng_type: INT\n  Default_value: 1\n"
                 "Parameter: G\n  State_parameter: YES\n  Eng_type: REAL\n  Default_value: 0\n"),
            YRK_SEVERITY_ERROR);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         error("Power factor state parameter F, should have Eng_type: REAL. For experiment: E"),
                         "   At top level file"}));
}

}  // namespace
