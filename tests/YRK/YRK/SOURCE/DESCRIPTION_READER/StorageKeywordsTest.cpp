/*
 * Checks the keywords that describe where data is stored and sent: virtual channels, data stores,
 * dataflow definitions, PIDs and file transfer stores. Each test loads its lines into the
 * experiment EXP and compares the stored fields with the expected ones. Many inputs are faulty on
 * purpose, because refused values are handled differently from keyword to keyword: some are kept
 * as written, some are replaced and some are dropped. The logged messages are checked next to the
 * records for that reason.
 */
#include "DescriptionReaderFixture.h"

namespace {

class StorageKeywordsTest : public DescriptionReaderFixture {};

TEST_F(StorageKeywordsTest, AVirtualChannelHoldsOneKindOfStore) {
  // The first store given to a channel fixes its kind. VC1 starts with a data store and so refuses
  // FS1; VC2 starts with a file store and refuses DS3.
  loadExperiment(
      "Virtual_channel: VC1 -2\n"
      "  VC_data_store: DS1 3\n"
      "  VC_data_store: DS2 -1\n"
      "  VC_file_store: FS1 2 [Kbytes]\n"
      "Virtual_channel: VC2 1\n"
      "  VC_file_store: FS2 2 [Kbytes]\n"
      "  VC_file_store: FS3 0\n"
      "  VC_data_store: DS3 1\n");
  const DRExperiment_t* record = experiment();
  ASSERT_EQ(record->nrOfVirtualChannels, 2) << allLines();
  const DRVirtualChannel_t* first = record->virtualChannel[0];
  // The negative priority is reported as an error but kept as written, and the same goes for the
  // -1 of DS2.
  EXPECT_EQ(first->priority, -2);
  ASSERT_EQ(first->nrOfDataStores, 2);
  EXPECT_EQ(first->nrOfFileStores, 0);
  EXPECT_STREQ(first->storeLabel[1], "DS2");
  EXPECT_EQ(first->storePriority[1], -1);
  const DRVirtualChannel_t* second = record->virtualChannel[1];
  ASSERT_EQ(second->nrOfFileStores, 2);
  // File store sizes are in bytes, so 2 Kbytes becomes 2048. The size 0 of FS3 is reported, yet
  // the store still counts.
  EXPECT_EQ(second->fileStoreSize[0], 2048.0);
  EXPECT_EQ(second->fileStoreSize[1], 0.0);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid virtual channel priority value -2"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid VC data store priority value -1"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid virtual channel file store FS1", "   In file zorix.edf at line 5",
                        "   Info: channel already has data stores assigned"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid VC file store memory value 0"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid virtual channel data store DS3", "   In file zorix.edf at line 9",
                        "   Info: Channel already has file stores assigned"}));
}

// One Data_store line and its expected record. Memory is in Mbytes and packet size in bytes;
// kindLabel is filled only for a store named after something other than the known qualifiers, and
// id has a meaning only when hasId is 1.
struct StoreCase {
  std::string line;
  int kind;
  const char* kindLabel;
  int selective;
  int cyclic;
  double memory;
  double packet;
  int priority;
  int hasId;
  int id;
};

TEST_F(StorageKeywordsTest, DataStoresTakeQualifierFlagsSizesPriorityAndId) {
  // Without a qualifier the store is OWN, and without a priority it gets 16. The flags may come in
  // either order. The two sizes use different units: 1 Kbyte of memory is 1/1024 Mbyte, while a 1
  // Kbyte packet is 1024 bytes. A qualifier that is not a known word, such as CAM, is kept as a
  // name. The negative ID is dropped, but the store and its priority 2 remain.
  const StoreCase cases[] = {
      {"Data_store: OWN 2 [Mbytes] 64 [bytes]", DR_STORE_OWN, "", 0, 0, 2.0, 64.0, 16, 0, 0},
      {"Data_store: HKS [HK] CYCLIC SELECTIVE 1 [Kbytes] 1 [Kbytes]", DR_STORE_HK, "", 1, 1, 1.0 / 1024, 1024.0, 16, 0,
       0},
      {"Data_store: SH [shared] 1 [Mbytes] 0 [bytes] 3 9", DR_STORE_SHARED, "", 0, 0, 1.0, 0.0, 3, 1, 9},
      {"Data_store: S1 [CAM] SELECTIVE 1 [Mbytes] 0 [bytes] 2", DR_STORE_NAMED, "CAM", 1, 0, 1.0, 0.0, 2, 0, 0},
      {"Data_store: S2 1 [Mbytes] 0 [bytes] 2 -4", DR_STORE_OWN, "", 0, 0, 1.0, 0.0, 2, 0, 0},
  };
  for (const StoreCase& c : cases) {
    loadExperiment(c.line + "\n");
    ASSERT_EQ(experiment()->nrOfDataStores, 1) << c.line << allLines();
    const DRDataStore_t* store = experiment()->dataStore[0];
    EXPECT_EQ(store->kind, c.kind) << c.line;
    EXPECT_STREQ(store->kindLabel, c.kindLabel) << c.line;
    EXPECT_EQ(store->selective, c.selective) << c.line;
    EXPECT_EQ(store->cyclic, c.cyclic) << c.line;
    EXPECT_DOUBLE_EQ(store->memorySize, c.memory) << c.line;
    EXPECT_DOUBLE_EQ(store->packetSize, c.packet) << c.line;
    EXPECT_EQ(store->priority, c.priority) << c.line;
    EXPECT_EQ(store->hasId, c.hasId) << c.line;
    EXPECT_EQ(store->id, c.id) << c.line;
  }
  // This report comes from store S2, the case with ID -4.
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid data store ID -4", "   In file zorix.edf at line 2",
                        "   Info: Negative value not allowed for ID"}));
}

