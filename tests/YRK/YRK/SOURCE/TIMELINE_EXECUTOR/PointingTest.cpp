#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingDef.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "tests/support/TestNames.h"

// The pointing request in force at each step, the slews between requests, the
// pointing records and the MTL commands that requests carry.

class PointingTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describeFixture("instruments.edf");
    IRPointingRefDate = refDate;
    IRPointingEndTime = 80.0;
  }
  void TearDown() override {
    // The requests belong to the test, not to the input reader.
    IRPTRRequest = nullptr;
    IRNrOfPTRRequests = 0;
    IRPTRMTLCommands = IR_MTL_UNSET;
    CRPTRMTLCommands = CR_MTL_OPTIONAL;
    ExecutorFixture::TearDown();
  }
  // A request from `start` (relative) to `end` (none when negative), of a
  // pointing kind, with an MTL command count when `commands` is not negative.
  void request(double start, double end, int kind, int commands) {
    PTRRequest_t record{};
    record.startTime = refDate + start;
    record.durationGiven = end >= 0.0 ? 1 : 0;
    record.endTime = refDate + end;
    record.mode = kind;
    record.mtlCommandsGiven = commands >= 0 ? 1 : 0;
    record.nrOfMtlCommands = commands;
    requests.push_back(record);
    pointers.clear();
    for (PTRRequest_t& r : requests) pointers.push_back(&r);
    IRPTRRequest = pointers.data();
    IRNrOfPTRRequests = static_cast<int>(pointers.size());
  }
  std::vector<std::string> pointingRecords() const {
    std::vector<std::string> lines;
    for (int r = 0; r < TENrOfPointingRequests; ++r) {
      const TEPointingRecord_t* record = TEPointingRequest[r];
      char line[80];
      std::snprintf(line, sizeof line, "%d from %g %s %g", record->index, record->start,
                    record->ended != 0 ? "for" : "open", record->duration);
      lines.push_back(line);
    }
    return lines;
  }

  std::vector<PTRRequest_t> requests;
  std::vector<PTRRequest_t*> pointers;
};

// Two requests with a slew between them; the second lasts until the next one,
// here the end of the pointing timeline. Each request's commands are counted
// once, when it comes into force.
TEST_F(PointingTest, RequestsInForceAndSlewsBetweenThem) {
  request(10.0, 30.0, PTR_MODE_INERT, 3);
  request(40.0, -1.0, PTR_MODE_INERT, 2);
  action(200.0, "SPEC", "SCAN");
  initialise();
  step(0.0);
  EXPECT_EQ(TECurrentPTRDefined, 0);
  struct Expected {
    double time;
    int defined;
    int slew;
    int changed;
  };
  for (const Expected& e : {Expected{5, 0, 0, 0}, Expected{10, 1, 0, 1}, Expected{25, 1, 0, 0}, Expected{30, 0, 1, 1},
                            Expected{35, 0, 1, 0}, Expected{40, 1, 0, 1}, Expected{75, 1, 0, 0},
                            Expected{80, 0, 0, 1}, Expected{85, 0, 0, 0}}) {
    step(e.time);
    EXPECT_EQ(TECurrentPTRDefined, e.defined) << e.time;
    EXPECT_EQ(TECurrentSlewDefined, e.slew) << e.time;
    EXPECT_EQ(TECurrentPTRChanged, e.changed) << e.time;
  }
  EXPECT_EQ(pointingRecords(), (std::vector<std::string>{"0 from 10 for 20", "1 from 40 for 40"}));
  EXPECT_EQ(TETimelineGetMTLCmdsTotal(-1), 5u);
}

struct CountCheck {
  int timelineMode;
  int configurationMode;
  const char* info;  // null when nothing is reported
};

class PointingCountTest : public PointingTest, public ::testing::WithParamInterface<CountCheck> {};

// Of the three requests one carries a count, one lacks it and one, pointing at
// nadir, needs none: when counts are required or forbidden, one is invalid.
TEST_P(PointingCountTest, RequestsCarryCountsAsTheModesAsk) {
  const CountCheck& c = GetParam();
  IRPTRMTLCommands = c.timelineMode;
  CRPTRMTLCommands = c.configurationMode;
  request(10.0, 20.0, PTR_MODE_INERT, 4);
  request(20.0, 30.0, PTR_MODE_INERT, -1);
  request(30.0, 40.0, PTR_MODE_NADIR, -1);
  action(200.0, "SPEC", "SCAN");
  initialise();
  if (c.info == nullptr) {
    EXPECT_FALSE(logged("invalid pointing requests")) << allLines();
    EXPECT_EQ(TEExecutionState, TE_STATE_INITIALISED);
  } else {
    EXPECT_EQ(executorLines(), (std::vector<std::string>{"TimelineExecutor: Error: 1 invalid pointing requests found",
                                                         std::string("   Info: ") + c.info}));
    EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PointingCountTest,
    ::testing::Values(CountCheck{IR_MTL_MANDATORY, CR_MTL_NEVER, "NR_OF_MTL_COMMANDS is mandatary for all PTRs"},
                      CountCheck{IR_MTL_NEVER, CR_MTL_MANDATORY, "NR_OF_MTL_COMMANDS is not allowed on any PTR"},
                      CountCheck{IR_MTL_UNSET, CR_MTL_MANDATORY, "NR_OF_MTL_COMMANDS is mandatary for all PTRs"},
                      CountCheck{IR_MTL_UNSET, CR_MTL_NEVER, "NR_OF_MTL_COMMANDS is not allowed on any PTR"},
                      CountCheck{IR_MTL_UNSET, CR_MTL_OPTIONAL, nullptr},
                      CountCheck{IR_MTL_OPTIONAL, CR_MTL_MANDATORY, nullptr},
                      CountCheck{IR_MTL_IGNORE, CR_MTL_NEVER, nullptr}),
    qent_test::namedBy([](const CountCheck& c) {
      return qent_test::words("timeline", c.timelineMode, "configuration", c.configurationMode);
    }));
