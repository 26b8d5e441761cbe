// qent-kernels killed at each rename of its commit, then the set used: a
// session's load finds it whole (all the new set or all the old one) and
// none of the killed commit's files beside it, or refuses it by name; the
// next run of the tool writes it whole. POSIX only (the kill comes from
// strace, which the cases skip without).
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/KernelChanges.h"
#include "attitude/toolkit/KernelFolders.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "outputfile/FolderLock.h"
#include "tests/support/Environment.h"
#include "tests/support/ForeignFolderLock.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tests/tools/kernels/LoadedKernelSet.h"

namespace {

namespace fs = std::filesystem;

const char kOldPeriod[] = "2031-03-01T00:00:00 2031-03-02T00:00:00";
const char kNewPeriod[] = "2031-04-01T00:00:00 2031-04-03T00:00:00";

using qent_test::filesOf;

class KilledKernelSetTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!qent_test::straceAvailable()) GTEST_SKIP() << "strace is not installed";
    // As a session has it: a refused load is a failure to read, not an abort.
    sims::returnOnToolkitErrors();
    // Both sets written in the folder "set", whose name the meta-kernel holds.
    ASSERT_EQ(run("set", kOldPeriod).status, 0);
    // The old set's leap seconds as a user edited them: the new set's differ.
    const std::string leapSeconds = (dir.path() / "set" / "qent_synthetic.tls").string();
    qent_test::writeText(leapSeconds, qent_test::readText(leapSeconds) + "\nEdited by its user.\n");
    fs::rename(dir.path() / "set", dir.path() / "old");
    ASSERT_EQ(run("set", kNewPeriod).status, 0);
    newSet = filesOf(dir.path() / "set");
    oldSet = filesOf(dir.path() / "old");
    // The tool writes the same bytes for the same period (the test relies on it).
    fs::remove_all(dir.path() / "set");
    ASSERT_EQ(run("set", kNewPeriod).status, 0);
    ASSERT_TRUE(filesOf(dir.path() / "set") == newSet);
  }
  void TearDown() override { kclear_c(); }

  std::string command(const std::string& folder, const char* period) const {
    return std::string(QENT_KERNELS) + " '" + (dir.path() / folder).string() + "' " + period;
  }
  qent_test::ProgramRun run(const std::string& folder, const char* period) const {
    return qent_test::runProgram(command(folder, period), (dir.path() / "err.txt").string());
  }

  // The folder "set" holds the old set alone.
  void resetSet() const {
    fs::remove_all(dir.path() / "set");
    fs::copy(dir.path() / "old", dir.path() / "set");
  }
  std::string file(const char* name) const { return (dir.path() / "set" / name).string(); }
  // The toolkit's message when the set's meta-kernel fails to load (its
  // error state cleared), empty when it loads; what the load told of the
  // files it recovered in `loadTold`.
  std::string refusedLoad() const {
    kclear_c();
    loadTold.clear();
    const sims::KernelRecoveryReport report([this](const std::string& text) { loadTold.push_back(text); });
    sims::loadKernel(file("qent_synthetic.tm").c_str());
    if (!failed_c()) return "";
    const std::string message = qent_test::toolkitMessage();
    reset_c();
    return message;
  }

  mutable std::vector<std::string> loadTold;

  // The tool killed at its `rename`-th rename, the record of its set in
  // place: the record's path, each other entry of the set's folder handed
  // to `edit` (the damage a power loss or a user does next).
  std::string killedPastItsRecord(int rename, const std::function<void(const fs::path& entry)>& edit) const {
    EXPECT_NE(qent_test::killedAtRename(command("set", kNewPeriod), rename, dir.path()).status, 0);
    std::string record;
    for (const auto& entry : fs::directory_iterator(dir.path() / "set")) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 7 && name.compare(name.size() - 7, 7, ".commit") == 0) {
        record = entry.path().string();
      } else {
        edit(entry.path());
      }
    }
    return record;
  }

  qent_test::TempDir dir;
  std::map<std::string, std::string> oldSet;
  std::map<std::string, std::string> newSet;
};

