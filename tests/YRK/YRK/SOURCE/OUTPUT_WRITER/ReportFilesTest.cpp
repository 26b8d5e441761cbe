#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"
#include "outputfile/OutputFile.h"
#include "tests/YRK/support/ReaderFixture.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

enum { MODES = 14, ACTIONS = 16, VERSIONS = 19 };

// A run's report files written from readers filled by hand: a configuration
// with one include and a versioned timeline whose reference date is 06:00.
class ReportFilesTest : public yrk_test::ReaderFixture {
 protected:
  void SetUp() override {
    OWClearMessages();
    for (int& written : CRWriteOutputFile) written = 0;
    for (int id : {MODES, ACTIONS, VERSIONS}) CRWriteOutputFile[id] = 1;
    CRGetYRKBooleanSetting(WRITE_FILES_HEADERS);  // installs the defaults first
    for (int id : kSwitches) saved.push_back(CRSetting[id].value.boolValue);
    setting(WRITE_FILES_HEADERS, 1);
    setting(OUTFILES_IN_SUBDIR, 0);
    setting(OUTPUT_CSV_FORMAT, 0);
    config = {{"yrk.cfg", 1, 1, "v7"}, {"power.cfg", 2, 1, "p2"}, {"data.cfg", 3, 0, ""}};
    for (CRLoadedFile_t& file : config) configList.push_back(&file);
    CRLoadedFile = configList.data();
    CRNrOfLoadedFiles = static_cast<int>(configList.size());
    timeline = {{"plan.itl", 1, 1, "R3"}};
    timelineList = {&timeline[0]};
    IRLoadedFile = timelineList.data();
    IRNrOfLoadedFiles = 1;
    std::snprintf(IRTimelineName, sizeof IRTimelineName, "plan.itl");
    IRTimelineRefDate = timeOf("16-December-2026_06:00:00");
    IRTimelineStartTime = 3600;
    IRTimelineEndTime = 7200;
    IRTimelineVersion = 3;
    out = dir / "out";
    fs::create_directory(out);
    OutputWriterSetOutputDir(out.c_str());
  }
  void TearDown() override {
    OutputWriterCleanup();
    CRLoadedFile = nullptr;
    CRNrOfLoadedFiles = 0;
    IRLoadedFile = nullptr;
    IRNrOfLoadedFiles = 0;
    CRExecDirectoryDefined = 0;
    CRITLHasNoHeader = 0;
    for (size_t i = 0; i < saved.size(); ++i) setting(kSwitches[i], saved[i]);
  }
  static void setting(int id, int value) { CRSetting[id].value.boolValue = value; }
  // The whole run: set-up, then closing the files.
  static void run() {
    OutputWriterInitialise();
    OutputWriterCleanup();
  }
  std::string messages() const {
    std::string text;
    for (int i = 0; i < OWGetNrOfMessages(); ++i) text += std::string(OWGetMessage(i)) + "\n";
    return text;
  }
  // A written file with its generation time masked.
  static std::string masked(const std::string& path) {
    return std::regex_replace(qent_test::readText(path), std::regex("Generation Time: [^ ]+ "),
                              "Generation Time: * ");
  }

  static constexpr int kSwitches[] = {WRITE_FILES_HEADERS, OUTFILES_IN_SUBDIR, OUTPUT_CSV_FORMAT};
  std::vector<int> saved;
  std::vector<CRLoadedFile_t> config;
  std::vector<CRLoadedFile_t*> configList;
  std::vector<IRLoadedFile_t> timeline;
  std::vector<IRLoadedFile_t*> timelineList;
  std::string out;
};

