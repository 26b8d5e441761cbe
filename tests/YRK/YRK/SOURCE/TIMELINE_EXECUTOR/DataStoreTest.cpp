#include <cstring>
#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEPeriods.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Data stores of the mass memory of tests/fixtures/YRK/executor/storage.edf:
// the timeline header's fills, downlink priorities with their file queues, and
// the latency items that date the data a store holds, latency periods and
// downlink passes.
namespace {

class DataStoreTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    initialiseOnFixture("storage.edf");
  }
  void TearDown() override {
    CRLatencyMethod = CR_LATENCY_FIRST_DATA;
    ExecutorFixture::TearDown();
  }
  TEDataStore_t* store(const char* label) const {
    const int e = TEGetExperimentID("SSMM");
    return experiment("SSMM")->dataStores[TEGetDataStoreByName(e, label)];
  }
  static double fill(const TEDataStore_t* s) { return s->resources.value[TE_RES_MEMORY]; }
  void at(double relative) { TECurrentDateTime = refDate + relative; }
  static void givePeriods(TEDataStore_t* s, int count) {
    s->latencyPeriods = static_cast<TELatencyPeriod_t*>(TE_ALLOCATE(sizeof(TELatencyPeriod_t) * count));
    std::memset(static_cast<void*>(s->latencyPeriods), 0, sizeof(TELatencyPeriod_t) * count);
    s->nrOfLatencyPeriods = count;
  }
  // The step update: `generated` megabytes entered and `left` left during a step.
  void stepUpdate(TEDataStore_t* s, double generated, double left) {
    s->fillAtStepStart = fill(s);
    s->fillAfterGeneration = fill(s) + generated;
    s->resources.value[TE_RES_MEMORY] = s->fillAfterGeneration - left;
    TEUpdateDSLatency(s, 0);
  }
  // The items still present as "time volume period".
  static std::vector<std::string> items(const TEDataStore_t* s) {
    std::vector<std::string> out;
    for (int i = 0; i < s->nrOfLatencyItems; ++i)
      if (s->latencyItems[i] != nullptr)
        out.push_back(std::to_string(static_cast<int>(s->latencyItems[i]->time)) + " " +
                      std::to_string(s->latencyItems[i]->volume).substr(0, 4) + " " +
                      std::to_string(s->latencyItems[i]->period));
    return out;
  }
  TEFile_t* addFile(TEDataStore_t* s, const char* name, double closeTime, double downlinkStart) {
    TEFile_t* file = TE_NEW(TEFile_t);
    YRKSafeStrCopy(file->name, sizeof file->name, name);
    file->closeTime = closeTime;
    file->downlinkStartTime = downlinkStart;
    TELinkAtTail(s->filesHead, s->filesTail, file);
    return file;
  }
  static std::vector<std::string> queue(const TEDataStore_t* s) {
    std::vector<std::string> names;
    const TEFileNode_t* last = nullptr;
    for (const TEFileNode_t* node = s->downloadHead; node != nullptr; node = node->next) {
      names.push_back(node->file->name);
      last = node;
    }
    EXPECT_EQ(s->downloadTail, last);
    return names;
  }
};

TEST_F(DataStoreTest, HeaderFillsAreClampedToTheStoreAndUnknownLabelsAreInternalErrors) {
  ASSERT_EQ(TEUpdateMemory("CAM", 12.5, 3.0), 1);
  EXPECT_EQ(experiment("CAM")->resources.value[TE_RES_MEMORY], 12.5);
  EXPECT_EQ(experiment("CAM")->resources.value[TE_RES_ACCUMULATED], 3.0);

  struct Case {
    double fill, accumulated;  // increments
    double expectedFill, expectedAccumulated;
  };
  // HKSTORE holds 50 MB; each case adds to what the one before left.
  const Case cases[] = {{20.0, 4.0, 20.0, 4.0}, {15.5, -1.0, 35.5, 3.0}, {30.0, -5.0, 50.0, 0.0}, {-80.0, 2.0, 0.0, 2.0}};
  for (const Case& c : cases) {
    ASSERT_EQ(TEUpdateDataStore("HKSTORE", "SSMM", c.fill, c.accumulated), 1);
    EXPECT_EQ(fill(store("HKSTORE")), c.expectedFill) << c.fill;
    EXPECT_EQ(store("HKSTORE")->resources.value[TE_RES_ACCUMULATED], c.expectedAccumulated) << c.fill;
  }

  struct Unknown {
    int result;
    const char* code;
  };
  const Unknown unknowns[] = {{TEUpdateMemory("NOSUCH", 1.0, 0.0), "2083"},
                              {TEUpdateDataStore("CAM", "NOSUCH", 1.0, 0.0), "2084"},
                              {TEUpdateDataStore("NOSUCH", "SSMM", 1.0, 0.0), "2085"},
                              {TEUpdateDataStorePriority("NOSUCH", "SSMM", 3), "2085"}};
  for (const Unknown& u : unknowns) {
    EXPECT_EQ(u.result, 0);
    EXPECT_TRUE(logged(std::string("An internal error [code ") + u.code + "] has occurred")) << allLines();
  }
  EXPECT_EQ(fill(store("CAM")), 0.0);
}

