/*
 * Loads short descriptions and compares the published messages, in order, with the expected list;
 * an empty list stands for a load without findings. Many texts hold a mass memory MM and
 * experiments tied to it by TO MM or FROM MM, because the rules on stores, channels and PIDs
 * follow those links. One test also reads a computed figure back from the loaded experiment.
 */
#include "DescriptionReaderFixture.h"

namespace {

// Virtual channels, data stores, dataflow definitions, PIDs and FTS
// definitions, checked across experiments after the experiments themselves.
class CheckStorageTest : public DescriptionReaderFixture {};

// Labels are compared without regard to case, and a message quotes the later spelling: vc repeats
// VC and ds repeats DS. Findings inside the channels come before the one about repeated channels.
TEST_F(CheckStorageTest, VirtualChannels) {
  // The first text names a store DS that nothing defines, yet it expects just the permission
  // error, so a channel outside a downlink experiment is not examined further. In the second text
  // both MM and MM2 define DS, which breaks its uniqueness, and the check still goes on to report
  // NOPE and FS.
  expectLoads({
      {"channels of an experiment that does not downlink",
       "Experiment: E\n  Virtual_channel: VC 1\n    VC_data_store: DS 1\n",
       {error("Virtual channel definitions not allowed here"), "   Info: Only allowed on downlink device",
        "   Info: For virtual channels of experiment E"}},
      {"stores undefined, defined twice and repeated channels",
       "Experiment: DL\n  Dataflow: FROM MM\n  Virtual_channel: VC 1\n    VC_data_store: DS 1\n"
       "    VC_data_store: NOPE 2\n  Virtual_channel: vc 2\n    VC_file_store: FS 1 [Kbytes]\n"
       "Experiment: MM\n  Data_store: DS [A] 1 [Mbytes] 0 [bytes]\n"
       "Experiment: MM2\n  Data_store: DS [A2] 1 [Mbytes] 0 [bytes]\n"
       "Experiment: A\n  Dataflow: TO MM\nExperiment: A2\n  Dataflow: TO MM2\n",
       {error("Duplicate VC data store DS"), "   Info: VC store must be unique across experiments",
        "   Info: In virtual channel VC of experiment DL", error("Undefined VC data store NOPE"),
        "   Info: In virtual channel VC of experiment DL", error("Undefined VC file store FS"),
        "   Info: In virtual channel vc of experiment DL", error("Reoccurrance of virtual channel vc"),
        "   Info: In virtual channels of experiment DL"}},
      {"a store named twice in one channel",
       "Experiment: DL\n  Dataflow: FROM MM\n  Virtual_channel: VC 1\n    VC_data_store: DS 1\n"
       "    VC_data_store: ds 2\nExperiment: MM\n  Data_store: DS [A] 1 [Mbytes] 0 [bytes]\n"
       "Experiment: A\n  Dataflow: TO MM\n",
       {error("Reoccurrance of VC data store ds"), "   Info: In data stores of VC VC in exp DL"}},
  });
}

// A store without brackets is tied to the experiment of the same name. With brackets, the brackets
// name the experiment or say SHARED, and a shared store may not carry the name of an experiment.
TEST_F(CheckStorageTest, DataStores) {
  // In the case on named experiments all six stores of MM fail: E is shared but named like an
  // experiment, NOPE and S1 point to no experiment, MM points to itself, N has no dataflow and D
  // is a downlink. A packet size of -1 switches on file layers and fails here because E is
  // SELECTIVE. In the last case E and S share priority 3 with sizes 1024 and 0, which may not mix;
  // t matches T at priority 4, so just its label is reported.
  expectLoads({
      {"stores of an experiment with dataflow",
       "Experiment: E\n  Dataflow: TO MM\n  Data_store: X [SHARED] 1 [Mbytes] 0 [bytes]\n"
       "Experiment: MM\n  Data_store: E 1 [Mbytes] 0 [bytes]\n",
       {error("Data stores only allowed on mass memory"), "   Info: For data stores of experiment E"}},
      {"local memory besides stores",
       "Experiment: MM\n  Local_memory: 5 [Mbytes]\n  Data_store: E 1 [Mbytes] 0 [bytes]\n"
       "Experiment: E\n  Dataflow: TO MM\n",
       {error("Local memory not allowed with data stores"), "   Info: For data stores of experiment MM"}},
      {"data rate of a mass memory",
       "Experiment: MM\n  Data_store: A 1 [Mbytes] 0 [bytes]\n  Module: M\n    Module_state: ON\n"
       "      MS_data_rate: 5\nExperiment: A\n  Dataflow: TO MM\n",
       {error("No data rate allowed in mass memory MM"), "   Info: For data stores of experiment MM"}},
      {"the experiments the stores name",
       "Experiment: MM\n  Data_store: E [SHARED] 1 [Mbytes] 0 [bytes]\n  Data_store: NOPE 1 [Mbytes] 0 [bytes]\n"
       "  Data_store: MM 1 [Mbytes] 0 [bytes]\n  Data_store: S1 [NOPE] 1 [Mbytes] 0 [bytes]\n"
       "  Data_store: N 1 [Mbytes] 0 [bytes]\n  Data_store: S2 [D] 1 [Mbytes] 0 [bytes]\n"
       "Experiment: E\n  Dataflow: TO MM\nExperiment: N\nExperiment: D\n  Dataflow: FROM MM\n",
       {error("Invalid data store name E"), "   Info: No experiment shall be referenced here",
        "   Info: In data store of experiment MM", error("Invalid data store experiment NOPE"),
        "   Info: In data store of experiment MM", error("Data store experiment MM referencing itself"),
        "   Info: In data store of experiment MM", error("Invalid data store experiment NOPE"),
        "   Info: In data store S1 of experiment MM", error("Data store on experiment with no dataflow"),
        "   Info: In data store N of experiment MM", error("Data store on downlink device not allowed"),
        "   Info: For referenced experiment D", "   Info: In data store S2 of experiment MM"}},
      {"sizes and priorities",
       "Experiment: MM\n  Data_store: E SELECTIVE 1 [Mbytes] -1 [bytes]\n"
       "  Data_store: S [SHARED] 1 [Mbytes] -2 [bytes]\n  Data_store: T [SHARED] 1 [Mbytes] 0 [bytes] -1\n"
       "Experiment: E\n  Dataflow: TO MM\n",
       {error("Datastore with File Layers enabled could not be selective or cyclic"),
        "   Info: In data store E of experiment MM",
        error("Packet size shall not be a negative value, except -1 for activating File Layer"),
        "   Info: In data store S of experiment MM", error("Priority shall not be a negative value"),
        "   Info: In data store T of experiment MM"}},
      {"packet sizes within a priority, IDs and labels",
       "Experiment: MM\n  Data_store: E 1 [Mbytes] 1024 [bytes] 3 5\n"
       "  Data_store: S [SHARED] 1 [Mbytes] 0 [bytes] 3 6\n  Data_store: T [SHARED] 1 [Mbytes] 0 [bytes] 4 5\n"
       "  Data_store: t [SHARED] 1 [Mbytes] 0 [bytes] 4\nExperiment: E\n  Dataflow: TO MM\n",
       {error("Incompatible data store packet sizes"), "   Info: Within same data store priority, packet",
        "   Info: sizes shall either be or not be defined", "   Info: In data store S of experiment MM",
        // Both stores, each with its line.
        error("Data store ID 5 multiple defined (data store T in file " + edf() + " at line 4, data store E in file " +
              edf() + " at line 2)"),
        "   Info: In data store T of experiment MM",
        error("Reoccurrance of data store t"), "   Info: In data stores of experiment MM"}},
  });
}

TEST_F(CheckStorageTest, AMassMemoryAddsUpItsStores) {
  // MM declares no Local_memory, so the figure read back below comes from its stores. E, F and G
  // each need TO MM, or their stores would add errors about missing dataflow.
  load("Experiment: MM\n  Data_store: E 100 [Mbytes] 0 [bytes]\n  Data_store: F 50 [Mbytes] 0 [bytes]\n"
       "  Data_store: G 0 [Mbytes] 0 [bytes]\n"
       "Experiment: E\n  Dataflow: TO MM\nExperiment: F\n  Dataflow: TO MM\nExperiment: G\n  Dataflow: TO MM\n");
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Data store memory shall be greater than zero"),
                                               "   Info: In data store G of experiment MM"}));
  // The total is 100 + 50 + 0 = 150, in the Mbytes of the stores. It is filled in although G was
  // refused.
  EXPECT_EQ(DRGetExperimentL("MM")->localMemory, 150.0);
}

