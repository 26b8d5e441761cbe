// A group commit stopped (as a kill stops it) or failed (as a failing disk
// fails it) at every call of the platform layer, one call at a time, by the
// faults the group writer injects itself (tests/support/InjectedFaults.h):
// on Linux and under wine alike. The expected states are the commit's rule:
// stopped before its point (the first output's folder's record renamed into
// place, the group's records' last rename, one record per folder), the next
// use of the group finds it whole old; stopped after, whole new, after a
// kill as after a power loss; a run that fails reports it and leaves the
// group whole.
#include "outputfile/CommitRecord.h"
#include "outputfile/OutputFile.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/InjectedFaults.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

// Windows keeps no permission bits (its lock file is given the owner's at
// every take), moves a file in one call, and locks no folder: nobody can
// tell a writer's folder a killed run left from a live one's there. Its
// processes, under wine, cost ten times more: a group killed twice is
// tried in one shape there.
#if defined(_WIN32)
constexpr bool kModeSetWithoutOldFiles = true;
constexpr bool kMovesInTwoCalls = false;
constexpr bool kFoldersUnlocked = true;
constexpr bool kOneGroupKilledTwice = true;
#else
constexpr bool kModeSetWithoutOldFiles = false;
constexpr bool kMovesInTwoCalls = true;
constexpr bool kFoldersUnlocked = false;
constexpr bool kOneGroupKilledTwice = false;
#endif

// No kind of call is made this often by a group of three.
constexpr int kCallsBound = 200;

struct Member {
  const char* folder;
  const char* name;
  bool handed;  // written by its own writer under the name handed out (a kernel)
};

struct Shape {
  const char* title;
  std::vector<Member> members;
  int folders;
};

struct Case {
  const char* name;
  Shape shape;
  bool oldFiles;  // every output replaces an old file
};

const Shape kPairInOneFolder = {"a pair in one folder", {{"out", "export.json", false}, {"out", "export.txt", false}}, 1};
const Shape kPairInTwoFolders = {"a pair in two folders", {{"json", "export.json", false}, {"text", "summary.txt", false}}, 2};
const Shape kThreeWithAHandedOne = {
    "three files, one handed", {{"set", "a.tf", false}, {"other", "b.bsp", true}, {"set", "c.tm", false}}, 2};

const std::vector<Case> kCases = {
    {"PairInOneFolderOverOldFiles", kPairInOneFolder, true},
    {"PairInOneFolderWithoutOldFiles", kPairInOneFolder, false},
    {"PairInTwoFoldersOverOldFiles", kPairInTwoFolders, true},
    {"PairInTwoFoldersWithoutOldFiles", kPairInTwoFolders, false},
    {"ThreeWithAHandedOneOverOldFiles", kThreeWithAHandedOne, true},
    {"ThreeWithAHandedOneWithoutOldFiles", kThreeWithAHandedOne, false},
};

// cmd.exe takes a word in double quotes, a POSIX shell in single ones.
#if defined(_WIN32)
constexpr char kQuote = '"';
#else
constexpr char kQuote = '\'';
#endif

std::string quoted(const std::string& text) { return kQuote + text + kQuote; }

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What the group looks like at its next use.
enum class Expected { oldGroup, newGroup };
// What may stay beside the outputs, never a record in place:
// - unrecorded: what a kill before the commit's point leaves that no record
//   names, so that nothing may remove it as the group's: its temporaries,
//   and a record's temporary cut before its first byte, which names nothing;
// - oneStray: the one file whose removal failed (an old file's second name,
//   a temporary), kept rather than lost.
enum class Beside { nothing, unrecorded, oneStray };

class InjectedFaultsTest : public ::testing::TestWithParam<Case> {
protected:
  const Shape& shape() const { return GetParam().shape; }

  std::string path(const Member& member) const { return (dir.path() / member.folder / member.name).string(); }

  std::vector<std::string> targets() const {
    std::vector<std::string> files;
    for (const Member& member : shape().members) files.push_back(path(member));
    return files;
  }

  // The folders hold the old files alone, or nothing.
  void reset() const {
    for (const Member& member : shape().members) fs::remove_all(dir.path() / member.folder);
    for (const Member& member : shape().members) {
      fs::create_directories(dir.path() / member.folder);
      if (GetParam().oldFiles) qent_test::writeText(path(member), std::string("old ") + member.name);
    }
  }

  // The writer of the group, each member's text `text` and its name, after
  // the option `fault` ("" for none).
  qent_test::ProgramRun write(const std::string& fault, const std::string& text) const {
    std::string command = std::string(QENT_GROUP_WRITER) + " " + fault;
    for (const Member& member : shape().members) {
      command += " " + quoted((member.handed ? "handed:" : "") + path(member)) + " " + quoted(text + member.name);
    }
    return qent_test::runProgram(command, (dir.path() / "err.txt").string());
  }

