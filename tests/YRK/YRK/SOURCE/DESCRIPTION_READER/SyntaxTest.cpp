/*
 * Feeds short description texts to the description reader and checks both the log and the records
 * that result. A statement with a syntax error must leave an error naming its file and line and no
 * data bus, whereas an overlong string is cut with a warning and its record stays. The load
 * helpers read a text, hasLines and logged then search what was logged, and the DRGet functions
 * look up what was stored.
 */
#include "DescriptionReaderFixture.h"

namespace {

class SyntaxTest : public DescriptionReaderFixture {};

// The line is held without its newline, which the loop adds; the message carries its severity but
// not the "DescriptionReader: " prefix.
struct SyntaxCase {
  std::string line;
  std::string message;
};

TEST_F(SyntaxTest, MalformedStatementsAreDroppedWithTheirError) {
  // One character more than a label may hold: the error quotes the first 39 and adds "...", while
  // a label of exactly 39 is accepted further down.
  const std::string label40(40, 'L');
  const SyntaxCase cases[] = {
      {"Data_bus: B (x", "Error: Missing ) character"},
      {"Data_bus: B [x", "Error: Missing ] character"},
      {"Data_bus: B \"abc", "Error: String not terminated"},
      {"Data_bus: B )", "Error: Inconsistent use of ) character"},
      {"Data_bus: B ]", "Error: Inconsistent use of ] character"},
      {"Data_bus: B [a (b]", "Error: ( character not allowed inside [ ]"},
      {"Data_bus: B (a (b))", "Error: ( character not allowed inside ( )"},
      {"Data_bus: B [a [b]]", "Error: [ character not allowed inside [ ]"},
      {"Data_bus: B @", "Error: Invalid character (@) found"},
      {"Data_bus: " + label40, "Error: Too many characters in label " + label40.substr(0, 39) + "..."},
      {"\"Data_bus\": B", "Error: Invalid (non-label) keyword Data_bus"},
      {"Data_bus B", "Error: No keyword separator (:) found for Data_bus"},
      {"Data-bus: B", "Error: Invalid keyword label Data-bus"},
      {"Data_bus: \"B\" (x)", "Error: ( or = not allowed on string item B"},
      {"Data_bus: \"B\"=x", "Error: ( or = not allowed on string item B"},
      {"Data_bus: B X=", "Error: No value specified for item X"},
      {"Data_bus: B X= (y)", "Error: Value expects label or string, found ("},
      {"Data_bus: B [W] [W]", "Error: Item expects label or string, found ["},
      {"Data_bus: B [W V]", "Error: Multiple units found for value of B"},
      {"Data_bus: B [RAW eng]", "Error: Multiple RAW|ENG qualifiers found for B"},
      {"Data_bus: B [FIXED FIXED]", "Error: Multiple FIXED qualifiers found for B"},
      {"Data_bus: B (\"x\")", "Error: Parameter expects label, found x"},
      {"Data_bus: B (x=)", "Error: Value expects label or string, found )"},
      {"Data_bus: B (x=y", "Error: Missing ) character"},
      {"Data_bus: B (x=y [RAW RAW])", "Error: Multiple RAW|ENG qualifiers found for x"},
  };
  for (const SyntaxCase& c : cases) {
    EXPECT_EQ(load(c.line + "\n"), YRK_SEVERITY_ERROR) << c.line;
    EXPECT_TRUE(hasLines({"DescriptionReader: " + c.message, "   In file zorix.edf at line 1"})) << c.line;
    EXPECT_EQ(DRGetNrOfDataBuses(), 0) << c.line;
  }
}

TEST_F(SyntaxTest, AColonWrittenAgainstTheFirstItemGetsAHint) {
  // With no space after the colon, "Data_bus:B" is taken as one word, so the separator counts as
  // missing although the text contains one.
  load("Data_bus:B\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: No keyword separator (:) found for Data_bus:B",
                        "   In file zorix.edf at line 1", "   (Base directory: " + dir.path().string() + ")",
                        "   Info: Separator (:) must be followed by space"}));
}

