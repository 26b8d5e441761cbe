#include <algorithm>
#include <cstdio>

#include "DescriptionReaderFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "tests/YRK/support/IncludeChains.h"

namespace {

class FileReaderTest : public DescriptionReaderFixture {
 protected:
  std::string base() const { return "   (Base directory: " + dir.path().string() + ")"; }
};

TEST_F(FileReaderTest, MessagesOfIncludedFilesCarryTheIncludeChain) {
  write("outer.edf", "# outer\nInclude_file: \"inner.edf\"\n");
  write("inner.edf", "\n\nBogus: X\n");
  EXPECT_EQ(load("Data_bus: BUS\nInclude: \"outer.edf\"\n"), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Unknown keyword Bogus found", "   In file inner.edf at line 3",
                        "   Called from line 2 of file outer.edf\n   Called from line 2 of file zorix.edf", base()}));
  ASSERT_EQ(DRGetNrOfLoadedFiles(), 3);
  EXPECT_STREQ(DRGetLoadedFile(2)->fileName, "inner.edf");
  EXPECT_EQ(DRGetLoadedFile(2)->fileLevel, 3);
  EXPECT_EQ(DRGetLoadedFile(3), nullptr);
}

TEST_F(FileReaderTest, OnlyTheFirstTracedMessageShowsTheBaseDirectory) {
  load("Bogus: A\nBogus: B\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Unknown keyword Bogus found", "   In file zorix.edf at line 1", base(),
                        "DescriptionReader: Error: Unknown keyword Bogus found", "   In file zorix.edf at line 2"}))
      << allLines();
}

// A file opened by an absolute name, a drive's included, is named as it was
// opened; a relative one under the base directory.
TEST_F(FileReaderTest, APositionNamesTheFileWhereItWasOpened) {
  DRSetBaseDirectory("/plans");
  const struct {
    const char* name;
    const char* position;
  } cases[] = {
      {"edf/cam.edf", "in file /plans/edf/cam.edf at line 7"},
      {"/abs/cam.edf", "in file /abs/cam.edf at line 7"},
      {"C:\\plans\\cam.edf", "in file C:\\plans\\cam.edf at line 7"},
  };
  DRTraceEntry_t** const stack = DRTraceStack;
  const int levels = DRNrOfFileLevels;
  for (const auto& c : cases) {
    DRTraceEntry_t entry{};
    std::snprintf(entry.fileName, sizeof entry.fileName, "%s", c.name);
    entry.lineNumber = 7;
    DRTraceEntry_t* reading[] = {&entry};
    DRTraceStack = reading;
    DRNrOfFileLevels = 1;
    char position[256] = "";
    DRGetPosition(position, sizeof position, 0);
    EXPECT_STREQ(position, c.position) << c.name;
  }
  DRTraceStack = stack;
  DRNrOfFileLevels = levels;
}

TEST_F(FileReaderTest, CommentsStringsAndContinuationLines) {
  load("# heading \"with a quote\n"
       "Data_bus: B1 \"a # b\" # trailing comment\n"
       "Data_bus: B2 \"x \\\n"
       "  # y\"\n"
       "Data_bus: B3 \"one\\\n"
       "two\"\n"
       "Data_bus: B4 \\\n"
       "  \"two blanks\"\n");
  EXPECT_EQ(DRGetErrorSeverity(), YRK_SEVERITY_OK) << allLines();
  EXPECT_STREQ(DRGetDataBusL("B1")->description, "a # b");
  EXPECT_STREQ(DRGetDataBusL("B2")->description, "x   # y");
  EXPECT_STREQ(DRGetDataBusL("B3")->description, "one two");
  EXPECT_STREQ(DRGetDataBusL("B4")->description, "two blanks");
}

TEST_F(FileReaderTest, MessagesNameThePhysicalLineOfTheirItem) {
  load("Data_bus: B1 \\\n"
       "  \"described\" \\\n"
       "  X=\n"
       "Data_bus: B2\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: No value specified for item X", "   In file zorix.edf at line 3"}));
  EXPECT_EQ(DRGetDataBusL("B1"), nullptr);
  EXPECT_NE(DRGetDataBusL("B2"), nullptr);
}

TEST_F(FileReaderTest, AnEmptyLineEndsAContinuedStatement) {
  load("Data_bus: B1 \\\n\nB2\n");
  EXPECT_NE(DRGetDataBusL("B1"), nullptr);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: No keyword separator (:) found for B2", "   In file zorix.edf at line 3"}));
}

TEST_F(FileReaderTest, ALastLineEndingInABackslashIsStillRead) {
  load("Data_bus: B1 \\");
  EXPECT_NE(DRGetDataBusL("B1"), nullptr) << allLines();
}

TEST_F(FileReaderTest, ATooLongLineIsDroppedAndItsRestReadUnderTheSameNumber) {
  load("Data_bus: B0\nData_bus: B1" + std::string(1300, ' ') + "\"tail\"\nData_bus: B2\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Input line too long", "   In file zorix.edf at line 2"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid (non-label) keyword tail", "   In file zorix.edf at line 2"}));
  EXPECT_NE(DRGetDataBusL("B0"), nullptr);
  EXPECT_EQ(DRGetDataBusL("B1"), nullptr);
  EXPECT_NE(DRGetDataBusL("B2"), nullptr);
}

// A NUL byte would cut the line there unseen ("Local_memory: 1\0 6" read as 1):
// the line and the statement it continues are refused.
TEST_F(FileReaderTest, ALineHoldingANulIsRefusedWithItsStatement) {
  const char text[] = "Data_bus: B0\nData_bus: B1 \\\n  \"a\0b\"\nData_bus: B2\nBogus: X\n";
  load(std::string(text, sizeof text - 1));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Input line holds a NUL character", "   In file zorix.edf at line 3"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Unknown keyword Bogus found", "   In file zorix.edf at line 5"}));
  EXPECT_NE(DRGetDataBusL("B0"), nullptr);
  EXPECT_EQ(DRGetDataBusL("B1"), nullptr);
  EXPECT_NE(DRGetDataBusL("B2"), nullptr);
}

