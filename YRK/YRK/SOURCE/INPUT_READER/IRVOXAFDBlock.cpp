// What a flight-dynamics block record owns, freed: the entries and mosaic
// points the reader's allocator made for it.
#include "YRK/YRK/SOURCE/INPUT_READER/IRVOXAFDBlock.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"

void IRFreeVOXAFDMosaicPoints(IRVOXAFDBlock_t* block) {
  for (int i = 0; i < block->nrOfMosaicPoints; ++i) {
    IRFreeTimelineEntry(block->mosaicPoint[i]->entry);
    IRFreeMemory(block->mosaicPoint[i]);
  }
  IRFreeSafeMemory(reinterpret_cast<void**>(&block->mosaicPoint));
  block->nrOfMosaicPoints = 0;
}

void IRFreeVOXAFDBlock(IRVOXAFDBlock_t* block) {
  IRFreeVOXAFDMosaicPoints(block);
  IRFreeTimelineEntry(block->entry);
  IRFreeTimelineEntry(block->endEntry);
  block->entry = nullptr;
  block->endEntry = nullptr;
  block->endEntryWanted = 0;
  block->blockOpen = 0;
}
