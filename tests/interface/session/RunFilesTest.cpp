// The session reader's check that no output replaces an input or another
// output: what counts as one file, and what never clashes.
#include <unistd.h>
#if !defined(_WIN32)
#include "tests/support/BindMount.h"
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "outputfile/FolderLock.h"
#include "outputfile/OutputFile.h"
#include "platform/PathTexts.h"
#include "tests/interface/session/SessionFileFixture.h"

namespace {

using qent_test::SessionFileTest;
namespace fs = std::filesystem;

// The member "outputFiles" with the outputs folder "out" and `members`.
std::string outputFiles(const std::string& members) {
  return R"("outputFiles": {"baselineRelPath": "out", )" + members + "}";
}
std::string outputs(const std::string& members) { return "{" + outputFiles(members) + "}"; }

// Files not written yet are one file when they resolve to one place through
// "..": they are compared as resolved, not as written.
TEST_F(SessionFileTest, OutputsNotWrittenYetAreOneFileWhenTheyResolveToOnePlace) {
  EXPECT_EQ(read(outputs(R"("simDataFilePath": "a.csv", "saDataFilePath": "../out/./a.csv")")), -1);
  EXPECT_LOGGED("ERROR Wrong configuration: \"saDataFilePath\" at \"outputFiles\" and \"simDataFilePath\" at "
                "\"outputFiles\" name one file: " + at("out/a.csv"));
  // A name that only begins as another does is another file.
  EXPECT_EQ(read(outputs(R"("simDataFilePath": "a.csv", "mgaDataFilePath": "a.csv.bak")")), 0) << qent_test::logText(log);
}

// Through a link to their folder, files not written yet are one file too; and
// names that differ only in their letter case are two (Windows's names are
// one file whatever their case).
TEST_F(SessionFileTest, OutputsThroughALinkToTheirFolderAreOneFileAndLetterCaseTellsNamesApart) {
  fs::create_directory_symlink(root.path() / "out", root.path() / "linked");
  EXPECT_EQ(read(outputs(R"("simDataFilePath": "a.csv", "mgaDataFilePath": "../linked/a.csv")")), -1);
  EXPECT_LOGGED("ERROR Wrong configuration: \"mgaDataFilePath\" at \"outputFiles\" and \"simDataFilePath\" at "
                "\"outputFiles\" name one file: " + at("linked/a.csv") + ", which is " + at("out/a.csv"));
  EXPECT_EQ(read(outputs(R"("simDataFilePath": "a.csv", "saDataFilePath": "A.csv")")), 0) << qent_test::logText(log);
}

// Two new outputs in a folder reached by a second name that no path shows
// (a bind mount of the output folder) are one file: the folder is known by
// who it is, not by its path.
#if !defined(_WIN32)
using qent_test::BindMount;

TEST_F(SessionFileTest, NewOutputsInABindMountOfTheirFolderAreOneFile) {
  const BindMount mount(root.path() / "out", root.path() / "mounted");
  if (!mount.mounted()) GTEST_SKIP() << "a bind mount needs the right to mount (root)";
  EXPECT_EQ(read(outputs(R"("simDataFilePath": "new.csv", "ckAttitudeFilePath": "../mounted/new.csv")")), -1);
  EXPECT_LOGGED("ERROR Wrong configuration: \"simDataFilePath\" at \"outputFiles\" and \"ckAttitudeFilePath\" at "
                "\"outputFiles\" name one file: " + at("out/new.csv") + ", which is " + at("mounted/new.csv"));
  // Other names in the mounted folder are other files.
  EXPECT_EQ(read(outputs(R"("simDataFilePath": "new.csv", "ckAttitudeFilePath": "../mounted/new.bc")")), 0)
      << qent_test::logText(log);
}
#endif

// Names the file system takes for one name, in a fresh output folder: on
// Windows names differing in case, or by trailing dots and spaces, which the
// system drops; on Linux's case-sensitive file systems these are other files.
TEST_F(SessionFileTest, SpellingsOfOneNameAreOneFileWhereTheSystemTakesThemAsOne) {
#if defined(_WIN32)
  const bool oneName = true;
#else
  const bool oneName = false;
#endif
  // The path as the message writes it, with the system's separators.
  const auto inOut = [this](const char* name) { return (root.path() / "out" / name).lexically_normal().string(); };
  const std::pair<const char*, const char*> spellings[] = {
      {"sim.csv", "SIM.CSV"}, {"pw.csv", "pw.csv."}, {"pw.csv", "pw.csv "}, {"Data.csv", "dATA.csv. ."}};
  for (const auto& [first, second] : spellings) {
    SCOPED_TRACE(std::string(first) + " | " + second);
    EXPECT_EQ(read(outputs(std::string(R"("simDataFilePath": ")") + first + R"(", "saDataFilePath": ")" + second +
                           "\"")),
              oneName ? -1 : 0)
        << qent_test::logText(log);
    if (oneName) {
      EXPECT_LOGGED("ERROR Wrong configuration: \"saDataFilePath\" at \"outputFiles\" and \"simDataFilePath\" at "
                    "\"outputFiles\" name one file: " + inOut(second) + ", which is " + inOut(first));
    }
    EXPECT_TRUE(fs::is_empty(root.path() / "out"));
  }
#if defined(_WIN32)
  // A folder's short form (8.3) is that folder.
  fs::create_directory(root.path() / "out" / "long folder name");
  const std::string shortName = qent_test::shortName(at("out/long folder name"));
  ASSERT_FALSE(shortName.empty());
  ASSERT_NE(shortName, "long folder name");
  EXPECT_EQ(read(outputs(R"("simDataFilePath": "long folder name/new.csv", "saDataFilePath": ")" + shortName +
                         "/new.csv\"")),
            -1)
      << qent_test::logText(log);
#endif
}

