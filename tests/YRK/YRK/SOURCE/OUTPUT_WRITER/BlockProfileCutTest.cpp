#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "TimelineWriterFixture.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWBlockExpansion.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"

// Block actions written as their members by the ITL and POR writers, with
// the profiles of the blocks cut over the members. PAR_BLK runs two SHOTs of
// 60 s side by side, at 0 and 60 s; LATE_BLK runs its only SHOT 30 s after
// its own start.
namespace {

const char* const kBlocks =
    "Nr_of_experiments: 1\n"
    "Experiment: CAM \"Camera\"\n"
    "  Nr_of_parameters: 1\n"
    "  Parameter: EXPOSURE \"Exposure time\"\n"
    "    Eng_type: REAL\n    Unit: sec\n    Eng_limits: 0.1 60\n    Default_value: 1\n"
    "  Nr_of_actions: 5\n"
    "  Action: SHOT \"One shot\"\n"
    "    Action_type: COMMAND\n    Action_parameters: EXPOSURE\n    Duration: 60 [sec]\n"
    "  Action: PAR_BLK \"Two shots side by side\"\n"
    "    Action_type: BLOCK\n    Run_type: PARALLEL\n"
    "    Run_actions: SHOT (EXPOSURE=2) 00:01:00 SHOT (EXPOSURE=3)\n"
    "  Action: LATE_BLK \"A shot after half a minute\"\n"
    "    Action_type: BLOCK\n    Run_type: RELATIVE\n"
    "    Run_actions: 00:00:30 SHOT (EXPOSURE=5)\n"
    "  Action: REL_NEST \"A shot at 20 s, the late block 5 s later\"\n"
    "    Action_type: BLOCK\n    Run_type: RELATIVE\n"
    "    Run_actions: 00:00:20 SHOT (EXPOSURE=4) 00:00:05 LATE_BLK\n"
    "  Action: PAR_NEST \"The late block beside a shot at 50 s\"\n"
    "    Action_type: BLOCK\n    Run_type: PARALLEL\n"
    "    Run_actions: LATE_BLK 00:00:50 SHOT (EXPOSURE=6)\n";

class BlockProfileCutTest : public TimelineWriterFixture {
 protected:
  void SetUp() override {
    TimelineWriterFixture::SetUp();
    DescriptionReaderCleanup();
    write("blocks.edf", kBlocks);
    DescriptionReaderSetBaseDir(dir.path().string().c_str());
    DescriptionReaderSetFileName("blocks.edf");
    ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING) << logger.text();
  }
  void TearDown() override {
    OWResetITLCreationDate();
    OWSetITLExpandBlocks(0);
    OWResetPORCreationDate();
    TimelineWriterFixture::TearDown();
  }

  // The entries of a timeline written by `writer` and read back, each as its
  // time in seconds from 01-Jan-2030, the call and the power profile.
  std::vector<std::string> writtenAndReadBack(const std::string& timeline, bool por) {
    write("in.itl", "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n" + timeline);
    EXPECT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
    const std::string name = por ? "POR_out.por" : "out.itl";
    if (por) {
      OWSetPORCreationDate(generationDate());
      writeWith(name, OWWritePORFile);
    } else {
      OWSetITLCreationDate(generationDate());
      OWSetITLExpandBlocks(1);
      writeWith(name, OWWriteITLFile);
    }
    EXPECT_LE(readTimeline(name), YRK_SEVERITY_WARNING) << logger.text() << read(name);
    std::vector<std::string> found;
    for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i)
      found.push_back(describeTimelineEntry(IRGetTimelineEntry(i), IRGetTimelineRefDate() - generationDate()));
    return found;
  }
};

