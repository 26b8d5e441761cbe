#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TimelineExecutor.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "YRK/YRKNG/src/Core/YRKNGCore.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"
#include "tests/YRK/support/ExecutorRun.h"
#include "tests/YRK/support/ReaderFixture.h"

// The executor and the next-generation core run together on the real readers,
// event handler and output writer, step by step as the experiment simulator
// drives them. Events and units come from the executor's fixtures (the
// latency period ends at 10 s and 60 s).
class CoreRunFixture : public yrk_test::ReaderFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(yrk_test::prepareExecutorRun(qent_test::fixturePath("YRK/executor")));
    yrk_test::loadExecutorEvents(qent_test::fixturePath("YRK/executor"));
    ASSERT_EQ(EHExecutionState, EH_STATE_INITIALISED) << allLines();
  }

  void TearDown() override {
    core.reset();
    yrkng::YRKNGSingletons::destroy();
    if (TEExecutionState != TE_STATE_NOT_INITIALISED) TimelineExecutorCleanup();
    OutputWriterCleanup();
    OWSetReportingInterval(100);
    EventHandlerCleanup();
    resetEventHandlerSettings();
    DescriptionReaderCleanup();
    InputReaderCleanup();
    IRInitialiseRecords();
    ConfigReaderCleanup();
    ConfigReaderSetDefaults();
    YRKUnitUtilsCleanup();
  }

  // Configuration, descriptions and timeline of tests/fixtures/YRK/`fixture`,
  // modelled at `detailLevel` (at 0 modes count with their equivalent values
  // and only timeline actions that change a mode start).
  void read(const std::string& fixture, const char* config, const char* descriptions, const char* timeline,
            int detailLevel = 0) {
    const std::string directory = qent_test::fixturePath("YRK/" + fixture);
    ConfigReaderSetBaseDir(directory.c_str());
    ConfigReaderSetFileName(config);
    ASSERT_LT(ConfigReaderInitialise(), YRK_SEVERITY_ERROR) << allLines();
    CRSetting[WRITE_FILES_HEADERS].value.boolValue = 0;
    CRSetting[OUTFILES_IN_SUBDIR].value.boolValue = 0;
    DescriptionReaderSetBaseDir(directory.c_str());
    DescriptionReaderSetFileName(descriptions);
    ASSERT_LT(DescriptionReaderInitialise(), YRK_SEVERITY_ERROR) << allLines();
    ASSERT_LT(ConfigReaderCrossCheck(1, 1), YRK_SEVERITY_ERROR) << allLines();
    InputReaderSetInputType(0, 0, 0);
    InputReaderInitialise();
    InputReaderSetTimelineName(timeline);
    InputReaderSetInputType(1, 0, 0);
    InputReaderSetBaseDir(directory.c_str());
    ASSERT_LT(InputReaderReadFiles(), YRK_SEVERITY_ERROR) << allLines();
    EHResolveEvents(1, 0);
    refDate = IRGetTimelineRefDate();
    CRDetailLevel = detailLevel;
  }

  // The simulation start and its steps of `step` seconds up to `end`, in the
  // experiment simulator's order; `afterStep` sees each step (relative time)
  // after the core's part. The core is made and initialised once, as the
  // simulator's member is, and kept for the next run.
  void run(double end, double step, const std::function<void(double)>& afterStep) {
    if (!core) {
      core = std::make_unique<yrkng::YRKNGCore>();
      core->init();
    }
    core->setGenerateOutputFiles(true);
    TEStopTimeDefined = 1;
    TEStopAtDateTime = refDate + end;
    TECurrentDateTime = refDate;
    ConfigReaderReset();
    TimelineExecutorInitialise();
    ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
    OutputWriterSetOutputDir(dir.path().string().c_str());
    OutputWriterInitialise();
    OWSetReportingInterval(3);
    ASSERT_NE(OutputWriterDirectoryName(), nullptr) << allLines();
    core->initialiseSimulation();
    TimelineExecutorTimeStepResetChanges();
    for (double time = 0.0; time <= end + 1e-9; time += step) {
      yrk_test::executorStepAt(refDate + time);
      core->simulationTimeStep();
      afterStep(time);
      TimelineExecutorTimeStepResetChanges();
      if (TEExecutionState != TE_STATE_EXECUTING) break;
    }
    core->finaliseSimulation();
  }

  // What the experiment simulator does after a run, before the next one in
  // the same process: the executor and the output writer are cleaned up and
  // the next-generation singletons torn down (the core object stays).
  void endRun() {
    TimelineExecutorCleanup();
    OutputWriterCleanup();
    yrkng::YRKNGSingletons::destroy();
  }

  // The executor's record of the store with that label; null when none.
  static TEDataStore_t* storeNamed(const char* label) {
    for (int e = 0; e < TENrOfExperiments; ++e)
      for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s)
        if (std::string(TEExperiment[e]->dataStores[s]->description->label) == label)
          return TEExperiment[e]->dataStores[s];
    return nullptr;
  }
  static double storeFill(const char* label) {
    const TEDataStore_t* store = storeNamed(label);
    return store != nullptr ? store->resources.value[TE_RES_MEMORY] : -1.0;
  }

  std::unique_ptr<yrkng::YRKNGCore> core;
  double refDate = 0.0;
};
