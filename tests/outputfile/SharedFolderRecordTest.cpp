// Two users sharing a folder anyone may write into (mode 1777, as a system's
// shared temporary folder is): a forger (uid 1002) leaves records and links
// there, and the run of root or of the victim (uid 1001) writing its export
// beside them changes nothing of its own files for them. Run as root, the
// users taken by forked children; skipped where the ids cannot be taken.
#include "outputfile/CommitRecord.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "outputfile/OutputFile.h"
#include "tests/outputfile/RecordTexts.h"
#include "tests/support/KilledRecords.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EntrySwapper.h"
#include "tests/support/LinkPlanter.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kVictim = 1001;
constexpr long long kForger = 1002;
constexpr int kNoUser = 121;  // the child could not take the user id
// The bound of a run that must not hang: far beyond its work, reached only
// by a run that waits for good, which it then fails instead of hanging the
// suite.
constexpr unsigned kWatchdogSeconds = 60;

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

  // Whether `action` ran to its end as `user`.
  static bool doneAs(long long user, const std::function<void()>& action) {
    return as(user, [&](std::string&) {
             action();
             return 0;
           }) == 0;
  }

  // A reporter that gathers the lines in `text`, one a line.
  static qent::WriteReporter reportInto(std::string& text) {
    return [&text](const std::string& line) { text += line + "\n"; };
  }

  // Whether `write` wrote as `user`, given a reporter whose lines come back
  // in `reported`.
  static bool writtenAs(long long user, const std::function<bool(const qent::WriteReporter&)>& write,
                        std::string& reported) {
    return as(user, [&](std::string& text) { return write(reportInto(text)) ? 0 : 1; }, &reported) == 0;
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
                const qent::WriteReporter report = reportInto(text);
                qent::OutputFile json((shared / "export.json").string(), report);
                qent::OutputFile summary((shared / "summary.txt").string(), report);
                json.stream() << "new export";
                summary.stream() << "new summary";
                return qent::commitTogether({json, summary}) ? 0 : 1;
              },
              &reported) == 0;
  }

  // `body` run as `user` (root when negative) in a child the watchdog ends
  // should it wait for good: its exit code, or kHung.
  static int watched(long long user, const std::function<int(std::string&)>& body, std::string* text = nullptr) {
    qent_test::ChildLimits limits;
    limits.user = user;
    const qent_test::ChildResult child = qent_test::runInChild(
        [&](std::string& reported) {
          ::alarm(kWatchdogSeconds);
          return body(reported);
        },
        limits);
    if (text != nullptr) *text = child.text;
    return child.status;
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
                     qent_test::writeText(record, qent_test::handMadeRecord(record, "export.json.zzzzzz.commit", outputs,
                                                                             shared.string()));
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
    EXPECT_FALSE(writtenAs(
        victim,
        [&](const qent::WriteReporter& report) { return qent::writeWholeFile((shared / "export.txt").string(), "forced", report); },
        reported));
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

// A link another user made in the shared folder, to a folder of the
// victim's, on the way to the outputs: the export pair, a kernel of the
// kernel tool (a handed output) and an output below a folder of the link
// are refused naming the link, the victim's folder as it was (no lock file,
// no temporary there); a chain that passes through such a link is refused
// too, naming it; the victim's own link there is followed.
TEST_F(SharedFolderRecordTest, AnotherUsersLinkOnTheWayToAnOutputIsNotFollowed) {
  for (const long long victim : {-1LL, kVictim}) {
    const fs::path shared = share(victim);
    const fs::path work = dir.path() / ("work" + std::to_string(victim));
    fs::create_directories(work / "sub");
    ASSERT_EQ(::chown(work.c_str(), static_cast<uid_t>(victim), static_cast<gid_t>(victim)), 0);
    ASSERT_EQ(::chown((work / "sub").c_str(), static_cast<uid_t>(victim), static_cast<gid_t>(victim)), 0);
    ASSERT_TRUE(doneAs(victim, [&] {
      for (const char* name : {"export.json", "export.txt", "qent_synthetic.tls", "sub/attitude.txt"})
        qent_test::writeText((work / name).string(), "mine");
      fs::create_symlink(work, shared / "own");
      // A link of the victim's own, leading through the forger's.
      fs::create_symlink(shared / "d" / "sub", shared / "chain");
    }));
    ASSERT_TRUE(doneAs(kForger, [&] { fs::create_symlink(work, shared / "d"); }));
    const std::vector<std::string> before = qent_test::folderNames(work.string());
    const std::string link = (shared / "d").string();
    const std::string refusal = "\": the link \"" + link +
                                "\" is another user's in a folder anyone may write into, and is not followed";
    std::string reported;
    EXPECT_FALSE(writtenAs(
        victim,
        [&](const qent::WriteReporter& report) {
          qent::OutputFile json((shared / "d/export.json").string(), report);
          qent::OutputFile summary((shared / "d/export.txt").string(), report);
          json.stream() << "forced";
          summary.stream() << "forced";
          const bool pair = qent::commitTogether({json, summary});
          qent::HandedOutputFile kernel((shared / "d/qent_synthetic.tls").string(), report);
          const bool handed = !kernel.writeName().empty();
          const bool below = qent::writeWholeFile((shared / "d/sub/attitude.txt").string(), "forced", report);
          return pair || handed || below;
        },
        reported))
        << reported;
    for (const char* name : {"d/export.json", "d/export.txt", "d/qent_synthetic.tls", "d/sub/attitude.txt"}) {
      EXPECT_NE(reported.find("Cannot write the file \"" + (shared / name).string() + refusal), std::string::npos)
          << name << ":\n" << reported;
    }
    EXPECT_EQ(qent_test::folderNames(work.string()), before);
    for (const char* name : {"export.json", "export.txt", "qent_synthetic.tls", "sub/attitude.txt"})
      EXPECT_EQ(qent_test::readText((work / name).string()), "mine") << name;
    // Through the victim's own link that leads through the forger's.
    reported.clear();
    EXPECT_FALSE(writtenAs(
        victim,
        [&](const qent::WriteReporter& report) {
          return qent::writeWholeFile((shared / "chain/attitude.txt").string(), "forced", report);
        },
        reported));
    EXPECT_NE(reported.find(refusal), std::string::npos) << reported;
    EXPECT_EQ(qent_test::readText((work / "sub/attitude.txt").string()), "mine");
    // The victim's own link on the way is theirs to follow.
    EXPECT_EQ(as(victim, [&](std::string&) {
                return qent::writeWholeFile((shared / "own/export.json").string(), "new", {}) ? 0 : 1;
              }),
              0);
    EXPECT_EQ(qent_test::readText((work / "export.json").string()), "new");
  }
}

#if defined(__linux__)
constexpr int kHung = -1;  // the child's status when the watchdog ended it

// The forger swaps its own file under a record's name with a FIFO of its
// own, again and again: a run that checked the name's entry and then opened
// it by name again opened the FIFO and waited in it for good, holding the
// folder's lock. Each finishing of the folder's records opens the name once,
// never waiting; the watchdog fails a run that hangs.
TEST_F(SharedFolderRecordTest, AFifoSwappedUnderARecordsNameNeverHangsARun) {
  constexpr int kFinishings = 300;
  for (const long long victim : {-1LL, kVictim}) {
    const fs::path shared = share(victim);
    const std::string record = (shared / "export.json.zzzzzz.commit").string();
    const std::string fifo = (shared / "swapped").string();
    ASSERT_EQ(as(kForger, [&](std::string&) {
                qent_test::writeText(record, qent_test::groupRecord("export.json.zzzzzz.commit", {}, shared.string()));
                return qent_test::makeFifo(fifo) ? 0 : 1;
              }),
              0);
    const qent_test::EntrySwapper swapper(kForger, record, fifo);
    ASSERT_TRUE(swapper.started());
    std::string reported;
    const int status = watched(
        victim,
        [&](std::string& text) {
          for (int finishing = 0; finishing < kFinishings; ++finishing) {
            const qent::InterruptedCommits found = qent::finishInterruptedCommits({(shared / "export.json").string()});
            if (!found.failure.empty()) text += found.failure + "\n";
          }
          return 0;
        },
        &reported);
    EXPECT_NE(status, kHung) << (victim < 0 ? "root's run" : "the victim's run") << " hung in the FIFO";
    EXPECT_EQ(status, 0) << reported;
    EXPECT_EQ(qent_test::readText((shared / "export.json").string()), "old export");
  }
}

// In a folder anyone may write into that is not sticky, the forger swaps an
// entry of its own (a file of the new file's size, or a FIFO) with the
// temporary of the victim's killed commit while the victim's next run
// finishes it: the run checked the temporary when it read the record and
// renamed whatever was under the name later, and put the forger's entry in
// the victim's set (or waited in the FIFO). Each rename is of the entry
// checked at the one open through which it is flushed, and an entry
// swapped in between goes out of the set again: the destination is never
// the forger's, whichever the race gives, and no run hangs.
TEST_F(SharedFolderRecordTest, AnEntrySwappedForAKilledCommitsTemporaryNeverEntersTheSet) {
  // How often the swapper wins depends on the machine's load: the races go on
  // past kRaces until one finishing got through whole, up to kMostRaces.
  constexpr int kRaces = 40;
  constexpr int kMostRaces = 1000;
  for (const bool fifo : {false, true}) {
    const fs::path open = dir.path() / (fifo ? "open-fifo" : "open-file");
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    const std::string destination = (open / "export.json").string();
    const std::string temporary = (open / "export.json.zzzzzz.partial").string();
    const std::string forged = (open / "forged").string();
    int finished = 0;
    for (int race = 0; race < kRaces || (finished == 0 && race < kMostRaces); ++race) {
      const std::string title = std::string(fifo ? "a FIFO" : "a file") + ", race " + std::to_string(race);
      // The last race's files gone, whatever it left (a record taken back).
      for (const auto& entry : fs::directory_iterator(open)) fs::remove(entry.path());
      ASSERT_TRUE(doneAs(kVictim, [&] {
        qent_test::writeText(temporary, "new export");
        const std::string record = (open / "export.json.zzzzzz.commit").string();
        qent_test::writeText(record, qent_test::handMadeRecord(
                                         record, "export.json.zzzzzz.commit",
                                         {{"export.json", "export.json.zzzzzz.partial", "", 10, temporary}}, open.string()));
      }));
      ASSERT_EQ(as(kForger, [&](std::string&) {
                  if (fifo) return qent_test::makeFifo(forged) ? 0 : 1;
                  qent_test::writeText(forged, "forged!!!!");
                  return 0;
                }),
                0);
      std::string reported;
      int status = 0;
      {
        const qent_test::EntrySwapper swapper(kForger, forged, temporary);
        ASSERT_TRUE(swapper.started());
        status = watched(
            kVictim,
            [&](std::string& text) {
              const qent::InterruptedCommits found = qent::finishInterruptedCommits({destination});
              text = found.failure;
              return found.finished.empty() ? 1 : 0;
            },
            &reported);
      }
      ASSERT_NE(status, kHung) << title << ": the run hung";
      finished += status == 0 ? 1 : 0;
      struct stat placed {};
      if (::lstat(destination.c_str(), &placed) != 0) continue;
      EXPECT_TRUE(S_ISREG(placed.st_mode)) << title << ": " << reported;
      EXPECT_EQ(placed.st_uid, static_cast<uid_t>(kVictim)) << title << ": " << reported;
      EXPECT_EQ(qent_test::readText(destination), "new export") << title << ": " << reported;
      if (::testing::Test::HasFailure()) return;
    }
    // The races let some finishings through whole.
    EXPECT_GT(finished, 0) << (fifo ? "a FIFO" : "a file");
  }
}

// A FIFO of the forger's under an output's name in the shared folder: the
// victim's run opened it to write in place and waited for good (holding its
// folder's lock), and a reader there would have got the victim's bytes. An
// output written through a stream, a handed kernel and one of a group are
// refused naming the FIFO, at once; the FIFO stays, nothing else is left.
TEST_F(SharedFolderRecordTest, AnotherUsersFifoUnderAnOutputsNameIsRefusedWithoutWaiting) {
  for (const long long victim : {-1LL, kVictim}) {
    const fs::path shared = share(victim);
    const std::vector<std::string> fifos = {(shared / "timeline.json").string(), (shared / "sc.bc").string(),
                                            (shared / "summary.txt").string()};
    ASSERT_TRUE(doneAs(kForger, [&] {
      for (const std::string& fifo : fifos)
        if (!qent_test::makeFifo(fifo)) std::abort();
    }));
    const std::vector<std::string> before = qent_test::folderNames(shared.string());
    std::string reported;
    const int status = watched(
        victim,
        [&](std::string& text) {
          const qent::WriteReporter report = reportInto(text);
          const bool streamed = qent::writeWholeFile(fifos[0], "timeline", report);
          qent::HandedOutputFile kernel(fifos[1], report);
          const bool handed = !kernel.writeName().empty();
          qent::OutputFile json((shared / "export.json").string(), report);
          qent::OutputFile summary(fifos[2], report);
          json.stream() << "new export";
          summary.stream() << "new summary";
          const bool grouped = qent::commitTogether({json, summary});
          return streamed || handed || grouped ? 1 : 0;
        },
        &reported);
    const std::string title = victim < 0 ? "root's run" : "the victim's run";
    ASSERT_NE(status, kHung) << title << " hung in a FIFO";
    EXPECT_EQ(status, 0) << title << ": " << reported;
    for (const std::string& fifo : fifos) {
      EXPECT_NE(reported.find("Cannot write the file \"" + fifo + "\": the FIFO \"" + fifo +
                              "\" is another user's, and is not written into\n"),
                std::string::npos)
          << title << ": " << reported;
    }
    EXPECT_NE(reported.find("Cannot write the file \"" + (shared / "export.json").string() + "\": not written, since"),
              std::string::npos)
        << title << ": " << reported;
    EXPECT_EQ(qent_test::readText((shared / "export.json").string()), "old export") << title;
    EXPECT_EQ(qent_test::folderNames(shared.string()), before) << title;
  }
}

// The forger puts a link to a file of the victim's elsewhere under the name
// the victim's run hands to the toolkit, which opens it by path, creating
// and truncating, following links (as fopen "wb" does here): a name in the
// shared folder, a placeholder removed and handed over, let the toolkit
// overwrite the victim's file with the kernel. A kernel beside its target
// and one written into a device (its temporary in the system's temporary
// folder, here the shared one) are handed a name the forger cannot take;
// the victim's file stays as it was, the kernel is where it was asked for
// and nothing else of the run's is left in the shared folder.
TEST_F(SharedFolderRecordTest, ALinkUnderANameHandedToTheToolkitChangesNoFileOfTheVictim) {
  for (const long long victim : {-1LL, kVictim}) {
    for (const bool device : {false, true}) {
      const std::string title = std::string(device ? "into a device" : "beside its target") +
                                (victim < 0 ? ", root's run" : ", the victim's run");
      const fs::path shared = share(victim);
      const fs::path home = dir.path() / ("home" + std::to_string(victim) + (device ? "d" : ""));
      fs::create_directories(home);
      ASSERT_EQ(::chown(home.c_str(), static_cast<uid_t>(victim), static_cast<gid_t>(victim)), 0);
      const std::string precious = (home / "precious.txt").string();
      ASSERT_TRUE(doneAs(victim, [&] { qent_test::writeText(precious, "precious"); }));
      const qent_test::LinkPlanter forger(kForger, precious);
      ASSERT_TRUE(forger.started());
      const std::string target = device ? std::string("/dev/null") : (shared / "sc.bc").string();
      const std::vector<std::string> before = qent_test::folderNames(shared.string());
      std::string reported;
      const int status = as(
          victim,
          [&](std::string& text) {
            // Root's run is this process's: its own folder for temporaries
            // comes back after it.
            const char* const given = std::getenv("TMPDIR");
            const std::string temporaries = given != nullptr ? given : "";
            struct Restored {
              const char* given;
              std::string value;
              ~Restored() { given != nullptr ? ::setenv("TMPDIR", value.c_str(), 1) : ::unsetenv("TMPDIR"); }
            } restored{given, temporaries};
            if (device) ::setenv("TMPDIR", shared.c_str(), 1);
            qent::HandedOutputFile kernel(target, reportInto(text));
            const std::string name = kernel.toolkitWriteName(255);
            if (name.empty()) return 2;
            if (forger.plant(name)) text += "planted under " + name + "\n";
            std::FILE* written = std::fopen(name.c_str(), "wb");
            if (written == nullptr) return 3;
            std::fputs("kernel bytes", written);
            if (std::fclose(written) != 0) return 4;
            return kernel.publish() ? 0 : 1;
          },
          &reported);
      EXPECT_EQ(status, 0) << title << ": " << reported;
      EXPECT_EQ(reported, "") << title;
      EXPECT_EQ(qent_test::readText(precious), "precious") << title;
      EXPECT_EQ(qent_test::folderNames(home.string()), std::vector<std::string>{"precious.txt"}) << title;
      std::vector<std::string> after = before;
      if (!device) {
        EXPECT_EQ(qent_test::readText(target), "kernel bytes") << title;
        after.push_back("sc.bc");
        std::sort(after.begin(), after.end());
      }
      EXPECT_EQ(qent_test::folderNames(shared.string()), after) << title;
    }
  }
}
#endif

// A killed group in the victim's own folder, named through a link another
// user planted in the shared folder: its finishing (a loader's, a writer's)
// follows no link, is refused naming that link and leaves the record, the
// temporary and the old file as the kill left them; through the victim's own
// link there, the group is finished.
TEST_F(SharedFolderRecordTest, AKilledGroupReachedThroughAnotherUsersLinkIsNotFinished) {
  for (const long long victim : {-1LL, kVictim}) {
    const fs::path shared = share(victim);
    const fs::path work = dir.path() / ("killed" + std::to_string(victim));
    fs::create_directories(work);
    ASSERT_EQ(::chown(work.c_str(), static_cast<uid_t>(victim), static_cast<gid_t>(victim)), 0);
    const std::string target = (work / "export.json").string();
    ASSERT_TRUE(doneAs(victim, [&] {
      qent_test::writeText(target, "old export");
      qent_test::writeText(target + ".k3x9qa.partial", "new export");
      qent_test::leaveRecordsAsAKill({qent_test::newFileOutput(target, ".k3x9qa.partial")});
      fs::create_symlink(work, shared / "own");
    }));
    ASSERT_TRUE(doneAs(kForger, [&] { fs::create_symlink(work, shared / "d"); }));
    const std::vector<std::string> killed = qent_test::folderNames(work.string());
    ASSERT_EQ(killed.size(), 3u);
    const auto finishedAs = [&](const fs::path& through) {
      std::string text;
      as(victim,
         [&](std::string& told) {
           const qent::InterruptedCommits found = qent::finishInterruptedCommits({(through / "export.json").string()});
           told = found.failure + (found.finished.size() == 1 ? "" : " (not finished)");
           return 0;
         },
         &text);
      return text;
    };
    const std::string link = (shared / "d").string();
    EXPECT_EQ(finishedAs(shared / "d"),
              "the records of killed commits in the folder \"" + link + "\" are not looked at: the link \"" + link +
                  "\" is another user's in a folder anyone may write into, and is not followed (not finished)");
    EXPECT_EQ(qent_test::folderNames(work.string()), killed);
    EXPECT_EQ(qent_test::readText(target), "old export");
    EXPECT_EQ(finishedAs(shared / "own"), "");
    EXPECT_EQ(qent_test::folderNames(work.string()), std::vector<std::string>{"export.json"});
    EXPECT_EQ(qent_test::readText(target), "new export");
  }
}

}  // namespace
