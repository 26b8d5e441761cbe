// The folder locks that keep a group of files from being read or written
// half by one process while another puts the group in place. Another
// process's lock is a ForeignFolderLock (an open of the folder of its own,
// which conflicts with the process's as another process's does); the
// process's own FolderLocks share its one lock of each folder.
#include "outputfile/FolderLock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "outputfile/OutputFile.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/PathTexts.h"
#include "tests/support/Environment.h"
#include "tests/support/ForeignFolderLock.h"
#include "tests/support/ForkedWorker.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using qent::FolderAccess;
using qent_test::ForeignFolderLock;

// A refusal after the wait, naming the folder and what its holder does.
std::string lockedText(const std::string& folder, const std::string& holder) {
  return "the folder \"" + folder + "\" is locked (by this process or another) for " + holder + " (waited 0 s)";
}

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
    const char* holder;  // empty when granted
  } cases[] = {
      {FolderAccess::Read, FolderAccess::Read, ""},
      {FolderAccess::Read, FolderAccess::Write, "reading"},
      {FolderAccess::Write, FolderAccess::Read, "writing"},
      {FolderAccess::Write, FolderAccess::Write, "writing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    ForeignFolderLock holder(folder, c.held);
    ASSERT_TRUE(holder.held());
    qent::FolderLocks other;
    const std::string refusal = other.take({folder}, c.asked);
    if (*c.holder == '\0') {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_EQ(refusal, lockedText(folder, c.holder));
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
  std::filesystem::create_directory(first);
  std::filesystem::create_directory(second);
  ForeignFolderLock writer(second, FolderAccess::Write);
  ASSERT_TRUE(writer.held());
  qent::FolderLocks reader;
  EXPECT_NE(reader.take({second, first, first}, FolderAccess::Read), "");
  qent::FolderLocks probe;
  EXPECT_EQ(probe.take({first}, FolderAccess::Write), "") << "the first folder is still held";
}

// Waiting is for the holder to let go, and no longer than that: the reader
// is told that it waits, and has the folder only after the writer released it.
TEST_F(FolderLockTest, AReaderWaitsForTheWriterToLetGo) {
  waitFor("600");
  ForeignFolderLock writer(folder, FolderAccess::Write);
  ASSERT_TRUE(writer.held());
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
    ForeignFolderLock reader(qent::lockedFolderOf(held + "\\x.json"), FolderAccess::Read);
    ASSERT_TRUE(reader.held());
    qent::FolderLocks writer;
    EXPECT_EQ(writer.take({asked}, FolderAccess::Write), lockedText(asked, "reading"));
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
    ForeignFolderLock other(qent::lockedFolderOf(first), held);
    ASSERT_TRUE(other.held());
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
    EXPECT_EQ(reports[0], qent::writeFailureText(first, lockedText(qent::lockedFolderOf(first), holder)));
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

// The process's takes of one folder share its one lock, never waiting for
// it: a read inside the process's read or write, a write inside its write. A
// write while the process only reads the folder is refused at once, naming
// it. The lock goes with the last of them, and while any holds it another
// process's take is refused.
TEST_F(FolderLockTest, TheTakesOfOneProcessShareItsLockOfAFolder) {
  waitFor("1");
  const struct {
    FolderAccess held;
    FolderAccess asked;
    bool granted;
  } cases[] = {
      {FolderAccess::Read, FolderAccess::Read, true},
      {FolderAccess::Write, FolderAccess::Read, true},
      {FolderAccess::Write, FolderAccess::Write, true},
      {FolderAccess::Read, FolderAccess::Write, false},
  };
  const std::string other = folder + "/.";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.held)) + " then " + std::to_string(static_cast<int>(c.asked)));
    bool waited = false;
    const auto waiting = [&](const std::string&) { waited = true; };
    qent::FolderLocks first;
    ASSERT_EQ(first.take({folder}, c.held, waiting), "");
    qent::FolderLocks second;
    const std::string refusal = second.take({other}, c.asked, waiting);
    EXPECT_FALSE(waited) << "the process waited for its own lock";
    if (!c.granted) {
      EXPECT_EQ(refusal, "this process reads the folder \"" + other + "\" and cannot write it meanwhile");
      continue;
    }
    EXPECT_EQ(refusal, "");
    first.release();
    EXPECT_FALSE(ForeignFolderLock(folder, FolderAccess::Write).held()) << "the second take holds nothing";
    second.release();
    EXPECT_TRUE(ForeignFolderLock(folder, FolderAccess::Write).held()) << "the lock outlived its last holder";
  }
}

