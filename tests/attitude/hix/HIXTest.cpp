#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/PointingBlock.h"
#include "tests/attitude/hix/HixModule.h"
#include "tests/attitude/hix/HixTestTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

// The module facade: dialects, configuration checks, loading and its
// messages, stepping, events, single-block generation, block information and
// the outputs.
namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using namespace sims::TimelineDefinitions;
using Lines = std::vector<std::string>;

const std::string kThreeBlocks = inertialBlock(1000, 2000, "<x>1</x><y>0</y><z>0</z>", true) +
                                 inertialBlock(2300, 3300, "<x>0</x><y>1</y><z>0</z>") +
                                 inertialBlock(3600, 4600, "<x>1</x><y>1</y><z>0</z>");

class HIXTest : public ::testing::Test, protected HixModule {
protected:
  // Settings loaded, no definitions, the environment over the period.
  void initialiseEmpty() { ASSERT_TRUE(hix->initialise(1.0, 86400.0, nullptr, nullptr, nullptr, nullptr)) << texts(); }
  void loadThreeBlocks() {
    ASSERT_TRUE(hix->initialise(nullptr, nullptr, nullptr)) << texts();
    ASSERT_TRUE(hix->loadTimeline(request(kThreeBlocks).c_str(), false)) << texts();
  }
};

TEST_F(HIXTest, EachDialectHasItsParser) {
  EXPECT_TRUE(hix->setMissionSpecific(MISSION_GENERIC));
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(hix->setMissionSpecific(static_cast<Mission_e>(5)));
  EXPECT_EQ(messages(), (Lines{"E Unsupported setup to enable mission specific features"}));
  // Each dialect has its parser; the refusal above left the generic one.
  EXPECT_EQ(hix->getMissionSpecific(), MISSION_GENERIC);
  for (Mission_e mission : {MISSION_QYRANTE, MISSION_TAQUOLE, MISSION_ZORIX, MISSION_ZAV, MISSION_GENERIC}) {
    EXPECT_TRUE(hix->setMissionSpecific(mission));
    EXPECT_EQ(hix->getMissionSpecific(), mission);
  }
  // A new parser starts from its own defaults: the base directory set before is gone.
  TempDir dir;
  writeText(dir / "blocks.xml", inertialBlock(1000, 2000, "<x>1</x><y>0</y><z>0</z>", true));
  hix->setBaseDirectory(dir.path().string());
  EXPECT_TRUE(hix->setMissionSpecific(MISSION_TAQUOLE));
  EXPECT_TRUE(hix->setMissionSpecific(MISSION_GENERIC));
  ASSERT_TRUE(hix->initialise(nullptr, nullptr, nullptr)) << texts();
  EXPECT_FALSE(hix->loadTimeline(request("<include href='blocks.xml'/>\n").c_str(), false));
  // The same dialect again keeps its parser, and with it the base directory.
  hix->setBaseDirectory(dir.path().string());
  EXPECT_TRUE(hix->setMissionSpecific(MISSION_GENERIC));
  EXPECT_TRUE(hix->loadTimeline(request("<include href='blocks.xml'/>\n").c_str(), false)) << texts();
  loadThreeBlocks();
  EXPECT_EQ(hix->getNrOfTimelineBlocks(), 5);  // two slews inserted by the check
}

