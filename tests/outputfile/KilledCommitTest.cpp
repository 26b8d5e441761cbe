// A group commit killed at each of its renames: the next use of the group
// (a reader's check, the next writer) finds it whole, all new or all old,
// and none of the killed commit's files beside it.
#include "outputfile/CommitRecord.h"
#include "outputfile/FolderLock.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/BindMount.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Fifo.h"
#include "tests/support/FoldingDrive.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> entriesOf(const fs::path& folder) {
  const std::vector<std::string> names = qent_test::folderNames(folder.string());
  return std::set<std::string>(names.begin(), names.end());
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The bytes of every file under `root`, by its path there.
std::map<std::string, std::string> contentsOf(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().filename() != qent::kFolderLockFileName)
      files[entry.path().lexically_relative(root).string()] = qent_test::readText(entry.path().string());
  }
  return files;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct Member {
  const char* folder;
  const char* name;
  const char* old;  // null: no file before
};

struct Layout {
  const char* title;
  std::vector<Member> members;
  int folders;
};

class KilledCommitTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!qent_test::straceAvailable()) GTEST_SKIP() << "strace is not installed";
  }

  std::string path(const Member& member) const { return (dir.path() / member.folder / member.name).string(); }

  // The folders hold the old files alone.
  void reset(const Layout& layout) {
    for (const Member& member : layout.members) fs::remove_all(dir.path() / member.folder);
    for (const Member& member : layout.members) {
      fs::create_directories(dir.path() / member.folder);
      if (member.old != nullptr) qent_test::writeText(path(member), member.old);
    }
  }

  std::string writer(const Layout& layout, const std::string& text) const {
    std::string command = QENT_GROUP_WRITER;
    for (const Member& member : layout.members) command += " " + quoted(path(member)) + " " + quoted(text + member.name);
    return command;
  }

  std::vector<std::string> targets(const Layout& layout) const {
    std::vector<std::string> files;
    for (const Member& member : layout.members) files.push_back(path(member));
    return files;
  }

  // A group that fails after its first rename: export.json (its old file
  // "old json" in out/) and a kernel that cannot be copied into /dev/full.
  std::string rolledBackWriter() const {
    fs::create_directories(dir.path() / "out");
    fs::create_directories(dir.path() / "tmp");
    qent_test::writeText(rolledBackTarget(), "old json");
    return "env TMPDIR=" + quoted((dir.path() / "tmp").string()) + " " + QENT_GROUP_WRITER + " " +
           quoted(rolledBackTarget()) + " 'new json' handed:/dev/full 'kernel bytes'";
  }
  std::string rolledBackTarget() const { return (dir.path() / "out/export.json").string(); }

  // Every member holds `text` + its name (null: the old content, or no file
  // where there was none), and its folder nothing but the group's files.
  void expectWhole(const Layout& layout, const char* text, const std::string& when) const {
    std::set<std::string> folders;
    for (const Member& member : layout.members) {
      folders.insert(member.folder);
      if (text == nullptr && member.old == nullptr) {
        EXPECT_FALSE(fs::exists(path(member))) << when << ": " << member.name;
      } else {
        EXPECT_EQ(qent_test::readText(path(member)), text != nullptr ? std::string(text) + member.name : member.old)
            << when << ": " << member.name;
      }
    }
    for (const std::string& folder : folders) {
      std::set<std::string> expected;
      for (const Member& member : layout.members) {
        if (member.folder == folder && (text != nullptr || member.old != nullptr)) expected.insert(member.name);
      }
      EXPECT_EQ(entriesOf(dir.path() / folder), expected) << when << ": folder " << folder;
    }
  }

  qent_test::TempDir dir;
};

const std::vector<Layout> kLayouts = {
    {"a pair in one folder", {{"out", "export.json", "old json"}, {"out", "export.txt", "old txt"}}, 1},
    {"a pair whose second file is new", {{"out", "export.json", "old json"}, {"out", "export.txt", nullptr}}, 1},
    {"a pair in two folders", {{"json", "export.json", "old json"}, {"text", "summary.txt", "old txt"}}, 2},
    {"three files, two folders",
     {{"set", "a.tf", "old a"}, {"other", "b.bsp", "old b"}, {"set", "c.tm", "old c"}},
     2},
};

