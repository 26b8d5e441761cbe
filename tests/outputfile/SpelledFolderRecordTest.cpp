// A group whose outputs name their one folder in different ways ("C:\Work\a.json"
// and "c:\work\b.txt", the long form "\\?\C:\Work", on Linux "out/./b.txt"):
// one record for the folder, and a commit killed there finished by the next
// use of the group whatever its spelling. Killed here as HeldRecordTest kills
// a writer: its records copied while it holds them and put back once it let
// go. strace's kill at the N-th rename (KilledCommitTest) cannot stop a wine
// program there: its renames are made by the wineserver, a process of its
// own. An earlier build's state, two records of one folder each naming the
// other by its absolute folder, is written by hand.
#include "outputfile/CommitRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "outputfile/FolderLock.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"
#include "tests/outputfile/RecordTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

bool endsIn(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool windows() { return qent::platform::kPathRules == qent::platform::PathRules::windows; }

// A spelling of the folder: what it does to the folder's usual text.
struct Spelling {
  const char* name;
  std::string (*of)(std::string usual);
};

std::string throughDot(std::string usual) { return usual + "/."; }
std::string throughParent(std::string usual) { return usual + "/sub/.."; }
std::string upperCase(std::string usual) {
  std::transform(usual.begin(), usual.end(), usual.begin(), [](unsigned char c) { return std::toupper(c); });
  return usual;
}
std::string lowerCase(std::string usual) {
  std::transform(usual.begin(), usual.end(), usual.begin(), [](unsigned char c) { return std::tolower(c); });
  return usual;
}
std::string longForm(std::string usual) { return "\\\\?\\" + usual; }
std::string forwardSlashes(std::string usual) {
  std::replace(usual.begin(), usual.end(), '\\', '/');
  return usual;
}

// The second spellings a group's other output may give its folder: on
// Windows another letter case, the long form, '/'; everywhere "." and "..".
std::vector<Spelling> otherSpellings() {
  std::vector<Spelling> spellings = {{"through a dot", throughDot}, {"through sub/..", throughParent}};
  if (windows()) {
    const Spelling windowsSpellings[] = {{"upper case", upperCase}, {"lower case", lowerCase},
                                         {"long form", longForm}, {"forward slashes", forwardSlashes}};
    spellings.insert(spellings.end(), std::begin(windowsSpellings), std::end(windowsSpellings));
  }
  return spellings;
}

class SpelledFolderRecordTest : public ::testing::Test {
protected:
  void SetUp() override {
    usual = dir.path().string();
    if (windows()) std::replace(usual.begin(), usual.end(), '/', '\\');
    fs::create_directories(dir.path() / "sub");
  }

  std::string in(const std::string& folder, const std::string& name) const {
    return qent::platform::pathInFolder(folder, name);
  }

  // The group "a.json" spelled `first`, "b.txt" spelled `second`, its new
  // files written and flushed as a writer leaves them before its records.
  std::vector<qent::RecordedOutput> group(const std::string& first, const std::string& second) const {
    std::vector<qent::RecordedOutput> outputs;
    for (const auto& [folder, name, text] : {std::tuple{first, "a.json", "new a"}, std::tuple{second, "b.txt", "new b"}}) {
      const std::string temporary = std::string(name) + ".t" + name[0] + "0000.partial";
      qent_test::writeText(dir / temporary, text);
      qent::RecordedOutput output{in(folder, name), in(folder, temporary), "", 5};
      qent::platform::FileIdentity identity;
      output.identified = qent::platform::identityOf(dir / temporary, identity);
      output.device = identity.device;
      output.index = identity.index;
      outputs.push_back(output);
    }
    return outputs;
  }

  // The records in the folder (under either of their names), by name.
  std::vector<std::string> records() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (endsIn(name, ".commit") || endsIn(name, ".commit.partial")) found.push_back(name);
    }
    return found;
  }

  // Every file of the folder with its bytes, without the folder's lock file.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name != qent::kFolderLockFileName)
        found[name] = qent_test::readText(entry.path().string());
    }
    return found;
  }

  // The state a kill after the first output's rename leaves: the group's
  // records in place, held by nobody, "a.json" new, "b.txt" still under its
  // temporary name.
  // The records keep the files their writer made (a second name taken while
  // they are held, given back once the writer has let them go), as a kill
  // leaves them: a copy would be a record written by hand, which no
  // finisher obeys.
  void killAfterTheFirstRename(const std::vector<qent::RecordedOutput>& outputs) {
    std::vector<std::string> left;
    {
      qent::CommitRecord record;
      ASSERT_EQ(record.write(outputs), 0);
      left = records();
      for (const std::string& name : left) fs::create_hard_link(dir / name, dir / (name + ".kept"));
    }
    for (const std::string& name : left) fs::rename(dir / (name + ".kept"), dir / name);
    fs::rename(qent::platform::pathFromUtf8(outputs[0].temporary), qent::platform::pathFromUtf8(outputs[0].destination));
  }

  // The next use of the group, its outputs spelled in `folder`, finishes it
  // forward: both new files in place, no record or temporary left.
  void expectFinishedFrom(const std::string& folder) const {
    const qent::InterruptedCommits found = qent::finishInterruptedCommits({in(folder, "a.json"), in(folder, "b.txt")});
    EXPECT_EQ(found.failure, "");
    EXPECT_EQ(found.finished.size(), 1U);
    EXPECT_EQ(found.ignored, std::vector<std::string>{});
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"a.json", "new a"}, {"b.txt", "new b"}}));
  }

  void clear() const {
    for (const auto& [name, text] : files()) fs::remove(dir.path() / name);
  }

  qent_test::TempDir dir;
  std::string usual;
};

