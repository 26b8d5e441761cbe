#include "DescriptionReaderFixture.h"

namespace {

// The two passes over the parameters of an experiment: definitions (owner,
// types, default, state rules, limits, resource role) and then the explicit
// values, global identifiers and label lists. Faulty items are dropped.
class CheckParametersTest : public DescriptionReaderFixture {
 protected:
  const DRParameter_s* parameter(const char* label = "P") const { return DRGetParameterL("E", label, nullptr); }
};

const std::string kParameterContext = "   Info: In parameter P in exp E";

TEST_F(CheckParametersTest, DefinitionFindings) {
  expectLoads({
      {"unknown owner", "Experiment: E\nParameter: P\n  Parameter_action: NOPE\n",
       {error("Invalid parameter action NOPE"), kParameterContext}},
      {"no type", "Experiment: E\nParameter: P\n", {error("No parameter type defined"), kParameterContext}},
      {"fixed state default",
       "Experiment: E\nParameter: P\n  State_parameter: YES\n  Eng_type: REAL\n  Default_value: 1 [FIXED]\n",
       {error("FIXED state param default value not allowed"), kParameterContext}},
      {"state parameter of an action",
       "Experiment: E\nParameter: P\n  State_parameter: YES\n  Eng_type: REAL\n  Default_value: 1\n"
       "  Parameter_action: ACT\nAction: ACT\n  Action_type: SEQUENCE\n",
       {error("Action not allowed on state parameter"), kParameterContext}},
      {"state parameter without default", "Experiment: E\nParameter: P\n  State_parameter: YES\n  Eng_type: INT\n",
       {error("State parameter must have default value"), kParameterContext}},
      {"refused state default: no second finding",
       "Experiment: E\nParameter: P\n  State_parameter: YES\n  Eng_type: REAL\n  Default_value: X\n",
       {error("Invalid REAL value X for parameter P"), "   Info: In default value of par P in exp E"}},
      {"string raw limits", "Experiment: E\nParameter: P\n  Raw_type: STRING\n  Raw_limits: 0 1\n",
       {error("Raw limits not allowed on raw STRING type"), kParameterContext}},
      {"octet raw limits", "Experiment: E\nParameter: P\n  Raw_type: OCTET\n  Raw_limits: 0 1\n",
       {error("Raw limits not allowed on raw OCTET type"), kParameterContext}},
      {"raw limits without raw type", "Experiment: E\nParameter: P\n  Eng_type: REAL\n  Raw_limits: 0 1\n",
       {error("Raw limits not allowed on engineering type"), kParameterContext}},
      {"overlapping raw limits", "Experiment: E\nParameter: P\n  Raw_type: UINT\n  Raw_limits: 0 10 5 20\n",
       {error("Overlap between minimum and maximum values of Raw_limits"), kParameterContext}},
      {"adjacent raw limits", "Experiment: E\nParameter: P\n  Raw_type: UINT\n  Raw_limits: 0 10 11 20\n", {}},
      {"raw limits the wrong way round", "Experiment: E\nParameter: P\n  Raw_type: REAL\n  Raw_limits: 5 1\n",
       {error("Raw limit min 5 greater than max 1"), kParameterContext}},
      {"raw default outside", "Experiment: E\nParameter: P\n  Raw_type: INT\n  Raw_limits: 0 10\n  Default_value: -3\n",
       {error("Default raw value -3 out of limits"), kParameterContext}},
      {"raw default in a pair after the fault",
       "Experiment: E\nParameter: P\n  Raw_type: INT\n  Raw_limits: 0 10 20 15\n  Default_value: 17\n",
       {error("Raw limit min 20 greater than max 15"), kParameterContext, error("Default raw value 17 out of limits"),
        kParameterContext}},
      {"raw default in the first pair before the fault",
       "Experiment: E\nParameter: P\n  Raw_type: INT\n  Raw_limits: 0 10 20 15\n  Default_value: 10\n",
       {error("Raw limit min 20 greater than max 15"), kParameterContext}},
      {"invalid raw limit", "Experiment: E\nParameter: P\n  Raw_type: UINT\n  Raw_limits: 0 X\n",
       {error("Invalid UINT value X for parameter P"), "   Info: In raw limits of par P in exp E"}},
      {"eng limits without eng type", "Experiment: E\nParameter: P\n  Raw_type: UINT\n  Eng_limits: 0 1\n",
       {error("Engineering limits not allowed on raw type"), kParameterContext}},
      {"repeated text limit", "Experiment: E\nParameter: P\n  Eng_type: TEXT\n  Eng_limits: ON OFF OFF STANDBY\n",
       {error("Duplicate text value 'ON' in Eng_limits"), kParameterContext}},
      {"touching eng limits", "Experiment: E\nParameter: P\n  Eng_type: REAL\n  Eng_limits: 0 1.5 1.5 3\n",
       {error("Overlap between minimum and maximum values of Eng_limits"), kParameterContext}},
      {"eng default between pairs",
       "Experiment: E\nParameter: P\n  Eng_type: REAL\n  Eng_limits: 0 1 2 3\n  Default_value: 1.5\n",
       {error("Default engineering value '1.5' out of limits"), kParameterContext}},
      {"eng limits the wrong way round",
       "Experiment: E\nParameter: P\n  Eng_type: INT\n  Eng_limits: 4 1\n  Default_value: 2\n",
       {error("Eng limit min 4 greater than max 1"), kParameterContext, error("Default engineering value '2' out of limits"),
        kParameterContext}},
      {"text default not a bound",
       "Experiment: E\nParameter: P\n  Eng_type: TEXT\n  Eng_limits: ON OFF\n  Default_value: STANDBY\n",
       {error("Default engineering value 'STANDBY' out of limits"), kParameterContext}},
      {"text default equal to a bound",
       "Experiment: E\nParameter: P\n  Eng_type: TEXT\n  Eng_limits: ON OFF\n  Default_value: off\n", {}},
  });
}

TEST_F(CheckParametersTest, RefusedItemsAreDropped) {
  load("Experiment: E\nParameter: P\n  Raw_type: INT\n  Raw_limits: 0 10\n  Default_value: -3\n");
  EXPECT_EQ(parameter()->hasDefault, 0);
  EXPECT_EQ(parameter()->nrOfRawLimits, 1) << "the limits stay";
  load("Experiment: E\nParameter: P\n  Raw_type: UINT\n  Raw_limits: 0 10 5 20\n  Default_value: 7\n");
  EXPECT_EQ(parameter()->nrOfRawLimits, 0);
  EXPECT_EQ(parameter()->hasDefault, 1) << "the default lay within a pair";
  load("Experiment: E\nParameter: P\n  Eng_type: TEXT\n  Eng_limits: ON OFF OFF STANDBY\n");
  EXPECT_EQ(parameter()->nrOfEngLimits, 0);
  load("Experiment: E\nParameter: P\n  Raw_type: REAL\n  Resource: REPEAT\n");
  EXPECT_EQ(parameter()->resource, 0);
  load("Experiment: E\nParameter: P\n  Raw_type: BOOL\n  Parameter_value: 2\n  Parameter_value: 1\n");
  ASSERT_EQ(parameter()->nrOfParamValues, 2);
  EXPECT_EQ(parameter()->paramValue[0]->hasRawValue, 0);
  EXPECT_EQ(parameter()->paramValue[1]->hasRawValue, 1);
  load("Experiment: E\nParameter: P\n  Eng_type: REAL\n  Parameter_value: 1\n");
  EXPECT_EQ(parameter()->nrOfParamValues, 0);
}

TEST_F(CheckParametersTest, ParametersWithoutTypeThatHoldAState) {
  ASSERT_EQ(load("Experiment: E\n  Param_dataflow: FLOW\nParameter: FLOW\nParameter: SAVED\n"
                 "Action: A\n  Action_type: SEQUENCE\n  Save_state_when_ready: MODE saved\n"),
            YRK_SEVERITY_OK)
      << allLines();
  for (const char* label : {"FLOW", "SAVED"}) {
    EXPECT_EQ(parameter(label)->engType, DR_ENG_TEXT) << label;
    ASSERT_EQ(parameter(label)->hasDefault, 1) << label;
    EXPECT_STREQ(parameter(label)->defaultValue->text, "") << label;
  }
}

TEST_F(CheckParametersTest, ResourceRoles) {
  auto resource = [](const std::string& types, const char* role) {
    return "Experiment: E\nParameter: P\n" + types + "  Resource: " + role + "\n";
  };
  const std::string text = " Optional engineering TEXT param allowed";
  expectLoads({
      {"state parameter",
       "Experiment: E\nParameter: P\n  State_parameter: YES\n  Eng_type: REAL\n  Default_value: 1\n"
       "  Resource: DURATION\n",
       {error("Resources not allowed on state parameter"), kParameterContext}},
      {"duration in minutes", resource("  Eng_type: REAL\n  Unit: min\n", "DURATION"), {}},
      {"duration in bytes",
       resource("  Eng_type: REAL\n  Unit: bytes\n", "DURATION"),
       {error("Unknown or incompatible parameter unit bytes"), kParameterContext,
        "   Info: Resource DURATION implies unit seconds"}},
      {"repeat count", resource("  Raw_type: UINT\n", "REPEAT"), {}},
      {"real repeat", resource("  Raw_type: REAL\n", "REPEAT"),
       {error("Resource REPEAT needs raw UINT|INT param"), kParameterContext}},
      {"repeat with a unit",
       resource("  Raw_type: UINT\n  Unit: sec\n", "REPEAT"),
       {error("Unknown or incompatible parameter unit sec"), kParameterContext,
        "   Info: Resource REPEAT implies no parameter unit"}},
      {"separation", resource("  Raw_type: INT\n", "SEPARATION"),
       {error("Resource SEPARATION needs raw TIME param"), kParameterContext}},
      {"start time", resource("  Raw_type: INT\n", "START_TIME"),
       {error("Resource START_TIME needs raw DATE|TIME param"), kParameterContext}},
      {"start date", resource("  Raw_type: DATE\n", "START_TIME"), {}},
      {"priority", resource("  Raw_type: INT\n", "PRIORITY"),
       {error("Resource PRIORITY needs raw ENUM|UINT param"), kParameterContext}},
      {"data store", resource("  Raw_type: INT\n", "DATA_STORE"),
       {error("Resource DATA_STORE needs raw ENUM|UINT param"), "   Info:" + text, kParameterContext}},
      {"enable flag", resource("  Raw_type: INT\n", "PID_ENABLE_FLAG"),
       {error("Resource PID_ENABLE_FLAG needs raw BOOL|ENUM|UINT param"), "   Info:" + text, kParameterContext}},
      {"module by number", resource("  Raw_type: UINT\n", "PID_MODULE"),
       {error("Resource PID_MODULE needs raw STRING or eng TEXT par"), kParameterContext}},
      {"module by string and text", resource("  Raw_type: STRING\n  Eng_type: TEXT\n", "PID_MODULE"),
       {error("Resources not allowed on dual raw|eng type"), kParameterContext}},
      {"module by string", resource("  Raw_type: STRING\n", "PID_MODULE"), {}},
      {"raw duration", resource("  Raw_type: UINT\n", "DURATION"),
       {error("Resource DURATION not allowed on raw type"), kParameterContext}},
      {"integer duration", resource("  Eng_type: INT\n", "DURATION"),
       {error("Resource DURATION only allowed on REAL type"), kParameterContext}},
      {"dual duration", resource("  Raw_type: UINT\n  Eng_type: REAL\n", "DURATION"),
       {error("Resources not allowed on dual raw|eng type"), kParameterContext}},
      {"power increase", resource("  Eng_type: REAL\n  Unit: mW\n", "AVG_POWER_INCREASE"), {}},
      {"rate increase", resource("  Eng_type: REAL\n  Unit: Kbits/sec\n", "ALL_DATA_RATE_INCREASE"), {}},
      {"data volume", resource("  Eng_type: REAL\n  Unit: Mbytes\n", "AVG_DATA_VOLUME"), {}},
      {"file name of any type", resource("  Eng_type: REAL\n  Raw_type: STRING\n", "TRANSFER_FILE"), {}},
      {"store texts without values", resource("  Raw_type: UINT\n  Eng_type: TEXT\n", "DATA_STORE"),
       {error("Explicit parameter values shall be defined"), "   Info: For DATA_STORE param with TEXT type defined",
        kParameterContext}},
      {"store text without a raw value",
       resource("  Raw_type: UINT\n  Eng_type: TEXT\n  Parameter_value: 1 A\n  Parameter_value: B\n", "DATA_STORE"),
       {error("Parameter eng value B has no raw value"), "   Info: Raw value required for DATA_STORE parameter",
        kParameterContext}},
  });
}

TEST_F(CheckParametersTest, ExplicitValues) {
  expectLoads({
      {"values of a real parameter", "Experiment: E\nParameter: P\n  Eng_type: REAL\n  Parameter_value: 1\n",
       {error("No parameter values allowed"), "   Info: Only for BOOL|ENUM|UINT|INT and TEXT types", kParameterContext}},
      {"boolean value 2 with the rest of its entry still checked",
       "Experiment: E\nParameter: P\n  Raw_type: BOOL\n  Parameter_value: 2 TWO\n    Parameter_uas: SP NOPE=1\n"
       "    Parameter_run: NOACT\n  Parameter_value: 1\n",
       {error("Invalid BOOL value 2, expected 0|1"), kParameterContext, error("Parameter eng value TWO not allowed"),
        "   Info: Only allowed for engineering TEXT type", kParameterContext, error("Unknown state parameter NOPE"),
        "   Info: In update field of parameter P in exp E", error("Unknown action NOACT"),
        "   Info: Referenced by exp E parameter P"}},
      {"unsigned values against limits and each other",
       "Experiment: E\nParameter: P\n  Raw_type: UINT\n  Raw_limits: 1 3\n  Parameter_value: -1\n"
       "  Parameter_value: 4\n  Parameter_value: 3\n  Parameter_value: 1\n  Parameter_value: 3\n",
       {error("Invalid ENUM|UINT value -1, less than 0"), kParameterContext,
        error("Par raw value 4 for par P out of limits in exp E"), error("Reoccurrance of value 3"),
        "   Info: In raw value of parameter P in exp E"}},
      {"signed values against limits",
       "Experiment: E\nParameter: P\n  Raw_type: INT\n  Raw_limits: -5 3\n  Parameter_value: -6\n"
       "  Parameter_value: -5\n  Parameter_value: 3\n",
       {error("Par raw value -6 for par P out of limits in exp E")}},
      {"raw values of a real parameter and repeated texts",
       "Experiment: E\nParameter: P\n  Raw_type: REAL\n  Eng_type: TEXT\n  Parameter_value: 1 A\n"
       "  Parameter_value: B\n  Parameter_value: b\n",
       {error("Parameter raw value 1 not allowed"), "   Info: Only allowed for BOOL|ENUM|UINT|INT types", kParameterContext,
        error("Reoccurrance of label b"), "   Info: In eng value of parameter P in exp E"}},
      {"updates and run actions of a state parameter's values",
       "Experiment: E\nParameter: P\n  State_parameter: YES\n  Raw_type: INT\n  Default_value: 1\n"
       "  Parameter_value: 1\n    Parameter_uas: SP Q=1\n    Parameter_uwr: SP Q=1\n    Parameter_run: ACT\n"
       "Action: ACT\n  Action_type: SEQUENCE\n"
       "Parameter: Q\n  State_parameter: YES\n  Raw_type: INT\n  Default_value: 1\n",
       {error("UAS change not allowed on state par value"), kParameterContext,
        error("UWR change not allowed on state par value"), kParameterContext,
        error("Run action not allowed on state par value"), kParameterContext}},
  });
}

TEST_F(CheckParametersTest, RawUnitsOfActionParameters) {
  const std::string text =
      "Experiment: E\nParameter: P\n  Raw_type: UINT\n  Unit: sec\n"
      "Action: A\n  Action_type: COMMAND\n  Action_parameters: P\n";
  EXPECT_EQ(load(text), YRK_SEVERITY_OK) << allLines();
  setting(ALLOW_RAW_VAL_UNITS, false);
  load(text);
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Unit not allowed on raw parameter value"), kParameterContext}));
  load("Experiment: E\nParameter: P\n  Raw_type: UINT\n  Unit: sec\n"
       "Action: A\n  Action_type: INTERNAL\n  Action_parameters: P\n");
  EXPECT_TRUE(lines().empty()) << "an internal action's parameter may keep a raw unit\n" << allLines();
}

TEST_F(CheckParametersTest, GlobalIdentifiersAndLabelLists) {
  const std::string text =
      "Experiment: E\nParameter: LONG_PARAM\n  Eng_type: REAL\n  Unit: Kbits/sec\n"
      "Parameter: SHORT\n  Eng_type: REAL\n  Unit: sec\n"
      "Action: A\n  Action_type: COMMAND\n  Action_parameters: LONG_PARAM SHORT\n";
  load(text);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         error("Invalid global parameter LONG_PARAM in exp E"),
                         "   Info: Global identifiers have limited length", error("Invalid global unit Kbits/sec"),
                         "   Info: In parameter LONG_PARAM in exp E", "   Info: Global identifiers have limited length"}));
  setting(CHECK_GLOBAL_PARAM, false);
  setting(CHECK_GLOBAL_UNIT, false);
  EXPECT_EQ(load(text), YRK_SEVERITY_OK) << allLines();
  expectLoads({{"labels and aliases, with and without an owning action",
                "Experiment: E\nParameter: P\n  Eng_type: REAL\n  Parameter_alias: Q\nParameter: Q\n  Eng_type: REAL\n"
                "Parameter: R\n  Parameter_action: A\n  Eng_type: REAL\n"
                "Parameter: r\n  Parameter_action: B\n  Eng_type: REAL\n"
                "Parameter: S\n  Parameter_action: A\n  Eng_type: REAL\n  Parameter_alias: R\n"
                "Action: A\n  Action_type: SEQUENCE\nAction: B\n  Action_type: SEQUENCE\n",
                {error("Reoccurrance of label R"), "   Info: In parameter or alias label in exp E",
                 error("Reoccurrance of label Q"), "   Info: In parameter or alias label in exp E"}}});
}

}  // namespace
