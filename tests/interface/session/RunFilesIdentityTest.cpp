// The run's file identities in both builds: an existing file is known by
// who it is (device and inode, on Windows volume serial number and file
// index), whatever name reaches it, so a second name of an input clashes and
// a copy of it, or any other file, does not. On Linux, a case-insensitive
// file system (an exFAT image mounted through its FUSE driver, where the test
// may mount one) takes the spellings of one name for one file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "interface/session/RunFiles.h"
#include "inputfile/FilesRead.h"
#include "outputfile/OutputFile.h"
#include "platform/Files.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#if !defined(_WIN32)
#include "tests/support/BindMount.h"
#include "tests/support/FoldingDrive.h"
#endif

namespace fs = std::filesystem;

namespace {

using qent::NamedFile;

TEST(RunFileIdentity, ASecondNameOfAnInputClashesAndOtherFilesDoNot) {
  qent_test::TempDir dir;
  fs::create_directories(dir.path() / "in");
  fs::create_directories(dir.path() / "out");
  qent_test::writeText(dir / "in/units.def", "units\n");
  qent_test::writeText(dir / "in/events.evf", "events\n");
  qent_test::writeText(dir / "out/copy.def", "units\n");
  // Outputs that exist already, as in a second run: each is a file of its own.
  qent_test::writeText(dir / "out/a.csv", "a\n");
  qent_test::writeText(dir / "out/b.csv", "b\n");
  fs::create_hard_link(dir / "in/units.def", dir / "out/linked.def");
  const std::vector<NamedFile> inputs{{"\"unitFileName\"", dir / "in/units.def"},
                                      {"\"eventFile\"", dir / "in/events.evf"}};
  EXPECT_EQ(qent::outputClashes(inputs, {{"\"a\"", dir / "out/a.csv"},
                                         {"\"b\"", dir / "out/b.csv"},
                                         {"\"copy\"", dir / "out/copy.def"},
                                         {"\"new\"", dir / "out/new.csv"}}),
            std::vector<std::string>{});
  const std::vector<std::string> clashes = qent::outputClashes(inputs, {{"\"linked\"", dir / "out/linked.def"}});
  ASSERT_EQ(clashes.size(), 1u);
  EXPECT_EQ(clashes[0].rfind("\"linked\" would replace \"unitFileName\": ", 0), 0u) << clashes[0];
  // One existing output named twice, once through "..".
  const std::vector<std::string> twice =
      qent::outputClashes({}, {{"\"a\"", dir / "out/a.csv"}, {"\"again\"", dir.path() / "in" / ".." / "out" / "a.csv"}});
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_EQ(twice[0].rfind("\"again\" and \"a\" name one file: ", 0), 0u) << twice[0];
}

#if !defined(_WIN32)
// Spellings of one name on a file system that folds case: a new output in
// another case of the instrument timeline replaces it, and two new outputs
// in two cases of one name are one file, in a fresh folder too; the guard at
// the rename refuses the second spelling of an output written before and of
// a file the run read. Other names stay other files.
TEST(RunFileIdentity, OnACaseInsensitiveMountTheSpellingsOfANameAreOneFile) {
  qent_test::TempDir dir;
  const qent_test::FoldingDrive drive(dir.path(), qent_test::FoldingDrive::Kind::exfat);
  if (!drive.mounted()) GTEST_SKIP() << "no exFAT image could be mounted here (root, FUSE and a loop device needed)";
  fs::create_directory(drive / "instrument");
  fs::create_directory(drive / "out");
  qent_test::writeText(drive / "instrument/plan.itl", "timeline\n");
  const std::vector<NamedFile> inputs{{"\"segmentTimelineFilePath\"", drive / "instrument/plan.itl"}};
  const std::vector<std::string> clashes = qent::outputClashes(
      inputs, {{"\"simDataFilePath\"", drive / "out/new.csv"},
               {"\"saDataFilePath\"", drive / "out/NEW.csv"},
               {"\"jsonItlPath\"", drive / "out/../instrument/PLAN.ITL"},
               {"\"powerFilePath\"", drive / "out/power.csv"}});
  ASSERT_EQ(clashes.size(), 2u);
  EXPECT_EQ(clashes[0], "\"saDataFilePath\" and \"simDataFilePath\" name one file: " + drive / "out/NEW.csv" +
                            ", which is " + drive / "out/new.csv");
  EXPECT_EQ(clashes[1].rfind("\"jsonItlPath\" would replace \"segmentTimelineFilePath\": ", 0), 0u) << clashes[1];

  qent::FilesRead::reset();
  qent::WriteFailures::reset();
  std::vector<std::string> reports;
  const qent::WriteReporter report = [&reports](const std::string& text) { reports.push_back(text); };
  {
    const qent::RunOutputs run;
    qent::FilesRead::note(drive / "instrument/plan.itl");
    EXPECT_TRUE(qent::writeWholeFile(drive / "out/data.csv", "first\n", report));
    EXPECT_FALSE(qent::writeWholeFile(drive / "out/DATA.CSV", "second\n", report));
    EXPECT_FALSE(qent::writeWholeFile(drive / "instrument/Plan.itl", "output\n", report));
    EXPECT_TRUE(qent::writeWholeFile(drive / "out/data2.csv", "other\n", report));
  }
  qent::FilesRead::reset();
  EXPECT_EQ(qent_test::readText(drive / "out/data.csv"), "first\n");
  EXPECT_EQ(qent_test::readText(drive / "instrument/plan.itl"), "timeline\n");
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "Cannot write the file \"" + drive / "out/DATA.CSV" +
                             "\": it would replace an output the run wrote before it",
                         "Cannot write the file \"" + drive / "instrument/Plan.itl" +
                             "\": it would replace a file the run reads"}));
  EXPECT_EQ(qent::WriteFailures::count(), 2u);
}

