// Parameter values of timeline calls against their descriptions: the
// representation, the typed value and radix each kind of call leaves in the
// value record, units, listed values, limits, FIXED defaults, the settings
// that turn octal and unit findings on, and the formatting of values.
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

// The numbers in the text count what follows: 21 parameters, 2 actions, 2 listed values for E and
// 3 for TX, so an added entry needs a higher number. DUAL and TX declare both a raw and an
// engineering type, the others one of them, which decides whether a value must state its
// representation.
const char* const kDescription =
    "Nr_of_experiments: 1\n"
    "Experiment: VAL \"Values\"\n"
    "  Nr_of_parameters: 21\n"
    "  Parameter: B\n    Raw_type: BOOL\n"
    "  Parameter: E\n    Raw_type: ENUM\n    Nr_of_parameter_values: 2\n"
    "    Parameter_value: 1\n    Parameter_value: 4\n"
    "  Parameter: U\n    Raw_type: UINT\n    Raw_limits: 0 20\n"
    "  Parameter: UU\n    Raw_type: UINT\n    Unit: sec\n"
    "  Parameter: I\n    Raw_type: INT\n    Raw_limits: -5 5\n"
    "  Parameter: R\n    Raw_type: REAL\n    Unit: m\n"
    "  Parameter: O\n    Raw_type: OCTET\n"
    "  Parameter: S\n    Raw_type: STRING\n"
    "  Parameter: D\n    Raw_type: DATE\n"
    "  Parameter: T\n    Raw_type: TIME\n"
    "  Parameter: DUAL\n    Raw_type: UINT\n    Eng_type: REAL\n    Unit: m\n"
    "  Parameter: EU\n    Eng_type: UINT\n"
    "  Parameter: EI\n    Eng_type: INT\n"
    "  Parameter: ER\n    Eng_type: REAL\n    Unit: m\n    Eng_limits: 0 1000\n"
    "  Parameter: TX\n    Raw_type: UINT\n    Eng_type: TEXT\n    Eng_limits: A E\n"
    "    Nr_of_parameter_values: 3\n"
    "    Parameter_value: 1 A\n    Parameter_value: 5 E\n    Parameter_value: 7 G\n"
    "  Parameter: NT\n    Eng_type: TEXT\n"
    "  Parameter: PS\n    Eng_type: REAL\n    Unit: bytes\n    Resource: DATA_STORE_PACKET_SIZE\n"
    "  Parameter: DU\n    Eng_type: REAL\n    Unit: sec\n    Resource: DURATION\n"
    "  Parameter: MD\n    Eng_type: REAL\n    Unit: sec\n    Resource: MIN_DURATION\n"
    "  Parameter: FX\n    Raw_type: UINT\n    Default_value: 1 [FIXED]\n"
    "  Parameter: LEVEL\n    State_parameter: YES\n    Eng_type: INT\n    Eng_limits: 0 9\n    Default_value: 0\n"
    "  Nr_of_actions: 2\n"
    "  Action: SEQ\n    Action_type: SEQUENCE\n    Action_parameters: R\n"
    "  Action: MODEL\n    Action_type: MODELLING\n    Action_parameters: R\n";

const int kPOR = IR_ACTION_FROM_POR;
const int kXML = IR_ACTION_FROM_XML;
const int kITL = IR_ACTION_FROM_ITL;
// How a value states its representation. kNone leaves it to the parameter, which works when one
// type is declared; DUAL then needs a unit that points to the engineering type.
const int kNone = DR_CALIB_NONE;
const int kRaw = DR_CALIB_RAW;
const int kEng = DR_CALIB_ENG;
// Stands for no radix written. In a timeline call the text decides, so 010 is octal and 0x0F
// hexadecimal, while a strict POR request is refused for it. kDefault differs: with it a request
// does not understand 0x10 for EU, which a timeline call reads as 16.
const int kAsRead = DR_RADIX_UNKNOWN;
const int kDefault = DR_RADIX_NONE;
const int kDecimal = DR_RADIX_DECIMAL;
const int kOctal = DR_RADIX_OCTAL;
const int kHex = DR_RADIX_HEX;