  // Every member holds `text` and its name (the new group) or its old
  // content (no file where there was none), and its folder nothing else but
  // what `beside` allows.
  void expectWhole(Expected expected, const std::string& text, Beside beside, const std::string& when) const {
    std::set<std::string> folders;
    for (const Member& member : shape().members) {
      folders.insert(member.folder);
      if (expected == Expected::newGroup) {
        EXPECT_EQ(contentOf(member), text + member.name) << when << ": " << member.name;
      } else if (GetParam().oldFiles) {
        EXPECT_EQ(qent_test::readText(path(member)), std::string("old ") + member.name) << when << ": " << member.name;
      } else {
        EXPECT_FALSE(fs::exists(path(member))) << when << ": " << member.name;
      }
    }
    int strays = 0;
    for (const std::string& folder : folders) {
      for (const std::string& name : qent_test::folderNames((dir.path() / folder).string())) {
        bool output = false;
        for (const Member& member : shape().members) output = output || (member.folder == folder && member.name == name);
        if (output) continue;
        const bool temporary = endsWith(name, ".partial") && name.find(".commit") == std::string::npos;
        const bool emptyRecord = endsWith(name, ".commit.partial") && fs::file_size(dir.path() / folder / name) == 0;
        ++strays;
        EXPECT_TRUE((beside == Beside::unrecorded && (temporary || emptyRecord)) ||
                    (beside == Beside::oneStray && temporary && strays == 1))
            << when << ": \"" << name << "\" left in " << folder;
      }
    }
  }

  // What a member holds, "(none)" when it is not there.
  std::string contentOf(const Member& member) const {
    return fs::exists(path(member)) ? qent_test::readText(path(member)) : std::string("(none)");
  }

  // Whether every member holds the new group's text or every one its old
  // content (none of them mixed).
  bool isWhole(Expected expected, const std::string& text) const {
    for (const Member& member : shape().members) {
      const std::string old = GetParam().oldFiles ? std::string("old ") + member.name : std::string("(none)");
      if (contentOf(member) != (expected == Expected::newGroup ? text + member.name : old)) return false;
    }
    return true;
  }

  qent_test::TempDir dir;
};

// The renames made before the stop, as the stopped writer printed them.
int renamesBeforeStop(const std::string& err) {
  const std::size_t comma = err.find(", ");
  return comma == std::string::npos ? -1 : std::atoi(err.c_str() + comma + 2);
}

std::string describe(const char* kind, int n) { return std::string(kind) + " " + std::to_string(n); }
std::string callAt(const char* kind, int n) { return std::string(kind) + ":" + std::to_string(n); }

// The kinds of calls every group makes; a link (its old file's second name)
// only for an output that replaces one, and so a mode change (the old
// file's permission bits given to the new one) where the lock file keeps
// the owner's bits, a move only for a handed output
// (out of the folder its writer wrote it in), and a read only where a
// group is left to finish (AGroupAKillLeftIsWholeWhateverItsFinishersReadsAndLocksDo).
std::set<std::string> kindsMade(const Shape& shape, bool oldFiles) {
  std::set<std::string> kinds(std::begin(qent_test::kCallNames), std::end(qent_test::kCallNames));
  if (!oldFiles) {
    kinds.erase("link");
    if (!kModeSetWithoutOldFiles) kinds.erase("mode");
  }
  if (std::none_of(shape.members.begin(), shape.members.end(), [](const Member& member) { return member.handed; }))
    kinds.erase("move");
  kinds.erase("read");
  return kinds;
}

// How a run is stopped: killed, or the machine's power lost (the bytes and
// the names the disk had not made its own lost too,
// tests/support/PowerLoss.h).
enum class Stop { kill, powerLoss };

class StoppedGroupTest : public InjectedFaultsTest {
protected:
  std::string journal() const { return (dir.path() / "lost.txt").string(); }

  // The group written with the old files in place, stopped at `call`; after
  // a power loss, the folders as the disk holds them in outcome `outcome`
  // (tests/support/PowerLoss.h), `lost` naming the names whose changes it lost.
  qent_test::ProgramRun stopped(Stop stop, const std::string& call, int outcome, std::string& lost) const {
    reset();
    if (stop == Stop::kill) return write("--stop-at " + call, "new ");
    const qent_test::ProgramRun run = write("--power-loss-at " + call + " " + quoted(journal()), "new ");
    std::vector<std::string> names;
    const std::string failure = qent_test::afterPowerLoss(journal(), outcome, &names);
    EXPECT_EQ(failure, "") << call;
    lost.clear();
    for (const std::string& name : names) lost += (lost.empty() ? " (lost: " : ", ") + name;
    if (!lost.empty()) lost += ")";
    return run;
  }

  // What the folders hold, the group's random tags left out (the six
  // characters before a record's ".commit", else before ".partial"): each name with the
  // bytes of its file (a record's aside, which tell its tag), and its
  // number of names. Two stops that leave one state leave one text.
  std::string state() const {
    std::set<std::string> entries;
    for (const Member& member : shape().members) {
      const fs::path folder = dir.path() / member.folder;
      for (std::string name : qent_test::folderNames(folder.string())) {
        const fs::path file = folder / name;
        const bool record = name.find(".commit") != std::string::npos;
        const std::string bytes = record || !fs::is_regular_file(file) ? "" : qent_test::readText(file.string());
        const std::string links = fs::is_regular_file(file) ? std::to_string(fs::hard_link_count(file)) : "-";
        const std::size_t at = name.find(record ? ".commit" : ".partial");
        if (at != std::string::npos && at >= 6) name.replace(at - 6, 6, "XXXXXX");
        entries.insert(std::string(member.folder) + "/" + name + " " + links + " " + bytes);
      }
    }
    std::string text;
    for (const std::string& entry : entries) text += entry + "\n";
    return text;
  }

