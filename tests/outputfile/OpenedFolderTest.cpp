// An output acts in the folder it opened: once its temporary is made, the
// folder renamed away and another folder linked under its name changes
// nothing of what the output does, and the other folder is left as it was.
// And the folder's walk refuses another user's link on the way in a shared
// folder, naming it.
#include "outputfile/PlatformFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "outputfile/OutputFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

// Every file of `folder` by name, with its content.
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = qent_test::readText(entry.path().string());
  return files;
}

// An output made in `work/export.json` and finished after its folder was
// swapped; whether it says it was put in place.
struct SwappedCase {
  const char* what;
  std::function<bool(const std::string& target, const std::function<void()>& swap)> write;
};

TEST(OpenedFolderTest, AnOutputFinishesInTheFolderItOpenedWhenThatFolderIsSwappedForALink) {
  const SwappedCase cases[] = {
      {"a written output",
       [](const std::string& target, const std::function<void()>& swap) {
         qent::OutputFile output(target);
         output.stream() << "new export";
         swap();
         return output.commit();
       }},
      {"a handed output",
       [](const std::string& target, const std::function<void()>& swap) {
         qent::HandedOutputFile output(target);
         const std::string name = output.writeName();
         qent_test::writeText(name, "new export");
         swap();
         return output.publish();
       }},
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
    const std::map<std::string, std::string> before = contentsOf(other);
    const auto swap = [&] {
      fs::rename(work, dir.path() / "moved");
      fs::create_directory_symlink(other, work);
    };
    EXPECT_TRUE(c.write((work / "export.json").string(), swap)) << c.what;
    EXPECT_EQ(qent_test::readText((dir.path() / "moved" / "export.json").string()), "new export") << c.what;
    EXPECT_EQ(qent_test::folderNames((dir.path() / "moved").string()), std::vector<std::string>{"export.json"})
        << c.what;
    EXPECT_EQ(contentsOf(other), before) << c.what;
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
      qent::platform::Folder::open((shared / "d" / "plans").string(), qent::platform::forbiddenSharedLink, &refused);
  EXPECT_FALSE(folder.isOpen());
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(refused, (shared / "d").string());
  // The user's own link there is followed, to the folder it names.
  const fs::path own = shared / "mine";
  fs::create_directory_symlink(work, own);
  refused.clear();
  const qent::platform::Folder followed =
      qent::platform::Folder::open((own / "plans").string(), qent::platform::forbiddenSharedLink, &refused);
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