TEST_F(DataStoreTest, PriorityOpensAndClosesTheQueueOfAFilesLayerStore) {
  TEDataStore_t* s = store("SPARE");
  s->filesLayer = 1;
  addFile(s, "A", 10.0, 0.0);   // closed, waiting
  addFile(s, "B", 0.0, 0.0);    // still open
  TEFile_t* started = addFile(s, "C", 20.0, 25.0);
  addFile(s, "D", 30.0, 0.0);  // closed, waiting
  TEEnqueueFileDownload(s, started);  // queued when it closed, now being downlinked

  ASSERT_EQ(TEUpdateDataStorePriority("SPARE", "SSMM", 4), 1);
  EXPECT_EQ(s->priority, 4);
  EXPECT_EQ(queue(s), (std::vector<std::string>{"C", "A", "D"}));
  // Queuing again adds nothing already queued.
  TEUpdateDataStorePriority("SPARE", "SSMM", 98);
  EXPECT_EQ(queue(s), (std::vector<std::string>{"C", "A", "D"}));
  // Above 98 the waiting files leave the queue; the one being downlinked stays.
  TEUpdateDataStorePriority("SPARE", "SSMM", 99);
  EXPECT_EQ(queue(s), (std::vector<std::string>{"C"}));
  started->downlinkStartTime = 0.0;  // not started after all: the queue empties
  TEDequeueAllFilesForDownload(s);
  EXPECT_EQ(queue(s), std::vector<std::string>{});
  // A store without the files layer keeps its queue as it is.
  TEDataStore_t* plain = store("CAM");
  TEEnqueueFileDownload(plain, addFile(plain, "P", 5.0, 0.0));
  TEUpdateDataStorePriority("CAM", "SSMM", 99);
  EXPECT_EQ(queue(plain), std::vector<std::string>{"P"});
}

TEST_F(DataStoreTest, StepsAtOneRateExtendAnItemAndDrainingMovesItsTimeInProportion) {
  TEDataStore_t* s = store("CAM");
  givePeriods(s, 2);
  TEDeltaTime = TEBookingTime = 100.0;
  TELatencyPeriodIndex = 0;
  at(0.0);
  stepUpdate(s, 5.0, 0.0);
  at(100.0);
  stepUpdate(s, 5.0, 0.0);  // same rate, same period: one item of 10 MB from 0 s
  EXPECT_EQ(items(s), (std::vector<std::string>{"0 10.0 0"}));
  at(200.0);
  stepUpdate(s, 2.0, 0.0);  // a rate change starts an item
  TELatencyPeriodIndex = 1;
  at(300.0);
  stepUpdate(s, 2.0, 0.0);  // so does a new period
  EXPECT_EQ(items(s), (std::vector<std::string>{"0 10.0 0", "200 2.00 0", "300 2.00 1"}));

  // Half of the 10 MB written over 0..200 s leaves: the rest dates from 100 s.
  at(400.0);
  stepUpdate(s, 0.0, 5.0);
  EXPECT_EQ(items(s)[0], "100 5.00 0");
  EXPECT_EQ(s->latencyPeriods[0].latency, 400.0);  // first data: age of the oldest
  // The next 6 MB empty the first item and take 1 MB of the second.
  at(500.0);
  stepUpdate(s, 0.0, 6.0);
  // (the steps without generation left an empty item of their own at 400 s)
  EXPECT_EQ(items(s), (std::vector<std::string>{"250 1.00 0", "300 2.00 1", "400 0.00 1"}));
  EXPECT_EQ(fill(s), 3.0);
}