  // Whether a folder of the group holds a record, in place or not.
  bool holdsRecord() const {
    for (const Member& member : shape().members) {
      for (const std::string& name : qent_test::folderNames((dir.path() / member.folder).string())) {
        if (name.find(".commit") != std::string::npos) return true;
      }
    }
    return false;
  }

  // Whether the first output's folder holds a record in place.
  bool commitRecordInPlace() const {
    const std::string folder = (dir.path() / shape().members.front().folder).string();
    for (const std::string& name : qent_test::folderNames(folder)) {
      if (endsWith(name, ".commit")) return true;
    }
    return false;
  }

  // Whether a stop at a call of `kind` is tried in every outcome of the
  // names the disk may lose: a power loss just before a folder's flush,
  // where the most changes are outstanding, or before a rename or a
  // removal, which the group's state turns on. A stop at another call is
  // tried with every change kept (the bytes lost); the changes outstanding
  // there are outstanding at the next flush, rename or removal too.
  static bool losesNames(Stop stop, const std::string& kind) {
    return stop == Stop::powerLoss && (kind == "flushFolder" || kind == "rename" || kind == "remove");
  }

  // Stopped at the N-th call of each kind, for every N the run reaches; a
  // power loss in each of its outcomes (losesNames). The next use is a reader's
  // finishing, or the next writer, which finishes the stopped group and puts
  // its own in place.
  void expectEveryStopWhole(Stop stop) const {
    std::set<std::string> reached;
    bool movedHalfway = false;
    for (const char* kind : qent_test::kCallNames) {
      for (int n = 1; n <= kCallsBound; ++n) {
        const std::string point = std::string(shape().title) + ", stopped at " + describe(kind, n) +
                                  (stop == Stop::powerLoss ? " by a power loss" : "");
        std::string lost;
        const qent_test::ProgramRun run = stopped(stop, callAt(kind, n), 0, lost);
        if (run.status == 0) {
          // The run made fewer calls of the kind: it is whole, nothing beside.
          expectWhole(Expected::newGroup, "new ", Beside::nothing, point + " (not reached)");
          break;
        }
        ASSERT_EQ(run.status, qent_test::kStoppedStatus) << point << "\n" << run.err;
        ASSERT_NE(run.err.find("stopped at " + describe(kind, n)), std::string::npos) << point << "\n" << run.err;
        reached.insert(kind);
        movedHalfway = movedHalfway || (std::string(kind) == "remove" && handedUnderTwoNames());
        const int renames = renamesBeforeStop(run.err);
        ASSERT_GE(renames, 0) << point << "\n" << run.err;
        const bool pointPassed = renames >= shape().folders;
        const int outcomes = losesNames(stop, kind) ? qent_test::powerLossOutcomes(journal()) : 1;
        for (int outcome = 0; outcome < outcomes; ++outcome) {
          if (outcome > 0) stopped(stop, callAt(kind, n), outcome, lost);
          const std::string when = point + lost;
          // Once past the point, the group is new, unless the disk lost the
          // point's own rename: then it is whole either way.
          const bool eitherWay = pointPassed && outcome > 0 && !commitRecordInPlace();
          const qent::InterruptedCommits found = qent::finishInterruptedCommits(targets());
          EXPECT_EQ(found.failure, "") << when;
          const bool renewed = pointPassed && (!eitherWay || isWhole(Expected::newGroup, "new "));
          const Expected expected = renewed ? Expected::newGroup : Expected::oldGroup;
          const Beside beside = expected == Expected::newGroup ? Beside::nothing : Beside::unrecorded;
          expectWhole(expected, "new ", beside, when + ", then read");
          // The next writer finishes with the same finisher: once is enough
          // for the names a disk lost, where the finishing failed nowhere.
          if (outcome > 0) continue;

          ASSERT_EQ(stopped(stop, callAt(kind, n), outcome, lost).status, qent_test::kStoppedStatus) << when;
          const qent_test::ProgramRun next = write("", "newer ");
          ASSERT_EQ(next.status, 0) << when << "\n" << next.err;
          expectWhole(Expected::newGroup, "newer ", beside, when + ", then written again");
        }
      }
    }
    EXPECT_EQ(reached, kindsMade(shape(), GetParam().oldFiles)) << shape().title;
    const bool handed =
        std::any_of(shape().members.begin(), shape().members.end(), [](const Member& member) { return member.handed; });
    // (After a power loss the disk may hold the file's bytes or not.)
    if (stop == Stop::kill) {
      EXPECT_EQ(movedHalfway, handed && kMovesInTwoCalls)
          << shape().title << ": a stop between a move's link and its removal";
    }
    if (stop == Stop::powerLoss) expectWholeAfterPowerLossAtTheEnd();
  }