// An existing file is known by its device and inode: a hard link to an input
// is that input; a copy of it is another file.
TEST_F(SessionFileTest, AHardLinkToAnInputIsThatInputAndACopyIsNot) {
  fs::create_hard_link(root.path() / "inst/units.def", root.path() / "out/units.def");
  fs::copy_file(root.path() / "inst/config.cfg", root.path() / "out/config.cfg");
  const std::string instrument =
      R"("instrumentSimulationConfiguration": {"baselineRelPath": "inst", "unitFileName": "units.def",
         "configFileName": "config.cfg", "eventDefFileName": "events.def"}, )";
  EXPECT_EQ(read("{" + instrument + outputFiles(R"("simDataFilePath": "units.def", "saDataFilePath": "config.cfg")") + "}"),
            -1);
  EXPECT_LOGGED("ERROR Wrong configuration: \"simDataFilePath\" at \"outputFiles\" would replace the input "
                "\"unitFileName\" at \"instrumentSimulationConfiguration\": " + at("out/units.def") + ", which is " +
                at("inst/units.def"));
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("ERROR", 0) == 0; }),
            1)
      << qent_test::logText(log);
}

// Entries that are not regular files are written in place or not at all:
// two outputs to /dev/null, outputs naming an existing folder, or a path
// ending in a separator (a folder, whether it exists or not) lose nothing and
// are not refused here.
TEST_F(SessionFileTest, DevicesAndFoldersClashWithNothing) {
  // The system's null device by its own name.
#if defined(_WIN32)
  const std::string null = "NUL";
#else
  const std::string null = "/dev/null";
#endif
  EXPECT_EQ(read(outputs(R"("simDataFilePath": ")" + null + R"(", "saDataFilePath": ")" + null +
                         R"(", "powerFilePath": "./", "mgaDataFilePath": ".", "ssmmFilesFilePath": "new/",
                            "txtAttitudeFilePath": "new/")")),
            0)
      << qent_test::logText(log);
}

// On Windows "aux.json", "COM1" and "com1.csv" name a serial port in every
// folder, "CONOUT$" and "conin$" the console: each is refused, naming the
// device, before any file is opened (the prefix's ports are files of the
// build's own should one be opened all the same), where the console was
// written to at the run's end and failed it then; "NUL" stays the null
// device. On POSIX they are ordinary names.
TEST_F(SessionFileTest, AnOutputNamedByAWindowsDeviceIsRefusedAndTheNullDeviceIsNot) {
  const int status = read(outputs(R"("simDataFilePath": "aux.json", "saDataFilePath": "COM1",
                                     "mgaDataFilePath": "com1.csv", "powerFilePath": "NUL",
                                     "txtAttitudeFilePath": "CONOUT$", "jsonItlPath": "conin$")"));
  const auto refusal = [this](const char* key, const char* device, const char* name) {
    return "ERROR Wrong configuration: \"" + std::string(key) + "\" at \"outputFiles\" names the device " + device +
           ", which takes no output file: " + (root.path() / "out" / name).string();
  };
  if (qent::platform::kPathRules == qent::platform::PathRules::windows) {
    EXPECT_EQ(status, -1) << qent_test::logText(log);
    EXPECT_LOGGED(refusal("simDataFilePath", "AUX", "aux.json"));
    EXPECT_LOGGED(refusal("saDataFilePath", "COM1", "COM1"));
    EXPECT_LOGGED(refusal("mgaDataFilePath", "COM1", "com1.csv"));
    EXPECT_LOGGED(refusal("txtAttitudeFilePath", "CONOUT$", "CONOUT$"));
    EXPECT_LOGGED(refusal("jsonItlPath", "CONIN$", "conin$"));
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("ERROR", 0) == 0; }),
              5)
        << qent_test::logText(log);
  } else {
    EXPECT_EQ(status, 0) << qent_test::logText(log);
  }
}

