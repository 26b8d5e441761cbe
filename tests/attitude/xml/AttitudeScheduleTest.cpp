#include "XmlTestSupport.h"
#include "attitude/xml/AttitudeSchedule.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using qent_test::messageLines;
using Lines = std::vector<std::string>;
using namespace sims::ScheduleDefinitions;

// 2030-01-01T00:00:00 in seconds past 2000-01-01T12:00:00.
const double k2030 = 10957.5 * 86400.0;

// "2030-01-01Thh:mm:00" for a time of day given in minutes.
std::string at(int minutes) {
  char text[32];
  std::snprintf(text, sizeof text, "2030-01-01T%02d:%02d:00", minutes / 60, minutes % 60);
  return text;
}

std::string observation(int priority, int iteration, int start, int end, int reference = -1) {
  return "<observation type='observation' mnemonic='OBS_" + std::to_string(priority) +
         "' name='N' attitudeRequirement='prime'>\n"
         "<subsystemName>CAM</subsystemName><schedulingPriority>" +
         std::to_string(priority) + "</schedulingPriority><schedulingIteration>" + std::to_string(iteration) +
         "</schedulingIteration>\n<utcStart>" + at(start) + "</utcStart><utcEnd>" + at(end) + "</utcEnd>" +
         (reference >= 0 ? "<utcReference>" + at(reference) + "</utcReference>" : std::string()) +
         "<valid>true</valid></observation>\n";
}

std::string attitude(const char* type, int start, int end, const std::string& observations = "") {
  return std::string("<attitude type='") + type + "'>\n<utcStart>" + at(start) + "</utcStart><utcEnd>" + at(end) +
         "</utcEnd><valid>false</valid>\n" + observations + "</attitude>\n";
}

std::string schedule(const std::string& body, const std::string& rootAttributes = "") {
  return "<AttitudeSchedule" + rootAttributes + ">\n" + body + "</AttitudeSchedule>\n";
}

class AttitudeScheduleTest : public ::testing::Test {
protected:
  Lines messages() const { return messageLines(*module.messages, "AttitudeSchedule"); }
  bool read(const std::string& text) {
    module.messages->resetMessageBuffer();
    document = text;
    return reader.initialiseSchedule(document.c_str());
  }

  qent_test::ModuleFixture module;
  sims::AttitudeSchedule reader{&module.registry};
  std::string document;
};

TEST_F(AttitudeScheduleTest, AValidScheduleIsKeptWithItsObservationsByPriority) {
  reader.setFileTraceData("schedule.xml");
  const std::string body = "<utcStart>" + at(0) + "</utcStart><utcEnd>" + at(600) + "</utcEnd>\n" +
                           attitude("OBSERVATION", 60, 120,
                                    observation(3, 1, 50, 130) + observation(1, 2, 70, 80, 75) +
                                        observation(1, 1, 90, 100)) +
                           attitude("slew", 120, 180);
  ASSERT_TRUE(read(schedule(body, " xmlns:xsi='x' xsi:schemaLocation='s' id='4'"))) << testing::PrintToString(messages());
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(reader.getScheduleIsLoaded());
  EXPECT_FALSE(reader.getScheduleHasErrors());
  const auto& blocks = reader.getAttitudeBlockVector();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].attitudeType, ATTITUDE_OBSERVATION);
  EXPECT_EQ(blocks[1].attitudeType, ATTITUDE_SLEW);
  EXPECT_EQ(blocks[0].utcStart, k2030 + 3600.0);
  EXPECT_EQ(blocks[0].lineNumber, 3);
  const auto& observations = blocks[0].observationBlocks;
  ASSERT_EQ(observations.size(), 3u);
  EXPECT_EQ(observations[0].schedulingPriority * 10 + observations[0].schedulingIteration, 11);
  EXPECT_EQ(observations[1].schedulingPriority * 10 + observations[1].schedulingIteration, 12);
  EXPECT_EQ(observations[2].schedulingPriority * 10 + observations[2].schedulingIteration, 31);
  // The first observation reaches beyond its attitude block on both sides: confined to it.
  EXPECT_EQ(observations[2].utcStart, k2030 + 3600.0);
  EXPECT_EQ(observations[2].utcEnd, k2030 + 7200.0);
  EXPECT_EQ(observations[1].utcReference, k2030 + 75 * 60.0);
  EXPECT_EQ(observations[1].attitudeRequirement, REQUIREMENT_PRIME);
  EXPECT_EQ(observations[2].lineNumber, 5);
  double start = 0.0;
  double end = 0.0;
  ASSERT_TRUE(reader.getScheduleTimeRange(start, end));
  EXPECT_EQ(start, k2030);
  EXPECT_EQ(end, k2030 + 36000.0);
}

