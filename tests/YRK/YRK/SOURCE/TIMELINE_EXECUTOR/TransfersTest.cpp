#include <string>
#include <vector>

#include "StorageFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"

// Transfers between the stores of the mass memory, with and without data
// latency, whole-store file transfers and deletions.
namespace {

class TransfersTest : public StorageFixture {
 protected:
  void transfer(const char* from, const char* to, double start, double end, double megabytes) {
    TETransferData(ssmm(), storeIndex(from), storeIndex(to), start, end, megabytes * TEBytesPerMegaByte);
  }
  // Latency items written by hand: (time, volume) pairs, none from the step update.
  static void writeItems(TEDataStore_t* s, const std::vector<std::pair<double, double>>& items) {
    double total = 0.0;
    for (const auto& item : items) {
      TELatencyItem_t* record = TE_APPEND_NEW(s->latencyItems, s->nrOfLatencyItems);
      record->time = item.first;
      record->volume = item.second;
      record->period = 0;
      total += item.second;
    }
    s->lastItemFromStep = 0;
    setFill(s, total);
  }
  static std::vector<std::pair<double, double>> items(const TEDataStore_t* s) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < s->nrOfLatencyItems; ++i)
      if (s->latencyItems[i] != nullptr) out.emplace_back(s->latencyItems[i]->time, s->latencyItems[i]->volume);
    return out;
  }
  using Items = std::vector<std::pair<double, double>>;
};

TEST_F(TransfersTest, WithoutLatencyAVolumeMovesAtMostTheSourceFill) {
  struct Case {
    double requested, expectedMoved;
  };
  // CAM holds 10 MB; each case starts from what the one before left.
  const Case cases[] = {{4.0, 4.0}, {0.0, 0.0}, {-3.0, 0.0}, {20.0, 6.0}};
  setFill(store("CAM"), 10.0);
  double moved = 0.0;
  for (const Case& c : cases) {
    transfer("CAM", "SPARE", 0.0, 100.0, c.requested);
    moved += c.expectedMoved;
    EXPECT_EQ(fill(store("CAM")), 10.0 - moved) << c.requested;
    EXPECT_EQ(fill(store("SPARE")), moved) << c.requested;
    EXPECT_EQ(store("SPARE")->transferredIn, moved) << c.requested;
    ASSERT_EQ(TENrOfDataTransfers, TENrOfDataTransferRequests);
    const TEDataTransfer_t* record = TEDataTransfer[TENrOfDataTransfers - 1];
    EXPECT_EQ(record->volume, c.expectedMoved);
    EXPECT_EQ(record->hasTimes, 0);
    EXPECT_EQ(std::string(record->sourceStore) + ">" + record->targetStore, "CAM>SPARE");
    const TEDataTransferRequest_t* request = TEDataTransferRequest[TENrOfDataTransferRequests - 1];
    EXPECT_EQ(request->hasVolume, c.requested > 0.0 ? 1 : 0);
    if (c.requested > 0.0) {
      EXPECT_EQ(request->volume, c.requested);
    }
    EXPECT_EQ(request->endTime, 100.0);
  }
  // What leaves a store counts as its output; arriving data are not output.
  EXPECT_EQ(left(store("CAM")), 10.0);
  EXPECT_EQ(left(store("SPARE")), 0.0);
  EXPECT_EQ(store("CAM")->previousFill, 6.0);  // the snapshot before the last transfer
  TEResetDataTransfers();
  EXPECT_EQ(TENrOfDataTransfers, 0);
  EXPECT_EQ(store("SPARE")->transferredIn, 0.0);
}

TEST_F(TransfersTest, WithLatencyTheTimeSpanIsCutOutOfTheSourceItems) {
  setting(COMPUTE_DS_LATENCY, true);
  at(200.0);
  struct Case {
    double start, end, limit;
    double expectedMoved, expectedFirst, expectedLast;
    Items expectedItems;
  };
  // Items of 10 MB written over [0, 100) and [100, 200).
  const Case cases[] = {
      {50.0, 150.0, 0.0, 10.0, 50.0, 150.0, {{0.0, 5.0}, {50.0, 0.0}, {100.0, 0.0}, {150.0, 5.0}}},
      {0.0, 200.0, 15.0, 15.0, 0.0, 150.0, {{150.0, 5.0}}},
      {-50.0, 25.0, 0.0, 2.5, 0.0, 25.0, {{25.0, 7.5}, {100.0, 10.0}}},
      {120.0, 300.0, 0.0, 8.0, 120.0, 200.0, {{0.0, 10.0}, {100.0, 2.0}, {120.0, 0.0}}},
  };
  for (const Case& c : cases) {
    TEDataStore_t* source = store("CAM");
    TEFreeTable(source->latencyItems, source->nrOfLatencyItems, TEFreeBlock<TELatencyItem_t>);
    writeItems(source, {{0.0, 10.0}, {100.0, 10.0}});
    TEDataStore_t* target = store("SPARE");
    setFill(target, 1.0);
    transfer("CAM", "SPARE", c.start, c.end, c.limit);
    EXPECT_DOUBLE_EQ(fill(source), 20.0 - c.expectedMoved) << c.start;
    EXPECT_DOUBLE_EQ(fill(target), 1.0 + c.expectedMoved) << c.start;
    EXPECT_EQ(items(source), c.expectedItems) << c.start;
    const TEDataTransfer_t* record = TEDataTransfer[TENrOfDataTransfers - 1];
    EXPECT_EQ(record->hasTimes, 1);
    EXPECT_EQ(record->startTime, c.expectedFirst) << c.start;
    EXPECT_EQ(record->endTime, c.expectedLast) << c.start;
    EXPECT_DOUBLE_EQ(record->volume, c.expectedMoved);
    // The moved data are dated anew in the target, now.
    ASSERT_GT(target->nrOfLatencyItems, 0);
    const TELatencyItem_t* last = target->latencyItems[target->nrOfLatencyItems - 1];
    EXPECT_EQ(last->time, 200.0);
    EXPECT_DOUBLE_EQ(last->volume, c.expectedMoved);
    EXPECT_EQ(target->latencyPending, 1);
  }
}

