// The demo's host runs ended at a chosen moment (under strace, which the cases
// skip without; POSIX only): each output handed to the disk before its
// rename, and a stepped export killed between the renames of its pair left
// whole by the next run, nothing of the killed commit beside it.
#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/examples/DemoFiles.h"
#include "tests/examples/OutsideReader.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> entriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class DemoKilled : public ::testing::Test {
protected:
  void SetUp() override {
    if (!qent_test::straceAvailable()) GTEST_SKIP() << "strace is not installed";
    qent_demo::prepareDemo(root);
    fs::create_directory(root / "output/stepped");
  }
  std::string host(const std::string& arguments) const {
    return std::string(QENT_HOST) + " --quiet --library " + QENT_LIBRARY + " " + arguments;
  }
  std::string oneShot() const { return host(root.string() + " " + (root / "session.json").string()); }
  std::string stepped() const {
    const std::string out = (root / "output/stepped").string();
    return host("--stepped --export " + out + "/export.json " + out + "/export.txt " + root.string() + " " +
                (root / "stepped_session.json").string());
  }

  // The counts among a stepped run's renames of the pair's: its record's,
  // export.json's, export.txt's.
  std::vector<int> exportRenames() const {
    std::vector<int> renames;
    int n = 0;
    for (const std::string& line :
         qent_test::splitLines(qent_test::tracedCalls(stepped(), qent_test::kRenameCall, dir.path()))) {
      qent_test::TracedRename rename;
      if (!qent_test::tracedRename(line, rename)) continue;
      ++n;
      if (fs::path(rename.from).filename().string().rfind("export.", 0) == 0) renames.push_back(n);
    }
    return renames;
  }

  // The next stepped run exits 0 and writes the pair whole and new, the
  // export's folder holding the entries `written` alone.
  void expectTheNextRunWritesThePair(const std::set<std::string>& written) const {
    const fs::path out = root / "output/stepped";
    ASSERT_EQ(qent_test::runProgram(stepped(), (dir.path() / "err.txt").string()).status, 0)
        << qent_test::readText((dir.path() / "err.txt").string());
    EXPECT_EQ(entriesOf(out), written);
    const qent_demo::OutsideReading exported = qent_demo::readOutside("json", (out / "export.json").string());
    EXPECT_TRUE(exported.ok()) << exported.complaint;
    EXPECT_NE(qent_test::readText((out / "export.txt").string()), "old txt");
  }

  qent_test::TempDir dir;
  const fs::path root = fs::canonical(dir.path());
};

// Every rename of a one-shot run (the engines' reports, the kernels, the
// CSV files, the log) has its file's content flushed before it.
TEST_F(DemoKilled, EveryOutputOfARunIsFlushedBeforeItsRename) {
  const std::string calls =
      qent_test::tracedCalls(oneShot(), std::string("fsync,fdatasync,") + qent_test::kRenameCall, dir.path());
  const qent_test::FlushOrder order = qent_test::flushOrder(calls, (root / "output").string());
  EXPECT_EQ(order.unflushed, std::vector<std::string>{});
  // The demo's one-shot run puts 18 files in place, the last in its output folder.
  EXPECT_GE(order.renames, 18);
  EXPECT_TRUE(order.folderFlushedAfterLast) << "the folder was not flushed after the last rename";
}

// The pair's renames, by hand: its record, then export.json, then
// export.txt. Killed at the record's, nothing was renamed; at either file's,
// the pair was complete. The next stepped run writes both, and neither the
// record nor a temporary stays.
TEST_F(DemoKilled, ASteppedExportKilledBetweenItsRenamesIsWholeAfterTheNextRun) {
  const fs::path out = root / "output/stepped";
  const std::vector<int> pairRenames = exportRenames();
  ASSERT_EQ(pairRenames.size(), 3u);
  const std::set<std::string> written = entriesOf(out);
  for (const int at : pairRenames) {
    SCOPED_TRACE("killed at rename " + std::to_string(at));
    qent_test::writeText((out / "export.json").string(), "old json");
    qent_test::writeText((out / "export.txt").string(), "old txt");
    ASSERT_NE(qent_test::killedAtRename(stepped(), at, dir.path()).status, 0);
    const bool jsonNew = qent_test::readText((out / "export.json").string()) != "old json";
    const bool textNew = qent_test::readText((out / "export.txt").string()) != "old txt";
    // Killed as it enters a rename, that rename is not done.
    EXPECT_EQ(jsonNew, at > pairRenames[1]);
    EXPECT_FALSE(textNew);
    expectTheNextRunWritesThePair(written);
  }
}