TEST_F(AttitudeScheduleTest, DumpWritesEveryBlockAndObservation) {
  ASSERT_TRUE(read(schedule(attitude("observation", 60, 120, observation(2, 1, 60, 90, 70)) +
                            attitude("slew", 120, 180))));
  std::ostringstream out;
  reader.dumpAttitudeSchedule(out);
  EXPECT_EQ(out.str(),
            "Attitude Schedule is loaded  = TRUE\n"
            "Attitude Schedule has errors = FALSE\n"
            "Found 2 attitude blocks\n"
            "Attitude block: 1 (index = 0)\n"
            "   Block start time = 2030-01-01T01:00:00\n"
            "   Block end time   = 2030-01-01T02:00:00\n"
            "   Attitude valid   = FALSE\n"
            "   Found 1 observation block\n"
            "   Observation block: 1 (index = 0)\n"
            "      Observation type     = observation\n"
            "      Observation mnemonic = OBS_2\n"
            "      Attitude requirement = PRIME\n"
            "      Found 1 subsystem name\n"
            "         Subsystem name = CAM\n"
            "      Scheduling priority  = 2\n"
            "      Scheduling iteration = 1\n"
            "      Block start time     = 2030-01-01T01:00:00\n"
            "      Block end time       = 2030-01-01T01:30:00\n"
            "      Reference time       = 2030-01-01T01:10:00\n"
            "      Observation valid    = TRUE\n"
            "Attitude block: 2 (index = 1)\n"
            "   Block start time = 2030-01-01T02:00:00\n"
            "   Block end time   = 2030-01-01T03:00:00\n"
            "   Attitude valid   = FALSE\n"
            "   No observation blocks found\n");
  double start = 0.0;
  double end = 0.0;
  ASSERT_TRUE(reader.getScheduleTimeRange(start, end));
  EXPECT_EQ(start, k2030 + 3600.0);
  EXPECT_EQ(end, k2030 + 3 * 3600.0);
}

struct ScheduleCase {
  const char* name;
  std::string text;
  bool loaded;
  Lines expected;
};

