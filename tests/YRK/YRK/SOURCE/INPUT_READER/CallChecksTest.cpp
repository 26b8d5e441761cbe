// The checks of an action call against its description: global actions,
// profile presence, call parameters with their order under the strict request
// format, event references of request parameters, placeholders of
// definitions being read, duplicates, the hierarchy of actions below the call
// and the experiment that owns a request's sequence or command.
#include <memory>
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

// Gives the log lines expected for one finding: the error, then its notes in order. Tests compare
// the whole vector, so wording, order and number of lines all count, and an empty vector stands
// for no findings.
std::vector<std::string> error(const std::string& text, const std::vector<std::string>& notes = {}) {
  std::vector<std::string> lines{kError + text};
  for (const std::string& note : notes) lines.push_back(kInfo + note);
  return lines;
}

// Whether a call is kept and whether it has findings are independent: TAKE(NOPE=1) is reported and
// dropped, while PASS without a value is reported and still becomes an entry.
struct LineCase {
  std::string statement;  // a timeline line after "00:10:00 "
  bool kept;              // whether the call became an entry
  std::vector<std::string> findings;
};

// A call built the way a request parser builds it.
class Call {
 public:
  // The call starts zeroed and without parameters; add() fills them in one by one.
  explicit Call(const char* label) {
    YRKSafeStrCopy(call_.label, sizeof call_.label, label);
  }
  // A value "<text>" with its representation and radix; an empty text gives
  // a parameter without value.
  DRParameterCall_t& add(const char* label, const char* text, int calib = DR_CALIB_NONE,
                         int radix = DR_RADIX_DECIMAL, const char* unit = "") {
    // Parameters and values are separate heap objects, so the pointers between them and the
    // references handed out stay valid when the vectors grow.
    parameters_.push_back(std::make_unique<DRParameterCall_t>());
    values_.push_back(std::make_unique<DRParamValue_t>());
    DRParameterCall_t& parameter = *parameters_.back();
    DRParamValue_t& value = *values_.back();
    YRKSafeStrCopy(parameter.label, sizeof parameter.label, label);
    YRKSafeStrCopy(value.text, sizeof value.text, text);
    value.calibType = calib;
    value.radix = radix;
    value.hasUnit = unit[0] != '\0' ? 1 : 0;
    YRKSafeStrCopy(value.unit, sizeof value.unit, unit);
    // An empty text clears the flag, but the value object is still attached.
    parameter.hasValue = text[0] != '\0' ? 1 : 0;
    parameter.value = &value;
    pointers_.push_back(&parameter);
    // Growing the vector can move its storage, so the call's array pointer and count are renewed
    // after each parameter.
    call_.parameter = pointers_.data();
    call_.nrOfParameters = static_cast<int>(pointers_.size());
    // The reference lets a test set further fields, such as hasEventRef, before the check.
    return parameter;
  }
  // The call is handed out for writing because the checks change it: they set hasPlaceholder and
  // can rewrite a value. The pointer is valid as long as this object lives.
  DRActionCall_t* get() { return &call_; }
  // Counts in the order of the add() calls; the index must be below their number.
  DRParamValue_t& value(size_t index) { return *values_[index]; }

 private:
  DRActionCall_t call_{};
  std::vector<std::unique_ptr<DRParameterCall_t>> parameters_;
  std::vector<std::unique_ptr<DRParamValue_t>> values_;
  std::vector<DRParameterCall_t*> pointers_;
};

// Two ways lead to the checks. expectLines() has the reader parse a timeline line and shows
// whether the call was kept. request() hands a built call straight to IRCrossCheckAction and shows
// the check's own result. Both end in findings(), and both need descriptions loaded by describe()
// first.
class CallChecksTest : public InputReaderFixture {
 protected:
  // Each case is read as a text of its own with a single timeline line, so the number of entries
  // is 1 for a kept call and 0 for a dropped one.
  void expectLines(const std::string& experiment, const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
      readText(header() + "00:10:00 " + experiment + " * " + c.statement + "\n");
      EXPECT_EQ(findings(), c.findings) << c.statement << "\n" << allLines();
      EXPECT_EQ(IRGetNrOfTimelineEntries(), c.kept ? 1 : 0) << c.statement;
    }
  }
  // A request call of CAM checked directly; the published findings.
  std::vector<std::string> request(Call& call, int* result, int kind = IR_ACTION_FROM_POR) {
    // The check collects its messages in an error buffer, so they must be published before
    // findings() can see them. Clearing the log before and resetting the buffer after keeps one
    // call's messages out of the next, which matters where a test makes several requests.
    logger.clear();
    *result = IRCrossCheckAction("CAM", "", call.get(), 0, 0, 0, kind);
    IRPublishErrorBuffer(YRK_SEVERITY_INFO, 0);
    IRResetErrorBuffer();
    return findings();
  }
};

