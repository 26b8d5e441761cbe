/*
 * Builds the executor's global tables by hand, so that a YRKNGCore can run in a test on
 * experiments, stores and requests the test made up. Each add method puts an owned record in one
 * vector and its raw pointer in a parallel table, then sets the executor's global pointer and
 * count to that table. A test adds its experiments, then for each step calls nextStep, adds the
 * step's transfers and commands, sets the fills with generate and runs the core. The fill
 * snapshots are written in two places: generate takes those before the downlink, the hook set in
 * SetUp the one after it.
 */
#include "CoreFixture.h"

#include <cstdio>
#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"

// Owns all that one TEExperiment_t points to. The records sit behind unique_ptr, so the raw
// pointers in the tables stay valid when the vectors grow.
struct CoreFixture::Experiment {
  TEExperiment_t record{};
  DRExperiment_t description{};
  std::vector<std::unique_ptr<DRDataStore_t>> storeDescriptions;
  std::vector<std::unique_ptr<TEDataStore_t>> stores;
  std::vector<TEDataStore_t*> storeTable;
  // Channel definitions and the texts and numbers they point to.
  std::vector<std::unique_ptr<DRVirtualChannel_t>> channels;
  std::vector<DRVirtualChannel_t*> channelTable;
  std::vector<std::unique_ptr<std::vector<std::string>>> names;
  std::vector<std::unique_ptr<std::vector<char*>>> labels;
  std::vector<std::unique_ptr<std::vector<int>>> priorities;
  std::vector<std::unique_ptr<std::vector<double>>> sizes;
};

namespace {

// The array reference lets N be deduced from the target, so a text too long is cut to N - 1
// characters and still ends in a null.
template <std::size_t N>
void copyLabel(char (&target)[N], const std::string& text) {
  std::snprintf(target, N, "%s", text.c_str());
}

}  // namespace

// Constructor and destructor are defined here because the header only declares Experiment, and a
// unique_ptr needs the complete type to delete it.
CoreFixture::CoreFixture() = default;
CoreFixture::~CoreFixture() = default;

void CoreFixture::SetUp() {
  qent_test::resetExecutorDoubles();
  yrk_test::clearDoubles();
  setting(COMPUTE_DS_LATENCY, true);
  setting(SINGLE_SHOT_FTS, false);
  CRLatencyEoPEventDefined = 0;
  TECurrentDateTime = 1000.0;
  TEDeltaTime = TEBookingTime = 0.0;
  // The executor's own update after the downlink: the snapshot of the fills.
  qent_test::executorCalls().onUpdateDataValues = [this](int kind) {
    // Only update kind 2 with the latency setting on takes the snapshot. The experiments are
    // looked up when the hook runs, so those added after SetUp are covered too.
    if (kind != 2 || CRGetYRKBooleanSetting(COMPUTE_DS_LATENCY) == 0) return;
    for (auto& experiment : experiments)
      for (auto& store : experiment->stores) store->fillAfterDownlink = store->resources.value[TE_RES_MEMORY];
  };
  // Built last, when settings and clock hold their starting values, so the constructor sees
  // nothing left by another test.
  core = std::make_unique<yrkng::YRKNGCore>();
}

void CoreFixture::TearDown() {
  // The core goes first, while the settings and tables it worked with still stand.
  core.reset();
  for (int id : {33, 34, 35}) CRWriteOutputFile[id] = 0;
  CRLatencyEoPEventDefined = 0;
  setting(COMPUTE_DS_LATENCY, false);
  qent_test::resetExecutorDoubles();
  yrk_test::clearDoubles();
}

TEExperiment_t* CoreFixture::addExperiment(const char* label, const std::vector<StoreSpec>& storeSpecs,
                                           const std::vector<ChannelSpec>& channels) {
  auto experiment = std::make_unique<Experiment>();
  copyLabel(experiment->record.label, label);
  copyLabel(experiment->description.label, label);
  experiment->record.description = &experiment->description;
  for (const StoreSpec& spec : storeSpecs) {
    auto description = std::make_unique<DRDataStore_t>();
    *description = DRDataStore_t{};
    copyLabel(description->label, spec.label);
    description->cyclic = spec.cyclic ? 1 : 0;
    description->selective = spec.selective ? 1 : 0;
    description->memorySize = spec.capacity;
    // -1 means that no packet size is given; the mirror store reports it as 0.
    description->packetSize = -1.0;
    auto store = std::make_unique<TEDataStore_t>();
    *store = TEDataStore_t{};
    store->description = description.get();
    store->resources.value[TE_RES_MEMORY] = spec.initialFill;
    // The raw pointer is taken before the move below, which leaves the local unique_ptr empty but
    // the record at its address.
    experiment->storeTable.push_back(store.get());
    experiment->stores.push_back(std::move(store));
    experiment->storeDescriptions.push_back(std::move(description));
  }
  experiment->record.nrOfDataStores = static_cast<int>(storeSpecs.size());
  // Taken after the loop, since a push_back may move the table's memory.
  experiment->record.dataStores = experiment->storeTable.data();
  for (const ChannelSpec& spec : channels) {
    auto definition = std::make_unique<DRVirtualChannel_t>();
    *definition = DRVirtualChannel_t{};
    copyLabel(definition->label, spec.label);
    definition->priority = spec.priority;
    // The definition keeps char pointers into these strings, so they are copied out of the spec,
    // which need not outlive the call.
    experiment->names.push_back(std::make_unique<std::vector<std::string>>(spec.stores));
    experiment->labels.push_back(std::make_unique<std::vector<char*>>());
    for (std::string& name : *experiment->names.back()) experiment->labels.back()->push_back(name.data());
    experiment->priorities.push_back(std::make_unique<std::vector<int>>(spec.priorities));
    experiment->sizes.push_back(std::make_unique<std::vector<double>>(spec.fileBytes));
    definition->storeLabel = experiment->labels.back()->data();
    definition->storePriority = experiment->priorities.back()->data();
    definition->fileStoreSize = experiment->sizes.back()->data();
    // The counts come from the priorities and the file sizes, not from the names. Stores {"SCI"}
    // with priorities {1} give 1 and 0, a round robin channel; with both lists empty the two
    // counts are 0 whatever names are given.
    definition->nrOfDataStores = static_cast<int>(spec.priorities.size());
    definition->nrOfFileStores = static_cast<int>(spec.fileBytes.size());
    experiment->channelTable.push_back(definition.get());
    experiment->channels.push_back(std::move(definition));
  }
  experiment->description.nrOfVirtualChannels = static_cast<int>(channels.size());
  experiment->description.virtualChannel = experiment->channelTable.data();
  experiment->record.hasVirtualChannels = channels.empty() ? 0 : 1;
  TEExperiment_t* result = &experiment->record;
  experiments.push_back(std::move(experiment));
  experimentTable.push_back(result);
  // Set again at each call, because the table may have moved when it grew.
  TEExperiment = experimentTable.data();
  TENrOfExperiments = static_cast<int>(experimentTable.size());
  return result;
}