// The renames, by hand: one record per folder, the first output's folder's
// last (the commit's point), then one per output. Killed as it enters a
// record's rename, the commit had not reached its point: the old group
// stays; killed at an output's rename, the new group is complete and goes in.
TEST_F(KilledCommitTest, AGroupKilledAtEachRenameIsWholeAtItsNextUse) {
  for (const Layout& layout : kLayouts) {
    reset(layout);
    const int renames = qent_test::renamesOf(writer(layout, "new "), dir.path());
    EXPECT_EQ(renames, layout.folders + static_cast<int>(layout.members.size())) << layout.title;
    for (int n = 1; n <= renames; ++n) {
      const std::string when = std::string(layout.title) + ", killed at rename " + std::to_string(n);
      const bool forward = n > layout.folders;
      // A reader of the group finishes it.
      reset(layout);
      ASSERT_NE(qent_test::killedAtRename(writer(layout, "new "), n, dir.path()).status, 0) << when;
      const qent::InterruptedCommits found = qent::finishInterruptedCommits(targets(layout));
      EXPECT_EQ(found.failure, "") << when;
      EXPECT_EQ(found.finished.size(), 1u) << when;
      expectWhole(layout, forward ? "new " : nullptr, when + ", then read");
      // The next writer finishes it too, then writes its own.
      reset(layout);
      ASSERT_NE(qent_test::killedAtRename(writer(layout, "new "), n, dir.path()).status, 0) << when;
      ASSERT_EQ(qent_test::runProgram(writer(layout, "newer "), (dir.path() / "err.txt").string()).status, 0) << when;
      expectWhole(layout, "newer ", when + ", then written again");
    }
  }
}

// A group that fails after a rename (its kernel cannot be copied into the
// device its name leads to) is rolled back by its writer. The renames, by
// hand: the record, export.json, the record's taken back (renamed to its
// temporary name), export.json's old file back. Killed as it enters the last,
// the roll-back was under way: the next use finishes it back, the old file
// in place and nothing of the commit left.
TEST_F(KilledCommitTest, AGroupKilledWhileItsWriterRollsItBackIsRolledBack) {
  const std::string command = rolledBackWriter();
  const std::string target = rolledBackTarget();
  const int renames = qent_test::renamesOf(command, dir.path());
  EXPECT_EQ(renames, 4);
  qent_test::writeText(target, "old json");
  ASSERT_NE(qent_test::killedAtRename(command, renames, dir.path()).status, 0);
  const qent::InterruptedCommits found = qent::finishInterruptedCommits({target});
  EXPECT_EQ(found.failure, "");
  // The file it gave back is named.
  std::string told;
  for (const std::string& text : found.recovered) told += text + "\n";
  EXPECT_NE(told.find("\"" + target + "\" given its old file \"" + target + "."), std::string::npos) << told;
  EXPECT_EQ(qent_test::readText(target), "old json");
  EXPECT_EQ(entriesOf(dir.path() / "out"), std::set<std::string>{"export.json"});
}

// The same roll-back traced: the old file's rename back is on the disk (its
// folder flushed) before the first record goes; otherwise a power loss could
// keep the records' removal and lose the rename back, leaving the new
// export.json with nothing to finish the group back from.
TEST_F(KilledCommitTest, ARolledBackGroupsOldFilesAreFlushedBeforeItsRecordsGo) {
  const std::string command = rolledBackWriter();
  const std::string target = rolledBackTarget();
  const std::vector<std::string> calls =
      qent_test::splitLines(qent_test::tracedCalls(command, std::string("fsync,") + qent_test::kRenameCall + "," +
                                                                qent_test::kRemoveCall,
                                                    dir.path()));
  std::size_t back = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    qent_test::TracedRename rename;
    if (qent_test::tracedRename(calls[i], rename) && endsWith(rename.to, "/out/export.json") && endsWith(calls[i], "= 0"))
      back = i;
  }
  ASSERT_LT(back, calls.size()) << "no rename back";
  bool flushed = false;
  bool recordRemoved = false;
  for (std::size_t i = back + 1; i < calls.size() && !recordRemoved; ++i) {
    flushed = flushed || (calls[i].find(" fsync(") != std::string::npos && calls[i].find("/out>") != std::string::npos);
    recordRemoved = calls[i].find(std::string(" ") + qent_test::kRemoveCall + "(") != std::string::npos &&
                    calls[i].find(".commit") != std::string::npos &&
                    endsWith(calls[i], "= 0");
  }
  EXPECT_TRUE(recordRemoved);
  EXPECT_TRUE(flushed) << "the record went before the rename back was flushed";
  EXPECT_EQ(qent_test::readText(target), "old json");
}

