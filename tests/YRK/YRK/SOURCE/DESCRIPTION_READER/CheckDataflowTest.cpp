/*
 * Feeds small experiment descriptions, written as text, to the description reader and compares the
 * reported messages, line by line and in order, with the expected ones. Tables of name,
 * description and expected lines go through expectLoads; where the outcome is a stored value
 * instead of a message, a test loads one description and looks up the experiment, module or state
 * record that this load has just built. Descriptions are put together from string pieces, so the
 * order of the pieces decides which experiment a line belongs to. An "Info" line belongs to the
 * error above it, and the pair is expected together.
 */
#include "DescriptionReaderFixture.h"

namespace {

// Where data goes: default, action and module dataflows, PID routing, the
// lists of data-rate values and the sub-module trees.
class CheckDataflowTest : public DescriptionReaderFixture {};

// The plainest experiment that is accepted as a target: it has local memory but no data stores. It
// opens a new experiment block, so it goes after the lines of the sender, and whatever is appended
// to it becomes part of MM, as with module X in the case of the target with a negative rate.
const std::string kMassMemory = "Experiment: MM\n  Local_memory: 1 [Mbytes]\n";

TEST_F(CheckDataflowTest, DefaultDataflows) {
  // Follows the errors that blame the target itself. It names the sender, so a case that uses it
  // has to call its sender E.
  const std::string referenced = "   Info: In mass memory exp referenced by exp E";
  // A TO target has to exist, differ from the sender, have memory or stores, send nothing on and
  // have no negative rate. A sender may have a negative rate only with local memory of its own: -5
  // in E without it is refused. The expected order is that of the checks, not of the text: in the
  // last case action A is written before module M, yet the finding on M comes first.
  expectLoads({
      {"a target without memory or stores", "Experiment: E\n  Dataflow: TO MM\nExperiment: MM\n",
       {error("Experiment MM must have local memory"), referenced}},
      {"unknown target", "Experiment: E\n  Dataflow: TO NOPE\n",
       {error("Unknown dataflow experiment NOPE"), "   Info: Referenced by experiment E"}},
      {"to itself", "Experiment: E\n  Dataflow: TO E\n", {error("Recursive dataflow experiment E")}},
      {"a target that sends on", "Experiment: E\n  Dataflow: TO MM\nExperiment: MM\n  Dataflow: TO X\n"
                                 "Experiment: X\n  Local_memory: 1 [Mbytes]\n",
       {error("Experiment MM has TO dataflow defined"), referenced}},
      {"a target that downlinks", "Experiment: E\n  Dataflow: TO MM\nExperiment: MM\n  Dataflow: FROM X\n"
                                  "Experiment: X\n  Local_memory: 1 [Mbytes]\n",
       {error("Experiment MM has FROM dataflow defined"), referenced}},
      {"a target with a negative rate",
       "Experiment: E\n  Dataflow: TO MM\n" + kMassMemory + "  Module: X\n    Module_state: S\n      MS_data_rate: -1\n",
       {error("Experiment MM has negative datarate"), referenced}},
      {"a negative rate without local memory",
       "Experiment: E\n  Dataflow: TO MM\n  Module: M\n    Module_state: S\n      MS_data_rate: -5\n" + kMassMemory,
       {error("Experiment E has negative datarate"), "   Info: In exp with TO dataflow and no local mem"}},
      {"a downlink device with local memory",
       "Experiment: D\n  Dataflow: FROM MM\n  Local_memory: 1 [Mbytes]\n" + kMassMemory,
       {error("Experiment D has local memory defined"), "   Info: In exp with FROM dataflow"}},
      {"FTS downlink without FTS", "Experiment: D\n  Dataflow: FROM_FTS MM\n" + kMassMemory,
       {error("Experiment MM has no FTS definitions"), "   Info: In exp D with FROM_FTS dataflow"}},
      {"unknown flow", "Experiment: E\n  Dataflow: TO_FLOW NOFLOW\n",
       {error("Dataflow definition NOFLOW not found"), "   Info: Referenced by experiment E"}},
      {"a flow to no experiment",
       "Experiment: E\n  Dataflow: TO_FLOW F\n  Dataflow_definition: F TO_LOCAL\n  Local_memory: 1 [Mbytes]\n",
       {error("Dataflow F has no experiment defined"), "   Info: In default dataflow of experiment E"}},
      {"HK volume off a downlink", "Experiment: E\n  Dataflow: TO MM\n  HK_data_volume: 1 [Mbytes] A B\n" + kMassMemory,
       {error("HK data volume must be on downlink device"), "   Info: In HK data volume of experiment E"}},
      {"frame overhead off a downlink",
       "Experiment: E\n  Dataflow: TO MM\n  TM_frame_overhead: 1 [Kbits/sec]\n" + kMassMemory,
       {error("TM frame overhead must be on downlink device"), "   Info: In TM frame overhead of experiment E"}},
      {"unknown bus", "Experiment: E\n  Dataflow: TO MM NOBUS\n" + kMassMemory,
       {error("Invalid dataflow data bus NOBUS"), "   Info: Referenced by experiment E"}},
      {"modules and actions",
       "Experiment: E\n  Local_memory: 1 [Mbytes]\n  Action: A\n    Action_type: SEQUENCE\n"
       "    Action_dataflow: TO_FLOW NOFLOW\n  Module: M\n    Module_dataflow: TO E\n",
       {error("Recursive dataflow experiment E"), "   Info: Referenced by module M in exp E",
        error("Dataflow definition NOFLOW not found"), "   Info: Referenced by action A in exp E"}},
  });
  // MM keeps a store labelled A, and experiment A sends to MM. The text ends inside the block of
  // A, so a case that needs a further experiment, such as X below, has to start a new block after
  // it.
  const std::string store = "Experiment: MM\n  Data_store: A 1 [Mbytes] 0 [bytes]\nExperiment: A\n  Dataflow: TO MM\n";
  // Leaves the experiment block open after action C. The cases add lines with two leading spaces
  // to give that experiment its role: a Data_store line makes it the mass memory, "Dataflow: TO
  // MM" a sender and "Dataflow: FROM MM" a downlink device.
  auto action = [](const char* experiment, const char* flow) {
    return std::string("Experiment: ") + experiment + "\n  Action: C\n    Action_type: SEQUENCE\n    Action_dataflow: " +
           flow + "\n";
  };
  // What an action may do with a store depends on the role of its experiment. COMPRESS_DS on MM
  // looks for the named experiment's store in MM itself, while RESET_DS on E looks in the mass
  // memory that E sends to; both fail here because the only store is that of A. In the last case E
  // does have local memory, so the rate of -1 is not refused for lack of it, as in the table
  // above, but because the data goes to an HK store.
  expectLoads({
      {"compressing a whole mass memory", action("MM", "COMPRESS") + "  Data_store: A 1 [Mbytes] 0 [bytes]\n"
                                                                     "Experiment: A\n  Dataflow: TO MM\n",
       {error("Dataflow COMPRESS not allowed on mass memory"), "   Info: COMPRESS_DS shall be used here to define",
        "   Info: a specific data store to be compressed", "   Info: Referenced by action C in exp MM"}},
      {"compressing the store of an experiment without one",
       action("MM", "COMPRESS_DS B") + "  Data_store: A 1 [Mbytes] 0 [bytes]\nExperiment: A\n  Dataflow: TO MM\n"
                                       "Experiment: B\n  Dataflow: TO MM\n",
       {error("Experiment B has no data store in MM"), "   Info: Dataflow COMPRESS_DS references an experiment for",
        "   Info: which a data store shall be defined in MM", "   Info: Referenced by action C in exp MM"}},
      {"resetting a store through the mass memory",
       action("E", "RESET_DS X") + "  Dataflow: TO MM\n" + store + "Experiment: X\n",
       {error("Experiment X has no data store in MM"), "   Info: Dataflow RESET_DS shall reference a mass memory",
        "   Info: device with a data store for experiment X", "   Info: Referenced by action C in exp E"}},
      {"compressing from a downlink device", action("D", "COMPRESS_DS A") + "  Dataflow: FROM MM\n" + store,
       {error("Dataflow COMPRESS_DS not allowed on downlink device"), "   Info: Referenced by action C in exp D"}},
      {"a negative rate into the HK store",
       "Experiment: E\n  Dataflow: TO_DS MM HKS\n  Local_memory: 1 [Mbytes]\n  Module: M\n    Module_state: S\n"
       "      MS_data_rate: -1\nExperiment: MM\n  Data_store: HKS [HK] 1 [Mbytes] 0 [bytes]\n",
       {error("Experiment E has negative datarate"), "   Info: In exp with TO dataflow to HK data store"}},
  });
  // The same description as in the first case of the first table. MM has no lines of its own, so
  // its role can come only from being named as the target of E, and the refused load still leaves
  // a record with that role in it.
  load("Experiment: E\n  Dataflow: TO MM\nExperiment: MM\n");
  EXPECT_EQ(DRGetExperimentL("MM")->dataflow, DR_DATAFLOW_MASS_MEMORY) << "a mass memory even when refused";
}

TEST_F(CheckDataflowTest, DataStoresOfTheMassMemory) {
  // The label F matches the store label F in the cases below, which makes that store the one of
  // this sender. Where the label is something else, as in "S [F]", the brackets name the
  // experiment.
  const std::string sender = "Experiment: F\n  Dataflow: TO MM\n";
  // As soon as MM has a store, a sender of default data needs one there too: F has its store, E
  // sends at rate 5 without one and is refused. TO_DS names a store by its label instead; the
  // label has to exist in the mass memory, and the store's experiment has to be the sender, so E
  // cannot write to S, which is bound to F.
  expectLoads({
      {"no store for a sender of default data",
       "Experiment: E\n  Dataflow: TO MM\n  Module: M\n    Module_state: S\n      MS_data_rate: 5\n"
       "Experiment: MM\n  Data_store: F 1 [Mbytes] 0 [bytes]\n" + sender,
       {error("Experiment E has no data store in MM"), "   Info: Mass memory shall define data stores for",
        "   Info: all experiments that send data to it"}},
      {"unknown store", "Experiment: E\n  Dataflow: TO_DS MM NOSTORE\nExperiment: MM\n  Data_store: F 1 [Mbytes] 0 [bytes]\n" +
                            sender,
       {error("Data store NOSTORE not defined in MM"), "   Info: Referenced by experiment E"}},
      {"a mass memory without stores", "Experiment: E\n  Dataflow: TO_DS MM S\n" + kMassMemory,
       {error("Data store S not defined in MM"), "   Info: Experiment MM has no data stores defined",
        "   Info: Referenced by experiment E"}},
      {"a store of another experiment",
       "Experiment: E\n  Dataflow: TO_DS MM S\nExperiment: MM\n  Data_store: S [F] 1 [Mbytes] 0 [bytes]\n" + sender,
       {error("Incompatible data store experiment F"), "   Info: For data store S in mass memory MM",
        "   Info: Referenced by experiment E"}},
  });
  // MM has no store labelled E here, which the first case above refuses. The difference is that
  // state S routes its rate through PID 9, which is defined with store ID 1, and that MM also has
  // the shared store SH. With the data going by PID, the missing default store no longer matters.
  const std::string routed =
      "Experiment: E\n  Dataflow: TO MM\n  PID: 9 ENABLE 1\n  Module: M\n    Module_state: S\n      MS_PID: 9\n"
      "      MS_data_rate: 5\nExperiment: MM\n  Data_store: F 1 [Mbytes] 0 [bytes] 1 2\n"
      "  Data_store: SH [SHARED] 1 [Mbytes] 0 [bytes] 1 1\n" +
      sender;
  ASSERT_EQ(load(routed), YRK_SEVERITY_OK) << "the data goes by PID\n" << allLines();
  // The flag is 1 in both accepted loads of this test, and in both of them E sends to a mass
  // memory that has no store of its own for E.
  EXPECT_EQ(DRGetExperimentL("E")->dataflowSpare, 1) << "the default-store flag";
  // The next description is word for word that of the first case in the table, where it is
  // refused. The setting alone turns the error into an accepted load, so it has to be made before
  // that load and after the table.
  setting(TO_SSMM_NO_DEF_FLOW, true);
  ASSERT_EQ(load("Experiment: E\n  Dataflow: TO MM\n  Module: M\n    Module_state: S\n      MS_data_rate: 5\n"
                 "Experiment: MM\n  Data_store: F 1 [Mbytes] 0 [bytes]\n" +
                 sender),
            YRK_SEVERITY_OK)
      << allLines();
  EXPECT_EQ(DRGetExperimentL("E")->dataflowSpare, 1);
}

// Routing a PID is checked link by link, and the first broken link is the one reported: the PID
// must be defined in the experiment, the dataflow must lead to a mass memory with data stores, the
// store ID of the PID must exist there, and that store must suit the experiment. The info lines
// then lead from the cause out to the place that asked for the routing, be it the experiment, an
// action, a module or a module state.
TEST_F(CheckDataflowTest, PIDRouting) {
  // In the third case "PID: 5 ENABLE 3" gives PID 5 the default store ID 3, but the store in MM is
  // defined with 1 1, so ID 3 is not found. The last three cases expect two errors, since the PID
  // definitions are refused as well as the routing that uses them. In the very last one E reaches
  // MM only through the dataflow of module M; that does not count for the definitions, which need
  // a default dataflow to a mass memory.
  expectLoads({
      {"no PID definitions", "Experiment: E\n  Dataflow_PID: 5\n",
       {error("Invalid routing of PID 5"), "   Info: Experiment E has no PID definitions",
        "   Info: In experiment default PID routing"}},
      {"undefined PID",
       "Experiment: E\n  Dataflow: TO MM\n  PID: 5 ENABLE 1\n  Dataflow_aux_PID: 6\n"
       "Experiment: MM\n  Data_store: E 1 [Mbytes] 0 [bytes]\n",
       {error("Invalid routing of PID 6"), "   Info: PID definition not found in experiment E",
        "   Info: In experiment auxiliary PID routing"}},
      {"default store ID missing",
       "Experiment: E\n  Dataflow: TO MM\n  PID: 5 ENABLE 3\n  Dataflow_PID: 5\n"
       "Experiment: MM\n  Data_store: E 1 [Mbytes] 0 [bytes] 1 1\n",
       {error("Invalid routing of PID 5"), "   Info: Default PID data store ID 3 not defined",
        "   Info: In mass memory MM of PID dataflow", "   Info: In PID routing of experiment E"}},
      {"a store of another experiment",
       "Experiment: E\n  Dataflow: TO MM\n  PID: 5 ENABLE 1\n  Dataflow_PID: 5\n"
       "Experiment: MM\n  Data_store: S [F] 1 [Mbytes] 0 [bytes] 1 1\nExperiment: F\n  Dataflow: TO MM\n",
       {error("Incompatible PID data store experiment F"), "   Info: For data store S in mass memory MM",
        "   Info: In PID routing of experiment E"}},
      {"an implicit store of another experiment",
       "Experiment: E\n  Dataflow: TO MM\n  PID: 9 ENABLE 1\n  Module: M\n    Module_state: S\n      MS_PID: 9\n"
       "Experiment: MM\n  Data_store: F 1 [Mbytes] 0 [bytes] 1 1\nExperiment: F\n  Dataflow: TO MM\n",
       {error("Incompatible PID data store experiment F"), "   Info: For implicit data store in mass memory MM",
        "   Info: In PID routing of module state S", "   Info: In module M of experiment E"}},
      {"an action's own dataflow to no mass memory",
       "Experiment: E\n  Local_memory: 1 [Mbytes]\n  PID: 5 ENABLE 1\n  Action: A\n    Action_type: SEQUENCE\n"
       "    Action_PID: 5\n    Action_dataflow: COMPRESS\n",
       {error("PID routing not allowed on experiment"), "   Info: No dataflow to mass memory defined",
        "   Info: In PID routing of action A", "   Info: In experiment E", error("PID definitions not allowed on experiment"),
        "   Info: No dataflow to mass memory defined", "   Info: For PID definitions of experiment E"}},
      {"an action of a mass memory",
       "Experiment: MM\n  Data_store: A 1 [Mbytes] 0 [bytes]\n  PID: 5 ENABLE 1\n  Action: R\n"
       "    Action_type: SEQUENCE\n    Action_PID: 5\n    Action_dataflow: RESET\nExperiment: A\n  Dataflow: TO MM\n",
       {error("PID routing not allowed on mass memory"), "   Info: In PID routing of action R", "   Info: In experiment MM",
        error("PID definitions not allowed on mass memory"), "   Info: For PID definitions of experiment MM"}},
      {"a module's own dataflow to a mass memory without stores",
       "Experiment: E\n  Local_memory: 1 [Mbytes]\n  PID: 5 ENABLE 1\n  Module: M\n    Module_dataflow: TO MM\n"
       "    Module_PID: 5\n" + kMassMemory,
       {error("PID routing needs data stores in mass memory"), "   Info: In mass memory MM of PID dataflow",
        "   Info: In PID routing of module M", "   Info: In experiment E",
        error("PID definitions not allowed on experiment"), "   Info: No dataflow to mass memory defined",
        "   Info: For PID definitions of experiment E"}},
  });
}

// The same rules apply to the lists of module states, actions and modes. A list reports its
// findings first and its context lines once at the end, so an action with two faulty lists gets
// two contexts. Modes come before actions whatever their order in the text. A local memory of 0
// counts as none: TO_LOCAL is then refused in the list, and the flow definition L is refused again
// on its own.
TEST_F(CheckDataflowTest, DataRateValueLists) {
  const std::string context = "   Info: In module state S data rate values";
  const std::string module = "   Info: In module M in exp E";
  // RP is the one that passes as a data rate parameter. NS is not a state parameter, SEC has a
  // unit of time and TX is a text; TX has no unit either, but only its type is reported.
  const std::string parameters =
      "  Parameter: NS\n    Eng_type: REAL\n"
      "  Parameter: SEC\n    State_parameter: YES\n    Eng_type: REAL\n    Unit: sec\n    Default_value: 1\n"
      "  Parameter: TX\n    State_parameter: YES\n    Eng_type: TEXT\n    Default_value: a\n"
      "  Parameter: RP\n    State_parameter: YES\n    Eng_type: REAL\n    Unit: bits/sec\n    Default_value: 1\n";
  // The new lines land inside state S, so they need its deeper indentation. E has local memory but
  // neither PID definitions nor a mass memory, so a TO_LOCAL flow gets past the flow check, while
  // a PID flow fails with "no PID definitions".
  auto rates = [&](const std::string& lines) {
    return "Experiment: E\n  Local_memory: 1 [Mbytes]\n" + parameters + "  Module: M\n    Module_state: S\n" + lines;
  };
  // One dataflow can take one value and one parameter: 5 and 6 for DEFAULT clash, RP given twice
  // clashes, 5 together with RP passes. A flow that cannot be resolved hides later findings on the
  // same line: -1 to the undefined PID 7 reports the routing and not the sign, and SEC and TX with
  // PIDs 4 and 5 report neither unit nor type. The next case uses the same two parameters with
  // valid flows to bring those findings out.
  expectLoads({
      {"two values", rates("      MS_data_rate: 5\n      MS_data_rate: 6\n"),
       {error("Redefinition of values for dataflow DEFAULT"), context, module}},
      {"two parameters", rates("      MS_data_rate_parameter: RP\n      MS_data_rate_parameter: RP\n"),
       {error("Redefinition of parameters for dataflow DEFAULT"), context, module}},
      {"a value and a parameter", rates("      MS_data_rate: 5\n      MS_data_rate_parameter: RP\n"), {}},
      {"flows, PIDs and negative values",
       rates("      MS_data_rate: 5 TO_FLOW NOF\n      MS_data_rate: -1 TO_PID 7\n      MS_data_rate: -1 TO_LOCAL\n"),
       {error("Dataflow definition NOF for TO_FLOW not found"), error("Invalid routing of PID 7"),
        "   Info: Experiment E has no PID definitions", "   Info: In dataflow TO_PID with PID number 7",
        error("Negative values not allowed on dataflow TO_LOCAL"), context, module}},
      {"value parameters",
       rates("      MS_data_rate_parameter: NOPE\n      MS_data_rate_parameter: NS TO_LOCAL\n"
             "      MS_data_rate_parameter: SEC LOCAL_TO_PID 4\n      MS_data_rate_parameter: TX TO_PID 5\n"),
       {error("Invalid flow value parameter NOPE"), "   Info: In dataflow DEFAULT",
        error("Flow value par NS shall be a state param"), "   Info: In dataflow TO_LOCAL",
        error("Invalid routing of PID 4"), "   Info: Experiment E has no PID definitions",
        "   Info: In dataflow LOCAL_TO_PID with PID number 4", error("Invalid routing of PID 5"),
        "   Info: Experiment E has no PID definitions", "   Info: In dataflow TO_PID with PID number 5", context,
        module}},
      {"units and types of value parameters",
       rates("      MS_data_rate_parameter: SEC\n      MS_data_rate_parameter: TX TO_LOCAL\n"),
       {error("Flow value par SEC has an incompatible unit"), "   Info: Found unit sec expected unit bits/sec",
        "   Info: In dataflow DEFAULT", error("Flow value par TX has invalid eng type TEXT"),
        "   Info: In dataflow TO_LOCAL", context, module}},
      {"keyed flows",
       "Experiment: E\n  Dataflow: TO MM\n  Local_memory: 1 [Mbytes]\n  PID: 5 ENABLE 1\n  Module: M\n"
       "    Module_state: S\n      MS_data_rate: 1 TO_PID 5\n      MS_data_rate: 2 TO_PID 5\n"
       "      MS_data_rate: -3 TO_FLOW F\n  Dataflow_definition: F TO_DS A\n"
       "Experiment: MM\n  Data_store: E 1 [Mbytes] 0 [bytes] 1 1\n  Data_store: A [SHARED] 1 [Mbytes] 0 [bytes] 2 2\n",
       {error("Redefinition of values for dataflow TO_PID"), "   Info: For flow with PID number 5",
        error("Negative values not allowed on dataflow TO_FLOW"), "   Info: For flow with flow name F", context, module}},
      {"action and mode lists",
       "Experiment: E\n  Local_memory: 1 [Mbytes]\n  Action: A\n    Action_type: SEQUENCE\n"
       "    Data_rate_increase: 1\n    Data_rate_increase: 2\n    Data_volume: 1 [Kbytes] TO_PID 9\n"
       "  Mode: MO\n    Equivalent_data_rate: 1 TO_FLOW NOF\n",
       {error("Dataflow definition NOF for TO_FLOW not found"), "   Info: In mode equivalent data rate values",
        "   Info: In mode MO in exp E", error("Redefinition of values for dataflow DEFAULT"),
        "   Info: In action data rate increase values", "   Info: In action A in exp E",
        error("Invalid routing of PID 9"), "   Info: Experiment E has no PID definitions",
        "   Info: In dataflow TO_PID with PID number 9", "   Info: In action data volume values",
        "   Info: In action A in exp E"}},
      {"local flows without local memory",
       "Experiment: E\n  Dataflow: TO MM\n  Dataflow_definition: L TO_LOCAL\n  Local_memory: 0 [Mbytes]\n"
       "  Mode: MO\n    Nominal_data_rate: 5 LOCAL_TO_FLOW L\n    Nominal_data_rate: 5 TO_LOCAL\n" +
           kMassMemory,
       {error("Inconsistent TO_LOCAL dataflow L for LOCAL_TO_FLOW"), error("Dataflow TO_LOCAL requires local memory"),
        "   Info: In mode nominal data rate values", "   Info: In mode MO in exp E",
        error("Dataflow TO_LOCAL requires local memory"), "   Info: Referenced by dataflow def L in exp E"}},
  });
  // A value line and a parameter line for the same dataflow share one entry: the first sets the
  // rate, the second adds the parameter name without touching the rate.
  load(rates("      MS_data_rate: 5\n      MS_data_rate_parameter: RP\n"));
  const DRModuleState_t* state = DRGetModuleStateL("E", "M", "S");
  // A fatal check, because the lines below read entry 0 and must not do so when the list is empty.
  ASSERT_EQ(state->nrOfDataRates, 1) << "merged";
  EXPECT_EQ(state->dataRate[0]->rate[0], 5.0);
  EXPECT_STREQ(state->dataRate[0]->parameter, "RP");
}

TEST_F(CheckDataflowTest, SubModuleTrees) {
  // The faults are reported from different sides. With two parents, the second parent to claim the
  // child is named, so C is reported at B and not at A. In a cycle of two, both modules have a
  // parent and neither is a natural starting point, so A and B each get their own recursion error.
  expectLoads({
      {"itself", "Experiment: E\n  Module: M\n    Sub_modules: M\n",
       {error("Recursive sub-module M"), "   Info: In module hierarchy in exp E"}},
      {"unknown", "Experiment: E\n  Module: M\n    Sub_modules: NOPE\n",
       {error("Unknown module NOPE"), "   Info: Referenced by exp E module M"}},
      {"less detail", "Experiment: E\n  Module: A\n    Module_level: LEVEL2\n    Sub_modules: B\n"
                      "  Module: B\n    Module_level: LEVEL1\n",
       {error("Module B has less detail than parent"), "   Info: Referenced by module A in exp E"}},
      {"two parents", "Experiment: E\n  Module: A\n    Sub_modules: C\n  Module: B\n    Sub_modules: C\n  Module: C\n",
       {error("Module C has multiple parents"), "   Info: Referenced by module B in exp E"}},
      {"a cycle of two", "Experiment: E\n  Module: A\n    Sub_modules: B\n  Module: B\n    Sub_modules: A\n",
       {error("Recursive sub-module A"), "   Info: In module hierarchy in exp E", error("Recursive sub-module B"),
        "   Info: In module hierarchy in exp E"}},
  });
  std::string chain = "Experiment: E\n";
  // Builds one long line of modules in which each has the next as its sub-module. Module Mi has
  // 1001 - i levels below it, which gives 1000 for M1, 999 for M2 and 998 for M3, one step on
  // either side of the limit.
  for (int i = 1; i <= 1001; ++i) {
    chain += "  Module: M" + std::to_string(i) + "\n";
    // The last module gets no sub-module; naming M1002 would add an unknown module error.
    if (i < 1001) chain += "    Sub_modules: M" + std::to_string(i + 1) + "\n";
  }
  load(chain);
  // M2 is reported although it has a parent, so the depth is measured from inner modules too and
  // not only from the top of the tree.
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Too many sub-module levels"), "   Info: In base module M1 in exp E",
                                               error("Too many sub-module levels"), "   Info: In base module M2 in exp E"}))
      << "1000 levels from M1 and 999 from M2 reach the limit, 998 from M3 do not";
  // B has both a parent and a child, C has only a parent, and both are expected to have 0. The
  // flag therefore tells whether a module has a parent, and having sub-modules makes no
  // difference.
  ASSERT_EQ(load("Experiment: E\n  Module: A\n    Sub_modules: B\n  Module: B\n    Sub_modules: C\n  Module: C\n"),
            YRK_SEVERITY_OK);
  EXPECT_EQ(DRGetModuleL("E", "A")->moduleSpare, 1) << "a module without parent";
  EXPECT_EQ(DRGetModuleL("E", "B")->moduleSpare, 0);
  EXPECT_EQ(DRGetModuleL("E", "C")->moduleSpare, 0);
}

}  // namespace