// A group whose files name their one folder in two ways (the export pair
// "out/x.json" and "out/./y.txt", or on Windows with '\\' and '/', the long
// form and the usual one, a doubled separator) is one folder to its commit:
// it goes in place at once, never waiting for its own lock.
TEST_F(FolderLockTest, AGroupNamingItsFolderInTwoWaysIsPutInPlaceAtOnce) {
  waitFor("1");
  std::filesystem::create_directory(dir / "sub");
  std::vector<std::pair<std::string, std::string>> pairs = {
      {folder + "/x.json", folder + "/./y.txt"},
      {folder + "/x.json", folder + "/sub/../y.txt"},
  };
  if (qent::platform::kPathRules == qent::platform::PathRules::windows) {
    std::string usual = folder;
    std::replace(usual.begin(), usual.end(), '/', '\\');
    std::string forward = folder;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    pairs.insert(pairs.end(), {{usual + "\\x.json", forward + "/y.txt"},
                               {"\\\\?\\" + usual + "\\x.json", usual + "\\y.txt"},
                               {usual + "\\x.json", usual + "\\.\\y.txt"},
                               {usual + "\\x.json", usual + "\\\\y.txt"}});
  }
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(first + " with " + second);
    std::vector<std::string> reports;
    const qent::WriteReporter report = [&](const std::string& text) { reports.push_back(text); };
    bool waited = false;
    qent::OutputFile a(first, report);
    qent::OutputFile b(second, report);
    a.stream() << "export of " << second;
    b.stream() << "summary of " << first;
    const bool committed = qent::commitTogether({a, b}, {[&](const std::string&) { waited = true; }, {}, {}});
    EXPECT_TRUE(committed);
    EXPECT_FALSE(waited) << "the commit waited for its own lock";
    EXPECT_EQ(reports, std::vector<std::string>{});
    if (!committed) continue;
    EXPECT_EQ(qent_test::readText(dir / "x.json"), "export of " + second);
    EXPECT_EQ(qent_test::readText(dir / "y.txt"), "summary of " + first);
  }
}

// A writer that has to wait for a folder says so, naming the folder, and
// goes on once the holder let go.
TEST_F(FolderLockTest, AWriterThatWaitsForAFolderIsToldSo) {
  waitFor("600");
  const std::string target = dir / "export.json";
  ForeignFolderLock reader(qent::lockedFolderOf(target), FolderAccess::Read);
  ASSERT_TRUE(reader.held());
  std::vector<std::string> told;
  qent::OutputFile output(target, [](const std::string&) {});
  output.stream() << "new";
  const qent::LockWaitNotice waiting = [&](const std::string& named) {
    told.push_back(named);
    reader.release();
  };
  EXPECT_TRUE(qent::commitTogether({output}, {waiting, {}, {}}));
  EXPECT_EQ(told, std::vector<std::string>{qent::lockedFolderOf(target)});
  EXPECT_EQ(qent_test::readText(target), "new");
}

