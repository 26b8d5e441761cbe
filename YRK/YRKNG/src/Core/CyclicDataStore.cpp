#include "YRK/YRKNG/src/Core/CyclicDataStore.h"

#include <algorithm>
#include <cmath>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Core/DataLatencyPeriod.h"
#include "YRK/YRKNG/src/Core/StoreTolerances.h"

namespace yrkng {

namespace {

int nextLevel(int level) { return (level + 1) % 3; }

// Laps the writer is ahead of a level: 0, 1 or 2.
int lapDistance(int writeLevel, int otherLevel) { return ((writeLevel - otherLevel) % 3 + 3) % 3; }

void writeDateCell(std::stringstream& stream, double date) {
  if (date <= 0.0) {
    stream << "NO DATA";
    return;
  }
  char text[112];
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 1, 1, text, date);
  stream << text;
}

}  // namespace

// --- Memory blocks -----------------------------------------------------------

double CyclicDataStore::MemoryBlock::overwrite(double limit) {
  if (startPosition + volume <= limit) {
    if (latencyPeriod) latencyPeriod->overwriteData(undownlinkedVolume);
    return undownlinkedVolume;
  }
  const double overwritten = limit - startPosition;
  startTime += overwritten / dataRate;
  startPosition = limit;
  volume -= overwritten;
  if (limit <= undownlinkedStart) return 0.0;
  const double lost = limit - undownlinkedStart;
  if (latencyPeriod) latencyPeriod->overwriteData(lost);
  undownlinkedVolume -= lost;
  undownlinkedStart = limit;
  undownlinkedStartTime = startTime;
  return lost;
}

bool CyclicDataStore::MemoryBlock::downlink(double& amount) {
  // Advances the start of the waiting data by `taken`.
  auto take = [this](double taken) {
    undownlinkedStartTime += taken / dataRate;
    undownlinkedVolume -= taken;
    undownlinkedStart += taken;
    if (latencyPeriod) latencyPeriod->downlinkData(taken);
  };
  if (undownlinkedVolume > amount) {
    take(amount);
    amount = 0.0;
    if (undownlinkedVolume >= kVolumeTolerance) return false;
    take(undownlinkedVolume);
    undownlinkedVolume = 0.0;
    return true;
  }
  amount -= undownlinkedVolume;
  take(undownlinkedVolume);
  undownlinkedVolume = 0.0;
  return true;
}

// --- Store -------------------------------------------------------------------

CyclicDataStore::CyclicDataStore(double storeCapacity, const std::string& storeName)
    : AbstractDataStore(storeCapacity, storeName),
      outputFormat(CRGetOutputFormat(CR_OUTPUT_MEMORY, CR_LEVEL_TOTAL, nullptr, nullptr)) {}

CyclicDataStore::~CyclicDataStore() {
  for (MemoryBlock* block : blocks) delete block;
}

double CyclicDataStore::writingDuration() {
  // A step at the period's end books no interval and so no data; anything
  // written then (an initial fill) counts as one second's worth instead of
  // arriving at an infinite rate.
  const double step = timeKeeper ? timeKeeper->getTimestepDuration() : 0.0;
  return step > 0.0 ? step : 1.0;
}

double CyclicDataStore::currentDate() { return timeKeeper ? timeKeeper->getCurrentDateTime() : 0.0; }

bool CyclicDataStore::addDataToStore(const double& volume) {
  pendingInbound += volume;
  calculateInboundData();
  fillState += volume;
  return true;
}

bool CyclicDataStore::removeDataFromStore(const double& volume) {
  pendingOutbound += volume;
  calculateOutboundData();
  fillState -= volume;
  return true;
}

void CyclicDataStore::updateStoreState() {
  calculateOverridenData();
  calculateFillState();
}

void CyclicDataStore::newLatencyPeriod(DataLatencyPeriod* period) {
  latencyPeriod = period;
  currentBlock = nullptr;
}

double CyclicDataStore::getOldestData() { return blocks.empty() ? -1.0 : blocks.front()->startTime; }

double CyclicDataStore::getOldestUndownlinkedData() {
  return undownlinkedBlocks.empty() ? -1.0 : undownlinkedBlocks.front()->undownlinkedStartTime;
}

void CyclicDataStore::updateWritePointer(double volume) {
  writePointer += volume;
  if (writePointer >= capacity) {
    writePointer -= capacity;
    writePointerLevel = nextLevel(writePointerLevel);
  }
}