// The renames, by hand: the whole set is one group, its record first, then
// the leap seconds, the clock, the frames, the constants, the attitude
// kernel, the ephemeris and the meta-kernel. Killed as it enters the
// record's rename, the group had not reached its commit's point and the old
// set stays; killed at a kernel's rename, the new set is complete and goes
// in. (Written as two groups, the leap seconds and the clock first, a kill
// between them left the new time kernels with the old rest, and a user's
// edited leap seconds were replaced by a run that failed later.)
TEST_F(KilledKernelSetTest, ASessionLoadsTheSetWholeAfterAKillAtEachRename) {
  resetSet();
  const int renames = qent_test::renamesOf(command("set", kNewPeriod), dir.path());
  EXPECT_EQ(renames, 1 + 7);
  for (int n = 1; n <= renames; ++n) {
    SCOPED_TRACE("killed at rename " + std::to_string(n));
    resetSet();
    ASSERT_NE(qent_test::killedAtRename(command("set", kNewPeriod), n, dir.path()).status, 0);
    kclear_c();
    sims::loadKernel(file("qent_synthetic.tm").c_str());
    sims::loadKernel(file("qent_synthetic_attitude.bc").c_str());
    EXPECT_FALSE(failed_c()) << qent_test::toolkitMessage();
    reset_c();
    EXPECT_TRUE(filesOf(dir.path() / "set") == (n > 1 ? newSet : oldSet)) << "a mixed set, or files left beside it";
    // The next run of the tool writes the set whole, nothing beside it.
    resetSet();
    ASSERT_NE(qent_test::killedAtRename(command("set", kNewPeriod), n, dir.path()).status, 0);
    ASSERT_EQ(run("set", kNewPeriod).status, 0) << qent_test::readText((dir.path() / "err.txt").string());
    EXPECT_TRUE(filesOf(dir.path() / "set") == newSet) << "a mixed set, or files left beside it";
  }
}

// The tool killed at its 4th rename (the record and three kernels in
// place), then its next run, which finishes that set before it writes its
// own, killed in turn at each of its removals: among them the one between
// the exchange that puts a kernel in place and the removal of the old
// kernel's name from the temporary's, which left the old kernel under two
// names. A session then loads the set whole and new, and the tool's next run
// writes it whole, nothing beside it. (Refusing that state as a file of two
// names, the set stayed with the old ephemeris among new kernels, and every
// session and every run of the tool failed.)
TEST_F(KilledKernelSetTest, ASetWhoseFinisherIsKilledInTurnIsFinishedWholeByItsNextUse) {
  resetSet();
  ASSERT_NE(qent_test::killedAtRename(command("set", kNewPeriod), 4, dir.path()).status, 0);
  int removals = 0;
  for (const std::string& line :
       qent_test::splitLines(qent_test::tracedCalls(command("set", kNewPeriod), qent_test::kRemoveCall, dir.path())))
    removals += line.find(std::string(qent_test::kRemoveCall) + "(") != std::string::npos ? 1 : 0;
  ASSERT_GT(removals, 3);
  for (int m = 1; m <= removals; ++m) {
    SCOPED_TRACE("its finisher killed at removal " + std::to_string(m));
    resetSet();
    ASSERT_NE(qent_test::killedAtRename(command("set", kNewPeriod), 4, dir.path()).status, 0);
    const std::string kill = std::string(qent_test::kRemoveCall) + ":signal=KILL:when=" + std::to_string(m);
    ASSERT_NE(qent_test::injectedRun(command("set", kNewPeriod), {kill}, qent_test::kRemoveCall, dir.path()).status, 0);
    EXPECT_EQ(refusedLoad(), "");
    for (const auto& [name, bytes] : filesOf(dir.path() / "set")) {
      EXPECT_TRUE(newSet.count(name) == 0 || newSet.at(name) == bytes) << name << " is not the new set's";
    }
    ASSERT_EQ(run("set", kNewPeriod).status, 0) << qent_test::readText((dir.path() / "err.txt").string());
    // Beside the set, only what a kill of the second run before its own
    // commit's point leaves, which no record names: temporaries.
    std::map<std::string, std::string> kernels = filesOf(dir.path() / "set");
    for (auto entry = kernels.begin(); entry != kernels.end();) {
      const bool temporary = newSet.count(entry->first) == 0 && fs::path(entry->first).extension() == ".partial" &&
                             entry->first.find(".commit") == std::string::npos;
      entry = temporary ? kernels.erase(entry) : std::next(entry);
    }
    EXPECT_TRUE(kernels == newSet) << "a mixed set, or a record left beside it";
  }
}