TEST_F(DataStoreTest, EachLatencyMethodGivesItsOwnFigure) {
  struct Case {
    int method;
    double latency;
  };
  // Items of 2 MB at 0 s and 6 MB at 100 s, both drained at 300 s:
  // ages 300 s and 200 s, first dump at 0 s.
  const Case cases[] = {{CR_LATENCY_FIRST_DATA, 300.0},
                        {CR_LATENCY_LAST_DATA, 200.0},
                        {CR_LATENCY_USE_AVERAGE, (2.0 * 300.0 + 6.0 * 200.0) / 8.0},
                        {CR_LATENCY_ALL_DATA, 300.0}};
  for (const Case& c : cases) {
    TEDataStore_t* s = store("CAM");
    TEFreeTable(s->latencyItems, s->nrOfLatencyItems, TEFreeBlock<TELatencyItem_t>);
    s->firstItem = -1;
    s->resources.value[TE_RES_MEMORY] = 0.0;
    TEFreeMemory(s->latencyPeriods);
    givePeriods(s, 1);
    CRLatencyMethod = c.method;
    TELatencyPeriodIndex = 0;
    TEDeltaTime = TEBookingTime = 100.0;
    at(0.0);
    stepUpdate(s, 2.0, 0.0);
    at(100.0);
    stepUpdate(s, 6.0, 0.0);
    at(300.0);
    stepUpdate(s, 0.0, 8.0);
    EXPECT_DOUBLE_EQ(s->latencyPeriods[0].latency, c.latency) << c.method;
    EXPECT_EQ(s->latencyPeriods[0].started, 1);
    EXPECT_EQ(s->unmatchedDrain, 0.0) << c.method;
  }
  // All data (the last case): every later dump measures from the first dump time.
  TEDataStore_t* s = store("CAM");
  at(350.0);
  stepUpdate(s, 1.0, 0.0);
  at(500.0);
  stepUpdate(s, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(s->latencyPeriods[0].latency, 500.0);
}

TEST_F(DataStoreTest, OverflowExcessIsDrainedFromASelectiveStoreAndNeverGeneratedInAnother) {
  TEDeltaTime = TEBookingTime = 10.0;
  TELatencyPeriodIndex = 0;
  at(0.0);
  // 120 MB into stores of 100 MB: the fill stands at 120 until the overflow is handled.
  TEDataStore_t* selective = store("SEL");
  stepUpdate(selective, 120.0, 0.0);
  // The 20 MB lost leave the oldest data: 100 MB remain, dated from 20/120 of the step.
  EXPECT_EQ(items(selective), (std::vector<std::string>{"1 100. -1"}));
  TEDataStore_t* shared = store("SPARE");
  stepUpdate(shared, 120.0, 0.0);
  EXPECT_EQ(items(shared), (std::vector<std::string>{"0 100. 0"}));
}

TEST_F(DataStoreTest, HeaderFillStartsAnItemWhenLatencyIsComputed) {
  setting(COMPUTE_DS_LATENCY, true);
  TELatencyPeriodIndex = 0;
  at(50.0);
  ASSERT_EQ(TEUpdateDataStore("CAM", "SSMM", 30.0, 0.0), 1);
  EXPECT_EQ(items(store("CAM")), (std::vector<std::string>{"50 30.0 0"}));
  EXPECT_EQ(store("CAM")->latencyPending, 1);
  EXPECT_EQ(store("CAM")->lastItemFromStep, 0);
  // A selective store is never marked pending.
  ASSERT_EQ(TEUpdateDataStore("SEL", "SSMM", 30.0, 0.0), 1);
  EXPECT_EQ(store("SEL")->latencyPending, 0);
  // Without the setting no item is kept.
  setting(COMPUTE_DS_LATENCY, false);
  TEUpdateDataStore("SPARE", "SSMM", 30.0, 0.0);
  EXPECT_EQ(store("SPARE")->nrOfLatencyItems, 0);
}

TEST_F(DataStoreTest, LatencyPeriodsMarkTheStoresAndCompleteAtTheEnd) {
  TEDataStore_t* s = store("CAM");
  TEDeltaTime = TEBookingTime = 50.0;
  EXPECT_EQ(TEGetNrOfLatencyPeriods(), 0);
  at(0.0);
  stepUpdate(s, 0.0, 0.0);  // an empty item, dropped by the next period
  at(50.0);
  TENewLatencyPeriod();
  EXPECT_EQ(items(s), (std::vector<std::string>{"50 0.00 0"}));
  stepUpdate(s, 4.0, 0.0);
  at(100.0);
  TENewLatencyPeriod();
  stepUpdate(s, 4.0, 0.0);
  ASSERT_EQ(TEGetNrOfLatencyPeriods(), 2);
  EXPECT_EQ(TEGetLatencyPeriodTime(1), 100.0);
  // Plugins may ask for any index: outside the periods there is no time.
  for (int index : {-1, 2, 1000}) EXPECT_EQ(TEGetLatencyPeriodTime(index), 0.0) << index;
  // The selective store has neither periods nor markers; the others have both.
  EXPECT_EQ(store("SEL")->nrOfLatencyPeriods, 0);
  EXPECT_EQ(store("SEL")->nrOfLatencyItems, 0);
  EXPECT_EQ(store("SPARE")->nrOfLatencyPeriods, 2);

  // 6 MB leave at 250 s: the first period's data and its marker, then half of
  // the second period's data (its marker reached too).
  at(250.0);
  stepUpdate(s, 0.0, 6.0);
  EXPECT_EQ(s->latencyPeriods[0].markerReached, 1);
  EXPECT_EQ(s->latencyPeriods[0].markerLatency, 200.0);
  EXPECT_EQ(s->latencyPeriods[0].latency, 200.0);
  EXPECT_EQ(s->latencyPeriods[1].markerLatency, 150.0);
  TECompleteLatencyPeriods();
  EXPECT_EQ(s->latencyPeriods[0].complete, 1);
  EXPECT_EQ(s->latencyPeriods[1].started, 1);
  EXPECT_EQ(s->latencyPeriods[1].complete, 0);
  // A store whose data all left completes every period.
  EXPECT_EQ(store("SPARE")->latencyPeriods[1].complete, 1);
}

TEST_F(DataStoreTest, PassesOpenCloseRestartAndEndWithTheRun) {
  TEExperiment_t* downlink = experiment("ALTIM");
  downlink->description->dataflow = DR_DATAFLOW_FROM_DS;
  at(10.0);
  TEEndOfPass();
  EXPECT_TRUE(logged("End of Pass found before Start of Pass")) << allLines();
  EXPECT_EQ(TENrOfPasses, 0);
  at(100.0);
  TEStartOfPass();
  TEPasses[0].experiments[0].usedCapacity = 7.0;  // booked by the step
  at(150.0);
  TEStartOfPass();  // the pass in progress restarts
  EXPECT_TRUE(logged("Start of Pass detected before End of Pass")) << allLines();
  EXPECT_EQ(TEPasses[0].experiments[0].usedCapacity, 0.0);
  at(200.0);
  TEEndOfPass();
  at(300.0);
  TEStartOfPass();
  at(400.0);
  TECompletePasses();
  ASSERT_EQ(TENrOfPasses, 2);
  EXPECT_EQ(TEPassOngoing, 0);
  const double spans[2][2] = {{150.0, 200.0}, {300.0, 400.0}};
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(TEPasses[p].startTime - refDate, spans[p][0]) << p;
    EXPECT_EQ(TEPasses[p].endTime - refDate, spans[p][1]) << p;
    ASSERT_EQ(TEPasses[p].nrOfExperiments, 1);
    EXPECT_EQ(TEPasses[p].experiments[0].experimentIndex, TEGetExperimentID("ALTIM"));
  }
}