TEDataStore_t* CoreFixture::record(const char* experiment, const char* store) const {
  for (const auto& entry : experiments) {
    if (std::strcmp(entry->record.label, experiment) != 0) continue;
    for (const auto& candidate : entry->stores)
      if (std::strcmp(candidate->description->label, store) == 0) return candidate.get();
  }
  // This failure doesn't stop the test, so the caller goes on with a null pointer.
  ADD_FAILURE() << "no store " << experiment << "/" << store;
  return nullptr;
}

void CoreFixture::addTransfer(TEDataStore_t* source, double start, double end, double volume, bool hasVolume) {
  auto request = std::make_unique<TEDataTransferRequest_t>();
  *request = TEDataTransferRequest_t{start, end, hasVolume ? 1 : 0, volume, source, nullptr};
  transferTable.push_back(request.get());
  transfers.push_back(std::move(request));
  TEDataTransferRequest = transferTable.data();
  TENrOfDataTransferRequests = static_cast<int>(transferTable.size());
}

TEPID_t* CoreFixture::addPid(int number, bool enabled) {
  auto pid = std::make_unique<TEPID_t>();
  *pid = TEPID_t{};
  pid->pid = number;
  pid->enabled = enabled ? 1 : 0;
  pidTable.push_back(pid.get());
  pids.push_back(std::move(pid));
  TEPID = pidTable.data();
  TENrOfPIDs = static_cast<int>(pidTable.size());
  return pidTable.back();
}

// The reference lets a test fill in further fields. It ends with the next nextStep, which destroys
// the command.
TEVirtualChannelCommand_t& CoreFixture::addCommand(const char* experiment, const char* channel, const char* action) {
  auto command = std::make_unique<TEVirtualChannelCommand_t>();
  *command = TEVirtualChannelCommand_t{};
  copyLabel(command->experimentName, experiment);
  copyLabel(command->channelName, channel);
  copyLabel(command->actionName, action);
  commandTable.push_back(command.get());
  commands.push_back(std::move(command));
  TEVirtualChannelCommandsList = commandTable.data();
  TENrOfVirtualChannelCommands = static_cast<int>(commandTable.size());
  return *commandTable.back();
}

void CoreFixture::generate(TEDataStore_t* store, double generated, double drained) {
  double& fill = store->resources.value[TE_RES_MEMORY];
  if (CRGetYRKBooleanSetting(COMPUTE_DS_LATENCY) != 0) {
    // Both snapshots must precede the change below, as fill refers to the live level. With 4 MB in
    // store, 3 generated and 2 drained they become 4 and 7, and the fill ends at 5.
    store->fillAtStepStart = fill;
    store->fillAfterGeneration = fill + generated;
  }
  fill += generated - drained;
}

void CoreFixture::nextStep(double length) {
  // Steps of one length: the interval a step books is the one since the last.
  TEDeltaTime = TEBookingTime = length;
  TECurrentDateTime += length;
  TECurrentTime = TECurrentDateTime - IRGetTimelineRefDate();
  // Transfers and commands last one step, so they have to be added after this call. Experiments
  // and PIDs stay.
  transfers.clear();
  transferTable.clear();
  commands.clear();
  commandTable.clear();
  TENrOfDataTransferRequests = TENrOfVirtualChannelCommands = 0;
  for (auto& experiment : experiments)
    for (auto& store : experiment->stores) store->transferredIn = 0.0;
}

void CoreFixture::downlinkRate(TEExperiment_t* experiment, double megaBytesPerSecond) {
  // The rate is given in megabytes but the record holds bits, hence the factor.
  experiment->dataAccounting = 1;
  experiment->downlinkRate = megaBytesPerSecond * TEBitsPerMegaByte;
}