// The tool killed as it enters its last link in the set's folder (every
// old kernel but one given its second name, no record written), then its
// next run killed at its 4th rename (its record and three kernels in
// place, the old kernels under three names, two of them second names).
// A session's load finishes the set whole and new, and the tool's next run
// writes it whole, removing what the killed runs left. (Taking the first run's second names for other files,
// every load and every run of the tool refused the set, left mixed.)
TEST_F(KilledKernelSetTest, ASetKilledTwiceAfterTheFirstKeptItsOldKernelsIsFinishedByItsNextUse) {
  resetSet();
  const int links = qent_test::lastCallIn(command("set", kNewPeriod), "linkat", (dir.path() / "set").string(), dir.path());
  ASSERT_GT(links, 1);
  resetSet();
  ASSERT_NE(qent_test::killedAtCall(command("set", kNewPeriod), "linkat", links, dir.path()).status, 0);
  ASSERT_NE(qent_test::killedAtRename(command("set", kNewPeriod), 4, dir.path()).status, 0);
  EXPECT_EQ(refusedLoad(), "");
  for (const auto& [name, bytes] : newSet) {
    EXPECT_EQ(qent_test::readText(file(name.c_str())), bytes) << name << " is not the new set's";
  }
  ASSERT_EQ(run("set", kNewPeriod).status, 0) << qent_test::readText((dir.path() / "err.txt").string());
  // What both killed runs left, removed.
  EXPECT_TRUE(filesOf(dir.path() / "set") == newSet) << "a mixed set, or files left beside it";
}

// A set whose commit another process still holds is not loaded: the load
// fails with the toolkit's error, the record named.
TEST_F(KilledKernelSetTest, ASetStillBeingPutInPlaceIsRefusedByName) {
  resetSet();
  ASSERT_NE(qent_test::killedAtRename(command("set", kNewPeriod), 4, dir.path()).status, 0);
  std::string record;
  for (const auto& [name, bytes] : filesOf(dir.path() / "set")) {
    if (name.size() > 7 && name.compare(name.size() - 7, 7, ".commit") == 0) record = (dir.path() / "set" / name).string();
  }
  ASSERT_FALSE(record.empty());
  const std::map<std::string, std::string> killed = filesOf(dir.path() / "set");
  const int held = ::open(record.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  kclear_c();
  sims::loadKernel(file("qent_synthetic.tm").c_str());
  ::close(held);
  ASSERT_TRUE(failed_c());
  const std::string message = qent_test::toolkitMessage();
  reset_c();
  EXPECT_NE(message.find("The kernel " + file("qent_synthetic.tm") + " is not loaded"), std::string::npos) << message;
  EXPECT_NE(message.find("\"" + record + "\""), std::string::npos) << message;
  EXPECT_NE(message.find("is being written by another process"), std::string::npos) << message;
  EXPECT_TRUE(filesOf(dir.path() / "set") == killed);
  SpiceInt loaded = -1;
  ktotal_c("ALL", &loaded);
  EXPECT_EQ(loaded, 0);
}

// Finishing a killed commit renames files that other sessions may be
// loading: the session that finds one takes the folder's exclusive lock for
// it, and while another session reads the set (holds the shared lock) it is
// refused naming the folder, the killed commit's files as they were. Once
// the reader is done the next load finishes the set and loads it whole.
TEST_F(KilledKernelSetTest, AKilledCommitIsFinishedOnlyWhileNoOtherSessionReadsTheSet) {
  resetSet();
  ASSERT_NE(qent_test::killedAtRename(command("set", kNewPeriod), 4, dir.path()).status, 0);
  const std::map<std::string, std::string> killed = filesOf(dir.path() / "set");
  const std::string folder = qent::lockedFolderOf(file("qent_synthetic.tm"));
  qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "0");
  qent_test::ForeignFolderLock reader(folder, qent::FolderAccess::Read);
  ASSERT_TRUE(reader.held());
  const std::string message = refusedLoad();
  ASSERT_FALSE(message.empty()) << "the set loaded";
  EXPECT_EQ(message, "The kernel " + file("qent_synthetic.tm") +
                         " is not loaded: the folder \"" + folder +
                         "\" is locked (by this process or another) for reading (waited 0 s)");
  EXPECT_TRUE(filesOf(dir.path() / "set") == killed) << "finished while another session read the set";
  reader.release();
  sims::loadKernel(file("qent_synthetic.tm").c_str());
  sims::loadKernel(file("qent_synthetic_attitude.bc").c_str());
  qent_test::unsetEnvironment("QENT_FOLDER_LOCK_WAIT");
  EXPECT_FALSE(failed_c()) << qent_test::toolkitMessage();
  EXPECT_TRUE(filesOf(dir.path() / "set") == newSet);
}

