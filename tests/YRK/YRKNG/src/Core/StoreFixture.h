#pragma once

#include "YRK/YRKNG/src/Core/CyclicDataStore.h"
#include "YRK/YRKNG/src/Core/SelectiveCyclicStore.h"

// A clock the tests move by hand.
class ManualClock : public yrkng::ITimeKeeper {
public:
  double getTimestepDuration() override { return step; }
  double getCurrentDateTime() override { return date; }
  // Moves to the next step and returns the new date.
  double advance() { return date += step; }

  double step = 1.0;
  double date = 1000.0;
};

// Stores whose blocks the tests can look at.
template <class Store>
class Inspectable : public Store {
public:
  Inspectable(double size, ManualClock& clock) : Store(size, "DS_TEST") { this->setTimeKeeper(&clock); }
  const std::deque<yrkng::CyclicDataStore::MemoryBlock*>& allBlocks() const { return this->blocks; }
  std::size_t waitingBlocks() const { return this->undownlinkedBlocks.size(); }
  // One step: the volumes in, then out, then the ring's state.
  void step(double in, double out) {
    if (in != 0.0) this->addDataToStore(in);
    if (out != 0.0) this->removeDataFromStore(out);
    this->updateStoreState();
  }
};

using TestCyclicStore = Inspectable<yrkng::CyclicDataStore>;
using TestSelectiveStore = Inspectable<yrkng::SelectiveCyclicStore>;