// One finding does not end the checks on a definition, and repeated labels are looked for
// afterwards. So f first fails on local memory, as F does, and then as a repeat of F.
TEST_F(CheckStorageTest, DataflowDefinitions) {
  // G earns two errors, since E has no PID 5 to route to and no data bus NOBUS exists. The last
  // text shows what F TO_LOCAL needs: Local_memory on E itself, even though E sends its data to
  // MM.
  expectLoads({
      {"definitions without dataflow", "Experiment: E\n  Dataflow_definition: F TO_LOCAL\n",
       {error("Dataflow definitions not allowed here"), "   Info: Only allowed on experiment with dataflow",
        "   Info: For flow definitions of experiment E"}},
      {"local memory, PID routing, bus and labels",
       "Experiment: E\n  Dataflow: TO MM\n  Dataflow_definition: F TO_LOCAL\n"
       "  Dataflow_definition: G TO_PID 5 NOBUS\n  Dataflow_definition: f TO_LOCAL\n"
       "Experiment: MM\n  Data_store: E 1 [Mbytes] 0 [bytes]\n",
       {error("Dataflow TO_LOCAL requires local memory"), "   Info: Referenced by dataflow def F in exp E",
        error("Invalid routing of PID 5"), "   Info: Experiment E has no PID definitions",
        "   Info: In PID routing of dataflow definition G", error("Invalid dataflow data bus NOBUS"),
        "   Info: Referenced by dataflow def G in exp E", error("Dataflow TO_LOCAL requires local memory"),
        "   Info: Referenced by dataflow def f in exp E", error("Reoccurrance of dataflow definition f"),
        "   Info: In dataflow definitions of experiment E"}},
      {"with local memory", "Experiment: E\n  Dataflow: TO MM\n  Local_memory: 1 [Mbytes]\n"
                            "  Dataflow_definition: F TO_LOCAL\nExperiment: MM\n  Data_store: E 1 [Mbytes] 0 [bytes]\n",
       {}},
  });
}