void CyclicDataStore::updateReadPointer(double volume) {
  readPointer += volume;
  if (readPointer >= capacity) {
    if (readPointerLevel == writePointerLevel) {
      readPointer = writePointer;
    } else {
      readPointer -= capacity;
      readPointerLevel = nextLevel(readPointerLevel);
    }
  }
  // The reader never passes the writer.
  if (readPointerLevel == writePointerLevel && readPointer >= writePointer) readPointer = writePointer;
}

void CyclicDataStore::updateNonDownlinkedBlock(MemoryBlock* block) {
  const double downlinked = block->undownlinkedStart - block->startPosition;
  if (block->undownlinkedVolume < kVolumeTolerance) undownlinkedBlocks.push_back(block);
  block->undownlinkedVolume = block->volume - downlinked;
  block->undownlinkedStartTime = block->startTime + downlinked / block->dataRate;
}

CyclicDataStore::MemoryBlock* CyclicDataStore::splitWrappedBlock(MemoryBlock* block) {
  const double end = block->startPosition + block->volume;
  if (end < capacity) return block;
  const double overflow = end - capacity;
  const double kept = block->volume - overflow;
  const double wrapDate = block->startTime + kept / block->dataRate;
  if (overflow <= kVolumeTolerance) {
    block->endTime = wrapDate;
    block->volume = kept;
    updateNonDownlinkedBlock(block);
    return nullptr;
  }
  MemoryBlock* wrapped = createNewMemoryBlock();
  wrapped->startTime = wrapped->undownlinkedStartTime = wrapDate;
  wrapped->volume = wrapped->undownlinkedVolume = overflow;
  wrapped->startPosition = wrapped->undownlinkedStart = 0.0;
  wrapped->dataRate = block->dataRate;
  wrapped->endTime = block->endTime;
  wrapped->latencyPeriod = block->latencyPeriod;
  wrapped->level = nextLevel(block->level);
  block->endTime = wrapDate;
  block->volume = kept;
  updateNonDownlinkedBlock(block);
  blocks.push_back(wrapped);
  undownlinkedBlocks.push_back(wrapped);
  return wrapped;
}

CyclicDataStore::MemoryBlock* CyclicDataStore::writeNewBlock(double startDate, double endDate, double rate,
                                                            double volume) {
  MemoryBlock* block = createNewMemoryBlock();
  block->undownlinkedStartTime = block->startTime = startDate;
  block->endTime = endDate;
  block->dataRate = rate;
  block->undownlinkedStart = block->startPosition = writePointer;
  block->volume = block->undownlinkedVolume = volume;
  block->level = writePointerLevel;
  if (latencyPeriod) {
    block->latencyPeriod = latencyPeriod;
    latencyPeriod->addData(block->undownlinkedVolume);
  }
  blocks.push_back(block);
  undownlinkedBlocks.push_back(block);
  return splitWrappedBlock(block);
}

void CyclicDataStore::overrunRing(double rate, double duration) {
  // More than a whole ring in one step: everything stored before, and the
  // oldest part of this step's data, is overwritten within the step; only the
  // last ring's worth remains, written from where it starts.
  const double excess = pendingInbound - capacity;
  while (!blocks.empty()) {
    lostData += blocks.front()->overwrite(capacity);
    pop_front();
  }
  lostData += excess;
  if (latencyPeriod) {
    latencyPeriod->addData(excess);
    latencyPeriod->overwriteData(excess);
  }
  const double reached = writePointer + excess;
  writePointerLevel = (writePointerLevel + static_cast<int>(reached / capacity)) % 3;
  writePointer = std::fmod(reached, capacity);
  readPointer = writePointer;
  readPointerLevel = writePointerLevel;
  const double date = currentDate();
  currentBlock = writeNewBlock(date + excess / rate, date + duration, rate, capacity);
  pendingInbound = capacity;
}

void CyclicDataStore::calculateInboundData() {
  const double duration = writingDuration();
  const double rate = pendingInbound / duration;
  if (rate > kRateThreshold) {
    if (pendingInbound > capacity) {
      overrunRing(rate, duration);
    } else if (currentBlock && currentBlock->dataRate == rate) {
      currentBlock->endTime += duration;
      if (currentBlock->latencyPeriod) currentBlock->latencyPeriod->addData(duration * currentBlock->dataRate);
      currentBlock->volume = (currentBlock->endTime - currentBlock->startTime) * currentBlock->dataRate;
      updateNonDownlinkedBlock(currentBlock);
      currentBlock = splitWrappedBlock(currentBlock);
    } else {
      const double date = currentDate();
      currentBlock = writeNewBlock(date, date + duration, rate, duration * rate);
    }
    updateWritePointer(pendingInbound);
  }
  if (rate < kRateThreshold) currentBlock = nullptr;
  pendingInbound = 0.0;
}

