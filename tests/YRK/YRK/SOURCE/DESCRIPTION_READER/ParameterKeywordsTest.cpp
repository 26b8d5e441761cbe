/*
 * Checks how parameter definitions, value aliases, parameter values and the updates attached to
 * them are read. Each test writes a parameter P into the experiment EXP, reads it and inspects the
 * record. The radix test also sets global configuration switches before each read, because these
 * decide whether an octal or hex code is accepted silently, warned about or refused. Malformed
 * updates are checked by their messages alone.
 */
#include "DescriptionReaderFixture.h"

namespace {

class ParameterKeywordsTest : public DescriptionReaderFixture {
 protected:
  // With a null owner this finds P only while it belongs to no action. The lookup runs on every
  // call, so it returns the record of the latest read and not one from an earlier round.
  const DRParameter_s* parameter() const { return DRGetParameterL("EXP", "P", nullptr); }
};

TEST_F(ParameterKeywordsTest, DefinitionFields) {
  readExperiment(
      "Action: ACT\n"
      "Parameter: P \"a parameter\"\n"
      "  Parameter_alias: PA\n"
      "  State_parameter: NO\n"
      "  Parameter_action: ACT\n"
      "  Raw_type: INT\n"
      "  Eng_type: REAL\n"
      "  Default_value: 5\n"
      "  Unit: V\n"
      "  Raw_limits: 0 10 20 30\n"
      "  Eng_limits: 0 10 [mV]\n"
      "  Resource: DURATION\n");
  // P is owned by ACT through Parameter_action, so the action record has to be passed as its
  // owner.
  const DRParameter_s* record = DRGetParameterL("EXP", "P", DRGetActionL("EXP", "ACT"));
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->description, "a parameter");
  EXPECT_STREQ(record->alias, "PA");
  EXPECT_EQ(record->hasAction, 1);
  EXPECT_STREQ(record->action, "ACT");
  EXPECT_EQ(record->rawType, DR_RAW_INT);
  EXPECT_EQ(record->engType, DR_ENG_REAL);
  // Limits are taken in pairs of minimum and maximum: 0 10 20 30 gives the ranges 0 to 10 and 20
  // to 30, so the second minimum is 20.
  ASSERT_EQ(record->nrOfRawLimits, 2);
  EXPECT_STREQ(record->rawLimit[1].minimum->text, "20");
  ASSERT_EQ(record->nrOfEngLimits, 1);
  EXPECT_STREQ(record->engLimit[0].minimum->unit, "mV") << "a unit written after the last value applies to all";
  EXPECT_STREQ(record->engLimit[0].maximum->unit, "mV");
  EXPECT_EQ(record->resource, 1);
  EXPECT_STREQ(record->unit, "V");
  EXPECT_EQ(DRGetParameterL("EXP", "P", nullptr), nullptr) << "owned by ACT, not global";
}

// A raw code as written, the number, sign and radix expected from it, and the three settings in
// force. An empty message means that no complaint about a raw value may be logged.
struct RadixCase {
  const char* code;
  int value;
  int negative;
  int radix;
  int warnOctal;
  int errorOctal;
  int checkRadix;
  std::string message;
};

TEST_F(ParameterKeywordsTest, ValueAliasCodesKeepTheirRadix) {
  // A leading 0 means octal, so 010 is 8. 09 has a digit octal lacks and falls back to decimal 9,
  // with its own error. With both octal settings on, the error replaces the warning. 0x1F is 1 *
  // 16 + 15 = 31. The value is stored even when the code is refused, and plain decimal -3 passes
  // with all checks on.
  const RadixCase cases[] = {
      {"010", 8, 0, DR_RADIX_OCTAL, 0, 0, 0, ""},
      {"010", 8, 0, DR_RADIX_OCTAL, 1, 0, 0, "DescriptionReader: Warning: Octal value 010 not allowed as raw value"},
      {"010", 8, 0, DR_RADIX_OCTAL, 1, 1, 0, "DescriptionReader: Error: Octal value 010 not allowed as raw value"},
      {"09", 9, 0, DR_RADIX_DECIMAL, 0, 1, 0, "DescriptionReader: Error: Invalid octal value 09 used as raw value"},
      {"0x1F", 31, 0, DR_RADIX_HEX, 0, 0, 0, ""},
      {"0x1F", 31, 0, DR_RADIX_HEX, 0, 0, 1, "DescriptionReader: Error: Hex value 0x1F not allowed as raw value"},
      {"-3", -3, 1, DR_RADIX_DECIMAL, 1, 1, 1, ""},
  };
  for (const RadixCase& c : cases) {
    // The settings are global, so each round sets all three and inherits nothing from the one
    // before. They must be in place before the read, which is when the codes are judged.
    CRSetting[WARN_OCTAL_VALUES].value.boolValue = c.warnOctal;
    CRSetting[ERROR_OCTAL_VALUES].value.boolValue = c.errorOctal;
    CRSetting[CHECK_PAR_VAL_RADIX].value.boolValue = c.checkRadix;
    readExperiment("Parameter: P\n  Value_alias: " + std::string(c.code) + " NAME 2 TWO\n");
    // Aliases are pairs of code and text. Finding both shows that a refused first code does not
    // stop the rest of the line from being read.
    ASSERT_EQ(parameter()->nrOfValueAliases, 2) << c.code;
    const DRValueAlias_t* alias = parameter()->valueAlias[0];
    EXPECT_EQ(alias->value, c.value) << c.code;
    EXPECT_EQ(alias->negative, c.negative) << c.code;
    EXPECT_EQ(alias->radix, c.radix) << c.code;
    EXPECT_STREQ(alias->text, "NAME");
    if (!c.message.empty()) {
      EXPECT_TRUE(hasLines({c.message, "   In file zorix.edf at line 3"})) << c.code;
    } else {
      EXPECT_FALSE(logged("as raw value")) << c.code << allLines();
    }
  }
}