  // Whether a handed output's new file is under two names, the temporary's
  // among them: a move out of its writer's folder stopped between its link
  // and the removal of the name it had.
  bool handedUnderTwoNames() const {
    for (const Member& member : shape().members) {
      if (!member.handed) continue;
      const fs::path folder = dir.path() / member.folder;
      for (const std::string& name : qent_test::folderNames(folder.string())) {
        const fs::path file = folder / name;
        if (name.rfind(std::string(member.name) + ".", 0) == 0 && endsWith(name, ".partial") &&
            fs::is_regular_file(file) && fs::hard_link_count(file) == 2 &&
            qent_test::readText(file.string()) == std::string("new ") + member.name)
          return true;
      }
    }
    return false;
  }

  // The power lost once the run has put the group in place: whatever names
  // the disk keeps of what came after the folders' last flush, the group is
  // new at its next use, nothing beside.
  void expectWholeAfterPowerLossAtTheEnd() const {
    const std::string never = callAt(qent_test::kCallNames[0], kCallsBound);
    std::string lost;
    ASSERT_EQ(stopped(Stop::powerLoss, never, 0, lost).status, 0) << shape().title;
    const int outcomes = qent_test::powerLossOutcomes(journal());
    for (int outcome = 1; outcome < outcomes; ++outcome) {
      ASSERT_EQ(stopped(Stop::powerLoss, never, outcome, lost).status, 0) << shape().title;
      const std::string when = std::string(shape().title) + ", power lost after the run" + lost;
      EXPECT_EQ(qent::finishInterruptedCommits(targets()).failure, "") << when;
      expectWhole(Expected::newGroup, "new ", Beside::nothing, when + ", then read");
    }
  }
};

TEST_P(StoppedGroupTest, AGroupKilledAtAnyCallIsWholeAtItsNextUse) { expectEveryStopWhole(Stop::kill); }

// Every new file is on the disk before the record that sends its group
// forward, every record before its rename, and each folder's names before
// the next step counts on them: a power loss at any call, whatever names
// the disk keeps, leaves nothing the next use cannot finish whole.
TEST_P(StoppedGroupTest, AGroupWhosePowerIsLostAtAnyCallIsWholeAtItsNextUse) { expectEveryStopWhole(Stop::powerLoss); }

// A group killed past its point (one temporary renamed), then finished by
// the next writer, whose power is lost at any of its removals: whatever
// names the disk keeps, the group is whole, the killed run's or the
// writer's, and no old file stays beside it under a second name that no
// record names any more.
TEST_P(StoppedGroupTest, AGroupFinishedByAWriterWhosePowerIsLostLeavesNoOldFileBehind) {
  const std::string kill = callAt("rename", shape().folders + 1);
  for (int n = 1; n <= kCallsBound; ++n) {
    const std::string removal = callAt("remove", n);
    std::string lost;
    ASSERT_EQ(stopped(Stop::kill, kill, 0, lost).status, qent_test::kStoppedStatus) << shape().title;
    const qent_test::ProgramRun run = write("--power-loss-at " + removal + " " + quoted(journal()), "newer ");
    const int outcomes = qent_test::powerLossOutcomes(journal());
    for (int outcome = 0; outcome < outcomes; ++outcome) {
      if (outcome > 0) {
        stopped(Stop::kill, kill, 0, lost);
        write("--power-loss-at " + removal + " " + quoted(journal()), "newer ");
      }
      std::vector<std::string> names;
      EXPECT_EQ(qent_test::afterPowerLoss(journal(), outcome, &names), "");
      std::string when = std::string(shape().title) + ", the finishing writer's power lost at " + removal;
      for (const std::string& name : names) when += " " + name;
      EXPECT_EQ(qent::finishInterruptedCommits(targets()).failure, "") << when;
      EXPECT_TRUE(isWhole(Expected::newGroup, "newer ") || isWhole(Expected::newGroup, "new ")) << when;
      for (const Member& member : shape().members) {
        for (const std::string& name : qent_test::folderNames((dir.path() / member.folder).string())) {
          const fs::path file = dir.path() / member.folder / name;
          if (fs::is_regular_file(file) && qent_test::readText(file.string()).rfind("old ", 0) == 0) {
            EXPECT_EQ(name, member.name) << when << ": an old file left in " << member.folder;
          }
        }
      }
    }
    if (run.status == 0) break;
  }
}