// On such a drive each spelling of a folder is a folder identity of its own
// too, and an exFAT drive folds letters outside ASCII (fusefat takes no such
// name): an input reached through its folder in capitals, or named with "É"
// for "é", is the input, and two outputs in "sub/" and "SUB/" are one file,
// for the session's check and for the guard at the rename, which keeps the
// input byte for byte. Names that differ by more than case ("plane" and
// "plané", "ß" and "ss") stay apart.
void expectFoldedSpellingsOneFile(const qent_test::FoldingDrive& drive) {
  const bool outsideAscii = std::string(drive.name()) == "exFAT";
  for (const char* folder : {"attitude", "instrument", "out", "sub", "rep"}) fs::create_directory(drive / folder);
  const std::string plane = u8"instrument/plan\u00e9.itl";
  std::map<std::string, std::string> inputs{{"attitude/ptr.xml", "<prm/>\n"}, {"instrument/plan.itl", "timeline\n"}};
  if (outsideAscii) inputs.insert({{plane, "accented timeline\n"}, {u8"instrument/stra\u00dfe.itl", "sharp s\n"}});
  for (const auto& [name, text] : inputs) qent_test::writeText(drive / name, text);

  struct InputCase {
    const char* what;
    std::string read;
    std::string written;
  };
  std::vector<InputCase> overInputs{
      {"the PTR through its folder in capitals", "attitude/ptr.xml", "out/../ATTITUDE/ptr.xml"},
      {"the timeline through its folder in capitals", "instrument/plan.itl", "INSTRUMENT/plan.itl"},
      {"the timeline all in capitals", "instrument/plan.itl", "Instrument/PLAN.ITL"},
  };
  if (outsideAscii) overInputs.push_back({"an accented timeline in capitals", plane, u8"out/../instrument/PLAN\u00c9.ITL"});
  struct OutputPair {
    const char* what;
    std::string first;
    std::string second;
  };
  std::vector<OutputPair> pairs{
      {"two folder spellings", "sub/x.csv", "SUB/x.csv"},
      {"a report folder and a timeline in it", "rep/power_avg.out", "REP/power_avg.out"},
      {"a folder not made yet", "fresh/x.csv", "FRESH/X.csv"},
  };
  if (outsideAscii)
    pairs.push_back({"accented letters in capitals", u8"out/donn\u00e9es_\u00e9.csv", u8"OUT/DONN\u00c9ES_\u00c9.CSV"});
  // Other files: an accent is not case, nor is "ss" a spelling of "ß".
  const std::vector<std::string> others{"instrument/PLANE.ITL", "instrument/STRASSE.itl", "out/ptr.xml",
                                        "attitude/ptr2.xml"};

  std::vector<NamedFile> read;
  for (const auto& [name, text] : inputs) read.push_back({"\"" + name + "\"", drive / name});
  for (const InputCase& c : overInputs) {
    EXPECT_EQ(qent::outputClashes(read, {{"\"output\"", drive / c.written}}),
              std::vector<std::string>{"\"output\" would replace \"" + c.read + "\": " +
                                       fs::path(drive / c.written).lexically_normal().string() + ", which is " +
                                       drive / c.read})
        << c.what;
  }
  for (const OutputPair& c : pairs) {
    const std::vector<std::string> clashes =
        qent::outputClashes(read, {{"\"first\"", drive / c.first}, {"\"second\"", drive / c.second}});
    EXPECT_EQ(clashes, std::vector<std::string>{"\"second\" and \"first\" name one file: " + drive / c.second +
                                                ", which is " + drive / c.first})
        << c.what;
  }
  std::vector<NamedFile> otherOutputs;
  for (const std::string& name : others) otherOutputs.push_back({"\"" + name + "\"", drive / name});
  EXPECT_EQ(qent::outputClashes(read, otherOutputs), std::vector<std::string>{});

  qent::FilesRead::reset();
  qent::WriteFailures::reset();
  std::vector<std::string> reports;
  const qent::WriteReporter report = [&reports](const std::string& text) { reports.push_back(text); };
  std::vector<std::string> expected;
  {
    const qent::RunOutputs run;
    for (const auto& entry : inputs) qent::FilesRead::note(drive / entry.first);
    for (const InputCase& c : overInputs) {
      EXPECT_FALSE(qent::writeWholeFile(drive / c.written, "output\n", report)) << c.what;
      expected.push_back("Cannot write the file \"" + drive / c.written + "\": it would replace a file the run reads");
    }
    for (const OutputPair& c : pairs) {
      fs::create_directories(fs::path(drive / c.first).parent_path());
      EXPECT_TRUE(qent::writeWholeFile(drive / c.first, "first\n", report)) << c.what;
      EXPECT_FALSE(qent::writeWholeFile(drive / c.second, "second\n", report)) << c.what;
      expected.push_back("Cannot write the file \"" + drive / c.second +
                         "\": it would replace an output the run wrote before it");
    }
    for (const std::string& name : others) EXPECT_TRUE(qent::writeWholeFile(drive / name, "other\n", report)) << name;
  }
  qent::FilesRead::reset();
  EXPECT_EQ(reports, expected);
  EXPECT_EQ(qent::WriteFailures::count(), overInputs.size() + pairs.size());
  for (const auto& [name, text] : inputs) EXPECT_EQ(qent_test::readText(drive / name), text) << name;
  for (const OutputPair& c : pairs) EXPECT_EQ(qent_test::readText(drive / c.first), "first\n") << c.what;
  // No temporary of a refused output is left beside its target.
  for (const auto& entry : fs::recursive_directory_iterator(drive / "")) {
    EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
  }
}