// A wait that is not a whole number of seconds from 0 to a day is named
// with its variable and its value, and the default is waited; one that is,
// or none, is not named.
TEST_F(FolderLockTest, AWaitThatIsNoWholeNumberOfSecondsIsNamed) {
  const struct {
    const char* value;
    bool named;
    long long seconds;
  } cases[] = {
      {"", false, 30},   {"0", false, 0},     {"86400", false, 86400}, {"5s", true, 30},
      {"1.5", true, 30}, {"-1", true, 30},    {"86401", true, 30},     {"abc", true, 30},
      {" ", true, 30},   {"99999999999999999999", true, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    waitFor(c.value);
    EXPECT_EQ(qent::folderLockWait(), std::chrono::seconds(c.seconds));
    EXPECT_EQ(qent::folderLockWaitProblem(),
              c.named ? "QENT_FOLDER_LOCK_WAIT is \"" + std::string(c.value) +
                            "\", not a whole number of seconds from 0 to 86400: the folder locks are waited for 30 s"
                      : std::string());
  }
}

#if !defined(_WIN32)
// A worker the host forks without exec while the library holds a folder
// holds a copy of the lock's descriptor: once the library lets the folder
// go, nobody holds it, however long the worker lives.
TEST_F(FolderLockTest, AWorkerForkedWhileAFolderIsHeldKeepsNoLock) {
  for (const FolderAccess access : {FolderAccess::Write, FolderAccess::Read}) {
    SCOPED_TRACE(static_cast<int>(access));
    qent::FolderLocks locks;
    ASSERT_EQ(locks.take({folder}, access), "");
    const qent_test::ForkedWorker worker;
    ASSERT_TRUE(worker.started());
    locks.release();
    EXPECT_TRUE(ForeignFolderLock(folder, FolderAccess::Write).held()) << "the forked worker keeps the lock";
  }
}

// Another user who may read a folder (a kernel folder of mode 0755) locked
// it for good with a flock of the folder itself, and every writer waited
// and then failed without a word of who held it. The lock is on a lock file
// only its owner may open: the stranger's flock of the folder, or of a lock
// file of its own it left in a shared folder (mode 1777), keeps nobody out.
// A holder that is another process is named by its id where the system
// tells (Linux).
TEST_F(FolderLockTest, NoOtherUserHoldsAFolderForGoodAndAHolderIsNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
  constexpr long long kStranger = 1002;
  const std::string kernels = (dir.path() / "kernels").string();
  const std::string shared = (dir.path() / "shared").string();
  for (const std::string& made : {kernels, shared}) std::filesystem::create_directory(made);
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  std::filesystem::permissions(kernels, std::filesystem::perms(0755));
  std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  for (const std::string& locked : {kernels, shared}) {
    SCOPED_TRACE(locked);
    // Before any writer of the folder, and after one.
    for (int writers = 0; writers < 2; ++writers) {
      const std::string lockFile = locked + "/" + qent::kFolderLockFileName;
      const qent_test::ForkedWorker stranger([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kStranger) != 0 || ::setuid(kStranger) != 0) return 2;
        if (locked == shared && writers == 0) qent_test::writeText(lockFile, "");
        ::chmod(lockFile.c_str(), 0666);
        const int folderOpen = ::open(locked.c_str(), O_RDONLY | O_DIRECTORY);
        const int fileOpen = ::open(lockFile.c_str(), O_RDONLY);
        const bool folderHeld = folderOpen >= 0 && ::flock(folderOpen, LOCK_EX | LOCK_NB) == 0;
        const bool fileHeld = fileOpen >= 0 && ::flock(fileOpen, LOCK_EX | LOCK_NB) == 0;
        return folderHeld || fileHeld ? 1 : 0;
      });
      ASSERT_TRUE(stranger.started());
      if (stranger.answer() == 2) GTEST_SKIP() << "cannot run as uid 1002";
      qent::FolderLocks writer;
      EXPECT_EQ(writer.take({locked}, FolderAccess::Write), "") << "the stranger holds the folder";
    }
  }
  // Another process of the user, holding the folder: named by its id.
  const qent_test::ForkedWorker holder([&] { return qent::lockFolderWithoutWaiting(kernels, true) >= 0 ? 1 : 0; });
  ASSERT_EQ(holder.answer(), 1);
  qent::FolderLocks writer;
#if defined(__linux__)
  const std::string named = "by process " + std::to_string(holder.id());
#else
  const std::string named = "by this process or another";
#endif
  EXPECT_EQ(writer.take({kernels}, FolderAccess::Write),
            "the folder \"" + kernels + "\" is locked (" + named + ") for writing (waited 0 s)");
}

// Root's run writing into a user's folder makes the lock file that user's,
// still readable by its owner alone: left root's (mode 0600), the user's
// own runs could not open it and would use the folder unlocked for good.
TEST_F(FolderLockTest, ALockFileRootMakesInAUsersFolderIsThatUsers) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
  constexpr unsigned kUser = 1002;
  const std::string kernels = (dir.path() / "kernels").string();
  std::filesystem::create_directory(kernels);
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  ASSERT_EQ(::chown(kernels.c_str(), kUser, kUser), 0);
  {
    qent::FolderLocks root;
    ASSERT_EQ(root.take({kernels}, FolderAccess::Write), "");
  }
  struct stat made {};
  ASSERT_EQ(::stat((kernels + "/" + qent::kFolderLockFileName).c_str(), &made), 0);
  EXPECT_EQ(made.st_uid, kUser);
  EXPECT_EQ(made.st_mode & 0777, 0600u);
  const qent_test::ForkedWorker user([&] {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0) return 2;
    return qent::lockFolderWithoutWaiting(kernels, true) >= 0 ? 1 : 0;
  });
  ASSERT_TRUE(user.started());
  if (user.answer() == 2) GTEST_SKIP() << "cannot run as uid 1002";
  EXPECT_EQ(user.answer(), 1) << "the user's own run cannot lock the folder";
}
#endif

}  // namespace