TEST_F(AttitudeScheduleTest, FaultsAreReportedWhereTheyAre) {
  const char* ctx = "I When parsing the Attitude Schedule";
  const std::vector<ScheduleCase> cases = {
      {"schema locations without namespace",
       schedule(attitude("slew", 0, 10), " xsi:schemaLocation='a'\n xsi:noNamespaceSchemaLocation='b'"),
       true,
       {"E [<attitude schedule>:2] Redundant no namespace schema location", "I Namespace schema location already defined",
        ctx, "E [<attitude schedule>:2] Missing XSI namespace definition", "I Schema location based on XSI namespace",
        ctx}},
      {"no attitude blocks",
       schedule("<utcStart>" + at(0) + "</utcStart><utcEnd>" + at(10) + "</utcEnd>\n"),
       true,
       {"E [<attitude schedule>:0] No attitude blocks found", ctx}},
      {"observation block missing",
       schedule(attitude("slew", 0, 10) + attitude("observation", 10, 20)),
       true,
       {"E [<attitude schedule>:5] No observation blocks found in attitude block", "I When parsing attitude block"}},
      {"unknown attitude type",
       schedule("<attitude\n type='nadir'><utcStart>" + at(0) + "</utcStart><utcEnd>" + at(1) +
                "</utcEnd><valid>true</valid></attitude>"),
       true,
       {"E [<attitude schedule>:3] Invalid attitude type nadir", "I When parsing attitude block"}},
      {"zero duration", schedule(attitude("slew", 10, 10)), true,
       {"E [<attitude schedule>:2] Attitude block end time same as start time",
        "I Attitude block shall have non-zero duration", ctx}},
      {"touching blocks, then one wholly before", schedule(attitude("slew", 0, 10) + attitude("slew", 10, 20) +
                                                           attitude("slew", 0, 5)),
       true, {"E [<attitude schedule>:8] Attitude block before previous block", ctx}},
      {"overlap", schedule(attitude("slew", 0, 10) + attitude("slew", 5, 20)), true,
       {"E [<attitude schedule>:5] Attitude block overlapping with previous block", ctx}},
      {"outside the overall period",
       schedule("<utcStart>" + at(5) + "</utcStart><utcEnd>" + at(15) + "</utcEnd>\n" + attitude("slew", 0, 20)), true,
       {"E [<attitude schedule>:3] Attitude block start time before overall start time",
        "E [<attitude schedule>:3] Attitude block end time after overall end time", ctx}},
      {"observation after its block, reference outside",
       schedule(attitude("observation", 0, 10, observation(1, 1, 20, 30) + observation(2, 1, 2, 8, 9))), true,
       {"E [<attitude schedule>:4] Observation block end time before start time",
        "E [<attitude schedule>:7] Invalid observation block reference time",
        "I Reference time outside observation time range", ctx}},
      {"duplicate priority and iteration",
       schedule(attitude("observation", 0, 10, observation(1, 1, 0, 5) + observation(1, 1, 5, 10))), true,
       {"E [<attitude schedule>:2] Observations with duplicate scheduling priority found",
        "I Considering both priority and iteration values", ctx}},
      {"priority zero", schedule(attitude("observation", 0, 10, observation(0, 1, 0, 5))), true,
       {"E [<attitude schedule>:5] Invalid scheduling priority value 0", "I Value shall be greater than zero",
        "I When parsing observation block", "I When parsing attitude block"}},
      {"not well formed", "<AttitudeSchedule>\n<attitude>\n</AttitudeSchedule>", false,
       {"E [<attitude schedule>:3] Attitude Schedule parse error: invalid closing tag name", ctx}},
      {"wrong root", "<Schedule/>", false,
       {"E [<attitude schedule>:1] Unknown element <Schedule> defined as root element",
        "E [<attitude schedule>:0] Mandatory element <AttitudeSchedule> not defined as root element", ctx}},
  };
  for (const ScheduleCase& c : cases) {
    EXPECT_FALSE(read(c.text)) << c.name;
    EXPECT_EQ(reader.getScheduleIsLoaded(), c.loaded) << c.name;
    EXPECT_TRUE(reader.getScheduleHasErrors()) << c.name;
    EXPECT_EQ(messages(), c.expected) << c.name;
  }
}

TEST_F(AttitudeScheduleTest, BlocksReadWithoutFaultAreKeptWhenOthersFail) {
  EXPECT_FALSE(read(schedule(attitude("slew", 0, 10) + attitude("bogus", 10, 20) + attitude("slew", 20, 30))));
  ASSERT_EQ(reader.getAttitudeBlockVector().size(), 2u);
  EXPECT_EQ(reader.getAttitudeBlockVector()[1].utcStart, k2030 + 1200.0);
}

TEST_F(AttitudeScheduleTest, EmptyTextAndTimeRangeWithoutBlocks) {
  ASSERT_TRUE(read(schedule(attitude("slew", 0, 10))));
  EXPECT_TRUE(read(""));
  EXPECT_FALSE(reader.getScheduleIsLoaded());
  EXPECT_FALSE(reader.getScheduleHasErrors());
  EXPECT_TRUE(reader.getAttitudeBlockVector().empty());
  double start = 1.0;
  double end = 2.0;
  EXPECT_FALSE(reader.getScheduleTimeRange(start, end));
  EXPECT_EQ(start, 1.0);
  EXPECT_EQ(messages(), (Lines{"E Cannot get Attitude Schedule time range", "I No attitude blocks have been found"}));
}

}  // namespace