// A session that names the kernel folder otherwise than the meta-kernel's
// PATH_VALUES ("set/." against "set") finishes the killed tool's commit in
// that one folder, without waiting for its own lock, and loads the new set
// whole.
TEST_F(KilledKernelSetTest, ASessionNamingTheFolderOtherwiseFinishesAKilledCommitAtOnce) {
  const std::string otherwise = (dir.path() / "set" / ".").string();
  for (const int n : {1, 4}) {
    SCOPED_TRACE("killed at rename " + std::to_string(n));
    resetSet();
    ASSERT_NE(qent_test::killedAtRename(command("set", kNewPeriod), n, dir.path()).status, 0);
    qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "1");
    kclear_c();
    bool waited = false;
    {
      sims::KernelFolders session;
      const std::string held = session.hold({otherwise + "/qent_synthetic.tm", otherwise + "/qent_synthetic_attitude.bc"},
                                            [&](const std::string&) { waited = true; });
      EXPECT_EQ(held, "");
      sims::loadKernel((otherwise + "/qent_synthetic.tm").c_str());
      sims::loadKernel((otherwise + "/qent_synthetic_attitude.bc").c_str());
    }
    qent_test::unsetEnvironment("QENT_FOLDER_LOCK_WAIT");
    EXPECT_FALSE(waited) << "the session waited for its own lock";
    EXPECT_FALSE(failed_c()) << qent_test::toolkitMessage();
    reset_c();
    EXPECT_TRUE(filesOf(dir.path() / "set") == (n > 1 ? newSet : oldSet)) << "a mixed set, or files left beside it";
  }
}

// Two runs of the tool into one folder at once, for two periods: the second
// to commit waits for the first (neither fails on the other's commit), and
// the folder holds one whole set, the one put in place last.
TEST_F(KilledKernelSetTest, TwoRunsOfTheToolIntoOneFolderAreSerialised) {
  std::map<std::string, std::string> oldWritten = oldSet;
  oldWritten["qent_synthetic.tls"] = newSet["qent_synthetic.tls"];  // the tool's own text, not the user's
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    resetSet();
    // The longest wait for the folder: a machine loaded by another build
    // never makes the later run give up.
    const qent_test::ProgramRun both = qent_test::runProgram(
        "export QENT_FOLDER_LOCK_WAIT=86400; (" + command("set", kOldPeriod) + " >/dev/null) & first=$!; (" + command("set", kNewPeriod) +
            " >/dev/null) & second=$!; wait $first; a=$?; wait $second; echo $a $?",
        (dir.path() / "err.txt").string());
    EXPECT_EQ(both.out, "0 0\n") << both.err;
    const std::map<std::string, std::string> files = filesOf(dir.path() / "set");
    EXPECT_TRUE(files == newSet || files == oldWritten) << "a mixed set, or files left beside it";
  }
}

