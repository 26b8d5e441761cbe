#include <string>
#include <vector>

#include "StorageFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"

// The memory update of one flow through the three processing stages: what the
// producer books, what arrives in the target store (compressed), the share of
// the rate on the store and the bus, and the downlink out of the mass memory.
namespace {

constexpr double kRate = 8388608.0;  // one megabyte per second

class MemoryStagesTest : public StorageFixture {
 protected:
  void run(TEExperiment_t* producer, const TEFlowData_t& flow, TEProcessingStage_t stage, double volume,
           double rate = 0.0) {
    TEUpdateMemoryResources(producer, &flow, stage, &pidVolume, &definitionVolume, volume, rate);
  }
  double pidVolume = 0.0;
  double definitionVolume = 0.0;
};

TEST_F(MemoryStagesTest, TransportStoresTheCompressedVolumeWithItsShareOfTheRate) {
  TEExperiment_t* cam = experiment("CAM");
  TEFlowData_t flow = flowTo(DR_DATAFLOW_TO, "CAM");
  flow.hasFactor = 1;
  flow.factor = 2.0;
  flow.viaBus = 1;
  flow.dataBus = 0;
  run(cam, flow, TE_STAGE_GENERATION, 1.0, kRate);  // nothing to book before transport
  EXPECT_EQ(fill(store("CAM")), 0.0);
  run(cam, flow, TE_STAGE_TRANSPORT, 1.0, kRate);
  EXPECT_EQ(fill(store("CAM")), 0.5);
  EXPECT_EQ(accumulated(cam), 0.5);
  EXPECT_EQ(pidVolume, 0.5);
  EXPECT_EQ(definitionVolume, 0.5);
  EXPECT_EQ(store("CAM")->resources.value[TE_RES_AVG_UPLOAD], kRate / 2.0);
  EXPECT_EQ(TEDataBus[0]->rate, kRate / 2.0);
  EXPECT_EQ(TEDataBus[1]->rate, 0.0);

  // Through the local memory: only what the memory holds goes on.
  cam->resources.value[TE_RES_MEMORY] = 0.25;
  flow.kind = TE_FLOW_VIA_LOCAL;
  run(cam, flow, TE_STAGE_TRANSPORT, 1.0, kRate);
  EXPECT_EQ(cam->resources.value[TE_RES_MEMORY], 0.0);
  EXPECT_EQ(fill(store("CAM")), 0.5 + 0.125);
  EXPECT_EQ(store("CAM")->resources.value[TE_RES_AVG_UPLOAD], kRate / 2.0 + kRate / 8.0);

  // Housekeeping routed to the housekeeping store is not the camera's output.
  TEFlowData_t housekeeping = flowTo(DR_DATAFLOW_TO_DS, "HKSTORE");
  housekeeping.housekeeping = 1;
  const double before = accumulated(cam);
  run(cam, housekeeping, TE_STAGE_TRANSPORT, 2.0);
  EXPECT_EQ(fill(store("HKSTORE")), 2.0);
  EXPECT_EQ(accumulated(cam), before);
  EXPECT_EQ(store("HKSTORE")->resources.value[TE_RES_AVG_UPLOAD], 0.0);  // a volume entry has no rate
}

TEST_F(MemoryStagesTest, GenerationBooksLocalMemorySentDataAndCompression) {
  TEExperiment_t* cam = experiment("CAM");
  TEFlowData_t local = TEEmptyFlowData();
  local.kind = TE_FLOW_TO_LOCAL;
  run(cam, local, TE_STAGE_GENERATION, 3.0);
  run(cam, local, TE_STAGE_TRANSPORT, 3.0);  // local memory fills only in stage 0
  EXPECT_EQ(cam->resources.value[TE_RES_MEMORY], 3.0);
  EXPECT_EQ(definitionVolume, 3.0);

  TEFlowData_t direct = flowTo(DR_DATAFLOW_NONE, "CAM");
  direct.hasFactor = 1;
  direct.factor = 4.0;
  run(cam, direct, TE_STAGE_GENERATION, 2.0);
  EXPECT_EQ(accumulated(cam), 0.5);

  TEFlowData_t compress = flowTo(DR_DATAFLOW_COMPRESS, nullptr);
  compress.experiment = -1;
  compress.hasFactor = 1;
  compress.factor = 4.0;
  run(cam, compress, TE_STAGE_GENERATION, 2.0);
  EXPECT_EQ(cam->resources.value[TE_RES_MEMORY], 3.0 - 1.5);

  // Compressing a store shrinks the store itself.
  setFill(store("CAM"), 10.0);
  TEFlowData_t compressStore = flowTo(DR_DATAFLOW_COMPRESS_DS, "CAM");
  compressStore.hasFactor = 1;
  compressStore.factor = 2.0;
  run(cam, compressStore, TE_STAGE_GENERATION, 4.0);
  EXPECT_EQ(fill(store("CAM")), 8.0);
}

TEST_F(MemoryStagesTest, FlowsWithoutAValidTargetAreInternalErrors) {
  struct Case {
    int kind;
    const char* store;
    const char* code;
  };
  const Case cases[] = {{TE_FLOW_NONE, "CAM", "2113"}, {TE_FLOW_TO_EXPERIMENT, "CAM", "2113"},
                        {TE_FLOW_UNMAPPED, "CAM", "2113"}, {TE_FLOW_DIRECT, nullptr, "2078"}};
  for (const Case& c : cases) {
    logger.clear();
    TEExecutionState = TE_STATE_EXECUTING;
    run(experiment("CAM"), flowTo(DR_DATAFLOW_TO, c.store, c.kind), TE_STAGE_TRANSPORT, 1.0);
    EXPECT_TRUE(logged(std::string("An internal error [code ") + c.code + "]")) << c.kind << allLines();
  }
  EXPECT_EQ(fill(store("CAM")), 0.0);
  EXPECT_EQ(experiment("SSMM")->resources.value[TE_RES_MEMORY], 0.0);
}

TEST_F(MemoryStagesTest, DataOfAFilesLayerStoreGoIntoItsOpenFile) {
  TEDataStore_t* spare = store("SPARE");
  spare->filesLayer = 1;
  const TEFlowData_t flow = flowTo(DR_DATAFLOW_TO_DS, "SPARE");
  run(experiment("CAM"), flow, TE_STAGE_TRANSPORT, 1.0);
  EXPECT_TRUE(logged("Datarate outside a file at '1-January-2030_00:00:00' for datastore: SPARE")) << allLines();
  EXPECT_EQ(fill(spare), 1.0);  // the data still arrive

  TEOpenFile(spare, "IMG");
  run(experiment("CAM"), flow, TE_STAGE_TRANSPORT, 0.5);
  run(experiment("CAM"), flow, TE_STAGE_TRANSPORT, 0.25);
  EXPECT_EQ(TEFindFile(spare, "IMG")->size, 0.75 * TEBytesPerMegaByte);
}

// A store that overflows keeps its size; the data it could not keep are those
// the open file received since the last totals check, so the file keeps what
// the store holds of it. Data that arrived otherwise (a transfer) take
// nothing from the file.
TEST_F(MemoryStagesTest, AnOverflowingStoreTakesTheLostDataFromWhatItsOpenFileReceived) {
  TEDataStore_t* spare = store("SPARE");  // 100 MB
  spare->filesLayer = 1;
  const TEFlowData_t flow = flowTo(DR_DATAFLOW_TO_DS, "SPARE");
  setFill(spare, 99.0);
  TEOpenFile(spare, "IMG");
  const auto fileSize = [&] { return TEFindFile(spare, "IMG")->size / TEBytesPerMegaByte; };
  run(experiment("CAM"), flow, TE_STAGE_TRANSPORT, 0.5);
  TECheckTotalResources(0);  // 99.5 MB: room left, the file keeps all
  EXPECT_EQ(fileSize(), 0.5);
  run(experiment("CAM"), flow, TE_STAGE_TRANSPORT, 2.0);
  TECheckTotalResources(0);  // 101.5 MB: 1.5 MB of the 2 MB written are lost
  EXPECT_EQ(fill(spare), 100.0);
  EXPECT_EQ(fileSize(), 1.0);
  setFill(spare, 100.25);  // moved in by a transfer
  TECheckTotalResources(0);
  EXPECT_EQ(fill(spare), 100.0);
  EXPECT_EQ(fileSize(), 1.0);
  run(experiment("CAM"), flow, TE_STAGE_TRANSPORT, 0.25);
  TECheckTotalResources(0);  // all the file received is lost
  EXPECT_EQ(fileSize(), 1.0);
  EXPECT_EQ(spare->lostVolume, 1.5 + 0.25 + 0.25);
}

// Stage 2 from the altimeter, which downlinks the camera's store.
TEST_F(MemoryStagesTest, DownlinkCapacityPaysOverheadAndPendingHousekeepingFirst) {
  struct Case {
    double overhead;  // bits per second
    double pending;   // megabytes
    double volume;    // capacity of the step
    double expectedFill, expectedPending, expectedDownlinkRate;
  };
  const Case cases[] = {
      {0.0, 0.0, 4.0, 6.0, 0.0, 4.0 * kRate},  // plain drain, the rate all for data
      {kRate, 0.0, 4.0, 7.0, 0.0, 3.0 * kRate},  // 1 MB of frames per 1 s step
      {0.0, 5.0, 4.0, 10.0, 1.0, 0.0},          // housekeeping takes it all
      {0.0, 4.0, 4.0, 10.0, 0.0, 0.0},
      {kRate, 1.5, 4.0, 8.5, 0.0, 1.5 * kRate},
      {0.0, 0.0, 12.0, 0.0, 0.0, 12.0 * kRate},  // the store gives what it holds
  };
  TEExperiment_t* altim = experiment("ALTIM");
  altim->dataAccounting = 1;
  for (const Case& c : cases) {
    setFill(store("CAM"), 10.0);
    altim->description->tmFrameOverhead = c.overhead;
    altim->work.pendingHousekeeping = c.pending;
    altim->downlinkRate = 0.0;
    run(altim, flowTo(DR_DATAFLOW_FROM_DS, "CAM"), TE_STAGE_DOWNLINK, c.volume, c.volume * kRate);
    EXPECT_EQ(fill(store("CAM")), c.expectedFill) << c.overhead << " " << c.pending;
    EXPECT_EQ(altim->work.pendingHousekeeping, c.expectedPending) << c.overhead << " " << c.pending;
    EXPECT_EQ(altim->downlinkRate, c.expectedDownlinkRate) << c.overhead << " " << c.pending;
  }
  altim->description->tmFrameOverhead = 0.0;
  EXPECT_EQ(TEAvailableDownlink, 32.0 * kRate);  // every flow offers its rate
}

// A compressed flow's capacity counts the data as the producer sees them: the
// store gives f times what the downlink takes, and only what it holds.
TEST_F(MemoryStagesTest, TheDrainOfACompressedFlowTakesTheFactorFromTheStore) {
  struct Case {
    double fill;      // megabytes in the store
    double capacity;  // megabytes of the step, as the producer sees them
    double expectedFill, expectedDownlinked;
  };
  const Case cases[] = {
      {5.0, 2.0, 1.0, 2.0},  // holds more than twice the capacity: all of it
      {4.0, 2.0, 0.0, 2.0},  // exactly twice: all of it, emptied
      {3.0, 2.0, 0.0, 1.5},  // less than twice: half of what it holds
  };
  TEExperiment_t* altim = experiment("ALTIM");
  TEFlowData_t flow = flowTo(DR_DATAFLOW_FROM_DS, "CAM");
  flow.hasFactor = 1;
  flow.factor = 2.0;
  for (const Case& c : cases) {
    setFill(store("CAM"), c.fill);
    store("CAM")->resources.value[TE_RES_ACCUMULATED] = 0.0;
    altim->resources.value[TE_RES_ACCUMULATED] = 0.0;
    run(altim, flow, TE_STAGE_DOWNLINK, c.capacity, c.capacity * kRate);
    EXPECT_EQ(fill(store("CAM")), c.expectedFill) << c.fill;
    EXPECT_EQ(accumulated(altim), c.expectedDownlinked) << c.fill;
    EXPECT_EQ(left(store("CAM")), c.fill - c.expectedFill) << c.fill;
  }
}

TEST_F(MemoryStagesTest, DownlinkIsLeftToVirtualChannelsAndDrainsAPlainMemory) {
  TEExperiment_t* altim = experiment("ALTIM");
  TEExperiment_t* cam = experiment("CAM");
  setFill(store("CAM"), 10.0);
  altim->hasVirtualChannels = 1;
  run(altim, flowTo(DR_DATAFLOW_FROM_DS, "CAM"), TE_STAGE_DOWNLINK, 4.0, 4.0 * kRate);
  EXPECT_EQ(fill(store("CAM")), 10.0);
  altim->hasVirtualChannels = 0;

  // FROM an experiment without stores drains its memory.
  cam->resources.value[TE_RES_MEMORY] = 3.0;
  TEFlowData_t flow = flowTo(DR_DATAFLOW_FROM, nullptr);
  flow.experiment = TEGetExperimentID("CAM");
  flow.viaBus = 1;
  flow.dataBus = 1;
  run(altim, flow, TE_STAGE_DOWNLINK, 2.0, 2.0 * kRate);
  EXPECT_EQ(cam->resources.value[TE_RES_MEMORY], 1.0);
  EXPECT_EQ(accumulated(cam), 2.0);
  EXPECT_EQ(accumulated(altim), 2.0);
  EXPECT_EQ(TEDataBus[1]->rate, 2.0 * kRate);
}

class PacketDownlinkTest : public MemoryStagesTest {
 protected:
  void SetUp() override {
    MemoryStagesTest::SetUp();
    experiment("SSMM")->ftsRepeating = 0;  // SPARE is served by packets
  }
  // One downlink call of `bytes` capacity from the altimeter.
  void downlink(double bytes) {
    const double volume = bytes / TEBytesPerMegaByte;
    run(experiment("ALTIM"), flowTo(DR_DATAFLOW_FROM, nullptr), TE_STAGE_DOWNLINK, volume, volume * kRate);
  }
  static double packets(const TEDataStore_t* s) { return fill(s) * TEBytesPerMegaByte / s->packetSize; }
};

TEST_F(PacketDownlinkTest, LowestPriorityFirstThenEqualPrioritiesTakeTurnsPacketByPacket) {
  const double packet = 1024.0 / TEBytesPerMegaByte;
  store("CAM")->priority = 3;
  store("SPARE")->priority = 3;
  store("HKSTORE")->priority = 2;
  store("SEL")->priority = 1;  // selective: never downlinked by packets
  setFill(store("CAM"), 3 * packet);
  setFill(store("SPARE"), 3 * packet);
  setFill(store("HKSTORE"), 2.0 * 512.0 / TEBytesPerMegaByte);
  setFill(store("SEL"), 5 * packet);
  // The housekeeping store's two packets of 512 bytes go first, then CAM and
  // SPARE alternate, one packet of 1024 bytes per call.
  downlink(1024.0);
  EXPECT_EQ(fill(store("HKSTORE")), 0.0);
  const std::vector<std::vector<double>> expected = {{2, 3}, {2, 2}, {1, 2}, {1, 1}, {0, 1}};
  for (const std::vector<double>& row : expected) {
    downlink(1024.0);
    EXPECT_DOUBLE_EQ(packets(store("CAM")), row[0]);
    EXPECT_DOUBLE_EQ(packets(store("SPARE")), row[1]);
  }
  EXPECT_EQ(fill(store("SEL")), 5 * packet);
  EXPECT_EQ(accumulated(experiment("ALTIM")), 6 * packet);
  EXPECT_EQ(left(store("CAM")), 3 * packet);
  // A priority above 98 is never downlinked.
  store("SPARE")->priority = 99;
  downlink(4096.0);
  EXPECT_DOUBLE_EQ(packets(store("SPARE")), 1.0);
}

TEST_F(PacketDownlinkTest, APartialPacketIsSentUnlessEntirePacketsAreDumped) {
  for (bool dump : {false, true}) {
    setting(DUMP_ENTIRE_PACKETS, dump);
    TEDataStore_t* cam = store("CAM");
    cam->drained = 0;
    cam->latencyPending = 1;  // so that an empty store counts as drained
    setFill(cam, 1.5 * 1024.0 / TEBytesPerMegaByte);
    downlink(4096.0);
    EXPECT_EQ(fill(cam), dump ? 0.5 * 1024.0 / TEBytesPerMegaByte : 0.0) << dump;
    // Passed over with its half packet, or found empty after sending it.
    EXPECT_EQ(cam->drained, 1) << dump;
    EXPECT_EQ(experiment("SSMM")->packetActive, 0) << dump;
  }
}

TEST_F(PacketDownlinkTest, AFileOfAFilesLayerStoreIsOnePacketSentOverTwoSteps) {
  TEDataStore_t* spare = store("SPARE");
  spare->filesLayer = 1;
  spare->packetSize = -1.0;
  TEFile_t* file = closedFile(spare, "F", 1000.0);
  setFill(spare, 1000.0 / TEBytesPerMegaByte);
  at(10.0);
  downlink(600.0);
  EXPECT_EQ(fill(spare), 0.0);  // the packet leaves the store when it starts
  EXPECT_EQ(experiment("SSMM")->packetActive, 1);
  EXPECT_EQ(experiment("SSMM")->packetRemaining, 400.0);
  EXPECT_EQ(file->downlinkStartTime, 10.0);
  EXPECT_EQ(file->downlinkedSize, 600.0);
  EXPECT_EQ(file->downlinkEndTime, 0.0);
  at(11.0);
  downlink(600.0);
  EXPECT_EQ(file->downlinkedSize, 1000.0);
  EXPECT_EQ(file->downlinkEndTime, 11.0);
  EXPECT_EQ(spare->downloadHead, nullptr);
  EXPECT_EQ(spare->packetSize, -1.0);
  EXPECT_EQ(experiment("SSMM")->packetActive, 0);
  EXPECT_EQ(experiment("SSMM")->lastServed[6], storeIndex("SPARE"));
}

TEST_F(PacketDownlinkTest, APacketWithNothingLeftEndsInsteadOfHoldingTheDownlink) {
  TEExperiment_t* memory = experiment("SSMM");
  for (double remaining : {0.0, -100.0}) {
    memory->packetActive = 1;
    memory->packetStore = storeIndex("CAM");
    memory->packetPriority = 5;
    memory->packetRemaining = remaining;
    setFill(store("CAM"), 1024.0 / TEBytesPerMegaByte);
    downlink(4096.0);  // returns: the packet ends and the next is selected
    EXPECT_EQ(fill(store("CAM")), 0.0) << remaining;
    EXPECT_EQ(memory->lastServed[5], storeIndex("CAM")) << remaining;
  }
}

// A files-layer store whose file is still open offers nothing, also while its
// new data wait for latency accounting: the next priority is served.
TEST_F(PacketDownlinkTest, AnOpenFileDoesNotHoldTheDownlinkOfOtherStores) {
  TEDataStore_t* spare = store("SPARE");
  spare->filesLayer = 1;
  spare->packetSize = -1.0;
  spare->priority = 3;
  TEOpenFile(spare, "OPEN");
  setFill(spare, 4096.0 / TEBytesPerMegaByte);
  spare->latencyPending = 1;
  spare->drained = 0;
  setFill(store("CAM"), 2.0 * 1024.0 / TEBytesPerMegaByte);
  downlink(2048.0);
  EXPECT_EQ(fill(store("CAM")), 0.0);
  EXPECT_EQ(fill(spare), 4096.0 / TEBytesPerMegaByte);
  EXPECT_EQ(TEFindFile(spare, "OPEN")->downlinkStartTime, 0.0);
  EXPECT_EQ(accumulated(experiment("ALTIM")), 2.0 * 1024.0 / TEBytesPerMegaByte);
}

TEST_F(PacketDownlinkTest, StoresWithoutPacketsShareTheCapacityEvenly) {
  store("CAM")->packetSize = -1.0;
  store("HKSTORE")->packetSize = -1.0;
  store("HKSTORE")->priority = 5;
  setFill(store("CAM"), 1.0);
  setFill(store("HKSTORE"), 3.0);
  setFill(store("SPARE"), 2.0);  // priority 6: waits for the others
  downlink(3.0 * TEBytesPerMegaByte);
  // 1.5 each; CAM gives 1, the 0.5 left goes to HKSTORE.
  EXPECT_EQ(fill(store("CAM")), 0.0);
  EXPECT_EQ(fill(store("HKSTORE")), 1.0);
  EXPECT_EQ(fill(store("SPARE")), 2.0);
  EXPECT_EQ(accumulated(experiment("ALTIM")), 3.0);
}

class FTSDownlinkTest : public MemoryStagesTest {
 protected:
  void downlink(double volume) {
    run(experiment("ALTIM"), flowTo(DR_DATAFLOW_FROM_FTS, nullptr), TE_STAGE_DOWNLINK, volume, volume * kRate);
  }
};

TEST_F(FTSDownlinkTest, AnFTSMovesItsGrantedVolumeAndRepeatsUnlessSingleShot) {
  for (int singleShot : {0, 1}) {
    TESingleShotFTS = singleShot;
    TEExperiment_t* memory = experiment("SSMM");
    memory->ftsRepeating = 1;
    memory->ftsActive = memory->ftsHasLast = 0;
    setFill(store("SPARE"), 25.0);
    setFill(store("CAM"), 25.0);  // not in an FTS
    // Granted 10 MB: 4 + 4 + 2, then a repeating sequence starts over.
    const double fills[] = {21.0, 17.0, singleShot != 0 ? 15.0 : 13.0, singleShot != 0 ? 15.0 : 9.0};
    for (double expected : fills) {
      downlink(4.0);
      EXPECT_EQ(fill(store("SPARE")), expected) << singleShot;
    }
    EXPECT_EQ(memory->ftsRepeating, singleShot != 0 ? 0 : 1);
    EXPECT_EQ(fill(store("CAM")), 25.0);
  }
}

TEST_F(FTSDownlinkTest, AnFTSGrantedNothingEndsTheDownlinkOfTheStep) {
  TEExperiment_t* memory = experiment("SSMM");
  memory->ftsRecords[0]->volume = 0.0;
  setFill(store("SPARE"), 25.0);
  downlink(4.0);  // returns: nothing can move
  EXPECT_EQ(fill(store("SPARE")), 25.0);
}

TEST_F(FTSDownlinkTest, ChangedRequestsAreGrantedAgainstTheFills) {
  TEExperiment_t* memory = experiment("SSMM");
  TEFTS_t* fts = memory->ftsRecords[0];
  TEUpdateFTSDataVolume(fts, 30.0 * TEBytesPerMegaByte);
  setFill(store("SPARE"), 25.0);
  memory->ftsFlag = 1;
  downlink(1.0);  // repeating: the whole request is granted
  EXPECT_EQ(fts->volume, 30.0);
  EXPECT_EQ(memory->ftsFlag, 0);
  EXPECT_EQ(currentConflicts(), std::vector<std::string>{});

  TESingleShotFTS = 1;
  memory->ftsFlag = 1;
  downlink(1.0);
  EXPECT_EQ(fts->volume, 24.0);  // what SPARE held when granted
  EXPECT_EQ(currentConflicts(),
            std::vector<std::string>{
                "SSMM FTS UNDERFLOW 3: Data store SPARE: not enough data to fulfill FTS request: 6 [Mbytes] underflow"});
}

TEST_F(MemoryStagesTest, PacketSizesComeFromTheQueueThenFromTheFiles) {
  TEDataStore_t* spare = store("SPARE");
  EXPECT_EQ(TEDequeuePacketSize(spare, 1), -1.0);
  TEEnqueuePacketSize(spare, 300.0);
  TEEnqueuePacketSize(spare, 200.0);
  closedFile(spare, "EMPTY", 0.0);
  closedFile(spare, "FULL", 700.0);
  EXPECT_EQ(TEDequeuePacketSize(spare, 1), 300.0);
  EXPECT_EQ(TEDequeuePacketSize(spare, 1), 200.0);
  EXPECT_EQ(spare->packetSizeTail, nullptr);
  EXPECT_EQ(TEDequeuePacketSize(spare, 1), 0.125);
  EXPECT_EQ(TEDequeuePacketSize(spare, 0), 700.0);
  EXPECT_EQ(TEFindFile(spare, "FULL")->downlinkEndTime, 0.0);
  EXPECT_EQ(TEDequeuePacketSize(spare, 1), -1.0);
}

// A run of steps through the stages and the totals check: the camera sends
// 10 MB a step into its store of 500 MB, the altimeter downlinks 2 MB a step in
// packets; the store fills up, overflows, and drains once the camera stops.
// Every megabyte generated is held, downlinked or lost, and the overflow is one
// episode with one record.
TEST_F(PacketDownlinkTest, AStoreRunConservesVolumesAndGivesOneOverflowEpisode) {
  TEExperiment_t* cam = experiment("CAM");
  TEExperiment_t* altim = experiment("ALTIM");
  const TEFlowData_t science = flowTo(DR_DATAFLOW_TO, "CAM");
  const TEFlowData_t downlink = flowTo(DR_DATAFLOW_FROM, nullptr);
  std::vector<std::string> episodes;
  double generated = 0.0;
  for (int step = 1; step <= 100; ++step) {
    TEResetConflicts();
    at(step);
    if (step <= 80) {
      for (TEProcessingStage_t stage : {TE_STAGE_GENERATION, TE_STAGE_TRANSPORT})
        run(cam, science, stage, 10.0, 10.0 * kRate);
      generated += 10.0;
    }
    run(altim, downlink, TE_STAGE_DOWNLINK, 2.0, 2.0 * kRate);
    TECheckTotalResources(1);
    for (const std::string& line : currentConflicts()) episodes.push_back(std::to_string(step) + " " + line);
  }
  const TEDataStore_t* store = this->store("CAM");
  ASSERT_EQ(store->nrOfOverflows, 1);
  const double lost = store->overflows[0].lostVolume;
  EXPECT_NEAR(fill(store) + left(store) + lost, generated, 1e-6);
  EXPECT_NEAR(accumulated(altim), left(store), 1e-6);
  // Full from the step that passes 500 MB (8 MB a step: the 63rd) to the first
  // step of draining that leaves a packet of room.
  EXPECT_EQ(episodes, (std::vector<std::string>{
                          "63 SSMM DATA_STORE_FULL 3: Data store for exp CAM full",
                          "81 SSMM DATA_STORE_FULL 1: Data store for exp CAM full RECOVERED",
                          "81 SSMM DATA_STORE_LOST 2: Lost 140 [Mbytes] of data store CAM memory"}));
  EXPECT_NEAR(lost, 80 * 8.0 - 500.0, 1e-6);
  EXPECT_EQ(store->overflows[0].start - refDate, 63.0);
  EXPECT_EQ(store->overflows[0].end - refDate, 81.0);
  EXPECT_EQ(cam->resources.value[TE_RES_ACCUMULATED], generated);
}

}  // namespace