TEST_F(DataStoreTest, FilesGoThroughOpenCloseQueueMoveAndDownlink) {
  TEDataStore_t* spare = store("SPARE");
  TEDataStore_t* selective = store("SEL");
  spare->filesLayer = selective->filesLayer = 1;
  const int ssmm = TEGetExperimentID("SSMM");
  at(10.0);
  TEOpenFile(spare, "F1");
  at(15.0);
  TEOpenFile(spare, "F2");
  at(20.0);
  TECloseFile(spare, "F1");
  TEFindFile(spare, "F1")->size = 4096.0;  // written by the step's memory update
  ASSERT_EQ(queue(spare), std::vector<std::string>{"F1"});
  EXPECT_EQ(TEFindFile(spare, "F1")->openTime, 10.0);
  EXPECT_EQ(TEFindFile(spare, "F1")->closeTime, 20.0);
  EXPECT_EQ(TEFindFile(spare, "F2"), nullptr);

  // Moved files leave the source's queue and join the target's.
  at(30.0);
  spare->resources.value[TE_RES_MEMORY] = 3.0;
  TEMoveFile(ssmm, TEGetDataStoreByName(ssmm, "SPARE"), TEGetDataStoreByName(ssmm, "SEL"), "F1");
  // The file's data go with it, as a transfer of its size.
  ASSERT_EQ(TENrOfDataTransferRequests, 1);
  EXPECT_EQ(TEDataTransferRequest[0]->source, spare);
  EXPECT_EQ(TEDataTransferRequest[0]->target, selective);
  EXPECT_EQ(TEDataTransferRequest[0]->volume, 4096.0 / TEBytesPerMegaByte);
  EXPECT_EQ(fill(selective), 4096.0 / TEBytesPerMegaByte);
  EXPECT_EQ(fill(spare), 3.0 - 4096.0 / TEBytesPerMegaByte);
  EXPECT_EQ(queue(spare), std::vector<std::string>{});
  EXPECT_EQ(spare->filesHead, nullptr);
  EXPECT_EQ(queue(selective), std::vector<std::string>{"F1"});
  EXPECT_EQ(TEFileDownloaded(spare, 1), -1.0);
  at(40.0);
  EXPECT_EQ(TEFileDownloaded(selective, 1), 4096.0);
  EXPECT_EQ(TEFindFile(selective, "F1")->downlinkEndTime, 40.0);
  EXPECT_EQ(TEFindFile(selective, "F1")->deletionTime, 40.0);
  EXPECT_EQ(queue(selective), std::vector<std::string>{});

  // A store that is not downlinked never queues its closed files.
  TEUpdateDataStorePriority("SPARE", "SSMM", 99);
  TEOpenFile(spare, "F3");
  TECloseFile(spare, "F3");
  EXPECT_EQ(queue(spare), std::vector<std::string>{});
}