// A group killed past its point (its records in place, nothing renamed),
// then finished by a reader whose power is lost at any of its renames,
// removals and folders' flushes, or once it has ended: whatever names the
// disk keeps, the group is whole and new at its next use, nothing beside
// it: a record of another folder whose removal the disk lost while it kept
// the first one's would take that folder's part back, its new files
// removed, the other folders' new files in place.
TEST_P(StoppedGroupTest, AGroupWhoseFinisherLosesItsPowerIsWholeAtItsNextUse) {
  const std::string kill = callAt("rename", shape().folders + 1);
  std::set<std::string> reached;
  bool endTried = false;  // the loss once it ended, tried once
  for (const char* kind : {"rename", "remove", "flushFolder"}) {
    for (int n = 1; n <= kCallsBound; ++n) {
      const std::string finisher = "--finish --power-loss-at " + callAt(kind, n) + " " + quoted(journal());
      const auto finished = [&]() {
        std::string lost;
        EXPECT_EQ(stopped(Stop::kill, kill, 0, lost).status, qent_test::kStoppedStatus) << shape().title;
        return write(finisher, "unused ");
      };
      const qent_test::ProgramRun run = finished();
      const bool ended = run.status != qent_test::kStoppedStatus;
      EXPECT_TRUE(!ended || run.status == 0) << shape().title << ", " << finisher << "\n" << run.err;
      if (!ended) reached.insert(kind);
      if (ended && endTried) break;
      endTried = endTried || ended;
      const int outcomes = qent_test::powerLossOutcomes(journal());
      for (int outcome = 0; outcome < outcomes; ++outcome) {
        if (outcome > 0) finished();
        std::vector<std::string> names;
        EXPECT_EQ(qent_test::afterPowerLoss(journal(), outcome, &names), "");
        std::string when = std::string(shape().title) + ", its finisher's power lost " +
                           (ended ? std::string("once it ended") : "at " + describe(kind, n));
        for (const std::string& name : names) when += " " + name;
        EXPECT_EQ(qent::finishInterruptedCommits(targets()).failure, "") << when;
        expectWhole(Expected::newGroup, "new ", Beside::nothing, when + ", then read");
      }
      if (ended) break;
    }
  }
  EXPECT_EQ(reached, (std::set<std::string>{"rename", "remove", "flushFolder"})) << shape().title;
}

// A group stopped at the N-th call of each kind of its writer, then the
// process that finishes it stopped in turn at the M-th call of each kind it
// makes (between an exchange that put a new file in place and the removal
// of the old file's name among them): the next use finishes the group whole,
// never stuck, as the writer's kill decided (new once past its point), and
// leaves nothing beside it but what a kill before the point leaves.
// The kinds of calls a finisher makes: it opens, flushes, renames, removes
// and closes, never creates, writes or links.
const std::set<std::string> kFinisherCalls = {"open", "flushFile", "flushFolder", "rename", "remove", "close"};

TEST_P(StoppedGroupTest, AGroupWhoseFinisherIsKilledInTurnIsWholeAtItsNextUse) {
  std::set<std::string> finisherReached;
  std::set<std::string> states;
  for (const char* kind : qent_test::kCallNames) {
    for (int n = 1; n <= kCallsBound; ++n) {
      const std::string point = std::string(shape().title) + ", stopped at " + describe(kind, n);
      std::string lost;
      const qent_test::ProgramRun run = stopped(Stop::kill, callAt(kind, n), 0, lost);
      if (run.status == 0) break;
      ASSERT_EQ(run.status, qent_test::kStoppedStatus) << point << "\n" << run.err;
      const bool pointPassed = renamesBeforeStop(run.err) >= shape().folders;
      const Expected expected = pointPassed ? Expected::newGroup : Expected::oldGroup;
      const Beside beside = pointPassed ? Beside::nothing : Beside::unrecorded;
      // Without a record (under any of its names) there is nothing to
      // finish, and a finisher makes none of its calls: the writer's
      // temporaries stay, unrecorded, or the group is done (a stop at the
      // close of its last lock).
      if (!holdsRecord()) {
        EXPECT_EQ(write("--finish", "newer ").status, 0) << point;
        expectWhole(expected, "new ", beside, point + ", then finished");
        continue;
      }
      // A state an earlier stop left is tried once.
      if (!states.insert(state()).second) continue;
      bool fresh = true;  // the folders as the writer's stop left them
      for (const std::string& finisherKind : kFinisherCalls) {
        for (int m = 1; m <= kCallsBound; ++m) {
          const std::string when = point + ", its finisher stopped at " + describe(finisherKind.c_str(), m);
          if (!fresh) stopped(Stop::kill, callAt(kind, n), 0, lost);
          fresh = false;
          const qent_test::ProgramRun finisher =
              write("--finish --stop-at " + callAt(finisherKind.c_str(), m), "newer ");
          if (finisher.status != qent_test::kStoppedStatus) {
            EXPECT_EQ(finisher.status, 0) << when << " (not reached)\n" << finisher.err;
            break;
          }
          finisherReached.insert(finisherKind);
          const qent::InterruptedCommits found = qent::finishInterruptedCommits(targets());
          EXPECT_EQ(found.failure, "") << when;
          expectWhole(expected, "new ", beside, when + ", then read");
        }
      }
    }
  }
  EXPECT_EQ(finisherReached, kFinisherCalls) << shape().title;
}

// A group stopped at the N-th call of each kind of its writer, then a
// second writer of it stopped at the M-th call of each kind it makes (among
// them one killed past its point after the first left the old files'
// second names, its record never in place): the next finisher, which holds
// the folders as a loader that finds a record holds them, finishes or takes
// back what the second left, whole (old, the first's or the second's), and
// the next writer puts its own group in place, removing what the killed
// runs left, nothing beside it. Each state the first stop
// leaves, and each the second leaves, is tried once; groups over old files
// alone, since without them no writer leaves a second name. Each writer is
// stopped at the calls that change a name or a byte: a kill at any other
// (an open, a flush, a lock, a read, a close) leaves what a kill at the
// next of these leaves.
const char* const kChangingCalls[] = {"create", "write", "link", "move", "rename", "remove"};