// One row holds a value as written and its outcome. The accepted text and the findings do not
// exclude each other: a warning, or the error on a negative packet size, goes with an accepted
// value.
struct ValueCase {
  const char* parameter;
  const char* text;  // a leading '"' marks a quoted value
  const char* unit;
  int calib;
  int radix;  // as a request wrote it; ITL values have none
  int kind;
  // The formatted value and unit of an accepted value ("5000[m]"); empty
  // when the value is refused.
  const char* accepted;
  std::vector<std::string> findings;
};

std::vector<std::string> lines(const std::string& severity, const std::string& text,
                               const std::vector<std::string>& notes) {
  std::vector<std::string> all{severity + text};
  for (const std::string& note : notes) all.push_back(kInfo + note);
  return all;
}
std::vector<std::string> error(const std::string& text, const std::vector<std::string>& notes = {}) {
  return lines(kError, text, notes);
}
std::vector<std::string> warning(const std::string& text, const std::vector<std::string>& notes = {}) {
  return lines(kWarning, text, notes);
}

// These are the settings only() clears. One that a test switches on through only() has to be
// listed here, or it would stay on after the next call.
const int kValueSettings[] = {WARN_INVALID_OCTAL, ERROR_INVALID_OCTAL, CHECK_STRICT_RADIX,
                              SEQ_CMD_EXACT_UNITS, CHECK_UNITS_DEFINED, STRICT_POR_FORMAT,
                              WARN_OCTAL_VALUES,  ERROR_OCTAL_VALUES,  CHECK_RAW_PAR_VALUE};

// CALL is the action name expectValues passes to the check, also when it hands over a described
// action such as SEQ.
const char* const kContext = "In experiment VAL action CALL";

// Runs single values through the check without reading a timeline: valueOf builds the record,
// expectValues has it checked and compares the result, and published() collects what was reported.
class ParamValueTest : public InputReaderFixture {
 protected:
  void SetUp() override {
    InputReaderFixture::SetUp();
    write("values.edf", kDescription);
    describe("values.edf");
    only({});
  }

  static DRParamValue_t valueOf(const ValueCase& c) {
    DRParamValue_t value{};
    std::string text = c.text;
    // The quotes are removed and remembered in isString instead, so a quoted 5 becomes the text 5
    // with the flag set, which a UINT parameter then refuses.
    if (!text.empty() && text[0] == '"') {
      value.isString = 1;
      text = text.substr(1, text.size() - 2);
    }
    YRKSafeStrCopy(value.text, sizeof value.text, text.c_str());
    value.hasUnit = c.unit[0] != '\0' ? 1 : 0;
    YRKSafeStrCopy(value.unit, sizeof value.unit, c.unit);
    value.calibType = c.calib;
    value.radix = c.radix;
    return value;
  }

  // The check gathers its findings in a buffer, so they must be published before the logger shows
  // them. Buffer and logger are both emptied afterwards, or the findings of one case would turn up
  // again in the next.
  std::vector<std::string> published() {
    IRPublishErrorBuffer(YRK_SEVERITY_INFO, 0);
    IRResetErrorBuffer();
    std::vector<std::string> lines = findings();
    logger.clear();
    return lines;
  }