TEST_F(ReportFilesTest, HeadersPreamblesAndVersions) {
  run();
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(OutputWriterDirectoryName(), out);
  for (const char* name : {"actions.out", "versions.out"})
    EXPECT_EQ(masked(dir / ("out/" + std::string(name))),
              qent_test::readText(qent_test::fixturePath(std::string("YRK/output_writer/") + name)))
        << name;
  // Relative times carry the reference's time of day: the timeline starts
  // one hour after 06:00.
  EXPECT_NE(qent_test::readText(dir / "out/actions.out").find("Start_time: 07:00:00\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "out/timeline.out"));  // not selected
}

TEST_F(ReportFilesTest, HeaderSwitches) {
  struct Case {
    int headers;
    int noTimelineHeader;
    int csv;
    const char* tail;  // how modes.out ends before its column header
  };
  // The modes table of a run without experiments: the time column only.
  const std::string textColumns = "Elapsed time   \nddd_hh:mm:ss   \n---------------\n";
  const std::string csvColumns = "Elapsed time\nddd_hh:mm:ss\n";
  const Case cases[] = {
      {0, 0, 0, ""},
      {1, 1, 0, "# Input CFG:       yrk.cfg (v7)\n#\n\n"},
      {1, 0, 1, "#\n\n#Ref_date: 16-December-2026\n\n"},
      {1, 0, 0, "#\n\nRef_date: 16-December-2026\n\n"},
  };
  for (const Case& c : cases) {
    setting(WRITE_FILES_HEADERS, c.headers);
    setting(OUTPUT_CSV_FORMAT, c.csv);
    CRITLHasNoHeader = c.noTimelineHeader;
    run();
    const std::string text = qent_test::readText(dir / "out/modes.out");
    const std::string tail = c.tail + (c.csv != 0 ? csvColumns : textColumns);
    EXPECT_TRUE(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
        << c.headers << c.noTimelineHeader << c.csv << "\n" << text;
    // Without headers the file starts directly with its column header.
    if (c.headers == 0) {
      EXPECT_EQ(text, textColumns);
    }
    // Without a timeline header the reference date is not split.
    EXPECT_EQ(OWGetReferenceTime(), c.noTimelineHeader != 0 ? 0 : 6 * 3600);
    EXPECT_EQ(OWGetReferenceDate(), IRTimelineRefDate - OWGetReferenceTime());
  }
}

// Where the files go, and that a directory which cannot be used is reported
// by path and nothing is written elsewhere.
TEST_F(ReportFilesTest, Directories) {
  const std::string longName(470, 'x');
  struct Case {
    const char* output;     // relative to the test directory; null: the long name
    const char* execution;  // null: none; "@" prefix: absolute, in the test directory
    int subdir;
    const char* expected;   // the directory of the files, relative; null: none
    const char* message;    // part of the message
  };
  const Case cases[] = {
      {"out", nullptr, 0, "out", ""},
      {"out", "run1", 0, "out/run1", ""},
      {"out", "@abs", 0, "abs", ""},
      {"out", "run2", 1, "out/run2", ""},
      {"out", "a/b", 0, nullptr, "Cannot create the report directory @out/a/b: "},
      {"out", longName.c_str(), 0, nullptr, "Report directory path longer than 479 characters: @out/xxx"},
      {nullptr, nullptr, 0, nullptr, "Output directory longer than 479 characters refused: /long/"},
  };
  const std::string root = dir.path().string();
  auto expand = [&root](std::string text) { return std::regex_replace(text, std::regex("@"), root + "/"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected != nullptr ? c.expected : c.message);
    OWClearMessages();
    OutputWriterSetOutputDir(c.output != nullptr ? expand(std::string("@") + c.output).c_str()
                                                 : ("/long/" + std::string(480, 'y')).c_str());
    CRExecDirectoryDefined = c.execution != nullptr;
    std::snprintf(CRExecutionDirectory, sizeof CRExecutionDirectory, "%s",
                  c.execution != nullptr ? expand(c.execution).c_str() : "");
    setting(OUTFILES_IN_SUBDIR, c.subdir);
    fs::remove(dir / "out/versions.out");
    qent::WriteFailures::reset();
    run();
    if (c.expected != nullptr) {
      EXPECT_EQ(qent::WriteFailures::count(), 0u);
      EXPECT_EQ(messages(), "");
      EXPECT_EQ(OutputWriterDirectoryName(), expand(std::string("@") + c.expected));
      EXPECT_TRUE(fs::exists(dir / (std::string(c.expected) + "/versions.out")));
    } else {
      EXPECT_EQ(OutputWriterDirectoryName(), nullptr);
      // The three reports asked for are outputs not written.
      EXPECT_EQ(qent::WriteFailures::count(), 3u);
      EXPECT_NE(messages().find(expand(c.message)), std::string::npos) << messages();
      EXPECT_FALSE(fs::exists(dir / "out/versions.out"));
      EXPECT_FALSE(fs::exists("versions.out"));
    }
  }
}

TEST_F(ReportFilesTest, RunSubDirectoryNamedByGenerationTime) {
  setting(OUTFILES_IN_SUBDIR, 1);
  run();
  const std::string name = fs::path(OutputWriterDirectoryName()).filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d\d[A-Z][a-z][a-z]\d{4}-\d{6})"))) << name;
  EXPECT_EQ(fs::path(OutputWriterDirectoryName()).parent_path(), fs::path(out));
  EXPECT_TRUE(fs::exists(fs::path(OutputWriterDirectoryName()) / "modes.out"));
}

TEST_F(ReportFilesTest, FilesThatCannotBeOpenedAreReported) {
  fs::create_directory(dir / "out/modes.out");
  OutputWriterInitialise();
  EXPECT_EQ(OWGetOutputFile(MODES), nullptr);
  EXPECT_NE(OWGetOutputFile(ACTIONS), nullptr);
  OutputWriterCleanup();
  EXPECT_NE(messages().find("Cannot open the report file " + out + "/modes.out: "), std::string::npos) << messages();
  EXPECT_NE(qent_test::readText(dir / "out/actions.out").find("Version: 3\n"), std::string::npos);
  // It reaches the host's log as an Error line of the writer.
  EXPECT_TRUE(logged("OutputWriter: Error: Cannot open the report file " + out + "/modes.out: ")) << allLines();
}

// A report the device cannot hold (a link to Linux's full device stands for
// the disk) is reported when it is written.
TEST_F(ReportFilesTest, FilesThatCannotBeWrittenAreReported) {
  fs::create_symlink("/dev/full", dir / "out/versions.out");
  OutputWriterInitialise();
  OutputWriterCleanup();
  EXPECT_NE(messages().find("Write error in the report file " + out + "/versions.out: No space left on device"),
            std::string::npos)
      << messages();
  EXPECT_NE(qent_test::readText(dir / "out/actions.out").find("Version: 3\n"), std::string::npos);
  EXPECT_TRUE(logged("OutputWriter: Error: Write error in the report file " + out + "/versions.out")) << allLines();
}

// A run that ends before its cleanup drops the reports it was writing: the
// folder keeps the previous run's files byte for byte, without temporaries.
TEST_F(ReportFilesTest, ARunEndedEarlyKeepsThePreviousReports) {
  run();
  const std::vector<std::string> names = {"actions.out", "modes.out", "versions.out"};
  std::vector<std::string> before;
  for (const std::string& name : names) before.push_back(qent_test::readText(out + "/" + name));
  IRTimelineStartTime = 5400;
  OutputWriterInitialise();
  std::fputs("a line of the cut run\n", OWGetOutputFile(ACTIONS));
  OutputWriterDiscard();
  EXPECT_EQ(OWGetOutputFile(ACTIONS), nullptr);
  std::vector<std::string> listed;
  for (const auto& entry : fs::directory_iterator(out)) listed.push_back(entry.path().filename().string());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, names);
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(qent_test::readText(out + "/" + names[k]), before[k]);
  EXPECT_EQ(messages(), "");
}

}  // namespace
