// The folder locks that keep a group of files from being read or written
// half by one process while another puts the group in place. Each holder is
// a FolderLocks of its own: the locks belong to their opens, so two of one
// process conflict as two processes' do.
#include "outputfile/FolderLock.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "outputfile/OutputFile.h"
#include "outputfile/PlatformFiles.h"
#include "tests/support/Environment.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using qent::FolderAccess;

class FolderLockTest : public ::testing::Test {
protected:
  void SetUp() override {
    waitFor("0");
    // A writer has been there: on Windows it leaves the lock file that
    // readers lock, and that they do not create themselves.
    qent::FolderLocks writer;
    ASSERT_EQ(writer.take({folder}, FolderAccess::Write), "");
  }
  void TearDown() override { qent_test::unsetEnvironment("QENT_FOLDER_LOCK_WAIT"); }
  static void waitFor(const std::string& seconds) { qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", seconds); }

  qent_test::TempDir dir;
  const std::string folder = dir.path().string();
};

// Readers share a folder; a writer has it alone. A refusal names the folder
// and what its holder does, and leaves nothing held.
TEST_F(FolderLockTest, ReadersShareAFolderAndAWriterHasItAlone) {
  const struct {
    FolderAccess held;
    FolderAccess asked;
    const char* refusal;  // empty when granted
  } cases[] = {
      {FolderAccess::Read, FolderAccess::Read, ""},
      {FolderAccess::Read, FolderAccess::Write, "another process is reading the folder"},
      {FolderAccess::Write, FolderAccess::Read, "another process is writing the folder"},
      {FolderAccess::Write, FolderAccess::Write, "another process is writing the folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    qent::FolderLocks holder;
    ASSERT_EQ(holder.take({folder}, c.held), "");
    qent::FolderLocks other;
    const std::string refusal = other.take({folder}, c.asked);
    if (*c.refusal == '\0') {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_EQ(refusal, std::string(c.refusal) + " \"" + folder + "\" (waited 0 s)");
    }
    holder.release();
    other.release();
    qent::FolderLocks after;
    EXPECT_EQ(after.take({folder}, FolderAccess::Write), "") << "a lock outlived its release";
  }
}

// A refused take holds none of the folders it took before the one it could
// not have (taken in their sorted order, each once).
TEST_F(FolderLockTest, ARefusedTakeLetsTheFoldersItTookGo) {
  const std::string first = dir / "a";
  const std::string second = dir / "b";
  qent::platform::makeDirectory(first);
  qent::platform::makeDirectory(second);
  qent::FolderLocks writer;
  ASSERT_EQ(writer.take({second}, FolderAccess::Write), "");
  qent::FolderLocks reader;
  EXPECT_NE(reader.take({second, first, first}, FolderAccess::Read), "");
  qent::FolderLocks probe;
  EXPECT_EQ(probe.take({first}, FolderAccess::Write), "") << "the first folder is still held";
}

// Waiting is for the holder to let go, and no longer than that: the reader
// is told that it waits, and has the folder only after the writer released it.
TEST_F(FolderLockTest, AReaderWaitsForTheWriterToLetGo) {
  waitFor("600");
  qent::FolderLocks writer;
  ASSERT_EQ(writer.take({folder}, FolderAccess::Write), "");
  std::promise<void> waiting;
  std::atomic<bool> released{false};
  std::string refusal = "not taken";
  bool afterRelease = false;
  std::thread reader([&]() {
    qent::FolderLocks locks;
    refusal = locks.take({folder}, FolderAccess::Read, [&](const std::string& named) {
      EXPECT_EQ(named, folder);
      waiting.set_value();
    });
    afterRelease = released.load();
  });
  waiting.get_future().wait();
  released = true;
  writer.release();
  reader.join();
  EXPECT_EQ(refusal, "");
  EXPECT_TRUE(afterRelease);
}

// A folder that cannot be locked (not there yet) is used unlocked, as its
// writer or reader used it before there were locks.
TEST_F(FolderLockTest, AFolderThatCannotBeLockedIsUsedUnlocked) {
  qent::FolderLocks locks;
  EXPECT_EQ(locks.take({dir / "missing"}, FolderAccess::Write), "");
}

// A folder in Windows's long form ("\\?\C:\..."), as a session or a group
// names it there, is the folder in its usual form: its lock conflicts with
// the usual form's. A failed lock would pass for a folder that takes none.
TEST_F(FolderLockTest, AFolderInTheLongFormHasTheLockOfItsUsualForm) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's form";
  std::string usual = folder;
  std::replace(usual.begin(), usual.end(), '/', '\\');
  const std::string longFolder = "\\\\?\\" + usual;
  EXPECT_EQ(qent::lockedFolderOf(longFolder + "\\x.json"), longFolder);
  for (const auto& [held, asked] : {std::pair{longFolder, usual}, std::pair{usual, longFolder}}) {
    SCOPED_TRACE(held);
    qent::FolderLocks reader;
    ASSERT_EQ(reader.take({qent::lockedFolderOf(held + "\\x.json")}, FolderAccess::Read), "");
    qent::FolderLocks writer;
    EXPECT_EQ(writer.take({asked}, FolderAccess::Write),
              "another process is reading the folder \"" + asked + "\" (waited 0 s)");
  }
}

// A group's commit holds the exclusive lock of each of its folders: while a
// reader or another writer holds one, the group is refused with the folder
// named and every old file kept, no temporary left; once the holder let go,
// it goes in.
TEST_F(FolderLockTest, AGroupIsNotPutInPlaceWhileAnotherHoldsItsFolder) {
  const std::string first = dir / "export.json";
  const std::string second = dir / "summary.txt";
  for (const auto& [held, holder] :
       {std::pair{FolderAccess::Read, "reading"}, std::pair{FolderAccess::Write, "writing"}}) {
    SCOPED_TRACE(holder);
    qent_test::writeText(first, "old export");
    qent_test::writeText(second, "old summary");
    std::vector<std::string> reports;
    const qent::WriteReporter report = [&](const std::string& text) { reports.push_back(text); };
    qent::FolderLocks other;
    ASSERT_EQ(other.take({qent::lockedFolderOf(first)}, held), "");
    const auto commit = [&]() {
      qent::OutputFile a(first, report);
      qent::OutputFile b(second, report);
      a.stream() << "new export";
      b.stream() << "new summary";
      return qent::commitTogether({a, b});
    };
    EXPECT_FALSE(commit());
    EXPECT_EQ(qent_test::readText(first), "old export");
    EXPECT_EQ(qent_test::readText(second), "old summary");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], qent::writeFailureText(first, "another process is " + std::string(holder) + " the folder \"" +
                                                             qent::lockedFolderOf(first) + "\" (waited 0 s)"));
    EXPECT_EQ(reports[1],
              qent::writeFailureText(second, "not written, since \"" + first + "\" could not be written with it"));
    EXPECT_EQ(qent_test::folderNames(folder), (std::vector<std::string>{"export.json", "summary.txt"}))
        << "a temporary was left";
    other.release();
    EXPECT_TRUE(commit());
    EXPECT_EQ(qent_test::readText(first), "new export");
    EXPECT_EQ(qent_test::readText(second), "new summary");
  }
}

}  // namespace
