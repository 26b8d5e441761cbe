// Records the library did not write as they are: left in an output folder by
// anyone who may write there, or in the older form that named the group's
// other folders by their absolute paths. The next write and the next read of
// the group touch no file beyond the names the library gives a group's files
// in the record's own folder, and name the record they do not obey.
#include "outputfile/CommitRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "outputfile/OutputFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

// A record's field: its length, a colon, its bytes, a line end.
std::string field(const std::string& text) { return std::to_string(text.size()) + ":" + text + "\n"; }

// An output as the older form names it: its folder ("" for the record's own)
// before its names.
struct OlderOutput {
  std::string folder;
  std::string destination;
  std::string temporary;
  std::string kept;
};

std::string olderRecord(const std::string& first, const std::vector<OlderOutput>& outputs) {
  std::string text = "qent group commit\nfirst\n" + field("") + field(first);
  for (const OlderOutput& output : outputs) {
    text += "output\n" + field(output.folder) + field(output.destination) + field(output.temporary) +
            field(output.kept);
  }
  return text + "record\n" + field("") + field(first) + "end\n";
}

struct Output {
  std::string destination;
  std::string temporary;
  std::string kept;
  std::size_t size;
};

std::string presentRecord(const std::string& first, const std::vector<Output>& outputs) {
  std::string text = "qent group commit\nversion 2\ngroup\n" + field("zzzzzz") + "first\n" + field("") + field(first);
  for (const Output& output : outputs) {
    text += "output\n" + field(output.destination) + field(output.temporary) + field(output.kept) +
            field(std::to_string(output.size));
  }
  return text + "record\n" + field("") + field(first) + "end\n";
}

// Every entry under `root`, links not followed: its kind and its bytes (a
// link's target).
std::map<std::string, std::string> treeOf(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string name = entry->path().lexically_relative(root).string();
    if (entry->is_symlink()) {
      tree[name] = "link to " + fs::read_symlink(entry->path()).string();
    } else if (entry->is_regular_file()) {
      tree[name] = "file " + qent_test::readText(entry->path().string());
    } else {
      tree[name] = "folder";
    }
  }
  return tree;
}

// A forged record in "out", beside the export "out/export.json" (old content
// "old export") and a user's "out/notes.txt"; the session's input
// "attitude/ptr.xml" and the files "outside/victim.txt" and
// "outside/other.txt" are beyond the group. "out/export.json.zzzzzz.partial"
// holds a forged new export.
struct Forgery {
  const char* title;
  const char* name;  // the record's name in "out"
  std::function<std::string(const fs::path& root)> text;
  const char* link = nullptr;  // a link made in "out" to "../outside/victim.txt"
};

const std::vector<Forgery> kForgeries = {
    {"the older form, an input kept through '..' and an outside folder by its absolute path",
     "export.json.zzzzzz.commit",
     [](const fs::path& root) {
       return olderRecord("export.json.zzzzzz.commit",
                          {{"", "export.json", "export.json.zzzzzz.partial", "../attitude/ptr.xml"},
                           {(root / "outside").string(), "victim.txt", "other.txt", ""}});
     }},
    {"the older form, an input as the temporary", "export.json.zzzzzz.commit",
     [](const fs::path&) {
       return olderRecord("export.json.zzzzzz.commit", {{"", "export.json", "../attitude/ptr.xml", ""}});
     }},
    {"the older form, a temporary that is a link out of the folder", "export.json.zzzzzz.commit",
     [](const fs::path&) {
       return olderRecord("export.json.zzzzzz.commit", {{"", "export.json", "export.json.yyyyyy.partial", ""}});
     },
     "export.json.yyyyyy.partial"},
    {"the older form, a user's file as the old file's second name", "export.json.zzzzzz.commit",
     [](const fs::path&) {
       return olderRecord("export.json.zzzzzz.commit",
                          {{"", "export.json", "export.json.zzzzzz.partial", "notes.txt"}});
     }},
    {"the older form, the commit decided in another folder", "export.json.zzzzzz.commit",
     [](const fs::path& root) {
       return "qent group commit\nfirst\n" + field((root / "outside").string()) + field("victim.txt") + "output\n" +
              field("") + field("export.json") + field("export.json.zzzzzz.partial") + field("") + "end\n";
     }},
    {"the present form, an absolute destination and a temporary through '..'", "export.json.zzzzzz.commit",
     [](const fs::path& root) {
       return presentRecord("export.json.zzzzzz.commit",
                            {{"export.json", "export.json.zzzzzz.partial", "", 13},
                             {(root / "outside/victim.txt").string(), "../outside/other.txt", "", 5}});
     }},
};