// The names Windows also gives devices: port 0 (recent systems) and ports
// numbered by the superscript digits "¹", "²" and "³", which it reads as
// the digits, were written as plain files or to the port; a path in the
// device form whose root is no drive is a device itself (a disk, a pipe).
// Each is refused when the session is read, naming the device, before any
// file is opened (nothing is opened for a name that names a device).
TEST_F(SessionFileTest, TheFurtherNamesOfWindowsDevicesAreRefusedAsOutputs) {
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  const struct {
    const char* name;    // as the session writes it (JSON)
    const char* path;    // the output's path, absolute; empty: the name in the outputs' folder
    const char* device;  // the device named
  } cases[] = {
      {"COM0", "", "COM0"},
      {"lpt0.csv", "", "LPT0"},
      {u8"com\u00b9.json", "", u8"COM\u00b9"},
      {u8"lpt\u00b2", "", u8"LPT\u00b2"},
      {u8"Lpt\u00b3 .txt", "", u8"LPT\u00b3"},
      {R"(\\\\.\\PhysicalDrive0)", R"(\\.\PhysicalDrive0)", "PhysicalDrive0"},
      {R"(\\\\.\\pipe\\qent)", R"(\\.\pipe\qent)", "pipe"},
      {R"(\\\\.\\C:)", R"(\\.\C:)", "C:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int status = read(outputs(std::string(R"("simDataFilePath": ")") + c.name + "\""));
    // Joined as texts: the standard's path widens a narrow text byte by byte on Windows.
    const std::string path = *c.path != '\0' ? c.path : at("out") + "/" + c.name;
    const std::string refusal = "ERROR Wrong configuration: \"simDataFilePath\" at \"outputFiles\" names the device " +
                                std::string(c.device) + ", which takes no output file: " + path;
    EXPECT_EQ(status, windows ? -1 : 0) << qent_test::logText(log);
    EXPECT_EQ(logged(refusal), windows) << qent_test::logText(log);
  }
  // Other numbers and superscripts name no port.
  EXPECT_EQ(read(outputs(u8R"("simDataFilePath": "COM10", "saDataFilePath": "com\u2074.csv", "mgaDataFilePath": "lpt\u00b9\u00b9")")), 0)
      << qent_test::logText(log);
}

// A name from a drive's current folder ("C:antenne.bc", a drive without its
// root) names a folder the library does not know: joined to the outputs'
// folder as written it was taken, the whole period simulated, and the run
// failed at its end on ".../out/C:antenne.bc" (on NTFS the name of a stream
// of a file "C"). Refused when the session is read, naming it, as the
// export's "C:a.json" is; on POSIX it is an ordinary name.
TEST_F(SessionFileTest, AnOutputNamedFromADrivesCurrentFolderIsRefusedNamingIt) {
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  const int status = read(R"({"outputFiles": {"baselineRelPath": "out", "ckMgaFilePath": "C:antenne.bc",
                                              "simDataFilePath": "d:data/sim.csv", "saDataFilePath": "sa.csv",
                                              "dataPacks": [{"type": "CSV", "filePath": "C:pack.csv", "fields": [{"type": "time"}]}]},
                              "logging": {"jsonLogFile": "e:log.json"}})");
  EXPECT_EQ(status, windows ? -1 : 0) << qent_test::logText(log);
  const std::pair<const char*, const char*> named[] = {{"\"ckMgaFilePath\" at \"outputFiles\"", "C:antenne.bc"},
                                                       {"\"simDataFilePath\" at \"outputFiles\"", "d:data/sim.csv"},
                                                       {"\"filePath\" at \"dataPacks\" element with index: 0", "C:pack.csv"},
                                                       {"\"jsonLogFile\" at \"logging\"", "e:log.json"}};
  for (const auto& [what, name] : named) {
    const std::string refusal = "ERROR Wrong configuration: " + std::string(what) +
                                " names a path from the current folder of the drive " + std::string(name, 2) +
                                ", which the library does not know: " + name;
    EXPECT_EQ(logged(refusal), windows) << refusal << "\n" << qent_test::logText(log);
  }
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("ERROR", 0) == 0; }),
            windows ? 4 : 0)
      << qent_test::logText(log);
}

