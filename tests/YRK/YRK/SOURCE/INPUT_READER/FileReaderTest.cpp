// File types, logical lines, comments and revisions, fixed-column files,
// recursion, and the files handed whole to the next-generation hooks.
#include <cstdio>
#include <string>
#include <vector>

#include "InputReaderFixture.h"

namespace {

using FileReaderTest = InputReaderFixture;

struct TypeCase {
  std::string name;
  std::string content;
  int isPointing;
  int pointingAllowed;
  int result;
  int type;
  std::vector<std::string> messages;  // the published lines
};

TEST_F(FileReaderTest, TypeComesFromTheNameUnlessTheContentSaysOtherwise) {
  const std::string por = "POR_ 12345 SCIENCE\n";
  const std::vector<TypeCase> cases = {
      {"ITL_plan.json", "{}", 0, 0, 1, IR_FILE_JSON, {}},
      {"OTL_plan.JSON", "{}", 0, 0, 1, IR_FILE_JSON, {}},
      {"plan.json", "{}", 0, 0, 1, IR_FILE_ITL,
       {"InputReader: Warning: No file type found for include file plan.json", "   Info: Assuming default file type ITL"}},
      {"POR_plan.itl", "Version: 1\n", 0, 0, 1, IR_FILE_ITL, {}},
      {"POR_plan.itl", por, 0, 0, 1, IR_FILE_POR, {}},
      {"plan.lor", "", 0, 0, 1, IR_FILE_POR, {}},
      {"notes.txt", "  \n\t<?XML version=\"1.0\"?>\n", 0, 0, 1, IR_FILE_XML, {}},
      {"RBF_base.dat", "", 0, 0, 1, IR_FILE_RBF, {}},
      {"a.ptr", "", 0, 1, 1, IR_FILE_PTR, {}},
      {"a.ptr", "", 0, 0, 0, IR_FILE_PTR,
       {"InputReader: Error: Illegal PTR include file a.ptr", "   Info: PTR include not allowed for POR or ITL"}},
      {"a.itl", "", 1, 1, 0, IR_FILE_ITL,
       {"InputReader: Error: Illegal ITL include file a.itl", "   Info: ITL include not allowed for PTR"}},
      {"doc.xml", "", 1, 1, 0, IR_FILE_XML,
       {"InputReader: Error: Illegal XML include file doc.xml", "   Info: XML include not allowed for PTR"}},
      {"ITL_a.json", "", 1, 1, 1, IR_FILE_JSON, {}},
      {"abc", "", 1, 1, 1, IR_FILE_PTR,
       {"InputReader: Warning: No file type found for include file abc", "   Info: Assuming default file type PTR"}},
  };
  IRSetBaseDirectory(dir.path().string().c_str());
  for (const TypeCase& c : cases) {
    write(c.name, c.content);
    IRResetErrorBuffer();
    logger.clear();
    int type = -1;
    EXPECT_EQ(IRGetFileType(c.name.c_str(), c.isPointing, c.pointingAllowed, &type), c.result) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    IRPublishErrorBuffer(YRK_SEVERITY_OK, 0);
    EXPECT_EQ(logger.lines(), c.messages) << c.name;
  }
}

TEST_F(FileReaderTest, ContinuationsCommentsAndRevisionsMakeLogicalLines) {
  const int status = readText(header() +
                              "# $Log: main.itl $\n"
                              "# Revision 1.7  2029/12/01 tester\n"
                              "# Revision 1.6  2029/11/01 tester\n"
                              "Comment: \"keep # inside\" # cut here\n"
                              "01:00:00 EXP MODE \\\n"
                              "   ACTION(P=\"a\\\n"
                              "b\") # trailing \"quote\n"
                              "02:00:00 EXP X\n");
  ASSERT_EQ(status, YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(statements().size(), 2u);
  EXPECT_EQ(statements()[0].items,
            (std::vector<std::string>{"01:00:00", "EXP", "MODE", "ACTION (1)", "P=\"a b\""}));
  EXPECT_EQ(statements()[0].messages, (std::vector<std::string>{"keep # inside"}));
  EXPECT_EQ(statements()[0].line, 11);  // the statement's last physical line
  EXPECT_EQ(statements()[1].line, 12);
  ASSERT_EQ(IRGetNrOfLoadedFiles(), 1);
  EXPECT_EQ(IRGetLoadedFile(0)->hasRevision, 1);
  EXPECT_STREQ(IRGetLoadedFile(0)->revision, "1.7");
  EXPECT_EQ(IRGetLoadedFile(0)->level, 1);
}

TEST_F(FileReaderTest, OverlongLineIsReportedOnceAndItsRestKeepsTheLineNumber) {
  const std::string line(1300, 'Q');
  readText(header() + line + "\n02:00:00 EXP X\n" + std::string(1278, 'R') + "\nNEXT\n");
  EXPECT_EQ(linesFrom("Input line too long", 2),
            (std::vector<std::string>{"InputReader: Error: Input line too long", "   In file main.itl at line 5"}));
  ASSERT_EQ(statements().size(), 3u) << allLines();
  EXPECT_EQ(statements()[0].items, std::vector<std::string>{std::string(1300 - 1279, 'Q')});
  EXPECT_EQ(statements()[0].line, 5);
  EXPECT_EQ(statements()[1].line, 6);
  // 1278 characters and the line end fill the buffer too; the rest is the empty line end.
  EXPECT_EQ(statements()[2].items, std::vector<std::string>{"NEXT"});
  EXPECT_EQ(statements()[2].line, 8);
  EXPECT_TRUE(logged("   In file main.itl at line 7"));
}

TEST_F(FileReaderTest, LineWithNulIsRefused) {
  const char lines[] = "01:00:00 EXP A\0B\n02:00:00 EXP C\n";
  readText(header() + std::string(lines, sizeof lines - 1));
  EXPECT_TRUE(logged("InputReader: Error: Input line holds a NUL character")) << allLines();
  ASSERT_EQ(statements().size(), 1u);
  EXPECT_EQ(statements()[0].items, (std::vector<std::string>{"02:00:00", "EXP", "C"}));
}

TEST_F(FileReaderTest, PORLinesContinueWithBackslashNAndReachTheLineHandler) {
  write("plan.por",
        "C $Log: plan.por $\n"
        "C Revision 2.1\n"
        "POR_ 7\n"
        "ABS 2030-001T00:00:00Z 2030-002T00:00:00Z 1\n"
        "H1 first\\n\n"
        "second \\N\n"
        "third\n");
  ASSERT_EQ(readTimeline("plan.por"), YRK_SEVERITY_OK) << allLines();
  const std::vector<ir_test::PORLine>& lines = ir_test::doubles().porLines;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text, "C $Log: plan.por $");  // comment lines are the analysers' to skip
  EXPECT_EQ(lines[2].analyser, "header1");
  EXPECT_EQ(lines[3].analyser, "header2");
  EXPECT_EQ(lines[4].analyser, "record");
  EXPECT_EQ(lines[4].text, "H1 first\nsecond \nthird");
  EXPECT_EQ(lines[4].lineNumbers, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(IRGetTimelineVersion(), 7);
  EXPECT_STREQ(IRGetLoadedFile(0)->revision, "2.1");
  EXPECT_EQ(ir_test::doubles().porFilesCompleted, 1);
}

TEST_F(FileReaderTest, StrictPointingFileSkipsItsCommentLinesAndReadsEmbeddedKeywords) {
  CRPTRStricktVOXAInput = 1;
  write("fd.ptr",
        "CE Ref_date: 01-Jan-2030\n"
        "CE \n"
        "Start_time: 00:00:00\n"
        "C comment\n"
        "C-- ignore the rest\n"
        "cs short comment\n"
        "C123 numbered\n"
        "C*** stars\n"
        "cCcC box\n"
        "# hash\n"
        "X\n"
        "Ckept\n"
        "BLOCK A=1\n");
  InputReaderCleanup();
  InputReaderSetInputType(0, 0, 1);
  InputReaderSetPointingName("fd.ptr");
  ASSERT_EQ(InputReaderInitialise(), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(statements().size(), 2u);
  EXPECT_EQ(statements()[0].items, std::vector<std::string>{"Ckept"});
  EXPECT_EQ(statements()[1].items, (std::vector<std::string>{"BLOCK", "A=1"}));
  EXPECT_DOUBLE_EQ(IRGetPointingRefDate(), timeValue("01-Jan-2030"));
  EXPECT_EQ(IRPointingStartTimeFound, 1);

  CRSetting[PTR_C_CHAR_COMMENT].value.boolValue = 1;
  ir_test::resetDoubles();
  ASSERT_EQ(InputReaderInitialise(), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(statements().size(), 1u);
  EXPECT_EQ(statements()[0].items[0], "BLOCK");
}

TEST_F(FileReaderTest, FileAlreadyOpenHigherUpIsNotReadAgainWhateverItsName) {
  for (const char* name : {"main.itl", "./main.itl", "sub/../main.itl"}) {
    ir_test::resetDoubles();
    std::filesystem::create_directories(dir.path() / "sub");
    readText(header() + "Include_file: \"" + name + "\"\n01:00:00 EXP X\n");
    EXPECT_EQ(linesFrom("Recursive include", 2),
              (std::vector<std::string>{"InputReader: Error: Recursive include of file " + std::string(name),
                                        "   In file main.itl at line 5"}))
        << name << "\n"
        << allLines();
    EXPECT_EQ(statements().size(), 1u) << name;
  }
}

TEST_F(FileReaderTest, MissingIncludeIsAnErrorAndTheReadGoesOn) {
  EXPECT_EQ(readText(header() + "Include_file: \"absent.itl\"\n01:00:00 EXP X\n"), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("InputReader: Error: Can not open timeline file absent.itl"));
  EXPECT_EQ(statements().size(), 1u);
}

std::vector<std::string> hookTexts;
void takeXml(const char* text, const char* name) { hookTexts = {text, name}; }
void takeJson(const char* path) { hookTexts = {path}; }
int takeBaseline(FILE* file) {
  char line[64] = "";
  std::fgets(line, sizeof line, file);
  hookTexts = {line};
  return 1;
}

TEST_F(FileReaderTest, WholeFilesGoToTheirHooksAndAnUnsetHookIsAnError) {
  write("plan.xml", "<?xml version=\"1.0\"?>\n<por/>\n");
  write("ITL_plan.json", "{}\n");
  write("RBF_base.rbf", "baseline line\n");
  yrkngParseXmlTimeline = takeXml;
  yrkngParseJsonTimeline = takeJson;
  yrkngReadResourceBaseline = takeBaseline;
  readText(header() +
           "Include_file: \"plan.xml\"\nInclude_file: \"ITL_plan.json\"\nInclude_file: \"RBF_base.rbf\"\n");
  EXPECT_EQ(hookTexts, std::vector<std::string>{"baseline line\n"});
  hookTexts.clear();
  ASSERT_EQ(readTimeline("plan.xml"), YRK_SEVERITY_OK);
  EXPECT_EQ(hookTexts, (std::vector<std::string>{"<?xml version=\"1.0\"?>\n<por/>\n", "plan.xml"}));
  // A list of directories: the path is that of the directory holding the file.
  InputReaderCleanup();
  InputReaderSetInputType(1, 0, 0);
  InputReaderSetTimelineName("ITL_plan.json");
  InputReaderSetBaseDir(("/nonexistent;" + dir.path().string()).c_str());
  ASSERT_EQ(InputReaderReadFiles(), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(hookTexts, std::vector<std::string>{dir.path().string() + "/ITL_plan.json"});

  yrkngParseXmlTimeline = nullptr;
  yrkngParseJsonTimeline = nullptr;
  EXPECT_EQ(readTimeline("plan.xml"), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("InputReader: Error: No parser available for XML timeline plan.xml"));
  EXPECT_EQ(readTimeline("ITL_plan.json"), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("InputReader: Error: No parser available for JSON timeline ITL_plan.json"));
}

TEST_F(FileReaderTest, BaselineWithoutItsReaderIsReadAsText) {
  write("RBF_base.rbf", "Version: 1\n");
  readText(header() + "Include_file: \"RBF_base.rbf\"\n01:00:00 EXP X\n");
  EXPECT_EQ(statements().size(), 1u);
  ASSERT_EQ(IRGetNrOfSourceFiles(), 1);
  EXPECT_STREQ(IRGetSourceFile(0), "RBF_base.rbf");
}

}  // namespace
