#include <unistd.h>

#include <cstdlib>

#include "DescriptionReaderFixture.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "tests/support/Environment.h"

// The test program links with the engine's module allocator wrapped (see
// CMakeLists.txt): a test can make the description reader's allocation of one
// record size fail, as an exhausted heap would.
void* realModuleAllocate(unsigned user, size_t size, const char* file, int line, void (*outOfMemory)()) __asm__(
    "__real_" QENT_WRAPPED_ALLOCATOR);
void* wrappedModuleAllocate(unsigned user, size_t size, const char* file, int line, void (*outOfMemory)()) __asm__(
    "__wrap_" QENT_WRAPPED_ALLOCATOR);

namespace {

size_t failingSize = 0;
int failAfter = -1;

}  // namespace

void* wrappedModuleAllocate(unsigned user, size_t size, const char* file, int line, void (*outOfMemory)()) {
  if (user == YRK_MEMORY_USER_DR && size == failingSize && failAfter >= 0 && failAfter-- == 0) {
    outOfMemory();
    return nullptr;
  }
  return realModuleAllocate(user, size, file, line, outOfMemory);
}

namespace {

class DriverTest : public DescriptionReaderFixture {
 protected:
  void SetUp() override {
    DescriptionReaderFixture::SetUp();
    qent_test::unsetEnvironment("ZORIX_EDF_DATA");
  }
  void TearDown() override {
    DRBaseDirectorySet = 0;
    DRFileNameSet = 0;
    DRDoDataCheck = 0;
    CRReportAllMessages = 0;
    qent_test::unsetEnvironment("ZORIX_EDF_DATA");
    DescriptionReaderFixture::TearDown();
  }
  // Loads with neither a directory nor a file name set.
  int loadDefault() {
    DRBaseDirectorySet = 0;
    DRFileNameSet = 0;
    logger.clear();
    return DescriptionReaderInitialise();
  }
};

TEST_F(DriverTest, TheDirectoryIsTheCallersThenTheConfiguredThenTheEnvironmentsThenTheCurrent) {
  write("zorix.edf", "Data_bus: FROM_ENV\n");
  qent_test::setEnvironment("ZORIX_EDF_DATA", dir.path().string());
  loadDefault();
  EXPECT_NE(DRGetDataBusL("FROM_ENV"), nullptr) << allLines();
  EXPECT_STREQ(DescriptionReaderGetBaseDir(), dir.path().string().c_str());
  EXPECT_STREQ(DescriptionReaderGetFileName(0), "zorix.edf");

  qent_test::TempDir configured;
  qent_test::writeText(configured / "zorix.edf", "Data_bus: FROM_CONFIG\n");
  CRDataPath[CR_PATH_EDF_DATA].defined = 1;
  YRKSafeStrCopy(CRDataPath[CR_PATH_EDF_DATA].directory, YRK_DIRECTORY_LIST_SIZE, configured.path().string().c_str());
  loadDefault();
  EXPECT_NE(DRGetDataBusL("FROM_CONFIG"), nullptr);
  CRDataPath[CR_PATH_EDF_DATA].defined = 0;

  qent_test::unsetEnvironment("ZORIX_EDF_DATA");
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.path().string().c_str()), 0);
  write("zorix.edf", "Data_bus: FROM_CURRENT\n");
  loadDefault();
  EXPECT_NE(DRGetDataBusL("FROM_CURRENT"), nullptr);
  EXPECT_STREQ(DescriptionReaderGetBaseDir(), ".");
  ASSERT_EQ(chdir(previous), 0);
  std::free(previous);
}

TEST_F(DriverTest, ATooLongEnvironmentValueFailsTheLoad) {
  qent_test::setEnvironment("ZORIX_EDF_DATA", std::string(500, 'd'));
  EXPECT_EQ(loadDefault(), YRK_SEVERITY_ERROR) << "a severity, not the count of published messages";
  EXPECT_EQ(logger.lines(), std::vector<std::string>{"DescriptionReader: Error: Too long environment variable ZORIX_EDF_DATA"});
}

TEST_F(DriverTest, TooLongSettingsAreRefusedAndTheOldOnesKept) {
  DescriptionReaderSetBaseDir(dir.path().string().c_str());
  DescriptionReaderSetFileName("mine.edf");
  logger.clear();
  DescriptionReaderSetBaseDir(std::string(480, 'b').c_str());
  DescriptionReaderSetFileName(std::string(640, 'f').c_str());
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{
                                "DescriptionReader: Error: Too long base directory pathname " + std::string(476, 'b') + "...",
                                "DescriptionReader: Error: Too long description filename " + std::string(636, 'f') + "..."}));
  EXPECT_EQ(DRGetErrorSeverity(), YRK_SEVERITY_OK) << "published, then reset";
  EXPECT_STREQ(DRBaseDirectorySetting, dir.path().string().c_str());
  EXPECT_STREQ(DescriptionReaderGetFileName(0), "mine.edf");
  EXPECT_STREQ(DescriptionReaderGetFileName(1), "zorix.edf");
  write("mine.edf", "Data_bus: MINE\n");
  logger.clear();
  DescriptionReaderInitialise();
  EXPECT_NE(DRGetDataBusL("MINE"), nullptr);
}

TEST_F(DriverTest, PublishedTextsKeepTheirPercentSigns) {
  load("Bogus%: x\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid keyword label Bogus%", "   In file zorix.edf at line 1"}));
}