class ForgedRecordTest : public ::testing::Test {
protected:
  // A fresh tree for each case.
  fs::path plant() {
    const fs::path root = dir.path() / std::to_string(++cases_);
    for (const char* folder : {"out", "attitude", "outside"}) fs::create_directories(root / folder);
    qent_test::writeText((root / "out/export.json").string(), "old export");
    qent_test::writeText((root / "out/notes.txt").string(), "my notes");
    qent_test::writeText((root / "out/export.json.zzzzzz.partial").string(), "forged export");
    qent_test::writeText((root / "attitude/ptr.xml").string(), "<ptr/>");
    qent_test::writeText((root / "outside/victim.txt").string(), "victim");
    qent_test::writeText((root / "outside/other.txt").string(), "other");
    return root;
  }

  // The export and its summary written together, as the stepped export does;
  // whether the group is in place, and what the writer reported.
  static bool writeExport(const fs::path& root, std::vector<std::string>& reported) {
    const qent::WriteReporter report = [&reported](const std::string& text) { reported.push_back(text); };
    qent::OutputFile json((root / "out/export.json").string(), report);
    qent::OutputFile summary((root / "out/summary.txt").string(), report);
    json.stream() << "new export";
    summary.stream() << "new summary";
    return qent::commitTogether({json, summary});
  }

  static bool anyNames(const std::vector<std::string>& texts, const std::string& record) {
    for (const std::string& text : texts) {
      if (text.find("\"" + record + "\"") != std::string::npos) return true;
    }
    return false;
  }

  qent_test::TempDir dir;

private:
  int cases_ = 0;
};

// A record that names the group but files beyond its folder, links or names
// not of the library's forms: the reader and the writer of the group fail
// naming it, and no file changes, the record included.
TEST_F(ForgedRecordTest, ARecordNamingFilesBeyondItsFolderIsRefusedByNameAndNothingChanges) {
  for (const Forgery& forgery : kForgeries) {
    const fs::path root = plant();
    const std::string record = (root / "out" / forgery.name).string();
    qent_test::writeText(record, forgery.text(root));
    if (forgery.link != nullptr) fs::create_symlink("../outside/victim.txt", root / "out" / forgery.link);
    const std::map<std::string, std::string> before = treeOf(root);

    const qent::InterruptedCommits read = qent::finishInterruptedCommits({(root / "out/export.json").string()});
    EXPECT_NE(read.failure.find("\"" + record + "\""), std::string::npos) << forgery.title << ": " << read.failure;
    EXPECT_NE(read.failure.find("not obeyed"), std::string::npos) << forgery.title << ": " << read.failure;
    EXPECT_EQ(treeOf(root), before) << forgery.title << ", read";

    std::vector<std::string> reported;
    EXPECT_FALSE(writeExport(root, reported)) << forgery.title;
    EXPECT_TRUE(anyNames(reported, record)) << forgery.title;
    EXPECT_EQ(treeOf(root), before) << forgery.title << ", written";
  }
}