TEST_F(DataStoreTest, FilesLayerMisuseIsReportedWithTheStoreAndChangesNothing) {
  TEDataStore_t* spare = store("SPARE");
  spare->filesLayer = 1;
  const int ssmm = TEGetExperimentID("SSMM");
  at(10.0);
  TEOpenFile(spare, "OPEN");
  TEOpenFile(spare, "DONE");  // refused: OPEN is open
  TECloseFile(spare, "OPEN");
  logger.clear();
  TEOpenFile(store("CAM"), "X");
  TEOpenFile(spare, "open");
  TECloseFile(spare, "NONE");
  TECloseFile(spare, "OPEN");
  TEMoveFile(ssmm, 2, 3, "NONE");
  TEOpenFile(spare, "LATER");
  TEMoveFile(ssmm, 2, 3, "LATER");
  setting(STOP_ON_FILES_LAYER_ERROR, false);
  store("SEL")->resources.value[TE_RES_MEMORY] = 100.0;
  TEMoveFile(ssmm, 2, 3, "OPEN");
  const std::vector<std::string> expected = {
      "Error: OPEN_FILE: YRK Files Layer not enabled, when opening file [X] at '1-January-2030_00:00:10'",
      "Info: Set Datastore packet size to -1 to enable it",
      "Error: OPEN_FILE: File already exists [open]",
      "Error: CLOSE_FILE: File not found [NONE]",
      "Error: CLOSE_FILE: File already closed [OPEN]",
      "Error: MOVE_FILE: File not found [NONE]",
      "Error: MOVE_FILE: File not closed [LATER]",
      "Warning: MOVE_FILE: Datastore is overflown while moving file [OPEN]",
      "Info: For Datastore with Id [4]",
  };
  for (const std::string& line : expected) EXPECT_TRUE(logged(line)) << line << "\n" << allLines();
  EXPECT_TRUE(logged("Info: For Datastore with Id [3]")) << allLines();
  EXPECT_EQ(TENrOfDataTransferRequests, 0);  // refused moves move no data
  EXPECT_EQ(queue(spare), std::vector<std::string>{"OPEN"});
  EXPECT_EQ(TEFindFile(store("SEL"), "OPEN"), nullptr);
}