// The same TAKE without a profile passes while the switch is off and is dropped once it is on. The
// rule can come from the experiment, as for the missing data rate, or from the action, as for the
// forbidden power profile.
TEST_F(CallChecksTest, ProfilesThatTheActionOrItsExperimentRequireOrForbid) {
  describe();
  const std::string dataRate = "DATA_RATE_PROFILE=00:00:00 8";
  // Without the presence switch nothing is required.
  expectLines("CAM", {{"TAKE", true, {}}});
  CRPerformProfileCheck = 1;
  expectLines("CAM", {
      {"TAKE", false, error("Data rate profile expected on action TAKE", {"Profile mandatory as defined in experiment"})},
      {"TAKE(" + dataRate + ")", true, {}},
      {"MEASURE(POWER_PROFILE=00:00:00 1 " + dataRate + ")", false,
       error("No power profile expected on action MEASURE", {"Profile forbidden as defined in action"})},
      {"MEASURE(" + dataRate + ")", true, {}},
  });
}

// Each of these errors drops the call. The duplicate is found although it is written once as GAIN
// and once as gain, and it is reported once, under the described spelling.
TEST_F(CallChecksTest, ParametersOfTimelineCalls) {
  describe();
  expectLines("CAM", {
      {"TAKE(NOPE=1)", false, error("Invalid action call parameter NOPE", {"In experiment CAM action TAKE"})},
      {"TAKE(ANGLE=1)", false, error("Action call parameter ANGLE not defined", {"In experiment CAM action TAKE"})},
      // Duplicates are found by their description labels.
      {"TAKE(GAIN=1 EXPOSURE=2 gain=3)", false,
       error("Reoccurrance of parameter GAIN", {"In experiment CAM action TAKE"})},
      // Any order and any number of parameters outside the strict request format.
      {"TAKE(GAIN=1 EXPOSURE=2)", true, {}},
  });
}

TEST_F(CallChecksTest, OrderAndNumberOfRequestParametersUnderTheStrictFormat) {
  describe();
  auto take = [](std::initializer_list<const char*> order) {
    auto call = std::make_unique<Call>("TAKE");
    // Taking the label as a std::string makes the comparisons below compare text; with the plain
    // char pointers they would compare addresses.
    for (const std::string label : order) {
      if (label == "EXPOSURE") call->add("EXPOSURE", "2", DR_CALIB_ENG, DR_RADIX_NONE, "sec");
      if (label == "FILTER") call->add("FILTER", "1", DR_CALIB_RAW);
      if (label == "GAIN") call->add("GAIN", "3", DR_CALIB_RAW);
    }
    return call;
  };
  int result = 0;
  // Out of order and without GAIN, yet accepted: outside the strict format neither matters.
  std::unique_ptr<Call> call = take({"FILTER", "EXPOSURE"});
  EXPECT_EQ(request(*call, &result), std::vector<std::string>{});
  EXPECT_EQ(result, 1);
  CRCheckStrictPORFormat = 1;
  const std::string context = "In experiment CAM action TAKE";
  // The strict order is EXPOSURE, FILTER, GAIN, all three present. A wrong place is reported with
  // the label expected there. A second GAIN is reported as too many parameters, not as a repeated
  // one.
  struct {
    std::initializer_list<const char*> order;
    std::vector<std::string> findings;
  } const cases[] = {
      {{"EXPOSURE", "FILTER", "GAIN"}, {}},
      {{"FILTER", "EXPOSURE", "GAIN"},
       error("Invalid order of call parameter FILTER", {"Expected call parameter EXPOSURE here", context})},
      {{"EXPOSURE", "FILTER"},
       error("Not enough call parameters defined", {"Found 2 expected 3 call parameters", context})},
      {{"EXPOSURE", "FILTER", "GAIN", "GAIN"},
       error("Too many call parameters defined", {"Found 4 expected 3 call parameters", context})},
  };
  for (const auto& c : cases) {
    call = take(c.order);
    EXPECT_EQ(request(*call, &result), c.findings);
    EXPECT_EQ(result, c.findings.empty() ? 1 : 0);
  }
  // Timeline calls keep any order.
  call = take({"GAIN", "EXPOSURE"});
  // The strict switch is still on here. The kind of the call alone exempts it, although the order
  // is wrong and FILTER is missing.
  EXPECT_EQ(request(*call, &result, IR_ACTION_FROM_ITL), std::vector<std::string>{});
  EXPECT_EQ(result, 1);
}