TEST_F(SpelledFolderRecordTest, OneFolderTakesOneRecordHoweverItsOutputsSpellIt) {
  for (const Spelling& spelling : otherSpellings()) {
    SCOPED_TRACE(spelling.name);
    qent::CommitRecord record;
    ASSERT_EQ(record.write(group(usual, spelling.of(usual))), 0);
    const std::vector<std::string> written = records();
    ASSERT_EQ(written.size(), 1U) << ::testing::PrintToString(written);
    const std::string text = qent_test::readText(dir / written.front());
    for (const char* name : {"a.json", "b.txt"}) {
      EXPECT_NE(text.find("output\n" + qent_test::recordField(name)), std::string::npos) << name << " in\n" << text;
    }
    record.remove();
    EXPECT_EQ(records(), std::vector<std::string>{});
    clear();
  }
}

TEST_F(SpelledFolderRecordTest, AKillInsideTheCommitIsFinishedByTheNextUseInAnySpelling) {
  for (const Spelling& spelling : otherSpellings()) {
    for (const bool finishedAsTheSecond : {false, true}) {
      SCOPED_TRACE(std::string(spelling.name) + (finishedAsTheSecond ? ", finished so" : ", finished as written"));
      killAfterTheFirstRename(group(usual, spelling.of(usual)));
      expectFinishedFrom(finishedAsTheSecond ? spelling.of(usual) : usual);
      clear();
    }
  }
}

// An earlier build's state: "a.json"'s record, the commit's point, and
// "b.txt"'s, in the one folder, each naming the other by the folder's
// absolute path as the other output spelled it.
TEST_F(SpelledFolderRecordTest, TheTwoRecordsAnEarlierBuildLeftInOneFolderAreFinishedAsOne) {
  if (!windows()) GTEST_SKIP() << "only Windows's builds named one folder by two absolute spellings";
  using qent_test::recordField;
  const auto identity = [](const std::string& file) {
    qent::platform::FileIdentity found;
    EXPECT_TRUE(qent::platform::identityOf(file, found)) << file;
    return recordField(std::to_string(found.device)) + recordField(std::to_string(found.index));
  };
  const std::string first = "a.json.zzzzzz.commit";
  const std::string second = "b.txt.zzzzzz.commit";
  for (const Spelling& spelling : otherSpellings()) {
    const std::string other = spelling.of(usual);
    if (qent::platform::absoluteFolder(other) == usual) continue;  // the earlier build resolved it
    for (const bool finishedAsTheSecond : {false, true}) {
      SCOPED_TRACE(std::string(spelling.name) + (finishedAsTheSecond ? ", finished so" : ", finished as written"));
      const std::vector<qent::RecordedOutput> outputs = group(usual, other);
      const auto record = [&](std::size_t index, const std::string& firstFolder, const std::string& secondFolder) {
        const qent::RecordedOutput& output = outputs[index];
        const std::string itself = dir / (index == 0 ? first : second);
        qent_test::writeText(itself, "");
        return "qent group commit\nversion 4\ngroup\n" + recordField("zzzzzz") + "folder\n" + identity(usual) +
               "itself\n" + identity(itself) + "first\n" + recordField(firstFolder) + recordField(first) + "output\n" +
               recordField(qent::platform::entryName(output.destination)) +
               recordField(qent::platform::entryName(output.temporary)) + recordField("") + recordField("5") +
               identity(output.temporary) + "record\n" + recordField(firstFolder) + recordField(first) + "record\n" +
               recordField(secondFolder) + recordField(second) + "end\n";
      };
      qent_test::writeText(dir / first, record(0, "", other));
      qent_test::writeText(dir / second, record(1, usual, ""));
      fs::rename(qent::platform::pathFromUtf8(outputs[0].temporary), qent::platform::pathFromUtf8(outputs[0].destination));
      expectFinishedFrom(finishedAsTheSecond ? other : usual);
      clear();
    }
  }
}

}  // namespace