// A misuse names the timeline line whose action made it, while one does, and
// only then: the place is the caller's for the time of its call.
TEST_F(DataStoreTest, FilesLayerMisuseNamesTheTimelineLineOfItsCaller) {
  TEDataStore_t* spare = store("SPARE");
  spare->filesLayer = 1;
  at(10.0);
  TEOpenFile(spare, "OPEN");
  TETimelinePlace_t place{};
  YRKSafeStrCopy(place.file, sizeof place.file, "plans/plan.itl");
  place.line = 12;
  TETimelinePlace_t none{};
  logger.clear();
  {
    const TEFilesLayerCaller caller(&place);
    TEOpenFile(spare, "SECOND");
    TECloseFile(spare, "NONE");
    {
      const TEFilesLayerCaller header(&none);
      TECloseFile(spare, "OTHER");
    }
  }
  TECloseFile(spare, "LAST");
  const std::string date = "at '1-January-2030_00:00:10'";
  EXPECT_EQ(executorLines(),
            (std::vector<std::string>{
                "TimelineExecutor: Error: OPEN_FILE: Only one open file per datastore is supported. File [OPEN] is already "
                "open " + date + " (in file plans/plan.itl at line 12)",
                "   Info: When opening file [SECOND]", "   Info: For Datastore with Id [3]",
                "TimelineExecutor: Error: CLOSE_FILE: File not found [NONE] " + date + " (in file plans/plan.itl at line 12)",
                "   Info: For Datastore with Id [3]",
                "TimelineExecutor: Error: CLOSE_FILE: File not found [OTHER] " + date,
                "   Info: For Datastore with Id [3]",
                "TimelineExecutor: Error: CLOSE_FILE: File not found [LAST] " + date,
                "   Info: For Datastore with Id [3]"}));
}

