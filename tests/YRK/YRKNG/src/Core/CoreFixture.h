#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRKNG/src/Core/ExecutorInterface.h"
#include "YRK/YRKNG/src/Core/YRKNGCore.h"
#include "tests/YRK/YRKNG/support/ExecutorDoubles.h"
#include "tests/YRK/support/ReaderDoubles.h"

// The executor's tables as the core reads them, built by hand: experiments
// with their store records and descriptions, channel definitions, transfer
// requests and channel commands. Everything is owned here and the executor's
// table pointers are set to it.
class CoreFixture : public ::testing::Test {
protected:
  struct StoreSpec {
    const char* label;
    bool cyclic = true;
    bool selective = false;
    double capacity = 64.0;
    double initialFill = 0.0;
  };
  struct ChannelSpec {
    const char* label;
    int priority = 1;
    std::vector<std::string> stores = {};  // round robin, or file transfers when sizes are given
    std::vector<int> priorities = {};
    std::vector<double> fileBytes = {};
  };

  CoreFixture();
  ~CoreFixture() override;
  void SetUp() override;
  void TearDown() override;

  TEExperiment_t* addExperiment(const char* label, const std::vector<StoreSpec>& storeSpecs,
                                const std::vector<ChannelSpec>& channels = {});
  TEDataStore_t* record(const char* experiment, const char* store) const;
  void addTransfer(TEDataStore_t* source, double start, double end, double volume, bool hasVolume);
  TEPID_t* addPid(int number, bool enabled);
  TEVirtualChannelCommand_t& addCommand(const char* experiment, const char* channel, const char* action);
  // One executor step of that length that generated `generated` megabytes into
  // the store and drained `drained` from it, with the snapshots of the
  // executor kept when it keeps them (the setting "COMPUTE_DS_LATENCY").
  void generate(TEDataStore_t* store, double generated, double drained = 0.0);
  // Moves the executor's clock by one step and empties the step's lists.
  void nextStep(double length);
  void setting(int index, bool on) { CRSetting[index].value.boolValue = on ? 1 : 0; }
  // The downlink rate left for the experiment's non-housekeeping data, MB/s.
  static void downlinkRate(TEExperiment_t* experiment, double megaBytesPerSecond);

  std::unique_ptr<yrkng::YRKNGCore> core;

private:
  struct Experiment;
  std::vector<std::unique_ptr<Experiment>> experiments;
  std::vector<TEExperiment_t*> experimentTable;
  std::vector<std::unique_ptr<TEDataTransferRequest_t>> transfers;
  std::vector<TEDataTransferRequest_t*> transferTable;
  std::vector<std::unique_ptr<TEPID_t>> pids;
  std::vector<TEPID_t*> pidTable;
  std::vector<std::unique_ptr<TEVirtualChannelCommand_t>> commands;
  std::vector<TEVirtualChannelCommand_t*> commandTable;
};
