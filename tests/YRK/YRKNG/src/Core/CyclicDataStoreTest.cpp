#include <gtest/gtest.h>

#include "StoreFixture.h"

namespace {

struct BlockView {
  double start, end, position, volume;
  int level;
};

void expectBlock(const yrkng::CyclicDataStore::MemoryBlock* block, const BlockView& expected) {
  EXPECT_DOUBLE_EQ(block->startTime, expected.start);
  EXPECT_DOUBLE_EQ(block->endTime, expected.end);
  EXPECT_DOUBLE_EQ(block->startPosition, expected.position);
  EXPECT_DOUBLE_EQ(block->volume, expected.volume);
  EXPECT_EQ(block->level, expected.level);
}

TEST(CyclicDataStore, OneCapacityInOneStepWrapsTheWriterAndEndsTheBlock) {
  ManualClock clock;
  TestCyclicStore store(10.0, clock);
  store.step(10.0, 0.0);
  EXPECT_EQ(store.getWritePointer(), 0.0);
  EXPECT_EQ(store.getWritePointerLevel(), 1);
  ASSERT_EQ(store.allBlocks().size(), 1u);
  expectBlock(store.allBlocks()[0], {1000.0, 1001.0, 0.0, 10.0, 0});
  clock.advance();
  store.step(10.0, 0.0);  // same rate, but a new block on the next lap
  ASSERT_EQ(store.allBlocks().size(), 1u);
  expectBlock(store.allBlocks()[0], {1001.0, 1002.0, 0.0, 10.0, 1});
  EXPECT_DOUBLE_EQ(store.getLostData(), 10.0);
  EXPECT_DOUBLE_EQ(store.getFillState(), 10.0);
}

TEST(CyclicDataStore, ConstantRateExtendsOneBlockAndSplitsItAtTheWrapDate) {
  ManualClock clock;
  TestCyclicStore store(10.0, clock);
  for (int i = 0; i < 3; ++i, clock.advance()) store.step(4.0, 0.0);
  // 4 MB/s from 1000 s: the ring is full at 1002.5 s, and the 2 MB written
  // after it replace the first half second.
  ASSERT_EQ(store.allBlocks().size(), 2u);
  expectBlock(store.allBlocks()[0], {1000.5, 1002.5, 2.0, 8.0, 0});
  expectBlock(store.allBlocks()[1], {1002.5, 1003.0, 0.0, 2.0, 1});
  EXPECT_DOUBLE_EQ(store.getLostData(), 2.0);
  // The step after keeps extending the wrapped part, overwriting the oldest data.
  store.step(4.0, 0.0);
  ASSERT_EQ(store.allBlocks().size(), 2u);
  expectBlock(store.allBlocks()[1], {1002.5, 1004.0, 0.0, 6.0, 1});
  expectBlock(store.allBlocks()[0], {1001.5, 1002.5, 6.0, 4.0, 0});
  EXPECT_DOUBLE_EQ(store.getLostData(), 6.0);
  EXPECT_DOUBLE_EQ(store.getOldestData(), 1001.5);
  EXPECT_DOUBLE_EQ(store.getFillState(), 10.0);  // capped at the capacity
}

TEST(CyclicDataStore, OnlyTheNotYetDownlinkedPartOfAnOverwrittenBlockIsLost) {
  ManualClock clock;
  TestCyclicStore store(10.0, clock);
  store.step(8.0, 3.0);  // 8 MB written at 8 MB/s, 3 MB downlinked
  EXPECT_DOUBLE_EQ(store.getReadPointer(), 3.0);
  EXPECT_DOUBLE_EQ(store.getOldestUndownlinkedData(), 1000.375);
  clock.advance();
  store.step(6.0, 0.0);  // writes 8..10 then 0..4 on the next lap
  ASSERT_EQ(store.allBlocks().size(), 3u);
  // Positions 0..4 of the first block are overwritten; 0..3 were downlinked already.
  EXPECT_DOUBLE_EQ(store.getLostData(), 1.0);
  expectBlock(store.allBlocks()[0], {1000.5, 1001.0, 4.0, 4.0, 0});
  EXPECT_DOUBLE_EQ(store.getOldestUndownlinkedData(), 1000.5);
  EXPECT_DOUBLE_EQ(store.getReadPointer(), 4.0);
}

TEST(CyclicDataStore, RemovingMoreThanTheContentDropsTheRestAndStopsAtTheWriter) {
  ManualClock clock;
  TestCyclicStore store(10.0, clock);
  store.step(5.0, 0.0);
  clock.advance();
  store.step(0.0, 7.0);
  EXPECT_DOUBLE_EQ(store.getReadPointer(), 5.0);
  EXPECT_EQ(store.waitingBlocks(), 0u);
  EXPECT_EQ(store.getOldestUndownlinkedData(), -1.0);
  EXPECT_EQ(store.getFillState(), 0.0);
  // The 2 MB not served are not owed to the next data.
  clock.advance();
  store.step(3.0, 1.0);
  EXPECT_DOUBLE_EQ(store.getReadPointer(), 6.0);
  EXPECT_DOUBLE_EQ(store.getOldestData(), 1000.0);  // downlinked data stays in the ring
}

TEST(CyclicDataStore, ARemoveWithNothingWaitingIsServedWithTheNextOne) {
  ManualClock clock;
  TestCyclicStore store(10.0, clock);
  store.step(0.0, 2.0);
  EXPECT_DOUBLE_EQ(store.getFillState(), 0.0);
  clock.advance();
  store.step(8.0, 1.0);  // 2 + 1 MB leave now, at 8 MB/s written
  EXPECT_DOUBLE_EQ(store.getReadPointer(), 3.0);
  EXPECT_DOUBLE_EQ(store.getOldestUndownlinkedData(), 1001.375);
}

TEST(CyclicDataStore, MoreThanARingInOneStepKeepsOnlyTheLastRingsWorth) {
  ManualClock clock;
  TestCyclicStore store(10.0, clock);
  store.step(5.0, 1.0);  // 4 MB waiting at positions 1..5
  clock.advance();
  store.step(25.0, 0.0);
  // The 4 MB waiting and the first 15 MB of the step are overwritten within it.
  EXPECT_DOUBLE_EQ(store.getLostData(), 19.0);
  ASSERT_EQ(store.allBlocks().size(), 1u);
  expectBlock(store.allBlocks()[0], {1001.6, 1002.0, 0.0, 10.0, 2});
  EXPECT_DOUBLE_EQ(store.getOldestUndownlinkedData(), 1001.6);
  EXPECT_DOUBLE_EQ(store.getFillState(), 10.0);
  EXPECT_EQ(store.getWritePointer(), 0.0);
  EXPECT_EQ(store.getWritePointerLevel(), 0);
  // The ring goes on as usual: a downlink reads the survivors, new data laps them.
  clock.advance();
  store.step(2.0, 1.0);
  EXPECT_DOUBLE_EQ(store.getLostData(), 20.0);  // positions 1..2 had not been downlinked
  EXPECT_DOUBLE_EQ(store.getOldestUndownlinkedData(), 1001.68);
}

TEST(CyclicDataStore, TinyRatesWriteNoBlockButCountInTheFill) {
  ManualClock clock;
  TestCyclicStore store(10.0, clock);
  store.addDataToStore(1e-12);
  store.addDataToStore(5e-13);
  EXPECT_TRUE(store.allBlocks().empty());
  EXPECT_DOUBLE_EQ(store.getFillState(), 1.5e-12);
  EXPECT_EQ(store.getWritePointer(), 0.0);
}

TEST(CyclicDataStore, InitialFillIsOneSecondOfWritingUpToTheCapacity) {
  ManualClock clock;
  TestCyclicStore store(10.0, clock);
  store.setInitialFillState(25.0, 500.0);
  EXPECT_DOUBLE_EQ(store.getFillState(), 10.0);
  ASSERT_EQ(store.allBlocks().size(), 1u);
  expectBlock(store.allBlocks()[0], {500.0, 501.0, 0.0, 10.0, 0});
  EXPECT_EQ(store.getWritePointerLevel(), 1);
}

TEST(CyclicDataStore, DataInAStepWithoutLengthIsWrittenAsOneSecond) {
  // The first step of a run is at the start date itself.
  ManualClock clock;
  clock.step = 0.0;
  TestCyclicStore store(10.0, clock);
  store.step(3.0, 0.0);
  ASSERT_EQ(store.allBlocks().size(), 1u);
  expectBlock(store.allBlocks()[0], {1000.0, 1001.0, 0.0, 3.0, 0});
  clock.step = 1.0;
  clock.advance();
  store.step(0.0, 1.5);
  EXPECT_DOUBLE_EQ(store.getOldestUndownlinkedData(), 1000.5);
}

TEST(CyclicDataStore, ReportColumnsShowAgesFillAndLoss) {
  ManualClock clock;
  TestCyclicStore store(10.0, clock);
  std::stringstream header, legend, units, empty;
  EXPECT_EQ(store.writeRowHeader(header), 4);
  store.writeRowLegend(legend);
  store.writeRowUnits(units);
  EXPECT_EQ(header.str(), "DS_TEST,DS_TEST,DS_TEST,DS_TEST");
  EXPECT_EQ(legend.str(), "Last Data, Last Un-downlinked data, Fill State, Overwritten Data");
  EXPECT_EQ(units.str(), "[Time},[Time],[Mbytes],[Mbytes]");
  store.writeDataRow(empty);
  EXPECT_EQ(empty.str(), "NO DATA,NO DATA,0000.00,0000.00");
  clock.date = 86400.0 * 31;
  store.step(2.5, 2.5);
  std::stringstream row;
  store.writeDataRow(row);
  const std::string text = row.str();
  // Everything downlinked in the step: the data is old, nothing waits.
  EXPECT_EQ(text, "01-Feb-2000_12:00:00,NO DATA,0000.00,0000.00");
}

}  // namespace