// One definition line with the fields expected from it. Null means that no such target was stored,
// type 0 marks a refused definition, and an empty list of lines means the log is not checked.
struct FlowDefinitionCase {
  std::string line;
  int type;
  const char* experiment;
  const char* store;
  int pid;
  const char* bus;
  std::vector<std::string> lines;
};

TEST_F(StorageKeywordsTest, DataflowDefinitionsReadTheirTargetsByType) {
  // The bus has a fixed place that depends on the type: second after TO_LOCAL and TO_PID, third
  // after TO_DS and LOCAL_TO_EXP_DS. Words in unused places are skipped, so "TO_DS STORE IGNORED
  // BUS" finds its bus, while in "TO_DS STORE BUS" the last word sits in the second place and no
  // bus is stored.
  const FlowDefinitionCase cases[] = {
      {"Dataflow_definition: F TO_LOCAL IGNORED BUS", DR_FLOW_DEF_TO_LOCAL, nullptr, nullptr, 0, "BUS", {}},
      {"Dataflow_definition: F TO_DS STORE IGNORED BUS", DR_FLOW_DEF_TO_DS, nullptr, "STORE", 0, "BUS", {}},
      {"Dataflow_definition: F TO_DS STORE BUS", DR_FLOW_DEF_TO_DS, nullptr, "STORE", 0, nullptr, {}},
      {"Dataflow_definition: F LOCAL_TO_EXP_DS MM STORE BUS", DR_FLOW_DEF_LOCAL_TO_EXP_DS, "MM", "STORE", 0, "BUS", {}},
      {"Dataflow_definition: F TO_PID 300 BUS", DR_FLOW_DEF_TO_PID, nullptr, nullptr, 300, "BUS", {}},
      {"Dataflow_definition: F TO_PID X", 0, nullptr, nullptr, 0, nullptr,
       {"DescriptionReader: Error: Invalid integer value X"}},
      {"Dataflow_definition: F TO_EXP_DS MM", 0, nullptr, nullptr, 0, nullptr,
       {"DescriptionReader: Error: Flow def F exp MM needs data store"}},
      {"Dataflow_definition: F TO_EXP_PID MM", 0, nullptr, nullptr, 0, nullptr,
       {"DescriptionReader: Error: Flow def F exp MM needs PID number"}},
      {"Dataflow_definition: F TO_EXP_PID MM 65536", 0, nullptr, nullptr, 65536, nullptr,
       {"DescriptionReader: Error: Invalid flow definition PID number 65536", "   In file zorix.edf at line 2",
        "   Info: PID number must be from 0 to 65535"}},
  };
  for (const FlowDefinitionCase& c : cases) {
    loadExperiment(c.line + "\n");
    // A refused definition is still added with its label, so code walking this list has to expect
    // entries of type 0.
    ASSERT_EQ(experiment()->nrOfDataflowDefs, 1) << c.line;
    const DRDataFlowDef_t* definition = experiment()->dataflowDef[0];
    EXPECT_STREQ(definition->label, "F");
    EXPECT_EQ(definition->type, c.type) << c.line;
    EXPECT_STREQ(definition->targetExperiment, c.experiment) << c.line;
    EXPECT_STREQ(definition->targetStore, c.store) << c.line;
    // PID 65536 is one above the highest allowed value; the number stays in the record although
    // the type is reset to 0.
    EXPECT_EQ(definition->targetPID, c.pid) << c.line;
    EXPECT_STREQ(definition->dataBus, c.bus) << c.line;
    // The flag must agree with the pointer: 1 exactly when a bus name was stored.
    EXPECT_EQ(definition->hasDataBus, c.bus != nullptr ? 1 : 0) << c.line;
    if (!c.lines.empty()) {
      EXPECT_TRUE(hasLines(c.lines)) << c.line;
    }
  }
}

TEST_F(StorageKeywordsTest, PIDsAndFileTransferStores) {
  // A PID line gives number, state and data store ID; an FTS line gives the store ID first, then
  // state and data volume.
  loadExperiment(
      "PID: 100 ENABLE 3\n"
      "PID: 101 disable -3\n"
      "FTS: 4 ENABLE 2 [Mbytes]\n"
      "FTS: -1 DISABLE 0\n");
  const DRExperiment_t* record = experiment();
  ASSERT_EQ(record->nrOfPIDs, 2);
  EXPECT_EQ(record->pid[0]->pid, 100);
  EXPECT_EQ(record->pid[0]->enable, 1);
  EXPECT_EQ(record->pid[0]->dataStoreId, 3);
  EXPECT_EQ(record->pid[1]->enable, 0);
  // A negative store ID is replaced by 999 here and for FTS, unlike Data_store, where it leaves
  // the record without an ID.
  EXPECT_EQ(record->pid[1]->dataStoreId, 999);
  ASSERT_EQ(record->nrOfFTSs, 2);
  // Volumes are in Mbytes. The volume 0 of the second entry is reported as an error but stored
  // unchanged.
  EXPECT_EQ(record->fts[0]->dataVolume, 2.0);
  EXPECT_EQ(record->fts[1]->dataStoreId, 999);
  EXPECT_EQ(record->fts[1]->dataVolume, 0.0);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid data store ID -3", "   In file zorix.edf at line 3",
                        "   Info: Negative value not allowed for ID"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid data store ID -1", "   In file zorix.edf at line 5",
                        "   Info: Negative value not allowed for ID", "DescriptionReader: Error: Invalid FTS data volume 0",
                        "   In file zorix.edf at line 5", "   Info: Data volume shall be a positive value"}));
}

}  // namespace
