#pragma once

#include <deque>

#include "YRK/YRKNG/src/Core/AbstractDataStore.h"
#include "YRK/YRKNG/src/Core/ObjectWriter.h"

namespace yrkng {

// A store modelled as a ring of its capacity: data is written at a write
// pointer that wraps, read (downlinked) at a read pointer that follows, and
// the oldest data is overwritten when the writer laps the reader. Each run of
// steps at one data rate is a memory block, so the store can tell the age of
// its oldest data and of its oldest data not yet downlinked, and how much was
// lost by overwriting. Pointer levels count laps modulo 3.
class CyclicDataStore : public AbstractDataStore, public IWritableObject {
public:
  class MemoryBlock {
  public:
    virtual ~MemoryBlock() = default;
    // Overwrites the block up to the ring position `limit` (all of it when it
    // ends there or before); returns the volume lost that was not yet downlinked.
    virtual double overwrite(double limit);
    virtual double getUndownlinkedVolume() { return undownlinkedVolume; }
    // Downlinks from the block, taking what it gives from `amount`; true when
    // nothing is left to downlink.
    virtual bool downlink(double& amount);

    double dataRate = 0.0;
    double undownlinkedVolume = 0.0;
    double undownlinkedStart = 0.0;
    double undownlinkedStartTime = 0.0;
    double endTime = 0.0;
    double startTime = 0.0;
    double startPosition = 0.0;
    double volume = 0.0;
    int level = 0;
    DataLatencyPeriod* latencyPeriod = nullptr;
  };

  CyclicDataStore(double storeCapacity, const std::string& storeName);
  ~CyclicDataStore() override;

  void updateStoreState() override;
  double getFillState() override { return fillState; }
  bool addDataToStore(const double& volume) override;
  bool removeDataFromStore(const double& volume) override;
  void setInitialFillState(double volume, double date) override;
  void resetDataStore() override;
  bool performBoundTransfer(DataTransfer_t) override { return false; }
  // New blocks count in this period; no block spans two periods.
  void newLatencyPeriod(DataLatencyPeriod* period) override;

  // Dates of the oldest data and of the oldest data not yet downlinked; -1 when none.
  virtual double getOldestData();
  virtual double getOldestUndownlinkedData();
  virtual double getLostData() { return lostData; }

  // Four report columns: the two dates ("NO DATA" when none), fill and lost data.
  int writeDataRow(std::stringstream& stream) override;
  int writeRowHeader(std::stringstream& stream) override;
  int writeRowLegend(std::stringstream& stream) override;
  int writeRowUnits(std::stringstream& stream) override;

  double getReadPointer() const { return readPointer; }
  void setReadPointer(double value) { readPointer = value; }
  int getReadPointerLevel() const { return readPointerLevel; }
  void setReadPointerLevel(int value) { readPointerLevel = value; }
  double getWritePointer() const { return writePointer; }
  void setWritePointer(double value) { writePointer = value; }
  int getWritePointerLevel() const { return writePointerLevel; }
  void setWritePointerLevel(int value) { writePointerLevel = value; }

protected:
  virtual void calculateOutboundData();
  virtual void calculateInboundData();
  virtual void calculateOverridenData();
  virtual void calculateFillState();
  virtual MemoryBlock* createNewMemoryBlock() { return new MemoryBlock(); }

  void updateReadPointer(double volume);
  void updateWritePointer(double volume);
  void updateNonDownlinkedBlock(MemoryBlock* block);
  MemoryBlock* splitWrappedBlock(MemoryBlock* block);
  // Queues a new block written from the write pointer; returns the block
  // that further data at this rate extends (null when it ended at the wrap).
  MemoryBlock* writeNewBlock(double startDate, double endDate, double rate, double volume);
  void overrunRing(double rate, double duration);
  void pop_front();
  // The step length, or one second for data arriving in a step without length.
  double writingDuration();
  double currentDate();

  MemoryBlock* currentBlock = nullptr;
  std::deque<MemoryBlock*> blocks;
  std::deque<MemoryBlock*> undownlinkedBlocks;
  double lostData = 0.0;
  double readPointer = 0.0;
  int readPointerLevel = 0;
  double writePointer = 0.0;
  int writePointerLevel = 0;
  double fillState = 0.0;
  double pendingInbound = 0.0;
  double pendingOutbound = 0.0;
  const CROutputFormat_t* outputFormat;
  DataLatencyPeriod* latencyPeriod = nullptr;
};

}  // namespace yrkng