TEST(RunFileIdentity, OnACaseInsensitiveMountFoldersAndLettersOutsideAsciiFoldToo) {
  int mounted = 0;
  for (const auto kind : {qent_test::FoldingDrive::Kind::exfat, qent_test::FoldingDrive::Kind::fat}) {
    qent_test::TempDir dir;
    const qent_test::FoldingDrive drive(dir.path(), kind);
    if (!drive.mounted()) continue;
    ++mounted;
    SCOPED_TRACE(drive.name());
    expectFoldedSpellingsOneFile(drive);
  }
  if (mounted == 0) GTEST_SKIP() << "no exFAT or FAT image could be mounted here (root, FUSE and a loop device needed)";
}

// A folder of such a drive mounted a second time elsewhere (a bind mount)
// is still that folder: two new outputs in it, one through each mount, are
// one file, as on any other file system, and an output over an input through
// the second mount replaces that input. The second mount's root is a folder
// of the drive, not the drive's root: the paths from the two roots differ.
TEST(RunFileIdentity, OnACaseInsensitiveMountABindMountOfAFolderIsThatFolder) {
  qent_test::TempDir dir;
  const qent_test::FoldingDrive drive(dir.path(), qent_test::FoldingDrive::Kind::exfat);
  if (!drive.mounted()) GTEST_SKIP() << "no exFAT image could be mounted here (root, FUSE and a loop device needed)";
  fs::create_directory(drive / "sub");
  qent_test::writeText(drive / "sub/plan.itl", "timeline\n");
  const qent_test::BindMount bound(drive / "sub", dir.path() / "bound");
  if (!bound.mounted()) GTEST_SKIP() << "a bind mount needs the right to mount (root)";
  const std::string second = (dir.path() / "bound").string();
  const std::vector<std::string> clashes =
      qent::outputClashes({{"\"segmentTimelineFilePath\"", drive / "sub/plan.itl"}},
                          {{"\"simDataFilePath\"", drive / "sub/new.csv"},
                           {"\"saDataFilePath\"", second + "/new.csv"},
                           {"\"jsonItlPath\"", second + "/plan.itl"},
                           {"\"powerFilePath\"", second + "/power.csv"}});
  ASSERT_EQ(clashes.size(), 2u) << (clashes.empty() ? "" : clashes[0]);
  EXPECT_EQ(clashes[0].rfind("\"saDataFilePath\" and \"simDataFilePath\" name one file: ", 0), 0u) << clashes[0];
  EXPECT_EQ(clashes[1].rfind("\"jsonItlPath\" would replace \"segmentTimelineFilePath\": ", 0), 0u) << clashes[1];
}
#endif