struct CutCase {
  const char* name;
  const char* timeline;
  std::vector<std::string> entries;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class BlockProfileCutCases : public BlockProfileCutTest,
                             public ::testing::WithParamInterface<std::tuple<CutCase, bool>> {};

TEST_P(BlockProfileCutCases, TheLastMemberCarriesTheStepsBeforeTheNextBlocksFirstMember) {
  const CutCase& c = std::get<0>(GetParam());
  const bool por = std::get<1>(GetParam());
  EXPECT_EQ(writtenAndReadBack(c.timeline, por), c.entries) << (por ? "POR" : "ITL");
}

// PAR_BLK at 3600 s has 5 W from 0 and 7 W from 100 s; LATE_BLK at 3780 s has
// 9 W from 0, 4 W from 20 s and 6 W from 40 s, its SHOT starting at 30 s.
// The second SHOT of PAR_BLK (3660 s) keeps 5 W to 40 s, 7 W to 120 s, then
// carries LATE_BLK's 9 W (at 180 s from PAR_BLK's start) and 4 W (at 200 s);
// 6 W at 40 s lies after LATE_BLK's SHOT starts and is its own. That SHOT
// (3810 s) starts in the 4 W that began 10 s before it.
const CutCase kBackToBack{
    "back_to_back",
    "01:00:00 CAM * PAR_BLK (POWER_PROFILE = 00:00:00 5 [Watts] 00:01:40 7 [Watts])\n"
    "01:03:00 CAM * LATE_BLK (POWER_PROFILE = 00:00:00 9 [Watts] 00:00:20 4 [Watts] 00:00:40 6 [Watts])\n",
    {"3600.000 CAM * SHOT(EXPOSURE=2[sec] ENG) P=0.000:5.000",
     "3660.000 CAM * SHOT(EXPOSURE=3[sec] ENG) P=0.000:5.000,40.000:7.000,120.000:9.000,140.000:4.000",
     "3810.000 CAM * SHOT(EXPOSURE=5[sec] ENG) P=0.000:4.000,10.000:6.000"}};

// A following step that repeats the value in force (7 W) adds nothing; one
// that lies before the last step kept (shifted to 90 s, before 100 s) neither.
const CutCase kRepeated{
    "repeated_and_earlier_steps",
    "01:00:00 CAM * PAR_BLK (POWER_PROFILE = 00:00:00 5 [Watts] 00:01:40 7 [Watts])\n"
    "01:01:30 CAM * LATE_BLK (POWER_PROFILE = 00:00:00 8 [Watts] 00:00:20 7 [Watts] 00:00:40 6 [Watts])\n",
    {"3600.000 CAM * SHOT(EXPOSURE=2[sec] ENG) P=0.000:5.000",
     "3660.000 CAM * SHOT(EXPOSURE=3[sec] ENG) P=0.000:5.000,40.000:7.000",
     "3720.000 CAM * SHOT(EXPOSURE=5[sec] ENG) P=0.000:7.000,10.000:6.000"}};

// An entry of another kind between the blocks ends the carrying.
const CutCase kInterrupted{
    "interrupted",
    "01:00:00 CAM * PAR_BLK (POWER_PROFILE = 00:00:00 5 [Watts] 00:01:40 7 [Watts])\n"
    "01:02:30 CAM * SHOT\n"
    "01:03:00 CAM * LATE_BLK (POWER_PROFILE = 00:00:00 9 [Watts] 00:00:20 4 [Watts] 00:00:40 6 [Watts])\n",
    {"3600.000 CAM * SHOT(EXPOSURE=2[sec] ENG) P=0.000:5.000",
     "3660.000 CAM * SHOT(EXPOSURE=3[sec] ENG) P=0.000:5.000,40.000:7.000",
     "3750.000 CAM * SHOT(EXPOSURE)",
     "3810.000 CAM * SHOT(EXPOSURE=5[sec] ENG) P=0.000:4.000,10.000:6.000"}};

INSTANTIATE_TEST_SUITE_P(Writers, BlockProfileCutCases,
                         ::testing::Combine(::testing::Values(kBackToBack, kRepeated, kInterrupted),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<CutCase, bool>>& param) {
                           return std::string(std::get<0>(param.param).name) +
                                  (std::get<1>(param.param) ? "_POR" : "_ITL");
                         });

struct StartCase {
  const char* block;
  double offset;
  int found;
  double earliest;
};

// The earliest leaf of a block: LATE_BLK's SHOT at 30 s; REL_NEST's own SHOT
// at 20 s before LATE_BLK's at 55 s; PAR_NEST's LATE_BLK SHOT at 30 s, earlier than its own SHOT at
// 50 s; SHOT has no members.
TEST_F(BlockProfileCutTest, TheEarliestStartOfABlocksLeafMembers) {
  const std::vector<StartCase> cases = {
      {"LATE_BLK", 0.0, 1, 30.0}, {"LATE_BLK", 15.0, 1, 45.0}, {"REL_NEST", 0.0, 1, 20.0},
      {"PAR_NEST", 0.0, 1, 30.0}, {"PAR_BLK", 100.0, 1, 100.0}, {"SHOT", 0.0, 0, -1.0}};
  for (const StartCase& c : cases) {
    int found = 0;
    double earliest = -1.0;
    OWGetActionStartTime(DRGetActionL("CAM", c.block), "CAM", &found, &earliest, c.offset);
    EXPECT_EQ(found, c.found) << c.block;
    EXPECT_EQ(earliest, c.earliest) << c.block;
  }
}

}  // namespace