  void expectValues(const std::vector<ValueCase>& cases, const char* action = nullptr) {
    for (const ValueCase& c : cases) {
      // Each row gets a new record, because the check writes the typed value, the radix and the
      // converted unit into it.
      DRParamValue_t value = valueOf(c);
      logger.clear();
      DRParameter_s* parameter = DRGetParameterL("VAL", c.parameter, nullptr);
      ASSERT_NE(parameter, nullptr) << c.parameter;
      DRAction_s* called = action != nullptr ? DRGetActionL("VAL", action) : nullptr;
      const int result = IRCheckParamValue(&value, parameter, c.kind, c.parameter, "VAL", "CALL", called);
      const std::string label = std::string(c.parameter) + " " + c.text;
      EXPECT_EQ(published(), c.findings) << label;
      const std::string expected = c.accepted;
      EXPECT_EQ(result, expected.empty() ? 0 : 1) << label;
      if (result == 0 || expected.empty()) continue;
      // Formats what the check left in the record, not the input, so 5 km for R shows as 5000[m].
      std::string shown = IRFormatParamValue(&value);
      if (value.hasUnit != 0) shown += std::string("[") + value.unit + "]";
      EXPECT_EQ(shown, expected) << label;
    }
  }
  // Only the listed value settings on, whatever their defaults.
  static void only(std::initializer_list<int> settings) {
    // Clears before setting, so a second call within a test replaces the first one instead of
    // adding to it.
    for (const int setting : kValueSettings) CRSetting[setting].value.boolValue = 0;
    for (const int setting : settings) CRSetting[setting].value.boolValue = 1;
  }
};

// Looks at which type a value is taken for. A parameter with one type needs no mark, and a mark
// for the type it lacks is refused. DUAL needs a mark or a unit; without either, 5 could be meant
// both ways.
TEST_F(ParamValueTest, RepresentationOfValuesOfParametersWithOneOrTwoTypes) {
  expectValues({
      {"DUAL", "5", "", kNone, kAsRead, kITL, "",
       error("No type defined for value 5 of parameter DUAL, which declares both Raw_type and Eng_type",
             {"RAW|ENG needed if both types defined", kContext})},
      // A unit tells an engineering value.
      {"DUAL", "5", "km", kNone, kAsRead, kITL, "5000[m]", {}},
      {"DUAL", "5", "", kRaw, kAsRead, kITL, "5", {}},
      {"R", "5", "", kEng, kAsRead, kITL, "", error("ENG type not defined for parameter R", {kContext})},
      {"ER", "5", "", kRaw, kAsRead, kITL, "", error("RAW type not defined for parameter ER", {kContext})},
      {"ER", "5", "", kNone, kAsRead, kITL, "5[m]", {}},
  });
  // From here on requests must state their representation. The unit that was enough for DUAL
  // before no longer helps, and even U with its single type is refused without RAW, in XML as in
  // POR requests.
  CRCheckStrictPORFormat = 1;
  expectValues({
      {"DUAL", "5", "km", kNone, kDecimal, kPOR, "", error("No calibration type defined for parameter DUAL", {kContext})},
      {"U", "5", "", kNone, kDecimal, kXML, "", error("No calibration type defined for parameter U", {kContext})},
      {"U", "5", "", kRaw, kAsRead, kPOR, "", error("No radix defined for value 5 parameter U", {kContext})},
      {"U", "5", "", kRaw, kDecimal, kPOR, "5", {}},
      // Timeline calls are never held to the request format.
      {"U", "5", "", kNone, kAsRead, kITL, "5", {}},
  });
}

