#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "outputfile/OutputFile.h"
#include "tests/YRK/support/LoggerCapture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Fifo.h"
#include "tests/support/FileModes.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& folder) { return qent_test::folderNames(folder.string()); }

// Writes `lines` report lines of 40 characters.
void writeLines(FILE* file, int lines) {
  for (int line = 0; line < lines; ++line) std::fprintf(file, "%-38s%c\n", "2031-03-01T00:00:00 POWER 12.5", 'W');
}

// Three lines as writeLines gives them, padded by hand.
const char* const kThreeLines =
    "2031-03-01T00:00:00 POWER 12.5        W\n"
    "2031-03-01T00:00:00 POWER 12.5        W\n"
    "2031-03-01T00:00:00 POWER 12.5        W\n";

class EngineOutputFile : public ::testing::Test {
protected:
  void SetUp() override { qent::WriteFailures::reset(); }
  qent_test::TempDir dir;
};

// The engine's writers open through YRKFileOpen: the old report stays under
// its name until the new one is closed complete.
TEST_F(EngineOutputFile, AReportReplacesTheOldOneWhenClosed) {
  qent_test::writeText(dir / "modes.out", "previous run\n");
  ASSERT_EQ(chmod((dir / "modes.out").c_str(), 0604), 0);
  FILE* file = YRKFileOpen(dir.path().string().c_str(), "modes.out", 1);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(YRKIsOutputFile(file));
  writeLines(file, 3);
  std::fflush(file);
  EXPECT_EQ(qent_test::readText(dir / "modes.out"), "previous run\n");
  const auto names = namesIn(dir.path());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1].rfind("modes.out.", 0), 0u);
  EXPECT_EQ(names[1].size(), std::string("modes.out").size() + 15);
  EXPECT_EQ(names[1].substr(names[1].size() - 8), ".partial");
  EXPECT_EQ(YRKFileClose(file), 0);
  EXPECT_EQ(qent_test::readText(dir / "modes.out"), kThreeLines);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"modes.out"});
  struct stat info {};
  ASSERT_EQ(stat((dir / "modes.out").c_str(), &info), 0);
  if (qent_test::kFileModesKept) {
    EXPECT_EQ(info.st_mode & 07777, 0604u);
  }
  EXPECT_EQ(qent::WriteFailures::count(), 0u);

  // A report dropped at an early end leaves the old one.
  file = YRKFileOpen(dir.path().string().c_str(), "modes.out", 1);
  writeLines(file, 2);
  YRKOutputFileDiscard(file);
  EXPECT_EQ(qent_test::readText(dir / "modes.out"), kThreeLines);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"modes.out"});
  EXPECT_EQ(qent::WriteFailures::count(), 0u);
}

// A write the system refuses fails the close with its reason, and the old
// file stays: a full device (through a link) and a file-size limit.
TEST_F(EngineOutputFile, AFailedWriteFailsTheCloseAndKeepsTheOldFile) {
  fs::create_symlink("/dev/full", dir.path() / "versions.out");
  FILE* full = YRKFileOpen(dir.path().string().c_str(), "versions.out", 1);
  ASSERT_NE(full, nullptr);
  writeLines(full, 500);
  EXPECT_EQ(YRKFileClose(full), -1);
  EXPECT_STREQ(YRKOutputFileFailure(), "No space left on device");
  EXPECT_EQ(qent::WriteFailures::count(), 1u);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "versions.out"));

  const std::string old(1000, 'r');
  qent_test::writeText(dir / "timeline.out", old);
  const auto child = qent_test::runInChild(
      [&](std::string& text) {
        qent::WriteFailures::reset();
        FILE* file = YRKFileOpen(dir.path().string().c_str(), "timeline.out", 1);
        if (file == nullptr) return 2;
        writeLines(file, 500);
        const int closed = YRKFileClose(file);
        text = YRKOutputFileFailure();
        return closed == -1 && qent::WriteFailures::count() == 1 ? 1 : 3;
      },
      {8192, false});
  EXPECT_EQ(child.status, 1);
  EXPECT_EQ(child.text, "File too large");
  EXPECT_EQ(qent_test::readText(dir / "timeline.out"), old);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"timeline.out", "versions.out"}));
}

// A link is followed: the file it names is replaced and the link stays. A
// write the system refused is one output not written, also when the run then
// drops the stream.
TEST_F(EngineOutputFile, ALinkIsFollowedAndARefusedWriteCountsOnce) {
  fs::create_directory(dir.path() / "store");
  qent_test::writeText(dir / "store/modes.out", "old");
  fs::create_symlink(dir.path() / "store/modes.out", dir.path() / "modes.out");
  FILE* file = YRKFileOpen(dir.path().string().c_str(), "modes.out", 1);
  ASSERT_NE(file, nullptr);
  writeLines(file, 3);
  EXPECT_EQ(YRKFileClose(file), 0);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "modes.out"));
  EXPECT_EQ(qent_test::readText(dir / "store/modes.out"), kThreeLines);
  EXPECT_EQ(namesIn(dir.path() / "store"), std::vector<std::string>{"modes.out"});
  EXPECT_EQ(qent::WriteFailures::count(), 0u);

  FILE* full = YRKOutputFileOpen("/dev/full");
  ASSERT_NE(full, nullptr);
  writeLines(full, 500);
  EXPECT_NE(std::ferror(full), 0);
  YRKOutputFileDiscard(full);
  EXPECT_EQ(qent::WriteFailures::count(), 1u);
}