TEST_P(StoppedGroupTest, AGroupKilledTwiceIsWholeAtItsNextUse) {
  if (!GetParam().oldFiles) GTEST_SKIP() << "no old file, no second name";
  if (kOneGroupKilledTwice && GetParam().name != kCases.front().name) GTEST_SKIP() << "one group on Windows";
  std::set<std::string> firstStates;
  std::set<std::string> secondStates;
  for (const char* kind : kChangingCalls) {
    for (int n = 1; n <= kCallsBound; ++n) {
      std::string lost;
      const std::string first = callAt(kind, n);
      if (stopped(Stop::kill, first, 0, lost).status != qent_test::kStoppedStatus) break;
      if (!firstStates.insert(state()).second) continue;
      bool fresh = true;  // the folders as the first stop left them
      for (const char* secondKind : kChangingCalls) {
        for (int m = 1; m <= kCallsBound; ++m) {
          const std::string when = std::string(shape().title) + ", stopped at " + describe(kind, n) +
                                   ", then its second writer at " + describe(secondKind, m);
          if (!fresh) stopped(Stop::kill, first, 0, lost);
          fresh = false;
          const qent_test::ProgramRun second = write("--stop-at " + callAt(secondKind, m), "newer ");
          if (second.status != qent_test::kStoppedStatus) {
            EXPECT_EQ(second.status, 0) << when << " (not reached)\n" << second.err;
            EXPECT_TRUE(isWhole(Expected::newGroup, "newer ")) << when << " (not reached)";
            break;
          }
          if (!secondStates.insert(state()).second) continue;
          const qent_test::ProgramRun finisher = write("--finish", "unused ");
          EXPECT_EQ(finisher.status, 0) << when << ", then finished\n" << finisher.err;
          EXPECT_TRUE(isWhole(Expected::oldGroup, "") || isWhole(Expected::newGroup, "new ") ||
                      isWhole(Expected::newGroup, "newer "))
              << when << ", then finished: the group is mixed\n" << finisher.err;
          const qent_test::ProgramRun next = write("", "newest ");
          ASSERT_EQ(next.status, 0) << when << ", then written again\n" << next.err;
          // What both killed runs left, removed: nothing beside.
          expectWhole(Expected::newGroup, "newest ", Beside::nothing, when + ", then written again");
        }
      }
    }
  }
  EXPECT_GT(secondStates.size(), firstStates.size()) << shape().title;
}

// The N-th call of each kind fails with EIO, for every N the run reaches:
// the run fails naming the reason, the old group in place, or the new one
// when the group was in place already and the run says so (a folder that
// could not be flushed after the renames); or the failure leaves the group
// whole and new and the run succeeds (a removal once the group is in
// place, whose file stays). The next use finds the group as the run left it
// and finishes what the run recorded: no record stays.
TEST_P(InjectedFaultsTest, AGroupWhoseCallFailsIsWholeAndTheFailureNamed) {
  std::set<std::string> reached;
  for (const char* kind : qent_test::kCallNames) {
    for (int n = 1; n <= kCallsBound; ++n) {
      const std::string when = std::string(shape().title) + ", failed at " + describe(kind, n);
      reset();
      const qent_test::ProgramRun run = write("--fail-at " + callAt(kind, n) + ":EIO", "new ");
      if (run.err.find("failed " + describe(kind, n)) == std::string::npos) {
        EXPECT_EQ(run.status, 0) << when << " (not reached)\n" << run.err;
        expectWhole(Expected::newGroup, "new ", Beside::nothing, when + " (not reached)");
        break;
      }
      reached.insert(kind);
      const bool renewed = isWhole(Expected::newGroup, "new ");
      EXPECT_TRUE(renewed || isWhole(Expected::oldGroup, "new ")) << when << ": the group is mixed\n" << run.err;
      if (run.status == 1) {
        EXPECT_NE(run.err.find(qent::platform::reason(EIO)), std::string::npos) << when << "\n" << run.err;
        if (renewed) {
          EXPECT_NE(run.err.find("are in place, but"), std::string::npos) << when << "\n" << run.err;
        }
      } else {
        EXPECT_EQ(run.status, 0) << when << "\n" << run.err;
        EXPECT_TRUE(renewed) << when << "\n" << run.err;
      }
      const qent::InterruptedCommits found = qent::finishInterruptedCommits(targets());
      EXPECT_EQ(found.failure, "") << when;
      expectWhole(renewed ? Expected::newGroup : Expected::oldGroup, "new ",
                  std::string(kind) == "remove" ? Beside::oneStray : Beside::nothing, when + ", then read");
    }
  }
  EXPECT_EQ(reached, kindsMade(shape(), GetParam().oldFiles)) << shape().title;
}