TEST_F(HIXTest, NothingRunsOnAnIncompleteConfiguration) {
  HixModule incomplete({PID_AC_SCANGACCMAX});
  sims::HIX& module = *incomplete.hix;
  EXPECT_FALSE(module.checkAllValuesDefined());
  const std::string expected = "I Impossible to initialise the module with invalid configuration";
  EXPECT_FALSE(module.checkTimeline(false));
  EXPECT_EQ(incomplete.messages().back(), expected);
  EXPECT_FALSE(module.initTimeline(true, nullptr, false));
  EXPECT_EQ(incomplete.messages().back(), expected);
  EXPECT_FALSE(module.initialise(nullptr, nullptr, nullptr));
  EXPECT_EQ(incomplete.messages().back(), expected);
  EXPECT_FALSE(module.initialiseEvents("<eventDefinition/>"));
  EXPECT_EQ(incomplete.messages().back(), expected);
  sims::AttitudeProfileList list;
  std::vector<sims::EventDefinitions::EventData_s> windows;
  EXPECT_FALSE(module.computeEvents({0}, list, 0.0, 0.0, windows));
  EXPECT_EQ(incomplete.messages().back(), "I Impossible to compute events with invalid configuration");
  sims::PointingBlock block(module.getNewBlockDefinition(), 100.0, 200.0, nullptr);
  EXPECT_FALSE(module.generateAttitude(block, nullptr, nullptr, false, sims::AttitudeDefinitions::PO_NONE, list));
  EXPECT_EQ(incomplete.messages().back(), "I Impossible to generate attitude with invalid configuration");
}

TEST_F(HIXTest, LoadingFailuresNameTheStepAfterTheUnitsReason) {
  TempDir dir;
  // A file that cannot be read: the error, then the step; the name is not kept.
  hix->setTimelineBlocksFileLoaded("before.ptr");
  EXPECT_FALSE(hix->loadTimelineBlocksFile(dir / "none.ptr", false));
  EXPECT_EQ(messages(), (Lines{"E Invalid timeline blocks file, " + dir / "none.ptr" +
                                   " file data can not be loaded: No such file or directory",
                               "I During timeline blocks file loading"}));
  EXPECT_EQ(hix->getTimelineBlocksFileLoaded(), "before.ptr");
  // An empty file is named, not left to the check of a timeline without blocks.
  qent_test::writeText(dir / "empty.ptr", "");
  EXPECT_FALSE(hix->loadTimelineBlocksFile(dir / "empty.ptr", false));
  EXPECT_EQ(messages(), (Lines{"E Invalid timeline blocks file, " + dir / "empty.ptr" + " is empty",
                               "I During timeline blocks file loading"}));
  EXPECT_EQ(hix->getTimelineBlocksFileLoaded(), "before.ptr");

  // A fault in the fixed definitions: the parser's report, then the steps outwards.
  EXPECT_FALSE(hix->initialise("<definition><dirVector name='d' frame='NOFRAME'><x>1</x><y>0</y><z>0</z></dirVector>"
                               "</definition>",
                               nullptr, nullptr));
  const Lines lines = messages();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0][0], 'E') << texts();
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
            (Lines{"I During fixed definitions parsing", "I During block handler initialisation"}));

  // Without a timeline there is no time range to check.
  ASSERT_TRUE(hix->initialise(nullptr, nullptr, nullptr)) << texts();
  EXPECT_FALSE(hix->loadTimeline(nullptr, false));
  EXPECT_EQ(messages().back(), "I During timeline checking");

  // A file read whole, its name kept for the kernels' comments.
  writeText(dir / "three.ptr", request(kThreeBlocks));
  EXPECT_TRUE(hix->loadTimelineBlocksFile(dir / "three.ptr", false)) << texts();
  EXPECT_EQ(hix->getTimelineBlocksFileLoaded(), dir / "three.ptr");
  double start = 0.0;
  double end = 0.0;
  ASSERT_TRUE(hix->getTimelineTimeRange(start, end));
  EXPECT_EQ(start, 1000.0);
  EXPECT_EQ(end, 4600.0);
}

