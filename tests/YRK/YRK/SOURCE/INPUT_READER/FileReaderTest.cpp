// File types, logical lines, comments and revisions, fixed-column files,
// recursion, and the files handed whole to the next-generation hooks.
#include <cstdio>
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "tests/YRK/support/IncludeChains.h"
#include "tests/support/PathTexts.h"

namespace {

using FileReaderTest = InputReaderFixture;

// A file, the context it is included from, and the verdict expected from IRGetFileType.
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
  // The .json ending counts in either case but needs a prefix such as ITL_, or the default type is
  // taken with a warning. Content can overrule the name: POR_plan.itl is ITL or POR depending on
  // its first line, and an XML declaration is found behind blanks and empty lines. The default is
  // ITL, or PTR when the including file is a pointing file.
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
  // The names are passed bare, so the base directory must be set for the content to be found.
  IRSetBaseDirectory(dir.path().string().c_str());
  for (const TypeCase& c : cases) {
    write(c.name, c.content);
    IRResetErrorBuffer();
    logger.clear();
    // A refused file still reports its type; starting from -1 shows that the value was written by
    // the call.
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
  // Without descriptions each statement is refused at its last physical line.
  EXPECT_EQ(status, YRK_SEVERITY_ERROR);
  EXPECT_EQ(placedErrors(), (std::vector<std::string>{"Undefined experiment EXP @main.itl:11",
                                                      "Undefined experiment EXP @main.itl:12"}));
  crossCheckingOff();
  // The same file is read again, now without cross checks, to see what the joined lines became.
  // The break inside the quoted text turns into one blank, giving "a b".
  ASSERT_EQ(readTimeline("main.itl"), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(entries(), (std::vector<std::string>{"3600 EXP MODE ACTION(P=\"a b\")", "7200 EXP X"}));
  ASSERT_EQ(IRGetTimelineEntry(0)->nrOfMessages, 1);
  // The # inside the quotes belongs to the text, while the one after them starts a comment. The
  // text is attached to the statement that follows it.
  EXPECT_STREQ(IRGetTimelineEntry(0)->messages[0]->text, "keep # inside");
  ASSERT_EQ(IRGetNrOfLoadedFiles(), 1);
  EXPECT_EQ(IRGetLoadedFile(0)->hasRevision, 1);
  // Two revisions are listed below the $Log line, and the first one, at the top, is kept.
  EXPECT_STREQ(IRGetLoadedFile(0)->revision, "1.7");
  EXPECT_EQ(IRGetLoadedFile(0)->level, 1);
}

TEST_F(FileReaderTest, OverlongLineIsReportedOnceAndItsRestKeepsTheLineNumber) {
  const std::string line(1300, 'Q');
  readText(header() + line + "\n02:00:00 EXP X\n" + std::string(1278, 'R') + "\nNEXT\n");
  EXPECT_EQ(linesFrom("Input line too long", 2),
            (std::vector<std::string>{"InputReader: Error: Input line too long", "   In file main.itl at line 5"}));
  // The rest of the long line (an event label alone), the statement of an
  // experiment without description and the last word each fail at their line:
  // 1278 characters and the line end fill the buffer too, and the rest is the empty line end.
  EXPECT_EQ(placedErrors(), (std::vector<std::string>{"Input line too long @main.itl:5",
                                                      "Incomplete timeline entry, not enough items @main.itl:5",
                                                      "Undefined experiment EXP @main.itl:6",
                                                      "Input line too long @main.itl:7",
                                                      "Incomplete timeline entry, not enough items @main.itl:8"}))
      << allLines();
}

TEST_F(FileReaderTest, LineWithNulIsRefused) {
  crossCheckingOff();
  // The B after \0 is no octal digit, so the escape ends there and the line holds a NUL between A
  // and B.
  const char lines[] = "01:00:00 EXP A\0B\n02:00:00 EXP C\n";
  // The length is given because a string built from the pointer alone would end at the embedded
  // NUL. One is taken off for the terminator of the array.
  readText(header() + std::string(lines, sizeof lines - 1));
  EXPECT_TRUE(logged("InputReader: Error: Input line holds a NUL character")) << allLines();
  // The refused line is dropped as a whole; EXP A is not kept from the part before the NUL.
  EXPECT_EQ(entries(), std::vector<std::string>{"7200 EXP C"});
}

TEST_F(FileReaderTest, PORLinesContinueWithBackslashNAndReachTheRequestReader) {
  crossCheckingOff();
  // The doubled backslashes put a literal \n or \N at the end of a file line, which marks that the
  // text goes on. Revision lines start with C here, not with #.
  write("plan.por", "C $Log: plan.por $\nC Revision 2.1\n" +
                        porHeader(7, "2030-001T00:00:00Z", "2030-002T00:00:00Z", 1) +
                        porRequest("TAKE", "2030-001T01:00:00Z", 1) + "RTEXT     first\\n\nsecond \\N\nthird\n");
  ASSERT_EQ(readTimeline("plan.por"), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(IRGetTimelineVersion(), 7);
  EXPECT_STREQ(IRGetLoadedFile(0)->revision, "2.1");
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1);
  const DRParameterCall_t* text = IRGetTimelineEntry(0)->actionDef->actionCall->parameter[0];
  // The short form shows the first line of the text followed by dots; the complete text is in
  // longText, with each marker turned into a real line break.
  EXPECT_EQ(describeCall(text), "TEXT=\"first...\" RAW");
  EXPECT_STREQ(text->value->longText, "first\nsecond \nthird");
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
  // The two lines kept are read as statements (an event and what follows
  // it), which they are not.
  InputReaderInitialise();
  EXPECT_EQ(placedErrors(), (std::vector<std::string>{"Incomplete timeline entry, not enough items @fd.ptr:12",
                                                      "Invalid experiment identifier A @fd.ptr:13"}))
      << allLines();
  EXPECT_DOUBLE_EQ(IRGetPointingRefDate(), timeValue("01-Jan-2030"));
  EXPECT_EQ(IRPointingStartTimeFound, 1);

  CRSetting[PTR_C_CHAR_COMMENT].value.boolValue = 1;
  logger.clear();
  InputReaderInitialise();
  EXPECT_EQ(placedErrors(), std::vector<std::string>{"Invalid experiment identifier A @fd.ptr:13"});
}

TEST_F(FileReaderTest, FileAlreadyOpenHigherUpIsNotReadAgainWhateverItsName) {
  crossCheckingOff();
  // The three spellings lead to one file, so a comparison of name texts would miss the last two.
  for (const char* name : {"main.itl", "./main.itl", "sub/../main.itl"}) {
    // The directory has to exist, or the path through sub/.. may not resolve and the include would
    // fail for another reason.
    std::filesystem::create_directories(dir.path() / "sub");
    readText(header() + "Include_file: \"" + name + "\"\n01:00:00 EXP X\n");
    EXPECT_EQ(linesFrom("Recursive include", 2),
              (std::vector<std::string>{"InputReader: Error: Recursive include of file " + std::string(name),
                                        "   In file main.itl at line 5"}))
        << name << "\n"
        << allLines();
    EXPECT_EQ(entries(), std::vector<std::string>{"3600 EXP X"}) << name;
  }
}

TEST_F(FileReaderTest, AnIncludeChainBeyondTheDepthLimitEndsWithAnErrorNamingTheFile) {
  crossCheckingOff();
  // Each file includes the next before its own statement. The first one alone has a header; the
  // others take over its reference date and window.
  yrk_test::writeIncludeChain(dir.path(), "deep", ".itl", yrk_test::kDeepChainLength,
                              [](int i, const std::string& next) {
                                return (i == 0 ? header() : std::string()) + "Include_file: \"" + next +
                                       "\"\n01:00:00 EXP X\n";
                              });
  EXPECT_EQ(readTimeline("deep0.itl"), YRK_SEVERITY_ERROR);
  // deep0.itl counts as the first level, so deep63.itl is the 64th and its include of deep64.itl
  // is refused.
  EXPECT_EQ(linesFrom("nested deeper", 2),
            (std::vector<std::string>{kError + "Include of file deep64.itl nested deeper than 64 files",
                                      "   In file deep63.itl at line 1"}))
      << allLines();
  // After the refusal each open file goes on behind its include, which gives one statement from
  // each of deep0 to deep63.
  EXPECT_EQ(entries().size(), 64u);
}

TEST_F(FileReaderTest, MissingIncludeIsAnErrorAndTheReadGoesOn) {
  crossCheckingOff();
  // The result is an error although the statement after the include is still read; callers cannot
  // take an error to mean that nothing was stored.
  EXPECT_EQ(readText(header() + "Include_file: \"absent.itl\"\n01:00:00 EXP X\n"), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("InputReader: Error: Can not open timeline file absent.itl"));
  EXPECT_EQ(entries(), std::vector<std::string>{"3600 EXP X"});
}

// The hooks are plain function pointers and cannot carry state, so what they receive is left in
// this variable. Each call replaces the earlier content.
std::vector<std::string> hookTexts;
// The three hooks differ in what they are given: the XML one the file's text and name, the JSON
// one a path, the baseline one an open file.
void takeXml(const char* text, const char* name) { hookTexts = {text, name}; }
void takeJson(const char* path) { hookTexts = {path}; }
int takeBaseline(FILE* file) {
  // The empty start value keeps the result defined when nothing can be read from the file.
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
  // As each hook replaces the texts, this is what the last one called left behind, the baseline
  // being the last include.
  EXPECT_EQ(hookTexts, std::vector<std::string>{"baseline line\n"});
  // Emptying the list keeps the baseline text from being mistaken for the result of the next read.
  hookTexts.clear();
  ASSERT_EQ(readTimeline("plan.xml"), YRK_SEVERITY_OK);
  EXPECT_EQ(hookTexts, (std::vector<std::string>{"<?xml version=\"1.0\"?>\n<por/>\n", "plan.xml"}));
  // A list of directories: the path is that of the directory holding the file.
  InputReaderCleanup();
  InputReaderSetInputType(1, 0, 0);
  InputReaderSetTimelineName("ITL_plan.json");
  // The first directory of the list does not exist, so the file must be searched for in the
  // second. The JSON hook opens the file itself and therefore needs the complete path.
  InputReaderSetBaseDir(("/nonexistent;" + dir.path().string()).c_str());
  ASSERT_EQ(InputReaderReadFiles(), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(qent_test::eitherSeparator(hookTexts),
            qent_test::eitherSeparator(std::vector<std::string>{dir.path().string() + "/ITL_plan.json"}));

  // Without a hook the file cannot be read in any other way, so it is an error; a baseline file
  // differs, as the next test shows.
  yrkngParseXmlTimeline = nullptr;
  yrkngParseJsonTimeline = nullptr;
  EXPECT_EQ(readTimeline("plan.xml"), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("InputReader: Error: No parser available for XML timeline plan.xml"));
  EXPECT_EQ(readTimeline("ITL_plan.json"), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("InputReader: Error: No parser available for JSON timeline ITL_plan.json"));
}

TEST_F(FileReaderTest, BaselineWithoutItsReaderIsReadAsText) {
  crossCheckingOff();
  write("RBF_base.rbf", "Version: 1\n");
  readText(header() + "Include_file: \"RBF_base.rbf\"\n01:00:00 EXP X\n");
  // The text form of the baseline goes through the normal line reader, which takes its Version
  // line, and the including file then continues.
  EXPECT_EQ(entries(), std::vector<std::string>{"3600 EXP X"});
  ASSERT_EQ(IRGetNrOfSourceFiles(), 1);
  // The name is recorded without a Source_file keyword; being included is enough.
  EXPECT_STREQ(IRGetSourceFile(0), "RBF_base.rbf");
}

}  // namespace
