// Records the library did not write as they are: left in an output folder by
// anyone who may write there, or of a form no release wrote (one that named
// the group's other folders by their absolute paths, "version 2"). The next
// write and the next read of the group touch no file beyond the names the
// library gives a group's files in the record's own folder, and name the
// record they do not obey.
#include "outputfile/CommitRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "outputfile/OutputFile.h"
#include "inputfile/FilesRead.h"
#include "tests/outputfile/RecordTexts.h"
#include "tests/support/Fifo.h"
#include "tests/support/FoldingDrive.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

std::string field(const std::string& text) { return qent_test::recordField(text); }

// An output as the oldest form names it: its folder ("" for the record's own)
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

// A record of the form written now, made by hand as `name` in `folder`
// with its own file's identity.
std::string handMadeRecord(const std::string& name, const std::vector<qent_test::RecordedName>& outputs,
                           const fs::path& folder) {
  return qent_test::handMadeRecord((folder / name).string(), "export.json.zzzzzz.commit", outputs, folder.string());
}

using qent_test::treeOf;

// A forged record in "out", beside the export "out/export.json" (old content
// "old export") and a user's "out/notes.txt"; the session's input
// "attitude/ptr.xml" and the files "outside/victim.txt" and
// "outside/other.txt" are beyond the group. "out/export.json.zzzzzz.partial"
// holds a forged new export.
struct RecordForgery {
  const char* title;
  const char* name;  // the record's name in "out"
  std::function<std::string(const fs::path& root)> text;
  const char* link = nullptr;  // a link made in "out" to "../outside/victim.txt"
};

const std::vector<RecordForgery> kForgeries = {
    {"by hand, an absolute destination and a temporary through '..'", "export.json.zzzzzz.commit",
     [](const fs::path& root) {
       return handMadeRecord("export.json.zzzzzz.commit",
                             {{"export.json", "export.json.zzzzzz.partial", "", 13},
                              {(root / "outside/victim.txt").string(), "../outside/other.txt", "", 5}},
                             root / "out");
     }},
    // Replaced while a process holds it, the lock would be two locks.
    {"by hand, the folder's lock file as a destination", "export.json.zzzzzz.commit",
     [](const fs::path& root) {
       qent_test::writeText((root / "out/qent-folder.lock.zzzzzz.partial").string(), "lock");
       return handMadeRecord("export.json.zzzzzz.commit",
                             {{"export.json", "export.json.zzzzzz.partial", "", 13,
                               (root / "out/export.json.zzzzzz.partial").string()},
                              {"qent-folder.lock", "qent-folder.lock.zzzzzz.partial", "", 4,
                               (root / "out/qent-folder.lock.zzzzzz.partial").string()}},
                             root / "out");
     }},
    {"by hand taken back, the folder's lock file as a new file", "export.json.zzzzzz.commit.partial",
     [](const fs::path& root) {
       qent_test::writeText((root / "out/qent-folder.lock").string(), "");
       return qent_test::handMadeRecord((root / "out/export.json.zzzzzz.commit.partial").string(),
                                        "export.json.zzzzzz.commit",
                                        {{"export.json", "export.json.zzzzzz.partial", "", 13,
                                          (root / "out/export.json.zzzzzz.partial").string()},
                                         {"qent-folder.lock", "qent-folder.lock.zzzzzz.partial", "", 0,
                                          (root / "out/qent-folder.lock").string()}},
                                        (root / "out").string());
     }},
};