// A group a kill left past its point, taken on by the next writer, whose
// N-th read fails (EIO) or stops the process, or whose N-th lock is refused
// as another process's lock refuses it, for every N the run reaches; or
// whose every read is cut to one byte. A failed read fails the run, naming
// the file it could not write and the record it could not read, and
// nothing it could not finish is touched; a refused lock is waited for (a
// folder's lock, asked again) or fails the run naming the file and why (a
// record's); cut reads finish the group as whole reads do. At its next use
// the group is whole: the killed run's where the writer failed or stopped,
// the writer's own where it succeeded.
TEST_P(InjectedFaultsTest, AGroupAKillLeftIsWholeWhateverItsFinishersReadsAndLocksDo) {
  const std::string kill = callAt("rename", shape().folders + 1);
  const auto leftByAKill = [&]() {
    reset();
    return write("--stop-at " + kill, "new ").status == qent_test::kStoppedStatus;
  };
  struct Fault {
    const char* kind;
    std::string option;                // the fault at the N-th call of the kind
    std::vector<std::string> reasons;  // what a failed run names, one of them; none for a stop
    bool waited;                       // the run may wait the fault out and succeed
  };
  const Fault faults[] = {
      {"read", "--fail-at read:%:EIO", {"(it cannot be read)"}, false},
      {"read", "--stop-at read:%", {}, false},
      {"lock", "--fail-at lock:%:EWOULDBLOCK",
       {"is being written by another process", qent::platform::reason(EWOULDBLOCK)}, true}};
  std::set<std::string> reached;
  for (const Fault& fault : faults) {
    for (int n = 1; n <= kCallsBound; ++n) {
      std::string option = fault.option;
      option.replace(option.find('%'), 1, std::to_string(n));
      const std::string when = std::string(shape().title) + ", left by a kill, then " + option;
      ASSERT_TRUE(leftByAKill()) << when;
      const qent_test::ProgramRun run = write(option, "newer ");
      const bool stop = fault.reasons.empty();
      if (run.err.find((stop ? "stopped at " : "failed ") + describe(fault.kind, n)) == std::string::npos) {
        EXPECT_EQ(run.status, 0) << when << " (not reached)\n" << run.err;
        expectWhole(Expected::newGroup, "newer ", Beside::nothing, when + " (not reached)");
        break;
      }
      reached.insert(fault.kind);
      if (fault.waited && run.status == 0) {
        expectWhole(Expected::newGroup, "newer ", Beside::nothing, when + " (waited out)");
        continue;
      }
      if (stop) {
        ASSERT_EQ(run.status, qent_test::kStoppedStatus) << when << "\n" << run.err;
      } else {
        EXPECT_EQ(run.status, 1) << when << "\n" << run.err;
        EXPECT_NE(run.err.find("Cannot write the file \"" + targets().front() + "\""), std::string::npos)
            << when << "\n" << run.err;
        EXPECT_TRUE(std::any_of(fault.reasons.begin(), fault.reasons.end(),
                                [&run](const std::string& reason) { return run.err.find(reason) != std::string::npos; }))
            << when << "\n" << run.err;
      }
      EXPECT_EQ(qent::finishInterruptedCommits(targets()).failure, "") << when;
      expectWhole(Expected::newGroup, "new ", Beside::unrecorded, when + ", then read");
      const qent_test::ProgramRun next = write("", "newest ");
      ASSERT_EQ(next.status, 0) << when << "\n" << next.err;
      expectWhole(Expected::newGroup, "newest ", Beside::unrecorded, when + ", then written again");
    }
  }
  EXPECT_EQ(reached, (std::set<std::string>{"read", "lock"})) << shape().title;

  ASSERT_TRUE(leftByAKill()) << shape().title;
  const qent_test::ProgramRun cut = write("--short-reads", "newer ");
  EXPECT_EQ(cut.status, 0) << shape().title << ", every read cut short\n" << cut.err;
  expectWhole(Expected::newGroup, "newer ", Beside::nothing, shape().title + std::string(", every read cut short"));
}

// The names in the group's folders, each with its folder.
std::set<std::string> namesIn(const fs::path& root, const Shape& shape) {
  std::set<std::string> names;
  for (const Member& member : shape.members) {
    for (const std::string& name : qent_test::folderNames((root / member.folder).string()))
      names.insert(std::string(member.folder) + "/" + name);
  }
  return names;
}