// Limits include their ends: for U 20 passes and 21 fails, and for I -5 passes. E takes 3 although
// it lists 1 and 4, because the check against listed values is off here.
TEST_F(ParamValueTest, RawValuesOfTimelineCalls) {
  // Unit handling differs by type. An unsigned value must carry the parameter's own unit, compared
  // without regard to case and kept as written, so UU shows 5[SEC] and refuses min. A real value
  // is converted, so km is fine for R.
  expectValues({
      {"B", "1", "", kNone, kAsRead, kITL, "1", {}},
      {"B", "2", "", kNone, kAsRead, kITL, "", error("Expected 0|1 for BOOL value of parameter B", {kContext})},
      {"B", "yes", "", kNone, kAsRead, kITL, "", error("Invalid BOOL value yes for parameter B", {kContext})},
      {"E", "3", "", kNone, kAsRead, kITL, "3", {}},
      // The written form gives the radix.
      {"U", "010", "", kNone, kAsRead, kITL, "010", {}},
      {"U", "0x0F", "", kNone, kAsRead, kITL, "0xf", {}},
      {"U", "-1", "", kNone, kAsRead, kITL, "", error("Invalid UINT value -1 for parameter U", {kContext})},
      {"U", "20", "", kNone, kAsRead, kITL, "20", {}},
      {"U", "21", "", kNone, kAsRead, kITL, "", error("Raw value 21 for par U out of limits", {kContext})},
      {"U", "\"5\"", "", kNone, kAsRead, kITL, "",
       error("No string value expected for parameter U, which takes RAW UINT values",
             {"For value \"5\" of parameter U", kContext})},
      {"U", "5", "sec", kNone, kAsRead, kITL, "",
       error("Unknown or incompatible unit sec",
             {"For value 5 of parameter U", "No RAW parameter unit has been defined", kContext})},
      {"UU", "5", "SEC", kNone, kAsRead, kITL, "5[SEC]", {}},
      {"UU", "5", "", kNone, kAsRead, kITL, "5[sec]", {}},
      {"UU", "5", "min", kNone, kAsRead, kITL, "",
       error("Unknown or incompatible unit min", {"For value 5 of parameter UU", kContext})},
      {"I", "-5", "", kNone, kAsRead, kITL, "-5", {}},
      {"I", "6", "", kNone, kAsRead, kITL, "", error("Raw value 6 for par I out of limits", {kContext})},
      {"I", "1.5", "", kNone, kAsRead, kITL, "", error("Invalid INT value 1.5 for parameter I", {kContext})},
      // Converted into the parameter's unit.
      {"R", "5", "km", kNone, kAsRead, kITL, "5000[m]", {}},
      {"R", "2.5", "", kNone, kAsRead, kITL, "2.5[m]", {}},
      {"R", "5", "sec", kNone, kAsRead, kITL, "",
       error("Unknown or incompatible unit sec", {"For value 5 of parameter R", kContext})},
      {"R", "five", "", kNone, kAsRead, kITL, "", error("Invalid REAL value five for parameter R", {kContext})},
      {"O", "\"0A1B\"", "", kNone, kAsRead, kITL, "0A1B", {}},
      {"O", "0G", "", kNone, kAsRead, kITL, "", error("Invalid OCTET value 0G for parameter O", {kContext})},
      {"S", "\"two words\"", "", kNone, kAsRead, kITL, "\"two words\"", {}},
      {"S", "word", "", kNone, kAsRead, kITL, "",
       error("String value expected", {"For value word of parameter S", kContext})},
      {"D", "2030-001T00:00:00Z", "", kNone, kAsRead, kITL, "1-January-2030_00:00:00.000", {}},
      {"D", "00:10:00", "", kNone, kAsRead, kITL, "",
       error("Invalid DATE value 00:10:00 for parameter D", {"Type DATE expects an absolute date value", kContext})},
      {"D", "someday", "", kNone, kAsRead, kITL, "", error("Invalid DATE value someday for parameter D", {kContext})},
      {"T", "1_00:10:00", "", kNone, kAsRead, kITL, "1_00:10:00.000", {}},
      {"T", "2030-001T00:00:00Z", "", kNone, kAsRead, kITL, "",
       error("Invalid TIME value 2030-001T00:00:00Z for parameter T", {"Type TIME expects a relative time value", kContext})},
      {"FX", "2", "", kNone, kAsRead, kITL, "",
       error("Value 2 for par FX overwriting default", {"Default value of parameter FX is FIXED", kContext})},
  });
}

