#include <gtest/gtest.h>

#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "tests/YRK/support/LoggerCapture.h"
#include "tests/YRK/support/TrackedMemory.h"

namespace {

// Every test frees its debug blocks before debug mode is switched off again.
class MemoryDebugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    YRKMemoryUtilsInitialise(1, 0, 1);
    YRKMemorySetErrorFile(stdout);
  }
  void TearDown() override {
    YRKMemorySetErrorFile(nullptr);
    YRKMemoryUtilsInitialise(0, 0, 0);
  }
  yrk_test::LoggerCapture logger;
};

TEST(MemoryTest, NormalModeIsThePlainHeap) {
  void* block = YRKAllocateMemory(1, 10);
  ASSERT_NE(block, nullptr);
  YRKSetFileLineTrace(block, "x.cpp", 3);
  YRKFreeMemory(block);
  YRKFreeMemory(nullptr);
  EXPECT_EQ(YRKMemoryUtilsCleanup(), 1);
}

TEST(MemoryTest, GrowArrayInSteps) {
  yrk_test::TrackedMemoryScope tracked;
  void* array = YRKGrowArray(0, nullptr, 0, 8, 16, __FILE__, __LINE__);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(tracked.blockSize(array), 16u * 8);
  EXPECT_EQ(YRKGrowArray(0, array, 17, 8, 16, __FILE__, __LINE__), array);
  void* grown = YRKGrowArray(0, array, 16, 8, 16, __FILE__, __LINE__);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(tracked.blockSize(grown), 32u * 8);  // room for 32 records
  YRKFreeMemory(grown);
  EXPECT_EQ(YRKMemoryUtilsCleanup(), 1);
}

// Growing from nothing and releasing nothing are valid in both modes: a units
// file grows its table from a null array.
TEST(MemoryTest, NullPointersAreAFreshBlockAndNothingToFree) {
  for (int debug : {0, 1}) {
    YRKMemoryUtilsInitialise(debug, 0, 0);
    void* block = YRKReallocateMemory(nullptr, 24);
    ASSERT_NE(block, nullptr) << debug;
    static_cast<char*>(block)[23] = 'x';
    if (debug != 0) {
      EXPECT_EQ(yrk_test::TrackedMemoryScope::blockSize(block), 24u);
      EXPECT_EQ(YRKCurrentMemoryCount[1], 1u);  // one block of the engine's own user
    }
    YRKFreeMemory(nullptr);
    YRKFreeMemory(block);
    if (debug != 0) {
      EXPECT_EQ(YRKFaultCount[0], 0);
    }
    EXPECT_EQ(YRKMemoryUtilsCleanup(), 1) << debug;
  }
  YRKMemoryUtilsInitialise(0, 0, 0);
}

TEST_F(MemoryDebugTest, BlocksAreFramedFilledAndCounted) {
  unsigned char* block = static_cast<unsigned char*>(YRKAllocateMemory(2, 5));
  ASSERT_NE(block, nullptr);
  const unsigned char fill[5] = {0x99, 0xE7, 0x7E, 0x99, 0x99};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(block[i], fill[i]) << i;
  EXPECT_EQ(block[-16], 0x99);
  EXPECT_EQ(block[-15], 0xA5);
  EXPECT_EQ(block[5], 0x3C);
  EXPECT_EQ(YRKCurrentMemoryCount[0], 1u);
  EXPECT_EQ(YRKCurrentMemoryCount[3], 1u);   // blocks of user 2
  EXPECT_EQ(YRKCurrentMemoryCount[11], 5u);  // bytes of user 2
  unsigned char* grown = static_cast<unsigned char*>(YRKReallocateMemory(block, 8));
  const unsigned char tail[4] = {0x99, 0xE7, 0x7E, 0x99};
  for (int i = 4; i < 8; ++i) EXPECT_EQ(grown[i], tail[i - 4]) << i;
  EXPECT_EQ(grown[8], 0x3C);
  YRKFreeMemory(grown);
  EXPECT_EQ(YRKCurrentMemoryCount[8], 0u);
  EXPECT_EQ(YRKOverallMemoryCount[8], 8u);
  EXPECT_EQ(YRKMaximumMemoryCount[8], 8u);
  EXPECT_EQ(YRKMemoryUtilsCleanup(), 1);
}

TEST_F(MemoryDebugTest, OverwrittenGuardIsReportedAndTheBlockReleased) {
  void* other = YRKAllocateMemory(0, 1);
  char* block = static_cast<char*>(YRKAllocateMemory(1, 4));
  YRKSetFileLineTrace(block, "/src/CR%File.cpp", 42);
  block[4] = 0;
  YRKFreeMemory(block);
  EXPECT_EQ(YRKFaultCount[1], 1);
  EXPECT_EQ(YRKFaultCount[3], 1);
  EXPECT_TRUE(logger.contains("Block 2 [CR] postfix overwrite in CR%File.cpp:42"));
  EXPECT_EQ(YRKNrOfMemoryBlocks, 1);
  YRKFreeMemory(other);
  EXPECT_EQ(YRKMemoryUtilsCleanup(), 0);
}

TEST_F(MemoryDebugTest, UnknownPointersAreCountedOnly) {
  int local = 0;
  YRKFreeMemory(&local);
  EXPECT_EQ(YRKFaultCount[0], 1);
  EXPECT_EQ(YRKReallocateMemory(&local, 8), nullptr);
  EXPECT_EQ(YRKFaultCount[0], 2);
  EXPECT_TRUE(logger.contains("Block freeing error"));
  EXPECT_EQ(YRKMemoryUtilsCleanup(), 0);
}

TEST_F(MemoryDebugTest, ListGrowsAndShrinksInSteps) {
  std::vector<void*> blocks;
  for (int i = 0; i < 513; ++i) blocks.push_back(YRKAllocateMemory(0, 1));
  EXPECT_EQ(YRKNrOfMemoryBlocks, 513);
  YRKFreeMemory(blocks.back());
  blocks.pop_back();
  EXPECT_EQ(YRKNrOfMemoryBlocks, 512);
  logger.clear();
  YRKMemoryStatistics(1);
  EXPECT_TRUE(logger.contains("   Number of unreleased blocks: 512"));
  EXPECT_TRUE(logger.contains("      [YRK] number of blocks: 512"));
  for (void* block : blocks) YRKFreeMemory(block);
  EXPECT_EQ(YRKMemoryBlock, nullptr);
  EXPECT_EQ(YRKMemoryUtilsCleanup(), 1);
}

}  // namespace