TEST_F(ParameterKeywordsTest, ParameterValuesWithUpdatesAndRunActions) {
  readExperiment(
      "Parameter: P\n"
      "  Raw_type: INT\n"
      "  Eng_type: TEXT\n"
      "  Default_value: 1 [RAW]\n"
      "  Nr_of_parameter_values: 4\n"
      "  Parameter_value: ON\n"
      "  Parameter_value: -3 MINUS\n"
      "    Parameter_uas: SP STATE=ON\n"
      "    Parameter_uwr: MS MOD S1\n"
      "    Parameter_run: ACT (X=1)\n"
      "  Parameter_value: 4\n"
      "    Parameter_uas: PID 12 enable\n"
      "    Parameter_uwr: SP STATE OTHER\n"
      "  Parameter_value: 5\n"
      "    Parameter_uwr: MODE M1 M2\n"
      "Link_section: PARAMETER P\n"
      "  Default_value: -3 [RAW]\n");
  const DRParameter_s* record = parameter();
  ASSERT_NE(record, nullptr);
  // The fourth value counts too, although its update is refused further down.
  ASSERT_EQ(record->nrOfParamValues, 4) << allLines();
  // The Link_section reopens P after its definition, so its Default_value is read later and
  // overrides the 1 given first.
  EXPECT_STREQ(record->defaultValue->text, "-3") << "a second default replaces the first";
  const DRParVal_t* on = record->paramValue[0];
  // A value line without a leading number holds only text, even though the raw type is INT. In "-3
  // MINUS" the number becomes the raw value and the word its text.
  EXPECT_EQ(on->hasRawValue, 0);
  EXPECT_EQ(on->hasText, 1);
  EXPECT_STREQ(on->text, "ON");
  const DRParVal_t* minus = record->paramValue[1];
  EXPECT_EQ(minus->rawValue, -3);
  EXPECT_EQ(minus->negative, 1);
  EXPECT_EQ(minus->radix, DR_RADIX_DECIMAL);
  EXPECT_STREQ(minus->text, "MINUS");
  ASSERT_EQ(minus->hasUpdateAtStart, 1);
  EXPECT_EQ(minus->updateAtStart->updateType, DR_UPDATE_SP);
  // STATE=ON stores ON as a value and leaves the value label empty. "STATE OTHER", checked below,
  // does the reverse: the second word becomes the label and hasValue stays 0.
  EXPECT_EQ(minus->updateAtStart->hasValue, 1);
  EXPECT_STREQ(minus->updateAtStart->value.text, "ON");
  EXPECT_STREQ(minus->updateAtStart->valueLabel, "");
  EXPECT_STREQ(minus->updateWhenReady->moduleState, "S1");
  ASSERT_EQ(minus->hasRunAction, 1);
  EXPECT_EQ(minus->runAction->nrOfParameters, 1);
  const DRParVal_t* four = record->paramValue[2];
  EXPECT_EQ(four->updateAtStart->pid, 12);
  // Lower-case enable is accepted and stored as state 1.
  EXPECT_EQ(four->updateAtStart->pidState, 1);
  EXPECT_STREQ(four->updateWhenReady->valueLabel, "OTHER");
  EXPECT_EQ(four->updateWhenReady->hasValue, 0);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Keyword Parameter_uwr type MODE expects 1 label",
                        "   In file zorix.edf at line 16"}));
}

TEST_F(ParameterKeywordsTest, UpdateRecordsRefuseMalformedItems) {
  // The label count depends on the form: SP STATE=ON is complete with one label, so EXTRA is one
  // too many, while SP STATE without a value still needs a second. MS takes no value at all, and
  // PID wants a number up to 65535 followed by a state word.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Parameter_uas: MS MOD=1 S1", "Error: No value allowed for item MOD"},
      {"Parameter_uas: SP STATE=ON EXTRA", "Error: Keyword Parameter_uas type SP expects 1 label"},
      {"Parameter_uas: SP STATE", "Error: Keyword Parameter_uas type SP expects 2 labels"},
      {"Parameter_uas: PID 70000 ENABLE", "Error: Invalid PID number 70000"},
      {"Parameter_uas: PID X ENABLE", "Error: Invalid PID number X"},
      {"Parameter_uas: PID 4 ON", "Error: Invalid enumeration ON"},
      {"Parameter_uas: MP STATE [FIXED]", "Error: FIXED not allowed for item STATE"},
  };
  for (const auto& c : cases) {
    loadExperiment("Parameter: P\n  Raw_type: UINT\n  Parameter_value: 1\n    " + c.first + "\n");
    EXPECT_TRUE(logged(c.second)) << c.first << allLines();
  }
}

}  // namespace
