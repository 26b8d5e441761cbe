#include "DescriptionReaderFixture.h"

namespace {

// The resource roles of an action's parameters form complete groups, and a
// sequence passes its parameters on to its commands completely and in order.
class CheckResourceSetsTest : public DescriptionReaderFixture {};

// A parameter per role, labelled like the role, of a type the role accepts.
std::string roleParameters() {
  struct {
    const char* role;
    const char* types;
  } roles[] = {
      {"PID_NUMBER", "Raw_type: UINT"},           {"PID_MODULE", "Raw_type: STRING"},
      {"PID_ACTION", "Raw_type: STRING"},         {"PID_DEF", "Raw_type: UINT"},
      {"PID_ENABLE_FLAG", "Raw_type: BOOL"},      {"PID_DATA_STORE", "Raw_type: UINT"},
      {"FTS_DATA_STORE", "Raw_type: UINT"},       {"FTS_INDEX", "Raw_type: UINT"},
      {"FTS_UPDATE_FLAG", "Raw_type: BOOL"},      {"FTS_ENABLE_FLAG", "Raw_type: BOOL"},
      {"FTS_DATA_VOLUME", "Eng_type: REAL"},      {"SOURCE_STORE", "Raw_type: UINT"},
      {"TARGET_STORE", "Raw_type: UINT"},         {"DELETE_DATA_STORE", "Raw_type: UINT"},
      {"START_TIME", "Raw_type: DATE"},           {"END_TIME", "Raw_type: DATE"},
      {"DELTA_TIME", "Raw_type: TIME"},           {"TRANSFER_VOLUME", "Eng_type: REAL"},
      {"TRANSFER_FILE", "Raw_type: STRING"},      {"FILE_STORE", "Raw_type: STRING"},
      {"FILE_NAME", "Raw_type: STRING"},          {"OPEN_FILE", "Raw_type: BOOL"},
      {"CLOSE_FILE", "Raw_type: BOOL"},           {"MOVE_FILE", "Raw_type: BOOL"},
      {"DELETE_FILE", "Raw_type: BOOL"},          {"DELETE_VOLUME", "Eng_type: REAL"},
      {"VIRTUAL_CHANNEL_ID", "Raw_type: STRING"}, {"VC_PRIORITY", "Raw_type: UINT"},
      {"VC_ENABLE_FLAG", "Raw_type: BOOL"},       {"VC_STORE_ID", "Raw_type: STRING"},
      {"VC_STORE_PRIORITY", "Raw_type: UINT"},    {"VC_DATA_VOLUME", "Eng_type: REAL"},
      {"VC_ENTRY_UPDATE_FLAG", "Raw_type: BOOL"},
  };
  std::string text;
  for (const auto& r : roles)
    text += std::string("Parameter: ") + r.role + "\n  " + r.types + "\n  Resource: " + r.role + "\n";
  // Second parameters of a role.
  text += "Parameter: PID_NUMBER2\n  Raw_type: UINT\n  Resource: PID_NUMBER\n"
          "Parameter: FTS_DATA_STORE2\n  Raw_type: UINT\n  Resource: FTS_DATA_STORE\n"
          "Parameter: FTS_ENABLE_FLAG2\n  Raw_type: BOOL\n  Resource: FTS_ENABLE_FLAG\n";
  return text;
}

// A mass memory E with two FTS definitions and an action A that lists
// `roles` (an internal action: its parameters need no global labels).
std::string withRoles(const std::string& roles) {
  return "Experiment: SRC1\n  Dataflow: TO E\nExperiment: SRC2\n  Dataflow: TO E\n"
         "Experiment: E\n  Data_store: SRC1 10 [Mbytes] 1024 [bytes] 1 7\n"
         "  Data_store: SRC2 10 [Mbytes] 1024 [bytes] 2 8\n"
         "  FTS: 7 ENABLE 1 [Mbytes]\n  FTS: 8 ENABLE 1 [Mbytes]\n" +
         roleParameters() + "Action: A\n  Action_type: INTERNAL\n  Action_parameters: " + roles + "\n";
}

std::vector<std::string> finding(const char* error, const char* group) {
  return {std::string("DescriptionReader: Error: ") + error, std::string("   Info: For ") + group,
          "   Info: In action A in exp E"};
}
const char* const kInvalid = "Invalid combination of resource parameters";
const char* const kTwice = "Duplication of resource parameters";

TEST_F(CheckResourceSetsTest, GroupsOfRoles) {
  expectLoads({
      {"PID number with module", withRoles("PID_NUMBER PID_MODULE"), {}},
      {"PID module alone", withRoles("PID_MODULE"), finding(kInvalid, "PID number resource parameters")},
      {"PID module and action", withRoles("PID_NUMBER PID_MODULE PID_ACTION"),
       finding(kInvalid, "PID number resource parameters")},
      {"two PID numbers", withRoles("PID_NUMBER PID_NUMBER2"), finding(kTwice, "PID number resource parameters")},
      {"PID definition, all three", withRoles("PID_DEF PID_ENABLE_FLAG PID_DATA_STORE"), {}},
      {"PID definition alone", withRoles("PID_DEF"), finding(kInvalid, "PID definition resource parameters")},
      {"two FTS sets", withRoles("FTS_DATA_STORE FTS_ENABLE_FLAG FTS_INDEX FTS_DATA_VOLUME"), {}},
      {"a third FTS set", withRoles("FTS_DATA_STORE FTS_ENABLE_FLAG FTS_INDEX FTS_DATA_VOLUME FTS_DATA_STORE2"),
       finding("Too many resource parameter sets found", "FTS configuration resource parameters")},
      {"FTS set without flag or volume", withRoles("FTS_DATA_STORE FTS_UPDATE_FLAG"),
       finding(kInvalid, "FTS configuration resource parameters")},
      {"FTS set with a repeated flag", withRoles("FTS_INDEX FTS_ENABLE_FLAG FTS_ENABLE_FLAG2"),
       finding(kTwice, "FTS configuration resource parameters")},
      {"transfer until an end time", withRoles("SOURCE_STORE TARGET_STORE END_TIME"), {}},
      {"transfer with an end and a delta", withRoles("SOURCE_STORE TARGET_STORE END_TIME DELTA_TIME"),
       finding(kInvalid, "data transfer resource parameters")},
      {"transfer of a volume from a start", withRoles("SOURCE_STORE TARGET_STORE START_TIME TRANSFER_VOLUME"), {}},
      {"transfer without target", withRoles("SOURCE_STORE DELTA_TIME"),
       finding(kInvalid, "data transfer resource parameters")},
      {"file move", withRoles("SOURCE_STORE TARGET_STORE FILE_NAME MOVE_FILE"), {}},
      {"file move without name", withRoles("SOURCE_STORE TARGET_STORE MOVE_FILE"),
       finding(kInvalid, "MOVE_FILE definition resource parameters")},
      {"file open", withRoles("FILE_STORE FILE_NAME OPEN_FILE"), {}},
      {"file open without store", withRoles("FILE_NAME OPEN_FILE"),
       finding(kInvalid, "OPEN_FILE definition resource parameters")},
      {"file close without name", withRoles("FILE_STORE CLOSE_FILE"),
       finding(kInvalid, "CLOSE_FILE definition resource parameters")},
      {"file delete without name", withRoles("FILE_STORE DELETE_FILE"),
       finding(kInvalid, "DELETE_FILE definition resource parameters")},
      {"store delete without volume", withRoles("DELETE_DATA_STORE"),
       finding(kInvalid, "data transfer resource parameters")},
      {"store delete with volume", withRoles("DELETE_DATA_STORE DELETE_VOLUME"), {}},
      {"virtual channel", withRoles("VIRTUAL_CHANNEL_ID VC_STORE_ID VC_ENTRY_UPDATE_FLAG VC_DATA_VOLUME"), {}},
      {"virtual channel without an entry flag", withRoles("VIRTUAL_CHANNEL_ID VC_STORE_ID VC_DATA_VOLUME"),
       finding(kInvalid, "Virtual Channel resource parameters")},
      {"virtual channel with nothing to set", withRoles("VIRTUAL_CHANNEL_ID VC_STORE_PRIORITY"),
       finding(kInvalid, "Virtual Channel resource parameters")},
      {"virtual channel role before its ID", withRoles("VC_PRIORITY VIRTUAL_CHANNEL_ID"),
       finding("Action A has no virtual channel ID", "Virtual Channel resource parameters")},
  });
}

TEST_F(CheckResourceSetsTest, FTSRolesNeedFTSDefinitions) {
  expectLoads({{"no FTS in the experiment",
                "Experiment: E\n" + roleParameters() +
                    "Action: A\n  Action_type: INTERNAL\n  Action_parameters: FTS_INDEX FTS_ENABLE_FLAG\n",
                finding("No resource parameter sets allowed", "FTS configuration resource parameters")}});
}

TEST_F(CheckResourceSetsTest, SequenceAndCommandParameterOrder) {
  const std::string text =
      "Experiment: E\n"
      "Parameter: SA\n  Raw_type: UINT\n  Default_value: 1\nParameter: SB\n  Raw_type: UINT\n  Default_value: 1\n"
      "Parameter: CA\n  Raw_type: UINT\n  Default_value: 1\nParameter: CB\n  Raw_type: UINT\n  Default_value: 1\n"
      "Parameter: DS\n  Raw_type: STRING\n  Default_value: \"x\"\n"
      "Action: C\n  Action_type: COMMAND\n  Action_parameters: CA CB\n"
      "Action: D\n  Action_type: COMMAND\n  Action_parameters: DS\n"
      "Action: S\n  Action_type: SEQUENCE\n  Action_parameters: SA SB\n";
  struct {
    const char* calls;
    bool order;
    bool used;
    bool commands;
    std::vector<std::string> lines;
  } cases[] = {
      {"C (CA=SA CB=SB)", true, true, true, {}},
      {"C (CB=SB CA=SA)", true, false, false,
       {"DescriptionReader: Error: Sequence param SB used before param SA",
        "   Info: Sequence params must be used in list order", "   Info: In action S in exp E"}},
      {"C (CB=SB CA=SA)", false, false, true,
       {"DescriptionReader: Error: Command param CA used before param CB",
        "   Info: Command params must be used in list order", "   Info: In action S in exp E"}},
      {"C (CA=SA) C (CA=SA)", false, true, false,
       {"DescriptionReader: Error: Sequence param SB not passed to commands",
        "   Info: Sequence params must be used at least once", "   Info: In action S in exp E"}},
      {"D (DS=\"SB\") C (CA=SA CB=SB)", true, false, false, {}},
  };
  for (const auto& c : cases) {
    setting(CHECK_SEQ_PAR_ORDER, c.order);
    setting(CHECK_SEQ_PARS_USED, c.used);
    setting(CHECK_CMD_PAR_ORDER, c.commands);
    load(text + "  Run_actions: " + c.calls + "\n");
    EXPECT_EQ(lines(), c.lines) << c.calls << " " << c.order << c.used << c.commands;
    DescriptionReaderCleanup();
  }
}

}  // namespace