// A folder key from a drive's current folder ("E:Benutzer") was called
// missing (".../E:Benutzer doesn't exist"): it is refused for what it is, as
// an output so named is. On POSIX it is a folder's ordinary name, missing
// here.
TEST_F(SessionFileTest, AFolderKeyFromADrivesCurrentFolderIsRefusedForWhatItIs) {
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  const struct {
    const char* body;
    const char* section;
  } cases[] = {
      {R"({"outputFiles": {"baselineRelPath": "E:Benutzer", "simDataFilePath": "sim.csv"}})", "outputFiles"},
      {R"({"attitudeSimulationConfiguration": {"kernelsList": {"baselineRelPath": "E:Benutzer"}}})", "kernelsList"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(read(c.body), -1) << qent_test::logText(log);
    const std::string refusal = "ERROR Wrong configuration: \"baselineRelPath\" at \"" + std::string(c.section) +
                                "\" names a path from the current folder of the drive E:, which the library does not "
                                "know: E:Benutzer";
    EXPECT_EQ(logged(refusal), windows) << qent_test::logText(log);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("doesn't exist") != std::string::npos; }),
              windows ? 0 : 1)
        << qent_test::logText(log);
  }
}

// The lock file that stands for a folder on Windows ("qent-folder.lock",
// which the kernel tool's commits and the sessions' loads lock) is never an
// output, in any case or with trailing dots, on either system. Windows also
// finds the two spellings one file, a third error.
TEST_F(SessionFileTest, AnOutputNamedAsTheFolderLockFileIsRefused) {
  const int status = read(outputs(R"("simDataFilePath": "qent-folder.lock", "saDataFilePath": "QENT-Folder.LOCK.",
                                     "mgaDataFilePath": "qent-folder.lock.csv")"));
  EXPECT_EQ(status, -1) << qent_test::logText(log);
  for (const auto& [key, name] : {std::pair{"simDataFilePath", "qent-folder.lock"},
                                  std::pair{"saDataFilePath", "QENT-Folder.LOCK."}}) {
    EXPECT_LOGGED("ERROR Wrong configuration: \"" + std::string(key) +
                  "\" at \"outputFiles\" names the folder's lock file qent-folder.lock, which takes no output file: " +
                  (root.path() / "out" / name).string());
  }
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("ERROR", 0) == 0; }),
            qent::platform::kPathRules == qent::platform::PathRules::windows ? 3 : 2)
      << qent_test::logText(log);
}

#if !defined(_WIN32)
// Two links another user (uid 1002) left in the shared outputs folder (mode
// 1777) to one file, under an output's name and the lock file's: the session
// failed "... names the folder's lock file", its check having followed that
// user's links. They are judged as the writer judges them: neither is
// followed, so no output names the lock file, and the writer refuses the
// output's link by name. The file they lead to stays as it was.
TEST_F(SessionFileTest, AnotherUsersLinksUnderAnOutputsAndTheLockFilesNamesAreNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the links to another user";
  const fs::path out = root.path() / "out";
  fs::create_directories(out);
  fs::permissions(out, fs::perms::all | fs::perms::sticky_bit);
  const fs::path elsewhere = root.path() / "elsewhere.txt";
  qent_test::writeText(elsewhere.string(), "kept");
  for (const std::string name : {"power.csv", qent::kFolderLockFileName}) {
    fs::create_symlink(elsewhere, out / name);
    ASSERT_EQ(::lchown((out / name).c_str(), 1002, 1002), 0);
  }
  EXPECT_EQ(read(outputs(R"("powerFilePath": "power.csv")")), 0) << qent_test::logText(log);
  std::string reported;
  qent::OutputFile power((out / "power.csv").string(), [&reported](const std::string& line) { reported += line; });
  power.stream() << "new";
  EXPECT_FALSE(power.commit());
  EXPECT_EQ(reported, "Cannot write the file \"" + (out / "power.csv").string() + "\": the link \"" +
                          (out / "power.csv").string() +
                          "\" is another user's in a folder anyone may write into, and is not followed");
  EXPECT_EQ(qent_test::readText(elsewhere.string()), "kept");
}
#endif