void CyclicDataStore::calculateOutboundData() {
  if (pendingOutbound < kVolumeTolerance || undownlinkedBlocks.empty()) {
    // Kept: it adds to the next request.
    updateReadPointer(0.0);
    return;
  }
  double amount = pendingOutbound;
  do {
    MemoryBlock* block = undownlinkedBlocks.front();
    const double waiting = block->undownlinkedVolume;
    if (block->downlink(amount)) undownlinkedBlocks.pop_front();
    updateReadPointer(waiting - block->undownlinkedVolume);
  } while (amount > 0.0 && !undownlinkedBlocks.empty());
  pendingOutbound = 0.0;
}

void CyclicDataStore::calculateOverridenData() {
  if (readPointerLevel != writePointerLevel &&
      (writePointer > readPointer || lapDistance(writePointerLevel, readPointerLevel) == 2)) {
    readPointer = writePointer;
    readPointerLevel = (writePointerLevel + 2) % 3;
  }
  while (!blocks.empty() && blocks.front()->level != writePointerLevel) {
    MemoryBlock* oldest = blocks.front();
    if (lapDistance(writePointerLevel, oldest->level) == 1) {
      if (writePointer <= oldest->startPosition) return;
      if (writePointer < oldest->startPosition + oldest->volume) {
        lostData += oldest->overwrite(writePointer);
        return;
      }
    }
    lostData += oldest->overwrite(capacity);
    pop_front();
  }
}

void CyclicDataStore::calculateFillState() {
  if (undownlinkedBlocks.empty())
    fillState = 0.0;
  else if (fillState > capacity)
    fillState = capacity;
}

void CyclicDataStore::pop_front() {
  if (blocks.empty()) return;
  MemoryBlock* oldest = blocks.front();
  if (oldest == currentBlock) currentBlock = nullptr;
  // Normally the head of the waiting list too; wherever it stands, no pointer
  // to it may stay behind.
  undownlinkedBlocks.erase(std::remove(undownlinkedBlocks.begin(), undownlinkedBlocks.end(), oldest),
                           undownlinkedBlocks.end());
  blocks.pop_front();
  delete oldest;
}

void CyclicDataStore::setInitialFillState(double volume, double date) {
  const double filled = std::min(volume, capacity);
  MemoryBlock* block = createNewMemoryBlock();
  block->startTime = block->undownlinkedStartTime = date;
  block->endTime = date + 1.0;
  block->dataRate = filled;
  block->volume = block->undownlinkedVolume = filled;
  block->startPosition = block->undownlinkedStart = writePointer;
  block->level = writePointerLevel;
  blocks.push_back(block);
  undownlinkedBlocks.push_back(block);
  updateWritePointer(filled);
  fillState = filled;
}

void CyclicDataStore::resetDataStore() {
  for (MemoryBlock* block : blocks) delete block;
  blocks.clear();
  undownlinkedBlocks.clear();
  readPointer = writePointer = 0.0;
  readPointerLevel = writePointerLevel = 0;
  currentBlock = nullptr;
}

int CyclicDataStore::writeRowHeader(std::stringstream& stream) {
  stream << name << "," << name << "," << name << "," << name;
  return 4;
}

int CyclicDataStore::writeRowLegend(std::stringstream& stream) {
  stream << "Last Data, " << "Last Un-downlinked data, " << "Fill State, " << "Overwritten Data";
  return 4;
}

int CyclicDataStore::writeRowUnits(std::stringstream& stream) {
  stream << "[Time},[Time],[" << outputFormat->unit << "],[" << outputFormat->unit << "]";
  return 4;
}

int CyclicDataStore::writeDataRow(std::stringstream& stream) {
  writeDateCell(stream, getOldestData());
  stream << ",";
  writeDateCell(stream, getOldestUndownlinkedData());
  stream << ",";
  writeNumberCell(stream, *outputFormat, getFillState());
  stream << ",";
  writeNumberCell(stream, *outputFormat, getLostData());
  return 4;
}

}  // namespace yrkng
