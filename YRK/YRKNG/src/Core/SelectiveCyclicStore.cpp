/*
 * Keeps, inside each memory block, a list of stretches already transferred out of ring order. A
 * bound transfer selects the blocks its period touches, cuts a piece out of each and inserts it as
 * a free block. Volume and oldest-data queries then leave those stretches out, and overwriting
 * subtracts them from the loss. As the read or overwrite position advances, the free blocks behind
 * it are dropped, so the list describes waiting data only.
 */
#include "YRK/YRKNG/src/Core/SelectiveCyclicStore.h"

#include <algorithm>
#include <limits>

#include "YRK/YRKNG/src/Core/StoreTolerances.h"

namespace yrkng {

namespace {

// Largest gap between two dates that still counts as no gap when free stretches are chained.
constexpr double kDateTolerance = 1e-12;

}  // namespace

// --- Selective blocks ----------------------------------------------------------

double SelectiveCyclicStore::SelectiveBlock::releaseFreeBlocksBefore(double position) {
  double released = 0.0;
  for (auto it = freeBlocks.begin(); it != freeBlocks.end();) {
    if (it->startPosition >= position) {
      ++it;
    } else if (it->endPosition > position) {
      released += position - it->startPosition;
      it->startPosition = position;
      // The time follows the position through the data rate. With a stretch at 10 to 30, ending at
      // time 110 with rate 2, a position of 20 releases 10 and moves the start time to 110 - 10 /
      // 2 = 105.
      it->startTime = it->endTime - (it->endPosition - position) / dataRate;
      ++it;
    } else {
      released += it->endPosition - it->startPosition;
      it = freeBlocks.erase(it);
    }
  }
  hasFreeBlocks = !freeBlocks.empty();
  return released;
}

double SelectiveCyclicStore::SelectiveBlock::overwrite(double limit) {
  // The period has been told the whole amount; stretches already transferred
  // are not lost.
  const double lost = MemoryBlock::overwrite(limit);
  return lost - releaseFreeBlocksBefore(limit);
}

double SelectiveCyclicStore::SelectiveBlock::getUndownlinkedVolume() {
  double freed = 0.0;
  for (const FreeBlock_t& free : freeBlocks) freed += free.endPosition - free.startPosition;
  // The plain subtraction is right only while free blocks do not overlap and lie in the waiting
  // part, which insertion and release maintain.
  return undownlinkedVolume - freed;
}

bool SelectiveCyclicStore::SelectiveBlock::downlink(double& amount) {
  // The base call comes first because the release below needs the start position it leaves behind.
  const bool done = MemoryBlock::downlink(amount);
  // The downlink reads through free stretches like through any other data.
  releaseFreeBlocksBefore(undownlinkedStart);
  return done;
}

void SelectiveCyclicStore::SelectiveBlock::insertFreeBlock(FreeBlock_t& f) {
  FreeBlock_t united = f;
  std::vector<FreeBlock_t> kept;
  for (const FreeBlock_t& other : freeBlocks) {
    // The two tests differ at the edges. For a new stretch 10 to 20, one at 5 to 10 is united with
    // it, while one starting exactly at 20 stays separate; the oldest-data search steps across
    // such touching stretches.
    const bool followsAndMeets = other.startTime >= f.startTime && other.startTime < f.endTime;
    const bool precedesAndMeets = other.startTime < f.startTime && other.endTime >= f.startTime;
    if (!followsAndMeets && !precedesAndMeets) {
      kept.push_back(other);
      continue;
    }
    if (other.startTime < united.startTime) {
      united.startTime = other.startTime;
      united.startPosition = other.startPosition;
    }
    if (other.endTime > united.endTime) {
      united.endTime = other.endTime;
      united.endPosition = other.endPosition;
    }
  }
  // The sorted order matters: the oldest-data search stops at the first gap it finds.
  auto place = std::find_if(kept.begin(), kept.end(),
                            [&](const FreeBlock_t& other) { return other.startTime >= united.startTime; });
  kept.insert(place, united);
  freeBlocks.swap(kept);
  hasFreeBlocks = true;
}

// --- Store ---------------------------------------------------------------------

double SelectiveCyclicStore::getOldestUndownlinkedData() {
  // -1 tells that nothing is waiting.
  if (undownlinkedBlocks.empty()) return -1.0;
  auto* block = dynamic_cast<SelectiveBlock*>(undownlinkedBlocks.front());
  if (!block) return 0.0;
  if (!block->getHasFreeBlocks()) return CyclicDataStore::getOldestUndownlinkedData();
  // Steps over free stretches that join up from the head. With waiting data from 100 and free
  // stretches 100 to 110, 110 to 120 and 130 to 140, the result is 120.
  double oldest = block->undownlinkedStartTime;
  for (const SelectiveBlock::FreeBlock_t& free : block->getFreeBlocks()) {
    if (free.startTime > oldest + kDateTolerance) break;
    oldest = free.endTime;
  }
  return oldest;
}

// A block ending exactly at the date is passed over, since it holds nothing after it.
std::size_t SelectiveCyclicStore::searchFirstBlockAfter(double date, bool& found) const {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i]->endTime > date) {
      found = true;
      return i;
    }
  }
  found = false;
  return 0;
}