TEST_F(SyntaxTest, LabelsAndStringsAreCutAtTheirLengths) {
  const std::string label39(39, 'B');
  // The second statement has its colon apart from the keyword, which is accepted.
  load("Data_bus: " + label39 + " \"" + std::string(100, 'd') + "\"\nData_bus : SPACED\n");
  EXPECT_EQ(DRGetErrorSeverity(), YRK_SEVERITY_WARNING) << allLines();
  ASSERT_NE(DRGetDataBusL(label39.c_str()), nullptr);
  EXPECT_EQ(std::string(DRGetDataBusL(label39.c_str())->description), std::string(99, 'd'));
  EXPECT_TRUE(hasLines({"DescriptionReader: Warning: String too long, characters ignored", "   In file zorix.edf at line 1"}));
  // Three lines are the warning, its file line and one more trace line, so neither the
  // 39-character label nor the detached colon was reported.
  EXPECT_EQ(logger.lines().size(), 3u) << "one warning with its trace lines";
  EXPECT_NE(DRGetDataBusL("spaced"), nullptr);
}

TEST_F(SyntaxTest, ValuesUnitsAndQualifiersReachTheRecords) {
  // Qualifiers in brackets may come in one group: "[V ENG]" gives Q both a unit and a calibration
  // type, and R is fixed without having a value.
  loadExperiment(
      "Parameter: P\n"
      "  Raw_type: UINT\n"
      "  Default_value: 0x1F [RAW]\n"
      "Action: A\n"
      "  Action_parameters: P=\"quoted\" Q=7 [V ENG] R [FIXED]\n"
      "  Internal_variables: LONG=\"" + std::string(40, 'x') + "\" JOINED=\"first\" \"second\"\n");
  const DRAction_s* action = DRGetActionL("EXP", "A");
  ASSERT_NE(action, nullptr) << allLines();
  ASSERT_EQ(action->nrOfParameters, 3);
  const DRParamValue_t* quoted = action->parameter[0]->value;
  EXPECT_EQ(quoted->isString, 1);
  EXPECT_STREQ(quoted->text, "quoted");
  const DRParamValue_t* unit = action->parameter[1]->value;
  EXPECT_EQ(unit->isString, 0);
  EXPECT_STREQ(unit->unit, "V");
  EXPECT_EQ(unit->calibType, DR_CALIB_ENG);
  EXPECT_EQ(action->parameter[2]->hasValue, 0);
  EXPECT_EQ(action->parameter[2]->fixed, 1);
  ASSERT_EQ(action->nrOfVariables, 2);
  const DRParamValue_t* longText = action->variable[0]->value;
  EXPECT_EQ(longText->hasLongText, 1);
  EXPECT_EQ(std::string(longText->longText), std::string(40, 'x'));
  // The short text keeps 36 characters plus "...", 39 in all; the full 40 stay in longText.
  EXPECT_EQ(std::string(longText->text), std::string(36, 'x') + "...");
  const DRParamValue_t* joined = action->variable[1]->value;
  // Adjacent strings are joined with a newline, and the short text ends at the first one, even
  // though "first" alone would fit.
  EXPECT_STREQ(joined->longText, "first\nsecond");
  EXPECT_STREQ(joined->text, "first...");
  EXPECT_EQ(DRGetParameterL("EXP", "P", nullptr)->defaultValue->calibType, DR_CALIB_RAW);
}

TEST_F(SyntaxTest, JoinedStringsStayBelowTheirLimit) {
  const std::string piece = "\"" + std::string(99, 'a') + "\"";
  std::string value = piece;
  // Eight pieces of 99 characters make 792 before any separators, which is over the limit; the
  // error quotes the component at which it was passed.
  for (int i = 0; i < 7; ++i) value += " " + piece;
  load("Data_bus: B X=" + value + "\n");
  EXPECT_TRUE(logged("Error: Multi-string too long (at component " + std::string(99, 'a') + ")")) << allLines();
}

}  // namespace