TEST_F(EngineOutputFile, AKilledRunLeavesTheOldReportAndAPartialOne) {
  qent_test::writeText(dir / "conflicts.out", "old conflicts\n");
  const auto child = qent_test::runInChild([&](std::string&) {
    FILE* file = YRKFileOpen(dir.path().string().c_str(), "conflicts.out", 1);
    writeLines(file, 10);
    std::fflush(file);
    qent_test::endChildAtOnce();
    return 0;
  });
  EXPECT_EQ(child.status, -1);
  EXPECT_EQ(qent_test::readText(dir / "conflicts.out"), "old conflicts\n");
  const auto names = namesIn(dir.path());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(qent_test::readText(dir / names[1]).size(), 10u * 40u);
}

TEST_F(EngineOutputFile, AFifoIsWrittenInPlace) {
  ASSERT_TRUE(qent_test::makeFifo(dir / "events.evf"));
  std::string received;
  std::thread reader([&] { received = qent_test::readText(dir / "events.evf"); });
  FILE* file = YRKFileOpen(dir.path().string().c_str(), "events.evf", 1);
  ASSERT_NE(file, nullptr);
  writeLines(file, 2);
  EXPECT_EQ(YRKFileClose(file), 0);
  reader.join();
  EXPECT_EQ(received.size(), 80u);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"events.evf"});
  EXPECT_EQ(qent::WriteFailures::count(), 0u);
}

TEST_F(EngineOutputFile, AMissingFolderIsRefusedWithItsReasonAndCountsOnce) {
  errno = 0;
  EXPECT_EQ(YRKFileOpen((dir / "missing").c_str(), "x.out", 1), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(qent::WriteFailures::count(), 1u);
}

// What the output reporter was handed, in order.
std::vector<std::string>& reportedTexts() {
  static std::vector<std::string> texts;
  return texts;
}
void keepReportText(const char* text) { reportedTexts().push_back(text); }

class EngineOutputFailures : public EngineOutputFile {
protected:
  void SetUp() override {
    EngineOutputFile::SetUp();
    reportedTexts().clear();
    YRKOutputFileSetReporter(keepReportText);
  }
  void TearDown() override { YRKOutputFileSetReporter(nullptr); }
};

// Names refused before anything is opened are outputs not written like any
// other: the file named with the system's reason, and counted. Reading is
// no output: a refused read counts nothing.
TEST_F(EngineOutputFailures, RefusedNamesAreReportedAndCounted) {
  const std::string longName(640, 'n');
  errno = 0;
  EXPECT_EQ(YRKFileOpen(dir.path().string().c_str(), longName.c_str(), 1), nullptr);
  EXPECT_EQ(errno, ENAMETOOLONG);
  errno = 0;
  EXPECT_EQ(YRKFileOpen(";;", "modes.out", 1), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(YRKFileOpen(dir.path().string().c_str(), "", 1), nullptr);
  EXPECT_EQ(reportedTexts(), (std::vector<std::string>{
                            "Cannot write the file \"" + dir.path().string() + "/" + longName + "\": File name too long",
                            "Cannot write the file \"modes.out\": No such file or directory",
                            "Cannot write the file \"\": No such file or directory"}));
  EXPECT_EQ(qent::WriteFailures::count(), 3u);
  EXPECT_STREQ(YRKOutputFileFailure(), "No such file or directory");

  EXPECT_EQ(YRKFileOpen(dir.path().string().c_str(), longName.c_str(), 0), nullptr);
  EXPECT_EQ(YRKFileOpen(";;", "modes.out", 0), nullptr);
  EXPECT_EQ(qent::WriteFailures::count(), 3u);
  EXPECT_EQ(reportedTexts().size(), 3u);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A write refused midway is named at once, by the stream itself: a writer
// that never looks at its stream and drops it leaves one report, not none;
// one that closes it gets the failure and no second report.
TEST_F(EngineOutputFailures, AWriteRefusedMidwayIsReportedOnceByTheStream) {
  fs::create_symlink("/dev/full", dir.path() / "versions.out");
  FILE* dropped = YRKFileOpen(dir.path().string().c_str(), "versions.out", 1);
  ASSERT_NE(dropped, nullptr);
  writeLines(dropped, 500);
  const std::vector<std::string> full{"Cannot write the file \"" + (dir / "versions.out") +
                                      "\": No space left on device"};
  EXPECT_EQ(reportedTexts(), full) << "reported when the write fails, before any close";
  YRKOutputFileDiscard(dropped);
  EXPECT_EQ(reportedTexts(), full);

  FILE* closed = YRKFileOpen(dir.path().string().c_str(), "versions.out", 1);
  ASSERT_NE(closed, nullptr);
  writeLines(closed, 500);
  EXPECT_EQ(YRKFileClose(closed), -1);
  EXPECT_EQ(reportedTexts().size(), 2u);
  EXPECT_EQ(reportedTexts()[1], full[0]);
  EXPECT_EQ(qent::WriteFailures::count(), 2u);
}

// Without a registered reporter the text is the core's Error line, through
// the message logger the modules publish through.
TEST_F(EngineOutputFile, WithoutAReporterTheFailureIsAnErrorLineOfTheCore) {
  yrk_test::LoggerCapture logger;
  EXPECT_EQ(YRKFileOpen((dir / "missing").c_str(), "x.out", 1), nullptr);
  EXPECT_EQ(qent_test::eitherSeparator(logger.lines()),
            qent_test::eitherSeparator(std::vector<std::string>{"YRKOutputFile: Error: Cannot write the file \"" +
                                                                (dir / "missing/x.out") + "\": No such file or directory"}));
}

}  // namespace