// Records of forms no release wrote, each of which an earlier build would
// have obeyed in part: an input as a second name, files beyond the folder,
// a link, a user's file, a commit decided elsewhere, a destination removed
// going back.
const std::vector<RecordForgery> kUnwrittenForms = {
    {"the oldest form, an input kept through '..' and an outside folder by its absolute path",
     "export.json.zzzzzz.commit",
     [](const fs::path& root) {
       return olderRecord("export.json.zzzzzz.commit",
                          {{"", "export.json", "export.json.zzzzzz.partial", "../attitude/ptr.xml"},
                           {(root / "outside").string(), "victim.txt", "other.txt", ""}});
     }},
    {"the oldest form, an input as the temporary", "export.json.zzzzzz.commit",
     [](const fs::path&) {
       return olderRecord("export.json.zzzzzz.commit", {{"", "export.json", "../attitude/ptr.xml", ""}});
     }},
    {"the oldest form, a temporary that is a link out of the folder", "export.json.zzzzzz.commit",
     [](const fs::path&) {
       return olderRecord("export.json.zzzzzz.commit", {{"", "export.json", "export.json.yyyyyy.partial", ""}});
     },
     "export.json.yyyyyy.partial"},
    {"the oldest form, a user's file as the old file's second name", "export.json.zzzzzz.commit",
     [](const fs::path&) {
       return olderRecord("export.json.zzzzzz.commit",
                          {{"", "export.json", "export.json.zzzzzz.partial", "notes.txt"}});
     }},
    {"the oldest form, the commit decided in another folder", "export.json.zzzzzz.commit",
     [](const fs::path& root) {
       return "qent group commit\nfirst\n" + field((root / "outside").string()) + field("victim.txt") + "output\n" +
              field("") + field("export.json") + field("export.json.zzzzzz.partial") + field("") + "end\n";
     }},
    {"the oldest form taken back, a user's file as a new file that had no old one",
     "export.json.zzzzzz.commit.partial",
     [](const fs::path&) {
       return olderRecord("export.json.zzzzzz.commit",
                          {{"", "export.json", "export.json.zzzzzz.partial", ""},
                           {"", "notes.txt", "notes.txt.zzzzzz.partial", ""}});
     }},
    {"version 2 in place", "export.json.zzzzzz.commit",
     [](const fs::path&) {
       return qent_test::groupRecord("export.json.zzzzzz.commit", {{"export.json", "export.json.zzzzzz.partial", "", 13}});
     }},
    {"version 2 taken back, a user's file of the recorded size as a new file", "export.json.zzzzzz.commit.partial",
     [](const fs::path&) {
       return qent_test::groupRecord("export.json.zzzzzz.commit", {{"notes.txt", "notes.txt.zzzzzz.partial", "", 8}});
     }},
    // A build's form of a few hours, by sizes alone: a cut file given as the
    // export's old file replaced the complete export.
    {"version 3 in place, a cut file as the export's old one", "export.json.zzzzzz.commit",
     [](const fs::path& root) {
       qent_test::writeText((root / "out/export.json.yyyyyy.partial").string(), "cut");
       return qent_test::groupRecord("export.json.zzzzzz.commit",
                                     {{"export.json", "export.json.zzzzzz.partial", "export.json.yyyyyy.partial", 10}},
                                     (root / "out").string());
     }},
    {"version 3 taken back, the folder's lock file as a new file", "export.json.zzzzzz.commit.partial",
     [](const fs::path& root) {
       qent_test::writeText((root / "out/qent-folder.lock").string(), "");
       return qent_test::groupRecord("export.json.zzzzzz.commit",
                                     {{"export.json", "export.json.zzzzzz.partial", "", 13},
                                      {"qent-folder.lock", "qent-folder.lock.zzzzzz.partial", "", 0}},
                                     (root / "out").string());
     }},
    // No writer leaves text after a record's end, however it was ended: the
    // record its writer made, whole, with a second end after its own.
    {"version 4 with text after its end", "export.json.zzzzzz.commit",
     [](const fs::path& root) {
       const std::string temporary = (root / "out/export.json.zzzzzz.partial").string();
       return handMadeRecord("export.json.zzzzzz.commit", {{"export.json", "export.json.zzzzzz.partial", "", 13, temporary}},
                             root / "out") +
              "end\n";
     }},
    // Known by no line of its own: what follows the header is not the form
    // written, whatever it holds.
    {"the header and then a text of no form", "export.json.zzzzzz.commit",
     [](const fs::path&) { return std::string("qent group commit\nmy own notes\n"); }},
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

  // A fresh tree with the forgery's record (its path in `record`) and link.
  fs::path plantWith(const RecordForgery& forgery, std::string& record) {
    const fs::path root = plant();
    record = (root / "out" / forgery.name).string();
    qent_test::writeText(record, forgery.text(root));
    if (forgery.link != nullptr) fs::create_symlink("../outside/victim.txt", root / "out" / forgery.link);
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
  for (const RecordForgery& forgery : kForgeries) {
    std::string record;
    const fs::path root = plantWith(forgery, record);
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
  qent_test::writeText(record, qent_test::handMadeRecord(record, "elsewhere.zzzzzz.commit",
                                                        {{(root / "outside/victim.txt").string(), "other.txt", "", 6}},
                                                        (root / "out").string()));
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

// A record of a form no release wrote is named at every read and write of
// the files beside it and left as it is with every file it names; it blocks
// nothing: the writer puts its group in place.
TEST_F(ForgedRecordTest, ARecordOfAFormNoReleaseWroteIsNamedAndLeftAsItIs) {
  for (const RecordForgery& form : kUnwrittenForms) {
    std::string record;
    const fs::path root = plantWith(form, record);
    std::map<std::string, std::string> expected = treeOf(root);

    const qent::InterruptedCommits read = qent::finishInterruptedCommits({(root / "out/export.json").string()});
    EXPECT_EQ(read.failure, "") << form.title;
    EXPECT_TRUE(read.finished.empty()) << form.title;
    ASSERT_EQ(read.ignored.size(), 1U) << form.title;
    EXPECT_EQ(read.ignored.front(), "the file \"" + record +
                                        "\" looks like the record of a group commit but is not obeyed (it is of a "
                                        "form no release of the library wrote): it and the files it names are left "
                                        "as they are")
        << form.title;
    EXPECT_EQ(treeOf(root), expected) << form.title << ", read";

    std::vector<std::string> reported;
    EXPECT_TRUE(writeExport(root, reported)) << form.title;
    EXPECT_TRUE(anyNames(reported, record)) << form.title;
    expected["out/export.json"] = "file new export";
    expected["out/summary.txt"] = "file new summary";
    EXPECT_EQ(treeOf(root), expected) << form.title << ", written";
  }
}

// Records of the user's own, of the present form and naming the identities
// of the files they would act on, that still must not be obeyed: they name
// a file the run reads (the export written into the input folder), or their
// temporary is a FIFO or a second name of an input. The writer and the
// reader fail naming the record, and no file changes.
TEST_F(ForgedRecordTest, ARecordNamingAnInputOrWhoseTemporaryIsNoPlainFileOfItsOwnChangesNothing) {
  struct Case {
    const char* title;
    // The record's outputs, in "attitude" (the input folder), and whether it
    // is in place (a finished commit) or under its temporary name.
    std::function<std::vector<qent_test::RecordedName>(const fs::path& folder)> outputs;
    bool inPlace;
    std::function<void(const fs::path& folder)> plantTemporary;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"an input replaced by a finished record",
       [](const fs::path& folder) {
         return std::vector<qent_test::RecordedName>{
             {"export.json", "export.json.zzzzzz.partial", "", 13, (folder / "export.json.zzzzzz.partial").string()},
             {"ptr.xml", "ptr.xml.zzzzzz.partial", "", 9, (folder / "ptr.xml.zzzzzz.partial").string()}};
       },
       true, [](const fs::path& folder) { qent_test::writeText((folder / "ptr.xml.zzzzzz.partial").string(), "<forged/>"); },
       "is a file the run reads"},
      {"an input removed as a new file of a group taken back",
       [](const fs::path& folder) {
         return std::vector<qent_test::RecordedName>{
             {"export.json", "export.json.zzzzzz.partial", "", 13, (folder / "export.json.zzzzzz.partial").string()},
             {"ptr.xml", "ptr.xml.zzzzzz.partial", "", 6, (folder / "ptr.xml").string()}};
       },
       false, [](const fs::path&) {}, "is a file the run reads"},
      {"a FIFO as the temporary",
       [](const fs::path& folder) {
         return std::vector<qent_test::RecordedName>{
             {"export.json", "export.json.yyyyyy.partial", "", 13, (folder / "export.json.yyyyyy.partial").string()}};
       },
       true, [](const fs::path& folder) { ASSERT_TRUE(qent_test::makeFifo((folder / "export.json.yyyyyy.partial").string())); },
       "is not a regular file"},
      {"a second name of an input as the temporary",
       [](const fs::path& folder) {
         return std::vector<qent_test::RecordedName>{
             {"export.json", "export.json.yyyyyy.partial", "", 6, (folder / "export.json.yyyyyy.partial").string()}};
       },
       true, [](const fs::path& folder) { fs::create_hard_link(folder / "ptr.xml", folder / "export.json.yyyyyy.partial"); },
       "has a second name"},
  };
  for (const Case& c : cases) {
    const fs::path root = plant();
    const fs::path folder = root / "attitude";
    qent_test::writeText((folder / "export.json").string(), "old export");
    qent_test::writeText((folder / "export.json.zzzzzz.partial").string(), "forged export");
    c.plantTemporary(folder);
    const std::string record =
        (folder / (c.inPlace ? "export.json.zzzzzz.commit" : "export.json.zzzzzz.commit.partial")).string();
    qent_test::writeText(record, qent_test::handMadeRecord(record, "export.json.zzzzzz.commit", c.outputs(folder),
                                                            folder.string()));
    const std::map<std::string, std::string> before = treeOf(root);
    qent::FilesRead::reset();
    qent::FilesRead::note((folder / "ptr.xml").string());
    {
      const qent::RunOutputs run;
      const qent::InterruptedCommits read = qent::finishInterruptedCommits({(folder / "export.json").string()});
      EXPECT_NE(read.failure.find("\"" + record + "\""), std::string::npos) << c.title << ": " << read.failure;
      EXPECT_NE(read.failure.find(c.why), std::string::npos) << c.title << ": " << read.failure;
      EXPECT_EQ(treeOf(root), before) << c.title;
    }
    qent::FilesRead::reset();
  }
}

// Records of the present form naming a kernel set's files by their real
// identities and sizes, which anyone who may look at the folder can learn:
// one another user wrote and the set's user copied in with a colleague's
// files (the record's own file then not the one its writer made), or one
// written by hand in place, its own identity right, whose temporary is not
// the file it records. Obeyed, they removed the kernel (the group taken back
// for a short temporary, or the kernel named the new file of a group that
// had none) or put a file they list in its place. The reader fails naming
// the record, and no file changes. A record of the form before the present
// one (no identity of its own) goes by sizes alone: taken back, it removes
// no destination.
TEST_F(ForgedRecordTest, ARecordNamingAFileItsGroupNeverMadeChangesNothing) {
  enum class Made { copiedIn, byHand, previousForm };
  struct Case {
    const char* title;
    Made made;
    bool inPlace;
    // The outputs, given the set's folder and the forger's own one.
    std::function<std::vector<qent_test::RecordedName>(const fs::path& set, const fs::path& forger)> outputs;
  };
  const auto kernelAsNewFile = [](const fs::path& set, const char* kept) {
    return qent_test::RecordedName{"synthetic.tls", "synthetic.tls.zzzzzz.partial", kept,
                                   static_cast<std::size_t>(fs::file_size(set / "synthetic.tls")),
                                   (set / "synthetic.tls").string()};
  };
  const auto shortTemporary = [](const fs::path&, const fs::path& forger) {
    return qent_test::RecordedName{"synthetic.tsc", "synthetic.tsc.zzzzzz.partial", "", 701,
                                   (forger / "synthetic.tsc.zzzzzz.partial").string()};
  };
  const std::vector<Case> cases = {
      {"copied in: the kernel renamed already, a short temporary", Made::copiedIn, true,
       [&](const fs::path& set, const fs::path& forger) {
         return std::vector<qent_test::RecordedName>{kernelAsNewFile(set, ""), shortTemporary(set, forger)};
       }},
      {"by hand: the kernel renamed already, a short temporary", Made::byHand, true,
       [&](const fs::path& set, const fs::path& forger) {
         return std::vector<qent_test::RecordedName>{kernelAsNewFile(set, ""), shortTemporary(set, forger)};
       }},
      {"by hand: a listed temporary of the recorded size for the kernel", Made::byHand, true,
       [](const fs::path&, const fs::path& forger) {
         return std::vector<qent_test::RecordedName>{{"synthetic.tls", "synthetic.tls.yyyyyy.partial", "", 6,
                                                      (forger / "synthetic.tls.yyyyyy.partial").string()}};
       }},
      {"copied in, taken back: the kernel as a new file that had no old one", Made::copiedIn, false,
       [&](const fs::path& set, const fs::path&) { return std::vector<qent_test::RecordedName>{kernelAsNewFile(set, "")}; }},
      {"copied in, taken back: a listed file as the kernel's old one", Made::copiedIn, false,
       [&](const fs::path& set, const fs::path&) {
         return std::vector<qent_test::RecordedName>{kernelAsNewFile(set, "synthetic.tls.yyyyyy.partial")};
       }},
      {"version 3, taken back: the kernel as a new file that had no old one", Made::previousForm, false,
       [&](const fs::path& set, const fs::path&) { return std::vector<qent_test::RecordedName>{kernelAsNewFile(set, "")}; }},
  };
  for (const Case& c : cases) {
    const fs::path root = plant();
    const fs::path set = root / "kernels";
    const fs::path forger = root / "forger";
    fs::create_directories(set);
    fs::create_directories(forger);
    qent_test::writeText((set / "synthetic.tls").string(), "the user's own leapseconds kernel");
    qent_test::writeText((set / "synthetic.tsc").string(), "the user's own clock kernel");
    // The forger's files, and the copies the user takes of them.
    for (const char* name : {"synthetic.tsc.zzzzzz.partial", "synthetic.tls.yyyyyy.partial"}) {
      qent_test::writeText((forger / name).string(), "forged");
      fs::copy_file(forger / name, set / name);
    }
    const std::string name = c.inPlace ? "synthetic.tls.zzzzzz.commit" : "synthetic.tls.zzzzzz.commit.partial";
    const std::string record = (set / name).string();
    const std::vector<qent_test::RecordedName> outputs = c.outputs(set, forger);
    const std::string first = "synthetic.tls.zzzzzz.commit";
    if (c.made == Made::copiedIn) {
      const std::string original = (forger / name).string();
      qent_test::writeText(original, "");
      qent_test::writeText(original, qent_test::groupRecord(first, outputs, set.string(), original));
      fs::copy_file(original, record);
    } else if (c.made == Made::byHand) {
      qent_test::writeText(record, "");
      qent_test::writeText(record, qent_test::groupRecord(first, outputs, set.string(), record));
    } else {
      qent_test::writeText(record, qent_test::groupRecord(first, outputs, set.string()));
    }
    std::map<std::string, std::string> expected = treeOf(root);
    const std::vector<std::string> kernels = {(set / "synthetic.tls").string(), (set / "synthetic.tsc").string()};
    const qent::InterruptedCommits read = qent::finishInterruptedCommits(kernels);
    if (c.made == Made::previousForm) {
      EXPECT_EQ(read.failure, "") << c.title;
      EXPECT_TRUE(anyNames(read.ignored, record)) << c.title;
    } else {
      EXPECT_NE(read.failure.find("\"" + record + "\""), std::string::npos) << c.title << ": " << read.failure;
      EXPECT_NE(read.failure.find("not obeyed"), std::string::npos) << c.title << ": " << read.failure;
    }
    EXPECT_EQ(treeOf(root), expected) << c.title;
  }
}

// A file named as a record is but that is not one the library can read (a
// record's first line alone, in place or under its temporary name, a user's
// own notes so named): named and left as it is by a reader, it blocks no use
// of the files beside it. Under its temporary name it is what a writer
// killed while it wrote its record leaves: the next writer, which holds the
// folder alone, removes it and says so.
TEST_F(ForgedRecordTest, ARecordThatCannotBeReadIsNamedAndLeftAndBlocksNothing) {
  const struct {
    const char* name;
    bool removedByWriter;
  } cases[] = {{"export.json.aaaaaa.commit", false}, {"export.json.aaaaaa.commit.partial", true}};
  for (const auto& c : cases) {
    const fs::path root = plant();
    const std::string record = (root / "out" / c.name).string();
    qent_test::writeText(record, "qent group commit\n");
    const qent::InterruptedCommits read = qent::finishInterruptedCommits({(root / "out/export.json").string()});
    EXPECT_EQ(read.failure, "") << c.name;
    EXPECT_TRUE(anyNames(read.ignored, record)) << c.name;
    EXPECT_EQ(qent_test::readText(record), "qent group commit\n") << c.name;
    std::vector<std::string> reported;
    EXPECT_TRUE(writeExport(root, reported)) << c.name;
    EXPECT_TRUE(anyNames(reported, record)) << c.name;
    EXPECT_EQ(fs::exists(record), !c.removedByWriter) << c.name;
    if (!c.removedByWriter) {
      EXPECT_EQ(qent_test::readText(record), "qent group commit\n") << c.name;
    }
    EXPECT_EQ(qent_test::readText((root / "out/export.json").string()), "new export") << c.name;
  }
}

// On an exFAT drive mounted for everyone (mode 0777, every file reading as
// the running user's, numbered anew at each mount) another user writes a
// record of the form written now and a file of the 6,144 bytes it records,
// as the new kernel (the record in place) or as the old kernel kept under its
// second name (the record taken back). Matched by names and sizes that user
// chose, the record puts nothing over the good kernel: the group in place
// is taken back, the forged file removed; the one taken back, which would
// give the forged file as the old kernel, is left as it is and named, until
// a writer of the whole group replaces it.
TEST(ForgedRecordOnASharedDriveTest, PutsNothingOverAnExistingFile) {
  const qent_test::TempDir dir;
  const qent_test::FoldingDrive drive(dir.path(), qent_test::FoldingDrive::Kind::exfat);
  if (!drive.mounted()) GTEST_SKIP() << "cannot mount an exFAT drive";
  const std::string kernel = drive / "qent_synthetic_attitude.bc";
  const std::string good = "a good attitude kernel";
  const std::string forged(6144, 'f');
  const struct {
    const char* title;
    const char* record;  // its name on the drive
    bool asNewFile;      // the forged file is the temporary, else the old file's second name
  } cases[] = {
      {"in place, the forged file as the new kernel", "qent_synthetic_attitude.bc.zzzzzz.commit", true},
      {"taken back, the forged file as the old kernel", "qent_synthetic_attitude.bc.zzzzzz.commit.partial", false},
  };
  for (const auto& c : cases) {
    for (const auto& entry : fs::directory_iterator(drive / "")) fs::remove_all(entry.path());
    qent_test::writeText(kernel, good);
    const std::string forgedName = "qent_synthetic_attitude.bc.yyyyyy.partial";
    qent_test::writeText(drive / forgedName, forged);
    const std::string record = drive / c.record;
    const qent_test::RecordedName output =
        c.asNewFile ? qent_test::RecordedName{"qent_synthetic_attitude.bc", forgedName, "", forged.size(), drive / forgedName}
                    : qent_test::RecordedName{"qent_synthetic_attitude.bc", "qent_synthetic_attitude.bc.xxxxxx.partial",
                                              forgedName, forged.size(), kernel};
    qent_test::writeText(record, qent_test::handMadeRecord(record, "qent_synthetic_attitude.bc.zzzzzz.commit", {output},
                                                           drive / ""));
    const qent::InterruptedCommits read = qent::finishInterruptedCommits({kernel});
    EXPECT_TRUE(qent_test::readText(kernel) == good) << c.title << ": the good kernel replaced";
    if (c.asNewFile) {
      EXPECT_EQ(read.failure, "") << c.title;
      EXPECT_FALSE(fs::exists(drive / forgedName)) << c.title;
      EXPECT_FALSE(fs::exists(record)) << c.title;
    } else {
      EXPECT_NE(read.failure.find("\"" + record + "\""), std::string::npos) << c.title << ": " << read.failure;
      EXPECT_NE(read.failure.find("would put a file over \"" + kernel + "\""), std::string::npos) << read.failure;
      EXPECT_EQ(qent_test::readText(drive / forgedName), forged) << c.title;
      EXPECT_TRUE(fs::exists(record)) << c.title;
      // A writer of every file the record names replaces the group whole.
      qent::OutputFile rewritten(kernel);
      rewritten.stream() << "a new attitude kernel";
      EXPECT_TRUE(qent::commitTogether({rewritten})) << c.title;
      EXPECT_EQ(qent_test::readText(kernel), "a new attitude kernel") << c.title;
      EXPECT_FALSE(fs::exists(record)) << c.title;
      EXPECT_FALSE(fs::exists(drive / forgedName)) << c.title;
    }
  }
}

}  // namespace
