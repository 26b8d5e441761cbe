#include <gtest/gtest.h>

#include "StoreFixture.h"

namespace {

using Free = yrkng::SelectiveCyclicStore::SelectiveBlock::FreeBlock_t;
using Transfer = yrkng::AbstractDataStore::DataTransfer_t;

const std::vector<Free>& freeBlocksOf(const yrkng::CyclicDataStore::MemoryBlock* block) {
  return dynamic_cast<const yrkng::SelectiveCyclicStore::SelectiveBlock&>(*block).getFreeBlocks();
}

void expectFree(const Free& free, const Free& expected) {
  EXPECT_DOUBLE_EQ(free.startTime, expected.startTime);
  EXPECT_DOUBLE_EQ(free.endTime, expected.endTime);
  EXPECT_DOUBLE_EQ(free.startPosition, expected.startPosition);
  EXPECT_DOUBLE_EQ(free.endPosition, expected.endPosition);
}

// 10 MB/s from 1000 s to 1005 s in a store of 100 MB: ring positions 0 to 50.
class SelectiveStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i, clock.advance()) store.step(10.0, 0.0);
  }
  ManualClock clock;
  TestSelectiveStore store{100.0, clock};
};

TEST_F(SelectiveStoreTest, TransferAtTheHeadMovesTheOldestWaitingDataAndIsNotLostLater) {
  EXPECT_TRUE(store.performBoundTransfer(Transfer{1000.0, 1002.0, 0.0, false}));
  ASSERT_EQ(freeBlocksOf(store.allBlocks()[0]).size(), 1u);
  expectFree(freeBlocksOf(store.allBlocks()[0])[0], {1000.0, 1002.0, 0.0, 20.0});
  EXPECT_DOUBLE_EQ(store.getOldestUndownlinkedData(), 1002.0);
  EXPECT_DOUBLE_EQ(store.allBlocks()[0]->getUndownlinkedVolume(), 30.0);
  EXPECT_DOUBLE_EQ(store.getFillState(), 50.0);  // a transfer does not change the fill
  // Seven more seconds wrap the writer to 20 on the next lap: 0..20 is overwritten.
  for (int i = 0; i < 7; ++i, clock.advance()) store.step(10.0, 0.0);
  EXPECT_DOUBLE_EQ(store.getLostData(), 0.0);
  EXPECT_DOUBLE_EQ(store.getOldestData(), 1002.0);
  // Overwriting beyond the transferred stretch loses waiting data again.
  store.step(10.0, 0.0);
  EXPECT_DOUBLE_EQ(store.getLostData(), 10.0);
}

TEST_F(SelectiveStoreTest, OverlappingTransfersLeaveOneFreeBlockAndAVolumeLimitEndsEarly) {
  store.performBoundTransfer(Transfer{1001.0, 1002.0, 0.0, false});
  store.performBoundTransfer(Transfer{1001.5, 1003.0, 0.0, false});
  // Before both, disjoint: joined at its place in the order.
  store.performBoundTransfer(Transfer{1000.0, 1005.0, 5.0, true});
  const auto& free = freeBlocksOf(store.allBlocks()[0]);
  ASSERT_EQ(free.size(), 2u);
  expectFree(free[0], {1000.0, 1000.5, 0.0, 5.0});
  expectFree(free[1], {1001.0, 1003.0, 10.0, 30.0});
  EXPECT_DOUBLE_EQ(store.allBlocks()[0]->getUndownlinkedVolume(), 25.0);
  // The head up to 1000.5 is transferred; 1000.5 to 1001 still waits.
  EXPECT_DOUBLE_EQ(store.getOldestUndownlinkedData(), 1000.5);
  // A transfer bridging the gap unites all three.
  store.performBoundTransfer(Transfer{1000.4, 1001.2, 0.0, false});
  ASSERT_EQ(free.size(), 1u);
  expectFree(free[0], {1000.0, 1003.0, 0.0, 30.0});
}

TEST_F(SelectiveStoreTest, DownlinkReadsThroughTransferredStretches) {
  store.performBoundTransfer(Transfer{1001.0, 1003.0, 0.0, false});
  store.step(0.0, 25.0);
  const auto& free = freeBlocksOf(store.allBlocks()[0]);
  ASSERT_EQ(free.size(), 1u);
  expectFree(free[0], {1002.5, 1003.0, 25.0, 30.0});
  EXPECT_DOUBLE_EQ(store.getOldestUndownlinkedData(), 1003.0);
  store.step(0.0, 10.0);
  EXPECT_TRUE(freeBlocksOf(store.allBlocks()[0]).empty());
  EXPECT_DOUBLE_EQ(store.getOldestUndownlinkedData(), 1003.5);
}

TEST_F(SelectiveStoreTest, TransfersOutsideTheStoredDataChangeNothing) {
  store.performBoundTransfer(Transfer{900.0, 950.0, 0.0, false});
  store.performBoundTransfer(Transfer{1006.0, 1010.0, 0.0, false});
  EXPECT_TRUE(freeBlocksOf(store.allBlocks()[0]).empty());
  // Already downlinked data is not marked again.
  store.step(0.0, 20.0);
  store.performBoundTransfer(Transfer{1000.0, 1001.0, 0.0, false});
  EXPECT_TRUE(freeBlocksOf(store.allBlocks()[0]).empty());
  yrkng::CyclicDataStore cyclic(10.0, "PLAIN");
  EXPECT_FALSE(cyclic.performBoundTransfer(Transfer{0.0, 1.0, 0.0, false}));
}

}  // namespace