// Three writers of the group killed before its commit's point (one as it
// gives the old files their second names, one as it writes, one as it moves
// a handed file out of its writer's folder, each stop the group reaches),
// then the group written by the next writer, which holds its folders alone:
// it removes what the killed runs left (their temporaries, second names and
// writers' folders, each named), and leaves what is not theirs: the
// temporary and the writer's folder of a live run (this process's outputs
// not committed yet, which it then commits whole), another user's file and
// a file of the user's under a temporary's name, and a user's files of
// another form. (Without, each kill left its files for good.) Windows locks
// no folder: a writer's folder stays there.
TEST_P(InjectedFaultsTest, ALaterWriterRemovesWhatKilledRunsLeftAndNothingElse) {
  reset();
  const std::set<std::string> kinds = kindsMade(shape(), GetParam().oldFiles);
  for (const char* stop : {"link:2", "write:2", "move:1"}) {
    if (kinds.count(std::string(stop).substr(0, std::string(stop).find(':'))) == 0) continue;
    const qent_test::ProgramRun run = write(std::string("--stop-at ") + stop, "new ");
    ASSERT_EQ(run.status, qent_test::kStoppedStatus) << stop << "\n" << run.err;
  }
  const std::set<std::string> killed = namesIn(dir.path(), shape());
  // What is no killed run's: a user's files of other forms, another user's
  // file under a temporary's name.
  const Member& first = shape().members.front();
  const fs::path folder = dir.path() / first.folder;
  qent_test::writeText((folder / "notes.partial").string(), "the user's");
  qent_test::writeText((folder / (std::string(first.name) + ".partial")).string(), "the user's");
  const std::string foreign = (folder / (std::string(first.name) + ".zzzzzz.partial")).string();
  qent_test::writeText(foreign, "another user's");
#if !defined(_WIN32)
  const bool foreignOwned = ::geteuid() == 0 && ::chown(foreign.c_str(), 1002, 1002) == 0;
#else
  const bool foreignOwned = false;
#endif
  if (!foreignOwned) fs::remove(foreign);
  // A live run's outputs, not committed yet.
  const std::set<std::string> before = namesIn(dir.path(), shape());
  qent::OutputFile live(path(first), nullptr);
  live.stream() << "live " << first.name;
  ASSERT_TRUE(live.flush());
  const Member& last = shape().members.back();
  qent::HandedOutputFile handed(path(last), nullptr);
  ASSERT_FALSE(handed.writeName().empty());
  std::set<std::string> kept = namesIn(dir.path(), shape());
  ASSERT_EQ(kept.size(), before.size() + 2) << shape().title;

  const qent_test::ProgramRun next = write("", "newer ");
  ASSERT_EQ(next.status, 0) << shape().title << "\n" << next.err;
  expectWhole(Expected::newGroup, "newer ", Beside::unrecorded, shape().title + std::string(", written again"));
  std::set<std::string> removed;
  for (const std::string& name : killed) {
    const bool output = std::any_of(shape().members.begin(), shape().members.end(), [&name](const Member& member) {
      return name == std::string(member.folder) + "/" + member.name;
    });
    if (output || endsWith(name, "/qent-folder.lock") || (fs::is_directory(dir.path() / name) && kFoldersUnlocked)) continue;
    removed.insert(name);
    kept.erase(name);
    EXPECT_NE(next.err.find("\"" + (dir.path() / name).make_preferred().string() + "\", left by a run that ended before it was done with it, was removed"),
              std::string::npos)
        << shape().title << ": " << name << "\n" << next.err;
  }
  EXPECT_FALSE(removed.empty()) << shape().title;
  for (const Member& member : shape().members) kept.insert(std::string(member.folder) + "/" + member.name);
  EXPECT_EQ(namesIn(dir.path(), shape()), kept) << shape().title;
  if (foreignOwned) {
    EXPECT_EQ(qent_test::readText(foreign), "another user's") << shape().title;
  }

  // The live run's outputs are whole.
  ASSERT_TRUE(live.commit()) << shape().title;
  EXPECT_EQ(qent_test::readText(path(first)), std::string("live ") + first.name) << shape().title;
  qent_test::writeText(handed.writeName(), "handed");
  ASSERT_TRUE(handed.publish()) << shape().title;
  EXPECT_EQ(qent_test::readText(path(last)), "handed") << shape().title;
}

// The records' temporaries in the group's folders that hold nothing: what a
// kill between a record's creation and its first byte leaves.
std::vector<std::string> emptyRecords(const fs::path& root, const Shape& shape) {
  std::set<std::string> found;
  for (const Member& member : shape.members) {
    for (const std::string& name : qent_test::folderNames((root / member.folder).string())) {
      const fs::path file = root / member.folder / name;
      if (endsWith(name, ".commit.partial") && fs::file_size(file) == 0) found.insert(file.string());
    }
  }
  return {found.begin(), found.end()};
}

// A kill between a record's creation and its first byte leaves it empty
// (the first write of the run that leaves one, found call by call). A reader
// leaves it, as a writer may still be at it for all a reader holds; the next
// writer, which holds the folder alone, removes it, says so, and puts its
// group in place.
TEST_P(InjectedFaultsTest, ARecordAKillLeftEmptyIsRemovedByTheNextWriter) {
  std::vector<std::string> left;
  for (int n = 1; n <= kCallsBound && left.empty(); ++n) {
    reset();
    if (write("--stop-at " + callAt("write", n), "new ").status != qent_test::kStoppedStatus) break;
    left = emptyRecords(dir.path(), shape());
  }
  ASSERT_EQ(left.size(), 1U) << shape().title;
  EXPECT_EQ(qent::finishInterruptedCommits(targets()).failure, "") << shape().title;
  EXPECT_EQ(emptyRecords(dir.path(), shape()), left) << shape().title << ", read";

  const qent_test::ProgramRun next = write("", "newer ");
  ASSERT_EQ(next.status, 0) << shape().title << "\n" << next.err;
  EXPECT_NE(next.err.find("\"" + left.front() + "\", the record of a group commit whose writer ended before it was "
                          "written whole, was removed"),
            std::string::npos)
      << shape().title << "\n" << next.err;
  EXPECT_TRUE(emptyRecords(dir.path(), shape()).empty()) << shape().title;
  expectWhole(Expected::newGroup, "newer ", Beside::unrecorded, shape().title + std::string(", written again"));
}

std::string caseName(const ::testing::TestParamInfo<Case>& each) { return each.param.name; }

INSTANTIATE_TEST_SUITE_P(Groups, InjectedFaultsTest, ::testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(Groups, StoppedGroupTest, ::testing::ValuesIn(kCases), caseName);

}  // namespace
