// Two users sharing a folder anyone may write into (mode 1777, as a system's
// shared temporary folder is): a forger (uid 1002) leaves records and links
// there, and the run of root or of the victim (uid 1001) writing its export
// beside them changes nothing of its own files for them. Run as root, the
// users taken by forked children; skipped where the ids cannot be taken.
#include "outputfile/CommitRecord.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "outputfile/OutputFile.h"
#include "tests/outputfile/RecordTexts.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kVictim = 1001;
constexpr long long kForger = 1002;
constexpr int kNoUser = 121;  // the child could not take the user id

class SharedFolderRecordTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as two other users";
    fs::permissions(dir.path(), fs::perms::all);
    if (as(kForger, [](std::string&) { return 0; }) == kNoUser) GTEST_SKIP() << "cannot run as uid 1002";
  }

  // `body` run as `user` (root when negative); its exit code, its text in `text`.
  static int as(long long user, const std::function<int(std::string&)>& body, std::string* text = nullptr) {
    if (user < 0) {
      std::string own;
      return body(text != nullptr ? *text : own);
    }
    qent_test::ChildLimits limits;
    limits.user = user;
    const qent_test::ChildResult child = qent_test::runInChild(body, limits);
    if (text != nullptr) *text = child.text;
    return child.status;
  }

  // A fresh shared folder holding `owner`'s old export and notes.
  fs::path share(long long owner) {
    const fs::path shared = dir.path() / ("shared" + std::to_string(++cases_));
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    EXPECT_EQ(as(owner, [&](std::string&) {
                qent_test::writeText((shared / "export.json").string(), "old export");
                qent_test::writeText((shared / "notes.txt").string(), "my notes");
                return 0;
              }),
              0);
    return shared;
  }

  // The export and its summary written together as `user`; whether it was
  // put in place, and the reports in `reported`.
  static bool writeExport(long long user, const fs::path& shared, std::string& reported) {
    return as(user,
              [&](std::string& text) {
                const qent::WriteReporter report = [&text](const std::string& line) { text += line + "\n"; };
                qent::OutputFile json((shared / "export.json").string(), report);
                qent::OutputFile summary((shared / "summary.txt").string(), report);
                json.stream() << "new export";
                summary.stream() << "new summary";
                return qent::commitTogether({json, summary}) ? 0 : 1;
              },
              &reported) == 0;
  }

  qent_test::TempDir dir;

private:
  int cases_ = 0;
};