// A record not trusted that names none of the group is left alone and
// named; a user's file named as a record under way, which is not one, stays
// too; the group is written.
TEST_F(ForgedRecordTest, ARecordOfOtherFilesThatIsNotTrustedIsNamedAndLeftAlone) {
  const fs::path root = plant();
  const std::string record = (root / "out/elsewhere.zzzzzz.commit").string();
  qent_test::writeText(record, olderRecord("elsewhere.zzzzzz.commit",
                                           {{(root / "outside").string(), "victim.txt", "other.txt", ""}}));
  const std::string usersFile = (root / "out/draft.commit.partial").string();
  qent_test::writeText(usersFile, "qent group commit\nmy own notes\n");
  const std::map<std::string, std::string> before = treeOf(root);

  const qent::InterruptedCommits read = qent::finishInterruptedCommits({(root / "out/export.json").string()});
  EXPECT_EQ(read.failure, "");
  EXPECT_TRUE(anyNames(read.ignored, record)) << (read.ignored.empty() ? "" : read.ignored.front());
  EXPECT_EQ(treeOf(root), before);

  std::vector<std::string> reported;
  EXPECT_TRUE(writeExport(root, reported));
  EXPECT_TRUE(anyNames(reported, record));
  EXPECT_EQ(qent_test::readText(record), before.at("out/elsewhere.zzzzzz.commit").substr(5));
  EXPECT_EQ(qent_test::readText(usersFile), "qent group commit\nmy own notes\n");
  EXPECT_EQ(qent_test::readText((root / "outside/victim.txt").string()), "victim");
  EXPECT_EQ(qent_test::readText((root / "outside/other.txt").string()), "other");
  EXPECT_EQ(qent_test::readText((root / "out/export.json").string()), "new export");
}

// A record of the older form, which named the group's other folders by
// their absolute paths, is obeyed in its own folder alone: its export goes
// forward, the files it names elsewhere stay as they are.
TEST_F(ForgedRecordTest, ARecordOfTheOlderFormIsObeyedInItsOwnFolderOnly) {
  const fs::path root = plant();
  const std::string record = (root / "out/export.json.zzzzzz.commit").string();
  qent_test::writeText(record, olderRecord("export.json.zzzzzz.commit",
                                           {{"", "export.json", "export.json.zzzzzz.partial", ""},
                                            {(root / "outside").string(), "victim.txt", "other.txt", ""}}));
  const qent::InterruptedCommits read = qent::finishInterruptedCommits({(root / "out/export.json").string()});
  EXPECT_EQ(read.failure, "");
  EXPECT_EQ(read.finished, std::vector<std::string>{record});
  std::map<std::string, std::string> expected = {{"out", "folder"},
                                                 {"out/export.json", "file forged export"},
                                                 {"out/notes.txt", "file my notes"},
                                                 {"attitude", "folder"},
                                                 {"attitude/ptr.xml", "file <ptr/>"},
                                                 {"outside", "folder"},
                                                 {"outside/victim.txt", "file victim"},
                                                 {"outside/other.txt", "file other"}};
  EXPECT_EQ(treeOf(root), expected);
}

// A record of the older form taken back (its ".partial" name, its first
// record not in place) whose temporary is gone and that names no old file:
// its writer would have removed the new file it had renamed, but the older
// form has no size to tell that file from another under the name (a user's
// meta-kernel a forged record names). Finished back, it removes the record
// and no destination, and a session that only reads the files loses none.
TEST_F(ForgedRecordTest, ARecordOfTheOlderFormTakenBackRemovesNoDestination) {
  const fs::path root = plant();
  fs::remove(root / "out/export.json.zzzzzz.partial");
  const std::string record = (root / "out/export.json.zzzzzz.commit.partial").string();
  qent_test::writeText(record, olderRecord("export.json.zzzzzz.commit",
                                           {{"", "export.json", "export.json.zzzzzz.partial", ""},
                                            {"", "notes.txt", "notes.txt.zzzzzz.partial", ""}}));
  std::map<std::string, std::string> expected = treeOf(root);
  expected.erase("out/export.json.zzzzzz.commit.partial");

  const qent::InterruptedCommits read = qent::finishInterruptedCommits({(root / "out/export.json").string()});
  EXPECT_EQ(read.failure, "");
  EXPECT_EQ(read.finished, std::vector<std::string>{record});
  EXPECT_EQ(treeOf(root), expected);
}

}  // namespace