// A file named outside ASCII, by its UTF-8 text (as the readers list the
// files they open, and a host names its log) or by a path: both name one
// file, so an output over such an input clashes. On Windows the text was once
// made a path by widening its bytes one by one, which named no file, and the
// output would have replaced the input unseen.
TEST(RunFileIdentity, AFileNamedOutsideAsciiByItsTextIsTheFileItNames) {
  qent_test::TempDir dir;
  const fs::path folder = dir.path() / fs::u8path(u8"\u00dcbung d\u00e9mo");
  fs::create_directories(folder);
  const fs::path input = folder / fs::u8path(u8"donn\u00e9es_\u00e9.csv");
  std::ofstream(input) << "a,b\n";
  const std::vector<std::string> clashes =
      qent::outputClashes({{"\"a file the run reads\"", input.u8string()}}, {{"\"power\"", input}});
  ASSERT_EQ(clashes.size(), 1u);
  EXPECT_EQ(clashes[0].rfind("\"power\" would replace \"a file the run reads\": ", 0), 0u) << clashes[0];
  // Not written yet: where it would be created.
  const fs::path fresh = folder / fs::u8path(u8"r\u00e9sultat.csv");
  EXPECT_EQ(qent::outputClashes({}, {{"\"one\"", fresh.u8string()}, {"\"two\"", fresh}}).size(), 1u);
}

// An output at the root of a drive in the long form ("\\?\Z:\x.csv") and the
// same output named in the drive's usual form ("Z:\x.csv") are one file: its
// folder is the drive's root, which the standard's parent_path gave as the
// volume "\\?\Z:", no folder, so the two once passed for two files.
TEST(RunFileIdentity, AnOutputAtALongFormDriveRootIsTheOneItsUsualFormNames) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's long form";
  const std::string drive = fs::current_path().u8string().substr(0, 2);
  const std::string name = "\\qent-not-written.csv";
  const std::vector<std::string> twice =
      qent::outputClashes({}, {{"\"long\"", qent::platform::pathFromUtf8("\\\\?\\" + drive + name)},
                               {"\"usual\"", qent::platform::pathFromUtf8(drive + name)}});
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_EQ(twice[0].rfind("\"usual\" and \"long\" name one file: ", 0), 0u) << twice[0];
}

}  // namespace
