// A group commit's record while its writer holds it: from its creation to
// its removal nobody else finishes the group, on Windows as on Linux, and a
// record its writer left (killed: its lock gone) is finished. The writer here
// is a CommitRecord of the test's own process: a lock is held by one open of
// the file, and the finisher opens the record anew.
#include "outputfile/CommitRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/CallObserver.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/PathTexts.h"
#include "platform/PlatformFolder.h"
#include "tests/support/KilledRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

bool hasEnding(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A group of two folders, its new files written and flushed as a writer
// leaves them before its record: "json/export.json" replaces an old file,
// "text/summary.txt" is new (a finisher that took the group back would
// remove it).
class HeldRecordTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(dir.path() / "json");
    fs::create_directories(dir.path() / "text");
    qent_test::writeText(json(), "old json");
    qent_test::writeText(json() + ".a1b2c3.partial", "new json");
    qent_test::writeText(summary() + ".d4e5f6.partial", "new summary");
    outputs = {qent_test::newFileOutput(json(), ".a1b2c3.partial"),
               qent_test::newFileOutput(summary(), ".d4e5f6.partial")};
  }

  // The group's records as a writer killed after it wrote them leaves them.
  std::vector<std::string> recordsLeftByAKill() const {
    qent_test::leaveRecordsAsAKill(outputs);
    return records();
  }

  std::string json() const { return dir / "json/export.json"; }
  std::string summary() const { return dir / "text/summary.txt"; }

  // Every file under the two folders, by its path there, with its bytes.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      if (entry.is_regular_file())
        found[entry.path().lexically_relative(dir.path()).generic_string()] =
            qent_test::readText(entry.path().string());
    }
    return found;
  }

  // The records of the group (under either of their names).
  std::vector<std::string> records() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (hasEnding(name, ".commit") || hasEnding(name, ".commit.partial")) found.push_back(entry.path().string());
    }
    return found;
  }

  // A finisher asked for each member refuses the group and names its
  // record; nothing is touched.
  void expectRefused(const std::string& when) const {
    const std::map<std::string, std::string> before = files();
    for (const std::string& member : {json(), summary()}) {
      const qent::InterruptedCommits found = qent::finishInterruptedCommits({member});
      EXPECT_NE(found.failure.find("is being written by another process"), std::string::npos)
          << when << ", asked for " << member << ": " << found.failure;
      EXPECT_NE(found.failure.find(".commit"), std::string::npos) << when << ": " << found.failure;
      EXPECT_TRUE(found.finished.empty()) << when;
    }
    EXPECT_EQ(files(), before) << when;
  }

  qent_test::TempDir dir;
  std::vector<qent::RecordedOutput> outputs;
};

TEST_F(HeldRecordTest, AFinisherNeverFinishesARecordItsWriterHolds) {
  qent::CommitRecord record;
  ASSERT_EQ(record.write(outputs), 0);
  ASSERT_EQ(records().size(), 2U);
  expectRefused("both records in place");
  // The commit's point taken back (the first record under its temporary
  // name again, as from its creation to its rename): still the writer's.
  ASSERT_EQ(record.revoke(), 0);
  expectRefused("the first record under its temporary name");
  record.remove();
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(qent_test::readText(json()), "old json");
  EXPECT_EQ(qent_test::readText(summary() + ".d4e5f6.partial"), "new summary");
}

// A finisher that opened a record before its writer removed it, and locks it
// once the writer has let go, must find the record gone (a finished commit):
// the name reaches no file any more. On Windows a plain removal of a file
// held open keeps its name (wine opens it even), and the other folder's
// record, still there, would have sent the group back.
TEST_F(HeldRecordTest, ARecordRemovedWhileAFinisherHoldsItIsGoneByItsName) {
  qent::CommitRecord record;
  ASSERT_EQ(record.write(outputs), 0);
  std::vector<int> finishers;
  const std::vector<std::string> written = records();
  for (const std::string& file : written) {
    finishers.push_back(qent::platform::Folder::open(qent::platform::parentFolder(file)).openShared(qent::platform::entryName(file)));
    ASSERT_GE(finishers.back(), 0) << file;
    EXPECT_NE(qent::platform::lockWithoutWaiting(finishers.back()), 0) << file;
  }
  // The finishers' opens read the record whole while the writer holds it.
  for (std::size_t i = 0; i < written.size(); ++i) {
    char head[18] = {};
    EXPECT_EQ(qent::platform::readAt(finishers[i], head, sizeof head, 0), 18) << written[i];
    EXPECT_EQ(std::string(head, sizeof head), "qent group commit\n") << written[i];
  }
  record.remove();
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(qent::platform::lockWithoutWaiting(finishers[i]), 0) << written[i];
    qent::platform::FileIdentity identity;
    EXPECT_FALSE(qent::platform::identityOf(written[i], identity)) << written[i];
    qent::platform::EntryStatus status;
    EXPECT_NE(qent::platform::statusOf(written[i], status), 0) << written[i];
  }
  EXPECT_TRUE(records().empty());
  const qent::InterruptedCommits found = qent::finishInterruptedCommits({json(), summary()});
  EXPECT_EQ(found.failure, "");
  EXPECT_TRUE(found.finished.empty());
  for (const int finisher : finishers) qent::platform::closeFile(finisher);
  EXPECT_EQ(qent_test::readText(summary() + ".d4e5f6.partial"), "new summary");
  EXPECT_EQ(qent_test::readText(json()), "old json");
}