// A request gives the radix in a field of its own and the digits are read by it: 14 in hexadecimal
// is 20, just within the limit of U, 17 in octal is 15, and 19 is no octal number. The accepted
// value prints with the prefix of its radix.
TEST_F(ParamValueTest, RadixOfRequestValuesByKindAndType) {
  // An engineering type takes no radix, so EU refuses hexadecimal but accepts +12 with the default
  // and drops the sign. A 0x prefix in the text does not replace the radix field of a request.
  expectValues({
      {"U", "14", "", kNone, kHex, kPOR, "0x14", {}},
      {"U", "17", "", kNone, kOctal, kPOR, "017", {}},
      {"U", "19", "", kNone, kOctal, kPOR, "", error("Invalid UINT value 19 for parameter U", {kContext})},
      {"U", "+7", "", kNone, kDefault, kXML, "7", {}},
      {"E", "3", "", kNone, kDecimal, kPOR, "3", {}},
      // A decimal radix on a signed or real type is the default one.
      {"R", "2.5", "", kNone, kDecimal, kPOR, "2.5[m]", {}},
      {"I", "-2", "", kNone, kDecimal, kXML, "-2", {}},
      {"I", "5", "", kNone, kHex, kPOR, "",
       error("Non-default radix only allowed on unsigned integer types", {"For value 5 of parameter I", kContext})},
      // Only XML requests may mark an octet string hexadecimal.
      {"O", "0A", "", kNone, kHex, kXML, "0A", {}},
      {"O", "0A", "", kNone, kDecimal, kXML, "",
       error("Non-default radix only allowed on unsigned integer types", {"For value 0A of parameter O", kContext})},
      {"O", "0A", "", kNone, kHex, kPOR, "",
       error("Non-default radix only allowed on unsigned integer types", {"For value 0A of parameter O", kContext})},
      // A request reads an unquoted string.
      {"S", "word", "", kNone, kDefault, kPOR, "\"word\"", {}},
      {"EU", "12", "", kNone, kHex, kPOR, "",
       error("Value radix not allowed on engineering type", {"For value 12 of parameter EU", kContext})},
      {"EU", "+12", "", kNone, kDefault, kPOR, "12", {}},
      {"EU", "0x10", "", kNone, kDefault, kPOR, "", error("Invalid UINT value 0x10 for parameter EU", {kContext})},
  });
}

// Limits apply after conversion to the parameter's unit: 0.5 km gives 500 m, inside 0 to 1000, and
// 2 km gives 2000, outside. The duration errors quote the number as written, so -1 min reports -1
// and not -60.
TEST_F(ParamValueTest, EngineeringValues) {
  // EU does not keep the written form, so 0x10 shows as 16. For TX the limits A to E mean raw 1 to
  // 5: G is listed with raw 7 and falls outside, while B is refused because it is not listed. NT
  // lists no texts, so any text passes.
  expectValues({
      {"EU", "0x10", "", kNone, kAsRead, kITL, "16", {}},
      {"EI", "-7", "", kNone, kAsRead, kITL, "-7", {}},
      {"EI", "\"7\"", "", kNone, kAsRead, kITL, "",
       error("No string value expected for parameter EI, which takes ENG INT values",
             {"For value \"7\" of parameter EI", kContext})},
      {"ER", "0.5", "km", kNone, kAsRead, kITL, "500[m]", {}},
      {"ER", "2", "km", kNone, kAsRead, kITL, "", error("Eng value 2000 for par ER out of limits", {kContext})},
      {"ER", "2", "W", kNone, kAsRead, kITL, "",
       error("Unknown or incompatible unit W", {"For value 2 of parameter ER", kContext})},
      {"EI", "2", "W", kNone, kAsRead, kITL, "",
       error("Unknown or incompatible unit W",
             {"For value 2 of parameter EI", "No parameter unit has been defined", kContext})},
      // Texts are compared with the listed values whatever their case, and
      // limits through the raw values of those texts.
      {"TX", "a", "", kEng, kAsRead, kITL, "a", {}},
      {"TX", "\"E\"", "", kEng, kAsRead, kITL, "E", {}},
      {"TX", "B", "", kEng, kAsRead, kITL, "", error("TEXT value B not defined for parameter TX", {kContext})},
      {"TX", "G", "", kEng, kAsRead, kITL, "", error("Eng value G for par TX out of limits", {kContext})},
      {"NT", "anything", "", kNone, kAsRead, kITL, "anything", {}},
      // A negative packet size is reported but kept.
      {"PS", "-8", "", kNone, kAsRead, kITL, "-8[bytes]",
       error("Packet size shall not be a negative value. Invalid value -8 for parameter PS", {kContext})},
      // A negative duration would plan the action for no time: refused.
      {"DU", "-50", "", kNone, kAsRead, kITL, "",
       error("Duration shall not be a negative value. Invalid value -50 for parameter DU", {kContext})},
      {"DU", "-1", "min", kNone, kAsRead, kITL, "",
       error("Duration shall not be a negative value. Invalid value -1 for parameter DU", {kContext})},
      {"MD", "-0.5", "", kNone, kAsRead, kITL, "",
       error("Duration shall not be a negative value. Invalid value -0.5 for parameter MD", {kContext})},
      {"DU", "0", "", kNone, kAsRead, kITL, "0[sec]", {}},
      {"DU", "2", "min", kNone, kAsRead, kITL, "120[sec]", {}},
      {"DU", "\"long\"", "", kNone, kAsRead, kITL, "",
       error("No string value expected for parameter DU, which takes ENG REAL values",
             {"For value \"long\" of parameter DU", kContext})},
  });
}