TEST_F(HIXTest, BlocksByNameIndexOrText) {
  const std::string predefined =
      "<block name='NADIR' ref='OBS'><attitude ref='track'><boresight frame='SC'><x>0</x><y>0</y><z>1</z>"
      "</boresight><target ref='MARS'/><phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle></attitude>"
      "</block>\n";
  ASSERT_TRUE(hix->initialise(nullptr, nullptr, predefined.c_str())) << texts();
  sims::BlockDefinition definition(registry());
  EXPECT_TRUE(hix->getBlockByName("nadir", definition));
  EXPECT_FALSE(hix->getBlockByName("ZENITH", definition));
  EXPECT_EQ(messages(), (Lines{"I Imposible to return a valid block definition"}));
  EXPECT_FALSE(hix->getBlockByIndex(3, definition));
  EXPECT_EQ(messages(), (Lines{"I Imposible to return a valid block definition"}));
  // Reading a block from text can keep the messages of the call before.
  EXPECT_FALSE(hix->getBlockFromDefinition("<block ref='OBS'", definition, false));
  const Lines lines = messages();
  EXPECT_EQ(lines.front(), "I Imposible to return a valid block definition");
  EXPECT_EQ(lines.back(), "I Impossible to return a valid block definition");

  // Information and comparison of references.
  sims::AttitudeDefinitions::BlockInfo_s info;
  info.isCapture = true;
  ASSERT_TRUE(hix->getBlockInfo(sims::PointingBlock("NADIR", 0.0, 0.0, nullptr), info)) << texts();
  EXPECT_FALSE(info.isCapture);
  EXPECT_FALSE(info.isMaintenance);
  EXPECT_EQ(info.captureTime, 0.0);
  EXPECT_FALSE(hix->getBlockInfo(sims::PointingBlock("ZENITH", 0.0, 0.0, nullptr), info));
  const Lines unresolved = messages();
  EXPECT_EQ(Lines(unresolved.end() - 2, unresolved.end()),
            (Lines{"I When resolving block reference", "I When getting block information"}));
  bool equal = false;
  ASSERT_TRUE(hix->checkIfBlocksAreEqual(sims::PointingBlock("NADIR", 0.0, 0.0, nullptr),
                                         sims::PointingBlock("Nadir", 0.0, 0.0, nullptr), equal));
  EXPECT_TRUE(equal);
}