// A writer killed inside its commit leaves its records with no lock on them:
// the next use of the group finishes it forward.
TEST_F(HeldRecordTest, ARecordItsKilledWriterLeftIsFinished) {
  ASSERT_EQ(recordsLeftByAKill().size(), 2U);
  const qent::InterruptedCommits found = qent::finishInterruptedCommits({json(), summary()});
  EXPECT_EQ(found.failure, "");
  EXPECT_EQ(found.finished.size(), 1U);
  EXPECT_EQ(files(), (std::map<std::string, std::string>{{"json/export.json", "new json"},
                                                         {"text/summary.txt", "new summary"}}));
}

// Every read of the layer refused with `error` (0: none), or cut to `most`
// bytes, while one lives.
class ReadsAltered : public qent::platform::CallObserver {
public:
  ReadsAltered(int error, std::size_t most) : error_(error), most_(most) { qent::platform::observeCalls(this); }
  ~ReadsAltered() override { qent::platform::observeCalls(nullptr); }
  ReadsAltered(const ReadsAltered&) = delete;
  ReadsAltered& operator=(const ReadsAltered&) = delete;
  int before(qent::platform::Call call, const std::string&, int) override {
    return call == qent::platform::Call::read ? error_ : 0;
  }
  std::size_t readable(int, std::size_t size) override { return std::min(size, most_); }

private:
  int error_;
  std::size_t most_;
};

// A folder whose record comes back a byte at a time holds that record, and
// so does one whose record cannot be read at all: the finishing takes the
// first on and names the second. Neither is a folder without a record, which
// a reader loads from without finishing the group it holds.
TEST_F(HeldRecordTest, AFolderHoldsItsRecordWhateverItsReadsBringBack) {
  ASSERT_EQ(recordsLeftByAKill().size(), 2U);
  struct Case {
    const char* what;
    int error;
    std::size_t most;
  };
  const Case cases[] = {{"whole reads", 0, 1U << 20}, {"reads of one byte", 0, 1}, {"reads of five bytes", 0, 5},
                        {"reads the disk fails", EIO, 1U << 20}};
  for (const Case& c : cases) {
    const ReadsAltered reads(c.error, c.most);
    EXPECT_TRUE(qent::holdsCommitRecord((dir.path() / "text").string())) << c.what;
    EXPECT_TRUE(qent::holdsCommitRecord((dir.path() / "json").string())) << c.what;
  }
  {
    const ReadsAltered reads(EIO, 1U << 20);
    const qent::InterruptedCommits found = qent::finishInterruptedCommits({json(), summary()});
    EXPECT_NE(found.failure.find("is not obeyed (it cannot be read)"), std::string::npos) << found.failure;
    EXPECT_EQ(qent_test::readText(json()), "old json");
  }
  {
    const ReadsAltered reads(0, 1);
    const qent::InterruptedCommits found = qent::finishInterruptedCommits({json(), summary()});
    EXPECT_EQ(found.failure, "");
  }
  EXPECT_EQ(files(), (std::map<std::string, std::string>{{"json/export.json", "new json"},
                                                         {"text/summary.txt", "new summary"}}));
}

// A record on its way out (renamed to "<record>.removed" where the system
// removes no open file's name at once) that a kill left there goes at the
// group's next use, the group as it was put in place; a file of that name
// that is not such a record of the group stays.
TEST_F(HeldRecordTest, ARecordAKillLeftOnItsWayOutIsRemovedAtTheNextUse) {
  const std::vector<std::string> left = recordsLeftByAKill();
  ASSERT_EQ(left.size(), 2U);
  // The group in place, its records left under their names on the way out.
  fs::rename(json() + ".a1b2c3.partial", json());
  fs::rename(summary() + ".d4e5f6.partial", summary());
  for (const std::string& file : left) fs::rename(file, file + ".removed");
  const std::map<std::string, std::string> kept = {
      {"json/notes.commit.removed", "a user's notes"},
      {"json/export.json.zzzzzz.commit.removed", "a user's file of a record's name"},
      {"json/other.json.a1b2c3.commit.removed", qent_test::readText(left.front() + ".removed")},
  };
  for (const auto& [file, text] : kept) qent_test::writeText((dir.path() / file).string(), text);
  const qent::InterruptedCommits found = qent::finishInterruptedCommits({json(), summary()});
  EXPECT_EQ(found.failure, "");
  std::map<std::string, std::string> expected = kept;
  expected["json/export.json"] = "new json";
  expected["text/summary.txt"] = "new summary";
  EXPECT_EQ(files(), expected);
  // A folder that holds one is one a reader takes alone to finish it.
  for (const std::string& file : left) qent_test::writeText(file + ".removed", "qent group commit\n");
  EXPECT_TRUE(qent::holdsCommitRecord((dir.path() / "text").string()));
}

}  // namespace