// The pair killed at the rename of export.json (its record in place, both
// files still under their temporaries' names), then the next stepped run,
// which finishes the pair before it writes its own, killed in turn at each
// removal it makes in the export's folder: among them the one between the
// exchange that puts a file of the pair in place and the removal of the old
// file's name from the temporary's. The run after that exits 0 and leaves
// both files new, beside them nothing but temporaries no record names.
// (Refusing the old file under two names, the pair stayed one new, one old,
// and every export run failed.)
TEST_F(DemoKilled, ASteppedExportWhoseFinisherIsKilledInTurnIsWholeAfterTheNextRun) {
  const fs::path out = root / "output/stepped";
  const std::vector<int> pairRenames = exportRenames();
  ASSERT_EQ(pairRenames.size(), 3u);
  const int jsonRename = pairRenames[1];
  const std::set<std::string> written = entriesOf(out);
  const auto killPair = [&] {
    qent_test::writeText((out / "export.json").string(), "old json");
    qent_test::writeText((out / "export.txt").string(), "old txt");
    ASSERT_NE(qent_test::killedAtRename(stepped(), jsonRename, dir.path()).status, 0);
  };
  // The removals of the pair's files by its finishing, by their count among
  // all the run's removals: those before the run renames its own record of
  // the pair (the finisher's renames are exchanges, traced apart).
  killPair();
  const std::string log = (dir.path() / "removals.log").string();
  const std::string calls = std::string(qent_test::kRenameCall) + "," + qent_test::kRemoveCall;
  qent_test::injectedRun(stepped(), {}, calls, dir.path(), log);
  std::vector<int> removals;
  int count = 0;
  for (const std::string& line : qent_test::splitLines(qent_test::readText(log))) {
    const bool ofThePair = line.find("<" + out.string() + ">, \"export.") != std::string::npos;
    if (ofThePair && line.find(std::string(qent_test::kRenameCall) + "(") != std::string::npos) break;
    if (line.find(std::string(qent_test::kRemoveCall) + "(") == std::string::npos) continue;
    ++count;
    if (ofThePair) removals.push_back(count);
  }
  ASSERT_GE(removals.size(), 2u);
  for (const int at : removals) {
    SCOPED_TRACE("its finisher killed at removal " + std::to_string(at));
    for (const auto& entry : fs::directory_iterator(out)) fs::remove_all(entry.path());
    killPair();
    const std::string kill = std::string(qent_test::kRemoveCall) + ":signal=KILL:when=" + std::to_string(at);
    ASSERT_NE(qent_test::injectedRun(stepped(), {kill}, qent_test::kRemoveCall, dir.path()).status, 0);
    ASSERT_EQ(qent_test::runProgram(stepped(), (dir.path() / "err.txt").string()).status, 0)
        << qent_test::readText((dir.path() / "err.txt").string());
    for (const std::string& name : entriesOf(out)) {
      const bool temporary = name.size() > 8 && name.compare(name.size() - 8, 8, ".partial") == 0 &&
                             name.find(".commit") == std::string::npos;
      EXPECT_TRUE(written.count(name) != 0 || temporary) << name << " left beside the pair";
    }
    const qent_demo::OutsideReading exported = qent_demo::readOutside("json", (out / "export.json").string());
    EXPECT_TRUE(exported.ok()) << exported.complaint;
    EXPECT_NE(qent_test::readText((out / "export.txt").string()), "old txt");
  }
}

// The pair killed as it enters its last link (export.json's old file
// given its second name, no record written), then the next stepped run
// killed at the rename of export.txt (its record and export.json in place,
// the old export.json under two second names). The run after that finishes
// the pair, exits 0 and leaves both files new, nothing of the killed runs
// beside them. (Taking the first run's
// second name for another file, every export run failed, the pair mixed.)
TEST_F(DemoKilled, ASteppedExportKilledTwiceAfterTheFirstKeptItsOldFilesIsWholeAfterTheNextRun) {
  const fs::path out = root / "output/stepped";
  const std::vector<int> pairRenames = exportRenames();
  ASSERT_EQ(pairRenames.size(), 3u);
  const int links = qent_test::lastCallIn(stepped(), "linkat", out.string(), dir.path());
  ASSERT_GT(links, 0);
  const std::set<std::string> written = entriesOf(out);
  qent_test::writeText((out / "export.json").string(), "old json");
  qent_test::writeText((out / "export.txt").string(), "old txt");
  ASSERT_NE(qent_test::killedAtCall(stepped(), "linkat", links, dir.path()).status, 0);
  ASSERT_NE(qent_test::killedAtRename(stepped(), pairRenames[2], dir.path()).status, 0);
  ASSERT_NE(qent_test::readText((out / "export.json").string()), "old json");
  ASSERT_EQ(qent_test::readText((out / "export.txt").string()), "old txt");
  // What both killed runs left, removed.
  expectTheNextRunWritesThePair(written);
}