TEST_F(HIXTest, ExecutingStepsAtWholeSecondsToTheFirstAtOrAfterTheEnd) {
  loadThreeBlocks();
  ASSERT_TRUE(hix->checkTimeline(false)) << texts();
  ASSERT_TRUE(hix->initTimeline(true, nullptr, false)) << texts();
  struct Case {
    double end;
    std::vector<double> times;
  } cases[] = {{1500.0, {1500.0}},
               {1502.5, {1500.0, 1501.0, 1502.0, 1503.0}},
               {1499.0, {}},
               {1499.5, {1500.0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    std::vector<double> times;
    for (const AttitudeDataInstance_s& record : hix->executeTimeline(1500.0, c.end)) {
      times.push_back(record.time);
      EXPECT_EQ(record.block, hix->getTimelineBlock(0));
    }
    EXPECT_EQ(times, c.times);
  }
}

// The facade's event operations reach the module's event handler: all but
// the count clear the buffer first; an index that names no event gives an
// empty name and severity -1; loading definitions drops the events.
TEST_F(HIXTest, EventOperationsReachTheEventHandler) {
  initialiseEmpty();
  hix->setEventsFileTraceData("events.xml");
  const char* events =
      "<eventDefinition>\n"
      "<event name='Rate' type='TOTAL_BODY_RATE'><severity>error</severity></event>\n"
      "<event name='Far' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/></event>\n"
      "</eventDefinition>";
  ASSERT_TRUE(hix->initialiseEvents(events)) << texts();
  EXPECT_EQ(hix->getNrOfConfiguredEvents(), 2);
  EXPECT_EQ(hix->getEventName(1), "Far");
  EXPECT_EQ(hix->getEventSeverity(0), 4);
  int index = -1;
  EXPECT_TRUE(hix->getEventIndex("FAR", index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(hix->getEventNeedsAttitude(0));
  EXPECT_FALSE(hix->getEventNeedsAttitude(1));
  EXPECT_TRUE(hix->getEventIsParametric(1));
  EXPECT_EQ(hix->getEventName(2), "");
  EXPECT_EQ(hix->getEventSeverity(2), -1);
  EXPECT_EQ(messages(), (Lines{"E EventHandler: Event index 2 out of range"}));
  // The message operations and the event count leave the buffer as it is.
  EXPECT_EQ(hix->getNrOfConfiguredEvents(), 2);
  EXPECT_EQ(hix->getNrOfMessages(), 1);
  EXPECT_EQ(hix->getMessageStatus(), sims::MessageDefinitions::MS_ERROR);

  // States at a step; a minimum set through the facade puts the distance out.
  const double t = 1000.0;
  const double q[4] = {0.0, 0.0, 0.0, 1.0};
  const double rate[3] = {0.0, 0.0, 0.5};
  ASSERT_TRUE(hix->initEventStates()) << texts();
  hix->setEventMinValue(1, 1.0e20);
  ASSERT_TRUE(hix->updateEventStates(t, sims::AttitudeValue(t, q, rate, nullptr))) << texts();
  bool state = true;
  double value = 0.0;
  ASSERT_TRUE(hix->computeEventState(0, t, state, value)) << texts();
  EXPECT_TRUE(state);
  EXPECT_EQ(value, 0.5);
  ASSERT_TRUE(hix->computeEventState(1, t, state, value)) << texts();
  EXPECT_FALSE(state);
  double earth[3];
  double craft[3];
  orbit.getObjectPosition(t, OrbitEnvironment::EARTH, earth);
  orbit.getObjectPosition(t, OrbitEnvironment::QENTSAT, craft);
  const double distance[3] = {earth[0] - craft[0], earth[1] - craft[1], earth[2] - craft[2]};
  EXPECT_NEAR(value, std::sqrt(distance[0] * distance[0] + distance[1] * distance[1] + distance[2] * distance[2]),
              1e-3);
  hix->resetEventMinValue(1);
  ASSERT_TRUE(hix->computeEventState(1, t, state, value)) << texts();
  EXPECT_TRUE(state);

  // A fault of the file quotes the name set for it, and its line.
  EXPECT_FALSE(hix->initialiseEvents("<eventDefinition>\n<event name='x' type='NOTHING'/>\n</eventDefinition>"));
  const auto list = hix->getMessageList();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].text, "EventHandler: Invalid event type NOTHING");
  EXPECT_EQ(list[0].fileTrace, "events.xml");
  EXPECT_EQ(list[0].lineTrace, 2);
  EXPECT_EQ(hix->getNrOfConfiguredEvents(), 0);

  // New definitions drop the events, whose references they may replace.
  ASSERT_TRUE(hix->initialiseEvents(events)) << texts();
  ASSERT_TRUE(hix->initialise(nullptr, nullptr, nullptr)) << texts();
  EXPECT_EQ(hix->getNrOfConfiguredEvents(), 0);
}

class HIXGenerationTest : public HIXTest {
protected:
  HIXGenerationTest() {
    initialiseEmpty();
    first = std::make_unique<sims::BlockDefinition>(registry());
    make.complete(*first, sims::BlockDefinition::PointingMode_e::INERTIAL);
    second = std::make_unique<sims::BlockDefinition>(registry());
    make.complete(*second, sims::BlockDefinition::PointingMode_e::TRACK);
    withSlews = std::make_unique<sims::BlockDefinition>(*first);
    withSlews->setIntSlewsDuration(10.0, 20.0, 20.0, 10.0);
    withSlews->setHasInternalSlews(true);
  }
  BlockBuilder make{registry()};
  std::unique_ptr<sims::BlockDefinition> first;
  std::unique_ptr<sims::BlockDefinition> second;
  std::unique_ptr<sims::BlockDefinition> withSlews;
};

TEST_F(HIXGenerationTest, ReferencesPlaceTheBlockAndTimeItsSlews) {
  using namespace sims::AttitudeDefinitions;
  sims::AttitudeProfileList list;
  sims::PointingBlock block(second.get(), 5000.0, 6000.0, nullptr);
  struct Case {
    const char* name;
    RelPosition_e position;
    RelFitting_e fitting;
    double referenceEnd;  // of the block before, or the start of the one after
    sims::BlockDefinition* reference;
    Lines tail;
  } cases[] = {
      {"alone, sliding", RP_ALONE, RF_SLIDE_EARLY, 0.0, nullptr,
       {"E Invalid fitting option for relative position case ALONE"}},
      {"after, overlapping by 1 ms", RP_AFTER, RF_FIXED, 5000.001, first.get(),
       {"E Invalid reference pointing block time range for relative position case AFTER",
        "I End time of reference block cannot be later than current block start time"}},
      {"after, internal slews 10 s away", RP_AFTER, RF_FIXED, 4990.0, withSlews.get(),
       {"E Invalid time gap before current block due to block with internal slews",
        "I Reference and current blocks shall be adjacent"}},
      {"unknown position", static_cast<RelPosition_e>(4), RF_FIXED, 0.0, nullptr,
       {"F Unsupported relative position case for attitude generation"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sims::PointingBlock reference(c.reference != nullptr ? c.reference : first.get(), 4000.0, c.referenceEnd,
                                  nullptr);
    EXPECT_FALSE(hix->generateAttitude(block, c.position, c.fitting, &reference, nullptr, false, PO_NONE, list));
    EXPECT_EQ(messages(), c.tail);
    EXPECT_EQ(list.getNrOfProfiles(), 0);
  }

  // Adjacent to a reference with internal slews after sliding 10 s earlier: no slew.
  sims::PointingBlock internal(withSlews.get(), 4000.0, 4990.0, nullptr);
  ASSERT_TRUE(hix->generateAttitude(block, RP_AFTER, RF_SLIDE_EARLY, &internal, nullptr, false, PO_SLEW, list))
      << texts();
  double start = 0.0;
  double end = 0.0;
  ASSERT_TRUE(list.getStartTime(start) && list.getEndTime(end));
  EXPECT_EQ(start, 4990.0);
  EXPECT_EQ(end, 5990.0);
  for (int i = 0; i < list.getNrOfProfiles(); ++i) EXPECT_NE(list.getProfileType(i), sims::AttitudeProfileList::PT_SLEW);

  // Before an ordinary block, without profiles: the last entry is the slew, empty.
  sims::PointingBlock next(first.get(), 6500.0, 7000.0, nullptr);
  ASSERT_TRUE(hix->generateAttitude(block, RP_BEFORE, RF_FIXED, nullptr, &next, false, PO_NONE, list)) << texts();
  const int last = list.getNrOfProfiles() - 1;
  EXPECT_EQ(list.getProfileType(last), sims::AttitudeProfileList::PT_SLEW);
  EXPECT_EQ(list.getProfileStartTime(last), 6000.0);
  EXPECT_EQ(list.getProfileEndTime(last), 6500.0);
  EXPECT_FALSE(list.getProfileIsDefined(last));

  // A reference beyond the environment's range.
  sims::PointingBlock far(first.get(), 90000.0, 91000.0, nullptr);
  sims::PointingBlock late(second.get(), 86000.0, 87000.0, nullptr);
  EXPECT_FALSE(hix->generateAttitude(late, RP_BEFORE, RF_FIXED, nullptr, &far, false, PO_SLEW, list));
  EXPECT_EQ(messages(), (Lines{"E Time range required for attitude generation is not covered by the environment"}));
}

TEST_F(HIXTest, KernelsNeedAnInitialisedAndSteppedTimeline) {
  TempDir dir;
  loadThreeBlocks();
  EXPECT_FALSE(hix->generateScCKFile(dir / "sc.bc", "", -951, -951, -951000, "J2000", 1.0, true, 0.0, 0.0));
  EXPECT_EQ(messages(), (Lines{"E Can not write timeline to SPICE kernel",
                               "I Timeline attitude profiles have not been generated yet"}));
  ASSERT_TRUE(hix->checkTimeline(false));
  ASSERT_TRUE(hix->initTimeline(true, nullptr, false)) << texts();
  EXPECT_FALSE(hix->generateMgaCKFile(dir / "mga.bc", "", -951, -951, -951021, "BOOM", -951022, "DISH", 1.0, 0.0,
                                      0.0));
  EXPECT_EQ(messages(), (Lines{"E Can not write timeline to SPICE kernel",
                               "I Attitude data profiles have not been generated yet. Simulation has to be run first"}));
  AttitudeData_s data;
  ASSERT_TRUE(hix->updateTimeline(1500.0, CHECK_NONE, data)) << texts();
  // The solar arrays' range is unusable once its maximum is below its minimum.
  setDouble(PID_AC_SA_ROT_MAX, -95.0);
  ASSERT_TRUE(hix->getAttitudeDataConfig().saRotationDefined);
  ASSERT_TRUE(hix->checkTimeline(false));  // the configuration is read again
  EXPECT_FALSE(hix->getAttitudeDataConfig().saRotationDefined);
  ASSERT_TRUE(hix->initTimeline(true, nullptr, false));
  ASSERT_TRUE(hix->updateTimeline(1500.0, CHECK_NONE, data));
  EXPECT_FALSE(hix->generateSaCKFile(dir / "sa.bc", "", -951, -951, -951011, "PLUS", -951012, "MINUS", 1.0, 0.0,
                                     0.0));
  EXPECT_EQ(messages(), (Lines{"E Solar Arrays not properly configured. Check HIX constraints settings for Solar Arrays",
                               "I Writing Solar Arrays orientation to SPICE kernel"}));
}

TEST_F(HIXTest, SplitTimelinesWriteEveryFileOrSayWhichFailed) {
  TempDir dir;
  loadThreeBlocks();
  ASSERT_TRUE(hix->initTimeline(true, nullptr, false)) << texts();
  std::vector<PtrSegment_s> segments(1);
  segments[0].mtpNumber = 1;
  segments[0].slots = {{dir.path().string(), "first.ptr", 500.0, 2150.0}, {dir.path().string(), "rest.ptr", 2150.0, 5000.0}};
  ASSERT_TRUE(hix->writeSplitTimeline(dir / "top.ptr", true, segments)) << texts();
  const std::string top = readText(dir / "top.ptr");
  EXPECT_NE(top.find("Output Filename: top.ptr"), std::string::npos);
  EXPECT_NE(top.find("<include href=\"first.ptr\" />"), std::string::npos);
  EXPECT_NE(readText(dir / "first.ptr").find("Output Filename: first.ptr"), std::string::npos);
  EXPECT_NE(readText(dir / "rest.ptr").find("<block ref=\"SLEW\" />"), std::string::npos);

  // A slot file that cannot be written fails the call and names it.
  segments[0].slots[1].directory = dir / "missing";
  EXPECT_FALSE(hix->writeSplitTimeline(dir / "top.ptr", true, segments));
  EXPECT_EQ(messages(), (Lines{"E Cannot write the file \"" + dir / "missing" + "/rest.ptr\": No such file or directory",
                               "I When writing the timeline slots"}));
  // So does the top-level file.
  EXPECT_FALSE(hix->writeSplitTimeline(dir / "missing/top.ptr", true, segments));
  EXPECT_EQ(messages(), (Lines{"E Cannot write the file \"" + dir / "missing/top.ptr\": No such file or directory",
                               "I When writing the top level timeline"}));
}

}  // namespace
