// The kernel set read and written under its folder's lock: a session loads
// one set whole, and the kernel tool never puts another in place between its
// loads. Each holder is the test's own (a ForeignFolderLock for another
// process, sims::KernelFolders for a session), with no wait (QENT_FOLDER_LOCK_WAIT=0), so that what
// a holder keeps out is refused at once rather than after the wait.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif


#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/KernelChanges.h"
#include "attitude/toolkit/KernelFolders.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "outputfile/FolderLock.h"
#include "outputfile/OutputFile.h"
#include "platform/PathTexts.h"
#include "platform/Program.h"
#include "platform/Utf8Paths.h"
#include "tests/support/Environment.h"
#include "tests/support/ForeignFolderLock.h"
#include "tests/support/ForkedWorker.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tests/tools/kernels/LoadedKernelSet.h"

namespace {

namespace fs = std::filesystem;

const qent_kernels::Period kLockedOldPeriod{"2031-03-01T00:00:00", "2031-03-02T00:00:00"};

// The bytes of each file of the folder but its lock file (Windows), by name.
std::map<std::string, std::string> lockFolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != qent::kFolderLockFileName) files[name] = qent_test::readText(entry.path().string());
  }
  return files;
}

// The folder's short 8.3 form, as a meta-kernel may name it on Windows
// (empty when the system gives none); the name itself elsewhere.
std::string shortForm(const std::string& folder) {
#if defined(_WIN32)
  const std::wstring wide = fs::path(folder).wstring();
  wchar_t shortName[MAX_PATH] = {};
  const DWORD length = GetShortPathNameW(wide.c_str(), shortName, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::string();
  return qent::platform::utf8FromPath(fs::path(shortName));
#else
  return folder;
#endif
}

class KernelSetLockTest : public ::testing::Test {
protected:
  void SetUp() override {
    sims::returnOnToolkitErrors();
    qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "0");
    set = qent_kernels::writeKernelSet((dir.path() / "set").string(), kLockedOldPeriod);
    folder = qent::lockedFolderOf(set.metaKernel);
    kclear_c();
  }
  void TearDown() override {
    qent_test::unsetEnvironment("QENT_FOLDER_LOCK_WAIT");
    kclear_c();
    reset_c();
  }
  qent_test::ProgramRun kernels(const std::string& period) const {
    return qent_test::runProgram(std::string(QENT_KERNELS) + " \"" + (dir.path() / "set").string() + "\" " + period,
                                 (dir.path() / "err.txt").string());
  }

  qent_test::TempDir dir;
  qent_kernels::KernelSet set;
  std::string folder;
};

// While the kernel tool commits (the test holds the folder's exclusive
// lock, as the tool's commitTogether does), a load of the meta-kernel or the
// attitude kernel, alone or as a session's list, is refused naming the folder
// and the writer, and nothing is loaded.
TEST_F(KernelSetLockTest, ALoadWhileTheSetIsWrittenIsRefusedNamingTheFolder) {
  qent_test::ForeignFolderLock writer(folder, qent::FolderAccess::Write);
  ASSERT_TRUE(writer.held());
  const std::string writing =
      "the folder \"" + folder + "\" is locked (by this process or another) for writing (waited 0 s)";
  for (const std::string& kernel : {set.metaKernel, set.predictedAttitude}) {
    SCOPED_TRACE(kernel);
    sims::loadKernel(kernel.c_str());
    ASSERT_TRUE(failed_c());
    const std::string message = qent_test::toolkitMessage();
    reset_c();
    EXPECT_EQ(message, "The kernel " + kernel + " is not loaded: " + writing);
    SpiceInt loaded = -1;
    ktotal_c("ALL", &loaded);
    EXPECT_EQ(loaded, 0);
  }
  sims::KernelFolders session;
  EXPECT_EQ(session.hold({set.metaKernel, set.predictedAttitude}), writing);
  EXPECT_FALSE(sims::KernelFolders::holding());
}

// While a session loads the set (it holds the folders of its kernels and of
// those its meta-kernel lists), the kernel tool cannot put another in place:
// it fails naming the folder and the reader, the set as it was; once the
// session is done, it writes the new set whole. The session's loads between
// see its one set.
TEST_F(KernelSetLockTest, TheToolCannotPutASetInPlaceWhileASessionLoadsIt) {
  const std::map<std::string, std::string> before = lockFolderFiles(dir.path() / "set");
  {
    sims::KernelFolders session;
    ASSERT_EQ(session.hold({set.metaKernel, set.predictedAttitude}), "");
    EXPECT_TRUE(sims::KernelFolders::holding());
    sims::loadKernel(set.metaKernel.c_str());
    const qent_test::ProgramRun run = kernels("2031-04-01T00:00:00 2031-04-03T00:00:00");
    sims::loadKernel(set.predictedAttitude.c_str());
    EXPECT_FALSE(failed_c()) << qent_test::toolkitMessage();
    EXPECT_EQ(run.status, 1) << run.err;
    // The holder, this test's process, named where the system tells.
#if defined(__linux__)
    const std::string holder = "by process " + std::to_string(qent::platform::processId());
#else
    const std::string holder = "by this process or another";
#endif
    const std::string named = qent::writeFailureText(
        set.leapSeconds, "the folder \"" + folder + "\" is locked (" + holder + ") for reading (waited 0 s)");
    EXPECT_EQ(run.err.rfind(named, 0), 0u) << run.err;
    EXPECT_TRUE(lockFolderFiles(dir.path() / "set") == before) << "the set changed under the session";
    // The session ends: its kernels unloaded (on Windows a loaded kernel,
    // held open, cannot be replaced), its folders let go.
    kclear_c();
  }
  EXPECT_FALSE(sims::KernelFolders::holding());
  const qent_test::ProgramRun run = kernels("2031-04-01T00:00:00 2031-04-03T00:00:00");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(lockFolderFiles(dir.path() / "set") != before);
}