// An event reference is accepted for a raw value of a DATE parameter. The rejected calls break
// this rule in three ways, each with its own message: an engineering value, a raw type other than
// DATE, and a parameter without any raw type.
TEST_F(CallChecksTest, EventReferencesOfRequestParametersAreRawDates) {
  describe();
  const std::string context = "In experiment CAM action MEASURE";
  int result = 0;
  Call zero("MEASURE");
  zero.add("WHEN", "0").hasEventRef = 1;
  EXPECT_EQ(request(zero, &result), std::vector<std::string>{});
  EXPECT_EQ(result, 1);
  // A decimal 0 is the event itself: the date of the time origin.
  EXPECT_STREQ(zero.value(0).text, "00-001T12:00:00Z");
  EXPECT_EQ(zero.value(0).valueType, DR_VALUE_DATE);
  EXPECT_DOUBLE_EQ(zero.value(0).realValue, timeValue("2000-001T12:00:00Z"));

  Call dated("MEASURE");
  dated.add("WHEN", "2030-001T00:00:00Z").hasEventRef = 1;
  EXPECT_EQ(request(dated, &result), std::vector<std::string>{});
  // A date that is given outright keeps its text.
  EXPECT_STREQ(dated.value(0).text, "2030-001T00:00:00Z");

  Call engineering("MEASURE");
  engineering.add("WHEN", "0", DR_CALIB_ENG).hasEventRef = 1;
  EXPECT_EQ(request(engineering, &result),
            error("No ENG value allowed for parameter WHEN", {"E-record param applies to raw DATE value", context}));
  EXPECT_EQ(result, 0);

  Call unsignedValue("MEASURE");
  unsignedValue.add("OFFSET", "0").hasEventRef = 1;
  EXPECT_EQ(request(unsignedValue, &result),
            error("Invalid raw type for parameter OFFSET", {"DATE type expected for E-record parameter", context}));

  Call engineeringOnly("TAKE");
  engineeringOnly.add("EXPOSURE", "0").hasEventRef = 1;
  EXPECT_EQ(request(engineeringOnly, &result),
            error("No raw type defined for parameter EXPOSURE",
                  {"DATE type expected for E-record parameter", "In experiment CAM action TAKE"}));
  EXPECT_EQ(result, 0);
}

// Callback that takes any text beginning with a dollar sign for a placeholder; an empty text gives
// 0.
int placeholder(char* text) { return text[0] == '$' ? 1 : 0; }

TEST_F(CallChecksTest, PlaceholdersOfDefinitionsBeingReadAreNotChecked) {
  describe();
  int result = 0;
  Call call("TAKE");
  call.add("GAIN", "$G");
  // Without the callback and the comparison mode, $G is treated as an ordinary number and fails.
  EXPECT_EQ(request(call, &result),
            error("Invalid UINT value $G for parameter GAIN", {"In experiment CAM action TAKE"}));
  EXPECT_EQ(call.get()->hasPlaceholder, 0);
  yrkngCheckActivityParameter = placeholder;
  IRCompareWithActivity = 1;
  // The very same call now passes, and the flag on it records that a value was left unchecked.
  EXPECT_EQ(request(call, &result), std::vector<std::string>{});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(call.get()->hasPlaceholder, 1);
}

