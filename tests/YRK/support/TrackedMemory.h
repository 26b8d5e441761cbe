#pragma once

#include <cstddef>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"

namespace yrk_test {

// Memory-debug mode for the life of the object, so that a test can read the
// size of a block from the allocator's block list instead of writing to its
// last byte (which only a sanitizer would catch). Blocks must be allocated and
// freed inside the scope.
class TrackedMemoryScope {
 public:
  TrackedMemoryScope() { YRKMemoryUtilsInitialise(1, 0, 0); }
  ~TrackedMemoryScope() { YRKMemoryUtilsInitialise(0, 0, 0); }
  TrackedMemoryScope(const TrackedMemoryScope&) = delete;
  TrackedMemoryScope& operator=(const TrackedMemoryScope&) = delete;

  // The size the block was allocated with; 0 for a pointer the list does not hold.
  static size_t blockSize(const void* pointer) {
    for (int i = 0; i < YRKNrOfMemoryBlocks; ++i)
      if (YRKMemoryBlock[i]->userPointer == pointer) return YRKMemoryBlock[i]->userSize;
    return 0;
  }
};

}  // namespace yrk_test
