#include <gtest/gtest.h>

#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/LoggerCapture.h"
#include "tests/YRK/support/TrackedMemory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

class UnitUtilsTest : public ::testing::Test {
 protected:
  void load(const std::string& text) {
    qent_test::writeText(dir / "units.def", text);
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(dir.path().string().c_str());
    YRKUnitUtilsInitialise();
  }
  void TearDown() override {
    YRKUnitUtilsCleanup();
    YRKUnitsSetErrorFile(nullptr);
  }
  qent_test::TempDir dir;
};

TEST_F(UnitUtilsTest, ConvertsWithinASet) {
  load("W power 1\nkW power 1000 # kilo\n\nsec time 1\nkm%x length 1e3x\n");
  ASSERT_EQ(YRKUnitUtilsHasError(), 0);
  double result = -1;
  EXPECT_EQ(YRKConvertValue("kW", "W", &result, 2), 1);
  EXPECT_EQ(result, 2000);
  EXPECT_EQ(YRKConvertValue("W", "KW", &result, 2), 1);
  EXPECT_EQ(result, 0.002);
  result = -1;
  EXPECT_EQ(YRKConvertValue("kW", "sec", &result, 2), 0);
  EXPECT_EQ(YRKConvertValue("", "nothing", &result, 5), 1);
  EXPECT_EQ(result, 5);
  EXPECT_EQ(YRKConvertValue("kW", "", &result, 7), 0);
  EXPECT_EQ(YRKConvertValue("abc", "ABC", &result, 8), 1);
  EXPECT_EQ(result, 8);
  EXPECT_EQ(YRKConvertValue("abc", "W", &result, 9), 0);
  EXPECT_EQ(YRKUnitDef[YRKFindUnitDefIndex("km%x")]->factor, 1000);
  EXPECT_EQ(YRKGetNrOfUnitsInSet("kw"), 2);
  EXPECT_EQ(YRKGetUnitInSet("W", 1)->factor, 1000);
  EXPECT_EQ(YRKGetUnitInSet("W", 2), nullptr);
}

TEST_F(UnitUtilsTest, CaseClashesResolveToTheFirstAndAreWarnedWithAnErrorFile) {
  const std::string text = "mW power 0.001\nMW power 1e6\nW power 1\n";
  yrk_test::LoggerCapture logger;
  load(text);
  EXPECT_EQ(YRKUnitUtilsHasError(), 0);
  EXPECT_TRUE(logger.lines().empty());  // like every message of the reader
  double result = 0;
  EXPECT_EQ(YRKConvertValue("MW", "mW", &result, 3), 1);
  EXPECT_EQ(result, 3);
  YRKUnitsSetErrorFile(stdout);
  load(text);
  EXPECT_TRUE(logger.contains("YRKUnitUtils: Warning: Unit MW clashes with unit mW"));
  EXPECT_TRUE(logger.contains("   Info: In file units.def at line 2"));
}

// The table grows from nothing through the allocator's reallocation.
TEST_F(UnitUtilsTest, ReadsInMemoryDebugModeAndReleasesEverything) {
  yrk_test::TrackedMemoryScope tracked;
  load("W power 1\nkW power 1000\n");
  EXPECT_EQ(YRKUnitUtilsHasError(), 0);
  EXPECT_EQ(YRKNrOfUnitDefs, 2);
  YRKUnitUtilsCleanup();
  EXPECT_EQ(YRKMemoryUtilsCleanup(), 1);  // no block left, no unknown pointer
}

TEST_F(UnitUtilsTest, ConversionsThatOverflowAreRefused) {
  load("huge big 1e300\nhuge2 big 1e300\ntiny big 1e-300\n");
  ASSERT_EQ(YRKUnitUtilsHasError(), 0);
  double result = -1;
  EXPECT_EQ(YRKConvertValue("huge", "tiny", &result, 1e10), 0);
  EXPECT_EQ(result, -1);
  // Only the product overflows: the result itself fits.
  EXPECT_EQ(YRKConvertValue("huge", "huge2", &result, 1e300), 1);
  EXPECT_EQ(result, 1e300);
  EXPECT_EQ(YRKConvertValue("tiny", "huge", &result, 2), 1);
  EXPECT_EQ(result, 0);  // underflow stays a number
}

TEST_F(UnitUtilsTest, FaultyLinesFailTheReadingAndKeepEarlierDefinitions) {
  const std::string faulty[] = {"W power 1\nkm length\n", "W power 1\nkm length 1000 extra\n",
                                "W power 1\nkm length x\n", "W power 1\n" + std::string(1300, 'a') + "\n",
                                "W power 1\nkm length 0\n", "W power 1\nkm length 1e999\n",
                                "W power 1\nkm length -1000\n", "W power 1\nkm length -0.001\n",
                                std::string("W power 1\nkm length 1000\0 junk\n", 31)};
  for (const std::string& text : faulty) {
    load(text);
    EXPECT_EQ(YRKUnitUtilsHasError(), 1) << text;
    EXPECT_EQ(YRKNrOfUnitDefs, 1);
  }
  // Messages go out only when an error file is chosen; they carry '%' as data.
  yrk_test::LoggerCapture logger;
  YRKUnitsSetErrorFile(stdout);
  load("W power 1\nkm length x%s\n");
  EXPECT_TRUE(logger.contains("YRKUnitUtils: Error: Invalid conversion factor x%s"));
  EXPECT_TRUE(logger.contains("   Info: In file units.def at line 2"));
  load(std::string("W power 1\nkm length 1000\0 junk\n", 31));
  EXPECT_TRUE(logger.contains("YRKUnitUtils: Error: Input line holds a NUL character"));
}

TEST_F(UnitUtilsTest, EmptyFileAndSecondInitialise) {
  load("# comments only\n\n");
  EXPECT_EQ(YRKUnitUtilsHasError(), 0);
  EXPECT_EQ(YRKNrOfUnitDefs, 0);
  load(std::string("x") + std::string(44, 'u') + " set 1\n");
  EXPECT_EQ(std::string(YRKUnitDef[0]->unitText).size(), 39u);
  YRKUnitsSetBaseDir("/nonexistent");
  YRKUnitUtilsInitialise();  // already loaded: returns at once without error
  EXPECT_EQ(YRKUnitUtilsHasError(), 0);
  YRKUnitUtilsCleanup();
  YRKUnitUtilsInitialise();
  EXPECT_EQ(YRKUnitUtilsHasError(), 1);
}

}  // namespace