// Each kernel's content is on the disk before the rename that names it, and
// the folder's entries after the last rename: a power loss leaves the old
// set or the new one, never an empty kernel under a kernel's name.
TEST_F(KilledKernelSetTest, EachFileIsFlushedBeforeItsRenameAndTheFolderAfterTheLast) {
  resetSet();
  const fs::path set = fs::canonical(dir.path() / "set");
  const std::string calls = qent_test::tracedCalls(std::string(QENT_KERNELS) + " '" + set.string() + "' " + kNewPeriod,
                                                   std::string("fsync,fdatasync,") + qent_test::kRenameCall, dir.path());
  const qent_test::FlushOrder order = qent_test::flushOrder(calls, set.string());
  EXPECT_EQ(order.unflushed, std::vector<std::string>{});
  // And before the record that sends its group forward after a power loss.
  EXPECT_EQ(qent_test::unflushedAtCommitPoint(calls), std::vector<std::string>{});
  EXPECT_EQ(order.renames, 1 + 7);
  EXPECT_TRUE(order.folderFlushedAfterLast) << "the folder was not flushed after the last rename";
}

// A power loss after the set's record, before the disk got the kernels'
// blocks: the temporaries left empty. The set cannot go forward: the load
// takes it back to the old set, whole, nothing of the new one left beside it
// (left as it was, it blocked every later load and run of the tool until
// its record was deleted by hand).
TEST_F(KilledKernelSetTest, ASetWhoseNewKernelsAreCutShortIsTakenBackToTheOldSet) {
  resetSet();
  // Killed at the first kernel's rename of the set's group: its record is in place.
  const std::string record = killedPastItsRecord(2, [&](const fs::path& entry) {
    const std::string name = entry.filename().string();
    const bool partial = name.size() > 8 && name.compare(name.size() - 8, 8, ".partial") == 0;
    // A new kernel, not the second name of an old one (a link to it).
    bool keptOld = false;
    for (const auto& [old, bytes] : oldSet) keptOld = keptOld || fs::equivalent(entry, dir.path() / "set" / old);
    if (partial && name.find(".commit") == std::string::npos && !keptOld) fs::resize_file(entry, 0);
  });
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(refusedLoad(), "");
  EXPECT_TRUE(filesOf(dir.path() / "set") == oldSet) << "a mixed set, or files left beside it";
}

// A load outside a session's kernel folders (the set's meta-kernel loaded
// alone) that finishes a killed set tells each file it put in place, naming
// the record, as a session's log does.
TEST_F(KilledKernelSetTest, ALoadOutsideASessionTellsWhatItRecovered) {
  resetSet();
  int newKernelsLeft = 0;
  const std::string record = killedPastItsRecord(2, [&](const fs::path& entry) {
    const std::string name = entry.filename().string();
    bool keptOld = false;
    for (const auto& [old, bytes] : oldSet) keptOld = keptOld || fs::equivalent(entry, dir.path() / "set" / old);
    const bool partial = name.size() > 8 && name.compare(name.size() - 8, 8, ".partial") == 0;
    if (partial && name.find(".commit") == std::string::npos && !keptOld) ++newKernelsLeft;
  });
  ASSERT_FALSE(record.empty());
  ASSERT_GT(newKernelsLeft, 0);
  EXPECT_EQ(refusedLoad(), "");
  EXPECT_TRUE(filesOf(dir.path() / "set") == newSet);
  int renamed = 0;
  for (const std::string& text : loadTold) {
    EXPECT_EQ(text.rfind("The group of files recorded in \"" + record + "\" was finished: \"", 0), 0U) << text;
    if (text.find("\" renamed to \"" + dir.path().string() + "/set/") != std::string::npos) ++renamed;
  }
  EXPECT_EQ(renamed, newKernelsLeft);
}