// Small families, each for one rule. PASS hands ND to CMDN; TOPQ runs SEQF, which fixes Q at 2;
// TOPR hands R to F, whose default is fixed. X and Y call each other, while U leads into a loop of
// V and W without being part of it. HI, HI2, MID and LO differ in detail level, and INNER cannot
// be called directly. The counts 4 and 16 match the blocks below and must follow any addition.
const char* const kHierarchy =
    "Nr_of_experiments: 1\n"
    "Experiment: H \"Hierarchy\"\n"
    "  Nr_of_parameters: 4\n"
    "  Parameter: ND\n    Raw_type: UINT\n"
    "  Parameter: Q\n    Eng_type: REAL\n"
    "  Parameter: R\n    Eng_type: REAL\n"
    "  Parameter: F\n    Eng_type: REAL\n    Default_value: 1 [FIXED]\n"
    "  Nr_of_actions: 16\n"
    "  Action: PASS\n    Action_type: SEQUENCE\n    Action_parameters: ND\n    Run_actions: CMDN (ND=ND)\n"
    "  Action: CMDN\n    Action_type: COMMAND\n    Action_parameters: ND\n"
    "  Action: TOPQ\n    Action_type: SEQUENCE\n    Action_parameters: Q\n    Run_actions: SEQF\n"
    "  Action: SEQF\n    Action_type: SEQUENCE\n    Action_parameters: Q=2 [FIXED]\n"
    "  Action: TOPR\n    Action_type: SEQUENCE\n    Action_parameters: R\n    Run_actions: CF (F=R)\n"
    "  Action: CF\n    Action_type: COMMAND\n    Action_parameters: F\n"
    "  Action: X\n    Action_type: SEQUENCE\n    Run_actions: Y\n"
    "  Action: Y\n    Action_type: SEQUENCE\n    Run_actions: X\n"
    "  Action: U\n    Action_type: SEQUENCE\n    Run_actions: V\n"
    "  Action: V\n    Action_type: SEQUENCE\n    Run_actions: W\n"
    "  Action: W\n    Action_type: SEQUENCE\n    Run_actions: V\n"
    "  Action: HI\n    Action_type: SEQUENCE\n    Action_level: LEVEL2\n    Run_actions: LO\n"
    "  Action: HI2\n    Action_type: SEQUENCE\n    Action_level: LEVEL2\n    Run_actions: MID\n"
    "  Action: MID\n    Action_type: SEQUENCE\n    Action_level: LEVEL2\n    Run_actions: LO\n"
    "  Action: LO\n    Action_type: COMMAND\n    Action_level: LEVEL1\n"
    "  Action: INNER\n    Action_type: INTERNAL\n";

// INNER is dropped because it may not be called at all. Faults further down are reported with the
// called action as context, and the call stays. TOPQ without a value is fine because SEQF brings
// its own 2; with Q=5 the call collides with that fixed value.
TEST_F(CallChecksTest, TheHierarchyBelowACallIsReportedButTheCallStands) {
  // The description reader reports the cycles and the detail levels itself.
  write("hierarchy.edf", kHierarchy);
  describe("hierarchy.edf", true);
  auto in = [](const char* action) { return "In experiment H action " + std::string(action); };
  expectLines("H", {
      {"INNER", false, error("Action INNER is not a global action")},
      {"PASS(ND=1)", true, {}},
      // The missing value is found where the top-level parameter is handed to.
      {"PASS", true,
       error("Parameter ND of action CMDN has no value",
             {"No call value or default value available", in("PASS"), "Value set by toplevel parameter ND"})},
      {"TOPQ", true, {}},
      {"TOPQ(Q=5)", true,
       error("Parameter Q of action SEQF has FIXED value", {"Value overwritten by higher level action", in("TOPQ")})},
      {"SEQF(Q=3)", true,
       error("Parameter Q of action SEQF has FIXED value", {"Value overwritten from call parameter list", in("SEQF")})},
      {"TOPR(R=4)", true,
       error("Parameter F has FIXED default value",
             {"Value overwritten from assigned parameter", in("TOPR"), "Value set by toplevel parameter R"})},
      {"X", true, error("Recursive action call X", {in("X")})},
      // A cycle below the called action fails silently.
      {"U", true, {}},
      // Detail levels are compared on the first level only.
      {"HI", true, error("Action LO has less detail than parent HI", {in("HI")})},
      {"HI2", true, {}},
  });
  // With this setting a sequence needs values itself, so the missing ND is reported at PASS and no
  // longer at CMDN.
  CRSetting[SEQ_LVL_NEEDS_VALUE].value.boolValue = 1;
  expectLines("H", {{"PASS", true,
                     error("Parameter ND of action PASS has no value",
                           {"No call value or default value available", in("PASS")})}});
}

// A3 has A4 to A1001 below it, 998 levels, and passes. A2 has one more, 999, and is reported.
TEST_F(CallChecksTest, TheHierarchyIsWalkedDownTo998LevelsBelowTheCall) {
  std::string chain = "Nr_of_experiments: 1\nExperiment: L \"Levels\"\n  Nr_of_actions: 1001\n";
  for (int i = 1; i <= 1001; ++i) {
    chain += "  Action: A" + std::to_string(i) + "\n    Action_type: SEQUENCE\n";
    // The last action runs nothing, so the chain ends there and names no undefined action.
    if (i < 1001) chain += "    Run_actions: A" + std::to_string(i + 1) + "\n";
  }
  write("levels.edf", chain);
  describe("levels.edf", true);
  expectLines("L", {
      {"A3", true, {}},
      {"A2", true, error("Too many action call levels", {"In experiment L action A2"})},
  });
}