// PIDs are refused on a mass memory and FTS entries are refused elsewhere, so one experiment
// cannot hold both. A PID clash is charged to the later definition, here B.
TEST_F(CheckStorageTest, PIDAndFTSDefinitions) {
  // An FTS entry refers to a store by its ID, the last number on the Data_store line. 7 is A,
  // refused as SELECTIVE; 8 is B, accepted once and refused when it comes again; 9 matches no
  // store. In the second text MM has local memory but no stores, and the error is reported for A,
  // whose PID depends on them.
  expectLoads({
      {"numbers across and within experiments",
       "Experiment: A\n  Dataflow: TO MM\n  PID: 100 ENABLE 1\nExperiment: B\n  Dataflow: TO MM\n"
       "  PID: 100 ENABLE 1\n  PID: 101 ENABLE 1\n  PID: 101 ENABLE 1\n"
       "Experiment: MM\n  Data_store: A 1 [Mbytes] 0 [bytes]\n  Data_store: B 1 [Mbytes] 0 [bytes]\n",
       {error("PID 100 already defined in experiment A"), "   Info: PID number must be unique across experiments",
        "   Info: In PID definition of experiment B", error("PID 101 already defined in current experiment"),
        "   Info: In PID definition of experiment B"}},
      {"a mass memory without stores",
       "Experiment: A\n  Dataflow: TO MM\n  PID: 100 ENABLE 1\nExperiment: MM\n  Local_memory: 1 [Mbytes]\n",
       {error("PID usage needs data stores in mass memory"), "   Info: In mass memory MM of experiment dataflow",
        "   Info: For PID definitions of experiment A"}},
      {"PIDs of the mass memory",
       "Experiment: MM\n  PID: 100 ENABLE 1\n  Data_store: A 1 [Mbytes] 0 [bytes]\nExperiment: A\n  Dataflow: TO MM\n",
       {error("PID definitions not allowed on mass memory"), "   Info: For PID definitions of experiment MM"}},
      {"FTS outside a mass memory", "Experiment: A\n  FTS: 1 ENABLE 1 [Mbytes]\n",
       {error("FTS definitions only allowed on mass memory"), "   Info: For FTS definitions of experiment A"}},
      {"FTS store IDs",
       "Experiment: MM\n  Data_store: A SELECTIVE 1 [Mbytes] 0 [bytes] 1 7\n  Data_store: B 1 [Mbytes] 0 [bytes] 2 8\n"
       "  FTS: 7 ENABLE 1 [Mbytes]\n  FTS: 8 ENABLE 1 [Mbytes]\n  FTS: 8 ENABLE 1 [Mbytes]\n"
       "  FTS: 9 ENABLE 1 [Mbytes]\nExperiment: A\n  Dataflow: TO MM\nExperiment: B\n  Dataflow: TO MM\n",
       {error("FTS data store ID 7 not marked for downlink"), "   Info: Data store has been defined as SELECTIVE",
        "   Info: In FTS definition of experiment MM", error("FTS data store ID 8 already referenced"),
        "   Info: In FTS definition of experiment MM", error("FTS data store ID 9 not found in experiment"),
        "   Info: In FTS definition of experiment MM"}},
  });
}

}  // namespace
