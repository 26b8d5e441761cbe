// An output acts in the folder it opened: once its temporary is made, the
// folder renamed away and another folder linked under its name changes
// nothing of what the output or its group does, and the other folder is left
// as it was. So does the finishing of a killed group, in the folder it
// opened to read the group's record.
// And the folder's walk refuses another user's link on the way in a shared
// folder, naming it.
#include "platform/PlatformFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "outputfile/OutputFile.h"
#include "outputfile/SharedFolderLinks.h"
#include "tests/support/CallHook.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Fifo.h"
#include "tests/support/KilledRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

// Every file of `folder` by name, with its content.
std::map<std::string, std::string> folderContents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = qent_test::readText(entry.path().string());
  return files;
}

// An output made in `work/export.json` and finished after its folder was
// swapped; whether it says it was put in place, and the names the folder it
// opened then holds.
struct SwappedCase {
  const char* what;
  std::function<bool(const std::string& target, const std::function<void()>& swap)> write;
  std::vector<std::string> names;
};

TEST(OpenedFolderTest, AnOutputFinishesInTheFolderItOpenedWhenThatFolderIsSwappedForALink) {
  const SwappedCase cases[] = {
      {"a written output",
       [](const std::string& target, const std::function<void()>& swap) {
         qent::OutputFile output(target);
         output.stream() << "new export";
         swap();
         return output.commit();
       },
       {"export.json"}},
      {"a handed output",
       [](const std::string& target, const std::function<void()>& swap) {
         qent::HandedOutputFile output(target);
         const std::string name = output.writeName();
         qent_test::writeText(name, "new export");
         swap();
         return output.publish();
       },
       {"export.json"}},
      // Swapped once its folder is locked and its killed commits looked
      // for: the old file's second name, the record, the renames and the
      // removals are the group's steps left.
      {"a group at its first second name",
       [](const std::string& target, const std::function<void()>& swap) {
         qent::OutputFile output(target);
         qent::OutputFile summary((fs::path(target).parent_path() / "summary.txt").string());
         output.stream() << "new export";
         summary.stream() << "new summary";
         const qent_test::BeforeFirstCall swapped(qent::platform::Call::link, swap);
         return qent::commitTogether({output, summary});
       },
       {"export.json", "summary.txt"}},
      // Swapped once the killed group's record is read and locked: its
      // rename and the record's removal are the finishing's steps left.
      {"a killed group's finishing at its first rename",
       [](const std::string& target, const std::function<void()>& swap) {
         qent_test::writeText(target + ".k3x9qa.partial", "new export");
         qent_test::leaveRecordsAsAKill({qent_test::newFileOutput(target, ".k3x9qa.partial")});
         const qent_test::BeforeFirstCall swapped(qent::platform::Call::rename, swap);
         const qent::InterruptedCommits found = qent::finishInterruptedCommits({target});
         return found.failure.empty() && found.finished.size() == 1;
       },
       {"export.json"}},
  };
  for (const SwappedCase& c : cases) {
    qent_test::TempDir dir;
    const fs::path work = dir.path() / "work";
    const fs::path other = dir.path() / "other";
    fs::create_directories(work);
    fs::create_directories(other);
    qent_test::writeText((work / "export.json").string(), "old export");
    qent_test::writeText((other / "export.json").string(), "another's export");
    qent_test::writeText((other / "notes.txt").string(), "another's notes");
    const std::map<std::string, std::string> before = folderContents(other);
    const auto swap = [&] {
      fs::rename(work, dir.path() / "moved");
      fs::create_directory_symlink(other, work);
    };
    EXPECT_TRUE(c.write((work / "export.json").string(), swap)) << c.what;
    EXPECT_EQ(qent_test::readText((dir.path() / "moved" / "export.json").string()), "new export") << c.what;
    EXPECT_EQ(qent_test::folderNames((dir.path() / "moved").string()), c.names) << c.what;
    EXPECT_EQ(folderContents(other), before) << c.what;
  }
}

// The file a toolkit wrote under a handed output's temporary name, swapped
// for a link or a FIFO before it is put in place: it is opened once in the
// folder, found no regular file, and never renamed over the target, which
// keeps its old file (a link put there would send the target's next
// readers and writers wherever it leads).
TEST(OpenedFolderTest, AHandedOutputsFileSwappedForALinkOrAFifoIsNotPutInPlace) {
  const std::pair<const char*, std::function<bool(const std::string& name, const std::string& elsewhere)>> swaps[] = {
      {"a link", [](const std::string& name, const std::string& elsewhere) { return ::symlink(elsewhere.c_str(), name.c_str()) == 0; }},
      {"a FIFO", [](const std::string& name, const std::string&) { return qent_test::makeFifo(name); }},
  };
  for (const auto& [what, swap] : swaps) {
    qent_test::TempDir dir;
    const std::string target = dir / "export.json";
    const std::string elsewhere = dir / "elsewhere.txt";
    qent_test::writeText(target, "old export");
    qent_test::writeText(elsewhere, "another file");
    std::string reported;
    qent::HandedOutputFile output(target, [&reported](const std::string& line) { reported += line; });
    const std::string name = output.writeName();
    qent_test::writeText(name, "new export");
    fs::remove(name);
    ASSERT_TRUE(swap(name, elsewhere)) << what;
    EXPECT_FALSE(output.publish()) << what;
    EXPECT_NE(reported.find("Cannot write the file \"" + target + "\""), std::string::npos) << what << ": " << reported;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << what;
    EXPECT_EQ(qent_test::readText(target), "old export") << what;
    EXPECT_EQ(qent_test::readText(elsewhere), "another file") << what;
  }
}

TEST(OpenedFolderTest, AnotherUsersLinkOnTheWayInASharedFolderIsRefusedByName) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant a link as another user";
  qent_test::TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  const fs::path shared = dir.path() / "shared";
  const fs::path work = dir.path() / "work";
  fs::create_directories(shared);
  fs::create_directories(work / "plans");
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  qent_test::ChildLimits limits;
  limits.user = 1002;
  const qent_test::ChildResult planted = qent_test::runInChild(
      [&](std::string&) { return ::symlink(work.c_str(), (shared / "d").c_str()) == 0 ? 0 : 1; }, limits);
  if (planted.status == 121) GTEST_SKIP() << "cannot run as uid 1002";
  ASSERT_EQ(planted.status, 0);
  // The link is the walk's second name, the folder named beyond it.
  std::string refused;
  const qent::platform::Folder folder =
      qent::platform::Folder::open((shared / "d" / "plans").string(), qent::forbiddenSharedLink, &refused);
  EXPECT_FALSE(folder.isOpen());
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(refused, (shared / "d").string());
  // The user's own link there is followed, to the folder it names.
  const fs::path own = shared / "mine";
  fs::create_directory_symlink(work, own);
  refused.clear();
  const qent::platform::Folder followed =
      qent::platform::Folder::open((own / "plans").string(), qent::forbiddenSharedLink, &refused);
  ASSERT_TRUE(followed.isOpen());
  EXPECT_EQ(refused, "");
  qent::platform::FileIdentity opened;
  qent::platform::FileIdentity plans;
  ASSERT_TRUE(followed.identity(opened));
  ASSERT_TRUE(qent::platform::identityOf((work / "plans").string(), plans));
  EXPECT_EQ(opened.device, plans.device);
  EXPECT_EQ(opened.index, plans.index);
}

}  // namespace
