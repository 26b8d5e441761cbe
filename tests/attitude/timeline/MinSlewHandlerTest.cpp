#include "attitude/timeline/MinSlewHandler.h"
#include "tests/attitude/timeline/TimelineModule.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <sstream>

// The minimum-slew and minimum-gap table and its CSV file.
namespace {

using namespace qent_test;
using sims::MinSlewHandler;

const char kHeader[] = "from,to,slew,gap\n";

TEST(MinSlewHandlerTest, LookupsAreExactOrderedAndTakeTheFirstRow) {
  MinSlewHandler table;
  EXPECT_EQ(table.getMinimumSlewDuration("A", "B"), 0.0);  // defaults before the settings
  table.setDefaultMinimumSlewDuration(15.0);
  table.setDefaultMinimumGapDuration(120.0);
  ASSERT_TRUE(table.readFromCsvText(std::string(kHeader) +
                                        "A,B,30,600\n"
                                        "A,B,45,900\n"
                                        "\"X,Y\",B,10,20\r\n"
                                        " C,D,1e2,-5,ignored,cells\n"
                                        "#,anything,not,numbers\n",
                                    "table.csv"))
      << table.getReadFailure();
  struct Case {
    const char* before;
    const char* after;
    double slew;
    double gap;
  } cases[] = {
      {"A", "B", 30.0, 600.0},    // the first of two rows
      {"B", "A", 15.0, 120.0},    // the order matters
      {"a", "B", 15.0, 120.0},    // so does the case
      {"X,Y", "B", 10.0, 20.0},   // a quoted name keeps its comma
      {" C", "D", 100.0, -5.0},   // names are not trimmed; values are stored as read
      {"C", "D", 15.0, 120.0},
      {"#", "anything", 15.0, 120.0},  // the comment row is not a row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    EXPECT_EQ(table.getMinimumSlewDuration(c.before, c.after), c.slew);
    EXPECT_EQ(table.getMinimumGapDuration(c.before, c.after), c.gap);
  }
  EXPECT_EQ(table.getEntries().size(), 4u);

  std::ostringstream printed;
  table.dumpData(printed);
  EXPECT_EQ(printed.str(),
            "Minimum pointing slews and minimum default pointing block gap table: \n"
            "\n"
            "fromPointing -> toPointing: minSlewDuration (seconds) minGapDuration (seconds)\n" +
                std::string(78, '-') +
                "\n"
                "A -> B: 30 600\n"
                "A -> B: 45 900\n"
                "X,Y -> B: 10 20\n"
                " C -> D: 100 -5\n");
}

TEST(MinSlewHandlerTest, AFaultyFileLeavesTheTableEmptyAndNamesTheLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string failure;
  } cases[] = {
      {"three cells", "A,B,30\n", "at line 3: four cells expected, 3 found"},
      {"empty line", "A,B,30,600\n\nC,D,1,2\n", "at line 4: four cells expected, 1 found"},
      {"text in a number", "A,B,30s,600\n", "at line 3: durations \"30s\" and \"600\" must be numbers of seconds"},
      {"hash followed by text", "#x,B,slew,gap\n", "at line 3: durations"},
      {"not a finite number", "A,B,nan,1\n", "at line 3: durations"},
      {"open quote", "\"A,B,1,2\n", "quoted cell opened at line 3 is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MinSlewHandler table;
    ASSERT_TRUE(table.readFromCsvText(std::string(kHeader) + "P,Q,5,6\n", "t.csv"));
    EXPECT_FALSE(table.readFromCsvText(std::string(kHeader) + "P,Q,5,6\n" + c.text, "t.csv"));
    EXPECT_FALSE(table.hasDataEntries());  // the rows read before the fault go too
    EXPECT_NE(table.getReadFailure().find("Invalid minimum slew file t.csv"), std::string::npos);
    EXPECT_NE(table.getReadFailure().find(c.failure), std::string::npos) << table.getReadFailure();
  }
  MinSlewHandler headerOnly;
  EXPECT_TRUE(headerOnly.readFromCsvText(kHeader, "t.csv"));
  EXPECT_FALSE(headerOnly.hasDataEntries());
  std::ostringstream printed;
  headerOnly.dumpData(printed);
  EXPECT_EQ(printed.str(), "");
}

class MinSlewFileTest : public ::testing::Test, protected TimelineModule {
protected:
  TempDir dir;
};

TEST_F(MinSlewFileTest, LoadingReportsAFileThatCannotBeRead) {
  using namespace sims::ConfigDefinitions;
  setDouble(PID_AC_SLEWDURATIONMIN, 42.0);
  setDouble(PID_AG_GAPDURATIONMIN, 900.0);
  reloadAll();
  writeText(dir / "good.csv", std::string(kHeader) + "OBS,NADIR,300,1200\n");
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(timeline->loadMinSlewFile(dir / "good.csv"));
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("OBS -> NADIR: 300 1200"), std::string::npos);
  const sims::MinSlewHandler& table = timeline->getMinSlewHandler();
  EXPECT_EQ(table.getMinimumSlewDuration("OBS", "NADIR"), 300.0);
  // A pair without a row gets the settings.
  EXPECT_EQ(table.getMinimumSlewDuration("NADIR", "OBS"), 42.0);
  EXPECT_EQ(table.getMinimumGapDuration("NADIR", "OBS"), 900.0);

  struct Case {
    std::string path;
    std::string error;
  } cases[] = {{dir / "missing.csv", "E Cannot read minimum slew file " + dir / "missing.csv" + ": No such file or directory"},
               {dir / "bad.csv", "E Invalid minimum slew file " + dir / "bad.csv" + " at line 3: four cells expected, 3 found"}};
  writeText(dir / "bad.csv", std::string(kHeader) + "A,B,1,2\nA,B,3\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    clearMessages();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(timeline->loadMinSlewFile(c.path));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // an empty table prints nothing
    EXPECT_EQ(messages(), (Lines{c.error}));
    EXPECT_FALSE(table.hasDataEntries());
  }
}

}  // namespace