// On Windows, where the lock is held on that file, its short 8.3 name is
// the lock file too: refused by name as its full name is, never replaced (a
// rename over it failed "Access denied." at the run's end).
TEST_F(SessionFileTest, AnOutputNamedByTheFolderLockFilesShortNameIsRefused) {
  const fs::path lockFile = root.path() / "out" / qent::kFolderLockFileName;
  qent_test::writeText(lockFile.string(), "");
  const std::string shortName = qent_test::shortName(lockFile.string());
  if (shortName.empty()) GTEST_SKIP() << "no short name here (Windows gives them)";
  const int status = read(outputs(R"("simDataFilePath": ")" + shortName + R"(")"));
  EXPECT_EQ(status, -1) << qent_test::logText(log);
  EXPECT_LOGGED("ERROR Wrong configuration: \"simDataFilePath\" at \"outputFiles\" names the folder's lock file "
                "qent-folder.lock, which takes no output file: " +
                (root.path() / "out" / shortName).string());
}

// A scenario root in the long form ("\\?\C:\..."), in which Windows resolves
// nothing, and in the device form ("\\.\C:\..."), read as the long form: the
// session's paths are joined with '\' and their ".." resolved, so an input
// named through ".." is found and an output holding '/' is a file of its
// folder; the messages show the form as written. Two outputs that resolve to
// one file are one file in either form too, and a kernel in a folder named
// outside ASCII is written there by the toolkit under the folder's short
// form. In the device form that folder was refused as having none.
TEST_F(SessionFileTest, ARootInTheSystemsOwnFormsJoinsItsPathsWithBackslashesAndResolvesDotDot) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's form";
  std::string folder = root.path().string();
  std::replace(folder.begin(), folder.end(), '/', '\\');
  qent_test::writeText(root / "session.json", u8R"({"sessionConfiguration": {
      "inputFiles": {"baselineRelPath": "att", "segmentTimelineFilePath": "../data/timeline.itl",
                     "eventTimelineFilePath": "./../data/./events.evf"},
      "outputFiles": {"baselineRelPath": "out", "simDataFilePath": "yrk/../a.csv", "saDataFilePath": "a.csv",
                      "mgaDataFilePath": "sub/mga.csv", "ckAttitudeFilePath": "Ergebnis_é/lage_é.bc"}}})");
  fs::create_directory(root.path() / "out" / "sub");
  fs::create_directory(root.path() / "out" / fs::u8path(u8"Ergebnis_\u00e9"));
  for (const std::string opening : {"\\\\?\\", "\\\\.\\"}) {
    SCOPED_TRACE(opening);
    const std::string formRoot = opening + folder;
    config = std::make_unique<AppConfiguration>(handler);
    ASSERT_EQ(config->setRootPath(formRoot), 0);
    EXPECT_EQ(config->readFromJsonFile(root / "session.json"), -1);
    log = qent_test::takeLog();
    const std::string clash = "ERROR Wrong configuration: \"saDataFilePath\" at \"outputFiles\" and \"simDataFilePath\" at "
                              "\"outputFiles\" name one file: " + formRoot + "\\out\\a.csv";
    EXPECT_NE(std::find(log.begin(), log.end(), clash), log.end()) << "missing: " << clash << "\nlog:\n"
                                                                   << qent_test::logText(log);
    // Nothing else is refused: the inputs named through ".." exist, the kernel's folder is reached.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("ERROR", 0) == 0; }),
              1)
        << qent_test::logText(log);
    const sessionConfiguration_s read = session();
    EXPECT_EQ(read.inputFiles.segmentTimelineFilePath.string(), formRoot + "\\data\\timeline.itl");
    EXPECT_EQ(read.inputFiles.eventTimelineFilePath.string(), formRoot + "\\data\\events.evf");
    EXPECT_EQ(read.outputFiles.mgaDataFilePath.string(), formRoot + "\\out\\sub\\mga.csv");
    EXPECT_EQ(read.outputFiles.ckAttitudeFilePath.u8string(), formRoot + u8"\\out\\Ergebnis_\u00e9\\lage_\u00e9.bc");
  }
}

// Packs that the host's callback receives write no file: their names may repeat.
TEST_F(SessionFileTest, CallbackPacksWriteNoFile) {
  const std::string pack = R"({"type": "CALLBACK", "filePath": "host", "fields": [{"type": "time"}]})";
  EXPECT_EQ(read(outputs(R"("dataPacks": [)" + pack + ", " + pack + "]")), 0) << qent_test::logText(log);
}

}  // namespace