// Sessions load one set at once, each under a shared lock; a file of the
// user's named "*.commit" beside the set is no commit to finish, so a load
// does not wait for the folder alone (for the other sessions to be done).
TEST_F(KernelSetLockTest, SessionsLoadTogetherBesideAUsersCommitFile) {
  qent_test::writeText((dir.path() / "set" / "notes.commit").string(), "a user's notes\n");
  qent_test::ForeignFolderLock otherSession(folder, qent::FolderAccess::Read);
  ASSERT_TRUE(otherSession.held());
  sims::loadKernel(set.metaKernel.c_str());
  sims::loadKernel(set.predictedAttitude.c_str());
  EXPECT_FALSE(failed_c()) << qent_test::toolkitMessage();
  EXPECT_EQ(qent_test::readText((dir.path() / "set" / "notes.commit").string()), "a user's notes\n");
}

// A session that names the kernel folder otherwise than the meta-kernel's
// PATH_VALUES ("set/." against "set"; on Windows with the other separator,
// or by its short 8.3 form) and finds a commit record there takes that one
// folder alone, never waiting for its own lock, and loads; a record a writer
// was killed writing (its first line alone) tells no group: the session,
// holding the folder alone to finish, removes it and says so.
TEST_F(KernelSetLockTest, ASessionNamingTheFolderOtherwiseFinishesWithoutWaiting) {
  qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "1");
  std::vector<std::string> spellings = {(dir.path() / "set" / ".").string()};
  if (qent::platform::kPathRules == qent::platform::PathRules::windows) {
    for (const char separator : {'/', '\\'}) {
      std::string other = (dir.path() / "set").string();
      std::replace(other.begin(), other.end(), separator == '/' ? '\\' : '/', separator);
      spellings.push_back(other);
    }
    spellings.push_back(shortForm((dir.path() / "set").string()));
  }
  const std::string cut = (dir.path() / "set" / "qent_synthetic.tm.a1b2c3.commit.partial").string();
  for (const std::string& otherwise : spellings) {
    SCOPED_TRACE(otherwise);
    ASSERT_FALSE(otherwise.empty());
    qent_test::writeText(cut, "qent group commit\n");
    bool waited = false;
    std::vector<std::string> told;
    {
      sims::KernelFolders session;
      EXPECT_EQ(session.hold({otherwise + "/qent_synthetic.tm", otherwise + "/qent_synthetic_attitude.bc"},
                             [&](const std::string&) { waited = true; },
                             [&](const std::string& text) { told.push_back(text); }),
                "");
      sims::loadKernel((otherwise + "/qent_synthetic.tm").c_str());
      EXPECT_FALSE(failed_c()) << qent_test::toolkitMessage();
      reset_c();
      kclear_c();
    }
    EXPECT_FALSE(waited) << "the session waited for its own lock";
    EXPECT_FALSE(fs::exists(cut)) << "the record a kill left cut was not removed";
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told.front().find("qent_synthetic.tm.a1b2c3.commit.partial\", the record of a group commit whose writer "
                                "ended before it was written whole, was removed"),
              std::string::npos)
        << told.front();
  }
}

// The tool says why it stands still: while a session reads the set, it
// names the folder it waits for before it gives up; a wait it cannot take
// as written is named with its value, and the default waited.
TEST_F(KernelSetLockTest, TheToolSaysThatItWaitsAndNamesAWaitItCannotTake) {
  {
    qent_test::ForeignFolderLock session(folder, qent::FolderAccess::Read);
    ASSERT_TRUE(session.held());
    qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "1");
    const qent_test::ProgramRun run = kernels("2031-04-01T00:00:00 2031-04-03T00:00:00");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("qent-kernels: waiting for the folder \"" + folder +
                           "\": it is locked (by this process or another)\n"),
              std::string::npos)
        << run.err;
  }
  qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "5s");
  const qent_test::ProgramRun run = kernels("2031-04-01T00:00:00 2031-04-03T00:00:00");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "qent-kernels: QENT_FOLDER_LOCK_WAIT is \"5s\", not a whole number of seconds from 0 to 86400: the folder "
            "locks are waited for 30 s\n");
}

#if !defined(_WIN32)
// A worker that the host forks without exec while a session holds the
// kernel folder keeps no lock of it: once the session's load is done, the
// tool in another process puts a set in place at once, the worker alive.
TEST_F(KernelSetLockTest, AWorkerForkedDuringALoadKeepsTheToolOutOfNothing) {
  std::unique_ptr<qent_test::ForkedWorker> worker;
  {
    sims::KernelFolders session;
    ASSERT_EQ(session.hold({set.metaKernel, set.predictedAttitude}), "");
    worker = std::make_unique<qent_test::ForkedWorker>();
    ASSERT_TRUE(worker->started());
  }
  const qent_test::ProgramRun run = kernels("2031-04-01T00:00:00 2031-04-03T00:00:00");
  EXPECT_EQ(run.status, 0) << run.err;
}
#endif

}  // namespace