// Labels are compared without regard to case. In an action chain, the repeat of a lower label (y
// after Y) gives result 1 but no message; the repeat of the first label, the called action, is
// reported.
TEST_F(CallChecksTest, RepeatedLabels) {
  // Writable arrays of fixed-width labels are needed, because the check may reorder them.
  char chain[4][IR_LABEL_SIZE] = {"X", "Y", "Z", "y"};
  EXPECT_EQ(IRCheckLabelReoccurance(chain, 4, IR_LIST_ACTION_CHAIN, "E", "X"), 1);
  EXPECT_EQ(findings(), std::vector<std::string>{});
  char recursion[3][IR_LABEL_SIZE] = {"X", "Y", "x"};
  EXPECT_EQ(IRCheckLabelReoccurance(recursion, 3, IR_LIST_ACTION_CHAIN, "E", "X"), 1);
  // This would also bring out anything the first call had left in the buffer, so the single
  // finding confirms that the first call stayed silent.
  IRPublishErrorBuffer(YRK_SEVERITY_INFO, 0);
  IRResetErrorBuffer();
  EXPECT_EQ(findings(), error("Recursive action call x", {"In experiment E action X"}));
  logger.clear();
  char distinct[3][IR_LABEL_SIZE] = {"C", "A", "B"};
  EXPECT_EQ(IRCheckLabelReoccurance(distinct, 3, IR_LIST_CALL_PARAMETERS, "E", ""), 0);
  // Parameter labels come back sorted: C, A, B has become A, B, C. A caller that needs the
  // original order must pass a copy.
  EXPECT_STREQ(distinct[0], "A");
  EXPECT_STREQ(distinct[2], "C");
  char parameters[3][IR_LABEL_SIZE] = {"P", "b", "B"};
  EXPECT_EQ(IRCheckLabelReoccurance(parameters, 3, IR_LIST_CALL_PARAMETERS, "E", ""), 1);
  IRPublishErrorBuffer(YRK_SEVERITY_INFO, 0);
  IRResetErrorBuffer();
  const std::vector<std::string> found = findings();
  ASSERT_EQ(found.size(), 2u);
  // The two labels are equal but for their case, so either may be the one named. With an empty
  // action name the note mentions the experiment alone.
  EXPECT_TRUE(found[0] == kError + "Reoccurrance of parameter b" || found[0] == kError + "Reoccurrance of parameter B");
  EXPECT_EQ(found[1], kInfo + "In experiment E");
}

// MODEL is accepted both as a sequence and as a command. A known action of the wrong kind and an
// unknown action both fail, with different messages.
TEST_F(CallChecksTest, OwningExperimentOfARequestedSequenceOrCommand) {
  describe();
  struct {
    const char* action;
    int kind;
    int result;
    const char* owner;
    std::vector<std::string> findings;
  } const cases[] = {
      {"TAKE", IR_OWNER_COMMAND, 1, "CAM", {}},
      {"SHOT", IR_OWNER_EITHER, 1, "CAM", {}},
      {"IMAGING", IR_OWNER_SEQUENCE, 1, "CAM", {}},
      {"MODEL", IR_OWNER_SEQUENCE, 1, "CAM", {}},
      {"MODEL", IR_OWNER_COMMAND, 1, "CAM", {}},
      {"TAKE", IR_OWNER_SEQUENCE, 0, "", error("Action TAKE is not defined as SEQUENCE")},
      {"IMAGING", IR_OWNER_COMMAND, 0, "", error("Action IMAGING is not defined as COMMAND")},
      {"NOPE", IR_OWNER_EITHER, 0, "", error("Undefined action NOPE")},
  };
  for (const auto& c : cases) {
    // The preset text shows that the owner is written in every case: on failure it is emptied
    // rather than left alone.
    char owner[IR_LABEL_SIZE] = "unset";
    logger.clear();
    EXPECT_EQ(IRGetActionExperiment(c.action, owner, c.kind), c.result) << c.action;
    IRPublishErrorBuffer(YRK_SEVERITY_INFO, 0);
    IRResetErrorBuffer();
    EXPECT_EQ(findings(), c.findings) << c.action;
    EXPECT_STREQ(owner, c.owner) << c.action;
  }
  crossCheckingOff();
  char owner[IR_LABEL_SIZE] = "unset";
  // With cross-checking off even an unknown action succeeds, but the owner stays empty. A result
  // of 1 therefore does not prove that an experiment was found.
  EXPECT_EQ(IRGetActionExperiment("NOPE", owner, IR_OWNER_EITHER), 1);
  EXPECT_STREQ(owner, "");
}

}  // namespace