// The rename of a kernel refused (a failing disk, EIO) after others of the
// set are in place: the tool takes the set back. Killed at any flush or
// removal of that roll-back, the set a session then loads is whole, the old
// one or the new one, never the new kernels with an old one (the tool once
// removed the refused kernel's temporary before it took its commit's point
// back, and a kill in between sent the set forward without that kernel).
TEST_F(KilledKernelSetTest, ASetKilledWhileTheToolTakesItBackLoadsWhole) {
  const std::string calls = std::string(qent_test::kRenameCall) + "," + qent_test::kRemoveCall + ",fsync,fdatasync";
  const std::string log = (dir.path() / "strace.log").string();
  // The old frames kernel as its user edited it, so that an old one among
  // the new shows.
  std::map<std::string, std::string> oldEdited = oldSet;
  oldEdited["qent_synthetic.tf"] += "\nEdited by its user.\n";
  const auto resetEditedSet = [&] {
    resetSet();
    qent_test::writeText(file("qent_synthetic.tf"), oldEdited["qent_synthetic.tf"]);
  };
  resetEditedSet();
  // Which rename puts the frames kernel in place.
  qent_test::injectedRun(command("set", kNewPeriod), {}, qent_test::kRenameCall, dir.path(), log);
  int frames = 0;
  int renames = 0;
  for (const std::string& line : qent_test::splitLines(qent_test::readText(log))) {
    qent_test::TracedRename rename;
    if (!qent_test::tracedRename(line, rename)) continue;
    ++renames;
    if (fs::path(rename.to).filename() == "qent_synthetic.tf") frames = renames;
  }
  ASSERT_GT(frames, 1);
  const std::string refused = std::string(qent_test::kRenameCall) + ":error=EIO:when=" + std::to_string(frames);
  // The calls of the roll-back: each after the refused rename, by its count
  // among the calls of its name.
  resetEditedSet();
  ASSERT_NE(qent_test::injectedRun(command("set", kNewPeriod), {refused}, calls, dir.path(), log).status, 0);
  std::map<std::string, int> counts;
  std::vector<std::pair<std::string, int>> killPoints;
  bool refusedSeen = false;
  for (const std::string& line : qent_test::splitLines(qent_test::readText(log))) {
    // "PID  call(...": strace pads the process id.
    const std::size_t open = line.find('(');
    const std::size_t start = line.find_first_not_of(' ', line.find(' '));
    if (open == std::string::npos || start == std::string::npos || start > open) continue;
    const std::string call = line.substr(start, open - start);
    if (calls.find(call) == std::string::npos) continue;
    const int count = ++counts[call];
    if (refusedSeen && call != qent_test::kRenameCall) killPoints.emplace_back(call, count);
    refusedSeen = refusedSeen || line.find("(INJECTED)") != std::string::npos;
  }
  ASSERT_TRUE(refusedSeen);
  ASSERT_FALSE(killPoints.empty());
  for (const auto& [call, count] : killPoints) {
    SCOPED_TRACE("killed at " + call + " " + std::to_string(count) + " of the roll-back");
    resetEditedSet();
    ASSERT_NE(qent_test::injectedRun(command("set", kNewPeriod),
                                     {refused, call + ":signal=KILL:when=" + std::to_string(count)}, calls, dir.path())
                  .status,
              0);
    if (!refusedLoad().empty()) continue;  // refused by name: never loaded mixed
    std::map<std::string, std::string> kernels = filesOf(dir.path() / "set");
    for (auto entry = kernels.begin(); entry != kernels.end();) {
      entry = oldSet.count(entry->first) != 0 ? std::next(entry) : kernels.erase(entry);
    }
    EXPECT_TRUE(kernels == oldEdited || kernels == newSet) << "the set loaded mixed";
  }
}

// A set stuck half new: killed after its first kernels' renames, then the
// meta-kernel's temporary lost (deleted by hand, or by a power loss), so
// that nothing tells whether it was renamed. A session refuses the set
// naming the record, and the next run of the tool, which writes every file
// of it, replaces it whole: no record, no temporary left.
TEST_F(KilledKernelSetTest, AStuckSetIsRefusedByNameAndTheToolReplacesItWhole) {
  resetSet();
  const std::string record = killedPastItsRecord(4, [&](const fs::path& entry) {
    const bool keptOld = fs::equivalent(entry, dir.path() / "set" / "qent_synthetic.tm");
    if (entry.filename().string().rfind("qent_synthetic.tm.", 0) == 0 && !keptOld) fs::remove(entry);
  });
  ASSERT_FALSE(record.empty());
  const std::string message = refusedLoad();
  EXPECT_NE(message.find("\"" + record + "\""), std::string::npos) << message;
  EXPECT_NE(message.find("is missing"), std::string::npos) << message;
  const qent_test::ProgramRun replaced = run("set", kNewPeriod);
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  // The files of the stuck group it removes are named.
  EXPECT_NE(replaced.err.find("WARNING: The group of files recorded in \"" + record + "\" was replaced whole: \""),
            std::string::npos)
      << replaced.err;
  for (const auto& [name, bytes] : filesOf(dir.path() / "set")) {
    EXPECT_TRUE(newSet.count(name) != 0 && newSet.at(name) == bytes) << name << " is not the new set's";
  }
  EXPECT_TRUE(filesOf(dir.path() / "set") == newSet) << "a mixed set, or files left beside it";
  EXPECT_EQ(refusedLoad(), "");
}

