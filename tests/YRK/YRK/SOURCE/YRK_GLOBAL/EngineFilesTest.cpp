// The engine's file calls over the platform layer, in both builds: what the
// Windows build must do as the Linux one does (an output put in place by
// YRKFileClose over an old one, bytes as printed, a folder found also when
// named with a separator at its end, a file known by its identity whatever
// name reaches it).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKIncludeChain.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"
#include "outputfile/OutputFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& reported() {
  static std::vector<std::string> texts;
  return texts;
}

void keepReport(const char* text) { reported().push_back(text); }

class EngineFiles : public ::testing::Test {
protected:
  void SetUp() override {
    qent::WriteFailures::reset();
    reported().clear();
    YRKOutputFileSetReporter(keepReport);
  }
  void TearDown() override { YRKOutputFileSetReporter(nullptr); }
  std::string folder() const { return dir.path().string(); }
  qent_test::TempDir dir;
};

TEST_F(EngineFiles, AnOutputReplacesTheOldFileWhenClosedAndHoldsTheBytesAsPrinted) {
  qent_test::writeText(dir / "report.out", "old report\n");
  FILE* file = YRKFileOpen(folder().c_str(), "report.out", 1);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(YRKIsOutputFile(file));
  std::fprintf(file, "line %d\nline %s\n", 1, "two");
  // Nothing is in place before the close.
  EXPECT_EQ(qent_test::readText(dir / "report.out"), "old report\n");
  EXPECT_EQ(YRKFileClose(file), 0);
  EXPECT_EQ(qent_test::readText(dir / "report.out"), "line 1\nline two\n");
  EXPECT_EQ(qent_test::folderNames(folder()), std::vector<std::string>{"report.out"});

  // A second run's report replaces the first one's.
  file = YRKFileOpen(folder().c_str(), "report.out", 1);
  ASSERT_NE(file, nullptr);
  std::fputs("second\n", file);
  EXPECT_EQ(YRKFileClose(file), 0);
  EXPECT_EQ(qent_test::readText(dir / "report.out"), "second\n");
  EXPECT_EQ(qent::WriteFailures::count(), 0u);
  EXPECT_EQ(reported(), std::vector<std::string>{});
}

TEST_F(EngineFiles, TwoOutputsClosedTogetherAreBothPutInPlaceWithWhatWasPrinted) {
  qent_test::writeText(dir / "seq.out", "old sequence\n");
  FILE* streams[2] = {YRKFileOpen(folder().c_str(), "seq.out", 1), YRKFileOpen(folder().c_str(), "par.out", 1)};
  ASSERT_TRUE(streams[0] != nullptr && streams[1] != nullptr);
  std::fputs("sequence\n", streams[0]);
  std::fputs("parameters\n", streams[1]);
  EXPECT_EQ(YRKOutputFileCloseTogether(streams, 2), -1);
  EXPECT_EQ(qent_test::readText(dir / "seq.out"), "sequence\n");
  EXPECT_EQ(qent_test::readText(dir / "par.out"), "parameters\n");
  EXPECT_EQ(qent_test::folderNames(folder()), (std::vector<std::string>{"par.out", "seq.out"}));
  EXPECT_EQ(qent::WriteFailures::count(), 0u);
}

TEST_F(EngineFiles, ADiscardedOutputLeavesTheOldFileAndNoTemporary) {
  qent_test::writeText(dir / "report.out", "old report\n");
  FILE* file = YRKFileOpen(folder().c_str(), "report.out", 1);
  ASSERT_NE(file, nullptr);
  std::fputs("dropped\n", file);
  YRKOutputFileDiscard(file);
  EXPECT_EQ(qent_test::readText(dir / "report.out"), "old report\n");
  EXPECT_EQ(qent_test::folderNames(folder()), std::vector<std::string>{"report.out"});
}

TEST_F(EngineFiles, AFolderIsFoundAlsoWhenNamedWithASeparatorAtItsEnd) {
  const std::string reports = folder() + "/reports/";
  EXPECT_EQ(YRKCreateRecursiveDirectory(reports.c_str()), 1);
  EXPECT_TRUE(fs::is_directory(dir.path() / "reports"));
  // A second run finds it there.
  EXPECT_EQ(YRKCreateRecursiveDirectory(reports.c_str()), 1);
  EXPECT_EQ(YRKCreateDirectory(reports.c_str()), 1);
  // A file of that name is no folder.
  qent_test::writeText(dir / "plain", "x");
  EXPECT_EQ(YRKCreateDirectory((folder() + "/plain/").c_str()), 0);
  EXPECT_EQ(YRKIsRegularFile((dir / "plain").c_str()), 1);
  EXPECT_EQ(YRKIsRegularFile(reports.c_str()), 0);
}

TEST_F(EngineFiles, AReadOpenTakesRegularFilesOnly) {
  qent_test::writeText(dir / "input.itl", "text\n");
  FILE* file = YRKFileOpen(folder().c_str(), "input.itl", 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(YRKFileClose(file), 0);
  fs::create_directory(dir.path() / "folder.itl");
  EXPECT_EQ(YRKFileOpen(folder().c_str(), "folder.itl", 0), nullptr);
  EXPECT_EQ(YRKFileOpen(folder().c_str(), "missing.itl", 0), nullptr);
}

TEST_F(EngineFiles, AnOpenFileIsKnownWhateverNameReachesIt) {
  fs::create_directory(dir.path() / "sub");
  qent_test::writeText(dir / "a.edf", "a\n");
  qent_test::writeText(dir / "b.edf", "b\n");
  FILE* a = YRKFileOpen(folder().c_str(), "a.edf", 0);
  FILE* sameA = YRKFileOpen(folder().c_str(), "sub/../a.edf", 0);
  FILE* b = YRKFileOpen(folder().c_str(), "b.edf", 0);
  ASSERT_TRUE(a != nullptr && sameA != nullptr && b != nullptr);
  YRKOpenFiles open;
  open.push(a);
  EXPECT_TRUE(YRKFileIdentityOf(a).known());
  EXPECT_TRUE(open.contains(sameA));
  EXPECT_FALSE(open.contains(b));
  YRKFileClose(a);
  YRKFileClose(sameA);
  YRKFileClose(b);
}

}  // namespace