std::size_t SelectiveCyclicStore::searchLastBlockBefore(double date, bool& found) const {
  found = false;
  std::size_t last = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i]->undownlinkedStartTime > date) break;
    last = i;
    found = true;
    // A block that reaches the date ends the search; otherwise the last one starting by then is
    // kept.
    if (blocks[i]->endTime >= date) break;
  }
  return last;
}

bool SelectiveCyclicStore::performBoundTransfer(DataTransfer_t transfer) {
  bool hasFirst = false;
  bool hasLast = false;
  const std::size_t first = searchFirstBlockAfter(transfer.startTime, hasFirst);
  const std::size_t last = searchLastBlockBefore(transfer.endTime, hasLast);
  // A period that meets no stored data is not an error: the result is true on every path.
  if (!hasFirst || !hasLast || last < first) return true;
  double remaining = transfer.volumeGiven ? transfer.volume : std::numeric_limits<double>::infinity();
  for (std::size_t i = first; i <= last; ++i) {
    MemoryBlock* block = blocks[i];
    SelectiveBlock::FreeBlock_t piece{block->startTime, block->endTime, block->startPosition,
                                      block->startPosition + block->volume};
    double pieceVolume = block->volume;
    if (transfer.startTime > block->startTime) {
      // Dates become positions through the rate. For a block 100 to 110 at rate 2 and positions 0
      // to 20, a transfer from 103 to 108 cuts 6 in front and 4 behind, leaving positions 6 to 16.
      const double offset = (transfer.startTime - block->startTime) * block->dataRate;
      piece.startTime = transfer.startTime;
      piece.startPosition += offset;
      pieceVolume -= offset;
    }
    if (block->endTime > transfer.endTime) {
      const double cut = (block->endTime - transfer.endTime) * block->dataRate;
      pieceVolume -= cut;
      piece.endPosition -= cut;
      piece.endTime = transfer.endTime;
    }
    if (pieceVolume <= 0.0) continue;
    if (transfer.volumeGiven) {
      // The piece that uses up the volume is shortened from its end, so the oldest data goes
      // first.
      if (pieceVolume >= remaining) {
        piece.endTime = piece.startTime + remaining / block->dataRate;
        piece.endPosition = piece.startPosition + remaining;
        remaining = 0.0;
      } else {
        remaining -= pieceVolume;
      }
    }
    // Only waiting data may become free, so a piece already downlinked is skipped and one partly
    // downlinked is trimmed. The given volume has by then been charged for the whole piece.
    if (piece.endPosition > block->undownlinkedStart) {
      if (block->undownlinkedStart > piece.startPosition) {
        piece.startPosition = block->undownlinkedStart;
        piece.startTime = block->undownlinkedStartTime;
      }
      if (auto* selective = dynamic_cast<SelectiveBlock*>(block)) selective->insertFreeBlock(piece);
    }
    if (transfer.volumeGiven && remaining <= kVolumeTolerance) break;
  }
  return true;
}

}  // namespace yrkng