// The tool killed at its 5th rename (the record and three kernels in place),
// and a FIFO or a folder made since under the name of the first kernel's
// temporary, renamed already (in a shared folder another user's, which the
// set's user may not remove). The session's load and the tool's next run
// leave that entry as it is and finish the set whole; the tool names it in a
// WARNING. Refusing the record for it, every later load and run failed and
// the set stayed new-new-new-old-old-old-old.
TEST_F(KilledKernelSetTest, AnEntryUnderTheNameOfATemporaryRenamedAlreadyIsLeftAndTheSetFinished) {
  struct Planting {
    const char* kind;
    std::function<void(const std::string& name)> make;
    std::function<bool(const std::string& name)> still;
  };
  const std::vector<Planting> plantings = {
      {"a FIFO", [](const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0); },
       [](const std::string& name) { return fs::is_fifo(name); }},
      {"a folder", [](const std::string& name) { fs::create_directories(fs::path(name) / "inside"); },
       [](const std::string& name) { return fs::is_directory(fs::path(name) / "inside"); }},
  };
  for (const Planting& planting : plantings) {
    for (const bool byTheTool : {false, true}) {
      SCOPED_TRACE(std::string(planting.kind) + (byTheTool ? ", the tool's next run" : ", a session's load"));
      resetSet();
      const std::vector<std::string> renamed =
          qent_test::temporariesRenamedBeforeKill(command("set", kNewPeriod), 5, dir.path());
      ASSERT_EQ(renamed.size(), 3u);
      const std::string planted = renamed.front();
      planting.make(planted);
      if (byTheTool) {
        const qent_test::ProgramRun written = run("set", kNewPeriod);
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_NE(written.err.find("WARNING: The group of files recorded in \""), std::string::npos) << written.err;
        EXPECT_NE(written.err.find("\"" + planted + "\" is not the new file"), std::string::npos) << written.err;
      } else {
        // A session's hold of the set finishes it, telling what it did.
        std::string told;
        {
          sims::KernelFolders session;
          EXPECT_EQ(session.hold({file("qent_synthetic.tm")}, {}, [&](const std::string& text) { told += text + "\n"; }), "");
        }
        EXPECT_NE(told.find("\"" + planted + "\" is not the new file"), std::string::npos) << told;
        EXPECT_NE(told.find("renamed to \"" + file("qent_synthetic.tm") + "\""), std::string::npos) << told;
        EXPECT_EQ(refusedLoad(), "");
      }
      EXPECT_TRUE(planting.still(planted));
      fs::remove_all(planted);
      EXPECT_TRUE(filesOf(dir.path() / "set") == newSet) << "a mixed set, or files left beside it";
    }
  }
}