// The forger's records, finished and unfinished, each naming the victim's
// notes: its own file as their temporary or as the notes' old file, or the
// notes as a new file of the group with their size and identity (a roll-back
// once removed a file that merely had the recorded size). Naming the export
// too, the export fails naming the record; naming the notes alone, it is
// written and the record named. The notes stay the victim's, whole.
TEST_F(SharedFolderRecordTest, AnotherUsersRecordChangesNothingOfTheRunsUser) {
  struct Forgery {
    const char* title;
    bool inPlace;
    bool namesExport;
    std::function<std::vector<qent_test::RecordedName>(const fs::path& shared)> outputs;
  };
  const std::vector<Forgery> forgeries = {
      {"finished, the forger's file as the notes' new file", true, true,
       [](const fs::path&) {
         return std::vector<qent_test::RecordedName>{{"notes.txt", "notes.txt.zzzzzz.partial", "", 6}};
       }},
      {"unfinished, the forger's file as the notes' old file", false, true,
       [](const fs::path& shared) {
         return std::vector<qent_test::RecordedName>{
             {"notes.txt", "notes.txt.yyyyyy.partial", "notes.txt.zzzzzz.partial", 8, (shared / "notes.txt").string()}};
       }},
      {"unfinished, the notes as a new file with their size", false, false,
       [](const fs::path& shared) {
         return std::vector<qent_test::RecordedName>{
             {"notes.txt", "notes.txt.yyyyyy.partial", "", 8, (shared / "notes.txt").string()}};
       }},
  };
  for (const long long victim : {-1LL, kVictim}) {
    for (const Forgery& forgery : forgeries) {
      const std::string title = std::string(forgery.title) + (victim < 0 ? ", root's run" : ", the victim's run");
      const fs::path shared = share(victim);
      const std::string record = (shared / (forgery.inPlace ? "export.json.zzzzzz.commit" : "export.json.zzzzzz.commit.partial")).string();
      ASSERT_EQ(as(kForger,
                   [&](std::string&) {
                     std::vector<qent_test::RecordedName> outputs = forgery.outputs(shared);
                     if (forgery.namesExport) outputs.insert(outputs.begin(), {"export.json", "export.json.zzzzzz.partial", "", 6});
                     qent_test::writeText((shared / "notes.txt.zzzzzz.partial").string(), "forged");
                     qent_test::writeText((shared / "export.json.zzzzzz.partial").string(), "forged");
                     qent_test::writeText(record, qent_test::groupRecord("export.json.zzzzzz.commit", outputs, shared.string()));
                     return 0;
                   }),
                0)
          << title;
      struct stat before {};
      ASSERT_EQ(::stat((shared / "notes.txt").c_str(), &before), 0);
      std::string reported;
      EXPECT_EQ(writeExport(victim, shared, reported), !forgery.namesExport) << title << ": " << reported;
      EXPECT_NE(reported.find("\"" + record + "\""), std::string::npos) << title << ": " << reported;
      EXPECT_NE(reported.find("not obeyed"), std::string::npos) << title << ": " << reported;
      EXPECT_EQ(qent_test::readText((shared / "notes.txt").string()), "my notes") << title;
      struct stat after {};
      ASSERT_EQ(::stat((shared / "notes.txt").c_str(), &after), 0) << title;
      EXPECT_EQ(after.st_ino, before.st_ino) << title;
      EXPECT_EQ(after.st_uid, before.st_uid) << title;
      EXPECT_EQ(qent_test::readText((shared / "export.json").string()), forgery.namesExport ? "old export" : "new export")
          << title;
      EXPECT_TRUE(fs::exists(record)) << title;
    }
  }
}

// An output named by a link the forger left in the shared folder, leading to
// a file of the victim's elsewhere: followed, the victim's run would write
// the forger's choice of file. It is refused naming the link, the file as
// it was; a link of the victim's own there is followed.
TEST_F(SharedFolderRecordTest, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  for (const long long victim : {-1LL, kVictim}) {
    const fs::path shared = share(victim);
    const fs::path home = dir.path() / ("home" + std::to_string(victim));
    fs::create_directories(home);
    ASSERT_EQ(::chown(home.c_str(), static_cast<uid_t>(victim), static_cast<gid_t>(victim)), 0);
    const std::string important = (home / "important.txt").string();
    ASSERT_EQ(as(victim, [&](std::string&) {
                qent_test::writeText(important, "important");
                fs::create_symlink(important, shared / "own.txt");
                return 0;
              }),
              0);
    ASSERT_EQ(as(kForger, [&](std::string&) {
                fs::create_symlink(important, shared / "export.txt");
                return 0;
              }),
              0);
    std::string reported;
    EXPECT_EQ(as(victim,
                 [&](std::string& text) {
                   const qent::WriteReporter report = [&text](const std::string& line) { text += line + "\n"; };
                   return qent::writeWholeFile((shared / "export.txt").string(), "forced", report) ? 0 : 1;
                 },
                 &reported),
              1);
    EXPECT_EQ(reported, "Cannot write the file \"" + (shared / "export.txt").string() + "\": the link \"" +
                            (shared / "export.txt").string() +
                            "\" is another user's in a folder anyone may write into, and is not followed\n");
    EXPECT_EQ(qent_test::readText(important), "important");
    EXPECT_TRUE(fs::is_symlink(shared / "export.txt"));
    // The user's own link is theirs to follow.
    EXPECT_EQ(as(victim, [&](std::string&) { return qent::writeWholeFile((shared / "own.txt").string(), "mine", {}) ? 0 : 1; }),
              0);
    EXPECT_EQ(qent_test::readText(important), "mine");
  }
}

}  // namespace