// While the record's lock is held its writer lives: nobody else touches the
// group, and the reader is told, the record named.
TEST_F(KilledCommitTest, AGroupWhoseWriterHoldsItsRecordIsLeftToItAndNamed) {
  const Layout& layout = kLayouts.front();
  reset(layout);
  qent_test::writeText((dir.path() / "out/notes.commit").string(), "a user's notes\n");
  ASSERT_NE(qent_test::killedAtRename(writer(layout, "new "), 2, dir.path()).status, 0);
  std::string record;
  for (const std::string& name : entriesOf(dir.path() / "out")) {
    if (name != "notes.commit" && name.size() > 7 && name.compare(name.size() - 7, 7, ".commit") == 0) record = name;
  }
  ASSERT_FALSE(record.empty());
  const std::set<std::string> killed = entriesOf(dir.path() / "out");
  const std::string recordPath = (dir.path() / "out" / record).string();
  const int held = ::open(recordPath.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const qent::InterruptedCommits found = qent::finishInterruptedCommits({path(layout.members[1])});
  ::close(held);
  EXPECT_NE(found.failure.find("\"" + recordPath + "\""), std::string::npos) << found.failure;
  EXPECT_NE(found.failure.find("is being written by another process"), std::string::npos) << found.failure;
  EXPECT_EQ(entriesOf(dir.path() / "out"), killed);
  // Its writer gone, the group goes forward; the user's file stays.
  EXPECT_EQ(qent::finishInterruptedCommits({path(layout.members[1])}).failure, "");
  EXPECT_EQ(qent_test::readText(path(layout.members[0])), "new export.json");
  EXPECT_EQ(qent_test::readText(path(layout.members[1])), "new export.txt");
  EXPECT_EQ(entriesOf(dir.path() / "out"), (std::set<std::string>{"export.json", "export.txt", "notes.commit"}));
}

// Every new file of the group is on the disk before the first record goes
// in place: after a power loss that record sends the group forward, onto
// files that must be whole.
TEST_F(KilledCommitTest, EveryNewFileIsFlushedBeforeTheRecordThatSendsTheGroupForward) {
  std::vector<std::pair<std::string, std::string>> commands;
  for (const Layout& layout : kLayouts) {
    reset(layout);
    commands.emplace_back(layout.title, writer(layout, "new "));
  }
  // With a kernel written by its own writer (the toolkit's way).
  commands.emplace_back("with a handed kernel", writer(kLayouts.front(), "new ") + " " +
                                                    quoted("handed:" + (dir.path() / "out/k.bsp").string()) +
                                                    " 'kernel bytes'");
  for (const auto& [title, command] : commands) {
    fs::remove(dir.path() / "out/k.bsp");
    const std::string calls =
        qent_test::tracedCalls(command, std::string("fsync,fdatasync,") + qent_test::kRenameCall, dir.path());
    ASSERT_NE(calls.find(".commit.partial"), std::string::npos) << title << ": no record renamed";
    EXPECT_EQ(qent_test::unflushedAtCommitPoint(calls), std::vector<std::string>{}) << title;
  }
}

// A power loss after the records, before the disk got the new files' blocks
// (delayed allocation): the temporaries left empty. The group cannot go
// forward: its next use keeps the old files. A group of one folder is taken
// back whole (nothing of it left beside the old files, so that no later use
// is blocked); one whose commit spans folders fails naming the record.
TEST_F(KilledCommitTest, AGroupWhoseNewFilesAreCutShortKeepsItsOldFilesAndIsNamed) {
  for (const Layout& layout : kLayouts) {
    reset(layout);
    // Killed at the first output's rename: every record in place.
    ASSERT_NE(qent_test::killedAtRename(writer(layout, "new "), layout.folders + 1, dir.path()).status, 0)
        << layout.title;
    std::string record;
    for (const Member& member : layout.members) {
      for (const auto& entry : fs::directory_iterator(dir.path() / member.folder)) {
        const std::string name = entry.path().filename().string();
        if (member.folder == layout.members.front().folder && endsWith(name, ".commit")) record = entry.path().string();
        // A temporary, not the second name of an old file (a link to it).
        const bool keptOld = member.old != nullptr && fs::equivalent(entry.path(), path(member));
        if (endsWith(name, ".partial") && name.rfind(member.name, 0) == 0 && !keptOld) fs::resize_file(entry.path(), 0);
      }
    }
    ASSERT_FALSE(record.empty()) << layout.title;
    const qent::InterruptedCommits found = qent::finishInterruptedCommits(targets(layout));
    if (layout.folders == 1) {
      EXPECT_EQ(found.failure, "") << layout.title;
      EXPECT_EQ(found.finished, std::vector<std::string>{record}) << layout.title;
      expectWhole(layout, nullptr, std::string(layout.title) + ", taken back");
      continue;
    }
    EXPECT_NE(found.failure.find("\"" + record + "\""), std::string::npos) << layout.title << ": " << found.failure;
    for (const Member& member : layout.members) {
      if (member.old == nullptr) {
        EXPECT_FALSE(fs::exists(path(member))) << layout.title << ": " << member.name;
      } else {
        EXPECT_EQ(qent_test::readText(path(member)), member.old) << layout.title << ": " << member.name;
      }
    }
  }
}

// A set killed after some of its files were renamed (the kernel tool's set
// in one folder; the export and its summary in two), and an entry made since
// under the name of a temporary renamed already: a file of the user's of the
// new file's size, a FIFO, a folder, another user's file (which the user
// may not remove from a shared folder). The group's next use leaves that
// entry as it is and names it, and finishes the group whole: every file
// new, each change named. Obeying it, the finisher put the user's file in
// place of the new one; refusing the record, it left the set half new for
// good.
TEST_F(KilledCommitTest, AnEntryUnderTheNameOfATemporaryRenamedAlreadyIsLeftAndTheGroupFinished) {
  const std::vector<Layout> layouts = {
      {"a set of four in one folder",
       {{"set", "a.tf", "old a"}, {"set", "b.bsp", "old b"}, {"set", "c.tm", "old c"}, {"set", "d.tls", nullptr}},
       1},
      kLayouts[2],
  };
  struct Planting {
    const char* kind;
    long long user;  // the user who makes it, -1 for the run's own
    std::function<void(const std::string& name)> make;
  };
  const std::vector<Planting> plantings = {
      {"a file of the new file's size", -1, [](const std::string& name) { qent_test::writeText(name, "planted"); }},
      {"a FIFO", -1, [](const std::string& name) { ASSERT_TRUE(qent_test::makeFifo(name)); }},
      {"a folder", -1, [](const std::string& name) { fs::create_directories(fs::path(name) / "inside"); }},
      {"another user's file", 1002, [](const std::string& name) { qent_test::writeText(name, "another's"); }},
  };
  for (const Layout& layout : layouts) {
    // Killed with two files renamed in one folder, or one in the first of two.
    const int n = layout.folders == 1 ? 2 : 1;
    for (const Planting& planting : plantings) {
      const std::string title = std::string(layout.title) + ", " + planting.kind;
      if (planting.user >= 0 && ::geteuid() != 0) continue;
      for (const bool written : {false, true}) {
        reset(layout);
        const std::string command = writer(layout, "new ");
        const std::vector<std::string> renamed = qent_test::temporariesRenamedBeforeKill(command, layout.folders + n + 1, dir.path());
        ASSERT_EQ(renamed.size(), static_cast<std::size_t>(n)) << title;
        const std::string planted = renamed.front();
        const fs::path folder = fs::path(planted).parent_path();
        if (planting.user >= 0) {
          fs::permissions(dir.path(), fs::perms::all);
          fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
          qent_test::ChildLimits limits;
          limits.user = planting.user;
          const int status = qent_test::runInChild(
              [&](std::string&) {
                planting.make(planted);
                return 0;
              },
              limits).status;
          if (status == 121) continue;  // the user cannot be taken here
          ASSERT_EQ(status, 0) << title;
        } else {
          planting.make(planted);
        }
        const std::string kind = fs::is_directory(planted) ? "folder" : fs::is_fifo(planted) ? "fifo" : qent_test::readText(planted);
        std::string told;
        if (written) {
          // The next writer finishes it, then puts its own in place.
          const std::string err = (dir.path() / "err.txt").string();
          ASSERT_EQ(qent_test::runProgram(writer(layout, "newer "), err).status, 0) << title << ": " << qent_test::readText(err);
          told = qent_test::readText(err);
        } else {
          const qent::InterruptedCommits found = qent::finishInterruptedCommits(targets(layout));
          EXPECT_EQ(found.failure, "") << title;
          EXPECT_EQ(found.finished.size(), 1u) << title;
          for (const std::string& text : found.recovered) told += text + "\n";
          // Each file the finishing renamed is named: those the kill left.
          for (std::size_t i = static_cast<std::size_t>(n); i < layout.members.size(); ++i) {
            EXPECT_NE(told.find("renamed to \"" + path(layout.members[i]) + "\""), std::string::npos)
                << title << ": " << layout.members[i].name << ": " << told;
          }
        }
        EXPECT_NE(told.find("\"" + planted + "\" is not the new file"), std::string::npos) << title << ": " << told;
        for (const Member& member : layout.members) {
          EXPECT_EQ(qent_test::readText(path(member)), std::string(written ? "newer " : "new ") + member.name)
              << title << (written ? ", written" : ", read") << ": " << member.name;
        }
        const std::string left = fs::is_directory(planted) ? "folder" : fs::is_fifo(planted) ? "fifo" : qent_test::readText(planted);
        EXPECT_EQ(left, kind) << title;
        fs::remove_all(planted);
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        expectWhole(layout, written ? "newer " : "new ", title);
      }
    }
  }
}

// A tree copied with a record in it (cp -a): its records name the group's
// other folder from their own, so the copy's next use finishes the copy's
// group and leaves the original as it was.
TEST_F(KilledCommitTest, ACopiedTreeFinishesItsOwnGroupAndNeverTheOriginal) {
  const Layout layout = {"a pair in two folders of a tree",
                         {{"tree/json", "export.json", "old json"}, {"tree/text", "summary.txt", "old txt"}},
                         2};
  reset(layout);
  ASSERT_NE(qent_test::killedAtRename(writer(layout, "new "), 3, dir.path()).status, 0);
  const fs::path copy = dir.path() / "copy";
  ASSERT_EQ(std::system(("cp -a " + quoted((dir.path() / "tree").string()) + " " + quoted(copy.string())).c_str()), 0);
  const std::map<std::string, std::string> original = contentsOf(dir.path() / "tree");
  const std::vector<std::string> copied = {(copy / "json/export.json").string(), (copy / "text/summary.txt").string()};
  EXPECT_EQ(qent::finishInterruptedCommits(copied).failure, "");
  const std::map<std::string, std::string> finished = {{"json/export.json", "new export.json"},
                                                        {"text/summary.txt", "new summary.txt"}};
  EXPECT_EQ(contentsOf(copy), finished);
  EXPECT_EQ(contentsOf(dir.path() / "tree"), original);
  // The original's own use finishes it in its turn.
  EXPECT_EQ(qent::finishInterruptedCommits(targets(layout)).failure, "");
  expectWhole(layout, "new ", "the original, read after the copy");
}

// Each record goes while its writer still holds its lock: a finisher that
// gets the lock finds the record gone (a finished commit), never a record it
// could take for a commit not reached. strace marks a descriptor's file
// "(deleted)" once its name is removed.
TEST_F(KilledCommitTest, EachRecordIsRemovedBeforeItsWriterLetsGoOfIt) {
  for (const Layout& layout : kLayouts) {
    reset(layout);
    const std::string calls = qent_test::tracedCalls(writer(layout, "new "), "close", dir.path());
    int records = 0;
    for (const std::string& line : qent_test::splitLines(calls)) {
      // The record's own descriptor, by then under the record's name (the
      // flush before its rename opens it once more, under its temporary name).
      if (line.find(" close(") == std::string::npos || line.find(".commit>") == std::string::npos) continue;
      ++records;
      EXPECT_NE(line.find(".commit>(deleted)"), std::string::npos) << layout.title << ": " << line;
    }
    EXPECT_EQ(records, layout.folders) << layout.title;
    expectWhole(layout, "new ", layout.title);
  }
}

// One folder under two names (a bind mount), an output under each: a
// record per name made two records of one group in one folder, each naming
// the other by its name. A folder is its identity: killed with its records
// written, the group holds one record, and the next use takes it back whole.
TEST_F(KilledCommitTest, AFolderUnderTwoNamesHoldsOneRecordOfAGroup) {
  const fs::path folder = dir.path() / "a";
  fs::create_directories(folder);
  const qent_test::BindMount second(folder, dir.path() / "b");
  if (!second.mounted()) GTEST_SKIP() << "cannot bind-mount (needs root)";
  qent_test::writeText((folder / "x.json").string(), "old x");
  qent_test::writeText((folder / "y.txt").string(), "old y");
  const std::string x = (folder / "x.json").string();
  const std::string y = (dir.path() / "b/y.txt").string();
  const qent_test::ProgramRun run =
      qent_test::runProgram(std::string(QENT_GROUP_WRITER) + " --stop-at rename:1 " + quoted(x) + " 'new x' " +
                                quoted(y) + " 'new y'",
                            (dir.path() / "err.txt").string());
  ASSERT_NE(run.status, 0) << run.err;
  std::vector<std::string> records;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".commit") != std::string::npos)
      records.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(records.size(), 1u) << ::testing::PrintToString(records);
  const qent::InterruptedCommits found = qent::finishInterruptedCommits({x, y});
  EXPECT_EQ(found.failure, "");
  EXPECT_EQ(qent_test::readText(x), "old x");
  EXPECT_EQ(qent_test::readText(y), "old y");
  EXPECT_EQ(entriesOf(folder), (std::set<std::string>{"x.json", "y.txt"}));
}