TEST_F(DriverTest, AFullBufferKeepsCountingWhatItDrops) {
  std::string text;
  for (int i = 0; i < 101; ++i) text += "Bogus: x\n";
  EXPECT_EQ(load(text), YRK_SEVERITY_ERROR);
  ASSERT_GE(logger.lines().size(), 2u);
  EXPECT_EQ(logger.lines()[0], "DescriptionReader: Too many errors in the descriptions files");
  EXPECT_EQ(logger.lines()[1], "Only displaying 100 of 101 error messages");
  CRReportAllMessages = 1;
  load(text);
  EXPECT_EQ(DRErrorBuffer.nrOfMessages, 101);
  EXPECT_FALSE(logged("Too many errors"));
}

TEST_F(DriverTest, AFatalReportReturnsThroughTheErrorLogger) {
  YRKMemoryFatalUser = -1;
  DRReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "kept back");
  DRReportError(YRK_SEVERITY_FATAL, YRK_TRACE_HIERARCHY, "Out of memory");
  EXPECT_EQ(logger.fatalExits(), 1);
  EXPECT_EQ(YRKMemoryFatalUser, YRK_MEMORY_USER_DR);
  EXPECT_TRUE(hasLines({"DescriptionReader: Fatal: Out of memory", "   At top level file"}));
  EXPECT_FALSE(logged("kept back")) << "a Fatal publishes only what is Fatal";
  DRResetErrorBuffer();
}

TEST_F(DriverTest, RunningOutOfMemoryStopsTheLoad) {
  failingSize = sizeof(DRDataBus_t);
  failAfter = 1;
  const int severity = load("Data_bus: B1\nData_bus: B2\nData_bus: B3\nExperiment: EXP\n");
  failAfter = -1;
  EXPECT_EQ(severity, YRK_SEVERITY_FATAL);
  EXPECT_EQ(logger.fatalExits(), 1);
  EXPECT_EQ(DRGetNrOfDataBuses(), 1);
  EXPECT_EQ(DRGetNrOfExperiments(), 0) << "nothing after the failure is read";
  // The text names the file by its path, as the records' places do.
  EXPECT_TRUE(hasLines({"DescriptionReader: Fatal: Out of memory (in file " + edf() + " at line 2)",
                        "   In file zorix.edf at line 2"}));
  EXPECT_EQ(logger.lines().size(), 3u) << allLines();
  // The next load starts afresh.
  EXPECT_EQ(load("Data_bus: B1\n"), YRK_SEVERITY_OK);
}

TEST_F(DriverTest, ExcludedExperimentsLeaveNoReferences) {
  ASSERT_EQ(CRGetInclExclExps("-GONE"), 1);
  load("Nr_of_experiments: 3\n"
       "Experiment: KEPT\n"
       "  Dataflow: TO GONE\n"
       "  Module: M\n"
       "    Module_dataflow: TO_DS GONE STORE\n"
       "  Action: A\n"
       "    Action_dataflow: COMPRESS_DS GONE\n"
       "  Constraint: C1\n"
       "    Condition_experiment: GONE\n"
       "  Constraint: C2\n"
       "    Condition: MODE IS X\n"
       "Experiment: GONE\n"
       "  Local_memory: 5 [Watts]\n"
       "Experiment: MM\n"
       "  Data_store: GONE 1 [Mbytes] 0 [bytes]\n"
       "  Data_store: OTHER [GONE] 1 [Mbytes] 0 [bytes]\n"
       "  Data_store: KEPT 1 [Mbytes] 0 [bytes]\n");
  EXPECT_EQ(DRGetNrOfExperiments(), 2);
  EXPECT_EQ(DRGetExperimentL("GONE"), nullptr);
  const DRExperiment_t* kept = DRGetExperimentL("KEPT");
  EXPECT_EQ(kept->dataflow, 0);
  EXPECT_EQ(kept->dataflowTarget, nullptr);
  EXPECT_EQ(DRGetModuleL("KEPT", "M")->dataflowType, 0);
  EXPECT_EQ(DRGetModuleL("KEPT", "M")->dataflowStore, nullptr);
  EXPECT_EQ(DRGetActionL("KEPT", "A")->dataflowType, 0);
  ASSERT_EQ(kept->nrOfConstraints, 1);
  EXPECT_STREQ(kept->constraint[0]->label, "C2");
  const DRExperiment_t* mm = DRGetExperimentL("MM");
  ASSERT_EQ(mm->nrOfDataStores, 1);
  EXPECT_STREQ(mm->dataStore[0]->label, "KEPT");
  EXPECT_FALSE(logged("GONE")) << allLines();
}

TEST_F(DriverTest, ChecksRunOnlyAfterACleanReadAndCanBeSwitchedOff) {
  const std::string text = "Experiment: hk\n";
  EXPECT_EQ(load(text), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("Error: Experiment hk matching a reserved name"));
  EXPECT_EQ(load(text + "Bogus: 1\n"), YRK_SEVERITY_ERROR);
  EXPECT_FALSE(logged("reserved name"));
  DRDisableDataCheck();
  EXPECT_EQ(load(text), YRK_SEVERITY_OK);
  EXPECT_TRUE(logger.lines().empty());
}

TEST_F(DriverTest, CleanupEmptiesEverything) {
  load("MDB_version: 01022031\nData_bus: B\nExperiment: E\nBogus: 1\n");
  DescriptionReaderCleanup();
  EXPECT_EQ(DRGetNrOfExperiments(), 0);
  EXPECT_EQ(DRGetNrOfDataBuses(), 0);
  EXPECT_EQ(DRGetExperimentL("E"), nullptr);
  EXPECT_EQ(DRGetMDBVersion()->defined, 0);
  EXPECT_EQ(DRGetNrOfLoadedFiles(), 0);
  EXPECT_EQ(DRGetErrorSeverity(), YRK_SEVERITY_OK);
}

}  // namespace