// 1278 characters and the line end fill a piece: the line is too long, and
// having no rest, the lines after it keep their numbers.
TEST_F(FileReaderTest, LinesAfterALineFillingAPieceKeepTheirNumbers) {
  load("Data_bus: B0" + std::string(1266, ' ') + "\nBogus: X\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Input line too long", "   In file zorix.edf at line 1"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Unknown keyword Bogus found", "   In file zorix.edf at line 2"}));
  EXPECT_EQ(DRGetDataBusL("B0"), nullptr);
}

TEST_F(FileReaderTest, RecursiveAndMissingIncludesEndOnlyThatInclude) {
  write("self.edf", "Data_bus: S1\nInclude_file: \"self.edf\"\nData_bus: S2\n");
  load("Include_file: \"self.edf\"\nInclude_file: \"missing.edf\"\nData_bus: M1\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Recursive include of file self.edf", "   In file self.edf at line 2",
                        "   Called from line 1 of file zorix.edf"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Can not open description file missing.edf at " +
                            (dir.path() / "missing.edf").generic_string() + ": No such file or directory",
                        "   In file zorix.edf at line 2"}));
  for (const char* bus : {"S1", "S2", "M1"}) EXPECT_NE(DRGetDataBusL(bus), nullptr) << bus;
  EXPECT_EQ(DRGetNrOfLoadedFiles(), 2);
}

TEST_F(FileReaderTest, AnIncludeChainBeyondTheDepthLimitEndsWithAnErrorNamingTheFile) {
  yrk_test::writeIncludeChain(dir.path(), "deep", ".edf", yrk_test::kDeepChainLength,
                              [](int i, const std::string& next) {
                                return "Data_bus: B" + std::to_string(i) + "\nInclude_file: \"" + next + "\"\n";
                              });
  EXPECT_EQ(loadFrom(dir.path().string(), "deep0.edf"), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Include of file deep64.edf nested deeper than 64 files",
                        "   In file deep63.edf at line 2"}));
  EXPECT_NE(DRGetDataBusL("B63"), nullptr);
  EXPECT_EQ(DRGetDataBusL("B64"), nullptr);
  EXPECT_EQ(DRGetNrOfLoadedFiles(), 64);
}

TEST_F(FileReaderTest, AFileIncludingItselfUnderAnyOfItsNamesIsReadOnce) {
  const std::vector<std::string> names = yrk_test::spellingsOf(dir.path(), "self.edf");
  std::string text = "Data_bus: SELF\n";
  for (const std::string& name : names) text += "Include_file: \"" + name + "\"\n";
  write("self.edf", text);
  EXPECT_EQ(loadFrom(dir.path().string(), "self.edf"), YRK_SEVERITY_ERROR);
  EXPECT_EQ(DRGetNrOfLoadedFiles(), 1);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_TRUE(hasLines({"DescriptionReader: Error: Recursive include of file " + names[i],
                          "   In file self.edf at line " + std::to_string(i + 2)}));
}

struct IncludeCase {
  const char* line;
  const char* message;
};

TEST_F(FileReaderTest, IncludeStatementsNeedOneFileName) {
  write("other.edf", "Data_bus: OTHER\n");
  const IncludeCase cases[] = {
      {"Include_file:", "Error: No filename found for keyword Include_file"},
      {"Include_file: other.edf", "Error: Expected a string value for keyword Include_file"},
      {"INCLUDE: \"\"", "Error: Empty filename for keyword INCLUDE"},
      {"Include_file: \"other.edf\" \"other.edf\"", "Warning: Only one value expected for keyword Include_file"},
  };
  for (const IncludeCase& c : cases) {
    load(std::string(c.line) + "\n");
    EXPECT_TRUE(logged(c.message)) << c.line << "\n" << allLines();
    EXPECT_EQ(DRGetDataBusL("OTHER"), nullptr) << c.line;
  }
}

TEST_F(FileReaderTest, RevisionCommentsAfterALogTagNameTheFileVersion) {
  write("a.edf", "# $Log: a.edf $\n# Revision 3.1 more\n# Revision 3.2\nData_bus: A\n");
  write("b.edf", "# Revision 9.9\nData_bus: B\n");
  write("c.edf", "# $Log: c.edf $\nData_bus: C\n# Revision 1.1\n");
  load("Include_file: \"a.edf\"\nInclude_file: \"b.edf\"\nInclude_file: \"c.edf\"\n");
  ASSERT_EQ(DRGetNrOfLoadedFiles(), 4);
  EXPECT_EQ(DRGetLoadedFile(0)->hasVersion, 0);
  EXPECT_EQ(DRGetLoadedFile(1)->hasVersion, 1);
  EXPECT_STREQ(DRGetLoadedFile(1)->version, "3.1");
  EXPECT_EQ(DRGetLoadedFile(1)->fileLevel, 2);
  EXPECT_EQ(DRGetLoadedFile(2)->hasVersion, 0);
  EXPECT_EQ(DRGetLoadedFile(3)->hasVersion, 0);
}

}  // namespace
