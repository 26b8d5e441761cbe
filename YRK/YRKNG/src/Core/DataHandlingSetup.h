#pragma once

#include <memory>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRKNG/src/Core/CyclicDataStore.h"
#include "YRK/YRKNG/src/Core/DownlinkDevice.h"

namespace yrkng {

// How the core builds its mirror of an experiment's on-board data handling
// from the experiment description at each simulation start.

// The ring store of a store description marked cyclic (selective when the
// description says so), sized by the description's memory, with the
// description's packet size in megabytes when it gives one; null for a store
// that is not marked cyclic.
std::unique_ptr<CyclicDataStore> createMirrorStore(const DRDataStore_t& description, double bytesPerMegaByte,
                                                   ITimeKeeper* timeKeeper);

// What a device is built with besides the channel definitions.
struct DownlinkSetup {
  std::vector<AbstractDataStore*> mirroredStores;  // every store the core mirrors, all experiments
  bool singleShotFileTransfers = false;             // the setting SINGLE_SHOT_FTS
  double bytesPerMegaByte = 1048576.0;
  IConflictReporter* reporter = nullptr;
  ITriggerConsumer* triggerConsumer = nullptr;
};

// The device of an experiment with virtual channels: one active channel per
// definition, at its priority, serving the named round-robin stores, or a file
// transfer list of the named stores, or else every mirrored store at priority
// 1. Names of stores the core does not mirror are skipped.
std::unique_ptr<DownlinkDevice> createDownlinkDevice(const std::string& experiment,
                                                     const DRVirtualChannel_t* const* definitions, int count,
                                                     const DownlinkSetup& setup);

}  // namespace yrkng
