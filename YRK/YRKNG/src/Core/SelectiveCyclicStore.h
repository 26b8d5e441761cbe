#pragma once

#include <cstddef>
#include <vector>

#include "YRK/YRKNG/src/Core/CyclicDataStore.h"

namespace yrkng {

// A cyclic store from which transfers may take stored data out of order: a
// bound transfer marks the data generated in a period as already gone (free
// blocks inside the memory blocks), so that it is neither reported as waiting
// nor counted as lost when overwritten. Downlink still reads through it in
// ring order.
class SelectiveCyclicStore : public CyclicDataStore {
public:
  class SelectiveBlock : public MemoryBlock {
  public:
    // A stretch of the block's waiting data already transferred.
    struct FreeBlock_t {
      double startTime;
      double endTime;
      double startPosition;
      double endPosition;
    };

    double overwrite(double limit) override;
    double getUndownlinkedVolume() override;
    bool downlink(double& amount) override;
    // Keeps the free blocks sorted by start and free of overlaps: `f` is
    // united with every free block it meets.
    virtual void insertFreeBlock(FreeBlock_t& f);

    const std::vector<FreeBlock_t>& getFreeBlocks() const { return freeBlocks; }
    bool getHasFreeBlocks() const { return hasFreeBlocks; }

  private:
    // Drops the free blocks that end at or before `position` and cuts the one
    // that spans it; returns the volume dropped or cut off.
    double releaseFreeBlocksBefore(double position);

    std::vector<FreeBlock_t> freeBlocks;
    bool hasFreeBlocks = false;
  };

  using CyclicDataStore::CyclicDataStore;

  // Where the waiting data really starts: free stretches at the head do not count.
  double getOldestUndownlinkedData() override;
  // Marks the stored data generated between the transfer's dates (up to its
  // volume when given) as transferred.
  bool performBoundTransfer(DataTransfer_t transfer) override;

protected:
  MemoryBlock* createNewMemoryBlock() override { return new SelectiveBlock(); }

private:
  // Positions in `blocks`; `found` false when there is none.
  std::size_t searchFirstBlockAfter(double date, bool& found) const;
  std::size_t searchLastBlockBefore(double date, bool& found) const;
};

}  // namespace yrkng