TEST_F(TransfersTest, AFileTransferMovesTheWholeStoreAsOnePacketOrIsIgnored) {
  IRTimelineStartTime = 0.0;
  IRTimelineEndTime = 86400.0;
  struct Case {
    double bytes;
    const char* warning;
  };
  const Case cases[] = {{0.0, ", but not any data to transfer, ignored!."},
                        {1000.0, "ignored because minimum transfer size not reached."},
                        {5000.5, nullptr}};
  for (const Case& c : cases) {
    logger.clear();
    setFill(store("CAM"), c.bytes / TEBytesPerMegaByte);
    setFill(store("SPARE"), 0.0);
    TETransferFile(ssmm(), storeIndex("CAM"), storeIndex("SPARE"));
    if (c.warning != nullptr) {
      EXPECT_TRUE(logged(std::string("'TRANSFER_FILE' invoked at date 1-January-2030_00:00:00 ") + c.warning))
          << allLines();
      EXPECT_TRUE(logged("From experiment [SSMM]"));
      EXPECT_TRUE(logged("For Datastore with Id [1]"));
      EXPECT_EQ(fill(store("SPARE")), 0.0);
    } else {
      EXPECT_EQ(fill(store("SPARE")), c.bytes / TEBytesPerMegaByte);
      EXPECT_EQ(fill(store("CAM")), 0.0);
    }
  }
  EXPECT_EQ(TENrOfDataTransfers, 1);
  EXPECT_EQ(TEDequeuePacketSize(store("SPARE"), 1), 5001.0);
  EXPECT_EQ(TEDequeuePacketSize(store("SPARE"), 1), -1.0);
}

TEST_F(TransfersTest, DeletingDataOrAQueuedFileReducesTheFill) {
  setFill(store("CAM"), 3.0);
  TEDeleteData(ssmm(), storeIndex("CAM"), 1.0 * TEBytesPerMegaByte);
  EXPECT_EQ(fill(store("CAM")), 2.0);
  TEDeleteData(ssmm(), storeIndex("CAM"), 5.0 * TEBytesPerMegaByte);
  EXPECT_EQ(fill(store("CAM")), 0.0);

  TEDataStore_t* spare = store("SPARE");
  spare->filesLayer = 1;
  closedFile(spare, "A", 0.5 * TEBytesPerMegaByte);
  TEFile_t* started = closedFile(spare, "B", 0.25 * TEBytesPerMegaByte);
  started->downlinkStartTime = 3.0;
  TEOpenFile(spare, "C");
  setFill(spare, 2.0);
  at(20.0);
  struct Case {
    const char* name;
    const char* message;  // null: deleted
  };
  const Case cases[] = {{"NONE", "DELETE_FILE: File not found [NONE]"},
                        {"C", "DELETE_FILE: File is open [C]"},
                        {"B", "DELETE_FILE: File is currently being downliking [B]"},
                        {"A", nullptr},
                        {"A", "DELETE_FILE: File already marked as deleted [A]"}};
  for (const Case& c : cases) {
    logger.clear();
    TEDeleteFile(ssmm(), storeIndex("SPARE"), c.name);
    if (c.message != nullptr) {
      EXPECT_TRUE(logged(c.message)) << allLines();
    }
  }
  EXPECT_EQ(fill(spare), 1.5);
  EXPECT_EQ(TEFindFile(spare, "A")->deletionTime, 20.0);
  ASSERT_NE(spare->downloadHead, nullptr);
  EXPECT_EQ(spare->downloadHead->file, started);
  EXPECT_EQ(spare->downloadHead, spare->downloadTail);
}

}  // namespace
