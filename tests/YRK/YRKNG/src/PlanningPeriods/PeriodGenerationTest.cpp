// Planning period definitions: resolution, and periods from a duration, a
// child definition by frequency or by mapping file.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "tests/YRK/YRKNG/src/PlanningPeriods/PlanningPeriodsFixture.h"
#include "tests/support/Fifo.h"
#include "tests/support/PathTexts.h"

namespace {

using yrkng::PlanningPeriodDef;

// "<index> [<start>, <end>]" for every generated period, by index.
std::vector<std::string> periodsOf(const PlanningPeriodDef& definition) {
  std::vector<std::string> lines;
  for (int index = definition.getFirstPeriod(); definition.getHasPeriodData() && index <= definition.getLastPeriod();
       ++index) {
    PlanningPeriodDef::Window window;
    if (!definition.getPeriodWindow(index, window)) continue;
    char text[96];
    std::snprintf(text, sizeof text, "%d [%.3f, %.3f]", index, window.first, window.second);
    lines.push_back(text);
  }
  return lines;
}

class PeriodGenerationTest : public pp_test::PlanningPeriodsFixture {
protected:
  PlanningPeriodDef* define(const std::string& name) {
    auto* definition = new PlanningPeriodDef(name);
    registry().addPlanningPeriodDef(definition);
    return definition;
  }
  PlanningPeriodDef* timeBased(const std::string& name, double start, double duration) {
    PlanningPeriodDef* definition = define(name);
    definition->setStartTime(start);
    definition->setDuration(duration);
    return definition;
  }
  // The child definition ORBIT of 100 s periods from 0 (when `withChild`), and
  // a parent mapping its periods through cp.map, written with `mapping`.
  PlanningPeriodDef* mappedParent(const std::string& name, const std::string& mapping, bool withChild = true) {
    write("cp.map", mapping);
    if (withChild) timeBased("ORBIT", 0.0, 100.0);
    PlanningPeriodDef* parent = define(name);
    parent->setChildDefName("ORBIT");
    parent->setMappingFileName("cp.map");
    return parent;
  }
  // A child definition of 100 s periods from 0 and its parent grouping them.
  PlanningPeriodDef* parentOfSeconds(int frequency) {
    timeBased("ORBIT", 0.0, 100.0);
    PlanningPeriodDef* parent = define("CP");
    parent->setChildDefName("ORBIT");
    parent->setChildFrequency(frequency);
    return parent;
  }
};

TEST_F(PeriodGenerationTest, DurationPeriodsAreNumberedFromTheStartTime) {
  PlanningPeriodDef* definition = timeBased("MTP", 100.0, 50.0);
  ASSERT_TRUE(definition->resolvePlanningPeriod());
  const struct {
    double start, end;
    std::vector<std::string> periods;
  } cases[] = {
      // The last period is produced whole: it starts before the range ends.
      {100, 260, {"1 [100.000, 149.999]", "2 [150.000, 199.999]", "3 [200.000, 249.999]", "4 [250.000, 299.999]"}},
      // A range starting in the later half of period 2 still begins with
      // period 2, and its head is covered.
      {190, 210, {"2 [150.000, 199.999]", "3 [200.000, 249.999]"}},
      {160, 190, {"2 [150.000, 199.999]"}},
      // A start inside the 1 ms gap begins with the next period.
      {149.9995, 160, {"2 [150.000, 199.999]"}},
      {100, 100, {}},
  };
  for (const auto& c : cases) {
    definition->resetPeriods();
    definition->generatePeriods(c.start, c.end);
    EXPECT_EQ(periodsOf(*definition), c.periods) << c.start << " " << c.end;
  }
  definition->resetPeriods();
  definition->generatePeriods(190, 260);
  int index = 0;
  EXPECT_TRUE(definition->getPeriodIndex(195.0, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(definition->getPeriodIndex(199.9995, index));  // the gap belongs to no period
  EXPECT_TRUE(definition->getPeriodIndex(199.999, index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(definition->getPeriodIndex(200.0, index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(takeConfigMessages(), std::vector<std::string>{});
}

TEST_F(PeriodGenerationTest, GenerationNeedsResolutionAndHappensOncePerReset) {
  PlanningPeriodDef* definition = timeBased("MTP", 100.0, 50.0);
  definition->generatePeriods(100, 200);
  EXPECT_FALSE(definition->getHasPeriodData());
  ASSERT_TRUE(definition->resolvePlanningPeriod());
  definition->generatePeriods(100, 120);
  definition->generatePeriods(100, 400);  // already generated: unchanged
  EXPECT_EQ(periodsOf(*definition), std::vector<std::string>{"1 [100.000, 149.999]"});
  EXPECT_EQ(definition->getFirstPeriodWindow(), PlanningPeriodDef::Window(100.0, 149.999));
  definition->resetPeriods();
  EXPECT_EQ(definition->getFirstPeriodWindow(), PlanningPeriodDef::Window(0.0, 0.0));
  EXPECT_EQ(definition->getLastPeriod(), 0);
  definition->generatePeriods(99, 400);
  EXPECT_EQ(periodsOf(*definition), std::vector<std::string>{});
  EXPECT_EQ(takeConfigMessages(),
            std::vector<std::string>{"Error Cannot create periods for MTP; start time is before that defined in the "
                                     "periods definition file"});
}

TEST_F(PeriodGenerationTest, ResolutionRefusesWhatGenerationCannotUse) {
  const int depth = CRNrOfFileLevels;
  CRAddExtLoadedFile("defs.xml");
  timeBased("ZERO", 0.0, 0.0)->setFileLocation(3);
  timeBased("NEGATIVE", 0.0, -5.0)->setFileLocation(4);
  PlanningPeriodDef* noFrequency = define("NO_FREQUENCY");
  noFrequency->setChildDefName("ZERO");
  noFrequency->setChildFrequency(0);
  noFrequency->setFileLocation(5);
  PlanningPeriodDef* missing = define("MISSING");
  missing->setChildDefName("NOWHERE");
  missing->setChildFrequency(2);
  missing->setFileLocation(6);
  // A chain of children that comes back: A -> B -> C -> A.
  for (const char* names : {"AB", "BC", "CA"}) {
    PlanningPeriodDef* link = define(std::string(1, names[0]));
    link->setChildDefName(std::string(1, names[1]));
    link->setChildFrequency(2);
    link->setFileLocation(7);
  }
  PlanningPeriodDef* unmapped = define("UNMAPPED");
  unmapped->setChildDefName("ZERO");
  unmapped->setMappingFileName("absent.map");
  unmapped->setFileLocation(8);

  for (int i = 0; i < registry().getNrOfPlanningPeriodDef(); ++i)
    EXPECT_FALSE(registry().getPlanningPeriodDef(i)->resolvePlanningPeriod()) << i;
  EXPECT_FALSE(registry().getPlanningPeriodDef("ZERO")->isTimeBasedDefinition());
  EXPECT_FALSE(missing->isChildBasedDefinition());
  EXPECT_FALSE(unmapped->isChildBasedDefinition());
  EXPECT_EQ(registry().getPlanningPeriodDef("A")->getChildDefPtr(), nullptr);
  const std::string base = CRGetBaseDirectory();
  EXPECT_EQ(qent_test::eitherSeparator(takeConfigMessages()),
            qent_test::eitherSeparator(std::vector<std::string>{
                "Error Invalid duration 0 for planning period definition ZERO: it must be positive @ In file defs.xml at line 3",
                "Error Invalid duration -5 for planning period definition NEGATIVE: it must be positive @ In file defs.xml at line 4",
                "Error Invalid child frequency 0 for planning period definition NO_FREQUENCY: it must be positive @ In file "
                "defs.xml at line 5",
                "Error Could not find child definition: NOWHERE @ In file defs.xml at line 6",
                "Error Planning period definition A is its own child through B @ In file defs.xml at line 7",
                "Error Planning period definition B is its own child through C @ In file defs.xml at line 7",
                "Error Planning period definition C is its own child through A @ In file defs.xml at line 7",
                "Warning Could not open mapping file " + base + "/absent.map @ In file defs.xml at line 8",
            }));
  // Nothing refused generates, and nothing recurses.
  registry().generatePlanningPeriods(0, 1000);
  EXPECT_FALSE(registry().getPlanningPeriodDef("A")->getHasPeriodData());
  CRRemoveExtLoadedFile();
  EXPECT_EQ(CRNrOfFileLevels, depth);
}

// A FIFO named as a mapping file is a file that cannot be opened: opening it
// would wait for ever for a writer.
TEST_F(PeriodGenerationTest, AFifoAsMappingFileIsNotOpened) {
  const int depth = CRNrOfFileLevels;
  CRAddExtLoadedFile("defs.xml");
  timeBased("ORBIT", 0.0, 100.0);
  ASSERT_TRUE(qent_test::makeFifo(path("fifo.map")));
  PlanningPeriodDef* fifoMapped = define("FIFO_MAPPED");
  fifoMapped->setChildDefName("ORBIT");
  fifoMapped->setMappingFileName("fifo.map");
  fifoMapped->setFileLocation(9);
  EXPECT_TRUE(qent_test::returnsPromptly(path("fifo.map"), [&] {
    for (int i = 0; i < registry().getNrOfPlanningPeriodDef(); ++i) registry().getPlanningPeriodDef(i)->resolvePlanningPeriod();
  }));
  EXPECT_FALSE(fifoMapped->isChildBasedDefinition());
  const std::string base = CRGetBaseDirectory();
  EXPECT_EQ(qent_test::eitherSeparator(takeConfigMessages()),
            qent_test::eitherSeparator(std::vector<std::string>{"Warning Could not open mapping file " + base +
                                                                "/fifo.map @ In file defs.xml at line 9"}));
  CRRemoveExtLoadedFile();
  EXPECT_EQ(CRNrOfFileLevels, depth);
}

TEST_F(PeriodGenerationTest, FrequencyGroupsConsecutiveChildPeriods) {
  PlanningPeriodDef* parent = parentOfSeconds(3);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(registry().getPlanningPeriodDef(i)->resolvePlanningPeriod());
  // Child periods 1 to 7 cover [0, 700); the parent generates its child first.
  parent->generatePeriods(0, 700);
  EXPECT_EQ(periodsOf(*parent),
            (std::vector<std::string>{"1 [0.000, 199.999]", "2 [200.000, 499.999]", "3 [500.000, 699.999]"}));
  EXPECT_EQ(parent->getChildPeriods(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(parent->getChildPeriods(2), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(parent->getChildPeriods(3), (std::vector<int>{6, 7}));
  EXPECT_EQ(parent->getChildPeriods(4), std::vector<int>{});
  // A range that ends inside a gap of the child finds no end period.
  registry().getPlanningPeriodDef("ORBIT")->resetPeriods();
  parent->resetPeriods();
  parent->generatePeriods(0, 100.0005);
  EXPECT_EQ(periodsOf(*parent), std::vector<std::string>{});
  EXPECT_EQ(takeConfigMessages(),
            std::vector<std::string>{"Error Cannot create periods for CP; Cannot find child period index for end time"});
}

TEST_F(PeriodGenerationTest, MappingFileListsTheChildPeriodsOfEachParent) {
  write("cp.map",
        "# parent first last\r\n"
        "1 1 3\r\n"
        "\n"
        "2 3 4 trailing words\r"
        "0 1 5\n"
        "4 0 2\n"
        "2 7 4\n"
        "   # indented comment\n"
        "3\n"
        "5 6 6\n");
  timeBased("ORBIT", 0.0, 100.0);
  PlanningPeriodDef* parent = define("CP");
  parent->setChildDefName("ORBIT");
  parent->setMappingFileName("cp.map");
  parent->setFileLocation(12);
  CRAddExtLoadedFile("defs.xml");
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(registry().getPlanningPeriodDef(i)->resolvePlanningPeriod());
  CRRemoveExtLoadedFile();
  const std::string mapping = "In file " + std::string(CRGetBaseDirectory()) + "/cp.map at line ";
  // Lines count from 0, comments included; a short line reads its missing numbers as 0.
  EXPECT_EQ(takeConfigMessages(), (std::vector<std::string>{
                                      "Error Duplicate child index found in parent: 1 @ " + mapping + "3",
                                      "Error Cannot use parent period index = 0 @ " + mapping + "4",
                                      "Error Cannot use child period index = 0 @ " + mapping + "5",
                                      "Error childEndPeriod before childStartPeriod @ " + mapping + "0",
                                      "Error Cannot use child period index = 0 @ " + mapping + "8",
                                  }));
  parent->generatePeriods(150, 450);
  // Child 3 belongs to parents 1 and 2, whose hulls then overlap; only
  // children that start or end inside the range are used.
  EXPECT_EQ(periodsOf(*parent), (std::vector<std::string>{"1 [100.000, 299.999]", "2 [200.000, 399.999]"}));
  EXPECT_EQ(parent->getChildPeriods(1), (std::vector<int>{2, 3}));
  EXPECT_EQ(parent->getChildPeriods(2), (std::vector<int>{3, 4}));
  EXPECT_EQ(parent->getChildPeriods(5), std::vector<int>{});
  EXPECT_EQ(takeConfigMessages(),
            std::vector<std::string>{"Error Cannot create periods for CP; Overlapping periods generated from mapping. "
                                     "Period [1] overlaps with period [2]"});
}

// A child listed by several parents is reported with each earlier parent, in
// ascending order of the parents.
TEST_F(PeriodGenerationTest, MappingReportsEachEarlierParentOfARepeatedChild) {
  mappedParent("CP", "3 5 6\n1 5 5\n2 4 5\n");
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(registry().getPlanningPeriodDef(i)->resolvePlanningPeriod());
  const std::string mapping = "In file " + std::string(CRGetBaseDirectory()) + "/cp.map at line ";
  EXPECT_EQ(takeConfigMessages(), (std::vector<std::string>{
                                      "Error Duplicate child index found in parent: 3 @ " + mapping + "1",
                                      "Error Duplicate child index found in parent: 1 @ " + mapping + "2",
                                      "Error Duplicate child index found in parent: 3 @ " + mapping + "2",
                                  }));
}

// A child repeated by many parents names the first ten earlier ones and
// counts the rest, so a file repeating one child on each of its lines gives
// reports in proportion to its length, not to its square.
TEST_F(PeriodGenerationTest, ARepeatedChildNamesTenEarlierParentsAndCountsTheRest) {
  std::string lines;
  for (int parent = 13; parent >= 1; --parent) lines += std::to_string(parent) + " 7 7\n";
  for (int line = 0; line < 3000; ++line) lines += "14 8 8\n";
  mappedParent("CP", lines);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(registry().getPlanningPeriodDef(i)->resolvePlanningPeriod());
  const std::string mapping = "In file " + std::string(CRGetBaseDirectory()) + "/cp.map at line ";
  // The buffer keeps the first hundred messages and counts them all.
  const int reported = CRErrorBuffer.nrOfReported;
  const std::vector<std::string> messages = takeConfigMessages();
  // Lines 1 to 12 name the 1 to 12 parents before them, in ascending order;
  // the last of the 13 (parent 1, line 12) names parents 2 to 11 and counts
  // 12 and 13.
  ASSERT_EQ(messages.size(), 100u);
  EXPECT_EQ(messages[10], "Error Duplicate child index found in parent: 9 @ " + mapping + "5");
  const std::vector<std::string> lastOfSeven(messages.begin() + 66, messages.begin() + 77);
  std::vector<std::string> expected;
  for (int parent = 2; parent <= 11; ++parent)
    expected.push_back("Error Duplicate child index found in parent: " + std::to_string(parent) + " @ " + mapping + "12");
  expected.push_back("Error Duplicate child index found in 2 more parents @ " + mapping + "12");
  EXPECT_EQ(lastOfSeven, expected);
  EXPECT_EQ(messages[77], "Error Duplicate child index found in parent: 14 @ " + mapping + "14");
  // 1 + 2 + ... + 10 for lines 1 to 10, then 11 each for lines 11 and 12;
  // child 8, repeated by one parent on 3,000 lines: at most 11 reports a
  // line, where naming every earlier entry would take 4.5 million.
  int expectedReports = 55 + 11 + 11;
  for (int earlier = 1; earlier < 3000; ++earlier) expectedReports += std::min(earlier, 10) + (earlier > 10 ? 1 : 0);
  EXPECT_EQ(reported, expectedReports);
}

// A line mapping a long range of children is read in time proportional to the
// range (the search for duplicates once took every earlier child for each
// one): 50,000 children within a second, four times as many at most about four
// times slower (best of three, with a margin for a loaded machine).
TEST_F(PeriodGenerationTest, AMappingOfALongRangeIsReadInTimeProportionalToIt) {
  timeBased("ORBIT", 0.0, 100.0);
  const auto seconds = [this](int children) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      PlanningPeriodDef* parent = mappedParent("CP" + std::to_string(children) + "_" + std::to_string(run),
                                               "1 1 " + std::to_string(children) + "\n", false);
      const auto start = std::chrono::steady_clock::now();
      EXPECT_TRUE(parent->resolvePlanningPeriod());
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  };
  ASSERT_TRUE(registry().getPlanningPeriodDef(0)->resolvePlanningPeriod());
  const double base = seconds(50000);
  EXPECT_LT(base, 1.0);
  const double longer = seconds(200000);
  EXPECT_LT(longer, 8 * base + 0.05) << base << " s, four times as many " << longer << " s";
  EXPECT_EQ(takeConfigMessages(), std::vector<std::string>{});
}

// A mapping keeps every child index of its ranges: beyond a million in all,
// the line that would exceed it is refused at once (2,000,000,000 children
// would take all memory), a number beyond the integers reading as the largest.
TEST_F(PeriodGenerationTest, AMappingOfMoreThanAMillionChildrenIsRefusedAtItsLine) {
  PlanningPeriodDef* parent =
      mappedParent("CP", "1 1 999999\n2 1000000 1000001\n3 1 2000000000\n4 1 99999999999999999999\n5 1000000 1000000\n");
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(registry().getPlanningPeriodDef(i)->resolvePlanningPeriod());
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
  const std::string mapping = "In file " + std::string(CRGetBaseDirectory()) + "/cp.map at line ";
  const std::string refused = "Error Too many child periods in mapping file, at most 1000000 @ " + mapping;
  EXPECT_EQ(takeConfigMessages(), (std::vector<std::string>{refused + "1", refused + "2", refused + "3"}));
  // The million is reached by the last line; the refused ones mapped nothing.
  parent->generatePeriods(99999950, 100000050);
  EXPECT_EQ(parent->getChildPeriods(5), std::vector<int>{1000000});
  EXPECT_EQ(parent->getChildPeriods(2), std::vector<int>{});
}

TEST_F(PeriodGenerationTest, MappingWithValidityTimesIsReportedAsUnsupported) {
  PlanningPeriodDef* parent = mappedParent("CP", "1 1 2\n2 3 4\n");
  parent->setChildFrequency(2);
  parent->setValidityEndTime(300.0);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(registry().getPlanningPeriodDef(i)->resolvePlanningPeriod());
  parent->generatePeriods(0, 400);
  EXPECT_EQ(periodsOf(*parent), (std::vector<std::string>{"1 [0.000, 199.999]", "2 [200.000, 399.999]"}));
  EXPECT_EQ(takeConfigMessages(),
            std::vector<std::string>{"Error Cannot create periods for CP; Validity time is currently not supported"});
}

TEST_F(PeriodGenerationTest, RegistryNarrowsTheRangeUntilEveryDefinitionCoversIt) {
  timeBased("HOURS", 0.0, 3600.0);
  timeBased("LATE", 5000.0, 1000.0);
  define("EMPTY");  // no periods: never narrows
  ASSERT_TRUE(registry().resolve());
  registry().generatePlanningPeriods(5000.0, 9000.0);
  double start = 0;
  double end = 0;
  registry().getValidTimelineRange(start, end);
  // HOURS starts at 3600 before 5000 and ends at 10799.999; LATE ends at 8999.999.
  EXPECT_EQ(start, 5000.0);
  EXPECT_DOUBLE_EQ(end, 8999.999);
  EXPECT_EQ(periodsOf(*registry().getPlanningPeriodDef("HOURS")),
            (std::vector<std::string>{"2 [3600.000, 7199.999]", "3 [7200.000, 10799.999]"}));

  yrkng::YRKNGSingletons::destroy();
  registry().generatePlanningPeriods(10.0, 20.0);
  registry().getValidTimelineRange(start, end);
  EXPECT_EQ(start, 10.0);
  EXPECT_EQ(end, 20.0);
}

}  // namespace