// The list and queue operations of a files-layer store, each keeping head and
// tail consistent wherever the entry it takes out lies.
TEST_F(DataStoreTest, FileListAndQueueOperationsKeepHeadAndTail) {
  TEDataStore_t* spare = store("SPARE");
  const auto names = [](const TEDataStore_t* s) {
    std::vector<std::string> list;
    const TEFile_t* last = nullptr;
    for (const TEFile_t* file = s->filesHead; file != nullptr; file = file->next) {
      list.push_back(file->name);
      last = file;
    }
    EXPECT_EQ(s->filesTail, last);
    return list;
  };
  // Close times in whole seconds decide what is open: 0.4 s is still open.
  const struct {
    const char* name;
    double closeTime;
  } files[] = {{"A", 5.0}, {"B", 0.4}, {"C", 0.0}, {"D", 7.0}};
  std::vector<TEFile_t*> made;
  for (const auto& f : files) {
    TEFile_t* file = TE_NEW(TEFile_t);
    YRKSafeStrCopy(file->name, sizeof file->name, f.name);
    file->closeTime = f.closeTime;
    TEInsertFile(spare, file);
    TEEnqueueFileDownload(spare, file);
    made.push_back(file);
  }
  EXPECT_EQ(names(spare), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(TEGetOpenFile(spare), made[1]);

  const struct {
    const char* name;
    int found;
    std::vector<std::string> left;
  } removals[] = {{"d", 1, {"A", "B", "C"}},  // the tail, names compared ignoring case
                  {"A", 1, {"B", "C"}},       // the head
                  {"X", 0, {"B", "C"}},
                  {"C", 1, {"B"}},
                  {"B", 1, {}},
                  {"B", 0, {}}};
  for (const auto& r : removals) {
    EXPECT_EQ(TERemoveDownlinkFile(spare, r.name), r.found) << r.name;
    EXPECT_EQ(queue(spare), r.left) << r.name;
  }
  // Unlinked files are not freed: the caller still owns them.
  const struct {
    const char* name;
    int found;
    std::vector<std::string> left;
    const TEFile_t* open;
  } unlinks[] = {{"B", 1, {"A", "C", "D"}, made[2]},
                 {"D", 1, {"A", "C"}, made[2]},
                 {"C", 1, {"A"}, nullptr},
                 {"Z", 0, {"A"}, nullptr},
                 {"A", 1, {}, nullptr}};
  for (const auto& u : unlinks) {
    EXPECT_EQ(TERemoveFile(spare, u.name), u.found) << u.name;
    EXPECT_EQ(names(spare), u.left) << u.name;
    EXPECT_EQ(TEGetOpenFile(spare), u.open) << u.name;
  }
  for (TEFile_t* file : made) {
    EXPECT_EQ(file->next, nullptr);
    TEFreeMemory(file);
  }

  EXPECT_EQ(TEShallStopOnFilesLayerError(), 1) << "on by default";
  setting(STOP_ON_FILES_LAYER_ERROR, false);
  EXPECT_EQ(TEShallStopOnFilesLayerError(), 0);
}

TEST_F(DataStoreTest, InitialFilesAreCheckedAgainstTheStartAndQueuedWhenWaiting) {
  store("SPARE")->filesLayer = 1;
  at(100.0);
  struct Case {
    const char* name;
    double size, downlinked;                             // megabytes
    double created, closed, started, ended, deleted;  // relative seconds, 0 not set
    const char* fault;
  };
  const Case cases[] = {
      {"GOING", 1.0, 0.5, 10.0, 20.0, 30.0, 0.0, 0.0, nullptr},
      {"WAITING", 2.0, 0.0, 10.0, 20.0, 0.0, 0.0, 0.0, nullptr},
      {"GONE", 2.0, 2.0, 10.0, 20.0, 30.0, 40.0, 40.0, nullptr},
      {"LATE", 2.0, 0.0, 150.0, 0.0, 0.0, 0.0, 0.0, "File creation date at 'Init_ds_file:' shall be before"},
      {"CLOSED_LATE", 2.0, 0.0, 10.0, 120.0, 0.0, 0.0, 0.0, "File closing date at 'Init_ds_file:' shall be before"},
      {"BACKWARDS", 2.0, 0.0, 10.0, 20.0, 40.0, 30.0, 30.0, "File has invalid downlink dates at 'Init_ds_file:' for file: BACKWARDS"},
      {"SENT_LATE", 2.0, 0.0, 10.0, 20.0, 30.0, 120.0, 120.0, "File downlink dates at 'Init_ds_file:' shall be before"},
      {"KEPT", 2.0, 0.0, 10.0, 20.0, 30.0, 40.0, 0.0, "Downlinked files at 'Init_ds_file:' shall be also deleted"},
      {"DELETED_APART", 2.0, 0.0, 10.0, 20.0, 30.0, 40.0, 50.0, "File deleted date at 'Init_ds_file:' shall be the same"},
      {"NO_START", 2.0, 0.0, 10.0, 20.0, 0.0, 40.0, 40.0, "File has invalid downlink dates at 'Init_ds_file:' for file: NO_START , has downlink end but not start."},
      {"DELETED_LATE", 2.0, 0.0, 10.0, 20.0, 0.0, 0.0, 150.0, "File deleted date at 'Init_ds_file:' shall be before"},
      {"OVERSENT", 2.0, 3.0, 10.0, 20.0, 0.0, 0.0, 0.0, "Downlinked size is greater than the file size"},
  };
  auto absolute = [this](double t) { return t == 0.0 ? 0.0 : refDate + t; };
  for (const Case& c : cases) {
    IRInitDsFile_t record{};
    YRKSafeStrCopy(record.dataStore, sizeof record.dataStore, "SPARE");
    YRKSafeStrCopy(record.experiment, sizeof record.experiment, "SSMM");
    YRKSafeStrCopy(record.file, sizeof record.file, c.name);
    record.size = c.size;
    record.secondSize = c.downlinked;
    record.creationTime = refDate + c.created;
    record.closingTime = absolute(c.closed);
    record.time3 = absolute(c.started);
    record.time4 = absolute(c.ended);
    record.time5 = absolute(c.deleted);
    logger.clear();
    TEUpdateDataStoreFile(&record);
    EXPECT_EQ(TEFindFile(store("SPARE"), c.name) != nullptr, c.fault == nullptr) << c.name;
    if (c.fault != nullptr) {
      EXPECT_TRUE(logged(std::string("Error: ") + c.fault)) << c.name << "\n" << allLines();
    }
  }
  const TEFile_t* going = TEFindFile(store("SPARE"), "GOING");
  EXPECT_EQ(going->size, TEBytesPerMegaByte);
  EXPECT_EQ(going->closeTime, 20.0);
  EXPECT_EQ(going->downlinkStartTime, 30.0);
  // The downloaded file is not queued again; the one being sent resumes.
  EXPECT_EQ(queue(store("SPARE")), (std::vector<std::string>{"GOING", "WAITING"}));
  const TEExperiment_t* ssmm = experiment("SSMM");
  EXPECT_EQ(ssmm->packetActive, 1);
  EXPECT_EQ(ssmm->packetStore, TEGetDataStoreByName(TEGetExperimentID("SSMM"), "SPARE"));
  EXPECT_EQ(ssmm->packetRemaining, 0.5 * TEBytesPerMegaByte);
}

}  // namespace