// A session on a kernel set whose writer was killed inside its commit (at
// rename 6: the frames kernel is new, the rest of the set old): while another
// process holds the commit, the run does not load the set and fails naming
// the commit's record; once it is free, the run finishes the commit, runs on
// the whole set and leaves nothing of the commit beside it.
TEST_F(DemoKilled, ASessionOnAKernelSetLeftHalfInPlaceFinishesItOrFailsNamingIt) {
  const fs::path kernels = root / "output/kernels";
  const std::set<std::string> set = entriesOf(kernels);
  const std::string tool =
      std::string(QENT_KERNELS) + " '" + kernels.string() + "' 2031-03-01T00:00:00 2031-03-02T00:00:00";
  ASSERT_NE(qent_test::killedAtRename(tool, 6, dir.path()).status, 0);
  std::string record;
  for (const std::string& name : entriesOf(kernels)) {
    if (name.size() > 7 && name.compare(name.size() - 7, 7, ".commit") == 0) record = name;
  }
  ASSERT_FALSE(record.empty());
  const std::set<std::string> killed = entriesOf(kernels);
  const int held = ::open((kernels / record).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const qent_test::ProgramRun refused = qent_test::runProgram(oneShot(), (dir.path() / "err.txt").string());
  ::close(held);
  EXPECT_EQ(refused.status, 1);
  const std::string log = qent_test::readText((root / "output/demo_log.json").string());
  EXPECT_NE(log.find("SPICE(UNFINISHEDSET)"), std::string::npos) << log.substr(0, 4000);
  EXPECT_NE(log.find(record), std::string::npos);
  EXPECT_NE(log.find("is being written by another process"), std::string::npos);
  EXPECT_EQ(entriesOf(kernels), killed);

  const qent_test::ProgramRun finished = qent_test::runProgram(oneShot(), (dir.path() / "err.txt").string());
  EXPECT_EQ(finished.status, 0) << qent_test::readText((dir.path() / "err.txt").string());
  EXPECT_EQ(entriesOf(kernels), set);
}

// A record forged in the export's folder, in a form no release wrote, whose
// records named other folders by their absolute paths: it names the export,
// the session's input "attitude/ptr.xml" as a kept old file and a folder
// outside the project. The stepped export obeys none of it: the run names
// the record in a warning and writes the export, and the input, the outside
// files, the record and the files it names stay as they were.
TEST_F(DemoKilled, AForgedRecordInTheExportFolderIsNamedAndChangesNothing) {
  const fs::path out = root / "output/stepped";
  const fs::path outside = dir.path() / "outside";
  fs::create_directories(outside);
  qent_test::writeText((outside / "victim.txt").string(), "victim");
  qent_test::writeText((outside / "other.txt").string(), "other");
  qent_test::writeText((out / "export.json").string(), "old json");
  qent_test::writeText((out / "export.json.zzzzzz.partial").string(), "forged json");
  const auto field = [](const std::string& text) { return std::to_string(text.size()) + ":" + text + "\n"; };
  const std::string record = (out / "export.json.zzzzzz.commit").string();
  qent_test::writeText(record, "qent group commit\nfirst\n" + field("") + field("export.json.zzzzzz.commit") +
                                   "output\n" + field("") + field("export.json") + field("export.json.zzzzzz.partial") +
                                   field("../../attitude/ptr.xml") + "output\n" + field(outside.string()) +
                                   field("victim.txt") + field("other.txt") + field("") + "record\n" + field("") +
                                   field("export.json.zzzzzz.commit") + "end\n");
  const std::string input = qent_test::readText((root / "attitude/ptr.xml").string());
  const std::string forged = qent_test::readText(record);

  const std::string log = (dir.path() / "stepped_log.json").string();
  const qent_test::ProgramRun run = qent_test::runProgram(
      host("--stepped --export " + (out / "export.json").string() + " " + (out / "export.txt").string() +
           " --json-log " + log + " " + root.string() + " " + (root / "stepped_session.json").string()),
      (dir.path() / "err.txt").string());
  EXPECT_EQ(run.status, 0) << qent_test::readText((dir.path() / "err.txt").string());
  EXPECT_NE(run.out.find("qent_writeFiles: true"), std::string::npos) << run.out;
  const std::string logged = qent_test::readText(log);
  EXPECT_NE(logged.find(record + "\\\" looks like the record of a group commit but is not obeyed (it is of a form no "
                        "release of the library wrote)"),
            std::string::npos)
      << logged.substr(0, 4000);
  EXPECT_EQ(qent_test::readText((root / "attitude/ptr.xml").string()), input);
  EXPECT_EQ(qent_test::readText((outside / "victim.txt").string()), "victim");
  EXPECT_EQ(qent_test::readText((outside / "other.txt").string()), "other");
  EXPECT_NE(qent_test::readText((out / "export.json").string()), "old json");
  EXPECT_EQ(qent_test::readText((out / "export.json.zzzzzz.partial").string()), "forged json");
  EXPECT_EQ(qent_test::readText(record), forged);
  EXPECT_TRUE(fs::exists(out / "export.txt"));
}

}  // namespace

#endif