// A set killed half renamed on an exFAT drive, which is then unmounted and
// mounted again (unplugged, a power loss): its FUSE driver numbers every
// file anew, and the genuine record read as a copy or one written by hand,
// refusing every use of the set. On such a volume, mounted for its user
// alone, the record is taken by its own names and the recorded sizes: the
// next use finishes the set, new whole, and nothing of the commit is left.
TEST_F(KilledCommitTest, ASetKilledOnADriveMountedAgainIsFinishedByItsNextUse) {
  qent_test::FoldingDrive drive(dir.path(), qent_test::FoldingDrive::Kind::exfat,
                                qent_test::FoldingDrive::Writers::userAlone);
  if (!drive.mounted()) GTEST_SKIP() << "cannot mount an exFAT drive";
  const std::vector<std::string> files = {drive / "a.tf", drive / "b.bsp", drive / "c.tm"};
  std::string command = std::string(QENT_GROUP_WRITER) + " --stop-at rename:3";
  for (const std::string& file : files) {
    qent_test::writeText(file, "old " + fs::path(file).filename().string());
    command += " " + quoted(file) + " " + quoted("new " + fs::path(file).filename().string());
  }
  const qent_test::ProgramRun run = qent_test::runProgram(command, (dir.path() / "err.txt").string());
  ASSERT_NE(run.status, 0) << run.err;
  ASSERT_EQ(qent_test::readText(files[0]), "new a.tf") << "killed past its commit's point, one file renamed";
  ASSERT_EQ(qent_test::readText(files[2]), "old c.tm");
  ASSERT_TRUE(drive.remount());
  const qent::InterruptedCommits found = qent::finishInterruptedCommits(files);
  EXPECT_EQ(found.failure, "");
  EXPECT_EQ(found.finished.size(), 1u);
  for (const std::string& file : files)
    EXPECT_EQ(qent_test::readText(file), "new " + fs::path(file).filename().string()) << file;
  EXPECT_EQ(entriesOf(drive / ""), (std::set<std::string>{"a.tf", "b.bsp", "c.tm"}));
}

}  // namespace