// The folder's flush after the set's last rename refused (a failing disk):
// the new set is in place, and the tool says so and that it may not survive
// a power loss, rather than that a file could not be written.
TEST_F(KilledKernelSetTest, AFolderFlushRefusedAfterTheRenamesSaysTheSetIsInPlace) {
  const std::string log = (dir.path() / "strace.log").string();
  resetSet();
  const std::string traced = std::string(qent_test::kRenameCall) + ",fsync";
  qent_test::injectedRun(command("set", kNewPeriod), {}, traced, dir.path(), log);
  int fsyncs = 0;
  int afterLastRename = 0;
  for (const std::string& line : qent_test::splitLines(qent_test::readText(log))) {
    qent_test::TracedRename rename;
    if (qent_test::tracedRename(line, rename)) afterLastRename = 0;
    if (line.find(" fsync(") == std::string::npos) continue;
    ++fsyncs;
    if (afterLastRename == 0) afterLastRename = fsyncs;
  }
  ASSERT_GT(afterLastRename, 0);
  resetSet();
  const qent_test::ProgramRun run = qent_test::injectedRun(
      command("set", kNewPeriod), {"fsync:error=EIO:when=" + std::to_string(afterLastRename)}, traced, dir.path());
  const std::string& err = run.err;
  EXPECT_EQ(run.status, 1) << err;
  EXPECT_NE(err.find("are in place, but the folder"), std::string::npos) << err;
  EXPECT_NE(err.find("(Input/output error): they may not be durable"), std::string::npos) << err;
  EXPECT_EQ(err.find("Cannot write the file"), std::string::npos) << err;
  EXPECT_TRUE(filesOf(dir.path() / "set") == newSet);
}

// A record beside the set that the tool does not obey and that names none
// of it: the tool names it, as the export does, and writes the set.
TEST_F(KilledKernelSetTest, TheToolNamesARecordItLeavesAlone) {
  resetSet();
  const std::string record = file("notes.txt.zzzzzz.commit");
  const auto field = [](const std::string& text) { return std::to_string(text.size()) + ":" + text + "\n"; };
  const std::string text = "qent group commit\nfirst\n" + field("") + field("notes.txt.zzzzzz.commit") + "output\n" +
                           field("/elsewhere") + field("notes.txt") + field("notes.txt.zzzzzz.partial") + field("") +
                           "end\n";
  qent_test::writeText(record, text);
  const qent_test::ProgramRun written = run("set", kNewPeriod);
  const std::string& err = written.err;
  EXPECT_EQ(written.status, 0) << err;
  EXPECT_NE(err.find("ERROR: the file \"" + record + "\" looks like the record of a group commit but is not obeyed"),
            std::string::npos)
      << err;
  std::map<std::string, std::string> expected = newSet;
  expected["notes.txt.zzzzzz.commit"] = text;
  EXPECT_TRUE(filesOf(dir.path() / "set") == expected);
}

// A record forged in the kernel folder, under a record's temporary name, in
// the oldest form, which no release wrote: it names the meta-kernel, a
// "temporary" through '..' and a file by its absolute path. A load of the
// set obeys none of it: it names the record, loads the set and changes no
// file.
TEST_F(KilledKernelSetTest, AForgedRecordBesideTheSetIsNamedAndChangesNothing) {
  resetSet();
  const fs::path outside = dir.path() / "outside";
  fs::create_directories(outside);
  qent_test::writeText((outside / "a.txt").string(), "a");
  qent_test::writeText((outside / "b.txt").string(), "b");
  const auto field = [](const std::string& text) { return std::to_string(text.size()) + ":" + text + "\n"; };
  const std::string first = "qent_synthetic.tm.yyyyyy.commit";
  const std::string record = file("qent_synthetic.tm.yyyyyy.commit.partial");
  qent_test::writeText(record, "qent group commit\nfirst\n" + field("") + field(first) + "output\n" + field("") +
                                   field("qent_synthetic.tm") + field("qent_synthetic.tm.yyyyyy.partial") + field("") +
                                   "output\n" + field("") + field("qent_synthetic.tk") + field("../outside/a.txt") +
                                   field("") + "output\n" + field(outside.string()) + field("b.txt") +
                                   field("b.txt.yyyyyy.partial") + field("") + "record\n" + field("") + field(first) +
                                   "end\n");
  const std::map<std::string, std::string> set = filesOf(dir.path() / "set");
  EXPECT_EQ(refusedLoad(), "");
  EXPECT_EQ(loadTold, std::vector<std::string>{"the file \"" + record +
                                               "\" looks like the record of a group commit but is not obeyed (it is "
                                               "of a form no release of the library wrote): it and the files it names "
                                               "are left as they are"});
  EXPECT_TRUE(filesOf(dir.path() / "set") == set);
  EXPECT_EQ(filesOf(outside), (std::map<std::string, std::string>{{"a.txt", "a"}, {"b.txt", "b"}}));
}

}  // namespace

#endif