TEST_F(ParamValueTest, LongQuotedValuesFitOnlyOctetStrings) {
  for (const char* parameter : {"S", "O", "NT"}) {
    // Filled by hand, because valueOf sets no long text. The text field holds the shortened form
    // that the message quotes, longText the whole value with its line break.
    DRParamValue_t value{};
    char longText[] = "0A1B\n2C3D";
    YRKSafeStrCopy(value.text, sizeof value.text, "0A1B...");
    value.isString = 1;
    value.hasLongText = 1;
    value.longText = longText;
    logger.clear();
    // The empty action name shortens the context note to the experiment, as the expected findings
    // have it.
    const int result =
        IRCheckParamValue(&value, DRGetParameterL("VAL", parameter, nullptr), kITL, parameter, "VAL", "", nullptr);
    if (std::string(parameter) == "O") {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(published(), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(result, 0) << parameter;
    EXPECT_EQ(published(), error("Multi-string or long value not allowed",
                                 {"For value \"0A1B...\" of parameter " + std::string(parameter), "In experiment VAL"}))
        << parameter;
  }
}

// Two looks are told apart: a valid octal such as 010, and a leading zero followed by an 8 or 9,
// such as 019. The setting that is on decides whether each is reported, and whether as a warning
// or an error.
TEST_F(ParamValueTest, OctalLooksUnderTheirSettings) {
  only({WARN_OCTAL_VALUES});
  expectValues({
      {"U", "010", "", kNone, kAsRead, kITL, "010",
       warning("Octal value 010 not allowed for parameter U", {"Octal value not allowed on any type", kContext})},
      {"EI", "07", "", kNone, kAsRead, kITL, "7",
       warning("Octal value 07 not allowed for parameter EI", {"Octal value not allowed on any type", kContext})},
      {"U", "10", "", kNone, kAsRead, kITL, "10", {}},
  });
  only({ERROR_OCTAL_VALUES});
  expectValues({
      {"U", "010", "", kNone, kAsRead, kITL, "",
       error("Octal value 010 not allowed for parameter U", {"Octal value not allowed on any type", kContext})},
      {"R", "019", "", kNone, kAsRead, kITL, "",
       error("Invalid octal value 019 for parameter R", {"Octal value not allowed on any type", kContext})},
  });
  // 019 cannot be octal, so U reads it as decimal 19, within its limit of 20, and the warning says
  // so. INT takes no octal at all, so the valid 04 is reported too and read as 4.
  only({WARN_INVALID_OCTAL});
  expectValues({
      {"U", "019", "", kNone, kAsRead, kITL, "19",
       warning("Invalid octal value 019 for parameter U", {"Value parsed as unsigned integer value", kContext})},
      {"I", "04", "", kNone, kAsRead, kITL, "4",
       warning("Octal value 04 not allowed for parameter I",
               {"Octal value never allowed on INT type", "Value parsed as integer value", kContext})},
  });
  // 08 would also lie outside the limits of I, -5 to 5, but the octal error is the one finding:
  // the value is refused before its limits are reported.
  only({ERROR_INVALID_OCTAL});
  expectValues({
      {"I", "08", "", kNone, kAsRead, kITL, "",
       error("Invalid octal value 08 for parameter I",
             {"Octal value never allowed on INT type", "Value parsed as integer value", kContext})},
      {"U", "019", "", kNone, kAsRead, kITL, "",
       error("Invalid octal value 019 for parameter U", {"Value parsed as unsigned integer value", kContext})},
      // Requests read unsigned values by their radix only.
      {"U", "019", "", kNone, kDecimal, kPOR, "19", {}},
  });
  // Here the type decides. REAL and engineering UINT refuse octal, and engineering UINT refuses
  // hexadecimal as well, whereas raw UINT keeps its 0x10. With this setting off, EU reads 0x10 as
  // 16.
  only({CHECK_STRICT_RADIX});
  expectValues({
      {"R", "010", "", kNone, kAsRead, kITL, "",
       error("Octal value 010 not allowed for parameter R", {"Octal value not allowed on REAL type", kContext})},
      {"EU", "010", "", kNone, kAsRead, kITL, "",
       error("Octal value 010 not allowed for parameter EU", {"Octal value not allowed on eng UINT", kContext})},
      {"EU", "0x10", "", kNone, kAsRead, kITL, "",
       error("Hex value 0x10 not allowed for parameter EU", {"Hexadecimal value not allowed on eng UINT", kContext})},
      {"U", "0x10", "", kNone, kAsRead, kITL, "0x10", {}},
  });
}

TEST_F(ParamValueTest, ListedRawValuesUnderTheirSetting) {
  // Being listed is a separate matter from limits: E has no limits and takes 3 while this setting
  // is off, but lists 1 and 4 and so refuses it now.
  only({CHECK_RAW_PAR_VALUE});
  expectValues({
      {"E", "4", "", kNone, kAsRead, kITL, "4", {}},
      {"E", "3", "", kNone, kAsRead, kITL, "", error("Raw value 3 not defined for parameter E")},
      // Nothing listed: any value.
      {"U", "3", "", kNone, kAsRead, kITL, "3", {}},
  });
}

TEST_F(ParamValueTest, ExplicitAndExactUnits) {
  // A unit has to be written, though it may differ from the parameter's: 5 km for R is still
  // converted. With the setting off, a missing unit is taken to be the parameter's own.
  only({CHECK_UNITS_DEFINED});
  expectValues({
      {"UU", "5", "", kNone, kAsRead, kITL, "",
       error("Explicit unit expected on value", {"For value 5 of parameter UU", "Expected parameter unit sec"})},
      {"R", "5", "", kNone, kAsRead, kITL, "",
       error("Explicit unit expected on value", {"For value 5 of parameter R", "Expected parameter unit m"})},
      {"R", "5", "km", kNone, kAsRead, kITL, "5000[m]", {}},
  });
  // Requests for an action of type SEQUENCE must now give the parameter's unit itself, although
  // its case is free, so M passes for m. Timeline calls for the same action still convert.
  only({SEQ_CMD_EXACT_UNITS});
  const std::vector<ValueCase> inKilometres{
      {"R", "5", "km", kNone, kDefault, kPOR, "",
       error("Unknown or incompatible unit km",
             {"For value 5 of parameter R", "Expected parameter unit m", "Unit conversion not allowed here"})},
      {"R", "5", "", kNone, kDefault, kXML, "",
       error("Explicit unit expected on value", {"For value 5 of parameter R", "Expected parameter unit m"})},
      {"R", "5", "M", kNone, kDefault, kXML, "5[m]", {}},
      {"R", "5", "km", kNone, kAsRead, kITL, "5000[m]", {}},
  };
  expectValues(inKilometres, "SEQ");
  // A modelled action may convert.
  expectValues({{"R", "5", "km", kNone, kDefault, kPOR, "5000[m]", {}}}, "MODEL");
  // With exact units still on, the strict format takes away the freedom MODEL had a moment ago.
  // The row states RAW because a strict request without a representation is refused for that, and
  // the unit would not be what is reported.
  CRCheckStrictPORFormat = 1;
  expectValues({{"R", "5", "km", kRaw, kDefault, kPOR, "",
                 error("Unknown or incompatible unit km", {"For value 5 of parameter R", "Expected parameter unit m",
                                                           "Unit conversion not allowed here"})}},
               "MODEL");
}

// State parameters have a check of their own that takes the whole call and finds the description
// by name. LEVEL has engineering limits 0 to 9, so 12 fails and 3 passes.
TEST_F(ParamValueTest, StateParameterValuesAndFormatting) {
  DRParamValue_t value{};
  YRKSafeStrCopy(value.text, sizeof value.text, "12");
  DRParameterCall_t call{};
  call.hasValue = 1;
  call.value = &value;
  EXPECT_EQ(IRCheckStateParamValue(&call, "LEVEL", "VAL"), 0);
  EXPECT_EQ(published(), error("Eng value 12 for par LEVEL out of limits", {"In experiment VAL"}));
  YRKSafeStrCopy(value.text, sizeof value.text, "3");
  value.valueType = DR_VALUE_UNCHECKED;
  EXPECT_EQ(IRCheckStateParamValue(&call, "LEVEL", "VAL"), 1);
  EXPECT_EQ(value.intValue, 3);
  // The findings were not collected after the accepted 3, so the expectation below also shows that
  // the accepted value reported nothing.
  EXPECT_EQ(IRCheckStateParamValue(&call, "HEIGHT", "VAL"), 0);
  EXPECT_EQ(published(), error("Undefined state parameter HEIGHT"));
  // A call without a value is accepted. The flag decides this, since the pointer is still set.
  call.hasValue = 0;
  EXPECT_EQ(IRCheckStateParamValue(&call, "LEVEL", "VAL"), 1);

  // One record is changed step by step, and its value type picks what is printed. While no type is
  // set the text is shown, in quotes because isString is set.
  DRParamValue_t shown{};
  YRKSafeStrCopy(shown.text, sizeof shown.text, "a b");
  shown.isString = 1;
  EXPECT_STREQ(IRFormatParamValue(&shown), "\"a b\"");
  shown.valueType = DR_VALUE_PARAMETER;
  EXPECT_STREQ(IRFormatParamValue(&shown), "INVALID");
  // The type now outweighs isString, which is still set: the number prints without quotes.
  // Likewise the hexadecimal radix left over from this step has no effect on the REAL value after
  // it.
  shown.valueType = DR_VALUE_UINT;
  shown.uintValue = 255;
  shown.radix = DR_RADIX_HEX;
  EXPECT_STREQ(IRFormatParamValue(&shown), "0xff");
  shown.valueType = DR_VALUE_REAL;
  shown.realValue = 0.25;
  EXPECT_STREQ(IRFormatParamValue(&shown), "0.25");
}

// Serves as both placeholder hooks and recognises a text that starts with $. An empty text gives
// 0, since its first character is the terminator.
int placeholder(char* text) { return text[0] == '$' ? 1 : 0; }

// Installing the hooks is not enough: with both compare flags off, $X is not taken for a
// placeholder. The flags are then switched on one at a time, which shows that either is sufficient
// by itself.
TEST_F(ParamValueTest, PlaceholdersOfDefinitionsBeingRead) {
  DRParamValue_t value{};
  YRKSafeStrCopy(value.text, sizeof value.text, "$X");
  yrkngCheckActivityParameter = placeholder;
  yrkngCheckObservationParameter = placeholder;
  EXPECT_EQ(IRCheckParameterReplace(&value), 0);
  IRCompareWithObservation = 1;
  EXPECT_EQ(IRCheckParameterReplace(&value), 1);
  IRCompareWithObservation = 0;
  IRCompareWithActivity = 1;
  EXPECT_EQ(IRCheckParameterReplace(&value), 1);
  // The activity flag is still on, so this 0 comes from the missing $ and not from a check that is
  // switched off.
  YRKSafeStrCopy(value.text, sizeof value.text, "X");
  EXPECT_EQ(IRCheckParameterReplace(&value), 0);
  EXPECT_EQ(IRCheckParameterReplace(nullptr), 0);
}

}  // namespace
